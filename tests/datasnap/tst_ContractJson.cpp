/*
 * Tests turning contract objects into JSON and back, on small classes made for this purpose. Each
 * object is written as an envelope of type, id and fields; an object owned elsewhere is written as
 * a reference to its id. The tests build an object, write it, compare the text and read it back,
 * or feed the reader faulty text and check the error. The classes have to be described and
 * registered before the tests run, since the reader looks up type names in the registry. A shared
 * counter of live items shows whether a failed read left anything behind.
 */
#include "datasnap/ContractCodecs.h"
#include "datasnap/ContractJson.h"
#include "datasnap/ContractJsonSimd.h"
#include "datasnap/ContractRegistry.h"
#include "framework/HelperStrings.h"
#include "support/TestMain.h"

#include <QTest>

#include <simdjson.h>

// A small world of contracts of our own, so that the writer and reader are tested without any
// real contract unit: every value kind once, a descendant, an owned and a borrowed object.
namespace {

// Raised and lowered by TTestItem's constructor and destructor, so objects of its descendant count
// too.
int gLive = 0; // objects of the test classes alive, to see that failed reads free everything

// Values travel by name, for example "tcRed"; a number in their place is refused.
VENUM(TTestColour, tcRed, tcGreen, tcBlue)

struct TTestPair
{
    // A record is written as a bare array in the order its fields are described, ["",0,"tcRed"] by
    // default. The field names don't appear in the JSON, only in error messages.
    VRECORD()
    QString name;
    qint32 count = 0;
    TTestColour colour = TTestColour::tcRed;
};

// The member types decide about ownership: objects held by unique_ptr are written in full, plain
// pointers only as references. The JSON follows the order of the description below, so both the
// expected texts and the description change when a field moves.
class TTestItem : public TContractObject
{
    VCONTRACT(TTestItem)
public:
    TTestItem() { ++gLive; }
    ~TTestItem() override { --gLive; }

    QString text;
    qint32 i32 = 0;
    qint64 i64 = 0;
    quint8 small = 0;
    double number = 0;
    bool flag = false;
    TTestColour colour = TTestColour::tcRed;
    TTestPair pair;
    std::vector<qint32> ints;
    std::unique_ptr<TTestItem> child;
    std::vector<std::unique_ptr<TTestItem>> children;
    // These point to objects that have their owner elsewhere in the same tree. On reading they are
    // filled from the ids, and no object is created for them.
    std::vector<TTestItem *> borrowed; // not owned
};

// Stands in fields declared as TTestItem, to show that the real class survives the trip. Its peer
// accepts only this class, which a plain TTestItem must not satisfy.
class TTestSpecialItem : public TTestItem
{
    VCONTRACT(TTestSpecialItem)
public:
    QString extra;
    TTestSpecialItem *peer = nullptr; // not owned
};

// Registered but not related to TTestItem, so its type name is known and still wrong wherever an
// item is expected.
class TTestOther : public TContractObject
{
    VCONTRACT(TTestOther)
};

} // namespace

// The order of these calls is the order of the values in the array, and the number of calls is the
// length the reader insists on.
VDEFINE_RECORD(TTestPair, RecordBuilder<TTestPair>("TestU", "TTestPair")
                                  .Field<&TTestPair::name>("name")
                                  .Field<&TTestPair::count>("count")
                                  .Field<&TTestPair::colour>("colour"))
VDEFINE_CONTRACT(TTestItem, ClassBuilder<TTestItem>("TestU", "TTestItem")
                                    .Field<&TTestItem::text>("text")
                                    .Field<&TTestItem::i32>("i32")
                                    .Field<&TTestItem::i64>("i64")
                                    .Field<&TTestItem::small>("small")
                                    .Field<&TTestItem::number>("number")
                                    .Field<&TTestItem::flag>("flag")
                                    .Field<&TTestItem::colour>("colour")
                                    .Field<&TTestItem::pair>("pair")
                                    .Field<&TTestItem::ints>("ints")
                                    .Field<&TTestItem::child>("child")
                                    .Field<&TTestItem::children>("children")
                                    .Field<&TTestItem::borrowed>("borrowed")
                                    .Flags(ClassInfo::RefCounted))
VREGISTER_CONTRACT(TTestItem);
// Base links the class to TTestItem, so it inherits the fields described there and may stand where
// an item is expected.
VDEFINE_CONTRACT(TTestSpecialItem, ClassBuilder<TTestSpecialItem>("TestU", "TTestSpecialItem")
                                           .Base<TTestItem>()
                                           .Field<&TTestSpecialItem::extra>("extra")
                                           .Field<&TTestSpecialItem::peer>("peer"))
