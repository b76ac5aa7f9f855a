/*
 * Loads a sales document, lets the user adjust the quantities to hand out and books the issue.
 * Every way of entering a document ends in ParseInput and SearchArtikel, which fill vtArtikel; the
 * list only draws from that table. "Ausgabe" starts a chain: serial numbers line by line, the
 * optional EAN check, the completion dialog, then the booking with optional signature and print.
 * The table's current record says which line a popup or serial-number frame belongs to, and
 * FSerNrs refers to lines by record number.
 */
#include "app/logistics/WarenAusgabeFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/GoodsIssueRules.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/WarenAusgabeMethodsDMClient.h"
#include "app/logistics/LogisticsStyle.h"
#include "app/logistics/SerialNrWarenAusgabeFr.h"
#include "app/logistics/WarenAusgabeAMPruefungFr.h"
#include "app/logistics/WarenAusgabeAbschlussFr.h"
#include "doors/sales/SalesDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the document load brings: the lines, or the shelf label.
struct TLoadObj
{
    std::unique_ptr<MemTable> lines;
    bool hasEPOP = false;
    int epopid = 0;
};

struct TIntObj
{
    int value = 0;
};

struct TStrObj
{
    QString value;
};

struct TBoolObj
{
    bool value = false;
};

// Fifteen significant digits drop binary rounding noise and trailing zeros: 3.0 shows as "3", and
// 0.1 + 0.2 as 0.3 with the decimal sign of the user's locale.
QString Quantity(double value)
{
    return QLocale().toString(value, 'g', 15);
}

QPushButton *MakeButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    button->setMinimumWidth(Style::Metrics().touchTarget);
    return button;
}

// A value other than 1 or 2, including 0, gets the last picture, so an unknown state still shows
// something.
const char *StatePicture(int erledigt)
{
    switch (erledigt) {
    case 1:
        return "signal_flag5 64x64";
    case 2:
        return "signal_flag2 64x64";
    default:
        return "signal_flag8 64x64";
    }
}

} // namespace

TWarenAusgabeFr::TWarenAusgabeFr(QWidget *owner)
    : TVelkoraFr(owner)
    , vtArtikel(QStringLiteral("vtArtikel"))
    , vtPrefix(QStringLiteral("vtPrefix"))
{
    WarenAusgabeRules::DefineLineTable(vtArtikel);
    // Opened empty with its one field, so ParseInput can already read it before LoadScanPrefix has
    // its answer.
    vtPrefix.AddField(QStringLiteral("praefix"), FieldType::String);
    vtPrefix.Open();

    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);

    auto *input = new QHBoxLayout;
    edtInput = new QLineEdit(this);
    edtInput->setMinimumHeight(Style::Metrics().touchTarget);
    edtInput->setInputMethodHints(Qt::ImhPreferNumbers);
    edtInput->setPlaceholderText(QStringLiteral("Beleg-Nr."));
    btnSearch = MakeButton(QStringLiteral("Suchen"), this);
    btnBelegSuche = MakeButton(QStringLiteral("Belege"), this);
    btnScan = MakeButton(QStringLiteral("Scan"), this);
    input->addWidget(edtInput, 1);
    input->addWidget(btnSearch);
    input->addWidget(btnBelegSuche);
    input->addWidget(btnScan);
    layout->addLayout(input);
    // The document search belongs to the sales area: without it the button would open nothing.
    ScreenEntries::Bind(btnBelegSuche, kRechSucheScreen);

    auto *header = new QHBoxLayout;
    imgState = new QLabel(this);
    imgState->setFixedSize(LogisticsStyle::kStatePicture, LogisticsStyle::kStatePicture);
    imgState->setScaledContents(true);
    auto *texts = new QVBoxLayout;
    lblName = new QLabel(this);
    lblBeleg = new QLabel(this);
    lblPersonal = new QLabel(this);
    for (QLabel *label : {lblName, lblBeleg, lblPersonal}) {
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    rctEPOP = MakeButton(QStringLiteral("ESL"), this);
    // Hidden until a load reports that the document has a label; SearchArtikel then sets the
    // visibility for each document.
    rctEPOP->hide();
    header->addWidget(imgState, 0, Qt::AlignTop);
    header->addLayout(texts, 1);
    header->addWidget(rctEPOP, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto *body = new QHBoxLayout;
    lvArtikels = new TMListView(this);
    lvArtikels->SetItemHeight(LogisticsStyle::kLineHeight);
    lvArtikels->OnDrawItem
            = [this](QPainter *painter, const QRect &rect, int index, bool selected) {
                  DrawItem(painter, rect, index, selected);
              };
    // FitRowsToWidth depends on the viewport's width, which is why the filter sits on the viewport
    // and not on the list itself.
    lvArtikels->viewport()->installEventFilter(this);
    body->addWidget(lvArtikels, 1);
    auto *column = new QVBoxLayout;
    btnMenge = MakeButton(QStringLiteral("Menge"), this);
    column->addWidget(btnMenge);
    column->addStretch(1);
    body->addLayout(column);
    layout->addLayout(body, 1);

    auto *bottom = new QHBoxLayout;
    btnAusgabe = MakeButton(QStringLiteral("Ausgabe"), this);
    btnAbbrechen = MakeButton(QStringLiteral("Abbrechen"), this);
    bottom->addWidget(btnAusgabe);
    bottom->addWidget(btnAbbrechen);
    layout->addLayout(bottom);

    connect(btnSearch, &QPushButton::clicked, this, &TWarenAusgabeFr::SearchClick);
    connect(btnBelegSuche, &QPushButton::clicked, this, &TWarenAusgabeFr::BelegSucheClick);
    connect(btnScan, &QPushButton::clicked, this, &TWarenAusgabeFr::ScanClick);
    connect(btnMenge, &QPushButton::clicked, this, &TWarenAusgabeFr::MengeClick);
    connect(rctEPOP, &QPushButton::clicked, this, &TWarenAusgabeFr::EPOPClick);
    connect(btnAusgabe, &QPushButton::clicked, this, &TWarenAusgabeFr::AusgebenClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TWarenAusgabeFr::AbbrechenClick);
    connect(edtInput, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(edtInput, &QLineEdit::returnPressed, this, [this] {
        QPointer<TWarenAusgabeFr> self(this);
        ThreadDM->XCall(this, [self] {
            if (self)
                self->ParseInput();
        });
    });
    // List rows count from 0 and records from 1, so a click on row 2 makes record 3 current.
    connect(lvArtikels, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < vtArtikel.RecordCount())
            vtArtikel.SetRecNo(index.row() + 1);
    });

    // Must come after all the widgets are built, because it reads the input and the document label
    // as well as the table.
    UpdateButtons();
    LoadScanPrefix();
    CheckNeedAMPruefung();
}

