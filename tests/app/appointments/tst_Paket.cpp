/*
 * Checks how a delivery package reads and writes shipping settings that live in its positions.
 * Reading takes the first position added, while writing reaches every position and the package's
 * own delivery articles. Positions are owned by the test and passed as raw pointers, so they are
 * created before the package and outlive it; delivery articles are moved in and belong to the
 * package. Staff follow a narrower rule: they are copied into the positions but not into the
 * delivery articles.
 */
#include "app/appointments/Paket.h"
#include "support/TestMain.h"

#include <QTest>

// A delivery package keeps nothing of its own: these tests read and write the positions.

namespace {

// Builds a position as the package sees it: the id is what RemoveItem and ContainsItem look for,
// and lieferartikel marks the position itself as a delivery article.
std::unique_ptr<TArtikelItem> Position(int id, int artnr, TVerkaufLieferArt art,
                                       bool lieferartikel = false)
{
    auto p = std::make_unique<TArtikelItem>(artnr, 1);
    p->Setid(id);
    p->SetLieferArtTyp(art);
    p->fIsLiefeArtikel = lieferartikel;
    return p;
}

// Flattens a position's staff into "key=value" strings in list order, so that one comparison
// covers count, order and content.
QStringList Staff(const TArtikelItem &item)
{
    QStringList out;
    // The accessor is not callable on a const item; the cast only serves reading.
    const TKeyValueList &list = const_cast<TArtikelItem &>(item).VerkaufPersonal();
    for (int i = 0; i < list.Count(); ++i)
        out << list[i]->Key + QLatin1Char('=') + list[i]->Value;
    return out;
}

} // namespace

class tst_Paket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsReadTheFirstAndWriteEverywhere();
    void emptyPackageReadsEmpty();
    void staffIsCopiedIntoEachPositionOnly();
    void lieferArtikelFirstOccurrenceWins();
    void hasAuslieferung_data();
    void hasAuslieferung();
};

void tst_Paket::settingsReadTheFirstAndWriteEverywhere()
{
    // The ids run against the order of adding, 7 before 3, and the shipping types differ. A
    // package ordered by id would read 1 below instead of 3.
    auto a = Position(7, 100001, TVerkaufLieferArt::vlaAuslieferung);
    auto b = Position(3, 100002, TVerkaufLieferArt::vlaAuslieferung);
    a->SetVersandTyp(3);
    b->SetVersandTyp(1);
    TPaket p(0);
    p.AddItem(a.get());
    p.AddItem(b.get());
    p.AddItem(a.get()); // a position is in a package once
    QCOMPARE(p.ItemCount(), 2);
    // The first added is read, whatever its id.
    QCOMPARE(p.VersandTyp().toInt(), 3);
    TArtikelItem *first = nullptr;
    QVERIFY(p.TryGetFirstItem(first));
    QCOMPARE(first, a.get());

    // Set before the writes, so that they have to reach the delivery article as well as both
    // positions.
    p.SetLieferArtikel(Position(0, 100901, TVerkaufLieferArt::vlaAuslieferung, true));
    p.SetVersandTyp(4);
    p.SetTerminTyp(TVerkaufVersandTyp::vvtTermincontainer);
    p.SetZeitRaumNR(5);
    p.SetLieferKommentar(QStringLiteral("Hof"));
    // Delivery articles are found by article number; the package keeps ownership, so the plain
    // pointer is good as long as the article is not removed.
    const TArtikelItem *fee = p.LieferArtItems().at(100901).get();
    for (const TArtikelItem *item :
         std::initializer_list<const TArtikelItem *>{a.get(), b.get(), fee}) {
        QCOMPARE(item->VersandTyp().toInt(), 4);
        QCOMPARE(item->TerminTyp, int(TVerkaufVersandTyp::vvtTermincontainer));
        QCOMPARE(item->TermincontainerZeitraumNr().toInt(), 5);
        QCOMPARE(item->LieferKommentar, QStringLiteral("Hof"));
    }
    // Removes by id, not by index: 7 is the first position, and the one with id 3 remains.
    p.RemoveItem(7);
    QCOMPARE(p.ItemCount(), 1);
    QVERIFY(!p.ContainsItem(7));
}

void tst_Paket::emptyPackageReadsEmpty()
{
    TPaket p(2);
    // Starts as a non-null dummy that is never dereferenced, so the null seen afterwards proves
    // that the failing call sets its output.
    TArtikelItem *first = reinterpret_cast<TArtikelItem *>(1);
    QVERIFY(!p.TryGetFirstItem(first));
    QCOMPARE(first, nullptr);
    QVERIFY(p.VersandTyp().isNull());
    QVERIFY(p.LieferVon().isNull());
    QVERIFY(p.Dauer().isNull());
    QCOMPARE(p.TerminTyp(), TVerkaufVersandTyp::vvtKeinTermin);
    QCOMPARE(p.GetPersonal(), nullptr);
    // With no position the value has nowhere to go, so the write is dropped without an error and
    // reading still gives null.
    p.SetVersandTyp(3); // nothing to write into
    QVERIFY(p.VersandTyp().isNull());
    QCOMPARE(p.PacketIndex, 2);
}

