/*
 * Builds the pairing screen and runs its two-step input. Each code passes through fscans, whose
 * callback sends it to SearchArtikel or CheckEPOPAvailability depending on fLabelInput. The checks
 * ask the server through Call; their callbacks write VirtualTable1, redraw the grid and switch the
 * input with ArtikelInput or LabelInput. However a check ends, it has to call CodeDone, or the
 * codes behind it stay in the queue. FArtNr separates the modes: 0 keeps the article in a table
 * row, any other value keeps it in FArtikel and returns to label input after each label.
 */
#include "app/articlecard/EPOPArtikelMappingFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/SearchArtikelMethodsDMClient.h"
#include "app/articlecard/ArticleCardStyle.h"
#include "app/articlecard/PanelSupport.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/KriteriumAndSort.h"
#include "shared/VelkoraConst.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kArtikelPrompt = QStringLiteral("Bitte Artikelnummer eingeben.");
const QString kEPOPPrompt = QStringLiteral("Bitte ESL-Seriennummer eingeben.");
const QString kNotFound = QStringLiteral("Artikel nicht gefunden");

// Result of a server call that yields a table. The inner pointer may be null, so the callbacks
// test for that as well as for a record count of 0.
struct TTable
{
    std::unique_ptr<MemTable> table;
};

// Carries the first hit of the article search to its callback; artnr stays empty when the search
// returned no rows.
struct TFound
{
    std::optional<int> artnr;
};

QString Text(MemTable &t, const char *field)
{
    return t.FieldByName(QLatin1String(field)).AsString();
}

// The grid's columns: header and the pair's text.
struct TColumn
{
    const char *header;
    QString (*text)(const TEPOPPair &);
};
// The order here is the order on screen. The constructor and RefreshGrid both take the column
// count from this array, so a new entry brings its header and its cells at once. The lambdas must
// stay without captures to convert to the plain function pointer in TColumn.
const TColumn kColumns[] = {
        {"Art.Nr.",
         [](const TEPOPPair &p) {
             // A pair that has only its label so far shows an empty cell.
             return p.artnr ? QString::number(*p.artnr) : QString();
         }},
        {"Fabrikat",
         [](const TEPOPPair &p) {
             return p.fabrikat;
         }},
        {"Bezeichnung",
         [](const TEPOPPair &p) {
             return p.artbez;
         }},
        {"EAN",
         [](const TEPOPPair &p) {
             return p.artean;
         }},
        {"Seriennummer",
         [](const TEPOPPair &p) {
             return p.epopean;
         }},
        {"Typ",
         [](const TEPOPPair &p) {
             return p.epoptyp;
         }},
        {"Ausrichtung",
         [](const TEPOPPair &p) {
             return p.epopausrichtung;
         }},
};

QLineEdit *NewEdit(QWidget *parent, const QString &name, const QString &prompt)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(prompt);
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    return edit;
}

} // namespace

