/*
 * Compares sales figures per product group for a chosen period with the matching span a year
 * earlier, and shows them as a grid that can be drilled into. The controls set FVon and FBis,
 * RefreshVJVonBis derives the comparison span, and LoadData sends both with the current level,
 * group and shared filter to the server. The answer is copied into VirtualTable1, from which the
 * cell delegate paints through CellOf. Taps on the first column change FLevel, FID and the two
 * path lists before loading again; taps on a figure open the detail screen, which hands back a
 * path. Handlers work on the table's current record, so CellClick has to set it first.
 */
#include "app/analytics/UmsatzUebersichtFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "framework/TableUtils.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/pickers/KarteiFilterOptionFr.h"
#include "gui/blocks/pickers/KarteiGruppenFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "platform/VirtualTableFunctions.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

// The order is binding: grid column c shows kFigures[c - 1], and painting, tapping and column
// sizing all rely on it. Each entry is also the prefix of three data fields, so "db" leads to
// dbjahr, dbvj and dbproz.
const QStringList TUmsatzUebersichtFr::kFigures{
        QStringLiteral("umsatz"),      QStringLiteral("umsatznetto"),
        QStringLiteral("rohertrag"),   QStringLiteral("db"),
        QStringLiteral("menge"),       QStringLiteral("anzahl"),
        QStringLiteral("durchumsatz"), QStringLiteral("durchumsatznetto"),
        QStringLiteral("durch")};

namespace {

// Full field names, prefix plus suffix, which the constructor looks up once the fields exist. The
// figures db, menge and anzahl are absent because their values are not formatted as currency.
const QStringList kMoney{QStringLiteral("umsatzjahr"),
                         QStringLiteral("umsatzvj"),
                         QStringLiteral("durchjahr"),
                         QStringLiteral("durchvj"),
                         QStringLiteral("umsatznettojahr"),
                         QStringLiteral("umsatznettovj"),
                         QStringLiteral("rohertragjahr"),
                         QStringLiteral("rohertragvj"),
                         QStringLiteral("durchumsatzjahr"),
                         QStringLiteral("durchumsatzvj"),
                         QStringLiteral("durchumsatznettojahr"),
                         QStringLiteral("durchumsatznettovj")};
// Besides the change field of each figure this holds dbjahr and dbvj, since db is itself shown as
// a percentage.
const QStringList kPercent{QStringLiteral("umsatzproz"),
                           QStringLiteral("anzahlproz"),
                           QStringLiteral("durchproz"),
                           QStringLiteral("dbjahr"),
                           QStringLiteral("dbvj"),
                           QStringLiteral("umsatznettoproz"),
                           QStringLiteral("rohertragproz"),
                           QStringLiteral("dbproz"),
                           QStringLiteral("mengeproz"),
                           QStringLiteral("durchumsatzproz"),
                           QStringLiteral("durchumsatznettoproz")};

// The same date-time twelve months earlier (the calendar date, clamped at the month's end).
QDateTime YearBefore(const QDateTime &dt)
{
    return QDateTime(dt.date().addYears(-1), dt.time());
}

// The same weekday about a year earlier: twelve months back plus one day, and one more day when
// the weekday does not match yet.
QDateTime SameWeekdayYearBefore(const QDateTime &dt)
{
    // The result lies exactly 364 days back, so both ends of a period shift equally and its length
    // is kept. A Friday falls on a Thursday twelve months earlier and one added day restores it.
    // With a 29 February in between it falls on a Wednesday, and the check below adds the second
    // day.
    QDateTime result = YearBefore(dt).addDays(1);
    if (result.date().dayOfWeek() != dt.date().dayOfWeek())
        result = result.addDays(1);
    return result;
}

// Draws a figure cell: the arrow at the left, the three lines right-aligned as rich text.
class TUmsatzCellDelegate : public QStyledItemDelegate
{
public:
    // The screen is the parent as well as the data source, so the delegate is freed with it and
    // fscreen stays valid for the delegate's life.
    TUmsatzCellDelegate(TUmsatzUebersichtFr *screen, const QString &figure)
        : QStyledItemDelegate(screen)
        , fscreen(screen)
        , ffigure(figure)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The text comes from the screen's table, not from the model index, because the column's
        // own field is only a placeholder. The view row is used as the record row.
        const TUmsatzUebersichtFr::TCell cell = fscreen->CellOf(index.row(), ffigure);
        painter->save();
        painter->fillRect(option.rect, Style::Palette().list);
        const int w = fscreen->FImageWidth;
        // Without an image source or a matching image the arrow is left out, but its space stays
        // reserved, so the texts of a column remain aligned.
        const QPixmap arrow = SourcesDM ? SourcesDM->GetSourceBitmap(cell.arrow) : QPixmap();
        if (!arrow.isNull()) {
            const int side = qMin(w, option.rect.height() - 4);
            painter->drawPixmap(
                    QRect(option.rect.left() + 2, option.rect.center().y() - side / 2, side, side),
                    arrow);
        }
        QTextDocument doc;
        doc.setDefaultFont(option.font);
        doc.setDocumentMargin(2);
        // The five values go in with a single arg call, so a percent sign inside a formatted value
        // cannot be taken for a placeholder. The display texts are escaped because the document
        // parses them as HTML.
        doc.setHtml(QStringLiteral("<div align=\"right\" style=\"color:%1\">%2<br>"
                                   "<font color=\"#999999\">%3</font><br>"
                                   "<font color=\"%4\">%5</font></div>")
                            .arg(Style::Palette().text.name(), cell.jahr.toHtmlEscaped(),
                                 cell.vj.toHtmlEscaped(), cell.color, cell.proz.toHtmlEscaped()));
        const QRect text = option.rect.adjusted(w + 4, 0, -2, 0);
        doc.setTextWidth(text.width());
        // The document draws from its own origin, so the painter is moved to the text area. The
        // restore below undoes this, otherwise the next cell would be painted at an offset.
        painter->translate(text.topLeft());
        doc.drawContents(painter, QRectF(0, 0, text.width(), text.height()));
        painter->restore();
    }

private:
    TUmsatzUebersichtFr *fscreen;
    QString ffigure;
};

} // namespace

