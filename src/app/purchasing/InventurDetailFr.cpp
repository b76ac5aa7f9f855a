/*
 * Runs the counting of one scan list: codes from the input field, the search button and the camera
 * all enter fscans, which hands them to ParseInput. The server's answer decides whether a code is
 * an article, a serial number or a text for the article search, and these ways meet again in
 * Add2ScanList, which has the server create the line before AddScannedItem shows it. Init must
 * come first, because each server call on the list uses the number it stores. Answers find their
 * line again by the server's line number, since positions shift with each new line.
 */
#include "app/purchasing/InventurDetailFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/InventurMethodsDMClient.h"
#include "app/purchasing/BestellungSettings.h"
#include "app/purchasing/PurchasingStyle.h"
#include "doors/articles/ArtikelPicker.h"
#include "framework/Exception.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/EditPopupBestellungF.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/Grids.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"
#include "shared/VelkoraTypen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Owns the article table for the length of an answer. Callbacks check both the result and ds, as
// either may be null.
struct TInvArtikelTable
{
    std::unique_ptr<MemTable> ds;
};

// ItemDataKey is indexed by the enum's value, so both must keep the same order. Some keys are also
// names of drawn objects: writing MENGE sets "TextRight", the large quantity, while SCANNR and
// ARTNR have no object in the look and are only stored.
QString LineKey(TInventurDetailFr::TItemDataTyp typ)
{
    return QLatin1String(TInventurDetailFr::ItemDataKey[size_t(typ)]);
}

// A line: the article text on top, the code line and the make under it, the quantity large at
// the right.
std::unique_ptr<TListItemAppearance> InvLineAppearance(float width)
{
    auto look = std::make_unique<TListItemAppearance>(width);
    // The three texts fill this height from the top: 4 to 48, 52 to 76 and 76 to 100. Changing one
    // height means moving the ones below it or raising the item height.
    look->SetItemHeight(104);
    const auto text = [&look](const char *name, float y, float height, bool detail) {
        TListItemObject o;
        o.name = QLatin1String(name);
        o.width = -70;
        o.height = height;
        o.offset = QPointF(8, y);
        o.isDetailText = detail;
        // A long article text takes a second line instead of being cut on a phone.
        o.wordWrap = !detail;
        o.textVerticalAlign = TItemAlign::Leading;
        look->Add(o);
    };
    text("Detail3", 4, 44, false);
    text("Detail1", 52, 24, true);
    text("Detail2", 76, 24, true);
    TListItemObject menge;
    menge.name = QStringLiteral("TextRight");
    menge.align = TItemAlign::Trailing;
    menge.textAlign = TItemAlign::Trailing;
    menge.width = 60;
    menge.height = 96;
    menge.offset = QPointF(-8, 4);
    menge.fontSize = float(Style::TextFont().pointSizeF() * 1.5);
    look->Add(menge);
    return look;
}

