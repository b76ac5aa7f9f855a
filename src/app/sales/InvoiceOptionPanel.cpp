/*
 * Runs the panel in which one thing at a time is edited: an article, a text line, a long text or a
 * hosted option frame. The Show methods switch between the page stack and the text picker and set
 * up the button row. ShowOption and ShowLongText first call Close, which lets go of the former
 * frame and save action, and then store their own. The save button runs the stored action, which
 * can fetch the entered text with ChosenText.
 */
#include "app/sales/InvoiceOptionPanel.h"

#include "app/sales/TextPickerFr.h"
#include "app/sales/TextSelectionFr.h"
#include "doors/customers/CustomersDoor.h"
#include "gui/framework/ServicesFr.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

// The given widget becomes the parent and receives a layout here, so it must not be null or have a
// layout already. Later it is this outer widget that is shown and hidden.
TInvoiceOptionPanel::TInvoiceOptionPanel(QWidget *panel)
    : QWidget(panel)
    , fpanel(panel)
{
    setObjectName(QStringLiteral("rctArtInvoicePnl"));
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    tcArtOrText = new QStackedWidget(this);
    tcArtOrText->setObjectName(QStringLiteral("tcArtOrText"));
    RArtContainer = new QWidget(tcArtOrText);
    RArtContainer->setObjectName(QStringLiteral("RArtContainer"));
    RTextContainer = new QWidget(tcArtOrText);
    RTextContainer->setObjectName(QStringLiteral("RTextContainer"));
    ROptContainer = new QWidget(tcArtOrText);
    ROptContainer->setObjectName(QStringLiteral("ROptContainer"));
    // The order of this list fixes the page numbers CurrentPage returns: 0 article, 1 text line, 2
    // options.
    for (QWidget *page : {RArtContainer, RTextContainer, ROptContainer}) {
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        tcArtOrText->addWidget(page);
    }
    fTextSelection = new TTextSelectionFr(RTextContainer);
    fTextSelection->setObjectName(QStringLiteral("TextSelFr"));
    RTextContainer->layout()->addWidget(fTextSelection);
    FTextPickerFr = new TTextPickerFr(this);
    FTextPickerFr->setObjectName(QStringLiteral("FTextPickerFr"));
    FTextPickerFr->hide();
    layout->addWidget(tcArtOrText, 1);
    layout->addWidget(FTextPickerFr, 1);
    tcArtOrText->hide();

    gplSaveCancel = new QWidget(this);
    gplSaveCancel->setObjectName(QStringLiteral("gplSaveCancel"));
    auto *buttons = new QHBoxLayout(gplSaveCancel);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnSaveOption = new QPushButton(QStringLiteral("Übernehmen"), gplSaveCancel);
    btnSaveOption->setObjectName(QStringLiteral("btnSaveOption"));
    btnCancelOption = new QPushButton(QStringLiteral("Abbrechen"), gplSaveCancel);
    btnCancelOption->setObjectName(QStringLiteral("btnCancelOption"));
    for (QPushButton *b : {btnSaveOption, btnCancelOption}) {
        b->setMinimumHeight(48);
        buttons->addWidget(b);
    }
    layout->addWidget(gplSaveCancel);
    gplSaveCancel->hide();
    connect(btnSaveOption, &QPushButton::clicked, this, [this] {
        // The action may close the panel (and so replace fsave): run a copy.
        const std::function<void()> save = fsave;
        // Running the action does not close the panel; an action that is finished with it has to
        // call Close itself. Without an action the button only closes.
        if (save)
            save();
        else
            Close();
    });
    connect(btnCancelOption, &QPushButton::clicked, this, [this] { Close(); });
}

// A kept frame is only hidden and forgotten; it stays in the options layout for its next showing.
// Another frame is stopped if it is a service screen and then deleted later, because the call may
// come from a handler of that very frame. Clearing fhosted at once makes a second call harmless.
void TInvoiceOptionPanel::FreeHosted()
{
    if (!fhosted)
        return;
    if (fhostedKept) {
        fhosted->hide();
        fhosted = nullptr;
        fhostedKept = false;
        return;
    }
    if (auto *screen = qobject_cast<TServicesFr *>(fhosted.data()))
        screen->StopExecution();
    fhosted->hide();
    fhosted->deleteLater();
    fhosted = nullptr;
}

