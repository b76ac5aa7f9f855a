/*
 * Loads received articles from the server and shows them with the newest on top. frows is the
 * model: changes are made there first and Render rebuilds the view from it, so the row of a
 * gesture is also the index into frows. Init subscribes to the source and loads what has already
 * arrived; later numbers pass through NewArtikelReceived into the same LoadData.
 */
#include "gui/blocks/article/ArtikelListFr.h"

#include "api/ClientModule2.h"
#include "gui/blocks/article/ArticleRows.h"
#include "gui/components/ListView.h"
#include "platform/MemTable.h"
#include "services/ReceivedArtikel.h"
#include "shared/BaseDSShared.h"

#include <QPointer>
#include <QVBoxLayout>

TArtikelListFr::TArtikelListFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new TMListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->SetItemAppearance(ArticleRows::Appearance());
    layout->addWidget(ListView1);
    ArticleRows::WatchRowGestures(
            ListView1,
            [this](int row, int) {
                // The gesture watcher reports no negative rows, so only the upper bound is
                // checked.
                if (FOnArtikelSelected && row < int(frows.size()))
                    FOnArtikelSelected(frows[size_t(row)].artnr);
            },
            [this](int row) { DeleteRow(row); });
}

IReceivedArtikel *TArtikelListFr::Source() const
{
    // Looked up anew at each use, so SetSource has to be called before Init for the subscription
    // to reach the chosen source.
    return fsource ? fsource : ReceivedArtikel();
}

void TArtikelListFr::Init()
{
    IReceivedArtikel *source = Source();
    if (!source)
        return;
    // The source may hold this handler longer than the frame lives; the QPointer then turns null
    // and the call does nothing.
    source->SetOnNewArtikelReceived([self = QPointer<TArtikelListFr>(this)](int artnr) {
        if (self)
            self->NewArtikelReceived(artnr);
    });
    const QList<int> received = source->ArtNrList();
    if (!received.isEmpty())
        LoadData(received, true);
}

void TArtikelListFr::NewArtikelReceived(int AArtNr)
{
    LoadData({AArtNr}, false);
}

void TArtikelListFr::LoadData(const QList<int> &AArtNrList, bool AShouldClearLV)
{
    Call<MemTable>(
            [AArtNrList](int) {
                TIntegerArray artnrs;
                artnrs.Values.assign(AArtNrList.begin(), AArtNrList.end());
                return CurrentClientModule2().GetArtikelMethodsDMClient()->ArtikelDataSet(&artnrs);
            },
            [this, AShouldClearLV](MemTable *rows) {
                // Cleared only when the answer is there, so the old rows stay visible while
                // loading. An empty answer still clears them, as Render runs in either case.
                if (AShouldClearLV)
                    frows.clear();
                if (rows && !rows->IsEmpty()) {
                    // Collected first and inserted in one step: an answer of 1, 2, 3 above an
                    // existing 9 gives 3, 2, 1, 9.
                    std::vector<TRow> loaded;
                    for (rows->First(); !rows->Eof(); rows->Next())
                        loaded.push_back(
                                {rows->FieldByName(QStringLiteral("artnr")).AsInteger(),
                                 rows->FieldByName(QStringLiteral("artbez")).AsString(),
                                 rows->FieldByName(QStringLiteral("fabrikat")).AsString(),
                                 MoneyStr(rows->FieldByName(QStringLiteral("brutto")).AsFloat())});
                    // Each row goes on top, so the load reads in reverse, above the older rows.
                    frows.insert(frows.begin(), loaded.rbegin(), loaded.rend());
                }
                Render();
            },
            QStringLiteral("ArtikelDataSet ") + QLatin1String(metaObject()->className()));
}

void TArtikelListFr::Render()
{
    ListView1->BeginUpdate();
    ListView1->ClearItems();
    for (const TRow &r : frows) {
        const int i = ListView1->AddItem();
        ListView1->SetItemData(i, QStringLiteral("Text"), r.artbez);
        ListView1->SetItemData(i, QStringLiteral("Detail"), r.fabrikat);
        ListView1->SetItemData(i, QStringLiteral("TextRight"), r.brutto);
        ListView1->SetItemData(i, QStringLiteral("artnr"), r.artnr);
    }
    ListView1->EndUpdate();
}

void TArtikelListFr::DeleteRow(int row)
{
    if (row < 0 || row >= int(frows.size()))
        return;
    // Taken before the erase, because the source is told last and needs the number of a row that
    // no longer exists by then.
    const int artnr = frows[size_t(row)].artnr;
    frows.erase(frows.begin() + row);
    Render();
    if (IReceivedArtikel *source = Source())
        source->RemoveArtNr(artnr);
}
