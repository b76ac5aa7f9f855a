#pragma once

#include "gui/blocks/ArtikelCard.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QList>

// The article card: one article with its stock, prices, margins and ranks in a header and six
// tabs; with a list from its opener the user swipes through the list without leaving the card.
class TArtikelDetailNewFr : public TVelkoraFr,
                            public IArtikelCard,
                            public ISpecialButton,
                            public ISecrets,
                            public IDisableCover,
                            public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TArtikelDetailNewFr(QWidget *owner = nullptr);
    ~TArtikelDetailNewFr() override;

    // IArtikelCard
    void Init(const QList<int> &artnrarray, int artnrindex) override;
    void LoadArtikel(int artnr) override;
    void SetHideSearchPanel(bool value) override { fHideSearchPanel = value; }
    bool HideSearchPanel() const override { return fHideSearchPanel; }
    void Layout30Click() override;
    void SetOnChanged(TOnChanged handler) override { fOnChanged = std::move(handler); }
    void SetOnShowWG(TOnShowWG handler) override { fOnShowWG = std::move(handler); }
    void SetOnShowGB(TOnShowGB handler) override { fOnShowGB = std::move(handler); }
    void SetOnShowPreisGruppen(TOnShowPreisGruppen handler) override
    {
        fOnShowPreisGruppen = std::move(handler);
    }
    void SetOnSearchArtikel(TOnSearchArtikel handler) override
    {
        fOnSearchArtikel = std::move(handler);
    }
    void SetOnArtikelBaumClicked(TOnArtikelBaumClicked handler) override
    {
        fOnArtikelBaumClicked = std::move(handler);
    }
    void SetOnShowSortedWGArtikel(TOnShowSortedWGArtikel handler) override
    {
        FOnShowSortedWGArtikel = std::move(handler);
    }
    void SetOnArtikelDataChanged(TOnArtikelDataChanged handler) override
    {
        FOnArtikelDataChanged = std::move(handler);
    }

    // ISpecialButton
    void InitSpecButt(QAbstractButton *Button) override;
    void SpecButtClicked(QAbstractButton *Button) override;
    // ISecrets
    void ToggleSecrets(bool aIsVisible) override;
    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    int ArtNr() const { return fartnr; }
    int ArtNrIndex() const { return fArtNrIndex; }

private:
    bool fHideSearchPanel = false;
    int fartnr = 0;
    int fgroupnr = -1;
    QString fGroupName;
    QList<int> fArtNrArray;
    int fArtNrIndex = 0;

    TOnChanged fOnChanged;
    TOnShowWG fOnShowWG;
    TOnShowGB fOnShowGB;
    TOnShowPreisGruppen fOnShowPreisGruppen;
    TOnSearchArtikel fOnSearchArtikel;
    TOnArtikelBaumClicked fOnArtikelBaumClicked;
    TOnShowSortedWGArtikel FOnShowSortedWGArtikel;
    TOnArtikelDataChanged FOnArtikelDataChanged;
};
