// The article card's panels on the logged-in shell (anna, branch 1, store 1) against the
// reference server: the price calculation and the stock correction. The sample sells 100008 at
// 19 % with a discount, 100007 only at its price, and the phone 100294 under serial-number
// control with three serial numbers.

#include "ShellWorld.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "doors/workshop/WorkshopDoor.h"

#include "app/articlecard/ArticleCardRegistration.h"
#include "app/articlecard/ArtikelBeschaffungFr.h"
#include "app/articlecard/ArtikelBestandKorrekturFr.h"
#include "app/articlecard/ArtikelKalkulationFr.h"
#include "app/articlecard/ArtikelOptionsFr.h"
#include "app/articlecard/PanelRows.h"
#include "doors/articlecard/ArtikelActionTargets.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/article/BestaendeFr.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenRegistry.h"
#include "services/GlobalProperties.h"
#include "services/TempAppFolder.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

// The photo upload's document list, empty: the panel only opens the upload.
class TNoDocuments : public IDocumentView
{
public:
    // The count of 0 and the last index of -1 describe the same empty list. The handlers passed in
    // are dropped, so nothing is ever reported back through them.
    int NewImagesCount() const override { return 0; }
    void GetNewImages(TNewImage) override {}
    void GetItemIconStream(int, TIconStream) override {}
    int GetLastIndex() const override { return -1; }
    void RemoveItem(int) override {}
    void SetOnInitialized(std::function<void()>) override {}
    void SetOnItemAdded(std::function<void()>) override {}
};

// A stand-in for every screen the action panel opens, recording in AreaLog how it was
// initialised.
class TTargetFr : public TAreaFr,
                  public IFrameDetail,
                  public IWebpageScreen,
                  public IVerbundeneArtikelScreen,
                  public IArtikelKarteiScreen,
                  public IBeschaffungKarteiScreen,
                  public ILogistikInfoScreen,
                  public IDocumentViewScreen,
                  public IUploadFotosFrame,
                  public IServicePlatformScreen
{
    Q_OBJECT

public:
    using TAreaFr::Init;
    using TAreaFr::TAreaFr;
    bool FrameIsLoaded() override { return true; }
    // The Init overloads differ only in their argument types. Each writes its arguments as text,
    // and the expected logs further down compare that text literally, so a change of format here
    // has to be made there too.
    void Init(int artnr) override { Log(QStringLiteral("Init(%1)").arg(artnr)); }
    void Init(const QString &address) override { Log("Init(" + address + ")"); }
    void InitHTML(const QString &) override { Log(QStringLiteral("InitHTML")); }
    QString ShownAddress() const override { return QString(); }
    void Init(int artnr, bool nur) override
    {
        // The flag is written as 0 or 1: false for article 100004 gives "Init(100004,0)".
        Log(QStringLiteral("Init(%1,%2)").arg(artnr).arg(nur));
    }
    void Init(int artnr, int tage) override
    {
        Log(QStringLiteral("Init(%1,%2)").arg(artnr).arg(tage));
    }
    void Init(int artnr, TEinkaufsArt art) override
    {
        // The prefix keeps this overload apart in the log: "ea0" is a purchase kind, while a bare
        // 0 would look like the flag or the number of days of the other overloads.
        Log(QStringLiteral("Init(%1,ea%2)").arg(artnr).arg(int(art)));
    }
    void InitWith(const QString &artnr) override { Log("InitWith(" + artnr + ")"); }
    void SetOnNoInfoFound(std::function<void(QObject *)> handler) override
    {
        // Only kept, never called from here. The test for the warehouse information calls it
        // itself to play a screen that found nothing.
        fOnNoInfoFound = std::move(handler);
    }
    void Init(const MemTable &documents) override
    {
        Log(QStringLiteral("Init(%1 Dokumente)").arg(documents.RecordCount()));
    }
    void Init(int nr, TModullTyp typ) override
    {
        Log(QStringLiteral("Init(%1,mt%2)").arg(nr).arg(int(typ)));
    }
    void SetOnSave(std::function<void()>) override {}
    // Hands out a reference to a member, so it is valid only as long as this frame lives.
    IDocumentView &DocumentView() override { return fNoDocuments; }
    void Init(int artnr, const QString &fabrikat) override
    {
        Log(QStringLiteral("Init(%1,%2)").arg(artnr).arg(fabrikat));
    }

    std::function<void(QObject *)> fOnNoInfoFound;

private:
    TNoDocuments fNoDocuments;

    void Log(const QString &text)
    {
        AreaLog().append(QLatin1String(metaObject()->className()) + QLatin1Char('.') + text);
    }
};

#define VELKORA_TARGET(name)                                                                       \
    class name : public TTargetFr                                                                  \
    {                                                                                              \
        Q_OBJECT                                                                                   \
                                                                                                   \
    public:                                                                                        \
        using TTargetFr::TTargetFr;                                                                \
    };
VELKORA_TARGET(TInvoiceFr)
VELKORA_TARGET(TBestellungFr)
// The price check takes its articles through an interface of its own.
class TPreisCheckFr : public TTargetFr, public IPreisCheckScreen
{
    Q_OBJECT

public:
    using TTargetFr::Init;
    using TTargetFr::TTargetFr;
    // The qualified call matters: a plain Init() would find this very override and call itself
    // without end.
    void Init() override { TTargetFr::Init(); }
    void InitArtikel(const QList<int> &artnrs) override { TTargetFr::InitArtikel(artnrs); }
};
VELKORA_TARGET(TVerbundeneArtikelFr)
// The card indexes are the card's own screens, linked into this test; their stand-ins carry
// names of their own so that they do not clash with the real classes.
VELKORA_TARGET(TArtikelKarteiStandIn)
VELKORA_TARGET(TBeschaffungKarteiStandIn)
VELKORA_TARGET(TLogistikInfoFr)
VELKORA_TARGET(TDocumentViewFr)
VELKORA_TARGET(TUploadFotosFr)
VELKORA_TARGET(TServicePlatormFr)
VELKORA_TARGET(TPDFViewerFr)
VELKORA_TARGET(TWebpageFr)

