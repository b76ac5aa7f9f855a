/*
 * Lets the user pick one price list per branch and one discount list, then hands both to the
 * caller through OnSaved. Init starts the lookup calls, and Loaded fills the tables, the combo box
 * and the number-to-name dictionary from their results. After that, a tap on a price list cell
 * makes its row the current record and opens a selector, whose choice PreislisteChosen writes into
 * that record. SetListenBez has to follow each change of listennr, because the shown name is
 * derived from it. PlusClicked checks the rows before it passes them on.
 */
#include "app/customers/KundeRabattFr.h"

#include "api/ClientModule2.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "gui/framework/ZOQPopupF.h"
#include "shared/BaseDSShared.h"
#include "shared/BaseTypes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Position of listenbez in the order given to SetColumns, where 0 is the branch name; GridTap
// reacts to this column alone.
constexpr int kPreislisteColumn = 1;

} // namespace

TKundeRabattFr::TKundeRabattFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    // Loaded appends records by position, so the order of these five fields must match its value
    // list.
    vtFilPreisliste.AddField(QStringLiteral("filiale"), FieldType::Integer);
    vtFilPreisliste.AddField(QStringLiteral("bez"), FieldType::String, 80);
    vtFilPreisliste.AddField(QStringLiteral("kundnr"), FieldType::Integer);
    vtFilPreisliste.AddField(QStringLiteral("listennr"), FieldType::Integer);
    vtFilPreisliste.AddField(QStringLiteral("listenbez"), FieldType::String, 80);
    vtFilPreisliste.Open();
    gridFilPreisliste = new TZOQFGrid(this);
    gridFilPreisliste->setObjectName(QStringLiteral("gridFilPreisliste"));
    gridFilPreisliste->SetDataSource(&vtFilPreisliste);
    gridFilPreisliste->SetColumns({{QStringLiteral("bez"), QStringLiteral("Filiale")},
                                   {QStringLiteral("listenbez"), QStringLiteral("Preisliste")}});
    layout->addWidget(gridFilPreisliste, 1);
    connect(gridFilPreisliste, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        GridTap(i.row(), gridFilPreisliste->RealColumn(i.column()));
    });

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Rabattliste"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumHeight(Style::Metrics().touchTarget);
    row->addWidget(ComboBox1, 1);
    layout->addLayout(row);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Debug Fill All"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { DebugFillAll(); });
    // A developer's tool: only a developer build has it.
#ifdef VELKORA_DEVELOPER_BUILD
    Button1->show();
#else
    Button1->hide();
#endif
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    btnAccept = new QPushButton(QStringLiteral("Übernehmen"), this);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnAccept->setMinimumHeight(Style::Metrics().touchTarget);
    btnAccept->hide();
    connect(btnAccept, &QPushButton::clicked, this, [this] { PlusClicked(); });
    buttons->addWidget(btnAccept);
    layout->addLayout(buttons);
}

TKundeRabattFr::~TKundeRabattFr()
{
    // The QPointer reads null once the popup is destroyed, so only a popup that still exists is
    // closed.
    if (fpopup)
        fpopup->Close();
}

void TKundeRabattFr::SetAcceptVisible(bool visible)
{
    btnAccept->setVisible(visible);
}

