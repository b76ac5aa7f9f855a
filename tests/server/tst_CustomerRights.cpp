/*
 * Crosses a table of customer-changing client calls with three sample users and checks that a call
 * is carried out or refused according to the user's right. The data function passes on indexes
 * into the two tables; the test body logs a fresh client on as the chosen user, clears the
 * server's log, makes the call and then compares the error text with the logged outcome. One
 * server lives through the whole run, so what an earlier row changed may still be there for later
 * rows, and the inputs have to bear being sent again.
 */
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/KundeDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A 1 x 1 picture, as small as an upload can be.
const QByteArray kPng = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5E"
        "rkJggg==");

// Searched for inside the error text rather than compared with it, so the server may put other
// words around it. The wording itself, umlaut included, has to match the server's message.
const QString kRefused = QStringLiteral("Keine Berechtigung zum Ändern von Kunden");

// A user's position in the table matters too: it is handed to the calls as `variant`.
struct User
{
    // UTF-8 bytes, turned into text with `QString::fromUtf8`; reading them as Latin-1 would spoil
    // the umlauts and the logon would be tried with another name.
    const char *name;
    const char *password;
    bool customerRight; // holds the customer screen's right (sampledata/060_session.sql)
};

// anna holds every screen right of the sample; Jürgen only the warehouse screens; the trainee
// none (and may not log on at a workplace, which these calls do not need).
const User kUsers[] = {
        {"anna", "anna123", true},
        {"Jürgen/Lager", "p/ss wört", false},
        {"praktikant", "prakt1", false},
};

// Builds a table of one posted row from name and value pairs. The value's type picks the field
// type: `{"kundnr", 0}` gives an Integer field of size 0, `{"plz", "24103"}` a String field of
// size 80. Anything but an `int`, a `qint64` or `bool` too, would become a String field.
std::unique_ptr<MemTable> OneRow(const std::vector<std::pair<QString, QVariant>> &values)
{
    auto t = std::make_unique<MemTable>();
    for (const auto &[name, value] : values)
        t->AddField(name, value.typeId() == QMetaType::Int ? FieldType::Integer : FieldType::String,
                    value.typeId() == QMetaType::Int ? 0 : 80);
    t->Open();
    t->Append();
    // A second pass over the same list, because the row can be filled only once the table has its
    // fields and is open.
    for (const auto &[name, value] : values)
        t->FieldByName(name).SetAsVariant(value);
    t->Post();
    return t;
}

// The caller owns the array. In `Ints({}).get()` the temporary lives until the end of the full
// expression, so the pointer stays valid during the call it is passed to, but must not be stored
// beyond it.
std::unique_ptr<TIntegerArray> Ints(std::vector<qint32> values)
{
    auto a = std::make_unique<TIntegerArray>();
    a->Values = std::move(values);
    return a;
}

TStreamWrap PngWrap()
{
    // `QBuffer` takes a pointer to a non-const array, which the constant picture cannot give.
    QByteArray bytes = kPng;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TStreamWrap(buffer);
}

// Joining strings is enough to make valid JSON here, since Base64 has no quotes, backslashes or
// control characters that would need escaping.
TJsonText PngPayload()
{
    return TJsonText("{\"data\":\"" + kPng.toBase64() + "\"}");
}

struct Change
{
    // Serves as the row's label and as the key for finding the call in the server's log, so it
    // must be the name the server logs.
    const char *method;
    bool needsRight; // false: the call touches no customer and needs no customer right
    // `variant` differs per user, so that a call that changes only what differs does change.
    std::function<void(TClientModule2 &, int variant)> call;
};

