// The consumer-credit application in the real shell against the reference server, with the
// lender's form played by a second reference server over HTTPS: the review page, the hand-off
// with customer data that holds query characters (what arrives at the lender), one start per
// double tap, missing contact data through the customer record with a reload on return, the
// error page and its way to the record, and a failed load that closes the screen. The web page
// screen and the customer record belong to other areas and are stood in under their door names.

#include "SalesWorld.h"
#include "api/KundeMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/sales/CommerzFinanzFr.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/shell/ShellDoor.h"
#include "framework/DayNumber.h"
#include "services/AppFolder.h"
#include "services/ConnectionManager.h"
#include "services/IniFile.h"
#include "shared/VerkaufDSShared.h"
#include "support/TestMain.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// The web page screen: notes the lender form it was asked to show.
class TFinanzWebpageStandIn : public TVelkoraFr, public IWebpageScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    // Static because the shell creates the screen and the test holds no pointer to it. The notes
    // also outlive the screen, and init() empties them.
    static inline QStringList addresses;
    static inline QStringList feedback;
    // The prefix marks a page opened through the ordinary entrance, so a hand-off that takes this
    // way fails the address check.
    void Init(const QString &address) override { addresses << QStringLiteral("plain ") + address; }
    void InitHTML(const QString &) override {}
    QString ShownAddress() const override { return QString(); }
    void InitLenderForm(const QString &address, const QStringList &feedbackAddresses) override
    {
        // Addresses add up, so their number tells how often the application was started; the
        // feedback addresses are those of the last call.
        addresses << address;
        feedback = feedbackAddresses;
    }
};

// The customer record: notes how it was opened; the test leaves it through its back event.
class TFinanzKundenStandIn : public TVelkoraFr, public IKundenDetailScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    static inline QStringList told;
    void Init(int kundnr, int inittab) override
    {
        // Customer 57 on tab 0 with exit-on-back set gives "57 0 exit 1". The flag is noted as it
        // stands at this moment, so SetExitOnBack() must come before Init() to show up.
        told << QStringLiteral("%1 %2 exit %3").arg(kundnr).arg(inittab).arg(fexit);
    }
    void Init(const QString &, const QString &, const QString &, const QString &,
              const QString &) override
    {}
    void SetExitOnBack(bool value) override { fexit = value; }
    bool ExitOnBack() const override { return fexit; }
    void SetOnBack(TOnBack handler) override { fback = std::move(handler); }
    void SetOnKundeCreated(TOnKundeCreated) override {}
    void SetAnsprechNr(int) override {}
    void SetActiveTab(int) override {}
    void btnEditClick() override {}
    int GetRechnungsversand() const override { return 0; }
    // The back button as the record handles it: with exit-on-back it closes after the event.
    void Back()
    {
        // Needs a handler from SetOnBack(). It runs before the close, so it still gets a living
        // record; without exit-on-back the closing is left to the handler.
        fback(*this);
        if (fexit)
            Host().CloseFree();
    }

private:
    bool fexit = false;
    TOnBack fback;
};

constexpr int kTelevision = 9; // 1,499.00 in the sample

// Decodes the few entities the lender page writes.
QString Unescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // Must come last: "&amp;lt;" stands for the text "&lt;", and replacing the ampersand first
    // would turn it into "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

class tst_CommerzFinanz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void reviewAndWhatArrivesAtTheLender();
    void contactDataThroughTheRecord();
    void missingItemsOnTheErrorPage();
    void failedLoadCloses_data();
    void failedLoadCloses();
    void looks();

private:
    // A customer of its own and an order of the television for it with amount paid.
    int Document(const QString &vorname, const QString &name, const QString &strasse,
                 const QString &telefon, const QString &mobil, const QString &email, double paid);
    TCommerzFinanzFr *Open(int rechnr);
    void Settle();
    // GET of address; the lender's page is trusted by its certificate.
    QByteArray Fetch(const QString &address, int &status);

    std::unique_ptr<TRefServer> fserver;
    // Runs with TLS, since the lender's form is opened over HTTPS.
    std::unique_ptr<TRefServer> flender;
    std::unique_ptr<SalesWorld> fworld;
    QTemporaryDir fhome;
    // Number of the customer made by the last Document() call; the cases compare it with the
    // number the record was opened with.
    int fkunde = 0;
};