// Creates the widgets first, then the timer, the queue and the connections that refer to them, and
// last requests the default search criterion. The screen starts with article input: fLabelInput is
// false and the label row is disabled.
TEPOPArtikelMappingFr::TEPOPArtikelMappingFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);

    auto *pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    // lblMessage and lblError share this place with equal stretch; ShowErrorLine and HideErrorLine
    // swap them so that one shows at a time.
    lblMessage = new QLabel(kArtikelPrompt, pnlTop);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblError = new QLabel(pnlTop);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setStyleSheet(
            QStringLiteral("color: %1").arg(ArticleCardStyle::NegativeText().name()));
    lblError->setWordWrap(true);
    lblError->hide();
    btnDeleteOne = PanelSupport::NewTouchButton(pnlTop, QStringLiteral("btnDeleteOne"),
                                                QStringLiteral("Markierte"));
    btnSave = PanelSupport::NewTouchButton(pnlTop, QStringLiteral("btnSave"),
                                           QStringLiteral("Speichern"));
    btnCancel = PanelSupport::NewTouchButton(pnlTop, QStringLiteral("btnCancel"),
                                             QStringLiteral("Alle"));
    btnDeleteOne->setEnabled(false);
    btnSave->setEnabled(false);
    top->addWidget(lblMessage, 1);
    top->addWidget(lblError, 1);
    top->addWidget(btnDeleteOne);
    top->addWidget(btnSave);
    top->addWidget(btnCancel);
    layout->addWidget(pnlTop);

    auto *blocks = new QFormLayout;
    lblEPOPSerNr = new QLabel(this);
    lblEPOPSerNr->setObjectName(QStringLiteral("lblEPOPSerNr"));
    lblEPOPSerNr->setWordWrap(true);
    blocks->addRow(QStringLiteral("Seriennummer"), lblEPOPSerNr);
    lblArtNr = new QLabel(this);
    lblEAN = new QLabel(this);
    lblBez = new QLabel(this);
    lblFabrikat = new QLabel(this);
    lblArtNr->setObjectName(QStringLiteral("lblArtNr"));
    lblEAN->setObjectName(QStringLiteral("lblEAN"));
    lblBez->setObjectName(QStringLiteral("lblBez"));
    lblFabrikat->setObjectName(QStringLiteral("lblFabrikat"));
    blocks->addRow(QStringLiteral("Art.Nr."), lblArtNr);
    blocks->addRow(QStringLiteral("EAN"), lblEAN);
    blocks->addRow(QStringLiteral("Bezeichnung"), lblBez);
    blocks->addRow(QStringLiteral("Fabrikat"), lblFabrikat);
    layout->addLayout(blocks);

    rctSearchEPOP = new QWidget(this);
    auto *epopRow = new QHBoxLayout(rctSearchEPOP);
    epopRow->setContentsMargins(0, 0, 0, 0);
    editEPOP = NewEdit(rctSearchEPOP, QStringLiteral("editEPOP"), kEPOPPrompt);
    btnBarcodeEPOP = PanelSupport::NewTouchIcon(rctSearchEPOP, QStringLiteral("btnBarcodeEPOP"),
                                                QStyle::SP_FileDialogContentsView,
                                                QStringLiteral("Scannen"));
    epopRow->addWidget(editEPOP, 1);
    epopRow->addWidget(btnBarcodeEPOP);
    // Stays off until LabelInput, which first runs after an article has been found.
    rctSearchEPOP->setEnabled(false);
    layout->addWidget(rctSearchEPOP);

    rctSearchArtikel = new QWidget(this);
    auto *artRow = new QHBoxLayout(rctSearchArtikel);
    artRow->setContentsMargins(0, 0, 0, 0);
    editArtikel = NewEdit(rctSearchArtikel, QStringLiteral("editArtikel"), kArtikelPrompt);
    btnBarcodeArtikel = PanelSupport::NewTouchIcon(
            rctSearchArtikel, QStringLiteral("btnBarcodeArtikel"),
            QStyle::SP_FileDialogContentsView, QStringLiteral("Scannen"));
    artRow->addWidget(editArtikel, 1);
    artRow->addWidget(btnBarcodeArtikel);
    layout->addWidget(rctSearchArtikel);

    ZOQFGrid1 = new QTableWidget(0, int(std::size(kColumns)), this);
    ZOQFGrid1->setObjectName(QStringLiteral("ZOQFGrid1"));
    QStringList headers;
    for (const TColumn &column : kColumns)
        headers.append(QLatin1String(column.header));
    ZOQFGrid1->setHorizontalHeaderLabels(headers);
    ZOQFGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ZOQFGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ZOQFGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    ZOQFGrid1->verticalHeader()->setDefaultSectionSize(Style::Metrics().touchTarget);
    ZOQFGrid1->verticalHeader()->hide();
    layout->addWidget(ZOQFGrid1, 1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kErrorLineMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { HideErrorLine(); });

    // Codes of both edits share one queue: a label code must wait for the article before it.
    fscans = new TScanCodeQueue(this, [this](const QString &code) {
        // Decided when the queue hands the code over, not when it was entered, so a waiting code
        // is treated by the input state of that moment.
        if (fLabelInput)
            CheckEPOPAvailability(code);
        else
            SearchArtikel(code);
    });
    fscans->Attach(editArtikel);
    fscans->Attach(editEPOP);
    editArtikel->installEventFilter(this);
    connect(btnDeleteOne, &QPushButton::clicked, this, [this] { btnDeleteOneClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnBarcodeArtikel, &QToolButton::clicked, this, [this] { OpenScanner(); });
    connect(btnBarcodeEPOP, &QToolButton::clicked, this, [this] { OpenScanner(); });
    connect(ZOQFGrid1, &QTableWidget::cellClicked, this,
            [this](int row, int) { GridRowClicked(row); });

    Call<TKriteriumList>(
            [](int) {
                return ClientModule2->GetSearchArtikelMethodsDMClient()->GetKriteriumList();
            },
            [this](TKriteriumList *list) {
                // The first criterion serves SearchArtikel for codes too long to be an article
                // number; an empty list leaves FDefaultKriterium as it was.
                if (list && !list->items.empty())
                    FDefaultKriterium = list->items.front().id;
                editArtikel->setFocus();
            },
            WorkName("GetKriteriumList"));
}

