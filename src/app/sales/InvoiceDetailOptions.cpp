// The editor's options drawer and option panel: building them, what each entry does, the
// selected position in the panel and the settings frame.

#include "app/sales/InvoiceDetailFr.h"

#include "app/sales/BelegLadenFr.h"
#include "app/sales/InvoiceOptionLists.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/InvoiceOptionsDrawer.h"
#include "app/sales/InvoiceSettingsFr.h"
#include "app/sales/OpenOther.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "gui/components/RichListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/UserQuestions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using InvoiceOptions::TAction;

// Takes the existing action bar out of its layout and puts it into a new bottom row together with
// the page buttons and the drawer's switch, then connects the buttons. It must run once, before
// anything uses foptPanel or fdrawer; a second run would nest the bar again and connect each
// button twice.
void TInvoiceDetailFr::BuildOptions()
{
    foptPanel = new TInvoiceOptionPanel(PnlLeftOptions);
    // The bottom row: the action bar or, while the drawer is open on an editable document, the
    // page buttons; the drawer's switch at the right. The drawer itself slides up above it.
    QWidget *actionBar = PnlSummary->parentWidget()->parentWidget(); // the bar's scroll area
    QWidget *right = actionBar->parentWidget();
    // The cast is unchecked and relies on the container having a vertical box layout.
    auto *column = static_cast<QVBoxLayout *>(right->layout());
    // The place is noted before the bar is removed, since afterwards it can no longer be asked
    // for. If the bar was at 2, the drawer goes to 2 and the new row to 3.
    const int at = column->indexOf(actionBar);
    column->removeWidget(actionBar);
    auto *Rectangle3 = new QWidget(right);
    Rectangle3->setObjectName(QStringLiteral("Rectangle3"));
    auto *row = new QHBoxLayout(Rectangle3);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *pageBar = new QWidget(Rectangle3);
    pageBar->setObjectName(QStringLiteral("rctOptions"));
    btnSwitchDetailOptions = new QPushButton(QStringLiteral("▲"), Rectangle3);
    btnSwitchDetailOptions->setObjectName(QStringLiteral("btnSwitchDetailOptions"));
    btnSwitchDetailOptions->setFixedSize(48, 56);
    // Adding the bar to the row also moves it under the new parent. Both bars have the same
    // stretch, so whichever one is visible fills the row beside the switch.
    row->addWidget(actionBar, 1);
    row->addWidget(pageBar, 1);
    row->addWidget(btnSwitchDetailOptions);
    // The drawer receives both bars and the switch, because opening and closing it decides which
    // bar is shown.
    fdrawer = new TInvoiceOptionsDrawer(right, pageBar, actionBar, btnSwitchDetailOptions);
    column->insertWidget(at, fdrawer);
    column->insertWidget(at + 1, Rectangle3);
    // Choices come back as captions, which OptionChosen translates into actions.
    fdrawer->OnChosen = [this](const QString &caption) {
        OptionChosen(caption);
    };
    connect(btnSwitchDetailOptions, &QPushButton::clicked, this, [this] {
        // Read before Toggle changes it. The seller's name is filled in only when the drawer
        // opens, and it is empty when no row or a text line is selected.
        const bool wasOpen = fdrawer->IsOpen();
        fdrawer->Toggle(GetIsReadOnly());
        if (!wasOpen) {
            const int row = SelectedRow();
            const TArtikelItem *a = row >= 0 ? VTItems.Row(row).Artikel() : nullptr;
            fdrawer->SetPosVerkauferName(a ? a->fPosVerkauferName : QString());
        }
    });
    // The text line of a selected row is edited in place.
    connect(RndAddTextLine, &QPushButton::clicked, this, [this] { RndAddTextLineClick(); });
    connect(RndAddItem, &QPushButton::clicked, this, [this] { ShowArtikelSuche(); });
    connect(btnArtSuche, &QPushButton::clicked, this, [this] { ShowArtikelSuche(); });
    connect(btnWAArt, &QPushButton::clicked, this,
            [this] { RefreshOptionsPanel(int(TOptionType::otAusgabeArt)); });
    connect(btnStandard, &QPushButton::clicked, this, [this] { foptPanel->Close(); });
}

