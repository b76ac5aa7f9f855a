#pragma once

#include "doors/analytics/AnalyticsDoor.h"
#include "gui/framework/ServicesFr.h"

#include <QStringList>

class IWebpageScreen;
class QLabel;
class QListWidget;

// Customers as markers on the map page "gmapmarkers.html", which ships with the program and is
// copied into the app folder; the program fills the page's placeholder with the marker entries
// and follows a marker's link to the customer's record. The card-index lists embed it; the
// ad-hoc analyses open it as a screen.
//
// The page is shown in the program's web page frame as a page the program built: its own script
// draws the markers, it loads nothing else, and a tapped marker link comes back here. Where no
// web page frame is registered (a program built without the web engine), the frame lists the
// markers itself and a tap follows the marker's link the way the page's link would.
class TMapFr : public TServicesFr, public IKundenMap
{
    Q_OBJECT

public:
    static constexpr const char *kPageFile = "gmapmarkers.html";

    explicit TMapFr(QWidget *owner = nullptr);
    ~TMapFr() override;

    // Stores the entries and shows the page with them.
    void Init(const QStringList &dests) override;
    // The browser-emulation registry value exists only for the Windows browser control: nothing
    // to do elsewhere.
    void InsertToReg() {}

    // The browser reports a navigation start and its failure (the program's scheme cannot be
    // loaded); the second failure of two starts opens the customer.
    void NavigationStarted(const QString &url);
    void NavigationFailed(const QString &url);

    // The page as last built; empty when none was.
    const QString &Page() const { return fpage; }
    // Copies the shipped page into the app folder unless it is there (the install step).
    static void InstallPage();

    QStringList fdests;
    int FCounter = 0;
    QListWidget *lvMarkers;
    QLabel *lblInfo;
    // The web page frame showing the page, made on the first Init; null where none is
    // registered.
    IWebpageScreen *WebBrowser1();

private:
    // Whether the link is one of the page's own marker links.
    bool IsOwnLink(const QString &url) const;

    QString fpage;
    QList<int> fcustomers;            // customer numbers of the entries, for IsOwnLink
    TServicesFr *fWebFrame = nullptr; // owned (child); the frame behind fWebBrowser1
    IWebpageScreen *fWebBrowser1 = nullptr;
    bool fWebTried = false;
};
