/*
 * Checks the sales document contracts in two ways: how they travel as JSON and how they calculate.
 * SampleDocument builds one filled document that the round trip, the copy test and the list
 * queries share, so its ids, prices and delivery groups are tied to expectations in several tests.
 * Smaller tests cover null values, the numbering of positions, total prices, missing appointments,
 * serial numbers and the nested text of mobile-contract data. Objects handed to a list with Add
 * belong to that list from then on and are reached through it.
 */
#include "datasnap/ContractJson.h"
#include "shared/VerkaufDSShared.h"
#include "support/TestMain.h"

#include <QTest>

namespace {
// Builds a date and time at the full hour, midnight by default, wrapped in a QVariant because the
// delivery setters and getters work with variants.
QVariant Day(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// A realistic document as the calculation returns it: articles with salespeople, serial numbers
// and mobile-contract data, a delivery with its charge, a text line, a down payment, VAT lines.
std::unique_ptr<TVerkaufObj> SampleDocument()
{
    auto doc = std::make_unique<TVerkaufObj>();
    doc->kundnr = std::make_unique<TNullableInteger>(QVariant(10234));
    doc->belegrabatt = std::make_unique<TNullableDouble>(QVariant(2.5));
    doc->datum = 45321.4375;
    doc->resArtList = std::make_unique<TArtikelList>();
    doc->resArtList->maxsavedid = 3;

    auto phone = std::make_unique<TArtikelItem>(5001, 1);
    phone->Bez = "Smartphone X 128 GB";
    // The quotation marks inside the text make the round trip cover escaping in JSON, as does the
    // line break in info further down.
    phone->Fabrikat = "Fabrikat \"Nord\"";
    phone->EAN = "4006381333931";
    phone->preiseinheit = 1;
    phone->Setpreis(599.0);
    phone->Setrabatt(5);
    phone->SetFiliale(1);
    phone->SetLager(2);
    phone->SerNrRequired = TSerNrPflicht::snpVerkauf;
    // The second argument says whether the number is selected. SernrAsVariant returns the selected
    // ones, so documentRoundTrip expects SN-1 alone.
    phone->AddSerItem("SN-1", true);
    phone->AddSerItem("SN-2", false);
    phone->VerkaufPersonal().Add(TKeyValue::createfrom("17", "Meier"));
    // The default key is a second object with the same content and is kept apart from the entries:
    // VerkaufPersonalIDArray still gives 17 once.
    phone->VerkaufPersonal().DefaultKey = TKeyValue::createfrom("17", "Meier");
    THandyData handy;
    handy.providernr = 3;
    handy.Rufnummer.SetVal("0171 2345678");
    handy.paketpreis.SetVal(19.99);
    handy.optpraemiennrs = {7, 8};
    // Set after the members are filled, because the item keeps this data as a text of its own.
    phone->SetHandyData(handy);
    phone->mwst = 19;
    phone->netto = 478.07;
    phone->brutto = 568.9;
    doc->resArtList->Add(std::move(phone));

    auto washer = std::make_unique<TArtikelItem>(7002, 1);
    washer->Bez = "Waschmaschine";
    washer->preiseinheit = 1;
    washer->Setpreis(849.0);
    washer->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
    // The washer and the delivery charge share group 1, which is how LieferConnections pairs them.
    washer->SetLieferArtGroup(1);
    washer->SetVersandTyp(int(TVerkaufVersandTyp::vvtTerminangabe));
    washer->SetLieferVon(Day(2024, 2, 1, 8));
    washer->SetLieferBis(Day(2024, 2, 1, 12));
    // With a real id present, LieferConnections reports 900 for the washer and not its list id 5.
    washer->Setrealid(900);
    doc->resArtList->Add(std::move(washer));

    auto charge = std::make_unique<TArtikelItem>(99, 1);
    charge->Bez = "Lieferung";
    charge->preiseinheit = 1;
    charge->Setpreis(49.0);
    // Marks the position as the charge of a delivery and not as an article to be delivered;
    // listQueries depends on it.
    charge->fIsLiefeArtikel = true;
    charge->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
    charge->SetLieferArtGroup(1);
    // 5 is the id that Add gives the washer. A change to maxsavedid or to the order of the
    // positions would make this reference point elsewhere.
    charge->Setmainid(5);
    doc->resArtList->Add(std::move(charge));

    doc->resArtList->Add(std::make_unique<TVerkaufTextItem>("Lieferung bis in den Keller"));

    auto down = std::make_unique<TArtikelItem>(1, 1);
    down->Bez = "Anzahlung";
    down->preiseinheit = 1;
    // A down payment has a negative price, and AnzalSumVKnRPreis returns it with that sign.
    down->Setpreis(-100.0);
    down->fIsAnzahlung = true;
    doc->resArtList->Add(std::move(down));

    doc->resVATList = std::make_unique<TVATList>();
    // The totals fit together: 19 percent of 1194.58 is 226.97, and the two add up to the gross
    // amount 1421.55.
    doc->resVATList->Add(TVATItem(19, 226.97));
    doc->resNetto = 1194.58;
    doc->resBrutto = 1421.55;
    doc->info = "Kunde ruft vorher an\nTor 2";
    doc->belegrabattstr = "2,5 %";
    return doc;
}
} // namespace

class tst_VerkaufDSShared : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentRoundTrip()
    {
        const auto doc = SampleDocument();
        const QByteArray json = ContractJson::Write(doc.get());
        const auto back = ContractJson::Read<TVerkaufObj>(json);
        // Text is compared with text first, which covers every written field; the checks below
        // then make sure that the restored objects also behave as expected.
        QCOMPARE(ContractJson::Write(back.get()), json);

