/*
 * Checks who may open a screen or use a named right, and the Pascal unit that lists both for other
 * programs. Access questions go to a TAccessRights object filled with a list of names. They are
 * asked either with a screen class and its secured flag or with a bare name. The generator tests
 * take the screens from SixteenScreens, let the generator add its own named rights, and compare
 * the text it returns or writes below a temporary root. Each test builds its own objects, so no
 * order between the tests is needed.
 */
#include "services/AccessRights.h"

#include "framework/Exception.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The sixteen secured screens of the program with their captions.
class SixteenScreens : public ISecuredScreens
{
public:
    // The order counts: the generator test expects TArtikelSucheFr as the first entry, the one
    // without a leading comma. Adding or removing a screen also shifts the array bound and the
    // entry count checked there.
    std::vector<TTyp> GetTypes() const override
    {
        std::vector<TTyp> types;
        const char *names[][2] = {{"TArtikelSucheFr", "Artikelstamm"},
                                  {"TKundenSucheFr", "Kundenstamm"},
                                  {"TPersonalDetailFr", "Personalstamm"},
                                  {"TInvoiceFr", "Belege"},
                                  {"TSuperkasseFr", "Superkasse"},
                                  {"TEPOPArtikelMappingFr", "ESL"},
                                  {"TAuswertungMainMenuFr", "Auswertungen"},
                                  {"TInventurFr", "Inventur"},
                                  {"TKommunikationsZentrumMenuFr", "Kommunikationszentrum"},
                                  {"TLogistikMenuFr", "Logistik"},
                                  {"TWarenEingangFr", "Wareneingang"},
                                  {"TWarenAusgabeFr", "Warenausgabe"},
                                  {"TWerkstattSucheFr", "Werkstatt"},
                                  {"TBestellungFr", "Bestellungen"},
                                  {"TPreisCheckFr", "Preischeck"},
                                  {"TPositionKontrolleFr", "Positionskontrolle"}};
        for (const auto &n : names)
            types.push_back({n[0], n[1]});
        return types;
    }
};

} // namespace

