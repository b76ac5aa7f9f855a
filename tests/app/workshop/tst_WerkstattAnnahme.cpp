// The intake wizard offscreen in the logged-in shell against the reference server, with the other
// areas' screens as recording stand-ins: the pick pages, "Abbruch" with a booked appointment,
// the customer and device steps, the delivery address and the save chain by its request log.
#include "WorkshopStandIns.h"
#include "WorkshopWorld.h"

#include "app/workshop/KundWerkstattFr.h"
#include "app/workshop/WerkstattAnnahmeFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "app/workshop/WerkstattSucheFr.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/Style.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small picture of the given format, its colour told by seed.
QByteArray Picture(const char *format, int seed)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(QColor(40 * seed, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The customer record: records how it was opened and keeps the new-customer event.
class TKundenRecordStandIn : public TStandInBase, public IKundenDetailScreen
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init(int kundnr, int tab) override
    {
        Log(QStringLiteral("TKundenDetailFr"), QStringLiteral("Init(%1,%2)").arg(kundnr).arg(tab));
    }
    void Init(const QString &, const QString &, const QString &, const QString &,
              const QString &) override
    {
        Log(QStringLiteral("TKundenDetailFr"), QStringLiteral("Init(neu)"));
    }
    void SetExitOnBack(bool) override {}
    bool ExitOnBack() const override { return true; }
    void SetOnBack(TOnBack) override {}
    void SetOnKundeCreated(TOnKundeCreated handler) override { onCreated = std::move(handler); }
    void SetAnsprechNr(int) override {}
    void SetActiveTab(int index) override
    {
        Log(QStringLiteral("TKundenDetailFr"), QStringLiteral("SetActiveTab(%1)").arg(index));
    }
    void btnEditClick() override
    {
        Log(QStringLiteral("TKundenDetailFr"), QStringLiteral("btnEditClick()"));
    }
    int GetRechnungsversand() const override { return 0; }
    TOnKundeCreated onCreated;
};

// How many photos the photo frame holds; more than two are named foto2.jpg, foto3.jpg, ...
int gPhotos = 2;

// The photo frame with two photos taken, their names as a device gives them.
class TFotosStandIn : public TStandInBase, public IUploadFotosFrame, public IDocumentView
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init(int, TModullTyp) override {}
    void SetOnSave(std::function<void()>) override {}
    IDocumentView &DocumentView() override { return *this; }
    int NewImagesCount() const override { return gPhotos; }
    void GetNewImages(TNewImage callback) override
    {
        callback(QString(), QStringLiteral("Vorne"), 0, QStringLiteral("/sdcard/DCIM/front.jpg"),
                 QString());
        callback(QString(), QStringLiteral("Hinten"), 1, QStringLiteral("back.jpg"), QString());
        for (int i = 2; i < gPhotos; ++i)
            callback(QString(), QStringLiteral("Foto"), i, QStringLiteral("foto%1.jpg").arg(i),
                     QString());
    }
    void GetItemIconStream(int index, TIconStream callback) override
    {
        callback(Picture("JPG", index));
    }
    int GetLastIndex() const override { return 1; }
    void RemoveItem(int) override {}
    void SetOnInitialized(std::function<void()>) override {}
    void SetOnItemAdded(std::function<void()>) override {}
};

// The customer's sales history: records how it was started.
class TKarteiStandIn : public TStandInBase, public IKundKarteiPositionFrame
{
    Q_OBJECT

public:
    using TStandInBase::TStandInBase;
    void Init(int kundnr) override
    {
        Log(QStringLiteral("TKundKarteiPositionFr"), QStringLiteral("Init(%1)").arg(kundnr));
    }
    void SetFilListSpec(const QList<int> &branches) override { this->branches = branches; }
    void SetOnSelected(TOnSelected handler) override { onSelected = std::move(handler); }
    QList<int> branches;
    TOnSelected onSelected;
};

} // namespace

class tst_WerkstattAnnahme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        TScreenRegistry &r = TScreenRegistry::Instance();
        r.RegisterStandIn<TKundenRecordStandIn>(kKundenDetailScreen);
        r.RegisterStandIn<TFotosStandIn>(kUploadFotosFrame);
        RegisterWorkshopStandIns();
        QVERIFY(fdocs.isValid());
        TVelkoraFr::SetDocumentsFolderForTesting(fdocs.path());
    }
    void init()
    {
        fworld = std::make_unique<WorkshopWorld>(*fserver);
        fworld->shell->Grant(
                {QStringLiteral("TWerkstattSucheFr"), QStringLiteral("TWerkstattAnnahmeFr"),
                 QStringLiteral("TWerkstattDetailFr"), QStringLiteral("TKundenDetailFr"),
                 QStringLiteral("TKundWerkstattFr"), QStringLiteral("TEmailSendungFr"),
                 QStringLiteral("TSignatureFr"), QStringLiteral("TCalendarFr"),
                 QStringLiteral("TKundenSucheFr"), QStringLiteral("TUploadFotosFr")});
        fserver->ClearLog();
        AreaLog().clear();
    }
    void cleanup() { fworld.reset(); }

    void searchTileOpensTheWizardOnStepOne();
    void pickerPagesReturnToTheirStep();
    void karteiOnlyWhereTheProgramOffersIt();
    void salesHistoryGivesTheDeviceAndItsInsurance();
    void cancel_data();
    void cancel();
    void consentAndNewCustomer();
    void customerChangeReloadsContacts();
    void deviceFromAnEarlierOrder();
    void deviceKindNeedsAnOrderType();
    void deliveryAddress();
    void saveChain();
    void photosUploadedSideBySideAllArrive();
    void cardLoadsWhilePhotosUpload();
    void photosWaitForTheCard();
    void noMailAccountCreatesNothing();
    void failedCreateKeepsStepEight();
    void unsignedSignatureThenSpeichernCreatesOnce();
    void everyPageLooksTidy();

