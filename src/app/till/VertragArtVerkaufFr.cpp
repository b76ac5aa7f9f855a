/*
 * Runs a contract sale as a tabbed wizard of eight steps, with four selection lists kept as hidden
 * tabs behind them. A tap in one of the first three steps stores the choice in fdata, starts
 * loading the next step's rows and moves on through SetPage. UpdateLayout then derives tab states,
 * tab texts and headers from the active page and fdata, so it has to run after either changes.
 * Server answers come back through Call, and the fgen counters discard those a newer request or a
 * cleared list has overtaken. Init starts a sale once the constructor has built the pages, and
 * FireOnSave reports its completion once.
 */
#include "app/till/VertragArtVerkaufFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/components/ListView.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The step tabs' texts; the phone shows the active one whole and the others' first two
// characters.
const char *const kStepTabs[]
        = {"1. Vertragspartner", "2. Vertragsart", "3. Tarifart",        "4. Tarif",
           "5. Gerät",           "6. Optionen",    "7. Zusammenfassung", "8. Vertragsdaten"};
// The list pages' names: "LISTA" belongs to the summary, "LIST" to the contract data.
const char *const kListPages[]
        = {"tiGeschaeftsfallLIST", "tiVONummernLIST", "tiImeisLISTA", "tiSerialnummernLISTA"};
// Runs parallel to kListPages and to the lists array in BuildListPages: the same index must mean
// the same page in all three.
const char *const kListTabs[] = {"Geschäftsfall", "VONummern", "Imei's", "Serialnummern"};

constexpr int kHeaderHeight = 50;
constexpr int kPartnerItemHeight = 60;

// kStepTag holds the number a tap sends on to the server. kStepTagString holds the partner's name,
// which the item's own text lacks when a picture is shown instead.
enum TStepRole { kStepTag = Qt::UserRole + 1, kStepTagString };

} // namespace

// Returns the shelf last used, or an invalid QVariant when there is none. UpdateLayout tests
// isValid(), and a QVariant that carries a type but a null value still counts as valid, so a null
// shelf number must not be passed through as it is.
QVariant TVertragArtVerkaufFr::LastShelf()
{
    if (!ArtikelSettingsDM || ArtikelSettingsDM->LastVirtualShelfNr.isNull())
        return QVariant();
    return ArtikelSettingsDM->LastVirtualShelfNr;
}

// Builds all pages first and brings them into their starting state last, because UpdateLayout
// touches widgets from several of the builders and would meet unset pointers if it ran earlier.
TVertragArtVerkaufFr::TVertragArtVerkaufFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->tabBar()->setExpanding(false);
    TabControl1->setUsesScrollButtons(true);
    layout->addWidget(TabControl1);
    // The builders run in the order of the page numbers, since those numbers double as tab
    // indexes. The list pages are appended, so they have to come after the steps.
    BuildPartnerPages();
    BuildTarifPage();
    BuildGeraetPages();
    BuildZusammenPage();
    BuildVertragsdatenPage();
    BuildListPages();

    // A tab of an earlier step clears what was chosen after it; the tab bar switches pages only
    // through this, never forward.
    connect(TabControl1->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // The active tab passes this test too, so tapping it again clears that step's choice just
        // as coming back from a later one does.
        if (index < 0 || index > ActivePage() || !TabControl1->isTabEnabled(index))
            return;
        // The steps from contract kind to options go through TabItemKlik, which discards choices.
        // The partner page, summary and contract data are merely shown and leave fdata alone.
        if (index >= tiVertragsart && index <= tiOptionen)
            TabItemKlik(index);
        else
            SetPage(index);
    });
    if (NewLoginF && NewLoginF->Form())
        NewLoginF->Form()->SetMoveWhenVK(true);
    // All tabs start out visible, so the four list pages must be hidden before the wizard is first
    // seen.
    HideListTabs();
    UpdateLayout();
}