void tst_CommerzFinanz::initTestCase()
{
    QVERIFY(fhome.isValid());
    // Set before anything else, so the settings written below land in the temporary folder and not
    // in the user's own.
    AppFolder::SetBaseFolder(fhome.path());
    fserver = std::make_unique<TRefServer>();
    flender = std::make_unique<TRefServer>(TRefServer::Options{.tls = true});
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.RegisterStandIn<TFinanzWebpageStandIn>(kWebpageScreen);
    registry.RegisterStandIn<TFinanzKundenStandIn>(kKundenDetailScreen);
    // The profile in use names the application server; its user and password must not travel.
    QUrl service(fserver->Address());
    // The expected feedback addresses are built from the plain server address, so user info left
    // in them would fail the comparison.
    service.setUserInfo(QStringLiteral("webuser:secret"));
    TConnectionManager::SetConnection(QStringLiteral("Laden"),
                                      {service.toString(), TRefServer::kWebUser, QString(),
                                       QStringLiteral("anna"), QString(), QString()});
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    const QString settings = AppFolder::FilePath(QStringLiteral("Settings.ini"));
    // Loaded and saved back instead of written anew, because the file may already hold other
    // entries.
    IniFile ini = IniFile::Load(settings);
    // The lender's port is known only once its server runs, so the host is written here and not
    // fixed in advance.
    ini.WriteString(QStringLiteral("Kreditgeber"), QStringLiteral("Host"),
                    QStringLiteral("127.0.0.1:%1").arg(flender->Port()));
    ini.Save(settings);
}

void tst_CommerzFinanz::init()
{
    fserver->ClearLog();
    // The notes are static and would otherwise carry over from one case to the next.
    TFinanzWebpageStandIn::addresses.clear();
    TFinanzWebpageStandIn::feedback.clear();
    TFinanzKundenStandIn::told.clear();
}

void tst_CommerzFinanz::cleanup()
{
    // A fault set by a case must not hit the requests of the next one.
    fserver->ClearFaults();
    QVERIFY(SalesWorld::Idle());
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(true);
    while (fworld->form->CurrentFrame()
           && fworld->form->CurrentFrame() != fworld->form->RootFrame())
        fworld->form->CloseFree();
    fworld->Release();
}

int tst_CommerzFinanz::Document(const QString &vorname, const QString &name, const QString &strasse,
                                const QString &telefon, const QString &mobil, const QString &email,
                                double paid)
{
    // Each call makes a new customer, so missing fields in one case do not affect another.
    fkunde = ClientModule2->GetKundeMethodsDMClient()->KundeAnlagen(
            vorname, name, strasse, QStringLiteral("Öhringen"), QStringLiteral("74613"),
            QStringLiteral("D"), telefon, mobil, email);
    TArtikelList list;
    // One television and no price given: the 1,499.00 the cases count on comes from the sample
    // data.
    auto item = std::make_unique<TArtikelItem>(kTelevision, 1.0);
    item->preiseinheit = 1;
    list.Add(std::move(item));
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(fkunde);
    const int nr = ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            2, &list, &kunde, DayNumber::FromDate(QDate(2026, 3, 18)), 0, QString(), nullptr,
            nullptr, 0, nullptr, QString(), nullptr, QStringLiteral("Finanzierung"), &payments,
            false, QString(), &TNullableInteger::NullNullableInt(),
            &TNullableInteger::NullNullableInt(), &vouchers, &coupons, &down,
            &TNullableInteger::NullNullableInt());
    // With 0 no payment is booked and the full sum is left to finance; 749.50 leaves 1499 - 749.50
    // = 749.50.
    if (paid > 0) {
        const TNullableDouble kasse(1000.0);
        ClientModule2->GetVerkaufMethodsDMClient()->MakeDebZahlungMore(&kasse, nr, paid);
    }
    // Drops the calls made here, so the counts in the cases begin with what the screen itself
    // sends.
    fserver->ClearLog();
    return nr;
}

