/*
 * Collects a search text and a criterion and passes them to the host's callback. Init fills the
 * criterion list asynchronously, and until it has arrived no search goes out. Button, Enter and
 * camera codes all meet in PostSearch, which defers the callback through ThreadDM. Each combo item
 * stores an index into FKritData, so the two must grow together.
 */
#include "gui/blocks/search/ArtikelSearchBoxFr.h"

#include "api/ClientModule2.h"
#include "api/SearchArtikelMethodsDMClient.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/ThreadDM.h"
#include "shared/KriteriumAndSort.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

// The horizontal policy is Expanding, so the three buttons share the panel's width evenly. Without
// SourcesDM the button has no picture but still works and keeps its hint.
QToolButton *PictureButton(QWidget *parent, const char *name, const char *picture,
                           const QString &hint)
{
    const int touch = Style::Metrics().touchTarget;
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setMinimumSize(touch, touch);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setToolTip(hint);
    if (SourcesDM)
        button->setIcon(SourcesDM->GetSourceBitmap(QLatin1String(picture)));
    const int image = Style::Metrics().imageSize;
    button->setIconSize(QSize(image, image));
    return button;
}

} // namespace

TArtikelSearchBoxFr::TArtikelSearchBoxFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(4);
    editSearchArtikel = new QLineEdit(this);
    editSearchArtikel->setObjectName(QStringLiteral("editSearchArtikel"));
    editSearchArtikel->setProperty("styleLookup", QStringLiteral("searchedit"));
    editSearchArtikel->setPlaceholderText(QStringLiteral("Artikel suchen"));
    editSearchArtikel->setClearButtonEnabled(true);
    editSearchArtikel->setMinimumHeight(touch);
    CKriterium = new QComboBox(this);
    CKriterium->setObjectName(QStringLiteral("CKriterium"));
    CKriterium->setMinimumHeight(touch);
    GridPanelLayout1 = new QWidget(this);
    GridPanelLayout1->setObjectName(QStringLiteral("GridPanelLayout1"));
    auto *buttons = new QHBoxLayout(GridPanelLayout1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    Button1 = PictureButton(GridPanelLayout1, "Button1", "binocular", QStringLiteral("Suchen"));
    BArtBaum = PictureButton(GridPanelLayout1, "BArtBaum", "elements_tree",
                             QStringLiteral("Warengruppen"));
    BBarcode = PictureButton(GridPanelLayout1, "BBarcode", "barcode_find_blue",
                             QStringLiteral("Barcode scannen"));
    buttons->addWidget(Button1);
    buttons->addWidget(BArtBaum);
    buttons->addWidget(BBarcode);
    row->addWidget(editSearchArtikel, 1);
    row->addWidget(CKriterium, 1);
    row->addWidget(GridPanelLayout1);
    setMinimumHeight(touch);

    connect(Button1, &QToolButton::clicked, this, &TArtikelSearchBoxFr::SearchClicked);
    connect(BArtBaum, &QToolButton::clicked, this, &TArtikelSearchBoxFr::BArtBaumClick);
    connect(BBarcode, &QToolButton::clicked, this, &TArtikelSearchBoxFr::BBarcodeClick);
    connect(editSearchArtikel, &QLineEdit::returnPressed, this,
            &TArtikelSearchBoxFr::EditReturnPressed);
    // Gives the panel a width before the first resize event arrives.
    FitButtonPanel();
}

TArtikelSearchBoxFr::~TArtikelSearchBoxFr()
{
    // Takes the focus from the edit so that the on-screen keyboard does not stay open after the
    // frame has gone.
    editSearchArtikel->clearFocus();
}

void TArtikelSearchBoxFr::FitButtonPanel()
{
    // Half the main form's width, but at least three touch targets: with a target of 48, a width
    // of 400 gives 200 and a width of 240 gives 144. Without a main form the width is left alone.
    if (NewLoginF)
        GridPanelLayout1->setFixedWidth(
                qMax(3 * Style::Metrics().touchTarget, int(NewLoginF->RealWidth() / 2)));
}

void TArtikelSearchBoxFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    // The width depends on the main form and not on this frame, so setting it during a resize does
    // not feed back into itself.
    FitButtonPanel();
}

