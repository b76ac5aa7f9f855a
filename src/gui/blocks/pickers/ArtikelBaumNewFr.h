#pragma once

#include "doors/articles/ArtikelBaumOptions.h"
#include "gui/blocks/pickers/GroupTreeFr.h"

#include <QHash>

class QLineEdit;
class TMListView;

// The article group browser: the user walks the product groups down level by level (GB, OG, UG,
// WG), may pick a brand ("Marke") and goes on ("Weiter") to the search options panel, which
// turns the chosen group, brand and options into an article search. A level's list is loaded
// only once the level above is chosen. "Weiter" and a brand choice remember the chain in the
// article settings, so that the next opening starts there.
//
// A level list shows only the answer to its latest request: an answer to an earlier choice that
// arrives late is dropped, so quick taps never leave the children of one group under another.
class TArtikelBaumNewFr : public TGroupTreeFr
{
    Q_OBJECT

public:
    static constexpr int kFabrikatPageLength = 5000;

    explicit TArtikelBaumNewFr(QWidget *owner = nullptr);
    ~TArtikelBaumNewFr() override;

    // Starts afresh with the list of all business areas.
    void Init();
    // Shows a chain of chosen groups again (nothing more when it has no business area); with
    // topreisgruppen goes on to the options panel's price bands.
    void InitGruppen(const TGroupID &groups, bool topreisgruppen);
    // Starts from a goods group alone; its parents come from the server.
    void InitWG(int groupnr, const QString &groupname, bool topreisgruppen);
    // Starts from a group on any level (1 to 4) and shows the brands.
    void InitGroup(int ALevel, int AID, const QString &ABez);

    // For "Alles" the brands of the current group, else the children of the current group on
    // that level.
    void LoadNextGroup(TGroupComponents *group);
    void LoadCurrentGroup(TGroupComponents *) {}
    bool HasNextGroup() const { return true; }

    // The form's handlers. The brand and "Weiter" tiles call a derived frame's own handler when
    // it set one.
    void lvGBItemClick(TMListView *list, int index);
    void lvFabrikatItemClick(int index);
    void RCGBClick(QPushButton *tile);
    void RCOptionClick();
    void RCOtherClick();
    void TabControl1Change();
    void SetRCOtherHandler(std::function<void()> handler) { fOtherHandler = std::move(handler); }
    void SetRCOptionHandler(std::function<void()> handler) { fOptionHandler = std::move(handler); }

    TMListView *lvGB, *lvOG, *lvUG, *lvWG, *lvFabrikat;
    QLineEdit *edFabrikat; // the brand list's search box
    QString fFabrik;
    bool fToPreisGruppen = false;
    // The options panel on the "Weiter" page; null while none is registered.
    std::unique_ptr<IArtikelBaumOptions> ArtikelBaumOptionsFr1;

protected:
    int LevelRowCount(TGroupComponents *group) const override;
    void EmptyLevel(TGroupComponents *group) override;

private:
    TMListView *NewLevelList(QWidget *page, int tag);
    TMListView *ListOf(TGroupComponents *group) const;
    // Loads the children of (level, id) into the list; level -1 asks for all business areas.
    void LoadLevelList(TMListView *list, int level, int id);
    void LoadFabrikat(int level, int id);
    // The next level and every level below it lose their choice, tiles and rows.
    void ClearFrom(TGroupComponents *group);
    void LoadGroupList(int level, int id, bool showtab, TGroupComponents *group,
                       const QString &bez);
    void StoreChainRows(MemTable &rows);
    void WGNameCompletion();
    void SaveBrowseState();
    void FilterFabrikat(const QString &text);
    void ShowTab(QWidget *page);

    // The latest request of each level list; an answer with an older number is dropped.
    QHash<const TMListView *, quint64> fRequests;
    std::function<void()> fOtherHandler;
    std::function<void()> fOptionHandler;
};
