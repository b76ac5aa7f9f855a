/*
 * Builds a three-level check tree, "Alles" over firms over branches, from flat rows, and hands the
 * checked numbers to the embedding screen. Init and InitUmsatz fetch their rows in background
 * calls and pass them to ShowData, Init by way of the kept VirtualTable1 and Refresh. Both raise
 * the same counter fload, so an answer overtaken by a later request of either kind is dropped. A
 * filled tree and a click on OK both fire FOnFilSelected, so the handler runs after each load as
 * well as after a confirmed choice.
 */
#include "gui/blocks/pickers/FilFirmCheckFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/framework/Style.h"
#include "platform/VirtualTableFunctions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"

#include <QHash>
#include <QPushButton>
#include <QStandardItem>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

int CurrentBranch()
{
    // Without DAAL the result is 0, and ShowData then checks a branch only if its number is 0.
    return DAAL ? DAAL->GetCurrentFiliale() : 0;
}

// The figure fields of turnover mode: margins in percent, quantities as they come, the rest as
// money.
void FormatFigure(MemTable &ads, const QString &field)
{
    if (field == QLatin1String("menge"))
        return;
    // A field "db" stands for the columns db_fil and db_fir; one that the result lacks is skipped.
    for (const char *suffix : {"_fil", "_fir"}) {
        MemField *f = ads.FindField(field + QLatin1String(suffix));
        if (!f)
            continue;
        if (field == QLatin1String("db"))
            f->SetDisplayFormat(QStringLiteral(".## %"));
        else
            f->SetCurrency(true);
    }
}

// The figure is read from the row the table stands on: the name "Nord" with the display text "7"
// gives "Nord - 7". A null figure gives the bare name.
QString WithFigure(const QString &name, const MemField *figure)
{
    return figure ? name + QStringLiteral(" - ") + figure->DisplayText() : name;
}

} // namespace

TFilFirmCheckFr::TFilFirmCheckFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(btnOK);
    CheckTreeSelFr1 = new TCheckTreeSelFr(this);
    CheckTreeSelFr1->setObjectName(QStringLiteral("CheckTreeSelFr1"));
    // Only the starting mode: ShowData sets it anew with each fill, so a value set from outside
    // lasts until the next one.
    CheckTreeSelFr1->SetMultiSelectionAllowed(true);
    layout->addWidget(CheckTreeSelFr1, 1);
    connect(btnOK, &QPushButton::clicked, this, &TFilFirmCheckFr::btnOKClick);
}

TFilFirmCheckFr::~TFilFirmCheckFr() = default;

bool TFilFirmCheckFr::GetSelectionMode() const
{
    return CheckTreeSelFr1->MultiSelectionAllowed();
}

void TFilFirmCheckFr::SetSelectionMode(bool value)
{
    CheckTreeSelFr1->SetMultiSelectionAllowed(value);
}

void TFilFirmCheckFr::Init()
{
    // Raised before the call so that each answer knows its own number: if Init takes 1 and
    // InitUmsatz then takes 2, the answer carrying 1 finds fload at 2 and is ignored, even if it
    // arrives last.
    const quint64 load = ++fload;
    Call<MemTable>(
            [](int) {
                return CurrentClientModule2().GetCommonMethodsDMClient()->GetFirmenFilialen();
            },
            [this, load](MemTable *res) {
                // A null result leaves both the tree and the kept list as they were.
                if (!res || load != fload)
                    return;
                res->First();
                CopyStructureAndRecordsToVirtualTable(*res, VirtualTable1);
                Refresh();
            },
            QStringLiteral("GetFirmenFilialen in FilFirmCheck"));
}

void TFilFirmCheckFr::Refresh()
{
    // ShowData treats a closed table like an empty one and would leave the tree blank.
    if (!VirtualTable1.Active())
        VirtualTable1.Open();
    // ShowData walks from the current row to the end and leaves the cursor there; without this
    // step a second Refresh would add no firms or branches.
    VirtualTable1.First();
    ShowData(VirtualTable1, false, QString(), QString());
}

void TFilFirmCheckFr::InitUmsatz(int ALevel, int AID, const QDateTime &AVon, const QDateTime &ABis,
                                 const QString &AFieldName, const QString &AUmsatzStr)
{
    // The selections as they stand now; the worker gets copies.
    const TKarteiSelection sel = KarteiOptions::CurrentSelection();
    const double von = DayNumber::FromDateTime(AVon), bis = DayNumber::FromDateTime(ABis);
    const quint64 load = ++fload;
    Call<MemTable>(
            [sel, ALevel, AID, von, bis](int) {
                // The arrays are built in the worker from the copied selections and live until the
                // lambda returns, so the raw pointers stay valid for the whole server call.
                const auto firma = TIntegerArray::CreateFrom(sel.firmen);
                const auto filiale = TIntegerArray::CreateFrom(sel.filialen);
                const auto vk = TIntegerArray::CreateFrom(sel.vk);
                const auto la = TIntegerArray::CreateFrom(sel.la);
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->UmsatzNachFiliale(
                        sel.art, ALevel, AID, firma.get(), filiale.get(), vk.get(), la.get(), von,
                        bis);
            },
            [this, load, AFieldName, AUmsatzStr](MemTable *res) {
                if (!res || load != fload)
                    return;
                res->First();
                ShowData(*res, true, AFieldName, AUmsatzStr);
            },
            QStringLiteral("UmsatzNachFiliale in FilFirmCheck"));
}