void TArtikelSearchBoxFr::Init(const QString &searchtext, bool setfoces)
{
    if (!searchtext.isEmpty())
        editSearchArtikel->setText(searchtext);
    Call<TKriteriumList>(
            [](int) {
                return ClientModule2->GetSearchArtikelMethodsDMClient()->GetKriteriumList();
            },
            [this, searchtext, setfoces](TKriteriumList *list) {
                // With a null list the combo gains no items; on a first load it stays empty and no
                // search can be sent.
                if (list)
                    for (const TKriteriumNameUndId &entry : list->items) {
                        FKritData.append(entry.id);
                        // The id is appended first, so size - 1 is its index: the first entry gets
                        // 0, the second 1.
                        CKriterium->addItem(entry.name, int(FKritData.size()) - 1);
                    }
                // Keeps a selection that is already there.
                if (CKriterium->count() > 0 && CKriterium->currentIndex() < 0)
                    CKriterium->setCurrentIndex(0);
                // The flag is set at the first focus, so a later Init does not pull the focus away
                // from where the user is working.
                if (setfoces && !FRunFocusOnceChecker) {
                    FRunFocusOnceChecker = true;
                    editSearchArtikel->setFocus();
                }
                // searchtext only decides whether to search; the text sent is what the edit holds
                // now, including anything typed while the list was loading.
                if (!searchtext.isEmpty() && fOnSearchArtikel && CKriterium->currentIndex() >= 0)
                    fOnSearchArtikel(editSearchArtikel->text(),
                                     FKritData.value(CKriterium->currentData().toInt()));
            },
            QStringLiteral("art-krit"));
}

void TArtikelSearchBoxFr::SetEditSearch(const QString &text, bool setfocus)
{
    editSearchArtikel->setText(text);
    if (setfocus)
        editSearchArtikel->setFocus();
}

void TArtikelSearchBoxFr::SearchClicked()
{
    // A click means the input is finished, so the focus is given up; Enter keeps it for the next
    // scanned code.
    PostSearch(editSearchArtikel->text(), true);
}

void TArtikelSearchBoxFr::EditReturnPressed()
{
    // A scanner ends every code with Enter and may send the next one at once: the code is
    // taken now and the text stays selected, so the next code replaces it instead of being
    // appended. The edit keeps the focus for that next code.
    PostSearch(editSearchArtikel->text(), false);
    editSearchArtikel->selectAll();
}

void TArtikelSearchBoxFr::BarcodeFound(const QString &barcode)
{
    editSearchArtikel->setText(barcode);
    // Passes the code itself rather than reading it back from the edit.
    PostSearch(barcode, true);
}

void TArtikelSearchBoxFr::PostSearch(const QString &text, bool dropFocus)
{
    // Without ThreadDM the request is dropped.
    if (!ThreadDM)
        return;
    QPointer<TArtikelSearchBoxFr> self(this);
    // The text is captured by value, so selecting or replacing it in the edit afterwards does not
    // alter this request. The criterion is read only when the deferred call runs, so a change made
    // in between counts.
    ThreadDM->XCall(this, [self, text, dropFocus] {
        // The frame may be deleted while the call waits; the QPointer is then null.
        if (!self)
            return;
        // Losing the focus closes the on-screen keyboard.
        if (dropFocus)
            self->editSearchArtikel->clearFocus();
        // Comes last, after the focus change, so nothing here touches the frame once the host has
        // reacted to the search.
        if (self->fOnSearchArtikel && self->CKriterium->currentIndex() >= 0)
            self->fOnSearchArtikel(text,
                                   self->FKritData.value(self->CKriterium->currentData().toInt()));
    });
}

void TArtikelSearchBoxFr::BArtBaumClick()
{
    if (fOnArtikelBaumClicked)
        fOnArtikelBaumClicked();
}

void TArtikelSearchBoxFr::BBarcodeClick()
{
    auto *scan = new TBarcodeScanFr();
    QPointer<TArtikelSearchBoxFr> self(this);
    // The scan frame holds this callback and may outlive the search line, so it checks a QPointer
    // instead of relying on this.
    scan->OnBarcodeFound = [self](const QString &code) {
        if (self)
            self->BarcodeFound(code);
    };
    Host().ShowFrame(scan);
    scan->Init();
}
