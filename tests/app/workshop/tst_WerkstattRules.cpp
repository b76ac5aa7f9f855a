// The workshop's rules without widgets: the search's local sort, voice text, tiles and type
// filter; the card's texts and back steps; the running times' line; the map page's markers (read
// back as its script reads them) and hosts; the status texts' formatting.
#include "app/workshop/GeoMarkers.h"
#include "app/workshop/GeoSettings.h"
#include "app/workshop/ServicePlatformLinks.h"
#include "app/workshop/SimpleHtml.h"
#include "app/workshop/WerkstattRules.h"
#include "framework/DayNumber.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

using namespace WerkstattRules;

// Calls plain functions with fixed input and compares the results, so there is no setup and no
// state shared between the tests. A slot ending in _data supplies the rows for the test of the
// same name, and Qt Test runs that test once for each row.
class tst_WerkstattRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The slot names matter: Qt Test pairs a test with its rows by the suffix _data, so both have
    // to be renamed together.
    void headerTapsSortAscendingDescendingAscending();
    void voiceText_data();
    void voiceText();
    void tilesFollowThePlatformAndTheScreensThere();
    void everyTypeTickedSendsNoRestriction();
    void repairTypeTexts_data();
    void repairTypeTexts();
    void headerLabelNeverDoublesTheSecondNumber();
    void backStepsWalkTheTabs();
    void runningTimeLineAndButtonArea();
    void markersAreReadBackUnchanged_data();
    void markersAreReadBackUnchanged();
    void noMarkersLeaveAnEmptyList();
    void hostsAreHttpsOnly_data();
    void hostsAreHttpsOnly();
    void statusTextFormatting_data();
    void statusTextFormatting();
    void servicePlatformLinks_data();
    void servicePlatformLinks();
    void servicePlatformAddress_data();
    void servicePlatformAddress();
};

void tst_WerkstattRules::headerTapsSortAscendingDescendingAscending()
{
    QString index;
    QStringList seen;
    // Each result is fed back in as the current sort order: "" gives "NAME", that gives "NAME
    // desc", and that gives "NAME" again. There is no third, unsorted state.
    for (int tap = 0; tap < 3; ++tap) {
        index = NextIndexFieldNames(index, QStringLiteral("NAME"));
        seen << index;
    }
    QCOMPARE(seen, QStringList({"NAME", "NAME desc", "NAME"}));
    // Another column starts ascending whatever the last one was.
    QCOMPARE(NextIndexFieldNames(QStringLiteral("NAME desc"), QStringLiteral("repnr")),
             QStringLiteral("repnr"));
}

// Text with a comma is split, the parts are trimmed, and each gets a comma in front: "Meier,
// Hamburg" becomes ",Meier,Hamburg". A comma already at the start is not doubled, and a text
// without one stays unchanged.
void tst_WerkstattRules::voiceText_data()
{
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("text");
    QTest::newRow("number") << "4711"
                            << "4711";
    QTest::newRow("words") << "Meier, Hamburg"
                           << ",Meier,Hamburg";
    QTest::newRow("leading comma kept") << ", Meier"
                                        << ",Meier";
}

void tst_WerkstattRules::voiceText()
{
    QFETCH(QString, spoken);
    QFETCH(QString, text);
    QCOMPARE(VoiceSearchText(spoken), text);
}

void tst_WerkstattRules::tilesFollowThePlatformAndTheScreensThere()
{
    // Reduces the tiles to their texts, so that a failed comparison shows readable names.
    const auto texts = [](const std::vector<TTile> &tiles) {
        QStringList t;
        for (const TTile &tile : tiles)
            t << tile.text;
        return t;
    };
    // The second argument of Tiles is asked by screen name whether a screen is there. This one
    // says yes to each name.
    const auto all = [](const QString &) {
        return true;
    };
    // The flag adds one tile, at index 3, which takes the number from four to five.
    QCOMPARE(Tiles(false, all).size(), size_t(4));
    QCOMPARE(Tiles(true, all).size(), size_t(5));
    QCOMPARE(texts(Tiles(true, all)).at(3), QStringLiteral("KORVANIS Serviceplattform"));
    // A tile whose screen no area registered is left out; "Meine" needs none.
    const auto noWizard = [](const QString &name) {
        return name != QLatin1String("TWerkstattAnnahmeFr");
    };
    // With one screen missing, three of the four tiles remain, and they keep their order.
    QCOMPARE(texts(Tiles(false, noWizard)),
             QStringList(
                     {"Terminübersicht", "Meine Reparaturaufträge", "Reparaturauftrag scannen"}));
    QCOMPARE(texts(Tiles(true, [](const QString &) { return false; })),
             QStringList({"Meine Reparaturaufträge"}));
}

