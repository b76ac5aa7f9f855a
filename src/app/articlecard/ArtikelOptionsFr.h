#pragma once

#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QPointer>

class QToolButton;
class TZOQPopupF;

// The panel of actions on one article: a wrapping grid of labelled buttons, each of which
// takes the article into another screen or sends a command about it to the server. Which
// buttons a user sees follows the named rights "ArtikelstammOptionen..."; a button whose
// screen this program does not have is left out. The card embeds it in its tab "Optionen";
// the price check and the purchase-order detail open it as a screen. GUI thread only.
class TArtikelOptionsFr : public TVelkoraFr, public IArtikelOptionsPanel
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TArtikelOptionsFr(QWidget *owner = nullptr);
    ~TArtikelOptionsFr() override;

    // IArtikelOptionsPanel
    void Init(int artnr, const MemTable &ads) override;
    void SetOnBestandKorrekturChanged(std::function<void()> handler) override
    {
        FOnBestandKorrekturChanged = std::move(handler);
    }
    void SetOnBruttoSelected(TSelectBruttoEvent handler) override
    {
        FOnBruttoSelected = std::move(handler);
    }
    void SetOnShowPreisGruppen(std::function<void()> handler) override
    {
        FOnShowPreisGruppen = std::move(handler);
    }
    void SetOnWebshopClicked(std::function<void()> handler) override
    {
        FOnWebshopClicked = std::move(handler);
    }
    void SetOnWebshopCommandSent(std::function<void(const QString &command)> handler) override
    {
        FOnWebshopCommandSent = std::move(handler);
    }
    void SetOnOptionClicked(TNotifyEvent handler) override
    {
        FOnOptionClicked = std::move(handler);
    }
    void btnLagerBestandClick() override;
    void NoInfoFound(QObject *Sender) override;

    // The button of the given object name ("btnKalkulation"), or null.
    QToolButton *Button(const QString &name) const;
    // The buttons in layout order.
    const QList<QToolButton *> &Buttons() const { return fbuttons; }
    // The popover that is open, if any.
    TZOQPopupF *Popover() const;
    int ArtNr() const { return FArtNr; }
    const MemTable &Artikel() const { return vtArtikel; }

    // The handlers of the popovers and of the screens the panel opens.
    void MerkListeSelected(int nr);
    void CommandSelected(const QVariant &value);
    void VirtualShelfSelected(int virtualshelfnr);
    void NewBelegCreated(int rechnr);
    void BestandKorrekturSaved(double korrMenge);
    void BruttoChanged(const QVariant &brutto, const QVariant &rabatt);

private:
    void BuildButtons();
    void UpdateLayoutBySecurity();
    void SetEnabledStates();
    void ButtonClicked(const QString &name);
    void OptionClicked();
    void ShowPricePopover();
    void ShowCommandPopover();
    void ShowMerkListePopover();
    void ClosePopover();
    void VShelfSendenVisibility();
    void LoadDatenblatt();
    void LoadMediaAsset();
    void LoadProduktInfo();
    void LoadDokumente();
    void AddArtikelToLocalMerklist(int nr);

    int FArtNr = 0;
    MemTable vtArtikel;
    QList<QToolButton *> fbuttons;
    QPointer<TZOQPopupF> fpopover;
    TNotifyEvent FOnOptionClicked;
    TSelectBruttoEvent FOnBruttoSelected;
    std::function<void()> FOnBestandKorrekturChanged;
    std::function<void()> FOnShowPreisGruppen;
    std::function<void()> FOnWebshopClicked;
    std::function<void(const QString &)> FOnWebshopCommandSent;
};
