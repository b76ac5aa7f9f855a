// The last steps of the phone-contract wizard: the summary with the contract calculation, the
// price and its symbols, IMEI and serial number; the contract data with the mandatory checks;
// the finished position with its contract record, and re-opening an existing one.

#include "app/till/VertragArtVerkaufFr.h"

#include "api/ClientModule2.h"
#include "datasnap/ContractGenericList.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Item data of the lists: kListTag holds the number behind a VO number or Geschäftsfall row, the
// other two hold an IMEI row's number and its article.
enum TAbschlussRole { kListTag = Qt::UserRole + 1, kImeiNr, kImeiArtnr };

// The lengths of the record's text fields: an edit takes no more than its field holds.
constexpr int kShortText = 20;
constexpr int kLongText = 200;
constexpr int kMemoText = 5000;

// Indexed like btnSymbol and like the "symbol" field of the calculation: a 1 there marks the
// second, yellow button.
const char *const kSymbolColours[] = {"#e53935", "#fdd835", "#43a047"};

// A null value gives an empty text rather than a zero amount, so a figure the calculation did not
// deliver can be told from a real 0.
QString DisplayMoney(const QVariant &v)
{
    return v.isNull() ? QString() : TVelkoraFr::MoneyStr(v.toDouble());
}

// Two decimals in the user's locale: 12.5 becomes "12,50 %" under a German one. Null gives an
// empty text here too.
QString DisplayPercent(const QVariant &v)
{
    return v.isNull() ? QString() : QLocale().toString(v.toDouble(), 'f', 2) + QStringLiteral(" %");
}

} // namespace

// Carries the answer of one VertragsData request from the fetching function to the one that
// applies it in StartCalc.
struct TVertragArtVerkaufFr::TCalc
{
    std::unique_ptr<MemTable> rows;
    // Filled through the last argument of VertragsData, not from the rows; it ends up in
    // fservernetto and from there in the contract record's paketpreis.
    double calcnetto = 0;
};

// Creates the widgets of the summary step and wires them. The captions that depend on the contract
// stay empty here; UpdateZusammenLayout writes them, and it is called again whenever fdata has
// changed.
void TVertragArtVerkaufFr::BuildZusammenPage()
{
    QWidget *page = StepPage(tiZusammen, QStringLiteral("7. Zusammenfassung"));
    auto *l = qobject_cast<QVBoxLayout *>(page->layout());
    const int touch = Style::Metrics().touchTarget;
    auto *hw = new QToolButton(page);
    hw->setObjectName(QStringLiteral("expHW"));
    hw->setFixedHeight(50);
    hw->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hw->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold;"));
    expHW[0] = hw;
    memHW[0] = new QLabel(page);
    memHW[0]->setVisible(false);
    l->addWidget(hw);
    const auto row = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, page);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(touch);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 8px;"));
        l->addWidget(b);
        return b;
    };
    btnSeriennummer = row("btnSeriennummer", QStringLiteral("Seriennummer"));
    edSerialnr = new QLineEdit(page);
    edSerialnr->setObjectName(QStringLiteral("edSerialnr"));
    edSerialnr->setMaxLength(kShortText);
    edSerialnr->setMinimumHeight(touch);
    edSerialnr->setPlaceholderText(QStringLiteral("Seriennummer"));
    l->addWidget(edSerialnr);
    btnImei = row("btnImei", QStringLiteral("Freischalt IMEI-Nr."));
    btnAlleImei = row("btnAlleImei", QStringLiteral("Alle IMEI-Nr."));
    // The pressed state is itself the parameter: LoadImeis reads it when it composes its request,
    // and GetHandyData stores it in the record.
    btnAlleImei->setCheckable(true);

    auto *price = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("einmalig (brutto):"), page);
    price->addWidget(caption);
    btnPreis = new QPushButton(page);
    btnPreis->setObjectName(QStringLiteral("btnPreis"));
    btnPreis->setMinimumHeight(touch);
    price->addWidget(btnPreis, 1);
    RSymbols = new QWidget(page);
    RSymbols->setObjectName(QStringLiteral("RSymbols"));
    auto *symbols = new QHBoxLayout(RSymbols);
    symbols->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(this);
    // An exclusive group would not let the user release the pressed symbol by tapping it again,
    // which SymbolClick treats as a choice of its own. That method therefore releases the other
    // two itself.
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i) {
        btnSymbol[i] = new QPushButton(RSymbols);
        btnSymbol[i]->setObjectName(QStringLiteral("btnSymbol%1").arg(i));
        btnSymbol[i]->setCheckable(true);
        btnSymbol[i]->setFixedSize(touch, touch);
        btnSymbol[i]->setAccessibleName(QStringLiteral("Symbol %1").arg(i));
        btnSymbol[i]->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; border-radius: %2px; } "
                               "QPushButton:checked { border: 3px solid black; }")
                        .arg(QLatin1String(kSymbolColours[i]))
                        .arg(touch / 2));
        symbols->addWidget(btnSymbol[i]);
        connect(btnSymbol[i], &QPushButton::clicked, this, [this, i] { SymbolClick(i); });
    }
    price->addWidget(RSymbols);
    l->addLayout(price);
    auto *figures = new QHBoxLayout;
    lblRohertrag = new QLabel(page);
    lblRohertrag->setObjectName(QStringLiteral("lblRohertrag"));
    lblDB = new QLabel(page);
    lblDB->setObjectName(QStringLiteral("lblDB"));
    lblHWR = new QLabel(page);
    lblHWR->setObjectName(QStringLiteral("lblHWR"));
    figures->addWidget(lblRohertrag);
    figures->addWidget(lblDB);
    figures->addWidget(lblHWR);
    l->addLayout(figures);

    pnlVirtualShelf = new QWidget(page);
    pnlVirtualShelf->setObjectName(QStringLiteral("pnlVirtualShelf"));
    auto *shelf = new QHBoxLayout(pnlVirtualShelf);
    shelf->setContentsMargins(0, 0, 0, 0);
    btnVirtualShelf = new QPushButton(QStringLiteral("Virtual Shelf"), pnlVirtualShelf);
    btnVirtualShelf->setObjectName(QStringLiteral("btnVirtualShelf"));
    btnVirtualShelf->setMinimumHeight(touch);
    imgGeraet = new QLabel(pnlVirtualShelf);
    imgGeraet->setFixedSize(100, 100);
    imgTarif = new QLabel(pnlVirtualShelf);
    imgTarif->setFixedSize(100, 100);
    // The tariff picture is requested at 300 by 300 and scaled down to the label; the device
    // picture is requested at 100 by 100 and needs no scaling.
    imgTarif->setScaledContents(true);
    shelf->addWidget(btnVirtualShelf);
    shelf->addWidget(imgGeraet);
    shelf->addWidget(imgTarif);
    shelf->addStretch();
    l->addWidget(pnlVirtualShelf);

    expTarif = new QToolButton(page);
    expTarif->setObjectName(QStringLiteral("expTarif"));
    expTarif->setCheckable(true);
    expTarif->setFixedHeight(50);
    expTarif->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    expTarif->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold;"));
    l->addWidget(expTarif);
    memTarif = new QPlainTextEdit(page);
    memTarif->setObjectName(QStringLiteral("memTarif"));
    memTarif->setReadOnly(true);
    memTarif->setVisible(false);
    l->addWidget(memTarif, 1);
    connect(expTarif, &QToolButton::toggled, memTarif, &QWidget::setVisible);
    l->addStretch();
    btnWeiterZusammen = new QPushButton(QStringLiteral("Weiter"), page);
    btnWeiterZusammen->setObjectName(QStringLiteral("btnWeiterZusammen"));
    btnWeiterZusammen->setMinimumHeight(touch);
    l->addWidget(btnWeiterZusammen);

    connect(btnSeriennummer, &QPushButton::clicked, this,
            [this] { ShowListPage(tiSerialnummernLISTA); });
    connect(btnImei, &QPushButton::clicked, this, [this] { ShowListPage(tiImeisLISTA); });
    connect(btnAlleImei, &QPushButton::clicked, this, [this] { AlleImeiClick(); });
    connect(btnPreis, &QPushButton::clicked, this, [this] { PreisClick(); });
    // textEdited fires for typing but not for setText, so code that fills this edit has to set
    // fdata.serialnr as well, as SerialChosen and LoadSerialNummern do.
    connect(edSerialnr, &QLineEdit::textEdited, this,
            [this](const QString &text) { fdata.serialnr = text; });
    connect(btnWeiterZusammen, &QPushButton::clicked, this, [this] { WeiterZusammenClick(); });
    connect(btnVirtualShelf, &QPushButton::clicked, this, [this] { VirtualShelfClick(); });
}

