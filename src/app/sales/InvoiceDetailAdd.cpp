// Adding positions to the editor: the search box (also a scanner's target), the article search,
// the watch list, linked articles, the technicians' work units and text lines.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/InvoiceSettingsDM.h"
#include "app/sales/WorkUnits.h"
#include "doors/articles/ArtikelPicker.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/RichListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/ThreadDM.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// What a search of the box found: its own text goes with it, so an answer that arrives after a
// later scan still names its own code.
struct TSearchHit
{
    QString searchtext;
    // Row count of the answer. With 0 the fields below keep their defaults; otherwise they come
    // from the first row, and they are used only when it is the sole one.
    int rows = 0;
    int artnr = 0;
    int wertgarantie = 0;
    bool verkaufsperre = false;
    double brutto = 0;
};

// A missing column and a null both count as false; a number other than 0 is true.
bool FieldBool(MemTable &table, const char *name)
{
    const MemField *f = table.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsInteger() != 0;
}

// The answer is only told apart as none, one or several rows, so a short page is enough.
constexpr int kSearchPageLength = 10;

} // namespace

// Wires the path of a code: the box hands its text to fscanQueue, the queue calls SearchNext, and
// ArtikelSearched tells the queue with Done that the next code may come.
void TInvoiceDetailFr::BuildSearchBox()
{
    auto *layout = new QHBoxLayout(pnlArtikelSuche);
    layout->setContentsMargins(0, 0, 0, 0);
    fsearchBox = new TArtikelSearchBoxFr(pnlArtikelSuche);
    fsearchBox->setObjectName(QStringLiteral("ArtikelSearchBoxFr1"));
    layout->addWidget(fsearchBox, 1);
    RKeyboard = new QPushButton(QStringLiteral("⌨"), pnlArtikelSuche);
    RKeyboard->setObjectName(QStringLiteral("RKeyboard"));
    RKeyboard->setFixedSize(48, 48);
    layout->addWidget(RKeyboard);
    ArtikelSearchEdit = fsearchBox->editSearchArtikel;
    // A scanner types into the box: the on-screen keyboard stays away while it has the focus,
    // and the keyboard button asks for it when the user wants to type.
    ArtikelSearchEdit->installEventFilter(this);
    connect(RKeyboard, &QPushButton::clicked, this,
            [this] { TVelkoraFr::DirectKeyboardToggleHandler(ArtikelSearchEdit); });
    // The box delivers every code whole; the queue takes them one after the other, so the
    // positions come in the order of the scans and none waits on another's picker.
    fscanQueue = new TScanCodeQueue(this, [this](const QString &code) { SearchNext(code); });
    fsearchBox->SetOnSearchArtikel([this](const QString &text, const QString &kriterium) {
        // The queue carries the text alone, so the criterion waits in this field until SearchNext
        // reads it.
        fsearchKriterium = kriterium;
        // Blank input is no code: it opens the article search directly and takes no place in the
        // queue.
        if (text.trimmed().isEmpty()) {
            ShowArtikelSuche();
            return;
        }
        fscanQueue->Add(text);
    });
}

// Returns false in every case, so the edit still handles its own focus events; the filter merely
// switches the keyboard mode on the way. The mode is set back on FocusOut because it is not tied
// to this edit.
bool TInvoiceDetailFr::SearchBoxFocusEvent(QObject *watched, QEvent *event)
{
    if (watched != ArtikelSearchEdit)
        return false;
    if (event->type() == QEvent::FocusIn)
        TVelkoraFr::SetVKShowMode(TVKShowMode::Never);
    else if (event->type() == QEvent::FocusOut)
        TVelkoraFr::SetVKShowMode(TVKShowMode::Always);
    return false;
}

void TInvoiceDetailFr::SearchNext(const QString &code)
{
    ArtikelSearched(code, fsearchKriterium, true);
}