// The local number format: "5", "2,5".
bool InvLocalNumber(const QString &text, double &value)
{
    bool ok = false;
    value = QLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

TInventurDetailFr::TInventurDetailFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fscans(new TScanCodeQueue(this, [this](const QString &code) { ParseInput(code); }))
{
    auto *layout = new QVBoxLayout(this);
    const int pad = Style::Metrics().padding;
    layout->setContentsMargins(pad, pad, pad, pad);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumHeight(Style::Metrics().touchTarget);
    Edit1->setPlaceholderText(QStringLiteral("EAN oder Seriennummer"));
    fscans->Attach(Edit1);
    layout->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    btnScanInput = PurchasingStyle::NewButton(QStringLiteral("Suchen"),
                                              QStringLiteral("btnScanInput"), this);
    btnMenge
            = PurchasingStyle::NewButton(QStringLiteral("Menge"), QStringLiteral("btnMenge"), this);
    BBarcode = PurchasingStyle::NewButton(QStringLiteral("Kamera"), QStringLiteral("BBarcode"),
                                          this);
    for (QPushButton *b : {btnScanInput, btnMenge, BBarcode})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    listInventur = new TMListView(this);
    listInventur->setObjectName(QStringLiteral("listInventur"));
    listInventur->SetItemAppearance(InvLineAppearance(float(width())));
    EnableKineticScrolling(listInventur);
    layout->addWidget(listInventur, 1);
    fswipe = new TSwipeToDelete(listInventur, [this](int row) { listInventurDeletingItem(row); });
    fswipe->SetEnabled(true);

    auto *footer = new QHBoxLayout;
    RCloseAndScanlist = PurchasingStyle::NewButton(QStringLiteral("Fertig"),
                                                   QStringLiteral("RCloseAndScanlist"), this);
    RCloseAndRegal = PurchasingStyle::NewButton(QStringLiteral("Nächstes Regal"),
                                                QStringLiteral("RCloseAndRegal"), this);
    footer->addWidget(RCloseAndScanlist);
    footer->addWidget(RCloseAndRegal);
    layout->addLayout(footer);

    // The field is emptied before the code is entered, so that whatever the code sets off finds it
    // ready for the next input.
    connect(btnScanInput, &QPushButton::clicked, this, [this] {
        const QString code = Edit1->text();
        Edit1->clear();
        fscans->Enter(code);
    });
    connect(btnMenge, &QPushButton::clicked, this, &TInventurDetailFr::btnMengeClick);
    connect(BBarcode, &QPushButton::clicked, this, &TInventurDetailFr::BBarcodeClick);
    // The pressed button itself is the message: the opener tells "Fertig" from "Nächstes Regal" by
    // the sender it receives.
    connect(RCloseAndScanlist, &QPushButton::clicked, this, [this] { Fire(RCloseAndScanlist); });
    connect(RCloseAndRegal, &QPushButton::clicked, this, [this] { Fire(RCloseAndRegal); });
}

TInventurDetailFr::~TInventurDetailFr() = default;

// Without a close action the buttons do nothing. A null sender stands for the back button.
void TInventurDetailFr::Fire(QObject *sender)
{
    if (finvcloseaction)
        finvcloseaction(sender);
}

void TInventurDetailFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // Reporting the press as handled and refusing the close keeps the screen open; leaving it is
    // up to the opener's close action.
    handled = true;
    closeMe = false;
    Fire(nullptr);
}

void TInventurDetailFr::Init(int scanlistnr)
{
    fsernr.clear();
    // Has to be set before LoadScanDetail, which copies the number into its request.
    fscanlistenr = scanlistnr;
    LoadScanDetail();
}

QVariant TInventurDetailFr::LineData(int index, TItemDataTyp typ) const
{
    return listInventur->ItemData(index, LineKey(typ));
}

// Needed after each server answer, because an index taken before the call may be stale: the line
// at 0 moves to 1 as soon as another scan is added on top.
int TInventurDetailFr::IndexOfScanNr(int scannr) const
{
    for (int i = 0; i < listInventur->ItemCount(); ++i)
        if (LineData(i, SCANNR).toInt() == scannr)
            return i;
    return -1;
}

void TInventurDetailFr::FocusEdit()
{
    Edit1->setFocus();
}

