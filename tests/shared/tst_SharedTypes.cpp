/*
 * Pins the shared enumerations, lookup tables and small contracts to fixed values, so that an
 * accidental change to a count, a position, a name or a text is noticed. Enumerations are checked
 * through their EnumInfo in both directions, from ordinal to name and back. A contract defined
 * just for these tests shows how older enumeration names are read and then written under the
 * declared ones. The remaining tests compare document codes, captions, till actions and exact JSON
 * with literals, so an intended change to one of those values needs a matching change here.
 */
#include "datasnap/ContractJson.h"
#include "datasnap/ContractRegistry.h"
#include "shared/ApiVersion.h"
#include "shared/AufgabenDSShared.h"
#include "shared/BaseTypes.h"
#include "shared/BelegeShared.h"
#include "shared/LogistikDSSHared.h"
#include "shared/QueryFilterTypen.h"
#include "shared/SqlConvertConst.h"
#include "shared/SuperkasseDSShared.h"
#include "shared/VelkoraConst.h"
#include "shared/VerkaufKarteiBaumTypen.h"
#include "shared/VerkaufKarteiTypen.h"
#include "shared/VerkaufSumTypen.h"
#include "shared/VerlaufDatasnap.h"
#include "shared/VerlaufTypen.h"
#include "shared/WGAVerlaufTypen.h"
#include "shared/WareAusgabeTypen.h"
#include "support/TestMain.h"

#include <QTest>

// A contract with the filter enumerations in fields of their own type, as the server's filter
// descriptions carry them.
namespace {
// The defaults matter to the tests: a field that is absent from the text being read keeps its
// initial value and is then written with it, as happens with kunde in extraFilterNames.
class TTestFilter : public TContractObject
{
    VCONTRACT(TTestFilter)
public:
    TExistsFilterUserInput exists = TExistsFilterUserInput::efuiDisabled;
    TSingleFieldFilterUserInput single = TSingleFieldFilterUserInput::ffuiDisabled;
    TKundeData kunde;
};
} // namespace
// The order of the Field calls is the order in which extraFilterNames expects the fields in the
// text, so swapping two of them breaks that comparison.
VDEFINE_CONTRACT(TTestFilter, ClassBuilder<TTestFilter>("TestU", "TTestFilter")
                                      .Field<&TTestFilter::exists>("exists")
                                      .Field<&TTestFilter::single>("single")
                                      .Field<&TTestFilter::kunde>("kunde"))

struct EnumRow
{
    const EnumInfo *info;
};
// Makes the pointer usable as a column type of the data table and in QFETCH.
Q_DECLARE_METATYPE(const EnumInfo *)

