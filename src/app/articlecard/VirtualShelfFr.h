#pragma once

#include "doors/articlecard/ArticleCardDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <functional>

class MemTable;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;

// The virtual shelves (screens in the store that show one article at a time) with the article
// each shows now. From the menu a chosen shelf lists its top articles, from which the article
// card opens; as a picker (InitWithArtikel) the chosen shelf goes to the opener and the screen
// closes. Either way the chosen shelf becomes the article settings store's last virtual shelf,
// which the card's and the main frame's shelf commands use.
class TVirtualShelfFr : public TVelkoraFr, public IVirtualShelfScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    using TONVSSelected = std::function<void(int virtualshelfnr)>;

    explicit TVirtualShelfFr(QWidget *owner = nullptr);

    // IVirtualShelfScreen
    void Init() override;
    void InitWithArtikel(int artnr, TONVSSelected onSelected) override;
    // IHandleBackButton: the top articles go back to the shelves, the shelves close.
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    QString FrameCaption() override { return QStringLiteral("VirtualShelf"); }

    void lvVirtShelvesItemClick(QListWidgetItem *item);
    void lvTopArtikelsItemClick(QListWidgetItem *item);
    bool ShowsTopArtikels() const;

    // The item lines under these roles; the shelf or article number is the item's tag.
    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kText1Role = Qt::UserRole + 1; // ... kText1Role + 3 is "Text4"

    QStackedWidget *TabControl1 = nullptr;
    QListWidget *lvVirtShelves = nullptr;
    QListWidget *lvTopArtikels = nullptr;

private:
    void LoadShelves(std::function<std::unique_ptr<MemTable>()> query);
    void FillItems(const MemTable &shelves);
    void LoadTopArtikels(int vsnr);

    TONVSSelected FOnVSSelected;
    // Each shelf choice starts a new load; top articles of an earlier choice are dropped.
    quint64 fTopLoad = 0;
};
