#pragma once

#include "gui/framework/ServicesFr.h"

#include <functional>

class QListWidget;
class QListWidgetItem;

// The signpost beside an article's gross price: the article's price and data views, each of
// which opens its screen for the article, and the price groups, which go back to the host. A
// view whose screen is not registered is left out, and so are the price groups while the host
// has no handler for them.
class TArtstBrutSignPostFr : public TServicesFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TArtstBrutSignPostFr(QWidget *owner = nullptr);

    // Binds the article and refills the list, replacing earlier entries.
    void Init(int artnr);
    // The host hides its popover here; it runs after the tap has been handled.
    void SetOnItemSelected(TNotifyEvent handler) { fItemSelected = std::move(handler); }
    void SetOnPreisGruppenClicked(std::function<void()> handler)
    {
        fOnPreisGruppenClicked = std::move(handler);
    }

    QListWidget *ListView1 = nullptr;

private:
    void ListView1ItemClick(QListWidgetItem *item);

    int fArtNr = 0;
    TNotifyEvent fItemSelected;
    std::function<void()> fOnPreisGruppenClicked;
};
