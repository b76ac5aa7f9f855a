/*
 * Runs the workshop client proxies against one in-process reference server and checks both what
 * goes over the wire and what the server stores. The first tests compare the proxies' method
 * tables with the list kept here and read the server's request log. The later ones create orders,
 * work on them and read them back through the same proxies. The server lives for the whole run and
 * keeps its data, so orders and bookings from one test are still there in the next. The client
 * module is replaced before each test, and a test also replaces it to change user or after a
 * refusal.
 */
#include "MethodTable.h"
#include "ServerCalls.h"
#include "api/ClientModule2.h"
#include "datasnap/DSRestCommand.h"
#include "framework/HelperStrings.h"
#include "platform/MemTable.h"
#include "shared/KriteriumAndSort.h"
#include "shared/WerkstattDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <set>

// The workshop proxies against the reference server: the method tables, an order's life from
// intake to the signed printout, working-time bookings, the order search and what the server
// refuses.
class tst_WerkstattMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order they are declared here. Since data piles up on
    // the shared server, moving a test changes what the later ones find, so counts taken over the
    // whole stock must be lower bounds or before-and-after differences.
    void initTestCase();
    // Qt Test calls this before each test function and before each data row, so methodTable gets a
    // new logon for each of its rows.
    void init();

    // Qt Test pairs this with methodTable by the _data suffix; renaming one without the other
    // would leave the test without its rows.
    void methodTable_data();
    void methodTable();
    void onlyTheChangingMethodsAreNeverRepeated();
    void leadingScalarsTravelInTheUrl();

    void orderFromTheDetailScreenIsEditedPrintedSignedAndLabelled();
    void intakeTakesAddressPurchaseDataAndLoanDevice();
    void bookingsStartPerPersonStopAndBookMinutesBack();
    void searchPagesThroughEveryOrder();
    void staffGroupsOfTheCurrentBranch();
    void refusals();

private:
    // Asks the current module on each use. A pointer kept from here must not be used once fmodule
    // has been replaced, because the proxy is obtained from that module.
    TWerkstattMethodsDMClient *Api() { return fmodule->GetWerkstattMethodsDMClient(); }
    // Runs a call that the server is expected to turn down and gives back the message text for
    // comparison.
    QString Refusal(const std::function<void()> &call);

    // Declared before fmodule on purpose: members are destroyed in reverse order, so the client
    // module goes first, while the server it is logged on to still exists.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

// One expected method. The three texts become one data row, tagged with the method's name, so a
// mismatch is reported under that name.
struct Row
{
    const char *serverClass;
    const char *name;
    // The HTTP verb, then each parameter as name:type in call order, with "out" before those the
    // server fills and "ret" for the result. A method without a result, such as DeleteWerkstatt,
    // has no ret part. Long signatures are split into adjacent literals that the compiler joins,
    // so the space at the end of a piece is part of the text.
    const char *signature;
};

