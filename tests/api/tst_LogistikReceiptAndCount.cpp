/*
 * Drives the logistics proxy through whole warehouse jobs and compares its answers with the rows
 * in the server's database. A Worker supplies the proxy as lg, while ServerDb reads the same
 * server directly, so a booking is checked apart from what the proxy reports. Within a flow the
 * steps build on one another: receipt numbers, positions, count lists and vehicle loads made by
 * one call are the input of later ones, so calls cannot be reordered freely. init() and cleanup()
 * frame the flows through fserver and fopening.
 */
#include "LogistikWorker.h"
#include "datasnap/ContractGenericList.h"
#include "platform/MemTable.h"
#include "shared/LogistikDSSHared.h"
#include "support/TestMain.h"

// The logistics proxy against the reference server's warehouse for goods receipt, stock-taking
// counts, block storage, loading lists and the information screen. Each flow runs on a fresh
// warehouse and ends with the stock balance: every article's stock is its opening stock changed
// only by journaled bookings into or out of the warehouse.
class tst_LogistikReceiptAndCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order declared here, with init() before and cleanup()
    // after every test function and every data row. A slot ending in _data supplies the rows for
    // its namesake and is not a test itself.
    void init();
    void cleanup();

    void goodsReceiptFromElectronicNoteEndsOnAShelf();
    void countWithPalletsCorrectsStockAfterSecondCount();
    void countWithoutPalletsAddsASerialNumber();
    void imeiCheck_data();
    void imeiCheck();
    void blockStorageLoadingListAndInformation();

private:
    // Survives from row to row of a data-driven test and is dropped after a test without rows, see
    // cleanup().
    std::unique_ptr<TRefServer> fserver;
    // Opening stock by article number, read in init() before the test books anything and handed to
    // the balance check in cleanup().
    QMap<int, double> fopening;
};

namespace {

// Builds the table of serial numbers that SaveWareneingangsSerial() takes, from tuples of receipt
// number, serial number and position number. AppendRecord() fills by position, so the values must
// stay in the order of the AddField() calls; lsnr is left empty and valid is true in every row.
std::unique_ptr<MemTable> SerialTable(const QList<std::tuple<int, QString, int>> &rows)
{
    auto t = std::make_unique<MemTable>();
    t->AddField("WareneingangsNr", FieldType::Integer);
    t->AddField("SerNr", FieldType::String, 50);
    t->AddField("lsnr", FieldType::String, 20);
    t->AddField("Nr", FieldType::Integer);
    t->AddField("valid", FieldType::Boolean);
    t->Open();
    for (const auto &[wenr, sernr, nr] : rows)
        t->AppendRecord({wenr, sernr, QString(), nr, true});
    return t;
}

// The counted-article table of the stock-taking screen.
std::unique_ptr<MemTable> Counted(const QList<std::tuple<int, int, QString>> &rows)
{
    // The tuples give article, quantity and serial number, but the row starts with sernrreq and
    // menge, so the order changes on the way in. sernrreq is derived: {200050, 0, "SN200050-1"}
    // yields true with quantity 0, {10, 2, ""} yields false with quantity 2. The descriptive
    // columns stay empty.
    auto t = std::make_unique<MemTable>();
    t->AddField("sernrreq", FieldType::Boolean);
    t->AddField("menge", FieldType::Integer);
    t->AddField("artnr", FieldType::Integer);
    t->AddField("fabrikat", FieldType::String, 40);
    t->AddField("group", FieldType::String, 40);
    t->AddField("artbez", FieldType::String, 80);
    t->AddField("ean", FieldType::String, 20);
    t->AddField("sernr", FieldType::String, 50);
    t->AddField("farbe", FieldType::String, 20);
    t->Open();
    for (const auto &[artnr, menge, sernr] : rows)
        t->AppendRecord({!sernr.isEmpty(), menge, artnr, "", "", "", "", sernr, ""});
    return t;
}

// Collects one column from first to last row, so comparing the result checks the row order as well
// as the values. The table's cursor is left at the end; a caller that reads fields afterwards must
// position it again.
QStringList FieldTexts(MemTable &t, const char *field)
{
    QStringList out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(field).AsString();
    return out;
}

} // namespace

void tst_LogistikReceiptAndCount::init()
{
    // The server is still there when the previous run was a data row, and is then used again.
    if (!fserver)
        fserver = std::make_unique<TRefServer>();
    // The totals must be read before the test's first booking, and anew for every data row,
    // because the balance is measured from this state.
    fopening = ServerDb(*fserver).Totals();
}