// Searches on the server and branches on the row count: 0 rows give a message, 1 row is added at
// once, and with 3 rows, say, the article search opens with the same text so that the user picks.
void TInvoiceDetailFr::ArtikelSearched(const QString &searchtext, const QString &kriterium,
                                       bool fromScanQueue)
{
    // Releases the queue for its next code. Each way out of this method has to reach it, the empty
    // text, the answer and the exception alike, or the codes behind this one would stay waiting. A
    // search that did not come from the queue leaves it alone.
    auto finish = [this, fromScanQueue] {
        if (fromScanQueue && fscanQueue->Busy())
            fscanQueue->Done();
    };
    if (searchtext.isEmpty()) {
        ShowArtikelSuche();
        finish();
        return;
    }
    // Remembered for the answer: if fgeneration has changed by then, the result belongs to an
    // earlier state of the editor and is dropped.
    const quint64 generation = fgeneration;
    Call<TSearchHit>(
            [searchtext, kriterium](int) {
                auto hit = std::make_unique<TSearchHit>();
                hit->searchtext = searchtext;
                const TSearchArtikelSpecialFields pars;
                const TArtikelAdditFields addfields;
                const TArtikelOrderBy orderby;
                bool more = false;
                std::unique_ptr<MemTable> rows
                        = ClientModule2->GetSearchArtikelMethodsDMClient()->SearchArtikel(
                                kriterium, searchtext, &pars, &addfields, &orderby,
                                kSearchPageLength, 1, more);
                // An empty answer still returns the hit, with rows at 0, so that it leads to the
                // "not found" message and not to the silent exit for a null.
                if (!rows || rows->RecordCount() == 0)
                    return hit;
                hit->rows = rows->RecordCount();
                rows->First();
                hit->artnr = rows->FieldByName(QStringLiteral("artnr")).AsInteger();
                if (const MemField *w = rows->FindField(QStringLiteral("wertgarantie")))
                    hit->wertgarantie = w->IsNull() ? 0 : w->AsInteger();
                hit->verkaufsperre = FieldBool(*rows, "verkaufsperre");
                hit->brutto = rows->FieldByName(QStringLiteral("brutto")).AsFloat();
                return hit;
            },
            [this, generation, finish](TSearchHit *hit) {
                // Comes before the checks, so a dropped answer also frees the queue.
                finish();
                if (!hit || generation != fgeneration)
                    return;
                if (hit->rows == 0) {
                    Questions().ShowMessage(QStringLiteral("Artikel nicht gefunden."),
                                            QStringLiteral("Info"));
                    FocusSearch();
                    return;
                }
                FSearchText = hit->searchtext;
                if (hit->rows == 1)
                    AddArtikelNow(hit->artnr, hit->wertgarantie, hit->verkaufsperre, hit->brutto,
                                  hit->searchtext);
                else
                    ShowArtikelSuche(hit->searchtext, true);
            },
            [this, finish](const Exception &e) {
                finish();
                ExceptionHandling(e);
            },
            QStringLiteral("InvoiceDetail SearchArtikel"));
}

// A read-only document blocks the search unless evenReadOnly is set, as ArtikelSearched does to
// show several hits.
void TInvoiceDetailFr::ShowArtikelSuche(const QString &text, bool evenReadOnly)
{
    if (GetIsReadOnly() && !evenReadOnly)
        return;
    OpenPicker(text);
}

void TInvoiceDetailFr::OpenPicker(const QString &text)
{
    // Does nothing when the picker is already in front, so a second request does not stack another
    // one, or when the program has no such screen registered.
    if (ArtikelSucheShown()
        || !TScreenRegistry::Instance().IsRegistered(kArtikelSucheScreen.ClassName()))
        return;
    // The picker keeps these callbacks and may call them after this frame is gone; the QPointer is
    // null then and the call is ignored.
    QPointer<TInvoiceDetailFr> self(this);
    fpicker = ArtikelPicker::Open(Host(), [self, text](IArtikelPicker &picker) {
        if (!self)
            return;
        picker.SetDetailOnSelect(false);
        picker.SetOnArtikelSelected([self](IArtikelPicker &frm, int artnr) {
            if (self)
                self->ArtikelSucheSelected(frm, artnr);
        });
        picker.SetOnMultiArtikelSelected([self](IArtikelPicker &frm, const QList<int> &artnrs) {
            if (self)
                self->ArtikelSucheMultiSelected(frm, artnrs);
        });
        picker.ClearText();
        picker.Init(text);
    });
}

