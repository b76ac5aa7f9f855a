/*
 * Shows the web shop's HTML sheet of an article in an embedded web page frame. The constructor
 * creates that frame through the screen registry, and LoadWebArtikelBlatt requests the HTML,
 * normalises it, works out a base address from the shop setting and hands both to the page.
 */
#include "app/articlecard/ArtikelBlattFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "doors/shell/ShellDoor.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/framework/ScreenRegistry.h"

#include <QUrl>
#include <QVBoxLayout>

namespace {

struct THtml
{
    QString text;
};

} // namespace

TArtikelBlattFr::TArtikelBlattFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TServicesFr *frame = nullptr;
    // The call returns the page interface and sets frame to its widget; without a widget the
    // layout stays empty.
    fpage = CreateRegisteredFrame(kWebpageScreen, this, frame);
    if (frame)
        layout->addWidget(frame);
}

QString TArtikelBlattFr::PrepareSheet(const QString &html)
{
    QString text = html;
    // Pairs are replaced before single carriage returns, otherwise one "\r\n" would become two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Drops the empty piece after a final line break, so "a\nb\n" and "a\nb" both end with exactly
    // one "\r\n".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return text.replace(QStringLiteral("utf-8"), QStringLiteral("ansi"));
}

QString TArtikelBlattFr::BaseAddress(const QString &webshopAddress)
{
    const QUrl url(webshopAddress.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Anything but a valid http or https address with a host gives an empty base.
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    // Keeps scheme, host and port: a path such as /de/start?x=1 is cut to a single slash, and
    // login data in the address is removed.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                        | QUrl::RemoveUserInfo)
                   .toString()
           + QLatin1Char('/');
}

void TArtikelBlattFr::LoadWebArtikelBlatt(int artnr)
{
    // Set when the load starts, not when the sheet has arrived.
    floaded = true;
    Call<THtml>(
            [artnr](int) {
                auto result = std::make_unique<THtml>();
                result->text
                        = ClientModule2->GetCommonMethodsDMClient()->WebshopArtikelBlattHTML(artnr);
                return result;
            },
            [this](THtml *result) {
                fhtml = PrepareSheet(result->text);
                fbase = BaseAddress(ArtikelSettingsDM ? ArtikelSettingsDM->WebshopURL()
                                                      : QString());
                if (fpage)
                    fpage->InitHTMLWithBase(fhtml, fbase);
            },
            QString());
}
