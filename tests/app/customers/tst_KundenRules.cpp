// The customer area's rules without widgets: the new customer's prefill from the search text,
// the search text of a spoken address, the sort keys, the mandatory-field marking, the back
// button of the record and the number the dialer gets.
#include "app/customers/KundenDetailRules.h"
#include "app/customers/KundenSucheRules.h"
#include "platform/PhoneDialer.h"

#include <QtTest>

using namespace KundenSucheRules;
using namespace KundenDetailRules;

class tst_KundenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prefillFromSearchText_data();
    void prefillFromSearchText();
    void spokenAddressBecomesSearchText_data();
    void spokenAddressBecomesSearchText();
    void sortKeysOfColumns();
    void mandatoryFieldsMarkTheirEditors_data();
    void mandatoryFieldsMarkTheirEditors();
    void backButton_data();
    void backButton();
    void addressCheckTexts();
    void dialerGetsOnlyDialableCharacters_data();
    void dialerGetsOnlyDialableCharacters();
};

void tst_KundenRules::prefillFromSearchText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // name, vorname, strasse, ort, plz
    QTest::newRow("two lower-case words")
            << "meier,hans" << QStringList{"Meier", "Hans", "", "", ""};
    QTest::newRow("six parts, postcode sixth")
            << "meier,hans,hauptstraße,kiel,,24103"
            << QStringList{"Meier", "Hans", "Hauptstraße", "Kiel", "24103"};
    QTest::newRow("postcode fifth is lost")
            << "meier,hans,hauptstraße,kiel,24103"
            << QStringList{"Meier", "Hans", "Hauptstraße", "Kiel", ""};
    QTest::newRow("upper case lowered, blanks kept")
            << "MÜLLER, ANNA" << QStringList{"Müller", " anna", "", "", ""};
    QTest::newRow("everything after the fifth comma")
            << "a,b,c,d,,24103,x" << QStringList{"A", "B", "C", "D", "24103,x"};
    QTest::newRow("one word") << "schmidt" << QStringList{"Schmidt", "", "", "", ""};
}

void tst_KundenRules::prefillFromSearchText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const TNewKundePrefill p = PrefillOf(text);
    QCOMPARE((QStringList{p.name, p.vorname, p.strasse, p.ort, p.plz}), expected);
}

void tst_KundenRules::spokenAddressBecomesSearchText_data()
{
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("postcode and town") << "Hans Meier 24103 Kiel Hauptstraße"
                                       << "Meier,Hans,Hauptstraße,Kiel,,24103";
    QTest::newRow("town without postcode") << "Hans Meier Kiel Hauptstraße"
                                           << "Meier,Hans,Hauptstraße,Kiel,,";
}

void tst_KundenRules::spokenAddressBecomesSearchText()
{
    QFETCH(QString, spoken);
    QFETCH(QString, expected);
    QStringList words = spoken.split(QLatin1Char(' '));
    const QString text = SpeechSearchText(
            [&words] { return words.isEmpty() ? QString() : words.takeFirst(); });
    QCOMPARE(text, expected);
    // The composed text is exactly what the plus button splits again.
    const TNewKundePrefill p = PrefillOf(text);
    QCOMPARE(p.plz, expected.section(QLatin1Char(','), 5));
}

void tst_KundenRules::sortKeysOfColumns()
{
    const std::pair<const char *, TKundeOrderByField> keys[]
            = {{"kundnr", TKundeOrderByField::kobkundnr},   {"name", TKundeOrderByField::kobname},
               {"strasse", TKundeOrderByField::kobstrasse}, {"land", TKundeOrderByField::kobland},
               {"vorname", TKundeOrderByField::kobvorname}, {"plz", TKundeOrderByField::kobplz},
               {"ort", TKundeOrderByField::kobort}};
    for (const auto &[name, field] : keys)
        QCOMPARE(SortFieldOf(QLatin1String(name)), std::optional(field));
    QVERIFY(!SortFieldOf(QStringLiteral("email")));
    QVERIFY(!SortFieldOf(QStringLiteral("PLZ")));
}

void tst_KundenRules::mandatoryFieldsMarkTheirEditors_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("field");
    QTest::newRow("town") << "ortsname"
                          << "ort";
    QTest::newRow("street") << "strassenname"
                            << "strassenname";
    QTest::newRow("first addition") << "zusatz"
                                    << "zusatz";
    QTest::newRow("phone") << "telefon1"
                           << "telefon1";
    QTest::newRow("the record's own name for the town") << "ort"
                                                        << "";
    QTest::newRow("unknown to the record") << "geburtstag"
                                           << "";
}

void tst_KundenRules::mandatoryFieldsMarkTheirEditors()
{
    QFETCH(QString, server);
    QFETCH(QString, field);
    QCOMPARE(EditorFieldOfPflichtfeld(server), field);
}

void tst_KundenRules::backButton_data()
{
    QTest::addColumn<bool>("onBack");
    QTest::addColumn<bool>("exitOnBack");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("action");
    const int close = int(TBackAction::Close), toMain = int(TBackAction::ToMainTab);
    const int hookClose = int(TBackAction::CallOnBackAndClose),
              hookStay = int(TBackAction::CallOnBackAndStay);
    QTest::newRow("main tab closes") << false << false << 0 << close;
    QTest::newRow("other tab goes to main") << false << false << 4 << toMain;
    QTest::newRow("exit flag alone closes from any tab") << false << true << 4 << close;
    QTest::newRow("hook and exit flag from main") << true << true << 0 << hookClose;
    QTest::newRow("hook and exit flag from consent") << true << true << 9 << hookClose;
    QTest::newRow("hook alone on a tab goes to main") << true << false << 3 << toMain;
    QTest::newRow("hook alone on main stays") << true << false << 0 << hookStay;
}

void tst_KundenRules::backButton()
{
    QFETCH(bool, onBack);
    QFETCH(bool, exitOnBack);
    QFETCH(int, tab);
    QFETCH(int, action);
    QCOMPARE(int(BackActionOf(onBack, exitOnBack, tab)), action);
}

void tst_KundenRules::addressCheckTexts()
{
    const TAddress a{QStringLiteral("Hauptstraße"), QStringLiteral("5"),
                     QStringLiteral("22043"),       QStringLiteral("Marienthal"),
                     QStringLiteral("Hamburg"),     QStringLiteral("D")};
    QCOMPARE(EnteredAddressText(a), QStringLiteral("Hauptstraße 5, 22043 Hamburg, D"));
    QCOMPARE(CandidateAddressText(a), QStringLiteral("Hauptstraße 5, 22043 Marienthal Hamburg, D"));
}

void tst_KundenRules::dialerGetsOnlyDialableCharacters_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("dialed");
    QTest::newRow("spaces and slash") << "+49 451 / 123"
                                      << "+49451123";
    QTest::newRow("service codes kept") << "*31#0451-77"
                                        << "*31#045177";
    QTest::newRow("pause and link characters dropped") << "0451,,123;tel:9"
                                                       << "04511239";
    QTest::newRow("nothing dialable") << "ab"
                                      << "";
}

void tst_KundenRules::dialerGetsOnlyDialableCharacters()
{
    QFETCH(QString, stored);
    QFETCH(QString, dialed);
    QCOMPARE(TPhoneDialer::DialableNumber(stored), dialed);
}

QTEST_GUILESS_MAIN(tst_KundenRules)
#include "tst_KundenRules.moc"