void TKundeRabattFr::Init(std::optional<int> aKunde, const QVariant &aRabatListeNr,
                          const MemTable &aVTFilPreis)
{
    fKunde = aKunde;
    fRabatListeNr = aRabatListeNr;
    // Loaded only appends to the branch rows and the combo box, so the previous content has to go
    // first or it would show up twice.
    EmptyVT(vtFilPreisliste);
    FPreisListeDict.clear();
    ComboBox1->clear();
    // The caller's rows are copied now: the caller may change its table while the lists load.
    std::shared_ptr<MemTable> given;
    if (!aVTFilPreis.IsEmpty()) {
        given = std::make_shared<MemTable>();
        given->CopyFrom(aVTFilPreis);
    }
    // Each Init takes a new number and its callback carries it along. If Init runs twice, the
    // first answer comes back with 1 while fseq is 2 and is dropped, so it cannot overwrite the
    // newer customer's data.
    const int seq = ++fseq;
    std::vector<TSimpleCode<MemTable>> works{
            [](int) { return ClientModule2->GetKundeMethodsDMClient()->Preisliste(); },
            [](int) {
                return ClientModule2->GetKundeMethodsDMClient()->Rabattliste();
            }};
    // The third call is added only when the caller gave no rows, so results[2] exists only then
    // and the callback has to look at given first. A missing customer goes to the server as a null
    // number.
    if (!given) {
        const std::optional<int> kunde = aKunde;
        works.push_back([kunde](int) {
            const TNullableInteger nr(kunde ? QVariant(*kunde) : QVariant());
            return ClientModule2->GetKundeMethodsDMClient()->FilialePreisliste(&nr);
        });
    }
    Call<MemTable>(std::move(works), [this, seq, given](const std::vector<MemTable *> &results) {
        if (seq != fseq)
            return;
        Loaded(results[0], results[1], given ? *given : *results[2]);
    });
}

// The price lists are read first, because SetListenBez at the end looks up names in the dictionary
// filled here. A number that occurs twice keeps the name of its later row.
void TKundeRabattFr::Loaded(MemTable *preislisten, MemTable *rabattlisten, MemTable &filialen)
{
    vtPreisliste.Close();
    vtPreisliste.CopyFrom(*preislisten);
    for (vtPreisliste.First(); !vtPreisliste.Eof(); vtPreisliste.Next())
        FPreisListeDict.insert(vtPreisliste.FieldByName(QStringLiteral("listennr")).AsInteger(),
                               vtPreisliste.FieldByName(QStringLiteral("name")).AsString());

    vtRabattlist.Close();
    vtRabattlist.CopyFrom(*rabattlisten);
    // This entry carries a null value, which PlusClicked reads as no discount list. It stays
    // selected when no list matches.
    ComboBox1->addItem(QStringLiteral("Kein"), QVariant());
    int chosen = 0;
    for (vtRabattlist.First(); !vtRabattlist.Eof(); vtRabattlist.Next()) {
        const QVariant nr = vtRabattlist.FieldByName(QStringLiteral("rabattlistenr")).AsVariant();
        ComboBox1->addItem(vtRabattlist.FieldByName(QStringLiteral("bez")).AsString(), nr);
        // Null is ruled out first because toInt turns it into 0, which would match a list numbered
        // 0. The item just added sits at count() - 1: with "Kein" and two lists in the box, a
        // match on the second gives 3 - 1 = 2.
        if (!nr.isNull() && !fRabatListeNr.isNull() && nr.toInt() == fRabatListeNr.toInt())
            chosen = ComboBox1->count() - 1;
    }
    ComboBox1->setCurrentIndex(chosen);

    vtFilPreisliste.DisableControls();
    for (filialen.First(); !filialen.Eof(); filialen.Next()) {
        // A column that the source rows lack becomes null instead of failing the load.
        const auto value = [&filialen](const char *name) {
            const MemField *f = filialen.FindField(QLatin1String(name));
            return f ? f->AsVariant() : QVariant();
        };
        // The last value, listenbez, stays null until SetListenBez derives it from listennr.
        vtFilPreisliste.AppendRecord(
                {value("filiale"), value("bez"), value("kundnr"), value("listennr"), QVariant()});
    }
    vtFilPreisliste.EnableControls();
    SetListenBez();
}

