// The delivery-note step of the goods receipt: the note's number, date and supplier, the choice
// between several electronic notes, the supplier list, and the orders picked for the receipt.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/purchasing/BestellListFr.h"
#include "app/purchasing/PurchasingStyle.h"
#include "app/purchasing/WarenEingangFr.h"
#include "app/purchasing/WarenEingangTables.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Carries the server's answer on a delivery-note number back to the screen: whether it was
// recognised, and the number to put in its place. The output counts only when known is true.
struct TPrefixObj
{
    bool known = false;
    QString output;
};

QPushButton *StepButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    button->setMinimumWidth(Style::Metrics().touchTarget);
    return button;
}

QLineEdit *StepEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    return edit;
}

// Datum() tries these from left to right and takes the first that yields a valid date. The
// patterns with a single d and M let the user leave out leading zeros, as in "5.3.2024".
const char *const kDateFormats[] = {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "d.M.yy"};

// Opens the camera scan screen; a recognised code goes to found after the screen closed.
void OpenBarcodeScan(QPointer<TWarenEingangFr> self, std::function<void(const QString &)> found)
{
    TServicesFr::Host().OpenFrame(QStringLiteral("TBarcodeScanFr"),
                                  [self, found](TServicesFr *screen) {
                                      auto *scanner = qobject_cast<TBarcodeScanFr *>(screen);
                                      if (!scanner)
                                          return;
                                      scanner->OnBarcodeFound = [self, found](const QString &code) {
                                          // The scan screen is closed first, so that found can set
                                          // focus and tab on the screen below. The test of self
                                          // that follows is what lets the callers' functions use
                                          // self without testing it at once.
                                          TServicesFr::Host().CloseFree();
                                          if (self && found)
                                              found(code);
                                      };
                                      scanner->Init();
                                  });
}

} // namespace

// --- Building ------------------------------------------------------------------------------------

