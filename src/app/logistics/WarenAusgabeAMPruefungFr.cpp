/*
 * Counts EAN scans against the goods-issue lines held in VirtualTable1, which the scan logic, the
 * grid painting and the OK test all share. Init must fill that table before a scan can count.
 * Typed and camera-scanned codes both pass through edtEAN into EANInput, whose lookup answer
 * updates the table and repaints the grid. OKClick hands over to the finished handler only once
 * the table is complete. Column widths and captions are recomputed together whenever the grid's
 * viewport changes size.
 */
#include "app/logistics/WarenAusgabeAMPruefungFr.h"

#include "api/ClientModule2.h"
#include "api/InventurMethodsDMClient.h"
#include "app/logistics/LogisticsStyle.h"
#include "app/logistics/WarenAusgabeRules.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/ThreadDM.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The answer of the EAN lookup.
struct TEanObj
{
    bool found = false;
    int artnr = 0;
};

constexpr int kStatusCol = 0;

// Any status other than 1 or 2, including 0 for a line not yet scanned, falls through to the red
// picture.
const char *StatusPicture(int status)
{
    switch (status) {
    case 1:
        return "point_yellow 64x64";
    case 2:
        return "point_green 64x64";
    default:
        return "point_red 64x64";
    }
}

} // namespace

TWarenAusgabeAMPruefungFr::TWarenAusgabeAMPruefungFr(QWidget *owner)
    : TVelkoraFr(owner)
    , VirtualTable1(QStringLiteral("VirtualTable1"))
{
    // The grid is bound to this table further down, so the table's fields are defined first.
    WarenAusgabeRules::DefineCheckTable(VirtualTable1);

    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);

    auto *input = new QHBoxLayout;
    edtEAN = new QLineEdit(this);
    edtEAN->setMinimumHeight(Style::Metrics().touchTarget);
    edtEAN->setPlaceholderText(QStringLiteral("EAN"));
    btnScan = new QPushButton(QStringLiteral("Scan"), this);
    btnScan->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    input->addWidget(edtEAN, 1);
    input->addWidget(btnScan);
    layout->addLayout(input);

    Grid = new TZOQFGrid(this);
    Grid->SetAutoSizeCols(false);
    Grid->SetAutoSizeRaws(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setFocusPolicy(Qt::NoFocus);
    Grid->SetDataSource(&VirtualTable1);
    SetCaptions(false);
    Grid->verticalHeader()->setDefaultSectionSize(Style::Metrics().touchTarget);
    // The status column shows its picture instead of the number.
    Grid->OnGetCellLayout = [](int col, int row, TCellLayout &cell) {
        // Grid row 0 is the title row, which must keep its visible text.
        if (col == kStatusCol && row > 0)
            cell.textColor = Qt::transparent;
    };
    // Grid rows count from 1 and table records from 0 here, so grid row 3 reads RowAt(2). The
    // value is read by row without SetRecNo, so painting does not move the table's current record.
    Grid->OnCellBeforeDraw = [this](QPainter *painter, const QRectF &rect, int col, int row) {
        if (col != kStatusCol || row < 1 || row > VirtualTable1.RecordCount() || !SourcesDM)
            return;
        const MemField &status = VirtualTable1.FieldByName(QStringLiteral("status"));
        const int value = status.Column().IntegerAt(VirtualTable1.RowAt(row - 1));
        painter->drawPixmap(rect.toRect(),
                            SourcesDM->GetSourceBitmap(QLatin1String(StatusPicture(value))));
    };
    // Installed only after Grid exists, because eventFilter compares the watched object with
    // Grid->viewport().
    Grid->viewport()->installEventFilter(this);
    layout->addWidget(Grid, 1);

    auto *buttons = new QHBoxLayout;
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton *b : {btnAbbrechen, btnOK}) {
        b->setMinimumHeight(Style::Metrics().touchTarget);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TWarenAusgabeAMPruefungFr::OKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TWarenAusgabeAMPruefungFr::AbbrechenClick);
    connect(btnScan, &QPushButton::clicked, this, &TWarenAusgabeAMPruefungFr::ScanClick);
    // The guarded pointer turns the call into a no-op if the screen has been destroyed before it
    // runs.
    connect(edtEAN, &QLineEdit::returnPressed, this, [this] {
        QPointer<TWarenAusgabeAMPruefungFr> self(this);
        ThreadDM->XCall(this, [self] {
            if (self)
                self->EANInput();
        });
    });
}

// The table is filled first because the row count and the widths that follow are meant for the new
// contents.
void TWarenAusgabeAMPruefungFr::Init(MemTable &ADS)
{
    WarenAusgabeRules::FillCheckTable(VirtualTable1, ADS);
    Grid->SetRealRowCount();
    SetColumnWidths();
    edtEAN->setFocus();
}

// The order of the columns is fixed by position: kStatusCol expects the status at 0, and
// SetColumnWidths addresses the article as 1 and the amounts as 2 and 3. Reordering them here
// means changing those places too.
void TWarenAusgabeAMPruefungFr::SetCaptions(bool broken)
{
    fBrokenCaptions = broken;
    // Broken in two, the amounts' titles fit the narrow columns of a phone.
    Grid->SetColumns({{QStringLiteral("status"), QStringLiteral("Status")},
                      {QStringLiteral("artbez"), QStringLiteral("Artikel")},
                      {QStringLiteral("sollmenge"),
                       broken ? QStringLiteral("Ausgabe-\nmenge") : QStringLiteral("Ausgabemenge")},
                      {QStringLiteral("menge"),
                       broken ? QStringLiteral("Prüf-\nmenge") : QStringLiteral("Prüfmenge")}});
}

