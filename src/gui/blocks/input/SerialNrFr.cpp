/*
 * Shows the serial numbers of a document line as a checkable list and lets the user tick, add,
 * remove, generate or scan them. Typed and scanned text meets in DoInput, which ticks a listed
 * serial, takes a new one directly, or first asks the server when an article is related. The list
 * widget is the only store of the rows: the counter and the refill methods read them back from it.
 * Server work goes through Call with copied values, and the answer reaches the frame through a
 * QPointer, since the frame may be gone by then.
 */
#include "gui/blocks/input/SerialNrFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/LogistikMethodsDMClient.h"
#include "datasnap/ContractGenericList.h"
#include "framework/Exception.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// The boolean result of a background check.
struct TBoolObj
{
    bool value = false;
};

// The serials the server generated.
struct TStrObjExt
{
    // Owns the returned array. The receiving callback tests it for null before reading the values.
    std::unique_ptr<TStringArray> vals;
};

QPushButton *MakeButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    button->setMinimumWidth(Style::Metrics().touchTarget);
    return button;
}

} // namespace

// Delegates first, so the widgets exist before CheckAccess starts a call whose answer ends in
// UpdateLayout.
TSerialNrFr::TSerialNrFr(QWidget *owner)
    : TSerialNrFr(owner, TNoAccessCheck{})
{
    // A virtual call in a constructor runs this class's version, never an override. A variant with
    // its own rule therefore uses the other constructor.
    CheckAccess();
}

TSerialNrFr::TSerialNrFr(QWidget *owner, TNoAccessCheck)
    : TVelkoraFr(owner)
{
    Build();
}

void TSerialNrFr::Build()
{
    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);

    auto *header = new QHBoxLayout;
    btnAbbrechen = MakeButton(QStringLiteral("Abbrechen"), this);
    lblMenge = new QLabel(this);
    lblMenge->setAlignment(Qt::AlignCenter);
    lblMenge->setWordWrap(true);
    btnUebernehmen = MakeButton(QStringLiteral("Übernehmen"), this);
    header->addWidget(btnAbbrechen);
    header->addWidget(lblMenge, 1);
    header->addWidget(btnUebernehmen);
    layout->addLayout(header);

    auto *input = new QHBoxLayout;
    ENewSerNr = new QLineEdit(this);
    ENewSerNr->setClearButtonEnabled(true);
    ENewSerNr->setMinimumHeight(Style::Metrics().touchTarget);
    ENewSerNr->setPlaceholderText(QStringLiteral("Seriennummer"));
    btnEnter = MakeButton(QStringLiteral("OK"), this);
    btnScan = MakeButton(QStringLiteral("Scan"), this);
    input->addWidget(ENewSerNr, 1);
    input->addWidget(btnEnter);
    input->addWidget(btnScan);
    layout->addLayout(input);

    txtArtbez = new QLabel(this);
    txtArtbez->setWordWrap(true);
    txtArtbez->hide();
    layout->addWidget(txtArtbez);

    auto *body = new QHBoxLayout;
    LVSerials = new QListWidget(this);
    // AppendRow gives the rows the same size hint, which this setting relies on: the list may
    // measure one row and reuse the result.
    LVSerials->setUniformItemSizes(true);
    LVSerials->setSelectionMode(QAbstractItemView::SingleSelection);
    QScroller::grabGesture(LVSerials->viewport(), QScroller::LeftMouseButtonGesture);
    body->addWidget(LVSerials, 1);

    ButtonColumn = new QWidget(this);
    auto *column = new QVBoxLayout(ButtonColumn);
    column->setContentsMargins(0, 0, 0, 0);
    btnKeine = MakeButton(QStringLiteral("Keine"), ButtonColumn);
    btnAlle = MakeButton(QStringLiteral("Alle"), ButtonColumn);
    btnGenerieren = MakeButton(QStringLiteral("Generieren"), ButtonColumn);
    btnLaden = MakeButton(QStringLiteral("Laden"), ButtonColumn);
    btnLoeschen = MakeButton(QStringLiteral("Löschen"), ButtonColumn);
    for (QPushButton *b : {btnKeine, btnAlle, btnGenerieren, btnLaden, btnLoeschen})
        column->addWidget(b);
    column->addStretch(1);
    body->addWidget(ButtonColumn);
    layout->addLayout(body, 1);

    // Hidden until the server grants the right and an article is related.
    btnGenerieren->hide();
    btnLaden->hide();

    connect(btnAbbrechen, &QPushButton::clicked, this, &TSerialNrFr::AbbrechenClick);
    connect(btnUebernehmen, &QPushButton::clicked, this, &TSerialNrFr::UebernehmenClick);
    connect(btnAlle, &QPushButton::clicked, this, &TSerialNrFr::AlleClick);
    connect(btnKeine, &QPushButton::clicked, this, &TSerialNrFr::KeineClick);
    connect(btnLoeschen, &QPushButton::clicked, this, &TSerialNrFr::LoeschenClick);
    connect(btnGenerieren, &QPushButton::clicked, this, &TSerialNrFr::GenerierenClick);
    connect(btnLaden, &QPushButton::clicked, this, &TSerialNrFr::LadenClick);
    connect(btnScan, &QPushButton::clicked, this, &TSerialNrFr::ScanClick);
    connect(btnEnter, &QPushButton::clicked, this, [this] { DoInput(); });
    // Enter takes the input after the key event has finished.
    connect(ENewSerNr, &QLineEdit::returnPressed, this, [this] {
        // The frame may be freed before the deferred call runs, so the pointer is tested at that
        // moment.
        QPointer<TSerialNrFr> self(this);
        ThreadDM->XCall(this, [self] {
            if (self)
                self->DoInput();
        });
    });
    // A tick set by hand counts at once.
    connect(LVSerials, &QListWidget::itemChanged, this, [this] { RefreshCounter(); });
    // Fills the label before any Init; with an empty list and quantity 0 it ends in "0/0".
    RefreshCounter();
}