// Every changing customer method, each with inputs the sample store takes, and calls of other
// classes that change a customer only in some of their forms.
const std::vector<Change> &Changes()
{
    // Static, so the lambdas can use it without capturing it and its address stays valid whenever
    // they run.
    static const TNullableInteger null{QVariant()};
    // Built on the first call and kept, so an index stored by the data function still means the
    // same entry in the test body.
    static const std::vector<Change> changes{
            {"KundeAnlagen", true,
             [](TClientModule2 &m, int) {
                 m.GetKundeMethodsDMClient()->KundeAnlagen("Eva", "Probe", "Hauptstr. 1", "Kiel",
                                                           "24103", "D", "", "", "");
             }},
            {"KundeAnlagenDS", true,
             [](TClientModule2 &m, int) {
                 const auto ds = OneRow({{"kundnr", 0},
                                         {"name", "Probe"},
                                         {"vorname", "Udo"},
                                         {"strassenname", "Weg"},
                                         {"hausnummer", "1"},
                                         {"plz", "24103"},
                                         {"ort", "Kiel"},
                                         {"land", "D"},
                                         {"telefon1", "0431 1"},
                                         {"email", "udo@example.de"}});
                 m.GetKundeMethodsDMClient()->KundeAnlagenDS(ds.get(), nullptr);
             }},
            {"KundeEditierenDS", true,
             [](TClientModule2 &m, int) {
                 // The record is read first, as the edit sends both the row as read and the
                 // changed copy. This read must succeed for users without the right as well: if it
                 // failed, the edit would never be sent and the test would find no log entry for
                 // it.
                 std::unique_ptr<MemTable> info;
                 QString images;
                 m.GetKundeMethodsDMClient()->Kundstamm(20003, info, images);
                 auto changed = std::make_unique<MemTable>();
                 changed->CopyFrom(*info);
                 changed->First();
                 changed->Edit();
                 // Adding to the name just read makes the two rows differ even when an earlier run
                 // has already changed it.
                 changed->FieldByName("name").SetAsString(changed->FieldByName("name").AsString()
                                                          + "x");
                 changed->Post();
                 m.GetKundeMethodsDMClient()->KundeEditierenDS(20003, info.get(), changed.get(),
                                                               nullptr);
             }},
            {"AddLieferAdresse", true,
             [](TClientModule2 &m, int) {
                 TKundenLieferAdresse a;
                 a.name = "Probe";
                 a.strassenname = "Weg";
                 a.hausnummer = "2";
                 a.PLZ = "24103";
                 a.ortsname = "Kiel";
                 m.GetKundeMethodsDMClient()->AddLieferAdresse(20003, &a);
             }},
            {"DirektmarketingSet", true,
             [](TClientModule2 &m, int) {
                 TKundenDirektmarketing d;
                 d.KundNr = 20010;
                 d.FirmenNr = 1;
                 d.Post = true;
                 m.GetKundeMethodsDMClient()->DirektmarketingSet(20010, 1, &d);
             }},
            {"PrintNewDirektmarketing", true,
             [](TClientModule2 &m, int) {
                 m.GetKundeMethodsDMClient()->PrintNewDirektmarketing(20002, 1);
             }},
            {"UploadEingebundeneDokument", true,
             [](TClientModule2 &m, int) {
                 m.GetKundeMethodsDMClient()->UploadEingebundeneDokument(20003, 1, "a.png", "Plan",
                                                                         PngPayload());
             }},
            {"UploadImage", true,
             [](TClientModule2 &m, int) {
                 const TStreamWrap png = PngWrap();
                 m.GetKundeMethodsDMClient()->UploadImage(20003, "a.png", "Foto", "", &png);
             }},
            {"UploadKundeImage", true,
             [](TClientModule2 &m, int) {
                 const TStreamWrap png = PngWrap();
                 m.GetFileMethodsDMClient()->UploadKundeImage(20003, &png, Ints({}).get());
             }},
            {"UploadKundansprechImage", true,
             [](TClientModule2 &m, int) {
                 const TStreamWrap png = PngWrap();
                 m.GetFileMethodsDMClient()->UploadKundansprechImage(20005, 2, &png,
                                                                     Ints({}).get());
             }},
            {"AufgabenAnlagenDS", true,
             [](TClientModule2 &m, int) {
                 const auto ds = OneRow({{"bez", "Rückruf"},
                                         {"prioritaet", 2},
                                         {"status", 1},
                                         {"kategorie", 1},
                                         {"erledigt", 0}});
                 // The customer number is what makes this form of the call need the right; the
                 // entry near the end of the table passes null in its place.
                 const TNullableInteger kunde{QVariant(20003)};
                 m.GetAufgabenMethodsDMClient()->AufgabenAnlagenDS(ds.get(), &kunde, &null, &null,
                                                                   &null, TJsonText::EmptyObject());
             }},
            {"UpdateVerlinkung", true,
             [](TClientModule2 &m, int variant) {
                 // Users 0, 1 and 2 link customers 20010, 20011 and 20012.
                 m.GetProjekteMethodsDMClient()->UpdateVerlinkung(1, Ints({}).get(),
                                                                  Ints({20010 + variant}).get());
             }},
            {"DeleteVerlinkungKunde", true,
             [](TClientModule2 &m, int) {
                 m.GetProjekteMethodsDMClient()->DeleteVerlinkungKunde(1, 20003);
             }},
            // The same classes without a customer: no customer right needed.
            {"AufgabenAnlagenDS", false,
             [](TClientModule2 &m, int) {
                 const auto ds = OneRow({{"bez", "Regal aufräumen"},
                                         {"prioritaet", 2},
                                         {"status", 1},
                                         {"kategorie", 1},
                                         {"erledigt", 0}});
                 m.GetAufgabenMethodsDMClient()->AufgabenAnlagenDS(ds.get(), &null, &null, &null,
                                                                   &null, TJsonText::EmptyObject());
             }},
    };
    return changes;
}

} // namespace