// Read ChosenText before calling this: afterwards picker and hosted frame are gone and it returns
// an empty string.
void TInvoiceOptionPanel::Close()
{
    fpanel->hide();
    FTextPickerFr->hide();
    FreeHosted();
    fsave = {};
}

// Close has to run before fhosted and fsave are set, as it clears both. A frame already hosted may
// be passed again only if it is a kept one, since Close marks others for deletion. Null shows an
// empty page with the buttons.
void TInvoiceOptionPanel::ShowOption(QWidget *frame, std::function<void()> save)
{
    gplSaveCancel->show();
    Close();
    if (frame) {
        // A kept frame shown again is in the layout already.
        if (ROptContainer->layout()->indexOf(frame) < 0) {
            frame->setParent(ROptContainer);
            ROptContainer->layout()->addWidget(frame);
        }
        frame->show();
        fhosted = frame;
    }
    fpanel->show();
    tcArtOrText->show();
    tcArtOrText->setCurrentWidget(ROptContainer);
    fsave = std::move(save);
}

void TInvoiceOptionPanel::ShowKeptOption(QWidget *frame, std::function<void()> save)
{
    ShowOption(frame, std::move(save));
    // Set only after ShowOption, whose Close still needs the flag of the former frame. Showing
    // kept frame A twice hides it, finds it in the layout, shows it and marks it as kept again.
    fhostedKept = frame != nullptr;
}

// Makes a fresh selection each time; as it is not kept, the next Close frees it.
void TInvoiceOptionPanel::ShowTextSelection(std::function<void()> save, std::function<void()> leer)
{
    auto *selection = new TTextSelectionFr(ROptContainer);
    selection->setObjectName(QStringLiteral("TextSelection"));
    selection->OnLeerChosen = [leer = std::move(leer)](TTextSelectionFr *) {
        if (leer)
            leer();
    };
    ShowOption(selection, std::move(save));
}

// The picker takes the place of the whole stack, and the other Show methods bring the stack back.
void TInvoiceOptionPanel::ShowLongText(std::function<void()> save)
{
    gplSaveCancel->show();
    Close();
    fpanel->show();
    tcArtOrText->hide();
    FTextPickerFr->show();
    FTextPickerFr->Init(QString(), QString(), true, std::numeric_limits<int>::max());
    fsave = std::move(save);
}

void TInvoiceOptionPanel::ShowTextLine(const QString &text,
                                       std::function<void(const QString &)> autoSave, bool editable)
{
    fpanel->show();
    FTextPickerFr->hide();
    tcArtOrText->show();
    tcArtOrText->setCurrentWidget(RTextContainer);
    // The former handler is taken off while the text changes, so nothing SetText sets off can save
    // the new line's text to the previous line.
    fTextSelection->OnAutoSave = {};
    fTextSelection->SetText(text);
    fTextSelection->OnAutoSave = std::move(autoSave);
    fTextSelection->setEnabled(editable);
    gplSaveCancel->hide();
}

void TInvoiceOptionPanel::ShowArticle(bool withButtons, std::function<void()> save)
{
    fpanel->show();
    FTextPickerFr->hide();
    tcArtOrText->show();
    tcArtOrText->setCurrentWidget(RArtContainer);
    gplSaveCancel->setVisible(withButtons);
    fsave = std::move(save);
}

// A visible picker comes first, then the type of the hosted frame decides. The check is relative
// to this widget, so it holds even while the outer panel is hidden. Text of the line page is not
// returned here; it leaves through OnAutoSave.
QString TInvoiceOptionPanel::ChosenText() const
{
    if (FTextPickerFr->isVisibleTo(const_cast<TInvoiceOptionPanel *>(this)))
        return FTextPickerFr->Text();
    if (auto *selection = qobject_cast<TTextSelectionFr *>(fhosted.data()))
        return selection->Text();
    if (auto *picker = qobject_cast<TTextPickerFr *>(fhosted.data()))
        return picker->Text();
    if (auto *snippets = dynamic_cast<ITextBausteinScreen *>(fhosted.data()))
        return snippets->GetText();
    return QString();
}

// Reports the stack's page even while the long text hides the stack.
int TInvoiceOptionPanel::CurrentPage() const
{
    return tcArtOrText->currentIndex();
}
