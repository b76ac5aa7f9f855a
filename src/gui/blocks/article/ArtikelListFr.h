#pragma once

#include "gui/components/VelkoraFr.h"

#include <QList>

#include <functional>
#include <vector>

class IReceivedArtikel;
class MemTable;
class TMListView;

// The articles that a paired companion device has sent to this one, newest first. A tap hands
// the article to OnArtikelSelected; a swipe deletes the row and forgets the article, so it does
// not come back at the next Init.
class TArtikelListFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSelectArtikelEvent = std::function<void(int AArtNr)>;

    explicit TArtikelListFr(QWidget *AOwner = nullptr);

    // Where received articles come from; the program's tethering module unless set. Not owned.
    void SetSource(IReceivedArtikel *source) { fsource = source; }

    // Becomes the receiver of new articles and, when some arrived already, loads them all.
    void Init();
    // Loads one newly received article above the others.
    void NewArtikelReceived(int AArtNr);
    // One server call for the articles; their rows go on top, the last of the list first.
    void LoadData(const QList<int> &AArtNrList, bool AShouldClearLV);
    // What the delete gesture does to a row.
    void DeleteRow(int row);

    const TSelectArtikelEvent &OnArtikelSelected() const { return FOnArtikelSelected; }
    void SetOnArtikelSelected(TSelectArtikelEvent h) { FOnArtikelSelected = std::move(h); }

    TMListView *ListView1;

private:
    struct TRow
    {
        int artnr = 0;
        QString artbez;
        QString fabrikat;
        QString brutto;
    };
    IReceivedArtikel *Source() const;
    void Render();

    TSelectArtikelEvent FOnArtikelSelected;
    IReceivedArtikel *fsource = nullptr; // not owned
    std::vector<TRow> frows;             // as shown, top first
};
