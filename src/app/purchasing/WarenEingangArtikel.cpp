// The article capture of the goods receipt: the position table and its list, the scans that
// count positions up or create them, quantities, deletion, and the two buttons of the difference
// step that lead back into the capture.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/BestellListFr.h"
#include "app/purchasing/PurchasingStyle.h"
#include "app/purchasing/WarenEingangFr.h"
#include "app/purchasing/WarenEingangFunc.h"
#include "app/purchasing/WarenEingangTables.h"
#include "doors/articles/ArtikelPicker.h"
#include "framework/HelperDebug.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Bundles both server answers, because a Call delivers a single result object. The answer handler
// in LoadArtikelsThen needs both tables: with one of them absent it leaves the shown positions as
// they are.
struct TTablesObj
{
    std::unique_ptr<MemTable> first;
    std::unique_ptr<MemTable> second;
};

QPushButton *SideButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    button->setMinimumWidth(Style::Metrics().touchTarget);
    return button;
}

// A null field becomes an empty text. In FillArtikelItem the label is still built around it, so a
// position without a quantity shows the caption "Menge" with nothing behind it and the line is not
// dropped.
QString Plain(const MemField &f)
{
    return f.IsNull() ? QString() : f.AsString();
}

// The keys of a position item that the detail view shows and whose text the "_" copy keeps.
const char *const kDetailKeys[]
        = {"Menge",      "BelegMenge",       "BestellMengeLief", "BestellMengeB",
           "Palette",    "LagerBestandMass", "MengeBE",          "MengeBELief",
           "MengeBERef", "Reserviert",       "ReserviertIC"};

} // namespace

// --- Building ------------------------------------------------------------------------------------