TUmsatzUebersichtFr::TUmsatzUebersichtFr(QWidget *owner)
    : TGridFr(owner)
{
    // Set before the grid exists, as painting and column sizing both reserve this width for the
    // arrow. Without a login object the narrow phone value applies.
    FImageWidth = NewLoginF && NewLoginF->IsTablet() ? 60 : 20;
    const int touch = Style::Metrics().touchTarget;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The top bar: period, comparison mode, time of day, options. Two rows, so that it fits a
    // phone.
    auto *bar = new QGridLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->setSpacing(4);
    dateVon = BlocksStyle::DateEdit(this);
    dateVon->setObjectName(QStringLiteral("dateVon"));
    cmbDW = new QComboBox(this);
    cmbDW->setObjectName(QStringLiteral("cmbDW"));
    cmbDW->addItems({QStringLiteral("D"), QStringLiteral("W")});
    dateBis = BlocksStyle::DateEdit(this);
    dateBis->setObjectName(QStringLiteral("dateBis"));
    imgDay = BlocksStyle::Cell(QStringLiteral("Tag"), this);
    imgDay->setObjectName(QStringLiteral("imgDay"));
    imgHour = BlocksStyle::Cell(QStringLiteral("Std."), this);
    imgHour->setObjectName(QStringLiteral("imgHour"));
    cmbHour = new QComboBox(this);
    cmbHour->setObjectName(QStringLiteral("cmbHour"));
    cmbHour->setToolTip(QStringLiteral("Stunde"));
    for (int h = 0; h < 24; ++h)
        cmbHour->addItem(QString::number(h));
    cmbMinute = new QComboBox(this);
    cmbMinute->setObjectName(QStringLiteral("cmbMinute"));
    cmbMinute->setToolTip(QStringLiteral("Minute"));
    for (int m = 0; m < 60; ++m)
        cmbMinute->addItem(QString::number(m));
    imgReset = BlocksStyle::Cell(QStringLiteral("Jetzt"), this);
    imgReset->setObjectName(QStringLiteral("imgReset"));
    btnOptionen = BlocksStyle::Cell(QStringLiteral("Optionen"), this);
    btnOptionen->setObjectName(QStringLiteral("btnOptionen"));
    // These three are plain combo boxes and get the minimum touch height here.
    for (QComboBox *box : {cmbDW, cmbHour, cmbMinute})
        box->setMinimumHeight(touch);
    bar->addWidget(dateVon, 0, 0, 1, 2);
    bar->addWidget(cmbDW, 0, 2);
    bar->addWidget(dateBis, 0, 3, 1, 2);
    bar->addWidget(btnOptionen, 0, 5);
    bar->addWidget(imgDay, 1, 0);
    bar->addWidget(imgHour, 1, 1);
    bar->addWidget(cmbHour, 1, 2);
    bar->addWidget(cmbMinute, 1, 3);
    bar->addWidget(imgReset, 1, 4);
    layout->addLayout(bar);

    // The table: name and key, then three fields per figure and a placeholder field of the
    // figure's own name for its column.
    VirtualTable1.AddField(QStringLiteral("name"), FieldType::String, 60);
    VirtualTable1.AddField(QStringLiteral("keyvalue"), FieldType::String, 20);
    // The one-character field named like the figure holds no data; it only gives the grid column a
    // field to bind to. The server's answer fills the three float fields beside it.
    for (const QString &x : kFigures) {
        VirtualTable1.AddField(x, FieldType::String, 1);
        for (const char *suffix : {"jahr", "vj", "proz"})
            VirtualTable1.AddField(x + QLatin1String(suffix), FieldType::Float);
    }
    // Formats are attached to existing fields, so this has to follow the AddField calls. CellOf
    // later reads the formatted text, which makes these settings decide what the cells show.
    for (const QString &f : kMoney)
        VirtualTable1.FieldByName(f).SetCurrency(true);
    for (const QString &f : kPercent)
        VirtualTable1.FieldByName(f).SetDisplayFormat(QStringLiteral("0.00 %"));
    VirtualTable1.FieldByName(QStringLiteral("anzahljahr"))
            .SetDisplayFormat(QStringLiteral(",###"));
    VirtualTable1.FieldByName(QStringLiteral("anzahlvj")).SetDisplayFormat(QStringLiteral(",###"));
    VirtualTable1.Open();

    gridData = new TZOQGrid(this);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->SetFixedCols(1);
    gridData->SetShowColumnHeader(true);
    gridData->SetAutoSizeRaws(false);
    gridData->setSelectionMode(QAbstractItemView::NoSelection);
    // After "name" the columns must follow the order of kFigures. Column 3, for example, is
    // rohertrag and is painted from kFigures[2]; a column moved here alone would show another
    // figure's values under its caption.
    gridData->SetColumns({{QStringLiteral("name"), QStringLiteral("Gruppe")},
                          {QStringLiteral("umsatz"), QStringLiteral("Umsatz (brutto)")},
                          {QStringLiteral("umsatznetto"), QStringLiteral("Umsatz (netto)")},
                          {QStringLiteral("rohertrag"), QStringLiteral("Rohertrag")},
                          {QStringLiteral("db"), QStringLiteral("DB")},
                          {QStringLiteral("menge"), QStringLiteral("Menge")},
                          {QStringLiteral("anzahl"), QStringLiteral("Beleganzahl")},
                          {QStringLiteral("durchumsatz"), QStringLiteral("D.-Umsatz (brutto)")},
                          {QStringLiteral("durchumsatznetto"), QStringLiteral("D.-Umsatz (netto)")},
                          {QStringLiteral("durch"), QStringLiteral("Durchschnitt")}});
    gridData->SetDataSource(&VirtualTable1);
    // Column 0 keeps the default delegate because it shows the plain group name. A Qt view does
    // not take ownership of its delegates; the screen does, as their parent.
    for (int c = 1; c <= kFigures.size(); ++c)
        gridData->setItemDelegateForColumn(c, new TUmsatzCellDelegate(this, kFigures[c - 1]));
    layout->addWidget(gridData, 1);
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { CellClick(index.row(), index.column()); });

    FMVOptionen = new TFrameDrawer(this);
    FMVOptionen->setObjectName(QStringLiteral("FMVOptionen"));
    auto *drawerContent = new QWidget;
    drawerContent->setObjectName(QStringLiteral("OptionenContent"));
    drawerContent->setMinimumWidth(250);
    auto *drawerLayout = new QVBoxLayout(drawerContent);
    drawerLayout->setContentsMargins(0, 0, 0, 0);
    FMVOptionen->SetContent(drawerContent);
    // A tap beside the drawer goes through OptionenShown too, so the document type choice is
    // switched off again in the shared filter. Unlike FilterSet, this way of closing starts no
    // load.
    connect(FMVOptionen, &TFrameDrawer::ClosedByVeil, this, [this] { OptionenShown(false); });

    // The date and combo signals also fire when code sets the controls. The fsetting checks here
    // and below keep such changes from starting handlers and extra loads.
    connect(dateVon, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!fsetting)
            dateVonClosePicker(d);
    });
    connect(dateBis, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!fsetting)
            dateBisClosePicker(d);
    });
    connect(cmbDW, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!fsetting)
            cmbDWChange(i);
    });
    for (QComboBox *box : {cmbHour, cmbMinute})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!fsetting)
                cmbHourChange();
        });
    connect(imgDay, &QPushButton::clicked, this, &TUmsatzUebersichtFr::imgDayClick);
    connect(imgHour, &QPushButton::clicked, this, &TUmsatzUebersichtFr::imgHourClick);
    connect(imgReset, &QPushButton::clicked, this, &TUmsatzUebersichtFr::imgResetClick);
    connect(btnOptionen, &QPushButton::clicked, this, &TUmsatzUebersichtFr::btnOptionenClick);
    FinishCreate();
}

