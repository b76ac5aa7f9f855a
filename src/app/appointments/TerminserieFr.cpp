#include "app/appointments/TerminserieFr.h"

#include "framework/Exception.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A choice for fingers: a tap anywhere on it chooses, not only on the dot and its caption.
class TTouchRadio : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

const QStringList &Ordinals()
{
    static const QStringList list{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3."),
                                  QStringLiteral("4."), QStringLiteral("Letzte")};
    return list;
}

const QStringList &DayKinds()
{
    static const QStringList list{QStringLiteral("Sonntag"),    QStringLiteral("Montag"),
                                  QStringLiteral("Dienstag"),   QStringLiteral("Mittwoch"),
                                  QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                                  QStringLiteral("Samstag"),    QStringLiteral("Arbeitswoche"),
                                  QStringLiteral("Wochenende")};
    return list;
}

const QStringList &Months()
{
    static const QStringList list{
            QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
            QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
            QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
            QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    return list;
}

QSpinBox *Number(QWidget *owner, const char *name, int value = 1)
{
    auto *box = new QSpinBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, 99);
    box->setValue(value);
    box->setMinimumSize(2 * Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    return box;
}

QComboBox *Combo(QWidget *owner, const char *name, const QStringList &items)
{
    auto *box = new QComboBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setCurrentIndex(0);
    box->setMinimumHeight(Style::Metrics().touchTarget);
    return box;
}

QRadioButton *Radio(QWidget *owner, const char *name, const QString &text)
{
    auto *w = new TTouchRadio(text, owner);
    w->setObjectName(QString::fromLatin1(name));
    w->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    return w;
}

QCheckBox *Check(QWidget *owner, const char *name, const QString &text)
{
    auto *w = new TTouchSwitch(text, owner);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// One line of controls and texts, left to right.
QHBoxLayout *Line(std::initializer_list<QWidget *> widgets)
{
    auto *line = new QHBoxLayout;
    for (QWidget *w : widgets)
        line->addWidget(w);
    line->addStretch(1);
    return line;
}

QLabel *Text(QWidget *owner, const QString &text)
{
    return new QLabel(text, owner);
}

} // namespace

TTerminserieFr::TTerminserieFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::North);
    // Tabs a finger high.
    TabControl1->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: %1px; padding: 0 8px; }")
                                       .arg(Style::Metrics().touchTarget));
    TabControl1->addTab(BuildTagPage(), QStringLiteral("Täglich"));
    TabControl1->addTab(BuildWochePage(), QStringLiteral("Wöchentlich"));
    TabControl1->addTab(BuildMonatPage(), QStringLiteral("Monatlich"));
    TabControl1->addTab(BuildJahrPage(), QStringLiteral("Jährlich"));
    layout->addWidget(TabControl1, 1);

    // How long the series runs: the server decides that, so the group stays hidden and nothing
    // reads it.
    auto *dauer = new QGroupBox(QStringLiteral("Seriendauer"), this);
    dauer->setObjectName(QStringLiteral("GroupBox1"));
    auto *dauerLayout = new QVBoxLayout(dauer);
    auto *beginn = new QLineEdit(dauer);
    beginn->setPlaceholderText(QStringLiteral("1.1.1900"));
    dauerLayout->addLayout(Line({Text(dauer, QStringLiteral("Beginn:")), beginn}));
    dauerLayout->addLayout(Line({new QRadioButton(QStringLiteral("Endet nach:"), dauer),
                                 new QSpinBox(dauer), Text(dauer, QStringLiteral("Terminen"))}));
    dauerLayout->addLayout(
            Line({new QRadioButton(QStringLiteral("Endet am:"), dauer), new QDateEdit(dauer)}));
    layout->addWidget(dauer);
    dauer->hide();
}

QWidget *TTerminserieFr::BuildTagPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tiTag"));
    auto *layout = new QVBoxLayout(page);
    rbTag = Radio(page, "rbTag", QStringLiteral("Jeder"));
    rbTag->setChecked(true);
    numTag = Number(page, "numTag");
    rbArbTag = Radio(page, "rbArbTag", QStringLiteral("Jeder Arbeitstag"));
    layout->addLayout(Line({rbTag, numTag, Text(page, QStringLiteral(" .Tag"))}));
    layout->addLayout(Line({rbArbTag}));
    layout->addStretch(1);
    return page;
}