void TWarenEingangFr::BuildArtikelErfassung()
{
    tiArtikelErfassung = new QWidget(TabControl1);
    auto *outer = new QVBoxLayout(tiArtikelErfassung);
    outer->setContentsMargins(0, 0, 0, 0);
    ArtikelTabs = new QStackedWidget(tiArtikelErfassung);
    outer->addWidget(ArtikelTabs, 1);

    tiArtikel = new QWidget(ArtikelTabs);
    auto *v = new QVBoxLayout(tiArtikel);
    v->setContentsMargins(0, 0, 0, 0);
    auto *input = new QHBoxLayout;
    EArtErfEAN = new QLineEdit(tiArtikel);
    EArtErfEAN->setMinimumHeight(Style::Metrics().touchTarget);
    EArtErfEAN->setPlaceholderText(QStringLiteral("EAN / Seriennummer"));
    RArtSuche = SideButton(QStringLiteral("Suche"), tiArtikel);
    RArtErfBar = SideButton(QStringLiteral("Kamera"), tiArtikel);
    input->addWidget(EArtErfEAN, 1);
    input->addWidget(RArtSuche);
    input->addWidget(RArtErfBar);
    v->addLayout(input);
    auto *body = new QHBoxLayout;
    lvArtikels = new TMListView(tiArtikel);
    lvArtikels->SetItemHeight(PurchasingStyle::kDetailItemHeight);
    // The detail items stack their pairs on a narrow list: their height follows the width.
    lvArtikels->viewport()->installEventFilter(this);
    lvArtikels->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool s) {
        DrawArtikelItem(p, r, i, s);
    };
    body->addWidget(lvArtikels, 1);
    auto *side = new QVBoxLayout;
    btnMenge = SideButton(QStringLiteral("Menge"), tiArtikel);
    btnPalette = SideButton(QStringLiteral("Palette"), tiArtikel);
    btnPalette->hide();
    btnView = SideButton(QStringLiteral("Detail"), tiArtikel);
    // The tag holds the view: 2 is the compact view, every other value the detail view. From the
    // starting 0, clicks on the button lead to 1, 2, 1 and so on.
    btnView->setProperty("tag", 0);
    btnArtikelLoeschen = SideButton(QStringLiteral("debug: delete artikel"), tiArtikel);
    // A developer's shortcut only while a debugger is attached; users delete by swiping.
    btnArtikelLoeschen->setVisible(THelperDebug::IsDebug());
    side->addWidget(btnMenge);
    side->addWidget(btnPalette);
    side->addWidget(btnView);
    side->addWidget(btnArtikelLoeschen);
    side->addStretch(1);
    body->addLayout(side);
    v->addLayout(body, 1);
    ArtikelTabs->addWidget(tiArtikel);
    BuildBehaelter();
    TabControl1->addWidget(tiArtikelErfassung);

    // The finish function of the current code is stored before the code is processed, so that it
    // is already in place if processing ends straight away.
    fscans = new TScanCodeQueue(this, [this](const QString &code) {
        fscanDone = fscans->CurrentFinish();
        DoProcessInput(code);
    });
    fscans->Attach(EArtErfEAN);
    // Needs fbestellfr, which BuildBestellungen creates, so that method has to run before this
    // one. A failed load of the order list then ends the scan that was waiting for it.
    fbestellfr->SetOnFailed([this] { EndScan(); });
    // ArtikelLoeschenClick takes no row; the swiped row is therefore made the current record
    // first. If the row no longer has a matching position, SetRecNoByItem returns false and
    // nothing is deleted.
    new TSwipeToDelete(lvArtikels, [this](int row) {
        if (SetRecNoByItem(row))
            ArtikelLoeschenClick();
    });

    // The camera screen reports its code later, when this screen may already be gone. The
    // callbacks hold this guarded pointer instead of a plain this, and test it after the scanner
    // has been closed.
    QPointer<TWarenEingangFr> self(this);
    // The record has to follow the click, because methods such as RequiresSerialNumber read the
    // current record of vtArtikels and not the selected item.
    connect(lvArtikels, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        SetRecNoByItem(index.row());
        RefreshLayout();
    });
    connect(RArtSuche, &QPushButton::clicked, this, &TWarenEingangFr::ArtikelSucheClick);
    connect(RArtErfBar, &QPushButton::clicked, this, [self] {
        TServicesFr::Host().OpenFrame(QStringLiteral("TBarcodeScanFr"),
                                      [self](TServicesFr *screen) {
                                          auto *scanner = qobject_cast<TBarcodeScanFr *>(screen);
                                          if (!scanner)
                                              return;
                                          scanner->OnBarcodeFound = [self](const QString &code) {
                                              TServicesFr::Host().CloseFree();
                                              if (self)
                                                  self->SearchArtikelInBestellungByEAN(code);
                                          };
                                          scanner->Init();
                                      });
    });
    connect(btnMenge, &QPushButton::clicked, this, &TWarenEingangFr::MengeClick);
    connect(btnView, &QPushButton::clicked, this, &TWarenEingangFr::btnViewClick);
    connect(btnPalette, &QPushButton::clicked, this, &TWarenEingangFr::btnPaletteClick);
    connect(btnArtikelLoeschen, &QPushButton::clicked, this, [this] {
        if (SetRecNoByItem(lvArtikels->SelectedIndex()))
            ArtikelLoeschenClick();
    });
}

void TWarenEingangFr::BuildDiff()
{
    tiDiff = new QWidget(TabControl1);
    auto *v = new QVBoxLayout(tiDiff);
    v->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    // The status picture and the quantity text stay empty here; UpdateSumLabel fills them from the
    // notes and the positions. The package picture beside them is fixed.
    glyphDiffStatus = new QLabel(tiDiff);
    glyphDiffStatus->setFixedSize(PurchasingStyle::kStatusImage, PurchasingStyle::kStatusImage);
    txtDiffMenge = new QLabel(tiDiff);
    txtDiffMenge->setFont(Style::CaptionFont());
    auto *package = new QLabel(tiDiff);
    package->setFixedSize(PurchasingStyle::kStatusImage, PurchasingStyle::kStatusImage);
    package->setPixmap(PurchasingStyle::StatusPixmap(1));
    head->addWidget(package);
    head->addWidget(txtDiffMenge, 1);
    head->addWidget(glyphDiffStatus);
    v->addLayout(head);
    // The difference list is filled by "Weiter"; an item carries the position's "nr".
    lvDiffArtikels = new TMListView(tiDiff);
    v->addWidget(lvDiffArtikels, 1);
    auto *footer = new QHBoxLayout;
    btnPosScannen = SideButton(QStringLiteral("Differenz scannen"), tiDiff);
    btnAlleposscan = SideButton(QStringLiteral("Alle scannen"), tiDiff);
    footer->addWidget(btnPosScannen);
    footer->addWidget(btnAlleposscan);
    v->addLayout(footer);
    TabControl1->addWidget(tiDiff);
    connect(lvDiffArtikels, &QAbstractItemView::clicked, this, [this] { UpdateStepButtons(); });
    connect(btnPosScannen, &QPushButton::clicked, this, &TWarenEingangFr::PosScannenClick);
    connect(btnAlleposscan, &QPushButton::clicked, this, &TWarenEingangFr::AlleposScanClick);
}

