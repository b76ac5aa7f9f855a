// The till's basket: rows to positions and back, the calculated columns and deleting positions.

#include "app/till/KasseBasket.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

// Checks that positions come through the way from an article list into the basket's tables and
// back unchanged, that the calculated columns follow from the entered ones, and that a deletion
// takes the directly attached rows along. The helpers build positions with fixed ids, so that the
// mainid of one row can name another and a test can tell which rows are left. Each test fills a
// basket of its own, so no rows pass from one test to the next.
std::unique_ptr<TArtikelItem> Artikel(int id, int artnr, double menge, double preis)
{
    auto a = std::make_unique<TArtikelItem>(artnr, menge);
    a->Setid(id);
    a->Setpreis(preis);
    a->Setrabatt(10.0);
    a->preiseinheit = 1;
    a->Bez = QStringLiteral("Artikel %1").arg(artnr);
    // The gross amount leaves the discount of 10 percent out: two pieces at 25 give 50, not 45.
    a->brutto = preis * menge;
    return a;
}

std::unique_ptr<TVerkaufTextItem> Text(int id, const QString &text, std::optional<int> mainid = {})
{
    auto t = std::make_unique<TVerkaufTextItem>(text);
    t->Setid(id);
    // Without a mainid the setter is not called at all, so the text stays attached to nothing.
    if (mainid)
        t->Setmainid(*mainid);
    return t;
}

QStringList Ids(TKasseBasket &basket)
{
    QStringList ids;
    // Walking the table moves its current row to the end, so a test that cares about the current
    // row must not call this in between.
    MemTable &t = basket.vtItems;
    for (t.First(); !t.Eof(); t.Next())
        ids << t.FieldByName(QStringLiteral("id")).AsString();
    return ids;
}

} // namespace

class tst_KasseBasket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRowGoesBackAsItCame();
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row.
    void calculatedColumns_data();
    void calculatedColumns();
    void deletingAnArticleDeletesWhatIsAttachedToIt();
};

