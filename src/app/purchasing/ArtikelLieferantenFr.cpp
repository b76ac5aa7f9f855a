/*
 * Shows a table of suppliers for one article and passes the chosen record to a callback. The
 * constructor defines and opens the table and binds the grid to it; Init then replaces the rows
 * from a server answer that arrives later, and RowClicked makes the chosen row current before it
 * hands the table itself to FOnLieferantSelected. The handler therefore reads its values from the
 * current record and has to be set before a choice is made.
 */
#include "app/purchasing/ArtikelLieferantenFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/purchasing/BestellungEditFrames.h"
#include "app/purchasing/PurchasingStyle.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One field of the picker's table; only the string fields carry a size, the other types have 0.
struct TPickerField
{
    const char *name;
    FieldType type;
    int size;
};

const TPickerField kPickerFields[] = {
        {"artnr", FieldType::Integer, 0},           {"preisangnr", FieldType::Integer, 0},
        {"fabrikat", FieldType::String, 20},        {"artbez", FieldType::String, 30},
        {"lieferant", FieldType::String, 40},       {"kondbez", FieldType::String, 40},
        {"listenEK", FieldType::Float, 0},          {"kontonr", FieldType::Integer, 0},
        {"kondnr", FieldType::Integer, 0},          {"rechEK", FieldType::Float, 0},
        {"nettoEK", FieldType::Float, 0},           {"mbeswert", FieldType::Float, 0},
        {"mbeswertpflicht", FieldType::Boolean, 0}, {"mbeswertzuschlag", FieldType::Float, 0},
        {"FreiHausGrenze", FieldType::Float, 0},
};

} // namespace

TArtikelLieferantenFr::TArtikelLieferantenFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("ArtikelLieferantenFr"));
    for (const TPickerField &f : kPickerFields)
        vt.AddField(QLatin1String(f.name), f.type, f.size);
    vt.FieldByName(QStringLiteral("listenEK")).SetCurrency(true);
    vt.Open();
    QVBoxLayout *box = PurchasingStyle::CoverOwner(this);
    QWidget *card = box->parentWidget();
    // Wide enough for the three columns, as far as the owner allows.
    card->setMaximumWidth(560);
    // The owner must not be null here. An owner 400 wide gives a minimum of 384, one 800 wide
    // gives 560, so a narrow screen is not forced wider than it is.
    card->setMinimumWidth(qMin(560, owner->width() - 16));
    lblArtikel = new QLabel(QStringLiteral("Artikelbezeichnung"), card);
    lblArtikel->setWordWrap(true);
    box->addWidget(lblArtikel);
    grid = new TZOQFGrid(card);
    grid->setObjectName(QStringLiteral("gridLieferanten"));
    grid->SetDataSource(&vt);
    grid->SetColumns({{QStringLiteral("lieferant"), QStringLiteral("Lieferant")},
                      {QStringLiteral("kondbez"), QStringLiteral("Kondition")},
                      {QStringLiteral("listenEK"), QStringLiteral("Listen-EK")}});
    grid->verticalHeader()->setDefaultSectionSize(40);
    grid->setMinimumHeight(200);
    box->addWidget(grid, 1);
    btnZurueck = PurchasingStyle::NewButton(QStringLiteral("Zurück"), QStringLiteral("btnZurueck"),
                                            card);
    box->addWidget(btnZurueck);
    connect(grid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { RowClicked(index.row()); });
    // deleteLater waits for the event loop, so the button is not destroyed while its own click is
    // still being handled.
    connect(btnZurueck, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
}

void TArtikelLieferantenFr::Init(int artnr)
{
    // The picker can be closed before the answer comes; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<TArtikelLieferantenFr> self(this);
    Call<MemTable>(
            [artnr](int) {
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelLieferanten(artnr);
            },
            [self](MemTable *rows) {
                if (!self)
                    return;
                TArtikelLieferantenFr &s = *self;
                // Emptied before the answer is looked at: a null or empty answer leaves an empty
                // grid, and the label keeps its text.
                s.vt.EmptyTable();
                if (rows && rows->RecordCount() > 0) {
                    s.vt.AppendRecords(*rows);
                    s.vt.First();
                    s.lblArtikel->setText(QStringLiteral("%1 %2").arg(
                            s.vt.FieldByName(QStringLiteral("fabrikat")).DisplayText(),
                            s.vt.FieldByName(QStringLiteral("artbez")).DisplayText()));
                }
                RefreshGrid(s.grid);
            },
            QStringLiteral("ArtikelLieferanten"));
}

void TArtikelLieferantenFr::RowClicked(int row)
{
    // One choice: a second tap before the owner closed the picker changes nothing more.
    if (fselected || row < 1 || row > vt.RecordCount())
        return;
    // Set before the handler runs, so that a further tap arriving during the call is refused as
    // well.
    fselected = true;
    hide();
    vt.SetRecNo(row);
    // The handler gets a reference to the picker's own table, so it must copy what it needs beyond
    // the picker's life.
    if (FOnLieferantSelected)
        FOnLieferantSelected(vt);
}