TCommerzFinanzFr *tst_CommerzFinanz::Open(int rechnr)
{
    TServicesFr::Host().Open<ICommerzFinanz>(kCommerzFinanzScreen,
                                             [rechnr](ICommerzFinanz &s) { s.Init(rechnr); });
    Settle();
    // Null when another frame is on top, which is how failedLoadCloses() sees that the screen has
    // closed.
    return qobject_cast<TCommerzFinanzFr *>(fworld->form->CurrentFrame());
}

void tst_CommerzFinanz::Settle()
{
    // Waiting and ticking alternate because a handled answer can start further work, such as the
    // reload after the record. The wait after the loop covers work begun by the last tick.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(SalesWorld::Idle());
        fworld->Tick();
    }
    QVERIFY(SalesWorld::Idle());
}

// On a time-out the body is empty and status keeps the caller's value.
QByteArray tst_CommerzFinanz::Fetch(const QString &address, int &status)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(address)};
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Replaces the authorities for this request only; the lender's certificate is then the one a
    // TLS connection is checked against.
    ssl.setCaCertificates(QSslCertificate::fromPath(flender->CertificateFile()));
    request.setSslConfiguration(ssl);
    QNetworkReply *reply = manager.get(request);
    // qWaitFor() runs the event loop, without which the reply would not finish. On a time-out the
    // reply is freed together with the manager, its parent.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000))
        return {};
    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

void tst_CommerzFinanz::reviewAndWhatArrivesAtTheLender()
{
    // Only a mobile number: no question at the start; query characters in every field.
    const QString vorname = QStringLiteral("Jörg & Ute");
    const QString name = QStringLiteral("Groß#2");
    const QString email = QStringLiteral("j+u@example.de&order_amount=1");
    const QString mobil = QStringLiteral("+49 170 456");
    // Half of the 1499 is paid, so the amount paid and the amount to finance are both 749.50.
    const int nr
            = Document(vorname, name, QStringLiteral("Weg 1=2"), QString(), mobil, email, 749.50);
    TCommerzFinanzFr *screen = Open(nr);
    QVERIFY(screen);
    QCOMPARE(screen->TabControl1->currentWidget(), screen->tiReview);
    QCOMPARE(screen->ReviewValue(QStringLiteral("Name")), vorname + QLatin1Char(' ') + name);
    QCOMPARE(screen->ReviewValue(QStringLiteral("Mobiltelefon")), mobil);
    QCOMPARE(screen->ReviewValue(QStringLiteral("BelegNr.")), QString::number(nr));
    QCOMPARE(screen->ReviewValue(QStringLiteral("Belegdatum")), QStringLiteral("18.03.2026"));
    // Sums carry a decimal comma and no trailing zeros: 1499 stays "1499 €", and 749.50 becomes
    // "749,5 €".
    QCOMPARE(screen->ReviewValue(QStringLiteral("Belegsumme")), QStringLiteral("1499 €"));
    QCOMPARE(screen->ReviewValue(QStringLiteral("Anzahl.-Summe")), QStringLiteral("749,5 €"));
    QCOMPARE(screen->ReviewValue(QStringLiteral("Finanz.-Summe")), QStringLiteral("749,5 €"));

    // A double tap starts the application once.
    screen->RStart->click();
    // Comes before Settle(), so the second click falls while the first start is still under way.
    screen->RStart->click();
    Settle();
    QCOMPARE(fworld->DialogText(), QString());
    // Two counts, because a double start could show up as a second server call or as a second
    // page.
    QCOMPARE(fserver->LogOf(QStringLiteral("CommerzFinBegin")).size(), 1);
    QCOMPARE(TFinanzWebpageStandIn::addresses.size(), 1);
    const QString address = TFinanzWebpageStandIn::addresses.first();
    QVERIFY2(address.startsWith(
                     QStringLiteral("https://127.0.0.1:%1/web/ecommerce/gewuenschte-rate?")
                             .arg(flender->Port())),
             qPrintable(address));
    const QString ok = fserver->Address() + QStringLiteral("/datasnap/rest/TTestMethods/Echo/OK/");
    const QString error
            = fserver->Address() + QStringLiteral("/datasnap/rest/TTestMethods/Echo/ERROR/");
    // The success address comes first, then the one for a failure.
    QCOMPARE(TFinanzWebpageStandIn::feedback, (QStringList{ok, error}));

    // The lender receives every value as it was, each key once.
    int status = 0;
    const QString page = QString::fromUtf8(Fetch(address, status));
    QCOMPARE(status, 200);
    // The page's own count catches a key sent twice, which the map below would hide because
    // insert() overwrites the earlier value.
    QVERIFY2(page.contains(QLatin1String("<p>14 Angaben erhalten</p>")), qPrintable(page));
    QMap<QString, QString> got;
    // Captures the key and the value of a table row. Stopping at "<" is enough because the page
    // writes that character as an entity inside the values.
    static const QRegularExpression row(QStringLiteral("<tr><th>([^<]*)</th><td id=\"[^\"]*\">"
                                                       "([^<]*)</td></tr>"));
    for (const QRegularExpressionMatch &m : row.globalMatch(page))
        got.insert(Unescaped(m.captured(1)), Unescaped(m.captured(2)));
    // The email shows the point: left unencoded, its "&order_amount=1" would cut the address short
    // and add a second amount. Keys without a value, such as phone and birthday, still arrive, but
    // empty.
    const QMap<QString, QString> expected{
            {"vendorid", "204711"},    {"order_id", QString::number(nr)},
            {"order_amount", "749,5"}, {"successURL", ok},
            {"failureURL", error},     {"firstname", vorname},
            {"lastname", name},        {"phone", ""},
            {"mobile", mobil},         {"email", email},
            {"street", "Weg 1=2"},     {"zip", "74613"},
            {"birthday", ""},          {"city", "Öhringen"}};
    QCOMPARE(got, expected);
    // The lender's way back answers the customer's browser, which has no credentials.
    QCOMPARE(Fetch(ok, status), QByteArray("{\"result\":[\"OK\"]}"));
    QCOMPARE(status, 200);
}

