#pragma once

#include "gui/blocks/pickers/ArtikelBaumNewFr.h"
#include "gui/blocks/pickers/VelkoraGroup.h"

#include <functional>

class TKarteiGruppenOptionsFr;

// The product-group picker of the card-index lists and the analyses: the article group browser
// with two tiles of its own, "Zeigen" (use this group) and "Weiter" (the options page, which
// takes the place of the brand list). GUI thread only.
class TKarteiGruppenFr : public TArtikelBaumNewFr
{
    Q_OBJECT

public:
    using TSelectGruppeEvent = std::function<void(const TVelkoraGroup &AGroup)>;

    explicit TKarteiGruppenFr(QWidget *owner = nullptr);
    ~TKarteiGruppenFr() override;

    // Opens the drill-down at that group, then the options page as for a set group.
    void InitGruppen(int ALevel, int AID, const QString &ABez);
    // "Zeigen" (also from the options page): the current group goes to OnGruppeSelected.
    void OptionsSet();
    // "Weiter": the options page, re-initialised.
    void ShowOptions();

    TKarteiGruppenOptionsFr *OptionsFr() const { return FOptionsFr; }
    const TSelectGruppeEvent &OnGruppeSelected() const { return FOnGruppeSelected; }
    void SetOnGruppeSelected(TSelectGruppeEvent handler) { FOnGruppeSelected = std::move(handler); }

private:
    TKarteiGruppenOptionsFr *FOptionsFr;
    TSelectGruppeEvent FOnGruppeSelected;
};