void TWarenAusgabeFr::UpdateButtons()
{
    // Issuing and changing a quantity need a loaded document; "Abbrechen" needs something to
    // empty.
    const bool lines = !vtArtikel.IsEmpty();
    btnAusgabe->setEnabled(lines);
    btnMenge->setEnabled(lines);
    // The label counts too: ParseInput empties the input and the lines but leaves the label, so
    // the old heading can still be cleared.
    btnAbbrechen->setEnabled(lines || !edtInput->text().isEmpty() || !lblBeleg->text().isEmpty());
}

TWarenAusgabeFr::~TWarenAusgabeFr() = default;

// --- Opening -------------------------------------------------------------------------------------

void TWarenAusgabeFr::Init()
{
    Reset();
    edtInput->setFocus();
}

void TWarenAusgabeFr::Init(int rechnr, int kommissionierungnr)
{
    // Set before ParseInput, because SearchArtikel decides from it whether to load a picking or
    // the whole document.
    kommissionnr = kommissionierungnr;
    // The number goes through the input field so that it takes the same path as a typed one.
    edtInput->setText(QString::number(rechnr));
    ParseInput();
}

// Until the answer arrives ParseInput works with an empty prefix list. An answer without a table
// leaves the list as it is.
void TWarenAusgabeFr::LoadScanPrefix()
{
    QPointer<TWarenAusgabeFr> self(this);
    Call<MemTable>(
            [](int) {
                return ClientModule2->GetWarenAusgabeMethodsDMClient()->VerkaufAktionPraefix();
            },
            [self](MemTable *prefixes) {
                if (self && prefixes)
                    self->vtPrefix.CopyFrom(*prefixes);
            },
            QStringLiteral("TWarenAusgabeFr VerkaufAktionPraefix"));
}

// Asked once when the screen is built. CheckSerNr reads the flag later, and an empty answer leaves
// it unchanged.
void TWarenAusgabeFr::CheckNeedAMPruefung()
{
    QPointer<TWarenAusgabeFr> self(this);
    Call<TBoolObj>(
            [](int) {
                auto res = std::make_unique<TBoolObj>();
                res->value = ClientModule2->GetWarenAusgabeMethodsDMClient()->NeedAMPruefung();
                return res;
            },
            [self](TBoolObj *res) {
                if (self && res)
                    self->FNeedAMPruefung = res->value;
            },
            QStringLiteral("TWarenAusgabeFr NeedAMPruefung"));
}

