/*
 * Takes an amount from the till's keypad. Init writes a default into the edit and remembers it as
 * such; the keypad's hook clears it before the first value goes in. TryGetValue parses whatever
 * text stands there, default or typed.
 */
#include "app/till/SuperkassePopupFr.h"

#include "app/till/CustomKBKasseFr.h"
#include "gui/framework/Style.h"

#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

TSuperkassePopupFr::TSuperkassePopupFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight);
    Edit1->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(Edit1);
    fr = new TCustomKBKasseFr(this);
    fr->AssignEdit(Edit1);
    fr->OnBeforeValueSet = [this](QObject *) {
        BeforeVal();
    };
    layout->addWidget(fr, 1);
}

void TSuperkassePopupFr::Init(double aval)
{
    fDefaultValue = aval;
    // The same default locale writes and reads the text, so an untouched default parses back to
    // its number.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    Edit1->setText(locale.toString(aval, 'f', QLocale::FloatingPointShortest));
}

void TSuperkassePopupFr::Clear()
{
    fDefaultValue.reset();
    Edit1->clear();
}

void TSuperkassePopupFr::BeforeVal()
{
    // The first key after Init replaces the shown default.
    if (fDefaultValue)
        Edit1->clear();
    fDefaultValue.reset();
}

bool TSuperkassePopupFr::TryGetValue(double &val) const
{
    bool ok = false;
    const double v = QLocale().toDouble(Edit1->text(), &ok);
    // On unreadable or empty text the caller's val stays unchanged.
    if (ok)
        val = v;
    return ok;
}
