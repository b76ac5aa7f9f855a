/*
 * Lists the storage places the server offers for picking, one tappable info item per place. Init
 * empties the list and starts the request; its first function copies the rows into plain structs,
 * and its second builds the item widgets from them. The handler given to SetOnItemClicked is
 * looked up at the tap, not when the items are built.
 */
#include "app/logistics/AvailableLagerplaetzeFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikInfoItems.h"
#include "platform/MemTable.h"

#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// One place as the server lists it.
struct TPlatz
{
    int behaelter = 0;
    int artnr = 0;
    int lagerplatznr = 0;
    double bestand = 0;
    QString platz, lkbez, artbez, fabrikat, gruppe, ean, lbbarcode;
    QVariant symbol;
};

// The answer of one request, passed as a single object from the function that reads the table to
// the one that builds the items.
struct TPlaetze
{
    std::vector<TPlatz> rows;
};

// Fixed row height in pixels, used for each item's size hint.
constexpr int kItemHeight = 220;

} // namespace

TAvailableLagerplaetzeFr::TAvailableLagerplaetzeFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lbMain = new QListWidget(this);
    lbMain->setObjectName(QStringLiteral("lbMain"));
    lbMain->setFrameShape(QFrame::NoFrame);
    lbMain->setAttribute(Qt::WA_TranslucentBackground);
    lbMain->viewport()->setAutoFillBackground(false);
    lbMain->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Taps are handled by the item widgets, so the list itself marks nothing.
    lbMain->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(lbMain);
}

void TAvailableLagerplaetzeFr::Init()
{
    // Emptied before the request, so old places cannot be tapped while the answer is under way.
    lbMain->clear();
    QPointer<TAvailableLagerplaetzeFr> self(this);
    Call<TPlaetze>(
            [](int) {
                auto res = std::make_unique<TPlaetze>();
                auto table
                        = ClientModule2->GetLogistikMethodsDMClient()->AvailableKommLagerplaetze();
                // An answer without rows skips the loop and gives an empty result, which leaves
                // the list empty.
                for (table->First(); !table->Eof(); table->Next()) {
                    TPlatz p;
                    p.behaelter
                            = table->FieldByName(QStringLiteral("lagerbehaelternr")).AsInteger();
                    p.artnr = table->FieldByName(QStringLiteral("artnr")).AsInteger();
                    p.lagerplatznr = table->FieldByName(QStringLiteral("lagerplatznr")).AsInteger();
                    p.bestand = table->FieldByName(QStringLiteral("bestand")).AsFloat();
                    p.platz = table->FieldByName(QStringLiteral("aktplatzbez")).AsString();
                    p.lkbez = table->FieldByName(QStringLiteral("lkbez")).AsString();
                    p.artbez = table->FieldByName(QStringLiteral("artbez")).AsString();
                    p.fabrikat = table->FieldByName(QStringLiteral("fabrikat")).AsString();
                    p.gruppe = table->FieldByName(QStringLiteral("gruppenbez")).AsString();
                    p.ean = table->FieldByName(QStringLiteral("ean")).AsString();
                    p.lbbarcode = table->FieldByName(QStringLiteral("lbbarcode")).AsString();
                    p.symbol = table->FieldByName(QStringLiteral("symbol")).AsVariant();
                    res->rows.push_back(std::move(p));
                }
                return res;
            },
            [self](TPlaetze *res) {
                // The screen may have been closed before the answer came; the QPointer is null
                // then.
                if (!self)
                    return;
                for (const TPlatz &p : res->rows) {
                    // Made without a parent: setItemWidget below hands it to the list, which
                    // deletes it with its item.
                    auto *frame = new TLogistikInfoItem2Fr;
                    // The list's handler is read at tap time, so one set after Init still
                    // reaches items made before.
                    frame->SetOnItemClicked([self](QObject *sender) {
                        if (self && self->fOnItemClick)
                            self->fOnItemClick(sender);
                    });
                    frame->BehaelterNr = p.behaelter;
                    // A place chosen here is taken at once by picking: moving its stock
                    // elsewhere first has no place in this list. Init may show the block-storage
                    // button again; the list gives it no handler, so it does nothing.
                    frame->SetSofortUmlagerungAvailable(false);
                    frame->Init(p.behaelter, p.artnr, p.lagerplatznr, p.bestand, p.platz, p.lkbez,
                                p.artbez, p.fabrikat, p.gruppe, p.ean, p.lbbarcode, QString(),
                                p.symbol, TLagerplatzSperrStatus::lpssDauerhaft,
                                TSerNrPflicht::snpKeine);
                    // Written after Init so that this text is the one that stays: place and
                    // barcode without a space between, for example A12(4711).
                    frame->txtBez->setText(p.platz + QLatin1Char('(') + p.lbbarcode
                                           + QLatin1Char(')'));
                    auto *item = new QListWidgetItem(self->lbMain);
                    // The width can be 0 because a top-to-bottom list stretches its rows to the
                    // viewport; the height is what counts.
                    item->setSizeHint(QSize(0, kItemHeight));
                    self->lbMain->setItemWidget(item, frame);
                }
            },
            QStringLiteral("TAvailableLagerplaetzeFr AvailableKommLagerplaetze"));
}
