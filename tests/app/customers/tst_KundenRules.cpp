// The customer area's rules without widgets: the new customer's prefill from the search text,
// the search text of a spoken address, the sort keys, the mandatory-field marking, the back
// button of the record and the number the dialer gets; the advertising consent's data check,
// change detection, state texts, upload, mail text and file name.
#include "app/customers/DirektmarketingRules.h"
#include "app/customers/KundenDetailRules.h"
#include "app/customers/KundenSucheRules.h"
#include "platform/PhoneDialer.h"
#include "shared/BaseDSShared.h"
#include "shared/KundeDSShared.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace KundenSucheRules;
using namespace KundenDetailRules;

// Every test here but the sort keys, the address texts and the member upload has a _data() twin:
// Qt Test pairs the two by name and runs the test once per row. A column renamed in the table must
// be renamed in its QFETCH too, as the lookup goes by text at run time. Enums travel through the
// tables as int, so that they need no metatype of their own.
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
    void consentCheckInItsOrder_data();
    void consentCheckInItsOrder();
    void plainConsentChanges_data();
    void plainConsentChanges();
    void loyaltyConsentChanges_data();
    void loyaltyConsentChanges();
    void newsletterAndMembershipStates_data();
    void newsletterAndMembershipStates();
    void loyaltyMemberAllowsEveryChannel();
    void declarationMailBody_data();
    void declarationMailBody();
    void declarationFileKeepsOnlyTheBaseName_data();
    void declarationFileKeepsOnlyTheBaseName();
    void birthdayFormat_data();
    void birthdayFormat();
};

void tst_KundenRules::prefillFromSearchText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // name, vorname, strasse, ort, plz
    // Each part is lowered and then its first character raised, so "meier" gives "Meier". Parts
    // the text does not have come out as empty strings, not as an error.
    QTest::newRow("two lower-case words")
            << "meier,hans" << QStringList{"Meier", "Hans", "", "", ""};
    // The places in the text are name, first name, street, town, a fifth that the prefill has no
    // field for, and the postcode. The expected list leaves the fifth out, so its last entry is
    // the sixth part of the text.
    QTest::newRow("six parts, postcode sixth")
            << "meier,hans,hauptstraße,kiel,,24103"
            << QStringList{"Meier", "Hans", "Hauptstraße", "Kiel", "24103"};
    // With one comma fewer, 24103 stands in the fifth place, which no field takes, and the
    // postcode stays empty.
    QTest::newRow("postcode fifth is lost")
            << "meier,hans,hauptstraße,kiel,24103"
            << QStringList{"Meier", "Hans", "Hauptstraße", "Kiel", ""};
    // Nothing is trimmed: the second part is " ANNA", so the first character raised is the blank
    // and the name stays in lower case.
    QTest::newRow("upper case lowered, blanks kept")
            << "MÜLLER, ANNA" << QStringList{"Müller", " anna", "", "", ""};
    // The postcode is the whole rest of the text, not a single part: after the fifth comma stands
    // "24103,x", and its comma is kept.
    QTest::newRow("everything after the fifth comma")
            << "a,b,c,d,,24103,x" << QStringList{"A", "B", "C", "D", "24103,x"};
    QTest::newRow("one word") << "schmidt" << QStringList{"Schmidt", "", "", "", ""};
}

void tst_KundenRules::prefillFromSearchText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const TNewKundePrefill p = PrefillOf(text);
    // The extra parentheses are needed: braces do not shield commas from the preprocessor, so
    // without them the list would fall apart into several macro arguments. Comparing the five
    // fields as one list lets a failure name the first index that differs.
    QCOMPARE((QStringList{p.name, p.vorname, p.strasse, p.ort, p.plz}), expected);
}

void tst_KundenRules::spokenAddressBecomesSearchText_data()
{
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("expected");
    // Spoken order is first name, surname, postcode, town, street, while the search text wants the
    // surname first and the postcode last. The fifth place is left empty, which gives the two
    // commas before 24103.
    QTest::newRow("postcode and town") << "Hans Meier 24103 Kiel Hauptstraße"
                                       << "Meier,Hans,Hauptstraße,Kiel,,24103";
    // A third word that is no postcode is taken as the town. The two closing commas stay, so each
    // part keeps the place that the prefill reads it from.
    QTest::newRow("town without postcode") << "Hans Meier Kiel Hauptstraße"
                                           << "Meier,Hans,Hauptstraße,Kiel,,";
}

