#pragma once

#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/components/VelkoraFr.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class TCustomSelFr;
class TPanelRows;
class TZOQPopupF;

// The stock correction of one article: a correction kind, the change or the new stock, a
// reason, and for articles under serial-number control the serial numbers that leave (chosen
// from the stock) or come in (typed one by one). GUI thread only.
class TArtikelBestandKorrekturFr : public TVelkoraFr, public IArtikelBestandKorrektur
{
    Q_OBJECT

public:
    // The one data row.
    struct TData
    {
        int artnr = 0;
        QString ean; // "artnr - ean", the article number line
        QString fabrikat;
        QString artbez;
        double bestand = 0;
        double korrmenge = 0;
        double korrbestand = 0;
        int art = -1;
        QString grund;
        int sernrrequired = 0;
    };

    explicit TArtikelBestandKorrekturFr(QWidget *owner = nullptr);

    void Init(int artnr, const MemTable &ads) override;
    void SetOnKorrekturSaved(std::function<void(double korrMenge)> handler) override
    {
        FOnKorrekturSaved = std::move(handler);
    }

    const TData &Data() const { return fdata; }
    const QStringList &SerNrList() const { return FSerNrList; }
    // The serial-number selector while its popover is open.
    TCustomSelFr *SerNrSelector() const;
    TPanelRows *List() const { return fList; }
    // A quantity box was left or Enter was pressed in it.
    void QuantityEntered(QLineEdit *box);
    void SpeichernClick();
    void AbbrechenClick();
    // The confirmed choice in the serial-number selector.
    void SerNrSelected();

    QLineEdit *editKorrMenge;
    QLineEdit *editKorrBestand;
    QComboBox *comboArt;
    QLineEdit *editGrund;
    QPushButton *btnSpeichern;
    QPushButton *btnAbbrechen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadKinds();
    void ShowQuantities();
    void LoadSerialNumbers();
    void AskIncomingSerialNumber();
    void Save();

    TData fdata;
    QStringList FSerNrList;
    std::function<void(double)> FOnKorrekturSaved;
    QPointer<TCustomSelFr> FSerNrSelector;
    QPointer<TZOQPopupF> fSerNrPopover;
    TPanelRows *fList = nullptr;
    bool fsaving = false;
};