// The picker counts as shown only while it is the host's current frame. This check guards each
// CloseFree here, which names no frame and could otherwise close a different screen.
bool TInvoiceDetailFr::ArtikelSucheShown() const
{
    return fpicker && Host().CurrentFrame() == fpicker;
}

// Takes price and insurer kind from the picker's own item data, so no second search is needed.
// FSearchText has to be set before AddArtikel, which copies it.
void TInvoiceDetailFr::ArtikelSucheSelected(IArtikelPicker &frm, int artnr)
{
    TArtikelItemData data;
    if (!frm.TryGetItemData(data))
        throw Exception(QStringLiteral("ArtikelSuche: no item data"));
    FSearchText = frm.LastInput();
    // The search tells the user itself when the article has a sales block.
    const bool sperre = frm.IsVerkaufsperre({artnr});
    AddArtikel(artnr, data.wertgarantie, sperre, data.brutto);
}

// Adds the selected articles with quantity 1 each in a single price update. Linked articles, the
// options screen and the insurance offer belong to the single-article path and are not part of
// this one.
void TInvoiceDetailFr::ArtikelSucheMultiSelected(IArtikelPicker &frm, const QList<int> &artnrs)
{
    // The search screen reports a block itself; then nothing of the selection is added.
    const bool sperre = frm.IsVerkaufsperre(artnrs);
    QPointer<TInvoiceDetailFr> self(this);
    // The block was asked for above, while frm was at hand; the lambda captures the result and not
    // the picker, which it closes itself. Closing comes before the block check, so the picker also
    // goes away when nothing is added.
    ThreadDM->XCall(this, [self, artnrs, sperre] {
        if (!self)
            return;
        if (self->ArtikelSucheShown())
            Host().CloseFree();
        if (sperre)
            return;
        auto list = std::make_unique<TArtObjListWrapper>();
        for (int artnr : artnrs)
            list->Append(std::make_unique<TArtikelItem>(artnr, 1.0));
        self->UpdatePricesAndSums(std::move(list));
    });
}

// Adds a watch-list article with quantity 1, or opens the options screen under "EditPosition".
// Read-only is checked inside the lambda, so the state at the time it runs decides.
void TInvoiceDetailFr::MerklistArtikelSelected(int AArtNr)
{
    QPointer<TInvoiceDetailFr> self(this);
    ThreadDM->XCall(this, [self, AArtNr] {
        if (!self || self->GetIsReadOnly())
            return;
        if (InvoiceSettingsDM().EditPosition()) {
            self->OpenArtInvOptions(AArtNr);
            return;
        }
        auto list = std::make_unique<TArtObjListWrapper>();
        list->Append(std::make_unique<TArtikelItem>(AArtNr, 1.0));
        self->UpdatePricesAndSums(std::move(list));
    });
}

void TInvoiceDetailFr::AddArtikel(int artnr, int wertgarantie, bool isverkaufsperre, double brutto)
{
    QPointer<TInvoiceDetailFr> self(this);
    // Copied now, because a later search may overwrite FSearchText before the lambda runs.
    const QString searchtext = FSearchText;
    ThreadDM->XCall(this, [self, artnr, wertgarantie, isverkaufsperre, brutto, searchtext] {
        if (self)
            self->AddArtikelNow(artnr, wertgarantie, isverkaufsperre, brutto, searchtext);
    });
}