class tst_SharedTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ordinals travel on the wire, so count and position of the values must stay put.
    void enumerationOrder_data()
    {
        QTest::addColumn<const EnumInfo *>("info");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QByteArray>("name");
        // The table keeps the address of info, not a copy. The referenced object must therefore
        // outlive this function, because enumerationOrder dereferences it later.
        auto row = [](const char *tag, const EnumInfo &info, int count, int ordinal,
                      const char *name) {
            QTest::newRow(tag) << &info << count << ordinal << QByteArray(name);
        };
        // For an enumeration that starts at 0, the last ordinal is the count minus 1, here 17 of
        // 18. A value inserted before the pinned one shifts its ordinal, and a value appended
        // behind it changes the count.
        row("TVerkaufTyp", EnumInfoOf(TVerkaufTyp{}), 18, 17, "vtProduktionsverbrauch");
        row("TSearchBelegArt", EnumInfoOf(TSearchBelegArt{}), 16, 15, "sbaAuftraegeRechnungen");
        row("TVersicherungsVermarktungsTyp", EnumInfoOf(TVersicherungsVermarktungsTyp{}), 11, 10,
            "vvtWertgarantieDGG");
        // The values run from 1 to 3, so the last ordinal equals the count. The braces pass 0,
        // which is not one of the values; the argument serves to select the enumeration by its
        // type.
        row("TBIDDiscountType starts at 1", EnumInfoOf(TBIDDiscountType{}), 3, 3,
            "BDTFreeShipping");
        row("TEinkaufsArt", EnumInfoOf(TEinkaufsArt{}), 35, 34, "eaBestellanforderungproduktion");
        // The pinned value lies inside the list here, at ordinal 7 of 11, not at its end.
        row("TSearchEinkaufArt", EnumInfoOf(TSearchEinkaufArt{}), 11, 7, "seaLieferngebot");
        row("TUmlagerungTyp", EnumInfoOf(TUmlagerungTyp{}), 9, 0, "lputUmlagerung");
        row("TWerkstattField", EnumInfoOf(TWerkstattField{}), 34, 33, "wfADID");
        row("TTerminField", EnumInfoOf(TTerminField{}), 19, 18, "tfStatus");
        row("TFilialUebersichtWertTyp", EnumInfoOf(TFilialUebersichtWertTyp{}), 6, 5, "fuwtDBV");
        row("THierarchieTyp", EnumInfoOf(THierarchieTyp{}), 33, 32, "htLeasingEigenschaften");
        row("TCompareType", EnumInfoOf(TCompareType{}), 14, 13, "ctIncludesNoOrder");
        row("TCompareSubType", EnumInfoOf(TCompareSubType{}), 15, 14, "cstLookupExpression");
        // Names are compared letter by letter, so the spelling of the enumerator is pinned
        // together with its position.
        row("TSummenSpalte", EnumInfoOf(TSummenSpalte{}), 5, 2, "ssResevierung");
        row("TSummenZeile", EnumInfoOf(TSummenZeile{}), 9, 8, "szPraemie");
        row("TPeriodenTyp", EnumInfoOf(TPeriodenTyp{}), 5, 4, "pt_Count");
        row("TMultiMepoStatus", EnumInfoOf(TMultiMepoStatus{}), 4, 3, "mmsEmptyBox");
        row("TWareAusgabeArt", EnumInfoOf(TWareAusgabeArt{}), 4, 3, "waaRetourenanlieferung");
        row("TPersonTyp", EnumInfoOf(TPersonTyp{}), 4, 3, "ptWahl");
        row("TSumWert", EnumInfoOf(TSumWert{}), 7, 6, "swICRohertrag");
        row("TTagesVerlaufVJTyp", EnumInfoOf(TTagesVerlaufVJTyp{}), 4, 3, "tvvjtVorwochentag");
        row("TVerlaufWarenBereich", EnumInfoOf(TVerlaufWarenBereich{}), 5, 4, "vwbGruppe");
        row("TVerlaufOrderBy", EnumInfoOf(TVerlaufOrderBy{}), 3, 2, "vobVJ");
    }

    void enumerationOrder()
    {
        QFETCH(const EnumInfo *, info);
        QFETCH(int, count);
        QFETCH(int, ordinal);
        QFETCH(QByteArray, name);
        QCOMPARE(info->Count(), count);
        QCOMPARE(info->Name(ordinal), name);
        // Starting at -1, which no row expects, shows up a lookup that reports success without
        // storing an ordinal.
        int value = -1;
        // Value takes a string view, so the length is passed along with the bytes and no
        // terminating zero is needed.
        QVERIFY(info->Value(std::string_view(name.constData(), name.size()), value));
        QCOMPARE(value, ordinal);
    }

    // The first two columns are the names put into the text that is read, the last two the names
    // expected after writing. Differing pairs mark the older names.
    void extraFilterNames_data()
    {
        QTest::addColumn<QByteArray>("exists");
        QTest::addColumn<QByteArray>("single");
        QTest::addColumn<QByteArray>("writtenExists");
        QTest::addColumn<QByteArray>("writtenSingle");
        QTest::newRow("declared") << QByteArray("efuiEnabled_Checked")
                                  << QByteArray("ffuiEnabled_Unchecked")
                                  << QByteArray("efuiEnabled_Checked")
                                  << QByteArray("ffuiEnabled_Unchecked");
        // Both enumerations accept the same older name, and each maps it to its own disabled
        // value.
        QTest::newRow("none") << QByteArray("fuiNone") << QByteArray("fuiNone")
                              << QByteArray("efuiDisabled") << QByteArray("ffuiDisabled");
        // The single-field filter has separate older names for Multi and Single. They are read as
        // one value, so the distinction is gone after writing.
        QTest::newRow("allowed checked")
                << QByteArray("fuiAllowedChecked") << QByteArray("ffuiEnabledMulti_Checked")
                << QByteArray("efuiEnabled_Checked") << QByteArray("ffuiEnabled_Checked");
        QTest::newRow("allowed unchecked")
                << QByteArray("fuiAllowedUnchecked") << QByteArray("ffuiEnabledSingle_Unchecked")
                << QByteArray("efuiEnabled_Unchecked") << QByteArray("ffuiEnabled_Unchecked");
    }

    // The older names read as their values and are written back under the declared names.
    void extraFilterNames()
    {
        QFETCH(QByteArray, exists);
        QFETCH(QByteArray, single);
        QFETCH(QByteArray, writtenExists);
        QFETCH(QByteArray, writtenSingle);
        // (moc mis-reads raw strings with an odd number of quotes, hence the placeholders.)
        const QByteArray kunde = R"(,"kunde":[0,0,0,"","","","","","","","","","","",false])";
        // The text stops after the second field, with both braces still open. The read call closes
        // it at once and so leaves out kunde, while the expected text inserts the default kunde
        // before closing.
        const QByteArray form
                = R"({"type":"TestU.TTestFilter","id":1,"fields":{"exists":"@E","single":"@S")";
        // QByteArray::replace changes the array in place, so a copy of form is edited and the
        // placeholders remain for the expected text further down.
        const auto filter = ContractJson::Read<TTestFilter>(
                QByteArray(QByteArray(form).replace("@E", exists).replace("@S", single) + "}}"));
        QCOMPARE(ContractJson::Write(filter.get()),
                 QByteArray(form).replace("@E", writtenExists).replace("@S", writtenSingle) + kunde
                         + "}}");
        // An alias of one enumeration is no name of another.
        QVERIFY_THROWS_EXCEPTION(
                EConversionError,
                ContractJson::Read<TTestFilter>(
                        R"({"type":"TestU.TTestFilter","id":1,"fields":{"exists":"ffuiEnabledMulti_Checked"}})"));
    }

    void documentCodes()
    {
        using VelkoraConst::VerkaufTypShort2VerkaufTyp;
        QCOMPARE(VerkaufTypShort2VerkaufTyp(' '), TVerkaufTyp::vtNone);
        QCOMPARE(VerkaufTypShort2VerkaufTyp('R'), TVerkaufTyp::vtRechnung);
        QCOMPARE(VerkaufTypShort2VerkaufTyp('B'), TVerkaufTyp::vtProduktionsverbrauch);
        // Codes are case-sensitive: 'R' is an invoice, while 'r' is unknown and raises an error. A
        // try block is used in place of the exception macro because the message is compared as
        // well.
        try {
            VerkaufTypShort2VerkaufTyp('r');
            QFAIL("no error");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QString("verkauftyp nicht gefunden!"));
        }
    }

    void textTables()
    {
        using namespace VelkoraConst;
        QCOMPARE(WerkstattReparaturArten_Bez(TWerkstattReparaturArten::wraDOA), QString("DOA"));
        // This table is a plain array, so the scoped enumeration has to be cast to int to index
        // it. The same holds for ArtikelZustandText.
        QCOMPARE(WerkstattReparaturArten_Short[int(TWerkstattReparaturArten::wraDOA)],
                 QByteArray("D"));
        QCOMPARE(EPOPAusrichtungText(TEPOPAusrichtung::epopaQuerformat), QString("Querformat"));
        QCOMPARE(RechnungsVersandTypesBez(TRechnungsVersandTyp::rvtPerPeppolERechnung),
                 QString("per Peppol E-Rechnung"));
        // The table starts at index 1 like its enumeration, so index 0 lies outside it and must
        // raise an assertion error instead of returning a neighbouring text.
        QCOMPARE(BIDCouponsDiscountType().Low(), 1);
        QCOMPARE(BIDCouponsDiscountType()[TBIDDiscountType::BDTAmount],
                 QString("Absoluter Rabattbetrag"));
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, BIDCouponsDiscountType()[TBIDDiscountType(0)]);
        QCOMPARE(umlagerungtypnamen()[TUmlagerungTyp::utRuecksendung],
                 QString("Rücksendung an Lieferanten"));
        QCOMPARE(AdressCheckAngaben()[TAdressCheck::acManuellKorrekt], QString("manuell korrekt"));
        // The array holds UTF-8 bytes; without fromUtf8 the umlaut would not be compared as one
        // character.
        QCOMPARE(QString::fromUtf8(ArtikelZustandText[int(TArtikelZustand::azRefurbished)]),
                 QString("Generalüberholt"));
        // Index 3 is the ordinal of mmsEmptyBox, which enumerationOrder pins, so the table and the
        // enumeration have to stay in step.
        QCOMPARE(QString::fromUtf8(MultiMepoStatusBez[3]), QString("Box unbefüllt"));
        // Version text and database version are compared literally, so raising either one requires
        // an edit here too.
        QCOMPARE(QByteArray(ApiVersion::VERSION), QByteArray("17.10.202515:52:08,56"));
        QCOMPARE(SqlConvertConst::MAXDBVERSION, 679);
    }

    void tillActions()
    {
        QCOMPARE(HandyActions().size(), size_t(20));
        // The result is dereferenced without a check, so a missing action would crash the test and
        // not merely fail it.
        QCOMPARE(FindHandyAction("Arechnung")->Tag, 48);
        QCOMPARE(FindHandyAction("AHauptBar_2")->Tag, 130);
        // The lookup distinguishes case and gives a null pointer for an unknown name.
        QVERIFY(!FindHandyAction("arechnung"));
        QCOMPARE(HandyActions().back().Caption, QString("Cash Lane"));
    }

    void exactText()
    {
        TBestellungItemList list;
        // The record is written as an array in the order of its members, without their names. The
        // list puts its entries under FListHelper.
        list.Add({1, 2, 3, 4, "Lief", 2.5, 36526.5});
        QCOMPARE(
                ContractJson::Write(&list),
                QByteArray(
                        R"({"type":"System.Generics.Collections.TList<LogistikDSSHaredU.TBestellungItem>",)"
                        R"("id":1,"fields":{"FListHelper":[[1,2,3,4,"Lief",2.5,36526.5]]}})"));
        TVerkaufKarteiBaumEbene ebene;
        // Here the entries are a member named items of a contract class, so the text carries that
        // class and field name, unlike the list above.
        ebene.items = {{1, "Filiale 1"}, {2, "Filiale 2"}};
        const QByteArray ebeneJson = ContractJson::Write(&ebene);
        QCOMPARE(ebeneJson,
                 QByteArray(R"({"type":"VerkaufKarteiBaumTypenU.TVerkaufKarteiBaumEbene","id":1,)"
                            R"("fields":{"items":[[1,"Filiale 1"],[2,"Filiale 2"]]}})"));
        QCOMPARE(ContractJson::Write(ContractJson::Read<TVerkaufKarteiBaumEbene>(ebeneJson).get()),
                 ebeneJson);
        // A contract without fields still writes an empty fields object.
        TJustFooType foo;
        QCOMPARE(ContractJson::Write(&foo),
                 QByteArray(R"({"type":"LogistikDSSHaredU.TJustFooType","id":1,"fields":{}})"));
        // The lookup uses the same qualified name that Write has just put into "type".
        QVERIFY(ContractRegistry::Find("LogistikDSSHaredU.TJustFooType"));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_SharedTypes)
#include "tst_SharedTypes.moc"
