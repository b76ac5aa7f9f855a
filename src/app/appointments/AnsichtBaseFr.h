#pragma once

#include "app/appointments/CalendarInterfaces.h"
#include "gui/components/Planner.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QHash>

#include <functional>
#include <map>
#include <vector>

// The key of one appointment item: the appointment and, in the staff views, the staff member.
struct TTerminKey
{
    int Nr = 0;
    int PersonalNr = 0;
    bool operator==(const TTerminKey &o) const { return Nr == o.Nr && PersonalNr == o.PersonalNr; }
};
inline size_t qHash(const TTerminKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.Nr, key.PersonalNr);
}

// What an appointment item keeps: its times as loaded and its staff in load order.
class TItemData : public TPlannerItemData
{
public:
    struct TPersonal
    {
        int ID = 0;
        QString Name;
    };
    double OriginalStartTime = 0;
    double OriginalEndTime = 0;
    std::vector<TPersonal> PersonalList;

    void AddPersonal(int nr, const QString &name) { PersonalList.push_back({nr, name}); }
    int PersonalListCount() const { return int(PersonalList.size()); }
};

// The base of the calendar's views: one planner whose items are the appointments of a loaded
// data set (one item per appointment, or per appointment and staff member in the staff views),
// with the holidays of the period, crowded days of the month views shown as "[N]", and paging
// through the staff in windows of five. The calendar screen tells a view its period, hands it
// the rows and listens to its events. GUI thread only.
class TAnsichtBaseFr : public TVelkoraFr
{
    Q_OBJECT

public:
    static constexpr int PositionsLimit = 5;

    using TOnLoadData = std::function<void()>;
    using TOnStartTimeOfViewChanged = std::function<void()>;
    using TOnItemClick = std::function<void(TAnsichtBaseFr *ansicht, TPlannerItem *item)>;
    using TOnPositionChanged = std::function<void(bool forward)>;
    using TOnSelectCell = std::function<void(TAnsichtBaseFr *ansicht, double date)>;

    explicit TAnsichtBaseFr(QWidget *owner = nullptr);
    ~TAnsichtBaseFr() override;

    // Wires the planner's events and sets the working hours.
    void Init();
    // Fills the view from the rows of the data set, from its current row on.
    void LoadFrom(MemTable &ads);
    void LoadData();
    void CleanContent();
    void ClearResources();
    int AddResource(int vnr, const QString &name);
    void ChangePositionsCount(int value);
    TPlanner *GetPlanner() const { return fplanner; }

    double StartTimeOfView() const { return GetStartTimeOfView(); }
    void SetStartTimeOfView(double value) { DoSetStartTimeOfView(value); }
    double EndTimeOfView() const { return GetEndTimeOfView(); }
    // The selected cells: the start of the first, and the end of the last.
    void GetSelectedDate(double &start, double &end) const;
    // The end of a cell starting at the value: one display unit of the timeline later.
    double CorrectEndDateTime(double value) const;

    bool IsMitarbeiterType() const;
    bool IsMonthView() const;
    bool ViewNeedsReduction() const;
    // Moves the staff window by one; false when it cannot.
    bool TryUpdateFirstPosition(bool forward);
    virtual void OptionsSaving() {}

    int FirstPosition() const { return fFirstPos; }
    void SetFirstPosition(int value) { fFirstPos = value; }
    int RealPositionsCount() const { return fRealPositionsCount; }
    void SetRealPositionsCount(int value) { fRealPositionsCount = value; }
    ICalOptions *Options() const { return fICalOptions; }
    bool IsEditable() const { return fEditable; }
    // Lets the user move, resize and delete the items and insert new ones after selecting cells;
    // each change goes to the server at once.
    void SetIsEditable(bool value);
    // Deletes the appointment on the server, then every item of it and runs deleted; a refusal
    // leaves the items.
    void DeleteTermin(int anr, std::function<void()> deleted = {});
    // The appointment the user was asked about deleting; -1 when none waits.
    int TermToDelete() const { return fTermToDelete; }
    IPersonalProvider *PersProvider() const { return fPersProvider; }
    void SetPersProvider(IPersonalProvider *value) { fPersProvider = value; }
    // The items of the last load by key.
    const QHash<TTerminKey, TPlannerItem *> &ItemsDict() const { return FItemsDict; }
    const MemTable &Feiertage() const { return vtFeiertag; }

    TOnLoadData OnLoadData;
    TOnStartTimeOfViewChanged OnStartTimeOfViewChanged;
    TOnItemClick OnItemClick;
    TOnPositionChanged OnPositionChanged;
    TOnSelectCell OnSelectCell;

protected:
    virtual double GetStartTimeOfView() const;
    virtual double GetEndTimeOfView() const = 0;
    virtual void DoSetStartTimeOfView(double value);
    virtual void DoInit() {}

    TPlanner *fplanner;
    // Set by a view with options when it is made.
    ICalOptions *fICalOptions = nullptr;

private:
    TPlannerItem *DSToItem(MemTable &ads, bool &isNew);
    void FillDataItem(TPlannerItem *item, MemTable &ads);
    void AppendRangeText(TPlannerItem *item);
    void OptimizeTooManyTermsInDay(const std::map<double, std::vector<TPlannerItem *>> &days);
    void LoadFeiertag();
    void ShowFeiertage();
    int GetMitarbeiterResource(int vnr) const;
    void PlannerAfterNavigate(bool forward, double oldDate, double newDate);
    void GetItemText(TPlannerItem *item, QString &text);
    void GetPositionText(int position, double date, QString &text);
    void IsDateTimeInActive(double dateTime, bool &inactive);
    // Editing in the planner.
    void SetInsertAllowed(bool allowed);
    void BeforeOpenInsertDialog(bool &allow);
    void AfterInsertItem(TPlannerItem *item);
    void AfterMoveOrSizeItem(TPlannerItem *item);
    void BeforeDeleteItem(TPlannerItem *item, bool &allow);
    void InnerDeleteItem(int anr);
    // Whether the item of an earlier answer is still the one shown.
    bool StillShown(TPlannerItem *item, int generation) const;
    // Puts the item back where the server has it.
    void ReturnToPlace(TPlannerItem *item);

    MemTable vtFeiertag{QStringLiteral("vtFeiertag")};
    QHash<TTerminKey, TPlannerItem *> FItemsDict;
    // The item of each appointment number, so that the rows of one appointment merge by lookup.
    QHash<int, TPlannerItem *> FItemsByNr;
    // Every load counts up; a holiday answer of an older load is dropped.
    int fLoadGeneration = 0;
    int fFirstPos = 0;
    int fRealPositionsCount = 0;
    bool fEditable = false;
    bool fInsertAllowed = false;
    // A new appointment of the planner waits for its number: no second insert dialog meanwhile.
    bool fInserting = false;
    int fTermToDelete = -1;
    // Where each item stands on the server: as loaded, or as last saved.
    struct TPlace
    {
        double start = 0;
        double end = 0;
    };
    QHash<TPlannerItem *, TPlace> fPlaced;
    IPersonalProvider *fPersProvider = nullptr;
};
