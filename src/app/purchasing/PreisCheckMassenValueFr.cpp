/*
 * Lets the user tick which bulk values to set (label layout, shelf number, NOS) and hands them
 * back through OnFinished. Each tick box enables its own input, and a getter returns null while
 * its box is unticked, so null means "not set" in both directions. Init should follow
 * construction: it restores the earlier values and requests the label layouts, which fill the
 * combo box only when the reply comes. "Anwenden" checks the ticked inputs first and calls
 * OnFinished only when they hold usable values; the receiver then reads them through the getters.
 */
#include "app/purchasing/PreisCheckMassenValueFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/purchasing/PreisCheckRules.h"
#include "app/purchasing/PurchasingStyle.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kMvRegalFalsch = QStringLiteral("Regalnummer ist falsch, bitte erneut eingeben.");

// A tick a finger can hit anywhere on its row, not only on its box and caption.
QCheckBox *MvCheck(const QString &text, const QString &name, QWidget *parent)
{
    auto *c = new TTouchSwitch(text, parent);
    c->setObjectName(name);
    c->setMinimumHeight(Style::Metrics().touchTarget);
    return c;
}

} // namespace

TPreisCheckMassenValueFr::TPreisCheckMassenValueFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    auto *grid = new QGridLayout;
    chkEtikett = MvCheck(QStringLiteral("Etikett"), QStringLiteral("chkEtikett"), this);
    cmbEtikett = new QComboBox(this);
    cmbEtikett->setObjectName(QStringLiteral("cmbEtikett"));
    cmbEtikett->setMinimumHeight(Style::Metrics().touchTarget);
    cmbEtikett->setEnabled(false);
    grid->addWidget(chkEtikett, 0, 0);
    grid->addWidget(cmbEtikett, 0, 1);
    chkRegal = MvCheck(QStringLiteral("Regal:"), QStringLiteral("chkRegal"), this);
    editRegal = new QLineEdit(this);
    editRegal->setObjectName(QStringLiteral("editRegal"));
    editRegal->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    editRegal->setMinimumHeight(Style::Metrics().touchTarget);
    editRegal->setEnabled(false);
    editRegal->installEventFilter(this);
    grid->addWidget(chkRegal, 1, 0);
    grid->addWidget(editRegal, 1, 1);
    chkNOS = MvCheck(QStringLiteral("NOS"), QStringLiteral("chkNOS"), this);
    // Holds both answers, so enabling or disabling this one widget does the same to "Ja" and
    // "Nein" together.
    rctNOSValue = new QWidget(this);
    rctNOSValue->setObjectName(QStringLiteral("rctNOSValue"));
    auto *nos = new QHBoxLayout(rctNOSValue);
    nos->setContentsMargins(0, 0, 0, 0);
    chkNOSTrue = MvCheck(QStringLiteral("Ja"), QStringLiteral("chkNOSTrue"), rctNOSValue);
    chkNOSFalse = MvCheck(QStringLiteral("Nein"), QStringLiteral("chkNOSFalse"), rctNOSValue);
    // "Ja" is the preset answer. It is ticked before the handlers below are connected; "Nein"
    // starts unticked, so the pair already agrees.
    chkNOSTrue->setChecked(true);
    nos->addWidget(chkNOSTrue);
    nos->addWidget(chkNOSFalse);
    rctNOSValue->setEnabled(false);
    grid->addWidget(chkNOS, 2, 0);
    grid->addWidget(rctNOSValue, 2, 1);
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);
    root->addStretch(1);
    BApply = PurchasingStyle::NewButton(QStringLiteral("Anwenden"), QStringLiteral("BApply"), this);
    BCancel = PurchasingStyle::NewButton(QStringLiteral("Beenden"), QStringLiteral("BCancel"),
                                         this);
    BCancel->hide();
    root->addWidget(BApply);

    connect(chkEtikett, &QCheckBox::toggled, cmbEtikett, &QWidget::setEnabled);
    // Unticking also empties the field, so a later tick starts without the old number.
    connect(chkRegal, &QCheckBox::toggled, this, [this](bool on) {
        editRegal->setEnabled(on);
        if (!on)
            editRegal->clear();
    });
    connect(chkNOS, &QCheckBox::toggled, rctNOSValue, &QWidget::setEnabled);
    // Exactly one of "Ja" and "Nein" is ticked.
    connect(chkNOSTrue, &QCheckBox::toggled, this, [this](bool on) {
        // The blocker keeps the partner's handler from answering back. Other listeners to the
        // partner's toggled signal miss this change as well.
        const QSignalBlocker block(chkNOSFalse);
        chkNOSFalse->setChecked(!on);
    });
    connect(chkNOSFalse, &QCheckBox::toggled, this, [this](bool on) {
        const QSignalBlocker block(chkNOSTrue);
        chkNOSTrue->setChecked(!on);
    });
    connect(BApply, &QPushButton::clicked, this, &TPreisCheckMassenValueFr::BApplyClick);
}