// Written from the method tables of the two classes, in their order.
const Row kRows[] = {
        {"TWerkstattMethodsDM", "WerkstattInfo", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "CreateWerkstatt",
         "POST fields:TWerkstattFieldsEditor lieferadr:TLieferAdresse status:TStatusAuftrag "
         "leihgernr:int ret:int"},
        {"TWerkstattMethodsDM", "EditWerkstatt", "POST repnr:int fields:TWerkstattFieldsEditor"},
        {"TWerkstattMethodsDM", "DeleteWerkstatt", "GET repnr:int"},
        {"TWerkstattMethodsDM", "StatusList", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "Fabrikat", "GET ret:table"},
        {"TWerkstattMethodsDM", "Auftragstypen", "GET ret:table"},
        {"TWerkstattMethodsDM", "Getart", "GET atyp:int ret:table"},
        {"TWerkstattMethodsDM", "GerArtVorschlag", "GET ret:table"},
        {"TWerkstattMethodsDM", "Zubehoer", "GET ret:table"},
        {"TWerkstattMethodsDM", "FehlerInfo", "GET ret:table"},
        {"TWerkstattMethodsDM", "Bemerkung", "GET ret:table"},
        {"TWerkstattMethodsDM", "GeraetZustand", "GET ret:table"},
        {"TWerkstattMethodsDM", "LeihGeraete", "GET ret:table"},
        {"TWerkstattMethodsDM", "Status", "GET ret:table"},
        {"TWerkstattMethodsDM", "Ort", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "Termin", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "Verkauf", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "AufgabenList", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "EingebundeneDokumente", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "UploadImage",
         "POST repnr:int dateiname:text bezeichnung:text info:text data:TStreamWrap ret:int"},
        {"TWerkstattMethodsDM", "PrintRepNr",
         "GET arepnr:int atyp:int aAuftragSubType:int ret:text"},
        {"TWerkstattMethodsDM", "SavePDFWithSignature",
         "POST arepnr:int atyp:int aAuftragSubType:int data:TStreamWrap ret:int"},
        {"TWerkstattMethodsDM", "PrintEtikett", "GET repnr:int"},
        {"TWerkstattMethodsDM", "ServicePlatform", "GET artnr:int fabrikat:text ret:table"},
        {"TWerkstattMethodsDM", "Taetigkeiten", "GET ret:table"},
        {"TWerkstattMethodsDM", "RauftragZeiten", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "AktuelleRauftragZeiten", "GET repnr:int ret:table"},
        {"TWerkstattMethodsDM", "AlleAktuelleRauftragZeiten", "GET ret:table"},
        {"TWerkstattMethodsDM", "StartRauftragZeit",
         "POST repnr:int taetigkeitnr:int modus:int vnrs:TIntegerArray info:text ret:int"},
        {"TWerkstattMethodsDM", "StopRauftragZeit", "GET nr:int info:text"},
        {"TWerkstattMethodsDM", "StopRauftragZeitMinuten",
         "POST repnr:int taetigkeitnr:int modus:int minuten:int vnrs:TIntegerArray info:text "
         "ret:int"},
        {"TWerkstattMethodsDM", "MitarbeiterGruppen", "GET aktfil:bool ret:table"},
        {"TWerkstattMethodsDM", "MitarbeiterGruppenPersonal",
         "GET gruppenr:int aktfil:bool ret:table"},
        {"TWerkstattMethodsDM", "Werkstatt",
         "GET value:text typ:int orderby:int page:int rowcount:int out moreresults:bool ret:table"},
        {"TWerkstattMethodsDM", "UploadEingebundeneDokument",
         "POST repnr:int katnr:int dateiname:text bezeichnung:text jsondata:TJSONObject ret:int"},
        {"TWerkstattMethodsDM", "TerminlistOfPersonal", "GET vnr:int beginn:datetime ret:table"},
        {"TWerkstattMethodsDM", "AddNewFileForRAuftrag",
         "POST repnr:int filename:text newfilebinary:TRArray<Byte> ret:TNullableInteger"},
        {"TWerkstattMethodsDM", "UpdateLieferAdresse", "POST repnr:int adresse:TLieferAdresse"},
        {"TWerkstattMethodsDM", "UpdateStatusAuftrag", "POST repnr:int status:TStatusAuftrag"},
        {"TWerkstattMethodsDM", "UpdateLeihGeraet", "GET repnr:int geraetenr:int"},
        {"TWerkstattMethodsDM", "QRauftragZeitenCalcFields", "POST DataSet:table"},
        {"TSearchWerkstattMethodsDM", "SearchWerkstatt",
         "POST searchmine:bool repart:TIntegerArray kriteriumid:text searchtext:text "
         "pagelength:int page:int out moreresults:bool ret:table"},
        {"TSearchWerkstattMethodsDM", "GetKriteriumList", "GET ret:TKriteriumList"},
        {"TSearchWerkstattMethodsDM", "GetHints",
         "GET kriteriumid:text searchtext:text cursorpos:int out hintpred:text out hint:text out "
         "hintsucc:text"},
};

// The methods that change data; every other one of the two classes only reads.
const std::set<QString> kChanging{"CreateWerkstatt",          "EditWerkstatt",
                                  "DeleteWerkstatt",          "UploadImage",
                                  "SavePDFWithSignature",     "PrintEtikett",
                                  "StartRauftragZeit",        "StopRauftragZeit",
                                  "StopRauftragZeitMinuten",  "UploadEingebundeneDokument",
                                  "AddNewFileForRAuftrag",    "UpdateLieferAdresse",
                                  "UpdateStatusAuftrag",      "UpdateLeihGeraet",
                                  "QRauftragZeitenCalcFields"};

// The fields the detail screen sends for a new order (no address, status or loan device).
std::unique_ptr<TWerkstattFieldsEditor> DetailFields(int kundnr)
{
    // The fields go in one by one, and an empty QVariant stands for a number the user left blank.
    // The technician is sent that way, and the order test then expects the technikernr column to
    // be null rather than 0.
    auto e = std::make_unique<TWerkstattFieldsEditor>();
    e->AddField(TWerkstattField::wfKundnr, kundnr);
    e->AddField(TWerkstattField::wfFabrikat, QStringLiteral("Bosch"));
    e->AddField(TWerkstattField::wfFehlerinfo, QStringLiteral("Pumpt nicht ab"));
    e->AddField(TWerkstattField::wfArtnr, QVariant());
    e->AddField(TWerkstattField::wfArtikel, QStringLiteral("Waschmaschine BO 1007"));
    e->AddField(TWerkstattField::wfAnnehmernr, 17);
    e->AddField(TWerkstattField::wfTechnikernr, QVariant());
    e->AddField(TWerkstattField::wfZubehoer, QStringLiteral("Schlauchset"));
    e->AddField(TWerkstattField::wfRepart, QStringLiteral("1"));
    e->AddField(TWerkstattField::wfATyp, 1);
    e->AddField(TWerkstattField::wfFiliale, 1);
    e->AddField(TWerkstattField::wfGernr, QVariant());
    e->AddField(TWerkstattField::wfGeraeteart, 11);
    e->AddField(TWerkstattField::wfBemerkung, QStringLiteral("Eilauftrag"));
    // Dates are day numbers with the time of day as the fraction: 46000.0 is 2025-12-10 at
    // midnight, 300 days after the 45700 used as purchase date further down.
    e->AddField(TWerkstattField::wfVDatum, 46000.0);
    e->AddField(TWerkstattField::wfProtokol, QString());
    return e;
}

