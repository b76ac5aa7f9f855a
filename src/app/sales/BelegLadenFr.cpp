/*
 * Finds a sales document by its number and reports the chosen one with the document kind it is to
 * be taken over as. The number is typed, scanned or picked in the search screen, and each way ends
 * in BelegLaden, which fills the list from the server. A chosen row then passes through a
 * confirmation, the popover with the document kinds and finally OnBelegSelected. fselected carries
 * the row through these steps and is checked again at each one, since a new search empties the
 * list.
 */
#include "app/sales/BelegLadenFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/sales/BelegartSelFr.h"
#include "app/sales/RechSucheFr.h"
#include "doors/sales/SalesDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/VelkoraConst.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr int kBelegartPopoverSize = 350;

} // namespace

TBelegLadenFr::TBelegLadenFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("BelegLadenFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto *Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(8, 4, 8, 4);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(QStringLiteral("Belegnummer"));
    Edit1->setInputMethodHints(Qt::ImhPreferNumbers);
    Edit1->setMinimumHeight(Style::Metrics().touchTarget);
    btnSearchBeleg = new QPushButton(QStringLiteral("Suche"), Panel1);
    btnSearchBeleg->setObjectName(QStringLiteral("btnSearchBeleg"));
    BBarcode = new QPushButton(QStringLiteral("Scan"), Panel1);
    BBarcode->setObjectName(QStringLiteral("BBarcode"));
    for (QPushButton *b : {btnSearchBeleg, BBarcode})
        b->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    top->addWidget(Edit1, 1);
    top->addWidget(btnSearchBeleg);
    top->addWidget(BBarcode);
    box->addWidget(Panel1);
    MListView1 = new TMListView(this);
    MListView1->setObjectName(QStringLiteral("MListView1"));
    TRechSucheFr::SetRowAppearance(MListView1);
    box->addWidget(MListView1, 1);

    // The popover is a child of the screen but in no layout, so it floats above the list and
    // PlacePopover has to give it its geometry.
    mvBelegart = new QFrame(this);
    mvBelegart->setObjectName(QStringLiteral("mvBelegart"));
    mvBelegart->setFrameShape(QFrame::StyledPanel);
    mvBelegart->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(mvBelegart);
    column->setContentsMargins(4, 4, 4, 4);
    FBelegartSelFr = new TBelegartSelFr(mvBelegart);
    column->addWidget(FBelegartSelFr, 1);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), mvBelegart);
    cancel->setObjectName(QStringLiteral("btnBelegartCancel"));
    cancel->setMinimumHeight(Style::Metrics().touchTarget);
    column->addWidget(cancel);
    mvBelegart->hide();
    connect(cancel, &QPushButton::clicked, mvBelegart, &QWidget::hide);
    FBelegartSelFr->SetOnSelectedItem(
            [this](TVerkaufTyp typ, const QString &) { BelegartSelected(typ); });
    FBelegartSelFr->Init();

    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BelegLaden(); });
    connect(MListView1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ItemClick(index.row()); });
    connect(BBarcode, &QPushButton::clicked, this, [this] {
        // The scan and search screens can outlive this one, so their callbacks hold a guarded
        // pointer instead of this.
        QPointer<TBelegLadenFr> self(this);
        Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
            auto *scan = qobject_cast<TBarcodeScanFr *>(screen);
            if (!scan)
                return;
            scan->OnBarcodeFound = [self](const QString &code) {
                if (self)
                    self->BarcodeFound(code);
            };
            scan->Init();
        });
    });
    connect(btnSearchBeleg, &QPushButton::clicked, this, [this] {
        QPointer<TBelegLadenFr> self(this);
        Host().Open<IRechSuche>(kRechSucheScreen, [self](IRechSuche &search) {
            search.SetOnSelectedItem([self](QObject *, int rechnr) {
                if (self)
                    self->BelegSelected(rechnr);
            });
            search.Init();
        });
    });
}

void TBelegLadenFr::Init()
{
    Edit1->setFocus();
}

