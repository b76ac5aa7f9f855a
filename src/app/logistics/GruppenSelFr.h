#pragma once

#include "gui/blocks/pickers/VelkoraGroup.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <array>
#include <functional>
#include <memory>

class MemTable;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

// Picks a product group from the four-level hierarchy (business areas, upper groups, subgroups,
// groups), one page per level: a tap on an item's arrow zone moves down a level, any other tap
// picks the item, "Alles" picks no restriction. The picker reports the choice through OnSelected
// and closes itself. The two server queries are virtual so that a descendant can restrict them.
// GUI thread only.
class TGruppenSelFr : public TVelkoraFr, public IHandleBackButton
{
    Q_OBJECT

public:
    using TOnSelectedEvent = std::function<void(const TVelkoraGroup &group)>;
    // A query that runs on a worker thread and answers a data set.
    using TQuery = std::function<std::unique_ptr<MemTable>()>;

    // The pages in their order; the page position is also the list's tag.
    enum TPage { TabGBereiche, TabOber, TabUnter, TabGruppe };
    // The width at the right of an item whose tap moves down a level.
    static constexpr int kArrowZone = 60;

    explicit TGruppenSelFr(QWidget *owner = nullptr);
    ~TGruppenSelFr() override;

    // Shows the business areas for the root group or a level-0 group; a group of level 1 to 3
    // opens its own page with its siblings and selects it.
    void Init(const TVelkoraGroup &grp);
    void SetOnSelected(TOnSelectedEvent handler) { FOnSelected = std::move(handler); }

    // Going up a level; on the first page the press is left to the main form.
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QString FrameCaption() override;

    TPage Page() const;
    // The list of a page.
    QListWidget *List(TPage page) const;
    // Taps an item as a finger at x (from the item's left edge) would.
    void ItemTapped(TPage page, QListWidgetItem *item, int x);
    void AllesClick();
    void ZurueckClick();

    QStackedWidget *TabControl;
    QListWidget *LVGbereiche, *LVOber, *LVUnter, *LVGruppe;
    QPushButton *btnAlles;
    QWidget *barZurueck;
    QPushButton *btnZurueck;

    // The selection level of the last choice: 0 for "Alles", else page position + 1.
    quint8 flevel = 0;
    // The id of the last choice, -1 for "Alles".
    int fid = -1;
    // No list is loaded while set.
    bool FDisableLoad = false;
    std::array<bool, 4> ftabloadedArray{};

protected:
    // The path of a group from the top: one record per level with "level" (1 to 4) and "id".
    virtual TQuery GetGruppenInfo(int alevel, int aid) const;
    // The groups of a page level below group aid (for level 0 the business areas): "id", "name".
    virtual TQuery GetGruppenStamm(int alevel, int aid) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadData(int level, int id, std::function<void()> after, QListWidget *list);
    void LoadSameLevel(int lvl, int id);
    void LoadPrevLevel(int lvl, int id);
    void SelectItemByID(QListWidget *list, int id);
    // The parent of a group from its path, or -1 when the path has no record above it.
    static int ParentFromInfo(MemTable &info, int lvl);
    void OnItemAuswaehlen(TPage page, QListWidgetItem *item);
    void GoUp();
    void UpdateZurueck();
    void SetPage(TPage page);

    TOnSelectedEvent FOnSelected;
    QString fcaption = QStringLiteral("GruppenStamm");
    // Counts the loads of each list: only the newest answer fills it.
    std::array<int, 4> floadSeq{};
};

// The product-group picker of picking: the same navigation, but both queries count only the
// groups that have open picking orders of one mode. Its back button leaves the picker and tells
// the picking screen, which then deletes its run.
class TGrupSelKommisionFr : public TGruppenSelFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void()>;

    explicit TGrupSelKommisionFr(QWidget *owner = nullptr);

    void InitWithTyp(const TVelkoraGroup &grp, int akommissiontyp);
    void SetOnGoBack(TNotifyEvent handler) { FOnBackRequested = std::move(handler); }

    void BackButtonClicked(bool &handled, bool &closeMe) override;

    int fkommissiontyp = 0;

protected:
    TQuery GetGruppenInfo(int alevel, int aid) const override;
    TQuery GetGruppenStamm(int alevel, int aid) const override;

private:
    TNotifyEvent FOnBackRequested;
};