// The printout's text; Qt PDF puts separators between some glyphs, so only letters and digits
// are kept.
QString PdfText(const QString &base64, const QString &file)
{
    // The printout arrives as encoded text and has to be written to a file before Qt PDF can load
    // it. A second call with the same path replaces the earlier printout.
    THelperStrings::Decompress(base64, file);
    QPdfDocument pdf;
    // This fallback contains a space, which the filtered text below cannot, so it is not mistaken
    // for a real printout, and the checks that print the text on failure show the cause.
    if (pdf.load(file) != QPdfDocument::Error::None)
        return QStringLiteral("kein PDF");
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text();
    // Punctuation and spaces go as well, so expected texts must be written without them: an amount
    // of "150,50" has to be looked for as "15050". Umlauts and "ß" count as letters and stay.
    text.removeIf([](QChar ch) { return !ch.isLetterOrNumber(); });
    return text;
}

// Counts the journal entries whose "art" equals the given kind. The comparison yields 0 or 1 and
// is added directly; an entry without that key reads as an empty text and does not match.
int Count(const QJsonArray &journal, const QString &art)
{
    int n = 0;
    for (const QJsonValue &v : journal)
        n += v.toObject().value(QStringLiteral("art")).toString() == art;
    return n;
}

} // namespace

void tst_WerkstattMethodsDMClient::initTestCase()
{
    // Started once for all tests. Each test therefore creates the orders it changes and works with
    // the numbers the server returns instead of assuming fixed ones.
    fserver = std::make_unique<TRefServer>();
}

void tst_WerkstattMethodsDMClient::init()
{
    // Assigning the new module destroys the previous one, so no test inherits the user or the
    // connection another test ended with.
    fmodule = ServerCalls::LoggedOn(*fserver);
}