namespace {

using TEdit = TArtikelKalkulationFr::TEdit;

// Has to run after RegisterArticleCardScreens, whose two card indexes it replaces. cleanup runs it
// again after each test, once it has unregistered all the names set here.
void RegisterTargets()
{
    auto &r = TScreenRegistry::Instance();
    r.Register<TInvoiceFr>(kInvoiceScreen);
    r.Register<TBestellungFr>(kBestellungScreen);
    r.Register<TPreisCheckFr>(kPreisCheckScreen);
    r.Register<TVerbundeneArtikelFr>(kVerbundeneArtikelScreen);
    // The card registered the real card indexes; the panel's calls are read off the stand-ins.
    r.Unregister(kArtikelKarteiScreen.ClassName());
    r.Unregister(kBeschaffungKarteiScreen.ClassName());
    // These two classes do not bear the name of the screen they stand for. The log therefore says
    // "TArtikelKarteiStandIn", while cleanup unregisters the screen as "TArtikelKarteiFr".
    r.RegisterStandIn<TArtikelKarteiStandIn>(kArtikelKarteiScreen);
    r.RegisterStandIn<TBeschaffungKarteiStandIn>(kBeschaffungKarteiScreen);
    r.Register<TBestaendeFr>(kBestaendeScreen);
    r.Register<TLogistikInfoFr>(kLogistikInfoScreen);
    r.Register<TDocumentViewFr>(kDocumentViewScreen);
    r.Register<TUploadFotosFr>(kUploadFotosFrame);
    r.Register<TServicePlatormFr>(kServicePlatformScreen);
    r.Register<TPDFViewerFr>(kPDFViewerScreen);
    r.Register<TWebpageFr>(kWebpageScreen);
}

// The rights of the action panel's buttons, in layout order of their buttons.
const QStringList kOptionRights
        = {"ArtikelstammOptionenVertrieb",    "ArtikelstammOptionenBeschaffung",
           "ArtikelstammOptionenBestandKorr", "ArtikelstammOptionenMerkliste",
           "ArtikelstammOptionenVerbArtikel", "ArtikelstammOptionenVirtShelf",
           "ArtikelstammOptionenShoplink",    "ArtikelstammOptionenESLBlink",
           "ArtikelstammOptionenVStatistik",  "ArtikelstammOptionenVKartei",
           "ArtikelstammOptionenBKartei",     "ArtikelstammOptionenFilialinfo",
           "ArtikelstammOptionenPreise",      "ArtikelstammOptionenKalkulation",
           "ArtikelstammOptionenCheck",       "ArtikelstammOptionenESL",
           "ArtikelstammOptionenDatenblatt",  "ArtikelstammOptionenMediaAssets",
           "ArtikelstammOptionenProduktinfo", "ArtikelstammOptionenEtikett",
           "ArtikelstammOptionenLagerBe",     "ArtikelstammOptionenDokumente"};
// Every screen right the panel's targets need, and the warehouse information.
const QStringList kScreenRights
        = {"TInvoiceFr",      "TBestellungFr",         "TPreisCheckFr",
           "TLogistikMenuFr", "TEPOPArtikelMappingFr", "LogistikInformation"};

// Types a value into a box and presses Enter, as a user does.
void Type(QLineEdit *box, const QString &text)
{
    // Real key events are used because setText would not raise the edit signals a user's typing
    // raises. With an empty text the box is only cleared and confirmed, which is how the tests
    // enter "nothing".
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

// One server serves all the tests, while each test gets a new shell that is logged in to it. What
// a test books on the server is not undone here, so stock is checked against a value read at the
// start of the test and not against a fixed number.
class tst_CardPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The tests type and expect numbers such as "12,35", so the German format has to be the
        // default before the first shell is built.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        fserver = std::make_unique<TRefServer>();
        // The order counts: RegisterTargets takes out screens that the card has registered just
        // before it.
        RegisterShellScreens();
        RegisterArticleCardScreens();
        RegisterTargets();
    }
    void init()
    {
        fworld = std::make_unique<ShellWorld>(*fserver);
        // Confidential figures are switched on for each test, so margin rows are there to be
        // checked. A test that wants them hidden switches them off itself.
        fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility),
                                        true);
        fworld->form->resize(400, 720);
        // Cleared once the shell stands, so that requests from building it are not taken for the
        // test's own.
        fserver->ClearLog();
    }
    void cleanup()
    {
        // Injected failures left over from a test that stopped early must not reach the next one,
        // since the server lives on.
        fserver->ClearFaults();
        fworld.reset();
        // A test that took a target away gives every target back.
        for (const char *name :
             {"TInvoiceFr", "TBestellungFr", "TPreisCheckFr", "TVerbundeneArtikelFr",
              "TArtikelKarteiFr", "TBeschaffungKarteiFr", "TBestaendeFr", "TLogistikInfoFr",
              "TDocumentViewFr", "TUploadFotosFr", "TServicePlatormFr", "TPDFViewerFr",
              "TWebpageFr"})
            TScreenRegistry::Instance().Unregister(QString::fromLatin1(name));
        // All thirteen names were unregistered just above, so each is registered once, whether or
        // not the test had removed it.
        RegisterTargets();
    }

    void calculationRecomputesFromTypedValues();
    void calculationSavesTheDiscountedPriceOnce();
    void calculationProposalAndCancel();
    void calculationOfAnArticleWithoutDiscount();
    void correctionComputesQuantitiesAndNeedsAKind();
    void correctionOfSerialNumbersGoingOut();
    void correctionOfSerialNumbersComingIn();
    void correctionWhoseAnswerIsLostIsBookedOnce();
    void panelShowsAButtonOnlyWithItsRight_data();
    void panelShowsAButtonOnlyWithItsRight();
    void panelLeavesOutATargetNoAreaRegisters_data();
    void panelLeavesOutATargetNoAreaRegisters();
    void panelDisablesTheScreenItRunsUnder_data();
    void panelDisablesTheScreenItRunsUnder();
    void panelRowDecidesContractAndShelfButtons();
    void panelOpensScreensAndTellsItsOwner_data();
    void panelOpensScreensAndTellsItsOwner();
    void panelCommandsReachTheServer();
    void panelWarehouseInformationNeedsAVehicle();
    void panelAddsToWatchListsOnceTheServerHas();
    void procurementGroupsOpenAsLastLeft();
    void procurementPriceOfAListWithFollowers();
    void procurementParameters();