// Empties the list at once and fills it from the server's table. Each call raises fLoadSeq and
// keeps its own copy: if load 2 starts while load 1 is under way, the answer to load 1 carries 1,
// finds 2 and is dropped.
void TInventurDetailFr::LoadScanDetail()
{
    listInventur->ClearItems();
    const int nr = fscanlistenr;
    const int seq = ++fLoadSeq;
    QPointer<TInventurDetailFr> self(this);
    Call<MemTable>(
            [nr](int) { return ClientModule2->GetInventurMethodsDMClient()->GetScanliste(nr); },
            [self, seq](MemTable *t) {
                if (!t || seq != self->fLoadSeq)
                    return;
                TMListView *list = self->listInventur;
                list->BeginUpdate();
                // Cleared a second time because scans may have added lines since the request; the
                // table alone fills the list from here.
                list->ClearItems();
                for (t->First(); !t->Eof(); t->Next()) {
                    const int i = list->AddItem();
                    const auto field = [t](const char *name) {
                        return t->FieldByName(QLatin1String(name));
                    };
                    const int artnr = field("artnr").AsInteger();
                    const QString ean = field("ean").AsString();
                    // Holds the article's serial number obligation, not a serial number;
                    // MengeChanged reads it to refuse a new quantity.
                    list->SetItemData(i, LineKey(SERNR), field("sernrrequired").AsInteger());
                    // The server's number of the line, by which quantity changes and deletions
                    // address it.
                    list->SetItemData(i, LineKey(SCANNR), field("nr").AsInteger());
                    list->SetItemData(i, LineKey(ARTNR), artnr);
                    list->SetItemData(i, LineKey(MENGE),
                                      PurchasingStyle::Number(field("menge").AsFloat()));
                    // Article 4711 with EAN 12345678 reads "4711/12345678", without an EAN just
                    // "4711".
                    list->SetItemData(i, LineKey(CODEZEILE),
                                      ean.isEmpty() ? QString::number(artnr)
                                                    : QStringLiteral("%1/%2").arg(artnr).arg(ean));
                    list->SetItemData(i, LineKey(FABRIKAT), field("fabrikat").AsString());
                    list->SetItemData(i, LineKey(TEXT), field("artbez").AsString());
                    self->fsernr = field("sernr").AsString();
                }
                list->EndUpdate();
                self->FocusEdit();
            },
            QStringLiteral("GetScanliste"));
}

// Looks up one code handed over by fscans. While the screen exists, each outcome reports Done to
// the queue, be it empty input, an answer, a missing answer or an exception; a new early return
// has to do so as well.
void TInventurDetailFr::ParseInput(const QString &input)
{
    Edit1->clearFocus();
    fsernr.clear();
    // A scanned code is a single article, so a flag left by an earlier multiple selection must not
    // suppress the question for its quantity.
    fIsMultiArtikelAdded = false;
    if (input.isEmpty()) {
        fscans->Done();
        return;
    }
    // Collects the out parameters of SearchEAN so that they reach the answer as one result.
    struct TFound
    {
        bool found = false;
        int artnr = 0;
        bool sernrrequired = false;
        QString eanFound;
    };
    QPointer<TInventurDetailFr> self(this);
    Call<TFound>(
            [input](int) {
                auto res = std::make_unique<TFound>();
                res->found = ClientModule2->GetInventurMethodsDMClient()->SearchEAN(
                        input, res->artnr, res->sernrrequired, res->eanFound);
                return res;
            },
            [self, input](TFound *f) {
                self->fscans->Done();
                if (!f)
                    return;
                // Three cases: found with an empty eanFound means the input is itself the
                // article's code and is stored as the EAN; a filled eanFound means the input was a
                // serial number, whatever found says; neither of them opens the article search
                // with the input.
                if (f->found && f->eanFound.isEmpty()) {
                    self->DoAddingScanDet(f->artnr, input, f->sernrrequired);
                } else if (!f->eanFound.isEmpty()) {
                    // A serial number of the article with that EAN.
                    self->fartnr = f->artnr;
                    self->fean = f->eanFound;
                    self->Add2ScanList(f->artnr, f->eanFound, input);
                } else {
                    self->SearchForArtikel(input);
                }
            },
            [self](const Exception &e) {
                // This handler takes over the error so that the queue also gets its Done after a
                // failed lookup; the exception then goes on to the usual handling.
                if (!self)
                    return;
                self->fscans->Done();
                self->ExceptionHandling(e);
            },
            QStringLiteral("SearchEAN"));
}

// The common way in for scanned and picked articles. One that needs a serial number reaches
// Add2ScanList only when its popup is answered, so dismissing the popup without an answer adds no
// line; the others go there directly with an empty serial number.
void TInventurDetailFr::DoAddingScanDet(int artnr, const QString &ean, bool reqSER)
{
    fartnr = artnr;
    fean = ean;
    if (reqSER)
        ShowSerNrPopup(artnr, ean);
    else
        Add2ScanList(artnr, ean, QString());
}