// The server's message without the marker by which the client shows a refusal as it stands.
QString tst_WerkstattMethodsDMClient::Refusal(const std::function<void()> &call)
{
    // The second argument is a callback that puts a newly logged-on module into fmodule. Calls
    // passed in should therefore reach the proxy through Api(), and a proxy pointer fetched before
    // a refusal should not be used after it.
    return ServerCalls::Refusal(call, [&] { fmodule = ServerCalls::LoggedOn(*fserver); })
            .remove(QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647"));
}

void tst_WerkstattMethodsDMClient::methodTable_data()
{
    MethodTable::AddColumns();
    // The method name serves as row tag, so one method can be run alone from the command line.
    for (const Row &row : kRows)
        QTest::newRow(row.name) << row.serverClass << row.name << row.signature;
}

void tst_WerkstattMethodsDMClient::methodTable()
{
    // The sizes tie the proxies' tables to kRows, which holds 42 and 3 rows for the two classes. A
    // method added to a proxy changes the size and fails here until it gets a row above and the
    // number is adjusted.
    QCOMPARE(TWerkstattMethodsDMClient::Methods().size(), size_t(42));
    QCOMPARE(TSearchWerkstattMethodsDMClient::Methods().size(), size_t(3));
    MethodTable::VerifyMethodTable(
            {&TWerkstattMethodsDMClient::Methods(), &TSearchWerkstattMethodsDMClient::Methods()},
            fmodule->DSRestConnection1());
}

void tst_WerkstattMethodsDMClient::onlyTheChangingMethodsAreNeverRepeated()
{
    // The comparison works in both directions: a listed method must be marked Changes, and an
    // unlisted one must not be. A new method that writes data therefore has to be entered in
    // kChanging too. The failure message is the method's name.
    for (const auto *methods :
         {&TWerkstattMethodsDMClient::Methods(), &TSearchWerkstattMethodsDMClient::Methods()})
        for (const DSMethod *m : *methods)
            QVERIFY2((m->effect == DSEffect::Changes) == kChanging.contains(QLatin1String(m->name)),
                     m->name);
}

// A POST puts its inputs before the first object in the URL: the order, activity and mode of a
// booking, and the external number, note and times of a service appointment, texts with "/" and
// umlauts arriving intact.
void tst_WerkstattMethodsDMClient::leadingScalarsTravelInTheUrl()
{
    // Drops the entries of the logon and of earlier tests, so the log holds only the requests made
    // from here on.
    fserver->ClearLog();
    const auto staff = TIntegerArray::CreateFrom({17});
    Api()->StartRauftragZeit(5, 2, 0, staff.get(), QStringLiteral("Dichtung/Pumpe ä"));
    QJsonObject entry = fserver->LogOf(QStringLiteral("StartRauftragZeit")).last().toObject();
    // Checks the end of the URL, not just a part of it: order 5, activity 2 and mode 0 are there
    // and nothing follows. The staff list is the first object, so it and everything after it
    // travel in the body.
    QVERIFY(entry.value("target").toString().endsWith(
            QLatin1String("/%22StartRauftragZeit%22/5/2/0/")));
    // The note is a plain text but comes after the staff list, so it is not in the URL. It is read
    // at index 4, its place in the parameter list, counting from 0.
    QCOMPARE(entry.value("params").toArray().at(4).toString(), QStringLiteral("Dichtung/Pumpe ä"));

    // Passed as an object rather than a plain number, so it ends the URL part of the call. The
    // customer number must be missing from the target, while the number, note and two times before
    // it are in the URL.
    const TNullableInteger kunde(20005);
    // The fractions are times of day: 46000.375 is 09:00 and 46000.5 is 12:00 on the same date.
    const int termin = fmodule->GetVerkaufMethodsDMClient()->ServiceTerminAnlegen(
            QStringLiteral("AB/17-Ü"), QStringLiteral("Prüfung / Übergabe"), 46000.375, 46000.5,
            &kunde, 17);
    QVERIFY(termin > 0);
    entry = fserver->LogOf(QStringLiteral("ServiceTerminAnlegen")).last().toObject();
    const QString target = entry.value("target").toString();
    // The slash inside the text must be escaped as %2F, or it would split the value into two path
    // segments; "Ü" appears as its two UTF-8 bytes, %C3%9C.
    QVERIFY2(target.contains(QLatin1String("/%22ServiceTerminAnlegen%22/AB%2F17-%C3%9C/")),
             qPrintable(target));
    QVERIFY(!target.contains(QLatin1String("20005")));
    const QJsonArray params = entry.value("params").toArray();
    QCOMPARE(params.at(0).toString(), QStringLiteral("AB/17-Ü"));
    QCOMPARE(params.at(1).toString(), QStringLiteral("Prüfung / Übergabe"));
    QCOMPARE(params.at(5).toInt(), 17);
}

void tst_WerkstattMethodsDMClient::orderFromTheDetailScreenIsEditedPrintedSignedAndLabelled()
{
    // Null for address and status and 0 for the loan device are what the detail screen leaves out.
    // The empty la_name checked below follows from the missing address.
    const int repnr = Api()->CreateWerkstatt(DetailFields(20007).get(), nullptr, nullptr, 0);
    QVERIFY(repnr > 450);
    auto info = Api()->WerkstattInfo(repnr);
    QCOMPARE(info->RecordCount(), 1);
    QCOMPARE(info->FieldCount(), 51);
    // The screens read columns whatever their case.
    QCOMPARE(info->FieldByName(QStringLiteral("VORNAME")).AsString(),
             info->FieldByName(QStringLiteral("vorname")).AsString());
    QVERIFY(!info->FieldByName(QStringLiteral("vorname")).AsString().isEmpty());
    QCOMPARE(info->FieldByName(QStringLiteral("la_name")).AsString(), QString());
    QCOMPARE(info->FieldByName(QStringLiteral("geraeteart")).AsString(),
             QStringLiteral("Waschmaschine"));
    QCOMPARE(info->FieldByName(QStringLiteral("status")).AsInteger(), 1);
    QCOMPARE(info->FieldByName(QStringLiteral("statusbez")).AsString(),
             QStringLiteral("Angenommen"));
    QVERIFY(info->FieldByName(QStringLiteral("technikernr")).IsNull());
    QCOMPARE(info->FieldByName(QStringLiteral("annehmer")).AsString().isEmpty(), false);
    // Creating the order already writes its first history row, so a single later status change
    // brings the count to 2.
    QCOMPARE(Api()->StatusList(repnr)->RecordCount(), 1);

    // A changed status adds a history row; the previous row's stay ends with it.
    TWerkstattFieldsEditor edit;
    edit.AddField(TWerkstattField::wfStatus, 2);
    edit.AddField(TWerkstattField::wfTechnikernr, 23);
    edit.AddField(TWerkstattField::wfKostenGrenze, QStringLiteral("150,50"));
    Api()->EditWerkstatt(repnr, &edit);
    auto history = Api()->StatusList(repnr);
    QCOMPARE(history->RecordCount(), 2);
    QCOMPARE(history->FieldCount(), 12);
    // The history is read oldest first, so the row of the new status is the last one.
    history->Last();
    QCOMPARE(history->FieldByName(QStringLiteral("bez")).AsString(),
             QStringLiteral("In Reparatur"));
    QCOMPARE(history->FieldByName(QStringLiteral("username")).AsString(), QStringLiteral("anna"));
    QCOMPARE(history->FieldByName(QStringLiteral("maxverweildauer")).AsFloat(), 7.0);
    // The remaining time runs down from the 7.0 checked above. A status set a moment ago must
    // still have nearly all of it, and the margin of 0.1 leaves room for the time the test itself
    // takes.
    QVERIFY(history->FieldByName(QStringLiteral("maxrestdauer")).AsFloat() > 6.9);
    // Editing without a status change adds none.
    TWerkstattFieldsEditor note;
    note.AddField(TWerkstattField::wfProtokol, QStringLiteral("Pumpe getauscht"));
    Api()->EditWerkstatt(repnr, &note);
    QCOMPARE(Api()->StatusList(repnr)->RecordCount(), 2);
    info = Api()->WerkstattInfo(repnr);
    QCOMPARE(info->FieldByName(QStringLiteral("techniker")).AsString().isEmpty(), false);
    QCOMPARE(info->FieldByName(QStringLiteral("protokol")).AsString(),
             QStringLiteral("Pumpe getauscht"));

    // Printed (titled by where the work is done), signed, labelled.
    QTemporaryDir dir;
    // The temporary directory and the printout in it are removed when dir goes out of scope; every
    // printout of this test uses this one path.
    const QString file = dir.filePath(QStringLiteral("ID_%1.pdf").arg(repnr));
    QString text = PdfText(Api()->PrintRepNr(repnr, 1, 1), file);
    QVERIFY2(text.contains(QLatin1String("ReparaturauftragR")), qPrintable(text.left(300)));
    QVERIFY(text.contains(QLatin1String("Kostengrenze15050")));
    // Only the last argument differs from the call before, and it decides the title: 1 gives a
    // repair order, 2 a service order away from the shop.
    text = PdfText(Api()->PrintRepNr(repnr, 1, 2), file);
    QVERIFY2(text.contains(QStringLiteral("ServiceauftragaußerHaus")), qPrintable(text.left(300)));
    QImage signature(200, 60, QImage::Format_RGB32);
    signature.fill(Qt::white);
    QByteArray png;
    // The buffer writes straight into png, so after save the array holds the finished PNG file,
    // ready to be encoded as base64 for the wrapper.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    signature.save(&buffer, "PNG");
    TStreamWrap wrap;
    wrap.fdata = QString::fromLatin1(png.toBase64());
    Api()->SavePDFWithSignature(repnr, 1, 1, &wrap);
    // Signing must last on the server: the order is printed again from scratch with the same type
    // and subtype, and this new printout has to carry the customer's signature label.
    QVERIFY(PdfText(Api()->PrintRepNr(repnr, 1, 1), file)
                    .contains(QLatin1String("UnterschriftKunde")));
    wrap.fdata = QStringLiteral("kein Bild");
    QCOMPARE(Refusal([&] { Api()->SavePDFWithSignature(repnr, 1, 1, &wrap); }),
             QStringLiteral("Die Unterschrift ist kein lesbares Bild."));

    // The journal belongs to the shared server and may already hold labels, so the test compares
    // with the count before the call instead of expecting exactly one.
    const int labels = Count(fserver->Outputs(), QStringLiteral("etikett"));
    Api()->PrintEtikett(repnr);
    const QJsonArray journal = fserver->Outputs();
    QCOMPARE(Count(journal, QStringLiteral("etikett")), labels + 1);
    QCOMPARE(journal.last().toObject().value("ziel").toString(),
             QStringLiteral("Reparaturauftrag %1").arg(repnr));

    // A photo joins the documents under a safe name; a file that is no picture is refused.
    TStreamWrap photo;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpg;
    QBuffer jpgBuffer(&jpg);
    jpgBuffer.open(QIODevice::WriteOnly);
    image.save(&jpgBuffer, "JPG");
    photo.fdata = QString::fromLatin1(jpg.toBase64());
    // The name carries a path on purpose. Of "../../etc/foto.jpg" only "foto.jpg" may be stored,
    // as the document list shows below.
    Api()->UploadImage(repnr, QStringLiteral("../../etc/foto.jpg"), QStringLiteral("Typenschild"),
                       QString(), &photo);
    auto docs = Api()->EingebundeneDokumente(repnr);
    QCOMPARE(docs->RecordCount(), 1);
    QCOMPARE(docs->FieldByName(QStringLiteral("dateiname")).AsString(), QStringLiteral("foto.jpg"));
    QVERIFY(docs->FieldByName(QStringLiteral("Extensions"))
                    .AsString()
                    .contains(QLatin1String("jpg")));
    // The name ends in .jpg but the content starts like a PDF, so the refusal has to come from
    // looking at the bytes and not at the extension.
    photo.fdata = QString::fromLatin1(QByteArray("%PDF-1.4").toBase64());
    QCOMPARE(Refusal([&] {
                 Api()->UploadImage(repnr, QStringLiteral("x.jpg"), QString(), QString(), &photo);
             }),
             QStringLiteral("Die Datei ist kein JPEG-Bild."));
    // An order with documents is kept.
    QVERIFY(Refusal([&] { Api()->DeleteWerkstatt(repnr); }).contains(QLatin1String("Dokumente")));
}

void tst_WerkstattMethodsDMClient::intakeTakesAddressPurchaseDataAndLoanDevice()
{
    auto devices = Api()->LeihGeraete();
    QVERIFY(devices->RecordCount() > 0);
    // A freshly fetched table stands on its first row, so this takes the first device free for
    // lending; the check above makes sure there is one.
    const int device = devices->FieldByName(QStringLiteral("nr")).AsInteger();
    TLieferAdresse adr;
    adr.kundnr = 20008;
    adr.vorname = QStringLiteral("Greta");
    adr.name = QStringLiteral("Lieferstraße");
    adr.strasse = QStringLiteral("Am Kai 3");
    adr.PLZ = QStringLiteral("20457");
    adr.ort = QStringLiteral("Hamburg");
    TStatusAuftrag purchase;
    purchase.kaufdatum = 45700; // 2025-02-13
    purchase.garantieM = 24;
    // Unlike the detail screen, intake hands over everything in one call: the separate delivery
    // address, the purchase data and the loan device.
    const int repnr = Api()->CreateWerkstatt(DetailFields(20008).get(), &adr, &purchase, device);
    auto info = Api()->WerkstattInfo(repnr);
    QCOMPARE(info->FieldByName(QStringLiteral("LA_name")).AsString(), adr.name);
    QCOMPARE(info->FieldByName(QStringLiteral("LA_plz")).AsString(), adr.PLZ);
    QCOMPARE(info->FieldByName(QStringLiteral("kaufdatum")).AsDateTime(), 45700.0);
    // Two years from 2025-02-13 without a leap day in between are 730 days, and 45700 + 730 =
    // 46430, which is 2027-02-13.
    QCOMPARE(info->FieldByName(QStringLiteral("g_ablauf")).AsDateTime(), 46430.0); // +24 months
    QCOMPARE(info->FieldByName(QStringLiteral("garantie")).AsInteger(), 24);       // months
    auto after = Api()->LeihGeraete();
    // The list shows only devices that are free. The first table keeps the count from before the
    // loan, which is used again at the end to see that the device came back.
    QCOMPARE(after->RecordCount(), devices->RecordCount() - 1);
    QVERIFY(!after->Locate(QStringLiteral("nr"), device));
    // A lent device cannot go to a second order; giving it back frees it.
    QVERIFY(Refusal([&] {
                Api()->CreateWerkstatt(DetailFields(20009).get(), nullptr, nullptr, device);
            }).contains(QLatin1String("bereits verliehen")));
    TWerkstattFieldsEditor back;
    // An empty value in the loan device field is how a device is handed back; the other fields of
    // the order are not sent.
    back.AddField(TWerkstattField::wfLeihGeraet, QVariant());
    Api()->EditWerkstatt(repnr, &back);
    QCOMPARE(Api()->LeihGeraete()->RecordCount(), devices->RecordCount());
}

void tst_WerkstattMethodsDMClient::bookingsStartPerPersonStopAndBookMinutesBack()
{
    const int repnr = Api()->CreateWerkstatt(DetailFields(20010).get(), nullptr, nullptr, 0);
    const int other = Api()->CreateWerkstatt(DetailFields(20011).get(), nullptr, nullptr, 0);
    // Person 30 is in both lists, which lets the second start collide with the first one, while
    // person 31 has nothing running from this test.
    const auto one = TIntegerArray::CreateFrom({30});
    const auto two = TIntegerArray::CreateFrom({30, 31});
    Api()->StartRauftragZeit(other, 1, 0, one.get(), QString());
    QCOMPARE(Api()->AktuelleRauftragZeiten(other)->RecordCount(), 1);
    // Starting on this order ends person 30's booking on the other one.
    Api()->StartRauftragZeit(repnr, 2, 1, two.get(), QStringLiteral("Fehlersuche"));
    QCOMPARE(Api()->AktuelleRauftragZeiten(other)->RecordCount(), 0);
    auto running = Api()->AktuelleRauftragZeiten(repnr);
    // One call with two persons makes two bookings, one for each, and both run in mode 1, shown as
    // "Garantie".
    QCOMPARE(running->RecordCount(), 2);
    QCOMPARE(running->FieldByName(QStringLiteral("modusname")).AsString(),
             QStringLiteral("Garantie"));
    auto all = Api()->AlleAktuelleRauftragZeiten();
    // Locate also moves the table to the row it finds, so the customer number read next belongs to
    // this order.
    QVERIFY(all->Locate(QStringLiteral("repnr"), repnr));
    QCOMPARE(all->FieldByName(QStringLiteral("kundnr")).AsInteger(), 20010);

    // Stops just the booking of the first row, by its own number; the other person's booking goes
    // on running and is the one counted as not ended below.
    Api()->StopRauftragZeit(running->FieldByName(QStringLiteral("nr")).AsInteger(), QString());
    Api()->StopRauftragZeitMinuten(repnr, 3, 0, 90, one.get(), QString());
    auto times = Api()->RauftragZeiten(repnr);
    // Two started bookings plus the one booked back by minutes. Of these the stopped one and the
    // booked one are ended ("BE"), and the third is still open ("BA"), hence the 2 after the loop.
    QCOMPARE(times->RecordCount(), 3);
    int ended = 0;
    for (times->First(); !times->Eof(); times->Next()) {
        const QString art = times->FieldByName(QStringLiteral("art")).AsString();
        QVERIFY(art == QLatin1String("BA") || art == QLatin1String("BE"));
        ended += art == QLatin1String("BE");
        QCOMPARE(times->FieldByName(QStringLiteral("arbartnr")).AsInteger(), 100904);
        if (times->FieldByName(QStringLiteral("taetigkeitnr")).AsInteger() == 3) {
            // Ninety minutes back from now: a time of day of 1:30.
            QVERIFY(qAbs(times->FieldByName(QStringLiteral("dauer")).AsFloat() * 1440 - 90) < 0.01);
            QCOMPARE(times->FieldByName(QStringLiteral("arbeinheit")).AsInteger(), 30);
            QCOMPARE(times->FieldByName(QStringLiteral("modus")).AsInteger(), 0);
        }
    }
    QCOMPARE(ended, 2);
    QCOMPARE(Refusal([&] { Api()->StopRauftragZeit(999999, QString()); }),
             QStringLiteral("Buchung 999999 nicht gefunden."));
    // An empty staff list is an error when starting a booking, whereas an empty list of order
    // types in the search means no restriction.
    const auto nobody = TIntegerArray::CreateFrom({});
    QCOMPARE(Refusal([&] { Api()->StartRauftragZeit(repnr, 1, 0, nobody.get(), QString()); }),
             QStringLiteral("Kein Mitarbeiter gewählt."));
}

void tst_WerkstattMethodsDMClient::searchPagesThroughEveryOrder()
{
    auto *search = fmodule->GetSearchWerkstattMethodsDMClient();
    // With no order types, no criterion and no search text the search returns the whole stock,
    // which the page checks below depend on.
    const auto all = TIntegerArray::CreateFrom({});
    std::set<int> seen;
    bool more = true;
    int pages = 0;
    // Pages count from 1, and the call itself sets more, which ends the loop. With 450 orders and
    // 200 to a page, the pages hold 200, 200 and 50 rows.
    for (int page = 1; more; ++page, ++pages) {
        auto rows
                = search->SearchWerkstatt(false, all.get(), QString(), QString(), 200, page, more);
        QVERIFY(rows->RecordCount() <= 200);
        // A page that announces another one must be full; only the last page may be shorter.
        QVERIFY(more ? rows->RecordCount() == 200 : true);
        // insert reports false for a number already in the set, so an order that turns up on two
        // pages, or twice on one, fails here.
        for (rows->First(); !rows->Eof(); rows->Next())
            QVERIFY(seen.insert(rows->FieldByName(QStringLiteral("repnr")).AsInteger()).second);
        // Stops the test if the server keeps announcing further pages, which would otherwise loop
        // without end. The stock must fit on ten pages of 200.
        QVERIFY(pages < 10);
    }
    QVERIFY(pages >= 3);
    QVERIFY(seen.size() >= 450);

    // Only guarantee orders; only anna's (staff 17) as receiver or technician; by customer name.
    const auto guarantee = TIntegerArray::CreateFrom({2});
    auto rows = search->SearchWerkstatt(false, guarantee.get(), QString(), QString(), 200, 1, more);
    QVERIFY(rows->RecordCount() > 0);
    for (rows->First(); !rows->Eof(); rows->Next())
        QCOMPARE(rows->FieldByName(QStringLiteral("Auftragstyp")).AsString(),
                 QStringLiteral("Garantie"));
    int mine = 0;
    // Needs setting again, because the guarantee search above wrote its own answer into more and
    // the loop might not start at all.
    more = true;
    for (int page = 1; more && page < 10; ++page)
        mine += search->SearchWerkstatt(true, all.get(), QString(), QString(), 200, page, more)
                        ->RecordCount();
    // anna's 405 of the sample and those the tests before gave her.
    QVERIFY(mine >= 405 && mine < int(seen.size()));
    auto byName = search->SearchWerkstatt(false, all.get(), QStringLiteral("name"),
                                          QStringLiteral("Fisch"), 200, 1, more);
    QVERIFY(byName->RecordCount() > 0);
    for (byName->First(); !byName->Eof(); byName->Next())
        QVERIFY(byName->FieldByName(QStringLiteral("NAME")).AsString().startsWith("Fisch"));
    QVERIFY(search->GetKriteriumList()->items.size() >= 5);
    // An unknown criterion is rejected with HTTP status 400 rather than with a message meant for
    // the user, and the helper then gives the status as its text. This comes last because the
    // search pointer belongs to the module that a refusal may replace.
    QCOMPARE(Refusal([&] {
                 search->SearchWerkstatt(false, all.get(), QStringLiteral("kennwort"), "x", 200, 1,
                                         more);
             }),
             QStringLiteral("status 400"));
}

void tst_WerkstattMethodsDMClient::staffGroupsOfTheCurrentBranch()
{
    // The flag limits the list to the current branch. The strict comparison below needs at least
    // one group that belongs to another branch only.
    auto groups = Api()->MitarbeiterGruppen(false);
    auto here = Api()->MitarbeiterGruppen(true);
    QVERIFY(here->RecordCount() > 0);
    QVERIFY(here->RecordCount() < groups->RecordCount());
    const int gruppe = here->FieldByName(QStringLiteral("mitarbeitergruppenr")).AsInteger();
    // The group is taken from the current branch's list, and its staff is read without the limit
    // first, so the limited list can at most be as long.
    auto staff = Api()->MitarbeiterGruppenPersonal(gruppe, false);
    QVERIFY(staff->RecordCount() > 0);
    QVERIFY(!staff->FieldByName(QStringLiteral("komplettname")).AsString().isEmpty());
    QVERIFY(Api()->MitarbeiterGruppenPersonal(gruppe, true)->RecordCount() <= staff->RecordCount());
    QCOMPARE(Api()->Getart(1)->RecordCount(), 6);
    QVERIFY(Api()->ServicePlatform(100001, QStringLiteral("Bosch"))->RecordCount() == 2);
}

void tst_WerkstattMethodsDMClient::refusals()
{
    QCOMPARE(Refusal([&] { Api()->WerkstattInfo(999999); }),
             QStringLiteral("Reparaturauftrag 999999 nicht gefunden."));
    TWerkstattFieldsEditor edit;
    edit.AddField(TWerkstattField::wfStatus, 2);
    QCOMPARE(Refusal([&] { Api()->EditWerkstatt(999999, &edit); }),
             QStringLiteral("Reparaturauftrag 999999 nicht gefunden."));

    // Deleting needs the right: Jürgen lacks it, anna holds it.
    const int repnr = Api()->CreateWerkstatt(DetailFields(20012).get(), nullptr, nullptr, 0);
    // This user's name and password contain characters that need escaping, so the logon also has
    // to bring them through intact before the missing right can be tested.
    fmodule = ServerCalls::LoggedOn(*fserver, QStringLiteral("Jürgen/Lager"),
                                    QStringLiteral("p/ss wört"));
    QCOMPARE(Refusal([&] { Api()->DeleteWerkstatt(repnr); }),
             QStringLiteral("Keine Berechtigung, Reparaturaufträge zu löschen."));
    fmodule = ServerCalls::LoggedOn(*fserver);
    // Shows that the refusal before left the order in place and depended on the user alone;
    // reading it afterwards must fail as for a number that was never given out.
    Api()->DeleteWerkstatt(repnr);
    QCOMPARE(Refusal([&] { Api()->WerkstattInfo(repnr); }),
             QStringLiteral("Reparaturauftrag %1 nicht gefunden.").arg(repnr));

    // A field id outside the server's table is refused by name, as is a value of the wrong kind.
    static const DSMethod kRawEdit{
            "TWerkstattMethodsDM",
            "EditWerkstatt",
            DSVerb::Post,
            DSEffect::Changes,
            {{"repnr", DSDir::In, DBX::Int32}, {"fields", DSDir::In, DBX::JSONValue}}};
    // Each pair is a field name and its value with a type tag, placed into an otherwise valid
    // editor object for order 1. The lambda reads fmodule when it is called, so it uses the module
    // that is current then.
    auto raw = [&](const QByteArray &pair) {
        TDSRestCommand command(&fmodule->DSRestConnection1(), kRawEdit);
        TDSCall call(command, QString());
        call.PutInt(0, 1);
        call.PutJson(1,
                     TJsonText("{\"type\":\"WerkstattDSSharedU.TWerkstattFieldsEditor\",\"id\":1,"
                               "\"fields\":{\"fields\":["
                               + pair + "]}}"));
        call.Execute();
    };
    // Caught here instead of through Refusal because the status and the message are both checked.
    // QFAIL is reached only if the server accepts the field.
    try {
        raw(R"(["wfKennwort",["vtString","x",0]])");
        QFAIL("no refusal");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 400);
        QVERIFY2(e.Message().contains(QLatin1String("wfKennwort")), qPrintable(e.Message()));
    }
    // After a failed call the test goes on with a new logon, as Refusal does for the other cases.
    fmodule = ServerCalls::LoggedOn(*fserver);
    try {
        // The text starts with a valid status number. It must be refused as a whole for its type
        // and not cut down to the 2 in front.
        raw(R"(["wfStatus",["vtString","2; DROP TABLE werkstatt",0]])");
        QFAIL("no refusal");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 400);
    }
    fmodule = ServerCalls::LoggedOn(*fserver);
    // Order 1 was the target of both raw calls; reading it shows that the table and the order are
    // still there.
    QCOMPARE(Api()->WerkstattInfo(1)->RecordCount(), 1);
}

// The moc file has to be included after this line because a class with Q_OBJECT that is defined in
// a .cpp file gets its meta-object code only that way.
VELKORA_TEST_MAIN(tst_WerkstattMethodsDMClient)
#include "tst_WerkstattMethodsDMClient.moc"
