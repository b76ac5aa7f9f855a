/*
 * Checks the file proxy by sending pictures, icons, files and streams through a reference server
 * and comparing what comes back with known sizes, bytes and error texts. One server serves the
 * whole class, so uploaded pictures stay in it from row to row, while the call log is cleared and
 * the module logged on anew before each run. Pictures arrive as base64 text and are decoded here;
 * uploads go out as a wrapped stream with a list of categories. Calls that must fail run through
 * Refusal, which returns the error text and renews the module afterwards.
 */
#include "MethodTable.h"
#include "ServerCalls.h"
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <functional>
#include <set>

// The file proxy against the reference server: stored pictures whole and scaled, icons, files,
// picture categories per kind of record, the three photo uploads and what they refuse.
class tst_FileMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void methodTable_data();
    void methodTable();
    void storedPicturesComeBackWhole_data();
    void storedPicturesComeBackWhole();
    void scaledPictureFitsTheBox_data();
    void scaledPictureFitsTheBox();
    void idsAreKeysNeverPaths_data();
    void idsAreKeysNeverPaths();
    void iconsFilesAndStreams();
    void categoriesFormATreePerKind();
    void uploadStoresThePictureAndAnswersItsId_data();
    void uploadStoresThePictureAndAnswersItsId();
    void uploadRefusals_data();
    void uploadRefusals();

private:
    // Looks the proxy up through fmodule each time. Refusal may replace the module, so a pointer
    // kept across such a call would refer to the old one.
    TFileMethodsDMClient *Api() { return fmodule->GetFileMethodsDMClient(); }
    QString Refusal(const std::function<void()> &call);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

// The image format is recognised from the data itself. Text that does not decode to a picture
// gives a null image of size 0 x 0, so the size comparisons in the tests fail on it without a
// separate check.
QImage Decoded(const QString &base64)
{
    return QImage::fromData(QByteArray::fromBase64(base64.toLatin1()));
}

// The buffer writes straight into bytes, which is why bytes is declared first and outlives it. One
// flat colour is enough here, because the tests compare the file's bytes or its refusal and not
// what it shows.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A photo-like JPEG: varied points, so that most of the file is coded picture data.
QByteArray Jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The masks wrap each channel into 0 to 255. At x = 399, y = 299 the red value is 399 * 7 +
    // 299 = 3092, which wraps to 20. Neighbouring points thus differ, and the file does not shrink
    // to little more than its headers.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 0xff, (y * 3) & 0xff, (x ^ y) & 0xff));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The data must be set before the buffer is opened, as QBuffer does not accept setData while it is
// open. Reading then starts at the first byte.
std::unique_ptr<TStreamWrap> Wrap(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return std::make_unique<TStreamWrap>(buffer);
}

} // namespace

void tst_FileMethodsDMClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

// The log is cleared before the logon, so that a test finds only entries of its own run, beginning
// with that logon.
void tst_FileMethodsDMClient::init()
{
    fserver->ClearLog();
    fmodule = ServerCalls::LoggedOn(*fserver);
}

// Lends the shared helper the way to renew this class's module. Calls passed in should go through
// Api() so that they use the current module.
QString tst_FileMethodsDMClient::Refusal(const std::function<void()> &call)
{
    return ServerCalls::Refusal(call, [&] { fmodule = ServerCalls::LoggedOn(*fserver); });
}

// Each row gives verb, parameters and result of one method in a short notation. Calls that carry a
// stream are POST; the others here are GET.
void tst_FileMethodsDMClient::methodTable_data()
{
    MethodTable::AddColumns();
    const char *cls = "TFileMethodsDM";
    const std::pair<const char *, const char *> rows[] = {
            {"GetImageStream", "GET id:text ret:text"},
            {"GetImageStream2", "GET id:text width:int height:int ret:text"},
            {"GetIcon", "GET imageindex:int ret:text"},
            {"GetFile", "GET id:text ret:text"},
            {"StreamTest", "GET ret:33"},
            {"ImagesCategories", "GET typ:int ret:table"},
            {"UploadKundeImage",
             "POST kundnr:int data:TStreamWrap kategnrs:TIntegerArray ret:text"},
            {"UploadKundansprechImage",
             "POST kundnr:int anspnr:int data:TStreamWrap kategnrs:TIntegerArray ret:text"},
            {"UploadPersonalImage",
             "POST vnr:int data:TStreamWrap kategnrs:TIntegerArray ret:text"},
    };
    for (const auto &[name, signature] : rows)
        QTest::newRow(name) << cls << name << signature;
}

