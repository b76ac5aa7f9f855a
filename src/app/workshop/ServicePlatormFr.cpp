/*
 * Asks the server for a device's platform entries, lists them in a grid and opens the tapped
 * entry's link in the web page below. Init starts the request and its answer is copied into
 * VirtualTable1, from which ReloadGrid draws either every entry or just the first. EntryTapped and
 * CollapseClicked work on that same copy without asking the server again. Grid rows and table
 * records keep the same order, and both tap handling and drawing depend on it. fglyph holds which
 * of the two views is on and has to change together with the button's text.
 */
#include "app/workshop/ServicePlatormFr.h"

#include "api/ClientModule2.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/ServicePlatformLinks.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Field and caption of each grid column, from left to right. The constructor and ReloadGrid both
// take the column count from here, so a new pair is enough to add a column.
const struct
{
    const char *field;
    const char *header;
} kColumns[] = {{"Hauptknoten", "Merkmal"}, {"Bezeichnung", "Bezeichnung"}, {"DataTyp", "Typ"},
                {"Ranking", "Ranking"},     {"Notenr", "Bewertungs-Nr"},    {"Note", "Bewertung"}};

// A field that is absent from the answer reads like a null one, as empty text.
QString EntryText(const MemTable &t, const char *field)
{
    const MemField *f = t.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

TServicePlatormFr::TServicePlatormFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("ServicePlatormFr"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rctData = new QWidget(this);
    rctData->setObjectName(QStringLiteral("rctData"));
    auto *top = new QHBoxLayout(rctData);
    top->setContentsMargins(0, 0, 0, 0);
    rctCollapse = new QPushButton(rctData);
    rctCollapse->setObjectName(QStringLiteral("rctCollapse"));
    rctCollapse->setFixedWidth(Style::Metrics().touchTarget);
    rctCollapse->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    rctCollapse->hide();
    connect(rctCollapse, &QPushButton::clicked, this, &TServicePlatormFr::CollapseClicked);
    top->addWidget(rctCollapse);
    gridData = new QTableWidget(0, int(std::size(kColumns)), rctData);
    gridData->setObjectName(QStringLiteral("gridData"));
    QStringList headers;
    for (const auto &c : kColumns)
        headers << QString::fromUtf8(c.header);
    gridData->setHorizontalHeaderLabels(headers);
    gridData->verticalHeader()->hide();
    gridData->verticalHeader()->setDefaultSectionSize(kRowHeight);
    gridData->horizontalHeader()->setFixedHeight(kRowHeight);
    gridData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridData->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridData->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(gridData, &QTableWidget::cellClicked, this, [this](int row, int) { EntryTapped(row); });
    top->addWidget(gridData, 1);
    rctData->setFixedHeight(kRowHeight * 2);
    column->addWidget(rctData);
    // CreateRegisteredFrame sets page when it can supply the web page. Without one, the stretch
    // keeps the grid at the top, and EntryTapped checks WebpageFr1 before using it.
    TServicesFr *page = nullptr;
    WebpageFr1 = CreateRegisteredFrame(kWebpageScreen, this, page);
    if (page)
        column->addWidget(page, 1);
    else
        column->addStretch(1);
    rctCollapse->setText(QStringLiteral("▴"));
}

TServicePlatormFr::~TServicePlatormFr() = default;

void TServicePlatormFr::Init(int artnr, const QString &fabrikat)
{
    // A later Init wins: the answer of an earlier one that arrives after it is dropped.
    const int seq = ++fseq;
    VirtualTable1.Close();
    VirtualTable1.ClearFields();
    gridData->setRowCount(0);
    // The request holds its own copies of artnr and fabrikat, so it does not depend on the
    // caller's string.
    Call<MemTable>(
            [artnr, fabrikat](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->ServicePlatform(artnr,
                                                                                     fabrikat);
            },
            [this, seq](MemTable *rows) {
                // An empty answer leaves the grid as Init cleared it.
                if (seq != fseq || !rows || rows->IsEmpty())
                    return;
                VirtualTable1.CopyFrom(*rows);
                fglyph = kGlyphAll;
                rctCollapse->setText(QStringLiteral("▴"));
                ReloadGrid(true);
                rctCollapse->setVisible(VirtualTable1.RecordCount() > 1);
            },
            QString());
}

void TServicePlatormFr::ReloadGrid(bool showAll)
{
    // After Init has closed the table it is not active, which counts as no entries.
    const int count = VirtualTable1.Active() ? VirtualTable1.RecordCount() : 0;
    const int shown = showAll ? count : qMin(count, 1);
    gridData->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        // Record numbers start at 1, grid rows at 0.
        VirtualTable1.SetRecNo(r + 1);
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            gridData->setItem(r, c,
                              new QTableWidgetItem(EntryText(VirtualTable1, kColumns[c].field)));
    }
    gridData->resizeColumnsToContents();
    // The header row and the shown entries, plus one row of room; never more than half of the
    // form, so the page keeps its place.
    const int formHeight = NewLoginF ? NewLoginF->RealHeight() : window()->height();
    // Three entries need (3 + 2) * 32 = 160 pixels. Twenty would need 704, which a form 800 high
    // cuts to 400; the grid then scrolls.
    rctData->setFixedHeight(qMin((shown + 2) * kRowHeight, formHeight / 2));
}

void TServicePlatormFr::EntryTapped(int row)
{
    // The grid may be tapped while no rows are loaded, so the row is checked against the table
    // itself.
    if (!VirtualTable1.Active() || row < 0 || row >= VirtualTable1.RecordCount())
        return;
    VirtualTable1.SetRecNo(row + 1);
    // With no link the page keeps what it showed before, while the grid still collapses below.
    fshownLink = ServicePlatformLinks::Link(
            ServicePlatformLinks::Platform(), EntryText(VirtualTable1, "DataTyp"),
            EntryText(VirtualTable1, "Token"), EntryText(VirtualTable1, "Baumnr"),
            EntryText(VirtualTable1, "Url"));
    // The link carries the platform's token: it goes to the page only, never into a log.
    if (!fshownLink.isEmpty() && WebpageFr1)
        WebpageFr1->Init(fshownLink);
    fglyph = kGlyphFirst;
    rctCollapse->setText(QStringLiteral("▾"));
    ReloadGrid(false);
}

void TServicePlatormFr::CollapseClicked()
{
    // fglyph names the view shown now, so the click switches to the other one.
    const bool showAll = fglyph == kGlyphFirst;
    fglyph = showAll ? kGlyphAll : kGlyphFirst;
    rctCollapse->setText(showAll ? QStringLiteral("▴") : QStringLiteral("▾"));
    ReloadGrid(showAll);
}