TVertragArtVerkaufFr::~TVertragArtVerkaufFr()
{
    // The children outlive this part of the screen; their events no longer come here.
    sbTarife->removeEventFilter(this);
    lvGeraete->viewport()->removeEventFilter(this);
    TabControl1->widget(tiGeraet)->removeEventFilter(this);
    // With the event filter gone, no Hide event of the device page will arrive here any more, so
    // what its Show event switched on has to be undone by hand.
    if (fcoverOff)
        DevicePageShown(false);
    if (NewLoginF && NewLoginF->Form())
        NewLoginF->Form()->SetMoveWhenVK(false);
}

// Creates the page of one step and inserts its tab at the index equal to its page number. Steps up
// to the options also get a header and a device expander, each a checkable button that shows or
// hides the label below it; the summary and the contract data get neither.
QWidget *TVertragArtVerkaufFr::StepPage(int page, const QString &text)
{
    auto *w = new QWidget(TabControl1);
    static const char *const kNames[]
            = {"tiVertragspartner", "tiVertragsart", "tiTarifart", "tiTarif",
               "tiGeraet",          "tiOptionen",    "tiZusammen", "tiVertragsdaten"};
    w->setObjectName(QLatin1String(kNames[page]));
    // Qt appends when the index lies beyond the last tab. Inserting page 7 while five tabs exist
    // would put it at index 5, and the page constants would no longer match the tabs.
    TabControl1->insertTab(page, w, text);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);
    if (page <= tiOptionen) {
        // The step header and the device expander above each step's content.
        auto *top = new QToolButton(w);
        top->setObjectName(QStringLiteral("expTop%1").arg(page + 1));
        top->setFixedHeight(kHeaderHeight);
        top->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        top->setCheckable(true);
        top->setToolButtonStyle(Qt::ToolButtonTextOnly);
        top->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold;"));
        expTop[page] = top;
        auto *memo = new QLabel(w);
        memo->setObjectName(QStringLiteral("memTop%1").arg(page + 1));
        memo->setWordWrap(true);
        memo->setVisible(false);
        memTop[page] = memo;
        connect(top, &QToolButton::toggled, memo, [memo](bool on) { memo->setVisible(on); });
        l->addWidget(top);
        l->addWidget(memo);
        // The device expanders count from 1 while expTop and memTop count from 0: page 0 fills
        // expHW[1] and page 5 fills expHW[6]. Index 0 is not set here, yet UpdateExpanders uses
        // it, so it must be filled before the first UpdateLayout.
        const int hw = page + 1;
        auto *exp = new QToolButton(w);
        exp->setObjectName(QStringLiteral("expHW%1").arg(hw));
        exp->setFixedHeight(kHeaderHeight);
        exp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        exp->setCheckable(true);
        exp->setStyleSheet(QStringLiteral("text-align: left;"));
        expHW[hw] = exp;
        auto *hwMemo = new QLabel(w);
        hwMemo->setObjectName(QStringLiteral("memHW%1").arg(hw));
        hwMemo->setVisible(false);
        memHW[hw] = hwMemo;
        connect(exp, &QToolButton::toggled, hwMemo, [hwMemo](bool on) { hwMemo->setVisible(on); });
        l->addWidget(exp);
        l->addWidget(hwMemo);
    }
    return w;
}

