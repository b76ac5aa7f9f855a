#include "app/customers/CustomersRegistration.h"

#include "app/customers/AufgabenDetailFr.h"
#include "app/customers/AufgabenFr.h"
#include "app/customers/AufgabenListFr.h"
#include "app/customers/BelegPosFr.h"
#include "app/customers/BelegeDetailFr.h"
#include "app/customers/BelegeListFr.h"
#include "app/customers/CustomColorPickerFr.h"
#include "app/customers/DocumentViewFr.h"
#include "app/customers/EmailSendungFr.h"
#include "app/customers/FileViewFr.h"
#include "app/customers/KommunikationsZentrumMenuFr.h"
#include "app/customers/KundAnsprFr.h"
#include "app/customers/KundEreignisseFr.h"
#include "app/customers/KundKarteiPositionFr.h"
#include "app/customers/KundeRabattFr.h"
#include "app/customers/KundenDetailFr.h"
#include "app/customers/KundenGeoFr.h"
#include "app/customers/KundenLieferAdressenFr.h"
#include "app/customers/KundenOPFr.h"
#include "app/customers/KundenSucheFr.h"
#include "app/customers/KundenUmsatzFr.h"
#include "app/customers/NachrichtenManagerFr.h"
#include "app/customers/PersonalDetailFr.h"
#include "app/customers/PersonalKarteiFr.h"
#include "app/customers/PersonalSucheFr.h"
#include "app/customers/ProjektDetailFr.h"
#include "app/customers/ProjektImageListFr.h"
#include "app/customers/ProjektSucheFr.h"
#include "app/customers/TextBausteinFr.h"
#include "app/customers/UnterschreitungMinDBFr.h"
#include "app/customers/UploadEingebundeneDokuFr.h"
#include "app/customers/UploadFotosFr.h"
#include "app/customers/UsersFr.h"
#include "app/customers/WerkstattImageListFr.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/blocks/lists/RichGalleryFr.h"
#include "gui/framework/ScreenRegistry.h"

using KundenDetailRules::tiAnsprech;
using KundenDetailRules::tiBelege;
using KundenDetailRules::tiDokumente;
using KundenDetailRules::tiMap;
using KundenDetailRules::tiRabatte;
using KundenDetailRules::tiStatistik;

namespace {

// A frame of the record's tabs that only needs the customer number.
template<class TFrame>
TKundenDetailFr::TTabContent ByKundNr()
{
    TKundenDetailFr::TTabContent content;
    content.make = [](TKundenDetailFr &, QWidget *page) -> QWidget * {
        return new TFrame(page);
    };
    content.init = [](TKundenDetailFr &record, QWidget *frame) {
        if (record.KundNr())
            static_cast<TFrame *>(frame)->Init(*record.KundNr());
    };
    return content;
}

// An event list in its sub-tab: a tap opens the entry's detail screen (none for projects).
template<class TList>
TKundenDetailFr::TTabContent EreignisList(const char *detailClass)
{
    TKundenDetailFr::TTabContent content;
    content.make = [detailClass](TKundenDetailFr &record, QWidget *page) -> QWidget * {
        auto *list = new TList(page);
        if (detailClass) {
            QPointer<TKundenDetailFr> owner(&record);
            list->OnSelectedItem = [owner, detailClass](QWidget *sender, int nr) {
                if (owner)
                    owner->OpenSubListEntry(
                            sender, QLatin1String(detailClass), [nr](TServicesFr *frame) {
                                if (auto *detail = dynamic_cast<IFrameDetail *>(frame))
                                    detail->Init(nr);
                            });
            };
        }
        return list;
    };
    content.init = [](TKundenDetailFr &record, QWidget *frame) {
        if (record.KundNr())
            static_cast<TList *>(frame)->Init(*record.KundNr());
    };
    return content;
}

} // namespace

void RegisterCustomersScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TKundenSucheFr>(kKundenSucheScreen);
    registry.Register<TKundenDetailFr>(kKundenDetailScreen);
    registry.Register<TKundenLieferAdressenFr>(kKundenLieferAdressenScreen);
    registry.Register<TKundAnsprDetFr>();
    registry.Register<TKundTermDetFr>();
    registry.Register<TKundKontaktDetFr>();
    registry.Register<TKundRufJoDetFr>();
    registry.Register<TKundWerbDetFr>();
    registry.Register<TKommunikationsZentrumMenuFr>(kKommunikationScreen);
    registry.Register<TNachrichtenManagerFr>();
    registry.Register<TUnterschreitungMinDBFr>(kUnterschreitungMinDBScreen);
    registry.Register<TUsersFr>(kUsersScreen);
    registry.Register<TPersonalSucheFr>(kPersonalSucheScreen);
    registry.Register<TPersonalDetailFr>(kPersonalDetailScreen);
    registry.Register<TPersonalKarteiFr>();
    registry.Register<TPersonalKarteiSumFr>();
    registry.Register<TAufgabenDetailFr>(kAufgabenDetailScreen);
    registry.Register<TAufgabenListFr>(kAufgabenListFrame);
    registry.Register<TInvoiceAufgabenFr>(kInvoiceAufgabenScreen);
    registry.Register<TAufgabenFr>();
    registry.Register<TProjektSucheFr>(kProjektSucheScreen);
    registry.Register<TProjektDetailFr>(kProjektDetailScreen);
    registry.Register<TProjektImageListFr>();
    // The record's picture gallery and the signature its consent asks for; another area may
    // have registered them already.
    if (!registry.IsRegistered(QStringLiteral("TRichGalleryFr")))
        registry.Register<TRichGalleryFr>();
    if (!registry.IsRegistered(QStringLiteral("TSignatureFr")))
        registry.Register<TSignatureFr>();

    // What the record's tabs embed.
    TKundenDetailFr::TTabContent ansprech;
    ansprech.make = [](TKundenDetailFr &, QWidget *page) -> QWidget * {
        return new TKundAnsprFr(page);
    };
    ansprech.init = [](TKundenDetailFr &record, QWidget *frame) {
        if (record.KundNr())
            static_cast<TKundAnsprFr *>(frame)->Init(*record.KundNr(), record.AnsprechNr());
    };
    TKundenDetailFr::SetTabContent(tiAnsprech, ansprech);
    const int events = TKundenDetailFr::kEreignisTabKey;
    TKundenDetailFr::SetTabContent(events + 0, EreignisList<TKundKontakteFr>("TKundKontaktDetFr"));
    TKundenDetailFr::SetTabContent(events + 1, EreignisList<TKundRufJournFr>("TKundRufJoDetFr"));
    TKundenDetailFr::SetTabContent(events + 2, ByKundNr<TKundAufgabenFr>());
    TKundenDetailFr::SetTabContent(events + 3, EreignisList<TKundeTermineFr>("TKundTermDetFr"));
    TKundenDetailFr::SetTabContent(events + 4, EreignisList<TKundWerbungFr>("TKundWerbDetFr"));
    TKundenDetailFr::SetTabContent(events + 5, EreignisList<TKundProjekteFr>(nullptr));

    // Price lists and discount list: accepted while the record is being edited, into its data.
    TKundenDetailFr::TTabContent rabatte;
    rabatte.make = [](TKundenDetailFr &record, QWidget *page) -> QWidget * {
        auto *frame = new TKundeRabattFr(page);
        QPointer<TKundenDetailFr> owner(&record);
        frame->OnSaved = [owner](const QVariant &rabattlistenr, MemTable &filpreisliste) {
            if (owner)
                owner->RabattAccepted(rabattlistenr, filpreisliste);
        };
        return frame;
    };
    rabatte.init = [](TKundenDetailFr &record, QWidget *frame) {
        auto *rabatt = static_cast<TKundeRabattFr *>(frame);
        rabatt->SetAcceptVisible(record.GetCurrentMode() != TCRUDFr::TCurrentMode::Normal);
        rabatt->Init(record.KundNr(),
                     record.vtData.FieldByName(QStringLiteral("rabattlistenr")).AsVariant(),
                     record.vtPreisliste);
    };
    rabatte.modeChanged = [](TKundenDetailFr &record, QWidget *frame) {
        static_cast<TKundeRabattFr *>(frame)->SetAcceptVisible(record.GetCurrentMode()
                                                               != TCRUDFr::TCurrentMode::Normal);
    };
    TKundenDetailFr::SetTabContent(tiRabatte, rabatte);

    // A document's header, which the open items, the sales hub and the card index open.
    registry.Register<TBelegeDetailFr>(kBelegeDetailScreen);
    registry.Register<TBelegPosListFr>(kBelegPosListFrame);
    registry.Register<TBelegPosDetailFr>(kBelegPosDetailScreen);

    // The turnover by year on the statistics tab, and the months of a year it opens.
    registry.Register<TKundenUmsatzMonatFr>();
    TKundenDetailFr::SetTabContent(tiStatistik, ByKundNr<TKundenUmsatzJahrFr>());
    // The open items, third sub-tab of the documents.
    TKundenDetailFr::SetTabContent(TKundenDetailFr::kBelegeTabKey + 2, ByKundNr<TKundenOPFr>());
    // The customer's documents, first sub-tab, and one year of them, which the turnover opens.
    registry.Register<TBelegeListFr>();
    TKundenDetailFr::TTabContent belege;
    belege.make = [](TKundenDetailFr &, QWidget *page) -> QWidget * {
        return new TBelegeListFr(page);
    };
    belege.init = [](TKundenDetailFr &record, QWidget *frame) {
        if (record.KundNr())
            static_cast<TBelegeListFr *>(frame)->Init(*record.KundNr(), QString());
    };
    TKundenDetailFr::SetTabContent(tiBelege, belege);
    // The customer's sales-history positions, second sub-tab; the workshop intake opens them too.
    registry.Register<TKundKarteiPositionFr>(kKundKarteiPositionFrame);
    TKundenDetailFr::SetTabContent(TKundenDetailFr::kBelegeTabKey + 1,
                                   ByKundNr<TKundKarteiPositionFr>());

    // Composing an e-mail the server sends, and the text snippets it and the sales editor use.
    registry.Register<TEmailSendungFr>(kEmailSendungScreen);
    registry.Register<TTextBausteinFr>(kTextBausteinScreen);
    // Stored files shown, and local files picked for a mail or a document.
    registry.Register<TFileViewFr>(kFileViewScreen);

    // The route to an address: the record's map tab, and a screen of its own for the staff
    // record and the workshop.
    registry.Register<TKundenGeoFr>(kKundenGeoFrame);
    TKundenDetailFr::TTabContent karte;
    karte.make = [](TKundenDetailFr &, QWidget *page) -> QWidget * {
        return new TKundenGeoFr(page);
    };
    karte.init = [](TKundenDetailFr &record, QWidget *frame) {
        const auto f = [&record](const char *name) {
            return record.vtData.FieldByName(QLatin1String(name)).AsString();
        };
        const QString strasse
                = QString(f("strassenname") + QLatin1Char(' ') + f("hausnummer")).trimmed();
        static_cast<TKundenGeoFr *>(frame)->Init(strasse, f("plz"), f("ort"), f("land"));
    };
    TKundenDetailFr::SetTabContent(tiMap, karte);
    // The colours of the record's side menu.
    registry.Register<TCustomColorPickerFr>();

    // Attached documents and photos: the list the article panel opens, the photo upload of six
    // kinds of record, the attachment upload of a customer and of a task, and the attachment
    // lists of a repair order and of the record's documents tab.
    registry.Register<TDocumentViewFr>(kDocumentViewScreen);
    registry.Register<TUploadFotosFr>(kUploadFotosFrame);
    registry.Register<TKundenUploadFr>();
    registry.Register<TAufgabenUploadFr>();
    registry.Register<TWerkstattImageListFr>(kWerkstattImageListFrame);
    registry.Register<TInvoiceImageListFr>(kInvoiceImageListScreen);
    TKundenDetailFr::TTabContent dokumente;
    dokumente.make = [](TKundenDetailFr &, QWidget *page) -> QWidget * {
        auto *list = new TKundenImageListFr(page);
        list->SetImageSize(200);
        return list;
    };
    dokumente.init = [](TKundenDetailFr &record, QWidget *frame) {
        if (!record.KundNr())
            return;
        auto *list = static_cast<TKundenImageListFr *>(frame);
        list->Init(*record.KundNr());
        list->InitImages();
    };
    TKundenDetailFr::SetTabContent(tiDokumente, dokumente);
}
