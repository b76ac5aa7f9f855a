/*
 * Shows the delivery articles that the server returns for a set of article numbers and the current
 * branch. Init sends the request and, once the answer arrives, rebuilds the list with one row per
 * record, ticking the rows whose article is already in the package. A tick is passed on to the
 * handler set through SetOnCheckChanged, and a tap on a row's accessory opens the article detail
 * screen. The frame itself changes no package; it just displays and reports.
 */
#include "app/appointments/LieferungenFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "doors/articlecard/ArtikelCard.h"
#include "gui/blocks/lists/CustomListItemFr.h"
#include "gui/framework/ScreenHost.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

TLieferungenFr::TLieferungenFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("LieferungenFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    lbItems = new QListWidget(this);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    lbItems->setSelectionMode(QAbstractItemView::NoSelection);
    box->addWidget(lbItems);
}

void TLieferungenFr::Init(const std::vector<int> &artnrs, const QMap<int, double> &paketMengen)
{
    const int generation = ++fgeneration;
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    Call<MemTable>(
            [artnrs, filiale](int) {
                // The array is owned here until the server call has returned; the call itself gets
                // a plain pointer.
                const std::unique_ptr<TIntegerArray> arr = TIntegerArray::CreateFrom(artnrs);
                return ClientModule2->GetArtikelMethodsDMClient()->Lieferungen(arr.get(), filiale);
            },
            [this, generation, paketMengen](MemTable *t) {
                // Two quick calls of Init give generations 1 and 2; when answer 1 arrives,
                // fgeneration is already 2 and the rows are left for answer 2. Leaving before
                // updates are switched off also keeps the list from staying frozen.
                if (generation != fgeneration || !t)
                    return;
                lbItems->setUpdatesEnabled(false);
                lbItems->clear();
                // The row widgets go away with their list items, so the pointers to them have to
                // be dropped in the same step.
                FArtFrameList.clear();
                const auto text = [t](const char *field) {
                    const MemField *f = t->FindField(QString::fromLatin1(field));
                    return f && !f->IsNull() ? f->AsString() : QString();
                };
                for (t->First(); !t->Eof(); t->Next()) {
                    auto *item = new QListWidgetItem(lbItems);
                    item->setFlags(Qt::ItemIsEnabled);
                    item->setSizeHint(QSize(0, TCustomListItemFr::kRowHeight));
                    auto *row = new TCustomListItemFr(lbItems);
                    row->ID = t->FieldByName(QStringLiteral("artnr")).AsInteger();
                    row->SetNameText(text("fabrikat") + QLatin1Char(' ') + text("artbez"));
                    row->SetDetailText(text("gruppenbez"));
                    row->SetInfo2Text(QStringLiteral("VB ") + text("verfbestand"));
                    const double preis = t->FieldByName(QStringLiteral("plwbrutto")).AsFloat();
                    row->SetInfo1Text(MoneyStr(preis));
                    row->SetFrameData(QStringLiteral("preisk"), preis);
                    row->Icon()->hide();
                    // Quantities are looked up by article number: with {4711: 2.0} row 4711 shows
                    // 2 and is ticked. This happens before OnCheckChanged is assigned, so
                    // refilling the list reports no change.
                    const auto menge = paketMengen.constFind(row->ID);
                    if (menge != paketMengen.constEnd()) {
                        row->SetValue(*menge);
                        row->SetCheckedSilently(true);
                    }
                    QPointer<TLieferungenFr> self(this);
                    row->OnAccessoryClicked = [self](int artnr) {
                        if (self)
                            self->Host().Open<IArtikelDetailScreen>(
                                    kArtikelDetailScreen, [artnr](IArtikelDetailScreen &card) {
                                        card.LoadArtikel(artnr);
                                    });
                    };
                    // The handler is looked up at the moment of the tick, so one set after the
                    // list was filled is used as well.
                    row->OnCheckChanged = [self](TCustomListItemFr *aitem) {
                        if (self && self->fOnCheckChanged)
                            self->fOnCheckChanged(aitem);
                    };
                    lbItems->setItemWidget(item, row);
                    FArtFrameList << row;
                }
                lbItems->setUpdatesEnabled(true);
            },
            QStringLiteral("Lieferungen"));
}
