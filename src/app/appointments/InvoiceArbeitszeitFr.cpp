/*
 * Records working time on one sales document and shows the history of those times above the
 * document's editor. The buttons act on frechnr, where 0 means a document not saved yet; the
 * editor's created event supplies the number. Start and Fertig first check whether someone else is
 * working on the document and then act, while fBusy, taken by Begin and given back by End, keeps a
 * second action out. A successful action reloads vtHistory, which feeds the grid. The editor can
 * be absent, and the article list is created on first use and enabled for new documents and during
 * editing.
 */
#include "app/appointments/InvoiceArbeitszeitFr.h"

#include "app/appointments/TerminListRules.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "gui/blocks/article/ArtikelListFr.h"
#include "gui/blocks/article/ArtikelListenFr.h"
#include "gui/blocks/article/ArtikelMerkListenFr.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/GlobalProperties.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// What a check brings from the work function to the answer function: whether the action may go
// ahead without a question, and otherwise the name to put into that question.
struct TOutcome
{
    bool free = false;
    QString user;
};

} // namespace

TInvoiceArbeitszeitFr::TInvoiceArbeitszeitFr(QWidget *owner)
    : TVelkoraFr(owner)
    , vtHistory(QStringLiteral("vtHistory"))
{
    setObjectName(QStringLiteral("InvoiceArbeitszeitFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);

    rectZeitButtons = new QWidget(this);
    rectZeitButtons->setObjectName(QStringLiteral("rectZeitButtons"));
    auto *row = new QHBoxLayout(rectZeitButtons);
    row->setContentsMargins(4, 4, 4, 4);
    btnFertig = Button(rectZeitButtons, QStringLiteral("Fertig"), "btnFertig");
    btnHistorie = Button(rectZeitButtons, QStringLiteral("Historie"), "btnHistorie");
    btnStart = Button(rectZeitButtons, QStringLiteral("Start"), "btnStart");
    btnPause = Button(rectZeitButtons, QStringLiteral("Pause"), "btnPause");
    btnHideArbZeit = Button(rectZeitButtons, QStringLiteral("▲"), "btnHideArbZeit");
    // Four captions and the arrow share a phone's width: the captions give way rather than
    // push the screen wider than the display.
    for (QPushButton *b : {btnFertig, btnHistorie, btnStart, btnPause}) {
        b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());
        row->addWidget(b, 1);
    }
    btnHideArbZeit->setFixedWidth(Style::Metrics().touchTarget);
    row->addWidget(btnHideArbZeit);
    box->addWidget(rectZeitButtons);

    rctGrund = new QWidget(this);
    rctGrund->setObjectName(QStringLiteral("rctGrund"));
    auto *grund = new QHBoxLayout(rctGrund);
    grund->setContentsMargins(4, 4, 4, 4);
    grund->addWidget(new QLabel(QStringLiteral("Bitte Grund eingeben:"), rctGrund));
    editGrund = new QLineEdit(rctGrund);
    editGrund->setObjectName(QStringLiteral("editGrund"));
    editGrund->setMinimumHeight(Style::Metrics().touchTarget);
    grund->addWidget(editGrund, 1);
    btnGrundOK = Button(rctGrund, QStringLiteral("OK"), "btnGrundOK");
    btnGrundAbbrechen = Button(rctGrund, QStringLiteral("Abbrechen"), "btnGrundAbbrechen");
    grund->addWidget(btnGrundOK);
    grund->addWidget(btnGrundAbbrechen);
    rctGrund->hide();
    box->addWidget(rctGrund);

    ZOQFGrid1 = new TZOQFGrid(this);
    ZOQFGrid1->setObjectName(QStringLiteral("ZOQFGrid1"));
    ZOQFGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ZOQFGrid1->SetFontSize(11);
    ZOQFGrid1->SetDataSource(&vtHistory);
    box->addWidget(ZOQFGrid1, 1);

    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    auto *show = new QHBoxLayout(Rectangle1);
    show->setContentsMargins(4, 4, 4, 4);
    show->addStretch(1);
    btnShowArbZeit = Button(Rectangle1, QStringLiteral("▼"), "btnShowArbZeit");
    show->addWidget(btnShowArbZeit);
    // Starts as the counterpart of rectZeitButtons: SetHidden keeps exactly one of the two strips
    // switched on.
    Rectangle1->hide();
    box->addWidget(Rectangle1);

    rectBeleg = new QWidget(this);
    rectBeleg->setObjectName(QStringLiteral("rectBeleg"));
    auto *beleg = new QVBoxLayout(rectBeleg);
    beleg->setContentsMargins(0, 0, 0, 0);
    rectBeleg->hide();
    // With a stretch of 3 against the grid's 1, the document gets about three quarters of the
    // height the two share once it is shown, as far as minimum sizes allow.
    box->addWidget(rectBeleg, 3);
    CreateEditor();

    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnFertig, &QPushButton::clicked, this, [this] { btnFertigClick(); });
    connect(btnHistorie, &QPushButton::clicked, this, [this] { RefreshHistory(); });
    // Pause does not act yet: it asks for the reason first, and btnGrundOK runs the action.
    connect(btnPause, &QPushButton::clicked, this, [this] {
        rctGrund->show();
        editGrund->setFocus();
    });
    connect(btnGrundOK, &QPushButton::clicked, this, [this] { DoPauseAction(); });
    connect(btnGrundAbbrechen, &QPushButton::clicked, this, [this] { HideGrund(); });
    connect(btnHideArbZeit, &QPushButton::clicked, this, [this] { SetHidden(true); });
    connect(btnShowArbZeit, &QPushButton::clicked, this, [this] { SetHidden(false); });
}

