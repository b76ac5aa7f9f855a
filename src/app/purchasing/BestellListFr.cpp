/*
 * Lists open purchase orders as check items and turns the checked ones into TBestellungItem
 * records. Init clears the list and starts a load; its answer stores each order twice in the item
 * data, as raw values under keys with a leading underscore and as captioned text under other keys.
 * ItemAt builds the records from the raw values, while DrawItem paints the texts. The check mark
 * is item data too, so clicks, painting and selection share one state. Handlers for the loaded and
 * failed events should be set before Init.
 */
#include "app/purchasing/BestellListFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/PurchasingStyle.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Day 0 stands for "no date" and gives an empty text, so the caption is then drawn alone.
QString OrderDateText(double day)
{
    return day == 0 ? QString() : QLocale().toString(DayNumber::ToDate(day), QLocale::ShortFormat);
}

// Up to 15 significant digits without padding zeros, with the locale's separators: 12.50 reads
// "12,5" in a German locale.
QString Number(double value)
{
    return QLocale().toString(value, 'g', 15);
}

} // namespace

TBestellListFr::TBestellListFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lvBestellung = new TMListView(this);
    lvBestellung->SetItemHeight(PurchasingStyle::kBestellItemHeight);
    lvBestellung->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool s) {
        DrawItem(p, r, i, s);
    };
    layout->addWidget(lvBestellung);
    connect(lvBestellung, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { lvBestellungItemClick(index.row()); });
}

TBestellListFr::~TBestellListFr() = default;

// Starts a load and returns before the list is filled. The rows arrive in the second function
// below, a failure in the third.
void TBestellListFr::Init(int aArtNr, int filiale, const QVariant &aLieferantNr)
{
    // A new list starts without a supplier to hold to; the first order checked sets it again.
    fLiefNR = QVariant();
    fArtNr = aArtNr;
    lvBestellung->ClearItems();
    // Each load takes its own number. If a second Init raises the counter from 1 to 2, the answer
    // carrying 1 no longer matches and cannot add its rows to the newer list.
    const int seq = ++fLoadSeq;
    QPointer<TBestellListFr> self(this);
    Call<MemTable>(
            [aArtNr, filiale, aLieferantNr](int) {
                // A local of the request itself, so the address passed on stays valid for the
                // whole call.
                TNullableInteger supplier(aLieferantNr);
                return ClientModule2->GetLogistikMethodsDMClient()->BestellungenBy(aArtNr, filiale,
                                                                                   &supplier);
            },
            [self, seq](MemTable *orders) {
                if (!self || seq != self->fLoadSeq || !orders)
                    return;
                TBestellListFr &s = *self;
                s.lvBestellung->BeginUpdate();
                for (orders->First(); !orders->Eof(); orders->Next()) {
                    const int i = s.lvBestellung->AddItem();
                    const auto v = [orders](const char *name) {
                        return orders->FieldByName(QString::fromLatin1(name));
                    };
                    const int rechnr = v("rechnr").AsInteger();
                    const QString lieferant = v("lieferant").AsString();
                    const double menge = v("menge").AsFloat();
                    const double lidatum = v("lidatum").AsDateTime();
                    const double termin = v("termin").AsDateTime();
                    // The number is kept raw for ItemAt beside the captioned text for DrawItem; a
                    // change to one key of such a pair must be made to the other as well.
                    s.lvBestellung->SetItemData(i, QStringLiteral("_rechnr"), rechnr);
                    s.lvBestellung->SetItemData(i, QStringLiteral("rechnr"),
                                                QStringLiteral("Beleg.Nr.: %1").arg(rechnr));
                    s.lvBestellung->SetItemData(i, QStringLiteral("_lieferant"), lieferant);
                    s.lvBestellung->SetItemData(i, QStringLiteral("lieferant"),
                                                QString(QStringLiteral("Lieferant: ") + lieferant));
                    s.lvBestellung->SetItemData(i, QStringLiteral("_menge"), menge);
                    s.lvBestellung->SetItemData(i, QStringLiteral("menge"),
                                                QString(QStringLiteral("Menge: ") + Number(menge)));
                    s.lvBestellung->SetItemData(i, QStringLiteral("_lidatum"), lidatum);
                    s.lvBestellung->SetItemData(
                            i, QStringLiteral("bestelldatum"),
                            QString(QStringLiteral("Best.Datum.: ") + OrderDateText(lidatum)));
                    s.lvBestellung->SetItemData(i, QStringLiteral("_liefnr"), v("lsnr").AsString());
                    s.lvBestellung->SetItemData(
                            i, QStringLiteral("liefnr"),
                            QString(QStringLiteral("Lief(Auftr)Nr: ") + v("lsnr").AsString()));
                    s.lvBestellung->SetItemData(i, QStringLiteral("_termin"), termin);
                    s.lvBestellung->SetItemData(
                            i, QStringLiteral("liefertermin"),
                            QString(QStringLiteral("Liefertermin: ") + OrderDateText(termin)));
                    s.lvBestellung->SetItemData(i, QStringLiteral("_kontonr"),
                                                v("kontonr").AsInteger());
                    s.lvBestellung->SetItemData(i, QStringLiteral("_nr"), v("nr").AsInteger());
                    // The check mark's state, read by IsChecked. Every loaded order starts
                    // unchecked.
                    s.lvBestellung->SetItemData(i, QStringLiteral("GlyphButton"), false);
                }
                s.lvBestellung->EndUpdate();
                // Fired after EndUpdate, so the handler finds the list complete; an answer without
                // orders fires it too.
                if (s.fInitialized)
                    s.fInitialized(&s);
            },
            [self, seq](const Exception &e) {
                // The failure of an outdated load is neither shown nor reported, since a newer
                // load is responsible for the list.
                if (!self || seq != self->fLoadSeq)
                    return;
                self->ExceptionHandling(e);
                if (self->fFailed)
                    self->fFailed();
            },
            QStringLiteral("TBestellListFr BestellungenBy"));
}

