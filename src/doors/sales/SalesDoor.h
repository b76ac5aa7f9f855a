#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QList>
#include <QString>

#include <functional>

// The door of the sales document editor and the sales hub: the screens other areas open or embed,
// each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kInvoiceScreen | the main menu and the main frame; the article selection panel and the |
// | | card's action panel ("Vertrieb", "mit Vertrag"); the web-shop view |

// The sales document screen: an existing document, a new document of a kind with an article in
// it, or a new document with the articles of a selection.
class IBelegScreen
{
public:
    virtual ~IBelegScreen() = default;
    virtual void InitFrom(int belegnr) = 0;
    virtual void InitFrom(int artnr, const QString &kind) = 0;
    virtual void InitArtikel(const QList<int> &artnrs) = 0;
    // The document hub with articles to add: once the user has chosen a kind and saved the new
    // document, the hub hands its number to onBelegCreated instead of showing it.
    virtual void InitArtikelHub(const QList<int> &artnrs,
                                std::function<void(int belegnr)> onBelegCreated)
            = 0;
};

inline const TScreenName<IBelegScreen> kInvoiceScreen("TInvoiceFr");