QPushButton *TInvoiceArbeitszeitFr::Button(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(Style::Metrics().touchTarget);
    return b;
}

QString TInvoiceArbeitszeitFr::FrameCaption()
{
    return QStringLiteral("Arbeitszeit Beleg");
}

// Without an editor from InvoiceDetail this returns false and FBelegFr stays null. The methods
// that use the editor test for that, so the working time buttons do not depend on it. The layout
// of rectBeleg must exist before the call, as it takes in the editor's frame.
bool TInvoiceArbeitszeitFr::CreateEditor()
{
    TServicesFr *frame = nullptr;
    FBelegFr = InvoiceDetail::Create(rectBeleg, frame);
    if (!FBelegFr)
        return false;
    rectBeleg->layout()->addWidget(frame);
    // The handlers hold a QPointer, which turns null when this frame is destroyed, so a late event
    // of the editor ends at the check.
    QPointer<TInvoiceArbeitszeitFr> self(this);
    FBelegFr->SetOnInvoiceCreated([self](int anr) {
        if (self)
            self->BelegCreated(anr);
    });
    FBelegFr->SetOnEditingBegun([self] {
        if (self)
            self->EnableMerkliste(true);
    });
    FBelegFr->SetOnEditingFinished([self] {
        if (self)
            self->EnableMerkliste(false);
    });
    FBelegFr->SetOnFakturieren([self](int anr, TVerkaufTyp atyp) {
        if (self)
            self->DoFakturieren(anr, atyp);
    });
    return true;
}

void TInvoiceArbeitszeitFr::Init(int arechnr)
{
    frechnr = arechnr;
    RefreshHistory();
}

// The type of the second argument picks the overload. With an int, the document number comes
// first: Init(12, 5) sets frechnr to 12 and FKundNr to 5. With a TVerkaufTyp, the first argument
// goes to FKundNr and frechnr becomes 0.
void TInvoiceArbeitszeitFr::Init(int arechnr, int akundnr)
{
    frechnr = arechnr;
    FKundNr = akundnr;
    RefreshHistory();
    if (!FBelegFr)
        return;
    FBelegFr->Init(arechnr, TInitMode::imNormalKompakt, TVerkaufTyp::vtNone,
                   TInitFromTyp::iftInvoice);
    rectBeleg->show();
}

// A new document has no number until BelegCreated receives one, so until then btnStart only asks
// the user to save.
void TInvoiceArbeitszeitFr::Init(int akundnr, TVerkaufTyp abelegtyp)
{
    frechnr = 0;
    FKundNr = akundnr;
    NewDocument(abelegtyp, akundnr);
}

// Passing nullopt makes NewDocument leave out InitFrom, and FKundNr keeps its value.
void TInvoiceArbeitszeitFr::CreateNewBeleg(TVerkaufTyp abelegtyp)
{
    frechnr = 0;
    NewDocument(abelegtyp, std::nullopt);
}

