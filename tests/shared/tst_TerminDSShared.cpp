/*
 * Sends appointment, workshop, project and purchase-order contracts through JSON and back. A table
 * of factories builds one filled object per row, and a single test hands each of them to
 * VerifyRoundTrip. Since a round trip alone would not notice a format that changes equally on both
 * sides, further tests compare the text of the field editors, a series type and a purchase
 * position with literals. Position supplies the same purchase item to the round trip and to the
 * constructor check.
 */
#include "ContractTestSupport.h"
#include "shared/EinkaufDSShared.h"
#include "shared/ProjektDSShared.h"
#include "shared/TerminDSShared.h"
#include "shared/WerkstattDSShared.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QTest>

// Appointment, workshop-order, project and purchase-order contracts.

namespace {
// The values all differ from one another, so an argument stored in the wrong field changes the
// text that purchaseItemConstructor compares. The designated initializers have to follow the
// declaration order of Args. The caller owns the result.
std::unique_ptr<TEinkaufArtikelItem> Position()
{
    return std::make_unique<TEinkaufArtikelItem>(
            TEinkaufArtikelItem::Args{.AArtNr = 4711,
                                      .APreisAngNr = 2,
                                      .AKontoNr = 70012,
                                      .AKondNr = 1,
                                      .AMenge = 6,
                                      .AEKPreis = 212.35,
                                      .AKommission = "Brandt",
                                      .ABestellInfo = "bitte palettiert",
                                      .AInternInfo = "Aktion KW 12",
                                      .ALsnr = "LS-2024-118"});
}
} // namespace
class tst_TerminDSShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        // The table stores factories, because its values must be copyable while the contracts are
        // held by unique_ptr. The object of a row is created when roundTrip calls make.
        QTest::addColumn<ContractFactory>("make");
        // The lambda is wrapped explicitly because the streamed type has to match the column type;
        // a bare lambda has a type of its own.
        QTest::newRow("appointment editor") << ContractFactory([] {
            // The editor starts with one value from CreateFrom and then grows through AddField, so
            // both ways of filling it are covered, with a text, a date, an integer and a boolean.
            auto e = TTerminFieldsEditor::CreateFrom(
                    {TTerminFieldValue::Create(TTerminField::tfBezeichnung, "Aufmaß Küche")});
            e->AddField(TTerminField::tfBeginn, QDateTime(QDate(2024, 3, 12), QTime(9, 30)));
            e->AddField(TTerminField::tfDauer, 90);
            e->AddField(TTerminField::tfFixTermin, true);
            return AsContract(std::move(e));
        });
        QTest::newRow("linked records") << ContractFactory([] {
            return AsContract(TIntArrayWrap::CreateFrom({14, 27, 3}));
        });
        QTest::newRow("weekly series") << ContractFactory([] {
            auto s = std::make_unique<WocheTerminSerieType>();
            s->Woche = 2;
            s->IsDienstag = s->IsDonnerstag = true;
            return AsContract(std::move(s));
        });
        QTest::newRow("calendar appointments") << ContractFactory([] {
            auto list = std::make_unique<TTerminInfoList>();
            auto t = std::make_unique<TTerminInfo>();
            t->Caption = "Lieferung Brandt";
            t->Terminnr = 99120;
            // Times are day numbers with the time of day as the fraction: 0.375 of 24 hours is
            // 9:00, and 0.4375 is 10:30.
            t->StartTime = t->BaseStartTime = 45363.375;
            t->EndTime = t->BaseEndTime = 45363.4375;
            t->Color = 0x3366CC;
            t->LeftExtraColor = -1;
            t->PersonalNrs = {14, 27};
            t->CanMove = true;
            t->Ort = "Göttingen";
            t->Style = 1;
            t->Extratext = "2 Mann";
            // The list takes over ownership, so t must be filled completely before this call and
            // is empty afterwards.
            list->Append(std::move(t));
            return AsContract(std::move(list));
        });
        QTest::newRow("new calendar appointment") << ContractFactory([] {
            auto t = std::make_unique<TTerminInfoInput>();
            t->Caption = "Beratung";
            t->StartTime = 45364.5;
            // 13:00 is 13/24 of a day, which has no exact binary form. The number therefore needs
            // all its digits in the text to come back unchanged.
            t->EndTime = 45364.541666666664;
            t->PersonalNrs = {3};
            return AsContract(std::move(t));
        });
        QTest::newRow("workshop editor") << ContractFactory([] {
            auto e = std::make_unique<TWerkstattFieldsEditor>();
            e->AddField(TWerkstattField::wfFehlerinfo, "Display flackert");
            e->AddField(TWerkstattField::wfKostenGrenze, 149.9);
            // An invalid QVariant stands for a null value; editorText shows the tag under which it
            // is sent.
            e->AddField(TWerkstattField::wfADID, QVariant());
            return AsContract(std::move(e));
        });
        QTest::newRow("workshop delivery address") << ContractFactory([] {
            auto a = std::make_unique<TLieferAdresse>();
            a->kundnr = 100234;
            a->vorname = "Sabine";
            a->name = "Brandt";
            a->strasse = "Lindenallee 7";
            a->PLZ = "37073";
            a->ort = "Göttingen";
            a->telefon1 = "0551 123456";
            return AsContract(std::move(a));
        });
        QTest::newRow("appliance purchase data") << ContractFactory([] {
            auto s = std::make_unique<TStatusAuftrag>();
            s->kaufdatum = 44927;
            s->garantieM = 24;
            s->anzahlung = 50;
            return AsContract(std::move(s));
        });
        QTest::newRow("project editor") << ContractFactory([] {
            auto e = std::make_unique<TProjektFieldsEditor>();
            e->AddField(TProjektField::pfBez, "Umbau Filiale Nord");
            e->AddField(TProjektField::pfKundNr, 100234);
            return AsContract(std::move(e));
        });
        QTest::newRow("purchase order positions") << ContractFactory([] {
            auto list = std::make_unique<TEinkaufArtikelList>();
            list->Append(Position());
            return AsContract(std::move(list));
        });
    }

    void roundTrip()
    {
        QFETCH(ContractFactory, make);
        // The temporary pointer returned by make keeps the object alive until VerifyRoundTrip
        // returns.
        VerifyRoundTrip(*make());
    }

    // Each entry is [field name, [type tag, text, number]], in the order of adding; the same
    // field may come twice, and a null value travels with the null tag.
    void editorText()
    {
        // An editor without entries must still write its fields member, as an empty array.
        TTerminFieldsEditor e;
        QCOMPARE(
                ContractJson::Write(&e),
                QByteArray(
                        R"({"type":"TerminDSSharedU.TTerminFieldsEditor","id":1,"fields":{"fields":[]}})"));
        e.AddField(TTerminField::tfInfo, "erst");
        e.AddField(TTerminField::tfInfo, "dann");
        e.AddField(TTerminField::tfErinnerung, QVariant());
        e.AddField(TTerminField::tfPrioritaet, 2);
        // Field and type tag are written as names, not ordinals. The slot that a type does not use
        // is filled with "" or 0, so the number 2 becomes ["vtInteger","",2].
        QCOMPARE(
                ContractJson::Write(&e),
                QByteArray(
                        R"({"type":"TerminDSSharedU.TTerminFieldsEditor","id":1,"fields":{"fields":[)"
                        R"(["tfInfo",["vtString","erst",0]],["tfInfo",["vtString","dann",0]],)"
                        R"(["tfErinnerung",["vtNull","",0]],["tfPrioritaet",["vtInteger","",2]]]}})"));
        // Reading the entry back relies on the tag: vtInteger makes AsVariant take the value from
        // the number slot.
        QCOMPARE(e.fields[3].AsVariant().toInt(), 2);

        TProjektFieldsEditor p;
        // False is written as 0 with an empty text, exactly like a number 0, so the tag alone
        // tells the two apart.
        p.AddField(TProjektField::pfAuslist, false);
        QCOMPARE(
                ContractJson::Write(&p),
                QByteArray(
                        R"({"type":"ProjektDSSharedU.TProjektFieldsEditor","id":1,"fields":{"fields":[)"
                        R"(["pfAuslist",["vtBoolean","",0]]]}})"));
    }

    // The series kind travels in "type"; the reader gives back the kind that was sent.
    void seriesKindByType()
    {
        TagTerminSerieType daily;
        daily.IsArbeitTag = true;
        const QByteArray json = ContractJson::Write(&daily);
        QCOMPARE(
                json,
                QByteArray(
                        R"({"type":"TerminDSSharedU.TagTerminSerieType","id":1,"fields":{"Tag":0,"IsArbeitTag":true}})"));
        // Read is asked for the base type, while the text names the derived one. The dynamic_cast
        // proves that a real TagTerminSerieType was created and not just its base part.
        const auto back = ContractJson::Read<TerminSerieType>(json);
        const auto *kind = dynamic_cast<const TagTerminSerieType *>(back.get());
        QVERIFY(kind && kind->IsArbeitTag && kind->Tag == 0);
        // TTerminInfo is a contract of the same unit, but it is not a kind of series, so asking
        // for a series must fail with a conversion error.
        QVERIFY_THROWS_EXCEPTION(
                EConversionError,
                ContractJson::Read<TerminSerieType>(
                        R"({"type":"TerminDSSharedU.TTerminInfo","id":1,"fields":{}})"));
    }

    // The constructor fills each field from the argument of the same meaning.
    void purchaseItemConstructor()
    {
        // The text lists each field by its own name, which ties argument to field: AEKPreis has to
        // arrive in ek_preis, ABestellInfo in bestellinfo.
        QCOMPARE(
                ContractJson::Write(Position().get()),
                QByteArray(
                        R"({"type":"EinkaufDSSharedU.TEinkaufArtikelItem","id":1,"fields":{)"
                        R"("artnr":4711,"preisangnr":2,"kontonr":70012,"kondnr":1,"menge":6,)"
                        R"("ek_preis":212.35,"kommission":"Brandt","bestellinfo":"bitte palettiert",)"
                        R"("interninfo":"Aktion KW 12","lsnr":"LS-2024-118"}})"));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_TerminDSShared)
#include "tst_TerminDSShared.moc"
