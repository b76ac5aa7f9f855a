// The editor's position options panel and its article options screen: showing the selected
// position, taking what the panel saved by itself, the related articles and the calculation view
// placed into the panel's pages, and the article options screen an added article opens first.

#include "app/sales/InvoiceDetailFr.h"

#include "app/sales/ArtInvoiceOptPnlFr.h"
#include "app/sales/ArtInvoiceOptionsFr.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/InvoiceSettingsDM.h"
#include "app/sales/VerbundeneArtikelFr.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/UserQuestions.h"
#include "services/ThreadDM.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

// Builds the position panel at its first use and keeps it; later calls return at once. The
// callbacks hold a guarded pointer, so a late report from the panel does not reach a closed
// editor.
void TInvoiceDetailFr::BuildPositionPanel()
{
    if (fartinvopt)
        return;
    // The panel keeps the address of fartlist. That is why other methods exchange the contents of
    // the list and never the object itself.
    fartinvopt = new TArtInvoiceOptPnlFr(foptPanel->RArtContainer, &fartlist);
    foptPanel->RArtContainer->layout()->addWidget(fartinvopt);
    QPointer<TInvoiceDetailFr> self(this);
    fartinvopt->AutoSaveSuccess = [self](bool aflaeche, const QString &atext) {
        if (self)
            self->PnlAutoSaveSuccess(aflaeche, atext);
    };
    fartinvopt->AutoSaveFail = [self](const QString &amsg) {
        if (self)
            self->PnlAutoSaveFail(amsg);
    };
    fartinvopt->OnUebernehmen = [self](const QString &text) {
        if (self)
            self->Uebernehmen(text);
    };
    fartinvopt->OnKalkulOpened = [self](QWidget *aowner) {
        if (self)
            self->KalkulOpened(aowner);
    };
    fartinvopt->OnOptionsOpened = [self](QWidget *aowner) {
        if (self)
            self->OptionsOpened(aowner);
    };
    fartinvopt->OnOptionsClosed = [self] {
        if (self)
            self->OptionsClosed();
    };
    // The panel may be created long after the setting was changed, so it is given the current
    // state here.
    fartinvopt->ToggleSecrets(fsecrets);
}

// Shows the selected row in the option panel: nothing selected hides it, a text line gets the text
// editor, an article gets the position panel filled with fresh copies.
void TInvoiceDetailFr::RefreshOptionsPanel(int AOptType)
{
    const TOptionType type = TOptionType(AOptType);
    // Remembered even when no row is selected, so that the next click in the list can refresh the
    // panel in this mode.
    fOptType = AOptType;
    const int row = SelectedRow();
    if (row < 0) {
        PnlLeftOptions->hide();
        return;
    }
    if (VTItems.Row(row).IsText()) {
        QPointer<TInvoiceDetailFr> self(this);
        foptPanel->ShowTextLine(
                VTItems.Row(row).item->text,
                [self](const QString &text) {
                    if (self)
                        self->TextAutoSave(text);
                },
                !GetIsReadOnly());
        return;
    }
    BuildPositionPanel();
    foptPanel->ShowArticle(type != TOptionType::otNone && type != TOptionType::otKalkulation,
                           [this] { SaveOptPnl(); });
    // The panel works on copies: the table's rows are replaced by every recalculation.
    std::unique_ptr<TArtikelList> all = VTItems.Dataset2Artikeln(fProjektNr);
    fartlist.Values = std::move(all->Values);
    fartlist.maxsavedid = all->maxsavedid;
    std::unique_ptr<TVerkaufItemAnc> item = VTItems.Dataset2Artikel(row, fProjektNr);
    // The cast holds because text lines have returned above. The editor owns the copy, and this
    // frees the previous one, so Init below must hand the new pointer to the panel.
    fOptItem.reset(static_cast<TArtikelItem *>(item.release()));
    // The Id and not the row number is kept, since rows can move while the panel is open.
    fOptItemId = VTItems.Row(row).Id();
    // Set before Init, so that filling the fields of a read-only document does not start an
    // automatic save.
    fartinvopt->fIsAutosave = !GetIsReadOnly();
    fartinvopt->SetIsReadOnly(GetIsReadOnly());
    fartinvopt->Init(fOptItem.get(), fKundeNr ? QVariant(*fKundeNr) : QVariant(), fDatum, type);
    fartinvopt->EAIMenge->setEnabled(MengeCanBeChanged());
}