// Joins the word and the class name, for instance "GetKriteriumList TEPOPArtikelMappingFr".
QString TEPOPArtikelMappingFr::WorkName(const char *word) const
{
    return QLatin1String(word) + QLatin1Char(' ') + QLatin1String(metaObject()->className());
}

// Removes an old error as soon as the user types in the article edit. The event is only observed
// and goes on to the base class, which decides the result. The label edit has no such filter, so
// typing there leaves the error line to Timer1.
bool TEPOPArtikelMappingFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editArtikel && event->type() == QEvent::KeyRelease && lblError->isVisible())
        HideErrorLine();
    return TVelkoraFr::eventFilter(watched, event);
}

// Runs again after each label, because ArtikelInput calls it in article mode. While FArtikel is
// empty the article is fetched through the same check a typed number takes; once it is set, only
// the label input is switched on again, without another server call.
void TEPOPArtikelMappingFr::Init(int AArtNr)
{
    FArtNr = AArtNr;
    rctSearchArtikel->hide();
    if (FArtikel)
        LabelInput();
    else
        SearchArtikel(QString::number(AArtNr));
}

// --- Input states ----------------------------------------------------------------------------

void TEPOPArtikelMappingFr::ArtikelInput()
{
    fLabelInput = false;
    lblMessage->setText(kArtikelPrompt);
    rctSearchEPOP->setEnabled(false);
    rctSearchArtikel->setEnabled(true);
    editArtikel->clear();
    editArtikel->setFocus();
    // Has to come last: in article mode Init turns the input back to the label and moves the
    // focus, undoing the article state set above. In free mode FArtNr is 0 and the article input
    // stays active.
    if (FArtNr != 0)
        Init(FArtNr);
}

// The flag and the enabled row have to change together: the flag routes the codes from the queue,
// the enabled row is where the user can type.
void TEPOPArtikelMappingFr::LabelInput()
{
    fLabelInput = true;
    lblMessage->setText(kEPOPPrompt);
    rctSearchEPOP->setEnabled(true);
    rctSearchArtikel->setEnabled(false);
    editEPOP->setFocus();
}

// Entry for codes that do not come through an edit, such as those of the camera screen; they line
// up behind the ones already queued.
void TEPOPArtikelMappingFr::CodeEntered(const QString &code)
{
    fscans->Add(code);
}

void TEPOPArtikelMappingFr::CodeDone()
{
    fscans->Done();
}

// --- Article -----------------------------------------------------------------------------------

