#pragma once

#include "app/customers/KundenDetailRules.h"
#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/base/CRUDFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QListWidgetItem>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTextEdit;
class TCustomSelFr;
class TKundDirektmarketingTab;
class TLBEdit;

// The customer record ("Kundenstamm"): one customer's master data and, behind thirteen tabs
// without a strip, everything the client knows about the customer. It is also where a customer
// is created or changed (modes of TCRUDFr). Other areas open it through IKundenDetailScreen.
//
// Loads carry their sequence number: an answer of an earlier Init (record or first picture)
// that arrives after a later one is dropped. A save runs at most once at a time.
class TKundenDetailFr : public TCRUDFr, public IKundenDetailScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    // What a tab embeds: made on its first visit, initialised with the customer on every visit.
    // The tabs' own issues fill this table; a tab without an entry stays empty.
    struct TTabContent
    {
        std::function<QWidget *(TKundenDetailFr &record, QWidget *page)> make;
        std::function<void(TKundenDetailFr &record, QWidget *frame)> init;
        // Optional: the record went into or out of editing (a tab made before is told).
        std::function<void(TKundenDetailFr &record, QWidget *frame)> modeChanged;
    };
    static void SetTabContent(int tab, TTabContent content);
    // The events' sub-lists ("Kontakt", "Rufjournal", "Aufgaben", "Termine", "Werbungen",
    // "Projekte") take the keys from this one on, in the order of their sub-tabs.
    static constexpr int kEreignisTabKey = 100;
    // The documents' further sub-tabs ("Kartei", "OPs") take the keys from this one on; the
    // first sub-tab is the documents tab's own entry.
    static constexpr int kBelegeTabKey = 200;

    // The option panel's pages and their entries (text, picture).
    static constexpr int kOptionPanelHeight = 250;

    explicit TKundenDetailFr(QWidget *owner = nullptr);
    ~TKundenDetailFr() override;

    // IKundenDetailScreen
    void Init(int kundnr, int inittab) override;
    void Init(const QString &vorname, const QString &name, const QString &strasse,
              const QString &ort, const QString &plz) override;
    void SetExitOnBack(bool value) override;
    bool ExitOnBack() const override { return fexitonback; }
    void SetOnBack(TOnBack handler) override { FOnBack = std::move(handler); }
    void SetOnKundeCreated(TOnKundeCreated handler) override
    {
        fOnKundecreated = std::move(handler);
    }
    void SetAnsprechNr(int ansprechnr) override { fAnsprechNr = ansprechnr; }
    int AnsprechNr() const { return fAnsprechNr; }
    void SetActiveTab(int index) override;
    int ActiveTab() const;
    void btnEditClick() override;
    int GetRechnungsversand() const override;

    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;
    // While the record is shown the main form's side options offer "Farben definieren".
    void OnShownFrame() override;
    void OnHideFrame() override;
    // Opens the colour picker; its "OK" colours the side menu.
    void FarbenDefinierenClick();
    // The side menu in the chosen colours; a colour of 0 was not chosen and changes nothing.
    void ApplySideMenuColors(quint32 background, quint32 text);

    // The customer number; none in a record opened for a new customer.
    std::optional<int> KundNr() const { return fkundnr; }
    // True while a save of the record runs.
    bool SaveRunning() const { return fSaveRunning; }

    // Taps of the form.
    void btnNewClick();
    void btnSwitchDetailOptionsClick();
    void OptionClicked(const QString &text);
    void AnredeClick();
    void AnredePicked(int index);
    void AddressCheckClick();
    void AddressChosen(int entry);
    void PhoneTapped(const QString &field);
    void EmailTapped();
    void BildClick();
    void EreignisseTabChanged(int index);
    // Opens the detail of a sub-list's entry after the lists' own tap handling: deferred, after
    // closing a popup that hosts the list.
    void OpenSubListEntry(QObject *sender, const QString &className,
                          std::function<void(TServicesFr *)> init);
    void BelegeTabChanged(int index);
    // The discount tab's accepted lists: into the record's data, and back to the main tab.
    void RabattAccepted(const QVariant &rabattlistenr, const MemTable &filpreisliste);

    // The form.
    QStackedWidget *tcKundenstamm;
    std::array<QWidget *, KundenDetailRules::kTabCount> tabs{};
    QHash<QString, TLBEdit *> editors; // by field name of vtData
    QPushButton *itemBild;
    QPushButton *itemAnrede;
    QLabel *lblKundNr;
    QLabel *lblBranrede;
    QPushButton *btnVarifyAddress;
    QLabel *lblKreditlimit;
    QLabel *lblKundensaldo;
    QLabel *lblZahlbed;
    QLabel *lblFaktart;
    QTabBar *tcEreignisse;
    QTabBar *tcBelege;
    TCustomSelFr *selAnrede;
    QListWidget *lvVarifyAddress;
    QTextEdit *memoInfo;
    TKundDirektmarketingTab *consentTab;
    // The events tab shows one sub-list at a time.
    QStackedWidget *stEreignisse;
    QWidget *PnlSummary;
    QWidget *rctButtons;
    QWidget *rctOptions;
    QPushButton *btnSwitchDetailOptions;
    QWidget *rctOptionsDetail;
    QStackedWidget *tcOptions;
    std::array<QListWidget *, 4> optionLists{};
    QWidget *Rectangle1;
    QPushButton *btnShowHideMenu;
    QPushButton *btnZoom;
    // The side menu's upload tile; null where the upload screen is not part of the program.
    QPushButton *btnHochladen = nullptr;

    MemTable vtData{QStringLiteral("vtData")};
    MemTable vtPreisliste{QStringLiteral("vtPreisliste")};
    MemTable vtImages{QStringLiteral("vtImages")};
    MemTable vtVarifyAddress{QStringLiteral("vtVarifyAddress")};

