#include "app/options/OptionsRegistration.h"
#include "app/options/ThemeFr.h"
#include "app/shell/NewLoginF.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/DocumentsFolder.h"
#include "services/ThreadDM.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Pictures of the main form as a clerk sees it, in the light and the dark look: a screen open, a
// popup over it, the dialog. They are written as PNG to the folder named by VELKORA_GRAB_DIR (else
// a temporary folder) so that a person can look at them; the test itself only checks that there
// is something to see and that the dark look really changed the colours.
class tst_Screenshots : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fdocs;
    QTemporaryDir ftemp;
    QString fout;
    std::unique_ptr<TStyleBookDM> fbooks;
    std::unique_ptr<TThreadDM> fthreadDM;
    std::unique_ptr<TNewLoginF> fform;
    std::unique_ptr<TFrReleaserDM> freleaser;

    QImage Grab(const QString &name)
    {
        QTest::qWait(0); // let queued layout requests run
        const QImage image = fform->grab().toImage();
        image.save(QDir(fout).filePath(name + QLatin1String(".png")));
        return image;
    }
    void StartMainForm(const QSize &size)
    {
        fform = std::make_unique<TNewLoginF>();
        freleaser = std::make_unique<TFrReleaserDM>();
        FrReleaserDM = freleaser.get();
        fform->resize(size);
        fform->show();
        QVERIFY(QTest::qWaitForWindowExposed(fform.get()));
        fform->OpenFrame(QStringLiteral("TThemeFr"));
    }
    void StopMainForm()
    {
        FrReleaserDM = nullptr;
        freleaser.reset();
        fform.reset();
    }
    QColor TopBarColour(const QImage &image) const
    {
        return image.pixelColor(image.width() / 2, 2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        fout = qEnvironmentVariable("VELKORA_GRAB_DIR");
        if (fout.isEmpty())
            fout = ftemp.path();
        QDir().mkpath(fout);
        DocumentsFolder::SetPath(fdocs.path());
        QFile dark(fdocs.filePath(QStringLiteral("dark.style")));
        QVERIFY(dark.open(QIODevice::WriteOnly));
        dark.close();
        RegisterOptionsScreens();
        fbooks = std::make_unique<TStyleBookDM>();
        fthreadDM = std::make_unique<TThreadDM>(TThreadDM::Options{.manualTicks = true});
        ThreadDM = fthreadDM.get();
    }
    void cleanupTestCase()
    {
        StopMainForm();
        ThreadDM = nullptr;
        fthreadDM.reset();
        fbooks.reset();
        DocumentsFolder::SetPath(QString());
    }

    void lightAndDarkLooks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("device");
        QTest::newRow("tablet") << QSize(1024, 768) << "tablet";
        QTest::newRow("phone") << QSize(400, 720) << "phone";
    }
    void lightAndDarkLooks()
    {
        QFETCH(QSize, size);
        QFETCH(QString, device);
        QImage light[3], dark[3];
        for (const bool isDark : {false, true}) {
            // The look is chosen as the user does: stored, then applied when the main form
            // is created.
            TPersonalOptions(fdocs.filePath(QLatin1String(TPersonalOptions::kFileName)))
                    .Set(TPersOptions::style,
                         isDark ? QVariant(int(TStyleType::dark)) : QVariant());
            const QString look
                    = device + (isDark ? QLatin1String("-dark") : QLatin1String("-light"));
            QImage *shots = isDark ? dark : light;

            StartMainForm(size);
            shots[0] = Grab(look + QLatin1String("-screen"));

            TZOQPopupF *popup = TZOQPopupF::ShowPopup<TThemeFr>({.size = TZOQPopupSize::Small});
            popup->SetCaption(QStringLiteral("Themes"));
            shots[1] = Grab(look + QLatin1String("-popup"));
            delete popup;

            fform->GetDialog()->ShowConfirmation(
                    QStringLiteral("Möchten Sie den Beleg wirklich stornieren? Die Positionen "
                                   "werden dem Lager wieder gutgeschrieben."),
                    [](TDialogResult) {});
            shots[2] = Grab(look + QLatin1String("-dialog"));
            StopMainForm();
        }
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!light[i].isNull() && !dark[i].isNull());
            QCOMPARE(light[i].size(), size);
        }
        // The dark look really is another look: header and background changed.
        QVERIFY(TopBarColour(light[0]) != TopBarColour(dark[0]));
        const QPoint background(size.width() / 2, size.height() - 5);
        QVERIFY(light[0].pixelColor(background) != dark[0].pixelColor(background));
        QVERIFY(light[2].pixelColor(size.width() / 2, size.height() / 2)
                != dark[2].pixelColor(size.width() / 2, size.height() / 2));
        fbooks->TryChangeStyle(nullptr, TStyleType::transparent);
    }
};

VELKORA_TEST_MAIN(tst_Screenshots)
#include "tst_Screenshots.moc"
