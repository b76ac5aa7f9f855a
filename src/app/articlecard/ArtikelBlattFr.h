#pragma once

#include "doors/shell/ShellDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

class IWebpageScreen;

// The card's "Artikelblatt" tab: the article sheet the server renders as HTML, shown in the web
// page screen without scripts, with the store's web shop as the base of its relative links.
class TArtikelBlattFr : public TVelkoraFr, public IFrameDetail
{
    Q_OBJECT

public:
    explicit TArtikelBlattFr(QWidget *owner = nullptr);

    // IFrameDetail: loads the sheet of the article.
    void Init(int artnr) override { LoadWebArtikelBlatt(artnr); }
    bool FrameIsLoaded() override { return floaded; }
    void LoadWebArtikelBlatt(int artnr);

    // The sheet as the page shows it: lines ended by CR LF, "utf-8" declared as "ansi".
    static QString PrepareSheet(const QString &html);
    // The host of a web-shop address as a base address ("https://shop.example/"); empty when
    // the address is no web address.
    static QString BaseAddress(const QString &webshopAddress);

    // The page, or null where the web page screen is not part of the program.
    IWebpageScreen *Page() const { return fpage; }
    // The text last given to the page and its base.
    QString ShownHtml() const { return fhtml; }
    QString ShownBase() const { return fbase; }

private:
    IWebpageScreen *fpage = nullptr; // a child frame
    bool floaded = false;
    QString fhtml;
    QString fbase;
};