void tst_Paket::staffIsCopiedIntoEachPositionOnly()
{
    auto a = Position(1, 100001, TVerkaufLieferArt::vlaAuslieferung);
    auto b = Position(2, 100002, TVerkaufLieferArt::vlaAuslieferung);
    a->VerkaufPersonal().Append(
            std::make_unique<TKeyValue>(QStringLiteral("9"), QStringLiteral("Alt")));
    TPaket p(0);
    p.AddItem(a.get());
    p.AddItem(b.get());
    p.SetLieferArtikel(Position(0, 100901, TVerkaufLieferArt::vlaAuslieferung, true));

    // The package's own staff given back to it: copied before any list is emptied.
    const TKeyValueList *own = p.GetPersonal();
    QVERIFY(own);
    // The pointer handed in belongs to the first position's own list. If the lists were emptied
    // before copying, it would dangle, and "9=Alt" would be lost.
    p.SetPersonal({(*own)[0]});
    QCOMPARE(Staff(*a), QStringList{QStringLiteral("9=Alt")});

    TKeyValue x(QStringLiteral("2"), QStringLiteral("Tom"));
    TKeyValue y(QStringLiteral("6"), QStringLiteral("Ute"));
    p.SetPersonal({&x, &y});
    const QStringList both{QStringLiteral("2=Tom"), QStringLiteral("6=Ute")};
    QCOMPARE(Staff(*a), both);
    QCOMPARE(Staff(*b), both);
    // Equal content is not enough: each position needs its own objects, separate from the other
    // position's and from the caller's x, which lives on the stack.
    QVERIFY(a->VerkaufPersonal()[0] != b->VerkaufPersonal()[0]);
    QVERIFY(a->VerkaufPersonal()[0] != &x);
    // Reads the field directly, because the accessor returns a reference and could not show that
    // the list is missing.
    QCOMPARE(p.LieferArtItems().at(100901)->fVerkaufPersonal, nullptr);
}

// The same article number occurs twice, once as a stored position and once as the package's own
// delivery article, told apart by their texts.
void tst_Paket::lieferArtikelFirstOccurrenceWins()
{
    auto goods = Position(1, 100001, TVerkaufLieferArt::vlaAuslieferung);
    auto storedFee = Position(2, 100901, TVerkaufLieferArt::vlaAuslieferung, true);
    storedFee->text = QStringLiteral("gespeichert");
    TPaket p(0);
    p.AddItem(goods.get());
    p.AddItem(storedFee.get());
    auto chosen = Position(0, 100901, TVerkaufLieferArt::vlaAuslieferung, true);
    chosen->text = QStringLiteral("gewählt");
    p.SetLieferArtikel(std::move(chosen));
    p.SetLieferArtikel(Position(0, 100903, TVerkaufLieferArt::vlaAuslieferung, true));

    const std::vector<TArtikelItem *> list = p.CreateLieferArtikelsArray();
    // Of three delivery articles two remain: the stored 100901 comes first and hides the chosen
    // one, then follows 100903.
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list[0]->text, QStringLiteral("gespeichert"));
    QCOMPARE(list[1]->artnr, 100903);

    int seen = 0;
    p.DoWithAllArtikel([&seen](TArtikelItem &) { ++seen; });
    // This walk does not merge duplicates: two positions plus two delivery articles of the package
    // give four calls.
    QCOMPARE(seen, 4);
    p.RemoveLieferArtikel(100901);
    p.RemoveLieferArtikel(100903);
    // Removal touches only the package's own delivery articles, so the stored position with number
    // 100901 is still listed.
    QCOMPARE(p.CreateLieferArtikelsArray().size(), size_t(1));
}

// Only an empty package or one with nothing but pickups does not deliver; a single position of
// another kind, or a delivery article, is enough to change that.
void tst_Paket::hasAuslieferung_data()
{
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<bool>("lieferartikel");
    QTest::addColumn<bool>("delivers");
    const int abholung = int(TVerkaufLieferArt::vlaAbholung);
    QTest::newRow("pickups alone") << QList<int>{abholung, abholung} << false << false;
    QTest::newRow("pickup and delivery")
            << QList<int>{abholung, int(TVerkaufLieferArt::vlaAuslieferung)} << false << true;
    QTest::newRow("collected back")
            << QList<int>{int(TVerkaufLieferArt::vlaRueckholung)} << false << true;
    QTest::newRow("drop shipment")
            << QList<int>{int(TVerkaufLieferArt::vlaStreckenlieferung)} << false << true;
    QTest::newRow("pickup with a delivery article") << QList<int>{abholung} << true << true;
    QTest::newRow("empty") << QList<int>{} << false << false;
}

void tst_Paket::hasAuslieferung()
{
    QFETCH(QList<int>, kinds);
    QFETCH(bool, lieferartikel);
    QFETCH(bool, delivers);
    // Declared before the package, so the positions outlive it. They are held by pointer, so their
    // addresses stay the same when the vector grows.
    std::vector<std::unique_ptr<TArtikelItem>> positions;
    TPaket p(0);
    for (int i = 0; i < kinds.size(); ++i) {
        positions.push_back(Position(i + 1, 100001 + i, TVerkaufLieferArt(kinds[i])));
        p.AddItem(positions.back().get());
    }
    if (lieferartikel)
        p.SetLieferArtikel(Position(0, 100901, TVerkaufLieferArt::vlaAuslieferung, true));
    QCOMPARE(p.HasAuslieferung(), delivers);
}

VELKORA_TEST_GUILESS_MAIN(tst_Paket)
#include "tst_Paket.moc"