private:
    TWerkstattAnnahmeFr *Wizard()
    {
        auto *w = qobject_cast<TWerkstattAnnahmeFr *>(TServicesFr::Host().Open<IInitScreen>(
                kWerkstattAnnahmeScreen, [](IInitScreen &s) { s.Init(); }));
        return w && fworld->Idle() ? w : nullptr;
    }
    TKundeData Kunde(int nr)
    {
        TKundeData k;
        k.nr = nr;
        k.name = QStringLiteral("Kurz");
        k.vorname = QStringLiteral("Eva");
        k.email = QStringLiteral("eva@example.org");
        return k;
    }
    // Chooses the customer and leaves the consent record where the server asks for one.
    bool ChooseCustomer(TWerkstattAnnahmeFr *w, int nr)
    {
        const int before = int(fworld->Calls(QStringLiteral("AskDirektmarketing")).size());
        w->KundeSelected(Kunde(nr));
        if (!WaitFor(QStringLiteral("AskDirektmarketing"), before + 1))
            return false;
        // Most customers have given their consent: nothing opens then.
        (void)QTest::qWaitFor([this, w] { return fworld->Current() != w; }, 500);
        for (int i = 0; i < 3 && fworld->Current() != w; ++i) {
            TServicesFr::Host().CloseFree();
            fworld->Release();
        }
        return true;
    }
    // A wizard on step 8 with a customer and a device.
    TWerkstattAnnahmeFr *ReadyToSave()
    {
        TWerkstattAnnahmeFr *w = Wizard();
        if (!w || !ChooseCustomer(w, 20002))
            return nullptr;
        w->rctInputClick();
        if (!QTest::qWaitFor([w] { return w->lvRauftragTyp->count() > 0; }, 10000))
            return nullptr;
        w->PickTapped(w->lvRauftragTyp, 0);
        QTest::keyClicks(w->Edit("artikel"), QStringLiteral("Waschmaschine WA 1"));
        for (int i = 0; i < 3; ++i)
            w->btnOKClick(); // 3 -> 4 -> 5 -> 8 (in-house)
        return w->Step() == AnnahmeRules::kFinish ? w : nullptr;
    }
    // Calls of the method the server answered with success.
    int Answered(const QString &method) const
    {
        int n = 0;
        for (const QJsonValue &entry : fserver->LogOf(method))
            n += entry.toObject()[QStringLiteral("status")].toInt() == 200;
        return n;
    }
    bool WaitFor(const QString &method, int count)
    {
        return QTest::qWaitFor([&] { return fworld->Calls(method).size() >= count; }, 10000);
    }
    void AnswerYes()
    {
        TDialogF *dialog = fworld->shell->form->GetDialog();
        QVERIFY(dialog && dialog->isVisible());
        dialog->btnConfirm->click();
    }
    QString DialogText()
    {
        TDialogF *dialog = fworld->shell->form->GetDialog();
        return dialog && dialog->isVisible() ? dialog->Text() : QString();
    }

    QTemporaryDir fdocs;
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkshopWorld> fworld;
};

void tst_WerkstattAnnahme::searchTileOpensTheWizardOnStepOne()
{
    auto *search = qobject_cast<TWerkstattSucheFr *>(
            TServicesFr::Host().OpenFrame(kWerkstattSucheScreen.ClassName()));
    QVERIFY(search);
    search->lvSearchButtonsItemClick(QStringLiteral("Neuen Auftrag anlegen"));
    auto *w = fworld->CurrentAs<TWerkstattAnnahmeFr>();
    QVERIFY(w);
    QCOMPARE(w->Step(), int(AnnahmeRules::kKunde));
    QCOMPARE(w->Caption(), QStringLiteral("1/8 Kunde"));
    QVERIFY(w->Value("filiale").isValid());
    QCOMPARE(w->Value("prior").toInt(), 2);
    QCOMPARE(w->Value("repart").toString(), QStringLiteral("R"));
    QVERIFY(!w->Value("annehmer").toString().isEmpty());
    // A row that only shows a value is no button; the contact row opens its list.
    QVERIFY(!w->findChild<QAbstractButton *>(QStringLiteral("lbiKundNr")));
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("lbiKundNr")));
    QVERIFY(w->findChild<QAbstractButton *>(QStringLiteral("lbiAnsprech")));
    w->btnOKClick();
    QCOMPARE(DialogText(), QStringLiteral("Bitte Kunden wählen."));
    QCOMPARE(w->Step(), int(AnnahmeRules::kKunde));
    w->btnBackClick();
    QCOMPARE(w->Step(), int(AnnahmeRules::kKunde));
    QVERIFY(!w->btnBack->isEnabled());
    fworld->Grab(QStringLiteral("annahme-1"));
}

