#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class TZOQFGrid;
class TZOQPopupF;

// A customer's price list per branch and discount list. The customer record embeds it and takes
// the accepted choices into its own data, which its save sends with the customer.
class TKundeRabattFr : public TVelkoraFr, public IHasPlusButton
{
    Q_OBJECT

public:
    // The chosen discount list (null for none) and the branch rows.
    using TOnSaved = std::function<void(const QVariant &rabatlistenr, MemTable &filpreisliste)>;

    explicit TKundeRabattFr(QWidget *owner = nullptr);
    ~TKundeRabattFr() override;

    // The branch rows the caller holds are shown as they are; only without any are the
    // customer's rows asked from the server.
    void Init(std::optional<int> aKunde, const QVariant &aRabatListeNr,
              const MemTable &aVTFilPreis);
    // Accepts the choices.
    void PlusClicked() override;
    // The accept button, for an embedding that has no plus button of its own.
    void SetAcceptVisible(bool visible);
    // A tap on a grid cell (data row from 0, real column).
    void GridTap(int row, int column);
    // The price list chosen in the open popup for the current row.
    void PreislisteChosen(const QVariant &listennr);
    // Every branch gets the first price list (developer builds only).
    void DebugFillAll();
    TZOQPopupF *Popup() const { return fpopup; }

    TOnSaved OnSaved;

    TZOQFGrid *gridFilPreisliste;
    QComboBox *ComboBox1;
    QPushButton *btnAccept;
    QPushButton *Button1;
    MemTable vtPreisliste{QStringLiteral("vtPreisliste")};
    MemTable vtRabattlist{QStringLiteral("vtRabattlist")};
    MemTable vtFilPreisliste{QStringLiteral("vtFilPreisliste")};

private:
    void Loaded(MemTable *preislisten, MemTable *rabattlisten, MemTable &filialen);
    void SetListenBez();

    std::optional<int> fKunde;
    QVariant fRabatListeNr;
    QHash<int, QString> FPreisListeDict;
    QPointer<TZOQPopupF> fpopup;
    int fseq = 0;
};
