#pragma once

#include "gui/blocks/ArtikelCard.h"
#include "gui/framework/ScreenName.h"
#include "gui/framework/ScreenRegistry.h"

#include <QString>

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

inline const TScreenName<IArtikelOptionsPanel> kArtikelOptionsPanel("TArtikelOptionsFr");
inline const TScreenName<IArtikelBestandKorrektur>
        kArtikelBestandKorrekturScreen("TArtikelBestandKorrekturFr");
inline const TScreenName<IArtikelKalkulation> kArtikelKalkulationScreen("TArtikelKalkulationFr");

// Makes the registered frame of a typed name as a child of owner and returns it as its
// interface; null (and frame null) when the class is not registered. owner frees the frame.
template<class I>
I *CreateRegisteredFrame(const TScreenName<I> &name, QWidget *owner, TServicesFr *&frame)
{
    frame = TScreenRegistry::Instance().Create(name.ClassName(), owner);
    if (!frame)
        return nullptr;
    return static_cast<I *>(ScreenNameDetail::InitInterface(frame, name.ClassName(), typeid(I)));
}