private:
    template<class T>
    T *Open(const char *className)
    {
        // The cast gives null when the name opens no frame or one of another class.
        auto *screen = qobject_cast<T *>(fworld->form->OpenFrame(QString::fromLatin1(className)));
        // QVERIFY contains a plain return and cannot stand in a function that returns a value. In
        // the lambda it records the failure and leaves only the lambda, so the function itself
        // still returns.
        [&] {
            QVERIFY(screen);
        }();
        return screen;
    }
    // The defaults of 0 mean that there is no proposal, and the server's price stays. The panel is
    // returned only after its calls have ended, so its row and tables can be read at once.
    TArtikelKalkulationFr *Kalkulation(int artnr, double brutto = 0, double rabatt = 0)
    {
        auto *k = Open<TArtikelKalkulationFr>("TArtikelKalkulationFr");
        k->Init(artnr, brutto, rabatt);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        fworld->Release();
        return k;
    }
    // The calls of a method that the server ran (a call refused for a lost session did not).
    QJsonArray Ran(const QString &method)
    {
        // Entries without "ran" are left out, so the count says how often the server acted and not
        // how often it was asked.
        QJsonArray ran;
        for (const QJsonValue &v : fserver->LogOf(method))
            if (v.toObject()[QStringLiteral("ran")].toBool())
                ran.append(v);
        return ran;
    }
    QString DialogText() { return fworld->form->GetDialog()->Text(); }
    // isHidden() reports the dialog's own state. isVisible() would also be false whenever a parent
    // is not shown.
    bool DialogShown() { return !fworld->form->GetDialog()->isHidden(); }
    void CloseDialog()
    {
        fworld->form->GetDialog()->HideDialog();
        fworld->Release();
    }
    // The stock correction of an article, with its row as the action panel hands it over.
    TArtikelBestandKorrekturFr *Korrektur(int artnr, double bestand, int sernrrequired)
    {
        // The values are appended by position, so their order has to match the order of the
        // fields. The stock given here is what the panel believes; it need not be what the server
        // holds for the article.
        MemTable row(QStringLiteral("vtArtikel"));
        row.AddField(QStringLiteral("artnr"), FieldType::Integer);
        row.AddField(QStringLiteral("ean"), FieldType::String, 20);
        row.AddField(QStringLiteral("fabrikat"), FieldType::String, 40);
        row.AddField(QStringLiteral("artbez"), FieldType::String, 80);
        row.AddField(QStringLiteral("bestand"), FieldType::Float);
        row.AddField(QStringLiteral("sernrrequired"), FieldType::Integer);
        row.Open();
        row.AppendRecord({artnr, QStringLiteral("4006381"), QStringLiteral("Samsung"),
                          QStringLiteral("Smartphone"), bestand, sernrrequired});
        auto *k = Open<TArtikelBestandKorrekturFr>("TArtikelBestandKorrekturFr");
        k->Init(artnr, row);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        fworld->Release();
        // The handler outlives this function, so it writes to a member and not to a local list.
        // Clearing fsaved leaves in it only what this panel saves.
        k->SetOnKorrekturSaved([this](double menge) { fsaved.append(menge); });
        fsaved.clear();
        return k;
    }
    void ChooseKind(TArtikelBestandKorrekturFr *k, int index)
    {
        // QComboBox emits activated only for a choice made by the user. setCurrentIndex alone
        // would not reach a handler of that signal, so it is emitted by hand.
        k->comboArt->setCurrentIndex(index);
        Q_EMIT k->comboArt->activated(index);
    }
    double Stock(int artnr)
    {
        // Asks the server for the stock of branch 1 instead of reading the panel. A check against
        // it therefore shows what was really booked.
        const auto list = TIntegerArray::CreateFrom({artnr});
        return CurrentClientModule2()
                .GetArtikelMethodsDMClient()
                ->ArtikelDataSetFiliale(list.get(), 1)
                ->FieldByName(QStringLiteral("bestand"))
                .AsFloat();
    }

    // The article row as the card hands it to the panel.
    static std::unique_ptr<MemTable> ArtikelRow(int artnr, bool withHandy, bool handy)
    {
        auto row = std::make_unique<MemTable>(QStringLiteral("vtArtikel"));
        row->AddField(QStringLiteral("artnr"), FieldType::Integer);
        row->AddField(QStringLiteral("artbez"), FieldType::String, 80);
        row->AddField(QStringLiteral("fabrikat"), FieldType::String, 40);
        row->AddField(QStringLiteral("brutto"), FieldType::Float);
        // The field can be missing altogether, not just false, so that the panel is also tried
        // with a row that does not know it. The value below has to be added under the same
        // condition, or fields and values no longer match.
        if (withHandy)
            row->AddField(QStringLiteral("ishandy"), FieldType::Boolean);
        row->Open();
        QVariantList values{artnr, QStringLiteral("Smartphone GA 55"), QStringLiteral("Samsung"),
                            449.0};
        if (withHandy)
            values.append(handy);
        row->AppendRecord(values);
        return row;
    }
    // The panel as a screen of its own for an article, with the rights given, and its
    // virtual-shelf check answered.
    TArtikelOptionsFr *Panel(const QStringList &rights, int artnr = 100004, bool handy = false)
    {
        // Granted before the panel opens, because the rights decide which buttons it shows.
        fworld->Grant(rights);
        auto *panel = Open<TArtikelOptionsFr>("TArtikelOptionsFr");
        // The row is a temporary and is gone after this statement. Later actions, such as handing
        // "Samsung" to the service platform, rest on what the panel took over during Init.
        panel->Init(artnr, *ArtikelRow(artnr, true, handy));
        panel->SetOnOptionClicked([](QObject *) { AreaLog().append(QStringLiteral("event")); });
        [&] {
            QVERIFY(fworld->Idle());
        }();
        fworld->Release();
        // Emptied last, so the log begins with the first tap of the test and holds nothing from
        // opening the panel.
        AreaLog().clear();
        return panel;
    }
    static QStringList AllRights() { return kOptionRights + kScreenRights; }
    static QStringList Visible(const TArtikelOptionsFr *panel)
    {
        // The names come in the order of Buttons(), so two results can be compared as whole lists.
        // isHidden() asks for the button's own state, which does not depend on the window being
        // shown.
        QStringList names;
        for (const QToolButton *b : panel->Buttons())
            if (!b->isHidden())
                names.append(b->objectName());
        return names;
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
    QList<double> fsaved;
};

void tst_CardPanels::calculationRecomputesFromTypedValues()
{
    TArtikelKalkulationFr *k = Kalkulation(100008);
    // A reference to the panel's own row, so the checks below read the current values after each
    // entry without fetching it again.
    const TKalkulationRow &row = k->Rules().Row();
    QCOMPARE(row.mwst, 19);
    QVERIFY(row.brutto > 0);
    QCOMPARE(k->Edit(TEdit::Brutto)->text(), TVelkoraFr::MoneyStr(row.brutto));
    QCOMPARE(k->gridRabatt->rowCount(), 100);
    QCOMPARE(k->gridDB->rowCount(), 100);

    // Typed in the user's number format.
    Type(k->Edit(TEdit::Brutto), QStringLiteral("12,35"));
    QCOMPARE(row.brutto, 12.35);
    QCOMPARE(k->Edit(TEdit::Brutto)->text(), TVelkoraFr::MoneyStr(12.35));
    k->BasisButton(TEKBasis::Custom)->setChecked(false);
    // Typing an own purchase price also makes it the basis. The figures after it rest on that: 119
    // gross is 100 net, and only against the typed 100 does this give a margin of 0 %.
    Type(k->Edit(TEdit::CustomEK), QStringLiteral("100"));
    QVERIFY(k->BasisButton(TEKBasis::Custom)->isChecked());
    Type(k->Edit(TEdit::Brutto), QStringLiteral("119"));
    QCOMPARE(row.netto, 100.0);
    QCOMPARE(row.db, 0.0);
    // 100 / (1 - 0.20) = 125 net, times 1.19 = 148.75 gross.
    Type(k->Edit(TEdit::DB), QStringLiteral("20"));
    QCOMPARE(row.brutto, 148.75);
    QCOMPARE(row.netto, 125.0);
    // The margin table follows the basis in place.
    QCOMPARE(k->gridDB->item(20, 0)->text(), TVelkoraFr::MoneyStr(148.75));

    // Refused entries keep every field and say which field was wrong.
    const struct
    {
        TEdit box;
        const char *text;
        const char *message;
    } refusals[] = {
            {TEdit::DB, "100", "DB ist falsch, bitte neu eingeben!"},
            {TEdit::Rabatt, "100", "Rabatt ist falsch, bitte neu eingeben!"},
            {TEdit::Netto, "0", "Preis ist falsch, bitte neu eingeben!"},
            {TEdit::Brutto, "zwoelf", "Preis ist falsch, bitte neu eingeben!"},
    };
    // The entries build on each other: each refusal has to leave 148.75, 20 % and no discount for
    // the next one. Closing the dialog in between keeps an old message from being read as the new
    // one.
    for (const auto &r : refusals) {
        Type(k->Edit(r.box), QString::fromUtf8(r.text));
        QCOMPARE(DialogText(), QString::fromUtf8(r.message));
        QCOMPARE(row.brutto, 148.75);
        QCOMPARE(row.db, 20.0);
        QCOMPARE(row.rabatt, 0.0);
        CloseDialog();
    }

    // A tap in the discount table's "rabatt" column takes the discount only.
    k->TableCellClicked(true, 10, 0);
    // Row 10 of the table stands for 10 %. The gross price beside it in that row is not taken
    // over, so 148.75 stays. The tap also leads back to the calculation tab.
    QCOMPARE(row.rabatt, 10.0);
    QCOMPARE(row.brutto, 148.75);
    QCOMPARE(k->tabs->currentWidget(), k->tiKalkul);

    // Without the switch for confidential figures the margin rows go.
    k->ToggleSecrets(false);
    QVERIFY(k->List()->Row(QStringLiteral("DB"))->isHidden());
    QVERIFY(k->List()->Row(QStringLiteral("EK-Preis Grundlage"))->isHidden());
    QVERIFY(!k->List()->Row(QStringLiteral("VK-Brutto"))->isHidden());
    fworld->Grab(QStringLiteral("kalkulation"));
}

