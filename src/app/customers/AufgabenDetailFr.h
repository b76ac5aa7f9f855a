#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/base/CRUDFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QDateTime>
#include <QJsonObject>
#include <QVariant>

#include <functional>
#include <optional>

class QDateEdit;
class QImage;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTimeEdit;
class TCustomSelFr;
class TLBEdit;

// The task record: shows, creates, edits and deletes one task. The record a new task belongs to
// (customer, document, repair order or project) is given by the opener.
//
// The four choices come from lists filled when the screen is made; categories and states arrive
// from the server in the background, and their preselection only fills a new task, so a loaded
// task keeps its own values whichever answer comes first. One create, save or delete runs at a
// time: a second tap while the first runs sends nothing.
class TAufgabenDetailFr : public TCRUDFr, public IAufgabenDetailScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    // One date item: its row button, the rectangle with the date and time edits, the field.
    struct TDateItem
    {
        QPushButton *item = nullptr;
        QWidget *rect = nullptr;
        QDateEdit *date = nullptr;
        QTimeEdit *time = nullptr;
        QString field;
    };

    explicit TAufgabenDetailFr(QWidget *owner = nullptr);
    ~TAufgabenDetailFr() override;

    QString FrameCaption() override { return QStringLiteral("Aufgabe"); }

    // IAufgabenDetailScreen
    void Init(int anr, TAufgabeTyp atyp) override;
    void Init(int aufgabenr, int anr, TAufgabeTyp atyp) override;
    void Init(int aufgabenr) override;
    void SetOnAufgabeSaved(TOnAufgabeSaved handler) override { FOnSaved = std::move(handler); }
    // IHandleBackButton: a choice page goes back to the main page, the main page closes.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // Where "now" comes from; the system clock unless a test sets another.
    static void SetClock(std::function<QDateTime()> clock);
    static QDateTime Now();

    std::optional<int> AufgabeNr() const { return FAufgabeNr; }
    bool IsIniting() const { return FIsIniting; }
    bool Busy() const { return fSaveRunning || fDeleteRunning; }

    // Shows the choice page of an item (1 priority, 2 completion, 3 category, 4 state).
    void ShowChoice(int page);
    // An entry of the current choice page was tapped.
    void ChoicePicked(TCustomSelFr *list, int index);
    // "Bearbeiter": the staff search as picker; AddAssignee is what a pick does.
    void BearbeiterClick();
    void AddAssignee(int vnr, const QString &name);
    // A tap on a date item: a disabled rectangle is switched on first.
    void DateItemTapped(TDateItem &item);
    // The picture chosen for the task in the upload screen; for a new task it travels with the
    // create call.
    void PictureChosen(int katnr, const QString &dateiname, const QString &bezeichnung,
                       const QImage &picture);
    void DokumenteClick();

    QStackedWidget *tcAufgabe;
    QWidget *tiMain;
    TCustomSelFr *csPrioritaet;
    TCustomSelFr *csErledigt;
    TCustomSelFr *csKategorie;
    TCustomSelFr *csStatus;
    QLabel *lblAnlagedatum;
    QLabel *lblAnleger;
    TLBEdit *edBez;
    QPushButton *itemPrioritaet;
    QPushButton *itemBearbeiter;
    QPushButton *itemErledigt;
    QPushButton *itemKategorie;
    QPushButton *itemStatus;
    QPushButton *itemDokumente;
    QTextEdit *memoInfo;
    QTextEdit *memoLoesung;
    TDateItem fBeginn;
    TDateItem fFaellig;
    TDateItem fErinnerung;
    MemTable vtData{QStringLiteral("vtData")};
    // The task's staff as the server lists them; kept, shown nowhere.
    MemTable vtPersonal{QStringLiteral("vtPersonal")};

    // The keyboard lift, and for a memo the whole memo above the keyboard: a memo is taller
    // than the room the general lift leaves it.
    void OnVKOn(QObject *Sender, bool KeyboardVisible, const QRect &Bounds) override;

protected:
    void DoApplyClick() override;
    void DoCancelClick() override;
    void DoModeChanged() override;
    MemTable *GetDataDataset() override { return &vtData; }

private:
    void BuildMain(QWidget *page);
    TCustomSelFr *AddChoicePage(const char *name);
    QPushButton *AddRow(QWidget *box, const QString &caption, QWidget *value = nullptr);
    TDateItem AddDateItem(QWidget *box, const QString &caption, const QString &field);
    void InitOpen(int aufgabenr, std::optional<int> anr, std::optional<TAufgabeTyp> atyp);
    void SetRecord(std::optional<int> anr, std::optional<TAufgabeTyp> atyp);
    void LoadLists();
    void Load();
    void Loaded(MemTable &row, MemTable *mitarbeiter);
    void ApplyPreselection();
    void WriteField(const QString &field, const QVariant &value);
    void ShowDetails();
    void CommitEditors();
    bool CheckRequired();
    void SaveDone();
    void SaveFailed(const Exception &e);
    void Delete();
    // The date handlers.
    void BeginDateChanged();
    void BeginTimeChanged();
    void WriteDate(const TDateItem &item);

    std::optional<int> FAufgabeNr;
    std::optional<int> FKundNr;
    std::optional<int> FRechNr;
    std::optional<int> FRepNr;
    std::optional<int> FProjektNr;
    TOnAufgabeSaved FOnSaved;
    QJsonObject FImgJSONObj;
    bool FIsIniting = false;
    bool fSaveRunning = false;
    bool fDeleteRunning = false;
    // The entries a new task starts with; null until known (categories and states load late).
    QVariant fStdKategorie;
    QString fStdKategorieBez;
    QVariant fStdStatus;
    QString fStdStatusBez;
    // Only the answer to the latest load fills the record.
    int fLoadSeq = 0;
    QPointer<QWidget> fUploadScreen;
};
