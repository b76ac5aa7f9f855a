// The data packet loader: tables the server sends as one XML string (plain or as Base64 of its
// zlib stream) land in a screen's table with the server's captions, visibility and formats; a
// packet that does not read leaves the table as it was.
#include "api/ClientModule2.h"
#include "datasnap/DataPacket.h"
#include "framework/Exception.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"
#include "support/LoggedOnModule.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QtTest>

#include <zlib.h>

namespace {

// Articles with the presentation attributes as the server writes them: a hidden key, a caption
// per field, a money format, a date-time format and a format on a text field (which has none).
const char *const kPacket
        = "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
          "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>\n"
          "<FIELD attrname=\"artnr\" fieldtype=\"i4\" DisplayLabel=\"Nr.\" Visible=\"False\" "
          "DisplayFormat=\"\"/>\n"
          "<FIELD attrname=\"bez\" fieldtype=\"string.uni\" WIDTH=\"80\" "
          "DisplayLabel=\"Bezeichnung\" Visible=\"True\" DisplayFormat=\"0.00\"/>\n"
          "<FIELD attrname=\"preis\" fieldtype=\"r8\" DisplayLabel=\"Preis\" Visible=\"1\" "
          "DisplayFormat=\"#,##0.00 €\"/>\n"
          "<FIELD attrname=\"datum\" fieldtype=\"dateTime\" DisplayLabel=\"Angelegt\" "
          "Visible=\"true\" DisplayFormat=\"dd.MM.yyyy\"/>\n"
          "<FIELD attrname=\"aktiv\" fieldtype=\"boolean\"/>\n"
          "</FIELDS><PARAMS/></METADATA><ROWDATA>\n"
          "<ROW artnr=\"100001\" bez=\"Waschmaschine &quot;Eco&quot;\" preis=\"1234.5\" "
          "datum=\"20250115T10:30:00000\" aktiv=\"TRUE\"/>\n"
          "<ROW RowState=\"4\" artnr=\"100002\" preis=\"-2.25\" datum=\"20250116\" "
          "aktiv=\"FALSE\"/>\n"
          "</ROWDATA></DATAPACKET>";

// A screen table that already holds something.
void FillOld(MemTable &t)
{
    t.AddField(QStringLiteral("alt"), FieldType::String);
    t.Open();
    t.AppendRecord({QStringLiteral("bleibt")});
}

void CheckOld(MemTable &t)
{
    QCOMPARE(t.FieldNames(), QStringList({"alt"}));
    QCOMPARE(t.RecordCount(), 1);
    QCOMPARE(t.FieldByName("alt").AsString(), QStringLiteral("bleibt"));
}

QString Zipped(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 9);
    out.resize(int(size));
    return QString::fromLatin1(out.toBase64());
}

} // namespace

class tst_DataPacket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsFieldsRowsAndPresentation();
    void emptyTextChangesNothing();
    void zeroRowsGiveFieldsOnly();
    void missingAttributesKeepDefaults();
    void badPacketLeavesTableAsItWas_data();
    void badPacketLeavesTableAsItWas();
    void entityBombFailsFast();
    void compressedPacketLoadsLikePlainOne();
    void compressedPacketStopsAtCap();
    void analyticsPacketOfReferenceServerLoads();
};

void tst_DataPacket::loadsFieldsRowsAndPresentation()
{
    MemTable vt(QStringLiteral("vt"));
    FillOld(vt);
    LoadVTFrom(vt, QString::fromUtf8(kPacket));
    QCOMPARE(vt.FieldNames(), QStringList({"artnr", "bez", "preis", "datum", "aktiv"}));
    QCOMPARE(vt.RecordCount(), 2);
    QCOMPARE(vt.RecNo(), 1);
    const MemField &artnr = vt.FieldByName("artnr");
    QVERIFY(!artnr.Visible());
    QCOMPARE(artnr.DisplayLabel(), QStringLiteral("Nr."));
    QCOMPARE(artnr.AsInteger(), 100001);
    QCOMPARE(vt.FieldByName("bez").DataType(), FieldType::String);
    QCOMPARE(vt.FieldByName("bez").Size(), 40);
    QCOMPARE(vt.FieldByName("bez").AsString(), QStringLiteral("Waschmaschine \"Eco\""));
    QCOMPARE(vt.FieldByName("bez").DisplayFormat(), QString()); // texts have no format
    QVERIFY(vt.FieldByName("preis").Visible());
    QCOMPARE(vt.FieldByName("preis").DisplayText(), QStringLiteral("1.234,50 €"));
    QCOMPARE(vt.FieldByName("datum").DisplayText(), QStringLiteral("15.01.2025"));
    QCOMPARE(vt.FieldByName("datum").AsDateTime(), 45672 + 10.5 / 24);
    QVERIFY(vt.FieldByName("aktiv").AsBoolean());
    QCOMPARE(vt.FieldByName("aktiv").DisplayLabel(), QStringLiteral("aktiv"));
    vt.Next();
    QVERIFY(vt.FieldByName("bez").IsNull()); // an attribute left out is null
    QCOMPARE(vt.FieldByName("preis").AsFloat(), -2.25);
    QCOMPARE(vt.FieldByName("datum").AsDateTime(), 45673.0);
    QVERIFY(!vt.FieldByName("aktiv").AsBoolean());
}