        const TArtikelList &list = *back->resArtList;
        QCOMPARE(list.Count(), 5);
        QCOMPARE(list.maxsavedid, 3);
        // The list holds articles and text lines side by side, so the reader has to restore the
        // concrete class of each position from the text.
        QCOMPARE(list[3]->ContractClass().QualifiedName(),
                 QByteArray("VerkaufDSSharedU.TVerkaufTextItem"));
        const auto *phone = dynamic_cast<const TArtikelItem *>(list[0]);
        QVERIFY(phone);
        // The id is maxsavedid 3 plus 1 and must come from the text, without a new numbering on
        // reading.
        QCOMPARE(phone->id(), QVariant(4));
        QCOMPARE(phone->HandyData().Rufnummer.GetVal(), QVariant("0171 2345678"));
        QCOMPARE(phone->SernrAsVariant(), QVariant(QVariantList{"SN-1"}));
        QCOMPARE(phone->VerkaufPersonalIDArray(), std::vector<qint32>{17});
        const auto *washer = dynamic_cast<const TArtikelItem *>(list[1]);
        QCOMPARE(washer->LieferVon(), Day(2024, 2, 1, 8));
        // A delivery counts as scheduled once its dates are there, so the dates must survive the
        // trip as real values.
        QVERIFY(!washer->HasUnsetTermin());
        QCOMPARE(back->resVATList->Item(0).value, 226.97);

        // Positions carry the reference count member last; a text line only its base fields.
        QVERIFY(json.contains(
                R"("fTerminContainerInfo":"","fid":{"type":"BaseDSSharedU.TNullableInteger")"));
        QVERIFY(json.contains(R"("text":"Lieferung bis in den Keller","FRefCount":0})"));
    }