// The filter is handed back only while it still sits inside this screen. If it has been moved to
// another parent it is left there, and if it has been destroyed the QPointer is null.
TUmsatzUebersichtFr::~TUmsatzUebersichtFr()
{
    // The shared filter outlives this screen: it goes back before the drawer is freed. Not
    // through the host, which may be going already.
    if (fborrowed && isAncestorOf(fborrowed))
        KarteiOptions::HandBack(fborrowed, fgruppen);
}

ILoadable *TUmsatzUebersichtFr::Grid()
{
    return gridData;
}

QDateTime TUmsatzUebersichtFr::At(const QDate &date, int hour, int minute) const
{
    return QDateTime(date, QTime(hour, minute));
}

void TUmsatzUebersichtFr::SetControls(const std::function<void()> &change)
{
    // The previous value is restored instead of false, so a nested call does not lift the outer
    // call's block. This works because Qt emits the change signals within the setters, before
    // change returns.
    const bool was = fsetting;
    fsetting = true;
    change();
    fsetting = was;
}

// --- Period -------------------------------------------------------------------------------------

void TUmsatzUebersichtFr::InitParams(const QDate &ADate)
{
    FLevel = 0;
    FID = 0;
    // The period runs to midnight of the next day, while the controls below show ADate with the
    // present time. FBis follows the controls only when a later handler computes it from them.
    FVon = At(ADate, 0, 0);
    FBis = FVon.addDays(1);
    FVJVon = YearBefore(FVon);
    FVJBis = YearBefore(FBis);
    const QTime now = QTime::currentTime();
    SetControls([&] {
        dateVon->setDate(ADate);
        dateBis->setDate(ADate);
        cmbHour->setCurrentIndex(now.hour());
        cmbMinute->setCurrentIndex(now.minute());
        // Index 0 is "D", which matches the plain YearBefore used above for the comparison span.
        cmbDW->setCurrentIndex(0);
    });
    FGruppenList.clear();
    FGroupList.clear();
}