void TWarenAusgabeAMPruefungFr::SetColumnWidths()
{
    // The article column takes what the other three leave.
    const QFontMetrics header = Grid->horizontalHeader()->fontMetrics();
    const int status = std::max(Style::Metrics().touchTarget + Style::Metrics().spacing,
                                header.horizontalAdvance(QStringLiteral("Status"))
                                        + 2 * Style::Metrics().spacing);
    const int width = Grid->viewport()->width();
    const int pad = Style::Metrics().spacing; // a title's room on either side
    const int whole = header.horizontalAdvance(QStringLiteral("Ausgabemenge")) + 2 * pad;
    // On a phone the two amounts give up width to the article before the grid scrolls sideways,
    // down to their titles broken in two.
    const int broken = header.horizontalAdvance(QStringLiteral("Ausgabe-")) + 2 * pad;
    // With whole 120, broken 70, touch target 48 and status 56, a width of 800 gives min(120, 186)
    // = 120 and whole titles. A width of 360 gives min(120, 76) = 76, still above 70, so the
    // titles are broken.
    const int amount = std::max(
            {std::min(whole, (width - status) / 4), broken, Style::Metrics().touchTarget});
    // Captions are set again only when the form changes, and before the widths, so the widths
    // below apply to the final set of columns.
    if ((amount < whole) != fBrokenCaptions)
        SetCaptions(amount < whole);
    Grid->setColumnWidth(0, status);
    Grid->setColumnWidth(2, amount);
    Grid->setColumnWidth(3, amount);
    const int rest = width - status - 2 * amount;
    // The article never gets less than two touch targets. With the numbers above and a width of
    // 280, the amounts stop at 70 and leave 84, which is raised to 96; the columns then add up to
    // 292 and the grid scrolls sideways.
    Grid->setColumnWidth(1, std::max(rest, 2 * Style::Metrics().touchTarget));
}

bool TWarenAusgabeAMPruefungFr::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's own width is known only once its viewport has its size.
    if (watched == Grid->viewport() && event->type() == QEvent::Resize)
        SetColumnWidths();
    // The resize is only observed; the base class still decides whether the event is consumed.
    return TVelkoraFr::eventFilter(watched, event);
}

void TWarenAusgabeAMPruefungFr::EANInput()
{
    const QString ean = edtEAN->text();
    if (ean.isEmpty())
        return;
    // Cleared before the lookup starts, so the next code does not get appended to this one. The
    // work uses its own copy of the text.
    edtEAN->clear();
    QPointer<TWarenAusgabeAMPruefungFr> self(this);
    Call<TEanObj>(
            [ean](int) {
                auto res = std::make_unique<TEanObj>();
                // SearchEAN needs both variables as arguments, but the check uses only its return
                // value and the article number.
                bool sernrrequired = false;
                QString found;
                res->found = ClientModule2->GetInventurMethodsDMClient()->SearchEAN(
                        ean, res->artnr, sernrrequired, found);
                return res;
            },
            [self](TEanObj *res) {
                // The answer may arrive after the screen has closed, in which case nothing is
                // counted.
                if (!self || !res)
                    return;
                if (!res->found) {
                    Questions().ShowMessage(QStringLiteral("Falsche EAN"), QStringLiteral("Info"));
                } else if (WarenAusgabeRules::CountScan(self->VirtualTable1, res->artnr)) {
                    // A repaint is enough for the new colour, because the status picture is chosen
                    // from the table at drawing time.
                    self->Grid->viewport()->update();
                    self->SetColumnWidths();
                }
                self->edtEAN->clearFocus();
            },
            QStringLiteral("TWarenAusgabeAMPruefungFr SearchEAN"));
}

void TWarenAusgabeAMPruefungFr::OKClick()
{
    if (!WarenAusgabeRules::AllChecked(VirtualTable1)) {
        Questions().ShowMessage(QStringLiteral("Sie müssen erst alle EANs erfolgreich scannen."),
                                QStringLiteral("Info"));
        return;
    }
    // The frame does not close itself: the goods-issue screen closes it from this handler, so no
    // member should be used after the call.
    if (FOnFinished)
        FOnFinished(this);
}

// FOnFinished is not called, so the goods-issue screen does not go on to the completion dialog.
void TWarenAusgabeAMPruefungFr::AbbrechenClick()
{
    Host().CloseFree();
}

void TWarenAusgabeAMPruefungFr::ScanClick()
{
    QPointer<TWarenAusgabeAMPruefungFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
        auto *scanner = qobject_cast<TBarcodeScanFr *>(screen);
        if (!scanner)
            return;
        // Set before Init so that no code can be found while the handler is still missing. The
        // scanner closes first, even if the check screen is gone, and the code then takes the same
        // path as typed input.
        scanner->OnBarcodeFound = [self](const QString &code) {
            TServicesFr::Host().CloseFree();
            if (!self)
                return;
            self->edtEAN->setText(code);
            self->EANInput();
        };
        scanner->Init();
    });
}
