// The position list of the editor: filling and drawing, clicks by column, deleting, reordering.

#include "app/sales/InvoiceDetailFr.h"

#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/InvoiceOptionsDrawer.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/RichListView.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The fixed list height is worked out from this value and reorder mode sets it as the item height,
// so rows drawn at any other height would be cut off or leave a gap.
constexpr int kRowHeight = 60;

// German notation with two decimals, independent of the system's locale: 1234.5 becomes 1.234,50.
QString Amount(double value)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', 2);
}

} // namespace

// Rebuilds the whole list from VTItems. flistTags is the link between the two: entry i holds the
// table index of the position shown in list row i, so a list row must go through flistTags before
// it is used on VTItems. Outside reorder mode the two numbers are equal.
void TInvoiceDetailFr::FillList()
{
    // While reordering, the list keeps its own order; otherwise it shows the table's.
    if (!freorder || flistTags.size() != VTItems.Count()) {
        // A changed row count resets the order even while reordering, because old tags could point
        // past the table. With tags 2, 0, 1 and one row deleted, tag 2 no longer exists and the
        // list starts again with 0, 1.
        flistTags.clear();
        for (int i = 0; i < VTItems.Count(); ++i)
            flistTags << i;
    }
    MemTable rows;
    // Values are appended by position, so both branches below must supply eight values in exactly
    // this order.
    for (const char *f :
         {"artbez", "menge", "rabatt", "preis", "preissum", "lieferarttyp", "artnr", "desc"})
        rows.AddField(QLatin1String(f), FieldType::String);
    // Each field is a string because the cells receive finished display text, not numbers.
    rows.Open();
    for (int tag : std::as_const(flistTags)) {
        const TInvoicePositions::TRow &row = VTItems.Row(tag);
        QVariantList values;
        if (const TArtikelItem *a = row.Artikel()) {
            // A missing discount counts as 0, and 0 is shown as an empty cell further down.
            const double rabatt = a->rabatt().isNull() ? 0 : a->rabatt().toDouble();
            QString preis = a->preis().isNull() ? QString() : Amount(a->preis().toDouble());
            // The price unit is added only when it is not 1: a price of 12.5 per 100 pieces shows
            // as 12,50/100, while a missing price stays blank without a unit.
            if (!preis.isEmpty() && a->preiseinheit != 1)
                preis += QStringLiteral("/") + QString::number(a->preiseinheit);
            const std::optional<double> sum = TInvoicePositions::LineTotal(*a);
            // The description falls back to the item's text when Bez is empty. The quantity is
            // written without padding zeros, so 2 stays 2 and 2.5 becomes 2,5.
            values << QVariant(a->Bez.isEmpty() ? a->text : a->Bez)
                   << QLocale(QLocale::German, QLocale::Germany)
                              .toString(a->Menge().toDouble(), 'g', 12)
                   << (rabatt == 0 ? QString() : Amount(rabatt)) << preis
                   << (sum ? Amount(*sum) : QString())
                   << QString(QStringLiteral(" ")
                              + TInvoicePositions::LieferArtShort(a->fliefertyp))
                   << QString::number(a->artnr) << QString();
        } else {
            // Text lines leave the visible columns blank and carry -1 as article number, which is
            // the mark the render handler tests. Their wording travels in the last field.
            values << QString() << QString() << QString() << QString() << QString() << QString()
                   << QStringLiteral("-1") << row.item->text;
        }
        rows.AppendRecord(values);
    }
    RichListView1->Fill(rows, true);
    // The values a row is drawn and clicked by, beside its columns.
    for (int i = 0; i < RichListView1->ItemCount(); ++i) {
        const TInvoicePositions::TRow &row = VTItems.Row(flistTags.value(i));
        // The tag records the table index behind the row at the time of this fill.
        RichListView1->SetItemData(i, QStringLiteral("tag"), flistTags.value(i));
        RichListView1->SetItemData(i, QStringLiteral("artnr"), QString::number(row.ArtNr()));
        RichListView1->SetItemData(i, QStringLiteral("desc"),
                                   row.IsText() ? row.item->text : QString());
    }
    // Runs for each cell that is drawn. Setting skipTextAssign suppresses the cell's normal text.
    // The handler looks up its values by list index in the item data set above and does not touch
    // VTItems.
    RichListView1->OnItemRender = [this](IMListItem *item, TColumnItem *column, QPainter *canvas,
                                         const QRectF &rect, bool, const QString &, int row,
                                         bool &skipTextAssign) {
        const int index = item->GetListViewItem();
        const bool text = RichListView1->ItemData(index, QStringLiteral("artnr")).toString()
                          == QLatin1String("-1");
        if (text) {
            // A text line draws its text in grey over the whole width of the row.
            skipTextAssign = true;
            // The line is painted once, with the description column; the other cells of the row
            // only suppress their text. With a column starting at 0 and a viewport 400 wide, the
            // text runs from 4 to 396.
            if (column->fFieldName == QLatin1String("artbez")) {
                canvas->save();
                canvas->setPen(QColor(0xA9, 0xA9, 0xA9));
                const QRectF whole(rect.left() + 4, rect.top(),
                                   RichListView1->viewport()->width() - rect.left() - 8,
                                   rect.height());
                canvas->drawText(whole, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                                 RichListView1->ItemData(index, QStringLiteral("desc"))
                                         .toString()
                                         .trimmed());
                canvas->restore();
            }
            return;
        }
        // While reordering only the descriptions show.
        if (freorder && column->fFieldName != QLatin1String("artbez"))
            skipTextAssign = true;
        (void)row;
    };
    // Both calls depend on the new item count, so they come after the fill.
    CalculateRichListHeight();
    UpdateMoveButtons();
}