// --- Loading the positions -----------------------------------------------------------------------

void TWarenEingangFr::LoadArtikels()
{
    LoadArtikelsThen({});
}

// Loads the positions and their serial numbers in one call and then runs done. Receipt and branch
// are read up front, so the worker function uses copied values and does not touch the screen. Of
// two loads numbered 5 and 6 the answer to 5 is not applied, yet its done still runs, so a caller
// waiting for it can go on. After a failure done runs too, once the error is reported; it is left
// out when the screen no longer exists.
void TWarenEingangFr::LoadArtikelsThen(std::function<void()> done)
{
    const int wenr = CurrentWenr();
    const int filiale = fFiliale;
    const int seq = ++fArtikelsSeq;
    QPointer<TWarenEingangFr> self(this);
    Call<TTablesObj>(
            [wenr, filiale](int) {
                auto res = std::make_unique<TTablesObj>();
                res->first = ClientModule2->GetLogistikMethodsDMClient()->ScanlistArtikels(wenr,
                                                                                           filiale);
                res->second = ClientModule2->GetLogistikMethodsDMClient()->ArtikelSerNr(wenr);
                return res;
            },
            [self, seq, done](TTablesObj *res) {
                if (!self)
                    return;
                TWarenEingangFr &s = *self;
                if (res && res->first && res->second && seq == s.fArtikelsSeq) {
                    // One allocation pass for the whole load: the copy and the serial counts
                    // post without it.
                    s.FillArtikels(*res->first);
                    // The serial numbers must be in place before SetMengeBySerials counts them,
                    // and the quantities before the calculated fields are worked out. In another
                    // order the icons would be based on the serials of the previous load.
                    s.vtArtikelSerNrs.EmptyTable();
                    WarenEingangTables::CopyRows(*res->second, s.vtArtikelSerNrs);
                    s.SetMengeBySerials();
                    WarenEingangFunc::RecalculateCalcFields(s.vtArtikels);
                    s.LoadDetails();
                    s.GotoArtikelErfassung();
                    // From here on BestellungenLoaded, ApplyBestellungenClick and
                    // CancelBestellungenClick take their article-step branch instead of the one
                    // for the delivery note.
                    s.fstate = TProcessState::arts;
                    s.vtArtikels.First();
                    // Without a remembered position SetListViewItemByArtikelNr falls back to the
                    // current record, so a fresh load selects the first position and not the one
                    // scanned last.
                    s.lastaddedartnr = QVariant();
                    s.UpdateArtikelView();
                    s.RefreshLayout();
                }
                if (done)
                    done();
            },
            [self, done](const Exception &e) {
                if (!self)
                    return;
                self->ExceptionHandling(e);
                if (done)
                    done();
            },
            QStringLiteral("TWarenEingangFr ScanlistArtikels ArtikelSerNr"));
}

// Replaces the positions without calculating or drawing anything; the callers do that afterwards.
// The filter is taken off first, so that a filter left from earlier work does not hide the new
// rows.
void TWarenEingangFr::FillArtikels(const MemTable &ds)
{
    FilterArtikels({});
    vtArtikels.EmptyTable();
    WarenEingangTables::CopyPositions(ds, vtArtikels);
}

// For positions that are already at hand: unlike LoadArtikelsThen it keeps the step and the state,
// and takes the quantities from ds without counting serial numbers.
void TWarenEingangFr::FillArtikelsFrom(const MemTable &ds)
{
    FillArtikels(ds);
    WarenEingangFunc::RecalculateCalcFields(vtArtikels);
    UpdateArtikelView();
}