void TPreisCheckMassenValueFr::Init(const QVariant &ARegal, const QVariant &AEtikett,
                                    const QVariant &ANOS)
{
    // A null shelf or NOS value leaves its box as it stands, which is unticked on a new screen.
    if (!ARegal.isNull() && ARegal.isValid()) {
        chkRegal->setChecked(true);
        editRegal->setText(ARegal.toString());
    }
    if (!ANOS.isNull() && ANOS.isValid()) {
        chkNOS->setChecked(true);
        // For false, this unticks "Ja" and the toggled handler ticks "Nein". For true, nothing
        // changes on a new screen.
        chkNOSTrue->setChecked(ANOS.toBool());
    }
    // The box is ticked before the layouts are there. Until the reply fills the list, GetEtikett
    // returns nulls and "Anwenden" asks for a label.
    chkEtikett->setChecked(!AEtikett.isNull() && AEtikett.isValid());
    // Becomes null when the screen is destroyed, so a late reply touches no deleted widget.
    QPointer<TPreisCheckMassenValueFr> self(this);
    Call<MemTable>([](int) { return ClientModule2->GetArtikelMethodsDMClient()->Etiketten(); },
                   [self, AEtikett](MemTable *rows) {
                       if (!self || !rows)
                           return;
                       self->cmbEtikett->clear();
                       for (rows->First(); !rows->Eof(); rows->Next())
                           self->cmbEtikett->addItem(
                                   rows->FieldByName(QStringLiteral("bez")).AsString(),
                                   rows->FieldByName(QStringLiteral("drucknr")).AsInteger());
                       // Qt selects the first entry added to an empty combo box, so -1 has to be
                       // set explicitly when no label was given. findData also yields -1 for a
                       // number that is not in the list; the box then stays ticked and the user
                       // must choose again.
                       self->cmbEtikett->setCurrentIndex(
                               AEtikett.isNull() || !AEtikett.isValid()
                                       ? -1
                                       : self->cmbEtikett->findData(AEtikett.toInt()));
                   },
                   QStringLiteral("PreisCheckMassen Etikett"));
}

TPreisCheckMassenValueFr::TEtikett TPreisCheckMassenValueFr::GetEtikett() const
{
    if (!chkEtikett->isChecked() || cmbEtikett->currentIndex() < 0)
        return {};
    return {cmbEtikett->currentData(), cmbEtikett->currentText()};
}

QVariant TPreisCheckMassenValueFr::GetRegalNr() const
{
    if (!chkRegal->isChecked())
        return QVariant();
    // The test is whether a number was parsed, not its value, so a parsed 0 counts as set.
    // Unparsable text gives null, just like an unticked box; BApplyClick tells the two apart
    // beforehand.
    const std::optional<int> nr = PreisCheckRules::ParseInteger(editRegal->text());
    return nr ? QVariant(*nr) : QVariant();
}

QVariant TPreisCheckMassenValueFr::GetNOS() const
{
    // Three results: null for "leave NOS alone", true for "Ja", false for "Nein". Callers must
    // test for null before converting to bool.
    return chkNOS->isChecked() ? QVariant(chkNOSTrue->isChecked()) : QVariant();
}

bool TPreisCheckMassenValueFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editRegal && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        // The text is compared too, for keyboards that deliver Enter as a line feed under another
        // key code. Returning true consumes the key, so the line edit itself never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || ke->text() == QLatin1String("\n")) {
            RegalEntered();
            return true;
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}

void TPreisCheckMassenValueFr::RegalEntered()
{
    if (PreisCheckRules::ParseInteger(editRegal->text())) {
        editRegal->clearFocus();
        return;
    }
    // The focus goes back to the emptied field after the message, ready for another try.
    editRegal->clear();
    Questions().ShowErrorMessage(kMvRegalFalsch);
    editRegal->setFocus();
}

void TPreisCheckMassenValueFr::BApplyClick()
{
    // Only ticked values are checked, so with nothing ticked the call goes through and all getters
    // return null. A failed check returns before OnFinished, leaving the screen open.
    if (chkRegal->isChecked() && !PreisCheckRules::ParseInteger(editRegal->text())) {
        editRegal->clear();
        Questions().ShowErrorMessage(kMvRegalFalsch);
        return;
    }
    if (chkEtikett->isChecked() && cmbEtikett->currentIndex() < 0) {
        Questions().ShowErrorMessage(QStringLiteral("Bitte Etikett auswählen."));
        return;
    }
    // Calling an empty std::function would throw, hence the test. The receiver closes this screen,
    // so no member should be used after the call.
    if (OnFinished)
        OnFinished(this);
}
