#pragma once

#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCustomKBArtikelFr;
class TFrameDrawer;

// The action menu of a shelf in the price-check editor: "als Hauptregal" and "Löschen".
class TArtikelRegaleActionsFr : public TVelkoraFr
{
    Q_OBJECT

public:
    enum TRegaleActions { raSetHauptRegal = 0, raDeleteRegal = 1 };
    using TSelectActionEvent = std::function<void(TRegaleActions AAction)>;

    explicit TArtikelRegaleActionsFr(QWidget *owner = nullptr);

    TSelectActionEvent OnActionSelected;
    QListWidget *ListView1;
};

// The value editor of one article of the price check: a new gross price for the price list it
// is meant for, the number of labels, the label layout, the flags "Etiketten drucken",
// "Ausgelaufen" and "NOS", and the article's shelves in the current branch and store. "Anwenden"
// hands the values to the list, which closes the editor and writes them; the shelf actions and a
// direct print are sent from here. GUI thread only.
class TPreisCheckEditValueFr : public TVelkoraFr
{
    Q_OBJECT

public:
    static constexpr auto kRealtimeQuestion
            = "Realtime-Preise in abhängigen Preislisten wieder aktivieren?";

    // One price list of the article.
    struct TPreisType
    {
        int listennr = 0;
        int realtimelisten = 0;
        QString name;
        QString brutto; // display text
        double bruttoval = 0;
        bool aenderbar = false;
        bool editable = false; // changeable and open to the user's access type (1 or 3)
    };
    // What "Anwenden" hands over.
    struct TValues
    {
        QString Text1; // the gross price as typed
        QString Text2; // the quantity as typed
        bool AuslaufChecked = false;
        bool NOSChecked = false;
        bool PrintChecked = false;
        QVariant Etikett;
        QVariant EtikettName;
        QVariant PreislisteNr; // null: the article's own gross price
    };

    explicit TPreisCheckEditValueFr(QWidget *owner = nullptr);
    ~TPreisCheckEditValueFr() override;

    // The current row of ads (the price-check table) and the deviating price list in use.
    void Init(MemTable &ads, int standardPreisliste);

    void OnShownFrame() override;
    void OnHideFrame() override;

    std::function<void(const TValues &)> OnGetAllVal;
    std::function<void(const MemTable &ads)> OnChangeRegale;
    std::function<void(double brutto)> OnChangeBrutto;

    void PreislisteChanged();
    void LoadEtikett(std::function<void()> AEtikettLoaded = {});
    void AddRegal();
    void RegalTapped(int index);
    void RegalActionSelected(TArtikelRegaleActionsFr::TRegaleActions AAction);
    void btnPrintEtikettClick();
    void cmbPrintEtikettClosePopup();
    void PrintSelectedEtikett();
    void BApplyClick();
    void Button1Click(int tag);

    int FArtNr = 0;
    std::vector<TPreisType> fpreises;
    std::optional<int> fPrevPreislisteIndex;
    QVariant FCurrentEtikettNr;
    bool FIsEtikettLoaded = false;
    int FCurrentRegalNr = 0;
    int FCurrentIndex = -1;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

    QLabel *lblTitle;
    QLineEdit *editBrutto;
    QLabel *lblBrutto;
    QComboBox *cmbPreisListen;
    QLineEdit *editMenge;
    QLabel *lblMenge;
    QCheckBox *chkPrintEtikett;
    QPushButton *btnPrintEtikett;
    QComboBox *cmbPrintEtikett;
    QCheckBox *chkEtikett;
    QComboBox *cmbEtikett;
    QLineEdit *editRegal;
    QListWidget *lbRegale;
    QCheckBox *chkAuslauf;
    QCheckBox *chkNOS;
    QPushButton *BApply;
    QPushButton *BCancel;
    TFrameDrawer *MultiView1;
    TFrameDrawer *FRegaleMenu;
    TArtikelRegaleActionsFr *FRegaleActionsFr;
    TCustomKBArtikelFr *CustomKBArtikelFr1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using TArtikelRegaleActions = TArtikelRegaleActionsFr::TRegaleActions;
    void ShowRegale(MemTable &ads);
    void RegaleCall(const QString &workname, std::function<std::unique_ptr<MemTable>()> work,
                    bool raiseChange);
    std::optional<TValues> LabelValues();
    void Hand(TValues values);

    int fStandardPreisliste = 0;
    bool fkeyboardKeptDown = false;
};