    void otherSalesContractsRoundTrip()
    {
        TZahlungList payments;
        payments.Add({1, 100.5});
        payments.Add({3, 20});
        QCOMPARE(payments.Summe(), 120.5);
        // An empty list sums to 0 and does not fail.
        QCOMPARE(TZahlungList().Summe(), 0.0);
        TGutscheinList vouchers;
        vouchers.Add({4711, 25});
        TCouponList coupons;
        coupons.Add(TCouponItem("BID-1", 5, 10));
        TTermincontainerPlanung plan;
        auto day = std::make_unique<TTermincontainerDay>();
        day->datum = 45322;
        day->totaltime = 480;
        auto period = std::make_unique<TTermincontainerZeitraum>();
        period->name = "Vormittag";
        period->von = 45322.333333333336;
        // Each level is filled before it is moved into its parent, because the moved pointer is
        // empty afterwards.
        day->zeitraum->Add(std::move(period));
        plan.Add(std::move(day));
        auto ids = TIDArray::CreateInstance();
        ids->Values->Add(3);
        TAnzahlung anz;
        anz.SetFrom(100, 10, true);
        TArtObjListWrapper fresh;
        fresh.Add(std::make_unique<TArtikelItem>(5001, 2));
        TVerkaufKarteiSummenData sums;
        sums.items = {{"Menge", "3"}, {"Netto", "1.234,50"}};
        sums.Kategorie = {"Beleg"};
        TPraemieObject praemie;
        praemie.provision = 12.5;

        // Pointers to the common base let one loop handle all the types. ContractClass supplies
        // the concrete class that Read needs.
        const TContractObject *objects[]
                = {&payments, &vouchers, &coupons, &plan, ids.get(), &anz, &fresh, &sums, &praemie};
        for (const TContractObject *obj : objects) {
            const QByteArray json = ContractJson::Write(obj);
            QCOMPARE(ContractJson::Write(ContractJson::Read(json, obj->ContractClass()).get()),
                     json);
        }
        QCOMPARE(
                ContractJson::Write(&payments),
                QByteArray(
                        R"({"type":"VerkaufDSSharedU.TZahlungList","id":1,"fields":{"Values":[[1,100.5],[3,20]]}})"));
        // Ids number the objects in the order of writing, starting with 1 for the outermost one.
        // The plan is 1 and the day 2, which leaves 3 for the list of periods.
        QVERIFY(ContractJson::Write(&plan).contains(
                R"("zeitraum":{"type":"BaseDSSharedU.TRObjArray<VerkaufDSSharedU.TTermincontainerZeitraum>","id":3,)"));
        // The inner list is an object with an id of its own, whereas the number in it is written
        // bare.
        QVERIFY(ContractJson::Write(ids.get()).contains(
                R"("Values":{"type":"System.Generics.Collections.TList<System.Integer>","id":2,"fields":{"FListHelper":[3]}})"));
    }

    // Never written, a nullable is null; written with null, an object that says so; both read
    // back as null.
    void nullableFields()
    {
        TArtikelItem item;
        QVERIFY(ContractJson::Write(&item).contains(R"("fpreis":null,)"));
        QVERIFY(!ContractJson::Read<TArtikelItem>(ContractJson::Write(&item))->preis().isValid());
        // Setting an invalid variant is not the same as leaving the price alone: it creates the
        // nullable object with fisnull true. The value 0 next to it carries no meaning.
        item.Setpreis(QVariant());
        const QByteArray json = ContractJson::Write(&item);
        QVERIFY(json.contains(
                R"("fpreis":{"type":"BaseDSSharedU.TNullableDouble","id":2,"fields":{"fvalue":0,"fisnull":true}},)"));
        QVERIFY(!ContractJson::Read<TArtikelItem>(json)->preis().isValid());
        // A null price gives a null total, without reaching the check of the price unit.
        QVERIFY(!item.sumpreis().isValid());
        // These three members start out true, so a new article is discountable and sold in whole
        // pieces unless someone says otherwise.
        QVERIFY(item.rabattdruckprozent && item.rabattfaehig && item.menge_ganzzahlig);
    }