void tst_WerkstattAnnahme::pickerPagesReturnToTheirStep()
{
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    QVERIFY(ChooseCustomer(w, 20002));
    w->btnOKClick();
    QCOMPARE(w->Step(), int(AnnahmeRules::kChooseGeraet));
    QVERIFY(w->btnBack->isEnabled());
    // Free entry: the order types over step 3; "Zurück" there goes back to the choice.
    w->rctInputClick();
    QCOMPARE(w->Page(), w->tabRauftragTyp);
    QCOMPARE(w->Step(), int(AnnahmeRules::kGeraet));
    QVERIFY(!w->btnOK->isVisibleTo(w));
    w->btnBackClick();
    QVERIFY(w->OnMain());
    QCOMPARE(w->Step(), int(AnnahmeRules::kChooseGeraet));
    // A pick writes the record and returns to the same step.
    w->rctInputClick();
    QVERIFY(QTest::qWaitFor([w] { return w->lvRauftragTyp->count() > 0; }, 10000));
    fworld->Grab(QStringLiteral("annahme-auftragstyp"));
    // The rows are tapped with a finger, those loaded from the server and the fixed kinds alike.
    for (QListWidget *list : {w->lvRauftragTyp, w->liRepart}) {
        QVERIFY(list->count() > 0);
        QVERIFY2(list->sizeHintForRow(0) >= Style::Metrics().touchTarget,
                 qPrintable(list->objectName()));
    }
    w->PickTapped(w->lvRauftragTyp, 0);
    QVERIFY(w->OnMain());
    QCOMPARE(w->Step(), int(AnnahmeRules::kGeraet));
    QVERIFY(w->Value("atyp").toInt() > 0);
    QCOMPARE(w->Detail(QStringLiteral("lbiRepArt")), w->Value("atypbez").toString());
    // The repair kinds: a pick on the kinds' page writes the code.
    w->lbiAuftragArtClick();
    QCOMPARE(w->Page(), w->tabRepart);
    w->PickTapped(w->liRepart, 1);
    QCOMPARE(w->Value("repart").toString(), QStringLiteral("K"));
    QCOMPARE(w->Detail(QStringLiteral("lbiAuftragArt")), QStringLiteral("Antrag auf Kulanz"));
    // Any other picker page returns to the step it came from.
    w->btnSearchFabrikatClick();
    QCOMPARE(w->Page(), w->tabFabrikat);
    w->btnBackClick();
    QVERIFY(w->OnMain());
    QCOMPARE(w->Step(), int(AnnahmeRules::kGeraet));
    fworld->Grab(QStringLiteral("annahme-3"));
}

void tst_WerkstattAnnahme::karteiOnlyWhereTheProgramOffersIt()
{
    // Without the sales history in the program its tile and button do not show; once it is
    // there, the button opens it for the customer with the current firm's branches.
    TScreenRegistry &registry = TScreenRegistry::Instance();
    QVERIFY(!registry.IsRegistered(kKundKarteiPositionFrame.ClassName()));
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    QVERIFY(ChooseCustomer(w, 20002));
    w->btnOKClick();
    QCOMPARE(w->Step(), int(AnnahmeRules::kChooseGeraet));
    QVERIFY(!w->Tile(QStringLiteral("rctKartei"))->isVisibleTo(w));
    QVERIFY(w->Tile(QStringLiteral("rctHistorie"))->isVisibleTo(w));
    w->btnOKClick();
    QCOMPARE(w->Step(), int(AnnahmeRules::kGeraet));
    QVERIFY(!w->btnKartei->isVisibleTo(w));

    registry.RegisterStandIn<TKarteiStandIn>(kKundKarteiPositionFrame);
    w->btnBackClick();
    QVERIFY(w->Tile(QStringLiteral("rctKartei"))->isVisibleTo(w));
    w->btnOKClick();
    QVERIFY(w->btnKartei->isVisibleTo(w));
    w->btnKarteiClick();
    QVERIFY(QTest::qWaitFor([this] { return fworld->CurrentAs<TKarteiStandIn>() != nullptr; },
                            10000));
    QCOMPARE(AreaLog().last(), QStringLiteral("TKundKarteiPositionFr.Init(20002)"));
    QVERIFY(!fworld->CurrentAs<TKarteiStandIn>()->branches.isEmpty());
}

