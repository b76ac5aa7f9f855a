/*
 * Schema text is fed to `ProxySchema::Parse` in memory, and the resulting `Schema` is either
 * inspected field by field or handed to `ProxyWriter::Header` and `ProxyWriter::Source`. Those
 * return strings, which are searched for expected fragments; the generated code is neither
 * compiled nor called here. `EffectRule::ByName` is tested apart from the parser, from a name and
 * an outputs flag alone. The tests share only the constant `kHead` and the helper `Text`, so they
 * can run in any order.
 */
#include "EffectRule.h"
#include "ProxySchema.h"
#include "ProxyWriter.h"
#include "support/TestMain.h"

#include <QtTest>

// The proxy generator on small schemas: what it refuses (with the line), what a method line
// reads as, what the generated code does with outputs, and the read-only rule by name.
class tst_ProxyGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its table through the `_data` suffix, so both names must change
    // together or `QFETCH` finds no columns.
    void refusesFaultySchemas_data();
    void refusesFaultySchemas();
    void readsAMethodLineWithItsComments();
    void generatedMethodClearsOutputsBeforeTheRequest();
    void contractsAreBorrowedInAndOwnedOut();
    void readOnlyRuleByName_data();
    void readOnlyRuleByName();
};

namespace {
const char *const kHead = "proxy TDemoClient TDemo\n";

std::string Text(const QString &s)
{
    return s.toStdString();
}
} // namespace

// Each row holds a schema, the line to be blamed and a fragment of the expected message.
void tst_ProxyGenerator::refusesFaultySchemas_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("no proxy line") << "# only a comment\n" << 1 << "no \"proxy\" line";
    QTest::newRow("method before proxy") << "Echo GET reads () -> text\n" << 1 << "must come first";
    QTest::newRow("verb") << QString(kHead) + "Echo PUT reads () -> text\n" << 2 << "GET or POST";
    QTest::newRow("effect") << QString(kHead) + "Echo GET maybe () -> text\n"
                            << 2 << "\"reads\" or \"changes\"";
    // The inputs settle the verb: a table or a contract object among them requires POST, scalars
    // alone require GET.
    QTest::newRow("table input by GET") << QString(kHead) + "Put GET changes (q: table)\n"
                                        << 2 << "so the verb is POST";
    QTest::newRow("contract input by GET")
            << QString(kHead) + "Put GET changes (a: int, b: TIntegerArray)\n"
            << 2 << "so the verb is POST";
    QTest::newRow("scalars by POST") << QString(kHead) + "\nPut POST changes (a: int)\n"
                                     << 3 << "so the verb is GET";
    QTest::newRow("table output needs no POST")
            << QString(kHead)
                       + "Get GET reads (out t: table) -> TKeyValueList\nX POST changes (a: int)\n"
            << 3 << "so the verb is GET";
    QTest::newRow("unknown type") << QString(kHead) + "Echo GET reads (a: string) -> text\n"
                                  << 2 << "unknown type \"string\"";
    // The name alone identifies a method: the differing results do not make these two distinct,
    // and the second declaration is the one blamed.
    QTest::newRow("twice") << QString(kHead) + "Echo GET reads () -> text\nEcho GET reads ()\n"
                           << 3 << "declared twice";
    QTest::newRow("parameter twice") << QString(kHead) + "Echo GET reads (a: int, a: text)\n"
                                     << 2 << "appears twice";
    QTest::newRow("no parentheses") << QString(kHead) + "Echo GET reads a: int\n"
                                    << 2 << "in parentheses";
    QTest::newRow("result arrow") << QString(kHead) + "Echo GET reads () text\n"
                                  << 2 << "\"-> <result type>\"";
    QTest::newRow("parameter without type") << QString(kHead) + "Echo GET reads (a)\n"
                                            << 2 << "\"name: type\"";
}

void tst_ProxyGenerator::refusesFaultySchemas()
{
    QFETCH(QString, schema);
    QFETCH(int, line);
    QFETCH(QString, message);
    try {
        ProxySchema::Parse(Text(schema), "Demo.schema");
        // `QFAIL` records the failure and leaves the function, so a schema that parses without an
        // exception cannot pass silently.
        QFAIL("accepted");
    } catch (const ProxySchema::SchemaError &e) {
        QCOMPARE(e.Line(), line);
        QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
        // The text starts with the name given to `Parse` and the line, for example
        // `Demo.schema:3`.
        QVERIFY(QString::fromStdString(e.what()).startsWith("Demo.schema:"
                                                            + QString::number(line)));
    }
}