void TUmsatzUebersichtFr::Init()
{
    // InitParams only prepares the state, so the load has to follow it.
    InitParams(QDate::currentDate());
    LoadData();
}

void TUmsatzUebersichtFr::Init(const QDate &ADate)
{
    InitParams(ADate);
    // Reads the day from dateVon, which InitParams has just set, replaces the end with 23:59 and
    // loads through RefreshVJVonBis.
    imgDayClick();
}

void TUmsatzUebersichtFr::RefreshVJVonBis()
{
    // Index 1 is "W" and compares equal weekdays; "D" compares equal calendar dates. FVon and FBis
    // must be final before this runs, because the comparison span is derived from them and the
    // load follows at once.
    if (cmbDW->currentIndex() == 1) {
        FVJVon = SameWeekdayYearBefore(FVon);
        FVJBis = SameWeekdayYearBefore(FBis);
    } else {
        FVJVon = YearBefore(FVon);
        FVJBis = YearBefore(FBis);
    }
    LoadData();
}

void TUmsatzUebersichtFr::dateVonClosePicker(const QDate &date)
{
    // No load yet: the from-date is only noted and the focus moves on to the to-date, whose
    // handler completes the period. FIsVonSet tells that handler to keep this start.
    FVon = At(date, 0, 0);
    FIsVonSet = true;
    dateBis->setFocus();
}