void TVertragArtVerkaufFr::BuildPartnerPages()
{
    const auto list = [](QWidget *page, const char *name) {
        auto *lv = new QListWidget(page);
        lv->setObjectName(QLatin1String(name));
        page->layout()->addWidget(lv);
        return lv;
    };
    QWidget *p0 = StepPage(tiVertragspartner, QString::fromUtf8(kStepTabs[0]));
    lvPartners = list(p0, "lvPartners");
    // The icon stays 8 pixels below the row height, 60 - 8 = 52, so that a logo does not touch its
    // neighbours.
    lvPartners->setIconSize(QSize(120, kPartnerItemHeight - 8));
    btnOhne = new QPushButton(QStringLiteral("Ohne Provision"), p0);
    btnOhne->setObjectName(QStringLiteral("btnOhne"));
    btnOhne->setMinimumHeight(Style::Metrics().touchTarget);
    p0->layout()->addWidget(btnOhne);
    lvArt = list(StepPage(tiVertragsart, QString::fromUtf8(kStepTabs[1])), "lvArt");
    lvTarifArt = list(StepPage(tiTarifart, QString::fromUtf8(kStepTabs[2])), "lvTarifArt");
    connect(lvPartners, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { PartnerKlik(lvPartners->row(i)); });
    connect(lvArt, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { ArtKlik(lvArt->row(i)); });
    connect(lvTarifArt, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { TarifArtKlik(lvTarifArt->row(i)); });
    connect(btnOhne, &QPushButton::clicked, this, [this] { btnOhneClick(); });
}

// Creates the four list pages in one loop and appends them behind the steps. HideListTabs depends
// on that position, as it hides everything from tiGeschaeftsfallLIST on.
void TVertragArtVerkaufFr::BuildListPages()
{
    // Holds the addresses of the member pointers, so the loop can assign the members themselves.
    // The order must follow kListPages, or a list would sit under another list's tab.
    QListWidget **lists[] = {&lvGeschaeftsfall, &lvVONummern, &lvImeis, &lvSerialnummern};
    for (int i = 0; i < 4; ++i) {
        auto *page = new QWidget(TabControl1);
        // BackButtonClicked reads this name to decide where to return to, so the LIST or LISTA
        // ending has a function and must survive a renaming.
        page->setObjectName(QLatin1String(kListPages[i]));
        auto *l = new QVBoxLayout(page);
        // Index 2 is the IMEI page, the one list with a search field above it.
        if (i == 2) {
            edImeiSuche = new QLineEdit(page);
            edImeiSuche->setObjectName(QStringLiteral("edImeiSuche"));
            edImeiSuche->setPlaceholderText(QStringLiteral("Suchen"));
            edImeiSuche->setMinimumHeight(Style::Metrics().touchTarget);
            l->addWidget(edImeiSuche);
        }
        auto *lv = new QListWidget(page);
        lv->setObjectName(QString::fromLatin1(kListPages[i])
                                  .replace(QLatin1String("ti"), QLatin1String("lv")));
        l->addWidget(lv);
        *lists[i] = lv;
        TabControl1->addTab(page, QString::fromUtf8(kListTabs[i]));
    }
    lvGeschaeftsfall->setObjectName(QStringLiteral("lvGeschaeftsfall"));
    lvVONummern->setObjectName(QStringLiteral("lvVONummern"));
    lvImeis->setObjectName(QStringLiteral("lvImeis"));
    lvSerialnummern->setObjectName(QStringLiteral("lvSerialnummern"));
    connect(edImeiSuche, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Rows that don't match are hidden, not removed, so the row numbers handed to ImeiChosen
        // stay the same whatever the filter shows. The comparison is case-sensitive.
        for (int i = 0; i < lvImeis->count(); ++i)
            lvImeis->item(i)->setHidden(!lvImeis->item(i)->text().contains(text));
    });
    connect(lvImeis, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { ImeiChosen(lvImeis->row(i)); });
    connect(lvSerialnummern, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { SerialChosen(lvSerialnummern->row(i)); });
    connect(lvVONummern, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { VONummerChosen(lvVONummern->row(i)); });
    // The business case is the server's default; its list is shown, not chosen from.
    connect(lvGeschaeftsfall, &QListWidget::itemClicked, this, [this] {
        // SetPage comes first: it makes the contract data tab visible again and current. Hiding
        // the list tab while it was still current would leave the choice of the next page to Qt.
        SetPage(tiVertragsdaten);
        HideListTabs();
    });
}