void TInventurDetailFr::ShowSerNrPopup(int artnr, const QString &ean)
{
    fserialQueue.emplace_back(artnr, ean);
    ShowNextSerNrPopup();
}

// Opens a popup only when none is showing and an article waits. With three articles queued, the
// first popup opens at once and the other two calls return here; each popup's destruction then
// calls this again until the queue is empty.
void TInventurDetailFr::ShowNextSerNrPopup()
{
    if (fserialPopup || fserialQueue.empty())
        return;
    // Taken as a copy, because pop_front destroys the queue's element.
    const auto [artnr, ean] = fserialQueue.front();
    fserialQueue.pop_front();
    auto *popup = new TPopupEditF(this); // frees itself when closed
    popup->setObjectName(QStringLiteral("SerNrPopup"));
    popup->Init(nullptr, false);
    popup->SetTitle(QStringLiteral("Seriennummer"));
    popup->SetKeysVisible(false);
    QPointer<TInventurDetailFr> self(this);
    // Plain copies for the lambda, since structured bindings cannot be captured before C++20. They
    // also tie the answer to this article, whatever has been scanned since.
    const int a = artnr;
    const QString e = ean;
    popup->SetOnGetStrVal([self, a, e](const QString &text) {
        if (self)
            self->SerNrInputed(a, e, text);
    });
    // The next article's popup follows when this one is gone, answered or not.
    connect(popup, &QObject::destroyed, this, [self] {
        if (!self)
            return;
        self->fserialPopup = nullptr;
        self->ShowNextSerNrPopup();
    });
    fserialPopup = popup;
    popup->Show();
}

void TInventurDetailFr::SerNrInputed(int artnr, const QString &ean, const QString &AText)
{
    Add2ScanList(artnr, ean, AText);
}

// Has the server create the line and shows it only when a number comes back; 0 is still a valid
// number. The list number and the multi flag are copied now, because Init or another selection may
// change the members before the answer arrives.
void TInventurDetailFr::Add2ScanList(int artnr, const QString &ean, const QString &sernr)
{
    const int list = fscanlistenr;
    // Whether the line belongs to articles picked several at once, as it was when it was sent.
    const bool multi = fIsMultiArtikelAdded;
    QPointer<TInventurDetailFr> self(this);
    Call<int>(
            [list, artnr, ean, sernr](int) {
                return std::make_unique<int>(
                        ClientModule2->GetInventurMethodsDMClient()->Addscanlistedetail(
                                list, artnr, ean, sernr));
            },
            [self, artnr, sernr, multi](int *nr) {
                self->fsernr = sernr;
                // A negative number: the server added no line.
                if (nr && *nr >= 0)
                    self->AddScannedItem(*nr, artnr, sernr, multi);
            },
            QStringLiteral("Addscanlistedetail"));
}