// Finishes the panel in one of two ways: the extended page hands over its choice through
// ArtikelEditAccepted, the other pages save the position and close.
void TInvoiceDetailFr::SaveOptPnl()
{
    // On the panel's "Erweitert" page "Übernehmen" takes the ticked related articles.
    if (fartinvopt && FArtInvOptions
        && fartinvopt->TabControl1->currentWidget() == fartinvopt->tiErweitert) {
        // If the check fails the panel stays open with its entries.
        if (FArtInvOptions->Verificated())
            ArtikelEditAccepted(FArtInvOptions);
        return;
    }
    if (fartinvopt && fOptItem)
        fartinvopt->Save();
    foptPanel->Close();
}

// Writes the panel's copy back into the table after an automatic save, then redraws the list and
// recalculates. The selection is only required to exist; the row itself is found by its Id.
void TInvoiceDetailFr::PnlAutoSaveSuccess(bool aflaeche, const QString &atext)
{
    const int row = SelectedRow();
    if (row < 0) {
        Questions().ShowMessage(QStringLiteral("Item is not selected."), QStringLiteral("Info"));
        return;
    }
    if (!fOptItem)
        return;
    // The row the panel was opened for, wherever it stands now; the selection may have moved.
    int target = -1;
    // If the panel was opened for Id 7 in row 2 and that position now stands in row 0, the search
    // ends at 0. When the position has been deleted, nothing is written.
    for (int i = 0; i < VTItems.Count(); ++i)
        if (VTItems.Row(i).Id() == fOptItemId && VTItems.Row(i).Artikel()) {
            target = i;
            break;
        }
    if (target < 0)
        return;
    FIsFlaeche = aflaeche;
    FFlaechenText = atext;
    // Marked before ReplaceItem receives the item, so the mark goes along with it.
    fOptItem->fmodified = true;
    VTItems.ReplaceItem(target, *fOptItem, SessionStaff());
    FillList();
    UpdatePricesAndSums();
}

void TInvoiceDetailFr::PnlAutoSaveFail(const QString &amsg)
{
    Questions().ShowMessage(amsg, QStringLiteral("Info"));
}

// Places the article options screen into the panel's extended page. The work is deferred, so
// everything it uses is checked again when it runs.
void TInvoiceDetailFr::OptionsOpened(QWidget *aowner)
{
    if (!fartinvopt || !fOptItem)
        return;
    QPointer<TInvoiceDetailFr> self(this);
    QPointer<QWidget> owner(aowner);
    // After the panel has switched to its page.
    ThreadDM->XCall(this, [self, owner] {
        if (!self || !owner || !self->fOptItem)
            return;
        // The extended page takes the full width of the editor; OptionsClosed has the size worked
        // out again.
        self->PnlLeftOptions->setFixedWidth(self->width());
        // Created once and reused for later positions; only the data below is set anew each time.
        if (!self->FArtInvOptions) {
            self->FArtInvOptions = new TArtInvoiceOptionsFr(owner);
            owner->layout()->addWidget(self->FArtInvOptions);
            self->FArtInvOptions->OnAccepted = [self](TArtInvoiceOptionsFr *sender) {
                if (self)
                    self->ArtikelEditAccepted(sender);
            };
        }
        TArtInvoiceOptionsFr *options = self->FArtInvOptions;
        // The document's data must be in place before Init shows the position.
        options->PreInit(&self->fartlist, self->fKundeNr, self->fDatum, self->fbelegrabatt,
                         self->fbelegrabatttyp, self->fAUftragNR, self->fbelegrabattstr);
        options->IsEditMode = !self->GetIsReadOnly();
        // The screen works directly on fOptItem and not on a further copy. ArtikelEditAccepted
        // recognises the editing of an existing position by this very pointer.
        options->Init(self->fOptItem.get());
        options->SetOptPnlVisible(false);
        options->show();
    });
}

