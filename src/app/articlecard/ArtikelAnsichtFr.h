#pragma once

#include "doors/shell/ShellDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QStringList>

#include <array>
#include <functional>

class IWebpageScreen;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TArtikelEigenschaftenFr;
class TCustomSelOnlyImageFr;
class TImageGalleryFr;
class TImagePreviewFr;

// The product information of one article in the card's "Produktinformation" tab: its pictures,
// marketing texts and media, the long texts, an additional HTML text, its properties, internet
// links and stock, with icons to the manufacturer page, the web shop and the shop commands.
// On phones one of four views shows at a time, and the view last chosen is kept for the next
// article. Properties and links load once per article.
class TArtikelAnsichtFr : public TVelkoraFr, public IFrameDetail
{
    Q_OBJECT

public:
    enum TTextTab { tiProduktinfo, tiZusatz, tiEigenschaften, tiInternet, tiVergroessern };
    enum TPhoneView { pvBilder, pvMarketingtexte, pvProduktinfo, pvEigenschaften };

    explicit TArtikelAnsichtFr(QWidget *owner = nullptr);

    // IFrameDetail
    void Init(int AArtNr) override;
    bool FrameIsLoaded() override { return FArtNr != 0; }

    void TabControl2Change();
    void ShowPhoneView(TPhoneView view);
    void Zoom(int points);
    void LinkClicked(int row);
    void btnInfoClick();
    void btnGoOnlineClick();
    void BestandClick();
    void imgLoadbeeClick();
    void imgWebshopClick();
    // Every phone (or tablet) decision reads this; tests set it.
    void SetPhone(bool phone) { fphone = phone; }

    std::function<void()> OnWebshopClicked;
    std::function<void(const QString &ACommand)> OnWebshopCommandSent;
    // A picture of the preview was tapped (the card opens the big preview on tablets).
    std::function<void(const QStringList &images, int index)> OnPreviewClicked;

    const QStringList &Images() const { return FImages; }
    int ActiveTabIndex() const { return FActiveTabIndex; }
    int LinkLoads() const { return flinkLoads; }
    int PropertyLoads() const { return fpropertyLoads; }

    QWidget *Panel4 = nullptr;
    TImagePreviewFr *ImagePreviewFr1 = nullptr;
    QWidget *rctMarketing = nullptr;
    QLabel *lblTeaser1 = nullptr;
    QListWidget *lvMarketing = nullptr;
    QWidget *rctProduktInfo = nullptr;
    QTabWidget *TabControl2 = nullptr;
    QScrollArea *ScrollBoxTexte = nullptr;
    QLabel *lblEmotional = nullptr;
    QLabel *lblTechnical = nullptr;
    QLabel *lblStandard = nullptr;
    QLabel *lblTeaser2 = nullptr;
    QLabel *lblInfo = nullptr; // the article's long text, hidden
    QWidget *rctBestand = nullptr;
    QLabel *lblBestellt = nullptr;
    QPushButton *btnBestand = nullptr;
    QLabel *lblVerfuegbar = nullptr;
    QWidget *rctLinkIcons = nullptr;
    QToolButton *imgLoadbee = nullptr;
    QToolButton *imgWebshop = nullptr;
    QToolButton *imgURLCommand = nullptr;
    QWidget *WebBrowserZusatz = nullptr; // the page of "Zusätzliche Information"
    TArtikelEigenschaftenFr *ArtikelEigenschaftenFr1 = nullptr;
    QListWidget *lvLinks = nullptr;
    QLabel *lblLinkInfo = nullptr;
    QPushButton *btnInfo = nullptr;
    QPushButton *btnGoOnline = nullptr;
    QWidget *WebpageLinks = nullptr; // the embedded page of "Internet", hidden at first
    QWidget *rctPhoneTabs = nullptr;
    QWidget *rctSwitchBar = nullptr;
    TImageGalleryFr *ImageGalleryArtikelFr1 = nullptr;
    QFrame *FMVURLCommand = nullptr;
    TCustomSelOnlyImageFr *FURLCommandFr = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LoadTexte(int artnr);
    void LoadInternetLinks();
    void ArrangeBestand();
    void ShowURLCommands();
    IWebpageScreen *PageOf(QWidget *frame) const;
    // Whether a completion belongs to the article shown now.
    bool Current(quint64 load) const { return load == fload; }

    int FActiveTabIndex = 0;
    int FArtNr = 0;
    QStringList FImages;
    QString FLangtextHTML;
    bool FEigenschaftenLoaded = false;
    bool FInternetLinksLoaded = false;
    bool fphone = false;
    bool fenlarged = false;
    quint64 fload = 0;
    int flinkLoads = 0;
    int fpropertyLoads = 0;
    int fzoom = 0;
    MemTable VirtualTable1; // the internet links
};