void TWarenAusgabeFr::Reset()
{
    // FNewRechNr is deliberately not part of this: after a booking the screen is reset first, and
    // Print and SaveSignature still need the new number.
    edtInput->clear();
    lblName->clear();
    lblBeleg->clear();
    lblPersonal->clear();
    imgState->clear();
    ClearLines();
}

void TWarenAusgabeFr::ClearLines()
{
    vtArtikel.EmptyTable();
    lvArtikels->ClearItems();
    // The serial entries point to lines by record number, so they would attach to the wrong
    // articles if they outlived the table's contents.
    FSerNrs.clear();
    UpdateButtons();
}

// --- Document input ------------------------------------------------------------------------------

void TWarenAusgabeFr::ParseInput()
{
    // The text is taken before the input is cleared. Lines are dropped even when the number turns
    // out invalid, so an error never leaves an old document ready to be issued.
    const QString text = edtInput->text().trimmed();
    edtInput->clear();
    ClearLines();
    QStringList prefixes;
    // FindField is used because the table is replaced by the server's answer; if the field is
    // absent, the list simply stays empty.
    if (const MemField *field = vtPrefix.FindField(QStringLiteral("praefix")))
        for (int rec = 0; rec < vtPrefix.RecordCount(); ++rec)
            prefixes << field->StringAt(vtPrefix.RowAt(rec));
    const std::optional<int> number = GoodsIssueRules::DocumentNumber(text, prefixes);
    if (!number) {
        Questions().ShowErrorMessage(
                QStringLiteral("Bitte geben Sie eine gültige Rechnungsnummer ein!"));
        return;
    }
    // Reached only with a valid number; an invalid one leaves the previous FRechNr in place.
    FRechNr = *number;
    SearchArtikel();
}

void TWarenAusgabeFr::SearchArtikel()
{
    edtInput->clearFocus();
    const int rechnr = FRechNr;
    // A null kommissionnr means no picking. The number is then sent as 0, and the separate flag
    // tells the server which case applies.
    const bool picking = !kommissionnr.isNull();
    const int lknr = picking ? kommissionnr.toInt() : 0;
    // Each load takes the next number and compares it on return. If loads 4 and 5 are both under
    // way, fLoadSeq is 5 and the answer of load 4 is dropped.
    const int seq = ++fLoadSeq;
    std::vector<TSimpleCode<TLoadObj>> works;
    // The order matters: the answer handler takes results[0] as the lines and results[1] as the
    // shelf label.
    works.push_back([rechnr, lknr, picking](int) {
        auto res = std::make_unique<TLoadObj>();
        res->lines
                = ClientModule2->GetWarenAusgabeMethodsDMClient()->Artikel(rechnr, lknr, picking);
        return res;
    });
    works.push_back([rechnr](int) {
        auto res = std::make_unique<TLoadObj>();
        res->epopid
                = ClientModule2->GetWarenAusgabeMethodsDMClient()->BelegEPOP(rechnr, res->hasEPOP);
        return res;
    });
    QPointer<TWarenAusgabeFr> self(this);
    Call<TLoadObj>(std::move(works), [self, seq](const std::vector<TLoadObj *> &results) {
        // A later input has replaced this document: its answer must not show.
        if (!self || seq != self->fLoadSeq || results.size() != 2 || !results[0] || !results[1])
            return;
        TWarenAusgabeFr &s = *self;
        // Set before the lines are tested, so the label button follows the new document even if it
        // has no lines.
        s.rctEPOP->setVisible(results[1]->hasEPOP);
        s.FEPOPID = results[1]->epopid;
        MemTable *lines = results[0]->lines.get();
        if (!lines || lines->IsEmpty())
            return;
        // The heading, the names and the state are all read from the first line, so that record
        // has to be current.
        lines->First();
        s.lblBeleg->setText(
                lines->FieldByName(QStringLiteral("art")).AsString() + QStringLiteral(" - ")
                + lines->FieldByName(QStringLiteral("rechnr")).AsString() + QStringLiteral(" - ")
                + DayNumber::ToDate(lines->FieldByName(QStringLiteral("redatzeit")).AsDateTime())
                          .toString(QStringLiteral("dd.MM.yyyy")));
        s.lblName->setText(lines->FieldByName(QStringLiteral("komplettname")).AsString());
        s.lblPersonal->setText(lines->FieldByName(QStringLiteral("personalName")).AsString());
        const int erledigt = lines->FieldByName(QStringLiteral("erledigt")).AsInteger();
        if (SourcesDM)
            s.imgState->setPixmap(
                    SourcesDM->GetSourceBitmap(QLatin1String(StatePicture(erledigt))));
        // Kept for AusgebenClick, which refuses a document that is already completed.
        s.FErledigt = TErledigt(erledigt);
        s.vtArtikel.EmptyTable();
        WarenAusgabeRules::CopyLines(*lines, s.vtArtikel);
        // Each line starts with a quantity derived from its delivery type and its open amount. The
        // records are numbered from 1, and every change needs its own Edit and Post.
        for (int rec = 1; rec <= s.vtArtikel.RecordCount(); ++rec) {
            s.vtArtikel.SetRecNo(rec);
            s.vtArtikel.Edit();
            s.vtArtikel.FieldByName(QStringLiteral("liefermenge"))
                    .SetAsFloat(WarenAusgabeRules::StartLiefermenge(
                            s.vtArtikel.FieldByName(QStringLiteral("lieferart")).AsInteger(),
                            s.vtArtikel.FieldByName(QStringLiteral("ofabgangmenge")).AsFloat()));
            s.vtArtikel.Post();
        }
        // The loop leaves the last record current; rendering the list goes back to the first.
        s.RenderArtikelList();
    });
}