// Watches three widgets: a resize of the tariff area lays the tariffs out again, showing or hiding
// the device page is reported to DevicePageShown, and a paint of the device list triggers the
// request for pictures. The events are only observed and still go on to the base class.
bool TVertragArtVerkaufFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sbTarife && event->type() == QEvent::Resize && flTarife)
        RecalcFlow();
    else if (watched == TabControl1->widget(tiGeraet)
             && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        DevicePageShown(event->type() == QEvent::Show);
    else if (lvGeraete && watched == lvGeraete->viewport() && event->type() == QEvent::Paint
             && !fpicturesPosted) {
        // After the paint, not inside it: marking items changes the list.
        fpicturesPosted = true;
        // fpicturesPosted folds several paints into one queued call. It is reset before
        // RequestDevicePictures runs, so a paint caused by that request can queue the next one.
        // Because this is the context object, Qt drops the call if the wizard is destroyed first.
        QMetaObject::invokeMethod(
                this,
                [this] {
                    fpicturesPosted = false;
                    RequestDevicePictures();
                },
                Qt::QueuedConnection);
    }
    return TVelkoraFr::eventFilter(watched, event);
}

// --- Entry -----------------------------------------------------------------------------------

void TVertragArtVerkaufFr::Init(const QVariant &artnr, const QVariant &belegdatum, bool IsAuftrag,
                                const QString &initsernr)
{
    // Starts a sale. A null artnr means the device is chosen within the wizard; otherwise the sale
    // begins with that device and its data is loaded at once. Resetting fsaved lets FireOnSave
    // report again.
    finitsernr = initsernr;
    fIsAuftrag = IsAuftrag;
    fsaved = false;
    UpdateTabNames();
    // The number is stored as an int or as an invalid QVariant, so later code can ask isNull() to
    // tell whether a device is set.
    fdata.artnr = artnr.isNull() ? QVariant() : QVariant(artnr.toInt());
    // Completing without commission needs a device; btnOhneClick would ignore the tap without one,
    // so the button is hidden.
    if (artnr.isNull())
        btnOhne->setVisible(false);
    else
        LoadArtikelData(artnr.toInt());
    SetPage(tiVertragspartner);
    // The date may arrive as null, as a floating-point day number or as a date value. Null becomes
    // the current time, a double goes through DayNumber, and the rest is converted by QVariant.
    fdata.datum = belegdatum.isNull() ? QDateTime::currentDateTime()
                                      : (belegdatum.typeId() == QMetaType::Double
                                                 ? DayNumber::ToDateTime(belegdatum.toDouble())
                                                 : belegdatum.toDateTime());
    deVertragsbeginn->setDateTime(fdata.datum);
    UpdateLayout();

    const QVariant device = fdata.artnr;
    // The answer keeps the counter value of its own request. If Init runs again and raises it from
    // 1 to 2, the answer carrying 1 no longer matches and is dropped, so it can't overwrite the
    // newer list.
    const quint64 generation = ++fgenPartner;
    Call<TRows>(
            [device](int) {
                auto r = std::make_unique<TRows>();
                const TNullableInteger nr(device);
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->Vertragspartner(&nr);
                return r;
            },
            [this, generation](TRows *r) {
                if (generation != fgenPartner || !r->rows)
                    return;
                lvPartners->clear();
                MemTable &t = *r->rows;
                for (t.First(); !t.Eof(); t.Next()) {
                    const QString bez = t.FieldByName(QStringLiteral("bez")).AsString();
                    const MemField &bild = t.FieldByName(QStringLiteral("bild"));
                    // A partner with a picture gets no text beside it. The name is therefore kept
                    // under kStepTagString, where PartnerKlik reads it, and also serves as the
                    // tooltip.
                    auto *item = new QListWidgetItem(bild.IsNull() ? bez : QString(), lvPartners);
                    item->setData(kStepTagString, bez);
                    item->setData(kStepTag,
                                  t.FieldByName(QStringLiteral("betreibernr")).AsInteger());
                    item->setSizeHint(QSize(0, kPartnerItemHeight));
                    if (!bild.IsNull()) {
                        QImage picture;
                        picture.loadFromData(QByteArray::fromBase64(bild.AsString().toLatin1()));
                        item->setIcon(QIcon(QPixmap::fromImage(picture)));
                        item->setToolTip(bez);
                    }
                }
                UpdateLayout();
            },
            QStringLiteral("vertragspartner"));
    // The settings are kept as a whole table; Setting looks up single columns in it later.
    Call<TRows>(
            [](int) {
                auto r = std::make_unique<TRows>();
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->HandySettings();
                return r;
            },
            [this](TRows *r) { vtHandySettings = std::move(r->rows); }, QString());
    Call<TVarObj>(
            [](int) {
                auto r = std::make_unique<TVarObj>();
                r->valBool = ClientModule2->GetVerkaufMethodsDMClient()->IsSymbolDefined();
                return r;
            },
            [this](TVarObj *r) { RSymbols->setVisible(r->valBool); }, QString());
    Call<TRows>(
            [](int) {
                auto r = std::make_unique<TRows>();
                r->rows = ClientModule2->GetCommonMethodsDMClient()->RightsOfUser();
                return r;
            },
            [this](TRows *r) {
                // FindField gives a pointer that is tested here, so a missing column counts as no
                // obligation. The empty check precedes First() and AsBoolean(), because without a
                // row there is no value to read.
                const MemField *f
                        = r->rows ? r->rows->FindField(QStringLiteral("AuswahlpflichtIMEI"))
                                  : nullptr;
                fAuswahlpflichtIMEI
                        = f && !r->rows->IsEmpty() && (r->rows->First(), f->AsBoolean());
            },
            QString());
}