// The server checks the customer screen's right on every change of a customer's data, whatever
// the client shows: a table of changing methods and sample users, seen in the answers and in
// the server's request log.
class tst_CustomerRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void changesNeedTheCustomerRight_data();
    void changesNeedTheCustomerRight();

private:
    // Created once before the first row and shared by all of them, log included.
    std::unique_ptr<TRefServer> fserver;
};

void tst_CustomerRights::changesNeedTheCustomerRight_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("user");
    // 14 entries and 3 users give 42 rows. The suffix keeps the two AufgabenAnlagenDS entries
    // apart, as in "AufgabenAnlagenDS (no customer), praktikant".
    for (size_t c = 0; c < Changes().size(); ++c)
        for (size_t u = 0; u < std::size(kUsers); ++u)
            QTest::newRow(qPrintable(QStringLiteral("%1%2, %3")
                                             .arg(QLatin1String(Changes()[c].method),
                                                  Changes()[c].needsRight
                                                          ? QString()
                                                          : QStringLiteral(" (no customer)"),
                                                  QString::fromUtf8(kUsers[u].name))))
                    << int(c) << int(u);
}

void tst_CustomerRights::changesNeedTheCustomerRight()
{
    QFETCH(int, change);
    QFETCH(int, user);
    const Change &c = Changes()[size_t(change)];
    const User &u = kUsers[user];

    // A new client per row, so no logon carries over from the previous user. The web user opens
    // the connection; the sample user under test comes in with `Login`.
    TClientModule2 module;
    module.InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    // Stands outside the `try` below, so a failed logon fails the test and cannot pass for the
    // expected refusal.
    QVERIFY(module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(),
                                                  QString::fromUtf8(u.name),
                                                  QString::fromUtf8(u.password), usernr, auslist));
    // Cleared after the logon and right before the call, so entries of earlier rows cannot be
    // taken for this one.
    fserver->ClearLog();
    QString error;
    // `error` stays empty when the call succeeds. Exceptions of other types are not caught here
    // and fail the test.
    try {
        c.call(module, user);
    } catch (const EDSRestProtocolError &e) {
        error = e.ErrorText();
    }
    // An empty log means the call never reached the server, so a refusal made by the client alone
    // does not count. The check also has to come before `last()`, which needs a non-empty array.
    const QJsonArray log = fserver->LogOf(QLatin1String(c.method));
    QVERIFY(!log.isEmpty());
    const bool ran = log.last().toObject().value(QStringLiteral("ran")).toBool();
    // anna passes here for all entries; the other two only where no customer is touched. Jürgen
    // creating a task without a customer must succeed, Jürgen calling KundeAnlagen must be
    // refused.
    if (u.customerRight || !c.needsRight) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(ran);
    } else {
        // The message alone would not prove that nothing happened, as an error can also come from
        // a method already at work; the log must show that it did not run.
        QVERIFY2(error.contains(kRefused), qPrintable(error));
        QVERIFY(!ran);
    }
}

VELKORA_TEST_GUILESS_MAIN(tst_CustomerRights)
#include "tst_CustomerRights.moc"