void TWarenAusgabeFr::RenderArtikelList()
{
    lvArtikels->BeginUpdate();
    lvArtikels->ClearItems();
    // The list gets only a number of rows. Their contents are read from vtArtikel at drawing time,
    // so the two counts must agree.
    lvArtikels->AddItems(vtArtikel.RecordCount());
    lvArtikels->EndUpdate();
    if (vtArtikel.RecordCount() > 0) {
        // The selected row and the current record are set together, because the quantity and
        // serial-number steps work on the current record.
        lvArtikels->setCurrentIndex(lvArtikels->model()->index(0, 0));
        vtArtikel.First();
    }
    UpdateButtons();
}

// The index counts from 0 and is not checked here, so the caller must keep it below the record
// count.
QString TWarenAusgabeFr::ItemMenge(int index) const
{
    const MemField &f = vtArtikel.FieldByName(QStringLiteral("liefermenge"));
    return Quantity(f.Column().FloatAt(vtArtikel.RowAt(index)));
}

// Pick-up lines stand out by colour because they are the only ones whose quantity MengeClick lets
// the user change.
QColor TWarenAusgabeFr::ItemTextColor(int index) const
{
    const MemField &f = vtArtikel.FieldByName(QStringLiteral("lieferart"));
    return f.Column().IntegerAt(vtArtikel.RowAt(index)) == WarenAusgabeRules::kAbholung
                   ? LogisticsStyle::PickupLineText()
                   : LogisticsStyle::OtherLineText();
}

bool TWarenAusgabeFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvArtikels->viewport() && event->type() == QEvent::Resize)
        FitRowsToWidth();
    return TVelkoraFr::eventFilter(watched, event);
}

void TWarenAusgabeFr::FitRowsToWidth()
{
    // A phone has no room for two values side by side: EAN, stock and both amounts then get a line
    // each, so none of them is cut off behind an ellipsis.
    const int pad = Style::Metrics().spacing;
    const int inner = lvArtikels->viewport()->width() - 2 * pad;
    // This repeats the layout of DrawItem, where the right quarter belongs to the big amount. With
    // a viewport of 360 and a pad of 8, inner is 344 and room 258, so a sample text 300 wide
    // switches to stacked rows. Change both places together.
    const int room = inner - inner / 4;
    const QFontMetrics fm(lvArtikels->font());
    const int widest
            = fm.horizontalAdvance(QStringLiteral("Belegmenge 9999   Offene Abgangsmenge 9999,99"));
    const bool stacked = widest > room;
    if (stacked == fStackedRows)
        return;
    // Stored before the height changes, so a resize that follows from it finds the state already
    // up to date.
    fStackedRows = stacked;
    // Normal rows hold three lines of text and stacked ones five, so the factor 5/3 keeps each
    // line's height: 60 becomes 100, and both give 20 per line. The multiplication comes first to
    // avoid an integer 5 / 3 of 1.
    lvArtikels->SetItemHeight(stacked ? LogisticsStyle::kLineHeight * 5 / 3
                                      : LogisticsStyle::kLineHeight);
}

