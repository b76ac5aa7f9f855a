/*
 * Checks the customer classes: their JSON round trips, the deep copy of a customer, the partial
 * copy of marketing consent, and a few defaults and enum positions. The builders supply filled
 * objects to both the round trip rows and the copy tests, so changing a value in them can break
 * expectations further down. The copy tests use the written JSON as a fingerprint, or compare
 * pointers and single fields. Other tests read handwritten JSON to get null members that the
 * constructors would not leave.
 */
#include "ContractTestSupport.h"
#include "shared/KundeDSShared.h"
#include "support/TestMain.h"

#include <QTest>

namespace {
// Both lists need at least one entry, and the contact person an image list, because
// makeCopySharesNothing looks at element 0 of each. The value 2 for rechnungsversand is checked
// there as well.
std::unique_ptr<TKundeInfo> Customer()
{
    auto k = std::make_unique<TKundeInfo>();
    k->nr = 100234;
    k->rang = 12;
    k->rechnungsversand = 2;
    k->Name = "Brandt";
    k->vorname = "Sabine";
    k->strasse = "Lindenallee 7";
    k->ort = "Göttingen";
    k->plz = "37073";
    k->land = "D";
    k->telefon = "0551 123456";
    k->mobil = "0171 9876543";
    k->email = "s.brandt@example.de";
    k->skype = "sbrandt";
    // The amount is finished text with its separators and currency sign, so it must come back
    // character for character.
    k->BruttoumsatzStr = "4.812,30 €";
    // Angle brackets and the ampersand are plain text to JSON and must not be altered on the way.
    k->infohtml = "<p>Stammkundin &amp; Newsletter</p>";
    k->rangProz = 87.5;
    auto a = std::make_unique<TKundAnsprech>();
    a->Ansprechnr = 1;
    a->Anrede = "Frau";
    a->Name = "Brandt";
    a->Vorname = "Sabine";
    a->Funktion = "Einkauf";
    // Used without being created here: the constructors of the contact person and the customer
    // already supply their lists.
    a->Images->AddRange({"img/4711.jpg", "img/4712.jpg"});
    // The move leaves a empty, so every field of the contact person has to be set before this
    // line.
    k->AnsprechPartners->Append(std::move(a));
    auto w = std::make_unique<TWerkstatt>();
    w->Repnr = 5531;
    w->Techniker = "M. Ott";
    w->Fehlerangabe = "Trommel dreht nicht";
    w->KostengrenzeStr = "150,00 €";
    w->Geraeteart = "Waschmaschine";
    w->Fabrikat = "Miele";
    w->Artbez = "WDB 030";
    k->Werkstatts->Append(std::move(w));
    return k;
}

// Produces the smallest useful chart, with one label and one series holding one value, so a round
// trip passes through each nested level.
std::unique_ptr<TChartData> Chart(const char *caption)
{
    auto c = std::make_unique<TChartData>();
    c->Caption = caption;
    c->AddXLabel("2024");
    c->AddSerie(std::make_unique<TSeries>())->AddValue(1200.5);
    return c;
}

// Sets only the value and relies on a new TNullableDateTime not being flagged as null. The consent
// copy test depends on this when it expects fisnull to be false.
std::unique_ptr<TNullableDateTime> Date(double day)
{
    auto d = std::make_unique<TNullableDateTime>();
    d->fvalue = day;
    return d;
}

// Contains all three states of a date: a value, an object flagged as null, and WaitDatum, which is
// never assigned. Telefon and SMS stay false so that the copy test can tell copied flags from
// flags that are simply all set.
std::unique_ptr<TKundenDirektmarketing> Consent()
{
    auto m = std::make_unique<TKundenDirektmarketing>();
    m->KundNr = 100234;
    m->FirmenNr = 1;
    m->Rechnungsversand = 1;
    m->KundenDatumChangeTyp = 3;
    m->Newsletter = 1;
    m->Post = m->Email = m->Speichern = m->KundenProgramActive = m->DigitalerKunde = true;
    m->Signature = "iVBORw0KGgo=";
    m->GeburtstagStr = "12.03.";
    m->KundenProgramChangeDatum = Date(45292.5);
    // An empty QVariant gives an existing object whose null flag is set, which differs from a null
    // pointer.
    m->AgreeDisagreedatum = std::make_unique<TNullableDateTime>(QVariant());
    return m;
}
} // namespace