void tst_DataPacket::emptyTextChangesNothing()
{
    MemTable vt;
    FillOld(vt);
    LoadVTFrom(vt, QString());
    CheckOld(vt);
}

void tst_DataPacket::zeroRowsGiveFieldsOnly()
{
    MemTable vt;
    FillOld(vt);
    LoadVTFrom(vt, QStringLiteral("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                  "<FIELD attrname=\"a\" fieldtype=\"i4\"/>"
                                  "<FIELD attrname=\"b\" fieldtype=\"string\" WIDTH=\"10\"/>"
                                  "</FIELDS></METADATA><ROWDATA/></DATAPACKET>"));
    QCOMPARE(vt.FieldNames(), QStringList({"a", "b"}));
    QVERIFY(vt.Active());
    QCOMPARE(vt.RecordCount(), 0);
}

void tst_DataPacket::missingAttributesKeepDefaults()
{
    MemTable vt;
    LoadVTFrom(vt, QStringLiteral("<DATAPACKET><METADATA><FIELDS>"
                                  "<FIELD attrname=\"menge\" fieldtype=\"r8\"/>"
                                  "</FIELDS></METADATA><ROWDATA><ROW menge=\"2.5\"/></ROWDATA>"
                                  "</DATAPACKET>"));
    const MemField &f = vt.FieldByName("menge");
    QCOMPARE(f.DisplayLabel(), QStringLiteral("menge"));
    QVERIFY(f.Visible());
    QCOMPARE(f.DisplayFormat(), QString());
    QCOMPARE(f.DisplayText(), QStringLiteral("2,5"));
}

void tst_DataPacket::badPacketLeavesTableAsItWas_data()
{
    QTest::addColumn<QString>("packet");
    const QString fields = QStringLiteral("<METADATA><FIELDS><FIELD attrname=\"a\" "
                                          "fieldtype=\"i4\"/></FIELDS></METADATA>");
    auto packet = [&](const QString &rest) -> QString {
        return QStringLiteral("<DATAPACKET>") + fields + rest + QStringLiteral("</DATAPACKET>");
    };
    QTest::newRow("not XML") << QStringLiteral("<DATAPACKET><METADATA>");
    QTest::newRow("other root") << QStringLiteral("<TABLE/>");
    QTest::newRow("no fields") << QStringLiteral("<DATAPACKET><ROWDATA/></DATAPACKET>");
    QTest::newRow("fields without a field")
            << QStringLiteral("<DATAPACKET><METADATA><FIELDS><FIE attrname=\"a\" "
                              "fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>");
    QTest::newRow("unknown attrname in a row")
            << packet(QStringLiteral("<ROWDATA><ROW a=\"1\"/><ROW b=\"2\"/></ROWDATA>"));
    QTest::newRow("value of another type")
            << packet(QStringLiteral("<ROWDATA><ROW a=\"1\"/><ROW a=\"zwei\"/></ROWDATA>"));
    QTest::newRow("truncated")
            << QString(packet(QStringLiteral("<ROWDATA><ROW a=\"1\"/><ROW a="))).chopped(14);
    QTest::newRow("field without name") << QStringLiteral(
            "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA>"
            "</DATAPACKET>");
    QTest::newRow("field twice") << QStringLiteral(
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"i4\"/>"
            "<FIELD attrname=\"A\" fieldtype=\"r8\"/></FIELDS></METADATA></DATAPACKET>");
    QTest::newRow("unknown type") << QStringLiteral(
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"nested\"/>"
            "</FIELDS></METADATA></DATAPACKET>");
    QTest::newRow("visible no Boolean") << QStringLiteral(
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"i4\" "
            "Visible=\"vielleicht\"/></FIELDS></METADATA></DATAPACKET>");
    QTest::newRow("bad date") << QStringLiteral(
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"d\" fieldtype=\"date\"/>"
            "</FIELDS></METADATA><ROWDATA><ROW d=\"20251301\"/></ROWDATA></DATAPACKET>");
    QTest::newRow("doctype")
            << QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY x \"1\">]>")
                       + packet(QStringLiteral("<ROWDATA><ROW a=\"&x;\"/></ROWDATA>"));
    QTest::newRow("external entity")
            << QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM "
                              "\"file:///etc/passwd\">]>")
                       + packet(QStringLiteral("<ROWDATA><ROW a=\"&x;\"/></ROWDATA>"));
    QTest::newRow("undeclared entity")
            << packet(QStringLiteral("<ROWDATA><ROW a=\"&x;\"/></ROWDATA>"));
    QTest::newRow("Base64 of no zlib stream") << QStringLiteral("SGFsbG8gV2VsdA==");
    QTest::newRow("neither XML nor Base64") << QStringLiteral("Hallo Welt!");
}