void TInvoiceDetailFr::OptionsClosed()
{
    RefreshDetailPanelSize();
}

// Places the calculation into the panel. The frame is created once, but Init runs at each opening
// so that it shows the current position's price and discount.
void TInvoiceDetailFr::KalkulOpened(QWidget *aowner)
{
    if (!fOptItem || !aowner)
        return;
    if (!FArtKalkul) {
        FArtKalkul
                = TScreenRegistry::Instance().Create(kArtikelKalkulationScreen.ClassName(), aowner);
        if (!FArtKalkul)
            return; // the calculation is not part of the program
        aowner->layout()->addWidget(FArtKalkul);
        if (auto *k = dynamic_cast<IArtikelKalkulation *>(FArtKalkul.data())) {
            QPointer<TInvoiceDetailFr> self(this);
            // The result returns through BruttoChanged and is not stored by the calculation.
            k->SetShouldSaveToServer(false);
            k->SetOnBruttoSelected([self](const QVariant &brutto, const QVariant &rabatt) {
                if (self)
                    self->BruttoChanged(brutto, rabatt);
            });
            k->ToggleSecrets(fsecrets);
        }
    }
    if (auto *k = dynamic_cast<IArtikelKalkulation *>(FArtKalkul.data()))
        k->Init(fOptItem->artnr, fOptItem->preis().toDouble(), fOptItem->rabatt().toDouble());
    FArtKalkul->show();
}

// Opens the article options as a screen of their own for an article about to be added. The
// callback is set before the screen is shown, and Init follows only once it has been placed.
void TInvoiceDetailFr::OpenArtInvOptions(int artnr)
{
    auto *options = new TArtInvoiceOptionsFr;
    // The document's positions as they stand: the down payment of the new position adds to
    // theirs.
    std::unique_ptr<TArtikelList> all = VTItems.Dataset2Artikeln(fProjektNr);
    // The contents are exchanged inside the existing object because the position panel may hold
    // its address as well.
    fartlist.Values = std::move(all->Values);
    fartlist.maxsavedid = all->maxsavedid;
    options->PreInit(&fartlist, fKundeNr, fDatum, fbelegrabatt, fbelegrabatttyp, fAUftragNR,
                     fbelegrabattstr);
    QPointer<TInvoiceDetailFr> self(this);
    options->OnAccepted = [self](TArtInvoiceOptionsFr *sender) {
        if (self)
            self->ArtikelEditAccepted(sender);
    };
    Host().ShowFrame(options);
    if (options->parent() == nullptr) {
        delete options; // refused by the access check, never placed
        return;
    }
    options->Init(artnr, fBruttoNetto);
}

// Accepts the choice from either the screen embedded in the panel or the separate one opened by
// OpenArtInvOptions. An edited position is written back first, then the selected articles go to
// ArtikelEditAction.
void TInvoiceDetailFr::ArtikelEditAccepted(TArtInvoiceOptionsFr *sender)
{
    if (!sender)
        return;
    // Editing an existing position: the row takes what the panel wrote into it.
    if (sender == FArtInvOptions && fOptItem && sender->CurrentItem() == fOptItem.get())
        for (int i = 0; i < VTItems.Count(); ++i)
            if (VTItems.Row(i).Id() == fOptItemId && VTItems.Row(i).Artikel()) {
                // Found by Id, as in PnlAutoSaveSuccess, because the row may have moved since the
                // panel was opened.
                VTItems.ReplaceItem(i, *fOptItem, SessionStaff());
                break;
            }
    // The list must be collected before the screen is closed, since sender may not be used after
    // CloseFree.
    std::unique_ptr<TArtObjListWrapper> list = sender->CreateSelectedArtikel();
    // The separate screen is closed only while it is the current frame; for the embedded one the
    // panel is hidden and the frame is kept for reuse.
    if (sender != FArtInvOptions && Host().CurrentFrame() == sender)
        Host().CloseFree();
    else
        HideDetailPanel();
    // Ownership of the list passes on here, and nothing in this call depends on sender any more.
    ArtikelEditAction(std::move(list));
}