// Puts the editor into a new document of the given type and shows it; without an editor it does
// nothing. InitFrom comes last, on a document that Init has already set up, and only when there is
// a number to fill it from.
void TInvoiceArbeitszeitFr::NewDocument(TVerkaufTyp abelegtyp, std::optional<int> akundnr)
{
    if (!FBelegFr)
        return;
    FBelegFr->Init(abelegtyp, QString(), TInitFromTyp::iftInvoice);
    bool scan = false;
    try {
        scan = Host().GetGlobalProperty(QLatin1String(GlobalProperty::kScanModeActive)).toBool();
    } catch (const std::exception &) {
        scan = false; // the sales settings were not read yet: no scan mode
    }
    FBelegFr->ScanModeActive(scan);
    EnableMerkliste(true);
    if (akundnr)
        FBelegFr->InitFrom(akundnr, 0, TInitFromTyp::iftArbZeit, true, true);
    rectBeleg->show();
}

void TInvoiceArbeitszeitFr::SetOnNewBelegCreated(std::function<void(int rechnr)> handler)
{
    FOnNewBelegCreated = std::move(handler);
}

bool TInvoiceArbeitszeitFr::GetExistsArbZeitItem()
{
    return ExistsArbZeitItem();
}

// Speaks of the rows loaded last, so it is false from the emptying in RefreshHistory until an
// answer has filled the table again.
bool TInvoiceArbeitszeitFr::ExistsArbZeitItem() const
{
    return vtHistory.RecordCount() > 0;
}

void TInvoiceArbeitszeitFr::SetOnMerkListArtikelSelected(TArtikelSelected handler)
{
    FOnMerlistArtikelSelected = std::move(handler);
}

// Sets the same member as SetOnMerkListArtikelSelected, so the handler set last replaces the
// other.
void TInvoiceArbeitszeitFr::SetOnMerklistArtikelSelected(std::function<void(int artnr)> hook)
{
    FOnMerlistArtikelSelected = std::move(hook);
}

// --- Working time -------------------------------------------------------------------------------

bool TInvoiceArbeitszeitFr::Begin()
{
    // Claims the frame for one action. On false nothing has changed, and the caller must leave
    // without calling End, since the flag belongs to the action still running.
    if (fBusy)
        return false;
    fBusy = true;
    return true;
}

// Start runs in two steps: TryRechbucharbzeitStart reports whether somebody else works on the
// document, then DoStartAction starts the work. A free document goes on at once; otherwise the
// user decides.
void TInvoiceArbeitszeitFr::btnStartClick()
{
    if (frechnr == 0) {
        Questions().ShowMessage(QStringLiteral("Bitte speichern Sie zuerst den Beleg."),
                                QStringLiteral("Info"));
        return;
    }
    if (!Begin())
        return;
    // The work function gets the number by value and does not touch the frame. The answer
    // functions go through the QPointer, as the frame may be gone when they run.
    const int rechnr = frechnr;
    QPointer<TInvoiceArbeitszeitFr> self(this);
    Call<TOutcome>(
            [rechnr](int) {
                auto outcome = std::make_unique<TOutcome>();
                outcome->free = ClientModule2->GetVerkaufMethodsDMClient()->TryRechbucharbzeitStart(
                        rechnr, outcome->user);
                return outcome;
            },
            [self](TOutcome *outcome) {
                if (!self || !outcome)
                    return;
                // fBusy stays set on the way into DoStartAction, which gives it back itself, so no
                // other action gets in between check and start.
                if (outcome->free) {
                    self->DoStartAction();
                    return;
                }
                // Given back before the question, which may stay open for long. On OK, Begin
                // claims it anew and refuses if another action has started meanwhile; any other
                // answer starts nothing.
                self->End();
                Questions().ShowConfirmation(
                        QStringLiteral("Der Beleg wird aktuell bereits von %1 bearbeitet. Möchten "
                                       "Sie den Beleg trotzdem ebenfalls bearbeiten?")
                                .arg(outcome->user),
                        TOnActionCallback([self](TDialogResult res) {
                            if (self && res == TDialogResult::dOK && self->Begin())
                                self->DoStartAction();
                        }));
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->End();
                self->ExceptionHandling(e);
            },
            QString());
}

// Expects the caller to hold fBusy from Begin and gives it back on success and on failure.
// RefreshHistory then loads the changed history.
void TInvoiceArbeitszeitFr::DoStartAction()
{
    const int rechnr = frechnr;
    QPointer<TInvoiceArbeitszeitFr> self(this);
    Call<bool>(
            [rechnr](int) {
                ClientModule2->GetVerkaufMethodsDMClient()->RechbucharbzeitStart(rechnr);
                return std::make_unique<bool>(true);
            },
            [self](bool *) {
                if (!self)
                    return;
                self->End();
                self->RefreshHistory();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->End();
                self->ExceptionHandling(e);
            },
            QString());
}

