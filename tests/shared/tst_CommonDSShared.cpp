/*
 * Exercises the shared colour rules, session data and mail attachments through contract JSON and
 * through their own copying. Small builders return fresh object graphs owned by the caller, and
 * the round trip rows hold factories that run only when the row does. The remaining tests compare
 * exact text, feed the reader input it must refuse, and change or free a source to show that a
 * copy does not depend on it.
 */
#include "ContractTestSupport.h"
#include "shared/CommonDSShared.h"
#include "support/TestMain.h"

#include <QTest>

namespace {
// Each colour has 0xFF in its top byte and so exceeds the signed 32-bit range, which makes these
// points useful for checking that colours are written unsigned.
std::unique_ptr<TColumnColorType_FarbScala> ThreeColourScale()
{
    return std::make_unique<TColumnColorType_FarbScala>(
            TFarbScala::CreateFrom(TFarbScalaTyp::Minimum, 0xFFF8696B, 0),
            TFarbScala::CreateFrom(TFarbScalaTyp::Quantil, 0xFFFFEB84, 0.5),
            TFarbScala::CreateFrom(TFarbScalaTyp::Maximum, 0xFF63BE7B, 0));
}

// The order matters: copiesShareNothing casts entry 0 to the colour scale and entry 1 to the data
// bar without a check.
std::unique_ptr<TColumnColorDefList> GridColours()
{
    auto list = std::make_unique<TColumnColorDefList>();
    // Append takes ownership and returns a plain pointer to the stored definition, so its fields
    // can still be set after the move. The pointer is valid only while the list keeps the entry.
    TColumnColorDef *umsatz = list->Append(std::make_unique<TColumnColorDef>(ThreeColourScale()));
    umsatz->FieldName = "umsatz";
    TColumnColorDef *db = list->Append(
            std::make_unique<TColumnColorDef>(std::make_unique<TColumnColorType_Datenstrich>(
                    TDatenstrich::CreateFrom(TDatenstrichTyp::dsWert, 0),
                    TDatenstrich::CreateFrom(TDatenstrichTyp::dsProzent, 90), 0xFF638EC6)));
    db->FieldName = "db";
    db->MasterField = "istsumme";
    return list;
}

std::unique_ptr<TCommonInfo> SessionInfo()
{
    auto info = std::make_unique<TCommonInfo>();
    // The euro sign here and the umlaut in the name below are outside ASCII, so the round trip
    // covers text encoding too.
    info->currency = "€";
    info->personalnr = std::make_unique<TNullableInteger>(QVariant(117));
    info->personalname = "Jana Köhler";
    info->kalenderarbzeitvon = 0.3125; // 07:30
    // Also a fraction of a day: 0.75 * 24 = 18, so 18:00.
    info->kalenderarbzeitbis = 0.75;
    info->UserAccess = {"TArtikelSucheFr", "TKundeFr"};
    info->EKSehenWunsch = TEKSehenWunsch::ekswSehen;
    info->VersionCheck = true;
    info->show_auslist = true;
    info->defpreisliste = 3;
    info->isVeloConnect = true;
    return info;
}
} // namespace