// Position decides where a comment belongs: above `proxy` it describes the class, followed by a
// blank line it heads a section, directly above a method it describes that method. The uneven
// spacing between the words of the method lines must not matter.
void tst_ProxyGenerator::readsAMethodLineWithItsComments()
{
    const ProxySchema::Schema s
            = ProxySchema::Parse("# The demo class.\n"
                                 "proxy TDemoClient TDemo\n"
                                 "include shared/Demo.h\n"
                                 "\n"
                                 "# Section one.\n"
                                 "\n"
                                 "# Finds one.\n"
                                 "Find   POST reads   (a: TList<string>, out b: float, inout c: "
                                 "text, d: TJSONObject) -> table\n"
                                 "Tick   GET  changes ()\n",
                                 "Demo.schema");
    QCOMPARE(s.proxyClass, std::string("TDemoClient"));
    QCOMPARE(s.serverClass, std::string("TDemo"));
    QCOMPARE(s.classComment, std::vector<std::string>{"The demo class."});
    QCOMPARE(s.includes, std::vector<std::string>{"shared/Demo.h"});
    QCOMPARE(s.methods.size(), size_t(2));
    const ProxySchema::Method &find = s.methods[0];
    QCOMPARE(find.sectionComment, std::vector<std::string>{"Section one."});
    QCOMPARE(find.comment, std::vector<std::string>{"Finds one."});
    QCOMPARE(find.verb, ProxySchema::Verb::Post);
    QCOMPARE(find.effect, ProxySchema::Effect::ReadsOnly);
    QCOMPARE(find.params.size(), size_t(4));
    // A list goes in as a pointer to const, whereas the JSON object `d` below goes in as a const
    // reference.
    QCOMPARE(find.params[0].type.inType, std::string("const TGenericList<QString> *"));
    QCOMPARE(find.params[0].type.dbxType, 37);
    QCOMPARE(find.params[1].direction, ProxySchema::Direction::Out);
    QCOMPARE(find.params[1].type.dbxType, 7);
    QCOMPARE(find.params[2].direction, ProxySchema::Direction::InOut);
    QCOMPARE(find.params[3].type.inType, std::string("const TJsonText &"));
    QVERIFY(find.hasResult);
    QCOMPARE(find.result.outType, std::string("std::unique_ptr<MemTable>"));
    // `Tick` has neither a result nor an out or inout parameter.
    QVERIFY(!s.methods[1].HasOutputs());
    // The comment of `Find` must not carry over to the method after it.
    QVERIFY(s.methods[1].comment.empty());
}

void tst_ProxyGenerator::generatedMethodClearsOutputsBeforeTheRequest()
{
    // Outputs are emptied before the request goes out, so a call that fails leaves no value of
    // an earlier call behind; an in-out value is sent and must stay.
    const ProxySchema::Schema s = ProxySchema::Parse(
            std::string(kHead)
                    + "Hints GET reads (q: text, out hint: text, out n: int, inout keep: text, "
                      "out list: TKeyValueList)\n"
                    + "Touch GET changes (n: int)\n",
            "Demo.schema");
    const QString source = QString::fromStdString(ProxyWriter::Source(s, "DemoClient"));
    const QString header = QString::fromStdString(ProxyWriter::Header(s, "DemoClient"));
    QVERIFY(source.startsWith("// Generated by velkora-proxygen from Demo.schema."));
    // The position of the call in the generated text stands for the moment of the request.
    // `indexOf` gives -1 when the call is missing, which the check below catches before the
    // position is used.
    const qsizetype invoke
            = source.indexOf("Invoke<void>(kHints, ARequestFilter, q, hint, n, keep, list);");
    QVERIFY2(invoke > 0, qPrintable(source));
    for (const char *cleared : {"    hint = {};\n", "    n = {};\n", "    list = {};\n"}) {
        const qsizetype at = source.indexOf(QLatin1String(cleared));
        QVERIFY2(at > 0 && at < invoke, cleared);
    }
    QVERIFY(!source.contains("keep = {}"));
    // A method with outputs takes the request filter; one without sends none.
    QString flat = header;
    // The writer may wrap a long declaration, so runs of whitespace are folded to one space before
    // comparing. The unfolded header is what a failure prints.
    flat.replace(QRegularExpression("\\s+"), " ");
    QVERIFY2(flat.contains("void Hints(const QString &q, QString &hint, int &n, QString &keep, "
                           "std::unique_ptr<TKeyValueList> &list, "
                           "const QString &ARequestFilter = QString());"),
             qPrintable(header));
    QVERIFY(header.contains("void Touch(int n);"));
    // The filter's place in the call is still filled, with an empty string.
    QVERIFY(source.contains("Invoke<void>(kTouch, QString(), n);"));
    QVERIFY(source.contains("const DSMethod kTouch{\"TDemo\", \"Touch\", GET, Changes,"));
}