void tst_FileMethodsDMClient::methodTable()
{
    // Nine matches the number of rows above. A method added to the proxy makes this fail until
    // both the count and the rows are brought up to date.
    QCOMPARE(TFileMethodsDMClient::Methods().size(), size_t(9));
    // A plain connection without an address, since this test is about the declarations and not
    // about calls to the server.
    TDSRestConnection connection;
    MethodTable::VerifyMethodTable({&TFileMethodsDMClient::Methods()}, connection);
}

// Ids 1 to 5 are the sample pictures. The upload test depends on that when it expects a new id
// above 5.
void tst_FileMethodsDMClient::storedPicturesComeBackWhole_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << "1" << QSize(640, 480);
    QTest::newRow("portrait") << "2" << QSize(300, 600);
    QTest::newRow("wide") << "3" << QSize(1024, 256);
    QTest::newRow("small square") << "4" << QSize(64, 64);
    QTest::newRow("large") << "5" << QSize(1200, 900);
}

void tst_FileMethodsDMClient::storedPicturesComeBackWhole()
{
    QFETCH(QString, id);
    QFETCH(QSize, size);
    QCOMPARE(Decoded(Api()->GetImageStream(id)).size(), size);
}

// The picture is scaled by the smaller of the two ratios between box and picture, which keeps its
// proportions. For 1024 x 256 in 300 x 600 the ratios are about 0.29 and 2.34, so the width
// decides and the result is 300 x 75. Enlarging follows the same rule: 64 x 64 in 200 x 100
// becomes 100 x 100.
void tst_FileMethodsDMClient::scaledPictureFitsTheBox_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape in a square") << "1" << QSize(60, 60) << QSize(60, 45);
    QTest::newRow("portrait in a square") << "2" << QSize(60, 60) << QSize(30, 60);
    QTest::newRow("wide in a tall box") << "3" << QSize(300, 600) << QSize(300, 75);
    QTest::newRow("small one grows") << "4" << QSize(200, 100) << QSize(100, 100);
    QTest::newRow("large in a tariff box") << "5" << QSize(300, 300) << QSize(300, 225);
}

void tst_FileMethodsDMClient::scaledPictureFitsTheBox()
{
    QFETCH(QString, id);
    QFETCH(QSize, box);
    QFETCH(QSize, size);
    const QImage image = Decoded(Api()->GetImageStream2(id, box.width(), box.height()));
    QCOMPARE(image.size(), size);
    // Still the stored picture: its corner keeps the background colour.
    const QImage original = Decoded(Api()->GetImageStream(id));
    // Comparing colour names takes only red, green and blue into account, so a difference in the
    // alpha channel between the two files does not matter.
    QCOMPARE(QColor(image.pixel(0, 0)).name(), QColor(original.pixel(0, 0)).name());
}

// None of these texts is the key of a stored picture or file. They differ in what a lookup might
// do with them if it treated the id as more than a key.
void tst_FileMethodsDMClient::idsAreKeysNeverPaths_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("unknown") << "999";
    QTest::newRow("path") << "../../etc/passwd";
    QTest::newRow("SQL") << "1 OR 1=1";
    QTest::newRow("empty") << "";
    QTest::newRow("negative") << "-1";
}

void tst_FileMethodsDMClient::idsAreKeysNeverPaths()
{
    QFETCH(QString, id);
    // The message repeats the id unchanged between quotation marks: 999 gives Bild "999" nicht
    // gefunden, and the empty id gives two quotation marks with nothing between them.
    const QString quoted = '"' + id + '"';
    QCOMPARE(Refusal([&] { Api()->GetImageStream(id); }),
             QStringLiteral("Bild %1 nicht gefunden").arg(quoted));
    QCOMPARE(Refusal([&] { Api()->GetImageStream2(id, 60, 60); }),
             QStringLiteral("Bild %1 nicht gefunden").arg(quoted));
    QCOMPARE(Refusal([&] { Api()->GetFile(id); }),
             QStringLiteral("Datei %1 nicht gefunden").arg(quoted));
}

void tst_FileMethodsDMClient::iconsFilesAndStreams()
{
    for (int index = 0; index <= 4; ++index)
        QCOMPARE(Decoded(Api()->GetIcon(index)).size(), QSize(16, 16));
    QCOMPARE(Refusal([&] { Api()->GetIcon(99); }), QStringLiteral("Symbol 99 nicht gefunden"));
    // Files travel as base64 text like the pictures. Only the beginning is compared, including the
    // Windows line end after the first line.
    QVERIFY(QByteArray::fromBase64(Api()->GetFile(QStringLiteral("1")).toLatin1())
                    .startsWith("Hinweise zum Datenschutz\r\n"));
    // Every byte value arrives unchanged.
    const QByteArray bytes = Api()->StreamTest();
    QCOMPARE(bytes.size(), 256);
    // The stream holds the values 0 to 255 in order, so zero bytes and values above 127 are
    // covered. The casts are needed because char may be signed, where the byte 200 would otherwise
    // read as -56.
    for (int i = 0; i < bytes.size(); ++i)
        QCOMPARE(uchar(bytes[i]), uchar(i));
    // A box beyond the bound is refused rather than drawn.
    QCOMPARE(Refusal([&] { Api()->GetImageStream2(QStringLiteral("1"), 5000, 60); }),
             QStringLiteral("Ungültige Bildgröße 5000 x 60"));
}

