#pragma once

#include "doors/analytics/AnalyticsDoor.h"
#include "gui/blocks/base/GridFr.h"
#include "platform/MemTable.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <memory>

class QComboBox;
class QDateEdit;
class QPushButton;
class TFrameDrawer;
class TKarteiFilterOptionFr;
class TKarteiGruppenFr;
class TZOQGrid;

// The turnover of a day, or part of one, per product group beside the same span of the previous
// year, with the change in percent and a trend arrow. The user drills down through the group
// levels (at most four below all groups), widens or narrows the period, sets the shared sales
// filter in the drawer "Optionen", and taps a figure for its detail.
//
// Loads are numbered: only the answer to the latest request fills the grid, so a late answer of
// an earlier drill or period never overwrites the current one.
class TUmsatzUebersichtFr : public TGridFr, public IUmsatzUebersichtScreen
{
    Q_OBJECT

public:
    // The figure columns after "Gruppe", in order.
    static const QStringList kFigures;

    explicit TUmsatzUebersichtFr(QWidget *owner = nullptr);
    ~TUmsatzUebersichtFr() override;

    // Today from 00:00 to 00:00 of the next day, then a load.
    void Init() override;
    // That day as a whole day (00:00 to 23:59), then a load.
    void Init(const QDate &ADate) override;
    void InitParams(const QDate &ADate);
    void LoadData();
    // The detail's way back: its group path becomes the overview's, then a load, then the
    // detail is closed.
    void BackFromDetail(const TUmsatzGruppen &AGruppenList);

    ILoadable *Grid() override;
    void ResizeImageColumns() override;

    // --- What the controls trigger; public so tests can drive them ----------------------------
    // A tap on a data cell (record row from 0, real column).
    void CellClick(int row, int col);
    void dateVonClosePicker(const QDate &date);
    void dateBisClosePicker(const QDate &date);
    void cmbDWChange(int index);
    void cmbHourChange();
    void imgDayClick();
    void imgHourClick();
    void imgResetClick();
    void btnOptionenClick();
    void FilterSet();
    void RefreshVJVonBis();

    // What a data cell shows (record row from 0, figure column id): the three texts, the
    // change's colour and the arrow's image name.
    struct TCell
    {
        QString jahr, vj, proz;
        QString color;
        QString arrow;
    };
    TCell CellOf(int row, const QString &figure) const;
    static QString ArrowFor(double proz);
    static QString ChangeColor(double proz);

    int FLevel = 0;
    int FID = 0;
    TUmsatzGruppen FGruppenList;
    QList<int> FGroupList;
    QDateTime FVon, FBis, FVJVon, FVJBis;
    int FImageWidth = 20;
    bool FIsVonSet = false;
    bool FDateChangeHandled = false;

    MemTable VirtualTable1{QStringLiteral("vtUmsatzUebersicht")};
    TZOQGrid *gridData;
    QDateEdit *dateVon;
    QComboBox *cmbDW;
    QDateEdit *dateBis;
    QPushButton *imgDay;
    QPushButton *imgHour;
    QComboBox *cmbHour;
    QComboBox *cmbMinute;
    QPushButton *imgReset;
    QPushButton *btnOptionen;
    TFrameDrawer *FMVOptionen;

private:
    void GoDown();
    void GoUp();
    void LoadDataOfCurrentYear(const QString &AFieldName);
    void ShowResult(MemTable &res);
    // Sets the pickers and time boxes without running their handlers.
    void SetControls(const std::function<void()> &change);
    QDateTime At(const QDate &date, int hour, int minute) const;
    void OptionenShown(bool shown);

    quint64 fload = 0;
    bool fsetting = false;
    // The shared filter while the drawer holds it, and the picker it goes back to.
    QPointer<TKarteiFilterOptionFr> fborrowed;
    QPointer<TKarteiGruppenFr> fgruppen;
};