void TWarenEingangFr::BuildBelegErfassung()
{
    tiBelegErfassung = new QWidget(TabControl1);
    auto *v = new QVBoxLayout(tiBelegErfassung);
    v->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    ELSNR = StepEdit(tiBelegErfassung);
    btnClearLSNR = StepButton(QStringLiteral("Leeren"), tiBelegErfassung);
    btnLSNRBarcode = StepButton(QStringLiteral("Scan"), tiBelegErfassung);
    DEDatum = StepEdit(tiBelegErfassung);
    DEDatum->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    btnHeute = StepButton(QStringLiteral("Heute"), tiBelegErfassung);
    ELieferant = StepEdit(tiBelegErfassung);
    // Kept from typing because the shown name doubles as the mark that a supplier is chosen. Going
    // through SetLieferant keeps the name and its number together.
    ELieferant->setReadOnly(true);
    RLieferantSearch = StepButton(QStringLiteral("Suchen"), tiBelegErfassung);
    ELiefEAN = StepEdit(tiBelegErfassung);
    btnEANBarcode = StepButton(QStringLiteral("Scan"), tiBelegErfassung);
    int row = 0;
    // The last two columns are for buttons; a null button leaves its cell empty, and the fields
    // still line up because the column numbers are fixed.
    const auto addRow = [&](const QString &label, QWidget *edit, QWidget *b1, QWidget *b2) {
        grid->addWidget(new QLabel(label, tiBelegErfassung), row, 0);
        grid->addWidget(edit, row, 1);
        if (b1)
            grid->addWidget(b1, row, 2);
        if (b2)
            grid->addWidget(b2, row, 3);
        ++row;
    };
    addRow(QStringLiteral("LSNR"), ELSNR, btnClearLSNR, btnLSNRBarcode);
    addRow(QStringLiteral("LDatum"), DEDatum, btnHeute, nullptr);
    addRow(QStringLiteral("Lieferant"), ELieferant, RLieferantSearch, nullptr);
    addRow(QStringLiteral("EAN"), ELiefEAN, btnEANBarcode, nullptr);
    v->addLayout(grid);
    auto *status = new QHBoxLayout;
    GEDIAvailable = new QLabel(tiBelegErfassung);
    GEDIAvailable->setFixedSize(PurchasingStyle::kStatusImage, PurchasingStyle::kStatusImage);
    LLiefEDI = new QLabel(tiBelegErfassung);
    LLiefEDI->setWordWrap(true);
    txtEDIMenge = new QLabel(QStringLiteral("Menge 0"), tiBelegErfassung);
    txtEDIMenge->setWordWrap(true);
    status->addWidget(GEDIAvailable);
    status->addWidget(LLiefEDI, 1);
    status->addWidget(txtEDIMenge);
    v->addLayout(status);
    v->addStretch(1);
    btnArtikelErfassen = StepButton(QStringLiteral("Artikel Erfassen"), tiBelegErfassung);
    v->addWidget(btnArtikelErfassen);
    TabControl1->addWidget(tiBelegErfassung);

    QPointer<TWarenEingangFr> self(this);
    // The check may replace the number in the field, so the lookup runs as its follow-up and reads
    // the field anew. Started side by side, the lookup would ask for the number as it was typed.
    connect(ELSNR, &QLineEdit::returnPressed, this,
            [this] { CheckLFSNRPrefix([this] { DoAddLieferScheine(); }); });
    connect(btnLSNRBarcode, &QPushButton::clicked, this, [self] {
        OpenBarcodeScan(self, [self](const QString &code) {
            // Setting the text in code does not count as pressing Enter, so the check and the
            // lookup that Enter would start are called here by hand.
            self->ELSNR->setText(code);
            self->CheckLFSNRPrefix([self] {
                if (self)
                    self->DoAddLieferScheine();
            });
        });
    });
    connect(btnClearLSNR, &QPushButton::clicked, this, &TWarenEingangFr::ClearLSNRClick);
    // Clearing is offered while there is something to clear.
    for (QLineEdit *edit : {ELSNR, DEDatum})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateStepButtons(); });
    // Only a change the user makes looks the note up again; code sets the date with the signals
    // blocked.
    connect(DEDatum, &QLineEdit::editingFinished, this, [this] {
        // Qt reports the end of editing on Enter and again when the field loses the focus.
        // Clearing the flag after the first report keeps one change from looking the note up
        // twice.
        if (DEDatum->isModified()) {
            DEDatum->setModified(false);
            DoAddLieferScheine();
        }
    });
    connect(btnHeute, &QPushButton::clicked, this, [this] {
        // SetDatum blocks the signals and leaves the field unmodified, so nothing else would
        // notice the new date; the lookup has to be started here.
        SetDatum(DayNumber::FromDate(QDate::currentDate()));
        DoAddLieferScheine();
    });
    connect(RLieferantSearch, &QPushButton::clicked, this, &TWarenEingangFr::LieferantSearchClick);
    connect(ELiefEAN, &QLineEdit::returnPressed, this, [this] {
        const QString ean = ELiefEAN->text();
        ELiefEAN->clear();
        SearchArtikelInBestellungByEAN(ean);
        // The search may have moved on to another step by now. The focus returns for the next code
        // only if this step is still in view.
        if (ELiefEAN->isVisible())
            ELiefEAN->setFocus();
    });
    connect(btnEANBarcode, &QPushButton::clicked, this, [self] {
        OpenBarcodeScan(
                self, [self](const QString &code) { self->SearchArtikelInBestellungByEAN(code); });
    });
    connect(btnArtikelErfassen, &QPushButton::clicked, this,
            &TWarenEingangFr::ArtikelErfassenClick);
    // Gives the picture its starting state. The text that comes with it is cleared again, because
    // nothing has been looked up yet and "none available" would be a false statement.
    EDIStatus(false, QString());
    LLiefEDI->clear();
}

void TWarenEingangFr::BuildEDIBelege()
{
    tiEDIBelege = new QWidget(TabControl1);
    auto *v = new QVBoxLayout(tiEDIBelege);
    v->setContentsMargins(0, 0, 0, 0);
    lvLieferscheine = new TMListView(tiEDIBelege);
    lvLieferscheine->SetItemHeight(PurchasingStyle::kEdiItemHeight);
    lvLieferscheine->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool s) {
        DrawEdiItem(p, r, i, s);
    };
    v->addWidget(lvLieferscheine, 1);
    auto *footer = new QHBoxLayout;
    btnBackFromEDI = StepButton(QStringLiteral("Abbrechen"), tiEDIBelege);
    btnUseEDIBeleg = StepButton(QStringLiteral("Übernehmen"), tiEDIBelege);
    footer->addWidget(btnBackFromEDI);
    footer->addWidget(btnUseEDIBeleg);
    v->addLayout(footer);
    TabControl1->addWidget(tiEDIBelege);
    connect(lvLieferscheine, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The item carries its record number counted from 1. An item without the value reads as 0
        // and is turned away by the range check.
        const int row = lvLieferscheine->ItemData(index.row(), QStringLiteral("index")).toInt();
        if (row >= 1 && row <= vtLieferscheine.RecordCount())
            vtLieferscheine.SetRecNo(row);
        UpdateStepButtons();
    });
    connect(btnUseEDIBeleg, &QPushButton::clicked, this, &TWarenEingangFr::UseEDIBelegClick);
    connect(btnBackFromEDI, &QPushButton::clicked, this, &TWarenEingangFr::BackFromEDIClick);
}

