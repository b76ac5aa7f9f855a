#pragma once

#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/ShellScreens.h"
#include "shared/ArtikelDSShared.h"
#include "shared/VelkoraTypen.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QObject;
class QWidget;

// The article search as other areas use it to pick articles. The search screen lives in
// src/app/articles and is never included by another area: an opener gets this interface from
// ArtikelPicker::Open (a screen on the stack) or ArtikelPicker::Create (a child it embeds and
// keeps for every pick). It sets the events, then calls Init or InitWith; in its handlers it
// closes the picker itself when the picker is the current screen.

// The selected row as TryGetItemData reads it.
struct TArtikelItemData
{
    int artnr = 0;
    int gruppe = 0;
    int untergruppe = 0;
    int obergruppe = 0;
    int gbereich = 0;
    QString artbez;
    QString fabrikat;
    double brutto = 0;
    double epreis = 0;
    TSerNrPflicht sernrrequired = TSerNrPflicht::snpKeine;
    int wertgarantie = 0;
    double verfbestand = 0; // available stock; 0 when the result has no such column
};

class IArtikelPicker
{
public:
    // A tap on a result hands its article number to the opener instead of opening the card.
    using TArtikelSelectedEvent = std::function<void(IArtikelPicker &frm, int artnr)>;
    // The articles the user hands over from the multi-selection panel.
    using TMultiArtikelSelectedEvent
            = std::function<void(IArtikelPicker &frm, const QList<int> &artnrs)>;
    // The back button, when the opener wants to decide what it does.
    using TBackButtonClickedEvent = std::function<void(QObject *Sender)>;

    virtual ~IArtikelPicker() = default;

    virtual void SetOnArtikelSelected(TArtikelSelectedEvent handler) = 0;
    virtual void SetOnMultiArtikelSelected(TMultiArtikelSelectedEvent handler) = 0;
    virtual void SetOnBackButtonClicked(TBackButtonClickedEvent handler) = 0;
    // False: a tap only moves the focus (default true).
    virtual void SetDetailOnSelect(bool value) = 0;
    virtual bool DetailOnSelect() const = 0;
    // True: text searches go to the EAN-transforming search (default false).
    virtual void SetDoEANTransformations(bool value) = 0;
    virtual bool DoEANTransformations() const = 0;

    // Loads the criteria; a non-empty text is searched as soon as they are there.
    virtual void Init(const QString &ASearchText) = 0;
    // Restricts every search to the rated articles (the purchase advisor); with showRating the
    // names carry the rating and the rows show highest rating first. Empty: like Init("").
    virtual void InitWith(const std::vector<TArtikelRating> &AArtNrs, bool showRating) = 0;

    // Reads the selected row; false when no row is selected.
    virtual bool TryGetItemData(TArtikelItemData &data) = 0;
    // True, after telling the user, when one of the articles has a sales block. Only articles in
    // the current result are known.
    virtual bool IsVerkaufsperre(const QList<int> &AArtNrs) = 0;
    // The search text of the last search.
    virtual QString LastInput() const = 0;
    // Empties the search edit and gives it the focus.
    virtual void ClearText() = 0;

    // The screen itself, to place, show or close.
    virtual TServicesFr *Screen() = 0;
};

// The article search under its typed name: the main menu and the main frame start it with a text,
// pickers reach the same screen as IArtikelPicker.
inline const TScreenName<ISearchScreen> kArtikelSucheScreen("TArtikelSucheFr");

namespace ArtikelPicker {

// Opens the article search on the screen stack and hands it to init; null when the search is not
// registered (or the user may not open it).
inline TServicesFr *Open(IScreenHost &host, std::function<void(IArtikelPicker &)> init)
{
    // The search is opened under its typed name, so the access check and the screen stack are
    // the shell's as for every other opening; the picker interface is the same object.
    return host.Open<ISearchScreen>(kArtikelSucheScreen,
                                    [init = std::move(init)](ISearchScreen &screen) {
                                        if (auto *picker = dynamic_cast<IArtikelPicker *>(&screen))
                                            if (init)
                                                init(*picker);
                                    });
}

// Opens the article search to pick one or several articles starting from text: the search closes
// itself (when it is still the current screen) before a pick reaches onOne or onMany, and does
// not open the card on a choice.
inline void OpenToPick(IScreenHost &host, const QString &text, std::function<void(int)> onOne,
                       std::function<void(const QList<int> &)> onMany)
{
    Open(host, [&host, text, onOne = std::move(onOne),
                onMany = std::move(onMany)](IArtikelPicker &picker) {
        picker.SetDetailOnSelect(false);
        auto closeIfCurrent = [&host](IArtikelPicker &frm) {
            if (host.CurrentFrame() == frm.Screen())
                host.CloseFree();
        };
        picker.SetOnArtikelSelected([closeIfCurrent, onOne](IArtikelPicker &frm, int artnr) {
            closeIfCurrent(frm);
            onOne(artnr);
        });
        picker.SetOnMultiArtikelSelected(
                [closeIfCurrent, onMany](IArtikelPicker &frm, const QList<int> &artnrs) {
                    closeIfCurrent(frm);
                    onMany(artnrs);
                });
        picker.Init(text);
    });
}

// A new article search as a child of owner (which frees it); null when it is not registered.
inline IArtikelPicker *Create(QWidget *owner)
{
    TServicesFr *screen
            = TScreenRegistry::Instance().Create(kArtikelSucheScreen.ClassName(), owner);
    auto *picker = dynamic_cast<IArtikelPicker *>(screen);
    if (screen && !picker)
        delete screen; // a stand-in without the picker interface is of no use to an embedder
    return picker;
}

} // namespace ArtikelPicker