void tst_WerkstattRules::everyTypeTickedSendsNoRestriction()
{
    // With the flag set, the ticked numbers are dropped and an empty list goes out, which stands
    // for no restriction. Without it, the ticked numbers pass through unchanged.
    QCOMPARE(RepArtFilter({1, 2, 3, 4}, true), QList<int>());
    QCOMPARE(RepArtFilter({2, 4}, false), QList<int>({2, 4}));
}

// Codes are matched exactly: one upper-case letter. So "d", "DG" and "1" have no text, just like
// an unknown letter or an empty code.
void tst_WerkstattRules::repairTypeTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text"); // "-": no text
    QTest::newRow("D") << "D"
                       << "DOA";
    QTest::newRow("G") << "G"
                       << "Antrag auf Gewährleistung";
    QTest::newRow("T") << "T"
                       << "Transportversicherung";
    QTest::newRow("unknown X") << "X"
                               << "-";
    QTest::newRow("lower case") << "d"
                                << "-";
    QTest::newRow("empty") << ""
                           << "-";
    QTest::newRow("two letters") << "DG"
                                 << "-";
    QTest::newRow("old number") << "1"
                                << "-";
}

void tst_WerkstattRules::repairTypeTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    // The function returns an optional. A missing text is turned into "-" here, so it can be told
    // from a text that is present but empty.
    QCOMPARE(RepairTypeText(code).value_or(QStringLiteral("-")), text);
    // The rows above name only three of the types. Fixing the size at 11 makes this test fail when
    // a type is added or removed.
    QCOMPARE(RepairTypes().size(), size_t(11));
}

void tst_WerkstattRules::headerLabelNeverDoublesTheSecondNumber()
{
    // Without a second number the parentheses are left out completely, not shown empty.
    QCOMPARE(RepNrLabel(4711, QString()), QStringLiteral("REP.-NR.: 4711"));
    QCOMPARE(RepNrLabel(4711, QStringLiteral("A-17")),
             QStringLiteral("REP.-NR.: 4711 (REP.-NR.2: A-17)"));
}

void tst_WerkstattRules::backStepsWalkTheTabs()
{
    // While the first argument is false, the second chooses between the device sub tab and the
    // main tab. Only the call with a true first argument closes the card.
    QCOMPARE(BackStep(false, true), TBackStep::ToGeraeteSub1);
    QCOMPARE(BackStep(false, false), TBackStep::ToMain);
    QCOMPARE(BackStep(true, false), TBackStep::Close);
}

void tst_WerkstattRules::runningTimeLineAndButtonArea()
{
    // Day, month, hour, minute and second all have one digit, so the expected text shows the
    // leading zeros. The time also passes through a floating-point day number, and its seconds
    // must survive that unchanged.
    const double beginn = DayNumber::FromDateTime(QDateTime(QDate(2026, 3, 4), QTime(8, 5, 9)));
    QCOMPARE(ZeitenDetail(beginn, QStringLiteral("7"), QStringLiteral("Reparatur"),
                          QStringLiteral("Garantie")),
             QStringLiteral("Start 04.03.2026 08:05:09\r\n7, Reparatur, Garantie"));
    // A mode without a name leaves no separator behind.
    QCOMPARE(ZeitenDetail(beginn, QStringLiteral("7"), QStringLiteral("Reparatur"), QString()),
             QStringLiteral("Start 04.03.2026 08:05:09\r\n7, Reparatur"));
    // With 400 as the second argument, 290 is the first position that counts as the button, which
    // leaves the last 110 to it. Both sides of the limit are checked.
    QVERIFY(IsZeitButtonTap(290, 400));
    QVERIFY(!IsZeitButtonTap(289, 400));
}

