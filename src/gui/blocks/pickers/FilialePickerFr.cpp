/*
 * Lists each branch once and passes a tapped one to OnSelectedItem. Init fetches the rows in the
 * background and gives them to Fill, which stores the branch and store numbers on the list items
 * themselves. ItemClicked reads them back from there, so the rows are not needed after filling.
 */
#include "gui/blocks/pickers/FilialePickerFr.h"

#include "api/ClientModule2.h"
#include "gui/components/ListView.h"
#include "services/DataSnapAccessDM.h"

#include <QSet>
#include <QVBoxLayout>

namespace {
const QString kNr = QStringLiteral("nr");
// Both the key on the item and the name of the column it is read from.
const QString kLager = QStringLiteral("lager");
} // namespace

TFilialePickerFr::TFilialePickerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lvFil = new TMListView(this);
    lvFil->setObjectName(QStringLiteral("lvFil"));
    layout->addWidget(lvFil);
    connect(lvFil, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ItemClicked(index.row()); });
}

void TFilialePickerFr::Init()
{
    Call<MemTable>(
            [](int) {
                return CurrentClientModule2().GetCommonMethodsDMClient()->GetFilialenLager();
            },
            [this](MemTable *rows) {
                if (rows)
                    Fill(*rows);
            },
            QStringLiteral("filpicker"));
}

void TFilialePickerFr::Fill(MemTable &rows)
{
    // Without DAAL the number is -1, meant to match no branch.
    const int current = DAAL ? DAAL->GetCurrentFiliale() : -1;
    QSet<int> listed;
    lvFil->BeginUpdate();
    for (; !rows.Eof(); rows.Next()) {
        const int nr = rows.FieldByName(QStringLiteral("filiale")).AsInteger();
        // Rows for branch 5 with stores 1 and 2 give one item, which keeps store 1.
        if (listed.contains(nr))
            continue;
        listed.insert(nr);
        const int index = lvFil->AddItem(TItemPurpose::None,
                                         rows.FieldByName(QStringLiteral("filbez")).AsString());
        lvFil->SetItemData(index, kNr, nr);
        lvFil->SetItemData(index, kLager, rows.FieldByName(kLager).AsInteger());
    }
    lvFil->EndUpdate();
    // Setting the current index does not emit clicked, so this preselection does not call
    // OnSelectedItem.
    for (int i = 0; i < lvFil->ItemCount(); ++i)
        if (lvFil->ItemData(i, kNr).toInt() == current)
            lvFil->setCurrentIndex(lvFil->model()->index(i, 0));
}

void TFilialePickerFr::ItemClicked(int index)
{
    if (!OnSelectedItem || index < 0 || index >= lvFil->ItemCount())
        return;
    OnSelectedItem(lvFil->ItemData(index, kNr).toInt(), lvFil->ItemData(index, kLager).toInt(),
                   lvFil->Item(index).text);
}
