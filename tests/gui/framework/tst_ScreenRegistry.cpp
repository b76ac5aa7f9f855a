/*
 * Checks the registry that creates screens from their class names. Registering stores how to make
 * a class, plus an access attribute if the class is a secured one; Create then builds the screen
 * under a given owner. Classes with a typed name must be registered together with their interface,
 * so that an opener can pass values to the new screen through it. The registry is shared by the
 * whole process, so cleanup removes the names after each case; a leftover would make the next
 * registration of the same class fail.
 */
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ServicesFr.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

// The class name matters: Register<T>() is given no name, yet the tests find the entry under
// "TInventurFr". Renaming the class breaks the lookup and the access attribute.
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

// A screen others open under a typed name and tell an article number.
class IArtikelNrScreen
{
public:
    virtual ~IArtikelNrScreen() = default;
    virtual void ShowArtikel(int artnr) = 0;
};
// Ties the class name to the interface at compile time. The text must match the name of the class
// below.
const TScreenName<IArtikelNrScreen> kArtikelKarteFr("TArtikelKarteFr");

// TServicesFr has to stay the first base, because moc requires the QObject side to come first in
// multiple inheritance.
class TArtikelKarteFr : public TServicesFr, public IArtikelNrScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void ShowArtikel(int artnr) override { shown = artnr; }
    // Starts at 0, so the 4711 expected later can only come from the init call.
    int shown = 0;
};

} // namespace

class tst_ScreenRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Each case registers only some of the three classes, so these calls also meet names that
        // are not registered.
        TScreenRegistry::Instance().Unregister("TInventurFr");
        TScreenRegistry::Instance().Unregister("TArtikelInfoFr");
        TScreenRegistry::Instance().Unregister("TArtikelKarteFr");
    }

    // A secured class gets its access attribute whoever registers it; others get none.
    void aRegisteredClassCarriesItsAccessAttribute()
    {
        TScreenRegistry &registry = TScreenRegistry::Instance();
        registry.Register<TInventurFr>();
        registry.Register<TArtikelInfoFr>();
        const TScreenRegistry::Entry *secured = registry.Find("TInventurFr");
        // The entry pointer is tested first, so a missing entry fails the check instead of being
        // dereferenced.
        QVERIFY(secured && secured->secure);
        QCOMPARE(secured->secure->Caption, QStringLiteral("Inventur"));
        const TScreenRegistry::Entry *open = registry.Find("TArtikelInfoFr");
        QVERIFY(open && !open->secure);
        // A fixed count: adding or removing a secured class means changing this number too.
        QCOMPARE(SecuredScreenClasses().size(), 17);
        // The attribute is found by name alone; this case does not register that class.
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
        // The owner becomes the QObject parent and so deletes the screen at the end of the case.
        QCOMPARE(screen->parent(), &owner);
        // A name that was never registered gives null rather than an error.
        QVERIFY(!registry.Create("TPreisCheckFr", &owner));
        QVERIFY(!registry.IsRegistered("TPreisCheckFr"));
        // Registering the same class twice is an error, not a silent replacement.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, registry.Register<TInventurFr>());
    }

    // A class whose name is typed registers only with its interface, so a missing
    // initialisation shows at start-up; registered so, the opener's init reaches the screen.
    void aTypedNameIsRegisteredWithItsInterfaceOnly()
    {
        TScreenRegistry &registry = TScreenRegistry::Instance();
        // Both ways around the interface are refused: the template without a typed name and the
        // plain string with a factory.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, registry.Register<TArtikelKarteFr>());
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed,
                                 registry.Register("TArtikelKarteFr", [](QWidget *owner) {
                                     return new TArtikelKarteFr(owner);
                                 }));
        // The refused attempts must leave no entry, otherwise the proper registration below would
        // count as a duplicate.
        QVERIFY(!registry.IsRegistered("TArtikelKarteFr"));

        registry.Register<TArtikelKarteFr>(kArtikelKarteFr);
        QWidget owner;
        TServicesFr *screen = registry.Create(kArtikelKarteFr.ClassName(), &owner);
        // InitAction turns a callback on the interface into one that takes a TServicesFr pointer.
        // The number 4711 thus travels from the lambda through ShowArtikel into shown, without the
        // opener naming the concrete class.
        kArtikelKarteFr.InitAction([](IArtikelNrScreen &karte) { karte.ShowArtikel(4711); })(
                screen);
        QCOMPARE(qobject_cast<TArtikelKarteFr *>(screen)->shown, 4711);
    }
};

VELKORA_TEST_MAIN(tst_ScreenRegistry)
#include "tst_ScreenRegistry.moc"
