/*
 * Checks TVelkoraFr, the base class of the screens, through its static helpers and through small
 * frames built for the purpose. The helpers are called with fixed input and compared with exact
 * text, files on disk, pixels of an image or appended items. The tests that need a main form
 * create a ScreenWorld first and their frames after it. Locale, documents folder, inflate cap,
 * logging rules and message handler are process-wide, so a test that changes one of them puts it
 * back at its end for the tests that follow.
 */
#include "ScreenWorld.h"
#include "framework/HelperStrings.h"
#include "gui/components/VelkoraFr.h"
#include "services/TempAppFolder.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <zlib.h>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture a list of the
// test. The test that reads the two lists clears them first.
QStringList gFrameConsoleLines;
QStringList gFrameTraceLines;

// Sorts messages by their exact category name, so a trace line never lands among the console lines
// although its category begins with the same text. Messages of other categories are dropped while
// the handler is installed.
void CaptureConsoleLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category) == "velkora.consolelog")
        gFrameConsoleLines << message;
    if (QByteArrayView(context.category) == "velkora.consolelog.trace")
        gFrameTraceLines << message;
}

} // namespace

// A screen of an area: a base below it and a label of its own.
class TMiddleFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
};
// Sits two levels below TVelkoraFr, so a trace that named either of its base classes can be told
// from one that names the screen itself.
class TKundenKarteFr : public TMiddleFr
{
    Q_OBJECT

public:
    explicit TKundenKarteFr(QWidget *owner = nullptr)
        : TMiddleFr(owner)
    {
        // The frame owns the label as its parent and deletes it, so no pointer is kept.
        new QLabel(QStringLiteral("Kunde"), this);
    }
};
// A screen without controls of its own, which a user has seen.
class TLeerFr : public TMiddleFr
{
    Q_OBJECT

public:
    using TMiddleFr::TMiddleFr;
};