VREGISTER_CONTRACT(TTestSpecialItem);
VDEFINE_CONTRACT(TTestOther, ClassBuilder<TTestOther>("TestU", "TTestOther"))
VREGISTER_CONTRACT(TTestOther);

namespace {
// The fields of a default TTestItem, in order, after "fields":{
const QByteArray kDefaults = R"("i32":0,"i64":0,"small":0,"number":0,"flag":false,)"
                             R"("colour":"tcRed","pair":["",0,"tcRed"],"ints":[],"child":null,)"
                             R"("children":[],"borrowed":[],"FRefCount":0)";

// Wraps ready-made field text in the envelope of a TTestItem. The id is 1 unless given otherwise,
// so objects nested in the fields need other ids, except where a duplicate is the point.
QByteArray Item(const QByteArray &fields, int id = 1)
{
    return R"({"type":"TestU.TTestItem","id":)" + QByteArray::number(id) + R"(,"fields":{)" + fields
           + "}}";
}

// The shared defaults start at "i32", so the empty text has to be put in front.
QByteArray DefaultItem(int id = 1)
{
    return Item(R"("text":"",)" + kDefaults, id);
}
} // namespace

class tst_ContractJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // (Raw strings with a backslash inside confuse moc; the escaped texts below are plain.)
    void numbersAndTexts_data()
    {
        // Each row pairs a number and a text with the exact JSON expected for them; the two are
        // independent and only share a row.
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("numberJson");
        QTest::addColumn<QByteArray>("textJson");
        QTest::newRow("day number, plain text")
                << 36526.5 << "abc" << QByteArray("36526.5") << QByteArray(R"("abc")");
        // The sum is really 0.30000000000000004; at 15 significant digits it becomes 0.3. Letters
        // outside ASCII are expected as raw UTF-8 bytes. The literal is split after \x9f because
        // the "e" that follows is a hex digit and would be read as part of the escape.
        QTest::newRow("15 significant digits") << 0.1 + 0.2 << "Grüße €" << QByteArray("0.3")
                                               << QByteArray("\"Gr\xc3\xbc\xc3\x9f"
                                                             "e \xe2\x82\xac\"");
        // The exponent is a capital E without a plus sign. Quote and backslash each get a
        // backslash.
        QTest::newRow("large") << 1e20 << "a\"b\\c" << QByteArray("1E20")
                               << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("small") << 1.5e-7 << "1\n2\t\x01" << QByteArray("1.5E-7")
                               << QByteArray("\"1\\n2\\t\\u0001\"");
        // The sign of a negative zero is dropped, so it is written like any other zero.
        QTest::newRow("negative zero") << -0.0 << "" << QByteArray("0") << QByteArray(R"("")");
        // A slash may be escaped in JSON but need not be, and it stays as it is.
        QTest::newRow("negative fraction")
                << -1234.25 << "/" << QByteArray("-1234.25") << QByteArray(R"("/")");
    }

    // Numbers keep "." whatever the locale; texts escape only what JSON requires.
    void numbersAndTexts()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QByteArray, numberJson);
        QFETCH(QByteArray, textJson);
        // German writes a decimal comma, which would break the JSON if the writer followed the
        // locale. The previous default is put back right after writing and before the first check,
        // because a failing check leaves the function at once.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TTestItem item;
        item.number = number;
        item.text = text;
        const QByteArray json = ContractJson::Write(&item);
        QLocale::setDefault(previous);
        QCOMPARE(json,
                 Item(R"("text":)" + textJson + R"(,"i32":0,"i64":0,"small":0,"number":)"
                      + numberJson + R"(,"flag":false,"colour":"tcRed","pair":["",0,"tcRed"],)"
                      + R"("ints":[],"child":null,"children":[],"borrowed":[],"FRefCount":0)"));
        const auto back = ContractJson::Read<TTestItem>(json);
        QCOMPARE(back->text, text);
        // Compared with the number in the JSON, not with the one put in: 0.1 + 0.2 comes back as
        // 0.3, which isn't the same double.
        QCOMPARE(back->number, QByteArray(numberJson).toDouble());
    }

    // Every value kind, nested objects of a descendant class, and members in any order.
    void roundTripOfEveryKind()
    {
        TTestItem item;
        item.text = "t";
        // The lowest 32-bit value, written as a difference because 2147483648 itself doesn't fit
        // an int.
        item.i32 = -2147483647 - 1;
        // This is 2 to the power of 53 plus 1, the first whole number a double can't hold. It
        // comes back changed if the value passes through a double on the way.
        item.i64 = 9007199254740993LL;
        item.small = 255;
        item.flag = true;
        item.colour = TTestColour::tcBlue;
        item.pair = {"p", 7, TTestColour::tcGreen};
        item.ints = {3, 7};
        auto special = std::make_unique<TTestSpecialItem>();
        special->extra = "x";
        item.child = std::move(special);
        item.children.push_back(std::make_unique<TTestItem>());
        item.children.push_back(nullptr);
        // Set after the children exist, since it points at one of them. It covers a sibling list's
        // object, the root itself and null.
        item.borrowed = {item.children[0].get(), &item, nullptr};
        const QByteArray json = ContractJson::Write(&item);
        // Ids are given in writing order: the root is 1, the child 2 and the first of the children
        // 3. The borrowed entries therefore refer to 3 and 1.
        QVERIFY2(json.contains(R"("borrowed":[{"type":"TestU.TTestItem","ref":3},)"
                               R"({"type":"TestU.TTestItem","ref":1},null])"),
                 json.constData());
        // A descendant writes its own fields first and the inherited ones after them.
        QVERIFY(json.contains(R"("child":{"type":"TestU.TTestSpecialItem","id":2,"fields":{)"
                              R"("extra":"x","peer":null,"text":"")"));

        const auto back = ContractJson::Read<TTestItem>(json);
        // Writing the copy again and comparing the texts checks all fields at once. The text can't
        // show where the pointers lead, so the next two checks make sure that they point into the
        // new tree and not into the original.
        QCOMPARE(ContractJson::Write(back.get()), json);
        QCOMPARE(back->borrowed[0], back->children[0].get());
        QCOMPARE(back->borrowed[1], back.get());

        // Ids need not come as 1, 2, 3 in writing order: references find their objects anyway.
        const auto numbered = ContractJson::Read<TTestItem>(
                Item(R"("children":[{"type":"TestU.TTestItem","id":7,"fields":{}},)"
                     R"({"type":"TestU.TTestItem","id":2,"fields":{}}],)"
                     R"("borrowed":[{"type":"TestU.TTestItem","ref":2},)"
                     R"({"type":"TestU.TTestItem","ref":7},{"type":"TestU.TTestItem","ref":1}])"));
        // The children carry ids 7 and 2, so reference 2 must lead to the second child and
        // reference 7 to the first. Taking the id as a position would fail here. The empty
        // "fields" also show that missing members are accepted.
        QCOMPARE(numbered->borrowed[0], numbered->children[1].get());
        QCOMPARE(numbered->borrowed[1], numbered->children[0].get());
        QCOMPARE(numbered->borrowed[2], numbered.get());

        // Members in another order read the same.
        const auto reordered = ContractJson::Read<TTestItem>(
                R"({"fields":{"flag":true,"FRefCount":3,"text":"z"},"id":1,"type":"TestU.TTestItem"})");
        // The type comes last here, after the fields whose meaning depends on it, so the reader
        // can't rely on seeing it first.
        QCOMPARE(reordered->text, QString("z"));
        QVERIFY(reordered->flag);
        // Null stands for "no object" in both directions and isn't an error.
        QCOMPARE(ContractJson::Write(nullptr), QByteArray("null"));
        QVERIFY(!ContractJson::Read<TTestItem>("null"));
    }

    // Each row gives the faulty text, the class and member the error must name, and a part of its
    // message. The member is empty when the fault lies in the outermost envelope and not in a
    // field.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("classname");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("detail");
        const QString item = "TestU.TTestItem";
        QTest::newRow("not JSON") << QByteArray(R"({"type":)") << item << ""
                                  << "kein gültiges JSON";
        QTest::newRow("not an object") << QByteArray("[1]") << item << ""
                                       << "Objekt erwartet";
        QTest::newRow("unknown type")
                << QByteArray(R"({"type":"TestU.TNix","id":1,"fields":{}})") << item << ""
                << "unbekannter Typ \"TestU.TNix\"";
        QTest::newRow("type of another branch")
                << QByteArray(R"({"type":"TestU.TTestOther","id":1,"fields":{}})") << item << ""
                << "passt nicht zu TestU.TTestItem";
        // The child itself has no usable class, so the error names the owner's class and the field
        // that holds it.
        QTest::newRow("unknown type in a field")
                << Item(R"("child":{"type":"System.TObject","id":2,"fields":{}})") << item
                << "child"
                << "unbekannter Typ";
        QTest::newRow("unknown member") << Item(R"("text":"a","colour2":1)") << item << "colour2"
                                        << "unbekanntes Feld";
        // The member exists, but only in the descendant; the type in the envelope decides which
        // fields are allowed.
        QTest::newRow("member of the descendant only") << Item(R"("extra":"a")") << item << "extra"
                                                       << "unbekanntes Feld";
        QTest::newRow("string for a number") << Item(R"("i32":"5")") << item << "i32"
                                             << "ganze Zahl erwartet";
        QTest::newRow("fraction for an integer") << Item(R"("i32":5.5)") << item << "i32"
                                                 << "ganze Zahl erwartet";
        // One more than 2147483647, the highest 32-bit value.
        QTest::newRow("integer out of range") << Item(R"("i32":2147483648)") << item << "i32"
                                              << "außerhalb des Wertebereichs";
        QTest::newRow("byte out of range") << Item(R"("small":-1)") << item << "small"
                                           << "außerhalb des Wertebereichs";
        QTest::newRow("null for a text") << Item(R"("text":null)") << item << "text"
                                         << "Text erwartet";
        QTest::newRow("number for a Boolean") << Item(R"("flag":1)") << item << "flag"
                                              << "true oder false";
        QTest::newRow("unknown enumeration name")
                << Item(R"("colour":"tcPink")") << item << "colour"
                << "unbekannter Wert \"tcPink\"";
        QTest::newRow("ordinal for an enumeration") << Item(R"("colour":1)") << item << "colour"
                                                    << "Text erwartet";
        QTest::newRow("record too short") << Item(R"("pair":["a",1])") << item << "pair"
                                          << "mit 3 Werten erwartet";
        // For a record the member is a path, here the field "pair" and the value "colour" inside
        // it. The JSON has only positions, so the name comes from the description.
        QTest::newRow("wrong type inside a record")
                << Item(R"("pair":["a",1,"tcNix"])") << item << "pair.colour"
                << "tcNix";
        QTest::newRow("object for an array") << Item(R"("ints":{})") << item << "ints"
                                             << "Array erwartet";
        QTest::newRow("field twice") << Item(R"("text":"a","text":"b")") << item << "text"
                                     << "Feld doppelt";
        QTest::newRow("unknown envelope member")
                << QByteArray(R"({"type":"TestU.TTestItem","id":1,"fields":{},"x":1})") << item
                << ""
                << "unbekanntes Element \"x\"";
        QTest::newRow("no type") << QByteArray(R"({"id":1,"fields":{}})") << item << ""
                                 << "ohne \"type\"";
        QTest::newRow("no fields")
                << QByteArray(R"({"type":"TestU.TTestItem","id":1})") << item << ""
                << "ohne \"fields\"";
        // The surrounding item already has id 1, and the child claims it again.
        QTest::newRow("id twice") << Item(
                R"("child":{"type":"TestU.TTestItem","id":1,"fields":{}})")
                                  << item << "child"
                                  << "id 1 doppelt";
        // The ids are 3, 2 and 3. Comparing each id only with the one before it would miss the
        // repeat, so all earlier ids have to be remembered.
        QTest::newRow("id twice, the first out of order")
                << Item(R"("children":[{"type":"TestU.TTestItem","id":3,"fields":{}},)"
                        R"({"type":"TestU.TTestItem","id":2,"fields":{}},)"
                        R"({"type":"TestU.TTestItem","id":3,"fields":{}}])")
                << item << "children"
                << "id 3 doppelt";
        // The caller owns the object that a read returns, so the outermost value must be a full
        // object.
        QTest::newRow("reference at the top")
                << QByteArray(R"({"type":"TestU.TTestItem","ref":1})") << item << ""
                << "besitzt";
        QTest::newRow("reference into an owning field")
                << Item(R"("child":{"type":"TestU.TTestItem","ref":1})") << item << "child"
                << "besitzt";
        QTest::newRow("reference to an unknown id")
                << Item(R"("borrowed":[{"type":"TestU.TTestItem","ref":9}])") << item << "borrowed"
                << "unbekanntes Objekt 9";
        // The referenced object exists but is a plain item. The type in a reference must be the
        // object's own class.
        QTest::newRow("reference with another type")
                << Item(R"("borrowed":[{"type":"TestU.TTestSpecialItem","ref":1}])") << item
                << "borrowed"
                << "zeigt auf TestU.TTestItem";
        // Here the reference names the object's class correctly, but the field takes only the
        // descendant. The error names the descendant, because "peer" is its field.
        QTest::newRow("reference to an incompatible class")
                << Item(R"("child":{"type":"TestU.TTestSpecialItem","id":2,"fields":{)"
                        R"("peer":{"type":"TestU.TTestItem","ref":1}}})")
                << "TestU.TTestSpecialItem"
                << "peer"
                << "passt nicht zu TestU.TTestSpecialItem";
        QTest::newRow("full object where only references go")
                << Item(R"("borrowed":[{"type":"TestU.TTestItem","id":2,"fields":{}}])") << item
                << "borrowed"
                << "nur verweist";
        // Built from the inside out, so the innermost item has id 1 and the outermost 40. All ids
        // differ, which leaves the depth as the fault. The empty object in the middle has no type,
        // but the limit must be hit before the reader gets that far.
        QByteArray deep = "{}";
        for (int i = 0; i < 40; ++i)
            deep = R"({"type":"TestU.TTestItem","id":)" + QByteArray::number(i + 1)
                   + R"(,"fields":{"child":)" + deep + "}}";
        QTest::newRow("too deep") << deep << item << "child"
                                  << "zu tief verschachtelt";
    }

    // Bad answers raise a conversion error that names class and member, and free whatever was
    // read so far.
    void badInput()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, classname);
        QFETCH(QString, member);
        QFETCH(QString, detail);
        // Taken before the read, so the comparison at the end covers only what this read created.
        // Objects finished before the fault have to be freed as the exception passes through.
        const int live = gLive;
        try {
            ContractJson::Read<TTestItem>(json);
            QFAIL("no error");
        } catch (const EConversionError &e) {
            // The message need only contain the expected part, while class and member must match
            // exactly.
            QVERIFY2(e.Message().contains(detail), qPrintable(e.Message()));
            QCOMPARE(e.ClassName(), classname);
            QCOMPARE(e.Member(), member);
        }
        QCOMPARE(gLive, live);
    }

    // The number helper and the contract reader raise the same class, so one handler catches
    // both and reads them right.
    void numberAndContractErrorsAreOneClass()
    {
        try {
            THelperStrings::ToDouble(QStringLiteral("zwölf"));
            QFAIL("no error");
        } catch (const EConversionError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("\"zwölf\" ist keine gültige Zahl")),
                     qPrintable(e.Message()));
            // The helper converts a bare text and knows no contract, so class and member stay
            // empty. A handler can tell the two cases apart by that.
            QVERIFY(e.ClassName().isEmpty());
            QVERIFY(e.Member().isEmpty());
        }
    }

    void defaultsAndRegistry()
    {
        QCOMPARE(ContractJson::Write(std::make_unique<TTestItem>().get()), DefaultItem());
        QCOMPARE(ContractRegistry::Find("TestU.TTestSpecialItem"),
                 &TTestSpecialItem::StaticClass());
        QVERIFY(!ContractRegistry::Find("TestU.TNix"));
        // The descendant reaches TContractObject only through TTestItem, so this follows more than
        // one step of the base chain.
        QVERIFY(TTestSpecialItem::StaticClass().InheritsFrom(TContractObject::StaticClass()));
    }

    // A proxy parses the answer itself and hands each result element to the reader.
    void readsFromAParsedAnswer()
    {
        const QByteArray answer = R"({"result":[)" + DefaultItem() + R"(,null]})";
        // The parser owns the memory behind the elements, so it has to outlive them, and parsing
        // another text with it would invalidate them.
        simdjson::dom::parser parser;
        const simdjson::dom::element root = parser.parse(answer.constData(), answer.size());
        const simdjson::dom::array results = root["result"];
        const auto item = ContractJson::ReadElement<TTestItem>(results.at(0));
        QCOMPARE(ContractJson::Write(item.get()), DefaultItem());
        // A null element gives no object, just as a null text does.
        QVERIFY(!ContractJson::ReadElement<TTestItem>(results.at(1)));
    }

    // Infinity has no JSON form: writing it fails instead of sending a text the server rejects.
    void infiniteNumberFails()
    {
        TTestItem item;
        item.number = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(EConversionError, ContractJson::Write(&item));
    }
};

// Nothing here needs a window, so the tests run without the GUI part of Qt.
VELKORA_TEST_GUILESS_MAIN(tst_ContractJson)
#include "tst_ContractJson.moc"
