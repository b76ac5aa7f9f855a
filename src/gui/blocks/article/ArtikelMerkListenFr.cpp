/*
 * Loads the watch lists with their articles and lets the user create, collapse, edit and delete
 * them. flisten is the model: Render rebuilds the view from it, and rows carry their list and
 * article numbers so that clicks find the way back. Init makes one call for the lists and then one
 * per list, with a generation number to drop late answers; the complete result is copied to the
 * shared settings. Creating a list, saving a quantity and deleting a list end in a new Init,
 * whereas removing one article updates the model in place.
 */
#include "gui/blocks/article/ArtikelMerkListenFr.h"

#include "api/ClientModule2.h"
#include "framework/Exception.h"
#include "gui/blocks/article/ArticleRows.h"
#include "gui/components/ListView.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keys for data stored on the rows beside the visible texts; kHeader and kItem are the two values
// of kPurpose, and kArtNr is set on article rows only.
const QString kPurpose = QStringLiteral("purpose");
const QString kHeader = QStringLiteral("header");
const QString kItem = QStringLiteral("item");
const QString kListNr = QStringLiteral("listnr");
const QString kArtNr = QStringLiteral("artnr");

// The article's own number is the argument the server knows it by; the rest is shown.
TMerkListArtikel ArtikelOf(const MemTable &rows)
{
    // The price becomes money text here and is shown unchanged later, while the quantity stays a
    // number until Render formats it.
    return TMerkListArtikel{
            rows.FieldByName(QStringLiteral("artnr")).AsInteger(),
            rows.FieldByName(QStringLiteral("menge")).AsFloat(),
            rows.FieldByName(QStringLiteral("artbez")).AsString(),
            rows.FieldByName(QStringLiteral("fabrikat")).AsString(),
            TVelkoraFr::MoneyStr(rows.FieldByName(QStringLiteral("brutto")).AsFloat())};
}

} // namespace

TArtikelMerkListenFr::TArtikelMerkListenFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    lblPrompt = new QLabel(QStringLiteral("Bitte eine Merkliste auswählen"), this);
    lblPrompt->setMinimumHeight(touch);
    lblPrompt->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblPrompt);

    auto *create = new QWidget(this);
    create->setObjectName(QStringLiteral("RCreate"));
    auto *createRow = new QHBoxLayout(create);
    editName = new QLineEdit(create);
    editName->setMinimumHeight(touch);
    btnNeueListe = new QPushButton(QStringLiteral("Neue Liste erstellen"), create);
    btnNeueListe->setMinimumHeight(touch);
    btnExpand = new QToolButton(create);
    btnExpand->setMinimumSize(touch, touch);
    btnExpand->setToolTip(QStringLiteral("Artikel ein- oder ausblenden"));
    if (SourcesDM)
        btnExpand->setIcon(SourcesDM->GetSourceBitmap(54));
    createRow->addWidget(editName, 1);
    createRow->addWidget(btnNeueListe);
    createRow->addWidget(btnExpand);
    layout->addWidget(create);

    RMenge = new QWidget(this);
    RMenge->setObjectName(QStringLiteral("RMenge"));
    auto *mengeRow = new QHBoxLayout(RMenge);
    editMenge = new QLineEdit(RMenge);
    editMenge->setPlaceholderText(QStringLiteral("Neue Menge eingeben"));
    editMenge->setMinimumHeight(touch);
    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), RMenge);
    btnSpeichern->setMinimumHeight(touch);
    mengeRow->addWidget(editMenge, 1);
    mengeRow->addWidget(btnSpeichern);
    layout->addWidget(RMenge);
    RMenge->hide();

    // Tap and swipe both come from the gesture watcher, which also supplies the x position that
    // ItemClick needs to tell the halves of a row apart.
    ListView1 = new TMListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->SetItemAppearance(ArticleRows::Appearance());
    ArticleRows::WatchRowGestures(
            ListView1, [this](int row, int x) { ItemClick(row, x); },
            [this](int row) { DeleteRow(row); });
    layout->addWidget(ListView1, 1);

    connect(btnNeueListe, &QPushButton::clicked, this, [this] { CreateListe(); });
    connect(btnSpeichern, &QPushButton::clicked, this, [this] { SaveMenge(); });
    connect(editMenge, &QLineEdit::returnPressed, this, [this] { SaveMenge(); });
    connect(btnExpand, &QToolButton::clicked, this, [this] { ExpandClicked(); });
}