// Builds the scrolling form of the contract data step. Typing writes straight into fdata through
// the pointers handed to the two helpers below, so no collecting step is needed before
// UebernehmenClick checks the values or GetHandyData copies them.
void TVertragArtVerkaufFr::BuildVertragsdatenPage()
{
    QWidget *page = StepPage(tiVertragsdaten, QStringLiteral("8. Vertragsdaten"));
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("sbVertragsdaten"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; the scroll area takes ownership in setWidget at the end.
    auto *inner = new QWidget;
    auto *form = new QFormLayout(inner);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    const int touch = Style::Metrics().touchTarget;
    const auto header = [&](const QString &text) {
        auto *h = new QLabel(text, inner);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        form->addRow(h);
        return h;
    };
    // The connection keeps the raw pointer to the field, so the field has to live as long as the
    // edit. That holds for members of fdata as long as fdata is assigned to and not replaced by
    // another object.
    const auto edit = [&](const char *name, const QString &label, int length, QString *field,
                          bool numbers) {
        auto *e = new QLineEdit(inner);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(length);
        e->setMinimumHeight(touch);
        // A hint for on-screen keyboards; letters from a hardware keyboard are still accepted, so
        // the value may not be taken for a number.
        if (numbers)
            e->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(e, &QLineEdit::textEdited, this, [field](const QString &text) { *field = text; });
        form->addRow(label, e);
        return e;
    };
    // Like the edits, but a plain text edit has no maximum length of its own, so the limit is kept
    // in the handler. Its signal also fires for setPlainText, which LoadFromHandyData uses to fill
    // fdata through this handler.
    const auto memo = [&](const char *name, const QString &label, QString *field) {
        auto *m = new QPlainTextEdit(inner);
        m->setObjectName(QLatin1String(name));
        m->setFixedHeight(80);
        connect(m, &QPlainTextEdit::textChanged, this, [m, field] {
            if (m->toPlainText().size() > kMemoText) {
                // The field holds no more; the text is cut where the typing went past it.
                QString cut = m->toPlainText().left(kMemoText);
                // This fires textChanged again while the handler still runs. The nested call finds
                // exactly 5000 characters, does not cut and stores them, so the recursion ends
                // after one level.
                m->setPlainText(cut);
                // Replacing the text puts the cursor at the start; it is moved back to where the
                // user was typing.
                m->moveCursor(QTextCursor::End);
            }
            *field = m->toPlainText();
        });
        form->addRow(label, m);
        return m;
    };
    header(QStringLiteral("Vertragsdaten"));
    edRufnummer
            = edit("edRufnummer", QStringLiteral("Rufnummer"), kLongText, &fdata.rufnummer, true);
    edKartennummer = edit("edKartennummer", QStringLiteral("Kartennummer"), kLongText,
                          &fdata.kartennummer, true);
    edReferenznummer = edit("edReferenznummer", QStringLiteral("Referenznummer"), kShortText,
                            &fdata.referenznummer, true);
    header(QStringLiteral("Infos Zum Vertrag"));
    edRahmenvertragsnr = edit("edRahmenvertragsnr", QStringLiteral("Rahmenvertrags-Nr."),
                              kShortText, &fdata.rahmenvertragsnr, false);
    edKundennr = edit("edKundennr", QStringLiteral("Kunden-Nr. (Provider)"), kShortText,
                      &fdata.kundennr, false);
    edKundenkontonr = edit("edKundenkontonr", QStringLiteral("Kundenkonto-Nr."), kShortText,
                           &fdata.kundenkontonr, false);
    edVertragskennwort = edit("edVertragskennwort", QStringLiteral("Vertragskennwort"), kShortText,
                              &fdata.vertragskennwort, false);
    // A password: not shown while typed, and not offered to the keyboard's suggestions.
    edVertragskennwort->setEchoMode(QLineEdit::Password);
    edVertragskennwort->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    memWeiteres = memo("memWeiteres", QStringLiteral("Weiteres"), &fdata.weiteres);
    memTarifinfo = memo("memTarifinfo", QStringLiteral("TarifInfo"), &fdata.tarifinfo);
    lblBelegdatum = new QLabel(inner);
    lblBelegdatum->setObjectName(QStringLiteral("lblBelegdatum"));
    form->addRow(QStringLiteral("Belegdatum"), lblBelegdatum);
    deVertragsbeginn = new QDateEdit(inner);
    deVertragsbeginn->setObjectName(QStringLiteral("deVertragsbeginn"));
    deVertragsbeginn->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    deVertragsbeginn->setReadOnly(true);
    form->addRow(QStringLiteral("Vertragsbeginn"), deVertragsbeginn);
    btnVONummer = new QPushButton(inner);
    btnVONummer->setObjectName(QStringLiteral("btnVONummer"));
    btnVONummer->setMinimumHeight(touch);
    form->addRow(QStringLiteral("VO-Nummer"), btnVONummer);
    lblGeschaeftsfall = new QLabel(inner);
    lblGeschaeftsfall->setObjectName(QStringLiteral("lblGeschaeftsfall"));
    form->addRow(QStringLiteral("Geschäftsfall"), lblGeschaeftsfall);
    lblTarifHeader = header(QStringLiteral("Tarif:"));
    lblHardwareHeader = header(QStringLiteral("Hardware:"));
    btnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), inner);
    btnUebernehmen->setObjectName(QStringLiteral("btnUebernehmen"));
    btnUebernehmen->setMinimumHeight(touch);
    btnUebernehmen->setStyleSheet(QStringLiteral("background: #90ee90; color: black;"));
    form->addRow(btnUebernehmen);
    scroll->setWidget(inner);
    page->layout()->addWidget(scroll);
    connect(btnVONummer, &QPushButton::clicked, this, [this] { ShowListPage(tiVONummernLIST); });
    connect(btnUebernehmen, &QPushButton::clicked, this, [this] { UebernehmenClick(); });
}

