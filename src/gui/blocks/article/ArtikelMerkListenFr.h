#pragma once

#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/components/VelkoraFr.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TMListView;

// The user's watch lists with their articles in one list: create and delete lists, change an
// article's quantity, remove articles, and pick a list (mode OnlyListen, collapsed) or an article
// (mode Full) for the screen that embeds it. A horizontal swipe over a row deletes it.
//
// Each frame shows the lists of its own latest load: Init starts a new load and drops every
// answer of the loads before it. When a load is complete it becomes the article settings
// store's watch-list cache, which other screens read.
class TArtikelMerkListenFr : public TVelkoraFr
{
    Q_OBJECT

public:
    enum class TMode { Full, OnlyListen };
    using TMerkListeSelectEvent = std::function<void(int ANr)>;
    using TArtikelSelectEvent = std::function<void(int AArtNr)>;

    explicit TArtikelMerkListenFr(QWidget *AOwner = nullptr);

    // Stores the mode, shows the prompt only for OnlyListen, empties the lists and the name and
    // loads all lists from the server.
    void Init(TMode AMode);
    TMode Mode() const { return FMode; }

    const TMerkListeSelectEvent &OnMerkListeSelected() const { return FOnMerkListeSelected; }
    void SetOnMerkListeSelected(TMerkListeSelectEvent h) { FOnMerkListeSelected = std::move(h); }
    const TArtikelSelectEvent &OnArtikelSelected() const { return FOnArtikelSelected; }
    void SetOnArtikelSelected(TArtikelSelectEvent h) { FOnArtikelSelected = std::move(h); }

    // The lists this frame shows.
    const TMerkListen &Listen() const { return flisten; }

    // What a tap on a row does, x being the tap's distance from the list's left edge.
    void ItemClick(int row, int x);
    // What the delete gesture does to a row.
    void DeleteRow(int row);

    QLabel *lblPrompt;
    QLineEdit *editName;
    QPushButton *btnNeueListe;
    QToolButton *btnExpand;
    TMListView *ListView1;
    QWidget *RMenge; // the quantity bar, shown in place of the create bar
    QLineEdit *editMenge;
    QPushButton *btnSpeichern;

private:
    void LoadArtikel(int generation, int listnr);
    void LoadEnded(int generation);
    void Render();
    void ShowMengeBar(bool show);
    void CreateListe();
    void SaveMenge();
    void ExpandClicked();

    TMode FMode = TMode::Full;
    int FMerklisteNr = 0;
    int FArtNr = 0;
    TMerkListeSelectEvent FOnMerkListeSelected;
    TArtikelSelectEvent FOnArtikelSelected;

    TMerkListen flisten;
    int fgeneration = 0;   // answers of an older Init are dropped
    int fpendingLists = 0; // article loads of the current Init still out
};