void TWarenAusgabeFr::DrawItem(QPainter *painter, const QRect &rect, int index, bool selected)
{
    // ClearLines empties the table before the list, so a row may be asked for that no longer has a
    // record.
    if (index < 0 || index >= vtArtikel.RecordCount())
        return;
    const int row = vtArtikel.RowAt(index);
    // The three helpers read by row instead of moving the current record. A repaint while a popup
    // is open must not change the line that MengeChange will write to.
    const auto text = [this, row](const char *name) {
        return vtArtikel.FieldByName(QLatin1String(name)).StringAt(row);
    };
    const auto number = [this, row](const char *name) {
        return Quantity(vtArtikel.FieldByName(QLatin1String(name)).Column().FloatAt(row));
    };
    const auto integer = [this, row](const char *name) {
        return QString::number(vtArtikel.FieldByName(QLatin1String(name)).Column().IntegerAt(row));
    };
    // Pen and font are changed below; the matching restore keeps them from leaking into the next
    // row.
    painter->save();
    if (selected)
        painter->fillRect(rect, Style::Palette().highlight);
    painter->setPen(Style::Palette().listSeparator);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(selected ? Style::Palette().highlightText : ItemTextColor(index));
    const int pad = Style::Metrics().spacing;
    const QRect inner = rect.adjusted(pad, pad / 2, -pad, -pad / 2);
    const int mengeWidth = inner.width() / 4;
    const QRect left(inner.left(), inner.top(), inner.width() - mengeWidth, inner.height());
    const QString ean = QStringLiteral("EAN ") + text("ean");
    const QString bestand = QStringLiteral("Bestand ") + integer("bestand");
    const QString belegmenge = QStringLiteral("Belegmenge ") + integer("menge");
    const QString offen = QStringLiteral("Offene Abgangsmenge ") + number("ofabgangmenge");
    const QString gap = QStringLiteral("   ");
    QStringList lines{integer("artnr") + QStringLiteral("  ") + text("artbez")};
    // The counts of three and five lines produced here are what the row height in FitRowsToWidth
    // is based on.
    if (fStackedRows)
        lines << ean << bestand << belegmenge << offen;
    else
        lines << ean + gap + bestand << belegmenge + gap + offen;
    // Measured before the big font is set further down, since the shortened texts are drawn in the
    // normal one.
    const QFontMetrics fm(painter->font());
    // Integer division can leave a few pixels unused at the bottom: a height of 58 with three
    // lines gives 19 each and 1 left over.
    const int lineHeight = left.height() / int(lines.size());
    for (int n = 0; n < lines.size(); ++n) {
        // Stacked, the first and the last line run under the amount's column: the big amount is
        // centred on the lines between them, which are short.
        const bool outer = fStackedRows && (n == 0 || n == lines.size() - 1);
        const int width = outer ? inner.width() : left.width();
        painter->drawText(QRect(left.left(), left.top() + n * lineHeight, width, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(lines.at(n), Qt::ElideRight, width));
    }
    QFont big = painter->font();
    big.setPointSize(LogisticsStyle::kMengePointSize);
    big.setBold(true);
    painter->setFont(big);
    painter->drawText(QRect(inner.right() - mengeWidth, inner.top(), mengeWidth, inner.height()),
                      Qt::AlignRight | Qt::AlignVCenter, number("liefermenge"));
    painter->restore();
}

// --- Buttons -------------------------------------------------------------------------------------

void TWarenAusgabeFr::SearchClick()
{
    ParseInput();
}

void TWarenAusgabeFr::BelegSucheClick()
{
    // Asks again at the click, so the method does nothing if the sales area does not offer the
    // search, whatever the button's state.
    if (!ScreenEntries::Offered(kRechSucheScreen))
        return;
    QPointer<TWarenAusgabeFr> self(this);
    // The opened search is remembered so that BelegSelected can recognise it. Its handler is set
    // before the search starts.
    fBelegSuche = Host().Open<IRechSuche>(kRechSucheScreen, [self](IRechSuche &search) {
        search.SetOnSelectedItem([self](QObject *, int rechnr) {
            if (self)
                self->BelegSelected(rechnr);
        });
        search.Search4Warenausgabe();
    });
}

void TWarenAusgabeFr::BelegSelected(int rechnr)
{
    // Only the search this screen opened is closed, and only while it is on top.
    if (fBelegSuche && Host().CurrentFrame() == fBelegSuche.data())
        Host().CloseFree();
    // Runs after the search has closed and takes the same path as typed input, including the
    // clearing of old lines.
    edtInput->setText(QString::number(rechnr));
    ParseInput();
}

void TWarenAusgabeFr::ScanClick()
{
    QPointer<TWarenAusgabeFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
        auto *scanner = qobject_cast<TBarcodeScanFr *>(screen);
        if (!scanner)
            return;
        // The scanner is closed before the code is parsed, so an error message or a new load
        // belongs to this screen again.
        scanner->OnBarcodeFound = [self](const QString &code) {
            TServicesFr::Host().CloseFree();
            if (!self)
                return;
            self->edtInput->setText(code);
            self->ParseInput();
        };
        scanner->Init();
    });
}