// --- Arrival at the summary or the contract data
// ----------------------------------------------------

void TVertragArtVerkaufFr::LoadAndGotoVertragData(int page)
{
    // The typed serial number is for devices with the value 1; for the value 2 the number comes
    // from the list page instead.
    edSerialnr->setVisible(fdata.sernrrequired == 1);
    // Both lists are loaded while they are empty and not on later arrivals. VONummerChosen comes
    // back through here, and a reload would put the default in place of the number just picked.
    if (lvVONummern->count() == 0)
        LoadVONummern();
    if (lvGeschaeftsfall->count() == 0)
        LoadGeschaeftsfall();
    // The calculation sends the selected IMEI and the first one of the list, so it has to wait
    // until that list is there. With a filled list it can start at once.
    if (lvImeis->count() > 0) {
        LoadVertragData(nullptr);
    } else {
        LoadImeis([this] {
            // Loading serial numbers clears the chosen one, so it is skipped when the list already
            // has rows. Either way the calculation comes last in the chain.
            if (lvSerialnummern->count() > 0)
                LoadVertragData(nullptr);
            else
                LoadSerialNummern([this] { LoadVertragData(nullptr); });
        });
    }
    UpdateTarifInfoReview();
    // The page changes at once; the answers of the requests started above fill it in later.
    SetPage(page);
}

void TVertragArtVerkaufFr::LoadVertragData(TCallback andthen)
{
    // One calculation at a time: a request made meanwhile waits, and a newer one replaces it;
    // the answer of a running one that has a successor waiting is not applied.
    fcalcWaiting = andthen ? andthen : TCallback([] {});
    if (!fcalcRunning)
        StartCalc();
}

// Takes the waiting request and sends it. The caller has to make sure that fcalcWaiting is set and
// that no calculation is running; LoadVertragData and both answer functions below check this
// first.
void TVertragArtVerkaufFr::StartCalc()
{
    TCallback andthen = *fcalcWaiting;
    // Emptied before the request goes out, so that anything found in it when the answer arrives is
    // a newer request.
    fcalcWaiting.reset();
    fcalcRunning = true;
    // The request is composed now, from what the screen shows at this moment.
    const int artnr = fdata.artnr.toInt();
    const int provider = fdata.vertragart.toInt();
    const int tarifart = fdata.tarifartnr.toInt();
    const int tarif = fdata.tarifnr.toInt();
    const QString imei = GetImei().toString();
    const QVariant imeiArt = GetImeiArtnr();
    const QString first = lvImeis->count() ? lvImeis->item(0)->data(kImeiNr).toString() : QString();
    const QVariant firstArt = lvImeis->count() ? lvImeis->item(0)->data(kImeiArtnr) : QVariant();
    // A null wish lets the server find the price itself. Once the user has set a price or a symbol
    // has fixed one, PreisEdited is true and that price is sent as the one to calculate with.
    const QVariant wish = fdata.PreisEdited ? fdata.SumBrutto : QVariant();
    const double datum = DayNumber::FromDateTime(fdata.datum);
    const std::vector<int> fest = FillOptionsToList(lvFest);
    const std::vector<int> zusatz = FillOptionsToList(lvZusatz);
    // The fetching function works on the copies made above and touches no widget; what the user
    // changes meanwhile goes into the next request.
    Call<TCalc>(
            [=](int) {
                auto r = std::make_unique<TCalc>();
                const TNullableInteger imeiArtnr(imeiArt), firstArtnr(firstArt);
                const TNullableDouble nach(wish);
                const TPraemieObject manual;
                TGenericList<qint32> festList, zusatzList;
                festList.Items.assign(fest.begin(), fest.end());
                zusatzList.Items.assign(zusatz.begin(), zusatz.end());
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->VertragsData(
                        artnr, provider, tarifart, tarif, imei, first, &imeiArtnr, &firstArtnr,
                        &nach, &manual, datum, &festList, &zusatzList, false, r->calcnetto);
                return r;
            },
            [this, andthen](TCalc *r) {
                fcalcRunning = false;
                // The overtaken answer is dropped together with its callback. If A is running and
                // B and then C are requested, B is replaced while waiting, A's answer is ignored
                // and C is what gets applied.
                if (fcalcWaiting) {
                    StartCalc();
                    return;
                }
                fservernetto = r->calcnetto;
                if (r->rows && !r->rows->IsEmpty())
                    ApplyCalc(*r->rows);
                // Runs even when no rows came back, so a callback has to cope with fdata still
                // holding the figures of an earlier calculation.
                if (andthen)
                    andthen();
            },
            [this](const Exception &e) {
                // The running mark has to be cleared on failure too, otherwise no later
                // calculation would ever start. The callback of the failed request is not run, but
                // a waiting one still gets its turn.
                fcalcRunning = false;
                ExceptionHandling(e);
                if (fcalcWaiting)
                    StartCalc();
            },
            QStringLiteral("vertragsdata"));
}