void tst_WerkstattAnnahme::salesHistoryGivesTheDeviceAndItsInsurance()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    if (!registry.IsRegistered(kKundKarteiPositionFrame.ClassName()))
        registry.RegisterStandIn<TKarteiStandIn>(kKundKarteiPositionFrame);
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    QVERIFY(ChooseCustomer(w, 20002));
    w->btnOKClick();
    w->btnOKClick();
    QCOMPARE(w->Step(), int(AnnahmeRules::kGeraet));
    // Document 986005 sold the article with a device protection, 986010 sold nothing of the
    // kind: its line is emptied, not left from the pick before. The sample's dates follow the
    // calendar; their format is the rules' test's.
    const struct
    {
        int rechnr;
        QString versicherung; // a pattern
    } cases[] = {{986005, QStringLiteral("^Für das Produkt wurde am \\d\\d\\.\\d\\d\\.\\d{4} eine "
                                         "Versicherung Geräteschutz 3 Jahre Geräteschutz "
                                         "abgeschlossen\\.$")},
                 {986010, QStringLiteral("^$")}};
    for (const auto &c : cases) {
        w->btnKarteiClick();
        QVERIFY(QTest::qWaitFor([this] { return fworld->CurrentAs<TKarteiStandIn>() != nullptr; },
                                10000));
        auto *kartei = fworld->CurrentAs<TKarteiStandIn>();
        QVERIFY(kartei->onSelected);
        MemTable position;
        for (const char *f :
             {"rechnr", "nr", "artnr", "gruppe", "untergruppe", "obergruppe", "gbereich"})
            position.AddField(QLatin1String(f), FieldType::Integer);
        for (const char *f : {"fabrikat", "artbez", "sernr"})
            position.AddField(QLatin1String(f), FieldType::String, 80);
        position.AddField(QStringLiteral("redatzeit"), FieldType::DateTime);
        position.Open();
        position.AppendRecord({c.rechnr, 1, 100001, 1, 11, 111, 6, QStringLiteral("Siemens"),
                               QStringLiteral("Wäschetrockner SI 1007 mit langem Namen"),
                               QStringLiteral("SN-4711"), 46358.5});
        kartei->onSelected(position);
        fworld->Release();
        QCOMPARE(fworld->Current(), w);
        QCOMPARE(w->Value("rechnr").toInt(), c.rechnr);
        QCOMPARE(w->Value("artikel").toString(),
                 QStringLiteral("Wäschetrockner SI 1007 mit langem Namen"));
        QCOMPARE(w->Value("gernr").toString(), QStringLiteral("SN-4711"));
        QVERIFY(QTest::qWaitFor([this] { return fworld->Idle(); }, 10000));
        QVERIFY2(QRegularExpression(c.versicherung).match(w->VersicherungLine()).hasMatch(),
                 qPrintable(w->VersicherungLine()));
    }
}

void tst_WerkstattAnnahme::cancel_data()
{
    // Each row books an appointment of its own: the server keeps what a row deleted or linked.
    QTest::addColumn<int>("terminnr"); // 0: none booked
    QTest::addColumn<bool>("created");
    QTest::addColumn<int>("deletions");
    QTest::addColumn<bool>("backButton"); // the device's back button instead of "Abbruch"
    QTest::newRow("booked") << 1 << false << 1 << false;
    QTest::newRow("none booked") << 0 << false << 0 << false;
    QTest::newRow("booked, order created") << 3 << true << 0 << false;
    QTest::newRow("booked, back button") << 4 << false << 1 << true;
    QTest::newRow("booked, order created, back button") << 5 << true << 0 << true;
}

void tst_WerkstattAnnahme::cancel()
{
    QFETCH(int, terminnr);
    QFETCH(bool, created);
    QFETCH(int, deletions);
    QFETCH(bool, backButton);
    const bool booked = terminnr > 0;
    TWerkstattAnnahmeFr *w = created ? ReadyToSave() : Wizard();
    QVERIFY(w);
    if (booked)
        w->TerminCreated(terminnr);
    if (created) {
        // The signature keeps the wizard open after the create; leaving it unsigned returns.
        w->ToggleFinish(QStringLiteral("FNeedSignature"));
        w->btnSaveClick();
        QVERIFY(QTest::qWaitFor([this] { return fworld->CurrentAs<TSignatureFr>() != nullptr; },
                                10000));
        TServicesFr::Host().CloseFree();
        fworld->Release();
        QCOMPARE(fworld->Current(), w);
        QVERIFY(w->RepNr() > 0);
    }
    // Every worker busy with slow loads of the wizard: the deletion waits in the queue while
    // the wizard closes, and closing drops the wizard's own queued works.
    fserver->AddFault({{"method", "TerminInfo"}, {"delayMs", 1500}, {"times", 12}});
    if (booked)
        for (int i = 0; i < 12; ++i)
            w->TerminCreated(terminnr);
    // The device's back button asks as "Abbruch" does.
    if (backButton)
        fworld->shell->form->BBackClick();
    else
        w->btnCancelClick();
    QCOMPARE(DialogText(), QStringLiteral("Möchten Sie den Vorgang wirklich abbrechen?"));
    AnswerYes();
    fworld->Release();
    QVERIFY(fworld->Current() != w);
    if (deletions > 0)
        QVERIFY(WaitFor(QStringLiteral("DeleteTermin"), deletions));
    else // long enough for a deletion queued behind the slow loads
        QTest::qWait(booked ? 2500 : 300);
    QCOMPARE(fworld->Calls(QStringLiteral("DeleteTermin")).size(), deletions);
    if (deletions > 0)
        QCOMPARE(fworld->Calls(QStringLiteral("DeleteTermin")).first().at(0).toInt(), terminnr);
}

