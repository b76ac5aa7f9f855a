// The article card and its product information: the web-shop icon and commands of the view act
// as the card's own, and on tablets a tap on a picture opens the big preview with the header.

#include "app/articlecard/ArtikelAnsichtFr.h"
#include "app/articlecard/ArtikelDetailNewFr.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"

#include <QLabel>

void TArtikelDetailNewFr::BindAnsicht(TServicesFr *frame)
{
    auto *ansicht = qobject_cast<TArtikelAnsichtFr *>(frame);
    if (!ansicht)
        return;
    ansicht->OnWebshopClicked = [this] {
        imgWebshopClick();
    };
    ansicht->OnWebshopCommandSent = [this](const QString &command) {
        WebshopCommandSelected(command);
    };
    ansicht->OnPreviewClicked = [this](const QStringList &images, int index) {
        OpenImagePreview(images, index);
    };
}

void TArtikelDetailNewFr::OpenImagePreview(const QStringList &images, int index)
{
    if ((NewLoginF && !NewLoginF->IsTablet()) || images.isEmpty()
        || !ScreenEntries::Offered(kImagePreviewArtikelScreen.ClassName()))
        return;
    const auto field = [this](const char *name) {
        const MemField *f = vtArtikel.Active() && vtArtikel.RecordCount() > 0
                                    ? vtArtikel.FindField(QLatin1String(name))
                                    : nullptr;
        return f ? f->AsString() : QString();
    };
    const TArtikelBaseInfo info{.ArtNrStr = QString::number(fartnr),
                                .ArtBez = field("artbez"),
                                .Farbe = field("farbe"),
                                .PriceStr = lblBigPrice->text()};
    Host().Open<IImagePreviewArtikelScreen>(
            kImagePreviewArtikelScreen, [images, info, index](IImagePreviewArtikelScreen &preview) {
                preview.Init(images, info, index);
            });
}