class tst_AccessRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hasAccess_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("kind"); // secured | open | named
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        // One name stands here twice, so a list with duplicates must load and answer like any
        // other. "Logistik" is held in this spelling, which lets the later row with "logistik"
        // show that case matters.
        const QStringList some{"TArtikelSucheFr", "Logistik", "ArtikelstammKompakt",
                               "ArtikelstammKompakt"};
        QTest::newRow("secured class granted") << some << "secured"
                                               << "TArtikelSucheFr" << true;
        QTest::newRow("secured class not granted") << some << "secured"
                                                   << "TKundenSucheFr" << false;
        QTest::newRow("class name compares exactly") << some << "secured"
                                                     << "tartikelsuchefr" << false;
        // An open class passes even with no rights at all: without the secured flag the list does
        // not decide.
        QTest::newRow("derived class without attribute of its own")
                << QStringList() << "open"
                << "TMeineArtikelSucheFr" << true;
        QTest::newRow("named right held") << some << "named"
                                          << "ArtikelstammKompakt" << true;
        QTest::newRow("named right not held") << some << "named"
                                              << "ArtikelstammOptionen" << false;
        QTest::newRow("named right compares exactly") << some << "named"
                                                      << "logistik" << false;
        QTest::newRow("empty rights refuse a secured class") << QStringList() << "secured"
                                                             << "TArtikelSucheFr" << false;
        QTest::newRow("empty rights refuse a named right") << QStringList() << "named"
                                                           << "Logistik" << false;
    }

    // The first list must be gone after the second load. Its two names are the ones that the rows
    // "secured class not granted" and "named right not held" ask for, so a load that added to the
    // old list would turn both answers from false to true.
    void hasAccess()
    {
        QFETCH(QStringList, rights);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, expected);
        // The callback answers false, which leaves the loaded list as the one source of a grant.
        TAccessRights access([] { return false; });
        access.LoadAccessRights({"TKundenSucheFr", "ArtikelstammOptionen"}); // replaced below
        access.LoadAccessRights(rights);
        // "open" and "secured" both go through the TScreenClass overload and differ just in its
        // flag; "named" takes the QString overload.
        const bool got = kind == "named" ? access.HasAccess(name)
                                         : access.HasAccess(TScreenClass{name, kind == "secured"});
        QCOMPARE(got, expected);
    }

    // With an empty list and secured names, a grant can come from nothing but the callback
    // answering true. The expected value is fixed when this test is compiled, so the test and the
    // code it checks must agree on VELKORA_DEVELOPER_BUILD.
    void debuggerGrantsRightsOnlyInADeveloperBuild()
    {
        TAccessRights access([] { return true; });
        access.LoadAccessRights({});
#ifdef VELKORA_DEVELOPER_BUILD
        const bool expected = true;
#else
        const bool expected = false;
#endif
        QCOMPARE(access.HasAccess(TScreenClass{"TInventurFr", true}), expected);
        QCOMPARE(access.HasAccess(QString("Logistik")), expected);
    }

    void generatedUnitText()
    {
        // Two entries give the bounds 0..1, the upper one being the count less one. The comma
        // leads the second entry instead of ending the first, and lines end in CR LF; the
        // comparison covers every byte.
        const QByteArray text = SharedUnitText({{"TInventurFr", "Inventur"}, {"Logistik", "L"}});
        QCOMPARE(text, QByteArray("unit AccessDSSharedU;\r\n\r\ninterface\r\n\r\ntype\r\n"
                                  "AccessTyp = record TypeNameStr, FriendlyName: string; end;\r\n"
                                  "const\r\n\r\n"
                                  "Frames: array [0..1] of record TypeNameStr, FriendlyName: "
                                  "string; end = (\r\n"
                                  "(TypeNameStr:'TInventurFr';FriendlyName:'Inventur')\r\n"
                                  ",(TypeNameStr:'Logistik';FriendlyName:'L')\r\n"
                                  "\r\n);\r\nimplementation\r\n\r\nend.\r\n"));
    }

    // SixteenScreens supplies 16 entries and the generator adds 7 named rights, which makes 23
    // entries and the bounds 0..22.
    void generatorWritesSixteenScreensAndSevenNamedRights()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("Velkora/DatasnapShared"));
        const QString path = GenerateAccessRights(root.path(), SixteenScreens());
        QCOMPARE(path, root.path() + "/Velkora/DatasnapShared/AccessDSSharedU.pas");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("Frames: array [0..22] of record"));
        QVERIFY(text.contains("\r\n(TypeNameStr:'TArtikelSucheFr';FriendlyName:'Artikelstamm')"));
        // A named right closes the array, so the screens come first and the added rights after
        // them.
        QVERIFY(text.contains(",(TypeNameStr:'ArtikelstammOptionen';FriendlyName:'Artikelstamm: "
                              "Optionen')\r\n\r\n);"));
        // The opening bracket in the search text keeps the record declarations out of the count,
        // since their field lists have no bracket before TypeNameStr.
        QCOMPARE(text.count("(TypeNameStr:"), 23);

        // A root without the unit's folders gets them; a root that cannot be a folder (a
        // file stands there) is an error.
        QCOMPARE(GenerateAccessRights(root.path() + "/fehlt", SixteenScreens()),
                 root.path() + "/fehlt/Velkora/DatasnapShared/AccessDSSharedU.pas");
        QVERIFY(QFile::exists(root.path() + "/fehlt/Velkora/DatasnapShared/AccessDSSharedU.pas"));
        // Here the unit written above serves as the root; no folder can be made below a regular
        // file.
        QVERIFY_THROWS_EXCEPTION(Exception, GenerateAccessRights(path, SixteenScreens()));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_AccessRights)
#include "tst_AccessRights.moc"