// Also serves as the reload after a change on the server: it empties the model and the view,
// closes the quantity bar and fetches everything again.
void TArtikelMerkListenFr::Init(TMode AMode)
{
    FMode = AMode;
    lblPrompt->setVisible(AMode == TMode::OnlyListen);
    flisten.ClearListen();
    editName->clear();
    ListView1->ClearItems();
    ShowMengeBar(false);

    // Callbacks keep the number they were started with. If Init runs again while generation 4 is
    // loading, the counter moves to 5 and the answers for 4 are ignored; otherwise their articles
    // would be added to the new lists.
    const int generation = ++fgeneration;
    fpendingLists = 0;
    Call<MemTable>(
            [](int) { return CurrentClientModule2().GetArtikelMethodsDMClient()->Merklisten(); },
            [this, generation](MemTable *rows) {
                if (!rows || generation != fgeneration)
                    return;
                for (rows->First(); !rows->Eof(); rows->Next())
                    flisten.AddListe(rows->FieldByName(QStringLiteral("merklistenr")).AsInteger(),
                                     rows->FieldByName(QStringLiteral("name")).AsString(),
                                     FMode == TMode::OnlyListen);
                // Set before the first article call goes out, so that the count reaches 0 only
                // with the last answer: three lists count 3, 2, 1, 0.
                fpendingLists = int(flisten.Listen.size());
                // Shows the list names before their articles have arrived.
                Render();
                for (const TMerkListe &liste : flisten.Listen)
                    LoadArtikel(generation, liste.Nr);
                // Without lists no article call will ever count down to 0, so the end is reported
                // from here and the shared copy becomes empty too.
                if (fpendingLists == 0)
                    LoadEnded(generation);
            },
            QStringLiteral("Merklisten"));
}

// Fetches the articles of one list. The caller must have counted this call in fpendingLists, since
// the answer takes one off again.
void TArtikelMerkListenFr::LoadArtikel(int generation, int listnr)
{
    Call<MemTable>(
            [listnr](int) {
                return CurrentClientModule2().GetArtikelMethodsDMClient()->MerklisteArtikel(listnr);
            },
            [this, generation, listnr](MemTable *rows) {
                if (!rows || generation != fgeneration)
                    return;
                // Found again by its number, because this runs later and an index or reference
                // taken at the start might no longer fit the list.
                int index = -1;
                if (flisten.TryGetListeIndex(listnr, index))
                    for (rows->First(); !rows->Eof(); rows->Next())
                        flisten.Listen[size_t(index)].AddArtikel(ArtikelOf(*rows));
                // Lists fill up one after the other as their answers come in. Render also closes
                // the quantity bar, so it does not stay open over rows that have moved.
                Render();
                if (--fpendingLists == 0)
                    LoadEnded(generation);
            },
            QStringLiteral("MerklisteArtikel"));
}

void TArtikelMerkListenFr::LoadEnded(int generation)
{
    // The settings get a copy, and only once all lists are complete. From then on the two are
    // separate, which is why DeleteRow has to change both.
    if (generation == fgeneration && ArtikelSettingsDM)
        ArtikelSettingsDM->MerkListen = flisten;
}

// Rebuilds the whole view from flisten without asking the server. Row positions shift with every
// collapsed list, so other methods identify an entry by the numbers stored on its row and not by
// its position.
void TArtikelMerkListenFr::Render()
{
    ShowMengeBar(false);
    ListView1->BeginUpdate();
    ListView1->ClearItems();
    for (const TMerkListe &liste : flisten.Listen) {
        const int header = ListView1->AddItem(TItemPurpose::Header);
        ListView1->SetItemData(header, kPurpose, kHeader);
        ListView1->SetItemData(header, QStringLiteral("TextLeft"), liste.Name);
        ListView1->SetItemData(header, kListNr, liste.Nr);
        // The articles of a collapsed list stay in the model and are only left out of the view, so
        // expanding needs no new load.
        if (liste.IsArtikelHidden)
            continue;
        for (const TMerkListArtikel &a : liste.ArtikelList) {
            const int row = ListView1->AddItem();
            ListView1->SetItemData(row, kPurpose, kItem);
            ListView1->SetItemData(
                    row, QStringLiteral("Text"),
                    QString(a.ArtBez + QStringLiteral(" - ") + ArticleRows::QuantityText(a.Menge)));
            ListView1->SetItemData(row, QStringLiteral("Detail"), a.Fabrikat);
            ListView1->SetItemData(row, QStringLiteral("TextRight"), a.Brutto);
            ListView1->SetItemData(row, kListNr, liste.Nr);
            ListView1->SetItemData(row, kArtNr, a.ArtNr);
        }
    }
    ListView1->EndUpdate();
}