void tst_KasseBasket::everyRowGoesBackAsItCame()
{
    TArtikelList list;
    // Lies well above the ids 1 to 4 used here, so finding 40 again shows that the value was
    // carried through and not worked out from the rows.
    list.maxsavedid = 40;
    auto phone = Artikel(1, 100294, 1, 299);
    phone->SerNrRequired = TSerNrPflicht::snpVerkauf;
    // The two serial numbers differ in their flag, so the way back must keep both their order and
    // the flag of each.
    phone->AddSerItem(QStringLiteral("SN1"), true);
    phone->AddSerItem(QStringLiteral("SN2"), false);
    phone->VerkaufPersonal().Append(
            std::make_unique<TKeyValue>(QStringLiteral("17"), QStringLiteral("Anna")));
    phone->Setminpreis(250.0);
    phone->SetLieferKundNr(20001);
    list.Add(std::move(phone));
    auto insurance = Artikel(2, 100907, 1, 79);
    // Points to the id of the phone, not to its place in the list.
    insurance->Setmainid(1);
    insurance->SetVers_Zuordnr(3);
    list.Add(std::move(insurance));
    list.Add(Text(3, QStringLiteral("Hinweis"), 1));
    list.Add(Artikel(4, 100905, 2, 25));

    TKasseBasket basket;
    // The salesperson given here is written to the rows; that is where the 17 in
    // PositionsVerkaufer() below comes from, as no position sets it itself.
    basket.ArtikelList2Dataset(list, {QVariant(17), QStringLiteral("Anna")});
    QCOMPARE(basket.vtItems.RecordCount(), 4);
    QCOMPARE(basket.vtSerials.RecordCount(), 2);
    // Reading the rows back has to visit all four, so a row in the middle is made current first to
    // show that it is current again afterwards.
    basket.vtItems.SetRecNo(3);

    TKasseBasket::TStaff staff;
    std::unique_ptr<TArtikelList> back = basket.Dataset2Artikeln(staff);
    QCOMPARE(basket.vtItems.RecNo(), 3); // the current row stays
    QCOMPARE(back->Count(), 4);
    QCOMPARE(back->maxsavedid, 40);
    QVERIFY(staff.vnr.isNull()); // the till's own salesperson is not changed by the rows

    auto *a = dynamic_cast<TArtikelItem *>((*back)[0]);
    QVERIFY(a);
    QCOMPARE(a->artnr, 100294);
    QCOMPARE(a->id(), QVariant(1));
    QCOMPARE(a->Menge().toDouble(), 1.0);
    QCOMPARE(a->preis().toDouble(), 299.0);
    QCOMPARE(a->Bez, QStringLiteral("Artikel 100294"));
    QCOMPARE(a->minpreis().toDouble(), 250.0);
    QCOMPARE(a->LieferKundNr(), QVariant(20001));
    QCOMPARE(a->sernrlist.size(), size_t(2));
    QCOMPARE(a->sernrlist[0].Key, QStringLiteral("SN1"));
    QVERIFY(a->sernrlist[0].Value && !a->sernrlist[1].Value);
    QCOMPARE(a->VerkaufPersonal().Count(), 1);
    QVERIFY(a->mainid().isNull());
    QCOMPARE(a->PositionsVerkaufer(), QVariant(17)); // each position carries its row's

    auto *ins = dynamic_cast<TArtikelItem *>((*back)[1]);
    QCOMPARE(ins->mainid(), QVariant(1));
    QCOMPARE(ins->Vers_Zuordnr(), QVariant(3));
    QCOMPARE(ins->sernrlist.size(), size_t(0));

    auto *text = (*back)[2];
    // The row of a text must come back as a plain text item; an article made from it would have no
    // valid article number.
    QVERIFY(!dynamic_cast<TArtikelItem *>(text));
    QCOMPARE(text->text, QStringLiteral("Hinweis"));
    QCOMPARE(text->mainid(), QVariant(1));

    auto *plain = dynamic_cast<TArtikelItem *>((*back)[3]);
    QCOMPARE(plain->Menge().toDouble(), 2.0);
    // Kept only when set: a position without minimum price or delivery customer stays without.
    QVERIFY(plain->minpreis().isNull());
    QVERIFY(plain->LieferKundNr().isNull());
    QVERIFY(plain->Vers_Zuordnr().isNull());
}

void tst_KasseBasket::calculatedColumns_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QVariant>("einheit");
    QTest::addColumn<QString>("textorbez");
    QTest::addColumn<QVariant>("preissum");
    QTest::addColumn<QVariant>("rabattw");
    // menge 2, preis 20, rabatt 25 %.
    QTest::newRow("article") << 100905 << "" << QVariant(1.0) << "Altgerät" << QVariant(30.0)
                             << QVariant(5.0);
    // The price unit divides the sum but not the discount: (20 - 5) * 2 / 10 is 3, while rabattw
    // stays at 25 percent of 20, which is 5.
    QTest::newRow("price unit 10")
            << 100905 << "" << QVariant(10.0) << "Altgerät" << QVariant(3.0) << QVariant(5.0);
    // A null unit leaves both columns null, although the discount could be worked out without it.
    QTest::newRow("no price unit")
            << 100905 << "" << QVariant() << "Altgerät" << QVariant() << QVariant();
    // A unit of 0 cannot divide, so the sum is null; the discount does not need the unit and stays
    // 5.
    QTest::newRow("price unit 0") << 100905 << "" << QVariant(0.0) << "Altgerät" << QVariant()
                                  << QVariant(5.0);
    // The article number -1 marks a text row: it shows desc instead of artbez and has no amounts,
    // even though the test fills menge and preis here too.
    QTest::newRow("text") << -1 << "Hinweis" << QVariant() << "Hinweis" << QVariant() << QVariant();
    QTest::newRow("empty text") << -1 << "" << QVariant() << "nic!" << QVariant() << QVariant();
}