void TWarenEingangFr::BuildLieferanten()
{
    tiLieferanten = new QWidget(TabControl1);
    auto *v = new QVBoxLayout(tiLieferanten);
    v->setContentsMargins(0, 0, 0, 0);
    ELieferantenFilter = StepEdit(tiLieferanten);
    ELieferantenFilter->setPlaceholderText(QStringLiteral("Suchen"));
    ELieferantenFilter->setClearButtonEnabled(true);
    v->addWidget(ELieferantenFilter);
    lvLieferanten = new TMListView(tiLieferanten);
    lvLieferanten->SetItemHeight(Style::Metrics().listItemHeight);
    lvLieferanten->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool s) {
        DrawLieferantItem(p, r, i, s);
    };
    v->addWidget(lvLieferanten, 1);
    TabControl1->addWidget(tiLieferanten);
    connect(ELieferantenFilter, &QLineEdit::textChanged, this, [this] { FilterLieferanten(); });
    connect(lvLieferanten, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { LieferantClick(index.row()); });
}

void TWarenEingangFr::BuildBestellungen()
{
    tiBestellungen = new QWidget(TabControl1);
    auto *v = new QVBoxLayout(tiBestellungen);
    v->setContentsMargins(0, 0, 0, 0);
    // BuildArtikelErfassung hooks its failure handler into this list, so this step has to be built
    // before that one.
    fbestellfr = new TBestellListFr(tiBestellungen);
    v->addWidget(fbestellfr, 1);
    auto *footer = new QHBoxLayout;
    btnCancelBestellungen = StepButton(QStringLiteral("Abbrechen"), tiBestellungen);
    btnApplyBestellungen = StepButton(QStringLiteral("Übernehmen"), tiBestellungen);
    footer->addWidget(btnCancelBestellungen);
    footer->addWidget(btnApplyBestellungen);
    v->addLayout(footer);
    TabControl1->addWidget(tiBestellungen);
    // The list loads on its own and reports back when it is done; BestellungenLoaded then decides
    // by the current state where the user goes.
    fbestellfr->SetOnInitialized([this](QObject *) { BestellungenLoaded(); });
    connect(btnApplyBestellungen, &QPushButton::clicked, this,
            &TWarenEingangFr::ApplyBestellungenClick);
    connect(btnCancelBestellungen, &QPushButton::clicked, this,
            &TWarenEingangFr::CancelBestellungenClick);
}

// --- The supplier --------------------------------------------------------------------------------

bool TWarenEingangFr::IsLieferantSelected() const
{
    // The name in the field decides, not the number. A supplier set with an empty name would count
    // as not chosen, which is why LieferantClick falls back to the number as text.
    return !ELieferant->text().isEmpty();
}

// An old number can still be in fLieferantNr while the field is empty; it is not given out then,
// and the caller gets an invalid value.
QVariant TWarenEingangFr::GetLieferantNr() const
{
    return IsLieferantSelected() ? fLieferantNr : QVariant();
}

void TWarenEingangFr::SetLieferant(const QVariant &kontonr, const QString &kontoname)
{
    fLieferantNr = kontonr;
    ELieferant->setText(kontoname);
}

void TWarenEingangFr::LieferantSearchClick()
{
    SetTab(tiLieferanten);
    ELieferantenFilter->setFocus();
}

// Builds the list anew on each change of the filter text. Part of the name is enough, upper and
// lower case are alike, and an empty filter lets all suppliers through. It reads by row position,
// so the cursor of vtLieferanten stays put, and each item keeps the account number that
// LieferantClick needs. Before the table is open the list simply stays empty.
void TWarenEingangFr::FilterLieferanten()
{
    lvLieferanten->ClearItems();
    if (!vtLieferanten.Active())
        return;
    const QString filter = ELieferantenFilter->text().trimmed();
    const MemField *name = vtLieferanten.FindField(QStringLiteral("lieferant"));
    const MemField *nr = vtLieferanten.FindField(QStringLiteral("kontonr"));
    if (!name || !nr)
        return;
    lvLieferanten->BeginUpdate();
    for (int pos = 0; pos < vtLieferanten.RecordCount(); ++pos) {
        const int row = vtLieferanten.RowAt(pos);
        const QString text = name->StringAt(row);
        if (!filter.isEmpty() && !text.contains(filter, Qt::CaseInsensitive))
            continue;
        const int i = lvLieferanten->AddItem(TItemPurpose::None, text);
        lvLieferanten->SetItemData(i, QStringLiteral("nr"), nr->VariantAt(row).toInt());
    }
    lvLieferanten->EndUpdate();
}

