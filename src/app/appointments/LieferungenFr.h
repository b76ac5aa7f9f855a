#pragma once

#include "gui/components/VelkoraFr.h"

#include <QList>
#include <QMap>

#include <functional>
#include <vector>

class QListWidget;
class TArtikelItem;
class TCustomListItemFr;

// The delivery articles the server offers for a package's goods (delivery charges and similar
// service articles); ticking one with a quantity adds it to the package, which the package
// manager does through OnCheckChanged.
class TLieferungenFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnCheckChanged = std::function<void(TCustomListItemFr *aitem)>;

    explicit TLieferungenFr(QWidget *owner = nullptr);

    // The package's positions (one article number each, twice for two positions of one article)
    // and the quantities of its delivery articles by article number. Only the answer of the
    // newest Init fills the list: a late answer for a package shown before is dropped.
    void Init(const std::vector<int> &artnrs, const QMap<int, double> &paketMengen);
    void SetOnCheckChanged(TOnCheckChanged handler) { fOnCheckChanged = std::move(handler); }

    QListWidget *lbItems = nullptr;
    QList<TCustomListItemFr *> FArtFrameList;

private:
    TOnCheckChanged fOnCheckChanged;
    int fgeneration = 0;
};
