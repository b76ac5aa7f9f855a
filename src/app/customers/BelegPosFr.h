#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QPixmap>

#include <optional>

class QCheckBox;
class TMListView;
class TZOQFGrid;

// The positions of one document: gross first, net on the switch, a done icon per position. The
// icons come from the server once per image index, however many cells show one.
class TBelegPosListFr : public TVelkoraFr, public IBelegPosListFrame, public ISecrets
{
    Q_OBJECT

public:
    explicit TBelegPosListFr(QWidget *owner = nullptr);

    // IBelegPosListFrame
    void Init(int rechnr) override;
    // ISecrets: the margin column.
    void ToggleSecrets(bool aIsVisible) override;
    // The switch: net instead of gross.
    void SetNetto(bool netto);
    // A tap on a data row (from 0): the position's detail.
    void GridTap(int row);
    // The done icon of a data row; null while it is still on its way.
    std::optional<QPixmap> DoneIcon(int row);

    TZOQFGrid *gridData;
    QCheckBox *Switch1;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    void PageArrived(MemTable &page);

    int frechnr = 0;
    bool fdbVisible = true;
    // By image index; an index held without a picture is being fetched.
    QHash<int, std::optional<QPixmap>> FIcons;
};

// One position with its document, article and customer. The article rows open the article card,
// the customer rows the customer record.
class TBelegPosDetailFr : public TVelkoraFr, public IBelegPosDetailScreen, public ISecrets
{
    Q_OBJECT

public:
    explicit TBelegPosDetailFr(QWidget *owner = nullptr);

    // IBelegPosDetailScreen
    void Init(int rechnr, int nr) override;
    // ISecrets: the caption and value of the margin row.
    void ToggleSecrets(bool aIsVisible) override;
    // A tap on the row with this caption.
    void RowTapped(const QString &caption);

    TMListView *MListView1;

private:
    void ApplySecrets();

    int frechnr = 0;
    int fnr = 0;
    int FArtNr = 0;
    int FKundNr = 0;
    bool fdbVisible = true;
    int fseq = 0;
};