// The captions hold characters that mean something in a script or in HTML. Each must come back
// exactly as it went in, so dropping or replacing such characters would fail too.
void tst_WerkstattRules::markersAreReadBackUnchanged_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "Anna Berger";
    QTest::newRow("apostrophe") << "Jan O'Brien";
    // An HTML parser ends a script element at the first closing tag, even inside a JavaScript
    // string. Escaping quotes alone would therefore not be enough for this caption.
    QTest::newRow("script end") << "</script><script>alert(1)</script>";
    // An unescaped quote would end the string early, and an unescaped backslash would swallow the
    // character after it.
    QTest::newRow("quote and backslash") << "a\"b\\c";
    // U+2028 is allowed in JSON text, but older JavaScript engines treat it as a line end inside a
    // string literal. The character is built from its code because it cannot be seen in the
    // source.
    QTest::newRow("comment and line separator") << QString("<!-- x") + QChar(0x2028) + "y";
}

void tst_WerkstattRules::markersAreReadBackUnchanged()
{
    QFETCH(QString, caption);
    // The user's number format writes 51,5; the page needs 51.5.
    const QLocale keep;
    // The default locale holds for the whole process. It is put back as soon as the page is built,
    // before the first check, because a failing check leaves the function at once.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Each marker is a caption, a latitude and a longitude. The second marker makes sure that the
    // separator between entries is tested as well.
    const QString page = GeoMarkers::InjectMarkers(
            GeoMarkers::PageTemplate(QUrl(QStringLiteral("https://maps.example")),
                                     QUrl(QStringLiteral("https://fonts.example"))),
            {{caption, 51.5, 9.993682}, {QStringLiteral("Zweite"), 53.55, 10.0}});
    QLocale::setDefault(keep);
    // Nothing of the caption can end the script element or open a comment in it.
    const QString empty = GeoMarkers::PageTemplate(QUrl(QStringLiteral("https://maps.example")),
                                                   QUrl(QStringLiteral("https://fonts.example")));
    // The template has closing script tags of its own, so the count is compared with that of a
    // page without markers.
    QCOMPARE(page.count(QStringLiteral("</script")), empty.count(QStringLiteral("</script")));
    // The list as the page's script reads it: a JavaScript array literal that is JSON here.
    const QRegularExpression markers(QStringLiteral("var markers = \\[\\n(.*)\\n\\];"),
                                     QRegularExpression::DotMatchesEverythingOption);
    // The dot has to match line breaks too, because the entries may stand on several lines between
    // the brackets.
    const QRegularExpressionMatch m = markers.match(page);
    QVERIFY(m.hasMatch());
    // The list may not contain a raw "<" at all. As the caption must still be read back unchanged,
    // the sign has to be written as an escape that JSON turns back into it.
    QVERIFY(!m.captured(1).contains(QLatin1Char('<')));
    QJsonParseError error;
    // The captured text lacks the outer brackets, so they are added again to form a complete JSON
    // array.
    const QJsonArray read
            = QJsonDocument::fromJson(
                      QString(QLatin1Char('[') + m.captured(1) + QLatin1Char(']')).toUtf8(), &error)
                      .array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read[0].toArray()[0].toString(), caption);
    // A decimal comma would not break the parsing: [caption,51,5,9,993682] is valid JSON as well,
    // but the second value would then be 51. That is why the numbers are compared one by one.
    QCOMPARE(read[0].toArray()[1].toDouble(), 51.5);
    QCOMPARE(read[0].toArray()[2].toDouble(), 9.993682);
    // The raw text is checked too, since parsing to a number would hide how the digits were
    // written.
    QVERIFY(m.captured(1).contains(QStringLiteral(",51.5,9.993682]")));
    // The caption is shown as text, never as markup.
    QVERIFY(page.contains(QStringLiteral("caption.textContent = markers[i][0]")));
    // The check before this one would still pass if the caption were also handed to setContent
    // somewhere, so that use is ruled out separately.
    QVERIFY(!page.contains(QStringLiteral("setContent(markers")));
}