void tst_CardPanels::calculationSavesTheDiscountedPriceOnce()
{
    TArtikelKalkulationFr *k = Kalkulation(100018);
    // Collects each pair of gross price and discount handed to the owner, so the tests can count
    // the reports as well as compare them.
    QList<QVariantList> selected;
    k->SetOnBruttoSelected([&](const QVariant &b, const QVariant &r) { selected.append({b, r}); });
    k->SetShouldSaveToServer(true);
    // The caption follows the mode: with saving switched on the button says so, otherwise it
    // offers to take the values over.
    QCOMPARE(k->btnApply->text(), QStringLiteral("Speichern"));
    Type(k->Edit(TEdit::Brutto), QStringLiteral("200"));
    Type(k->Edit(TEdit::Rabatt), QStringLiteral("10"));

    // A failed save fires nothing and keeps the screen.
    fserver->AddFault(QJsonObject{{"class", "TArtikelMethodsDM"},
                                  {"method", "UpdateDefaultPreis"},
                                  {"status", 500},
                                  {"times", 1}});
    k->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QVERIFY(selected.isEmpty());
    // The button has to come back after a failure, or the user could not try again.
    QVERIFY(k->btnApply->isEnabled());
    CloseDialog();

    // A double tap saves once: the discounted price as the default price.
    fserver->ClearLog();
    // Both clicks come before the event loop runs, so no answer can arrive between them. The
    // second has to be stopped by the panel's own state.
    k->btnApply->click();
    k->btnApply->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    const QJsonArray log = Ran(QStringLiteral("UpdateDefaultPreis"));
    QCOMPARE(log.size(), 1);
    const QJsonArray params = TRefServer::Params(log.first());
    QCOMPARE(params.at(0).toInt(), 100018);
    // The server gets the price after discount, 200 * 0.9 = 180. The owner gets 200 and 10 as two
    // values, as the next check shows.
    QCOMPARE(params.at(1).toDouble(), 180.0);
    QCOMPARE(selected, (QList<QVariantList>{{200.0, 10.0}}));
}

void tst_CardPanels::calculationProposalAndCancel()
{
    // Without a proposal the server's price stays; a proposal overrides it with its discount.
    TArtikelKalkulationFr *plain = Kalkulation(100028, 0, 0);
    const double serverPrice = plain->Rules().Row().brutto;
    // Makes sure that 250 differs from the server's price. Otherwise the check of the proposal
    // below could pass without the proposal having any effect.
    QVERIFY(serverPrice != 250);
    QCOMPARE(plain->Rules().Row().rabatt, 0.0);
    TArtikelKalkulationFr *k = Kalkulation(100028, 250, 10);
    QCOMPARE(k->Rules().Row().brutto, 250.0);
    QCOMPARE(k->Rules().Row().rabatt, 10.0);
    QCOMPARE(k->btnApply->text(), QStringLiteral("Übernehmen"));

    QList<QVariantList> selected;
    k->SetOnBruttoSelected([&](const QVariant &b, const QVariant &r) { selected.append({b, r}); });
    k->btnCancel->click();
    QCOMPARE(selected.size(), 1);
    // Cancelling is reported too, with two null values. An owner has to test for null before it
    // takes the pair as a price and a discount.
    QVERIFY(selected[0][0].isNull() && selected[0][1].isNull());
    // Without saving, taking over hands the values back at once and sends nothing.
    k->btnApply->click();
    QCOMPARE(selected.size(), 2);
    // The second entry in the list, because the cancel before it has already reported once. Gross
    // price and discount come back unchanged, not multiplied.
    QCOMPARE(selected[1], (QVariantList{250.0, 10.0}));
    QVERIFY(fserver->LogOf(QStringLiteral("UpdateDefaultPreis")).isEmpty());
}

void tst_CardPanels::calculationOfAnArticleWithoutDiscount()
{
    TArtikelKalkulationFr *k = Kalkulation(100007);
    QCOMPARE(DialogText(), QStringLiteral("Dieser Artikel ist nicht rabattfähig!"));
    // The panel still opens for such an article, but there is nothing to type: the price and the
    // own basis are locked, and the second and third tabs are gone.
    QVERIFY(!k->Edit(TEdit::Brutto)->isEnabled());
    QVERIFY(!k->Edit(TEdit::CustomEK)->isEnabled());
    QVERIFY(!k->tabs->isTabVisible(1));
    QVERIFY(!k->tabs->isTabVisible(2));
}

void tst_CardPanels::correctionComputesQuantitiesAndNeedsAKind()
{
    TArtikelBestandKorrekturFr *k = Korrektur(100004, 5, 0);
    QCOMPARE(k->comboArt->count(), 4);
    Type(k->editKorrBestand, QStringLiteral("3"));
    // The two boxes are tied by the stock of 5 passed in: 3 counted means a change of 3 - 5 = -2.
    QCOMPARE(k->Data().korrmenge, -2.0);
    QCOMPARE(k->editKorrMenge->text(), QStringLiteral("-2"));
    // An empty box counts as 0 and shows its prompt.
    Type(k->editKorrMenge, QString());
    // A change of 0 also takes the corrected stock back from 3 to 5.
    QCOMPARE(k->Data().korrmenge, 0.0);
    QCOMPARE(k->Data().korrbestand, 5.0);
    QCOMPARE(k->editKorrMenge->text(), QString());
    QCOMPARE(k->editKorrMenge->placeholderText(), QStringLiteral("0"));
    Type(k->editKorrMenge, QStringLiteral("x"));
    QCOMPARE(DialogText(), QStringLiteral("Eingegebener Wert ist nicht gültig."));
    CloseDialog();

    // No kind: the message; a change of 0 is not sent.
    Type(k->editKorrMenge, QStringLiteral("2,5"));
    // No kind is preselected, so the first attempt has to end in the message and not in a booking.
    k->btnSpeichern->click();
    QCOMPARE(DialogText(), QStringLiteral("Keine Bestandskorrekturart gewählt!"));
    CloseDialog();
    ChooseKind(k, 0);
    Type(k->editKorrMenge, QStringLiteral("0"));
    k->btnSpeichern->click();
    // Waits although no call is expected: only then does the empty log show that none was sent
    // late.
    QVERIFY(fworld->Idle());
    QVERIFY(!DialogShown());
    QVERIFY(fserver->LogOf(QStringLiteral("SaveBestandKorrektur")).isEmpty());

    // Read from the server, because the 5 given to the panel is only the test's assumption. The
    // check at the end is on the difference of 2.5.
    const double before = Stock(100004);
    // Fractions are allowed here, as the article is not under serial-number control.
    Type(k->editKorrMenge, QStringLiteral("2,5"));
    k->editGrund->setText(QStringLiteral("Zählfehler"));
    k->btnSpeichern->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(fsaved, QList<double>{2.5});
    const QJsonArray params = fserver->LogOf(QStringLiteral("SaveBestandKorrektur"))
                                      .first()
                                      .toObject()[QStringLiteral("params")]
                                      .toArray();
    QCOMPARE(params.at(1).toInt(), 1);
    QCOMPARE(params.at(4).toString(), QStringLiteral("Zählfehler"));
    QCOMPARE(Stock(100004), before + 2.5);
}