void TWarenAusgabeFr::MengeClick()
{
    const int index = lvArtikels->SelectedIndex();
    if (index < 0 || index >= vtArtikel.RecordCount())
        return;
    // The selection can change without a click, for example by keyboard, so the record is set from
    // the selected row before its fields are read.
    vtArtikel.SetRecNo(index + 1);
    if (vtArtikel.FieldByName(QStringLiteral("lieferart")).AsInteger()
        != WarenAusgabeRules::kAbholung) {
        Questions().ShowMessage(QStringLiteral("Artikel steht nicht auf Abholung."),
                                QStringLiteral("Info"));
        return;
    }
    auto *popup = new TPopupEditF(this); // frees itself when closed
    popup->Init(nullptr, true);
    // The open amount is only a hint in the empty field; it is not entered as a value.
    popup->Edit1->setPlaceholderText(
            Quantity(vtArtikel.FieldByName(QStringLiteral("ofabgangmenge")).AsFloat()));
    QPointer<TWarenAusgabeFr> self(this);
    // The handler carries no line number and relies on the record made current above.
    popup->SetOnGetStrVal([self](const QString &text) {
        if (self)
            self->MengeChange(text);
    });
    popup->Show();
}

void TWarenAusgabeFr::MengeChange(const QString &aText)
{
    // The table may have been emptied while the popup was open; then there is no line to change.
    if (vtArtikel.IsEmpty() || vtArtikel.RecNo() < 1)
        return;
    // Filled by DecideMenge and used only for Take. It is an integer, so an entered quantity is
    // always whole, while the loaded start quantity is a float.
    int value = 0;
    const auto decision = WarenAusgabeRules::DecideMenge(
            aText, !kommissionnr.isNull(),
            vtArtikel.FieldByName(QStringLiteral("ofabgangmenge")).AsFloat(),
            vtArtikel.FieldByName(QStringLiteral("komm_menge")).AsFloat(), value);
    switch (decision) {
    case WarenAusgabeRules::TMengeDecision::Ignore:
        return;
    case WarenAusgabeRules::TMengeDecision::TooHigh:
        Questions().ShowErrorMessage(QStringLiteral("Ausgabemenge ist zu hoch."));
        return;
    case WarenAusgabeRules::TMengeDecision::Take:
        vtArtikel.Edit();
        vtArtikel.FieldByName(QStringLiteral("liefermenge")).SetAsFloat(value);
        vtArtikel.Post();
        // The row count is unchanged and DrawItem reads the new amount itself, so a repaint is
        // enough and the selection stays.
        lvArtikels->viewport()->update();
        return;
    }
}

void TWarenAusgabeFr::EPOPClick()
{
    // Copied so that the work does not depend on the screen, which may load another document or
    // close meanwhile.
    const int epopid = FEPOPID;
    Call<TIntObj>(
            [epopid](int) {
                ClientModule2->GetCommonMethodsDMClient()->EPOP_Blink(epopid, 10, QString());
                // Call needs a result object, but nobody reads this one: there is no answer
                // handler.
                return std::make_unique<TIntObj>();
            },
            {}, QStringLiteral("EPOP_Blink"));
}

void TWarenAusgabeFr::AbbrechenClick()
{
    Reset();
}

// --- The issue -----------------------------------------------------------------------------------

void TWarenAusgabeFr::AusgebenClick()
{
    // Nothing is loaded: there is nothing to hand out.
    if (vtArtikel.IsEmpty())
        return;
    // The cheap refusals come first, before any frame opens: a completed document, then lines that
    // are not all released.
    if (FErledigt == TErledigt::eErledigt) {
        Questions().ShowMessage(QStringLiteral("Dieser Beleg ist schon vollständig erledigt."),
                                QStringLiteral("Info"));
        return;
    }
    if (!WarenAusgabeRules::AllReleased(vtArtikel)) {
        Questions().ShowMessage(
                QStringLiteral("Es liegt keine Ausgabefreigabe für alle Artikel vor."),
                QStringLiteral("Info"));
        return;
    }
    CheckSerNr();
}