// Contract inputs are raw const pointers that stay with the caller, while a contract result comes
// back in a `unique_ptr` that the caller then owns.
void tst_ProxyGenerator::contractsAreBorrowedInAndOwnedOut()
{
    const ProxySchema::Schema s = ProxySchema::Parse(
            std::string(kHead)
                    + "Make POST changes (a: TIntegerArray, b: TList<string>) -> TAuswResult\n",
            "Demo.schema");
    const QString header = QString::fromStdString(ProxyWriter::Header(s, "DemoClient"));
    // The two plain contract classes are only forward-declared in the header; the generic list
    // comes through an include.
    QVERIFY(header.contains("class TAuswResult;\nclass TIntegerArray;\n"));
    QVERIFY(header.contains("#include \"datasnap/ContractGenericList.h\""));
    QVERIFY(header.contains("std::unique_ptr<TAuswResult> Make(const TIntegerArray *a, "
                            "const TGenericList<QString> *b,"));
    const QString source = QString::fromStdString(ProxyWriter::Source(s, "DemoClient"));
    QVERIFY(source.contains("#include \"datasnap/DSContractArgs.h\""));
    // The parameter table keeps the schema's spelling `TList<string>`, not the C++ type
    // `TGenericList<QString>` used in the signature.
    QVERIFY(source.contains(
            "{\"a\", In, Json, \"TIntegerArray\"}, {\"b\", In, Json, \"TList<string>\"}"));
}

// A recognised verb decides whatever the outputs are: `LoadSomething` reads without any,
// `SetHauptArtikelRegal` changes although it has some. For a name without one the outputs decide,
// so `Merklisten` reads and `Kopplung` counts as changing.
void tst_ProxyGenerator::readOnlyRuleByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasOutputs");
    QTest::addColumn<bool>("readsOnly");
    QTest::newRow("Get") << "GetFilialenUndLaeger" << true << true;
    QTest::newRow("glued Get") << "Getscanlistekopf" << true << true;
    QTest::newRow("Search") << "SearchEAN" << true << true;
    QTest::newRow("Is") << "IsVersionEqual" << true << true;
    QTest::newRow("Try") << "TryGetVNR" << true << true;
    QTest::newRow("Load without outputs") << "LoadSomething" << false << true;
    QTest::newRow("noun with a result") << "Merklisten" << true << true;
    QTest::newRow("noun without outputs") << "Kopplung" << false << false;
    QTest::newRow("Create") << "CreateMerkliste" << true << false;
    QTest::newRow("glued create") << "createscanliste" << true << false;
    QTest::newRow("glued Add") << "Addscanlistedetail" << true << false;
    QTest::newRow("Set answering a table") << "SetHauptArtikelRegal" << true << false;
    QTest::newRow("lower set") << "setsessionlife" << false << false;
    QTest::newRow("Generate") << "GenerateSerialNumbers" << true << false;
    QTest::newRow("Login with a result") << "LoginQRCodePNG" << true << false;
    // A changing verb counts at the end of a name too, and outputs do not outweigh it.
    QTest::newRow("verb last") << "ArbplatzAnlegen" << true << false;
    QTest::newRow("Berechnen last") << "FilialanalyseBerechnen" << false << false;
    QTest::newRow("Create last") << "DataModuleCreate" << false << false;
    QTest::newRow("CalcFields") << "QVerkaufCalcFields" << false << false;
    QTest::newRow("NoLogin") << "NoLogin" << false << false;
    QTest::newRow("a verb inside a word") << "TivomarkMarktpreise" << true << true;
    // `Set` counts at the start of a name but not here at the end, so the outputs make this one a
    // reader.
    QTest::newRow("a noun after a noun") << "ArtikelDataSet" << true << true;
    QTest::newRow("acronym") << "PDFTest" << true << true;
}

void tst_ProxyGenerator::readOnlyRuleByName()
{
    QFETCH(QString, name);
    QFETCH(bool, hasOutputs);
    QFETCH(bool, readsOnly);
    // The effect is reduced to a bool, so any answer other than `ReadsOnly` counts as changing.
    QCOMPARE(EffectRule::ByName(Text(name), hasOutputs) == ProxySchema::Effect::ReadsOnly,
             readsOnly);
}

// The class with `Q_OBJECT` is declared in a .cpp file, so the moc output has to be included after
// it to supply its meta-object code.
VELKORA_TEST_GUILESS_MAIN(tst_ProxyGenerator)
#include "tst_ProxyGenerator.moc"
