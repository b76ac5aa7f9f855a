#pragma once

#include "app/sales/FilLagerSelFr.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/VelkoraTypen.h"
#include "shared/VerkaufDSShared.h"

#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// The position options panel: one article position's quantity, price, discount and margin,
// down payment, salesperson, delivery kind with branch and store, order request and area
// calculator, its description and long text, in one of the modes of TOptionType. Every change
// is checked against the article's minimum price before it is written into the position
// (auto-save), and the figures are worked out by ArtInvoiceOptRules.
class TArtInvoiceOptPnlFr : public TVelkoraFr, public ISecrets
{
    Q_OBJECT

public:
    using TOnAutoSaveSuccess = std::function<void(bool aflaeche, const QString &atext)>;
    using TOnAutoSaveFail = std::function<void(const QString &aerror)>;

    // aartikelList: the document's positions, not owned.
    TArtInvoiceOptPnlFr(QWidget *AOwner, TArtikelList *aartikelList);
    ~TArtInvoiceOptPnlFr() override;

    // aitem: the position, not owned; it must outlive the panel's use of it.
    void Init(TArtikelItem *aitem, const QVariant &akunde, double aDatum, TOptionType aOptionType);
    void InitWithOptionType(TOptionType aOptionType);
    void SetIsReadOnly(bool Value);
    bool IsReadOnly() const { return fIsReadOnly; }
    void ToggleSecrets(bool aIsVisible) override;
    TArtikelItem *GetArtItem() const { return fitem; }

    TVerkaufLieferArt Lieferart() const { return flieferart; }
    QVariant Filiale() const { return FilLagerSelFr1->GetFilID(); }
    QVariant Lager() const { return FilLagerSelFr1->GetLagerID(); }

    bool fIsAutosave = false;
    TOnAutoSaveSuccess AutoSaveSuccess;
    TOnAutoSaveFail AutoSaveFail;
    std::function<void(const QString &alangtext)> OnUebernehmen;
    // The owner places its calculation view or its related articles into the page given.
    std::function<void(QWidget *AOwner)> OnKalkulOpened;
    std::function<void(QWidget *AOwner)> OnOptionsOpened;
    std::function<void()> OnOptionsClosed;

    void AutoSave();
    void Save() { AutoSave(); }
    // Checks the minimum price, then writes the panel into the position.
    void SaveData(std::function<void()> callbackSucces, std::function<void(QString)> callbackFail);
    void FillOutputData();

    // The record behind the edits (empty optionals are empty fields).
    struct TData
    {
        std::optional<double> vkpreis, rabattabs, rabattperc, menge, anzahl, anzahlperc;
        std::optional<bool> israbattabs, isanzahlperc;
    };
    const TData &Data() const { return fdata; }
    std::optional<double> PreisNRab() const;
    std::optional<double> DB() const;
    // The user's entries, as leaving the edit would take them.
    void SetVKPreis(std::optional<double> v);
    void SetRabattAbs(std::optional<double> v);
    void SetRabattPerc(std::optional<double> v);
    void SetMenge(std::optional<double> v);
    void SetAnzahl(std::optional<double> v);
    void SetAnzahlPerc(std::optional<double> v);
    // A delivery-kind button's press, handled one GUI cycle later.
    void LieferartClick(TVerkaufLieferArt art);
    void AnzahlungClick();
    void FlaecheReturn();
    // The salesperson through the staff search, the serial numbers through the serial screen.
    void VerkauferClick();
    void SerialNrClick();

    // Controls.
    QWidget *Rectangle10, *rctMenu;
    QPushButton *btnShowHideMenu, *btnZoom, *btnGotoArt;
    QLabel *LFabAndBez;
    QPushButton *rctStandard, *rctKalkul, *rctBestand, *rctErweitert, *rctInfo;
    QStackedWidget *TabControl1;
    QWidget *tiOption, *tiInfo, *tiKalkul, *tiBestand, *tiErweitert;
    QScrollArea *VertScrollBox1;
    QWidget *RArtDetInfo, *RGrundpreis, *Ranzahlung, *RAnzRight, *Rectangle7, *RTransport,
            *pnlLagerFil, *RBestell, *pnlFlaechenRechner;
    QLineEdit *EAIMenge, *EAIVKPreis, *EAIAbs, *EAIIn, *EAIVKNR, *EAIDB, *Edit1, *Edit2;
    QLabel *DBLabel, *LGrundPreis;
    QPushButton *btnAnzahlung, *btnVerkaufer;
    QPushButton *btnMithnahme, *btnAbholung, *btnAuslieferung, *btnRueckholung,
            *btnStreckenLieferung;
    TFilLagerSelFr *FilLagerSelFr1;
    QPushButton *btnBestellAnf, *btnSerialNr, *btnFlaeche;
    QLineEdit *editLaenge, *editBreite;
    QLineEdit *DescriptionEdit;
    QPlainTextEdit *MemoLangtext;
    QPushButton *btnUebernehmen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RecalcRabatt();
    void RecalcAnzahlung();
    void ShowData();
    void ShowLieferart();
    QPushButton *LieferartButton(TVerkaufLieferArt art) const;
    void PlaceLieferartButtons();
    void ShowPage(QWidget *page);
    void ShowMenuCaptions();
    void BuildOptionPage();
    void BuildTopAndMenu();
    // failed runs after a failed call was shown.
    void CheckMinimum(std::function<void(bool ok, const QString &error)> done,
                      std::function<void()> failed = {});

    TArtikelList *fArtikelList;    // not owned
    TArtikelItem *fitem = nullptr; // not owned
    TNullableInteger fKundeNr;
    double fDatum = 0;
    TVerkaufLieferArt flieferart = TVerkaufLieferArt::vlaMitnahme;
    int fLieferartColumns = 3; // delivery kind buttons in a row, as placed last
    bool fInitialization = false;
    bool fIsReadOnly = false;
    bool FIsFlaecheMenge = false;
    QLineEdit *FCurrentEdit = nullptr; // the edit that has (or last had) the focus
    TData fdata;
    // Answers for a position or a delivery kind the panel no longer shows are dropped.
    quint64 fpositionSeq = 0;
    quint64 flieferartSeq = 0;
    QPointer<TServicesFr> FBestandFr; // made on first use, a child of tiBestand
};