// Checks the balance first, while the server still exists, and then decides whether to drop it. A
// current data tag means a data row has just run, so the server is kept and a start per row is
// saved; after a test without rows the next init() starts a new one.
void tst_LogistikReceiptAndCount::cleanup()
{
    VerifyStockBalance(ServerDb(*fserver), fopening);
    if (!QTest::currentDataTag())
        fserver.reset();
}

void tst_LogistikReceiptAndCount::goodsReceiptFromElectronicNoteEndsOnAShelf()
{
    Worker w(*fserver, "SCAN-02");
    QVERIFY(w.lg->WareneingangPaletteEnabled());
    QVERIFY(w.lg->StandardWEPlatzExists());
    // The flag was read as true one step earlier, so the second read shows that the answer follows
    // the stored setting and is not remembered from the first call.
    ChangeServerSetting(*fserver, "UPDATE lagereinstellungen SET wepalette = 0");
    QVERIFY(!w.lg->WareneingangPaletteEnabled());
    // Stands for "no number" in the optional parameters. Its address is passed, so the callee gets
    // a real object holding null, not a null pointer.
    const TNullableInteger &none = TNullableInteger::NullNullableInt();
    // The receipt number returned here ties together the orders, positions, serial numbers and
    // pallets of the whole flow.
    const int wenr = w.lg->CreateWareneingang("LS-4711", 46310, 1, 1, 70001, &none);
    // The electronic note of that number and supplier came with the receipt.
    auto notes = w.lg->Lieferscheine(wenr);
    QCOMPARE(notes->RecordCount(), 1);
    QCOMPARE(notes->FieldByName("IlRechnr").AsInteger(), 7001);
    QVERIFY(notes->FieldByName("ISEDI").AsBoolean());
    QCOMPARE(w.lg->LieferscheineIMEI(7001)->RecordCount(), 2);
    auto orders = w.lg->BestellungenOfICLiefer(70001, 1, "LS-4711");
    QCOMPARE(FieldTexts(*orders, "rechnr"), QStringList({"9101", "9102"}));
    // The list lives on the stack and is passed by address, so the call may read it but must not
    // take ownership.
    TGenericList<qint32> rechnrs;
    rechnrs.Add(9101);
    rechnrs.Add(9102);
    w.lg->AddBestellungen(wenr, &rechnrs);
    QCOMPARE(w.lg->Bestellungen(wenr)->RecordCount(), 2);
    // Another branch's receipt and order are out of reach.
    w.Refused([&] { w.lg->Bestellungen(500); }, "gehört nicht zu dieser Filiale");
    TGenericList<qint32> foreign;
    // 9103 is not among the orders 9101 and 9102 offered for this supplier and branch above, and
    // adding it to the receipt is refused by the server, not merely left out of the choice.
    foreign.Add(9103);
    w.Refused([&] { w.lg->AddBestellungen(wenr, &foreign); }, "keine offene Bestellung");

    // The supplier's own EAN wins over the article's.
    int artnr = 0;
    // The same EAN gives 200003 for supplier 70001 and 200002 for supplier 70000, so the supplier
    // number is part of the lookup. An unknown EAN is reported by the return value and raises no
    // error.
    QVERIFY(w.lg->TryGetArtikelByEAN("4000000115838", 70001, artnr));
    QCOMPARE(artnr, 200003);
    QVERIFY(w.lg->TryGetArtikelByEAN("4000000115838", 70000, artnr));
    QCOMPARE(artnr, 200002);
    QVERIFY(!w.lg->TryGetArtikelByEAN("999", 70001, artnr));

    // Both open lines of 200001 in this branch become positions; the scanned piece counts once.
    auto lines = w.lg->BestellungenBy(200001, 1, &none);
    QCOMPARE(FieldTexts(*lines, "nr"), QStringList({"91011", "91021"}));
    TGenericList<TBestellungItem> chosen;
    // FieldTexts() above ran the cursor to the end, so First() is needed here; without it the loop
    // would add nothing.
    for (lines->First(); !lines->Eof(); lines->Next())
        chosen.Add({.WareneingangsNr = wenr,
                    .rechnr = lines->FieldByName("rechnr").AsInteger(),
                    .nr = lines->FieldByName("nr").AsInteger(),
                    .liefnr = lines->FieldByName("kontonr").AsInteger(),
                    .lieferant = lines->FieldByName("lieferant").AsString(),
                    .menge = lines->FieldByName("menge").AsFloat(),
                    .lidatum = lines->FieldByName("lidatum").AsFloat()});
    // The return value is the number of positions created. They take the numbers 1 and 2 in this
    // receipt, which the calls below use.
    QCOMPARE(w.lg->AddArtikelsFromBestellungen(wenr, 200001, &chosen), 2);
    // Sets position 1 to 4 pieces and leaves position 2 at 0, so that the differences below have
    // one partly counted and one uncounted position.
    w.lg->UpdateArtikelMenge(wenr, 1, 4);
    auto pos = w.lg->ScanlistArtikels(wenr, 1);
    QCOMPARE(pos->RecordCount(), 2);
    // Joining the names pins the set of columns and their order in one comparison; adding,
    // renaming or moving a column in the answer fails here.
    QCOMPARE(pos->FieldNames().join(' '),
             QStringLiteral("artnr Fabrikat artbez sernrrequired ean sernricon ediicon "
                            "bestellungicon farbe menge lagerbehaelterbarcode LagerMasseBarcode nr "
                            "WareneingangsNr bestellt bestellungenmenge lieferscheinenmenge "
                            "lagerbehaelternr needrescan diffmenge artikel_infozeile_1 "
                            "einkaufrechnr einkaufnr EinkaufposMenge reserviert reserviertic "
                            "verpackung_inhalt lagermassnr CalcBestellt CalcLieferscheinenMenge "
                            "CalcBestellungenMenge CalcBestelltInBe CalcBestellungenMengeInBe "
                            "CalcMengeInBe"));
    // diffmenge is the counted quantity minus the ordered one. Position 1 has 4 counted of 7
    // ordered, 4 - 7 = -3; position 2 below has 0 of 7, so -7. Locate() moves the cursor to the
    // row whose fields are then read.
    QVERIFY(pos->Locate("nr", QVariantList{1}));
    QCOMPARE(pos->FieldByName("bestellt").AsFloat(), 7.0);
    QCOMPARE(pos->FieldByName("diffmenge").AsFloat(), -3.0);
    QCOMPARE(pos->FieldByName("bestellungicon").AsInteger(), 1);
    QCOMPARE(pos->FieldByName("ediicon").AsInteger(), 1);
    QCOMPARE(pos->FieldByName("lieferscheinenmenge").AsFloat(), 7.0);
    QVERIFY(pos->Locate("nr", QVariantList{2}));
    QCOMPARE(pos->FieldByName("menge").AsFloat(), 0.0);
    QCOMPARE(pos->FieldByName("bestellt").AsFloat(), 7.0);
    QCOMPARE(pos->FieldByName("diffmenge").AsFloat(), -7.0);

    // Two serial-numbered positions: a number is taken once per receipt, saving one position's
    // numbers leaves the other's alone, and generating fills only what is missing.
    auto added = w.lg->AddArtikel(wenr, 200100, 3, 1, 70001, 1, &none, &none);
    QCOMPARE(added->FieldByName("sernrrequired").AsInteger(), 2);
    w.lg->AddArtikel(wenr, 200050, 4, 1, 70001, 1, &none, &none);
    w.lg->AddSernr(wenr, 3, "490154203237518");
    w.Refused([&] { w.lg->AddSernr(wenr, 4, "490154203237518"); }, "bereits erfasst");
    // The row for position 3 is there on purpose: the save below is for position 4, so FREMD-1
    // must be ignored. Afterwards the receipt holds SN-A and SN-B from this table and still the
    // number scanned for position 3.
    auto ads = SerialTable({{wenr, "FREMD-1", 3}, {wenr, "SN-A", 4}, {wenr, "SN-B", 4}});
    w.lg->SaveWareneingangsSerial(wenr, 4, ads.get());
    auto serials = w.lg->ArtikelSerNr(wenr);
    QCOMPARE(FieldTexts(*serials, "SerNr"), QStringList({"490154203237518", "SN-A", "SN-B"}));
    // Position 3 now needs 3 numbers and has one, so 2 are generated. With SN-A and SN-B of
    // position 4 that makes 3 + 2 = 5 for the receipt. The set comparison rules out duplicates,
    // and the scanned number must still be among them.
    w.lg->UpdateArtikelMenge(wenr, 3, 3);
    auto generated = w.lg->SerialNrGenerate(wenr, 3, 200100, 1, serials.get());
    QCOMPARE(generated->RecordCount(), 5);
    const QStringList all = FieldTexts(*w.lg->ArtikelSerNr(wenr), "SerNr");
    QCOMPARE(all.size(), 5);
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 5);
    QVERIFY(all.contains("490154203237518"));

    // Position 1 goes on an empty pallet with a measure and is saved at the goods-receipt place.
    auto pallet = w.lg->SearchPalette("BH-2001");
    QCOMPARE(pallet->FieldByName("PaletteIsEmpty").AsInteger(), 1);
    QCOMPARE(w.lg->SearchPalette("BH-1001")->FieldByName("PaletteIsEmpty").AsInteger(), 0);
    w.lg->InsertArtikelBehaelter(200001, wenr, 1, 2001);
    // A known measure barcode answers with one row. An unknown one answers with an empty table and
    // not with an error, so a caller has to look at the record count.
    QCOMPARE(w.lg->UpdateBestandMass("LM-EURO", 2001, &none)->RecordCount(), 1);
    QCOMPARE(w.lg->UpdateBestandMass("LM-UNBEKANNT", 2001, &none)->RecordCount(), 0);
    // The pallet assignments as the caller knows them: container 2001 carries position 1 of
    // article 200001. The same table is asked again after put-away.
    auto assignments = std::make_unique<MemTable>();
    for (const char *f : {"lagerbehaelternr", "wareneingangsnr", "artnr", "nr"})
        assignments->AddField(f, FieldType::Integer);
    assignments->Open();
    assignments->AppendRecord({2001, wenr, 200001, 1});
    int posnr = 0;
    QVERIFY(w.lg->GetFirstEditablePosition(assignments.get(), 200001, posnr));
    QCOMPARE(posnr, 1);
    // Saving is what turns the assignment into stock: from here on the pallet counts as standing
    // in the goods receipt with 4 pieces of position 1.
    w.lg->Save(2001, 200001, wenr, 1, 4);
    QVERIFY(w.lg->IsPaletteInWarenEingang(2001, wenr, 1));
    QCOMPARE(w.lg->BehaelterAufWE(), 4);

    // A saved position deleted while its pallet still waits takes its stock back out.
    w.lg->InsertArtikelBehaelter(200001, wenr, 2, 2002);
    w.lg->Save(2002, 200001, wenr, 2, 3);
    QCOMPARE(ServerDb(*fserver).Value("SELECT sum(menge) FROM lagerbestand WHERE "
                                      "lagerbehaelternr = 2002"),
             QVariant(3.0));
    // The pallet has to be named when a saved position is deleted. Without it the server refuses,
    // and the stock on 2002 is still there for the second, accepted call.
    TNullableInteger pallet2002(2002);
    w.Refused([&] { w.lg->DeleteArtikel(wenr, 2, &none); }, "gehört nicht zu dieser Position");
    w.lg->DeleteArtikel(wenr, 2, &pallet2002);
    // In SQL, sum() over no rows is NULL and not 0, so isNull() shows that the rows are gone; a
    // row left behind with quantity 0 would fail the check.
    QVERIFY(ServerDb(*fserver)
                    .Value("SELECT sum(menge) FROM lagerbestand WHERE lagerbehaelternr = 2002")
                    .isNull());

    // Put-away books that pallet onto a shelf; it can no longer be changed from the receipt.
    auto areas = Ints({1, 3, 4});
    // The vehicle is signed on with its storage areas before Einlagern() is asked for a
    // destination.
    w.lg->LagerfahrzeugeAnmelden(1, areas.get());
    int res = -1;
    bool crossDock = false;
    auto record = w.lg->Einlagern("BH-2001", nullptr, res, crossDock);
    QCOMPARE(record->FieldByName("menge").AsFloat(), 4.0);
    const int target = record->FieldByName("zielplatznr").AsInteger();
    // The server picks the shelf, so the test does not assume one. It reads the check barcode of
    // whichever place was chosen and confirms with that, as a scan at the shelf would.
    const QString check = ServerDb(*fserver)
                                  .Value("SELECT barcodegegenscan FROM lagerplaetze WHERE "
                                         "lagerplatznr = ?",
                                         {target})
                                  .toString();
    QVERIFY(w.lg->ZielPlatzBestaetigen(record->FieldByName("lagerplatzumlagerungnr").AsInteger(),
                                       check, 2001, target));
    QVERIFY(!w.lg->IsPaletteInWarenEingang(2001, wenr, 1));
    // The assignments table is unchanged since the first call, which found position 1. The
    // different answer therefore comes from the server's state: the pallet has left the goods
    // receipt.
    QVERIFY(!w.lg->GetFirstEditablePosition(assignments.get(), 200001, posnr));
    TNullableInteger onPallet(2001);
    w.Refused([&] { w.lg->DeleteArtikel(wenr, 1, &onPallet); }, "bereits eingelagert");
    const ServerDb db(*fserver);
    QCOMPARE(db.Value("SELECT sum(menge) FROM lagerbestand WHERE lagerbehaelternr = 2001"),
             QVariant(4.0));
    // The two saves and the one deletion account for three journal rows; the move onto the shelf
    // adds none of this kind.
    QCOMPARE(db.Value("SELECT count(*) FROM lagerjournal WHERE art = 'wareneingang'"), QVariant(3));
}