// Central dispatcher of the drawer. Some entries click an existing button, so its own handler
// runs; others show a page of the position panel, and the rest open a separate screen that reports
// back through a callback. A caption without an action is ignored.
void TInvoiceDetailFr::OptionChosen(const QString &caption)
{
    const std::optional<TAction> action = InvoiceOptions::ActionOf(caption);
    if (!action)
        return;
    const bool editable = !GetIsReadOnly();
    const int row = SelectedRow();
    // Null without a selection or on a text line. The pointer leads into the table, whose rows are
    // replaced by every recalculation, so callbacks below copy the article number instead of
    // keeping it.
    const TArtikelItem *artikel = row >= 0 ? VTItems.Row(row).Artikel() : nullptr;
    // Answers from other screens and questions can arrive after the editor has been closed. The
    // guarded pointer turns null then, and the callbacks test it before they call the editor.
    QPointer<TInvoiceDetailFr> self(this);
    // Shows the selected position in the given mode and tells the listener, if one is set.
    auto positionPanel = [this](TOptionType mode) {
        RefreshOptionsPanel(int(mode));
        if (FOnPnlOptionShown)
            FOnPnlOptionShown();
    };
    switch (*action) {
    case TAction::ArtikelSuche:
        ShowArtikelSuche();
        break;
    case TAction::Langtext:
        // The long text can be written only on an editable document; saving goes through
        // RndAddTextLineSave, as it does for the text snippets.
        if (editable)
            foptPanel->ShowLongText([this] { RndAddTextLineSave(); });
        break;
    case TAction::Textbaustein:
        if (editable) {
            TServicesFr *snippets = TScreenRegistry::Instance().Create(
                    kTextBausteinScreen.ClassName(), foptPanel->ROptContainer);
            if (!snippets)
                break; // the snippets are not part of the program
            // The registry returns a general frame, so the list mode can be set only if the frame
            // also offers this interface.
            if (auto *screen = dynamic_cast<ITextBausteinScreen *>(snippets))
                screen->Init(TTextbausteinMode::ttList);
            foptPanel->ShowOption(snippets, [this] { RndAddTextLineSave(); });
            // The drawer is closed so that the hosted snippet list is not left competing with it
            // for attention.
            fdrawer->Close();
        }
        break;
    case TAction::Leerzeile:
        if (editable)
            LeerChosen();
        break;
    case TAction::Vertragsverkauf:
        // click() does nothing on a disabled button, so this entry and the others that click a
        // button follow that button's enabled state.
        btnVertragsArtVerkauf->click();
        break;
    case TAction::Foto:
        btnUploadImage->click();
        break;
    case TAction::KundeSuchen:
        btnKundSuche->click();
        break;
    case TAction::CashLane:
        BCashLine->click();
        break;
    case TAction::Speichern:
        BSpeichern->click();
        break;
    case TAction::Termin:
        BPaket->click();
        break;
    case TAction::Einstellungen:
        ShowSettings();
        break;
    case TAction::Belegdatum:
        DateClicked();
        break;
    case TAction::Signatur:
        btnSignature->click();
        break;
    case TAction::ProjektSuchen:
        OpenOther<IProjektSucheScreen>(kProjektSucheScreen, [self](IProjektSucheScreen &s) {
            s.SetOnSelected([self](int projektnr) {
                if (self)
                    self->ProjektSelected(projektnr);
                // The search closes whether or not the editor still exists; only handing over the
                // project depends on it.
                Host().CloseFree();
            });
            s.Init(QString());
        });
        break;
    case TAction::Bearbeiten:
        // One entry with two meanings: on a read-only document it switches to editing, on an
        // editable one it opens the basic page of the selected position.
        if (!editable)
            EnableEditMode();
        else
            positionPanel(TOptionType::otBasic);
        break;
    case TAction::Warenausgabeart:
        positionPanel(TOptionType::otAusgabeArt);
        break;
    case TAction::Kalkulation: {
        if (!artikel)
            break;
        // The callback must know the screen it belongs to, but OpenOther returns that screen only
        // after the callback has been built. The shared holder is captured empty and filled by the
        // assignment, so the callback finds the screen later.
        auto kalk = std::make_shared<QPointer<TServicesFr>>();
        *kalk = OpenOther<IArtikelKalkulation>(
                kArtikelKalkulationScreen,
                [self, kalk, artnr = artikel->artnr](IArtikelKalkulation &k) {
                    // The chosen price goes back to the editor through BruttoChanged and is not
                    // stored by the calculation itself.
                    k.SetShouldSaveToServer(false);
                    k.SetOnBruttoSelected(
                            [self, kalk](const QVariant &brutto, const QVariant &rabatt) {
                                // Closed only while it is still the current frame, otherwise a
                                // screen opened on top would be closed in its place.
                                if (*kalk && Host().CurrentFrame() == *kalk)
                                    Host().CloseFree();
                                if (self)
                                    self->BruttoChanged(brutto, rabatt);
                            });
                    // Init follows the two setters, so the screen starts with its callback in
                    // place. Price and discount are passed as 0 here, whereas KalkulOpened passes
                    // those of the position.
                    k.Init(artnr, 0, 0);
                });
        break;
    }
    case TAction::Anzahlung:
        positionPanel(TOptionType::otAnzahlung);
        break;
    case TAction::Verkaeufer:
        // The staff search is opened with the access check like every other screen.
        OpenOther<ISearchScreen>(kPersonalSucheScreen, [self](ISearchScreen &s) {
            // The result handler needs the staff interface in addition to the general search
            // interface, hence the second cast.
            if (auto *staff = dynamic_cast<IPersonalSucheScreen *>(&s))
                staff->SetOnSelectedEvent([self](const TPersonalData &data) {
                    if (self)
                        self->VerkauferFound(data);
                });
            s.InitSearch(QString(), false);
        });
        break;
    case TAction::VerbundeneArtikel:
        positionPanel(TOptionType::otVerbundeneArtikel);
        break;
    case TAction::Flaechenberechnung:
        positionPanel(TOptionType::otFlaeche);
        break;
    case TAction::Seriennummer:
        if (row < 0 || !artikel) {
            Questions().ShowMessage(QStringLiteral("Bitte zuerst einen Artikel auswählen."),
                                    QStringLiteral("Info"));
            break;
        }
        // The quantity is cut to whole pieces, so 2.5 asks for 2 serial numbers.
        OpenSerials(row, int(artikel->Menge().toDouble()));
        break;
    case TAction::Loeschen:
        btnDeletePos->click();
        break;
    case TAction::Artikelstamm:
        if (artikel)
            OpenOther<IArtikelDetailScreen>(
                    kArtikelDetailScreen,
                    [artnr = artikel->artnr](IArtikelDetailScreen &s) { s.LoadArtikel(artnr); });
        break;
    case TAction::Produktinformation:
        positionPanel(TOptionType::otProduktInfo);
        break;
    case TAction::Filialuebersicht:
        positionPanel(TOptionType::otFilialUebersicht);
        break;
    case TAction::Bestellanforderung:
        positionPanel(TOptionType::otBestellAnf);
        break;
    case TAction::Kopieren:
        // The answer arrives through the callback, so nothing is copied when this case ends;
        // BelegCopyCallback receives yes as well as no.
        Questions().ShowConfirmation(QStringLiteral("Wollen Sie diesen Beleg kopieren?"),
                                     [self](bool yes) {
                                         if (self)
                                             self->BelegCopyCallback(yes);
                                     });
        break;
    case TAction::Storno:
        Questions().ShowConfirmation(QStringLiteral("Wollen Sie den Beleg wirklich stornieren?"),
                                     [self](bool yes) {
                                         if (self)
                                             self->BelegStorno(yes);
                                     });
        break;
    case TAction::ExterneBelegnummer:
        ShowExtBelegNr();
        break;
    case TAction::Drucken:
        btnPrint->click();
        break;
    case TAction::Anlagen:
        btnAnlagen->click();
        break;
    case TAction::Aufgabe:
        // Without a document number there is nothing to attach tasks to, and the entry does
        // nothing. The positions and the time recording follow the same rule, and the project view
        // does so with the project number.
        if (fAUftragNR)
            OpenOther<IInvoiceAufgaben>(kInvoiceAufgabenScreen,
                                        [nr = *fAUftragNR](IInvoiceAufgaben &s) { s.Init(nr); });
        break;
    case TAction::Positionen:
        if (fAUftragNR)
            OpenOther<IBelegPosListFrame>(
                    kBelegPosListFrame, [nr = *fAUftragNR](IBelegPosListFrame &s) { s.Init(nr); });
        break;
    case TAction::ProjektAnzeigen:
        if (fProjektNr)
            OpenOther<IProjektDetailScreen>(
                    kProjektDetailScreen,
                    [nr = *fProjektNr](IProjektDetailScreen &s) { s.Init(nr); });
        break;
    case TAction::Zeiterfassung:
        if (fAUftragNR)
            OpenOther<IInvoiceArbeitszeitFrame>(
                    kInvoiceArbeitszeitFrame,
                    [nr = *fAUftragNR](IInvoiceArbeitszeitFrame &s) { s.Init(nr); });
        break;
    case TAction::BelegLaden:
        OpenBelegLaden();
        break;
    case TAction::Belegkalkulation:
        ShowKalkul();
        break;
    case TAction::Versicherung:
        ShowWertgarantieWeb();
        break;
    case TAction::Dateiupload:
        UploadFile();
        break;
    case TAction::Kommentar:
        // This comes with the comment; until then the entry does nothing.
        break;
    }
}