void tst_KundenRules::spokenAddressBecomesSearchText()
{
    QFETCH(QString, spoken);
    QFETCH(QString, expected);
    QStringList words = spoken.split(QLatin1Char(' '));
    // The words are pulled one at a time, and an empty string says that none are left. The check
    // for emptiness must come first, as takeFirst() may not be called on an empty list. The list
    // is captured by reference so that each call goes on where the last one stopped.
    const QString text = SpeechSearchText(
            [&words] { return words.isEmpty() ? QString() : words.takeFirst(); });
    QCOMPARE(text, expected);
    // The composed text is exactly what the plus button splits again.
    const TNewKundePrefill p = PrefillOf(text);
    // section() without an end returns all that follows the fifth comma: "24103" in the first row
    // and an empty string in the second. The postcode therefore survives the way through both
    // rules.
    QCOMPARE(p.plz, expected.section(QLatin1Char(','), 5));
}

void tst_KundenRules::sortKeysOfColumns()
{
    // Each grid column id stands with the sort key it must give. A column that is to be sortable
    // needs its pair in the rule as well as here.
    const std::pair<const char *, TKundeOrderByField> keys[]
            = {{"kundnr", TKundeOrderByField::kobkundnr},   {"name", TKundeOrderByField::kobname},
               {"strasse", TKundeOrderByField::kobstrasse}, {"land", TKundeOrderByField::kobland},
               {"vorname", TKundeOrderByField::kobvorname}, {"plz", TKundeOrderByField::kobplz},
               {"ort", TKundeOrderByField::kobort}};
    // The expected key is wrapped in an optional because QCOMPARE wants the same type on both
    // sides. An id without a key would show up as an empty optional.
    for (const auto &[name, field] : keys)
        QCOMPARE(SortFieldOf(QLatin1String(name)), std::optional(field));
    // An id without a sort key gives an empty optional instead of a default key, so the caller has
    // to handle that case. The match is case-sensitive: "plz" has a key, "PLZ" has none.
    QVERIFY(!SortFieldOf(QStringLiteral("email")));
    QVERIFY(!SortFieldOf(QStringLiteral("PLZ")));
}

void tst_KundenRules::mandatoryFieldsMarkTheirEditors_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("field");
    // The service and the record name the town differently, so "ortsname" must be turned into
    // "ort". The next three names are the same on both sides and pass through unchanged.
    QTest::newRow("town") << "ortsname"
                          << "ort";
    QTest::newRow("street") << "strassenname"
                            << "strassenname";
    QTest::newRow("first addition") << "zusatz"
                                    << "zusatz";
    QTest::newRow("phone") << "telefon1"
                           << "telefon1";
    // The mapping runs one way, from the service's name to the record's. "ort" is the result for
    // the town but no valid input, so it marks nothing.
    QTest::newRow("the record's own name for the town") << "ort"
                                                        << "";
    // A field the record has no editor for gives an empty string, which the caller must take as
    // nothing to mark.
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
    // The actions are turned into int once here, to fit the int column that the test compares
    // with.
    const int close = int(TBackAction::Close), toMain = int(TBackAction::ToMainTab);
    const int hookClose = int(TBackAction::CallOnBackAndClose),
              hookStay = int(TBackAction::CallOnBackAndStay);
    QTest::newRow("main tab closes") << false << false << 0 << close;
    // Tab 0 is the main tab. From any other tab used here, back first returns to it, as long as
    // the exit flag is off.
    QTest::newRow("other tab goes to main") << false << false << 4 << toMain;
    // The exit flag outranks the tab: from tab 4 the record closes directly, without the stop at
    // the main tab.
    QTest::newRow("exit flag alone closes from any tab") << false << true << 4 << close;
    QTest::newRow("hook and exit flag from main") << true << true << 0 << hookClose;
    QTest::newRow("hook and exit flag from consent") << true << true << 9 << hookClose;
    // Without the exit flag the change to the main tab comes first and the hook is not called. It
    // gets its turn at the next back, which then starts from tab 0 as in the row below.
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
    // The six parts are street, house number, postcode, district, town and country. The two texts
    // differ in the district alone: the entered address leaves Marienthal out, the candidate puts
    // it between postcode and town.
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
    // A plus sign is kept along with the digits, while blanks and the slash go.
    QTest::newRow("spaces and slash") << "+49 451 / 123"
                                      << "+49451123";
    // Star and hash are kept as well, since service codes such as *31# are made of them. The
    // hyphen is dropped.
    QTest::newRow("service codes kept") << "*31#0451-77"
                                        << "*31#045177";
    // Characters are filtered one by one and nothing is cut off: of ";tel:9" the digit remains, so
    // 0451, 123 and 9 run together to 04511239.
    QTest::newRow("pause and link characters dropped") << "0451,,123;tel:9"
                                                       << "04511239";
    // A text without any dialable character gives an empty number, so a caller must be ready for
    // having nothing to dial.
    QTest::newRow("nothing dialable") << "ab"
                                      << "";
}