void tst_CardPanels::correctionOfSerialNumbersGoingOut()
{
    const double before = Stock(100294);
    TArtikelBestandKorrekturFr *k = Korrektur(100294, 3, 2);
    ChooseKind(k, 1);
    // Serial numbers are pieces.
    Type(k->editKorrMenge, QStringLiteral("-1,5"));
    // Refused before any selection opens, because one and a half pieces cannot be matched with
    // serial numbers.
    k->btnSpeichern->click();
    QCOMPARE(DialogText(), QStringLiteral("Anzahl der Seriennummer ist falsch!"));
    CloseDialog();

    // From 3 to 1 is a change of -2, so exactly two serial numbers have to be chosen below.
    Type(k->editKorrBestand, QStringLiteral("1"));
    k->btnSpeichern->click();
    // The selection does not open within the click, so the test waits up to ten seconds until it
    // is there.
    QVERIFY(QTest::qWaitFor([&] { return k->SerNrSelector() != nullptr; }, 10000));
    TCustomSelFr *selector = k->SerNrSelector();
    QCOMPARE(selector->ItemsCount(), 3);
    fworld->Grab(QStringLiteral("bestandkorrektur-seriennummern"));
    // One or three chosen numbers are refused and nothing is sent.
    for (const QList<int> &choice : {QList<int>{0}, QList<int>{0, 1, 2}}) {
        // Each round starts with nothing checked, so that only the numbers of this choice count.
        selector->MakeNoneChecked();
        selector->SetSelectedIndexes(choice);
        k->SerNrSelected();
        QCOMPARE(DialogText(), QStringLiteral("Anzahl der Seriennummer ist falsch!"));
        CloseDialog();
        // The selection survives a refusal, so the user can correct the choice instead of starting
        // over.
        QVERIFY(k->SerNrSelector());
    }
    QVERIFY(fserver->LogOf(QStringLiteral("SaveBestandKorrektur")).isEmpty());
    selector->MakeNoneChecked();
    selector->SetSelectedIndexes({0, 2});
    k->SerNrSelected();
    QVERIFY(fworld->Idle());
    QCOMPARE(k->SerNrList().size(), 2); // before the release frees the screen
    fworld->Release();
    // Goods going out are reported to the owner as a negative quantity.
    QCOMPARE(fsaved, QList<double>{-2});
    QCOMPARE(Stock(100294), before - 2);
}

void tst_CardPanels::correctionOfSerialNumbersComingIn()
{
    TArtikelBestandKorrekturFr *k = Korrektur(100294, 1, 2);
    ChooseKind(k, 0);
    Type(k->editKorrMenge, QStringLiteral("3"));
    k->btnSpeichern->click();
    // One popup for each piece that comes in, so the change of 3 asks three times.
    for (int i = 0; i < 3; ++i) {
        TPopupEditF *popup = TPopupEditF::Current();
        QVERIFY(popup);
        QCOMPARE(popup->lblTitle->text(), QStringLiteral("Seriennummer"));
        // Checked before each entry: the booking has to wait for the last number, or the stock
        // would grow without all its serial numbers.
        QVERIFY(fserver->LogOf(QStringLiteral("SaveBestandKorrektur")).isEmpty());
        popup->Edit1->setText(QStringLiteral("35824005900000%1").arg(i));
        popup->ApplyClick();
        // Carries out pending deletions at once without running the event loop, so that the popup
        // just closed is gone before the next round asks for the current one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(fsaved, QList<double>{3});
    const QJsonArray params = fserver->LogOf(QStringLiteral("SaveBestandKorrektur"))
                                      .first()
                                      .toObject()[QStringLiteral("params")]
                                      .toArray();
    // The number typed last, made of the fixed digits and the counter 2, so the booking went out
    // after the third popup.
    QVERIFY(params.at(5).toString().contains(QStringLiteral("358240059000002")));

    // Leaving the popup without a value ends the collection without saving.
    fserver->ClearLog();
    TArtikelBestandKorrekturFr *again = Korrektur(100294, 4, 2);
    ChooseKind(again, 0);
    Type(again->editKorrMenge, QStringLiteral("2"));
    again->btnSpeichern->click();
    // Cancelled at the first of two numbers. What is already entered must not be booked in part.
    TPopupEditF::Current()->CancelClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(fworld->Idle());
    QVERIFY(fserver->LogOf(QStringLiteral("SaveBestandKorrektur")).isEmpty());
}

void tst_CardPanels::correctionWhoseAnswerIsLostIsBookedOnce()
{
    const double before = Stock(100014);
    TArtikelBestandKorrekturFr *k = Korrektur(100014, before, 0);
    ChooseKind(k, 0);
    Type(k->editKorrMenge, QStringLiteral("1"));
    // The server runs the call and then closes the connection instead of answering. The client
    // cannot tell this from a call that never arrived.
    fserver->AddFault(QJsonObject{{"class", "TArtikelMethodsDM"},
                                  {"method", "SaveBestandKorrektur"},
                                  {"close", "after"},
                                  {"times", 1}});
    k->btnSpeichern->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    // The call must not be repeated on its own: a second run would book the piece twice.
    QCOMPARE(Ran(QStringLiteral("SaveBestandKorrektur")).size(), 1);
    // The owner is not told of a saving, because the panel does not know that there was one. The
    // message has to say that the outcome is unknown, although the stock on the server has risen
    // by 1.
    QVERIFY(fsaved.isEmpty());
    QVERIFY(DialogText().contains(QStringLiteral("unbekannt"), Qt::CaseInsensitive));
    QCOMPARE(Stock(100014), before + 1);
    QVERIFY(k->btnSpeichern->isEnabled());
}

void tst_CardPanels::panelShowsAButtonOnlyWithItsRight_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("button");
    // Runs parallel to kOptionRights: entry i here is the button of right i there. Both lists have
    // 22 entries, and an entry added to only one of them shifts all the pairs after it.
    static const char *const buttons[]
            = {"btnAdd2Beleg", "btnAdd2Bestellung", "btnBestandKorrektur",
               "btnMerkListe", "btnVerbArt",        "btnWebshopArtikel",
               "btnWebshop",   "btnBlink",          "btnMonatVKMenge",
               "btnVM",        "btnBestellt",       "btnBestand",
               "btnPreis",     "btnKalkulation",    "btnPreisCheck",
               "btnESL",       "btnDatenblatt",     "btnMedia",
               "btnHTML",      "btnPrintEtikett",   "btnLagerBestand",
               "btnEingebDoku"};
    for (int i = 0; i < kOptionRights.size(); ++i)
        QTest::newRow(buttons[i]) << kOptionRights[i] << QString::fromLatin1(buttons[i]);
}

void tst_CardPanels::panelShowsAButtonOnlyWithItsRight()
{
    QFETCH(QString, right);
    QFETCH(QString, button);
    // All rights but one, so that a missing button can be put down to this right alone.
    QStringList rights = AllRights();
    rights.removeAll(right);
    const QStringList visible = Visible(Panel(rights));
    QVERIFY(!visible.contains(button));
    // Every other button with a right and a screen in this program stays.
    QStringList expected = Visible(Panel(AllRights()));
    // The 22 buttons of the table above and three that are not in it: btnVirtualShelf,
    // btnUploadDoku and btnServicePlatform.
    QCOMPARE(expected.size(), 25); // all but "mit Vertrag"
    expected.removeAll(button);
    // Compared as whole lists, so the test also fails if the missing right takes another button
    // with it or changes the order.
    QCOMPARE(visible, expected);
}

void tst_CardPanels::panelLeavesOutATargetNoAreaRegisters_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("button");
    QTest::newRow("price check") << "TPreisCheckFr"
                                 << "btnPreisCheck";
    QTest::newRow("document hub") << "TInvoiceFr"
                                  << "btnAdd2Beleg";
    QTest::newRow("purchase order") << "TBestellungFr"
                                    << "btnAdd2Bestellung";
    QTest::newRow("linked articles") << "TVerbundeneArtikelFr"
                                     << "btnVerbArt";
    QTest::newRow("documents") << "TDocumentViewFr"
                               << "btnEingebDoku";
}

// A button whose screen no area registers is left out, and reached past its hiding it opens
// nothing and shows no error.
void tst_CardPanels::panelLeavesOutATargetNoAreaRegisters()
{
    QFETCH(QString, target);
    QFETCH(QString, button);
    // Has to happen before the panel is opened, which then finds the screen missing. cleanup
    // registers it again for the tests that follow.
    TScreenRegistry::Instance().Unregister(target);
    TArtikelOptionsFr *panel = Panel(AllRights());
    QToolButton *entry = panel->Button(button);
    QVERIFY(entry->isHidden());
    QVERIFY(ScreenEntries::ShownEntriesLeadingNowhere(panel).isEmpty());
    TServicesFr *shown = fworld->form->CurrentFrame();
    // click() works on a hidden button as long as it is enabled, so this reaches the handler
    // behind a button no user could tap.
    entry->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->form->CurrentFrame(), shown);
    // Not even the option event may be logged, since the owner would take it for an action that
    // was carried out.
    QCOMPARE(AreaLog(), QStringList());
    QVERIFY(!fworld->form->GetDialog()->isVisible());
}

