// The key rules of the till's key layout and the till keypad, without a server.

#include "app/till/CustomKBKasseFr.h"
#include "app/till/SchemeRules.h"
#include "app/till/SuperkassePopupFr.h"
#include "platform/MemTable.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A scheme table as the server sends it.
std::unique_ptr<MemTable> Scheme()
{
    // Key() fills a row by position, so the order of the fields here and of the values there must
    // stay the same.
    auto t = std::make_unique<MemTable>();
    t->AddField(QStringLiteral("aktion"), FieldType::String, 40);
    t->AddField(QStringLiteral("artnr"), FieldType::Integer);
    t->AddField(QStringLiteral("barkonto"), FieldType::Integer);
    t->AddField(QStringLiteral("barzurueckmoeglich"), FieldType::Boolean);
    t->AddField(QStringLiteral("bez"), FieldType::String, 40);
    t->AddField(QStringLiteral("breite"), FieldType::Float);
    t->AddField(QStringLiteral("hoehe"), FieldType::Float);
    t->AddField(QStringLiteral("startx"), FieldType::Float);
    t->AddField(QStringLiteral("starty"), FieldType::Float);
    t->AddField(QStringLiteral("seite"), FieldType::Integer);
    t->AddField(QStringLiteral("topage"), FieldType::Integer);
    t->AddField(QStringLiteral("farbe"), FieldType::Integer);
    t->AddField(QStringLiteral("hinterfarbe"), FieldType::Integer);
    t->Open();
    return t;
}

// aktion, artnr, barkonto, bez, seite, topage, farbe, hinterfarbe; x, y, w, h.
void Key(MemTable &t, const QVariant &aktion, const QVariant &artnr, const QVariant &konto,
         const QString &bez, int seite, const QVariant &topage, int farbe = -1,
         int hinterfarbe = -1, double x = 0, double y = 0, double w = 1, double h = 1)
{
    // The record wants the size before the position, the reverse of the parameters. The null in
    // fourth place is barzurueckmoeglich, which no test here sets.
    t.AppendRecord(
            {aktion, artnr, konto, QVariant(), bez, w, h, x, y, seite, topage, farbe, hinterfarbe});
}

const QVariant N; // null

} // namespace

// Most tests fill a scheme table, load it into TSchemeRules and look at the resulting keys. The
// last two click real keypad buttons and read the text that comes out.
class tst_SchemeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyTextCaptionAndClick_data();
    void keyTextCaptionAndClick();
    void keysOfOneAccountOnTwoPagesStayTwoKeys();
    void colours();
    void layoutOnTheGrid();
    void gridWithoutColumnsOrRowsPlacesNoKeys();
    void parseKonto();
    void pagingIsUnbounded();
    void keypad_data();
    void keypad();
    void popupDefaultIsReplacedByTheFirstKey();
};