// Empties the field and the list before the number is checked, so an invalid entry also leaves no
// old rows behind. ACallback runs after the rows are filled in; it is not called for an invalid
// number or for an answer overtaken by a newer search.
void TBelegLadenFr::BelegLaden(TFindBelegCallback ACallback)
{
    const QString text = Edit1->text().trimmed();
    Edit1->clear();
    Edit1->clearFocus();
    MListView1->ClearItems();
    // The old index would otherwise point into the rows of the next result.
    fselected = -1;
    bool ok = false;
    const int rechnr = text.toInt(&ok);
    if (!ok) {
        Questions().ShowMessage(QStringLiteral("Bitte geben Sie eine gültige Rechnungsnummer ein!"),
                                QStringLiteral("Info"));
        return;
    }
    // Numbers the searches so that a slow answer to an earlier one cannot overwrite the rows of a
    // later one.
    const quint64 load = ++fload;
    QPointer<TBelegLadenFr> self(this);
    Call<MemTable>(
            [rechnr](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->BelegSuche(rechnr);
            },
            [self, load, ACallback](MemTable *rows) {
                if (!self || load != self->fload)
                    return;
                if (rows && rows->Active())
                    TRechSucheFr::FillListView(self->MListView1, *rows);
                // Runs even when nothing was found, so the callback has to look at the row count
                // itself.
                if (ACallback)
                    ACallback();
            },
            QStringLiteral("searchbelege"));
}

// Puts the code through the same path as a typed number, so a code that is not a whole number ends
// in the same message.
void TBelegLadenFr::BarcodeFound(const QString &barcode)
{
    // The scan screen stays open until its code is taken.
    if (Host().CurrentFrame() && qobject_cast<TBarcodeScanFr *>(Host().CurrentFrame()))
        Host().CloseFree();
    Edit1->setText(barcode);
    BelegLaden();
}

// Closes the search screen first, so that the confirmation for the found document appears over
// this one.
void TBelegLadenFr::BelegSelected(int rechnr)
{
    Edit1->setText(QString::number(rechnr));
    Host().CloseFree();
    QPointer<TBelegLadenFr> self(this);
    BelegLaden([self] {
        // The search answers later, so the first row is selected and offered for confirmation from
        // the callback; with no rows nothing is asked.
        if (self && self->MListView1->ItemCount() > 0) {
            self->MListView1->setCurrentIndex(self->MListView1->model()->index(0, 0));
            self->ItemClick(0);
        }
    });
}

// Remembers the row before asking, because the answer to the question carries just yes or no.
void TBelegLadenFr::ItemClick(int index)
{
    if (index < 0 || index >= MListView1->ItemCount())
        return;
    fselected = index;
    QPointer<TBelegLadenFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Beleg übernehmen?"), [self](bool yes) {
        if (self)
            self->SelectBelegArt(yes);
    });
}

void TBelegLadenFr::SelectBelegArt(bool yes)
{
    // The index is tested again because the list can have been emptied or refilled while the
    // question was open.
    if (!yes || fselected < 0 || fselected >= MListView1->ItemCount())
        return;
    const QString art = MListView1->ItemData(fselected, QStringLiteral("art")).toString();
    // An empty kind is passed on as a null character, since at(0) must not be called on an empty
    // string.
    const TVerkaufTyp typ
            = VelkoraConst::VerkaufTypShort2VerkaufTyp(art.isEmpty() ? QChar() : art.at(0));
    FBelegartSelFr->InitWithVerkauftyp(typ);
    // Placed before it is shown, because resizeEvent leaves a hidden popover where it is.
    PlacePopover();
    mvBelegart->show();
    mvBelegart->raise();
}

// The popover closes even when there is no handler or the row is gone; the kind reported is the
// one picked in it, which may differ from the document's own.
void TBelegLadenFr::BelegartSelected(TVerkaufTyp typ)
{
    mvBelegart->hide();
    if (!OnBelegSelected || fselected < 0 || fselected >= MListView1->ItemCount())
        return;
    OnBelegSelected(MListView1->ItemData(fselected, QStringLiteral("nr")).toInt(), typ);
}

// Centres the popover with at least 8 pixels free on each side: a width of 320 gives 304 starting
// at 8, and a width of 1000 gives the full 350 starting at 325.
void TBelegLadenFr::PlacePopover()
{
    const int w = std::min(width() - 16, kBelegartPopoverSize);
    const int h = std::min(height() - 16, kBelegartPopoverSize);
    mvBelegart->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void TBelegLadenFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    if (mvBelegart->isVisible())
        PlacePopover();
}
