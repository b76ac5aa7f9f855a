/*
 * Searches for users by text in the background and shows name and group in a two-column grid.
 * btnSucheClick empties the old result, numbers the search and fills fusers and the grid from the
 * answer, provided no newer search has begun. A tap looks up the same row in fusers and passes
 * that user to fOnSelected, so the grid and the vector have to keep the same order.
 */
#include "app/customers/UsersFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TUsersFr::TUsersFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    auto *row = new QHBoxLayout;
    editSearch = new QLineEdit(this);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setClearButtonEnabled(true);
    editSearch->setMinimumHeight(Style::Metrics().touchTarget);
    btnSuche = new QPushButton(QStringLiteral("Suchen"), this);
    btnSuche->setObjectName(QStringLiteral("btnSuche"));
    btnSuche->setMinimumHeight(Style::Metrics().touchTarget);
    row->addWidget(editSearch, 1);
    row->addWidget(btnSuche);
    layout->addLayout(row);
    gridUsers = new QTableWidget(0, 2, this);
    gridUsers->setObjectName(QStringLiteral("gridUsers"));
    gridUsers->setHorizontalHeaderLabels({QStringLiteral("Benutzer"), QStringLiteral("Gruppe")});
    gridUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    gridUsers->verticalHeader()->hide();
    gridUsers->verticalHeader()->setDefaultSectionSize(Style::Metrics().touchTarget);
    gridUsers->horizontalHeader()->setStretchLastSection(true);
    gridUsers->horizontalHeader()->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(gridUsers, 1);

    connect(btnSuche, &QPushButton::clicked, this, &TUsersFr::btnSucheClick);
    // The return key searches just like the button.
    connect(editSearch, &QLineEdit::returnPressed, this, &TUsersFr::btnSucheClick);
    connect(gridUsers, &QTableWidget::cellClicked, this,
            [this](int row, int) { gridUsersCellClick(row); });
}

void TUsersFr::Init()
{
    editSearch->setFocus();
}

void TUsersFr::btnSucheClick()
{
    QString text = editSearch->text();
    // Only a lone comma is treated this way; a comma within a longer text is sent as typed.
    if (text == QLatin1String(","))
        text.clear();
    // The old rows go before the answer arrives, so no user from the previous search can be tapped
    // meanwhile, and a search that fails leaves the grid empty.
    fusers.clear();
    gridUsers->setRowCount(0);
    // After two quick searches numbered 1 and 2, the late answer to the first finds fseq at 2 and
    // is dropped. Otherwise its rows would be added to those of the second.
    const int seq = ++fseq;
    QPointer<TUsersFr> self(this);
    Call<MemTable>([text](int) { return ClientModule2->GetCommonMethodsDMClient()->Users(text); },
                   [self, seq](MemTable *rows) {
                       // The pointer is tested first because the last comparison reads a member
                       // through it.
                       if (!self || !rows || seq != self->fseq)
                           return;
                       for (rows->First(); !rows->Eof(); rows->Next())
                           self->fusers.push_back(
                                   {rows->FieldByName(QStringLiteral("nr")).AsInteger(),
                                    rows->FieldByName(QStringLiteral("name")).AsString(),
                                    rows->FieldByName(QStringLiteral("gnr")).AsInteger(),
                                    rows->FieldByName(QStringLiteral("gname")).AsString()});
                       QTableWidget *grid = self->gridUsers;
                       // Row i shows fusers[i], which gridUsersCellClick depends on. Sorting the
                       // grid on its own would make a tap pick the wrong user.
                       grid->setRowCount(int(self->fusers.size()));
                       for (int i = 0; i < int(self->fusers.size()); ++i) {
                           grid->setItem(i, 0, new QTableWidgetItem(self->fusers[size_t(i)].name));
                           grid->setItem(i, 1, new QTableWidgetItem(self->fusers[size_t(i)].gname));
                       }
                       // The name column gets the width of its contents and the group column takes
                       // what is left.
                       grid->resizeColumnsToContents();
                       grid->horizontalHeader()->setStretchLastSection(true);
                   },
                   QStringLiteral("TUsersFr Users"));
}

void TUsersFr::gridUsersCellClick(int row)
{
    if (row < 0 || row >= int(fusers.size()))
        return;
    gridUsers->selectRow(row);
    // A copy, since the handler may close this picker, and a reference into fusers could then
    // dangle during the call.
    const TUser user = fusers[size_t(row)];
    if (fOnSelected)
        fOnSelected(user.nr, user.name, user.gname);
}