void TUmsatzUebersichtFr::dateBisClosePicker(const QDate &date)
{
    FBis = At(date, cmbHour->currentIndex(), cmbMinute->currentIndex());
    // Picking the 3rd as from-date and then the 5th as to-date gives the 3rd to the 5th. Picking
    // the 7th as to-date afterwards finds the flag cleared and gives the 7th alone.
    if (FIsVonSet) {
        FIsVonSet = false;
    } else {
        // A to-date alone makes a single day.
        SetControls([&] { dateVon->setDate(date); });
        FVon = At(date, 0, 0);
    }
    RefreshVJVonBis();
}

void TUmsatzUebersichtFr::cmbHourChange()
{
    // Serves both time boxes. The start returns to midnight of the from-date, which also ends a
    // span of a single hour set by imgHourClick.
    FVon = At(dateVon->date(), 0, 0);
    FBis = At(dateBis->date(), cmbHour->currentIndex(), cmbMinute->currentIndex());
    RefreshVJVonBis();
}

void TUmsatzUebersichtFr::imgDayClick()
{
    const QDate day = dateVon->date();
    FVon = At(day, 0, 0);
    // Setting the three controls unguarded would run their handlers and send a request for each
    // half-finished state. FBis is therefore set directly, and one load follows.
    SetControls([&] {
        dateBis->setDate(day);
        cmbHour->setCurrentIndex(23);
        cmbMinute->setCurrentIndex(59);
    });
    FBis = At(day, 23, 59);
    RefreshVJVonBis();
}

void TUmsatzUebersichtFr::imgHourClick()
{
    const QDate day = dateVon->date();
    // Covers the chosen hour up to the chosen minute: with the boxes at 14 and 35 the span is
    // 14:00 to 14:35.
    FVon = At(day, cmbHour->currentIndex(), 0);
    SetControls([&] { dateBis->setDate(day); });
    FBis = At(day, cmbHour->currentIndex(), cmbMinute->currentIndex());
    RefreshVJVonBis();
}

void TUmsatzUebersichtFr::imgResetClick()
{
    // The clock is read once, so the boxes and FBis show the same minute even when it changes
    // during the call.
    const QTime now = QTime::currentTime();
    const QDate day = dateVon->date();
    SetControls([&] {
        cmbHour->setCurrentIndex(now.hour());
        cmbMinute->setCurrentIndex(now.minute());
        dateBis->setDate(day);
    });
    FBis = At(day, now.hour(), now.minute());
    RefreshVJVonBis();
}

void TUmsatzUebersichtFr::cmbDWChange(int)
{
    // Only the comparison span changes with the mode; FVon and FBis stay as they are.
    RefreshVJVonBis();
}

// --- Loading ------------------------------------------------------------------------------------

