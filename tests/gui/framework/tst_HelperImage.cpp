/*
 * Checks helpers that recognise picture files by extension, load a picture by name, write a JPEG
 * into an open stream and pack a picture into JSON. Apart from the extension check, the cases use
 * the picture from Picture(), and its size coming back shows that saving and decoding worked. The
 * loading case needs HOME to point to the temporary folder, which initTestCase arranges because Qt
 * Test runs it before the test slots.
 */
#include "gui/framework/HelperImage.h"

#include "framework/HelperStrings.h"
#include "framework/HelperSystem.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
// JPEG is lossy, so the callers compare the size of 40 x 30 and not the pixels.
QImage Picture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}
} // namespace

// A temporary home folder stands in for the user's home, so pictures load from its app folder.
class tst_HelperImage : public QObject
{
    Q_OBJECT

    QTemporaryDir fhome;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fhome.isValid());
        qputenv("HOME", QFile::encodeName(fhome.path()));
    }

    void isImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("image");
        QTest::newRow("jpg") << "a.jpg" << true;
        QTest::newRow("upper case") << "A.PNG" << true;
        QTest::newRow("bmp in folder") << "/x/y.z/b.bmp" << true;
        // The extension must be one of the listed ones, in either case; a common variant spelling
        // is not enough.
        QTest::newRow("jpeg is not listed") << "a.jpeg" << false;
        QTest::newRow("pdf") << "a.pdf" << false;
        // Only a dot in the last path part starts an extension. Here ".png" belongs to the folder
        // and the file is "b".
        QTest::newRow("dot in folder only") << "/x.png/b" << false;
        QTest::newRow("no extension") << "jpg" << false;
        QTest::newRow("empty") << "" << false;
    }

    void isImage()
    {
        QFETCH(QString, name);
        QFETCH(bool, image);
        QCOMPARE(THelperImage::IsImage(name), image);
    }

    void setImageFromResKeepsTheBitmapOnFailure()
    {
        QVERIFY(Picture().save(THelperSystem::GetFullPath("logo.png")));
        QImage bitmap;
        THelperImage::SetImageFromRes("logo.png", bitmap);
        QCOMPARE(bitmap.size(), QSize(40, 30));

        // Differs from Picture() in size and colour, so a replaced or emptied bitmap would be
        // noticed.
        QImage kept(5, 5, QImage::Format_RGB32);
        kept.fill(Qt::green);
        THelperImage::SetImageFromRes("missing.png", kept);
        QCOMPARE(kept.size(), QSize(5, 5));
        QCOMPARE(kept.pixelColor(0, 0), QColor(Qt::green));
    }

    void saveToJPGStreamWritesAtThePosition()
    {
        QByteArray bytes("abc");
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadWrite));
        // Position 3 is just behind "abc", so the prefix must survive.
        buffer.seek(3);
        THelperGraphics::SaveToJPGStream(Picture(), buffer);
        // FF D8 is the start marker of a JPEG stream. The length of 5 covers the three old bytes
        // and this marker.
        QVERIFY(bytes.startsWith(QByteArray("abc\xFF\xD8", 5)));
        QCOMPARE(QImage::fromData(bytes.mid(3), "jpg").size(), QSize(40, 30));
    }

    void getFromGivesTheServerPictureForm()
    {
        const QJsonObject json = THelperJson::GetFrom(Picture(), TStreamTyp::JPEG);
        QCOMPARE(json.keys(), QStringList{"data"});
        const QString data = json.value("data").toString();
        // The text ends with one CRLF and has no line feed before it, so the encoded picture is a
        // single line.
        QVERIFY(data.endsWith("\r\n"));
        QVERIFY(!data.chopped(2).contains('\n'));
        const QByteArray jpeg = THelperStrings::CreateStreamFrom(data);
        QCOMPARE(QImage::fromData(jpeg, "jpg").size(), QSize(40, 30));
    }
};

VELKORA_TEST_MAIN(tst_HelperImage)
#include "tst_HelperImage.moc"