void TInvoiceDetailFr::CalculateRichListHeight()
{
    // The list does not scroll; the page does, so the list is as high as its rows.
    const int rows = RichListView1->ItemCount() * kRowHeight + 2;
    // Three rows give 3 * 60 + 2 = 182. The surrounding panel needs the height of ColumnsPanel1 on
    // top, or the last rows would be clipped.
    RichListView1->setFixedHeight(rows);
    pnlContent->setFixedHeight(ColumnsPanel1->height() + rows);
}

// Finds the column whose start is at or before xpos and whose right neighbour starts after it.
// With starts 0, 200 and 300, an xpos of 250 gives 1 and 300 gives 2. A value that lies between no
// two starts yields the last column.
int TInvoiceDetailFr::FindClickedColumn(int xpos) const
{
    TColumnsCollection &cols = RichListView1->Columns();
    if (cols.Count() < 2)
        return 0;
    // Stops one short of the end because each column is compared with the next one.
    for (int i = 0; i + 1 < cols.Count(); ++i)
        if (xpos >= cols.Items(i).XPos() && xpos < cols.Items(i + 1).XPos())
            return i;
    return cols.Count() - 1;
}

// Handles a click on list row index, with xpos on the same scale as the columns' XPos. The order
// matters: the seller's name and an open option panel follow the click even on a read-only
// document, and only after that do the read-only checks stop the column actions.
void TInvoiceDetailFr::DoRichListViewItemClick(int index, int xpos)
{
    RVertrag->hide();
    // In reorder mode a click only selects a row, so that the move buttons can follow it.
    if (freorder) {
        UpdateMoveButtons();
        return;
    }
    if (index < 0 || index >= flistTags.size())
        return;
    const TInvoicePositions::TRow &row = VTItems.Row(flistTags[index]);
    fIsTextItem = row.IsText();
    const TArtikelItem *a = row.Artikel();
    if (fdrawer)
        fdrawer->SetPosVerkauferName(a ? a->fPosVerkauferName : QString());
    // An open panel is refreshed in the mode used last, but only while it hosts no other frame;
    // otherwise a click in the list would replace, for example, the settings.
    if (PnlLeftOptions->isVisible() && foptPanel->Hosted() == nullptr)
        RefreshOptionsPanel(fOptType);
    // A single position can be locked although the document itself is editable.
    if (a && a->fIsReadOnly)
        return;
    if (GetIsReadOnly() || !a)
        return;
    const QString field = RichListView1->Columns().Items(FindClickedColumn(xpos)).fFieldName;
    if (field == QLatin1String("menge")) {
        ShowPopup(QStringLiteral("menge"));
    } else if (field == QLatin1String("rabatt")) {
        if (!a->rabattfaehig)
            Questions().ShowErrorMessage(QStringLiteral("Dieser Artikel ist nicht rabattfähig!"));
        else
            ShowPopup(QStringLiteral("rabatt"));
    } else if (field == QLatin1String("preis")) {
        AskPreisPopup();
    } else if (field != QLatin1String("menge") && field != QLatin1String("preis")
               && field != QLatin1String("preissum")) {
        // Reached by the remaining columns such as the description; a click on preissum does
        // nothing. The contract button appears only for positions that carry contract data.
        if (!a->HandyDataJSON().isEmpty())
            RVertrag->show();
    }
}

// Watches mouse releases on widgets that serve as buttons and on the list's viewport. The event is
// passed on to the base class in every case, so nothing is swallowed here.
bool TInvoiceDetailFr::eventFilter(QObject *watched, QEvent *event)
{
    SearchBoxFocusEvent(watched, event);
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblDate)
            DateClicked();
        else if (watched == LCaption)
            ShowSettings();
        else if (watched == RVertrag)
            RVertragClick();
    }
    if (watched == RichListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = RichListView1->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            // The row becomes current before the click is handled, because UpdateMoveButtons and
            // the option panel work from the selection.
            RichListView1->setCurrentIndex(index);
            // The mouse position is relative to the viewport, so LeftInParent is added before the
            // columns are searched: x 30 with an offset of 10 is looked up as 40.
            DoRichListViewItemClick(index.row(),
                                    int(mouse->position().x() + RichListView1->LeftInParent()));
            UpdateMoveButtons();
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}