void TWarenEingangFr::LieferantClick(int index)
{
    if (index < 0 || index >= lvLieferanten->ItemCount())
        return;
    const int nr = lvLieferanten->ItemData(index, QStringLiteral("nr")).toInt();
    const QString name = lvLieferanten->Item(index).text.trimmed();
    // A supplier without a name is shown by its number, for example "4711", because an empty field
    // would mean that none is chosen.
    SetLieferant(nr, name.isEmpty() ? QString::number(nr) : name);
    SetTab(tiBelegErfassung);
}

// --- The date ------------------------------------------------------------------------------------

double TWarenEingangFr::Datum() const
{
    // Empty or unreadable text gives 0, the value that stands for "no date" throughout this step:
    // SetDatum shows it as an empty field and ProcessNoLieferscheinFound asks for a date.
    const QString text = DEDatum->text().trimmed();
    for (const char *format : kDateFormats) {
        QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid()) {
            if (date.year() < 100)
                date = date.addYears(2000);
            return DayNumber::FromDate(date);
        }
    }
    return 0;
}

void TWarenEingangFr::SetDatum(double day)
{
    // With the signals blocked, the textChanged handler does not run either. That is why the step
    // buttons are updated by hand at the end.
    const QSignalBlocker block(DEDatum);
    DEDatum->setText(day == 0 ? QString()
                              : DayNumber::ToDate(day).toString(QStringLiteral("dd.MM.yyyy")));
    // The date now comes from code, so leaving the field must not be taken for a change by the
    // user and start a lookup.
    DEDatum->setModified(false);
    UpdateStepButtons();
}

void TWarenEingangFr::ClearLSNRClick()
{
    ELSNR->clear();
    SetDatum(0);
    ELSNR->setFocus();
}

// --- The note ------------------------------------------------------------------------------------

void TWarenEingangFr::EDIStatus(bool available, const QString &menge)
{
    GEDIAvailable->setPixmap(PurchasingStyle::EdiGlyph(available));
    LLiefEDI->setText(available ? QStringLiteral("EDI Lieferschein vorhanden")
                                : QStringLiteral("Kein EDI Lieferschein vorhanden"));
    if (available)
        txtEDIMenge->setText(QStringLiteral("%1 Menge").arg(menge));
}

// Asks the server about the typed number, puts a recognised one's replacement into the field and
// then runs the callback. It shares its counter with AddLieferscheine, so a new entry also
// overtakes a running note lookup: check 3 is followed by lookup 4, and a new check 5 makes the
// answer to 4 worthless. The callback is dropped when the answer is outdated, missing, or the
// screen is gone.
void TWarenEingangFr::CheckLFSNRPrefix(std::function<void()> callback)
{
    const QString input = ELSNR->text();
    const int seq = ++fLookupSeq;
    QPointer<TWarenEingangFr> self(this);
    Call<TPrefixObj>(
            [input](int) {
                auto res = std::make_unique<TPrefixObj>();
                res->known
                        = ClientModule2->GetVerkaufMethodsDMClient()->IsPrefix(input, res->output);
                return res;
            },
            [self, seq, callback = std::move(callback)](TPrefixObj *res) {
                // A later number replaced this one while the server was asked.
                if (!self || !res || seq != self->fLookupSeq)
                    return;
                // Must come before the callback, since DoAddLieferScheine takes the number from
                // the field.
                if (res->known)
                    self->ELSNR->setText(res->output);
                if (callback)
                    callback();
            },
            QStringLiteral("TWarenEingangFr IsPrefix"));
}

void TWarenEingangFr::DoAddLieferScheine()
{
    AddLieferscheine(ELSNR->text().trimmed());
}

// Looks a note up by its number and branches on how many are found: none leads to entry by hand,
// one is taken over at once, and several are offered on the choice step. An empty number only puts
// the focus back into the field.
void TWarenEingangFr::AddLieferscheine(const QString &LSNr)
{
    if (LSNr.isEmpty()) {
        ELSNR->setFocus();
        return;
    }
    // Each lookup carries its number; an answer of an older lookup arriving late is dropped.
    const int seq = ++fLookupSeq;
    QPointer<TWarenEingangFr> self(this);
    Call<MemTable>(
            [LSNr](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->LieferscheinInfo(LSNr);
            },
            [self, seq, LSNr](MemTable *found) {
                if (!self || !found || seq != self->fLookupSeq)
                    return;
                TWarenEingangFr &s = *self;
                // Once orders are picked, the note has to be from their supplier. The first note
                // found is compared with the current order record. This happens before
                // vtLieferscheine is emptied, so a refused number leaves the note accepted earlier
                // untouched.
                if (!found->IsEmpty() && !s.vtBestellungen.IsEmpty()) {
                    found->First();
                    if (found->FieldByName(QStringLiteral("kontonr")).AsInteger()
                        != s.vtBestellungen.FieldByName(QStringLiteral("kontonr")).AsInteger()) {
                        s.Questions().ShowMessage(QStringLiteral("Lieferant stimmt nicht überein!"),
                                                  QStringLiteral("Info"));
                        s.ELSNR->clear();
                        s.ELSNR->setFocus();
                        return;
                    }
                }
                s.vtLieferscheine.EmptyTable();
                WarenEingangTables::CopyRows(*found, s.vtLieferscheine);
                if (s.vtLieferscheine.IsEmpty()) {
                    s.ProcessNoLieferscheinFound(LSNr);
                } else if (s.vtLieferscheine.RecordCount() == 1) {
                    // ProcessLieferschein works on the current record, so the single note must be
                    // made current first.
                    s.vtLieferscheine.First();
                    s.ProcessLieferschein();
                } else {
                    s.LoadLieferscheineListView();
                    s.SetTab(s.tiEDIBelege);
                }
            },
            QStringLiteral("TWarenEingangFr LieferscheinInfo"));
}