// Puts a placeholder for the server's new line scanid at the top, then requests the article. If no
// article data comes, the placeholder stays with "..." and quantity 0.
void TInventurDetailFr::AddScannedItem(int scanid, int artnr, const QString &sernr, bool multi)
{
    // The line shows at once and is filled when the article's data arrives; quick scans each
    // fill their own line, found again by its number.
    TMListView *list = listInventur;
    list->BeginUpdate();
    // Swapping neighbours from the end upwards keeps the order of the older lines: A, B, C with
    // the new N becomes A, B, N, C, then A, N, B, C and finally N, A, B, C.
    list->AddItem();
    // New lines go on top: move the appended one to the front (the update then resets the view).
    for (int i = list->ItemCount() - 1; i > 0; --i)
        std::swap(list->Item(i), list->Item(i - 1));
    list->SetItemData(0, LineKey(SCANNR), scanid);
    list->SetItemData(0, LineKey(ARTNR), artnr);
    list->SetItemData(0, LineKey(MENGE), QStringLiteral("0"));
    list->SetItemData(0, LineKey(SERNR), 0);
    list->SetItemData(0, LineKey(TEXT), QStringLiteral("..."));
    list->SetItemData(0, LineKey(CODEZEILE), QString::number(artnr));
    list->EndUpdate();
    // The quantity popup and MengeChanged work on the selected line, so the new one is selected
    // for a quantity entered right after the scan.
    list->setCurrentIndex(list->model()->index(0, 0));
    QPointer<TInventurDetailFr> self(this);
    Call<TInvArtikelTable>(
            [artnr](int) {
                auto res = std::make_unique<TInvArtikelTable>();
                const auto artnrs = TIntegerArray::CreateFrom({artnr});
                res->ds = ClientModule2->GetArtikelMethodsDMClient()->ArtikelInclDB(artnrs.get());
                return res;
            },
            [self, scanid, artnr, sernr, multi](TInvArtikelTable *res) {
                self->FocusEdit();
                // Looked up only now, as other scans may have pushed the line down; -1 means it
                // was deleted in the meantime.
                const int i = self->IndexOfScanNr(scanid);
                if (!res || !res->ds || i < 0)
                    return;
                MemTable &a = *res->ds;
                if (a.IsEmpty())
                    return;
                a.First();
                TMListView *list = self->listInventur;
                const QString info
                        = a.FieldByName(QStringLiteral("artikel_infozeile_1")).AsString();
                const QString ean = a.FieldByName(QStringLiteral("ean")).AsString();
                list->SetItemData(i, LineKey(TEXT),
                                  a.FieldByName(QStringLiteral("artbez")).AsString());
                list->SetItemData(i, LineKey(FABRIKAT),
                                  a.FieldByName(QStringLiteral("fabrikat")).AsString());
                // The article's info line takes precedence; without one the line shows number and
                // EAN, or the number alone, as LoadScanDetail does.
                list->SetItemData(i, LineKey(CODEZEILE),
                                  !info.isEmpty() ? info
                                  : ean.isEmpty() ? QString::number(artnr)
                                                  : QStringLiteral("%1/%2").arg(artnr).arg(ean));
                list->SetItemData(i, LineKey(SERNR),
                                  a.FieldByName(QStringLiteral("sernrrequired")).AsInteger());
                // Replaces the placeholder 0: one scan counts as one piece.
                list->SetItemData(i, LineKey(MENGE), QStringLiteral("1"));
                // The quantity is asked for only when the global setting demands it, and not for a
                // line with a serial number or from a multiple selection, which would otherwise
                // raise one popup per article.
                if (!multi && sernr.isEmpty()
                    && BestellungSettings::GlobalFlag(self->Host(), GlobalProperty::kMengeRequired))
                    self->ShowMengePopup();
            },
            QStringLiteral("ArtikelInclDB"));
}

// A number already typed in the field is taken as the quantity without a popup. The text is passed
// on rather than the value, because MengeChanged parses it itself, as it does for the popup's
// answer.
void TInventurDetailFr::btnMengeClick()
{
    double value = 0;
    if (InvLocalNumber(Edit1->text(), value))
        MengeChanged(Edit1->text());
    else if (listInventur->SelectedIndex() >= 0)
        ShowMengePopup();
    else
        Questions().ShowErrorMessage(QStringLiteral("Bitte zuerst einen Artikel auswählen."));
}

// Fetches the selected line's article first, because the popup sets up its buttons from that
// table. Without article data the popup still opens, with null for the table.
void TInventurDetailFr::ShowMengePopup()
{
    const int index = listInventur->SelectedIndex();
    if (index < 0)
        return;
    const int artnr = LineData(index, ARTNR).toInt();
    QPointer<TInventurDetailFr> self(this);
    Call<TInvArtikelTable>(
            [artnr](int) {
                auto res = std::make_unique<TInvArtikelTable>();
                const auto artnrs = TIntegerArray::CreateFrom({artnr});
                res->ds = ClientModule2->GetArtikelMethodsDMClient()->ArtikelDataSet(artnrs.get());
                return res;
            },
            [self](TInvArtikelTable *res) {
                auto *popup = new TEditPopupBestellungF(self); // frees itself when closed
                popup->setObjectName(QStringLiteral("MengePopup"));
                popup->Init(self->Edit1, false);
                if (res && res->ds && !res->ds->IsEmpty()) {
                    res->ds->First();
                    popup->InitButtonValue(res->ds.get());
                } else {
                    popup->InitButtonValue(nullptr);
                }
                popup->SetTitle(QStringLiteral("Bitte Menge eingeben."));
                popup->SetKeysVisible(true);
                QPointer<TInventurDetailFr> screen = self;
                popup->SetOnGetStrVal([screen](const QString &text) {
                    if (screen)
                        screen->MengeChanged(text);
                });
                popup->Show();
            },
            QStringLiteral("ArtikelDataSet"));
}