// Opens the screen for picking another document. It is created without a parent, and ShowFrame
// gives it one only if it is placed, which is how a refusal is recognised.
void TInvoiceDetailFr::OpenBelegLaden()
{
    auto *loader = new TBelegLadenFr;
    QPointer<TInvoiceDetailFr> self(this);
    QPointer<TBelegLadenFr> screen(loader);
    loader->OnBelegSelected = [self, screen](int rechnr, TVerkaufTyp typ) {
        // The picker is closed before the chosen document is loaded, and only if it is still the
        // current frame.
        if (screen && Host().CurrentFrame() == screen)
            Host().CloseFree();
        if (self)
            self->BelegLadenSelected(rechnr, typ);
    };
    Host().ShowFrame(loader);
    if (!loader->parent()) {
        delete loader; // refused by the access check, never placed
        return;
    }
    // Comes after the check, so a refused screen is never initialised.
    loader->Init();
}

// Hosts a new settings frame in the option panel, filled with the document's current date and net
// or gross type. The frame is not kept in a member; InvSettingsSave gets it back from the panel.
void TInvoiceDetailFr::ShowSettings()
{
    if (GetIsReadOnly())
        return;
    auto *settings = new TInvoiceSettingsFr(foptPanel->ROptContainer);
    settings->setObjectName(QStringLiteral("InvoiceSettingsFr"));
    settings->TabControl1->setCurrentWidget(settings->tiFaktArt);
    settings->Init(fDatum, fBruttoNetto);
    foptPanel->ShowOption(settings, [this] { InvSettingsSave(); });
}

void TInvoiceDetailFr::InvSettingsSave()
{
    // Gives null when the panel is empty or hosts something else, and then nothing is changed.
    auto *settings = qobject_cast<TInvoiceSettingsFr *>(foptPanel->Hosted());
    if (!settings)
        return;
    SetDatum(settings->Datum());
    fBruttoNetto = settings->Typ();
    // Date and type are taken over whichever tab is in front, but AssignNettoOrBruttoPreis runs
    // only when the type tab is. It comes after fBruttoNetto has its new value and before the sums
    // are recalculated.
    if (settings->TabControl1->currentWidget() == settings->tiFaktArt)
        AssignNettoOrBruttoPreis();
    RefreshCaption();
    UpdatePricesAndSums();
    // Closing comes last because the frame is read up to this point.
    foptPanel->Close();
}