void TEPOPArtikelMappingFr::SearchArtikel(const QString &text)
{
    // The value decides, not the length alone: "2147483647" still counts as an article number,
    // while "4000000000000" overflows, leaves isNumber false and goes on to the digit test below.
    bool isNumber = false;
    const int artnr = text.toInt(&isNumber);
    if (isNumber) {
        CheckArtikelAvailability(artnr);
        return;
    }
    for (const QChar c : text) {
        // isDigit() also accepts digits of other scripts; the comparison with '9' limits the text
        // to 0 to 9.
        if (!c.isDigit() || c.unicode() > '9') {
            // Not a number at all: the text goes, nothing is asked.
            editArtikel->clear();
            CodeDone();
            return;
        }
    }
    // Digits too many for a number, such as an EAN of 13 digits: the article search finds it.
    const QString kriterium = FDefaultKriterium;
    Call<TFound>(
            [kriterium, text](int) {
                auto result = std::make_unique<TFound>();
                // Needed as an argument only; the first row of the result is enough here.
                bool more = false;
                auto rows = ClientModule2->GetSearchArtikelMethodsDMClient()->SearchArtikel(
                        kriterium, text, nullptr, nullptr, nullptr, 1, 1, more);
                if (rows && rows->RecordCount() > 0) {
                    rows->First();
                    result->artnr = rows->FieldByName(QStringLiteral("artnr")).AsInteger();
                }
                return result;
            },
            [this](TFound *found) {
                if (!found->artnr) {
                    ShowErrorLine(kNotFound);
                    CodeDone();
                    return;
                }
                // A second server call for the same code, so CodeDone is left to it. Calling it
                // here as well would release the next code too early.
                CheckArtikelAvailability(*found->artnr);
            },
            Failed(), WorkName("SearchArtikel"));
}

// Shared by the three checks that work on a queued code. Loading the criteria and saving do
// without it, as no code waits for them.
TFailed TEPOPArtikelMappingFr::Failed()
{
    // Shown as every failure is; the code is done and the next one may go.
    return [this](const Exception &e) {
        ExceptionHandling(e);
        CodeDone();
    };
}

// Loads an article and the labels it already has. The article's own columns are read from the
// first row, the serial numbers from all rows. In free mode the article then goes into the table;
// in article mode it is kept in FArtikel, and a row appears only when a label arrives.
void TEPOPArtikelMappingFr::CheckArtikelAvailability(int artnr)
{
    Call<TTable>(
            [artnr](int) {
                auto result = std::make_unique<TTable>();
                result->table = ClientModule2->GetArtikelMethodsDMClient()->ArtikelESL(artnr);
                return result;
            },
            [this, artnr](TTable *result) {
                CodeDone();
                MemTable *rows = result->table.get();
                if (!rows || rows->RecordCount() == 0) {
                    ShowErrorLine(kNotFound);
                    editArtikel->clear();
                    return;
                }
                HideErrorLine();
                rows->First();
                const TEPOPArtikel artikel{.artnr = artnr,
                                           .fabrikat = Text(*rows, "fabrikat"),
                                           .artbez = Text(*rows, "artbez"),
                                           .ean = Text(*rows, "ean")};
                // Null and empty serial numbers add nothing, so rows with "A1", null and "A2" give
                // "A1, A2". IsDuplicate splits FESLStr at the same ", ", so the separator can only
                // change in both places.
                QStringList labels;
                for (; !rows->Eof(); rows->Next())
                    if (!rows->FieldByName(QStringLiteral("seriennummer")).IsNull())
                        labels.append(Text(*rows, "seriennummer"));
                labels.removeAll(QString());
                FESLStr = labels.join(QStringLiteral(", "));
                ShowArtikel(artikel);
                lblEPOPSerNr->setText(FESLStr);
                if (FArtNr == 0) {
                    VirtualTable1.PutArtikel(artikel);
                    RefreshGrid();
                } else {
                    FArtikel = artikel;
                }
                // Follows the table update because the button depends on the current row: in free
                // mode a new row without a label turns saving off until its label is there.
                UpdateSaveButton();
                LabelInput();
            },
            Failed(), WorkName("Artikel"));
}