void tst_SchemeRules::keyTextCaptionAndClick_data()
{
    QTest::addColumn<QVariant>("aktion");
    QTest::addColumn<QVariant>("artnr");
    QTest::addColumn<QVariant>("konto");
    QTest::addColumn<QVariant>("topage");
    QTest::addColumn<QString>("key"); // "" for a dropped row
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("click");
    using C = TSchemeRules::TClick;
    // The key text is the action with the page behind it. The caption belongs to the action, so
    // the row's own text "Taste" is not used.
    QTest::newRow("action") << QVariant(QStringLiteral("AMengeAendern")) << N << N << N
                            << "AMengeAendern_1"
                            << "Menge ändern" << int(C::Action);
    // The row also names a target page, but the action decides: the click is Forward and not
    // ToPage.
    QTest::newRow("forward") << QVariant(QStringLiteral("AWeiter")) << N << N << QVariant(2)
                             << "AWeiter_1"
                             << "Weiter" << int(C::Forward);
    QTest::newRow("backward") << QVariant(QStringLiteral("AZurueck")) << N << N << N << "AZurueck_1"
                              << "Zurück" << int(C::Backward);
    QTest::newRow("main cash") << QVariant(QStringLiteral("AHauptBar")) << N << N << N
                               << "AHauptBar_1"
                               << "BAR" << int(C::Cash);
    // The suffix stays in the key text, followed by the page, yet the key still acts as the main
    // cash key.
    QTest::newRow("main cash with suffix")
            << QVariant("AHauptBar_2") << N << N << N << "AHauptBar_2_1"
            << "BAR" << int(C::Cash);
    // An action that is not known exactly as written keeps its key, marked with U_, but gets no
    // caption and does nothing on a click.
    QTest::newRow("case matters") << QVariant(QStringLiteral("ahauptbar")) << N << N << N
                                  << "U_ahauptbar_1"
                                  << "" << int(C::None);
    QTest::newRow("unknown action")
            << QVariant(QStringLiteral("AGibtsNicht")) << N << N << N << "U_AGibtsNicht_1"
            << "" << int(C::None);
    // Without an action the first letter tells what the key stands for: A for an article, B for an
    // account, C for a page. These keys show the row's own text.
    QTest::newRow("article") << N << QVariant(100905) << N << N << "A_100905_1"
                             << "Taste" << int(C::Article);
    QTest::newRow("account") << N << N << QVariant(1000) << N << "B_1000_1"
                             << "Taste" << int(C::Cash);
    QTest::newRow("page") << N << N << N << QVariant(3) << "C_3_1"
                          << "Taste" << int(C::ToPage);
    QTest::newRow("empty") << N << N << N << N << ""
                           << "" << int(C::None);
}

void tst_SchemeRules::keyTextCaptionAndClick()
{
    QFETCH(QVariant, aktion);
    QFETCH(QVariant, artnr);
    QFETCH(QVariant, konto);
    QFETCH(QVariant, topage);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(int, click);
    auto t = Scheme();
    Key(*t, aktion, artnr, konto, QStringLiteral("Taste"), 1, topage);
    TSchemeRules rules;
    rules.Load(*t, 4, 6, 1000);
    // A row with no action, article, account or page makes no key, so there is nothing to look up
    // and the test ends here.
    if (key.isEmpty()) {
        QCOMPARE(rules.Count(), 0);
        return;
    }
    QCOMPARE(rules.Count(), 1);
    const TSchemeRules::TKey *found = rules.Find(key);
    QVERIFY(found);
    QCOMPARE(found->caption, caption);
    QCOMPARE(int(found->click), click);
    // The main account given to Load() is stored with each key, even with one that books nothing
    // on it.
    QCOMPARE(found->hauptbarkonto, QVariant(1000));
}

void tst_SchemeRules::keysOfOneAccountOnTwoPagesStayTwoKeys()
{
    auto t = Scheme();
    Key(*t, N, N, 1000, QStringLiteral("Bar"), 1, N);
    Key(*t, N, N, 1000, QStringLiteral("Bar 2"), 2, N);
    // The action name is part of the key text, so two unknown actions on one page do not overwrite
    // each other.
    Key(*t, QStringLiteral("AGibtsNicht"), N, N, QString(), 1, N);
    Key(*t, QStringLiteral("AAuchNicht"), N, N, QString(), 1, N);
    Key(*t, N, N, N, QStringLiteral("Seite 3"), 1, 3);
    Key(*t, N, N, N, QStringLiteral("Seite 3"), 2, 3);
    // The same key twice on one page: the later row wins.
    Key(*t, N, 100905, N, QStringLiteral("alt"), 1, N);
    Key(*t, N, 100905, N, QStringLiteral("neu"), 1, N);
    TSchemeRules rules;
    rules.Load(*t, 4, 6, 1000);
    // Eight rows make seven keys, because only the two rows of article 100905 on page 1 share a
    // key text.
    QCOMPARE(rules.Count(), 7);
    QCOMPARE(rules.Find(QStringLiteral("B_1000_1"))->kontobez, QStringLiteral("Bar"));
    QCOMPARE(rules.Find(QStringLiteral("B_1000_2"))->kontobez, QStringLiteral("Bar 2"));
    QCOMPARE(rules.Find(QStringLiteral("A_100905_1"))->caption, QStringLiteral("neu"));
    QStringList page1;
    // PageKeys() gives the keys of the active page, which is 1 after loading, in the order of the
    // table. Find() reaches the keys of other pages too.
    for (const TSchemeRules::TKey *key : rules.PageKeys())
        page1 << key->key;
    QCOMPARE(page1,
             (QStringList{"B_1000_1", "U_AGibtsNicht_1", "U_AAuchNicht_1", "C_3_1", "A_100905_1"}));
}