// Copies the first row of a calculation into fdata, marks the matching symbol and refreshes the
// page. It is called from StartCalc with a table that has at least one row.
void TVertragArtVerkaufFr::ApplyCalc(MemTable &t)
{
    t.First();
    // A missing column and a null one both give a null variant, which the display functions turn
    // into an empty text.
    const auto value = [&t](const char *name) {
        const MemField *f = t.FindField(QLatin1String(name));
        return !f || f->IsNull() ? QVariant() : QVariant(f->AsFloat());
    };
    fdata.ek = value("ek");
    fdata.rohertrag = value("rohertrag");
    fdata.ekpraemie = value("ekpraemie");
    fdata.db = value("db");
    fdata.dbverb = value("dbverb");
    fdata.rohverb = value("rohverb");
    fdata.progdb = value("progdb");
    fdata.progdbverb = value("progdbverb");
    fdata.progrohertrag = value("progrohertrag");
    fdata.progrohverb = value("progrohverb");
    // The user's price survives a recalculation. With 49 entered, SumBrutto stays 49 while
    // BruttoSrv takes the server's figure, which SymbolClick needs as its starting point.
    if (!fdata.PreisEdited)
        fdata.SumBrutto = value("NachZusatzBrutto");
    fdata.BruttoSrv = value("NachZusatzBrutto");
    fdata.provision = value("provision");
    const MemField *symbol = t.FindField(QStringLiteral("symbol"));
    // A missing or null symbol becomes -1, which matches no button, so the three are released.
    // setChecked does not fire clicked, so marking a button here does not lead back into
    // SymbolClick.
    const int pressed = symbol && !symbol->IsNull() ? symbol->AsInteger() : -1;
    for (int i = 0; i < 3; ++i)
        btnSymbol[i]->setChecked(i == pressed);
    UpdateZusammenLayout();
    UpdateLayout();
    VirtualShelfPrepare();
}

// Writes the current state of fdata to both wizard pages, the summary and the contract data, so
// that their tariff, hardware and number captions agree. It changes no data and can be called at
// any point after the pages are built.
void TVertragArtVerkaufFr::UpdateZusammenLayout()
{
    const VertragRules::TTarifRow *tarif = CurrentTarif();
    // Without a current tariff the monthly fee is left blank, while the name still comes from
    // fdata.
    const QString tarifTitle = QStringLiteral("Tarif: ") + fdata.tarifbez.toString().trimmed()
                               + QStringLiteral(" (mtl.")
                               + (tarif ? MoneyStr(tarif->grundgebuehr) : QString())
                               + QLatin1Char(')');
    const QString hwTitle = QStringLiteral("Hardware: ") + fdata.artbez;
    expTarif->setText(tarifTitle);
    expHW[0]->setText(hwTitle);
    lblTarifHeader->setText(tarifTitle);
    lblHardwareHeader->setText(hwTitle);
    btnPreis->setText(DisplayMoney(fdata.SumBrutto));
    btnSeriennummer->setText(QStringLiteral("Seriennummer: ") + fdata.serialnr);
    btnImei->setText(QStringLiteral("Freischalt IMEI-Nr.: ") + fdata.imeicaption.toString());
    lblBelegdatum->setText(fdata.datum.toString(QStringLiteral("dd.MM.yyyy")));
    btnVONummer->setText(fdata.VONummerCaption.toString());
    lblGeschaeftsfall->setText(fdata.geschaeftsfallCaption.toString());
    // If the property cannot be read, the margin figures stay hidden; a failed lookup must not
    // reveal them to a customer looking at the screen.
    QVariant visible;
    try {
        visible = Host().GetGlobalProperty(QStringLiteral("rohdbvisibility"));
    } catch (const std::exception &) {
        visible = false;
    }
    if (visible.toBool()) {
        lblRohertrag->setText(QStringLiteral("Rohertrag ") + DisplayMoney(fdata.rohertrag)
                              + QLatin1Char('(') + DisplayMoney(fdata.rohverb) + QLatin1Char(')'));
        lblDB->setText(QStringLiteral("DB ") + DisplayPercent(fdata.db) + QLatin1Char('(')
                       + DisplayPercent(fdata.dbverb) + QLatin1Char(')'));
        // A null provision converts to 0 and so shows "HWR0", the same as a real 0.
        lblHWR->setText(fdata.provision.toDouble() != 0
                                ? QStringLiteral("HWR")
                                          + QLocale().toString(fdata.provision.toDouble())
                                : QStringLiteral("HWR0"));
    } else {
        lblRohertrag->clear();
        lblDB->clear();
        lblHWR->clear();
    }
}

// Fills the tariff text in two stages: partner, contract type and options at once, the tariff's
// contents and promotion when the server answers. Without a current tariff it ends after the first
// stage.
void TVertragArtVerkaufFr::UpdateTarifInfoReview()
{
    memTarif->clear();
    QStringList lines{QStringLiteral("Vertragspartner: ") + fdata.partnerbez,
                      QStringLiteral("Vertragsart: ") + fdata.vertragartbez};
    const QStringList options = SelectedOptions();
    if (!options.isEmpty())
        lines.append(QStringLiteral("Option(en): ") + options.join(QLatin1Char(',')));
    memTarif->setPlainText(lines.join(QLatin1Char('\n')));
    const VertragRules::TTarifRow *tarif = CurrentTarif();
    if (!tarif)
        return;
    // The values needed later are copied, because the tariff row may be gone or replaced by the
    // time the answer comes.
    const int tarifnr = tarif->tarifnr;
    const QString aktion = tarif->aktion;
    const QDateTime von = tarif->aktionvon, bis = tarif->aktionbis;
    Call<TRows>(
            [tarifnr](int) {
                auto r = std::make_unique<TRows>();
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->TarifBoxInhalts(tarifnr);
                return r;
            },
            [this, tarifnr, aktion, von, bis](TRows *r) {
                // The answer appends to the text on screen, so it is used only if the same tariff
                // is still the current one.
                const VertragRules::TTarifRow *now = CurrentTarif();
                if (!now || now->tarifnr != tarifnr)
                    return;
                if (r->rows && !r->rows->IsEmpty()) {
                    memTarif->appendPlainText(QString());
                    memTarif->appendPlainText(QStringLiteral("Tarifinformationen:"));
                    for (r->rows->First(); !r->rows->Eof(); r->rows->Next())
                        memTarif->appendPlainText(
                                QStringLiteral("- ")
                                + r->rows->FieldByName(QStringLiteral("bez")).AsString());
                }
                // A promotion needs both ends of its period.
                if (von.isValid() && bis.isValid()) {
                    memTarif->appendPlainText(QString());
                    memTarif->appendPlainText(QStringLiteral("Aktion: ") + aktion);
                    memTarif->appendPlainText(QStringLiteral("Aktionszeitraum: ")
                                              + von.toString(QStringLiteral("dd.MM.yyyy"))
                                              + QStringLiteral(" - ")
                                              + bis.toString(QStringLiteral("dd.MM.yyyy")));
                }
            },
            QString());
}