void tst_WerkstattAnnahme::consentAndNewCustomer()
{
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    const QVariant annehmer = w->Value("annehmernr");
    // 20001 has no consent recorded: the record opens on its consent page in edit mode.
    w->KundeSelected(Kunde(20001));
    QVERIFY(QTest::qWaitFor([] { return AreaLog().contains("TKundenDetailFr.btnEditClick()"); },
                            10000));
    QCOMPARE(AreaLog(),
             QStringList({"TKundenDetailFr.Init(20001,0)", "TKundenDetailFr.SetActiveTab(9)",
                          "TKundenDetailFr.btnEditClick()"}));
    QCOMPARE(w->Value("kundnr").toInt(), 20001);
    TServicesFr::Host().CloseFree();
    fworld->Release();
    // 20002 has one: nothing opens.
    AreaLog().clear();
    w->KundeSelected(Kunde(20002));
    QVERIFY(WaitFor(QStringLiteral("AskDirektmarketing"), 2));
    QVERIFY(fworld->Idle());
    QCOMPARE(AreaLog(), QStringList());
    // A new customer: taken over from the server, no consent asked, the rest of the order kept.
    fserver->ClearLog();
    AreaLog().clear();
    w->rctNewKundeClick();
    auto *record = fworld->CurrentAs<TKundenRecordStandIn>();
    QVERIFY(record && record->onCreated);
    record->onCreated(20003);
    QVERIFY(QTest::qWaitFor([w] { return w->Value("kundnr").toInt() == 20003; }, 10000));
    fworld->Release();
    QCOMPARE(fworld->Current(), w);
    QCOMPARE(fworld->Calls(QStringLiteral("Kundstamm")).size(), 1);
    QCOMPARE(fworld->Calls(QStringLiteral("AskDirektmarketing")).size(), 0);
    QVERIFY(!w->Value("name").toString().isEmpty());
    QCOMPARE(w->Value("annehmernr"), annehmer);
    QVERIFY(w->Value("filiale").isValid());
}

void tst_WerkstattAnnahme::customerChangeReloadsContacts()
{
    // 20005 and 20012 each have contact persons of their own.
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    QVERIFY(ChooseCustomer(w, 20005));
    w->lbiAnsprechClick();
    QVERIFY(QTest::qWaitFor([w] { return w->lvAnsprech->count() == 2; }, 10000));
    w->PickTapped(w->lvAnsprech, 0);
    QVERIFY(w->Value("kundansprechnr").isValid());
    QVERIFY(!w->Detail(QStringLiteral("lbiAnsprech")).trimmed().isEmpty());
    // Another customer: the contact chosen goes, and the list is the new customer's.
    QVERIFY(ChooseCustomer(w, 20012));
    QVERIFY(w->Value("kundansprechnr").isNull());
    QVERIFY(w->Detail(QStringLiteral("lbiAnsprech")).trimmed().isEmpty());
    w->lbiAnsprechClick();
    QVERIFY(QTest::qWaitFor([w] { return w->lvAnsprech->count() == 3; }, 10000));
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("AnsprechpartnerList"));
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).at(0).toInt(), 20005);
    QCOMPARE(calls.at(1).at(0).toInt(), 20012);
}

void tst_WerkstattAnnahme::deviceFromAnEarlierOrder()
{
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    QVERIFY(ChooseCustomer(w, 20444));
    w->btnOKClick();
    w->rctHistorieClick();
    auto *history = fworld->CurrentAs<TKundWerkstattFr>();
    QVERIFY(history);
    QVERIFY(QTest::qWaitFor([history] { return history->VirtualTable1.RecordCount() == 3; },
                            10000));
    // Order 446 was taken in without an order type and a device kind: both become 0, the
    // order screen does not stay open.
    QVERIFY(history->VirtualTable1.Locate(QStringLiteral("repnr"), 446));
    history->RowTapped(history->VirtualTable1.RecNo());
    fworld->Release();
    QCOMPARE(fworld->Current(), w);
    QCOMPARE(w->Value("atyp"), QVariant(0));
    QCOMPARE(w->Value("gerartnr"), QVariant(0));
    QCOMPARE(w->Step(), int(AnnahmeRules::kGeraet));
    // An order with its type: "Weiter" then needs only the article text.
    w->rctHistorieClick();
    history = fworld->CurrentAs<TKundWerkstattFr>();
    QVERIFY(history);
    QVERIFY(QTest::qWaitFor([history] { return history->VirtualTable1.RecordCount() == 3; },
                            10000));
    QVERIFY(history->VirtualTable1.Locate(QStringLiteral("repnr"), 445));
    history->RowTapped(history->VirtualTable1.RecNo());
    fworld->Release();
    QVERIFY(w->Value("atyp").toInt() > 0);
    QCOMPARE(w->Detail(QStringLiteral("lbiRepArt")), w->Value("atypbez").toString());
}

void tst_WerkstattAnnahme::deviceKindNeedsAnOrderType()
{
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    w->lbiGerClick();
    QVERIFY(w->OnMain());
    QTest::qWait(100);
    QCOMPARE(fworld->Calls(QStringLiteral("Getart")).size(), 0);
    // The platform needs a make first.
    w->btnServiceplattformClick();
    QCOMPARE(DialogText(), QStringLiteral("Sie müssen zuerst ein Fabrikat wählen."));
    QVERIFY(w->OnMain());
}