void tst_CommerzFinanz::contactDataThroughTheRecord()
{
    // A phone number but no email address, which makes the start ask for contact data.
    const int nr
            = Document(QStringLiteral("Ida"), QStringLiteral("Kern"), QStringLiteral("Am Markt 3"),
                       QStringLiteral("040 1"), QString(), QString(), 0);
    TCommerzFinanzFr *screen = Open(nr);
    QVERIFY(screen);
    screen->RStart->click();
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Kontaktdaten ergänzen"));
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
    fworld->Answer(true);
    // Tab 0 with exit-on-back set, so the record closes itself after its back event.
    QCOMPARE(TFinanzKundenStandIn::told, QStringList{QStringLiteral("%1 0 exit 1").arg(fkunde)});
    auto *record = dynamic_cast<TFinanzKundenStandIn *>(fworld->form->CurrentFrame());
    QVERIFY(record);
    QVERIFY(fserver->LogOf(QStringLiteral("CommerzFinBegin")).isEmpty());
    // One load so far; the second one counted below can only come from the return.
    QCOMPARE(fserver->LogOf(QStringLiteral("CommerzFin")).size(), 1);
    // Back from the record: the data are read again.
    record->Back();
    Settle();
    QCOMPARE(fworld->form->CurrentFrame(), screen);
    QCOMPARE(fserver->LogOf(QStringLiteral("CommerzFin")).size(), 2);
    QCOMPARE(screen->TabControl1->currentWidget(), screen->tiReview);
}