void TFilFirmCheckFr::ShowData(MemTable &ads, bool AHasUmsatz, const QString &AFieldName,
                               const QString &AUmsatzStr)
{
    SetSelectionMode(!AHasUmsatz);
    CheckTreeSelFr1->Clear();
    // With no rows not even the root is added, and FOnFilSelected does not fire.
    if (!ads.Active() || ads.IsEmpty())
        return;
    const MemField *firFigure = nullptr;
    const MemField *filFigure = nullptr;
    if (AHasUmsatz) {
        FormatFigure(ads, AFieldName);
        // The fields are fetched once and follow the cursor, so DisplayText in the loop gives the
        // figure of the row just reached. If a column is missing, its pointer stays null and the
        // names appear without a figure.
        firFigure = ads.FindField(AFieldName + QStringLiteral("_fir"));
        filFigure = ads.FindField(AFieldName + QStringLiteral("_fil"));
    }
    QStandardItem *root = CheckTreeSelFr1->Col0AddNode(
            -1, AHasUmsatz ? QStringLiteral("Alles - ") + AUmsatzStr : QStringLiteral("Alles"),
            nullptr, false);
    // One dictionary per level for the whole tree: a branch number that comes again under a
    // second firm stays under the first.
    QHash<int, QStandardItem *> firms;
    QHash<int, QStandardItem *> branches;
    const int current = CurrentBranch();
    const MemField &firmennr = ads.FieldByName(QStringLiteral("firmennr"));
    const MemField &firmabez = ads.FieldByName(QStringLiteral("firmabez"));
    const MemField &filnr = ads.FieldByName(QStringLiteral("filnr"));
    const MemField &filbez = ads.FieldByName(QStringLiteral("filbez"));
    // Rows with firm and branch (1, 10), (1, 11), (2, 10) give firm 1 with branches 10 and 11, and
    // firm 2 with none. A node takes its name and figure from the first row that brings its
    // number.
    for (; !ads.Eof(); ads.Next()) {
        const int firm = firmennr.AsInteger();
        QStandardItem *firmNode = firms.value(firm);
        if (!firmNode) {
            firmNode = CheckTreeSelFr1->Col0AddNode(
                    firm, WithFigure(firmabez.AsString(), firFigure), root, false);
            firms.insert(firm, firmNode);
        }
        const int branch = filnr.AsInteger();
        if (!branches.contains(branch))
            branches.insert(branch, CheckTreeSelFr1->Col0AddNode(
                                            branch, WithFigure(filbez.AsString(), filFigure),
                                            firmNode, branch == current));
    }
    CheckTreeSelFr1->fncTreeView->expandAll();
    // Fired last, so that the handler can read the finished tree.
    if (FOnFilSelected)
        FOnFilSelected();
}

std::vector<qint32> TFilFirmCheckFr::GetFirmen()
{
    return CheckTreeSelFr1->Get2ndLevelCheckedIntData();
}

std::vector<qint32> TFilFirmCheckFr::GetFilialen()
{
    return CheckTreeSelFr1->Get3rdLevelCheckedIntData();
}

void TFilFirmCheckFr::SelectFirm(int AFirm)
{
    QStandardItem *root = CheckTreeSelFr1->Root();
    // Before the first fill the request is dropped and not remembered; a caller that needs it has
    // to wait for FOnFilSelected.
    if (!root)
        return;
    CheckTreeSelFr1->UserCheck(root, false);
    // Levels count from 0 at the root here, so 1 means firms and 2 branches; the getters above
    // call the same levels 2nd and 3rd.
    CheckTreeSelFr1->CheckNodeWithValue(1, AFirm);
    // The search among the firms decides whether the number is tried as a branch. If firm 3 and
    // branch 3 both exist, the firm wins and the second lookup is not made.
    bool found = false;
    for (int r = 0; r < root->rowCount() && !found; ++r)
        found = TCheckTreeSelFr::NodeID(root->child(r)) == AFirm;
    if (!found)
        CheckTreeSelFr1->CheckNodeWithValue(2, AFirm);
}

void TFilFirmCheckFr::btnOKClick()
{
    if (FOnFilSelected)
        FOnFilSelected();
}