void tst_KundenRules::dialerGetsOnlyDialableCharacters()
{
    QFETCH(QString, stored);
    QFETCH(QString, dialed);
    QCOMPARE(TPhoneDialer::DialableNumber(stored), dialed);
}

namespace {

using namespace DirektmarketingRules;

// A switch set from letters: p post, t phone, f fax, e e-mail, s SMS, g birthday, d storage,
// k cooperation, P programme, D digital receipts, N newsletter.
TSwitches SwitchesOf(const QString &on, int rechnungsversand = 0)
{
    TSwitches s;
    // The letters may come in any order, and a missing one leaves its switch off. Case matters: p
    // is post and P the programme, d is storage and D the digital receipts.
    s.post = on.contains(QLatin1Char('p'));
    s.telefon = on.contains(QLatin1Char('t'));
    s.fax = on.contains(QLatin1Char('f'));
    s.email = on.contains(QLatin1Char('e'));
    s.sms = on.contains(QLatin1Char('s'));
    s.geburtstag = on.contains(QLatin1Char('g'));
    s.speichern = on.contains(QLatin1Char('d'));
    s.kooperation = on.contains(QLatin1Char('k'));
    s.programm = on.contains(QLatin1Char('P'));
    s.digital = on.contains(QLatin1Char('D'));
    s.newsletter = on.contains(QLatin1Char('N'));
    s.rechnungsversand = rechnungsversand;
    return s;
}

// A loaded consent with the same letters.
std::unique_ptr<TKundenDirektmarketing> ConsentOf(const QString &on, int rechnungsversand = 0,
                                                  int newsletter = 0)
{
    const TSwitches s = SwitchesOf(on, rechnungsversand);
    // Building on Upload() spares filling the object by hand. Email and the dispatch way are not
    // written again below, so they stay as Upload() derived them from the switches.
    auto d = Upload(s, 20001, 1, QString());
    // Upload opens every channel for a member; a loaded consent says what is stored.
    d->Post = s.post;
    d->Telefon = s.telefon;
    d->Fax = s.fax;
    d->SMS = s.sms;
    d->Speichern = s.speichern;
    d->Geburtstag = s.geburtstag;
    d->Kooperation = s.kooperation;
    // The stored newsletter value is a number, not a switch. Upload() gives 2 or 1, but a stored
    // consent may also hold 0 for never asked, so it is set from its own parameter.
    d->Newsletter = newsletter;
    return d;
}

std::unique_ptr<TNullableDateTime> Date(const QVariant &days)
{
    // An invalid QVariant makes a date without a value, a double makes the date of that day
    // number.
    return std::make_unique<TNullableDateTime>(days);
}

} // namespace

