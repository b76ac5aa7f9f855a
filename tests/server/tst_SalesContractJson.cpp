// The sales store's one-pass writer of contract JSON against what it replaces: the tree
// renumbered object by object, then QJsonDocument's compact text. Both must give the same bytes
// for anything a position can hold, or a client would read a different answer.

#include "sales/ContractJson.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The numbering as the store used to do it: an object with "type" and "id" gets the next id,
// then its members are numbered in the order of their names; an "id" member is left alone.
void Renumber(QJsonValue &v, int &next)
{
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        for (auto it = a.begin(); it != a.end(); ++it) {
            QJsonValue item = *it;
            Renumber(item, next);
            *it = item;
        }
        v = a;
    } else if (v.isObject()) {
        QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("type")) && o.contains(QStringLiteral("id")))
            o[QStringLiteral("id")] = next++;
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == QLatin1String("id"))
                continue;
            QJsonValue item = it.value();
            Renumber(item, next);
            it.value() = item;
        }
        v = o;
    }
}

QByteArray Expected(QJsonValue v)
{
    int next = 1;
    Renumber(v, next);
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QJsonObject Contract(const char *type, const QJsonObject &fields, int id = 0)
{
    return {{QStringLiteral("type"), QLatin1String(type)},
            {QStringLiteral("id"), id},
            {QStringLiteral("fields"), fields}};
}

QJsonObject Nullable(double value)
{
    return Contract("BaseDSSharedU.TNullableDouble",
                    {{QStringLiteral("fvalue"), value}, {QStringLiteral("fisnull"), false}}, 77);
}

} // namespace

class tst_SalesContractJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void SameAsQtWriter_data();
    void SameAsQtWriter();
    void LongTextsWhateverTheSizeHint();
};

void tst_SalesContractJson::SameAsQtWriter_data()
{
    QTest::addColumn<QJsonValue>("value");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QJsonArray positions;
    for (int i = 0; i < 3; ++i) {
        QJsonObject f{{QStringLiteral("artnr"), 200001 + i},
                      {QStringLiteral("Bez"), QStringLiteral("Sessel \"Oslo\" Größe %1").arg(i)},
                      {QStringLiteral("brutto"), 25.5 * i},
                      {QStringLiteral("netto"), 21.43},
                      {QStringLiteral("db"), -2839.8},
                      {QStringLiteral("fmenge"), Nullable(1 + i)},
                      {QStringLiteral("fpreis"), Nullable(10.0 / 3)},
                      {QStringLiteral("frabatt"), QJsonValue::Null},
                      {QStringLiteral("sernrlist"), QJsonArray{QStringLiteral("SN-1"), 2}},
                      {QStringLiteral("rabattfaehig"), i % 2 == 0}};
        positions.append(Contract(i == 1 ? "VerkaufDSSharedU.TVerkaufTextItem"
                                         : "VerkaufDSSharedU.TArtikelItem",
                                  f, 5));
    }
    QTest::newRow("position list") << QJsonValue(
            Contract("VerkaufDSSharedU.TArtikelList",
                     {{QStringLiteral("maxsavedid"), 12}, {QStringLiteral("Values"), positions}}));

    QTest::newRow("numbers") << QJsonValue(QJsonArray{0,
                                                      -0.0,
                                                      1.0,
                                                      25.0,
                                                      1e6,
                                                      1e15,
                                                      1e16,
                                                      1e20,
                                                      1e-7,
                                                      0.1,
                                                      10.0 / 3,
                                                      -2839.8,
                                                      9007199254740993.0,
                                                      qint64(1) << 60,
                                                      std::numeric_limits<qint64>::min(),
                                                      std::numeric_limits<double>::max(),
                                                      std::numeric_limits<double>::denorm_min(),
                                                      nan,
                                                      inf,
                                                      -inf});
    QTest::newRow("numbers read from text")
            << QJsonValue(QJsonDocument::fromJson("[1.0,1e6,-0.0,2.50,123456789012345678901234,"
                                                  "9223372036854775807,-1E-300]")
                                  .array());

    QTest::newRow("escapes") << QJsonValue(QJsonArray{
            QStringLiteral("quote \" backslash \\ slash /"), QStringLiteral("\b\f\n\r\t"),
            QString(QChar(0x01)).append(QChar(0x1f)).append(QChar(0x7f)),
            QStringLiteral("äöü ß € ✓"), QString::fromUtf8("emoji \xf0\x9f\x98\x80 done"),
            QString()});
    const QChar high(0xd83d), low(0xde00);
    QTest::newRow("broken surrogates") << QJsonValue(
            QJsonArray{QString(high), QString(low), QString(high).append(u'x'),
                       QString(low).append(high), QString(high).append(high).append(low)});
    QTest::newRow("escaped keys") << QJsonValue(QJsonObject{
            {QStringLiteral("a\"b"), 1}, {QStringLiteral("ü"), 2}, {QStringLiteral("\n"), 3}});

    // An "id" is replaced or kept, never searched: a contract inside it keeps its number.
    QTest::newRow("contract in an id") << QJsonValue(QJsonArray{
            QJsonObject{{QStringLiteral("id"), Nullable(1)}}, Contract("T", {}, 9),
            QJsonObject{{QStringLiteral("type"), 1}}, QJsonObject{{QStringLiteral("id"), 4}}});
    QTest::newRow("nested contracts") << QJsonValue(Contract(
            "A", {{QStringLiteral("b"), Contract("B", {{QStringLiteral("c"), Nullable(2)}})},
                  {QStringLiteral("a"), QJsonArray{Nullable(3), QJsonArray{Nullable(4)}}}}));

    QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    QTest::newRow("true") << QJsonValue(true);
    QTest::newRow("text") << QJsonValue(QStringLiteral("x"));
    QTest::newRow("empty array") << QJsonValue(QJsonArray());
    QTest::newRow("empty object") << QJsonValue(QJsonObject());
}