// --- Rows ----------------------------------------------------------------------------------------

void TSerialNrFr::AppendRow(const QString &text, bool ticked)
{
    auto *item = new QListWidgetItem(text); // owned by the list
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // A finger ticks a row, so a row is as high as the touch target.
    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    // The check state is set before the list owns the item, so an append fires no itemChanged. The
    // counter needs its own refresh after the last append, as both Init methods and
    // GenerierenClick do.
    LVSerials->addItem(item);
}

int TSerialNrFr::RowCount() const
{
    return LVSerials->count();
}

QString TSerialNrFr::RowText(int row) const
{
    // The row must lie between 0 and RowCount() - 1, because item() returns null outside that
    // range. The same holds for RowTicked and SetRowTicked.
    return LVSerials->item(row)->text();
}

bool TSerialNrFr::RowTicked(int row) const
{
    return LVSerials->item(row)->checkState() == Qt::Checked;
}

void TSerialNrFr::SetRowTicked(int row, bool ticked)
{
    // A real change fires itemChanged, which refreshes the counter; setting the state a row
    // already has fires nothing.
    LVSerials->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int TSerialNrFr::FindRow(const QString &text) const
{
    // Both sides are converted to upper case, so the input "ab12" finds a row "AB12". The first
    // match from the top wins.
    const QString wanted = text.toUpper();
    for (int i = 0; i < LVSerials->count(); ++i)
        if (LVSerials->item(i)->text().toUpper() == wanted)
            return i;
    return -1;
}

// --- ISerialNrScreen -----------------------------------------------------------------------------

void TSerialNrFr::Init(const std::vector<TSerialItem> &aitems, int amenge)
{
    fMenge = amenge;
    for (const auto &[text, ticked] : aitems)
        AppendRow(text, ticked);
    RefreshCounter();
    ENewSerNr->setFocus();
    // The opener can set the related article through RelatedProduct before Init, so its name and
    // the buttons that depend on it are brought up to date here.
    UpdateLayout();
}

void TSerialNrFr::Init(MemTable &ads, const QString &aSerNrFieldName, const QString &aValidField)
{
    LVSerials->clear();
    const MemField &sernr = ads.FieldByName(aSerNrFieldName);
    const MemField &valid = ads.FieldByName(aValidField);
    // Reading starts at the table's current record and leaves the table at its end, so the caller
    // chooses the starting position. The two field references are taken once and read again after
    // each Next.
    for (; !ads.Eof() && !ads.IsEmpty(); ads.Next())
        AppendRow(sernr.AsString(), valid.AsBoolean());
    RefreshCounter();
    ENewSerNr->setFocus();
    UpdateLayout();
}

void TSerialNrFr::AddSerial(const QString &aname, bool checked)
{
    AppendRow(aname, checked);
}

void TSerialNrFr::SetMenge(int value)
{
    fMenge = value;
    RefreshCounter();
}

int TSerialNrFr::ValidSerialsCount() const
{
    int count = 0;
    for (int i = 0; i < LVSerials->count(); ++i)
        if (RowTicked(i))
            ++count;
    return count;
}

void TSerialNrFr::ForeachSerialsDo(const TSerialAction &callback) const
{
    for (int i = 0; i < LVSerials->count(); ++i)
        callback(RowText(i), RowTicked(i));
}

void TSerialNrFr::ReFillSers(TArtikelItem &ai, int &amenge, bool ANeedAllItems) const
{
    // The article's former serials are dropped, then rebuilt from the rows. With A ticked, B not
    // and C ticked, amenge becomes 2; the article gets A and C, or all three when ANeedAllItems is
    // set.
    ai.ClearSerItems();
    amenge = 0;
    for (int i = 0; i < LVSerials->count(); ++i) {
        if (RowTicked(i)) {
            ai.AddSerItem(RowText(i), true);
            ++amenge;
        } else if (ANeedAllItems) {
            ai.AddSerItem(RowText(i), false);
        }
    }
}

void TSerialNrFr::ReFill(TSerNrList &aitems, int &amenge) const
{
    // Only the count starts anew; aitems is not emptied here, so the rows are added to whatever
    // the caller's list holds. Unticked rows are passed on too, marked as not used, and do not
    // count.
    amenge = 0;
    for (int i = 0; i < LVSerials->count(); ++i) {
        if (RowTicked(i)) {
            aitems.AddAndUse(RowText(i));
            ++amenge;
        } else {
            aitems.AddAndNotUse(RowText(i));
        }
    }
}

void TSerialNrFr::SetOnLadenSerials(TNotifyEvent handler)
{
    fOnLadenSerials = std::move(handler);
    // The "Laden" button is visible only while a handler is set, so a new or emptied handler must
    // update the layout.
    UpdateLayout();
}

// --- Input ---------------------------------------------------------------------------------------

bool TSerialNrFr::TickListed(const QString &text)
{
    const int row = FindRow(text);
    if (row < 0)
        return false;
    // The listed row keeps its own spelling; only its tick changes, whatever letter case was
    // typed.
    SetRowTicked(row, true);
    RefreshCounter();
    return true;
}

void TSerialNrFr::FinishInput(const QString &text)
{
    // Another serial may have been typed while the server was asked about this one.
    if (ENewSerNr->text() == text)
        ENewSerNr->clear();
    ENewSerNr->setFocus();
}

void TSerialNrFr::TakeSerial(const QString &text)
{
    // The same serial may have been taken while the server was asked about it (a second Enter):
    // it is ticked again, never listed twice.
    if (!TickListed(text)) {
        AppendRow(text, true);
        RefreshCounter();
    }
    FinishInput(text);
}

void TSerialNrFr::DoInput()
{
    const QString text = ENewSerNr->text();
    if (text.isEmpty())
        return;
    // A serial already in the list is ticked without asking the server, so entering it again
    // leaves a single row.
    if (TickListed(text)) {
        FinishInput(text);
        return;
    }
    // Without a related article there is no article number to check against, and the text is taken
    // as it stands.
    if (fRelatedProduct.artnr.isNull()) {
        TakeSerial(text);
        return;
    }
    const int artnr = fRelatedProduct.artnr.toInt();
    // The first lambda works on copies of the text and the number only. Widgets belong to the GUI
    // thread, so it must not read the edit or the list.
    QPointer<TSerialNrFr> self(this);
    Call<TBoolObj>(
            [text, artnr](int) {
                auto res = std::make_unique<TBoolObj>();
                res->value
                        = ClientModule2->GetLogistikMethodsDMClient()->IsCorrectIMEI(text, artnr);
                return res;
            },
            [self, text](TBoolObj *res) {
                // Without a result nothing is ticked or added, and the text stays in the edit.
                if (!self || !res)
                    return;
                // A refused serial also stays in the edit, because only TakeSerial leads to
                // FinishInput.
                if (res->value)
                    self->TakeSerial(text);
                else
                    Questions().ShowMessage(
                            QStringLiteral("Seriennummer ist keine korrekte IMEI-Nr."),
                            QStringLiteral("Info"));
            },
            QStringLiteral("TSerialNrFr IsCorrectIMEI"));
}

// --- Buttons -------------------------------------------------------------------------------------

void TSerialNrFr::AbbrechenClick()
{
    // A cancel handler takes over completely, including whether the frame closes; the frame closes
    // itself only when there is none.
    if (fOnCancel)
        fOnCancel(this);
    else
        Host().CloseFree();
}

void TSerialNrFr::UebernehmenClick()
{
    if (fOnSaving)
        fOnSaving(this);
}

void TSerialNrFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    // Read before the apply handler runs, since that handler may close this frame. Without a
    // handler the step is reported as not handled.
    handled = bool(fOnSaving);
    UebernehmenClick();
}