void tst_WerkstattRules::noMarkersLeaveAnEmptyList()
{
    // A short text with the placeholder is enough here. The placeholder must disappear, leaving a
    // blank line between the brackets, which is a valid empty array in JavaScript.
    const QString page = GeoMarkers::InjectMarkers(
            QStringLiteral("var markers = [\n!!!!MARKERS_PLACEHOLDER!!!!\n];"), {});
    QCOMPARE(page, QStringLiteral("var markers = [\n\n];"));
    QCOMPARE(GeoMarkers::Number(51.5), QStringLiteral("51.5"));
    // All 15 significant digits have to be kept, and no exponent may appear. Qt's default number
    // format has six digits and would turn 12345678.9 in the next check into 1.23457e+07.
    QCOMPARE(GeoMarkers::Number(-0.000123456789012345), QStringLiteral("-0.000123456789012345"));
    QCOMPARE(GeoMarkers::Number(12345678.9), QStringLiteral("12345678.9"));
}

// A setting is either used as it stands, including its port, or replaced as a whole by the
// default. An address is not repaired, for example by changing http to https or by cutting off a
// login.
void tst_WerkstattRules::hostsAreHttpsOnly_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("used");
    QTest::newRow("https") << "https://maps.example:8443"
                           << "https://maps.example:8443";
    QTest::newRow("http") << "http://maps.example" << GeoSettings::kDefaultMapHost;
    QTest::newRow("file") << "file:///tmp/maps" << GeoSettings::kDefaultMapHost;
    QTest::newRow("script") << "javascript:alert(1)" << GeoSettings::kDefaultMapHost;
    QTest::newRow("empty") << "" << GeoSettings::kDefaultMapHost;
    QTest::newRow("with a login") << "https://u:p@maps.example" << GeoSettings::kDefaultMapHost;
}

void tst_WerkstattRules::hostsAreHttpsOnly()
{
    QFETCH(QString, setting);
    QFETCH(QString, used);
    // The default is passed in by the caller, so the same check can serve hosts with different
    // defaults.
    QCOMPARE(GeoSettings::HttpsOr(setting, GeoSettings::kDefaultMapHost).toString(), used);
}

// Each row gives the visible text, the part of it that is bold and the colour of the last run, so
// one input checks both the text and its formatting.
void tst_WerkstattRules::statusTextFormatting_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("bold");   // the text of the bold runs
    QTest::addColumn<QString>("colour"); // the colour of the last run, "" for the cell's
    QTest::newRow("plain") << "Teil bestellt"
                           << "Teil bestellt"
                           << ""
                           << "";
    // A line break tag becomes a newline in the text, and bold ends at its closing tag.
    QTest::newRow("bold and break") << "<b>Teil</b> da<br>heute"
                                    << "Teil da\nheute"
                                    << "Teil"
                                    << "";
    QTest::newRow("colour") << "<font color=\"#c00000\">rot</font>"
                            << "rot"
                            << ""
                            << "#c00000";
    // A picture leaves nothing behind, not even a space or its address: the letters on both sides
    // join to "ab".
    QTest::newRow("picture dropped") << "a<img src=\"https://x.example/p.gif\">b"
                                     << "ab"
                                     << ""
                                     << "";
    // Only the tags are removed. What stood between them stays as ordinary text and is not run.
    QTest::newRow("script as text") << "<script>x()</script>ok"
                                    << "x()ok"
                                    << ""
                                    << "";
    // Entities are turned into characters without being read as tags afterwards. The escaped <b>
    // therefore shows as text and makes nothing bold.
    QTest::newRow("entities") << "&lt;b&gt; &amp; 5 &gt; 3"
                              << "<b> & 5 > 3"
                              << ""
                              << "";
    // A tag that is never closed holds until the end of the text.
    QTest::newRow("unclosed") << "<b>fett"
                              << "fett"
                              << "fett"
                              << "";
    // A "<" that does not begin a tag has to stay in the text, along with what follows it.
    QTest::newRow("lone bracket") << "a < b"
                                  << "a < b"
                                  << ""
                                  << "";
}