// Runs in two rounds for a note without electronic data. Without a date it reports that there is
// none and moves to the date field; entering the date starts the lookup again, which comes back
// here and now stores the note with quantity 0 and no supplier.
void TWarenEingangFr::ProcessNoLieferscheinFound(const QString &lsnr)
{
    if (Datum() == 0) {
        if (!lsnr.trimmed().isEmpty())
            EDIStatus(false, QString());
        DEDatum->setFocus();
        return;
    }
    AddLieferscheinInner(lsnr, false, QVariant(), QVariant(), 0, Datum(), 0);
}

// Takes over the current record of vtLieferscheine, whether it was the only hit or was picked from
// several. Supplier and orders follow from the note when it names an account, and the user
// continues with the article code.
void TWarenEingangFr::ProcessLieferschein()
{
    const auto f = [this](const char *name) {
        return vtLieferscheine.FieldByName(QString::fromLatin1(name));
    };
    // Number, name and account are copied out first, because AddLieferscheinInner empties the
    // table they come from and they are needed again afterwards.
    const QString lfsnr = f("Lfsnr").AsString();
    const QVariant kontoname = f("kontoname").AsVariant();
    const QVariant kontonr = f("kontonr").AsVariant();
    AddLieferscheinInner(lfsnr, true, kontoname, kontonr, f("IlRechnr").AsInteger(),
                         f("LSDatum").AsDateTime(), f("Menge").AsFloat());
    // A supplier chosen earlier stays; the note fills the field only while it is empty.
    if (!IsLieferantSelected() && kontonr.isValid() && !kontonr.isNull())
        SetLieferant(kontonr, kontoname.toString());
    if (kontonr.isValid() && !kontonr.isNull())
        AppendBestellungenForICLiefer(kontonr.toInt(), fFiliale, lfsnr);
    SetTab(tiBelegErfassung);
    ELiefEAN->setFocus();
}

// Reduces vtLieferscheine to a single record, the note of this receipt. After a choice between
// several notes the others are gone from the table. An empty number is turned away before anything
// is changed.
void TWarenEingangFr::AddLieferscheinInner(const QString &lsnr, bool IsEdi,
                                           const QVariant &kontoname, const QVariant &kontonr,
                                           int IlRechnr, double Datum, double Menge)
{
    if (lsnr.isEmpty())
        return;
    vtLieferscheine.EmptyTable();
    vtLieferscheine.Append();
    vtLieferscheine.FieldByName(QStringLiteral("Lfsnr")).SetAsString(lsnr);
    // Going through a calendar date cuts off the time of day: a value of 45000.75 is stored as
    // 45000.
    vtLieferscheine.FieldByName(QStringLiteral("LSDatum"))
            .SetAsDateTime(DayNumber::FromDate(DayNumber::ToDate(Datum)));
    vtLieferscheine.FieldByName(QStringLiteral("IlRechnr")).SetAsInteger(IlRechnr);
    vtLieferscheine.FieldByName(QStringLiteral("kontonr")).SetAsVariant(kontonr);
    vtLieferscheine.FieldByName(QStringLiteral("kontoname")).SetAsVariant(kontoname);
    vtLieferscheine.FieldByName(QStringLiteral("Menge")).SetAsFloat(Menge);
    vtLieferscheine.FieldByName(QStringLiteral("ISEDI")).SetAsBoolean(IsEdi);
    EDIStatus(false, QString());
    if (IsEdi) {
        // Up to 15 significant digits without trailing zeros, in the notation of the locale: 12.5
        // appears as "12,5" on a German system and 12 stays "12".
        EDIStatus(true, QLocale().toString(Menge, 'g', 15));
        // An electronic note brings its own date, which replaces what the field held. For a note
        // entered by hand the date was read from that field, so it is already there.
        SetDatum(Datum);
    }
    vtLieferscheine.Post();
}