void tst_CardPanels::panelDisablesTheScreenItRunsUnder_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("button");
    QTest::newRow("price check") << "TPreisCheckFr"
                                 << "btnPreisCheck";
    QTest::newRow("document hub") << "TInvoiceFr"
                                  << "btnAdd2Beleg";
    QTest::newRow("purchase order") << "TBestellungFr"
                                    << "btnAdd2Bestellung";
}

void tst_CardPanels::panelDisablesTheScreenItRunsUnder()
{
    QFETCH(QString, root);
    QFETCH(QString, button);
    fworld->Grant(AllRights());
    QVERIFY(fworld->OpenMainFrame());
    QVERIFY(fworld->Idle());
    // The panel is opened on top of this root. The button that leads to the same screen has to be
    // disabled, as the user is already working in it.
    QVERIFY(fworld->form->OpenRootFrame(root));
    TArtikelOptionsFr *panel = Panel(AllRights());
    for (const char *b : {"btnPreisCheck", "btnAdd2Beleg", "btnAdd2Bestellung", "btnLagerBestand"})
        QCOMPARE(panel->Button(b)->isEnabled(), b != button);
    // The screen right alone does not open a button whose screen it is not.
    QStringList rights = AllRights();
    rights.removeAll(root);
    QVERIFY(!Panel(rights)->Button(button)->isEnabled());
    // The warehouse information needs its named right beside the logistics screen.
    rights = AllRights();
    // Only this one right is taken away; the right for the logistics menu stays, so it alone
    // cannot be enough.
    rights.removeAll("LogistikInformation");
    QVERIFY(!Panel(rights)->Button("btnLagerBestand")->isEnabled());
}