void TEPOPArtikelMappingFr::ShowArtikel(const TEPOPArtikel &artikel)
{
    // An artnr of 0 stands for no article; ResetScreen passes a default TEPOPArtikel to blank all
    // four fields.
    lblArtNr->setText(artikel.artnr ? QString::number(artikel.artnr) : QString());
    lblFabrikat->setText(artikel.fabrikat);
    lblBez->setText(artikel.artbez);
    lblEAN->setText(artikel.ean);
}

// --- Label -------------------------------------------------------------------------------------

void TEPOPArtikelMappingFr::CheckEPOPAvailability(const QString &sernr)
{
    // Answered without asking the server: FESLStr holds the labels reported for the article
    // checked last, the table those collected on this screen.
    if (!VirtualTable1.IsEmpty() && VirtualTable1.IsDuplicate(sernr, FESLStr)) {
        ShowErrorLine(QStringLiteral("ESL bereits zugeordnet"));
        editEPOP->clear();
        RefreshGrid();
        editEPOP->setFocus();
        CodeDone();
        return;
    }
    Call<TTable>(
            [sernr](int) {
                auto result = std::make_unique<TTable>();
                result->table = ClientModule2->GetCommonMethodsDMClient()->EPOP(sernr);
                return result;
            },
            [this, sernr](TTable *result) {
                // Emptied whatever the answer is; the captured sernr still serves the message
                // below.
                editEPOP->clear();
                MemTable *rows = result->table.get();
                if (!rows || rows->RecordCount() == 0) {
                    ShowErrorLine(QStringLiteral("Es gibt kein ESL mit folgender Seriennummer: ")
                                  + sernr);
                    CodeDone();
                    return;
                }
                rows->First();
                // Only 0 and 1 are cast to the enumeration; another value gives an empty text.
                const int ausrichtung
                        = rows->FieldByName(QStringLiteral("Ausrichtung")).AsInteger();
                // Kept in a member because ApplyEPOP may run only after the user has answered. The
                // queue is held until then, so no further queued code replaces it meanwhile.
                FEPOP = TEPOPLabel{.id = rows->FieldByName(QStringLiteral("EPOPID")).AsInteger(),
                                   .sernr = Text(*rows, "Seriennummer"),
                                   .typ = Text(*rows, "typ"),
                                   .ausrichtung = ausrichtung == 0 || ausrichtung == 1
                                                          ? VelkoraConst::EPOPAusrichtungText(
                                                                  TEPOPAusrichtung(ausrichtung))
                                                          : QString()};
                // A label without an article needs no question and is paired at once.
                if (rows->FieldByName(QStringLiteral("artnr")).IsNull()) {
                    ApplyEPOP();
                    CodeDone();
                    return;
                }
                // Paired elsewhere: only the user's yes moves it; the queue waits for the answer.
                QPointer<TEPOPArtikelMappingFr> self(this);
                // The question text is built now, as the answers do not capture the rows. Both
                // answers have to call CodeDone, or the queue would stand still. A no drops the
                // label and leaves the label input active.
                Questions().ShowConfirmation(
                        QStringLiteral("ESL wurde bereits beim Artikel ") + Text(*rows, "fabrikat")
                                + QLatin1Char(' ') + Text(*rows, "artbez")
                                + QStringLiteral(" zugeordnet.\nWollen Sie die Zuordnung ändern?"),
                        [self] {
                            if (!self)
                                return;
                            self->ApplyEPOP();
                            self->CodeDone();
                        },
                        [self] {
                            if (!self)
                                return;
                            self->editEPOP->setFocus();
                            self->CodeDone();
                        });
            },
            Failed(), WorkName("EPOP"));
}

