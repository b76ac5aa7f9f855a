/*
 * Closes an order by showing one row per supplier with its sum, a colour for its verdict and an
 * edit for the order number. Init fills three parallel stores in one loop: the grid, fstatus and
 * vtSum, where grid row r belongs to fstatus[r] and record r + 1. Typed order numbers go straight
 * into vtSum. SpeichernClick weighs all verdicts and either finishes, asks first or refuses;
 * Finish hands vtSum to the owner's callback, or null when the order is to be changed further.
 */
#include "app/purchasing/EinkaufAbschlussFr.h"

#include "app/purchasing/EinkaufLieferantFr.h"
#include "app/purchasing/PurchasingStyle.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum TSumColumn { scLieferant = 0, scSumme = 1, scLsnr = 2 };

// The switch has no default, so a compiler can warn when a status is added without a colour. The
// refusal leaves through break and shares the last return with any value outside the enum.
QColor StatusColour(BestellungRules::TAbschlussStatus status)
{
    switch (status) {
    case BestellungRules::asErfuellt:
        return QColor(0x90, 0xEE, 0x90); // light green
    case BestellungRules::asFrage:
        return QColor(0xFF, 0xD7, 0x00); // gold
    case BestellungRules::asVerweigert:
        break;
    }
    return QColor(0xFF, 0x63, 0x47); // tomato
}

} // namespace

// Sets up the summary table's columns once and opens it empty; Init must run to fill it and can
// run again for another order. The field names are used as text in Init, in the edit handler and
// in LieferantClicked, so a renamed column has to be followed there.
TEinkaufAbschlussFr::TEinkaufAbschlussFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("EinkaufAbschlussFr"));
    vtSum.AddField(QStringLiteral("lieferant"), FieldType::String, 20);
    vtSum.AddField(QStringLiteral("kontonr"), FieldType::Integer);
    vtSum.AddField(QStringLiteral("lsnr"), FieldType::String, kLsnrLength);
    vtSum.AddField(QStringLiteral("rechEK_BESum"), FieldType::Float).SetCurrency(true);
    vtSum.AddField(QStringLiteral("mbeswert"), FieldType::Float);
    vtSum.AddField(QStringLiteral("mbeswertpflicht"), FieldType::Boolean);
    vtSum.AddField(QStringLiteral("mbeswertzuschlag"), FieldType::Float);
    vtSum.AddField(QStringLiteral("FreiHausGrenze"), FieldType::Float);
    vtSum.Open();

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    lblTitle = new QLabel(QStringLiteral("Einkaufsabschluss"), this);
    box->addWidget(lblTitle);
    gridSum = new QTableWidget(0, 3, this);
    gridSum->setObjectName(QStringLiteral("gridSum"));
    gridSum->setHorizontalHeaderLabels(
            {QStringLiteral("Lieferant"), QStringLiteral("R-Summe"), QStringLiteral("Auftr.-Nr.")});
    gridSum->verticalHeader()->hide();
    // The order number's edit sits in the row: the row keeps a finger's height for it beside
    // the grid line.
    gridSum->verticalHeader()->setDefaultSectionSize(Style::Metrics().touchTarget + 1);
    gridSum->horizontalHeader()->setDefaultSectionSize(80);
    gridSum->horizontalHeader()->setSectionResizeMode(scLsnr, QHeaderView::Stretch);
    gridSum->setSelectionMode(QAbstractItemView::NoSelection);
    gridSum->setEditTriggers(QAbstractItemView::NoEditTriggers);
    box->addWidget(gridSum, 1);
    auto *buttons = new QHBoxLayout;
    btnSpeichern = PurchasingStyle::NewButton(QStringLiteral("Speichern"),
                                              QStringLiteral("btnAbschlussSpeichern"), this);
    btnAendern = PurchasingStyle::NewButton(QStringLiteral("Ändern"), QStringLiteral("btnAendern"),
                                            this);
    buttons->addWidget(btnSpeichern);
    buttons->addWidget(btnAendern);
    box->addLayout(buttons);
    connect(btnSpeichern, &QPushButton::clicked, this, &TEinkaufAbschlussFr::SpeichernClick);
    connect(btnAendern, &QPushButton::clicked, this, &TEinkaufAbschlussFr::AendernClick);
    // Only the supplier's name opens the conditions; a tap on the sum does nothing.
    connect(gridSum, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == scLieferant)
            LieferantClicked(row);
    });
}