void tst_KundenRules::consentCheckInItsOrder_data()
{
    QTest::addColumn<bool>("loyalty");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QStringList>("fields"); // postal line, phone, fax, mobile, e-mail
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    // The entries stand in the order in which the test hands them to ValidData(): postal line,
    // phone, fax, mobile, e-mail.
    const QStringList full{"Weg 1, 24103 Kiel", "0431 1", "0431 2", "0171 3", "a@b.de"};
    const QStringList none{"", "", "", "", ""};
    QTest::newRow("plain, all filled")
            << false << false << "ptfes" << full << int(TCheck::Passed) << "";
    // With every channel on and every field empty, one message comes back, not a list. The rows
    // below fill one more field each time, and the message moves on to the next one: post, phone,
    // fax, SMS, e-mail.
    QTest::newRow("post first") << false << false << "ptfes" << none << int(TCheck::Error)
                                << "Postadresse kann nicht leer sein!";
    QTest::newRow("then phone") << false << false << "ptfes" << QStringList{"Weg 1", "", "", "", ""}
                                << int(TCheck::Error) << "Telefonnummer kann nicht leer sein!";
    QTest::newRow("then fax") << false << false << "ptfes" << QStringList{"Weg 1", "1", "", "", ""}
                              << int(TCheck::Error) << "Faxnummer kann nicht leer sein!";
    QTest::newRow("then SMS") << false << false << "ptfes" << QStringList{"Weg 1", "1", "2", "", ""}
                              << int(TCheck::Error) << "Handynummer kann nicht leer sein!";
    QTest::newRow("then a doubtful e-mail")
            << false << false << "ptfes" << QStringList{"Weg 1", "1", "2", "3", "a@b"}
            << int(TCheck::AskEmail)
            << "Angegebene E-Mailadresse könnte fehlerhaft sein. Wirklich speichern?";
    // The postal line is judged without its surrounding blanks, so three spaces do not pass as an
    // address.
    QTest::newRow("blank postal line counts as empty")
            << false << false << "p" << QStringList{"   ", "", "", "", ""} << int(TCheck::Error)
            << "Postadresse kann nicht leer sein!";
    // A field is checked when its channel is switched on. All five are empty here and nothing is
    // asked for.
    QTest::newRow("switches off ask nothing")
            << false << false << "" << none << int(TCheck::Passed) << "";
    // The confirmed flag skips the whole check and not just the question about the e-mail: the
    // fields that gave an error in the second row pass here.
    QTest::newRow("confirmed once, passes at once")
            << false << true << "ptfes" << none << int(TCheck::Passed) << "";
    QTest::newRow("loyalty, programme off")
            << true << false << "" << none << int(TCheck::Passed) << "";
    // In the loyalty layout the empty phone, fax and postal line are no error. The e-mail alone is
    // complained about, and as a piece of information, without the question of the plain layout.
    QTest::newRow("loyalty, member without e-mail")
            << true << false << "P" << none << int(TCheck::InfoEmail)
            << "Angegebene E-Mailadresse könnte fehlerhaft sein.";
    QTest::newRow("loyalty, member with e-mail")
            << true << false << "P" << full << int(TCheck::Passed) << "";
}

void tst_KundenRules::consentCheckInItsOrder()
{
    QFETCH(bool, loyalty);
    QFETCH(bool, confirmed);
    QFETCH(QString, on);
    QFETCH(QStringList, fields);
    QFETCH(int, result);
    QFETCH(QString, text);
    const TCheck check = ValidData(loyalty, confirmed, SwitchesOf(on),
                                   {fields[0], fields[1], fields[2], fields[3], fields[4]});
    QCOMPARE(int(check.result), result);
    QCOMPARE(check.text, text);
}

void tst_KundenRules::plainConsentChanges_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("rechnungsversand");
    QTest::addColumn<bool>("signedOrSkipped");
    QTest::addColumn<bool>("same");
    // The loaded consent is the same for every row: post and e-mail on, dispatch way 2. Each row
    // changes one thing against it, so a failing row names the field that the comparison leaves
    // out.
    QTest::newRow("as loaded") << "pe" << 2 << false << true;
    QTest::newRow("post") << "e" << 2 << false << false;
    QTest::newRow("phone") << "pet" << 2 << false << false;
    QTest::newRow("fax") << "pef" << 2 << false << false;
    QTest::newRow("e-mail") << "p" << 2 << false << false;
    QTest::newRow("SMS") << "pes" << 2 << false << false;
    QTest::newRow("birthday") << "peg" << 2 << false << false;
    QTest::newRow("storage") << "ped" << 2 << false << false;
    QTest::newRow("cooperation") << "pek" << 2 << false << false;
    QTest::newRow("dispatch") << "pe" << 1 << false << false;
    // All switches match the loaded ones here. The flag alone makes the data count as changed, so
    // that a new signature is not lost for want of a changed switch.
    QTest::newRow("signed or skipped") << "pe" << 2 << true << false;
    // The loyalty switches are not the plain layout's.
    QTest::newRow("programme only") << "peP" << 2 << false << true;
}