// Sets the quantity of the positions with sernrrequired 2 to their number of valid serials; the
// others keep theirs. The calculated fields are left to the caller, and the cursor ends behind the
// last record, so a caller that needs a current record has to move it.
void TWarenEingangFr::SetMengeBySerials()
{
    const MemTable::TableEvent afterPost = vtArtikels.AfterPost();
    // Every Post in the loop would otherwise run the handler again. It is kept aside and put back
    // after the loop, so a new exit from the loop must restore it as well.
    vtArtikels.SetAfterPost({});
    for (vtArtikels.First(); !vtArtikels.Eof(); vtArtikels.Next()) {
        if (vtArtikels.FieldByName(QStringLiteral("sernrrequired")).AsInteger() != 2)
            continue;
        vtArtikels.Edit();
        vtArtikels.FieldByName(QStringLiteral("menge"))
                .SetAsFloat(GetSerNrCountForNr(
                        vtArtikels.FieldByName(QStringLiteral("nr")).AsInteger()));
        vtArtikels.Post();
    }
    vtArtikels.SetAfterPost(afterPost);
}

void TWarenEingangFr::UpdateMengeBySerialNummern()
{
    SetMengeBySerials();
    WarenEingangFunc::RecalculateCalcFields(vtArtikels);
}

// Reads by row position and leaves the cursor of vtArtikelSerNrs alone, so it can be called in the
// middle of a calculation. With rows 4 valid, 4 not valid and 7 valid, the result for nr 4 is 1.
int TWarenEingangFr::GetSerNrCountForNr(int nr) const
{
    int count = 0;
    const MemField &n = vtArtikelSerNrs.FieldByName(QStringLiteral("Nr"));
    const MemField &valid = vtArtikelSerNrs.FieldByName(QStringLiteral("valid"));
    for (int pos = 0; pos < vtArtikelSerNrs.RecordCount(); ++pos) {
        const int row = vtArtikelSerNrs.RowAt(pos);
        if (n.VariantAt(row).toInt() == nr && valid.VariantAt(row).toBool())
            ++count;
    }
    return count;
}

// True as well when the position has no serial numbers at all. Whoever needs to know that some
// were captured has to look at GetSerNrCountForNr too, as vtArtikelsCalcFields does by passing
// both on.
bool TWarenEingangFr::IsAllSerNrValid(int nr) const
{
    const MemField &n = vtArtikelSerNrs.FieldByName(QStringLiteral("Nr"));
    const MemField &valid = vtArtikelSerNrs.FieldByName(QStringLiteral("valid"));
    for (int pos = 0; pos < vtArtikelSerNrs.RecordCount(); ++pos) {
        const int row = vtArtikelSerNrs.RowAt(pos);
        if (n.VariantAt(row).toInt() == nr && !valid.VariantAt(row).toBool())
            return false;
    }
    return true;
}

// Speaks about the current record, so the wanted position must be located first. An empty table
// has no record to read and gives false.
bool TWarenEingangFr::RequiresSerialNumber() const
{
    return !vtArtikels.IsEmpty()
           && vtArtikels.FieldByName(QStringLiteral("sernrrequired")).AsInteger() == 2;
}

// Derives the two icons and the difference for the current record of t. For serial positions it
// counts in vtArtikelSerNrs, so after a change to the serials the fields are stale until they are
// recalculated. Positions without serials pass 0 and true, which stand for nothing counted and
// nothing invalid.
void TWarenEingangFr::vtArtikelsCalcFields(MemTable &t)
{
    const auto f = [&t](const char *name) -> MemField & {
        return t.FieldByName(QString::fromLatin1(name));
    };
    const double menge = f("menge").AsFloat();
    const int nr = f("nr").AsInteger();
    const bool serials = f("sernrrequired").AsInteger() == 2;
    f("ediicon").SetAsInteger(WarenEingangFunc::EdiIcon(
            f("lieferscheinenmenge").AsFloat(), menge, f("CalcLieferscheinenMenge").AsFloat(),
            serials, serials ? GetSerNrCountForNr(nr) : 0, serials ? IsAllSerNrValid(nr) : true));
    const std::optional<int> order = WarenEingangFunc::BestellungIcon(
            f("CalcBestellt").AsFloat(), f("CalcBestellungenMenge").AsFloat(), menge);
    // No value means there is no order state to show. The field is cleared so that a state from an
    // earlier calculation does not remain; FillArtikelItem turns the null into picture 0.
    if (order)
        f("bestellungicon").SetAsInteger(*order);
    else
        f("bestellungicon").Clear();
    // Below zero while goods are still missing: 3 captured against 5 on the notes gives -2. Above
    // zero more was captured than announced.
    f("diffmenge").SetAsFloat(menge - f("CalcLieferscheinenMenge").AsFloat());
}