// Fetches the device and tariff pictures in two independent requests. ApplyCalc calls this after
// each applied calculation, so the pictures follow a change of article or tariff.
void TVertragArtVerkaufFr::VirtualShelfPrepare()
{
    if (fdata.artnr.isNull())
        return;
    const int artnr = fdata.artnr.toInt();
    Call<TCustomDSObj>(
            [artnr](int) {
                auto r = std::make_unique<TCustomDSObj>();
                r->Res = ClientModule2->GetArtikelMethodsDMClient()->ArtikelImages2(artnr, 100, 100,
                                                                                    r->valStr);
                return r;
            },
            [this, artnr](TCustomDSObj *r) {
                // The article may have changed while the picture was loading; a late picture would
                // then show the wrong device.
                if (fdata.artnr != QVariant(artnr))
                    return;
                QImage image;
                // The picture arrives as Base64 text. Empty or unreadable data clears the label,
                // so no earlier device stays visible.
                if (!r->valStr.isEmpty()
                    && image.loadFromData(QByteArray::fromBase64(r->valStr.toLatin1())))
                    imgGeraet->setPixmap(QPixmap::fromImage(image));
                else
                    imgGeraet->clear();
            },
            QStringLiteral("__geraetbild"));
    const VertragRules::TTarifRow *tarif = CurrentTarif();
    if (!tarif || tarif->img.isEmpty())
        return;
    const QString img = tarif->img;
    Call<TCustomDSObj>(
            [img](int) {
                auto r = std::make_unique<TCustomDSObj>();
                r->valStr = ClientModule2->GetFileMethodsDMClient()->GetImageStream2(img, 300, 300);
                return r;
            },
            [this](TCustomDSObj *r) {
                QImage image;
                if (image.loadFromData(QByteArray::fromBase64(r->valStr.toLatin1())))
                    imgTarif->setPixmap(QPixmap::fromImage(image));
            },
            QStringLiteral("__tarifbild"));
}

// --- Price and symbols
// -------------------------------------------------------------------------------

void TVertragArtVerkaufFr::SymbolClick(int tag)
{
    if (tag < 0 || tag > 2)
        return;
    // The clicked button has already changed its state when clicked fires; the other two are
    // released by hand because the group is not exclusive.
    for (int i = 0; i < 3; ++i)
        if (i != tag)
            btnSymbol[i]->setChecked(false);
    if (!btnSymbol[tag]->isChecked()) {
        // Released: the shown price stays as the wished one.
        fdata.PreisEdited = true;
        LoadVertragData(nullptr);
        return;
    }
    // The old wish is dropped first, so that the next calculation returns the server's own price
    // and margin. The symbol's price is worked out from those, not from a price the user or
    // another symbol had set.
    fdata.PreisEdited = false;
    fdata.SumBrutto = QVariant();
    // Two calculations frame the symbol request: the first supplies BruttoSrv and rohertrag,
    // ZusatzBruttoBySymbol turns them into a price, and the second calculates with it. The tag is
    // captured because ApplyCalc marks the buttons anew before this callback runs.
    LoadVertragData([this, tag] {
        const double brutto = fdata.BruttoSrv.toDouble();
        const double rohertrag = fdata.rohertrag.toDouble();
        const int artnr = fdata.artnr.toInt();
        const double datum = DayNumber::FromDateTime(fdata.datum);
        Call<TVarObj>(
                [brutto, rohertrag, tag, artnr, datum](int) {
                    auto r = std::make_unique<TVarObj>();
                    r->valFloat = ClientModule2->GetVerkaufMethodsDMClient()->ZusatzBruttoBySymbol(
                            brutto, rohertrag, tag, artnr, datum);
                    return r;
                },
                [this](TVarObj *r) {
                    // From here the price counts as edited; otherwise the second calculation would
                    // send no wish and overwrite it.
                    fdata.PreisEdited = true;
                    fdata.SumBrutto = r->valFloat;
                    LoadVertragData(nullptr);
                    UpdateLayout();
                },
                QStringLiteral("symbol"));
    });
}

void TVertragArtVerkaufFr::PreisClick()
{
    OpenNumberPicker(QStringLiteral("Preis"), [this](double value) {
        fdata.PreisEdited = true;
        fdata.SumBrutto = value;
        // Shows the entered price at once; margin and symbol follow when the calculation has
        // answered.
        UpdateZusammenLayout();
        LoadVertragData(nullptr);
    });
}

// --- IMEIs and serial numbers
// ----------------------------------------------------------------------

void TVertragArtVerkaufFr::LoadImeis(TCallback andthen)
{
    const int artnr = fdata.artnr.toInt();
    const int provider = fdata.vertragart.toInt();
    const int tarif = fdata.tarifnr.toInt();
    const double datum = DayNumber::FromDateTime(fdata.datum);
    const bool alle = btnAlleImei->isChecked();
    // Toggling the button for all IMEIs quickly can leave two requests open; the number lets the
    // answer of the newest one through.
    const quint64 generation = ++fgenImeis;
    Call<TRows>(
            [=](int) {
                auto r = std::make_unique<TRows>();
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->Imeis(artnr, provider, tarif,
                                                                            datum, alle);
                return r;
            },
            [this, generation, andthen](TRows *r) {
                if (generation != fgenImeis || !r->rows)
                    return;
                // Clearing also drops the selection, so GetImei returns null until a row is chosen
                // again by the user or through the callback.
                lvImeis->clear();
                MemTable &t = *r->rows;
                for (t.First(); !t.Eof(); t.Next()) {
                    auto *item = new QListWidgetItem(
                            t.FieldByName(QStringLiteral("imei")).AsString(), lvImeis);
                    item->setData(kImeiNr, t.FieldByName(QStringLiteral("imeinr")).AsString());
                    item->setData(kImeiArtnr, t.FieldByName(QStringLiteral("artnr")).AsInteger());
                    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                }
                // Runs after the list is filled, so the callback can select a row in it. It does
                // not run when the answer was overtaken or brought no table.
                if (andthen)
                    andthen();
                UpdateLayout();
            },
            QStringLiteral("imeis"));
}