void tst_KasseBasket::calculatedColumns()
{
    QFETCH(int, artnr);
    QFETCH(QString, desc);
    QFETCH(QVariant, einheit);
    QFETCH(QString, textorbez);
    QFETCH(QVariant, preissum);
    QFETCH(QVariant, rabattw);
    TKasseBasket basket;
    MemTable &t = basket.vtItems;
    t.Append();
    t.FieldByName(QStringLiteral("id")).SetAsInteger(1);
    t.FieldByName(QStringLiteral("artnr")).SetAsInteger(artnr);
    t.FieldByName(QStringLiteral("artbez")).SetAsString(QStringLiteral("Altgerät"));
    t.FieldByName(QStringLiteral("desc")).SetAsString(desc);
    t.FieldByName(QStringLiteral("menge")).SetAsFloat(2);
    t.FieldByName(QStringLiteral("preis")).SetAsFloat(20);
    t.FieldByName(QStringLiteral("rabatt")).SetAsFloat(25);
    t.FieldByName(QStringLiteral("einheit")).SetAsVariant(einheit);
    t.Post();
    QCOMPARE(t.FieldByName(QStringLiteral("textorbez")).AsString(), textorbez);
    const QVariant sum = t.FieldByName(QStringLiteral("preissum")).AsVariant();
    QCOMPARE(sum.isNull(), preissum.isNull());
    if (!preissum.isNull())
        QCOMPARE(sum.toDouble(), preissum.toDouble());
    const QVariant w = t.FieldByName(QStringLiteral("rabattw")).AsVariant();
    QCOMPARE(w.isNull(), rabattw.isNull());
    if (!rabattw.isNull())
        QCOMPARE(w.toDouble(), rabattw.toDouble());
}

void tst_KasseBasket::deletingAnArticleDeletesWhatIsAttachedToIt()
{
    TArtikelList list;
    auto phone = Artikel(1, 100294, 1, 299);
    phone->SerNrRequired = TSerNrPflicht::snpVerkauf;
    phone->AddSerItem(QStringLiteral("SN1"), true);
    list.Add(std::move(phone));
    // Has no mainid, so nothing ties it to the phone although it comes right after it; a deletion
    // goes by mainid and not by neighbourhood.
    list.Add(Text(2, QStringLiteral("Garantieverlängerung vom Kunden nicht gewünscht!")));
    auto insurance = Artikel(3, 100907, 1, 79);
    insurance->Setmainid(1);
    list.Add(std::move(insurance));
    list.Add(Text(4, QStringLiteral("zur Versicherung"), 3)); // attached to the insurance
    list.Add(Artikel(5, 100905, 1, 25));

    TKasseBasket basket;
    basket.ArtikelList2Dataset(list, {});
    // Row 3 names id 1 as its mainid and goes too. Row 4 names id 3, and that second step is not
    // followed.
    basket.DeleteRecord(1);
    // The insurance goes with the phone; the decline text and the row attached to the
    // insurance (two levels down) stay.
    QCOMPARE(Ids(basket), (QStringList{"2", "4", "5"}));
    // The serial number lives in a table of its own and has to be removed along with its article.
    QCOMPARE(basket.vtSerials.RecordCount(), 0);
    QCOMPARE(basket.MaxVTItemID(), 5);
    // The result is the id of the row: the article is the third row left, but the answer is 5.
    QVERIFY(basket.IndexByArtnr(100905) == std::optional<int>(5));
    QVERIFY(!basket.IndexByArtnr(100294));
    basket.DeleteRecord(99); // no such row: nothing happens
    QCOMPARE(basket.vtItems.RecordCount(), 3);
}

VELKORA_TEST_MAIN(tst_KasseBasket)
#include "tst_KasseBasket.moc"