void tst_WerkstattRules::statusTextFormatting()
{
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QFETCH(QString, bold);
    QFETCH(QString, colour);
    QCOMPARE(SimpleHtml::PlainText(html), plain);
    QString boldText;
    // The texts of the bold runs are joined before comparing, so the test does not depend on how
    // many runs the parser splits the text into.
    const std::vector<SimpleHtml::TRun> runs = SimpleHtml::Parse(html);
    for (const SimpleHtml::TRun &run : runs)
        if (run.bold)
            boldText += run.text;
    QCOMPARE(boldText, bold);
    // This has to come before the next check, because back() on an empty vector is undefined. A
    // failing QVERIFY leaves the function first.
    QVERIFY(!runs.empty());
    // A run without a colour of its own has an invalid QColor, which is mapped to "". Otherwise
    // name() gives the colour in the form #rrggbb with lower-case letters.
    QCOMPARE(runs.back().color.isValid() ? runs.back().color.name() : QString(), colour);
}

void tst_WerkstattRules::servicePlatformLinks_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("link");
    // DATA and INFOTIP share this address. It is built from the platform, the token and the number
    // passed in, so the url column stays empty for them.
    const QString selector
            = QStringLiteral("https://svc.example/WebSelector.aspx?token=T&Nid=MTA=");
    QTest::newRow("DATA") << "DATA"
                          << "" << selector;
    QTest::newRow("INFOTIP") << "INFOTIP"
                             << "" << selector;
    QTest::newRow("PDF path") << "PDF"
                              << "/docs/plan.pdf"
                              << "https://svc.example/docs/plan.pdf";
    QTest::newRow("PDF naming another host") << "PDF"
                                             << "@other.example/x"
                                             << "";
    // Two leading slashes start a new host when an address is resolved against another, so this is
    // not a path on the platform.
    QTest::newRow("PDF with a second host") << "PDF"
                                            << "//other.example/x"
                                            << "";
    // Links of this kind may lead to another host, unlike PDF, but the scheme decides: https
    // passes unchanged, while the script and file addresses below give no link.
    QTest::newRow("URL https") << "URL"
                               << "https://hersteller.example/info"
                               << "https://hersteller.example/info";
    QTest::newRow("URL javascript") << "URL"
                                    << "javascript:alert(1)"
                                    << "";
    QTest::newRow("URL file") << "URL"
                              << "file:///etc/passwd"
                              << "";
    // A kind that is not known gives an empty link, even though its path would look fine for a
    // PDF.
    QTest::newRow("other kind") << "VIDEO"
                                << "/v/1"
                                << "";
}

void tst_WerkstattRules::servicePlatformLinks()
{
    QFETCH(QString, typ);
    QFETCH(QString, url);
    QFETCH(QString, link);
    const QUrl platform(QStringLiteral("https://svc.example"));
    // Platform, token and number are the same in all rows; only the kind and the address vary. An
    // empty result means that there is nothing to open.
    QCOMPARE(ServicePlatformLinks::Link(platform, typ, QStringLiteral("T"), QStringLiteral("10"),
                                        url),
             link);
}

void tst_WerkstattRules::servicePlatformAddress_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("address");
    // The fallback is read from the constant, so a new default address does not require a change
    // to the rows.
    const QString fallback = QString::fromLatin1(ServicePlatformLinks::kDefaultAddress);
    QTest::newRow("https host") << "https://svc.example"
                                << "https://svc.example";
    // Plain http is accepted here for the local machine. The port is kept, and the slash at the
    // end is removed, so that paths can be added in one form.
    QTest::newRow("http loopback with port") << "http://127.0.0.1:8080/"
                                             << "http://127.0.0.1:8080";
    QTest::newRow("other scheme") << "ftp://svc.example" << fallback;
    QTest::newRow("user info") << "https://u:p@svc.example" << fallback;
    // A lone slash is tolerated, as in the loopback row, but a real path makes the whole setting
    // fall back to the default.
    QTest::newRow("path") << "https://svc.example/x" << fallback;
    QTest::newRow("empty") << "" << fallback;
}

void tst_WerkstattRules::servicePlatformAddress()
{
    QFETCH(QString, setting);
    QFETCH(QString, address);
    // The result is compared as text, so a slash left at the end would be noticed.
    QCOMPARE(ServicePlatformLinks::PlatformOr(setting).toString(), address);
}

// These tests need no widgets, so the variant without a GUI is used. The moc file has to follow
// here too, because the class is declared in this .cpp file.
VELKORA_TEST_GUILESS_MAIN(tst_WerkstattRules)
#include "tst_WerkstattRules.moc"