// Takes the quantity from the field or the popup and applies it to the selected line. Text that is
// no number, a missing selection and an article with serial number obligation each end with a
// message before anything is sent.
void TInventurDetailFr::MengeChanged(const QString &aText)
{
    double menge = 0;
    if (!InvLocalNumber(aText, menge)) {
        Questions().ShowMessage(QStringLiteral("Menge nicht richtig."), QStringLiteral("Info"));
        Edit1->clear();
        FocusEdit();
        return;
    }
    const int index = listInventur->SelectedIndex();
    if (index < 0) {
        Questions().ShowMessage(QStringLiteral("Bitte wählen Sie zuerst einen Artikel aus."),
                                QStringLiteral("Info"));
        return;
    }
    // Such an article gets a line for each serial number, so its quantity must not be changed.
    if (LineData(index, SERNR).toInt() == int(TSerNrPflicht::snpEinkaufVerkauf)) {
        Questions().ShowMessage(
                QStringLiteral("Seriennummer ist benötigt, Menge kann nicht geändert werden."),
                QStringLiteral("Info"));
        Edit1->clear();
        FocusEdit();
        return;
    }
    const int list = fscanlistenr;
    // Fixes the target line at this moment; the selection may move to a newer scan before the
    // server answers.
    const int scannr = LineData(index, SCANNR).toInt();
    QPointer<TInventurDetailFr> self(this);
    Call<bool>(
            [list, scannr, menge](int) {
                ClientModule2->GetInventurMethodsDMClient()->ChangeScanListeDetailMenge(
                        list, scannr, menge);
                // The value carries no information: the callback ignores it and only needs the
                // call to have ended.
                return std::make_unique<bool>(true);
            },
            [self, scannr, menge](bool *) {
                const int i = self->IndexOfScanNr(scannr);
                // The line may have been swiped away while the change was under way; then only the
                // field is reset.
                if (i >= 0)
                    self->listInventur->SetItemData(i, LineKey(MENGE),
                                                    PurchasingStyle::Number(menge));
                self->Edit1->clear();
                self->FocusEdit();
            },
            QStringLiteral("ChangeScanListeDetailMenge"));
}

void TInventurDetailFr::listInventurDeletingItem(int AIndex)
{
    if (AIndex < 0 || AIndex >= listInventur->ItemCount())
        return;
    const int list = fscanlistenr;
    // The row index holds only for this moment, so the line number goes to the server and finds
    // the row again afterwards.
    const int scannr = LineData(AIndex, SCANNR).toInt();
    QPointer<TInventurDetailFr> self(this);
    // The line goes only when the server deleted it; a failed delete leaves it where it was.
    Call<bool>(
            [list, scannr](int) {
                ClientModule2->GetInventurMethodsDMClient()->deletescanlistedetail(list, scannr);
                return std::make_unique<bool>(true);
            },
            [self, scannr](bool *) {
                const int i = self->IndexOfScanNr(scannr);
                if (i >= 0)
                    self->listInventur->DeleteItem(i);
            },
            QStringLiteral("deletescanlistedetail"));
}