// --- The list ------------------------------------------------------------------------------------

bool TWarenEingangFr::IsKompaktView() const
{
    return btnView->property("tag").toInt() == 2;
}

// Measures the viewport, which is the width the items really get beside a scroll bar. At exactly
// 500 the pairs still stand side by side. Height and drawing both ask here, so that they agree on
// the layout.
bool TWarenEingangFr::IsDetailStacked() const
{
    return lvArtikels->viewport()->width() < PurchasingStyle::kDetailPairsWidth;
}

// The heights have to hold what DrawArtikelItem paints. The detail view has two heading rows and
// eight rows of figures, ten times 20 or 200 pixels, plus half the padding on top; stacking the
// three pairs makes it thirteen rows or 260. A new figure row needs a larger constant.
int TWarenEingangFr::ArtikelItemHeight() const
{
    if (IsKompaktView())
        return PurchasingStyle::kKompaktItemHeight;
    return IsDetailStacked() ? PurchasingStyle::kDetailItemHeightStacked
                             : PurchasingStyle::kDetailItemHeight;
}

// The caption names the view now shown, not the one the next click leads to. The list is rebuilt
// because both the item height and the visible keys depend on the tag.
void TWarenEingangFr::btnViewClick()
{
    const int tag = btnView->property("tag").toInt() == 1 ? 2 : 1;
    btnView->setProperty("tag", tag);
    btnView->setText(tag == 2 ? QStringLiteral("Kompakt") : QStringLiteral("Detail"));
    UpdateArtikelView();
}

// Rebuilds the list from vtArtikels and leaves the cursor on the first record, wherever it stood
// before. UpdateArtikelView therefore selects the wanted position afterwards. With no positions
// the step buttons are updated here, as there is nothing to fill.
void TWarenEingangFr::LoadArtikelList()
{
    lvArtikels->ClearItems();
    lvArtikels->SetItemHeight(ArtikelItemHeight());
    if (vtArtikels.IsEmpty()) {
        UpdateStepButtons();
        return;
    }
    lvArtikels->BeginUpdate();
    for (vtArtikels.First(); !vtArtikels.Eof(); vtArtikels.Next()) {
        const int i = lvArtikels->AddItem();
        // This order matters: UpdateLVItemByView picks its texts and pictures from the "_" and "#"
        // values that FillArtikelItem has just stored.
        FillArtikelItem(i);
        UpdateLVItemByView(i);
    }
    lvArtikels->EndUpdate();
    vtArtikels.First();
}

// Turns the current record into the texts of item i, so the right record must be current. Painting
// later works from these texts alone; a changed position shows up once its item is filled again.
void TWarenEingangFr::FillArtikelItem(int i)
{
    const auto f = [this](const char *name) -> const MemField & {
        return vtArtikels.FieldByName(QString::fromLatin1(name));
    };
    // The copy under "_" outlives a change of view. UpdateLVItemByView blanks the plain key when
    // the view does not show it and fetches the text back from the copy.
    const auto set = [this, i](const QString &key, const QVariant &value, bool copy) {
        lvArtikels->SetItemData(i, key, value);
        if (copy)
            lvArtikels->SetItemData(i, QStringLiteral("_") + key, value);
    };
    const auto label = [](const QString &text, const QString &value) {
        return QStringLiteral("%1%2%3").arg(text, QStringLiteral(" "), value);
    };
    set(QStringLiteral("artnr"), Plain(f("artnr")), false);
    set(QStringLiteral("nr"), f("nr").AsInteger(), false);
    set(QStringLiteral("ArtBez"),
        QStringLiteral("%1 %2 %3")
                .arg(Plain(f("Fabrikat")), Plain(f("artbez")), Plain(f("farbe")))
                .trimmed(),
        false);
    set(QStringLiteral("ArtikelZeile"), Plain(f("artikel_infozeile_1")), false);
    set(QStringLiteral("Menge"), label(QStringLiteral("Menge"), Plain(f("menge"))), true);
    set(QStringLiteral("MengeKompakt"), Plain(f("menge")), true);
    set(QStringLiteral("BelegMenge"),
        label(QStringLiteral("EDI Menge"), Plain(f("CalcLieferscheinenMenge"))), true);
    set(QStringLiteral("BestellMengeLief"),
        label(QStringLiteral("B-Menge (Lief)"), Plain(f("CalcBestellt"))), true);
    set(QStringLiteral("BestellMengeB"),
        label(QStringLiteral("B-Menge (Ref)"), Plain(f("CalcBestellungenMenge"))), true);
    set(QStringLiteral("MengeBE"), label(QStringLiteral("Menge in BE "), Plain(f("CalcMengeInBe"))),
        true);
    set(QStringLiteral("MengeBELief"),
        label(QStringLiteral("B-Menge in BE (Lief)"), Plain(f("CalcBestelltInBe"))), true);
    set(QStringLiteral("MengeBERef"),
        label(QStringLiteral("B-Menge in BE (Ref) "), Plain(f("CalcBestellungenMengeInBe"))), true);
    set(QStringLiteral("Palette"),
        label(QStringLiteral("Paletten/Behälter Nr."), Plain(f("LagerBehaelterBarcode"))), true);
    set(QStringLiteral("LagerBestandMass"),
        label(QStringLiteral("Lagerbestandmaß"), Plain(f("LagerMasseBarcode"))), true);
    set(QStringLiteral("Reserviert"), label(QStringLiteral("Reserviert"), Plain(f("reserviert"))),
        true);
    set(QStringLiteral("ReserviertIC"),
        label(QStringLiteral("ReserviertIC"), Plain(f("reserviertic"))), true);
    // A calculated icon without a value shows as picture 0.
    lvArtikels->SetItemData(i, QStringLiteral("#ediicon"),
                            f("ediicon").IsNull() ? 0 : f("ediicon").AsInteger());
    lvArtikels->SetItemData(i, QStringLiteral("#bestellungicon"),
                            f("bestellungicon").IsNull() ? 0 : f("bestellungicon").AsInteger());
}