QWidget *TTerminserieFr::BuildWochePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tiWoche"));
    auto *layout = new QVBoxLayout(page);
    nbWoche = Number(page, "nbWoche");
    layout->addLayout(Line({Text(page, QStringLiteral("Jede/Alle")), nbWoche,
                            Text(page, QStringLiteral("Woche(n) am"))}));
    cbWochMontag = Check(page, "cbWochMontag", QStringLiteral("Montag"));
    cbWochDienst = Check(page, "cbWochDienst", QStringLiteral("Dienstag"));
    cbWochMitt = Check(page, "cbWochMitt", QStringLiteral("Mittwoch"));
    cbWochDonne = Check(page, "cbWochDonne", QStringLiteral("Donnerstag"));
    cbWochFrei = Check(page, "cbWochFrei", QStringLiteral("Freitag"));
    cbWochSams = Check(page, "cbWochSams", QStringLiteral("Samstag"));
    cbWochSonnt = Check(page, "cbWochSonnt", QStringLiteral("Sonntag"));
    // Two columns, so that the week fits a phone's width.
    auto *days = new QGridLayout;
    const std::array<QCheckBox *, 7> boxes = Weekdays();
    for (int i = 0; i < 7; ++i)
        days->addWidget(boxes[size_t(i)], i / 2, i % 2);
    layout->addLayout(days);
    layout->addStretch(1);
    return page;
}

QWidget *TTerminserieFr::BuildMonatPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tiMonat"));
    auto *layout = new QVBoxLayout(page);
    rbMonatA = Radio(page, "rbMonatA", QStringLiteral("Jeder"));
    rbMonatA->setChecked(true);
    nbMonatTag = Number(page, "nbMonatTag");
    nbJederMonat = Number(page, "nbJederMonat");
    layout->addLayout(Line({rbMonatA, nbMonatTag, Text(page, QStringLiteral(".Tag in jeder"))}));
    layout->addLayout(Line({nbJederMonat, Text(page, QStringLiteral(".Monat"))}));
    rbMonatB = Radio(page, "rbMonatB", QString());
    ComboBox1 = Combo(page, "ComboBox1", Ordinals());
    ComboBox2 = Combo(page, "ComboBox2", DayKinds());
    NumberBox5 = Number(page, "NumberBox5");
    layout->addLayout(Line({rbMonatB, ComboBox1, ComboBox2}));
    layout->addLayout(Line({Text(page, QStringLiteral("in jeder")), NumberBox5,
                            Text(page, QStringLiteral(".Monat"))}));
    layout->addStretch(1);
    return page;
}

QWidget *TTerminserieFr::BuildJahrPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tiJahr"));
    auto *layout = new QVBoxLayout(page);
    RadioButton3 = Radio(page, "RadioButton3", QString());
    RadioButton3->setChecked(true);
    NumberBox6 = Number(page, "NumberBox6");
    ComboBox3 = Combo(page, "ComboBox3", Months());
    layout->addLayout(Line({RadioButton3, NumberBox6, ComboBox3}));
    RadioButton4 = Radio(page, "RadioButton4", QString());
    ComboBox4 = Combo(page, "ComboBox4", Ordinals());
    ComboBox5 = Combo(page, "ComboBox5", DayKinds());
    ComboBox6 = Combo(page, "ComboBox6", Months());
    layout->addLayout(Line({RadioButton4, ComboBox4, ComboBox5}));
    layout->addLayout(Line({Text(page, QStringLiteral("in")), ComboBox6}));
    layout->addStretch(1);
    return page;
}

std::array<QCheckBox *, 7> TTerminserieFr::Weekdays() const
{
    return {cbWochMontag, cbWochDienst, cbWochMitt, cbWochDonne,
            cbWochFrei,   cbWochSams,   cbWochSonnt};
}

std::unique_ptr<TerminSerieType> TTerminserieFr::GetTerminSerieType() const
{
    const int page = TabControl1->currentIndex();
    if (page == 0)
        return GetTerminSerie_Tag();
    if (page == 1)
        return GetTerminSerie_Woche();
    if (page == 2)
        GetTerminSerie_Monat();
    if (page == 3)
        GetTerminSerie_Jahr();
    return nullptr;
}

std::unique_ptr<TagTerminSerieType> TTerminserieFr::GetTerminSerie_Tag() const
{
    auto serie = std::make_unique<TagTerminSerieType>();
    if (rbTag->isChecked()) {
        serie->IsArbeitTag = false;
        serie->Tag = numTag->value();
    } else {
        serie->IsArbeitTag = true;
    }
    return serie;
}

std::unique_ptr<WocheTerminSerieType> TTerminserieFr::GetTerminSerie_Woche() const
{
    auto serie = std::make_unique<WocheTerminSerieType>();
    serie->Woche = nbWoche->value();
    serie->IsMontag = cbWochMontag->isChecked();
    serie->IsDienstag = cbWochDienst->isChecked();
    serie->IsMittwoch = cbWochMitt->isChecked();
    serie->IsDonnerstag = cbWochDonne->isChecked();
    serie->IsFreitag = cbWochFrei->isChecked();
    serie->IsSamstag = cbWochSams->isChecked();
    serie->IsSonntag = cbWochSonnt->isChecked();
    return serie;
}

void TTerminserieFr::GetTerminSerie_Monat()
{
    throw Exception(QStringLiteral("Not implemented yet!"));
}

void TTerminserieFr::GetTerminSerie_Jahr()
{
    throw Exception(QStringLiteral("Not implemented yet!"));
}