void tst_WerkstattAnnahme::deliveryAddress()
{
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    // 20001 has two saved addresses; the consent record it opens is left at once.
    w->KundeSelected(Kunde(20001));
    QVERIFY(QTest::qWaitFor([] { return AreaLog().contains("TKundenDetailFr.btnEditClick()"); },
                            10000));
    TServicesFr::Host().CloseFree();
    fworld->Release();
    AreaLog().clear();
    w->rctNewTerminClick();
    QCOMPARE(w->Step(), int(AnnahmeRules::kTermin));
    // The calendar for the receiving employee: no technician is set.
    const QStringList calendar = AreaLog().filter(QStringLiteral("TCalendarFr.Init"));
    QCOMPARE(calendar.size(), 1);
    QVERIFY2(
            calendar.first().endsWith(QStringLiteral(",[%1])").arg(w->Value("annehmernr").toInt())),
            qPrintable(calendar.first()));
    TServicesFr::Host().CloseFree();
    fworld->Release();
    QCOMPARE(fworld->Current(), w);
    w->rctDeleteTerminClick();
    QCOMPARE(DialogText(), QStringLiteral("Kein Termin vorhanden."));
    w->chkLA->setChecked(true);
    QCOMPARE(w->Step(), int(AnnahmeRules::kLieferAdresse));
    w->rctKundeLAClick();
    QCOMPARE(w->Page(), w->tabLA);
    QVERIFY(QTest::qWaitFor([w] { return w->lvLA->count() == 2; }, 10000));
    QVERIFY2(w->lvLA->item(1)->text().startsWith(QStringLiteral("Ben Müller, 22041 Hamburg, ")),
             qPrintable(w->lvLA->item(1)->text()));
    fworld->Grab(QStringLiteral("annahme-tabLA"));
    w->PickTapped(w->lvLA, 1);
    QVERIFY(w->OnMain());
    QCOMPARE(w->Value("LA_adrnr").toInt(), 2);
    QCOMPARE(w->Value("LA_telefon2").toString(), QStringLiteral("0171 5550002"));
    QCOMPARE(w->Detail(QStringLiteral("lbiLAName")), QStringLiteral("Ben Müller"));
    // Another customer: the second phone and the number of the address chosen before go.
    TKundeData other = Kunde(20005);
    other.tel = QStringLiteral("0451 1");
    w->LAKundeSelected(other);
    QCOMPARE(w->Value("LA_kundnr").toInt(), 20005);
    QCOMPARE(w->Value("LA_telefon2").toString(), QString());
    QCOMPARE(w->Value("LA_adrnr").toInt(), 0);
    QCOMPARE(w->Detail(QStringLiteral("lbiLATelefon")), QStringLiteral("0451 1"));
    fworld->Grab(QStringLiteral("annahme-lieferadresse"));
    // Unticking empties the address and sets customer 0.
    w->btnBackClick();
    QCOMPARE(w->Step(), int(AnnahmeRules::kTermin));
    w->chkLA->setChecked(false);
    QCOMPARE(w->Value("LA_kundnr").toInt(), 0);
    QCOMPARE(w->Value("LA_name").toString(), QString());
    QCOMPARE(w->Value("LA_telefon1").toString(), QString());
}

void tst_WerkstattAnnahme::saveChain()
{
    TWerkstattAnnahmeFr *w = ReadyToSave();
    QVERIFY(w);
    w->btnFotoClick();
    w->btnBackClick();
    w->TerminCreated(2);
    for (const char *toggle : {"FNeedSendEmail", "FNeedSignature", "FNeedPrintPDF"})
        w->ToggleFinish(QLatin1String(toggle));
    QCOMPARE(w->Tile(QStringLiteral("FNeedPrintPDF"))->property("fill").value<QColor>(),
             QColor(211, 211, 211, 255));
    fworld->Grab(QStringLiteral("annahme-8"));
    w->btnSaveClick();
    w->btnSaveClick(); // a double tap
    QVERIFY(QTest::qWaitFor([this] { return fworld->CurrentAs<TSignatureFr>() != nullptr; },
                            10000));
    QCOMPARE(fworld->Calls(QStringLiteral("CreateWerkstatt")).size(), 1);
    const QJsonArray create = fworld->Calls(QStringLiteral("CreateWerkstatt")).first();
    QCOMPARE(create.at(3).toInt(), 0); // no loan device
    const int repnr = w->RepNr();
    QVERIFY(repnr > 0);
    QVERIFY(WaitFor(QStringLiteral("UploadImage"), 2));
    QVERIFY(WaitFor(QStringLiteral("RAuftragInTermin"), 1));
    const QList<QJsonArray> uploads = fworld->Calls(QStringLiteral("UploadImage"));
    QStringList names;
    for (const QJsonArray &u : uploads)
        names << u.at(1).toString();
    names.sort();
    QCOMPARE(names, QStringList({"back.jpg", "front.jpg"}));
    // The signature comes first; its bytes go out after the pad is gone.
    QVERIFY(fworld->Calls(QStringLiteral("PrintRepNr")).isEmpty());
    auto *pad = fworld->CurrentAs<TSignatureFr>();
    {
        const QByteArray image = Picture("PNG", 1);
        pad->OnGetSignatureStream(image);
    }
    TServicesFr::Host().CloseFree();
    fworld->Release();
    QVERIFY(WaitFor(QStringLiteral("PrintRepNr"), 1));
    QVERIFY(QTest::qWaitFor([] { return !AreaLog().filter("TEmailSendungFr.Init").isEmpty(); },
                            10000));
    const QList<QJsonArray> signature = fworld->Calls(QStringLiteral("SavePDFWithSignature"));
    QCOMPARE(signature.size(), 1);
    QCOMPARE(signature.first().at(2).toInt(), 1); // in-house
    QCOMPARE(AreaLog().filter(QStringLiteral("TEmailSendungFr")),
             QStringList(
                     {QStringLiteral("TEmailSendungFr.Subject(Ihr Serviceauftrag %1)").arg(repnr),
                      QStringLiteral("TEmailSendungFr.Attachment(%1)")
                              .arg(QDir(TVelkoraFr::GetSharedFolderPath())
                                           .filePath(QStringLiteral("ID_%1.pdf").arg(repnr))),
                      QStringLiteral("TEmailSendungFr.Init(20002,Kurz,Eva,eva@example.org)")}));
    // The order card lies under the mail and prints with the in-house sub-type.
    QVERIFY(WaitFor(QStringLiteral("PrintRepNr"), 2));
    QCOMPARE(fworld->Calls(QStringLiteral("PrintRepNr")).last().at(2).toInt(), 1);
    const QJsonArray link = fworld->Calls(QStringLiteral("RAuftragInTermin")).first();
    QCOMPARE(link.at(0).toInt(), 2);
    QVERIFY(QJsonDocument(link).toJson(QJsonDocument::Compact).contains(QByteArray::number(repnr)));
}

