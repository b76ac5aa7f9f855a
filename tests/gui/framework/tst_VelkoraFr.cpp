#include "ScreenWorld.h"
#include "TempAppFolder.h"
#include "framework/HelperStrings.h"
#include "gui/components/VelkoraFr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

class tst_VelkoraFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moneyAndPercentFormats()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(TVelkoraFr::MoneyFormat(), QStringLiteral("0.00 €"));
        QCOMPARE(TVelkoraFr::PercFormat(), QStringLiteral("0.00 %"));
        QCOMPARE(TVelkoraFr::MoneyStr(1234.5), QStringLiteral("1.234,50 €"));
        QLocale::setDefault(QLocale::c());
    }

    // Names from the server keep only their last part; the folder is private.
    void sharedFilesStayInTheSharedFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "Rechnung.pdf"
                               << "Rechnung.pdf";
        QTest::newRow("up") << "../../.bashrc"
                            << ".bashrc";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "passwd";
        QTest::newRow("backslashes") << "..\\..\\x.pdf"
                                     << "x.pdf";
    }
    void sharedFilesStayInTheSharedFolder()
    {
        QTemporaryDir docs;
        TVelkoraFr::SetDocumentsFolderForTesting(docs.path());
        QFETCH(QString, name);
        QFETCH(QString, base);
        const QString path = TVelkoraFr::GetSharedFilePath(name);
        QCOMPARE(QFileInfo(path).fileName(), base);
        QCOMPARE(QFileInfo(path).absolutePath(), TVelkoraFr::GetSharedFolderPath());
        QCOMPARE(QFile::permissions(TVelkoraFr::GetSharedFolderPath())
                         & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFileDevice::Permissions());
        TVelkoraFr::SaveStreamToFile(name, "abc");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("abc"));
        TVelkoraFr::SetDocumentsFolderForTesting(QString());
    }

    void emptyAndDotNamesAreRefused()
    {
        QTemporaryDir docs;
        TVelkoraFr::SetDocumentsFolderForTesting(docs.path());
        for (const char *name : {"", "..", "a/..", "/"})
            QVERIFY_THROWS_EXCEPTION(Exception, TVelkoraFr::GetSharedFilePath(name));
        TVelkoraFr::SetDocumentsFolderForTesting(QString());
    }

    // An inflated size above the cap leaves no file behind.
    void anOversizedPdfIsRefused()
    {
        QTemporaryDir docs;
        TVelkoraFr::SetDocumentsFolderForTesting(docs.path());
        QByteArray big(1 << 20, 'x');
        uLongf len = compressBound(big.size());
        QByteArray packed(int(len), '\0');
        QCOMPARE(compress(reinterpret_cast<Bytef *>(packed.data()), &len,
                          reinterpret_cast<const Bytef *>(big.constData()), big.size()),
                 Z_OK);
        packed.resize(int(len));
        THelperStrings::SetMaxInflatedSize(1000);
        ScreenWorld world;
        TVelkoraFr frame;
        QVERIFY_THROWS_EXCEPTION(
                Exception,
                frame.OpenZippedPDF(QString::fromLatin1(packed.toBase64()), "../gross.pdf"));
        QVERIFY(!QFile::exists(TVelkoraFr::GetSharedFilePath("gross.pdf")));
        THelperStrings::SetMaxInflatedSize(512LL * 1024 * 1024);
        TVelkoraFr::SetDocumentsFolderForTesting(QString());
    }

    void confirmedCloseCallsTheContinuation()
    {
        ScreenWorld world;
        TVelkoraFr frame;
        QObject *got = nullptr;
        frame.SetCloseFrame([&](QObject *sender) { got = sender; });
        frame.CloseFrameConfirmed(TDialogResult::dCancel);
        QVERIFY(!got);
        frame.CloseFrameConfirmed(TDialogResult::dOK);
        QCOMPARE(got, &frame);
    }
};

QTEST_MAIN(tst_VelkoraFr)
#include "tst_VelkoraFr.moc"