bool TVertragArtVerkaufFr::Setting(const char *column) const
{
    // Until the settings have arrived, or without the column, nothing is mandatory: the server
    // checks what it must itself.
    if (!vtHandySettings || vtHandySettings->IsEmpty())
        return false;
    const MemField *f = vtHandySettings->FindField(QLatin1String(column));
    if (!f)
        return false;
    // Reads the first row. The cursor is set each time because the table is shared by all calls
    // and may have been left elsewhere.
    vtHandySettings->First();
    return f->AsBoolean();
}

// --- Steps 1 to 3 ------------------------------------------------------------------------------

void TVertragArtVerkaufFr::PartnerKlik(int row)
{
    // Stores the partner and requests the contract kinds for it, limited by the device if one is
    // set. Tapping another partner before the answer arrives raises fgenArt, so the list ends up
    // with the kinds of the last partner tapped.
    QListWidgetItem *item = lvPartners->item(row);
    if (!item)
        return;
    fdata.partner = item->data(kStepTag).toInt();
    fdata.partnerbez = item->data(kStepTagString).toString();
    const QVariant device = fdata.artnr;
    const int betreiber = fdata.partner.toInt();
    const quint64 generation = ++fgenArt;
    Call<TRows>(
            [device, betreiber](int) {
                auto r = std::make_unique<TRows>();
                const TNullableInteger nr(device);
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->VertragArt(&nr, betreiber);
                return r;
            },
            [this, generation](TRows *r) {
                if (generation != fgenArt || !r->rows)
                    return;
                lvArt->clear();
                MemTable &t = *r->rows;
                // No rows means there is no contract kind to choose, so the wizard skips the
                // contract and tariff steps and goes on to the device or what follows it.
                if (t.IsEmpty()) {
                    GotoArtikels();
                    return;
                }
                for (t.First(); !t.Eof(); t.Next()) {
                    auto *item = new QListWidgetItem(
                            t.FieldByName(QStringLiteral("name")).AsString(), lvArt);
                    item->setData(kStepTag,
                                  t.FieldByName(QStringLiteral("providernr")).AsInteger());
                    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                }
                UpdateLayout();
            },
            QStringLiteral("vertragart"));
    SetPage(tiVertragsart);
}