// Puts FEPOP into the table and goes back for the next code. In article mode the article is passed
// along, because each further label gets a row of its own with the same article. In free mode
// nothing is passed and the row keeps the article it has.
void TEPOPArtikelMappingFr::ApplyEPOP()
{
    std::optional<TEPOPArtikel> artikel;
    if (FArtNr != 0)
        artikel = TEPOPArtikel{.artnr = FArtNr,
                               .fabrikat = lblFabrikat->text(),
                               .artbez = lblBez->text(),
                               .ean = lblEAN->text()};
    VirtualTable1.PutLabel(FEPOP, artikel);
    RefreshGrid();
    const TEPOPPair *current = VirtualTable1.Current();
    // The label has just been put into this row, so only the article can still be missing.
    btnSave->setEnabled(current && current->artnr);
    ArtikelInput();
}

// --- Table -------------------------------------------------------------------------------------

void TEPOPArtikelMappingFr::RefreshGrid()
{
    // Rebuilds every cell from the table. setItem takes ownership of the new item and deletes the
    // one it replaces; a smaller row count drops the surplus rows.
    ZOQFGrid1->setRowCount(VirtualTable1.Count());
    for (int row = 0; row < VirtualTable1.Count(); ++row) {
        for (int col = 0; col < int(std::size(kColumns)); ++col) {
            auto *item = new QTableWidgetItem(kColumns[col].text(VirtualTable1.Row(row)));
            ZOQFGrid1->setItem(row, col, item);
        }
    }
    // Selecting a row from code does not emit cellClicked, so GridRowClicked does not run and
    // btnDeleteOne keeps its state.
    if (VirtualTable1.CurrentIndex() >= 0)
        ZOQFGrid1->selectRow(VirtualTable1.CurrentIndex());
}

void TEPOPArtikelMappingFr::UpdateSaveButton()
{
    // Judges the current row: with article 10 labelled and article 11 just added, that row has no
    // label and saving is off. In article mode two rows are enough, since ApplyEPOP creates rows
    // there together with their label.
    const TEPOPPair *current = VirtualTable1.Current();
    btnSave->setEnabled((current && current->epopid) || (FArtNr != 0 && VirtualTable1.Count() > 1));
}

void TEPOPArtikelMappingFr::GridRowClicked(int row)
{
    // The clicked row becomes the one that PutArtikel, PutLabel and DeleteCurrent work on. After a
    // click on a row without a label, the next accepted label completes that row.
    VirtualTable1.SetCurrent(row);
    if (const TEPOPPair *current = VirtualTable1.Current())
        ShowArtikel(TEPOPArtikel{.artnr = current->artnr.value_or(0),
                                 .fabrikat = current->fabrikat,
                                 .artbez = current->artbez,
                                 .ean = current->artean});
    btnDeleteOne->setEnabled(true);
}

void TEPOPArtikelMappingFr::btnDeleteOneClick()
{
    // The answer may come after the frame has been destroyed; the QPointer is null then and the
    // lambda does nothing.
    QPointer<TEPOPArtikelMappingFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Wollen Sie die markierten Daten löschen?"),
                                 [self] {
                                     if (!self)
                                         return;
                                     self->VirtualTable1.DeleteCurrent();
                                     // Has to be asked before AllLabelled, which is true for an
                                     // empty table too and would enable saving with nothing to
                                     // send.
                                     if (self->VirtualTable1.IsEmpty()) {
                                         self->ResetScreen();
                                         return;
                                     }
                                     self->RefreshGrid();
                                     // The last row is current now. With row 0 labelled and row 1
                                     // not, deleting row 1 leaves a complete table and asks for
                                     // the next article; deleting row 0 leaves the open row
                                     // current and asks for its label.
                                     if (self->VirtualTable1.AllLabelled()) {
                                         self->btnSave->setEnabled(true);
                                         self->ArtikelInput();
                                     } else {
                                         self->LabelInput();
                                     }
                                 });
}

void TEPOPArtikelMappingFr::btnCancelClick()
{
    QPointer<TEPOPArtikelMappingFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Wollen Sie wirlich alle Daten löschen?"), [self] {
        if (self)
            self->ResetScreen();
    });
}