void TWarenAusgabeFr::CheckSerNr()
{
    // The entered serial numbers go into the table before the test. Without this step the line
    // just completed would still count as a mismatch and its frame would open again.
    WarenAusgabeRules::CopySerNrs(vtArtikel, FSerNrs);
    const int mismatch = WarenAusgabeRules::FirstSerialMismatch(vtArtikel);
    // SaveSerNr calls this method again, so the lines are worked off one by one. If records 2 and
    // 4 lack serial numbers, the frame opens for 2, then for 4, and the third pass finds none and
    // moves on.
    if (mismatch > 0) {
        // OpenSerNrFr reads its values from the current record, and SaveSerNr files the entry
        // under the same number.
        vtArtikel.SetRecNo(mismatch);
        OpenSerNrFr();
        return;
    }
    // Reached only when every serial number fits. Without the EAN check the completion dialog
    // follows at once.
    if (!FNeedAMPruefung) {
        OpenAbschlussFr();
        return;
    }
    QPointer<TWarenAusgabeFr> self(this);
    Host().OpenFrame(QStringLiteral("TWarenAusgabeAMPruefungFr"), [self](TServicesFr *screen) {
        auto *check = qobject_cast<TWarenAusgabeAMPruefungFr *>(screen);
        if (!check || !self)
            return;
        check->SetOnFinished([self](QObject *) {
            if (self)
                self->AMPruefungFinished();
        });
        // The check is built from the quantities as they stand now, including those the user has
        // changed.
        check->Init(self->vtArtikel);
    });
}

void TWarenAusgabeFr::OpenSerNrFr()
{
    const int artnr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    // The frame expects a whole number, so a fraction is cut off: 2.7 becomes 2.
    const int menge = int(vtArtikel.FieldByName(QStringLiteral("liefermenge")).AsFloat());
    const QString artbez = vtArtikel.FieldByName(QStringLiteral("artbez")).AsString();
    const auto pflicht
            = TSerNrPflicht(vtArtikel.FieldByName(QStringLiteral("sernrrequired")).AsInteger());
    QPointer<TWarenAusgabeFr> self(this);
    // The values are copied into the setup function, so it does not depend on the table's state
    // when it runs.
    Host().OpenFrame(QStringLiteral("TSerialNrWarenAusgabeFr"),
                     [self, artnr, menge, artbez, pflicht](TServicesFr *screen) {
                         auto *frame = qobject_cast<TSerialNrWarenAusgabeFr *>(screen);
                         if (!frame)
                             return;
                         frame->Init(artnr, menge, artbez, pflicht);
                         frame->SetOnApply([self](QObject *sender) {
                             if (self)
                                 self->SaveSerNr(qobject_cast<TSerialNrFr *>(sender));
                         });
                     });
}

void TWarenAusgabeFr::SaveSerNr(TSerialNrFr *frame)
{
    if (!frame)
        return;
    TSerNr entry;
    // The record set by CheckSerNr must still be current here, as it is the only link between the
    // frame and its line.
    entry.index = vtArtikel.RecNo();
    TSerNrList used;
    // Must happen before CloseFree below, because the numbers still live in the frame.
    frame->ReFill(used, entry.menge);
    // Several numbers are kept in one text, separated by commas: "A1" and "A2" become "A1,A2".
    entry.sernr = used.GetAsVariant().toStringList().join(QLatin1Char(','));
    FSerNrs.push_back(entry);
    Host().CloseFree();
    // Called after the frame has closed, so the next one opens on top of this screen.
    CheckSerNr();
}

void TWarenAusgabeFr::AMPruefungFinished()
{
    // The check has to close before the dialog opens; the other way round, CloseFree would close
    // the new dialog.
    Host().CloseFree();
    OpenAbschlussFr();
}

void TWarenAusgabeFr::OpenAbschlussFr()
{
    QPointer<TWarenAusgabeFr> self(this);
    Host().OpenFrame(QStringLiteral("TWarenAusgabeAbschlussFr"), [self](TServicesFr *screen) {
        auto *dialog = qobject_cast<TWarenAusgabeAbschlussFr *>(screen);
        if (!dialog || !self)
            return;
        // Remembered so that the booking's answer can close exactly this dialog or enable its "OK"
        // again.
        self->fAbschluss = dialog;
        dialog->SetOnFinished([self](TWareAusgabeArt art, bool print, bool sign) {
            if (self)
                self->AbschlussFinished(art, print, sign);
        });
    });
}