void tst_KundenRules::plainConsentChanges()
{
    QFETCH(QString, on);
    QFETCH(int, rechnungsversand);
    QFETCH(bool, signedOrSkipped);
    QFETCH(bool, same);
    const auto loaded = ConsentOf(QStringLiteral("pe"), 2);
    // The third argument picks the layout. With false the newsletter state has no say, and a fixed
    // one is passed.
    QCOMPARE(SameData(loaded.get(), SwitchesOf(on, rechnungsversand), false,
                      TCampaignPlusStateType::cpstNichtAbgefragt, signedOrSkipped),
             same);
    // Nothing loaded yet: nothing to send.
    QVERIFY(SameData(nullptr, SwitchesOf(on), false, TCampaignPlusStateType::cpstNichtAbgefragt,
                     true));
}

void tst_KundenRules::loyaltyConsentChanges_data()
{
    QTest::addColumn<QString>("loadedOn");
    QTest::addColumn<int>("newsletter");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("on");
    QTest::addColumn<bool>("same");
    const int asked = int(TCampaignPlusStateType::cpstNichtAbgefragt);
    const int waiting = int(TCampaignPlusStateType::cpstEinwilligung);
    const int agreed = int(TCampaignPlusStateType::cpstEingewilligt);
    const int refused = int(TCampaignPlusStateType::cpstAbgelehnt);
    // The newsletter switch is compared with the state, not with the stored number. On counts as
    // unchanged when the state is agreed, off when it is refused, and every other pairing is a
    // change.
    QTest::newRow("member, subscribed, unchanged") << "PD" << 2 << agreed << "PDN" << true;
    // The stored number is 2 as in the row above, yet this counts as changed, because the state is
    // still waiting. That is how a request can be sent once more without touching a switch.
    QTest::newRow("subscription waiting: sent again") << "P" << 2 << waiting << "PN" << false;
    QTest::newRow("never asked, switched on") << "P" << 0 << asked << "PN" << false;
    QTest::newRow("refused, switched on") << "P" << 1 << refused << "PN" << false;
    QTest::newRow("refused, left off") << "P" << 1 << refused << "P" << true;
    // Leaving the switch off is a first answer when nobody was asked before, so it differs from
    // the refused row above although the switches are the same.
    QTest::newRow("never asked, left off") << "P" << 0 << asked << "P" << false;
    QTest::newRow("subscribed, switched off") << "P" << 2 << agreed << "P" << false;
    QTest::newRow("programme left") << "P" << 1 << refused << "" << false;
    QTest::newRow("digital receipts chosen") << "P" << 1 << refused << "PD" << false;
    // The channel switches are not the loyalty layout's.
    QTest::newRow("a channel alone") << "P" << 1 << refused << "Pt" << true;
}

void tst_KundenRules::loyaltyConsentChanges()
{
    QFETCH(QString, loadedOn);
    QFETCH(int, newsletter);
    QFETCH(int, state);
    QFETCH(QString, on);
    QFETCH(bool, same);
    const auto loaded = ConsentOf(loadedOn, 0, newsletter);
    // The last argument stays false, so a reported change comes from the switches or the state and
    // not from a signature.
    QCOMPARE(SameData(loaded.get(), SwitchesOf(on), true, TCampaignPlusStateType(state), false),
             same);
}