// Hiding works through the data: an empty value makes DrawArtikelItem leave out the text or
// picture. In the compact view "Menge" is emptied and "MengeKompakt" gets its copy back; in the
// detail view it is the other way round.
void TWarenEingangFr::UpdateLVItemByView(int i)
{
    const bool kompakt = IsKompaktView();
    const auto toggle = [this, i](const QString &key, bool visible) {
        lvArtikels->SetItemData(
                i, key, visible ? lvArtikels->ItemData(i, QStringLiteral("_") + key) : QVariant());
    };
    toggle(QStringLiteral("MengeKompakt"), kompakt);
    for (const char *key : kDetailKeys)
        toggle(QString::fromLatin1(key), !kompakt);
    // The same icon index goes to a "Vert" key for the detail view or a "Horz" key for the compact
    // one, so one of the two is filled at a time. Here -1 means no picture, while 0 is a real
    // picture.
    const auto image = [this, i](const QString &key, bool shown, const QString &source) {
        const int index = lvArtikels->ItemData(i, source).toInt();
        lvArtikels->SetItemData(i, key, shown && index != -1 ? QVariant(index) : QVariant());
    };
    image(QStringLiteral("ImgVertLief"), !kompakt, QStringLiteral("#ediicon"));
    image(QStringLiteral("ImgVertBest"), !kompakt, QStringLiteral("#bestellungicon"));
    image(QStringLiteral("ImgHorzLief"), kompakt, QStringLiteral("#ediicon"));
    image(QStringLiteral("ImgHorzBest"), kompakt, QStringLiteral("#bestellungicon"));
}

QString TWarenEingangFr::ArtikelItemText(int index, const QString &key) const
{
    return index >= 0 && index < lvArtikels->ItemCount()
                   ? lvArtikels->ItemData(index, key).toString()
                   : QString();
}

void TWarenEingangFr::UpdateArtikelView()
{
    LoadArtikelList();
    SetListViewItemByArtikelNr();
    RefreshLayout();
}

// Selects the position remembered in lastaddedartnr, or else the one of the current record; -1
// stands for an empty table. Despite the names the value compared is the position's nr, not its
// article number. Record and selection are moved together; without a match both stay where they
// are.
void TWarenEingangFr::SetListViewItemByArtikelNr()
{
    const int wanted
            = lastaddedartnr.isNull() || !lastaddedartnr.isValid()
                      ? (vtArtikels.IsEmpty()
                                 ? -1
                                 : vtArtikels.FieldByName(QStringLiteral("nr")).AsInteger())
                      : lastaddedartnr.toInt();
    int found = -1;
    for (int i = 0; i < lvArtikels->ItemCount(); ++i)
        if (lvArtikels->ItemData(i, QStringLiteral("nr")).toInt() == wanted)
            found = i;
    if (found >= 0) {
        lvArtikels->setCurrentIndex(lvArtikels->model()->index(found, 0));
        SetRecNoByItem(found);
    }
    UpdateStepButtons();
}