// Counts one pallet place twice. A first count that differs from stock changes nothing and leads
// to a second list; when the second count repeats the first one's figure, the difference is
// booked. Closing a list is final, so the order list 1, close, list 2, close has to be kept.
void tst_LogistikReceiptAndCount::countWithPalletsCorrectsStockAfterSecondCount()
{
    Worker w(*fserver, "SCAN-02");
    auto areas = Ints({1, 3, 4});
    w.lg->LagerfahrzeugeAnmelden(1, areas.get());
    bool inZone = false;
    auto places = w.lg->InvLagerplaetze(10, "LP-A01", inZone);
    QCOMPARE(places->RecordCount(), 1);
    QVERIFY(inZone);
    // One barcode for two places; place B-01-01 lies outside the vehicle's areas.
    QCOMPARE(w.lg->InvLagerplaetze(10, "LP-A0X", inZone)->FieldByName("anzahlplaetze").AsInteger(),
             2);
    w.lg->InvLagerplaetze(10, "LP-B01", inZone);
    QVERIFY(!inZone);

    auto counts = w.lg->InvZaehlung(10, 30);
    const int list1 = counts->FieldByName("scanliste1").AsInteger();
    // The second list does not exist until the first is closed with a difference. The same query
    // further down returns its number.
    QVERIFY(counts->FieldByName("scanliste2").IsNull());
    QCOMPARE(w.lg->InvBehaelter("BH-1010")->FieldByName("lagerbehaelternr").AsInteger(), 1010);
    // A container that does not qualify comes back as an empty table, not as an error.
    QCOMPARE(w.lg->InvBehaelter("KP-4001")->RecordCount(), 0);
    // An unknown text is no failure, just no article.
    QCOMPARE(w.lg->ArtBy("UNBEKANNT")->RecordCount(), 0);
    auto article = w.lg->ArtBy("5000000200003");
    QCOMPARE(article->FieldByName("artnr").AsInteger(), 200003);
    QCOMPARE(article->FieldByName("gbbez").AsString(), QStringLiteral("Heimkino-Beamer"));

    // BH-1010 holds 24 of 200001; the first count finds 20, the second count agrees with it.
    auto found = Counted({{200001, 20, QString()}});
    QVERIFY(!w.lg->IsArtikelBestandOK(30, 1010, nullptr, found.get()));
    // One article of the place is missing from the list because nothing has been saved to it yet;
    // after the save below the same query is empty.
    auto missing = w.lg->MissingLPArtikelinScanliste(30, list1);
    QCOMPARE(missing->RecordCount(), 1);
    // The last argument closes the list. That is why the next save and the clearing of list 1 are
    // both refused, even though the save passes false.
    w.lg->FixMengeAndSave(10, 30, 1010, 1, nullptr, list1, found.get(), true);
    w.Refused([&] { w.lg->FixMengeAndSave(10, 30, 1010, 1, nullptr, list1, found.get(), false); },
              "bereits abgeschlossen");
    w.Refused([&] { w.lg->ClearScanlisten(list1); }, "bereits abgeschlossen");
    QCOMPARE(w.lg->MissingLPArtikelinScanliste(30, list1)->RecordCount(), 0);
    const ServerDb db(*fserver);
    // Stock still reads 24 although 20 were counted: a single differing count is not enough to
    // book a correction.
    QCOMPARE(db.Value("SELECT menge FROM lagerbestand WHERE lagerbehaelternr = 1010"),
             QVariant(24.0));

    counts = w.lg->InvZaehlung(10, 30);
    QVERIFY(!counts->FieldByName("scanliste1geschlossen").IsNull());
    const int list2 = counts->FieldByName("scanliste2").AsInteger();
    QVERIFY(list2 > 0);
    QVERIFY(counts->FieldByName("scanliste3").IsNull());
    // A pallet of another place, and the list of another place, are refused.
    w.Refused([&] { w.lg->FixMengeAndSave(10, 30, 1011, 2, nullptr, list2, found.get(), false); },
              "steht nicht auf diesem Lagerplatz");
    w.Refused([&] { w.lg->FixMengeAndSave(10, 31, 1011, 2, nullptr, list2, found.get(), false); },
              "gehört nicht zu dieser Zählung");
    // Both counts say 20, so stock goes from 24 to 20. The journal carries the 4 missing pieces
    // out of container 1010 with neither a target container nor a target place, and no third list
    // is opened.
    w.lg->FixMengeAndSave(10, 30, 1010, 2, nullptr, list2, found.get(), true);
    QCOMPARE(db.Value("SELECT menge FROM lagerbestand WHERE lagerbehaelternr = 1010"),
             QVariant(20.0));
    QCOMPARE(db.Value("SELECT sum(menge) FROM lagerjournal WHERE art = 'inventur' AND "
                      "von_behaelter = 1010 AND nach_behaelter IS NULL AND nach_platz IS NULL"),
             QVariant(4.0));
    QVERIFY(w.lg->InvZaehlung(10, 30)->FieldByName("scanliste3").IsNull());
}