class tst_VelkoraFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moneyAndPercentFormats()
    {
        // The locale shapes the formatted amount, with a dot for thousands and a comma for
        // decimals, while both format patterns keep their point under the same German locale.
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
        // Only the folders go; the leading dot belongs to the last part and stays.
        QTest::newRow("up") << "../../.bashrc"
                            << ".bashrc";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "passwd";
        // On Unix Qt takes a backslash as an ordinary character of a name, so this row needs the
        // backslash to be treated as a separator explicitly.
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
        // The mask leaves three bits, which must all be clear: the group may not list the folder,
        // others may neither list nor enter it. The remaining bits are not compared.
        QCOMPARE(QFile::permissions(TVelkoraFr::GetSharedFolderPath())
                         & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFileDevice::Permissions());
        // Saving gets the raw name, not the path from above. Reading the content back from that
        // path shows that both calls resolve the name alike.
        TVelkoraFr::SaveStreamToFile(name, "abc");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("abc"));
        // The folder is taken back before docs goes out of scope and deletes it from disk.
        TVelkoraFr::SetDocumentsFolderForTesting(QString());
    }

    // None of these names has a usable last part: the empty one and "/" leave nothing, while ".."
    // and "a/.." end in a step to the parent folder.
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
        // compressBound() gives the worst case for the buffer. compress() then writes the real
        // length into len, and the buffer is cut to it so that no padding gets into the base64
        // text.
        uLongf len = compressBound(big.size());
        QByteArray packed(int(len), '\0');
        QCOMPARE(compress(reinterpret_cast<Bytef *>(packed.data()), &len,
                          reinterpret_cast<const Bytef *>(big.constData()), big.size()),
                 Z_OK);
        packed.resize(int(len));
        // The input inflates to 1,048,576 bytes, far above this cap, although its packed form is
        // small because it repeats one byte.
        THelperStrings::SetMaxInflatedSize(1000);
        ScreenWorld world;
        TVelkoraFr frame;
        QVERIFY_THROWS_EXCEPTION(
                Exception,
                frame.OpenZippedPDF(QString::fromLatin1(packed.toBase64()), "../gross.pdf"));
        // Looks where "../gross.pdf" would land once its folder part is removed.
        QVERIFY(!QFile::exists(TVelkoraFr::GetSharedFilePath("gross.pdf")));
        THelperStrings::SetMaxInflatedSize(512LL * 1024 * 1024);
        TVelkoraFr::SetDocumentsFolderForTesting(QString());
    }

    // The debug trace names the screen that goes, not its base class; the console of a normal
    // run, where the trace is off, gets nothing of it.
    void destroyLogNamesTheScreensClass()
    {
        ScreenWorld world;
        gFrameConsoleLines.clear();
        gFrameTraceLines.clear();
        qInstallMessageHandler(CaptureConsoleLog);
        // First pass with the trace category still off: destroying a screen must leave no line in
        // either list that tells of it.
        delete new TKundenKarteFr;
        QVERIFY2(gFrameTraceLines.isEmpty(), qPrintable(gFrameTraceLines.join('|')));
        QVERIFY(!gFrameConsoleLines.join('|').contains(QLatin1String("destroy")));
        // Switches on the debug level of the trace category alone, so the console category must
        // stay free of "destroy" in the second pass too.
        QLoggingCategory::setFilterRules(QStringLiteral("velkora.consolelog.trace.debug=true"));
        delete new TKundenKarteFr;
        auto *shown = new TLeerFr;
        shown->show();
        delete shown;
        // Rules and handler go back before the checks, so a failure below is reported through the
        // normal handler.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(nullptr);
        const QString trace = gFrameTraceLines.join('|');
        // The bracket and space in front pin the start of the class name, so a longer name that
        // merely ends in it would not match.
        QVERIFY2(trace.contains(QLatin1String(") TKundenKarteFrdestroy")), qPrintable(trace));
        QVERIFY(trace.contains(QLatin1String(") TLeerFrdestroy")));
        QVERIFY(!trace.contains(QLatin1String("TVelkoraFrdestroy")));
        QVERIFY(!trace.contains(QLatin1String("TMiddleFrdestroy")));
        QVERIFY(!gFrameConsoleLines.join('|').contains(QLatin1String("destroy")));
    }

    // Cancel comes first, while got is still null, so a continuation called too early shows. After
    // OK the continuation receives the closing frame itself as sender.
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

    // Segments of 50 and 30 percent fill 80 percent of the width after the name margin; items
    // of other groups are not drawn.
    void anAgeBarFillsItsShareOfTheWidth_data()
    {
        QTest::addColumn<bool>("showNames");
        QTest::newRow("without names") << false;
        QTest::newRow("with names") << true;
    }
    void anAgeBarFillsItsShareOfTheWidth()
    {
        QFETCH(bool, showNames);
        const QColor red(200, 0, 0), blue(0, 0, 200), background(Qt::black);
        // The foreign item stands between the two of group 7 on purpose: if it took up room, blue
        // would start at 90 percent instead of 50.
        const TAlterstrItems items{
                {.Text = "0-3", .Value = 50, .Color = qint32(red.rgba()), .ID = 7},
                {.Text = "x", .Value = 40, .Color = qint32(0xFF00FF00), .ID = 8},
                {.Text = "4-6", .Value = 30, .Color = qint32(blue.rgba()), .ID = 7}};
        QImage image(650, 40, QImage::Format_ARGB32);
        image.fill(background);
        QPainter painter(&image);
        TVelkoraFr::AlterstrukturGruppeBar(&painter, 7, items, QRectF(0, 0, 650, 40), showNames,
                                           false, Qt::white);
        painter.end();
        const int left = showNames ? TVelkoraFr::kAgeBarNameMargin : 0;
        // Without names w is 650: red runs to 325 and blue to 520. The probes at 323, 327, 518 and
        // 522 keep two pixels away from each seam, so rounding of an edge does not matter.
        const int w = 650 - left;
        const int y = 2; // above the guide lines
        QCOMPARE(image.pixelColor(left + 1, y), red);
        QCOMPARE(image.pixelColor(left + w / 2 - 2, y), red);
        QCOMPARE(image.pixelColor(left + w / 2 + 2, y), blue);
        QCOMPARE(image.pixelColor(left + w * 8 / 10 - 2, y), blue);
        QCOMPARE(image.pixelColor(left + w * 8 / 10 + 2, y), background);
        if (showNames)
            QCOMPARE(image.pixelColor(left - 2, y), background);
        // The guide crosses the red segment here, at x 130 without names, so it must be painted
        // over the bar and not under it.
        QCOMPARE(image.pixelColor(left + w / 5, 20), QColor(Qt::white)); // guide at 20 %
    }

    // A row without a colour keeps the colour of the row before.
    void ageItemsCarryTheColourOver()
    {
        MemTable data;
        data.AddField("wert", FieldType::String, 10);
        data.AddField("proz", FieldType::Float);
        data.AddField("gruppe", FieldType::Integer);
        data.AddField("name", FieldType::String, 20);
        data.Open();
        data.AppendRecord({"0-3 M", 60.0, 3, "Werkzeug"});
        // The list starts with an item of colour 5. The new row is appended behind it and gets 0,
        // so the carried colour does not start from items already in the list.
        TAlterstrItems items{{.Color = 5}};
        TVelkoraFr::AppendAgeItems(data, items);
        QCOMPARE(items.size(), size_t(2));
        QCOMPARE(items[1].Text, QStringLiteral("0-3 M"));
        QCOMPARE(items[1].Value, 60.0);
        QCOMPARE(items[1].ID, 3);
        QCOMPARE(items[1].GroupName, QStringLiteral("Werkzeug"));
        QCOMPARE(items[1].Color, 0); // no colour column: nothing to carry yet
        MemTable colored;
        colored.AddField("wert", FieldType::String, 10);
        colored.AddField("proz", FieldType::Float);
        colored.AddField("color", FieldType::Integer);
        colored.AddField("gruppe", FieldType::Integer);
        colored.AddField("name", FieldType::String, 20);
        colored.Open();
        colored.AppendRecord({"a", 1.0, 42, 1, "n"});
        colored.AppendRecord({"b", 2.0, QVariant(), 1, "n"});
        TAlterstrItems more;
        TVelkoraFr::AppendAgeItems(colored, more);
        QCOMPARE(more[0].Color, 42);
        QCOMPARE(more[1].Color, 0); // a null colour reads as 0
    }

    // The keyboard lifts the scroll area around the focused edit by its height, and only
    // while it is up.
    void theKeyboardLiftsTheScrollAreaOfTheFocusedEdit()
    {
        ScreenWorld world;
        world.mainForm.resize(400, 600);
        auto *frame = new TVelkoraFr(&world.mainForm);
        frame->setGeometry(0, 50, 400, 550);
        auto *area = new QScrollArea(frame);
        area->setGeometry(frame->rect());
        area->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        // Pushes the edit to at least 450 in the content, thus below 500 in the main form, where a
        // keyboard starting at 350 covers it.
        layout->addSpacing(450);
        auto *edit = new QLineEdit(content);
        layout->addWidget(edit);
        area->setWidget(content);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(&world.mainForm));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // The keyboard rectangle is in global coordinates, hence mapToGlobal(). It takes the lower
        // 250 of the form's 600 pixels, and that height becomes the bottom margin of the content.
        const QRect keyboard(world.mainForm.mapToGlobal(QPoint(0, 350)), QSize(400, 250));
        frame->OnVKOn(nullptr, true, keyboard);
        QCOMPARE(content->contentsMargins().bottom(), 250);
        frame->OnVKOff(nullptr, false, keyboard);
        QCOMPARE(content->contentsMargins().bottom(), 0);
        // A keyboard below the edit leaves everything as it is.
        const QRect low(world.mainForm.mapToGlobal(QPoint(0, 590)), QSize(400, 10));
        // Lifting may have scrolled the area. Back at the top the edit lies above 590, where the
        // low keyboard begins, so no margin is added.
        area->verticalScrollBar()->setValue(0);
        frame->OnVKOn(nullptr, true, low);
        QCOMPARE(content->contentsMargins().bottom(), 0);
    }
};

// The moc output is included below because the classes with Q_OBJECT are defined in this source
// and not in a header.
VELKORA_TEST_MAIN(tst_VelkoraFr)
#include "tst_VelkoraFr.moc"