void tst_KundenRules::newsletterAndMembershipStates_data()
{
    QTest::addColumn<int>("newsletter");
    QTest::addColumn<bool>("aktiv");
    QTest::addColumn<bool>("agreeDate");
    QTest::addColumn<bool>("waitDate");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("state");
    // The invitation is the label of three rows: never asked, refused, and wanted but not sent
    // yet. A running subscription offers to leave instead, a waiting one to send again.
    const QString subscribe = QStringLiteral(
            "JA, ich möchte alle Vorteile geniessen und abonniere den Gorvadine Newsletter, "
            "sowie alle weiteren Newsletter");
    // Day 45000 is 15 March 2023.
    QTest::newRow("never asked") << 0 << false << false << false << "Newsletterabo: " << subscribe
                                 << int(TCampaignPlusStateType::cpstNichtAbgefragt);
    QTest::newRow("refused") << 1 << false << true << false
                             << "Newsletterabo abgelehnt am: 15.03.2023 00:00" << subscribe
                             << int(TCampaignPlusStateType::cpstAbgelehnt);
    // Newsletter 2 means wanted, and only the active flag makes it a subscription. Without that
    // flag the same number gives the waiting state of the next two rows.
    QTest::newRow("subscribed") << 2 << true << true << false
                                << "Newsletterabo eingewilligt am: 15.03.2023 00:00"
                                << "Ich möchte mich vom Newsletter abmelden"
                                << int(TCampaignPlusStateType::cpstEingewilligt);
    // Without a waiting date the line looks the same as for never asked, but the state differs.
    // Code that has to tell the two apart must look at the state, not at the line.
    QTest::newRow("wanted, not sent yet")
            << 2 << false << false << false << "Newsletterabo: " << subscribe
            << int(TCampaignPlusStateType::cpstEinwilligung);
    QTest::newRow("wanted, waiting")
            << 2 << false << false << true
            << "Newsletterabo wartet auf Einwilligung seit 15.03.2023 00:00"
            << "Newsletter Anmeldung erneut senden"
            << int(TCampaignPlusStateType::cpstEinwilligung);
}

void tst_KundenRules::newsletterAndMembershipStates()
{
    QFETCH(int, newsletter);
    QFETCH(bool, aktiv);
    QFETCH(bool, agreeDate);
    QFETCH(bool, waitDate);
    QFETCH(QString, line);
    QFETCH(QString, label);
    QFETCH(int, state);
    TKundenDirektmarketing d;
    d.Newsletter = newsletter;
    d.CampaignPlusAktiv = aktiv;
    // The whole number 45000.0 is midnight, which is why the texts end in 00:00. Without a date
    // the value is null, not day 0.
    d.AgreeDisagreedatum = Date(agreeDate ? QVariant(45000.0) : QVariant());
    d.WaitDatum = Date(waitDate ? QVariant(45000.0) : QVariant());
    const TNewsletterView view = NewsletterView(d);
    QCOMPARE(view.line, line);
    QCOMPARE(view.label, label);
    QCOMPARE(int(view.state), state);
    // The flag follows the bare line and not the state, so it is also set for the row that is
    // wanted but not sent yet.
    QCOMPARE(view.nichtAbgefragt, line == QLatin1String("Newsletterabo: "));

    // The membership line: a type of 1 to 4 with its date, 0 not asked, others nothing.
    d.KundenProgramChangeDatum = Date(45000.0);
    d.KundenDatumChangeTyp = 4;
    QCOMPARE(MembershipView(d).line, QStringLiteral("Gorvadinekunde seit: 15.03.2023 00:00"));
    // The change date set above stays in place for all three types, so the type alone decides that
    // no date is shown here.
    d.KundenDatumChangeTyp = 0;
    QCOMPARE(MembershipView(d).line, QStringLiteral("Gorvadinekunde: "));
    QVERIFY(MembershipView(d).nichtAbgefragt);
    // An unknown type leaves the line empty and does not count as not asked, so it must not fall
    // through to the case of 0.
    d.KundenDatumChangeTyp = 7;
    QVERIFY(MembershipView(d).line.isEmpty());
    QVERIFY(!MembershipView(d).nichtAbgefragt);
}