// Takes the same path as Start: check, question if needed, action. With frechnr 0 it returns
// without a message.
void TInvoiceArbeitszeitFr::btnFertigClick()
{
    // The order of the test counts: with frechnr 0 the || stops before Begin, so a tap that does
    // nothing leaves fBusy unclaimed.
    if (frechnr == 0 || !Begin())
        return;
    const int rechnr = frechnr;
    QPointer<TInvoiceArbeitszeitFr> self(this);
    Call<TOutcome>(
            [rechnr](int) {
                auto outcome = std::make_unique<TOutcome>();
                outcome->free
                        = ClientModule2->GetVerkaufMethodsDMClient()->TryRechbucharbzeitFertig(
                                rechnr, outcome->user);
                return outcome;
            },
            [self](TOutcome *outcome) {
                if (!self || !outcome)
                    return;
                // Nobody else works on it: the own work ends, as Start starts after its check.
                if (outcome->free) {
                    self->DoStopAction();
                    return;
                }
                self->End();
                Questions().ShowConfirmation(
                        QStringLiteral("Der Beleg wird aktuell von %1 bearbeitet. Möchten Sie "
                                       "diese Bearbeitung beenden?")
                                .arg(outcome->user),
                        TOnActionCallback([self](TDialogResult res) {
                            if (self && res == TDialogResult::dOK && self->Begin())
                                self->DoStopAction();
                        }));
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->End();
                self->ExceptionHandling(e);
            },
            QString());
}

// Runs under the fBusy its caller claimed, like DoStartAction, and gives it back on both outcomes.
void TInvoiceArbeitszeitFr::DoStopAction()
{
    const int rechnr = frechnr;
    QPointer<TInvoiceArbeitszeitFr> self(this);
    Call<bool>(
            [rechnr](int) {
                ClientModule2->GetVerkaufMethodsDMClient()->RechbucharbzeitFertig(rechnr);
                return std::make_unique<bool>(true);
            },
            [self](bool *) {
                if (!self)
                    return;
                self->End();
                self->RefreshHistory();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->End();
                self->ExceptionHandling(e);
            },
            QString());
}

// Pause makes no check for other users, so one call is enough and Begin is taken here instead of
// in a caller. The reason is sent as typed, an empty one included.
void TInvoiceArbeitszeitFr::DoPauseAction()
{
    if (frechnr == 0 || !Begin())
        return;
    const int rechnr = frechnr;
    const QString grund = editGrund->text();
    QPointer<TInvoiceArbeitszeitFr> self(this);
    Call<bool>(
            [rechnr, grund](int) {
                ClientModule2->GetVerkaufMethodsDMClient()->RechbucharbzeitPause(rechnr, grund);
                return std::make_unique<bool>(true);
            },
            [self](bool *) {
                if (!self)
                    return;
                self->End();
                self->RefreshHistory();
                // Only success closes the reason panel; after an error it stays open with its
                // text, ready for another OK.
                self->HideGrund();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->End();
                self->ExceptionHandling(e);
            },
            QString());
}

void TInvoiceArbeitszeitFr::HideGrund()
{
    rctGrund->hide();
    editGrund->clear();
}

// Empties the table before loading, so rows of an earlier document do not stay in vtHistory under
// a new number. It does not ask for fBusy, so a running action does not hold it up.
void TInvoiceArbeitszeitFr::RefreshHistory()
{
    if (vtHistory.FieldCount() > 0)
        vtHistory.EmptyTable();
    if (frechnr == 0)
        return;
    const int rechnr = frechnr;
    QPointer<TInvoiceArbeitszeitFr> self(this);
    Call<MemTable>(
            [rechnr](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->ArbZeitHistorie(rechnr);
            },
            [self](MemTable *rows) {
                // An answer without rows leaves the table empty; if it has no fields yet, the
                // column setup waits for a later load.
                if (!self || !rows || rows->RecordCount() == 0)
                    return;
                // Must be read before FillHistory, which gives the table its fields: afterwards
                // the count no longer tells the first load apart.
                const bool first = self->vtHistory.FieldCount() == 0;
                TerminListRules::FillHistory(*rows, self->vtHistory,
                                             TerminListRules::TDauer::Minutes,
                                             QStringLiteral("name"));
                if (first) {
                    const char *const ids[][2] = {{"datumvon", "Datum Start"},
                                                  {"datumbis", "Datum Pause/Fertig"},
                                                  {"arbplatznr", "Arbeitsplatz-Nr."},
                                                  {"arbplatzbez", "Arbeitsplatz"},
                                                  {"usernr", "Benutzer-Nr."},
                                                  {"name", "Benutzer"},
                                                  {"vnr", "VNr."},
                                                  {"personalkomplettname", "Personal"},
                                                  {"von", "Uhrzeit Start"},
                                                  {"bis", "Uhrzeit Pause/Fertig"},
                                                  {"dauer", "Zeit (Minuten)"},
                                                  {"grund", "Grund für Unterbrechung"}};
                    std::vector<TZoqColumn> columns;
                    // Columns follow the order of ids, and a field the table lacks gets none:
                    // without grund the other columns still appear. The titles need fromUtf8
                    // because one of them has an umlaut.
                    for (const auto &id : ids)
                        if (self->vtHistory.FindField(QLatin1String(id[0])))
                            columns.push_back({QLatin1String(id[0]), QString::fromUtf8(id[1])});
                    for (const char *time : {"von", "bis"})
                        if (MemField *f = self->vtHistory.FindField(QLatin1String(time)))
                            f->SetDisplayFormat(QStringLiteral("hh:nn"));
                    self->ZOQFGrid1->SetColumns(std::move(columns));
                }
                RefreshGrid(self->ZOQFGrid1);
            },
            QString());
}