void TUmsatzUebersichtFr::LoadData()
{
    // Any load ends a half-finished choice of dates, so a to-date picked after it counts as a
    // single day.
    FIsVonSet = false;
    // The old rows go before the request is sent. The grid stays blank while waiting, and it
    // remains so if the call brings no result or an empty one.
    EmptyVT(VirtualTable1);
    gridData->SetRealRowCount();
    // The request is composed here, on the GUI thread; the worker gets copies.
    const TKarteiSelection sel = KarteiOptions::CurrentSelection();
    // The filter's type is the selected document type with its done states, its channels and
    // delivery types those of the shared filter.
    auto filter = std::make_shared<TKarteiFilterList>();
    // The filter is held by a shared pointer that the worker's function captures, so it outlives
    // this method and lasts until the call is done.
    filter->typenfilterlist = std::make_unique<TRObjArray<TKarteiTypenFilter>>();
    filter->typenfilterlist->Add(TKarteiTypenFilter::CreateFrom(sel.art, sel.erledigt));
    filter->verkaufkanal->AddRange(sel.vk);
    filter->lieferart->AddRange(sel.la);
    filter->isErledigtNeeded = true;
    const int level = FLevel, id = FID;
    const double von = DayNumber::FromDateTime(FVon), bis = DayNumber::FromDateTime(FBis),
                 vjvon = DayNumber::FromDateTime(FVJVon), vjbis = DayNumber::FromDateTime(FVJBis);
    // The number is raised per request and captured by value. If request 4 is followed by request
    // 5, the answer to 4 finds fload at 5 and is dropped.
    const quint64 load = ++fload;
    Call<MemTable>(
            [sel, filter, level, id, von, bis, vjvon, vjbis](int) {
                // The arrays are built inside the worker from the copied selection and live until
                // the server call, which gets plain pointers to them, has returned.
                const auto firma = TIntegerArray::CreateFrom(sel.firmen);
                const auto filiale = TIntegerArray::CreateFrom(sel.filialen);
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->Umsatzvergleich(
                        sel.art, level, id, firma.get(), filiale.get(), filter.get(), von, bis,
                        vjvon, vjbis);
            },
            [this, load](MemTable *res) {
                // A later request has been made meanwhile: its answer fills the grid, not this.
                if (!res || load != fload)
                    return;
                ShowResult(*res);
            },
            QStringLiteral("Umsatzvergleich"));
}

void TUmsatzUebersichtFr::ShowResult(MemTable &res)
{
    // Leaves before painting is switched off; a return after that point would leave the grid
    // frozen.
    if (res.IsEmpty())
        return;
    gridData->setUpdatesEnabled(false);
    res.First();
    // The placeholder fields exist only in this table, so their names are passed as the ones to
    // ignore.
    CopyRecordsWithIgnore(res, VirtualTable1, kAllRows, kFigures);
    VirtualTable1.First();
    gridData->SetRealRowCount();
    UpdateColumns();
    // Comes after UpdateColumns so that the fixed width of the name column is the one that
    // remains, leaving room for figures on a phone.
    if (!(NewLoginF && NewLoginF->IsTablet()))
        gridData->setColumnWidth(0, 100);
    gridData->setUpdatesEnabled(true);
}

void TUmsatzUebersichtFr::ResizeImageColumns()
{
    const QFontMetrics fm(gridData->font());
    // A cell holds three lines of text, and the extra 8 pixels leave room for the document
    // margins. With a line spacing of 16 this gives 56, unless the touch target is larger.
    gridData->verticalHeader()->setDefaultSectionSize(
            qMax(Style::Metrics().touchTarget, 3 * fm.lineSpacing() + 8));
    for (int c = 1; c <= kFigures.size(); ++c) {
        int width = fm.horizontalAdvance(gridData->Column(c).Name) + 16;
        for (int r = 0; r < VirtualTable1.RecordCount(); ++r) {
            const TCell cell = CellOf(r, kFigures[c - 1]);
            // The widest of caption and texts decides. The 12 extra pixels cover what paint takes
            // off: 4 beside the arrow, 2 at the right and 2 for each document margin. A text of 60
            // with an arrow of 20 gives 92, which leaves 62 for the text.
            for (const QString &t : {cell.jahr, cell.vj, cell.proz})
                width = qMax(width, fm.horizontalAdvance(t) + FImageWidth + 12);
        }
        gridData->setColumnWidth(c, width);
    }
}

// --- Cells --------------------------------------------------------------------------------------

QString TUmsatzUebersichtFr::ArrowFor(double proz)
{
    // The limits are tested from the top, so each includes its own value: 5 points up, 4.9 and 1
    // up right, 0 and -1 right, -5 down right and -5.1 down. The results must match the image
    // names exactly.
    if (proz >= 5)
        return QStringLiteral("arrow_up 64x64");
    if (proz >= 1)
        return QStringLiteral("arrow_up_right 64x64");
    if (proz >= -1)
        return QStringLiteral("arrow_right 64x64");
    if (proz >= -5)
        return QStringLiteral("arrow_down_right 64x64");
    return QStringLiteral("arrow_down 64x64");
}

