// The article card's web shop: the chooser of the shops that offer the shown article, the web
// page screen it opens (and the companion device that follows it), the shop commands, the
// virtual-shelf commands, and the app links that pages of the shop may carry.

#include "app/articlecard/ArtikelDetailNewFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "app/articlecard/ArticleCardStyle.h"
#include "app/articlecard/CustomSelOnlyImageFr.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/TetheringSender.h"
#include "gui/framework/UserQuestions.h"
#include "services/GlobalProperties.h"

#include <QFrame>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kUrlKey = QStringLiteral("url");

// One shop that offers the article: its name (empty for the connection's own shop), number and
// the article's address there.
struct TShopEntry
{
    QString name;
    int shopnr = 0;
    QString url;
};

struct TShopEntries
{
    std::vector<TShopEntry> entries;
};

struct TShelfArtikel
{
    bool found = false;
    int artnr = 0;
};

// The web shop of the current connection; 0 when it names none.
int ConnectionWebshop()
{
    try {
        return TServicesFr::Host().GetGlobalProperty(QStringLiteral("webshop")).toInt();
    } catch (const EGlobalPropertyNotFound &) {
        return 0;
    }
}

bool IsWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The number of an app link of exactly this form ("zoqapp://?artikel=4711"); none for anything
// else, a number too large included.
std::optional<int> AppLinkNumber(const QString &link, const QString &key)
{
    const QRegularExpression form(QStringLiteral("^zoqapp://\\?%1=([0-9]{1,10})$").arg(key));
    const QRegularExpressionMatch match = form.match(link);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

void TArtikelDetailNewFr::imgWebshopClick()
{
    if (FWebshopURLFr) {
        OpenWebshop();
        return;
    }
    FMVWebshopURL = new QFrame(this);
    FMVWebshopURL->setObjectName(QStringLiteral("FMVWebshopURL"));
    static_cast<QFrame *>(FMVWebshopURL)->setFrameShape(QFrame::StyledPanel);
    FMVWebshopURL->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(FMVWebshopURL);
    layout->setContentsMargins(1, 1, 1, 1);
    FWebshopURLFr = new TCustomSelFr(FMVWebshopURL);
    FWebshopURLFr->setObjectName(QStringLiteral("WebshopURLFr"));
    FWebshopURLFr->SetIsReadOnly(true);
    FWebshopURLFr->SetIsMultiSelectDisabled(true);
    FWebshopURLFr->OnItemClicked = [this](const QVariant &value) {
        WebshopURLClicked(value);
    };
    layout->addWidget(FWebshopURLFr);
    FMVWebshopURL->hide();
    LoadWebshopURL(true);
}

void TArtikelDetailNewFr::LoadWebshopURL(bool openwebshopnow)
{
    const int artnr = fartnr;
    const int webshop = ConnectionWebshop();
    const quint64 load = fLoad;
    Call<TShopEntries>(
            [artnr, webshop](int) {
                auto result = std::make_unique<TShopEntries>();
                if (webshop != 0) {
                    QString url;
                    ClientModule2->GetArtikelMethodsDMClient()->WebshopArtikelURL(artnr, webshop,
                                                                                  url);
                    result->entries.push_back({QString(), webshop, url});
                    return result;
                }
                auto rows = ClientModule2->GetArtikelMethodsDMClient()->ArtikelWebshopURL(artnr);
                for (rows->First(); !rows->Eof(); rows->Next())
                    result->entries.push_back(
                            {rows->FieldByName(QStringLiteral("webshop")).AsString(),
                             rows->FieldByName(QStringLiteral("shopnr")).AsInteger(),
                             rows->FieldByName(QStringLiteral("URL")).AsString()});
                return result;
            },
            [this, load, webshop, openwebshopnow](TShopEntries *result) {
                // The shops of an article the card no longer shows must not replace these.
                if (!Current(load))
                    return;
                if (webshop == 0 || !openwebshopnow)
                    FWebshopURLFr->Clear();
                if (webshop == 0 && result->entries.empty()) {
                    if (openwebshopnow)
                        SayNoWebshop();
                    return;
                }
                for (const TShopEntry &entry : result->entries)
                    FWebshopURLFr->AddItem(entry.name, entry.shopnr, {kUrlKey}, {entry.url},
                                           QString());
                if (openwebshopnow)
                    OpenWebshop();
            },
            QStringLiteral("WebshopURL"));
}

// A tap on the shop link of an article no shop sells must still get an answer.
void TArtikelDetailNewFr::SayNoWebshop()
{
    Questions().ShowMessage(QStringLiteral("Dieser Artikel ist in keinem Webshop verfügbar."),
                            QStringLiteral("Info"));
}

void TArtikelDetailNewFr::OpenWebshop()
{
    const int webshop = ConnectionWebshop();
    if (webshop != 0) {
        FWebshopURLFr->SetSelectedValue(webshop);
        FURL = FWebshopURLFr->GetSelectedSpecValue(kUrlKey).toString();
        if (FURL.isEmpty()) {
            Questions().ShowMessage(
                    QStringLiteral("Dieser Artikel ist im Webshop nicht verfügbar."),
                    QStringLiteral("Info"));
            return;
        }
        WebshopURLClicked(webshop);
        return;
    }
    if (FWebshopURLFr->ItemsCount() == 0)
        return SayNoWebshop();
    const int popoverHeight = std::min(FWebshopURLFr->RealHeight() + 2, height());
    FMVWebshopURL->resize(ArticleCardStyle::kPopoverWidth * 2, popoverHeight);
    const QPoint at = imgWebshop->mapTo(this, QPoint(0, imgWebshop->height()));
    FMVWebshopURL->move(std::clamp(at.x(), 0, std::max(0, width() - FMVWebshopURL->width())),
                        std::clamp(at.y(), 0, std::max(0, height() - FMVWebshopURL->height())));
    FMVWebshopURL->raise();
    FMVWebshopURL->show();
}

void TArtikelDetailNewFr::WebshopURLClicked(const QVariant &value)
{
    FMVWebshopURL->hide();
    FWebshopURLFr->SetSelectedValue(value);
    FURL = FWebshopURLFr->GetSelectedSpecValue(kUrlKey).toString();
    ShowWebshopAndTethering();
}

void TArtikelDetailNewFr::SendURL()
{
    // The companion device gets web addresses only, never a link into a program.
    if (IsWebAddress(FURL))
        TetheringSender()->SendString(QStringLiteral("URL"), FURL);
}

void TArtikelDetailNewFr::ShowWebshopAndTethering()
{
    SendURL();
    QPointer<TArtikelDetailNewFr> self(this);
    const QString url = FURL;
    FWebPageFr = Host().Open<IWebpageScreen>(kWebpageScreen, [self, url](IWebpageScreen &page) {
        page.Init(url);
        // A page the card has left (closed, or replaced by a newer one) may still finish a load
        // before it is freed; the companion device follows only the page the user sees.
        const IWebpageScreen *shown = &page;
        page.SetOnLoadFinished([self, shown](const QString &address) {
            if (self && self->FWebPageFr && self->Host().CurrentFrame() == self->FWebPageFr
                && dynamic_cast<IWebpageScreen *>(self->FWebPageFr.data()) == shown)
                self->URLChanged(address);
        });
        page.SetOnAppLink([self](const QString &link, const QString &pageAddress) {
            if (self)
                self->AppLinkClicked(link, pageAddress);
        });
    });
}

void TArtikelDetailNewFr::URLChanged(const QString &address)
{
    // Program links never load (the page screen hands them to AppLinkClicked); whatever else
    // the user reached, the companion device follows, once per new address.
    if (!IsWebAddress(address) || address == FURL)
        return;
    FURL = address;
    SendURL();
}

void TArtikelDetailNewFr::AppLinkClicked(const QString &link, const QString &pageAddress)
{
    // Only the shop's own pages may steer the card.
    const QString shopHost = QUrl(FURL).host();
    if (shopHost.isEmpty() || QUrl(pageAddress).host().compare(shopHost, Qt::CaseInsensitive) != 0)
        return;
    const auto closePage = [this] {
        if (FWebPageFr && Host().CurrentFrame() == FWebPageFr)
            Host().CloseFree();
    };
    if (const std::optional<int> belegartikel
        = AppLinkNumber(link, QStringLiteral("belegartikel"))) {
        closePage();
        const int artnr = *belegartikel;
        // As the main frame starts a document: a new root screen, with its access check.
        Host().OpenRoot<IBelegScreen>(kInvoiceScreen, [artnr](IBelegScreen &screen) {
            screen.InitFrom(artnr, QStringLiteral("Auftrag"));
        });
        return;
    }
    if (const std::optional<int> artikel = AppLinkNumber(link, QStringLiteral("artikel"))) {
        LoadArtikel(*artikel);
        closePage();
    }
}

void TArtikelDetailNewFr::CommandSelected(const QVariant &value)
{
    FMVURLCommand->hide();
    const QString command = value.toString();
    if (command.isEmpty())
        imgWebshopClick();
    else
        WebshopCommandSelected(command);
}

void TArtikelDetailNewFr::WebshopCommandSelected(const QString &ACommand)
{
    const QVariant shelf = ArtikelSettingsDM ? ArtikelSettingsDM->LastVirtualShelfNr : QVariant();
    if (ACommand == QLatin1String("vonvs") || ACommand == QLatin1String("anvs")) {
        if (shelf.isNull()) {
            Questions().ShowMessage(QStringLiteral("Keinen letztes VirtualShelf."), QString());
            return;
        }
        const int shelfnr = shelf.toInt();
        const int artnr = fartnr;
        if (ACommand == QLatin1String("anvs")) {
            Call<TVarObj>(
                    [shelfnr, artnr](int) {
                        ClientModule2->GetCommonMethodsDMClient()->ShowArtikelInVirtualShelf(
                                shelfnr, artnr);
                        return std::make_unique<TVarObj>();
                    },
                    nullptr, QStringLiteral("ArtDetail ShowArtikelInVirtualShelf"));
            return;
        }
        Call<TShelfArtikel>(
                [shelfnr](int) {
                    auto result = std::make_unique<TShelfArtikel>();
                    result->found = ClientModule2->GetCommonMethodsDMClient()
                                            ->TryGetLastVirtualShelfProduct(shelfnr, result->artnr);
                    return result;
                },
                [this](TShelfArtikel *result) {
                    if (result->found)
                        LoadArtikel(result->artnr);
                },
                QStringLiteral("ArtDetail TryGetLastVirtualShelfProduct"));
        return;
    }
    const QString base = ArtikelSettingsDM ? ArtikelSettingsDM->WebshopURL() : QString();
    if (ConnectionWebshop() == 0 || base.isEmpty()) {
        Questions().ShowErrorMessage(QStringLiteral("Bitte zuerst einen Webshop auswählen!"));
        return;
    }
    // The anchor goes to the companion device only; this device keeps the card.
    FURL = base + QStringLiteral("/product/") + QString::number(fartnr) + ACommand;
    SendURL();
}