// Gives the room of the buttons and the grid to the document, or takes it back; an open rctGrund
// is not touched.
void TInvoiceArbeitszeitFr::SetHidden(bool hidden)
{
    rectZeitButtons->setVisible(!hidden);
    ZOQFGrid1->setVisible(!hidden);
    Rectangle1->setVisible(hidden);
}

// --- The document -------------------------------------------------------------------------------

void TInvoiceArbeitszeitFr::BelegCreated(int anr)
{
    // Set first, so that by the time the owner's handler runs the buttons already act on the new
    // number. The editor is reopened by that number in between, the same way Init shows an
    // existing document.
    frechnr = anr;
    if (FBelegFr)
        FBelegFr->Init(anr, TInitMode::imNormalKompakt, TVerkaufTyp::vtNone,
                       TInitFromTyp::iftInvoice);
    if (FOnNewBelegCreated)
        FOnNewBelegCreated(anr);
}

void TInvoiceArbeitszeitFr::DoFakturieren(int anr, TVerkaufTyp atyp)
{
    Host().Open<IBelegScreen>(kInvoiceScreen,
                              [anr, atyp](IBelegScreen &hub) { hub.InitFakturierung(anr, atyp); });
}

// Created on the first call, hidden and disabled, and kept as a child of this frame, so later
// calls return the same one.
TArtikelListenFr *TInvoiceArbeitszeitFr::GetMerkliste()
{
    if (!FMerkListenFr) {
        FMerkListenFr = new TArtikelListenFr(this);
        FMerkListenFr->hide();
        QPointer<TInvoiceArbeitszeitFr> self(this);
        // Looks up the handler at each selection, so one that is set after the lists were created
        // is used too.
        auto selected = [self](int artnr) {
            if (self && self->FOnMerlistArtikelSelected)
                self->FOnMerlistArtikelSelected(artnr);
        };
        FMerkListenFr->ArtikelListFr1->SetOnArtikelSelected(selected);
        FMerkListenFr->ArtikelMerkListenFr1->SetOnArtikelSelected(selected);
        FMerkListenFr->Init();
        FMerkListenFr->setEnabled(false);
    }
    return FMerkListenFr;
}

QWidget *TInvoiceArbeitszeitFr::GetRightViewFrame()
{
    return GetMerkliste();
}

// Goes through GetMerkliste, so the first call creates the list even when it is to be disabled.
void TInvoiceArbeitszeitFr::EnableMerkliste(bool enabled)
{
    GetMerkliste()->setEnabled(enabled);
}

// FOnBack comes first and skips the question; next, a document being created or edited asks before
// closing; otherwise handled stays false and the press is left to the caller. closeMe is false in
// all three cases.
void TInvoiceArbeitszeitFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    if (FOnBack) {
        handled = false;
        FOnBack();
        return;
    }
    if (FBelegFr && FBelegFr->IsCreatingOrEditing()) {
        // Claimed at once, because the user's answer comes through a callback; on OK that callback
        // closes through the host, not through closeMe.
        handled = true;
        QPointer<TInvoiceArbeitszeitFr> self(this);
        Questions().ShowConfirmation(QStringLiteral("Wollen Sie wirklich abbrechen?"),
                                     TOnActionCallback([self](TDialogResult res) {
                                         if (self && res == TDialogResult::dOK)
                                             Host().CloseFree();
                                     }));
        return;
    }
    handled = false;
}