void tst_DataPacket::badPacketLeavesTableAsItWas()
{
    QFETCH(QString, packet);
    MemTable vt;
    FillOld(vt);
    try {
        LoadVTFrom(vt, packet);
        QFAIL("the packet was read");
    } catch (const Exception &e) {
        QVERIFY2(!e.Message().isEmpty(), "no text for the user");
    } catch (const EFieldNotFound &e) {
        QCOMPARE(e.FieldName(), QStringLiteral("b"));
    }
    CheckOld(vt);
}

// The billion laughs: nested entities that would expand to gigabytes stop at the DOCTYPE.
void tst_DataPacket::entityBombFailsFast()
{
    QString dtd
            = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY l0 \"ha\">");
    for (int i = 1; i < 10; ++i)
        dtd += QStringLiteral("<!ENTITY l%1 \"%2\">")
                       .arg(i)
                       .arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    dtd += QStringLiteral("]><DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" "
                          "fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA>"
                          "<ROW a=\"&l9;\"/></ROWDATA></DATAPACKET>");
    MemTable vt;
    FillOld(vt);
    QElapsedTimer clock;
    clock.start();
    QVERIFY_THROWS_EXCEPTION(Exception, LoadVTFrom(vt, dtd));
    QVERIFY(clock.elapsed() < 5000); // a generous bound; expanding would take minutes
    CheckOld(vt);
}

void tst_DataPacket::compressedPacketLoadsLikePlainOne()
{
    MemTable plain, zipped;
    LoadVTFrom(plain, QString::fromUtf8(kPacket));
    LoadVTFrom(zipped, Zipped(QByteArray(kPacket)));
    QCOMPARE(zipped.FieldNames(), plain.FieldNames());
    QCOMPARE(zipped.RecordCount(), 2);
    for (plain.First(), zipped.First(); !plain.Eof(); plain.Next(), zipped.Next())
        for (int f = 0; f < plain.FieldCount(); ++f) {
            QCOMPARE(zipped.Field(f).DisplayText(), plain.Field(f).DisplayText());
            QCOMPARE(zipped.Field(f).Visible(), plain.Field(f).Visible());
        }
    QCOMPARE(GetDecompressed(QString::fromUtf8(kPacket)), QString::fromUtf8(kPacket));
}

void tst_DataPacket::compressedPacketStopsAtCap()
{
    const qint64 old = MaxPacketSize();
    SetMaxPacketSize(64 * 1024);
    // A packet whose text inflates far beyond the cap: a long run of blanks inside it.
    QByteArray big(kPacket);
    big.insert(big.indexOf("<ROWDATA>"), QByteArray(1024 * 1024, ' '));
    const QString zipped = Zipped(big);
    QVERIFY(zipped.size() < 64 * 1024);
    MemTable vt;
    FillOld(vt);
    try {
        LoadVTFrom(vt, zipped);
        SetMaxPacketSize(old);
        QFAIL("the packet was read");
    } catch (const Exception &e) {
        QVERIFY2(e.Message().contains(QStringLiteral("64 KB")), qPrintable(e.Message()));
    }
    SetMaxPacketSize(old);
    CheckOld(vt);
    // Below the cap the same packet reads.
    LoadVTFrom(vt, zipped);
    QCOMPARE(vt.RecordCount(), 2);
}

void tst_DataPacket::analyticsPacketOfReferenceServerLoads()
{
    TRefServer server;
    const auto module = LoggedOnModule(server);
    QVERIFY(module);
    auto none = TIntegerArray::CreateFrom({});
    auto colours = std::make_unique<TColumnColorDefList>();
    const QString xml = module->GetAuswertungMethodsDMClient()->FilialanalyseFilialuebersicht(
            45658, 46022, 0, none.get(), none.get(), none.get(), 7, 0, 0, colours);
    MemTable vt;
    LoadVTFrom(vt, xml);
    QCOMPARE(vt.RecordCount(), 4);
    QVERIFY(vt.FindField(QStringLiteral("isfiliale")));
    QVERIFY(vt.FindField(QStringLiteral("netto")));
    double company = 0, branches = 0;
    for (vt.First(); !vt.Eof(); vt.Next())
        (vt.FieldByName("isfiliale").AsBoolean() ? branches : company)
                += vt.FieldByName("netto").AsFloat();
    QVERIFY(company > 0);
    QVERIFY(qAbs(company - branches) < 0.01);
}

VELKORA_TEST_MAIN(tst_DataPacket)
#include "tst_DataPacket.moc"
