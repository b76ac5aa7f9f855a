#pragma once

#include "doors/workshop/WorkshopDoor.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

class IWebpageScreen;
class QPushButton;
class QTableWidget;

// The service platform's entries for a device (make, optionally article): a short grid on top and
// the page of the tapped entry below it. Used as a screen of its own and embedded in the order
// card. Only the answer to the latest Init fills the grid.
class TServicePlatormFr : public TVelkoraFr, public IServicePlatformScreen
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 32;
    static constexpr int kGlyphAll = 259;
    static constexpr int kGlyphFirst = 258;

    explicit TServicePlatormFr(QWidget *owner = nullptr);
    ~TServicePlatormFr() override;

    void Init(int artnr, const QString &fabrikat) override;
    // A tap on the grid's data row (0 is the first entry).
    void EntryTapped(int row);
    void CollapseClicked();

    int Glyph() const { return fglyph; }
    // The link last shown, empty when the tapped entry had none.
    QString ShownLink() const { return fshownLink; }
    QTableWidget *Grid() const { return gridData; }
    QPushButton *Collapse() const { return rctCollapse; }
    QWidget *DataPanel() const { return rctData; }

    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    void ReloadGrid(bool showAll);

    QWidget *rctData;
    QPushButton *rctCollapse;
    QTableWidget *gridData;
    IWebpageScreen *WebpageFr1 = nullptr;
    int fglyph = kGlyphAll;
    int fseq = 0;
    QString fshownLink;
};
