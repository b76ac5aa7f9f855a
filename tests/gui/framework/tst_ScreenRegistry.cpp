#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ServicesFr.h"

#include <QTest>

namespace {

class TInventurFr : public TServicesFr
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

class TArtikelInfoFr : public TServicesFr
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

} // namespace

class tst_ScreenRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        TScreenRegistry::Instance().Unregister("TInventurFr");
        TScreenRegistry::Instance().Unregister("TArtikelInfoFr");
    }

    // A secured class gets its access attribute whoever registers it; others get none.
    void aRegisteredClassCarriesItsAccessAttribute()
    {
        TScreenRegistry &registry = TScreenRegistry::Instance();
        registry.Register<TInventurFr>();
        registry.Register<TArtikelInfoFr>();
        const TScreenRegistry::Entry *secured = registry.Find("TInventurFr");
        QVERIFY(secured && secured->secure);
        QCOMPARE(secured->secure->Caption, QStringLiteral("Inventur"));
        const TScreenRegistry::Entry *open = registry.Find("TArtikelInfoFr");
        QVERIFY(open && !open->secure);
        QCOMPARE(SecuredScreenClasses().size(), 16);
        QCOMPARE(SecureFrmAttributeOf("TKommunikationsZentrumMenuFr")->Caption,
                 QStringLiteral("Kommunikationszentrum"));
    }

    void screensAreCreatedByClassNameOnly()
    {
        TScreenRegistry &registry = TScreenRegistry::Instance();
        registry.Register<TInventurFr>();
        QWidget owner;
        TServicesFr *screen = registry.Create("TInventurFr", &owner);
        QVERIFY(qobject_cast<TInventurFr *>(screen));
        QCOMPARE(screen->parent(), &owner);
        QVERIFY(!registry.Create("TPreisCheckFr", &owner));
        QVERIFY(!registry.IsRegistered("TPreisCheckFr"));
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, registry.Register<TInventurFr>());
    }
};

QTEST_MAIN(tst_ScreenRegistry)
#include "tst_ScreenRegistry.moc"