void TVertragArtVerkaufFr::ArtKlik(int row)
{
    QListWidgetItem *item = lvArt->item(row);
    if (!item)
        return;
    // Stores the contract kind, whose number is the providernr of its row, and requests the tariff
    // kinds for it. As in PartnerKlik, an empty answer leads to GotoArtikels and an outdated one
    // is dropped.
    fdata.vertragart = item->data(kStepTag).toInt();
    fdata.vertragartbez = item->text();
    SetPage(tiTarifart);
    const QVariant device = fdata.artnr;
    const int provider = fdata.vertragart.toInt();
    const quint64 generation = ++fgenTarifArt;
    Call<TRows>(
            [device, provider](int) {
                auto r = std::make_unique<TRows>();
                const TNullableInteger nr(device);
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->VetragTarifArt(&nr, provider);
                return r;
            },
            [this, generation](TRows *r) {
                if (generation != fgenTarifArt || !r->rows)
                    return;
                lvTarifArt->clear();
                MemTable &t = *r->rows;
                if (t.IsEmpty()) {
                    GotoArtikels();
                    return;
                }
                for (t.First(); !t.Eof(); t.Next()) {
                    auto *item = new QListWidgetItem(
                            t.FieldByName(QStringLiteral("bez")).AsString(), lvTarifArt);
                    item->setData(kStepTag,
                                  t.FieldByName(QStringLiteral("tarifartnr")).AsInteger());
                    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                }
                UpdateLayout();
            },
            QStringLiteral("tarifart"));
}

void TVertragArtVerkaufFr::TarifArtKlik(int row)
{
    QListWidgetItem *item = lvTarifArt->item(row);
    if (!item)
        return;
    // The choice must be in fdata before LoadTarifData and SetPage run, since SetPage redraws the
    // headers from it.
    fdata.tarifartnr = item->data(kStepTag).toInt();
    fdata.tarifartbez = item->text();
    LoadTarifData(nullptr);
    SetPage(tiTarif);
}

void TVertragArtVerkaufFr::btnOhneClick()
{
    if (fdata.artnr.isNull())
        return;
    // Set before FireOnSave, because the handler receives this object and can then already see
    // which way the sale was completed.
    fIsOhneProvision = true;
    FireOnSave();
}

void TVertragArtVerkaufFr::FireOnSave()
{
    // One completion gives one position, however often the button is tapped before the caller
    // closes the wizard.
    if (fsaved || !fOnSave)
        return;
    // Set before the handler is called, so a second tap handled while the handler is still running
    // is stopped as well. Without a handler the flag stays false.
    fsaved = true;
    fOnSave(this);
}

void TVertragArtVerkaufFr::GotoArtikels()
{
    // Chooses the page after the tariff steps have been skipped. Without a device it is the device
    // page; with a device and an empty lvZusatz there is nothing to pick among the options, so the
    // contract data is loaded with the summary as target; otherwise it is the options page.
    LoadGeraeteData();
    if (fdata.artnr.isNull())
        SetPage(tiGeraet);
    else if (lvZusatz->count() == 0)
        LoadAndGotoVertragData(tiZusammen);
    else
        SetPage(tiOptionen);
    UpdateLayout();
}