void tst_FileMethodsDMClient::categoriesFormATreePerKind()
{
    // The pairs hold the kind of record and its number of categories. The kind without categories
    // is included because its empty table must still have the three columns.
    const std::pair<int, int> kinds[] = {{2, 7}, {10, 2}, {4, 0}}; // customers, staff, articles
    for (const auto &[typ, count] : kinds) {
        std::unique_ptr<MemTable> t = Api()->ImagesCategories(typ);
        QCOMPARE(t->RecordCount(), count);
        for (const char *column : {"kategnr", "oberkategnr", "name"})
            QVERIFY2(t->FindField(QLatin1String(column)), column);
        // Parents come first and belong to the same kind.
        std::set<int> seen;
        // One pass proves the tree: a row's own number is added only after its parent was looked
        // up. A child listed before its parent, a row naming itself or a circle would therefore
        // fail, as would a parent from another kind. A null parent marks a root.
        for (t->First(); !t->Eof(); t->Next()) {
            const MemField &parent = t->FieldByName("oberkategnr");
            QVERIFY(parent.IsNull() || seen.count(parent.AsInteger()));
            QVERIFY(!t->FieldByName("name").AsString().isEmpty());
            seen.insert(t->FieldByName("kategnr").AsInteger());
        }
    }
}

void tst_FileMethodsDMClient::uploadStoresThePictureAndAnswersItsId_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QList<int>>("categories");
    QTest::addColumn<QString>("target");
    // The method name stands in the address between %22, the encoded quotation mark, and is
    // followed by the keys only.
    const QString base = QStringLiteral("/rrest/velkoradss.dll/datasnap/rest/TFileMethodsDM/");
    QTest::newRow("customer, none ticked")
            << "UploadKundeImage" << QList<int>() << base + "%22UploadKundeImage%22/20005/";
    QTest::newRow("customer, three ticked") << "UploadKundeImage" << QList<int>({2, 5, 7})
                                            << base + "%22UploadKundeImage%22/20005/";
    // Both keys of a contact person go in the address, picture and categories in the body.
    QTest::newRow("contact person") << "UploadKundansprechImage" << QList<int>({3})
                                    << base + "%22UploadKundansprechImage%22/20005/2/";
    QTest::newRow("staff") << "UploadPersonalImage" << QList<int>({8, 9})
                           << base + "%22UploadPersonalImage%22/2/";
}

// Uploads a picture, then follows it to three places: the stored file, the picture list of the
// customer or contact person, and the request as the server logged it.
void tst_FileMethodsDMClient::uploadStoresThePictureAndAnswersItsId()
{
    QFETCH(QString, method);
    QFETCH(QList<int>, categories);
    QFETCH(QString, target);
    const QByteArray png = Png(120, 90);
    const auto data = Wrap(png);
    const auto kategnrs
            = TIntegerArray::CreateFrom(std::vector<qint32>(categories.begin(), categories.end()));
    QString id;
    // A method name not tested here falls through to the staff upload, so a new kind of row also
    // needs its own branch.
    if (method == QLatin1String("UploadKundeImage"))
        id = Api()->UploadKundeImage(20005, data.get(), kategnrs.get());
    else if (method == QLatin1String("UploadKundansprechImage"))
        id = Api()->UploadKundansprechImage(20005, 2, data.get(), kategnrs.get());
    else
        id = Api()->UploadPersonalImage(2, data.get(), kategnrs.get());
    bool ok = false;
    // toInt gives 0 for text that is no number, and && makes sure that ok is read only after the
    // conversion has set it.
    QVERIFY(id.toInt(&ok) > 5 && ok); // after the sample pictures
    // Compares the files byte for byte, so a picture that was decoded and encoded again on the way
    // would not pass even if it looked the same.
    QCOMPARE(QByteArray::fromBase64(Api()->GetImageStream(id).toLatin1()), png);

    // The customer's picture list shows one row per ticked category, or one without any.
    if (method != QLatin1String("UploadPersonalImage")) {
        QString images;
        std::unique_ptr<MemTable> info, rollen;
        if (method == QLatin1String("UploadKundeImage"))
            fmodule->GetKundeMethodsDMClient()->Kundstamm(20005, info, images);
        else
            fmodule->GetKundeMethodsDMClient()->AnsprechDetail(20005, 2, rollen, images);
        QStringList rows;
        // With the categories 2, 5 and 7 this expects three rows that share the id and differ in
        // kategnr. Without categories there is one row that has no kategnr attribute at all.
        for (int k : categories)
            rows << QStringLiteral("<ROW image=\"%1\" kategnr=\"%2\"/>").arg(id).arg(k);
        if (categories.isEmpty())
            rows << QStringLiteral("<ROW image=\"%1\"/>").arg(id);
        // The count rules out surplus rows, which the search for the expected ones would not
        // notice. The closing quotation mark belongs to the pattern, so id 6 is not found in 60.
        QCOMPARE(images.count(QStringLiteral("image=\"%1\"").arg(id)), rows.size());
        for (const QString &row : rows)
            QVERIFY2(images.contains(row), qPrintable(row));
    }

    const QJsonObject entry = fserver->LogOf(method).last().toObject();
    QCOMPARE(entry[QStringLiteral("target")].toString(), target);
    const QJsonArray inputs = entry[QStringLiteral("params")].toArray();
    QStringList values;
    for (int k : categories)
        values << QString::number(k);
    // The categories are the last parameter. They must arrive in the order given, for example
    // "Values":[2,5,7], or as an empty pair of brackets.
    QVERIFY(inputs.last().toString().contains("\"Values\":[" + values.join(',') + ']'));
}