QString TUmsatzUebersichtFr::ChangeColor(double proz)
{
    // No change counts as green. Colour and arrow use different limits, so -0.5 is red beside a
    // level arrow.
    return proz < 0 ? QStringLiteral("#FF0000") : QStringLiteral("#00AA00");
}

TUmsatzUebersichtFr::TCell TUmsatzUebersichtFr::CellOf(int row, const QString &figure) const
{
    TCell cell;
    // A row outside the table gives empty texts and an empty arrow name, which covers a repaint
    // while the table is being emptied or refilled.
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return cell;
    // Values are read by row and the current record is not moved, so painting does not disturb the
    // record that CellClick has chosen.
    const int r = VirtualTable1.RowAt(row);
    const MemField &jahr = VirtualTable1.FieldByName(figure + QStringLiteral("jahr"));
    const MemField &vj = VirtualTable1.FieldByName(figure + QStringLiteral("vj"));
    const MemField &proz = VirtualTable1.FieldByName(figure + QStringLiteral("proz"));
    // A value that does not convert to a number counts as 0 and so gets the green colour and the
    // level arrow.
    const double p = proz.VariantAt(r).toDouble();
    cell.jahr = jahr.DisplayTextAt(r);
    cell.vj = vj.DisplayTextAt(r);
    cell.proz = proz.DisplayTextAt(r);
    cell.color = ChangeColor(p);
    cell.arrow = ArrowFor(p);
    return cell;
}

void TUmsatzUebersichtFr::CellClick(int row, int col)
{
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return;
    // Record numbers start at 1 while grid rows start at 0. GoDown and LoadDataOfCurrentYear read
    // the current record, so this must precede them.
    VirtualTable1.SetRecNo(row + 1);
    if (col == 0) {
        // The row without a key is the total of the shown level, and a tap on it leads back up.
        // Rows with a key lead down into that group.
        if (VirtualTable1.FieldByName(QStringLiteral("keyvalue")).IsNull())
            GoUp();
        else
            GoDown();
        return;
    }
    if (col >= 1 && col <= kFigures.size())
        LoadDataOfCurrentYear(kFigures[col - 1]);
}

void TUmsatzUebersichtFr::GoDown()
{
    // Level 4 is the deepest; a tap on a group there changes nothing and starts no load.
    if (FLevel >= 4)
        return;
    const MemField &key = VirtualTable1.FieldByName(QStringLiteral("keyvalue"));
    bool ok = false;
    const int id = key.AsString().toInt(&ok);
    // A key that is not a whole number ends the step before any state has changed, so level and
    // path stay consistent.
    if (!ok)
        return;
    ++FLevel;
    FID = id;
    FGroupList << id;
    // Both lists grow together, so their length matches FLevel. The name has to be read before
    // LoadData, which empties the table. Tapping key 27 at level 1 leads to level 2 with FID 27
    // and 27 as the last entry of both paths.
    FGruppenList << TUmsatzGruppe{
            FLevel, id, VirtualTable1.FieldByName(QStringLiteral("name")).AsString().trimmed()};
    LoadData();
}

void TUmsatzUebersichtFr::GoUp()
{
    // From level 1 or 0 this ends at all groups with empty paths; at level 0 it amounts to a
    // reload.
    --FLevel;
    if (FLevel <= 0) {
        FLevel = 0;
        FID = 0;
        FGroupList.clear();
        FGruppenList.clear();
    } else {
        // Cuts both paths to the new level, and the last group left becomes the current one. From
        // level 2 with the path 12, 27 this gives level 1, the path 12 and FID 12.
        while (FGruppenList.size() > FLevel)
            FGruppenList.removeLast();
        while (FGroupList.size() > FLevel)
            FGroupList.removeLast();
        FID = FGruppenList.isEmpty() ? 0 : FGruppenList.last().id;
    }
    LoadData();
}