// An index outside the list counts as unchecked, so callers need no range check of their own.
bool TBestellListFr::IsChecked(int index) const
{
    return index >= 0 && index < lvBestellung->ItemCount()
           && lvBestellung->ItemData(index, QStringLiteral("GlyphButton")).toBool();
}

// More than a question: while no supplier is held, the call stores this item's account and agrees.
// If the first order checked has account 700, an order of account 800 is refused from then on.
// Unchecking does not release the account; only Init does.
bool TBestellListFr::IsSameLieferant(int index)
{
    const QVariant konto = lvBestellung->ItemData(index, QStringLiteral("_kontonr"));
    if (fLiefNR.isNull() || !fLiefNR.isValid()) {
        fLiefNR = konto;
        return true;
    }
    return konto.toInt() == fLiefNR.toInt();
}

// Writes the mark without testing the supplier rule or the index; both are the caller's duty.
void TBestellListFr::MakeItemChecked(int index, bool checked)
{
    lvBestellung->SetItemData(index, QStringLiteral("GlyphButton"), checked);
}

void TBestellListFr::lvBestellungItemClick(int index)
{
    if (index < 0 || index >= lvBestellung->ItemCount())
        return;
    const bool checking = !IsChecked(index);
    // The supplier is tested only when checking. Unchecking thus always works, and it never stores
    // a supplier through IsSameLieferant.
    if (checking && !IsSameLieferant(index)) {
        MakeItemChecked(index, false);
        Questions().ShowMessage(QStringLiteral("Bitte wählen Sie gleichen Lieferanten."),
                                QString());
        return;
    }
    MakeItemChecked(index, checking);
}

// Reads the raw keys written by Init, so the result does not depend on captions or on the locale's
// formats.
TBestellungItem TBestellListFr::ItemAt(int index) const
{
    const auto d = [this, index](const char *key) {
        return lvBestellung->ItemData(index, QString::fromLatin1(key));
    };
    TBestellungItem item;
    item.WareneingangsNr = -1;
    item.rechnr = d("_rechnr").toInt();
    item.lieferant = d("_lieferant").toString();
    item.menge = d("_menge").toDouble();
    // Comes from the account number that the one-supplier rule compares, not from "_liefnr", which
    // holds the order's "lsnr" text.
    item.liefnr = d("_kontonr").toInt();
    item.nr = d("_nr").toInt();
    item.lidatum = d("_lidatum").toDouble();
    return item;
}

std::vector<TBestellungItem> TBestellListFr::SelectedItems() const
{
    std::vector<TBestellungItem> items;
    for (int i = 0; i < lvBestellung->ItemCount(); ++i)
        if (IsChecked(i))
            items.push_back(ItemAt(i));
    return items;
}

std::vector<TBestellungItem> TBestellListFr::AllItems() const
{
    std::vector<TBestellungItem> items;
    for (int i = 0; i < lvBestellung->ItemCount(); ++i)
        items.push_back(ItemAt(i));
    return items;
}

int TBestellListFr::GetItemsCount() const
{
    return lvBestellung->ItemCount();
}

// Stops after one item, and does nothing when none is checked. The supplier held in fLiefNR stays
// as it is.
void TBestellListFr::DeselectFirst()
{
    for (int i = 0; i < lvBestellung->ItemCount(); ++i)
        if (IsChecked(i)) {
            MakeItemChecked(i, false);
            return;
        }
}

// Paints one row from its item data alone. Pen and font are changed on the way, so the painter's
// state is saved first and restored at the end for the next row.
void TBestellListFr::DrawItem(QPainter *painter, const QRect &rect, int index, bool selected)
{
    const Style::TPalette &pal = Style::Palette();
    const int pad = Style::Metrics().padding;
    painter->save();
    painter->fillRect(rect, selected ? pal.highlight : pal.base);
    painter->setPen(pal.listSeparator);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // The check glyph at the left, the texts in two columns of three rows.
    const int box = Style::Metrics().accessoryWidth;
    const QRect check(rect.left() + pad, rect.center().y() - box / 2, box, box);
    if (IsChecked(index))
        DrawAccessory(painter, check, TAccessoryKind::Checkmark,
                      selected ? pal.highlightText : pal.text);
    painter->setPen(selected ? pal.highlightText : pal.text);
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle at the right and
    // bottom; the shrunk rectangle keeps it inside the box.
    painter->drawRect(check.adjusted(0, 0, -1, -1));
    painter->setFont(Style::TextFont());
    const int left = check.right() + pad;
    // For a row from 0 to 399 with padding 8 and a box of 24, the box ends at 31, the texts start
    // at 39 and each column gets (399 - 8 - 39) / 2 = 176 pixels.
    const int colWidth = (rect.right() - pad - left) / 2;
    const int rowHeight = (rect.height() - 2 * pad) / 3;
    // The first index is the column, the second the row within it: keys[1][0], the order date,
    // stands at the top right.
    const char *keys[2][3]
            = {{"rechnr", "lieferant", "menge"}, {"bestelldatum", "liefnr", "liefertermin"}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) {
            const QRect cell(left + c * colWidth, rect.top() + pad + r * rowHeight, colWidth,
                             rowHeight);
            const QString text
                    = lvBestellung->ItemData(index, QString::fromLatin1(keys[c][r])).toString();
            painter->drawText(
                    cell, Qt::AlignLeft | Qt::AlignVCenter,
                    painter->fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
        }
    painter->restore();
}