protected:
    void DoApplyClick() override;
    void DoCancelClick() override;
    void DoModeChanged() override;
    void ComponentsEditing(bool aenable) override;
    MemTable *GetDataDataset() override { return &vtData; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<QListWidgetItem> fFarbenItem;
    QMetaObject::Connection fFarbenConnection;

    void BuildMain(QWidget *page);
    void BuildBottom(QWidget *parent);
    void BuildSideMenu(QWidget *parent);
    TLBEdit *AddEditor(QWidget *box, const QString &caption, const QString &field);
    void Load(int inittab);
    void ShowFirstPicture(int seq);
    void ShowDetails();
    void RefreshTab();
    void SlideTo(int tab);
    void MarkPflichtfelder();
    void FillOptionLists();
    void ApplyOptionPanelHeight(int height);
    void CommitEditors();
    void ProcessInsert();
    void ProcessEdit();
    void SaveEnded();
    // The editors show the current record again (cursor moves are not reported to them).
    void RefreshLinks();
    void OpenDeferred(const QString &className, std::function<void(TServicesFr *)> init);

    // The advertising consent on tab 9: its check before a save, whether it changed, its upload
    // and its load.
    bool CheckConsent();
    bool ConsentChanged() const;
    void SendConsent(int kundnr);
    void LoadConsent();
    void LayoutConsentTab();
    void AskSignature();
    void SignatureDelivered(const QString &signature);
    QWidget *EreignisFrame(int index);

    // A customer the server has delivered for the number asked last: only such a record is
    // edited, and only its tabs ask the server about it.
    bool RecordLoaded() const;
    void ShowEditButton();

    std::optional<int> fkundnr;
    // The number whose row the last load delivered; empty while none did.
    std::optional<int> fLoadedKundnr;
    // An opener asked for editing before the customer was there.
    bool fEditWhenLoaded = false;
    bool gorvadine = false;
    bool fexitonback = false;
    TOnBack FOnBack;
    TOnKundeCreated fOnKundecreated;
    int fAnsprechNr = 0;
    bool fSaveRunning = false;
    // Raised by every Init; an answer carries the number it was asked with.
    int fLoadSeq = 0;
    QString FPhoneNr;
    QString FEmail;
    bool fOptionListsFilled = false;
    bool fOptionsOpen = false;
    QHash<int, QPointer<QWidget>> fTabFrames;
    QPointer<QWidget> fWerkstattFrame;
};