// An existing return is refused with a message; a read-only document or an empty table is refused
// silently.
bool TInvoiceDetailFr::DeleteAllowed()
{
    if (fExistRueckRech) {
        Questions().ShowErrorMessage(QStringLiteral("Artikel kann nicht gelöscht werden, da "
                                                    "bereits Rücknahme/Rücktritt vorhanden ist!"));
        return false;
    }
    return !GetIsReadOnly() && VTItems.Count() > 0;
}

void TInvoiceDetailFr::DeleteSelected()
{
    const int index = RichListView1->SelectedIndex();
    if (index < 0 || index >= flistTags.size())
        return;
    RVertrag->hide();
    DeleteRecord(flistTags[index]);
}

// Takes an index of VTItems, not a list row. An answer of 0 means nothing was removed, and the
// list and the sums are left alone.
void TInvoiceDetailFr::DeleteRecord(int index)
{
    // The deletion holds in the table at once, whatever the recalculation answers.
    if (VTItems.DeleteRecord(index) == 0)
        return;
    FillList();
    UpdateView();
    UpdatePricesAndSums();
}

// Switching on takes effect at once. Switching off first asks, and either answer leaves the mode:
// yes writes the shown order into the table, no drops it.
void TInvoiceDetailFr::SetReorderMode(bool on)
{
    if (on) {
        // Must be set before FillList, which otherwise resets the tags and shows all columns.
        freorder = true;
        fIsEditMode = true;
        // Until the question is answered the new order exists only in flistTags and not in
        // VTItems, so the save buttons are out of reach meanwhile.
        for (QWidget *w : {static_cast<QWidget *>(BSpeichern), static_cast<QWidget *>(BSpeichern2),
                           static_cast<QWidget *>(RndAddItem)})
            w->hide();
        btnAendern->show();
        RCustContainer->setEnabled(false);
        RImgContainer->setEnabled(false);
        PnlInfo->setEnabled(false);
        RichListView1->SetItemHeight(kRowHeight);
        FillList();
        // Setting the switch from code would emit its signals as if the user had operated it;
        // blocking them keeps this method from being triggered again.
        Switch1->blockSignals(true);
        Switch1->setChecked(true);
        Switch1->blockSignals(false);
        UpdatePricesAndSums();
        return;
    }
    Questions().ShowConfirmation(QStringLiteral("Positionen verschieben?"), [this](bool yes) {
        // Cleared before either branch refills the list, so that FillList returns to the table's
        // own order.
        freorder = false;
        fIsEditMode = false;
        Switch1->blockSignals(true);
        Switch1->setChecked(false);
        Switch1->blockSignals(false);
        BSpeichern->show();
        BSpeichern2->show();
        btnAendern->hide();
        RCustContainer->setEnabled(true);
        RImgContainer->setEnabled(true);
        PnlInfo->setEnabled(true);
        if (yes) {
            ChangeItemsPositions();
            return;
        }
        FillList();
        PlaceRoundButtons();
    });
}

// Exchanges two list rows in flistTags and leaves the table untouched: tags 0, 1, 2 with source 2
// and target 1 become 0, 2, 1. The range check also covers moving up from the first row, moving
// down from the last and having no selection.
void TInvoiceDetailFr::SwitchItems(int source, int target)
{
    if (source < 0 || target < 0 || source >= flistTags.size() || target >= flistTags.size())
        return;
    flistTags.swapItemsAt(source, target);
    FillList();
    // The selection goes along to the target row after the refill, so pressing the button again
    // moves the same position further.
    RichListView1->setCurrentIndex(RichListView1->model()->index(target, 0));
    UpdateMoveButtons();
}

void TInvoiceDetailFr::GoUp()
{
    const int index = RichListView1->SelectedIndex();
    SwitchItems(index, index - 1);
}

void TInvoiceDetailFr::GoDown()
{
    const int index = RichListView1->SelectedIndex();
    SwitchItems(index, index + 1);
}

void TInvoiceDetailFr::ChangeItemsPositions()
{
    // The table must take the order before the refill: with reorder mode already off, FillList
    // overwrites flistTags with 0, 1, 2 and so on.
    VTItems.ChangeItemsPositions(flistTags);
    FillList();
    UpdatePricesAndSums();
}

void TInvoiceDetailFr::UpdateMoveButtons()
{
    // The two move buttons follow the selected row, outside reorder mode they are hidden.
    const int index = RichListView1->SelectedIndex();
    const bool show = freorder && index >= 0;
    // The first row has no way up and the last no way down, so there the button concerned is
    // hidden.
    btnUp->setVisible(show && index > 0);
    btnDown->setVisible(show && index < RichListView1->ItemCount() - 1);
    if (!show)
        return;
    const QRect r = RichListView1->visualRect(RichListView1->model()->index(index, 0));
    const int w = RichListView1->viewport()->width();
    // Both buttons are centred on the row at its right edge. In a viewport 400 wide, up covers 288
    // to 340 and down 344 to 396; a row 60 high leaves 6 above and below.
    btnDown->setGeometry(w - 56, r.top() + (r.height() - 48) / 2, 52, 48);
    btnUp->setGeometry(w - 112, r.top() + (r.height() - 48) / 2, 52, 48);
    btnUp->raise();
    btnDown->raise();
}