void TSerialNrFr::AlleClick()
{
    // No refresh is needed after the loop, as each row that changes fires itemChanged and so
    // updates the counter. KeineClick relies on the same.
    for (int i = 0; i < LVSerials->count(); ++i)
        SetRowTicked(i, true);
}

void TSerialNrFr::KeineClick()
{
    for (int i = 0; i < LVSerials->count(); ++i)
        SetRowTicked(i, false);
}

void TSerialNrFr::LoeschenClick()
{
    const int row = LVSerials->currentRow();
    // The current row can exist without being selected, and deleting it then would remove a row
    // the user sees no mark on.
    if (row < 0 || !LVSerials->item(row)->isSelected())
        return;
    // takeItem hands the item over to the caller, so it must be deleted here. Removing a row fires
    // no itemChanged, hence the explicit refresh.
    delete LVSerials->takeItem(row);
    RefreshCounter();
}

void TSerialNrFr::LadenClick()
{
    if (fOnLadenSerials)
        fOnLadenSerials(this);
}

void TSerialNrFr::GenerierenClick()
{
    // Needs a related article; UpdateLayout shows the button only when there is one.
    VASSERT(!fRelatedProduct.artnr.isNull());
    const QString typed = ENewSerNr->text();
    ENewSerNr->clear();
    bool ok = false;
    // The edit doubles as the quantity field here: "12" sets the quantity to 12, while an empty or
    // non-numeric text leaves the old quantity in force. The edit is emptied in both cases.
    const int menge = typed.toInt(&ok);
    if (ok)
        SetMenge(menge);
    // A snapshot of the rows, ticked or not, is passed to the server call. The shared pointer
    // keeps it alive for as long as the lambda exists, even if the frame is gone.
    auto serials = std::make_shared<TGenericList<QString>>();
    for (int i = 0; i < LVSerials->count(); ++i)
        serials->Add(RowText(i));
    const int artnr = fRelatedProduct.artnr.toInt();
    // Taken after SetMenge, so a quantity just typed is the one sent.
    const int count = fMenge;
    QPointer<TSerialNrFr> self(this);
    Call<TStrObjExt>(
            [artnr, count, serials](int) {
                auto res = std::make_unique<TStrObjExt>();
                res->vals = ClientModule2->GetArtikelMethodsDMClient()->GenerateSerialNumbers(
                        artnr, count, serials.get());
                return res;
            },
            [self](TStrObjExt *res) {
                if (!self || !res || !res->vals)
                    return;
                // Generated serials arrive ticked and therefore count towards the quantity at
                // once.
                for (const QString &serial : res->vals->Values)
                    self->AppendRow(serial, true);
                self->RefreshCounter();
            },
            QStringLiteral("TSerialNrFr GenerateSerialNumbers"));
}

