#include "ContractTestSupport.h"
#include "datasnap/ContractJson.h"
#include "framework/DayNumber.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QTest>

using Factory = ContractFactory;

namespace {
std::unique_ptr<TContractObject> Upcast(std::unique_ptr<TContractObject> obj)
{
    return obj;
}
} // namespace

class tst_BaseDSShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exactText_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("nullable integer 5") << Factory([] {
            return Upcast(std::make_unique<TNullableInteger>(QVariant(5)));
        }) << QByteArray(R"({"type":"BaseDSSharedU.TNullableInteger","id":1,"fields":{"fvalue":5,"fisnull":false}})");
        QTest::newRow("null nullable double") << Factory([] {
            return Upcast(TNullableDouble::Null());
        }) << QByteArray(R"({"type":"BaseDSSharedU.TNullableDouble","id":1,"fields":{"fvalue":0,"fisnull":true}})");
        QTest::newRow("integer array") << Factory([] {
            return Upcast(TIntegerArray::CreateFrom({3, 7}));
        }) << QByteArray(R"({"type":"BaseDSSharedU.TIntegerArray","id":1,"fields":{"Values":[3,7]}})");
        QTest::newRow("key-value list") << Factory([] {
            auto list = std::make_unique<TKeyValueList>();
            list->Add(TKeyValue::createfrom("a", "b"));
            return Upcast(std::move(list));
        }) << QByteArray(R"({"type":"BaseDSSharedU.TKeyValueList","id":1,"fields":{"DefaultKey":null,"Values":[{"type":"BaseDSSharedU.TKeyValue","id":2,"fields":{"Key":"a","Value":"b"}}]}})");
        QTest::newRow("nullable integer set to null") << Factory([] {
            auto v = std::make_unique<TNullableInteger>(QVariant(8));
            v->SetAsVariant(QVariant());
            return Upcast(std::move(v));
        }) << QByteArray(R"({"type":"BaseDSSharedU.TNullableInteger","id":1,"fields":{"fvalue":0,"fisnull":true}})");
        QTest::newRow("noon on 1 January 2000") << Factory([] {
            return Upcast(std::make_unique<TNullableDateTime>(
                    QVariant(QDateTime(QDate(2000, 1, 1), QTime(12, 0)))));
        }) << QByteArray(R"({"type":"BaseDSSharedU.TNullableDateTime","id":1,"fields":{"fvalue":36526.5,"fisnull":false}})");
        QTest::newRow("query parameters")
                << Factory([] {
                       auto list = std::make_unique<TSqlParamList>();
                       list->Add(TSQLParam::Create("nr", 5));
                       list->Add(TSQLParam::Create("name", "Müller"));
                       list->Add(
                               TSQLParam::Create("ab", QDateTime(QDate(2000, 1, 1), QTime(12, 0))));
                       list->Add(TSQLParam::Create("aktiv", true));
                       list->Add(TSQLParam::Create("leer", QVariant()));
                       return Upcast(std::move(list));
                   })
                << QByteArray(
                           R"({"type":"BaseDSSharedU.TSqlParamList","id":1,"fields":{"FListHelper":[)"
                           R"(["nr",["vtInteger","",5]],["name",["vtString","Müller",0]],)"
                           R"(["ab",["vtDateTime","",36526.5]],["aktiv",["vtBoolean","",1]],)"
                           R"(["leer",["vtNull","",0]]]}})");
        QTest::newRow("stream wrap") << Factory([] {
            auto w = std::make_unique<TStreamWrap>();
            w->fdata = "/9j/4AAQ";
            return Upcast(std::move(w));
        }) << QByteArray(R"({"type":"BaseDSSharedU.TStreamWrap","id":1,"fields":{"fdata":"/9j/4AAQ"}})");
        QTest::newRow("generic array of borrowed objects, same object twice")
                << Factory([] {
                       // Holds the same pair twice; the second time it travels as a reference.
                       static TKeyValue pair("a", "b");
                       auto arr = std::make_unique<TRArray<TKeyValue *>>();
                       arr->Add(&pair);
                       arr->Add(&pair);
                       return Upcast(std::move(arr));
                   })
                << QByteArray(
                           R"({"type":"BaseDSSharedU.TRArray<BaseDSSharedU.TKeyValue>","id":1,"fields":{"Values":[)"
                           R"({"type":"BaseDSSharedU.TKeyValue","id":2,"fields":{"Key":"a","Value":"b"}},)"
                           R"({"type":"BaseDSSharedU.TKeyValue","ref":2}]}})");
    }

    // The exact text of the wire form, and that reading it gives the same text again.
    void exactText()
    {
        QFETCH(Factory, make);
        QFETCH(QByteArray, json);
        const auto obj = make();
        QCOMPARE(ContractJson::Write(obj.get()), json);
        if (QByteArray(QTest::currentDataTag()).startsWith("generic array"))
            return; // borrowed objects are read only as references to owned ones
        const auto back = ContractJson::Read(json, obj->ContractClass());
        QCOMPARE(ContractJson::Write(back.get()), json);
    }

    void olderListForm()
    {
        const auto list = ContractJson::Read<TSqlParamList>(
                R"({"type":"BaseDSSharedU.TSqlParamList","id":1,"fields":{"FListHelper":[1],)"
                R"("FItems":[["nr",["vtFloat","",2.5]],["",["vtNull","",0]]]}})");
        QCOMPARE(list->Count(), 1);
        QCOMPARE(list->Items[0].name, QString("nr"));
        QCOMPARE(list->Items[0].value.AsVariant(), QVariant(2.5));
        QVERIFY_THROWS_EXCEPTION(
                EConversionError,
                ContractJson::Read<TSqlParamList>(
                        R"({"type":"BaseDSSharedU.TSqlParamList","id":1,"fields":{"FListHelper":[3],"FItems":[]}})"));
    }

    void fieldValueCreate_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<TValueType>("typ");
        QTest::addColumn<QString>("strvalue");
        QTest::addColumn<double>("numvalue");
        QTest::newRow("null") << QVariant() << TValueType::vtNull << "" << 0.0;
        QTest::newRow("text") << QVariant("x") << TValueType::vtString << "x" << 0.0;
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2000, 1, 1), QTime(12, 0)))
                                   << TValueType::vtDateTime << "" << 36526.5;
        QTest::newRow("true is Boolean, not integer")
                << QVariant(true) << TValueType::vtBoolean << "" << 1.0;
        QTest::newRow("false") << QVariant(false) << TValueType::vtBoolean << "" << 0.0;
        QTest::newRow("integer") << QVariant(-7) << TValueType::vtInteger << "" << -7.0;
        QTest::newRow("64-bit integer") << QVariant(qint64(1) << 40) << TValueType::vtInteger << ""
                                        << double(qint64(1) << 40);
        QTest::newRow("float") << QVariant(2.25) << TValueType::vtFloat << "" << 2.25;
    }

    void fieldValueCreate()
    {
        QFETCH(QVariant, value);
        QFETCH(TValueType, typ);
        QFETCH(QString, strvalue);
        QFETCH(double, numvalue);
        const TFieldValue fv = TFieldValue::Create(value);
        QCOMPARE(fv.typ, typ);
        QCOMPARE(fv.strvalue, strvalue);
        QCOMPARE(fv.numvalue, numvalue);
        const QVariant back = fv.AsVariant();
        if (typ == TValueType::vtInteger)
            QCOMPARE(back.toLongLong(), value.toLongLong());
        else
            QCOMPARE(back, value);
    }

    void fieldValueErrors()
    {
        try {
            TFieldValue::Create(QVariant(QByteArray("raw")));
            QFAIL("no error");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QString("unknown variant type"));
        }
        TFieldValue fraction{TValueType::vtInteger, QString(), 1.5};
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, fraction.AsVariant());
        TFieldValue two{TValueType::vtBoolean, QString(), 2};
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, two.AsVariant());
        TFieldValue unknown{TValueType(17), QString(), 0};
        try {
            unknown.AsVariant();
            QFAIL("no error");
        } catch (const EAssertionFailed &) {
            QFAIL("wrong error");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QString("unknown typ"));
        }
        // A typ the enumeration does not know cannot travel either.
        TSqlParamList list;
        list.Add(TSQLParam{"x", unknown});
        QVERIFY_THROWS_EXCEPTION(EConversionError, ContractJson::Write(&list));
    }

    void arrays()
    {
        TIntegerArray arr;
        QCOMPARE(arr.JoinedStr(), QString());
        arr.AddRange({1, 2, 3});
        QCOMPARE(arr.JoinedStr(), QString("1,2,3"));
        arr.Insert(arr.Count(), 4);
        QCOMPARE(arr.JoinedStr(), QString("1,2,3,4"));
        QVERIFY_THROWS_EXCEPTION(EArgumentOutOfRange, arr.Insert(arr.Count() + 1, 5));
        arr.Insert(0, 0);
        arr.Extract(9);
        arr.Extract(2);
        QCOMPARE(arr.JoinedStr(), QString("0,1,3,4"));
        QVERIFY(arr.Contains(3) && !arr.Contains(2));
        QCOMPARE(arr.AsVariant(), (QVariantList{0, 1, 3, 4}));

        // Extracting from an owning array hands the object back instead of freeing it.
        TKeyValueList list;
        TKeyValue *first = list.Append(TKeyValue::createfrom("1", "a"));
        list.Append(TKeyValue::createfrom("2", "b"));
        std::unique_ptr<TKeyValue> taken = list.Extract(first);
        QCOMPARE(taken.get(), first);
        QCOMPARE(list.Count(), 1);
        QVERIFY(!list.Extract(first));
        list.Clear();
        QCOMPARE(taken->Key, QString("1"));
    }

    void nullablesAndSerializables()
    {
        QVERIFY(!TNullableInteger::AsVariantOf(nullptr).isValid());
        QVERIFY(!TNullableInteger::NullNullableInt().AsVariant().isValid());
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TNullableDouble d(QVariant("2,5")); // a text under the user's locale
        QLocale::setDefault(previous);
        QCOMPARE(d.fvalue, 2.5);
        QCOMPARE(TNullableDouble(QVariant("0.25")).fvalue, 0.25);
        QVERIFY_THROWS_EXCEPTION(Exception, d.SetAsVariant(QVariant("abc")));
        TNullableInteger i(QVariant(2.5)); // rounds half to even, as the platform does
        QCOMPARE(i.fvalue, 2);

        TIntSerializable s;
        s.SetVal(5);
        s.SetVal(QVariant());
        QCOMPARE(s.fval, 5);
        QVERIFY(!s.fIsVal);
        QVERIFY(!s.GetVal().isValid());
        TStringSerializable t;
        t.SetVal("x");
        QCOMPARE(t.GetVal(), QVariant("x"));
    }

    void streamWrapFromCurrentPosition()
    {
        QByteArray data("skipHello");
        QBuffer buf(&data);
        buf.open(QIODevice::ReadOnly);
        buf.seek(4);
        TStreamWrap wrap(buf);
        QCOMPARE(wrap.fdata, QString("SGVsbG8="));
        QCOMPARE(wrap.GetBytes(), QByteArray("Hello"));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        wrap.SaveToStream(out);
        QCOMPARE(out.data(), QByteArray("Hello"));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_BaseDSShared)
#include "tst_BaseDSShared.moc"