void TVertragArtVerkaufFr::LoadSerialNummern(TCallback andthen)
{
    // The chosen number belongs to the previous article, so it is dropped before anything else,
    // even when there is no article to load for.
    fdata.serialnr.clear();
    edSerialnr->clear();
    if (fdata.artnr.isNull())
        return;
    const int artnr = fdata.artnr.toInt();
    const quint64 generation = ++fgenSerial;
    Call<TRows>(
            [artnr](int) {
                auto r = std::make_unique<TRows>();
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->Seriennummern(artnr);
                return r;
            },
            [this, generation, andthen](TRows *r) {
                if (generation != fgenSerial || !r->rows)
                    return;
                lvSerialnummern->clear();
                MemTable &t = *r->rows;
                int proposed = -1;
                for (t.First(); !t.Eof(); t.Next()) {
                    auto *item = new QListWidgetItem(t.FieldByName(QStringLiteral("nr")).AsString(),
                                                     lvSerialnummern);
                    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                    // finitsernr is a number to preselect; if the list does not contain it,
                    // nothing is chosen and the user has to pick.
                    if (!finitsernr.isEmpty() && item->text() == finitsernr)
                        proposed = lvSerialnummern->row(item);
                }
                if (proposed >= 0) {
                    lvSerialnummern->setCurrentRow(proposed);
                    fdata.serialnr = lvSerialnummern->item(proposed)->text();
                    // setText does not fire textEdited, which is why fdata is set separately on
                    // the line before.
                    edSerialnr->setText(fdata.serialnr);
                    SelectImeiOf(fdata.serialnr);
                }
                if (andthen)
                    andthen();
                UpdateLayout();
            },
            QStringLiteral("seriennummern"));
}

// Looks for an IMEI row whose number equals the given text and makes it the chosen one.
// SerialChosen and LoadSerialNummern pass a serial number, which fits for devices whose serial
// number is their IMEI. Without a match the present selection and caption stay as they are.
void TVertragArtVerkaufFr::SelectImeiOf(const QString &imeinr)
{
    for (int i = 0; i < lvImeis->count(); ++i)
        if (lvImeis->item(i)->data(kImeiNr).toString() == imeinr) {
            lvImeis->setCurrentRow(i);
            fdata.imeicaption = lvImeis->item(i)->text();
            return;
        }
}

// Null means that no IMEI is chosen. Being the current row is not enough, because a list can have
// a current row that is not selected.
QVariant TVertragArtVerkaufFr::GetImei() const
{
    const QListWidgetItem *item = lvImeis->currentItem();
    return item && item->isSelected() ? item->data(kImeiNr) : QVariant();
}

QVariant TVertragArtVerkaufFr::GetImeiArtnr() const
{
    const QListWidgetItem *item = lvImeis->currentItem();
    return item && item->isSelected() ? item->data(kImeiArtnr) : QVariant();
}

void TVertragArtVerkaufFr::AlleImeiClick()
{
    // The list is about to be refilled and its selection lost, so the caption goes with it.
    fdata.imeicaption = QVariant();
    LoadImeis(nullptr);
    UpdateZusammenLayout();
}

// Called with the row chosen on the IMEI list page. The row is made current before the return to
// the summary, because the calculation started there reads the selection through GetImei.
void TVertragArtVerkaufFr::ImeiChosen(int row)
{
    QListWidgetItem *item = lvImeis->item(row);
    if (!item)
        return;
    lvImeis->setCurrentRow(row);
    fdata.imeicaption = item->text();
    LoadAndGotoVertragData(tiZusammen);
    HideListTabs();
}

// Takes over the serial number and, where one matches, its IMEI, then recalculates on the summary.
// The IMEI is selected first so that the calculation already includes it.
void TVertragArtVerkaufFr::SerialChosen(int row)
{
    QListWidgetItem *item = lvSerialnummern->item(row);
    if (!item)
        return;
    lvSerialnummern->setCurrentRow(row);
    fdata.serialnr = item->text();
    edSerialnr->setText(fdata.serialnr);
    SelectImeiOf(fdata.serialnr);
    LoadAndGotoVertragData(tiZusammen);
    HideListTabs();
}

// Tells whether the wizard may go on, and shows the user what is missing. For the value 1 a serial
// number is mandatory, for 2 the IMEI decides the result, and for other values nothing is checked.
bool TVertragArtVerkaufFr::IsSerienOrImeisetCorrectly()
{
    const QString serial = QStringLiteral("Geben Sie eine Serien-Nummer an.");
    if (fdata.sernrrequired == 1) {
        if (fdata.serialnr.isEmpty()) {
            Questions().ShowMessage(serial, QStringLiteral("Info"));
            return false;
        }
        return true;
    }
    if (fdata.sernrrequired != 2)
        return true;
    QStringList messages;
    if (fdata.serialnr.isEmpty())
        messages.append(serial);
    bool ok = true;
    if (GetImei().isNull()) {
        messages.append(QStringLiteral("Bitte wählen Sie eine Imei."));
        // A missing IMEI is tolerated for an Auftrag when the choice is not mandatory. With
        // fIsAuftrag true and fAuswahlpflichtIMEI false the result is true, though the message is
        // still shown; the other three combinations stop here.
        ok = !fAuswahlpflichtIMEI && fIsAuftrag;
    }
    // The one dialog shows the messages one after the other.
    if (!messages.isEmpty())
        Questions().ShowMessage(messages.join(QLatin1Char('\n')), QString());
    return ok;
}

void TVertragArtVerkaufFr::WeiterZusammenClick()
{
    if (IsSerienOrImeisetCorrectly())
        LoadAndGotoVertragData(tiVertragsdaten);
}

void TVertragArtVerkaufFr::VirtualShelfClick()
{
    // An invalid variant stands for no shelf used so far; there is then nowhere to send the
    // device, and the user is told so.
    const QVariant shelf = LastShelf();
    if (!shelf.isValid()) {
        Questions().ShowMessage(QStringLiteral("Keinen letztes VirtualShelf."), QString());
        return;
    }
    // The ticked options travel as one comma-separated text: the tags 4 and 7 become "4,7", and no
    // ticks give an empty text.
    QStringList numbers;
    for (const int tag : FillOptionsToList(lvZusatz))
        numbers.append(QString::number(tag));
    const int nr = shelf.toInt();
    const int artnr = fdata.artnr.toInt();
    const int tarif = fdata.tarifnr.toInt();
    const double preis = fdata.SumBrutto.toDouble();
    const QString options = numbers.join(QLatin1Char(','));
    Call<TVarObj>(
            [=](int) {
                ClientModule2->GetCommonMethodsDMClient()->ShowArtikelInVirtualShelfWithTarif(
                        nr, artnr, tarif, preis, options);
                return std::make_unique<TVarObj>();
            },
            [](TVarObj *) {}, QStringLiteral("virtualshelf"));
}

// --- Contract data ------------------------------------------------------------------------------