void tst_SchemeRules::colours()
{
    auto t = Scheme();
    // -1 means that no colour is set, and text and background then get different defaults.
    Key(*t, N, N, 1000, QStringLiteral("a"), 1, N, -1, -1);
    // 255 has only its lowest byte set, which is red, and becomes 0xFFFF0000. In 0x008000 the
    // middle byte is green and stays where it is; both get full opacity.
    Key(*t, N, N, 1360, QStringLiteral("b"), 1, N, 255, 0x008000);
    TSchemeRules rules;
    rules.Load(*t, 4, 6, N);
    const TSchemeRules::TKey *plain = rules.Find(QStringLiteral("B_1000_1"));
    QCOMPARE(plain->farbe, 0xFF000000u);       // black text
    QCOMPARE(plain->hinterfarbe, 0xFFFFFFFFu); // white background
    const TSchemeRules::TKey *coloured = rules.Find(QStringLiteral("B_1360_1"));
    QCOMPARE(coloured->farbe, 0xFFFF0000u); // integer colours keep red in the lowest byte
    QCOMPARE(coloured->hinterfarbe, 0xFF008000u);
}

void tst_SchemeRules::layoutOnTheGrid()
{
    auto t = Scheme();
    Key(*t, N, N, 1000, QStringLiteral("a"), 1, N, -1, -1, 0, 0, 1, 1);
    Key(*t, N, N, 1001, QStringLiteral("b"), 1, N, -1, -1, 3, 5, 1, 1);
    Key(*t, N, N, 1002, QStringLiteral("c"), 1, N, -1, -1, 2, 4, 2, 1);
    TSchemeRules rules;
    rules.Load(*t, 4, 6, N);
    const auto place = [&](const char *key) {
        // 400 by 600 on a grid of 4 by 6 gives cells of 100 by 100. Columns and rows count from 0,
        // so the key at 3, 5 fills the last cell, from 300, 500 on.
        return *rules.Place(*rules.Find(QLatin1String(key)), 400, 600);
    };
    QCOMPARE(place("B_1000_1"), QRectF(0, 0, 100, 100));
    QCOMPARE(place("B_1001_1"), QRectF(300, 500, 100, 100));
    QCOMPARE(place("B_1002_1"), QRectF(200, 400, 200, 100));
}

void tst_SchemeRules::gridWithoutColumnsOrRowsPlacesNoKeys()
{
    for (const auto &[cols, rows] : {std::pair{0, 6}, std::pair{4, 0}, std::pair{0, 0}}) {
        auto t = Scheme();
        Key(*t, N, N, 1000, QStringLiteral("a"), 1, N);
        TSchemeRules rules;
        rules.Load(*t, cols, rows, N);
        // The key itself is loaded and found; only its place is missing, since a cell size cannot
        // be worked out with a divisor of 0.
        QVERIFY(!rules.Place(*rules.Find(QStringLiteral("B_1000_1")), 400, 600));
    }
}