void TUmsatzUebersichtFr::LoadDataOfCurrentYear(const QString &AFieldName)
{
    const MemField &key = VirtualTable1.FieldByName(QStringLiteral("keyvalue"));
    int level = FLevel, id = FID;
    // A group's row addresses the level below, as GoDown would, but only in local copies: the
    // overview itself stays where it is. The total row addresses the level and group already
    // shown.
    if (!key.IsNull()) {
        level = FLevel + 1;
        id = key.AsString().toInt();
    }
    QString field = AFieldName;
    // These two figures open the detail on umsatz instead, and the text handed over is then the
    // umsatz value of the same row.
    if (field == QLatin1String("anzahl") || field == QLatin1String("durch"))
        field = QStringLiteral("umsatz");
    // Taken as text now and captured by value, so it does not depend on the table's current record
    // when the detail is set up.
    const QString umsatz = VirtualTable1.FieldByName(field + QStringLiteral("jahr")).DisplayText();
    // Not registered yet: the tap does nothing.
    Host().Open<IUmsatzDetailScreen>(
            kUmsatzDetailScreen, [self = QPointer<TUmsatzUebersichtFr>(this), level, id, field,
                                  umsatz](IUmsatzDetailScreen &detail) {
                // The guarded pointer covers the case that the overview is gone by the time the
                // detail is ready; the back handler below checks it again for the same reason.
                if (!self)
                    return;
                // The path lists are those of the overview and do not contain the tapped group,
                // which is given by level and id alone.
                detail.InitUmsatz(level, id, self->FVon, self->FBis, self->FVJVon, self->FVJBis,
                                  umsatz, field, self->FGroupList, self->FGruppenList);
                detail.SetOnBackClicked([self](const TUmsatzGruppen &gruppen) {
                    if (self)
                        self->BackFromDetail(gruppen);
                });
            });
}

void TUmsatzUebersichtFr::BackFromDetail(const TUmsatzGruppen &AGruppenList)
{
    FGruppenList = AGruppenList;
    // The detail returns only the groups, so the list of ids is rebuilt to match them. A path of
    // 12 at level 1 and 27 at level 2 gives FLevel 2 and FID 27; an empty path means all groups.
    FGroupList.clear();
    for (const TUmsatzGruppe &g : AGruppenList)
        FGroupList << g.id;
    FLevel = AGruppenList.isEmpty() ? 0 : AGruppenList.last().level;
    FID = AGruppenList.isEmpty() ? 0 : AGruppenList.last().id;
    LoadData();
    // Closing comes last because this method is called from the detail's own handler, and the path
    // passed in may belong to the detail.
    Host().CloseFree();
}

// --- Options
// --------------------------------------------------------------------------------------

void TUmsatzUebersichtFr::btnOptionenClick()
{
    OptionenShown(!FMVOptionen->IsOpen());
}

void TUmsatzUebersichtFr::OptionenShown(bool shown)
{
    IScreenHost &host = Host();
    // The filter is shared between screens and is created on first use, whichever screen needs it
    // first.
    if (!KarteiOptions::SharedFilter(host))
        KarteiOptions::InitKarteiOptions(host);
    TKarteiFilterOptionFr *filter = KarteiOptions::SharedFilter(host);
    // Remembered for the destructor. Closing the drawer leaves the filter inside it, so the
    // hand-back still has to happen when this screen is destroyed.
    fborrowed = filter;
    fgruppen = KarteiOptions::SharedGruppen(host);
    if (shown) {
        QWidget *content = FMVOptionen->Content();
        filter->setParent(content);
        content->layout()->addWidget(filter);
        filter->SetIsInGruppenOption(false);
        filter->SetIsBelegArtNeeded(true);
        // Set on each opening, because another screen using the same filter may have put its own
        // handler there.
        filter->SetOnFilterSet([self = QPointer<TUmsatzUebersichtFr>(this)](QObject *) {
            if (self)
                self->FilterSet();
        });
        // Changing a widget's parent hides it in Qt, so it has to be shown explicitly.
        filter->show();
        FMVOptionen->Open();
    } else {
        // The document type choice was switched on for this screen only and is taken back, since
        // the same filter object serves others.
        filter->SetIsBelegArtNeeded(false);
        FMVOptionen->Close();
    }
}

void TUmsatzUebersichtFr::FilterSet()
{
    // LoadData reads the shared selection afresh, so the new filter takes effect without being
    // passed along. Level and period are kept.
    OptionenShown(false);
    LoadData();
}