void TVertragArtVerkaufFr::LoadVONummern()
{
    // Depends on the partner alone, while LoadGeschaeftsfall below needs the tariff as well.
    const int partner = fdata.partner.toInt();
    const quint64 generation = ++fgenVO;
    Call<TCustomDSObj>(
            [partner](int) {
                auto r = std::make_unique<TCustomDSObj>();
                int def = 0;
                r->Res = ClientModule2->GetVerkaufMethodsDMClient()->VONummern(partner, def);
                // The result object has no integer of its own in use here, so the default's number
                // rides in the float field and is cast back in the answer; a double holds an int
                // exactly.
                r->valFloat = def;
                return r;
            },
            [this, generation](TCustomDSObj *r) {
                if (generation != fgenVO || !r->Res)
                    return;
                lvVONummern->clear();
                const int def = int(r->valFloat);
                MemTable &t = *r->Res;
                for (t.First(); !t.Eof(); t.Next()) {
                    auto *item = new QListWidgetItem(
                            t.FieldByName(QStringLiteral("vonummer")).AsString(), lvVONummern);
                    item->setData(kListTag,
                                  t.FieldByName(QStringLiteral("vonummernnr")).AsInteger());
                    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                    // Preselects the server's default. If no row carries that number, nothing is
                    // selected and the caption keeps its former value.
                    if (item->data(kListTag).toInt() == def) {
                        lvVONummern->setCurrentItem(item);
                        fdata.VONummerCaption = item->text();
                    }
                }
                UpdateZusammenLayout();
                UpdateLayout();
            },
            QStringLiteral("vonummern"));
}

// Works like LoadVONummern: the rows come in the result table and the default's number in
// valFloat. The selected row's number, not its text, is what GetHandyData stores.
void TVertragArtVerkaufFr::LoadGeschaeftsfall()
{
    const int partner = fdata.partner.toInt();
    const int tarif = fdata.tarifnr.toInt();
    const quint64 generation = ++fgenGF;
    Call<TCustomDSObj>(
            [partner, tarif](int) {
                auto r = std::make_unique<TCustomDSObj>();
                int def = 0;
                r->Res = ClientModule2->GetVerkaufMethodsDMClient()->BetreiberList(partner, tarif,
                                                                                   def);
                r->valFloat = def;
                return r;
            },
            [this, generation](TCustomDSObj *r) {
                if (generation != fgenGF || !r->Res)
                    return;
                lvGeschaeftsfall->clear();
                const int def = int(r->valFloat);
                MemTable &t = *r->Res;
                for (t.First(); !t.Eof(); t.Next()) {
                    auto *item = new QListWidgetItem(
                            t.FieldByName(QStringLiteral("bezeichnung")).AsString(),
                            lvGeschaeftsfall);
                    item->setData(
                            kListTag,
                            t.FieldByName(QStringLiteral("handygeschaeftsfallnr")).AsInteger());
                    if (item->data(kListTag).toInt() == def) {
                        lvGeschaeftsfall->setCurrentItem(item);
                        fdata.geschaeftsfallCaption = item->text();
                    }
                }
                UpdateZusammenLayout();
                UpdateLayout();
            },
            QStringLiteral("geschaeftsfall"));
}

// Called with the row chosen on the VO number page. The return to the contract data leaves the
// filled list alone, so the choice is kept.
void TVertragArtVerkaufFr::VONummerChosen(int row)
{
    QListWidgetItem *item = lvVONummern->item(row);
    if (!item)
        return;
    lvVONummern->setCurrentRow(row);
    fdata.VONummerCaption = item->text();
    LoadAndGotoVertragData(tiVertragsdaten);
    HideListTabs();
}

void TVertragArtVerkaufFr::UebernehmenClick()
{
    using VertragRules::TPflicht;
    // Pairs the name of a setting with the value it makes mandatory and the message for an empty
    // one. Card number and phone number hang on the same setting, so switching it on demands both.
    const std::vector<TPflicht> checks
            = {{"ReferenznummerPflicht", fdata.referenznummer, "Referenznummer ist leer."},
               {"KartennummerUndRufnummerPflicht", fdata.kartennummer, "Kartennummer ist leer."},
               {"KartennummerUndRufnummerPflicht", fdata.rufnummer, "Rufnummer ist leer."},
               {"VertragskennwortPflicht", fdata.vertragskennwort, "Vertragskennwort ist leer."},
               {"VONrPflicht", fdata.VONummerCaption.toString(), "VO ist leer."}};
    // An empty result means that nothing mandatory is missing. The settings are passed as a
    // lookup, which keeps the rule itself free of the screen.
    const QString missing
            = VertragRules::FirstMissing(checks, [this](const char *c) { return Setting(c); });
    if (!missing.isEmpty()) {
        Questions().ShowMessage(missing, QStringLiteral("Info"));
        return;
    }
    // Asked again although the summary has already asked: a re-opened position goes straight to
    // the contract data and never passes the "Weiter" button there.
    if (!IsSerienOrImeisetCorrectly())
        return;
    FireOnSave();
}

// --- The position and its contract record
// -----------------------------------------------------------

THandyData TVertragArtVerkaufFr::GetHandyData() const
{
    // Collects the contract record from fdata and from the list selections. LoadFromHandyData is
    // the counterpart, so a value added here has to be restored there, or it is lost when the
    // position is re-opened.
    THandyData hd;
    hd.providernr = fdata.partner.toInt();
    hd.vertragsartnr = fdata.vertragart.toInt();
    hd.tarifartnr = fdata.tarifartnr.toInt();
    hd.tarifnr = fdata.tarifnr.toInt();
    hd.providerBEZ.SetVal(fdata.partnerbez);
    hd.vertragsartBEZ.SetVal(fdata.vertragartbez);
    hd.tarifartBEZ.SetVal(fdata.tarifartbez);
    hd.tarifBEZ.SetVal(fdata.tarifbez);
    hd.imeiartnr.SetVal(GetImeiArtnr());
    hd.imeinummer.SetVal(GetImei());
    hd.allimeis = btnAlleImei->isChecked();
    // Stays unset when no row is selected. The Geschäftsfall is stored by its number, the VO
    // number below by its text.
    if (const QListWidgetItem *gf = lvGeschaeftsfall->currentItem(); gf && gf->isSelected())
        hd.geschaeftsfall.SetVal(gf->data(kListTag));
    if (const QListWidgetItem *vo = lvVONummern->currentItem(); vo && vo->isSelected())
        hd.vonummer.SetVal(vo->text());
    const auto text = [](TStringSerializable &member, const QString &value) {
        // An edit never filled stays unset; what was typed is kept whole.
        if (!value.isNull())
            member.SetVal(value);
    };
    text(hd.Rufnummer, fdata.rufnummer);
    text(hd.kartennr, fdata.kartennummer);
    text(hd.referenznummer, fdata.referenznummer);
    text(hd.RahmenvertragsNr, fdata.rahmenvertragsnr);
    text(hd.KundenNr, fdata.kundennr);
    text(hd.KundenKontoNr, fdata.kundenkontonr);
    text(hd.Kennwort, fdata.vertragskennwort);
    text(hd.Vertragsinfo, fdata.weiteres);
    text(hd.tarifinfo, fdata.tarifinfo);
    // The net figure of the last calculation that was applied; one still running is not waited
    // for.
    hd.paketpreis.SetVal(fservernetto);
    // Stored whether or not the user changed it; on re-opening, the preischanged argument decides
    // whether it counts as a wish again.
    hd.editedbruttopreis.SetVal(fdata.SumBrutto);
    for (const int tag : FillOptionsToList(lvZusatz))
        hd.optpraemiennrs.push_back(tag);
    hd.Generated = false;
    return hd;
}