void TSerialNrFr::ScanClick()
{
    QPointer<TSerialNrFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
        auto *scanner = qobject_cast<TBarcodeScanFr *>(screen);
        // The host delivers a general screen; if it is not the scanner, no handler is attached.
        if (!scanner)
            return;
        scanner->OnBarcodeFound = [self](const QString &code) {
            // The scanner is closed first, and through the static Host, because this frame may no
            // longer exist. Only then is the code put into the edit and taken like a typed one.
            TServicesFr::Host().CloseFree();
            if (!self)
                return;
            self->ENewSerNr->setText(code);
            self->DoInput();
        };
        // Called after the handler is set, so no code can be found while nobody listens.
        scanner->Init();
    });
}

// --- Right and layout ----------------------------------------------------------------------------

void TSerialNrFr::CheckAccess()
{
    QPointer<TSerialNrFr> self(this);
    Call<TBoolObj>(
            [](int) {
                auto res = std::make_unique<TBoolObj>();
                res->value = ClientModule2->GetCommonMethodsDMClient()->IsFormAccess(
                        QStringLiteral("ASerNrGen"), QStringLiteral("TEinkaufZugF"));
                return res;
            },
            [self](TBoolObj *res) {
                // If no result comes, the right stays as it was, which at the start means not
                // granted.
                if (self && res)
                    self->SetGenerateAllowed(res->value);
            },
            QStringLiteral("TSerialNrFr IsFormAccess"));
}

void TSerialNrFr::SetGenerateAllowed(bool allowed)
{
    fGenerateAllowed = allowed;
    UpdateLayout();
}

QString TSerialNrFr::CounterText() const
{
    return lblMenge->text();
}

void TSerialNrFr::RefreshCounter()
{
    // With 3 ticked rows and a quantity of 5 the text ends in "3/5". The two numbers may differ;
    // nothing here enforces a match.
    lblMenge->setText(
            QStringLiteral("Ser.-Nr. / Menge    %1/%2").arg(ValidSerialsCount()).arg(fMenge));
}

void TSerialNrFr::UpdateLayout()
{
    // RelatedProduct hands out a reference, so a change made through it is not noticed by itself.
    // It shows only when Init, SetOnLadenSerials or SetGenerateAllowed calls this method again.
    const bool related = !fRelatedProduct.artnr.isNull();
    txtArtbez->setVisible(related);
    txtArtbez->setText(related ? fRelatedProduct.bez : QString());
    btnLaden->setVisible(bool(fOnLadenSerials));
    // Generating needs an article to generate for.
    btnGenerieren->setVisible(fGenerateAllowed && related);
}