void tst_WerkstattAnnahme::photosUploadedSideBySideAllArrive()
{
    // Many uploads after the create, which the server may take side by side with others; each
    // must be stored under a number of its own instead of failing on one another's.
    gPhotos = 12;
    const auto restore = qScopeGuard([] { gPhotos = 2; });
    TWerkstattAnnahmeFr *w = ReadyToSave();
    QVERIFY(w);
    w->btnFotoClick();
    w->btnBackClick();
    w->btnSaveClick();
    QVERIFY(WaitFor(QStringLiteral("UploadImage"), gPhotos));
    QVERIFY(QTest::qWaitFor(
            [this] {
                int done = 0;
                for (const QJsonValue &entry : fserver->LogOf(QStringLiteral("UploadImage")))
                    done += entry.toObject()[QStringLiteral("status")].toInt() != 0;
                return done >= gPhotos;
            },
            10000));
    QCOMPARE(Answered(QStringLiteral("UploadImage")), gPhotos);
}

void tst_WerkstattAnnahme::cardLoadsWhilePhotosUpload()
{
    // Slow uploads must not hold up the new order's card: the photos go up one after another,
    // so the card's loads find a free worker at once.
    gPhotos = 5;
    const auto restore = qScopeGuard([] { gPhotos = 2; });
    fserver->AddFault({{"method", "UploadImage"}, {"delayMs", 2000}, {"times", 4}});
    TWerkstattAnnahmeFr *w = ReadyToSave();
    QVERIFY(w);
    w->btnFotoClick();
    w->btnBackClick();
    w->btnSaveClick();
    QVERIFY(QTest::qWaitFor(
            [this] {
                auto *card = fworld->CurrentAs<TWerkstattDetailFr>();
                return card && card->vtData.RecordCount() == 1
                       && !card->vtData.FieldByName(QStringLiteral("kundnr")).IsNull();
            },
            10000));
    QCOMPARE(Answered(QStringLiteral("UploadImage")), 0);
    QVERIFY(QTest::qWaitFor([this] { return Answered(QStringLiteral("UploadImage")) == gPhotos; },
                            20000));
}

void tst_WerkstattAnnahme::photosWaitForTheCard()
{
    // Straight to the card: the photos go up once the card has the order, so a slow card load
    // has them all still waiting, and they all arrive afterwards.
    TWerkstattAnnahmeFr *w = ReadyToSave();
    QVERIFY(w);
    fserver->AddFault({{"method", "WerkstattInfo"}, {"delayMs", 1500}, {"times", 1}});
    w->btnFotoClick();
    w->btnBackClick();
    w->btnSaveClick();
    int repnr = 0;
    QVERIFY(QTest::qWaitFor(
            [this, &repnr] {
                auto *card = fworld->CurrentAs<TWerkstattDetailFr>();
                if (!card || card->vtData.RecordCount() != 1
                    || card->vtData.FieldByName(QStringLiteral("kundnr")).IsNull())
                    return false;
                repnr = card->vtData.FieldByName(QStringLiteral("repnr")).AsInteger();
                return true;
            },
            10000));
    QVERIFY(QTest::qWaitFor([this] { return Answered(QStringLiteral("UploadImage")) == gPhotos; },
                            10000));
    // The server logs a call when it answers it: the slow card load comes before every photo.
    QStringList order;
    for (const QJsonValue &entry : fserver->Log()) {
        const QJsonObject call = entry.toObject();
        const QString method = call.value(QStringLiteral("method")).toString();
        if ((method == QLatin1String("WerkstattInfo") || method == QLatin1String("UploadImage"))
            && call.value(QStringLiteral("params")).toArray().at(0).toInt() == repnr)
            order << method;
    }
    QCOMPARE(order, QStringList({"WerkstattInfo", "UploadImage", "UploadImage"}));
}