// Goes back to a step and discards what depended on it. Going back to the contract kind clears the
// kind, tariff kind and tariff; to the tariff kind, the last two; to the tariff, the tariff alone.
// For the device and the options only the shared part at the top applies. The partner and the
// device number stay.
void TVertragArtVerkaufFr::TabItemKlik(int page)
{
    fdata.imeicaption = QVariant();
    fdata.SumBrutto = QVariant();
    fdata.PreisEdited = false;
    fdata.VONummerCaption = QVariant();
    fdata.geschaeftsfallCaption = QVariant();
    for (QListWidget *lv : {lvImeis, lvGeschaeftsfall, lvVONummern, lvSerialnummern})
        ClearList(lv);
    if (page == tiVertragsart) {
        fdata.vertragart = QVariant();
        fdata.tarifartnr = fdata.tarifartbez = fdata.tarifnr = fdata.tarifbez = QVariant();
    } else if (page == tiTarifart) {
        fdata.tarifartnr = fdata.tarifartbez = fdata.tarifnr = fdata.tarifbez = QVariant();
    } else if (page == tiTarif) {
        fdata.tarifnr = fdata.tarifbez = QVariant();
    }
    // Comes after the clearing, because SetPage rebuilds the headers from fdata and would
    // otherwise show the discarded choices.
    SetPage(page);
}

// Empties a list and raises the counter that belongs to it. A further list loaded through Call
// needs its own branch here, or a late answer could fill it after the clearing.
void TVertragArtVerkaufFr::ClearList(QListWidget *lv)
{
    lv->clear();
    // An answer still away for this list must not fill it again.
    if (lv == lvImeis)
        ++fgenImeis;
    else if (lv == lvSerialnummern)
        ++fgenSerial;
    else if (lv == lvVONummern)
        ++fgenVO;
    else if (lv == lvGeschaeftsfall)
        ++fgenGF;
}

// --- Pages and layout ----------------------------------------------------------------------------

int TVertragArtVerkaufFr::ActivePage() const
{
    return TabControl1->currentIndex();
}

void TVertragArtVerkaufFr::SetPage(int page)
{
    // ShowListPage may have hidden this tab, so it is made visible before it becomes current.
    // UpdateLayout runs last because it reads the active index.
    TabControl1->setTabVisible(page, true);
    TabControl1->setCurrentIndex(page);
    UpdateLayout();
}

void TVertragArtVerkaufFr::HideListTabs()
{
    // Restores the normal state: the steps visible, the list pages hidden. This holds as long as
    // the list pages have the highest page numbers.
    for (int i = 0; i < kPageCount; ++i)
        TabControl1->setTabVisible(i, i < tiGeschaeftsfallLIST);
}

// Shows one list page on its own, with all other tabs hidden, so the user leaves by choosing a row
// or by the back button. HideListTabs brings the step tabs back.
void TVertragArtVerkaufFr::ShowListPage(int page)
{
    for (int i = 0; i < kPageCount; ++i)
        TabControl1->setTabVisible(i, i == page);
    // A list page lies behind the step pages, so the rule that disables tabs after the active
    // one has disabled it, and a disabled tab's page takes no tap.
    TabControl1->setTabEnabled(page, true);
    TabControl1->setCurrentIndex(page);
}

void TVertragArtVerkaufFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // Leaves a list page for the step it belongs to. On a step page handled stays false, which
    // leaves the back button to the caller.
    closeMe = false;
    const QString name = TabControl1->currentWidget()->objectName();
    if (name.contains(QLatin1String("LIST"))) {
        // "LISTA" also contains "LIST", so the outer test catches both kinds and this one
        // separates them: tiImeisLISTA returns to the summary, tiVONummernLIST to the contract
        // data.
        SetPage(name.contains(QLatin1String("LISTA")) ? tiZusammen : tiVertragsdaten);
        HideListTabs();
        handled = true;
        return;
    }
    handled = false;
}

QString TVertragArtVerkaufFr::TabStyle(int page) const
{
    // Reads back the style name that UpdateLayout stored in the tab's data, so it is as current as
    // the last UpdateLayout.
    return TabControl1->tabBar()->tabData(page).toString();
}