// Row positions count from 0 and record numbers from 1, so a hit at position 0 becomes record 1.
// Without a hit the cursor does not move.
bool TWarenEingangFr::LocateNr(int nr)
{
    const MemField &n = vtArtikels.FieldByName(QStringLiteral("nr"));
    for (int pos = 0; pos < vtArtikels.RecordCount(); ++pos)
        if (n.VariantAt(vtArtikels.RowAt(pos)).toInt() == nr) {
            vtArtikels.SetRecNo(pos + 1);
            return true;
        }
    return false;
}

// Goes by the nr stored in the item and not by the row number, so list and table need not be in
// the same order. An index of -1, as with nothing selected, gives false.
bool TWarenEingangFr::SetRecNoByItem(int index)
{
    if (index < 0 || index >= lvArtikels->ItemCount())
        return false;
    return LocateNr(lvArtikels->ItemData(index, QStringLiteral("nr")).toInt());
}

bool TWarenEingangFr::IsArtikelSelected() const
{
    return lvArtikels->SelectedIndex() >= 0;
}

void TWarenEingangFr::FilterArtikels(std::function<bool(MemTable &)> predicate)
{
    // Has to be read before the move, after which the state of predicate is unspecified. An empty
    // predicate switches filtering off.
    const bool on = bool(predicate);
    vtArtikels.SetOnFilterRecord(std::move(predicate));
    vtArtikels.SetFiltered(on);
}

// Compares the quantity of the notes with what was captured for them. Goods that are on no note
// are left out, so they cannot cover a shortage: with 10 announced, 8 captured of the announced
// article and 2 of another one, the sum is 8 and not 10.
void TWarenEingangFr::UpdateSumLabel()
{
    double announced = 0, scanned = 0;
    const MemField &noteMenge = vtLieferscheine.FieldByName(QStringLiteral("Menge"));
    for (int pos = 0; pos < vtLieferscheine.RecordCount(); ++pos)
        announced += noteMenge.VariantAt(vtLieferscheine.RowAt(pos)).toDouble();
    const MemField &menge = vtArtikels.FieldByName(QStringLiteral("menge"));
    const MemField &calc = vtArtikels.FieldByName(QStringLiteral("CalcLieferscheinenMenge"));
    for (int pos = 0; pos < vtArtikels.RecordCount(); ++pos) {
        const int row = vtArtikels.RowAt(pos);
        if (calc.VariantAt(row).toDouble() != 0)
            scanned += menge.VariantAt(row).toDouble();
    }
    const WarenEingangFunc::TSumLabel label = WarenEingangFunc::SumLabel(announced, scanned);
    txtDiffMenge->setText(label.text);
    glyphDiffStatus->setPixmap(PurchasingStyle::StatusPixmap(label.image));
    // The picture itself does not tell which state it shows, so its index is kept readable as a
    // property.
    glyphDiffStatus->setProperty("imageIndex", label.image);
}