void tst_FileMethodsDMClient::uploadRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kundnr");
    QTest::addColumn<QList<int>>("categories");
    QTest::addColumn<QString>("error");
    // A valid picture, so that the rows for an unknown customer or category can fail for that
    // reason only.
    const QByteArray png = Png(20, 20);
    const QString unreadable = QStringLiteral("Die Daten sind kein lesbares Bild");
    QTest::newRow("no picture") << QByteArray("Hallo Welt") << 20005 << QList<int>() << unreadable;
    // A picture that lost its end or was damaged on the way is refused, not stored in part; the
    // damage here is one a check of the header alone would let through.
    const QByteArray jpeg = Jpeg(400, 300);
    QByteArray damaged = jpeg;
    // Overwrites 20 bytes in the middle and leaves the length as it was, so neither the header nor
    // the file size gives the damage away.
    damaged.replace(jpeg.size() / 2, 20, QByteArray(20, '\xff'));
    QTest::newRow("JPEG cut off") << jpeg.left(jpeg.size() * 2 / 3) << 20005 << QList<int>()
                                  << unreadable;
    QTest::newRow("JPEG damaged inside") << damaged << 20005 << QList<int>() << unreadable;
    // The closing chunk of a PNG takes 12 bytes, so cutting 20 also reaches into the chunk before
    // it.
    QTest::newRow("PNG cut off") << png.left(png.size() - 20) << 20005 << QList<int>()
                                 << unreadable;
    // Headers that claim too long a side or too many points are refused before anything is
    // decoded; a long narrow photo of the app's largest size passes (see the gallery tests).
    QTest::newRow("side too long") << QByteArray("P6\n10241 20\n255\n") << 20005 << QList<int>()
                                   << "Das Bild ist zu groß (höchstens 10240 x 10240 Bildpunkte)";
    // Here both sides are within 10240, but 9000 x 9000 makes 81 million points, which is over the
    // limit of 67 million.
    QTest::newRow("too many points") << QByteArray("P6\n9000 9000\n255\n") << 20005 << QList<int>()
                                     << "Das Bild ist zu groß (höchstens 67 Millionen Bildpunkte)";
    QTest::newRow("unknown customer") << png << 99 << QList<int>() << "Kunde 99 existiert nicht";
    // Category 5 belongs to customers and 8 to staff. One foreign category is enough to refuse the
    // upload, and the message names that one.
    QTest::newRow("category of staff")
            << png << 20005 << QList<int>({5, 8}) << "Unbekannte Bildkategorie 8";
    QTest::newRow("unknown category")
            << png << 20005 << QList<int>({999}) << "Unbekannte Bildkategorie 999";
}

// The refusals are checked through the customer upload only; the key and the categories vary, the
// method does not.
void tst_FileMethodsDMClient::uploadRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kundnr);
    QFETCH(QList<int>, categories);
    QFETCH(QString, error);
    const auto data = Wrap(bytes);
    const auto kategnrs
            = TIntegerArray::CreateFrom(std::vector<qint32>(categories.begin(), categories.end()));
    QCOMPARE(Refusal([&] { Api()->UploadKundeImage(kundnr, data.get(), kategnrs.get()); }), error);
}

VELKORA_TEST_GUILESS_MAIN(tst_FileMethodsDMClient)
#include "tst_FileMethodsDMClient.moc"