void tst_CommerzFinanz::missingItemsOnTheErrorPage()
{
    // Phone and email are there, so the contact question stays away and the missing forename and
    // street lead to the error page.
    const int nr = Document(QString(), QStringLiteral("Kern"), QString(), QStringLiteral("040 1"),
                            QString(), QStringLiteral("kern@example.de"), 0);
    TCommerzFinanzFr *screen = Open(nr);
    QVERIFY(screen);
    screen->RStart->click();
    Settle();
    QCOMPARE(fworld->DialogText(), QString());
    QCOMPARE(screen->TabControl1->currentWidget(), screen->tiError);
    // One line for each missing item, in this order.
    QCOMPARE(screen->Memo1->toPlainText(), QStringLiteral("Vorname ist leer.\nStreet ist leer."));
    QVERIFY(fserver->LogOf(QStringLiteral("CommerzFinBegin")).isEmpty());
    QVERIFY(TFinanzWebpageStandIn::addresses.isEmpty());

    // "Fix in Kundendetail": the record stays after its back, so the screen closes it.
    screen->RGotoKundDetail->click();
    Settle();
    // Exit-on-back is off here, unlike on the way through the contact question.
    QCOMPARE(TFinanzKundenStandIn::told, QStringList{QStringLiteral("%1 0 exit 0").arg(fkunde)});
    auto *record = dynamic_cast<TFinanzKundenStandIn *>(fworld->form->CurrentFrame());
    QVERIFY(record);
    record->Back();
    Settle();
    QCOMPARE(fworld->form->CurrentFrame(), screen);
    QCOMPARE(fserver->LogOf(QStringLiteral("CommerzFin")).size(), 2);
    // The customer is still incomplete, yet the reload goes back to the review page; the gaps are
    // looked for again at the next start.
    QCOMPARE(screen->TabControl1->currentWidget(), screen->tiReview);
}

void tst_CommerzFinanz::failedLoadCloses_data()
{
    QTest::addColumn<bool>("fault");
    // Only a part of the expected text: the server's fault message in one row, the document number
    // in the other.
    QTest::addColumn<QString>("message");
    QTest::newRow("server error") << true << "Fehler auf Anforderung";
    QTest::newRow("unknown document") << false << "999999";
}

void tst_CommerzFinanz::failedLoadCloses()
{
    QFETCH(bool, fault);
    QFETCH(QString, message);
    int nr = 999999;
    if (fault) {
        nr = Document(QStringLiteral("Ida"), QStringLiteral("Kern"), QStringLiteral("Weg 1"),
                      QStringLiteral("040 1"), QString(), QStringLiteral("k@example.de"), 0);
        // Set after Document(), and for the one method that loads the screen's data, so making the
        // order is not disturbed.
        fserver->AddFault(
                {{"class", "TVerkaufMethodsDM"}, {"method", "CommerzFin"}, {"status", 500}});
    }
    // Taken before opening, to show that the failed screen leaves the shell where it was.
    TServicesFr *root = fworld->form->CurrentFrame();
    TCommerzFinanzFr *screen = Open(nr);
    QVERIFY(!screen);
    QCOMPARE(fworld->form->CurrentFrame(), root);
    QVERIFY2(fworld->DialogText().contains(message), qPrintable(fworld->DialogText()));
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
}

void tst_CommerzFinanz::looks()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("VELKORA_GRAB_DIR is not set");
    // Without forename and street, but with phone and email, the start leads straight to the error
    // page, so one document serves both pictures.
    const int nr = Document(QString(), QStringLiteral("Kern-Düsterhoff"), QString(),
                            QStringLiteral("040 123456"), QStringLiteral("0170 987654"),
                            QStringLiteral("ida.kern@example.de"), 250.50);
    TCommerzFinanzFr *screen = Open(nr);
    QVERIFY(screen);
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        // The first round ends on the error page, so the second has to go back to the review
        // first.
        screen->TabControl1->setCurrentWidget(screen->tiReview);
        // Lets the resize and the layout take effect before the picture is taken.
        QCoreApplication::processEvents();
        fworld->form->grab().save(
                QDir(dir).filePath(QStringLiteral("credit-review-%1.png").arg(size.width())));
        screen->RStart->click();
        Settle();
        fworld->form->grab().save(
                QDir(dir).filePath(QStringLiteral("credit-error-%1.png").arg(size.width())));
    }
    // The form is shared by the cases, so its size is put back.
    fworld->form->resize(1024, 768);
}

VELKORA_TEST_MAIN(tst_CommerzFinanz)
#include "tst_CommerzFinanz.moc"