void TWarenAusgabeFr::AbschlussFinished(TWareAusgabeArt AAusgabeArt, bool ANeedPrint,
                                        bool ANeedSignature)
{
    // The dialog's disabled button stops a second tap there; this flag also covers a second dialog
    // opened while the first booking is still running.
    if (fBooking)
        return;
    // The table receives the serial numbers before it is copied, so the sent lines contain them.
    WarenAusgabeRules::CopySerNrs(vtArtikel, FSerNrs);
    // The copy that is sent belongs to the work from here on.
    auto sent = std::make_shared<MemTable>(QStringLiteral("vtArtikel2"));
    sent->CopyFrom(vtArtikel);
    const int waa = int(AAusgabeArt);
    const int rechnr = FRechNr;
    // Without the access module branch and warehouse are sent as 0.
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    const int lager = DAAL ? DAAL->GetCurrentLager() : 0;
    fBooking = true;
    QPointer<TWarenAusgabeFr> self(this);
    Call<TIntObj>(
            [sent, waa, rechnr, filiale, lager](int) {
                auto res = std::make_unique<TIntObj>();
                res->value = ClientModule2->GetWarenAusgabeMethodsDMClient()->Ausgeben(
                        sent.get(), waa, rechnr, filiale, lager);
                return res;
            },
            [self, ANeedPrint, ANeedSignature](TIntObj *res) {
                if (!self)
                    return;
                // Cleared before the early return below, so the screen can book again after an
                // answer without a new number.
                self->fBooking = false;
                // The completion dialog closes, unless the user has left it already.
                if (self->fAbschluss && Host().CurrentFrame() == self->fAbschluss.data())
                    Host().CloseFree();
                // Only a positive number counts as a new document. Otherwise the lines stay
                // loaded, and neither signature nor print follows.
                self->FNewRechNr = res ? res->value : 0;
                if (self->FNewRechNr <= 0)
                    return;
                // Empties the screen but keeps FNewRechNr, which both steps below depend on.
                self->Reset();
                if (ANeedSignature)
                    Host().OpenFrame(QStringLiteral("TSignatureFr"), [self](TServicesFr *screen) {
                        auto *pad = qobject_cast<TSignatureFr *>(screen);
                        if (!pad)
                            return;
                        pad->Init();
                        pad->OnGetSignatureStream = [self](const QByteArray &stream) {
                            if (self)
                                self->SaveSignature(stream);
                        };
                    });
                // Does not wait for the signature: with both options chosen, the print request
                // starts while the signature frame is being used.
                if (ANeedPrint)
                    self->Print();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // The lines and the dialog stay after a failure, so the user can try again with
                // the same data. Both locks, this flag and the dialog's button, have to be
                // released for that.
                self->fBooking = false;
                if (self->fAbschluss)
                    self->fAbschluss->BookingFailed();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TWarenAusgabeFr Ausgeben"));
}

void TWarenAusgabeFr::Print()
{
    // Copied at the start, so the request and the file name refer to the same document even if
    // another booking changes the member.
    const int rechnr = FNewRechNr;
    QPointer<TWarenAusgabeFr> self(this);
    Call<TStrObj>(
            [rechnr](int) {
                auto res = std::make_unique<TStrObj>();
                res->value = ClientModule2->GetVerkaufMethodsDMClient()->Print2Pdf(rechnr);
                return res;
            },
            [self, rechnr](TStrObj *res) {
                // Document 4711 is opened under the name "ID_4711.pdf".
                if (self && res)
                    self->OpenZippedPDF(res->value, QStringLiteral("ID_%1.pdf").arg(rechnr));
            },
            QStringLiteral("TWarenAusgabeFr Print2Pdf"));
}

void TWarenAusgabeFr::SaveSignature(const QByteArray &Signature)
{
    // An empty signature sends nothing, and the booked issue stays as it is.
    if (Signature.isEmpty())
        return;
    const int rechnr = FNewRechNr;
    auto wrap = std::make_shared<TStreamWrap>();
    // Base64 consists of ASCII characters only, so the conversion from Latin-1 loses nothing. The
    // text is about a third longer than the data: 300 bytes become 400 characters.
    wrap->fdata = QString::fromLatin1(Signature.toBase64());
    // The work shares ownership of the wrapper, so the raw pointer it passes on stays valid during
    // the call even if this screen closes.
    Call<TIntObj>(
            [rechnr, wrap](int) {
                auto res = std::make_unique<TIntObj>();
                res->value = ClientModule2->GetVerkaufMethodsDMClient()->SavePDFWithSignature(
                        rechnr, wrap.get());
                return res;
            },
            {}, QStringLiteral("TWarenAusgabeFr SavePDFWithSignature"));
}
