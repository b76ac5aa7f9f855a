/*
 * Builds a four-tab form for the repeat rule of an appointment and turns the visible tab into a
 * data object. The constructor calls one Build method per tab; these create the controls through
 * the small Serie helpers and store them in the public members that the GetTerminSerie methods
 * read later. GetTerminSerieType picks the reader by tab index, so the order of the tabs and its
 * comparisons belong together. The daily and weekly readers return a new object, the monthly and
 * yearly ones throw.
 */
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

const QStringList &SerieOrdinals()
{
    // Built on the first call and shared by each combo box that shows it. The last entry,
    // "Letzte", has index 4 and is not a fifth ordinal.
    static const QStringList list{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3."),
                                  QStringLiteral("4."), QStringLiteral("Letzte")};
    return list;
}

const QStringList &SerieDayKinds()
{
    // Starts with Sunday at index 0, whereas Weekdays() starts with Monday, so an index from one
    // must not be used in the other. Indexes 7 and 8 are not single days but the working week and
    // the weekend.
    static const QStringList list{QStringLiteral("Sonntag"),    QStringLiteral("Montag"),
                                  QStringLiteral("Dienstag"),   QStringLiteral("Mittwoch"),
                                  QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                                  QStringLiteral("Samstag"),    QStringLiteral("Arbeitswoche"),
                                  QStringLiteral("Wochenende")};
    return list;
}

const QStringList &SerieMonths()
{
    // Calendar order from index 0, so the month number is the index plus one: "März" has index 2
    // and is month 3.
    static const QStringList list{
            QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
            QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
            QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
            QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    return list;
}

// A number field for 1 to 99. A start value outside that range is pulled to the nearest end by the
// spin box, so 0 would become 1.
QSpinBox *SerieNumber(QWidget *owner, const char *name, int value = 1)
{
    auto *box = new QSpinBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, 99);
    box->setValue(value);
    box->setMinimumSize(2 * Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    return box;
}

// The list is copied into the box as its items, and the first entry is preselected, so the box has
// a valid choice from the start.
QComboBox *SerieCombo(QWidget *owner, const char *name, const QStringList &items)
{
    auto *box = new QComboBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setCurrentIndex(0);
    box->setMinimumHeight(Style::Metrics().touchTarget);
    return box;
}

// Radio buttons exclude each other among those with the same parent. The owner must therefore be
// the page itself, also when the buttons stand in different lines.
QRadioButton *SerieRadio(QWidget *owner, const char *name, const QString &text)
{
    auto *w = new TTouchRadio(text, owner);
    w->setObjectName(QString::fromLatin1(name));
    w->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    return w;
}

QCheckBox *SerieCheck(QWidget *owner, const char *name, const QString &text)
{
    auto *w = new TTouchSwitch(text, owner);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// One line of controls and texts, left to right.
QHBoxLayout *SerieLine(std::initializer_list<QWidget *> widgets)
{
    // Created without a parent: the caller's addLayout takes it over. The stretch at the end takes
    // up the spare width, so the controls stay together on the left.
    auto *line = new QHBoxLayout;
    for (QWidget *w : widgets)
        line->addWidget(w);
    line->addStretch(1);
    return line;
}

QLabel *SerieText(QWidget *owner, const QString &text)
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
    // The order gives the tab indexes 0 to 3 that GetTerminSerieType compares with. The tab widget
    // also becomes the owner of the pages, which are created without a parent.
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
    dauerLayout->addLayout(SerieLine({SerieText(dauer, QStringLiteral("Beginn:")), beginn}));
    dauerLayout->addLayout(
            SerieLine({new QRadioButton(QStringLiteral("Endet nach:"), dauer), new QSpinBox(dauer),
                       SerieText(dauer, QStringLiteral("Terminen"))}));
    dauerLayout->addLayout(SerieLine(
            {new QRadioButton(QStringLiteral("Endet am:"), dauer), new QDateEdit(dauer)}));
    layout->addWidget(dauer);
    // A hidden widget takes no room in the layout, so the tabs get the whole height.
    dauer->hide();
}

// One of the two radio buttons is checked from the start and a click can only move the check to
// the other. GetTerminSerie_Tag relies on this when it takes "rbTag not checked" to mean every
// working day.
QWidget *TTerminserieFr::BuildTagPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tiTag"));
    auto *layout = new QVBoxLayout(page);
    rbTag = SerieRadio(page, "rbTag", QStringLiteral("Jeder"));
    rbTag->setChecked(true);
    numTag = SerieNumber(page, "numTag");
    rbArbTag = SerieRadio(page, "rbArbTag", QStringLiteral("Jeder Arbeitstag"));
    layout->addLayout(SerieLine({rbTag, numTag, SerieText(page, QStringLiteral(" .Tag"))}));
    layout->addLayout(SerieLine({rbArbTag}));
    layout->addStretch(1);
    return page;
}