void tst_SchemeRules::parseKonto()
{
    auto t = Scheme();
    Key(*t, N, N, 1360, QStringLiteral("Karte"), 1, N);
    Key(*t, QStringLiteral("AHauptBar"), N, N, QStringLiteral("BAR"), 1, N);
    TSchemeRules withMain;
    withMain.Load(*t, 4, 6, 1000);
    QVERIFY(withMain.ParseKonto(QStringLiteral("B_1360_1")) == std::optional<QVariant>(1360));
    // The row of this key names no account, so the main account given to Load() is used; the key
    // B_1360_1 brings its own.
    QVERIFY(withMain.ParseKonto(QStringLiteral("AHauptBar_1")) == std::optional<QVariant>(1000));
    QVERIFY(!withMain.ParseKonto(QStringLiteral("B_9999_1")));
    TSchemeRules withoutMain;
    withoutMain.Load(*t, 4, 6, N);
    const std::optional<QVariant> none = withoutMain.ParseKonto(QStringLiteral("AHauptBar_1"));
    // Two different results: an unknown key gives an empty optional, while a main cash key without
    // a main account gives an optional that holds a null.
    QVERIFY(none && none->isNull());
}

void tst_SchemeRules::pagingIsUnbounded()
{
    TSchemeRules rules;
    QCOMPARE(rules.ActiveSeite(), 1);
    // Nothing is loaded and no limit applies: the page may drop below 1 or pass the last one, and
    // a page without keys simply gives an empty list.
    rules.Backward();
    QCOMPARE(rules.ActiveSeite(), 0);
    QVERIFY(rules.PageKeys().empty());
    rules.SetActiveSeite(99);
    rules.Forward();
    QCOMPARE(rules.ActiveSeite(), 100);
}

void tst_SchemeRules::keypad_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("shown");
    // The second minus is dropped because the field already holds text.
    QTest::newRow("minus only into empty") << "" << QStringList{"-", "5", "-"} << "-5";
    // The leading comma is dropped because no digit stands before it, and the last one because the
    // text already has a comma.
    QTest::newRow("comma once") << "" << QStringList{",", "1", ",", "5", ","} << "1,5";
    QTest::newRow("digit replaces lone 0") << "" << QStringList{"0", "7"} << "7";
    // Only a lone 0 is replaced; after other digits a key adds its whole label: 1, then 150, then
    // 1500.
    QTest::newRow("quick value appends") << "1" << QStringList{"50", "0"} << "1500";
    QTest::newRow("X clears") << "" << QStringList{"1", "2", "X"} << "";
    QTest::newRow("X then typing") << "" << QStringList{"9", "X", "200"} << "200";
}

void tst_SchemeRules::keypad()
{
    QFETCH(QString, start);
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    TCustomKBKasseFr pad;
    QLineEdit edit(start);
    // From here on the keypad writes into this field; it has no text of its own.
    pad.AssignEdit(&edit);
    for (const QString &key : keys) {
        QPushButton *button = pad.Key(key);
        QVERIFY2(button, qPrintable(key));
        button->click();
    }
    QCOMPARE(edit.text(), shown);
}

void tst_SchemeRules::popupDefaultIsReplacedByTheFirstKey()
{
    TSuperkassePopupFr popup;
    popup.Init(12);
    QCOMPARE(popup.Edit1->text(), QStringLiteral("12"));
    // The 12 is only a suggestion, so the first key replaces it. The next key appends, which turns
    // 50 into 505.
    popup.fr->Key(QStringLiteral("50"))->click();
    QCOMPARE(popup.Edit1->text(), QStringLiteral("50"));
    popup.fr->Key(QStringLiteral("5"))->click();
    QCOMPARE(popup.Edit1->text(), QStringLiteral("505"));
    double value = 0;
    QVERIFY(popup.TryGetValue(value));
    QCOMPARE(value, 505.0);
    popup.fr->Key(QStringLiteral("X"))->click();
    // An emptied field is no value: it must not be reported as 0.
    QVERIFY(!popup.TryGetValue(value));
}

VELKORA_TEST_MAIN(tst_SchemeRules)
#include "tst_SchemeRules.moc"
