#pragma once

#include "doors/articlecard/ArtikelCard.h"
#include "gui/framework/ScreenName.h"

#include "shared/AuswertungDSShared.h"
#include "shared/VelkoraTypen.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class MemTable;

// The frames and screens the article card makes by class through the screen registry, with the
// interfaces it talks to them through. The frames live in src/app/articlecard (or their own
// areas); a frame that is not registered leaves its tab empty, its signpost entry out and its
// cell without effect.
//
// Frames that the card loads for one article number ("Detailliert", "Produktinformation",
// "Artikelblatt", the stock and price lists, the price views of the signpost) implement
// IFrameDetail (gui/framework/VelkoraInterfaces.h): Init(artnr).

// The action panel of the "Optionen" tab, also opened as a screen of its own.
class IArtikelOptionsPanel
{
public:
    virtual ~IArtikelOptionsPanel() = default;
    // The article and its data row (a copy of the card's article table; the panel copies it).
    virtual void Init(int artnr, const MemTable &ads) = 0;
    // A stock correction was saved.
    virtual void SetOnBestandKorrekturChanged(std::function<void()> handler) = 0;
    // A price came back from the price calculation.
    virtual void SetOnBruttoSelected(TSelectBruttoEvent handler) = 0;
    // The user asked for the price groups of the article's product group.
    virtual void SetOnShowPreisGruppen(std::function<void()> handler) = 0;
    // "Shoplink" was pressed / a web-shop command was chosen.
    virtual void SetOnWebshopClicked(std::function<void()> handler) = 0;
    virtual void SetOnWebshopCommandSent(std::function<void(const QString &command)> handler) = 0;
    // An action was chosen (screens that open the panel close it then).
    virtual void SetOnOptionClicked(std::function<void(QObject *Sender)> handler) = 0;
    // "Lagerbestände": the warehouse information when a vehicle is logged in.
    virtual void btnLagerBestandClick() = 0;
    // The warehouse information found no storage place: closes it and says so.
    virtual void NoInfoFound(QObject *Sender) = 0;
};

// The price calculation, opened by the card's margin icon.
class IArtikelKalkulation
{
public:
    virtual ~IArtikelKalkulation() = default;
    // Loads the article; a gross price other than 0 is proposed with its discount.
    virtual void Init(int artnr, double newBrutto, double newRabatt) = 0;
    // On: "Speichern" saves the default price on the server; off: "Übernehmen" only hands it back.
    virtual void SetShouldSaveToServer(bool value) = 0;
    virtual void SetOnBruttoSelected(TSelectBruttoEvent handler) = 0;
    // Shows or hides the margin rows and the purchase-price basis (the sales editor's kept
    // frame follows the session's switch for confidential figures).
    virtual void ToggleSecrets(bool visible) = 0;
};

// The stock correction of one article, opened by the action panel and the price check.
class IArtikelBestandKorrektur
{
public:
    virtual ~IArtikelBestandKorrektur() = default;
    // The article and its one-row table ("artnr", "ean", "fabrikat", "artbez", "bestand",
    // "sernrrequired"); the frame copies what it needs.
    virtual void Init(int artnr, const MemTable &ads) = 0;
    // After a successful save, with the booked change of the stock; the screen then closes.
    virtual void SetOnKorrekturSaved(std::function<void(double korrMenge)> handler) = 0;
};

// One price list of an article as the procurement panel shows it: the texts are already
// formatted for display.
struct TPreisType
{
    int listennr = 0;
    int realtimelisten = 0; // price lists that follow this one in real time
    QString name;
    QString preiseinheit;
    QString grundpreis;
    QString brpreise;
    QString grundpreismengundeeinheit;
    QString bis;
    QString brutto;
    QString normalbrutto;
    QString steuerprozent;
    QString rohertrag;
    QString normalrohertrag;
    QString db;
    QString normaldb;
    bool aenderbar = false;
    bool IsNotNil = false;
    bool editable = false; // aenderbar and an access kind that allows changes (1 or 3)
    double bruttoval = 0;
};

// The purchase card index of an article for one movement kind.
class IBeschaffungKarteiScreen
{
public:
    virtual ~IBeschaffungKarteiScreen() = default;
    virtual void Init(int artnr, TEinkaufsArt art) = 0;
};

// The sales card index of an article over a period of days.
class IArtikelKarteiScreen
{
public:
    virtual ~IArtikelKarteiScreen() = default;
    virtual void Init(int artnr, int periode) = 0;
};

// The statistics charts of a product group, with the article marked in them.
class IArtStatChartsScreen
{
public:
    virtual ~IArtStatChartsScreen() = default;
    virtual void Init(TGruppenLevelAllesGruppe level, int groupnr, int filiale,
                      TArtikelrankingTage tage, int artnr)
            = 0;
};

// The article's number, name, colour and price as the picture preview shows them.
struct TArtikelBaseInfo
{
    QString ArtNrStr;
    QString ArtBez;
    QString Farbe;
    QString PriceStr;
};

// The full-screen picture preview the card opens on tablets: the pictures (numbers of the
// article's images), the article's header and the picture shown first.
class IImagePreviewArtikelScreen
{
public:
    virtual ~IImagePreviewArtikelScreen() = default;
    virtual void Init(const QStringList &AImages, const TArtikelBaseInfo &AArtBaseInfo,
                      int AImageIndex)
            = 0;
};

inline const TScreenName<IArtikelOptionsPanel> kArtikelOptionsPanel("TArtikelOptionsFr");
inline const TScreenName<IArtikelBestandKorrektur>
        kArtikelBestandKorrekturScreen("TArtikelBestandKorrekturFr");
inline const TScreenName<IBeschaffungKarteiScreen> kBeschaffungKarteiScreen("TBeschaffungKarteiFr");
inline const TScreenName<IArtikelKarteiScreen> kArtikelKarteiScreen("TArtikelKarteiFr");
inline const TScreenName<IArtStatChartsScreen> kArtStatChartsScreen("TArtStatChartsFr");
inline const TScreenName<IArtikelKalkulation> kArtikelKalkulationScreen("TArtikelKalkulationFr");
inline const TScreenName<IImagePreviewArtikelScreen>
        kImagePreviewArtikelScreen("TImagePreviewArtikelFr");
