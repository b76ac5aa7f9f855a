/*
 * Loads sales channels through a background call and builds a three-level check tree from the
 * rows. Init and InitUmsatz differ only in the server call and the display mode; both go through
 * Load, which passes the newest answer to ShowData. ShowData rebuilds the whole tree and then
 * notifies OnInit. GetChecked reads the result back as ids for a filter.
 */
#include "gui/blocks/pickers/VertriebskanaeleFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QHash>
#include <QStandardItem>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>

TVertriebskanaeleFr::TVertriebskanaeleFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CheckTreeSelFr1 = new TCheckTreeSelFr(this);
    CheckTreeSelFr1->setObjectName(QStringLiteral("CheckTreeSelFr1"));
    CheckTreeSelFr1->SetMultiSelectionAllowed(true);
    layout->addWidget(CheckTreeSelFr1);
}

TVertriebskanaeleFr::~TVertriebskanaeleFr() = default;

void TVertriebskanaeleFr::Load(std::function<std::unique_ptr<MemTable>()> work, bool AHasUmsatz,
                               const QString &AFieldName, const QString &AUmsatzStr)
{
    // Each load takes the next number and its answer carries it. If Init is load 1 and InitUmsatz
    // load 2, a late answer to load 1 no longer matches fload and is dropped.
    const quint64 load = ++fload;
    Call<MemTable>([work = std::move(work)](int) { return work(); },
                   [this, load, AHasUmsatz, AFieldName, AUmsatzStr](MemTable *res) {
                       // A null result leaves the tree as it was and does not fire OnInit.
                       if (!res || load != fload)
                           return;
                       res->First();
                       ShowData(*res, AHasUmsatz, AFieldName, AUmsatzStr);
                   },
                   QStringLiteral("Vertriebskanaele"));
}

void TVertriebskanaeleFr::Init()
{
    Load([] { return CurrentClientModule2().GetCommonMethodsDMClient()->Vertriebskanaele(); },
         false, QString(), QString());
}

void TVertriebskanaeleFr::InitUmsatz(int ALevel, int AID, const QDateTime &AVon,
                                     const QDateTime &ABis, const QString &AFieldName,
                                     const QString &AUmsatzStr)
{
    // The selections are read here, before the call starts, and captured by value, so the work
    // does not touch the filter's widgets.
    const TKarteiSelection sel = KarteiOptions::CurrentSelection();
    const double von = DayNumber::FromDateTime(AVon), bis = DayNumber::FromDateTime(ABis);
    Load(
            [sel, ALevel, AID, von, bis] {
                // These holders own the arrays and must live until the server call returns, since
                // it gets only raw pointers from get().
                const auto firma = TIntegerArray::CreateFrom(sel.firmen);
                const auto filiale = TIntegerArray::CreateFrom(sel.filialen);
                const auto vk = TIntegerArray::CreateFrom(sel.vk);
                const auto la = TIntegerArray::CreateFrom(sel.la);
                return CurrentClientModule2()
                        .GetAuswertungMethodsDMClient()
                        ->UmsatzNachVertriebsKanal(sel.art, ALevel, AID, firma.get(), filiale.get(),
                                                   vk.get(), la.get(), von, bis);
            },
            true, AFieldName, AUmsatzStr);
}

void TVertriebskanaeleFr::ShowData(MemTable &ads, bool AHasUmsatz, const QString &AFieldName,
                                   const QString &AUmsatzStr)
{
    // With figures the tree only displays, so multi-selection is switched off; set on each call
    // because the same frame can change mode.
    CheckTreeSelFr1->SetMultiSelectionAllowed(!AHasUmsatz);
    CheckTreeSelFr1->Clear();
    // With no rows the tree stays empty and OnInit is not called.
    if (!ads.Active() || ads.IsEmpty())
        return;
    std::array<const MemField *, 3> figures{};
    if (AHasUmsatz)
        for (int l = 0; l < 3; ++l) {
            // The level number is appended to the name, so "menge" reads menge1, menge2 and
            // menge3. A missing field leaves a null entry and the nodes of that level show no
            // figure. "db" is shown as a percentage, "menge" keeps its own format, other fields
            // are shown as currency.
            MemField *f = ads.FindField(AFieldName + QString::number(l + 1));
            if (f && AFieldName == QLatin1String("db"))
                f->SetDisplayFormat(QStringLiteral(".## %"));
            else if (f && AFieldName != QLatin1String("menge"))
                f->SetCurrency(true);
            figures[size_t(l)] = f;
        }
    QStandardItem *root = CheckTreeSelFr1->Col0AddNode(
            -1, AHasUmsatz ? QStringLiteral("Alles - ") + AUmsatzStr : QStringLiteral("Alles"),
            nullptr, true);
    // One dictionary per level for the whole tree: an id that comes again under another parent
    // is not added a second time.
    std::array<QHash<int, QStandardItem *>, 3> levels;
    std::array<const MemField *, 3> ids{}, names{};
    for (int l = 0; l < 3; ++l) {
        ids[size_t(l)] = &ads.FieldByName(QStringLiteral("kategnr%1").arg(l + 1));
        names[size_t(l)] = &ads.FieldByName(QStringLiteral("kategname%1").arg(l + 1));
    }
    for (; !ads.Eof(); ads.Next()) {
        QStandardItem *parent = root;
        for (size_t l = 0; l < 3; ++l) {
            // Rows (1, 10, 100) and (1, 11, 100) give node 1 once, 10 and 11 below it, and 100
            // only below 10, where the first row put it. Because each level has its own
            // dictionary, the same number on two levels still makes two nodes.
            const int id = ids[l]->AsInteger();
            QStandardItem *node = levels[l].value(id);
            if (!node) {
                QString text = names[l]->AsString();
                // The figure comes from the row that first creates the node; later rows with the
                // same id do not change it.
                if (figures[l])
                    text += QStringLiteral(" - ") + figures[l]->DisplayText();
                node = CheckTreeSelFr1->Col0AddNode(id, text, parent, true);
                levels[l].insert(id, node);
            }
            parent = node;
        }
    }
    // Added after the rows, so it stands last below the root. Its id 0 is what GetChecked returns
    // for it.
    if (!AHasUmsatz)
        CheckTreeSelFr1->Col0AddNode(0, QStringLiteral("<ohne Angabe>"), root, true);
    if (AHasUmsatz)
        CheckTreeSelFr1->fncTreeView->expandAll();
    else
        CheckTreeSelFr1->fncTreeView->expand(root->index());
    // Called last, when the tree is complete, so a handler can already read or change the checks.
    if (FOnInit)
        FOnInit(this);
}

std::vector<qint32> TVertriebskanaeleFr::GetChecked()
{
    QStandardItem *root = CheckTreeSelFr1->Root();
    // Before the list has arrived nothing can be narrowed: no restriction.
    if (!root || TCheckTreeSelFr::IsChecked(root))
        return {-1};
    return CheckTreeSelFr1->GetAllCheckedIntData();
}