class tst_KundeDSShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row fills only some fields, so the rest travel with the values their constructors gave
    // them.
    void roundTrip_data()
    {
        QTest::addColumn<ContractFactory>("make");
        QTest::newRow("customer summary") << ContractFactory([] { return AsContract(Customer()); });
        QTest::newRow("open items") << ContractFactory([] {
            auto list = std::make_unique<TOffenePosten>();
            auto item = std::make_unique<TOffenePostenItem>();
            item->Rechnr = 88012;
            item->Datum = 45300;
            item->SummeStr = "999,00";
            item->BezahltStr = "500,00";
            item->OffenStr = "499,00";
            list->Append(std::move(item));
            return AsContract(std::move(list));
        });
        QTest::newRow("sales history") << ContractFactory([] {
            auto list = std::make_unique<TKundeKarteien>();
            auto e = std::make_unique<TKundeKartei>();
            e->Art = "R";
            e->ArtBez = "Kühlschrank KS 200";
            e->VerkaufTypenBez = "Rechnung";
            // The fraction is the time of day: 0.4375 * 24 = 10.5, so 10:30. It is exact in
            // binary.
            e->Redatzeit = 45301.4375;
            e->Menge = 1;
            e->Rechnr = 88012;
            e->VNR = 14;
            e->artnr = 4711;
            list->Append(std::move(e));
            return AsContract(std::move(list));
        });
        QTest::newRow("call journal") << ContractFactory([] {
            auto list = std::make_unique<TKontakte>();
            auto c = std::make_unique<TKontakt>();
            // Unlike the time in the sales history, .6 has no exact binary form, so the number
            // needs enough digits in the text to be read back as the same double.
            c->Datum = 45302.6;
            c->Naechster_kontakt = 45309;
            c->Bezeichnung = "Rückruf Angebot";
            c->Prioritat = 2;
            list->Append(std::move(c));
            return AsContract(std::move(list));
        });
        QTest::newRow("monthly turnover with charts") << ContractFactory([] {
            auto t = std::make_unique<TKundenstammStatistikMonatsumsatz>();
            auto item = std::make_unique<TKundenstammStatistikMonatsumsatzItem>();
            item->Jahr = 2024;
            item->Monat = 3;
            item->NSummeStr = "1.008,82";
            // The quantity is text in this class, whereas the sales history above holds it as a
            // number.
            item->Menge = "2";
            t->Values->Append(std::move(item));
            // Two of the four charts are filled; ChartBrutto and ChartRohertrag stay as
            // constructed.
            t->ChartNetto = Chart("Netto");
            t->ChartMenge = Chart("Menge");
            return AsContract(std::move(t));
        });
        QTest::newRow("turnover by year") << ContractFactory([] {
            auto t = std::make_unique<TKundenblattUmsatzNachJahren>();
            auto sum = std::make_unique<TKundenblattUmsatzNachJahrenItem>();
            sum->Sumrow = true;
            // The year is text, which lets the total row carry a word in its place.
            sum->Jahr = "Summe";
            sum->Rang = 3;
            t->Values->Append(std::move(sum));
            t->Chart = Chart("Jahre");
            return AsContract(std::move(t));
        });
        QTest::newRow("delivery address") << ContractFactory([] {
            auto a = std::make_unique<TKundenLieferAdresse>();
            a->anrede = 2;
            a->name = "Brandt";
            a->strassenname = "Am Markt";
            // House numbers are text because they may include a letter.
            a->hausnummer = "3a";
            a->PLZ = "37073";
            a->ortsname = "Göttingen";
            a->zusatz2 = "Hinterhaus";
            return AsContract(std::move(a));
        });
        QTest::newRow("advertising consent")
                << ContractFactory([] { return AsContract(Consent()); });
    }

    void roundTrip()
    {
        QFETCH(ContractFactory, make);
        VerifyRoundTrip(*make());
    }

    void fullName_data()
    {
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("full");
        QTest::newRow("both") << "Sabine"
                              << "Brandt"
                              << "Sabine Brandt";
        // The blank is added unconditionally: an empty first name and a surname of 6 letters give
        // 7 characters. Code that shows the result must expect the leading blank.
        QTest::newRow("no first name keeps the blank") << ""
                                                       << "Brandt"
                                                       << " Brandt";
    }

    void fullName()
    {
        QFETCH(QString, vorname);
        QFETCH(QString, name);
        QFETCH(QString, full);
        TKundeInfo k;
        k.vorname = vorname;
        k.Name = name;
        QCOMPARE(k.FullName(), full);
    }

    // The copy carries every field, including how invoices are sent, and shares no contact
    // person, workshop order or image list with its source.
    void makeCopySharesNothing()
    {
        auto source = Customer();
        // Written before the copy is made, so it also reveals a MakeCopy that changes its source.
        const QByteArray text = ContractJson::Write(source.get());
        const auto copy = source->MakeCopy();
        QCOMPARE(copy->rechnungsversand, 2);
        QCOMPARE(ContractJson::Write(copy.get()), text);
        // Equal text cannot show whether objects are shared, so the addresses are compared at each
        // level, down to the image list.
        QVERIFY((*copy->AnsprechPartners)[0] != (*source->AnsprechPartners)[0]);
        QVERIFY((*copy->AnsprechPartners)[0]->Images.get()
                != (*source->AnsprechPartners)[0]->Images.get());
        QVERIFY((*copy->Werkstatts)[0] != (*source->Werkstatts)[0]);
        // From here on the copy has to live on its own; the second comparison would touch freed
        // objects if anything were still shared.
        source.reset();
        QCOMPARE(ContractJson::Write(copy.get()), text);
    }

    // Lists that arrived as null copy as empty lists.
    void makeCopyOfCustomerWithoutLists()
    {
        // The constructor creates both lists, so the text must set them to null explicitly to
        // produce a customer without them.
        const auto k = ContractJson::Read<TKundeInfo>(
                R"({"type":"KundeDSSharedU.TKundeInfo","id":1,"fields":{"nr":5,"AnsprechPartners":null,"Werkstatts":null}})");
        const auto copy = k->MakeCopy();
        QCOMPARE(copy->nr, 5);
        // Calling Count also requires the copy to have real list objects, not null pointers taken
        // over from the source.
        QCOMPARE(copy->AnsprechPartners->Count(), 0);
        QCOMPARE(copy->Werkstatts->Count(), 0);
    }

    // CopyValue takes over the consent itself but leaves the customer number, company number and
    // birthday text of the target alone. The target starts with different values for these, so an
    // overwrite would show.
    void copyValueKeepsTheTargetsIdentity()
    {
        const auto source = Consent();
        TKundenDirektmarketing target;
        target.KundNr = 7;
        target.FirmenNr = 2;
        target.GeburtstagStr = "01.01.";
        // Starts with a date although the source has no WaitDatum object: CopyValue must clear the
        // old value, and it does so with an object flagged as null, not a null pointer.
        target.WaitDatum = Date(40000);
        target.CopyValue(*source);
        QCOMPARE(target.KundNr, 7);
        QCOMPARE(target.FirmenNr, 2);
        QCOMPARE(target.GeburtstagStr, QString("01.01."));
        QVERIFY(target.Post && target.Email && target.Speichern && target.KundenProgramActive
                && target.DigitalerKunde && !target.Telefon && !target.SMS);
        QCOMPARE(target.Signature, source->Signature);
        QCOMPARE(target.Rechnungsversand, 1);
        QCOMPARE(target.KundenDatumChangeTyp, 3);
        QCOMPARE(target.Newsletter, 1);
        // New date objects: the source's value, or null where it has none or a null one.
        QVERIFY(target.KundenProgramChangeDatum.get() != source->KundenProgramChangeDatum.get());
        QCOMPARE(target.KundenProgramChangeDatum->fvalue, 45292.5);
        QVERIFY(!target.KundenProgramChangeDatum->fisnull);
        QVERIFY(target.AgreeDisagreedatum->fisnull);
        QVERIFY(target.WaitDatum->fisnull);
    }

    void freshConsentHasNoFlags()
    {
        // Declared without an initialiser, so plain bool and int members would hold arbitrary
        // values unless the class sets them itself.
        TKundenDirektmarketing m;
        QVERIFY(!m.Post && !m.Telefon && !m.Fax && !m.Email && !m.SMS && !m.Speichern
                && !m.Geburtstag && !m.Kooperation && !m.DigitalerKunde);
        QCOMPARE(m.Rechnungsversand, 0);
        // In a fresh object the dates are null pointers, so code must test the pointer before
        // reading fisnull.
        QVERIFY(!m.KundenProgramChangeDatum && !m.AgreeDisagreedatum && !m.WaitDatum);
    }

    void turnoverWithoutCharts()
    {
        // Covers two kinds of nothing: the charts are null pointers, while Values is an existing
        // list with no entries.
        const auto t = ContractJson::Read<TKundenstammStatistikMonatsumsatz>(
                R"({"type":"KundeDSSharedU.TKundenstammStatistikMonatsumsatz","id":1,"fields":{)"
                R"("Values":{"type":"BaseDSSharedU.TRObjArray<KundeDSSharedU.TKundenstammStatistikMonatsumsatzItem>","id":2,"fields":{"Values":[]}},)"
                R"("ChartNetto":null,"ChartBrutto":null,"ChartRohertrag":null,"ChartMenge":null}})");
        QVERIFY(!t->ChartNetto && !t->ChartMenge);
        QCOMPARE(t->Values->Count(), 0);
    }

    // Positions count from 0. With implicit numbering, a column inserted or removed ahead of the
    // checked one shifts its number and fails here, but a swap of two earlier columns goes
    // unnoticed. LieferArt is 8 in one enum and 23 in another, so their numbers are not
    // interchangeable.
    void sortColumnOrdinals()
    {
        QCOMPARE(int(TKundenKarteiOrderBy::kkobLieferArt), 8);
        QCOMPARE(int(TKundenKarteiPositionOrderBy::kkpobLieferArt), 23);
        QCOMPARE(int(TKundenOffenePostenOrderBy::kopobMahnDat), 8);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_KundeDSShared)
#include "tst_KundeDSShared.moc"