void tst_CardPanels::panelRowDecidesContractAndShelfButtons()
{
    fworld->Grant(AllRights());
    auto *panel = Open<TArtikelOptionsFr>("TArtikelOptionsFr");
    // Opened without Panel(), which would wait for the answer of the shelf check and miss this
    // first state.
    QVERIFY(!panel->Button("btnVirtualShelf")->isHidden()); // until the check answers
    const struct
    {
        bool withField;
        bool handy;
        bool shown;
    } rows[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    for (const auto &r : rows) {
        // The same panel is set up again and again, so each Init has to decide anew and must not
        // keep the button's state from the row before. A row without the field counts like one
        // with false.
        panel->Init(100294, *ArtikelRow(100294, r.withField, r.handy));
        QCOMPARE(!panel->Button("btnMitVertrag")->isHidden(), r.shown);
    }
    QVERIFY(fworld->Idle());
    QVERIFY(!panel->Button("btnVirtualShelf")->isHidden());
    // An article on no virtual shelf: the empty answer hides the button.
    panel->Init(42, *ArtikelRow(42, false, false));
    QVERIFY(fworld->Idle());
    QVERIFY(panel->Button("btnVirtualShelf")->isHidden());

    AreaLog().clear();
    panel->Init(100294, *ArtikelRow(100294, true, true));
    panel->Button("btnMitVertrag")->click();
    // The log has no "event" here, because only Panel() sets the handler that writes it, and this
    // panel was opened without it.
    QCOMPARE(AreaLog(), QStringList{"TInvoiceFr.InitFrom(100294,Auftrag)"});
}

void tst_CardPanels::panelOpensScreensAndTellsItsOwner_data()
{
    // What the log holds right after the tap and once the calls are done; "event" is the
    // panel's option event.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("atTap");
    QTest::addColumn<QStringList>("atEnd");
    // An empty atEnd means that the log must still equal atTap once the calls are done. An action
    // that logs only after an answer has an empty atTap and its entries in atEnd.
    const auto row = [](const char *button, QStringList atTap, QStringList atEnd) {
        QTest::newRow(button) << QString::fromLatin1(button) << atTap << atEnd;
    };
    row("btnAdd2Bestellung", {"event", "TBestellungFr.Init([1 Artikel])"}, {});
    // The hub gets a list with one article, not a bare number, hence the entry in brackets.
    row("btnAdd2Beleg", {"event", "TInvoiceFr.InitArtikelHub([1 Artikel])"}, {});
    row("btnVerbArt", {"event", "TVerbundeneArtikelFr.Init(100004,0)"}, {});
    // The real monthly sales screen: its loading tells nothing here.
    row("btnMonatVKMenge", {"event"}, {});
    // The 90 is a number of days, passed through the overload for two whole numbers.
    row("btnVM", {"event", "TArtikelKarteiStandIn.Init(100004,90)"}, {});
    row("btnBestellt", {"event", "TBeschaffungKarteiStandIn.Init(100004,ea0)"}, {});
    row("btnBestand", {"event", "TBestaendeFr"}, {}); // the real branch stock list
    row("btnPreisCheck", {"event", "TPreisCheckFr.Init([1 Artikel])"}, {});
    row("btnESL", {"event", "TEPOPArtikelMappingFr"}, {}); // the real label pairing
    // The option event waits for the server's answer ...
    row("btnHTML", {}, {"event", "TWebpageFr.InitHTML"});
    row("btnMedia", {},
        {"event", "TPDFViewerFr.Init(https://medien.velkora.example/filiale1/100004.pdf)"});
    row("btnDatenblatt", {}, {"event", "TPDFViewerFr.Init()"});
    // ... but comes before the documents are asked for.
    row("btnEingebDoku", {"event"}, {"event", "TDocumentViewFr.Init(2 Dokumente)"});
    // These never tell the owner.
    row("btnUploadDoku", {"TUploadFotosFr.Init(100004,mt0)"}, {});
    // The make comes from the article row given to the panel, not from the server.
    row("btnServicePlatform", {"TServicePlatormFr.Init(100004,Samsung)"}, {});
    row("btnVirtualShelf", {"TVirtualShelfFr"}, {}); // the real virtual shelf
    // This one and the label print open nothing and log nothing, so the table can only show their
    // silence. That they reach the server is checked in panelCommandsReachTheServer.
    row("btnBlink", {}, {});
    row("btnPrintEtikett", {}, {});
}

void tst_CardPanels::panelOpensScreensAndTellsItsOwner()
{
    QFETCH(QString, button);
    QFETCH(QStringList, atTap);
    QFETCH(QStringList, atEnd);
    TArtikelOptionsFr *panel = Panel(AllRights());
    QVERIFY(!panel->Button(button)->isHidden());
    // The handler runs inside click(), so the log can be compared right after it, before any
    // answer has come in.
    panel->Button(button)->click();
    // The card's own screens log nothing; the screen on top shows that the right one opened.
    static const QStringList realScreens{"TBestaendeFr", "TEPOPArtikelMappingFr",
                                         "TVirtualShelfFr"};
    // For these screens the expected list ends with a bare class name, which the test adds itself
    // from the frame on top. Tapping btnBestand logs only "event"; with "TBestaendeFr" added, the
    // list matches if that screen really opened.
    if (std::any_of(realScreens.begin(), realScreens.end(),
                    [&](const QString &name) { return atTap.contains(name); }))
        AreaLog().append(fworld->form->CurrentFrame()->metaObject()->className());
    QCOMPARE(AreaLog(), atTap);
    QVERIFY(fworld->Idle());
    fworld->Release();
    // Nothing more happens when the calls come back for actions that do not wait for them.
    QCOMPARE(AreaLog(), atEnd.isEmpty() ? atTap : atEnd);
}

void tst_CardPanels::panelCommandsReachTheServer()
{
    TArtikelOptionsFr *panel = Panel(AllRights());
    panel->Button("btnBlink")->click();
    panel->Button("btnPrintEtikett")->click();
    QVERIFY(fworld->Idle());
    // If the command had not run, first() would give an undefined value, its parameters would be
    // an empty array, and the comparison would fail.
    QCOMPARE(Ran("EPOP_BlinkArtNr").first().toObject()["params"].toArray(),
             (QJsonArray{100004, 6, ""}));
    QCOMPARE(Ran("PrintArtikelEtikett").first().toObject()["params"].toArray(),
             (QJsonArray{100004, 1, 0}));

    // Branch 1 has no media asset for the goods groups above 5: a message, nothing opens.
    TArtikelOptionsFr *other = Panel(AllRights(), 100009);
    other->Button("btnMedia")->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    QCOMPARE(DialogText(), QStringLiteral("Asset für aktuelle Filiale nicht definiert."));
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
    // Without an asset the owner is not told either, unlike the case of 100004, where the event
    // comes together with the viewer.
    QVERIFY(AreaLog().isEmpty());
    fworld->Grab(QStringLiteral("optionen"));
}

void tst_CardPanels::panelWarehouseInformationNeedsAVehicle()
{
    TArtikelOptionsFr *panel = Panel(AllRights());
    // The right is there, so the button is enabled; the vehicle is asked for only at the tap.
    panel->Button("btnLagerBestand")->click();
    QCOMPARE(DialogText(), QStringLiteral("Es ist kein Fahrzeug angemeldet."));
    QVERIFY(AreaLog().isEmpty());
    CloseDialog();

    WarehouseVehicle::SetIsLoggedInQuery([] { return true; });
    panel->Button("btnLagerBestand")->click();
    // The query is shared by the whole process, so it is taken back at once. That does no harm
    // here, because the tap has already asked it, and later tests again find no vehicle.
    WarehouseVehicle::SetIsLoggedInQuery({});
    QCOMPARE(AreaLog(), (QStringList{"event", "TLogistikInfoFr.InitWith(100004)"}));
    auto *info = qobject_cast<TLogistikInfoFr *>(fworld->form->CurrentFrame());
    QVERIFY(info && info->fOnNoInfoFound);
    // Plays the screen reporting that it found nothing, with itself as the sender. The panel then
    // has to close that screen and show the message over its own frame.
    info->fOnNoInfoFound(info);
    fworld->Release();
    QCOMPARE(fworld->form->CurrentFrame(), panel);
    QCOMPARE(DialogText(), QStringLiteral("Artikel ist auf keinem Lagerplatz eingelagert."));
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
}

void tst_CardPanels::panelAddsToWatchListsOnceTheServerHas()
{
    // Declared before the settings and therefore destroyed after them, so the temporary folder is
    // there for as long as they live.
    TempAppFolder folder;
    TArtikelSettingsDM settings;
    const int known = CurrentClientModule2().GetArtikelMethodsDMClient()->CreateMerkliste("Messe");
    // This list exists on the server only; just the first one is entered in the device's settings
    // below.
    const int unknown = CurrentClientModule2().GetArtikelMethodsDMClient()->CreateMerkliste("Neu");
    settings.MerkListen.AddListe(known, QStringLiteral("Messe"), false);
    TArtikelOptionsFr *panel = Panel(AllRights(), 100294);
    // Counts the entries on the server, so that the device's copy and the server's list can be
    // checked apart.
    const auto serverRows = [&](int nr) {
        return CurrentClientModule2()
                .GetArtikelMethodsDMClient()
                ->MerklisteArtikel(nr)
                ->RecordCount();
    };

    // A failed call leaves the device's list as it was.
    fserver->AddFault(QJsonObject{{"class", "TArtikelMethodsDM"},
                                  {"method", "AddMultiArtikelToMerkliste"},
                                  {"status", 500},
                                  {"times", 1}});
    panel->MerkListeSelected(known);
    QVERIFY(settings.MerkListen.Listen[0].ArtikelList.empty()); // not before the answer
    QVERIFY(fworld->Idle());
    fworld->Release();
    QVERIFY(settings.MerkListen.Listen[0].ArtikelList.empty());
    CloseDialog();

    panel->MerkListeSelected(known);
    QVERIFY(fworld->Idle());
    // Exactly one entry after two attempts: the failed one has left nothing behind.
    QCOMPARE(int(settings.MerkListen.Listen[0].ArtikelList.size()), 1);
    // A reference into the list, valid only until the list changes. It is therefore read before
    // the next selection.
    const TMerkListArtikel &entry = settings.MerkListen.Listen[0].ArtikelList[0];
    QCOMPARE(entry.ArtNr, 100294);
    // The price is kept as formatted text, made from the 449 of the row given to the panel.
    QCOMPARE(entry.Brutto, TVelkoraFr::MoneyStr(449));
    QCOMPARE(entry.Fabrikat, QStringLiteral("Samsung"));
    QCOMPARE(serverRows(known), 1);

    // A list the device does not know is still filled on the server, one piece.
    panel->MerkListeSelected(unknown);
    QVERIFY(fworld->Idle());
    const QString sent
            = Ran("AddMultiArtikelToMerkliste").last().toObject()["params"].toArray()[1].toString();
    QVERIFY(sent.contains("\"ArtNr\":100294") && sent.contains("\"Menge\":1"));
    QCOMPARE(serverRows(unknown), 1);
    // Filling the unknown list on the server must not create it on the device.
    QCOMPARE(int(settings.MerkListen.Listen.size()), 1);
}

namespace {
// The procurement panel as the card embeds it, loaded for an article.
TArtikelBeschaffungFr *Beschaffung(ShellWorld &world, int artnr)
{
    // Stands outside the test class, so it takes the shell as an argument. It returns once the
    // panel's calls have ended, when its rows can be read.
    auto *frame
            = qobject_cast<TArtikelBeschaffungFr *>(world.form->OpenFrame("TArtikelBeschaffungFr"));
    frame->Init(artnr);
    [&] {
        QVERIFY(world.Idle());
    }();
    world.Release();
    return frame;
}
// The open editor popup: its prompt, and applying a value.
QString Prompt()
{
    // Gives a null string when no popup is open, so a test that expects a prompt fails in the
    // comparison instead of reading through a null pointer.
    return TPopupEditF::Current() ? TPopupEditF::Current()->Edit1->placeholderText() : QString();
}
void Apply(const QString &text)
{
    // Needs an open popup, so a row has to be tapped first. The pending deletion is carried out at
    // the end, so that a later look at the current popup does not find the one just applied.
    TPopupEditF::Current()->Edit1->setText(text);
    TPopupEditF::Current()->ApplyClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

void tst_CardPanels::procurementGroupsOpenAsLastLeft()
{
    TempAppFolder folder;
    TArtikelSettingsDM settings;
    TArtikelBeschaffungFr *b = Beschaffung(*fworld, 100004);
    // First use: the price details and the purchase groups are closed.
    for (int tag = 0; tag < 10; ++tag)
        QCOMPARE(TArtikelBeschaffungFr::Shown(b->Header(tag)), tag != 1 && tag != 3 && tag != 4);
    // A row is shown only while its group is open: group 1 starts closed, groups 5 and 7 start
    // open.
    QVERIFY(!TArtikelBeschaffungFr::Shown(b->Row(1, "Brutto (norm)")));
    QVERIFY(TArtikelBeschaffungFr::Shown(b->Row(5, "Bestand")));
    QVERIFY(TArtikelBeschaffungFr::Shown(b->Row(7, "L-EK")));
    QCOMPARE(b->Row(2, "Lieferant")->Text(), QStringLiteral("Euronics Einkauf"));
    QVERIFY(b->Row(6, "Rang")->Text().contains('/'));
    QVERIFY(b->Row(5, "Lagerbestandsalter")->Text().endsWith(" Tage"));
    QCOMPARE(b->PreisCombo()->count(), 5); // every price list of the sample
    QCOMPARE(b->Row(0, "Brutto (aktuell)")->Text(), TVelkoraFr::MoneyStr(b->Preise()[0].bruttoval));
    QCOMPARE(b->Row(8, "Logistik-EAN")->Text(), QString());

    b->RowTapped(b->Row(0, "Mehr..."));
    // The tapped row changes its own caption, so from here on it can only be found as
    // "Weniger...".
    QCOMPARE(b->Row(0, "Weniger...")->Caption()->text(), QStringLiteral("Weniger..."));
    QVERIFY(TArtikelBeschaffungFr::Shown(b->Row(1, "Brutto (norm)")));
    b->RowTapped(b->Header(7)); // a header closes its group
    QVERIFY(!TArtikelBeschaffungFr::Shown(b->Row(7, "L-EK")));

    // A new panel (a restart keeps the store's list) opens as left, for another article.
    fworld->form->CloseFree();
    fworld->Release();
    // Set before the panel is opened again, so that it starts with the figures hidden and not
    // merely toggled.
    fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility), false);
    TArtikelBeschaffungFr *again = Beschaffung(*fworld, 100294);
    // Open because of the tap on "Mehr..." above, although this is another article: the state
    // belongs to the device and not to the article. Group 7 stays closed for the same reason.
    QVERIFY(TArtikelBeschaffungFr::Shown(again->Row(1, "Steuer")));
    QVERIFY(!TArtikelBeschaffungFr::Shown(again->Row(7, "L-Zugang")));
    QVERIFY(!TArtikelBeschaffungFr::Shown(again->Header(3)));
    QCOMPARE(again->Row(2, "Lieferant")->Text(), QStringLiteral("Elektro-Großhandel Nord"));
    // Without the switch for confidential figures their rows stay closed in open groups.
    QVERIFY(TArtikelBeschaffungFr::Shown(again->Row(0, "Brutto (aktuell)")));
    // Group 0 is open, so only the switch for confidential figures can be hiding this row.
    QVERIFY(!TArtikelBeschaffungFr::Shown(again->Row(0, "DB (aktuell)")));
    QVERIFY(!TArtikelBeschaffungFr::Shown(again->Row(1, "Rohertrag (norm)")));
    again->ToggleSecrets(true);
    QVERIFY(TArtikelBeschaffungFr::Shown(again->Row(0, "DB (aktuell)")));
    fworld->Grab(QStringLiteral("beschaffung"));
}

void tst_CardPanels::procurementPriceOfAListWithFollowers()
{
    TempAppFolder folder;
    TArtikelSettingsDM settings;
    // Opens the groups 0 and 1 from the start, so the row "Brutto (norm)" can be tapped without
    // "Mehr..." first.
    settings.Visibilities = {0, 1};
    TArtikelBeschaffungFr *b = Beschaffung(*fworld, 100060);
    QCOMPARE(b->Preise()[0].realtimelisten, 2);

    // Online-Shop (list 2) has no followers: saved at once, and it stays selected.
    b->PreisCombo()->setCurrentIndex(1);
    b->RowTapped(b->Row(1, "Brutto (norm)"));
    // The prompt shows the value with up to 15 significant digits and not the rounded money text,
    // so the user sees what is really stored.
    QCOMPARE(Prompt(), QLocale().toString(b->Preise()[1].bruttoval, 'g', 15));
    Apply("123,45");
    QVERIFY(fworld->Idle());
    fworld->Release();
    QVERIFY(!b->Question());
    QCOMPARE(Ran("UpdatePreis").size(), 1);
    // Saving must not throw the selection back to the first list, or the next entry would change
    // the wrong price.
    QCOMPARE(b->PreisCombo()->currentIndex(), 1);
    QCOMPARE(b->Preise()[1].bruttoval, 123.45);

    // Standard (list 1) has two: the question; "JA" couples them again, then saves.
    fserver->ClearLog();
    b->PreisCombo()->setCurrentIndex(0);
    b->RowTapped(b->Row(1, "Brutto (norm)"));
    Apply("200");
    QVERIFY(b->Question());
    // Nothing may be sent while the question is open, because the answer decides whether the
    // coupling is reset before the price is saved.
    QVERIFY(fserver->LogOf("UpdatePreis").isEmpty());
    fworld->Grab(QStringLiteral("beschaffung-frage"));
    b->QuestionAnswered(0);
    QVERIFY(fworld->Idle());
    fworld->Release();
    QStringList order;
    for (const QJsonValue &v : fserver->Log())
        if (v.toObject()["ran"].toBool())
            order.append(v.toObject()["method"].toString());
    // The order is the point: the lists have to be coupled before the price changes, or they would
    // not follow it. Only the first two calls are compared, as others may come after them.
    QCOMPARE(order.mid(0, 2), (QStringList{"ResetKopplung", "UpdatePreis"}));
    QCOMPARE(b->PreisCombo()->currentIndex(), 0);
    QCOMPARE(b->Preise()[0].bruttoval, 200.0);
    // This list was set to 123.45 by itself above. That it now stands at 190 shows that it follows
    // the first list again.
    QCOMPARE(b->Preise()[1].bruttoval, 190.0);

    // "Abbrechen" sends nothing; a list that cannot be changed opens no editor.
    fserver->ClearLog();
    b->RowTapped(b->Row(1, "Brutto (norm)"));
    Apply("210");
    // Answer 0 was "JA"; 2 is the one that cancels.
    b->QuestionAnswered(2);
    QVERIFY(fworld->Idle());
    QVERIFY(fserver->LogOf("UpdatePreis").isEmpty());
    b->PreisCombo()->setCurrentIndex(2);
    QVERIFY(!b->Preise()[2].editable);
    // The same row opened the editor for the other two lists, so it is the list and not the row
    // that prevents it here.
    b->RowTapped(b->Row(1, "Brutto (norm)"));
    QVERIFY(!TPopupEditF::Current());
}

void tst_CardPanels::procurementParameters()
{
    TempAppFolder folder;
    TArtikelSettingsDM settings;
    // Opens the two groups whose rows are tapped below.
    settings.Visibilities = {3, 5};
    TArtikelBeschaffungFr *b = Beschaffung(*fworld, 100070);
    b->RowTapped(b->Row(3, "Sprungmenge Zwang"));
    // A yes/no value is edited as a number, with the word only as an explanation: "Ja" in the row
    // gives "1 (Ja)" in the prompt.
    QCOMPARE(Prompt(), b->Row(3, "Sprungmenge Zwang")->Text() == "Ja" ? "1 (Ja)" : "0 (Nein)");
    Apply("x");
    QCOMPARE(DialogText(), QStringLiteral("Der eingegebene Wert ist nicht richtig."));
    // The panel refuses the entry itself, so the server is not asked at all.
    QVERIFY(fserver->LogOf("UpdateArtikelValue").isEmpty());
    CloseDialog();

    b->RowTapped(b->Row(5, "Meldebestand"));
    QCOMPARE(Prompt(), b->Row(5, "Meldebestand")->Text());
    Apply("7,5");
    QVERIFY(fworld->Idle());
    fworld->Release();
    const QJsonArray params = Ran("UpdateArtikelValue").first().toObject()["params"].toArray();
    // The value goes out as the number 7.5 and not as the typed text, so the decimal comma does
    // not reach the server. The row then shows it with a comma again.
    QCOMPARE(params, (QJsonArray{100070, "mbes", 7.5}));
    QCOMPARE(b->Row(5, "Meldebestand")->Text(), QStringLiteral("7,5"));
}

VELKORA_TEST_MAIN(tst_CardPanels)
#include "tst_CardPanels.moc"