// Here articles are counted straight on the place. One list can be saved in several steps, and
// stays open until a step passes true after the counted table.
void tst_LogistikReceiptAndCount::countWithoutPalletsAddsASerialNumber()
{
    // The setting is changed before the worker is created, so the whole flow runs without pallets.
    ChangeServerSetting(*fserver, "UPDATE lagereinstellungen SET ohnepalette = 1");
    Worker w(*fserver, "SCAN-02");
    QVERIFY(w.lg->IsLogistikWithoutPalette());
    // Block 2 holds 2 of article 10 and two serial numbers of 200050, and one of 200009.
    const int list1 = w.lg->InvZaehlung(11, 21)->FieldByName("scanliste1").AsInteger();
    // Rows with a serial number carry quantity 0: the number itself stands for the piece. The
    // checks below accept this as equal to stock.
    auto counted = Counted({{10, 2, QString()},
                            {200050, 0, "SN200050-1"},
                            {200050, 0, "SN200050-2"},
                            {200009, 1, QString()}});
    // With nullptr the table is compared for the whole place; with an article number the
    // comparison concerns that article.
    QVERIFY(w.lg->IsArtikelBestandOK_ohnepalette(21, nullptr, counted.get()));
    TNullableInteger serialArticle(200050);
    QVERIFY(w.lg->IsArtikelBestandOK_ohnepalette(21, &serialArticle, counted.get()));
    auto missing = w.lg->MissingLPArtikelinScanliste(21, list1);
    // Three rows for four counted ones: the list is by article, and the two serial numbers belong
    // to the same article.
    QCOMPARE(missing->RecordCount(), 3);
    w.lg->FixMengeAndSave_ohnepalette(11, 21, 1, nullptr, list1, counted.get(), false, "", false);
    QCOMPARE(w.lg->ArtikelInScanlisteBestand(10, list1), 2.0);
    QCOMPARE(w.lg->MissingLPArtikelinScanliste(21, list1)->RecordCount(), 0);
    // A third serial number turns up: the count differs, and the second count confirms it.
    auto serialsOnly = Counted({{200050, 0, "SN200050-1"}, {200050, 0, "SN200050-2"}});
    QCOMPARE(w.lg->ArtBySerialNr(200050, "SN200050-3")->FieldByName("sercnt").AsInteger(), 0);
    w.lg->FixMengeAndSave_ohnepalette(11, 21, 1, &serialArticle, list1, serialsOnly.get(), true,
                                      "SN200050-3", true);
    const int list2 = w.lg->InvZaehlung(11, 21)->FieldByName("scanliste2").AsInteger();
    // The second count repeats both steps of the first: everything with the list left open, then
    // the serial article with the extra number and the list closed. Agreement of the two counts
    // books the new piece, giving one stock row per serial number, and leaves article 10 at 2.
    w.lg->FixMengeAndSave_ohnepalette(11, 21, 2, nullptr, list2, counted.get(), false, "", false);
    w.lg->FixMengeAndSave_ohnepalette(11, 21, 2, &serialArticle, list2, serialsOnly.get(), true,
                                      "SN200050-3", true);
    const ServerDb db(*fserver);
    QCOMPARE(db.Value("SELECT count(*) FROM lagerbestand WHERE lagerplatznr = 21 AND artnr = "
                      "200050"),
             QVariant(3));
    QCOMPARE(db.Value("SELECT menge FROM lagerbestand WHERE lagerplatznr = 21 AND artnr = 10"),
             QVariant(2.0));

    // The counted table is read by its column names only: a missing one is named.
    auto bad = std::make_unique<MemTable>();
    bad->AddField("artnr", FieldType::Integer);
    bad->Open();
    // A missing column must come back as status 400 with the column's name, so that a faulty table
    // can be told from a failed count.
    try {
        w.lg->IsArtikelBestandOK_ohnepalette(21, nullptr, bad.get());
        QFAIL("a table without quantities was taken");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 400);
        QVERIFY2(e.ErrorText().contains("\"menge\""), qPrintable(e.ErrorText()));
    }
}