void tst_WerkstattAnnahme::noMailAccountCreatesNothing()
{
    // Jürgen has no mail account.
    fworld.reset();
    fworld = std::make_unique<WorkshopWorld>(*fserver, 1024, 768, QStringLiteral("Jürgen/Lager"),
                                             QStringLiteral("p/ss wört"));
    fworld->shell->Grant({QStringLiteral("TWerkstattAnnahmeFr"), QStringLiteral("TKundenSucheFr"),
                          QStringLiteral("TKundenDetailFr")});
    fserver->ClearLog();
    TWerkstattAnnahmeFr *w = ReadyToSave();
    QVERIFY(w);
    w->ToggleFinish(QStringLiteral("FNeedSendEmail"));
    w->btnSaveClick();
    QVERIFY(QTest::qWaitFor([this] { return !DialogText().isEmpty(); }, 10000));
    QCOMPARE(DialogText(),
             QStringLiteral("Bitte hinterlegen Sie ein E-Mailkonto an Ihrem Benutzer."));
    QCOMPARE(fworld->Calls(QStringLiteral("CreateWerkstatt")).size(), 0);
    QCOMPARE(w->Step(), int(AnnahmeRules::kFinish));
    QVERIFY(!w->IsSaving());
}

void tst_WerkstattAnnahme::failedCreateKeepsStepEight()
{
    TWerkstattAnnahmeFr *w = ReadyToSave();
    QVERIFY(w);
    fserver->AddFault({{"method", "CreateWerkstatt"}, {"status", 500}, {"body", "abgelehnt"}});
    w->btnSaveClick();
    QVERIFY(QTest::qWaitFor([this] { return !DialogText().isEmpty(); }, 10000));
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Current(), w);
    QCOMPARE(w->Step(), int(AnnahmeRules::kFinish));
    QCOMPARE(w->RepNr(), 0);
    QVERIFY(!w->IsSaving());
    QVERIFY(w->btnSave->isEnabled());
    QCOMPARE(Answered(QStringLiteral("CreateWerkstatt")), 0);
    // Saved again: one order, and the card shows it.
    fserver->ClearFaults();
    w->btnSaveClick();
    QVERIFY(QTest::qWaitFor([this] { return fworld->CurrentAs<TWerkstattDetailFr>(); }, 10000));
    QCOMPARE(Answered(QStringLiteral("CreateWerkstatt")), 1);
}

void tst_WerkstattAnnahme::unsignedSignatureThenSpeichernCreatesOnce()
{
    TWerkstattAnnahmeFr *w = ReadyToSave();
    QVERIFY(w);
    w->ToggleFinish(QStringLiteral("FNeedSignature"));
    w->btnSaveClick();
    QVERIFY(QTest::qWaitFor([this] { return fworld->CurrentAs<TSignatureFr>() != nullptr; },
                            10000));
    TServicesFr::Host().CloseFree();
    fworld->Release();
    QCOMPARE(fworld->Current(), w);
    // "Speichern" again goes on with the order made: the signature opens once more.
    w->btnSaveClick();
    QVERIFY(QTest::qWaitFor([this] { return fworld->CurrentAs<TSignatureFr>() != nullptr; },
                            10000));
    QCOMPARE(fworld->Calls(QStringLiteral("CreateWerkstatt")).size(), 1);
}

void tst_WerkstattAnnahme::everyPageLooksTidy()
{
    if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
        QSKIP("pictures only with VELKORA_GRAB_DIR");
    TWerkstattAnnahmeFr *w = Wizard();
    QVERIFY(w);
    QVERIFY(ChooseCustomer(w, 20444));
    for (int step = 0; step < AnnahmeRules::kStepCount; ++step) {
        w->tcWerkstatt->setCurrentWidget(w->tabMain);
        w->tcMain->setCurrentIndex(step);
        fworld->Grab(QStringLiteral("annahme-step%1").arg(step + 1));
    }
    w->ToggleFinish(QStringLiteral("FNeedPrintPDF"));
    fworld->Grab(QStringLiteral("annahme-toggles"));
    w->btnSearchFabrikatClick();
    w->lbhFehlerClick();
    QVERIFY(fworld->Idle());
    for (QWidget *page : {w->tabFabrikat, w->tabFehler, w->tabRepart, w->tabRauftragTyp}) {
        w->tcWerkstatt->setCurrentWidget(page);
        fworld->Grab(QStringLiteral("annahme-") + page->objectName());
    }
    w->rctHistorieClick();
    QVERIFY(QTest::qWaitFor(
            [this] {
                auto *h = fworld->CurrentAs<TKundWerkstattFr>();
                return h && h->VirtualTable1.RecordCount() == 3;
            },
            10000));
    fworld->Grab(QStringLiteral("kundwerkstatt"));
}

VELKORA_TEST_MAIN(tst_WerkstattAnnahme)
#include "tst_WerkstattAnnahme.moc"