// Starts from nothing on each call: the conditions frame, the table, the verdicts and the grid
// rows with their edits all go before the new suppliers are added. Record, verdict and row are
// appended in the same pass, because Status and LieferantClicked find a supplier by position
// alone. The second supplier, for instance, is row 1, fstatus[1] and record 2.
void TEinkaufAbschlussFr::Init(const MemTable &order)
{
    if (fbedingungen)
        fbedingungen->deleteLater();
    vtSum.EmptyTable();
    fstatus.clear();
    gridSum->setRowCount(0);
    for (const BestellungRules::TLieferantSumme &l : BestellungRules::SummenJeLieferant(order)) {
        vtSum.Append();
        vtSum.FieldByName(QStringLiteral("lieferant")).SetAsString(l.lieferant);
        vtSum.FieldByName(QStringLiteral("kontonr")).SetAsInteger(l.kontonr);
        vtSum.FieldByName(QStringLiteral("lsnr")).SetAsString(QString());
        vtSum.FieldByName(QStringLiteral("rechEK_BESum")).SetAsFloat(l.summe);
        vtSum.FieldByName(QStringLiteral("mbeswert")).SetAsFloat(l.mbeswert);
        vtSum.FieldByName(QStringLiteral("mbeswertpflicht")).SetAsBoolean(l.mbeswertpflicht);
        vtSum.FieldByName(QStringLiteral("mbeswertzuschlag")).SetAsFloat(l.mbeswertzuschlag);
        vtSum.FieldByName(QStringLiteral("FreiHausGrenze")).SetAsFloat(l.freiHausGrenze);
        vtSum.Post();

        const int row = gridSum->rowCount();
        fstatus.push_back(BestellungRules::LieferantStatus(l));
        gridSum->insertRow(row);
        auto *name = new QTableWidgetItem(l.lieferant);
        name->setBackground(StatusColour(fstatus.back()));
        // All three status colours are light, so the text is set to black and stays readable under
        // a dark theme as well.
        name->setForeground(Qt::black);
        gridSum->setItem(row, scLieferant, name);
        auto *summe = new QTableWidgetItem(MoneyStr(l.summe));
        summe->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridSum->setItem(row, scSumme, summe);
        // The order number goes into the supplier's row as it is typed; the edit takes no more
        // than the row holds.
        auto *lsnr = new QLineEdit(gridSum);
        lsnr->setMaxLength(kLsnrLength);
        // Copied because the handler outlives the loop and its reference l.
        const int kontonr = l.kontonr;
        // The record is found by account number, not by the current position, which
        // LieferantClicked moves. Edit and Post enclose each keystroke, so vtSum is up to date
        // whenever Speichern is pressed.
        connect(lsnr, &QLineEdit::textEdited, this, [this, kontonr](const QString &text) {
            if (vtSum.Locate(QStringLiteral("kontonr"), kontonr)) {
                vtSum.Edit();
                vtSum.FieldByName(QStringLiteral("lsnr")).SetAsString(text);
                vtSum.Post();
            }
        });
        gridSum->setCellWidget(row, scLsnr, lsnr);
    }
    // Done after the rows are in, since the width follows the longest name; the order number
    // column stretches over whatever is left.
    gridSum->resizeColumnToContents(scLieferant);
}

// A row outside the list counts as met instead of reading past the end of fstatus.
BestellungRules::TAbschlussStatus TEinkaufAbschlussFr::Status(int row) const
{
    return row >= 0 && row < int(fstatus.size()) ? fstatus[size_t(row)]
                                                 : BestellungRules::asErfuellt;
}

TEinkaufLieferantFr *TEinkaufAbschlussFr::Bedingungen() const
{
    return fbedingungen;
}

QLineEdit *TEinkaufAbschlussFr::LsnrEdit(int row) const
{
    return qobject_cast<QLineEdit *>(gridSum->cellWidget(row, scLsnr));
}

// The worst verdict decides, so one refused supplier is enough to stop the save. Then only a
// message appears and the callback is not called; the frame stays as it is, typed order numbers
// included.
void TEinkaufAbschlussFr::SpeichernClick()
{
    switch (BestellungRules::GesamtStatus(fstatus)) {
    case BestellungRules::asErfuellt:
        Finish(&vtSum);
        return;
    case BestellungRules::asFrage: {
        // The answer may come after this frame has been destroyed. The QPointer is null by then,
        // and the late confirmation does nothing.
        QPointer<TEinkaufAbschlussFr> self(this);
        Questions().ShowConfirmation(
                QStringLiteral("Bestellbedingung nicht erfüllt, Bestellung speichern?"), [self] {
                    if (self)
                        self->Finish(&self->vtSum);
                });
        return;
    }
    case BestellungRules::asVerweigert:
        Questions().ShowErrorMessage(QStringLiteral("Bestellbedingung nicht erfüllt!"));
        return;
    }
}

void TEinkaufAbschlussFr::AendernClick()
{
    Finish(nullptr);
}

// The table passed on is this frame's own member, so the pointer is good only as long as the frame
// lives and Init does not empty it. Null means that the user chose Ändern and nothing is to be
// saved.
void TEinkaufAbschlussFr::Finish(MemTable *ads)
{
    if (fOnFinished)
        fOnFinished(ads);
}

// Record numbers start at 1, so row 0 selects record 1. The frame of the supplier tapped before is
// released first, which keeps two sets of conditions from lying over each other.
void TEinkaufAbschlussFr::LieferantClicked(int row)
{
    if (row < 0 || row >= vtSum.RecordCount())
        return;
    vtSum.SetRecNo(row + 1);
    if (fbedingungen)
        fbedingungen->deleteLater();
    fbedingungen = new TEinkaufLieferantFr(this);
    fbedingungen->Init(vtSum.FieldByName(QStringLiteral("kontonr")).AsInteger(),
                       vtSum.FieldByName(QStringLiteral("rechEK_BESum")).AsFloat());
}
