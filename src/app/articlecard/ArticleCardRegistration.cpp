#include "app/articlecard/ArticleCardRegistration.h"

#include "app/articlecard/ArtikelAnsichtFr.h"
#include "app/articlecard/ArtikelBeschaffungFr.h"
#include "app/articlecard/ArtikelBestandKorrekturFr.h"
#include "app/articlecard/ArtikelBlattFr.h"
#include "app/articlecard/ArtikelDatenpoolFr.h"
#include "app/articlecard/ArtikelDetailNewFr.h"
#include "app/articlecard/ArtikelKalkulationFr.h"
#include "app/articlecard/ArtikelKarteiFr.h"
#include "app/articlecard/ArtikelMonatMengeFr.h"
#include "app/articlecard/ArtikelOptionsFr.h"
#include "app/articlecard/ArtikelPreisentwicklungFr.h"
#include "app/articlecard/ArtikelTivomarkMarktpreiseFr.h"
#include "app/articlecard/BeschaffungKarteiFr.h"
#include "app/articlecard/EPOPArtikelMappingFr.h"
#include "app/articlecard/ImagePreviewArtikelFr.h"
#include "app/articlecard/VirtualShelfFr.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterArticleCardScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TArtikelDetailNewFr>(kArtikelDetailScreen);
    registry.Register<TArtikelKalkulationFr>(kArtikelKalkulationScreen);
    registry.Register<TArtikelBestandKorrekturFr>(kArtikelBestandKorrekturScreen);
    registry.Register<TArtikelOptionsFr>(kArtikelOptionsPanel);
    registry.Register<TVirtualShelfFr>(kVirtualShelfScreen);
    // Secured ("ESL"); the menu opens it without anything, the action panel with an article.
    registry.Register<TEPOPArtikelMappingFr>();
    // The pairing screen's camera scan; another area may have registered it already.
    if (!registry.IsRegistered(QStringLiteral("TBarcodeScanFr")))
        registry.Register<TBarcodeScanFr>();
    // The card makes it by class name and loads it through IFrameDetail.
    registry.Register<TArtikelBeschaffungFr>();
    // The article's figure screens, opened by class from the card, its signpost and its options
    // and loaded through IFrameDetail.
    registry.Register<TArtikelTivomarkMarktpreiseFr>();
    registry.Register<TArtikelPreisentwicklungFr>();
    registry.Register<TArtikelMonatMengeFr>();
    registry.Register<TArtikelDatenpoolFr>();
    registry.Register<TArtikelBlattFr>();
    registry.Register<TArtikelAnsichtFr>();
    registry.Register<TImagePreviewArtikelFr>(kImagePreviewArtikelScreen);
    // The article's card indexes of purchases and of sales.
    registry.Register<TBeschaffungKarteiFr>(kBeschaffungKarteiScreen);
    registry.Register<TArtikelKarteiFr>(kArtikelKarteiScreen);
}