// Common end of a successful save, of "Alle" and of deleting the last row. The table is cleared
// before RefreshGrid so that the grid shrinks to zero rows, and ArtikelInput comes last because it
// picks the input for the mode.
void TEPOPArtikelMappingFr::ResetScreen()
{
    editArtikel->clear();
    editEPOP->clear();
    ShowArtikel(TEPOPArtikel{});
    lblEPOPSerNr->clear();
    VirtualTable1.Clear();
    RefreshGrid();
    btnSave->setEnabled(false);
    btnDeleteOne->setEnabled(false);
    ArtikelInput();
}

void TEPOPArtikelMappingFr::btnSaveClick()
{
    // Taken now, from what the user sees; the table stays until the server has the pairs.
    const auto pairs = VirtualTable1.Pairs();
    // Captured by value, so the work reads its own copies and not the table. The lists run in
    // parallel: artnrs[i] belongs to ids[i].
    const std::vector<qint32> artnrs(pairs.first.begin(), pairs.first.end());
    const std::vector<qint32> ids(pairs.second.begin(), pairs.second.end());
    // Off from here on, since a second click would send the same pairs again. After a failure
    // UpdateSaveButton sets it anew from the table.
    btnSave->setEnabled(false);
    Call<TVarObj>(
            [artnrs, ids](int) {
                // Held in locals so that the pointers passed below stay valid for the whole call.
                const auto artnrArray = TIntegerArray::CreateFrom(artnrs);
                const auto idArray = TIntegerArray::CreateFrom(ids);
                ClientModule2->GetCommonMethodsDMClient()->MatchArtikelEPOP(artnrArray.get(),
                                                                            idArray.get());
                // Nothing is read back from the server here; the empty object only fills the
                // result type of Call.
                return std::make_unique<TVarObj>();
            },
            [this](TVarObj *) { ResetScreen(); },
            [this](const Exception &e) {
                UpdateSaveButton();
                ExceptionHandling(e);
            },
            WorkName("MatchArtikelEPOP"));
}

// In free mode any row counts as unsaved, even an article still without a label. In article mode
// it takes two rows or a label in the current one. A refusal reports the event as handled;
// otherwise both flags are false and the decision stays with the caller.
void TEPOPArtikelMappingFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    bool unsaved = false;
    if (FArtNr == 0) {
        unsaved = !VirtualTable1.IsEmpty();
    } else {
        const TEPOPPair *current = VirtualTable1.Current();
        unsaved = VirtualTable1.Count() >= 2 || (current && current->epopid);
    }
    if (unsaved) {
        Questions().ShowMessage(QStringLiteral("Bitte zuvor Speichern oder Löschen"),
                                QStringLiteral("Bestätigen"));
        handled = true;
        closeMe = false;
        return;
    }
    handled = false;
    closeMe = false;
}

// --- Error line and scanner -------------------------------------------------------------------

void TEPOPArtikelMappingFr::ShowErrorLine(const QString &text)
{
    lblMessage->hide();
    lblError->setText(text);
    lblError->show();
    // Starting a running timer restarts it, so a second error gets its full 10 seconds.
    Timer1->start();
}

// Stops the timer as well, because a key press or a found article can hide the line before the
// time is up.
void TEPOPArtikelMappingFr::HideErrorLine()
{
    lblError->hide();
    lblMessage->show();
    Timer1->stop();
}

// Serves both camera buttons. The code goes through CodeEntered, so the active input decides how
// it is read, not the button that was pressed.
void TEPOPArtikelMappingFr::OpenScanner()
{
    QPointer<TEPOPArtikelMappingFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
        // Gives null for a missing screen and for one of another type alike.
        auto *scanner = qobject_cast<TBarcodeScanFr *>(screen);
        if (!scanner)
            return;
        scanner->OnBarcodeFound = [self](const QString &code) {
            TServicesFr::Host().CloseFree();
            if (self)
                self->CodeEntered(code);
        };
        // Called after OnBarcodeFound is set, so that a code found at once already has a receiver.
        scanner->Init();
    });
}