void TVertragArtVerkaufFr::UpdateLayout()
{
    const int active = ActivePage();
    QTabBar *bar = TabControl1->tabBar();
    // Each page of the device list comes through here. The tab bar lays itself out and its tab
    // widget repaints the whole screen on every change, even to the same value, so only what
    // differs is set.
    for (int i = 0; i < kPageCount; ++i) {
        // Tabs up to the active one can be tapped, later ones cannot. With page 3 active, 0 to 2
        // are normal, 3 is active and 4 onwards is disabled, so going back also locks the steps
        // after it.
        const bool enabled = i <= active;
        if (TabControl1->isTabEnabled(i) != enabled)
            TabControl1->setTabEnabled(i, enabled);
        const QString style = i == active ? QStringLiteral("TabItemIsActive")
                                          : (enabled ? QStringLiteral("TabItemIsNormal")
                                                     : QStringLiteral("TabItemIsDisabled"));
        bar->setTabData(i, style);
        const QColor color = i == active ? QColor(0x1a, 0x5f, 0xb4)
                                         : (enabled ? QColor(Qt::black) : QColor(Qt::gray));
        if (bar->tabTextColor(i) != color)
            bar->setTabTextColor(i, color);
    }
    // On the phone the texts depend on the active page, so they have to be renewed after every
    // change of page.
    UpdateTabNames();
    QFont bold = btnAktionstarife->font();
    bold.setBold(ffilter.aktionstarife);
    btnAktionstarife->setFont(bold);
    UpdateExpanders();
    pnlVirtualShelf->setVisible(LastShelf().isValid());
    UpdateGeraetFilterFonts();
}

void TVertragArtVerkaufFr::UpdateTabNames()
{
    // Without NewLoginF the full texts are used. The loop covers the step tabs; the list tabs keep
    // the names given in BuildListPages.
    const bool phone = NewLoginF && !NewLoginF->IsTablet();
    for (int i = 0; i < int(std::size(kStepTabs)); ++i) {
        const QString full = QString::fromUtf8(kStepTabs[i]);
        const QString text = phone ? VertragRules::PhoneTabText(full, i == ActivePage()) : full;
        if (TabControl1->tabText(i) != text)
            TabControl1->setTabText(i, text);
    }
}

void TVertragArtVerkaufFr::UpdateExpanders()
{
    // Without a device the expander buttons are hidden, and the labels must be hidden separately,
    // since one that was open would otherwise stay on the page.
    const bool device = !fdata.artnr.isNull();
    for (int i = 0; i < 7; ++i) {
        expHW[i]->setVisible(device);
        if (!device)
            memHW[i]->setVisible(false);
        expHW[i]->setText(QStringLiteral("Hardware: ") + fdata.artbez);
        memHW[i]->setText(QStringLiteral("Art.-Nr.: ") + fdata.artnr.toString()
                          + QStringLiteral("\nEAN: ") + fdata.ean);
    }
    expTop[0]->setText(QStringLiteral("Vertragspartner wählen"));
    expTop[1]->setText(QStringLiteral("Vertragspartner: ") + fdata.partnerbez);
    expTop[2]->setText(QStringLiteral("Vertragsart: ") + fdata.vertragartbez);
    expTop[3]->setText(QStringLiteral("Tarifart: ") + fdata.tarifartbez.toString());
    expTop[4]->setText(QStringLiteral("Tarif: ") + fdata.tarifbez.toString());
    expTop[5]->setText(QStringLiteral("Tarif: ") + fdata.tarifbez.toString());
    // Each header's memo repeats the choices made before its step.
    memTop[0]->clear();
    // The memos copy the header texts, so the headers must be set first. They also build on each
    // other: memTop[3] joins partner, contract kind and tariff kind, and memTop[4] adds the tariff
    // as a fourth line, which memTop[5] takes over.
    memTop[1]->setText(expTop[1]->text());
    memTop[2]->setText(expTop[1]->text());
    memTop[3]->setText(QStringList{expTop[1]->text(), expTop[2]->text(), expTop[3]->text()}.join(
            QLatin1Char('\n')));
    memTop[4]->setText(memTop[3]->text() + QLatin1Char('\n') + expTop[4]->text());
    memTop[5]->setText(memTop[4]->text());
}