// Where a single hit of the search box and a single pick in the article search meet. The steps
// build on each other: close the picker, stop at a sales block, hand over to the options screen if
// set, ask for linked articles, run CheckIfHandyArtikel, and only then change the document. From
// the server call on, each step runs in the callback of the one before.
void TInvoiceDetailFr::AddArtikelNow(int artnr, int wertgarantie, bool isverkaufsperre,
                                     double brutto, const QString &searchtext)
{
    if (ArtikelSucheShown())
        Host().CloseFree();
    if (isverkaufsperre) {
        Questions().ShowMessage(
                QStringLiteral("Verkaufssperre beim Artikel %1 vorhanden").arg(artnr),
                QStringLiteral("Info"));
        return;
    }
    // With the setting "EditPosition" the user sets the position up first; nothing reaches the
    // document before the options screen is accepted.
    if (InvoiceSettingsDM().EditPosition()) {
        OpenArtInvOptions(artnr);
        return;
    }
    const quint64 generation = fgeneration;
    Call<MemTable>(
            [artnr](int) {
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelKettArtikel(artnr);
            },
            [this, generation, artnr, wertgarantie, brutto, searchtext](MemTable *kett) {
                if (generation != fgeneration)
                    return;
                QPointer<TInvoiceDetailFr> self(this);
                if (kett && kett->Active() && kett->RecordCount() > 0) {
                    // Two parallel lists, the article itself first with quantity 1. If article 100
                    // has the linked article 200 with factor 2, they become {100, 200} and {1, 2}.
                    QList<int> artnrs{artnr};
                    QList<int> mengen{1};
                    for (kett->First(); !kett->Eof(); kett->Next()) {
                        artnrs << kett->FieldByName(QStringLiteral("kettartnr")).AsInteger();
                        mengen << int(kett->FieldByName(QStringLiteral("faktor")).AsFloat());
                    }
                    // The adding is passed in as a continuation, so nothing reaches the document
                    // unless the check calls it. With linked articles the insurance question
                    // follows directly; AfterArtikelAdded, with its selection and quantity popup,
                    // belongs to the branch without them.
                    CheckIfHandyArtikel(
                            artnr,
                            [self, artnrs, mengen, artnr, brutto] {
                                if (!self)
                                    return;
                                self->AddMultipleArtikel(artnrs, mengen, [self, artnr, brutto] {
                                    if (self)
                                        self->CheckForVersicherung(artnr, brutto);
                                });
                            },
                            QString());
                    return;
                }
                CheckIfHandyArtikel(
                        artnr,
                        [self, artnr, wertgarantie, brutto] {
                            if (!self)
                                return;
                            auto list = std::make_unique<TArtObjListWrapper>();
                            list->Append(std::make_unique<TArtikelItem>(artnr, 1.0));
                            self->UpdatePricesAndSums(
                                    std::move(list), [self, artnr, wertgarantie, brutto] {
                                        if (self)
                                            self->AfterArtikelAdded(artnr, wertgarantie, brutto);
                                    });
                        },
                        searchtext);
            },
            QStringLiteral("InvoiceDetail ArtikelKettArtikel"));
}

// Runs once the new position is in the list. The search box gets the focus back here only if the
// article has no insurer kind; otherwise the insurance step takes over.
void TInvoiceDetailFr::AfterArtikelAdded(int artnr, int wertgarantie, double brutto)
{
    SelectLastArticle();
    if (InvoiceSettingsDM().EditMenge())
        ShowPopup(QStringLiteral("menge"));
    // The article's insurer kind decides what is offered with it.
    const auto kind = TVersicherungsVermarktungsTyp(wertgarantie);
    if (kind == TVersicherungsVermarktungsTyp::vvtWertgarantie
        || kind == TVersicherungsVermarktungsTyp::vvtWertgarantieWEB)
        CheckWertGarantie(artnr, kind, brutto);
    else if (kind != TVersicherungsVermarktungsTyp::vvtNone)
        CheckForVersicherung(artnr, brutto);
    else
        FocusSearch();
}