// Fetches the orders that belong to the note and adds them to vtBestellungen. They arrive after
// ProcessLieferschein has gone on, and this method sends nothing back to the server.
void TWarenEingangFr::AppendBestellungenForICLiefer(int kontonr, int filiale, const QString &lsnr)
{
    QPointer<TWarenEingangFr> self(this);
    Call<MemTable>(
            [kontonr, filiale, lsnr](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->BestellungenOfICLiefer(
                        kontonr, filiale, lsnr);
            },
            [self](MemTable *orders) {
                if (!self || !orders)
                    return;
                MemTable &b = self->vtBestellungen;
                for (orders->First(); !orders->Eof(); orders->Next()) {
                    const int rechnr = orders->FieldByName(QStringLiteral("rechnr")).AsInteger();
                    // The same order comes again when the note is looked up again.
                    bool known = false;
                    // Compares by row position, so the search does not disturb the cursor, and
                    // stops at the first match.
                    for (int pos = 0; pos < b.RecordCount() && !known; ++pos)
                        known = b.FieldByName(QStringLiteral("rechnr"))
                                        .VariantAt(b.RowAt(pos))
                                        .toInt()
                                == rechnr;
                    if (known)
                        continue;
                    b.Append();
                    for (const char *name : {"rechnr", "kontonr", "menge", "lidatum"})
                        b.FieldByName(QString::fromLatin1(name))
                                .SetAsVariant(
                                        orders->FieldByName(QString::fromLatin1(name)).AsVariant());
                    b.Post();
                }
            },
            QStringLiteral("TWarenEingangFr BestellungenOfICLiefer"));
}

// Fills the choice list from the notes found. Captions are stored in the item along with the
// values, and DrawEdiItem puts each pair together.
void TWarenEingangFr::LoadLieferscheineListView()
{
    lvLieferscheine->ClearItems();
    lvLieferscheine->BeginUpdate();
    for (int pos = 0; pos < vtLieferscheine.RecordCount(); ++pos) {
        const int row = vtLieferscheine.RowAt(pos);
        const auto v = [this, row](const char *name) {
            return vtLieferscheine.FieldByName(QString::fromLatin1(name)).VariantAt(row);
        };
        const int i = lvLieferscheine->AddItem();
        lvLieferscheine->SetItemData(
                i, QStringLiteral("datum"),
                DayNumber::ToDate(v("LSDatum").toDouble()).toString(QStringLiteral("dd.MM.yyyy")));
        lvLieferscheine->SetItemData(i, QStringLiteral("lsnummer"), v("Lfsnr").toString());
        lvLieferscheine->SetItemData(i, QStringLiteral("belegnummer"), v("IlRechnr").toString());
        lvLieferscheine->SetItemData(i, QStringLiteral("lieferant"), v("kontoname").toString());
        lvLieferscheine->SetItemData(i, QStringLiteral("datumcaption"), QStringLiteral("Datum"));
        lvLieferscheine->SetItemData(i, QStringLiteral("lsnummercaption"),
                                     QStringLiteral("LS Nummer"));
        lvLieferscheine->SetItemData(i, QStringLiteral("belegnummercaption"),
                                     QStringLiteral("Beleg-Nr."));
        lvLieferscheine->SetItemData(i, QStringLiteral("lieferantcaption"),
                                     QStringLiteral("Lieferant"));
        // Record numbers count from 1, so the first item gets 1. Both the click handler and
        // UseEDIBelegClick pass the value to SetRecNo after a range check.
        lvLieferscheine->SetItemData(i, QStringLiteral("index"), pos + 1);
    }
    lvLieferscheine->EndUpdate();
    // The user picks the note; none is chosen beforehand.
    lvLieferscheine->clearSelection();
    lvLieferscheine->setCurrentIndex(QModelIndex());
    UpdateStepButtons();
}

void TWarenEingangFr::UseEDIBelegClick()
{
    const int index = lvLieferscheine->SelectedIndex();
    if (index < 0)
        return;
    const int row = lvLieferscheine->ItemData(index, QStringLiteral("index")).toInt();
    if (row < 1 || row > vtLieferscheine.RecordCount())
        return;
    // ProcessLieferschein reads the current record, so the chosen note has to be located before
    // the call.
    vtLieferscheine.SetRecNo(row);
    // A lookup may have been started with another spelling of the number; the field now shows the
    // one the note carries. Setting it in code starts no new lookup.
    ELSNR->setText(vtLieferscheine.FieldByName(QStringLiteral("Lfsnr")).AsString());
    ProcessLieferschein();
}

void TWarenEingangFr::BackFromEDIClick()
{
    SetTab(tiBelegErfassung);
}

// --- The orders ----------------------------------------------------------------------------------

