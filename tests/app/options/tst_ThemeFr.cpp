/*
 * Drives the theme screen in a real main form and follows a choice from the tapped row to the
 * look, the active style book and the stored option. Start builds the style books and then the
 * form over one temporary documents folder; calling it twice in a test stands for a restart, since
 * only the files in that folder carry over. Tap and Marked work on the list as a user sees it,
 * while StoredStyle reads the options file itself. After a test, cleanup drops the objects and
 * empties the folder.
 */
#include "app/options/OptionsRegistration.h"
#include "app/options/ThemeFr.h"
#include "app/shell/NewLoginF.h"
#include "gui/framework/ScreenRegistry.h"
#include "services/DocumentsFolder.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

// A documents folder of its own, the style books and a main form: the program as it stands after
// start-up, without a session.
class tst_ThemeFr : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fdocs;
    std::unique_ptr<TStyleBookDM> fbooks;
    std::unique_ptr<TNewLoginF> fform;

    // The form goes before the style books and is built after them. Look and style are set back
    // before the new form exists, so a dark look seen afterwards was brought in by the form from
    // the stored option and is not a leftover.
    void Start()
    {
        fform.reset();
        fbooks.reset();
        // The look of the previous run is gone, as after a real restart.
        Style::SetLook(Style::TVariant::Light, Style::BuiltInPalette(Style::TVariant::Light),
                       false);
        fbooks = std::make_unique<TStyleBookDM>();
        fbooks->TryChangeStyle(nullptr, TStyleType::transparent);
        fform = std::make_unique<TNewLoginF>();
    }
    TThemeFr *OpenTheme()
    {
        return qobject_cast<TThemeFr *>(fform->OpenFrame(QStringLiteral("TThemeFr")));
    }
    // Clicks the centre of the row whose text matches exactly. The rectangle is in viewport
    // coordinates, so the click goes to the viewport and not to the list. A failed check leaves
    // only this helper, not the calling test.
    static void Tap(TThemeFr *screen, const QString &text)
    {
        QListWidget *list = screen->List();
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const QRect rect = list->visualItemRect(items.first());
        QVERIFY(rect.height() >= Style::Metrics().touchTarget);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The one row shown as chosen.
    static QString Marked(TThemeFr *screen)
    {
        // Joining with a bar makes a double selection visible: two marked rows would give
        // "Default|Dark", which equals no single name, and no marked row gives an empty text.
        QStringList marked;
        for (QListWidgetItem *item : screen->List()->selectedItems())
            marked << item->text();
        return marked.join('|');
    }
    // Loads the file into an object of its own, so the answer is what was written to disk and not
    // what the form holds in memory.
    QVariant StoredStyle() const
    {
        TPersonalOptions stored(fdocs.filePath(QStringLiteral("persopt.fds")));
        stored.Load();
        return stored.Get(TPersOptions::style);
    }
    // The file stays empty: its presence is enough for the dark tests, which expect the built-in
    // dark palette.
    void WriteStyleFile(const QString &name)
    {
        QFile file(fdocs.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void initTestCase()
    {
        DocumentsFolder::SetPath(fdocs.path());
        RegisterOptionsScreens();
    }
    void cleanup()
    {
        fform.reset();
        fbooks.reset();
        for (const QString &name : QDir(fdocs.path()).entryList(QDir::Files))
            QFile::remove(fdocs.filePath(name));
    }

    void themeScreenIsRegisteredForEveryone()
    {
        QVERIFY(TScreenRegistry::Instance().IsRegistered(QStringLiteral("TThemeFr")));
        // No security attribute means that the screen is tied to no right.
        QVERIFY(!SecureFrmAttributeOf(QStringLiteral("TThemeFr")).has_value());
        Start();
        TThemeFr *screen = OpenTheme();
        QVERIFY(screen);
        QStringList texts;
        for (int i = 0; i < screen->List()->count(); ++i)
            texts << screen->List()->item(i)->text();
        QCOMPARE(texts, (QStringList{"Default", "Light", "Dark"}));
    }

    void darkChosenSurvivesARestart()
    {
        WriteStyleFile(QStringLiteral("dark.style"));
        Start();
        Tap(OpenTheme(), QStringLiteral("Dark"));
        QCOMPARE(Style::Variant(), Style::TVariant::Dark);
        QCOMPARE(fform->findChild<QWidget *>(QStringLiteral("RTop"))
                         ->palette()
                         .color(QPalette::Window),
                 Style::BuiltInPalette(Style::TVariant::Dark).topBar);
        QCOMPARE(StoredStyle(), QVariant(2));

        Start();
        QCOMPARE(Marked(OpenTheme()), QStringLiteral("Dark"));
        QCOMPARE(fform->GetPersOpt(TPersOptions::style), QVariant(2));
        QCOMPARE(CurrentStyle(), TStyleType::dark);
        QCOMPARE(Style::Variant(), Style::TVariant::Dark);
        QCOMPARE(fbooks->FormStyleBook(), &fbooks->CustomStyleBook());
    }

    void lightWithoutItsFileChangesNothingButIsStored()
    {
        Start();
        const TStyleBook *before = fbooks->FormStyleBook();
        Tap(OpenTheme(), QStringLiteral("Light"));
        // The wish is kept although it could not be carried out: 1 is stored, while style, style
        // book and variant stay as they were.
        QCOMPARE(StoredStyle(), QVariant(1));
        QCOMPARE(CurrentStyle(), TStyleType::transparent);
        QCOMPARE(fbooks->FormStyleBook(), before);
        QCOMPARE(Style::Variant(), Style::TVariant::Light);
    }

    void defaultAfterDarkGoesBackAndClearsTheChoice()
    {
        WriteStyleFile(QStringLiteral("dark.style"));
        Start();
        TThemeFr *screen = OpenTheme();
        QCOMPARE(Marked(screen), QStringLiteral("Default"));
        Tap(screen, QStringLiteral("Dark"));
        QCOMPARE(Marked(screen), QStringLiteral("Dark"));
        Tap(screen, QStringLiteral("Default"));
        QCOMPARE(Marked(screen), QStringLiteral("Default"));
        QCOMPARE(Style::Variant(), Style::TVariant::Light);
        QCOMPARE(fbooks->FormStyleBook(), &fbooks->StyleBook);
        // Default is stored as no value at all, not as a number of its own.
        QVERIFY(!StoredStyle().isValid());
    }

    void damagedOptionsFileDoesNotStopTheMainForm()
    {
        WriteStyleFile(QStringLiteral("dark.style"));
        QFile file(fdocs.filePath(QStringLiteral("persopt.fds")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The JSON breaks off inside the last array, so it cannot be parsed. Closing the file
        // before Start puts the buffered bytes on disk, where the form reads them.
        file.write("{\"table\":[[\"style\",6]],\"style\":[2");
        file.close();
        Start();
        QVERIFY(!fform->GetPersOpt(TPersOptions::style).isValid());
        QCOMPARE(Style::Variant(), Style::TVariant::Light);
        QCOMPARE(QDir(fdocs.path()).entryList({QStringLiteral("persopt.fds.defekt-*")}).size(), 1);
    }
};

VELKORA_TEST_MAIN(tst_ThemeFr)
#include "tst_ThemeFr.moc"