// Walks up from the end of the list, past text lines and entries without a row. In a list of
// article, article, text it selects index 1.
void TInvoiceDetailFr::SelectLastArticle()
{
    for (int i = RichListView1->ItemCount() - 1; i >= 0; --i) {
        // flistTags translates a list index into a row of VTItems; the two need not be equal. An
        // index without a tag gives -1.
        const int row = flistTags.value(i, -1);
        if (row < 0 || VTItems.Row(row).IsText())
            continue;
        RichListView1->setCurrentIndex(RichListView1->model()->index(i, 0));
        // As a tap at the row's left edge: the detail panel and the salesperson follow it.
        DoRichListViewItemClick(i, 0);
        return;
    }
}

void TInvoiceDetailFr::FocusSearch()
{
    // Without scan mode the focus stays where the user left it.
    if (!InvoiceSettingsDM().ScanModeActive() || !fsearchBox)
        return;
    // Only the focus: a scanner may be typing the next code already, and the last code stays
    // selected so that the next one replaces it.
    ArtikelSearchEdit->setFocus();
}

// Adds several articles in one price update and passes doafter on to it. If the frame is gone by
// then, neither happens.
void TInvoiceDetailFr::AddMultipleArtikel(const QList<int> &artnrs, const QList<int> &menge,
                                          std::function<void()> doafter)
{
    QPointer<TInvoiceDetailFr> self(this);
    ThreadDM->XCall(this, [self, artnrs, menge, doafter = std::move(doafter)] {
        if (!self)
            return;
        auto list = std::make_unique<TArtObjListWrapper>();
        // A missing quantity counts as 1: articles {5, 6} with quantities {3} give 3 of article 5
        // and 1 of article 6.
        for (int i = 0; i < artnrs.size(); ++i)
            list->Append(std::make_unique<TArtikelItem>(artnrs[i], double(menge.value(i, 1))));
        self->UpdatePricesAndSums(std::move(list), doafter);
    });
}

// Turns the recorded times of the repair order into article positions. Nothing happens when res is
// false or the document has no repair number.
void TInvoiceDetailFr::LoadRepArtikel(bool res)
{
    if (!res || !frepnr)
        return;
    // Copied so that the server call works on its own value and does not reach into the frame.
    const int repnr = *frepnr;
    Call<MemTable>(
            [repnr](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->RauftragZeiten(repnr);
            },
            [this](MemTable *times) {
                if (!times || !times->Active() || times->RecordCount() == 0)
                    return;
                QList<int> artnrs, mengen;
                WorkUnits::Quantities(WorkUnits::Collect(*times), artnrs, mengen);
                if (!artnrs.isEmpty())
                    AddMultipleArtikel(artnrs, mengen);
            },
            QStringLiteral("InvoiceDetail RauftragZeiten"));
}

// --- Text lines ----------------------------------------------------------------------------------

void TInvoiceDetailFr::AddItem(const QString &text, int aoldindex, int relatedid)
{
    // Puts a text line into VTItems and rebuilds the list. In insert mode it takes the selected
    // row's place and pushes that row down: with row 1 selected the text becomes row 1 and the old
    // one row 2. Without insert mode or a selection it goes to the end. A relatedid of -1 means
    // that it belongs to no position.
    const int selected = SelectedRow();
    const int at = fVTIsInsertMode && selected >= 0 ? selected : VTItems.Count();
    VTItems.InsertText(at, text, relatedid == -1 ? std::nullopt : std::optional<int>(relatedid));
    FillList();
    // aoldindex is a list index, not a row, and can be applied only after FillList has rebuilt the
    // list; -1 asks for no reselection.
    if (aoldindex != -1 && aoldindex < RichListView1->ItemCount())
        RichListView1->setCurrentIndex(RichListView1->model()->index(aoldindex, 0));
    UpdateView();
}

