#pragma once

// Warehouse logistics in the real shell (see support/ScreenWorld.h), with the goods-issue settings
// store in the world's home folder and a fresh logistics session. The logistics screens are
// registered once per test program; goods issue and the logistics menu are secured.

#include "app/logistics/LogisticsRegistration.h"
#include "app/logistics/LogistikSettingsDM.h"
#include "app/logistics/WarenAusgabeSettingsDM.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/ShellScreens.h"
#include "support/ScreenWorld.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

// Stands in for the PDF viewer of the frames area, under its door name only; remembers what it
// was asked to show.
class TPdfShownStandIn : public TServicesFr, public IAddressScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(const QString &address) override { Shown().append(address); }
    static QStringList &Shown()
    {
        static QStringList shown;
        return shown;
    }
};

class LogisticsWorld : public TScreenWorld
{
public:
    LogisticsWorld(TRefServer &server, const QString &user, const QString &password,
                   const QString &device = QStringLiteral("KASSE-01"))
        : TScreenWorld(server, user, password, device, Registered())
    {}
    ~LogisticsWorld() { Close(); }

    // A picture of the main form at the given size, saved as "<name>_<w>x<h>.png" when
    // VELKORA_GRAB_DIR names a folder; false when the grab or the save failed.
    bool SaveGrab(const QString &name, QSize size)
    {
        QCoreApplication::processEvents();
        const QPixmap picture = form->grab();
        if (picture.isNull())
            return false;
        const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
        return dir.isEmpty()
               || picture.save(QDir(dir).filePath(QStringLiteral("%1_%2x%3.png")
                                                          .arg(name)
                                                          .arg(size.width())
                                                          .arg(size.height())));
    }

    TWarenAusgabeSettingsDM store;
    TLogistikSettingsDM session;

private:
    static QStringList Registered()
    {
        static const bool registered = [] {
            RegisterLogisticsScreens();
            TScreenRegistry::Instance().Register(
                    kPDFViewerScreen.ClassName(),
                    [](QWidget *owner) -> TServicesFr * { return new TPdfShownStandIn(owner); },
                    &typeid(IAddressScreen),
                    [](TServicesFr *screen) -> void * {
                        return static_cast<IAddressScreen *>(
                                static_cast<TPdfShownStandIn *>(screen));
                    });
            return true;
        }();
        Q_UNUSED(registered);
        return {QStringLiteral("TWarenAusgabeFr"), QStringLiteral("TLogistikMenuFr")};
    }
};

// Lets the deferred steps, the server works and their answers run.
inline void Settle(LogisticsWorld &world)
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        world.Tick();
        world.Idle();
    }
}

// A code typed into an edit and ended with Enter, as a scanner sends it.
inline void Scan(LogisticsWorld &world, QLineEdit *edit, const QString &code)
{
    edit->clear();
    QTest::keyClicks(edit, code);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle(world);
}