void tst_SalesContractJson::SameAsQtWriter()
{
    QFETCH(QJsonValue, value);
    QCOMPARE(Sales::WriteContractJson(value), Expected(value));
}

// A long document is written into memory the writer keeps from its last one, starting from the
// caller's guess of its length. Each text must be whole and right whether the guess is short,
// close or long, and a text still held must not change when the next one is written.
void tst_SalesContractJson::LongTextsWhateverTheSizeHint()
{
    auto document = [](int variant) {
        QJsonArray positions;
        for (int i = 0; i < 400; ++i)
            positions.append(Contract(
                    "VerkaufDSSharedU.TArtikelItem",
                    {{QStringLiteral("artnr"), 200001 + i},
                     {QStringLiteral("Bez"), QStringLiteral("Größe %1 / %2").arg(i).arg(variant)},
                     {QStringLiteral("brutto"), 25.5 * i + variant},
                     {QStringLiteral("fmenge"), Nullable(1 + i % 3)}}));
        return QJsonValue(
                Contract("VerkaufDSSharedU.TArtikelList", {{QStringLiteral("Values"), positions}}));
    };
    const QByteArray expected = Expected(document(0));
    QVERIFY(expected.size() > 64 * 1024);
    std::vector<QByteArray> held;
    int variant = 0;
    for (const qsizetype hint : {qsizetype(0), expected.size() / 3, expected.size(),
                                 4 * expected.size(), expected.size() / 2}) {
        const QJsonValue value = document(++variant);
        held.push_back(Sales::WriteContractJson(value, hint));
        QCOMPARE(held.back(), Expected(value));
    }
    for (size_t i = 0; i < held.size(); ++i)
        QCOMPARE(held[i], Expected(document(int(i) + 1)));
    held.clear();
    // With nothing held, the kept memory is used again.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(Sales::WriteContractJson(document(9), expected.size()), Expected(document(9)));
}

VELKORA_TEST_APPLESS_MAIN(tst_SalesContractJson)
#include "tst_SalesContractJson.moc"