void TWarenEingangFr::SearchArtikelInBestellungByEAN(const QString &ean)
{
    if (ean.trimmed().isEmpty())
        return;
    fDirectArtikel.isUsed = true;
    SearchArtikelByEAN(ean.trimmed());
}

// The order list serves two steps. During article capture the loaded orders are searched for the
// scanned article. On the delivery-note step they are offered for choice, and if there are none
// the focus goes back to the EAN field for the next try.
void TWarenEingangFr::BestellungenLoaded()
{
    if (fstate == TProcessState::arts) {
        DoSearchArtikelReferencesInBestellungen();
        return;
    }
    if (fbestellfr->GetItemsCount() > 0)
        SetTab(tiBestellungen);
    else
        ELiefEAN->setFocus();
}

void TWarenEingangFr::ApplyBestellungenClick()
{
    const std::vector<TBestellungItem> selected = fbestellfr->SelectedItems();
    if (selected.empty()) {
        Questions().ShowMessage(QStringLiteral("Es ist nichts ausgewählt."),
                                QStringLiteral("Info"));
        return;
    }
    AppendBestellungenToWarenEingang(selected);
    if (fstate == TProcessState::lief) {
        // The first chosen order supplies the supplier of the receipt. The number of the note is
        // what is asked for next, hence the focus.
        SetLieferant(selected.front().liefnr, selected.front().lieferant);
        SetTab(tiBelegErfassung);
        ELSNR->setFocus();
        return;
    }
    // In the article step the list was opened for a particular article, so applying the orders
    // also books that article and returns to the capture.
    AppendArtikel(fbestellfr->ArtNr(), false, false, nullptr);
    SetTab(tiArtikelErfassung);
}

void TWarenEingangFr::CancelBestellungenClick()
{
    if (fstate == TProcessState::arts) {
        GotoArtikelErfassung();
        // The scan that led to the order list is still open. Giving up the choice has to end it,
        // just as a failed load of the list does.
        EndScan();
    } else {
        SetTab(tiBelegErfassung);
    }
}

void TWarenEingangFr::AppendBestellungenToWarenEingang(const std::vector<TBestellungItem> &aItems)
{
    AppendBestellungenThen(aItems, {});
}

// Adds the orders that are not yet in vtBestellungen and hands them on to the server. The check
// runs against the growing table, so repeats within aItems are caught as well: with 101 present,
// the items 100, 101, 100 add one record. The follow-up goes to CommitBestellungenThen even when
// nothing new was added.
void TWarenEingangFr::AppendBestellungenThen(const std::vector<TBestellungItem> &aItems,
                                             std::function<void()> then)
{
    MemTable &b = vtBestellungen;
    for (const TBestellungItem &item : aItems) {
        bool known = false;
        for (int pos = 0; pos < b.RecordCount() && !known; ++pos)
            known = b.FieldByName(QStringLiteral("rechnr")).VariantAt(b.RowAt(pos)).toInt()
                    == item.rechnr;
        if (known)
            continue;
        b.Append();
        b.FieldByName(QStringLiteral("rechnr")).SetAsInteger(item.rechnr);
        b.FieldByName(QStringLiteral("kontonr")).SetAsInteger(item.liefnr);
        b.FieldByName(QStringLiteral("menge")).SetAsFloat(item.menge);
        b.FieldByName(QStringLiteral("lidatum")).SetAsDateTime(item.lidatum);
        b.Post();
    }
    CommitBestellungenThen(std::move(then));
}

void TWarenEingangFr::CommitBestellungen()
{
    CommitBestellungenThen({});
}

// Attaches the orders to the receipt, reloads their positions and then runs the follow-up. It
// sends the numbers of the whole table and not just the new ones, so orders collected before the
// receipt existed go along.
void TWarenEingangFr::CommitBestellungenThen(std::function<void()> then)
{
    const int wenr = CurrentWenr();
    // A receipt not yet on the server gets its orders when "Artikel Erfassen" creates it.
    if (wenr == 0 || vtBestellungen.IsEmpty()) {
        // There is nothing to wait for in this case, so the follow-up runs straight away and a
        // scan depending on it is not left hanging.
        if (then)
            then();
        return;
    }
    // The worker function runs after this method may have returned, so it shares ownership of the
    // list and lends the plain pointer to the server call.
    auto rechnrs = std::make_shared<TGenericList<qint32>>();
    for (int pos = 0; pos < vtBestellungen.RecordCount(); ++pos)
        rechnrs->Add(vtBestellungen.FieldByName(QStringLiteral("rechnr"))
                             .VariantAt(vtBestellungen.RowAt(pos))
                             .toInt());
    QPointer<TWarenEingangFr> self(this);
    // What follows the attach (a new position booked against the orders) reads the orders'
    // positions, so it waits until they are loaded again.
    Call<MemTable>(
            [wenr, rechnrs](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->AddBestellungen(wenr,
                                                                                    rechnrs.get());
            },
            [self, then](MemTable *) {
                if (self)
                    self->LoadBestellungDetailThen(then);
            },
            then ? ScanFailed() : TFailed([self](const Exception &e) {
                // Used when nothing follows the attach: the error is just reported. With a
                // follow-up the handler from ScanFailed() takes its place, as a scan is then
                // waiting for the outcome.
                if (self)
                    self->ExceptionHandling(e);
            }),
            QStringLiteral("TWarenEingangFr AddBestellungen"));
}