// Opens the article search with the unknown code as its text. The picker's callbacks are set
// before its Init, so that a result from the first search already finds them, and each checks that
// this screen still exists.
void TInventurDetailFr::SearchForArtikel(const QString &atext)
{
    Edit1->clear();
    QPointer<TInventurDetailFr> self(this);
    fsearch = ArtikelPicker::Open(Host(), [self, atext](IArtikelPicker &picker) {
        picker.SetDetailOnSelect(false);
        picker.SetDoEANTransformations(true);
        picker.SetOnArtikelSelected([self](IArtikelPicker &, int artnr) {
            if (self)
                self->ArtikelSelectedCallback(artnr);
        });
        picker.SetOnMultiArtikelSelected([self](IArtikelPicker &, const QList<int> &artnrs) {
            if (self)
                self->MultiArtikelSelected(artnrs);
        });
        picker.SetOnBackButtonClicked([self](QObject *) {
            if (self)
                self->BackFromArtSuche();
        });
        picker.Init(atext);
    });
}

void TInventurDetailFr::CloseArtSuche()
{
    // CloseFree works on the host's current frame, so it is called only while the search is that
    // frame; otherwise it would close another screen.
    if (fsearch && Host().CurrentFrame() == fsearch)
        Host().CloseFree();
    fsearch = nullptr;
}

void TInventurDetailFr::ArtikelSelectedCallback(int artnr)
{
    // A single pick takes the same path as several, as a list of one.
    GetArtikelDataAndAdd({artnr});
}

void TInventurDetailFr::MultiArtikelSelected(const QList<int> &artnrs)
{
    GetArtikelDataAndAdd(artnrs);
}

void TInventurDetailFr::BackFromArtSuche()
{
    CloseArtSuche();
    Edit1->clear();
    FocusEdit();
}

// Closes the search and adds a line for each article in the server's table, so a number the server
// does not return gets no line. An empty selection only closes the search.
void TInventurDetailFr::GetArtikelDataAndAdd(const QList<int> &artnrs)
{
    CloseArtSuche();
    if (artnrs.isEmpty())
        return;
    // Set before the lines are added, because Add2ScanList reads it for each: one article gives
    // false and may ask for its quantity, three give true and do not.
    fIsMultiArtikelAdded = artnrs.size() > 1;
    const std::vector<qint32> numbers(artnrs.begin(), artnrs.end());
    QPointer<TInventurDetailFr> self(this);
    Call<TInvArtikelTable>(
            [numbers](int) {
                auto res = std::make_unique<TInvArtikelTable>();
                const auto list = TIntegerArray::CreateFrom(numbers);
                res->ds = ClientModule2->GetArtikelMethodsDMClient()->ArtikelDataSet(list.get());
                return res;
            },
            [self](TInvArtikelTable *res) {
                if (!res || !res->ds)
                    return;
                MemTable &a = *res->ds;
                // Articles with serial number obligation queue up for their popups here, while the
                // others are sent to the server straight away.
                for (a.First(); !a.Eof(); a.Next())
                    self->DoAddingScanDet(a.FieldByName(QStringLiteral("artnr")).AsInteger(),
                                          a.FieldByName(QStringLiteral("ean")).AsString(),
                                          a.FieldByName(QStringLiteral("sernrrequired")).AsInteger()
                                                  == int(TSerNrPflicht::snpEinkaufVerkauf));
            },
            QStringLiteral("ArtikelDataSet"));
}

// Opens the camera scanner and sets its callback before its Init. A frame of another type is left
// alone.
void TInventurDetailFr::BBarcodeClick()
{
    QPointer<TInventurDetailFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *s) {
        auto *scanner = qobject_cast<TBarcodeScanFr *>(s);
        if (!scanner)
            return;
        scanner->OnBarcodeFound
                = [self, shown = QPointer<TBarcodeScanFr>(scanner)](const QString &code) {
                      // The scanner closes before the code is passed on, because an unknown code
                      // may open the article search, which then lies directly over this screen.
                      // The check on the current frame keeps a late code from closing something
                      // else.
                      if (shown && shown->Host().CurrentFrame() == shown)
                          shown->Host().CloseFree();
                      if (self)
                          self->BarcodeFound(code);
                  };
        scanner->Init();
    });
}

void TInventurDetailFr::BarcodeFound(const QString &barcode)
{
    // Camera codes take their turn in the same queue as typed ones instead of calling ParseInput
    // directly.
    fscans->Enter(barcode);
}
