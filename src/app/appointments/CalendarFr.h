#pragma once

#include "doors/appointments/AppointmentsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <vector>

class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QTabWidget;
class QToolButton;
class TAnsichtBaseFr;
class TCalKatSelFr;
class TPersonSelFr;
class TPlannerItem;

// The appointment calendar: the appointments of the checked staff and categories in one of five
// views (day, day per staff member, week, months, month per staff member), with a date, a filter
// panel, a new-appointment button and the appointment list of one staff member. Each load
// carries a number; only the answer of the newest load fills the table and the view, so a late
// answer of an earlier date, filter or staff window never replaces what the user asked for last.
// GUI thread only.
class TCalendarFr : public TVelkoraFr, public ICalendarScreen, public IHandleBackButton
{
    Q_OBJECT

public:
    explicit TCalendarFr(QWidget *owner = nullptr);
    ~TCalendarFr() override;

    // ICalendarScreen
    void Init() override;
    void Init(double date, const std::vector<int> &personal) override;
    void SetOnBackClicked(TBackClicked handler) override { FOnBackClicked = std::move(handler); }
    void SetOnNewTerminCreated(TNewTerminCreated handler) override
    {
        FOnNewTerminCreated = std::move(handler);
    }
    // IHandleBackButton
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    TAnsichtBaseFr *CurrentAnsicht() const { return fcurrent; }
    void SwitchAnsicht(TAnsichtBaseFr *ansicht);
    void FillDataSet();
    double GetStartTime() const;
    void SetSilentStartTime(double value);
    bool IsTerminChanged() const { return FIsTerminChanged; }

    TAnsichtBaseFr *GetTagesAnsicht();
    TAnsichtBaseFr *GetTagesMitarbAns();
    TAnsichtBaseFr *GetWochenAns();
    TAnsichtBaseFr *GetJahresAnsicht();
    TAnsichtBaseFr *GetMitarb();

    // The rows of the last load.
    MemTable vtData{QStringLiteral("vtData")};

    QDateEdit *DateEdit1;
    QPushButton *BOptions;
    QToolButton *btnNeu;
    QToolButton *btnRefresh;
    QPushButton *btnTerminList;
    QToolButton *imgToggleFilter;
    QPushButton *btnToggleFilter;
    QWidget *Rectangle1;
    QTabWidget *tcFilter;
    TPersonSelFr *PersonSelFr1;
    TCalKatSelFr *CalKatSelFr1;
    QPushButton *btnTagesAnsicht;
    QPushButton *btnTagMit;
    QPushButton *btnWochen;
    QPushButton *btnJahresansicht;
    QPushButton *btnMitarb;
    // The view buttons stay pressed once tapped (light blue), the others are released (white).
    QWidget *RContainer;
    QPlainTextEdit *Memo1;

private:
    void LoadUserRights();
    void PersonalLoaded();
    void KatLoaded();
    void PersonalSelChange();
    void KategorieSelChange();
    void DateEdit1Change();
    void SetupAnsicht(TAnsichtBaseFr *ansicht);
    void ShowView(QPushButton *button, TAnsichtBaseFr *ansicht);
    void UnpressButtons(QPushButton *pressed);
    std::vector<int> GetFilteredPersonals(TAnsichtBaseFr *ansicht);
    void AnsichtStartTimeChanged();
    void AnsichtItemClick(TAnsichtBaseFr *ansicht, TPlannerItem *item);
    void SelectCell(TAnsichtBaseFr *ansicht, double date);
    void TerminDetailSave();
    void TerminDelete(int nr);
    void TerminCreated(int nr);
    void btnNeuClick();
    void btnTerminListClick();
    void BackFromTerminList(int vnr, double date);
    void BOptionsClick();
    void ToggleFilter();
    void Log(const QString &line);

    TAnsichtBaseFr *FJAhresAnsicht = nullptr;
    TAnsichtBaseFr *FTagesAnsicht = nullptr;
    TAnsichtBaseFr *FTagesMitarbAnsicht = nullptr;
    TAnsichtBaseFr *FWochenAns = nullptr;
    TAnsichtBaseFr *FMitarbAns = nullptr;
    TAnsichtBaseFr *fcurrent = nullptr;
    QStackedLayout *fstack;
    bool fExecuteDateChange = false;
    bool FIsTerminChanged = false;
    int fLoadGeneration = 0;
    TBackClicked FOnBackClicked;
    TNewTerminCreated FOnNewTerminCreated;
};