// Builds the finished position from the wizard's state and passes ownership to the caller. Without
// commission the item carries neither serial number nor contract record, just the article.
std::unique_ptr<TArtikelItem> TVertragArtVerkaufFr::CreateArtikelItem()
{
    // The wizard completes only with a device; asking without one is a programming error.
    VASSERT(!fdata.artnr.isNull());
    auto item = std::make_unique<TArtikelItem>(fdata.artnr.toInt(), QVariant(1));
    if (!fIsOhneProvision) {
        if (!fdata.serialnr.isEmpty()) {
            item->SerNrRequired = TSerNrPflicht(fdata.sernrrequired);
            item->AddSerItem(fdata.serialnr, true);
        }
        item->SetHandyData(GetHandyData());
    }
    // Also true after a symbol was pressed or released, since SymbolClick marks the price as
    // edited in both cases.
    item->fmodified = fdata.PreisEdited;
    return item;
}

// Opens the wizard on an existing position: the stored JSON is turned back into a contract record,
// the wizard is set up as for a new sale, and the record's choices are then laid over it.
void TVertragArtVerkaufFr::InitFrom(int artnr, const QVariant &belegdatum, const QString &datajson,
                                    bool IsAuftrag, const QVariant &sernr, bool preischanged)
{
    fIsEdited = true;
    // A temporary item, used just for its reading of the JSON; it does not become part of the
    // sale.
    TArtikelItem carrier;
    carrier.SetHandyDataJSON(datajson);
    const THandyData hd = carrier.HandyData();
    Init(artnr, belegdatum, IsAuftrag, QString());
    LoadFromHandyData(hd, sernr, preischanged);
}

// Restores a stored record in two parts. The plain values are set at once; options, tariffs and
// IMEIs need their lists first and are chosen in the nested callbacks, one load after the other.
// The last callback opens the contract data page.
void TVertragArtVerkaufFr::LoadFromHandyData(const THandyData &hd, const QVariant &sernr,
                                             bool preischanged)
{
    // These numbers have to be in place before the loads start, because LoadImeis, for one,
    // composes its request from fdata.
    fdata.tarifnr = hd.tarifnr;
    fdata.partner = hd.providernr;
    fdata.vertragart = hd.vertragsartnr;
    fdata.tarifartnr = hd.tarifartnr;
    fdata.tarifbez = hd.tarifBEZ.GetVal();
    fdata.tarifartbez = hd.tarifartBEZ.GetVal();
    fdata.partnerbez = hd.providerBEZ.GetVal().toString();
    fdata.vertragartbez = hd.vertragsartBEZ.GetVal().toString();
    // Sets both sides, since setText does not fire textEdited and the field would otherwise keep
    // its old value.
    const auto restore = [](QLineEdit *edit, QString &field, const TStringSerializable &member) {
        field = member.GetVal().toString();
        edit->setText(field);
    };
    restore(edRahmenvertragsnr, fdata.rahmenvertragsnr, hd.RahmenvertragsNr);
    restore(edKundennr, fdata.kundennr, hd.KundenNr);
    restore(edKundenkontonr, fdata.kundenkontonr, hd.KundenKontoNr);
    restore(edKartennummer, fdata.kartennummer, hd.kartennr);
    restore(edRufnummer, fdata.rufnummer, hd.Rufnummer);
    restore(edReferenznummer, fdata.referenznummer, hd.referenznummer);
    restore(edVertragskennwort, fdata.vertragskennwort, hd.Kennwort);
    // The two memos need no such step: setPlainText fires textChanged, and their handler writes
    // the text to fdata.
    memTarifinfo->setPlainText(hd.tarifinfo.GetVal().toString());
    memWeiteres->setPlainText(hd.Vertragsinfo.GetVal().toString());
    fdata.imeicaption = hd.imeiartnr.GetVal().isNull() ? QVariant()
                                                       : QVariant(hd.imeiartnr.GetVal().toString());
    fdata.serialnr = sernr.isNull() ? QString() : sernr.toString();
    edSerialnr->setText(fdata.serialnr);
    // Without this the stored price is left to the calculation, which then fills SumBrutto with
    // the server's current figure.
    if (preischanged) {
        fdata.PreisEdited = true;
        fdata.SumBrutto = hd.editedbruttopreis.GetVal();
    }
    // Has to come before LoadImeis, which reads the button's state. setChecked does not fire
    // clicked, so no extra load starts here.
    btnAlleImei->setChecked(hd.allimeis);
    // Copied because the callbacks run after this method has returned, when the record passed by
    // reference may no longer exist.
    const std::vector<qint32> ticked = hd.optpraemiennrs;
    const QVariant imei = hd.imeinummer.GetVal();
    LoadOptionenData([this, ticked, imei] {
        for (int i = 0; i < lvZusatz->count(); ++i)
            if (std::find(ticked.begin(), ticked.end(),
                          lvZusatz->item(i)->data(Qt::UserRole + 1).toInt())
                != ticked.end())
                lvZusatz->item(i)->setCheckState(Qt::Checked);
        LoadTarifData([this, imei] {
            // Stays -1 when the stored tariff is not among the loaded ones, for example because it
            // is no longer on offer.
            fcurrentTarif = -1;
            for (int i = 0; i < int(fTarifs.size()); ++i)
                if (fTarifs[size_t(i)].tarifnr == fdata.tarifnr.toInt())
                    fcurrentTarif = i;
            LoadImeis([this, imei] {
                // Possible only now that the list has its rows; it precedes the page change so
                // that the calculation started there includes the stored IMEI.
                if (!imei.isNull())
                    SelectImeiOf(imei.toString());
                // The serial numbers are not loaded again: the position's own one is kept.
                LoadAndGotoVertragData(tiVertragsdaten);
                UpdateLayout();
            });
        });
    });
}