// Paints from the item's data and never moves the cursor of vtArtikels, since a repaint can come
// while other code is working on a record.
void TWarenEingangFr::DrawArtikelItem(QPainter *painter, const QRect &rect, int index,
                                      bool selected)
{
    const Style::TPalette &pal = Style::Palette();
    painter->save();
    painter->fillRect(rect, selected ? pal.highlight : pal.base);
    painter->setPen(pal.listSeparator);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(selected ? pal.highlightText : pal.text);
    painter->setFont(Style::TextFont());
    const int pad = Style::Metrics().padding;
    const int img = PurchasingStyle::kStatusImage;
    const int row = 20;
    const bool kompakt = IsKompaktView();
    const auto d = [this, index](const char *key) {
        return lvArtikels->ItemData(index, QString::fromLatin1(key));
    };
    // Keeps the text clear of the status pictures: one picture wide in the detail view, two and a
    // gap in the compact one. With a right edge of 400 and a padding of 8 the text ends at 352 or
    // 312.
    const int right = rect.right() - pad - (kompakt ? 2 * img + pad : img) - pad;
    const auto text = [&](const char *key, int left, int top, int width) {
        const QString t = d(key).toString();
        if (t.isEmpty())
            return;
        const QRect cell(left, top, width, row);
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(t, Qt::ElideRight, width));
    };
    const int left = rect.left() + pad;
    const int width = right - left;
    int top = rect.top() + pad / 2;
    text("ArtikelZeile", left, top, width);
    top += row;
    QFont bold = Style::TextFont();
    bold.setBold(true);
    painter->setFont(bold);
    if (kompakt) {
        // Beside the large quantity a phone leaves room for a few letters per line: the name
        // takes up to three lines there, its last one elided.
        const int nameWidth = width - 3 * row;
        const QString name = d("ArtBez").toString();
        QStringList lines;
        QString rest = name;
        const QFontMetrics metrics = painter->fontMetrics();
        while (!rest.isEmpty() && lines.size() < 2 && metrics.horizontalAdvance(rest) > nameWidth) {
            // Steps back from space to space until the line fits, and letter by letter when no
            // space is left. "Jacke warm blau" is tried at 15 letters, then 10, then 5. At least
            // one letter is taken, so the rest shrinks in each round and the loop ends.
            int cut = rest.size();
            while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > nameWidth)
                cut = rest.lastIndexOf(QLatin1Char(' '), cut - 1) > 0
                              ? rest.lastIndexOf(QLatin1Char(' '), cut - 1)
                              : cut - 1;
            lines << rest.left(cut);
            rest = rest.mid(cut).trimmed();
        }
        if (!rest.isEmpty())
            lines << metrics.elidedText(rest, Qt::ElideRight, nameWidth);
        for (int i = 0; i < lines.size(); ++i)
            painter->drawText(QRect(left, top + i * row, nameWidth, row),
                              Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    } else {
        text("ArtBez", left, top, width);
    }
    painter->setFont(Style::TextFont());
    top += row;
    if (!kompakt) {
        const int half = width / 2;
        const char *rows[][2] = {{"Menge", "BelegMenge"},
                                 {"MengeBE", nullptr},
                                 {"BestellMengeB", "BestellMengeLief"},
                                 {"MengeBERef", "MengeBELief"},
                                 {"Reserviert", nullptr},
                                 {"ReserviertIC", nullptr},
                                 {"Palette", nullptr},
                                 {"LagerBestandMass", nullptr}};
        const bool stacked = IsDetailStacked();
        for (const auto &pair : rows) {
            // A figure without a partner may use the full width, as may both figures of a pair
            // once they are stacked.
            text(pair[0], left, top, pair[1] && !stacked ? half : width);
            if (pair[1] && stacked) {
                top += row;
                text(pair[1], left, top, width);
            } else if (pair[1]) {
                text(pair[1], left + half, top, half);
            }
            top += row;
        }
    } else {
        QFont large = Style::CaptionFont();
        // Doubling works on a caption font sized in pixels; for a font set in points Qt reports a
        // pixel size of -1.
        large.setPixelSize(large.pixelSize() * 2);
        painter->setFont(large);
        // Takes exactly the 60 pixels that nameWidth left free on the right, over the full height
        // of the item.
        const QRect menge(right - 3 * row, rect.top(), 3 * row, rect.height());
        painter->drawText(menge, Qt::AlignRight | Qt::AlignVCenter, d("MengeKompakt").toString());
        painter->setFont(Style::TextFont());
    }
    // The status pictures: above each other in the detail view, side by side in the compact one.
    const char *keys[2][2] = {{"ImgVertLief", "ImgVertBest"}, {"ImgHorzLief", "ImgHorzBest"}};
    for (int k = 0; k < 2; ++k) {
        const QVariant v = d(keys[kompakt ? 1 : 0][k]);
        if (!v.isValid())
            continue;
        // With a right edge of 400 and a padding of 8 the compact pictures start at 320 and 360.
        // In the detail view both start at 360, 8 and 48 below the top.
        const QRect place = kompakt ? QRect(rect.right() - pad - (2 - k) * img - (1 - k) * pad,
                                            rect.center().y() - img / 2, img, img)
                                    : QRect(rect.right() - pad - img,
                                            rect.top() + pad + k * (img + pad), img, img);
        painter->drawPixmap(place, PurchasingStyle::StatusPixmap(v.toInt()));
    }
    painter->restore();
}