    void idBookkeeping()
    {
        TArtikelList list;
        list.maxsavedid = 10;
        for (int i = 0; i < 3; ++i)
            list.Add(std::make_unique<TArtikelItem>());
        // The first id is one above maxsavedid, and each further Add counts on from there: 11, 12,
        // 13.
        QCOMPARE(list[0]->id(), QVariant(11));
        QCOMPARE(list[2]->id(), QVariant(13));

        auto twin = std::make_unique<TVerkaufTextItem>("doppelt");
        // 12 already belongs to the second item. Add keeps an id that is set beforehand, so it has
        // to refuse a duplicate.
        twin->Setid(12);
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, list.Add(std::move(twin)));
        QCOMPARE(list.Count(), 3); // the failed add left the list as it was

        // Ids stay unique after removals: the server may have stored the removed one.
        const auto removed = list.Extract(list[2]);
        // After the removal, 12 is the highest id left and maxsavedid is still 10, so 13 is
        // offered again. Raising maxsavedid to 13 is what prevents the reuse, and the next item
        // gets 14.
        QCOMPARE(list.GenerateItemId(), 13);
        list.maxsavedid = 13;
        list.Add(std::make_unique<TVerkaufTextItem>("neu"));
        QCOMPARE(list[2]->id(), QVariant(14));
        // The item itself does not count as a match, although it is in the list; the question is
        // whether a different position has the same id.
        QVERIFY(!list.ContainsItemId(list[0]));
        TArtikelList broken;
        // Pushing into Values directly bypasses Add, so the item has no id, and GenerateItemId
        // refuses to work on such a list.
        broken.Values.push_back(std::make_unique<TVerkaufTextItem>("ohne id"));
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, broken.GenerateItemId());
    }

    void totalPrice_data()
    {
        QTest::addColumn<double>("preis");
        QTest::addColumn<double>("einheit");
        QTest::addColumn<double>("menge");
        QTest::addColumn<QVariant>("rabatt");
        QTest::addColumn<double>("total");
        // The total is price divided by unit, times quantity, less the discount in percent: 100 /
        // 1 * 2 is 200, and 10 percent off leaves 180.
        QTest::newRow("discount") << 100.0 << 1.0 << 2.0 << QVariant(10) << 180.0;
        QTest::newRow("null discount") << 100.0 << 1.0 << 2.0 << QVariant() << 200.0;
        // The price applies to 100 pieces, so 40 pieces cost 250 / 100 * 40 = 100.
        QTest::newRow("per 100 pieces") << 250.0 << 100.0 << 40.0 << QVariant() << 100.0;
        // A price of 0 has to be handled before the unit is looked at, because a unit of 0 is an
        // error with any other price tested here.
        QTest::newRow("price 0 whatever the rest") << 0.0 << 0.0 << 5.0 << QVariant(50) << 0.0;
    }

    void totalPrice()
    {
        QFETCH(double, preis);
        QFETCH(double, einheit);
        QFETCH(double, menge);
        QFETCH(QVariant, rabatt);
        QFETCH(double, total);
        QCOMPARE(TArtikelItem::CalcGesamtPreisAdv(preis, einheit, menge, rabatt), total);
    }

    // A price unit of 0 used to give an infinite total; now it says what is wrong.
    void totalPriceWithoutPriceUnitFails()
    {
        try {
            TArtikelItem::CalcGesamtPreisAdv(100, 0, 2, QVariant());
            QFAIL("no error");
        } catch (const Exception &e) {
            QVERIFY(e.Message().contains("Preiseinheit"));
        }
        // An item whose price unit was left alone fails in the same way when its total is asked
        // for. SampleDocument therefore sets preiseinheit to 1 on each article.
        TArtikelItem item(5001, 2);
        item.Setpreis(10);
        QVERIFY_THROWS_EXCEPTION(Exception, item.sumpreis());
    }

    void appointments_data()
    {
        QTest::addColumn<int>("lieferart");
        QTest::addColumn<bool>("dates");
        QTest::addColumn<int>("termintyp");
        QTest::addColumn<bool>("container");
        QTest::addColumn<bool>("unset");
        const int mit = int(TVerkaufLieferArt::vlaMitnahme),
                  ab = int(TVerkaufLieferArt::vlaAbholung),
                  aus = int(TVerkaufLieferArt::vlaAuslieferung),
                  strecke = int(TVerkaufLieferArt::vlaStreckenlieferung);
        // The kind of delivery decides first: goods carried out need no appointment, even with
        // appointment type 4 and no container.
        QTest::newRow("carry-out without dates") << mit << false << 4 << false << false;
        QTest::newRow("pick-up without dates") << ab << false << 0 << false << false;
        QTest::newRow("delivery without dates") << aus << false << 0 << false << true;
        QTest::newRow("delivery with dates") << aus << true << 0 << false << false;
        // Type 4 asks for a container in addition, so dates alone are not enough.
        QTest::newRow("container delivery without container") << aus << true << 4 << false << true;
        QTest::newRow("container delivery with container") << aus << true << 4 << true << false;
        QTest::newRow("drop shipment without dates") << strecke << false << 0 << false << true;
    }

    void appointments()
    {
        QFETCH(int, lieferart);
        QFETCH(bool, dates);
        QFETCH(int, termintyp);
        QFETCH(bool, container);
        QFETCH(bool, unset);
        TArtikelItem item;
        item.SetLieferArtTyp(TVerkaufLieferArt(lieferart));
        item.TerminTyp = termintyp;
        if (dates) {
            item.SetVersandTyp(1);
            item.SetLieferVon(Day(2024, 3, 1));
            item.SetLieferBis(Day(2024, 3, 2));
        }
        // The container is described by its number and its appointment category, and both are set
        // together.
        if (container) {
            item.SetTermincontainerNr(5);
            item.SetTermincontainerTerminkategorie(2);
        }
        QCOMPARE(item.HasUnsetTermin(), unset);
        QCOMPARE(item.IsAbholung(), lieferart == int(TVerkaufLieferArt::vlaAbholung));
    }

    void shortNames()
    {
        QCOMPARE(TArtikelItem::LeferArtTypShortName(int(TVerkaufLieferArt::vlaStreckenlieferung)),
                 QString("S"));
        QCOMPARE(TArtikelItem::LeferArtTypShortName(int(TVerkaufLieferArt::vlaAbholung)),
                 QString("Ab"));
        // An ordinal outside the known kinds gives a placeholder text instead of an error.
        QCOMPARE(TArtikelItem::LeferArtTypShortName(9), QString("NA"));
    }

    void copyFrom()
    {
        const auto doc = SampleDocument();
        // Casting to a reference throws if the first position is not an article, so no null check
        // is needed.
        const auto &source = dynamic_cast<const TArtikelItem &>(*doc->resArtList->Item(0));
        TArtikelItem target(8888, 3);
        target.text = "eigener Text";
        // The target keeps its own article number, quantity and text. Id, price, salespeople,
        // serial numbers and contract data come from the source, while the EAN stays behind.
        target.CopyFrom(source);
        target.CopyFrom(source); // copying twice must not list the salespeople twice
        QCOMPARE(target.artnr, 8888);
        QCOMPARE(target.Menge(), QVariant(3.0));
        QCOMPARE(target.text, QString("eigener Text"));
        QCOMPARE(target.id(), source.id());
        QCOMPARE(target.preis(), source.preis());
        QCOMPARE(target.VerkaufPersonal().Count(), 1);
        // Still 2 after two copies: the serial numbers are replaced, not appended, just like the
        // salespeople.
        QCOMPARE(target.SerNrListCount(), 2);
        QVERIFY(target.EAN.isEmpty());
        QCOMPARE(target.HandyDataJSON(), source.HandyDataJSON());
    }

    void serialNumbers()
    {
        TArtikelItem item;
        for (int i = 1; i <= 5; ++i)
            item.AddSerItem(QString("SN%1").arg(i), i == 2 || i == 4);
        QCOMPARE(item.SelectedNumbersCount(), 2);
        QCOMPARE(item.SernrAsVariant(), QVariant(QVariantList{"SN2", "SN4"}));
        item.ClearSerItems();
        // Without selected numbers the result is an invalid variant, not an empty list, so callers
        // test it with isValid.
        QVERIFY(!item.SernrAsVariant().isValid());

        TSerNrList list;
        QVERIFY(!list.GetAsVariant().isValid());
        list.AddAndUse("A");
        list.AddAndNotUse("B");
        // Adding a known number again changes its use instead of listing it twice. A was in use
        // and no longer is, which leaves C as the one selected number.
        list.AddAndNotUse("A");
        list.AddAndUse("C");
        QCOMPARE(list.SelectedNumbersCount(), 1);
        QCOMPARE(list.GetAsVariant(), QVariant(QVariantList{"C"}));
    }

    // The mobile-contract data travels as a text of its own, in the name-based form.
    void handyDataText()
    {
        TArtikelItem item;
        // Asking for contract data before any was set is an error, so there is no silent default
        // object.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, item.HandyData());
        THandyData data;
        data.providernr = 1;
        data.vertragsartnr = 2;
        data.tarifartnr = 3;
        data.tarifnr = 4;
        // SetVal stores the value and marks it as set, giving [5,true]. Members left alone are
        // written with their default and false.
        data.imeiartnr.SetVal(5);
        data.Rufnummer.SetVal("0171");
        data.paketpreis.SetVal(9.99);
        data.optpraemiennrs = {7, 8};
        item.SetHandyData(data);
        // Ten text members between the phone number and the package price are untouched, and each
        // one contributes ["",false].
        QString empty10;
        for (int i = 0; i < 10; ++i)
            empty10 += R"(,["",false])";
        // The members are written by position and without names, so adding or moving a member of
        // THandyData changes this text.
        QCOMPARE(item.HandyDataJSON(),
                 R"({"handydata":[1,2,3,4,[5,true],[0,false],["",false],["",false],["",false],)"
                 R"(["",false],["",false],["0171",true])"
                         + empty10 + R"(,[9.99,true],[7,8],[],false,false,[0,false]]})");
        QVERIFY(!item.HandyItemsGenerated());
        // The flag can change on its own; the checks below confirm that the stored contract data
        // stays intact.
        item.SetHandyItemsGenerated(true);
        QVERIFY(item.HandyItemsGenerated());
        QCOMPARE(item.HandyData().Rufnummer.fval, QString("0171"));
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        QCOMPARE(item.HandyData().optpraemiennrs, (std::vector<qint32>{7, 8}));
    }

    void listQueries()
    {
        // The expectations rest on SampleDocument: position 4 is the down payment, position 2 the
        // delivery charge.
        const auto doc = SampleDocument();
        const TArtikelList &list = *doc->resArtList;
        // Only the down payment counts; excluding it by its id leaves nothing.
        QCOMPARE(list.AnzalSumVKnRPreis(nullptr), -100.0);
        QCOMPARE(list.AnzalSumVKnRPreis(list[4]), 0.0);
        const std::vector<TIDPair> pairs = list.LieferConnections();
        QCOMPARE(pairs.size(), size_t(1));
        QCOMPARE(pairs[0].ID1, 900); // the washer's real id
        // The second id is the list id of the charge, which has no real id set.
        QCOMPARE(pairs[0].ID2, list[2]->id().toInt());

        TArtikelItem item;
        // Keys are texts but the array holds integers, so a key such as "17" converts, while "x1"
        // must raise an error.
        item.VerkaufPersonal().Add(TKeyValue::createfrom("x1", "Name"));
        QVERIFY_THROWS_EXCEPTION(Exception, item.VerkaufPersonalIDArray());
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_VerkaufDSShared)
#include "tst_VerkaufDSShared.moc"
