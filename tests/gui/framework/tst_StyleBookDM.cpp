/*
 * Tests how style files, the user's choice and the form's size lead to the look that is shown, and
 * how the default font and the shared pictures are found. The style and font files are read from
 * the documents folder, which init points at a temporary directory. TryChangeStyle and LoadStyles
 * then change global state (Style, CurrentStyle and the application palette), and the tests read
 * the result there. Because that state outlives a test, init begins by choosing the built-in look
 * again.
 */
#include "gui/framework/DefaultFont.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/StyleBookDM.h"
#include "services/DocumentsFolder.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// Replaces any earlier content. The file is closed when the function returns, so the caller can
// have it read straight away.
void WriteDocument(const QString &name, const QByteArray &content)
{
    QFile file(DocumentsFolder::FilePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

class tst_StyleBookDM : public QObject
{
    Q_OBJECT

private:
    // One directory serves all tests of the class, which is why cleanup has to delete the files
    // each of them wrote.
    QTemporaryDir fdocs;
    std::unique_ptr<TStyleBookDM> fbooks;
    QWidget fform;

private Q_SLOTS:
    // Qt Test runs this before every data row. The folder is set before the style object is made,
    // and the form gets a width that counts as large, so compact buttons appear only where a test
    // makes it narrower.
    void init()
    {
        DocumentsFolder::SetPath(fdocs.path());
        fbooks = std::make_unique<TStyleBookDM>();
        fform.resize(1024, 768);
        fbooks->TryChangeStyle(&fform, TStyleType::transparent);
    }
    // The files go first, because FilePath needs the folder that the last line resets.
    void cleanup()
    {
        for (const char *name : {"light.style", "dark.style", "fontik"})
            QFile::remove(DocumentsFolder::FilePath(QLatin1String(name)));
        fbooks.reset();
        DocumentsFolder::SetPath(QString());
    }

    void fileStyleAppliesOnlyWithItsFile_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<int>("variant");
        QTest::newRow("dark with file")
                << int(TStyleType::dark) << "dark.style" << true << int(Style::TVariant::Dark);
        // An empty name means that no file is written.
        QTest::newRow("dark without file")
                << int(TStyleType::dark) << "" << false << int(Style::TVariant::Light);
        // Each style needs its own file; the one for light does not make dark available.
        QTest::newRow("dark, only the light file")
                << int(TStyleType::dark) << "light.style" << false << int(Style::TVariant::Light);
        QTest::newRow("light with file")
                << int(TStyleType::light) << "light.style" << true << int(Style::TVariant::Light);
    }
    void fileStyleAppliesOnlyWithItsFile()
    {
        QFETCH(int, style);
        QFETCH(QString, file);
        QFETCH(bool, applied);
        // The content is only a comment line: the file's presence makes the style available, and
        // the colours come from the built-in table.
        if (!file.isEmpty())
            WriteDocument(file, "; the table's own look\n");
        QCOMPARE(fbooks->TryChangeStyle(&fform, TStyleType(style)), applied);
        QTEST(int(Style::Variant()), "variant");
        // A refused change must leave everything as init set it: transparent, with the light
        // variant.
        QCOMPARE(CurrentStyle(), applied ? TStyleType(style) : TStyleType::transparent);
        QCOMPARE(QApplication::palette().color(QPalette::Window), Style::Palette().window);
    }

    void styleFileChangesNamedColoursOnly()
    {
        // One valid colour, one value that is no colour, and nothing for text. The first becomes
        // 0x10, 0x20, 0x30; the other two keep the built-in dark values.
        WriteDocument("dark.style", "[Palette]\nwindow=#102030\ntopBar=nonsense\n");
        QVERIFY(fbooks->TryChangeStyle(&fform, TStyleType::dark));
        QCOMPARE(Style::Palette().window, QColor(0x10, 0x20, 0x30));
        QCOMPARE(Style::Palette().topBar, Style::BuiltInPalette(Style::TVariant::Dark).topBar);
        QCOMPARE(Style::Palette().text, Style::BuiltInPalette(Style::TVariant::Dark).text);
    }

    void smallFormsGetCompactButtonText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::newRow("phone") << 400 << true;
        // The limit belongs to the small side: 700 is compact, 701 is not.
        QTest::newRow("700 is still small") << 700 << true;
        QTest::newRow("701 is large") << 701 << false;
        QTest::newRow("tablet") << 1024 << false;
    }
    void smallFormsGetCompactButtonText()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        WriteDocument("light.style", "");
        // Resized before the style is chosen, since init has already applied one at width 1024 and
        // the new width must count.
        fform.resize(width, 600);
        QVERIFY(fbooks->TryChangeStyle(&fform, TStyleType::light));
        QCOMPARE(Style::CompactButtons(), compact);
        QCOMPARE(Style::ButtonStyleSheet().contains(QLatin1String("font-size: 11px")), compact);
    }

    void choosingDefaultShowsTheBuiltInLookAtOnce()
    {
        WriteDocument("dark.style", "");
        QVERIFY(fbooks->TryChangeStyle(&fform, TStyleType::dark));
        // The default needs no file, and the light variant has to be back right after the call.
        QVERIFY(fbooks->TryChangeStyle(&fform, TStyleType::transparent));
        QCOMPARE(CurrentStyle(), TStyleType::transparent);
        QCOMPARE(Style::Variant(), Style::TVariant::Light);
    }

    void startLook_data()
    {
        QTest::addColumn<QVariant>("option");
        QTest::addColumn<bool>("darkFile");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("book");
        // An empty option means the user never chose, so the tablet flag alone decides between the
        // small and the normal book.
        QTest::newRow("phone, no choice") << QVariant() << false << false << "small";
        QTest::newRow("tablet, no choice") << QVariant() << false << true << "tablet";
        QTest::newRow("dark chosen") << QVariant(2) << true << true << "custom";
        // A chosen style whose file has disappeared falls back to the book for the device, here
        // the small one.
        QTest::newRow("dark chosen, file gone") << QVariant(2) << false << false << "small";
        // 7 is no known style and is treated like no choice, even though a dark file is there.
        QTest::newRow("unknown value") << QVariant(7) << true << true << "tablet";
    }
    void startLook()
    {
        QFETCH(QVariant, option);
        QFETCH(bool, darkFile);
        QFETCH(bool, tablet);
        QFETCH(QString, book);
        if (darkFile)
            WriteDocument("dark.style", "");
        fbooks->LoadStyles(&fform, option, tablet);
        const TStyleBook *expected = book == "small"    ? &fbooks->StyleBookSmall
                                     : book == "tablet" ? &fbooks->StyleBook
                                                        : &fbooks->CustomStyleBook();
        // Compares addresses: the form must use that very book, not one that merely looks the
        // same.
        QCOMPARE(fbooks->FormStyleBook(), expected);
        QCOMPARE(Style::Variant(), expected->variant);
        QCOMPARE(Style::CompactButtons(), expected->compactButtons);
    }

    void fontFileSetsTheDefaultFamily()
    {
        const QFont before = QApplication::font();
        // Without the file, Install returns an empty name and leaves the application font
        // untouched.
        QCOMPARE(DefaultFont::Install(), QString());
        QCOMPARE(QApplication::font(), before);
        // The line break at the end must not become part of the family name.
        WriteDocument("fontik", "DejaVu Serif\n");
        QCOMPARE(DefaultFont::Install(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(QApplication::font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(QApplication::font().pixelSize(), 16);
        QCOMPARE(Style::TextFont().family(), QStringLiteral("DejaVu Serif"));
        // The application font is process-wide, so the old one is put back for the tests that
        // follow.
        QApplication::setFont(before);
    }

    void sharedPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("centre"); // invalid: not checked
        QTest::newRow("sized dot")
                << "dot_green 64x64" << QSize(64, 64) << QColor(0x2E, 0x7D, 0x32);
        QTest::newRow("red point")
                << "point_red 48x48" << QSize(48, 48) << QColor(0xD3, 0x2F, 0x2F);
        // Without a size in the name the picture comes out at 32x32.
        QTest::newRow("plain name") << "check" << QSize(32, 32) << QColor();
        QTest::newRow("icon tile") << "binocular 48x48" << QSize(48, 48) << QColor();
        QTest::newRow("unknown icon") << "unicorn 64x64" << QSize() << QColor();
        // A size that cannot be read gives no picture at all, rather than one in the default size.
        QTest::newRow("malformed size") << "dot_green 64x" << QSize() << QColor();
    }
    void sharedPictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QColor, centre);
        TSourcesDM sources;
        const QPixmap picture = sources.GetSourceBitmap(name);
        // An invalid size in the row stands for "no picture expected".
        QCOMPARE(picture.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(picture.size(), size);
        // The middle of a dot shows its plain fill; for 64x64 that is the pixel at 32, 32.
        if (centre.isValid())
            QCOMPARE(picture.toImage().pixelColor(size.width() / 2, size.height() / 2), centre);
    }

    void sharedPicturesByPosition()
    {
        TSourcesDM sources;
        QVERIFY(!sources.GetSourceBitmap(0).isNull());
        // Positions run from 0 to the number of names less one. One step beyond either end gives a
        // null picture.
        QVERIFY(!sources.GetSourceBitmap(int(TSourcesDM::Names().size()) - 1).isNull());
        QVERIFY(sources.GetSourceBitmap(-1).isNull());
        QVERIFY(sources.GetSourceBitmap(int(TSourcesDM::Names().size())).isNull());
    }

    // Pictures the icon theme has come from it, not as the drawn tile with an initial; the
    // pictures whose colour means something stay drawn. The theme drawn pictures are told apart
    // from the fallback by drawing the same names once more with no theme.
    void themePictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("themed");
        QTest::newRow("search") << "binocular 48x48" << true;
        QTest::newRow("groups") << "elements_tree 32x32" << true;
        QTest::newRow("scan, coloured name") << "barcode_find_blue 64x64" << true;
        QTest::newRow("menu, plain name") << "list_style_numbered" << true;
        QTest::newRow("not square") << "camera 64x32" << true;
        QTest::newRow("main menu tile") << "shopping_basket_full 64x64" << true;
        QTest::newRow("main menu, capital name") << "Shopping_cart2_information 64x64" << true;
        // The name is known and gets a picture, but the theme has none for it, so both drawings
        // must be equal.
        QTest::newRow("no match") << "excavator 48x48" << false;
        QTest::newRow("dot") << "dot_green 64x64" << false;
        QTest::newRow("arrow") << "arrow_up 32x32" << false;
    }
    void themePictures()
    {
        QFETCH(QString, name);
        QFETCH(bool, themed);
        // Without the theme both pictures would be the fallback, and the rows that expect a
        // difference would fail for no fault of the code.
        if (!QFile::exists(QStringLiteral("%1/%2/index.theme").arg(kIconThemeFolder, kIconTheme)))
            QSKIP("the icon theme is not installed (scripts/install-deps)");
        TSourcesDM sources;
        const QImage picture = sources.GetSourceBitmap(name).toImage();
        const QString theme = QIcon::themeName();
        // No theme has this name, so the second object has to draw its own pictures.
        QIcon::setThemeName(QStringLiteral("kein-thema"));
        // A new object, so that the result cannot come from a picture the first one may have kept.
        TSourcesDM drawn;
        const QImage fallback = drawn.GetSourceBitmap(name).toImage();
        // Put back before the checks, since a failing one would leave the wrong theme set for
        // later tests.
        QIcon::setThemeName(theme);
        QVERIFY(!picture.isNull());
        // With equal sizes, a difference in the next check can only come from what was drawn.
        QCOMPARE(picture.size(), fallback.size());
        QCOMPARE(picture != fallback, themed);
    }
};

VELKORA_TEST_MAIN(tst_StyleBookDM)
#include "tst_StyleBookDM.moc"