void TInvoiceDetailFr::LeerChosen()
{
    if (GetIsReadOnly())
        return;
    // Right after the selected position; at the end when none or the last one is selected.
    const int index = RichListView1->SelectedIndex();
    // AddItem inserts before the selection, so the selection moves one down first. With 4 entries
    // and index 1 selected, index 2 is selected and the line lands between the two. With index 3
    // there is no next entry and the line is appended.
    fVTIsInsertMode = index >= 0 && index < RichListView1->ItemCount() - 1;
    if (fVTIsInsertMode)
        RichListView1->setCurrentIndex(RichListView1->model()->index(index + 1, 0));
    AddItem(QStringLiteral("\n\r"), -1);
    // Reset at once, since AddItem reads the flag on each call and a later text would otherwise be
    // inserted at the selection too.
    fVTIsInsertMode = false;
    if (foptPanel)
        foptPanel->Close();
}

// Adds the text right below the selected position and ties it to that position's id. Without a
// selected row nothing happens.
void TInvoiceDetailFr::Uebernehmen(const QString &text)
{
    const int index = RichListView1->SelectedIndex();
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Read before the selection moves on, as the id has to come from the position the user chose
    // and not from the one after it.
    const int related = VTItems.Row(row).Id();
    fVTIsInsertMode = index < RichListView1->ItemCount() - 1;
    if (fVTIsInsertMode)
        RichListView1->setCurrentIndex(RichListView1->model()->index(index + 1, 0));
    // Passing index selects the original position again, which has kept its place because the text
    // went in below it.
    AddItem(text, index, related);
    fVTIsInsertMode = false;
}

// Replaces the selected text line by deleting it and adding the new text; a selected article is
// left untouched.
void TInvoiceDetailFr::TextAutoSave(const QString &atext)
{
    const int index = RichListView1->SelectedIndex();
    const int row = SelectedRow();
    if (row < 0 || !VTItems.Row(row).IsText())
        return;
    // The line is replaced at its place: a new line without main position.
    VTItems.DeleteRecord(row);
    FillList();
    // After the deletion the next entry has moved up to index. Of 4 entries with index 2 replaced,
    // 3 remain and the text goes in before the new entry 2. With index 3 replaced, 3 is no longer
    // below the count, so the text is appended and is last again.
    fVTIsInsertMode = index < RichListView1->ItemCount();
    if (fVTIsInsertMode)
        RichListView1->setCurrentIndex(RichListView1->model()->index(index, 0));
    AddItem(atext, index);
    fVTIsInsertMode = false;
}

// Offers the text selection, with one callback for the chosen text and one for the blank line.
// Read-only is checked before the panel opens, because RndAddTextLineSave does not ask again.
void TInvoiceDetailFr::RndAddTextLineClick()
{
    if (GetIsReadOnly())
        return;
    foptPanel->ShowTextSelection([this] { RndAddTextLineSave(); }, [this] { LeerChosen(); });
}

void TInvoiceDetailFr::RndAddTextLineSave()
{
    // Fetched before the panel closes, while the choice is still there.
    const QString text = foptPanel->ChosenText();
    AddItem(text, -1);
    foptPanel->Close();
}

// Translates the selected list entry into its row in VTItems. The result is negative without a
// selection or when the list has no tag for it, so callers must check before they use it as a row.
int TInvoiceDetailFr::SelectedRow() const
{
    const int index = RichListView1->SelectedIndex();
    if (index < 0 || index >= flistTags.size())
        return -1;
    return flistTags[index];
}

// Connects the owner's watch list to this frame, one time. Without an owner the flag stays false,
// so a later call can still make the connection.
void TInvoiceDetailFr::HookOwner()
{
    if (fownerHooked)
        return;
    IInvoiceDetailOwner *owner = Owner();
    if (!owner)
        return;
    fownerHooked = true;
    // The owner keeps the callback and may outlive this frame; a null pointer then turns the call
    // into nothing.
    QPointer<TInvoiceDetailFr> self(this);
    owner->SetOnMerklistArtikelSelected([self](int artnr) {
        if (self)
            self->MerklistArtikelSelected(artnr);
    });
}
