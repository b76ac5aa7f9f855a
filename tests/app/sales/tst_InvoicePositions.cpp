// The editor's position table: the way to and from the server's contract list, the line total
// and the deletion of a position with everything that depends on it.

#include "app/sales/InvoicePositions.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

std::unique_ptr<TArtikelItem> Artikel(int id, int artnr, std::optional<int> mainid = {})
{
    auto item = std::make_unique<TArtikelItem>(artnr, 1.0);
    item->Setid(id);
    if (mainid)
        item->Setmainid(*mainid);
    item->preiseinheit = 1;
    return item;
}

std::unique_ptr<TVerkaufTextItem> Text(int id, const QString &text, std::optional<int> mainid = {})
{
    auto item = std::make_unique<TVerkaufTextItem>(text);
    item->Setid(id);
    if (mainid)
        item->Setmainid(*mainid);
    return item;
}

QList<int> Ids(const TInvoicePositions &table)
{
    QList<int> ids;
    for (int i = 0; i < table.Count(); ++i)
        ids << table.Row(i).Id();
    return ids;
}

const TInvoicePositions::TSessionStaff kStaff{7, QStringLiteral("Anna Verkauf")};

} // namespace

class tst_InvoicePositions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip()
    {
        TArtikelList list;
        list.maxsavedid = 9;
        auto first = Artikel(1, 4);
        first->VerkaufPersonal().Append(
                std::make_unique<TKeyValue>(QStringLiteral("12"), QStringLiteral("Bernd")));
        list.Add(std::move(first));
        list.Add(Text(2, QStringLiteral("Aufbau am Dienstag"), 1));
        auto own = Artikel(3, 4);
        own->VerkaufPersonal().Append(
                std::make_unique<TKeyValue>(QStringLiteral("12"), QStringLiteral("Bernd")));
        own->SetPositionsVerkaufer(5);
        own->fPosVerkauferName = QStringLiteral("Carla");
        list.Add(std::move(own));

        TInvoicePositions table;
        table.ArtikelList2Dataset(list, kStaff);
        QCOMPARE(table.Count(), 3);
        QCOMPARE(table.MaxVTItemID(), 3);
        QCOMPARE(table.IndexByArtnr(4), std::optional<int>(1));
        QCOMPARE(table.IndexByArtnr(99), std::nullopt);
        // A position without salesperson gets the session's; one with its own keeps it.
        QCOMPARE(table.Row(0).Artikel()->PositionsVerkaufer(), QVariant(7));
        QCOMPARE(table.Row(0).Artikel()->fPosVerkauferName, QStringLiteral("Anna Verkauf"));
        QCOMPARE(table.Row(2).Artikel()->PositionsVerkaufer(), QVariant(5));

        // A salesperson added at one position of the article is added at both.
        table.SetSalespeople(4, {{12, QStringLiteral("Bernd")}, {13, QStringLiteral("Dora")}});
        const auto back = table.Dataset2Artikeln(42);
        QCOMPARE(back->maxsavedid, 9);
        QCOMPARE(back->Count(), 3);
        // The text line comes back as a text line with its text and its main position.
        const auto *text = dynamic_cast<const TVerkaufTextItem *>((*back)[1]);
        QVERIFY(text);
        QCOMPARE(text->text, QStringLiteral("Aufbau am Dienstag"));
        QCOMPARE(text->mainid(), QVariant(1));
        QCOMPARE(table.Row(1).ArtNr(), -1);
        // The further salespeople belong to the article: both positions of article 4 carry them.
        for (int i : {0, 2}) {
            auto *a = dynamic_cast<TArtikelItem *>((*back)[i]);
            QCOMPARE(a->VerkaufPersonal().Count(), 2);
            QCOMPARE(a->VerkaufPersonal()[1]->Key, QStringLiteral("13"));
            QCOMPARE(a->Projekt(), QVariant(42));
        }
    }

    void emptyTable()
    {
        TInvoicePositions table;
        table.ArtikelList2Dataset(TArtikelList(), kStaff);
        QCOMPARE(table.MaxVTItemID(), 0);
        QCOMPARE(table.Dataset2Artikeln(std::nullopt)->Count(), 0);
        QCOMPARE(table.DeleteRecord(0), 0);
    }

    void lineTotal_data()
    {
        QTest::addColumn<double>("preis");
        QTest::addColumn<double>("rabatt");
        QTest::addColumn<double>("menge");
        QTest::addColumn<double>("einheit");
        QTest::addColumn<QVariant>("total");
        QTest::newRow("discounted") << 10.0 << 15.0 << 3.0 << 1.0 << QVariant(25.5);
        QTest::newRow("per hundred") << 50.0 << 0.0 << 200.0 << 100.0 << QVariant(100.0);
        // Rounded to the cent half to even before the quantity: 0.125 gives 0.12.
        QTest::newRow("half to even") << 0.25 << 50.0 << 2.0 << 1.0 << QVariant(0.24);
        QTest::newRow("unit 0 has no total") << 10.0 << 0.0 << 1.0 << 0.0 << QVariant();
    }
    void lineTotal()
    {
        QFETCH(double, preis);
        QFETCH(double, rabatt);
        QFETCH(double, menge);
        QFETCH(double, einheit);
        QFETCH(QVariant, total);
        TArtikelItem item(4, menge);
        item.Setpreis(preis);
        item.Setrabatt(rabatt);
        item.preiseinheit = einheit;
        const std::optional<double> sum = TInvoicePositions::LineTotal(item);
        QCOMPARE(sum ? QVariant(*sum) : QVariant(), total);
    }

    void deleteTakesEveryDependent()
    {
        // An insurance (3) with its text line (4) moved above its main position (1), which has
        // a text line of its own (2); position 5 stands alone.
        TArtikelList list;
        list.Add(Text(4, QStringLiteral("Versicherungsbedingungen"), 3));
        list.Add(Artikel(3, 900001, 1));
        list.Add(Artikel(1, 4));
        list.Add(Text(2, QStringLiteral("Lieferung frei Haus"), 1));
        list.Add(Artikel(5, 11));
        TInvoicePositions table;
        table.ArtikelList2Dataset(list, kStaff);
        QCOMPARE(table.DeleteRecord(2), 4);
        QCOMPARE(Ids(table), QList<int>({5}));
    }

    void reorderFollowsTheList()
    {
        TArtikelList list;
        for (int id : {1, 2, 3})
            list.Add(Artikel(id, 10 + id));
        TInvoicePositions table;
        table.ArtikelList2Dataset(list, kStaff);
        table.ChangeItemsPositions({1, 0, 2});
        QCOMPARE(Ids(table), QList<int>({2, 1, 3}));
        // A list that does not name every row once changes nothing.
        table.ChangeItemsPositions({0, 0, 1});
        QCOMPARE(Ids(table), QList<int>({2, 1, 3}));
    }
};

VELKORA_TEST_MAIN(tst_InvoicePositions)
#include "tst_InvoicePositions.moc"
