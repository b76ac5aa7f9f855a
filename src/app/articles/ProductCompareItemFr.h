#pragma once

#include "gui/components/VelkoraFr.h"

#include <functional>

class QLabel;
class QToolButton;

// The head of one compared article: remove button, picture, price and description.
class TProductCompareItemFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TProductCompareItemFr *Sender)>;

    explicit TProductCompareItemFr(QWidget *AOwner = nullptr);

    // Shows the article; a picture is asked for only when the article has one (aImgID).
    void Init(int aArtNr, const QString &aImgID, const QString &aDesc, const QString &aPrice,
              int aImgWidth);
    int GetArtNr() const { return fartnr; }

    const TNotifyEvent &OnRemoveClick() const { return fRemoveClick; }
    void SetOnRemoveClick(TNotifyEvent h) { fRemoveClick = std::move(h); }

    QWidget *RHead;
    QToolButton *BRemove;
    QLabel *imgArtikel;
    QLabel *LPrice;
    QLabel *LBez;

private:
    TNotifyEvent fRemoveClick;
    int fartnr = 0;
};
