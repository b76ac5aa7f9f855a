#pragma once

#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "gui/blocks/base/CRUDFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"
#include "shared/SearchGBuecherSpecialFields.h"

#include <QList>
#include <QPointer>

class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class TAufgabenListFr;
class TCustomSelFr;
class TMListView;
class TLBEdit;
class TProjektFieldsEditor;
class TServicesFr;

// The project record: shows, creates, edits and deletes one project, with the pages of its staff,
// its responsible persons, its tasks, its appointments and its linked documents and customers;
// it starts new sales documents for the project and opens its attachments.
//
// Every save replaces all of the project's link lists on the server with the lists sent, so the
// record loads each of them whole with the project and sends them back as loaded, with what was
// added since. The links page shows the documents through its filters, so a save never takes
// its lists from what the page happens to show. Each load empties what the one before filled.
// One save or delete runs at a time.
class TProjektDetailFr : public TCRUDFr, public IProjektDetailScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    // One date of the project: ticked, it is sent as shown; unticked, as none.
    struct TDateRow
    {
        QCheckBox *check = nullptr;
        QDateEdit *date = nullptr;
        QString field;
    };
    // The staff or responsible-person page.
    struct TStaffPage
    {
        QWidget *page = nullptr;
        QListWidget *list = nullptr;
        QPushButton *item = nullptr; // the main page's item that shows the names
        MemTable *table = nullptr;
        bool verantwortlich = false;
    };

    explicit TProjektDetailFr(QWidget *owner = nullptr);
    ~TProjektDetailFr() override;

    QString FrameCaption() override { return QStringLiteral("Projekt"); }

    // IProjektDetailScreen: a project, or with 0 a new one in Insert.
    void Init(int projektnr) override;
    // IHandleBackButton: a link page goes back to the main page, the main page closes.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    int Nr() const { return FNr; }
    bool Busy() const { return fSaveRunning || fDeleteRunning; }

    // The field editor as a save sends it.
    std::unique_ptr<TProjektFieldsEditor> BuildFields();
    void ShowPage(QWidget *page);
    void KundeSuche();
    void KundeChosen(int kundnr, const QString &name);
    void KundeClick();
    // A person picked on a staff page.
    void PersonChosen(TStaffPage &page, int vnr, const QString &name);
    void NewPerson(TStaffPage &page);
    void OptionClicked(const QString &text);
    void ToggleOptions();
    void AskDelete();
    // The appointments page.
    void LoadTermine();
    void NewTermin();
    void OpenTermin(int terminnr);
    // The appointment screen made an appointment from this page.
    void TerminCreated(int terminnr);
    // "Neuer Beleg": the kind popover, the chosen kind, the document the hub made.
    void ShowBelegart();
    void BelegartChosen(TVerkaufTyp typ, const QString &caption);
    void BelegCreated(int rechnr);
    void OpenAnlagen();
    // The links page: its two tabs, the documents' kind and sort pages, adding, saving and
    // removing links, and a tap on a linked record.
    void LoadBelege();
    void LoadKunden();
    void VerlinkungTabChanged();
    void SortItemClick(int index);
    void NeueVerlinkung();
    void BelegFound(QObject *sender, int rechnr);
    void KundeLinked(int kundnr, const QString &name);
    void SaveVerlinkung();
    void RemoveVerlinkung();
    void LinkTapped(TMListView *list, int index, int x);

    QStackedWidget *tcMain;
    QWidget *tiMain;
    QWidget *tiAufgaben;
    QWidget *tiTermine;
    QListWidget *lvTermine;
    QCheckBox *chkMeine;
    QLabel *lblNr;
    TLBEdit *EBez;
    TDateRow fBeginn;
    TDateRow fEnde;
    TDateRow fAuslist;
    QPushButton *itemKunde;
    QPushButton *btnSuche;
    QTextEdit *memoInfo;
    QWidget *PnlSummary;
    QPushButton *btnOptionen;
    QPushButton *btnBearbeiten;
    QPushButton *btnFoto;
    QPushButton *btnAnlagen;
    QPushButton *btnNeuerBeleg;
    QWidget *mvBelegart;
    QWidget *rctOptionsDetail;
    QListWidget *lvOption;
    TStaffPage fMitarbeiter;
    TStaffPage fVerantwortlicher;
    TAufgabenListFr *lvAufgaben;
    QWidget *tiVerlinkungen;
    QTabWidget *tcVerlinkungen;
    QWidget *tiBeleg;
    QWidget *tiKunde;
    QStackedWidget *tcBeleg;
    QWidget *tiBelegList;
    QWidget *tiBelegArt;
    QWidget *tiBelegSort;
    QWidget *rectVerlinkBelegOptions;
    QPushButton *btnBelegArt;
    QPushButton *btnSort;
    QDateEdit *dateVon;
    QDateEdit *dateBis;
    QCheckBox *chkBelegMeine;
    TCustomSelFr *CustSelArt;
    QListWidget *lvSort;
    QPushButton *btnSortOK;
    TMListView *lvBeleg = nullptr;
    TMListView *lvKunde = nullptr;
    QPushButton *btnSaveVerlinkung;
    QPushButton *btnNeueVerlinkung;
    QPushButton *btnVerlinkungEntfernen;
    TRechbuchOrderBy FSortKey;
    MemTable vtData{QStringLiteral("vtData")};
    MemTable vtMitarbeiter{QStringLiteral("vtMitarbeiter")};
    MemTable vtVerantwortlicher{QStringLiteral("vtVerantwortlicher")};

protected:
    void DoApplyClick() override;
    void DoCancelClick() override;
    void DoModeChanged() override;
    void DoDelete() override;
    MemTable *GetDataDataset() override { return &vtData; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMain(QWidget *page);
    TStaffPage BuildStaffPage(const char *name, const QString &button, MemTable &table,
                              bool verantwortlich);
    TDateRow AddDateRow(QWidget *box, const QString &caption, const QString &field);
    void Load();
    void RenderStaff(TStaffPage &page);
    void ShowFields();
    void CommitEditors();
    void SaveFailed(const Exception &e, bool created);
    void TaskCreated(int aufgabenr);
    void ShowButtons();
    void BuildTermine();
    void BuildVerlinkungen();
    QWidget *BuildBelegOptions(QWidget *owner);
    void ShowSaveVerlinkung();
    // The lists a save sends: the links loaded with the project and those added since.
    QList<int> LinkedBelege() const;
    QList<int> LinkedKunden() const;
    // The entries of the options panel and of the bottom bar whose screens are in the program.
    bool BelegOffered() const;

    int FNr = 0;
    bool fSaveRunning = false;
    bool fDeleteRunning = false;
    // Only the answer to the latest load fills the record.
    int fLoadSeq = 0;
    int fTerminSeq = 0;
    // The appointment screen opened from the appointments page, and the hub opened for a new
    // document: a second choice while the hub is open starts no second document.
    QPointer<TServicesFr> fTermin;
    QPointer<TServicesFr> fHub;
    // The appointments, customers and documents linked to the project, as loaded whole with it;
    // the appointments page adds what it made to fTermine.
    QList<int> fTermine;
    QList<int> fKunden;
    QList<int> fBelege;
    // Links added on the links page that the server has not taken yet: they go with
    // btnSaveVerlinkung or the next save of the project, and a reload keeps them.
    QList<int> fNeueKunden;
    QList<int> fNeueBelege;
    bool fLinkSaveRunning = false;
    int fBelegSeq = 0;
    int fKundeSeq = 0;
    // Where the last press on a link list landed, read when the press becomes a tap.
    int fPressX = -1;
};