void TKundeRabattFr::SetListenBez()
{
    // A number that names no list shows an empty cell.
    vtFilPreisliste.DisableControls();
    // The loop moves the current record, so callers cannot rely on its position afterwards.
    for (vtFilPreisliste.First(); !vtFilPreisliste.Eof(); vtFilPreisliste.Next()) {
        const MemField &nr = vtFilPreisliste.FieldByName(QStringLiteral("listennr"));
        vtFilPreisliste.Edit();
        vtFilPreisliste.FieldByName(QStringLiteral("listenbez"))
                .SetAsString(nr.IsNull() ? QString() : FPreisListeDict.value(nr.AsInteger()));
        vtFilPreisliste.Post();
    }
    vtFilPreisliste.EnableControls();
    RefreshGrid(gridFilPreisliste);
}

void TKundeRabattFr::GridTap(int row, int column)
{
    if (row < 0 || row >= vtFilPreisliste.RecordCount() || column != kPreislisteColumn)
        return;
    // Grid rows count from 0 and record numbers from 1, so a tap on row 2 selects record 3.
    // PreislisteChosen later writes to this record.
    vtFilPreisliste.SetRecNo(row + 1);
    if (fpopup)
        fpopup->Close();
    auto *selector = new TCustomSelFr;
    for (vtPreisliste.First(); !vtPreisliste.Eof(); vtPreisliste.Next())
        selector->AddItem(vtPreisliste.FieldByName(QStringLiteral("name")).AsString(),
                          vtPreisliste.FieldByName(QStringLiteral("listennr")).AsVariant(),
                          QString());
    // The selector is created without this frame as its parent, so its handler checks that the
    // frame still exists.
    const QPointer<TKundeRabattFr> self(this);
    selector->OnItemClicked = [self](const QVariant &value) {
        if (self)
            self->PreislisteChosen(value);
    };
    selector->setMinimumHeight(selector->RealHeight());
    fpopup = TZOQPopupF::ShowPopup(selector, {.size = TZOQPopupSize::Small});
    fpopup->SetCaption(QStringLiteral("Preisliste"));
}

// Writes to whichever record is current, so GridTap must have selected the tapped row before. The
// popup closes even when there is no row to change.
void TKundeRabattFr::PreislisteChosen(const QVariant &listennr)
{
    if (fpopup)
        fpopup->Close();
    if (vtFilPreisliste.IsEmpty())
        return;
    vtFilPreisliste.Edit();
    vtFilPreisliste.FieldByName(QStringLiteral("listennr")).SetAsVariant(listennr);
    vtFilPreisliste.Post();
    SetListenBez();
}

// Takes the number from the first row of vtPreisliste and overwrites choices already made; without
// price lists the rows stay as they are.
void TKundeRabattFr::DebugFillAll()
{
    if (vtPreisliste.IsEmpty())
        return;
    vtPreisliste.First();
    const QVariant first = vtPreisliste.FieldByName(QStringLiteral("listennr")).AsVariant();
    for (vtFilPreisliste.First(); !vtFilPreisliste.Eof(); vtFilPreisliste.Next()) {
        vtFilPreisliste.Edit();
        vtFilPreisliste.FieldByName(QStringLiteral("listennr")).SetAsVariant(first);
        vtFilPreisliste.Post();
    }
    SetListenBez();
}

// Reads the rows by position instead of with First and Next, so the check does not move the
// current record. The first row without a price list ends the method before OnSaved; with no rows
// at all the check passes.
void TKundeRabattFr::PlusClicked()
{
    const QVariant rabattliste = ComboBox1->currentData();
    // Without a discount list everything is accepted; with one, every branch needs its list.
    if (!rabattliste.isNull())
        for (int pos = 0; pos < vtFilPreisliste.RecordCount(); ++pos)
            if (vtFilPreisliste.FieldByName(QStringLiteral("listennr"))
                        .VariantAt(vtFilPreisliste.RowAt(pos))
                        .isNull()) {
                Questions().ShowMessage(QStringLiteral("Preisliste muss ausgewählt werden."),
                                        QStringLiteral("Info"));
                return;
            }
    // The table goes out by reference and stays owned by the frame, so a handler must copy the
    // rows it wants to keep.
    if (OnSaved)
        OnSaved(rabattliste, vtFilPreisliste);
}