QWidget *TTerminserieFr::BuildWochePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tiWoche"));
    auto *layout = new QVBoxLayout(page);
    nbWoche = SerieNumber(page, "nbWoche");
    layout->addLayout(SerieLine({SerieText(page, QStringLiteral("Jede/Alle")), nbWoche,
                                 SerieText(page, QStringLiteral("Woche(n) am"))}));
    // All seven boxes must exist before Weekdays() is called below, since it just hands out the
    // member pointers.
    cbWochMontag = SerieCheck(page, "cbWochMontag", QStringLiteral("Montag"));
    cbWochDienst = SerieCheck(page, "cbWochDienst", QStringLiteral("Dienstag"));
    cbWochMitt = SerieCheck(page, "cbWochMitt", QStringLiteral("Mittwoch"));
    cbWochDonne = SerieCheck(page, "cbWochDonne", QStringLiteral("Donnerstag"));
    cbWochFrei = SerieCheck(page, "cbWochFrei", QStringLiteral("Freitag"));
    cbWochSams = SerieCheck(page, "cbWochSams", QStringLiteral("Samstag"));
    cbWochSonnt = SerieCheck(page, "cbWochSonnt", QStringLiteral("Sonntag"));
    // Two columns, so that the week fits a phone's width.
    auto *days = new QGridLayout;
    const std::array<QCheckBox *, 7> boxes = Weekdays();
    // Fills row by row: i = 3 (Thursday) goes to row 1, column 1, and i = 6 (Sunday) stands alone
    // in row 3, column 0.
    for (int i = 0; i < 7; ++i)
        days->addWidget(boxes[size_t(i)], i / 2, i % 2);
    layout->addLayout(days);
    layout->addStretch(1);
    return page;
}

// Offers two forms of the rule: a day number in every n-th month, or an ordinal with a kind of day
// in every n-th month. Each form has its own month count, nbJederMonat and NumberBox5.
QWidget *TTerminserieFr::BuildMonatPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tiMonat"));
    auto *layout = new QVBoxLayout(page);
    rbMonatA = SerieRadio(page, "rbMonatA", QStringLiteral("Jeder"));
    rbMonatA->setChecked(true);
    nbMonatTag = SerieNumber(page, "nbMonatTag");
    nbJederMonat = SerieNumber(page, "nbJederMonat");
    layout->addLayout(
            SerieLine({rbMonatA, nbMonatTag, SerieText(page, QStringLiteral(".Tag in jeder"))}));
    layout->addLayout(SerieLine({nbJederMonat, SerieText(page, QStringLiteral(".Monat"))}));
    // Carries no text of its own; the two combo boxes beside it say what it selects.
    rbMonatB = SerieRadio(page, "rbMonatB", QString());
    ComboBox1 = SerieCombo(page, "ComboBox1", SerieOrdinals());
    ComboBox2 = SerieCombo(page, "ComboBox2", SerieDayKinds());
    NumberBox5 = SerieNumber(page, "NumberBox5");
    layout->addLayout(SerieLine({rbMonatB, ComboBox1, ComboBox2}));
    layout->addLayout(SerieLine({SerieText(page, QStringLiteral("in jeder")), NumberBox5,
                                 SerieText(page, QStringLiteral(".Monat"))}));
    layout->addStretch(1);
    return page;
}

// Same two forms as the monthly page, with a month by name in place of the month count. Each form
// has its own month box, ComboBox3 and ComboBox6.
QWidget *TTerminserieFr::BuildJahrPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tiJahr"));
    auto *layout = new QVBoxLayout(page);
    RadioButton3 = SerieRadio(page, "RadioButton3", QString());
    RadioButton3->setChecked(true);
    NumberBox6 = SerieNumber(page, "NumberBox6");
    ComboBox3 = SerieCombo(page, "ComboBox3", SerieMonths());
    layout->addLayout(SerieLine({RadioButton3, NumberBox6, ComboBox3}));
    RadioButton4 = SerieRadio(page, "RadioButton4", QString());
    ComboBox4 = SerieCombo(page, "ComboBox4", SerieOrdinals());
    ComboBox5 = SerieCombo(page, "ComboBox5", SerieDayKinds());
    ComboBox6 = SerieCombo(page, "ComboBox6", SerieMonths());
    layout->addLayout(SerieLine({RadioButton4, ComboBox4, ComboBox5}));
    layout->addLayout(SerieLine({SerieText(page, QStringLiteral("in")), ComboBox6}));
    layout->addStretch(1);
    return page;
}

std::array<QCheckBox *, 7> TTerminserieFr::Weekdays() const
{
    return {cbWochMontag, cbWochDienst, cbWochMitt, cbWochDonne,
            cbWochFrei,   cbWochSams,   cbWochSonnt};
}

// Ownership passes to the caller. Without a current tab the index is -1, no comparison matches and
// the result is null.
std::unique_ptr<TerminSerieType> TTerminserieFr::GetTerminSerieType() const
{
    const int page = TabControl1->currentIndex();
    if (page == 0)
        return GetTerminSerie_Tag();
    if (page == 1)
        return GetTerminSerie_Woche();
    // This reader and the yearly one never return, so no return statement is needed here and the
    // null at the end is not reached for these tabs.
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
        // Tag is not written in this case and keeps the value the object was created with; the
        // number field does not count here.
        serie->IsArbeitTag = true;
    }
    return serie;
}

// Copies the state as it is: week count 1 to 99 and one flag per weekday. With no box checked, all
// seven flags are false, and the caller has to expect that.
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

// Static and without a result: it reads none of the page's controls. Whoever asks for the series
// while this tab is shown must be ready for the exception.
void TTerminserieFr::GetTerminSerie_Monat()
{
    throw Exception(QStringLiteral("Not implemented yet!"));
}

void TTerminserieFr::GetTerminSerie_Jahr()
{
    throw Exception(QStringLiteral("Not implemented yet!"));
}