void tst_LogistikReceiptAndCount::imeiCheck_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("artnr");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid") << "490154203237518" << 200100 << true;
    // The last digit is a Luhn check digit. For 49015420323751 the digits in even places are
    // doubled and reduced to 9, 2, 8, 0, 4, 5 and 2, sum 30; the others add up to 22. The total of
    // 52 needs 8 to reach the next multiple of ten, so 8 is accepted and 9 is not.
    QTest::newRow("wrong check digit") << "490154203237519" << 200100 << false;
    QTest::newRow("14 digits") << "49015420323751" << 200100 << false;
    QTest::newRow("letters") << "49015420323751A" << 200100 << false;
    // Article 200150 accepts a text that is no IMEI, but the next row shows that an empty value is
    // still refused.
    QTest::newRow("no IMEI duty") << "SN-ABC" << 200150 << true;
    QTest::newRow("empty without duty") << "" << 200150 << false;
}

void tst_LogistikReceiptAndCount::imeiCheck()
{
    QFETCH(QString, value);
    QFETCH(int, artnr);
    QFETCH(bool, valid);
    Worker w(*fserver, "SCAN-02");
    QCOMPARE(w.lg->IsCorrectIMEI(value, artnr), valid);
}

// Moves stock by vehicle between block places, then works through loading lists and the
// information screen on the same warehouse. The later stock figures depend on the transfers made
// before them.
void tst_LogistikReceiptAndCount::blockStorageLoadingListAndInformation()
{
    Worker w(*fserver, "SCAN-02");
    auto areas = Ints({1, 3, 4});
    w.Refused([&] { w.lg->LagerplaetzeForBlockUmlagerung(false); }, "Kein Fahrzeug angemeldet");
    w.lg->LagerfahrzeugeAnmelden(1, areas.get());
    QCOMPARE(w.lg->LagerplatzInfo(false, "GS-BL01")->FieldByName("lagerplatznr").AsInteger(), 20);
    QCOMPARE(w.lg->ArtikelsInLagerplatz(20)->RecordCount(), 2);

    // Load two articles from Block 1; the vehicle is the place -5555 while unloading.
    w.lg->ArtikelTransferToFahrzeug(20, 9, 3);
    w.lg->ArtikelTransferToFahrzeug(20, 200009, 8);
    w.lg->ArtikelTransferToFahrzeug(21, 200009, 1);
    w.Refused([&] { w.lg->ArtikelTransferToFahrzeug(20, 9, 2); }, "Bestand reicht nicht");
    auto load = w.lg->FahrzeugArtikels(nullptr);
    QCOMPARE(load->RecordCount(), 2);
    // One piece of article 9 stayed on Block 1; no block place holds 200009 any more.
    QVERIFY(load->Locate("artnr", QVariantList{9}));
    QCOMPARE(load->FieldByName("wegoptlpbarcode").AsString(), QStringLiteral("GS-BL01"));
    QVERIFY(load->Locate("artnr", QVariantList{200009}));
    QCOMPARE(load->FieldByName("amount").AsFloat(), 9.0);
    QVERIFY(load->FieldByName("wegoptlpbarcode").IsNull());
    TNullableInteger fromBlock2(21);
    // The load also remembers where each piece came from: filtered by place 21, it shows the
    // single piece of 200009 taken there.
    auto fromThere = w.lg->FahrzeugArtikels(&fromBlock2);
    QCOMPARE(fromThere->RecordCount(), 1);
    QCOMPARE(fromThere->FieldByName("amount").AsFloat(), 1.0);
    QCOMPARE(w.lg->LagerplatzArtikelInfo(-5555, "4000000171271", false)
                     ->FieldByName("bestand")
                     .AsFloat(),
             9.0);

    // Articles and quantities are parallel lists matched by index. Two articles with one quantity
    // cannot be paired, and the call is refused with 400 before anything leaves the vehicle, as
    // the full unload below still finds all pieces.
    TGenericList<qint32> artnrs;
    artnrs.Add(9);
    artnrs.Add(200009);
    TGenericList<double> short1;
    short1.Add(3);
    try {
        w.lg->ArtikelTransferFromFahrzeug(21, &artnrs, &short1);
        QFAIL("unequal lists taken");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 400);
    }
    // An error answer costs the client its session, so the worker logs on again before the next
    // call.
    w.LogOn();
    TGenericList<double> mengen;
    mengen.Add(3);
    mengen.Add(9);
    w.lg->ArtikelTransferFromFahrzeug(21, &artnrs, &mengen);
    QCOMPARE(w.lg->FahrzeugArtikels(nullptr)->RecordCount(), 0);
    const ServerDb db(*fserver);
    // All 9 pieces are now on place 21, including the one that was loaded from there and has come
    // back.
    QCOMPARE(db.Value("SELECT sum(menge) FROM lagerbestand WHERE lagerplatznr = 21 AND artnr = "
                      "200009"),
             QVariant(9.0));

    // A loading list: built by scanning, a shipment once only, a closed list not editable.
    QCOMPARE(w.lg->PaketDienste()->RecordCount(), 5);
    const int list = w.lg->CreateNewLadeliste(2);
    QVERIFY(w.lg->IsLadelisteEditable(list));
    // The flag chooses the direction: true adds the shipment, false removes it. Adding one twice
    // and removing one that is not listed are both refused.
    w.lg->EditLadeliste(list, "H2000300040", true);
    w.Refused([&] { w.lg->EditLadeliste(list, "H2000300040", true); }, "bereits auf der Ladeliste");
    w.Refused([&] { w.lg->EditLadeliste(list, "H9", false); }, "nicht auf der Ladeliste");
    QCOMPARE(FieldTexts(*w.lg->LadelisteDetail(list), "sendungsnr"), QStringList({"H2000300040"}));
    QVERIFY(!w.lg->IsLadelisteEditable(1));
    w.Refused([&] { w.lg->EditLadeliste(1, "X", true); }, "abgeschlossen");
    QVERIFY(w.lg->Ladelisten()->Locate("listnr", QVariantList{list}));

    // Every shape of the information answer, and a code nobody knows.
    struct Shape
    {
        const char *code;
        bool behaelter, versand, palette;
        int rows;
    };
    for (const Shape &s :
         {Shape{"BH-1010", true, false, false, 1}, Shape{"LP-VS01", false, true, false, 1},
          Shape{"KP-4001", false, false, true, 1}, Shape{"LP-BL02", false, false, false, 4},
          Shape{"4000000171271", false, false, false, 1},
          Shape{"UNBEKANNT-1", false, false, false, 0}}) {
        // The flags start as true, so an expected false must have been written by the call.
        bool b = true, v = true, p = true;
        auto rows = w.lg->BehaelterOrLagerPlatzInfo(s.code, b, v, p);
        QVERIFY2(b == s.behaelter && v == s.versand && p == s.palette, s.code);
        QVERIFY2(rows->RecordCount() == s.rows, s.code);
    }
    // The container text is a literal, not a pattern.
    QCOMPARE(w.lg->VersandplaetzeByBehaelter("4001", "LP-VS01")->RecordCount(), 1);
    QCOMPARE(w.lg->VersandplaetzeByBehaelter("%", "LP-VS01")->RecordCount(), 0);
    auto picked = w.lg->KommissionPaletteArtikels(900);
    QCOMPARE(picked->RecordCount(), 2);
    QCOMPARE(picked->FieldByName("gruppenbez").AsString(), QStringLiteral("In-Ear-Kopfhörer"));
    QString empfaenger;
    auto targets = w.lg->AvailableVersandplacesFor(900, empfaenger);
    QCOMPARE(empfaenger, QStringLiteral("Filiale Kiel"));
    QCOMPARE(FieldTexts(*targets, "lagerplatznr"), QStringList({"6", "7"}));
    // Place 30 is not among the offered targets 6 and 7; the server checks the choice itself. The
    // accepted move shows on container 4001, where the pallet is stored.
    w.Refused([&] { w.lg->ChangeVersandPlatz(900, 30); }, "steht nicht zur Auswahl");
    w.lg->ChangeVersandPlatz(900, 6);
    QCOMPARE(db.Value("SELECT lagerplatznr FROM lagerbehaelter WHERE lagerbehaelternr = 4001"),
             QVariant(6));

    // An immediate transfer to another branch and store, not to the caller's own.
    w.Refused([&] { w.lg->SofortUmlag(1011, 200002, 1, 1, 4); }, "andere Filiale");
    w.lg->SofortUmlag(1011, 200002, 3, 1, 4);
    QCOMPARE(db.Value("SELECT menge FROM lagerbestand WHERE lagerbehaelternr = 1011"),
             QVariant(20.0));
    w.Refused([&] { w.lg->ChangeBehaelterMass(1011, 99); }, "unbekannt");
    w.lg->ChangeBehaelterMass(1011, 2);

    // Jürgen may count but neither transfer to another branch nor keep loading lists.
    Worker juergen(*fserver, "SCAN-01", "Jürgen/Lager", "p/ss wört");
    try {
        juergen.lg->Ladelisten();
        QFAIL("loading lists without the right");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 403);
    }
}

// A class with Q_OBJECT defined in a .cpp needs its generated moc code included in the same file
// after the class; without it the program does not link.
VELKORA_TEST_GUILESS_MAIN(tst_LogistikReceiptAndCount)
#include "tst_LogistikReceiptAndCount.moc"