class tst_CommonDSShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test copies row values, and an owning pointer cannot be copied, so each row stores a
    // function that builds the object instead of the object itself.
    void roundTrip_data()
    {
        QTest::addColumn<ContractFactory>("make");
        QTest::newRow("common information")
                << ContractFactory([] { return AsContract(SessionInfo()); });
        QTest::newRow("colour scale and data bar")
                << ContractFactory([] { return AsContract(GridColours()); });
        QTest::newRow("mail attachments") << ContractFactory([] {
            auto list = std::make_unique<TMailAnlagen>();
            TRArray<quint8> bytes;
            // Includes 0 and 255, the ends of the quint8 range: a zero must not cut the content
            // short and 255 must not turn negative.
            bytes.Values = {0x25, 0x50, 0x44, 0x46, 0x00, 0xFF};
            list->Append(std::make_unique<TMailAnlage>("Angebot 4711.pdf", bytes));
            // An attachment without content covers the empty array.
            list->Append(std::make_unique<TMailAnlage>("leer.txt", TRArray<quint8>()));
            return AsContract(std::move(list));
        });
    }

    void roundTrip()
    {
        QFETCH(ContractFactory, make);
        // The temporary returned by make() lives until the end of this statement, so the object
        // outlasts the check.
        VerifyRoundTrip(*make());
    }

    // The wire form of a colour scale: point types by name, colours as unsigned numbers.
    void colourScaleText()
    {
        // MasterField, HideText and Painter are never set here but still appear in the expected
        // text, so fields at their defaults are written as well.
        TColumnColorDefList list;
        list.Append(std::make_unique<TColumnColorDef>(ThreeColourScale()))->FieldName = "umsatz";
        // Ids follow the order of writing, parent before child: list 1, definition 2, scale 3,
        // points 4 to 6. The colour 0xFFF8696B must appear as 4294469995; as a signed 32-bit
        // number it would be -497301.
        QCOMPARE(
                ContractJson::Write(&list),
                QByteArray(
                        R"({"type":"CommonDSSharedU.TColumnColorDefList","id":1,"fields":{"Values":[)"
                        R"({"type":"CommonDSSharedU.TColumnColorDef","id":2,"fields":{"FieldName":"umsatz","MasterField":"",)"
                        R"("Instance":{"type":"CommonDSSharedU.TColumnColorType_FarbScala","id":3,"fields":{)"
                        R"("Minimum":{"type":"CommonDSSharedU.TFarbScala","id":4,"fields":{"Typ":"Minimum","Color":4294469995,"Wert":0}},)"
                        R"("Mitte":{"type":"CommonDSSharedU.TFarbScala","id":5,"fields":{"Typ":"Quantil","Color":4294962052,"Wert":0.5}},)"
                        R"("Maximum":{"type":"CommonDSSharedU.TFarbScala","id":6,"fields":{"Typ":"Maximum","Color":4284726907,"Wert":0}},)"
                        R"("HideText":false}},"Painter":null}}]}})"));
        TMailAnlage mail("a.txt", TRArray<quint8>());
        // The bytes travel as a nested object with its own id, holding a plain array of decimal
        // numbers.
        mail.FileData->Values = {1, 255};
        QCOMPARE(ContractJson::Write(&mail),
                 QByteArray(
                         R"({"type":"CommonDSSharedU.TMailAnlage","id":1,"fields":{"Name":"a.txt",)"
                         R"("FileData":{"type":"BaseDSSharedU.TRArray<System.Byte>","id":2,)"
                         R"("fields":{"Values":[1,255]}}}})"));
    }

    void rejectedInput_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The prefix leaves the definition and its fields open, so the two closing braces go after
        // the inserted rule.
        auto def = [](const char *instance) -> QByteArray {
            return QByteArray(
                           R"({"type":"CommonDSSharedU.TColumnColorDef","id":1,"fields":{"Instance":)")
                   + instance + "}}";
        };
        // The base class alone does not say which kind of rule is meant, so it cannot stand in for
        // a concrete one.
        QTest::newRow("rule without a kind")
                << def(R"({"type":"CommonDSSharedU.TColumnColorType","id":2,"fields":{}})");
        QTest::newRow("rule of another class")
                << def(R"({"type":"CommonDSSharedU.TFarbScala","id":2,"fields":{}})");
        // Left open after the colour key; each row adds a number and the two closing braces.
        const QByteArray point
                = R"({"type":"CommonDSSharedU.TFarbScala","id":1,"fields":{"Color":)";
        QTest::newRow("negative colour") << QByteArray(point + "-1}}");
        // This is 2^32, one more than the largest colour, 0xFFFFFFFF.
        QTest::newRow("colour above 32 bits") << QByteArray(point + "4294967296}}");
        // Mitte is a field of the scale, not a point type; the middle point built above has the
        // type Quantil.
        QTest::newRow("unknown point type") << QByteArray(
                R"({"type":"CommonDSSharedU.TFarbScala","id":1,"fields":{"Typ":"Mitte"}})");
    }

    void rejectedInput()
    {
        QFETCH(QByteArray, json);
        // The outer class decides what to read. The row with a foreign rule contains both class
        // names, so the definition has to be tested for first.
        const ClassInfo &cls = json.contains("TColumnColorDef") ? TColumnColorDef::StaticClass()
                                                                : TFarbScala::StaticClass();
        QVERIFY_THROWS_EXCEPTION(EConversionError, ContractJson::Read(json, cls));
    }

    void nullPersonalNumber()
    {
        // A nullable number can be absent as a null object, which leaves the pointer empty, or
        // present as an object with its own null flag. Callers must test the pointer before using
        // the value.
        const auto info = ContractJson::Read<TCommonInfo>(
                R"({"type":"CommonDSSharedU.TCommonInfo","id":1,"fields":{"currency":"EUR","personalnr":null,)"
                R"("stdzbnrauftrsonst":{"type":"BaseDSSharedU.TNullableInteger","id":2,"fields":{"fvalue":4,"fisnull":false}},)"
                R"("EKSehenWunsch":"ekswVerschluesselt"}})");
        QVERIFY(!info->personalnr);
        QCOMPARE(info->stdzbnrauftrsonst->AsVariant(), QVariant(4));
        QCOMPARE(info->EKSehenWunsch, TEKSehenWunsch::ekswVerschluesselt);
    }

    // A copy shares no object with its source: it stays intact when the source is freed.
    void copiesShareNothing()
    {
        auto list = GridColours();
        std::vector<std::unique_ptr<TColumnColorType>> copies;
        std::vector<QByteArray> texts;
        for (const auto &def : list->Values) {
            // Copy is called through the base class, so the class check below proves that the
            // derived type survives.
            copies.push_back(def->Instance->Copy());
            QCOMPARE(&copies.back()->ContractClass(), &def->Instance->ContractClass());
            // The text is taken while the source is still alive, as the reference for the
            // comparison after it is freed.
            texts.push_back(ContractJson::Write(copies.back().get()));
        }
        const auto *scale
                = static_cast<const TColumnColorType_FarbScala *>(list->Values[0]->Instance.get());
        const auto *scalecopy = static_cast<const TColumnColorType_FarbScala *>(copies[0].get());
        QVERIFY(scalecopy->Minimum.get() != scale->Minimum.get());
        QVERIFY(scalecopy->Mitte.get() != scale->Mitte.get());
        QCOMPARE(scalecopy->Mitte->Color, TAlphaColor(0xFFFFEB84));
        QCOMPARE(scalecopy->Mitte->Wert, 0.5);
        QCOMPARE(static_cast<const TColumnColorType_Datenstrich *>(copies[1].get())->Farbe,
                 TAlphaColor(0xFF638EC6));
        list.reset(); // frees every definition, its rule and the rule's points
        // A copy that still pointed into the source would read freed memory here.
        for (size_t i = 0; i < copies.size(); ++i)
            QCOMPARE(ContractJson::Write(copies[i].get()), texts[i]);
    }

    // A scale read with a null middle point copies as a two-colour scale instead of crashing.
    void copyOfScaleWithoutMiddle()
    {
        TColumnColorType_FarbScala scale(TFarbScala::CreateFrom(TFarbScalaTyp::Wert, 1, 10),
                                         nullptr,
                                         TFarbScala::CreateFrom(TFarbScalaTyp::Prozent, 2, 80));
        const auto copy = scale.Copy();
        const auto &c = static_cast<const TColumnColorType_FarbScala &>(*copy);
        QVERIFY(!c.Mitte);
        QCOMPARE(c.Minimum->Typ, TFarbScalaTyp::Wert);
        QCOMPARE(c.Maximum->Wert, 80.0);
    }

    // If the attachment shared the array, the write below would turn its content into 9, 2, 3, and
    // freeing the array would leave it dangling.
    void attachmentKeepsItsOwnBytes()
    {
        auto bytes = std::make_unique<TRArray<quint8>>();
        bytes->Values = {1, 2, 3};
        TMailAnlage mail("x.bin", *bytes);
        bytes->Values[0] = 9;
        bytes.reset();
        QCOMPARE(mail.FileData->Values, (std::vector<quint8>{1, 2, 3}));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_CommonDSShared)
#include "tst_CommonDSShared.moc"