void TArtikelMerkListenFr::ShowMengeBar(bool show)
{
    RMenge->setVisible(show);
    // The two bars take turns in the same place. The creation bar has no member of its own and is
    // found by the object name given in the constructor; the two names must match.
    findChild<QWidget *>(QStringLiteral("RCreate"))->setVisible(!show);
}

void TArtikelMerkListenFr::CreateListe()
{
    QString name = editName->text();
    // The default name uses the present number of lists: with three lists it is "Merkliste 3".
    if (name.isEmpty())
        name = QStringLiteral("Merkliste %1").arg(flisten.Listen.size());
    // One list per tap, however often the button is tapped while the server works.
    btnNeueListe->setEnabled(false);
    Call<TVarObj>(
            [name](int) {
                // Call passes results on as pointers to objects, so the plain number travels
                // inside a TVarObj.
                auto nr = std::make_unique<TVarObj>();
                nr->valInt
                        = CurrentClientModule2().GetArtikelMethodsDMClient()->CreateMerkliste(name);
                return nr;
            },
            [this](TVarObj *nr) {
                // Enabled again on success and on failure alike; if either path left it out, the
                // button would stay dead.
                btnNeueListe->setEnabled(true);
                if (nr)
                    FMerklisteNr = nr->valInt;
                // Loads the lists again with the new one among them and empties the name field.
                // After an error the typed name is kept.
                Init(FMode);
            },
            [this](const Exception &e) {
                btnNeueListe->setEnabled(true);
                ExceptionHandling(e);
            },
            QStringLiteral("CreateMerkliste"));
}

// Reacts to a tap according to the handlers set by the host. A handler for the tapped kind of row
// takes the tap over completely; only without one does a header collapse or expand and an article
// offer its quantity for editing.
void TArtikelMerkListenFr::ItemClick(int row, int x)
{
    if (row < 0 || row >= ListView1->ItemCount())
        return;
    const bool header = ListView1->ItemData(row, kPurpose).toString() == kHeader;
    // Remembered in members because SaveMenge later uses this list number and FArtNr as its
    // target.
    FMerklisteNr = ListView1->ItemData(row, kListNr).toInt();
    if (header && FOnMerkListeSelected) {
        FOnMerkListeSelected(FMerklisteNr);
        return;
    }
    if (!header) {
        FArtNr = ListView1->ItemData(row, kArtNr).toInt();
        if (FOnArtikelSelected) {
            FOnArtikelSelected(FArtNr);
            return;
        }
    }
    int index = -1;
    VASSERT(flisten.TryGetListeIndex(FMerklisteNr, index));
    if (header) {
        TMerkListe &liste = flisten.Listen[size_t(index)];
        liste.IsArtikelHidden = !liste.IsArtikelHidden;
        // The mode follows the lists only when they all agree. With A collapsed and B open, FMode
        // stays as it was; once B is collapsed too it becomes OnlyListen, so the expand button
        // then opens them all.
        bool allHidden = true, noneHidden = true;
        for (const TMerkListe &l : flisten.Listen) {
            allHidden = allHidden && l.IsArtikelHidden;
            noneHidden = noneHidden && !l.IsArtikelHidden;
        }
        if (allHidden)
            FMode = TMode::OnlyListen;
        else if (noneHidden)
            FMode = TMode::Full;
        Render();
    } else if (x >= ListView1->width() / 2) {
        // Taps in the right half close the quantity bar, those in the left half open it: in a list
        // 400 wide, x = 200 closes and x = 199 opens.
        ShowMengeBar(false);
    } else {
        ShowMengeBar(true);
        editMenge->setFocus();
    }
}