void tst_KundenRules::loyaltyMemberAllowsEveryChannel()
{
    // Of the channels only e-mail is switched on in the letters. Post, phone, fax, SMS, storage,
    // birthday and cooperation come out on because of the programme switch P.
    const auto member = Upload(SwitchesOf(QStringLiteral("PeN"), 1), 20004, 1, QStringLiteral("x"));
    QVERIFY(member->Post && member->Telefon && member->Fax && member->SMS && member->Speichern
            && member->Geburtstag && member->Kooperation && member->Email);
    QCOMPARE(member->Newsletter, 2);
    QCOMPARE(member->Rechnungsversand, 1);
    QCOMPARE(member->Signature, QStringLiteral("x"));
    // Without the programme each channel follows its own switch. A newsletter left off goes up as
    // 1, the number of a refusal, and not as 0.
    const auto plain = Upload(SwitchesOf(QStringLiteral("p")), 20004, 1, QString());
    QVERIFY(plain->Post && !plain->Telefon && !plain->Fax && !plain->Email);
    QCOMPARE(plain->Newsletter, 1);
}

void tst_KundenRules::declarationMailBody_data()
{
    QTest::addColumn<QString>("anrede");
    QTest::addColumn<QString>("salutation");
    QTest::newRow("Frau") << "Frau"
                          << "Sehr geehrte Frau Berger,";
    QTest::newRow("Herr") << "Herr"
                          << "Sehr geehrter Herr Berger,";
    // Only Frau and Herr are addressed by name. Any other form of address, the empty one included,
    // gets the neutral salutation, and the name is left out.
    QTest::newRow("Firma") << "Firma"
                           << "Sehr geehrter Kunde,";
    QTest::newRow("none") << ""
                          << "Sehr geehrter Kunde,";
}

void tst_KundenRules::declarationMailBody()
{
    QFETCH(QString, anrede);
    QFETCH(QString, salutation);
    // The salutation is followed by two CRLF pairs, which makes one blank line before the text.
    // The subject below depends on neither argument.
    QCOMPARE(MailBody(anrede, QStringLiteral("Berger")),
             salutation
                     + QStringLiteral("\r\n\r\nanbei erhalten Sie von uns zur Bestätigung Ihre "
                                      "abgegebene Direktmarketingerklärung."));
    QCOMPARE(MailSubject(), QStringLiteral("Ihre Direktmarketingerklärung"));
}

void tst_KundenRules::declarationFileKeepsOnlyTheBaseName_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Einwilligung_20001.pdf"
                           << "Einwilligung_20001.pdf";
    QTest::newRow("climbing up") << "../../x.pdf"
                                 << "x.pdf";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "passwd";
    // Backslashes separate folders too, whatever the platform the program runs on, so
    // "..\\..\\y.pdf" is cut down to "y.pdf" like its slash form.
    QTest::newRow("backslashes") << "..\\..\\y.pdf"
                                 << "y.pdf";
    // Without a usable name the file is called after the customer number passed in, here 20001, so
    // the result is never empty.
    QTest::newRow("empty") << ""
                           << "Direktmarketing_20001.pdf";
    // Nothing follows the last slash, so the base name is empty and the name with the customer
    // number steps in.
    QTest::newRow("only a folder") << "../"
                                   << "Direktmarketing_20001.pdf";
    // There is no separator to cut at, so taking the base name would leave ".." as it is. It names
    // a folder and not a file, and needs its own case.
    QTest::newRow("dot dot") << ".."
                             << "Direktmarketing_20001.pdf";
}

void tst_KundenRules::declarationFileKeepsOnlyTheBaseName()
{
    QFETCH(QString, server);
    QFETCH(QString, file);
    QCOMPARE(PdfFileName(server, 20001), file);
}

void tst_KundenRules::birthdayFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("dd.mm.yyyy") << "14.03.1975" << true;
    // An empty text is not a valid birthday. A caller that lets the field stay blank has to test
    // for that before asking this rule.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("short year") << "14.03.75" << false;
    QTest::newRow("other separator") << "14/03/1975" << false;
    // The shape is right but February has no 31st, so the rule checks the calendar and not just
    // the pattern.
    QTest::newRow("no such day") << "31.02.1975" << false;
    // Day and month need two digits each: 4.3.1975 is a real date and is refused all the same.
    QTest::newRow("one digit") << "4.3.1975" << false;
}

void tst_KundenRules::birthdayFormat()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(ValidBirthday(text), valid);
}

// The .moc file must be included after the class: its Q_OBJECT stands in a .cpp, and the generated
// code needs the full class definition.
VELKORA_TEST_GUILESS_MAIN(tst_KundenRules)
#include "tst_KundenRules.moc"