// --- Drawing -------------------------------------------------------------------------------------

namespace {

// Leaves pen and font set for the text that follows, after using the separator colour for the
// line. The callers wrap it in save and restore so that these settings do not reach the next item.
void ItemBackground(QPainter *painter, const QRect &rect, bool selected)
{
    const Style::TPalette &pal = Style::Palette();
    painter->fillRect(rect, selected ? pal.highlight : pal.base);
    painter->setPen(pal.listSeparator);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(selected ? pal.highlightText : pal.text);
    painter->setFont(Style::TextFont());
}

// Shortens the text by the metrics of the font set at that moment, so a change of font has to come
// before the call.
void Cell(QPainter *painter, const QRect &cell, const QString &text)
{
    painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
}

} // namespace

void TWarenEingangFr::DrawEdiItem(QPainter *painter, const QRect &rect, int index, bool selected)
{
    painter->save();
    ItemBackground(painter, rect, selected);
    const int pad = Style::Metrics().padding;
    const QRect inner = rect.adjusted(pad, pad / 2, -pad, -pad / 2);
    const int half = inner.width() / 2, rowh = inner.height() / 2;
    const char *pairs[4][2] = {{"datumcaption", "datum"},
                               {"lsnummercaption", "lsnummer"},
                               {"belegnummercaption", "belegnummer"},
                               {"lieferantcaption", "lieferant"}};
    for (int k = 0; k < 4; ++k) {
        // Two columns and two rows: k % 2 gives the column and k / 2 the row. The third pair, k =
        // 2, lands at the lower left.
        const QRect cell(inner.left() + (k % 2) * half, inner.top() + (k / 2) * rowh, half, rowh);
        Cell(painter, cell,
             lvLieferscheine->ItemData(index, QString::fromLatin1(pairs[k][0])).toString()
                     + QStringLiteral(": ")
                     + lvLieferscheine->ItemData(index, QString::fromLatin1(pairs[k][1]))
                               .toString());
    }
    painter->restore();
}

void TWarenEingangFr::DrawLieferantItem(QPainter *painter, const QRect &rect, int index,
                                        bool selected)
{
    painter->save();
    ItemBackground(painter, rect, selected);
    const int pad = Style::Metrics().padding;
    // The name is the text of the item itself, as FilterLieferanten added it, and not one of its
    // named values.
    Cell(painter, rect.adjusted(pad, 0, -pad, 0), lvLieferanten->Item(index).text);
    painter->restore();
}

void TWarenEingangFr::DrawScanListItem(QPainter *painter, const QRect &rect, int index,
                                       bool selected)
{
    painter->save();
    ItemBackground(painter, rect, selected);
    const int pad = Style::Metrics().padding;
    const QRect inner = rect.adjusted(pad, pad / 2, -pad, -pad / 2);
    // Three lines share the height: an item of 96 pixels with a padding of 8 leaves 88, which
    // makes 29 for each line.
    const int half = inner.width() / 2, rowh = inner.height() / 3;
    const auto d = [this, index](const char *key) {
        return ListView1->ItemData(index, QString::fromLatin1(key)).toString();
    };
    QFont bold = Style::TextFont();
    bold.setBold(true);
    painter->setFont(bold);
    // The supplier gets the whole width in bold; the four values below share two columns, so the
    // normal font must be set again before they are measured and drawn.
    Cell(painter, QRect(inner.left(), inner.top(), inner.width(), rowh), d("txtLieferant"));
    painter->setFont(Style::TextFont());
    Cell(painter, QRect(inner.left(), inner.top() + rowh, half, rowh),
         QStringLiteral("LS: ") + d("txtLieferschein"));
    Cell(painter, QRect(inner.left() + half, inner.top() + rowh, half, rowh), d("txtDatum"));
    Cell(painter, QRect(inner.left(), inner.top() + 2 * rowh, half, rowh),
         QStringLiteral("Menge: ") + d("menge"));
    Cell(painter, QRect(inner.left() + half, inner.top() + 2 * rowh, half, rowh),
         QStringLiteral("Filiale: ") + d("filiale"));
    painter->restore();
}
