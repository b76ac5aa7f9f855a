#pragma once

#include "app/logistics/LogistikSettingsDM.h"
#include "gui/components/VelkoraFr.h"
#include "shared/VelkoraTypen.h"

#include <QVariant>

#include <functional>

class QLabel;
class QPushButton;

// The items of the warehouse information's lists, one row of a server answer each. They hold
// copies of their row's values and reach their host through their events only. GUI thread only.

// The part the container and the place item share: the stock they show and the label print,
// immediate relocation and block-storage relocation buttons that act on it.
class TLogistikInfoStockItemFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnSofortUml = std::function<void(int artnr, int behaelter, double amenge)>;
    using TOnUmlBlock = std::function<void(int artnr, int behaelter, const QString &lpbez,
                                           double menge, int lagernr)>;

    explicit TLogistikInfoStockItemFr(QWidget *owner = nullptr);

    void SetOnSofortUml(TOnSofortUml handler) { fOnSofortUmlager = std::move(handler); }
    void SetOnUmlBlock(TOnUmlBlock handler) { fOnUmlBlock = std::move(handler); }

    void PrintEtikettClick();
    void SofortUmlagerungClick();
    void UmlBlockClick();
    // A quantity picked for the block storage; false when it exceeds the stock.
    bool UmlBlockMengePicked(double menge);

    QLabel *txtArtNr;
    QLabel *txtEANAsi;
    QLabel *txtArtBez;
    QLabel *txtArtKat;
    QLabel *txtFabrikat;
    QLabel *txtFarbe;
    QLabel *txtAnzahl;
    QPushButton *btnPrintEtikett;
    QPushButton *btnSofortulagerung;
    QPushButton *btnUmlBlock;

protected:
    void ShowStock(int behnr, int artnr, int lpnr, double anzahl, const QString &artbez,
                   const QString &fabrikat, const QString &groupbez, const QString &ean,
                   const QString &farbe, TLagerplatzSperrStatus lpsperrstatus);
    // The place text handed to the block-storage relocation.
    virtual QString PlatzText() const = 0;
    virtual QString EtikettWorkName() const = 0;
    // Adds a labelled value row to the item's grid.
    QLabel *AddRow(const QString &caption);
    QWidget *ButtonRow();

    int fbehnr = 0;
    int fartnr = 0;
    int flpnr = 0;
    double fMenge = 0;
    TLagerplatzSperrStatus flpsperrstatus = TLagerplatzSperrStatus::lpssAktiv;
    TOnSofortUml fOnSofortUmlager;
    TOnUmlBlock fOnUmlBlock;

private:
    QWidget *fRows;
};

// A container with its stock: also changes the container's storage measure and starts its
// relocation.
class TLogistikInfoItem1Fr : public TLogistikInfoStockItemFr
{
    Q_OBJECT

public:
    using TOnUmlager = std::function<void(TUmlType atyp, const QString &beh_barcode)>;

    explicit TLogistikInfoItem1Fr(QWidget *owner = nullptr);

    void Init(int behnr, int artnr, int lpnr, double anzahl, const QString &behaelterbarcode,
              const QString &aktplatzbez, const QString &massbez, const QString &ean,
              const QString &fabrikat, const QString &artbez, const QString &gruppebez,
              const QString &farbe, TUmlType atyp, TLagerplatzSperrStatus lpsperrstatus);
    void SetOnUmlager(TOnUmlager handler) { fOnUmlager = std::move(handler); }

    void LagerBestandMassClick();
    void MassSelect(const QString &aName, int aNr);
    void UmlagerungClick();

    QLabel *txtBez;
    QLabel *txtLagerplatz;
    QPushButton *RLagBezA;
    QPushButton *RUmlagerung;

protected:
    QString PlatzText() const override;
    QString EtikettWorkName() const override;

private:
    TUmlType ftyp = TUmlType::umlagerung;
    TOnUmlager fOnUmlager;
};

// The stock of one place; the list of available picking places uses it too.
class TLogistikInfoItem2Fr : public TLogistikInfoStockItemFr
{
    Q_OBJECT

public:
    explicit TLogistikInfoItem2Fr(QWidget *owner = nullptr);

    void Init(int behnr, int artnr, int lpnr, double anzahl, const QString &aktplatzbez,
              const QString &lagkatbez, const QString &artbez, const QString &fabrikat,
              const QString &groupbez, const QString &ean, const QString &behaelterbarcode,
              const QString &farbe, const QVariant &symbol, TLagerplatzSperrStatus lpsperrstatus,
              TSerNrPflicht sernrtyp);
    // Shows or hides "Sofortumlagerung"; the block-storage relocation goes either way.
    void SetSofortUmlagerungAvailable(bool value);
    void SetOnItemClicked(std::function<void(QObject *Sender)> handler)
    {
        fOnItemClick = std::move(handler);
    }
    // The image of a place category, -1 for a category without one.
    static int SymbolImageIndex(int symbol);

    int BehaelterNr = 0;
    QLabel *txtBez;
    QLabel *txtKatBez;
    QLabel *txtBehaelter;
    QLabel *glyphSymbol;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    QString PlatzText() const override;
    QString EtikettWorkName() const override;

private:
    std::function<void(QObject *Sender)> fOnItemClick;
};

// A picking pallet standing on a dispatch place.
class TLogistikInfoItemKommPalFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TLogistikInfoItemKommPalFr(QWidget *owner = nullptr);

    void Init(bool aAllowEditPalette, bool showArtikelInfo, const QString &aPalette,
              const QString &atyp, const QString &aDate, const QString &aTime, const QString &artnr,
              const QString &artbez, const QString &ean, const QString &agruppenbez,
              int aKommPaletteNr, double aMenge);
    int KommPaletteNr() const { return fKommPaletteNr; }
    void SetOnChangeVersandPlatz(std::function<void(QObject *Sender)> handler)
    {
        fOnChangeVersandPlatz = std::move(handler);
    }

    QLabel *txtPalette;
    QLabel *txtKommtype;
    QLabel *txtDatum;
    QLabel *txtTime;
    QPushButton *RChangeVersandPlatz;
    QWidget *RArtikelInfo;
    QLabel *txtArtNr;
    QLabel *txtEANAsi;
    QLabel *txtArtGrp;
    QLabel *txtArtBez;
    QWidget *Rectangle4;
    QLabel *txtMenge;

private:
    int fKommPaletteNr = 0;
    std::function<void(QObject *Sender)> fOnChangeVersandPlatz;
};

// An article picked onto a pallet.
class TLogistikInfoItemArtikelFr : public QWidget
{
    Q_OBJECT

public:
    explicit TLogistikInfoItemArtikelFr(QWidget *owner = nullptr);

    void Init(const QString &aartnr, const QString &aean, const QString &aartbez,
              const QString &artgrp, double menge);

    QLabel *txtArtNr;
    QLabel *txtEANAsi;
    QLabel *txtArtBez;
    QLabel *txtArtGrp;
    QLabel *txtSpecVal;
};
