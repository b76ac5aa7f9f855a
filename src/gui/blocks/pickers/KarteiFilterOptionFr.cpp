#include "gui/blocks/pickers/KarteiFilterOptionFr.h"

#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/FilFirmCheckFr.h"
#include "gui/blocks/pickers/KarteiFilterFr.h"
#include "gui/blocks/pickers/VertriebskanaeleFr.h"
#include "gui/framework/Style.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

std::vector<qint32> Ints(const QList<int> &list)
{
    return {list.begin(), list.end()};
}

// A list without its own OK button and search box; multi is a filter where everything starts
// selected.
TCustomSelFr *List(const QString &name, bool multi,
                   std::initializer_list<std::pair<const char *, int>> items)
{
    auto *list = new TCustomSelFr;
    list->setObjectName(name);
    list->SetIsSearchVisible(false);
    list->SetIsMultiSelectDisabled(!multi);
    list->SetIsSelectConfirmNeeded(false);
    for (const auto &[text, value] : items)
        list->AddItem(QString::fromUtf8(text), value);
    if (multi)
        list->SetAllItemsSelected(true);
    else
        list->SetSelectedIndex(0);
    return list;
}

} // namespace

TKarteiFilterOptionFr::TKarteiFilterOptionFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(btnOK);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setDocumentMode(true);
    TabControl1->tabBar()->setExpanding(false);
    TabControl1->tabBar()->setUsesScrollButtons(true);
    layout->addWidget(TabControl1, 1);

    FilFirmCheckFr1 = new TFilFirmCheckFr;
    FilFirmCheckFr1->setObjectName(QStringLiteral("FilFirmCheckFr1"));
    FilFirmCheckFr1->btnOK->hide();
    FilFirmCheckFr1->SetSelectionMode(true);
    VertriebskanaeleFr1 = new TVertriebskanaeleFr;
    VertriebskanaeleFr1->setObjectName(QStringLiteral("VertriebskanaeleFr1"));
    CustSelLieferArt = List(QStringLiteral("CustSelLieferArt"), true,
                            {{"Mitnahme", 0},
                             {"Abholung", 1},
                             {"Auslieferung", 2},
                             {"Rueckholung", 3},
                             {"Streckenlieferung", 4}});
    CustSelArt = List(QStringLiteral("CustSelArt"), false,
                      {{"Rechnung", 1},
                       {"Auftrag", 2},
                       {"Angebot", 3},
                       {"Lieferschein", 4},
                       {"Reservierung", 5}});
    CustSelErledigt = List(QStringLiteral("CustSelErledigt"), true,
                           {{"Unerledigt", 0}, {"Erledigt", 1}, {"TeilweiseErledigt", 2}});
    KarteiFilterFr1 = new TKarteiFilterFr;
    KarteiFilterFr1->setObjectName(QStringLiteral("KarteiFilterFr1"));

    TabControl1->addTab(FilFirmCheckFr1, QStringLiteral("Filialen"));
    TabControl1->addTab(VertriebskanaeleFr1, QStringLiteral("Vertriebskanäle"));
    TabControl1->addTab(CustSelLieferArt, QStringLiteral("Warenausgabe"));
    TabControl1->addTab(CustSelArt, QStringLiteral("Belegart"));
    TabControl1->addTab(CustSelErledigt, QStringLiteral("Erledigt"));
    TabControl1->addTab(KarteiFilterFr1, QStringLiteral("Filter"));
    SetIsBelegArtNeeded(false);
    SetIsExtraFilterNeeded(false);

    connect(btnOK, &QPushButton::clicked, this, &TKarteiFilterOptionFr::btnOKClick);
    FilFirmCheckFr1->Init();
    VertriebskanaeleFr1->Init();
}

TKarteiFilterOptionFr::~TKarteiFilterOptionFr() = default;

void TKarteiFilterOptionFr::Init()
{
    FilFirmCheckFr1->Refresh();
}

std::vector<qint32> TKarteiFilterOptionFr::SelectedFirmen()
{
    return FilFirmCheckFr1->GetFirmen();
}

std::vector<qint32> TKarteiFilterOptionFr::SelectedFilialen()
{
    return FilFirmCheckFr1->GetFilialen();
}

std::vector<qint32> TKarteiFilterOptionFr::SelectedVK()
{
    return VertriebskanaeleFr1->GetChecked();
}

std::vector<qint32> TKarteiFilterOptionFr::SelectedLA()
{
    return Ints(CustSelLieferArt->SelectedIntegerValues());
}

int TKarteiFilterOptionFr::SelectedArt()
{
    const QVariant v = CustSelArt->SelectedValue();
    return v.isValid() ? v.toInt() : 1;
}

std::vector<qint32> TKarteiFilterOptionFr::SelectedErledigt()
{
    return Ints(CustSelErledigt->SelectedIntegerValues());
}

QStringList TKarteiFilterOptionFr::SelectedFilter()
{
    return KarteiFilterFr1->GetFilters();
}

void TKarteiFilterOptionFr::SetIsBelegArtNeeded(bool value)
{
    TabControl1->setTabVisible(tabBelegart, value);
    TabControl1->setTabVisible(tabErledigt, value);
}

void TKarteiFilterOptionFr::SetIsExtraFilterNeeded(bool value)
{
    TabControl1->setTabVisible(tabFilter, value);
}

void TKarteiFilterOptionFr::SetIsInGruppenOption(bool value)
{
    fIsInGruppenOption = value;
    btnOK->setVisible(!value);
    TabControl1->tabBar()->setVisible(!value);
}

void TKarteiFilterOptionFr::btnOKClick()
{
    if (FOnFilterSet)
        FOnFilterSet(this);
}