void TArtikelMerkListenFr::SaveMenge()
{
    if (!btnSpeichern->isEnabled())
        return; // Enter while the last change is still under way
    double menge = 0;
    // An unreadable number is reported before anything is sent, and the bar stays open with the
    // text as typed.
    if (!ArticleRows::ParseQuantity(editMenge->text(), menge)) {
        ExceptionHandling(Exception(
                QStringLiteral("\"%1\" ist keine gültige Menge.").arg(editMenge->text())));
        return;
    }
    // Copied before the call starts, so a tap on another article while it runs changes the members
    // but not the target of this change.
    const int listnr = FMerklisteNr;
    const int artnr = FArtNr;
    btnSpeichern->setEnabled(false);
    Call<TVarObj>(
            [listnr, artnr, menge](int) {
                CurrentClientModule2().GetArtikelMethodsDMClient()->UpdateInMerkliste(listnr, artnr,
                                                                                      menge);
                return std::make_unique<TVarObj>();
            },
            [this](TVarObj *) {
                btnSpeichern->setEnabled(true);
                editMenge->clear();
                editMenge->clearFocus();
                // The new quantity is not written into flisten here; it appears through the
                // reload.
                Init(FMode);
            },
            [this](const Exception &e) {
                // The text is not cleared, so the user can correct it or press save again.
                btnSpeichern->setEnabled(true);
                ExceptionHandling(e);
            },
            QStringLiteral("UpdateInMerkliste"));
}

void TArtikelMerkListenFr::ExpandClicked()
{
    ShowMengeBar(false);
    // The mode is switched first and then imposed on all lists, so a mixed state ends too: in Full
    // mode with one list already collapsed, a click collapses the rest.
    FMode = FMode == TMode::OnlyListen ? TMode::Full : TMode::OnlyListen;
    for (TMerkListe &liste : flisten.Listen)
        liste.IsArtikelHidden = FMode == TMode::OnlyListen;
    Render();
}

void TArtikelMerkListenFr::DeleteRow(int row)
{
    if (row < 0 || row >= ListView1->ItemCount())
        return;
    // The numbers are read before DeleteItem, because they are stored on the row and go with it.
    const int listnr = ListView1->ItemData(row, kListNr).toInt();
    if (ListView1->ItemData(row, kPurpose).toString() == kHeader) {
        // The header disappears at once as a first response; flisten is left as it is until the
        // Init after the server's answer rebuilds model and view.
        ListView1->DeleteItem(row);
        Call<TVarObj>(
                [listnr](int) {
                    CurrentClientModule2().GetArtikelMethodsDMClient()->DeleteMerkliste(listnr);
                    return std::make_unique<TVarObj>();
                },
                [this](TVarObj *) { Init(FMode); }, QStringLiteral("DeleteMerkliste"));
        return;
    }
    const int artnr = ListView1->ItemData(row, kArtNr).toInt();
    ShowMengeBar(false);
    // The row is taken out of the view directly. The model has to follow below, or the next Render
    // would bring the article back.
    ListView1->DeleteItem(row);
    // The article leaves this frame's list and the shared cache alike.
    for (TMerkListen *cache : {&flisten, ArtikelSettingsDM ? &ArtikelSettingsDM->MerkListen
                                                           : static_cast<TMerkListen *>(nullptr)}) {
        int index = -1;
        // Skips the shared cache when there is no settings module, and either model when it does
        // not hold this list.
        if (!cache || !cache->TryGetListeIndex(listnr, index))
            continue;
        TMerkListe &liste = cache->Listen[size_t(index)];
        for (size_t i = 0; i < liste.ArtikelList.size(); ++i)
            if (liste.ArtikelList[i].ArtNr == artnr) {
                // Removes the first match only and leaves the loop, as the indexes behind it shift
                // with the deletion.
                liste.DeleteArtikel(int(i));
                break;
            }
    }
    // No reload follows: view, model and shared cache already show the result, so the success
    // handler has nothing to do.
    Call<TVarObj>(
            [listnr, artnr](int) {
                CurrentClientModule2().GetArtikelMethodsDMClient()->DeleteFromMerkliste(listnr,
                                                                                        artnr);
                return std::make_unique<TVarObj>();
            },
            [](TVarObj *) {}, QStringLiteral("DeleteFromMerkliste"));
}
