/*
 * Drives the logistics proxy through whole warehouse flows and checks both its answers and the
 * rows they leave in the server's database. Before a test, init supplies a reference server and
 * notes the stock totals; afterwards cleanup checks the stock balance and, unless the test is
 * data-driven, discards the server. Inside a test a Worker acts for one workplace through its
 * proxy lg. The state of a flow lives on the server, so its calls build on one another: a number
 * from one answer goes into the next call, and their order matters. ServerDb reads the outcome by
 * SQL, past the proxy.
 */
#include "LogistikWorker.h"
#include "MethodTable.h"
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/LogistikDSSHared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <functional>

// The logistics proxy against the reference server's warehouse: vehicles, put-away,
// replenishment, ordered relocation and every picking mode, as the warehouse screens drive
// them. Each flow runs on a fresh warehouse and ends with the stock balance: every article's
// stock is its opening stock changed only by journaled bookings into or out of the warehouse.
class tst_LogistikMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test function, and for data-driven tests
    // around each row. cleanup also runs when a check in the test has failed.
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the test of the same name: it runs first and fills
    // the table, then the test runs once per row.
    void methodTables_data();
    void methodTables();
    void callsNeedWorkplaceRightsAndOwnNumbers();
    void vehicleLogOnAndOff();
    void putAwayFromGoodsReceipt();
    void putAwayOfEmptyPalletsAndManualTarget();
    void replenishmentWithSkipsAndBothEnds();
    void orderedRelocation();
    void singlePositionRun();
    void pickListRun();
    void boxRunReportsItsBoxes();
    void multiBranchRun();
    void pickupFlags_data();
    void pickupFlags();
    void pickupRunReportsShortPicks();
    void twoWorkplacesPickDisjointPositions();
    void droppedAnswerAfterBookedConfirmation();

private:
    // Owned here and null until the first init. It survives from row to row of a data-driven test
    // and is dropped after a test without rows.
    std::unique_ptr<TRefServer> fserver;
    // The stock totals taken in init, before the test books anything. They are the reference for
    // the balance check in cleanup.
    QMap<int, double> fopening;
};

namespace {

// Picks the run to its end: every step confirmed with its article's EAN. Returns the relocation
// numbers it picked.
QList<int> PickToEnd(Worker &w, std::unique_ptr<MemTable> step)
{
    // The table handed in holds the current step and is replaced by each answer, because a
    // confirmation also returns the next step. The number therefore has to be noted before the
    // call.
    QList<int> picked;
    auto none = Ints();
    // A step is one record, and an empty answer means that nothing is left to pick. That makes the
    // record count the loop's end condition.
    while (step->RecordCount() == 1) {
        const int nr = step->FieldByName("LagerPlatzUmlagerungNr").AsInteger();
        picked << nr;
        // The place of the step just shown goes back with its confirmation as latestLPNR, the
        // parameter for the place the worker was at last.
        TNullableInteger latest(step->FieldByName("lagerplatznr").AsInteger());
        step = w.lg->KommissionBestaetige(step->FieldByName("ean").AsString(), none.get(), -1, -1,
                                          none.get(), &latest);
    }
    return picked;
}

} // namespace

// Creates the server only when none is left over. A test that follows a data-driven one takes over
// the server of those rows, which is still as good as fresh because the rows only read. A
// data-driven test that books would break this for its own later rows and for the test after it.
void tst_LogistikMethodsDMClient::init()
{
    // Each flow starts on a fresh warehouse; the rows of a data-driven test (all of them only
    // read) share one.
    if (!fserver)
        fserver = std::make_unique<TRefServer>();
    // Taken anew for each row as well, so the balance covers just the bookings made between this
    // init and the matching cleanup.
    fopening = ServerDb(*fserver).Totals();
}

// The balance check comes first because it reads the database of the server that the reset below
// destroys.
void tst_LogistikMethodsDMClient::cleanup()
{
    VerifyStockBalance(ServerDb(*fserver), fopening);
    // The tag is null in a test without data rows, and only then does the server go. Within a
    // data-driven test the tag is set, so the next row finds the same server.
    if (!QTest::currentDataTag())
        fserver.reset();
}

// ---------------------------------------------------------------------------------------------

void tst_LogistikMethodsDMClient::methodTables_data()
{
    // Every method of the class with its parameters as the method tables give them.
    MethodTable::AddColumns();
    // Each entry is a method name and its signature in one string: the HTTP verb, the parameters
    // as name:type with "out" before outputs, and "ret:" last if there is a result. "GET
    // barcode:text out fahrzeugnr:int out bez:text ret:bool" is thus one input, two outputs and a
    // bool. Rows whose inputs include an array, list, table or nullable object are POST, the
    // others GET. The parameter order is part of the check, so entries must not be tidied up.
    static const std::pair<const char *, const char *> kRows[] = {
            {"IsLogistikWithoutPalette", "GET ret:bool"},
            {"IsFahrzeugLogged", "GET out fahrzeugnr:int out barcode:text out bez:text out "
                                 "autologinfahrzeugnr:TNullableInteger ret:bool"},
            {"AutoLagerfahrzeugeAnmelden",
             "GET fahrzeugnr:int out fahrzeugbarcode:text out fahrzeugbez:text"},
            {"IsFahrzeugBarcode", "GET barcode:text out fahrzeugnr:int out bez:text ret:bool"},
            {"LagerfahrzeugBereiche", "GET fahrzeugnr:int ret:table"},
            {"LagerfahrzeugeAnmelden", "POST fahrzeugnr:int bereiche:TIntegerArray"},
            {"LagerfahrzeugeAbmelden", "GET fahrzeugnr:int"},
            {"ActiveUmlagerung", "GET ret:table"},
            {"BehaelterAufWE", "GET ret:int"},
            {"Einlagern", "POST behaelterbarcode:text aAutomatikPalette:TNullableInteger out "
                          "outputres:int out aCrossDock:bool ret:table"},
            {"Umlagern", "GET behaelterbarcode:text out outputres:int ret:table"},
            {"EinlagernWithLeerPalette",
             "GET behaelterbarcode:text artnr:text menge:float ret:int"},
            {"CrossDocking", "POST behaelterbarcode:text FAutomatikBehaelter:TNullableInteger "
                             "out currmenge:float ret:bool"},
            {"LagerBestandMass", "GET ret:table"},
            {"TryGetZielPlatzBy",
             "GET behaelterNr:int lagerplatzumlagerungnr:int artnr:int massNr:int "
             "umlagerungtyp:int out zielplatzbarcode:text out zielplatznr:int out lagerart:int "
             "ret:bool"},
            {"TryGetZielPlatzByGegenscan",
             "GET gegenscan:text out zielplatznr:int out ziel:text ret:bool"},
            {"UpdateUmlagerungZiel", "POST lagerplatzumlagerungnr:int zielplatz:TNullableInteger"},
            {"ZielPlatzBestaetigen", "GET lagerplatzumlagerungnr:int aZielPlatzBarcode:text "
                                     "behaelternr:int zielPlatzNr:int ret:bool"},
            {"DeleteLagerPlatzUmlagerung", "GET lagerplatzumlagerungnr:int"},
            {"IsBehaelterBestaetigt", "GET aBehBarcode:text umlagerungtyp:int ret:bool"},
            {"RefreshNachschubPlaetze", "GET"},
            {"Nachschubauftraege", "GET ret:int"},
            {"NachschubPlatz", "POST aExcludeNachschub:TIntegerArray ret:table"},
            {"UeberspringenNachschub", "POST aExcludeNachschub:TIntegerArray ret:table"},
            {"NachschubWithLeerPalette", "GET artnrOrEAN:text menge:float ret:int"},
            {"DeleteCurrentNachschub", "GET Lagerplatzumlagerungnr:int"},
            {"UmlagerungsAuftrag", "GET ret:table"},
            {"BeauftragWithLeerPalette", "GET artnrOrEAN:text ret:table"},
            {"DeleteCurrentBeauftragt", "GET Lagerplatzumlagerungnr:int"},
            {"PlatzBarcode", "GET platznr:int ret:text"},
            {"UpdateUmlagerungStatus", "GET lagerplatzumlagerungnr:int status:int"},
            {"Foo", "GET ret:TJustFooType"},
            // The outs before the ins, as the server declares them.
            {"Kommisionierung",
             "POST out kommState:int groupid:int grouplev:int terminpersonals:TIntegerArray "
             "latestLPNR:TNullableInteger out currenttyp:int out ismultimepo:bool out "
             "ispickliste:bool ret:table"},
            {"CreateKommissionierung", "GET atyp:int ret:int"},
            {"DeleteKommissionierung", "GET IsAbholungEinzel:bool"},
            {"OffeneKommissionierauftraege",
             "POST groupid:int grouplev:int terminpersonals:TIntegerArray ret:table"},
            {"Offenekommissioniermengebeleg", "GET ret:int"},
            {"Empfaenger", "GET ret:text"},
            {"IsEPOPAvailable", "GET out epopid:int ret:bool"},
            {"Blocklagerkommissionierung_bestaetigunglagerplatz", "GET ret:bool"},
            {"Filialen", "GET aUmlTyp:int groupid:int grouplev:int ret:table"},
            {"ErloesFilialen", "GET aUmlTyp:int groupid:int grouplev:int ret:table"},
            {"VersandTypen", "GET aUmlTyp:int groupid:int grouplev:int ispickliste:bool ret:table"},
            // The level before the group here.
            {"TerminPersonals", "GET grouplev:int groupid:int ispickliste:bool ret:table"},
            {"AppendFilialen", "POST lagerkommissionierungnr:int aselection:TIntegerArray"},
            {"AppendVersandTypen", "POST lagerkommissionierungnr:int aselection:TIntegerArray"},
            {"AppendPersonal", "POST lagerkommissionierungnr:int aselection:TIntegerArray"},
            {"ContinueInKommissionierung",
             "POST atyp:int aPalette:text aVersandTypen:TIntegerArray aFilialen:TIntegerArray "
             "groupid:int grouplev:int terminpersonals:TIntegerArray ispickliste:bool ret:table"},
            {"FirstUmlagerungKommission",
             "POST aPalette:text belegnr:TNullableInteger groupid:int grouplev:int "
             "terminpersonals:TIntegerArray ret:table"},
            {"CreatePalette", "GET aPalette:text"},
            {"KommissionBestaetige",
             "POST aPaletteOrEAN:text aExcludeUmlag:TIntegerArray groupid:int grouplev:int "
             "terminpersonals:TIntegerArray latestLPNR:TNullableInteger ret:table"},
            {"FehlBestand", "POST amenge:TNullableDouble aExcludeUmlag:TIntegerArray groupid:int "
                            "grouplev:int terminpersonals:TIntegerArray "
                            "latestLPNR:TNullableInteger ret:table"},
            {"UeberspringenUmlagerung", "POST aExcludeUmlag:TIntegerArray groupid:int grouplev:int "
                                        "terminpersonals:TIntegerArray latestLPNR:TNullableInteger "
                                        "aBelegNr:TNullableInteger ret:table"},
            {"NichtFreigegeben", "POST aExcludeUmlag:TIntegerArray groupid:int grouplev:int "
                                 "terminpersonals:TIntegerArray latestLPNR:TNullableInteger "
                                 "aBelegNr:TNullableInteger ret:table"},
            {"AvailableKommLagerplaetze", "GET ret:table"},
            {"UpdateFahrbefehlLagerplatz", "GET behaelter:int ret:table"},
            {"PaletteVoll", "GET"},
            {"CheckIfEmptyPalette",
             "POST out kommissionierungFinished:bool groupid:int grouplev:int ismultimepo:bool "
             "terminpersonal:TIntegerArray ret:bool"},
            {"KommissionUbergabePlatz",
             "POST uebergabeplatzbarcode:text groupid:int grouplev:int ismultimepo:bool out "
             "failLPNRs:TIntegerArray terminpersonal:TIntegerArray ret:int"},
            {"IsEnoughMengeForAbholung",
             "GET belegnr:int out wrongbeleg:bool out nothingInLager:bool out "
             "keinAusgabefreigabe:bool out artikelstatus:text ret:bool"},
            {"IsAbholungReady", "GET out keepchecking:bool ret:bool"},
            {"KommisionierendenWare",
             "POST groupid:int grouplev:int terminpersonals:TIntegerArray ret:table"},
            {"StartQuickKommissionierung",
             "POST lagerplatzumlagerungnr:int groupid:int grouplev:int "
             "terminpersonals:TIntegerArray isabholung:bool ret:table"},
            {"SchnelleinstiegKommissionierung",
             "GET groupid:int grouplev:int out termpers:TIntegerArray ret:table"},
            {"EmpfaengerOfKommPalette", "GET lpkomnr:int ret:text"},
            {"OffenePickliste", "GET ret:table"},
            {"CreateKommissionierungWithPickListe", "POST picklistenrs:TIntegerArray ret:int"},
            {"NextPicklisteFahrbefehle", "GET groupid:int grouplev:int ret:table"},
            {"KommissionPicklisteBestaetige",
             "GET aLPOrEAN:text groupid:int grouplev:int ret:table"},
            {"FehlBestand_Pickliste",
             "POST amenge:TNullableDouble groupid:int grouplev:int ret:table"},
            {"UeberspringenCurrentPicklisteUmlagerung", "GET groupid:int grouplev:int ret:table"},
            {"CreateMultiMepoKommissionierungAndPalette", "GET aPalette:text"},
            {"CheckMultiMepoBoxName", "GET boxname:text"},
            {"MultiMepoStart", "POST boxes:TList<string> aVersandTypen:TIntegerArray groupid:int "
                               "grouplev:int terminpersonals:TIntegerArray ret:table"},
            {"MultiMepoStartSchnell", "POST boxes:TList<string> groupid:int grouplev:int out "
                                      "termpers:TIntegerArray ret:table"},
            {"BoxIsFull", "POST aExcludeUmlag:TIntegerArray groupid:int grouplev:int "
                          "terminpersonals:TIntegerArray ret:table"},
            {"MepoInfo",
             "GET out anyparked:bool out gegenscan:text out kommpaletten:text ret:table"},
            {"LagerBoxDetail", "GET lagerboxnr:int ret:table"},
            {"ICMultiFilialPrepare", "POST boxes:TList<string> erloesfiliale:int"},
            // The one out data set of the class is read before the result.
            {"ICFahrbefehle", "POST ean:text terminpersonals:TIntegerArray groupid:int "
                              "grouplev:int out dsArtikel:table ret:table"},
            {"ICFahrbefehlStart", "GET lpunr:int ret:table"},
            {"ICMultiBestaetigeAll", "POST ean:text terminpersonals:TIntegerArray groupid:int "
                                     "grouplev:int ret:table"},
            {"WareneingangPaletteEnabled", "GET ret:bool"},
            {"StandardWEPlatzExists", "GET ret:bool"},
            {"Scanlisten", "GET filialenr:int ret:table"},
            {"CreateWareneingang", "POST lfsnr:text datum:datetime filiale:int lager:int "
                                   "kontonr:int icrechnr:TNullableInteger ret:int"},
            {"UpdateWELieferscheine", "GET nr:int lfsnr:text datum:datetime"},
            {"Lieferscheine", "GET WareneingangsNr:int ret:table"},
            {"Bestellungen", "GET WareneingangsNr:int ret:table"},
            {"LieferscheinInfo", "GET LSNR:text ret:table"},
            {"LieferscheineDetail", "GET ilrechnr:int ret:table"},
            {"LieferscheineIMEI", "GET ilrechnr:int ret:table"},
            {"AddBestellungen", "POST wareneingangnr:int rechnrs:TList<int> ret:table"},
            {"BestellDetail", "POST rechnrs:TList<int> filiale:int ret:table"},
            {"BestellungenOfICLiefer", "GET kontonr:int filiale:int lsnr:text ret:table"},
            {"BestellungenBy",
             "POST ArtNr:int filiale:int aLieferantNr:TNullableInteger ret:table"},
            {"PrintEtiketten", "GET wenr:int"},
            {"EraseAllWareneingangArtikels", "GET wenr:int"},
            {"BestellungPositions", "POST rechnr:TList<int> filiale:int ret:table"},
            {"BestellungenInFiliale", "POST rechnrs:TList<int> filiale:int ret:table"},
            {"IsLieferscheinInAnotherScanlist", "GET kontonr:int lfnr:text ret:bool"},
            {"AddBestellung", "GET wareneingangnr:int rechnr:int ret:table"},
            {"PaletteBestandsmassAbfragen", "GET ret:bool"},
            {"DeleteWareningang", "GET wenr:int"},
            {"ScanlistArtikels", "GET scannr:int filialenr:int ret:table"},
            {"TryGetArtikelByEAN", "GET ean:text kontonr:int out artnr:int ret:bool"},
            {"TryGetArtnrFrom", "GET imei:text out artnr:int ret:bool"},
            {"AddArtikel",
             "POST WareneingangsNr:int ArtNr:int Nr:int filiale:int kontonr:int Menge:float "
             "einkaufrechnr:TNullableInteger einkaufnr:TNullableInteger ret:table"},
            {"AddArtikelsFromBestellungen",
             "POST wenr:int firstartnr:int bestellungen:TList<TBestellungItem> ret:int"},
            {"GetFirstEditablePosition", "POST artikels:table ArtNr:int out posnr:int ret:bool"},
            {"UpdateArtikelMenge", "GET WareneingangsNr:int nr:int menge:float"},
            {"DeleteArtikel", "POST wanr:int nr:int LagerBehaelter:TNullableInteger"},
            {"AddToWareneingangScanlog", "GET wareneingangsnr:int artnr:int menge:float"},
            {"ArtikelSerNr", "GET WareneingangsNr:int ret:table"},
            {"AddSernr", "GET WareneingangsNr:int Nr:int serNr:text"},
            {"SaveWareneingangsSerial", "POST wenr:int nr:int ads:table"},
            {"SerialNrGenerate",
             "POST WENr:int nr:int artnr:int filiale:int _dsArtikelSerNr:table ret:table"},
            {"SearchPalette", "GET behaelter:text ret:table"},
            {"IsPaletteInWarenEingang",
             "GET LagerBehaelterNr:int WarenEingangsNr:int WarenEingangsPosNr:int ret:bool"},
            {"InsertArtikelBehaelter", "GET artnr:int WareneingangsNr:int nr:int behaelter:int"},
            {"UpdateBestandMass",
             "POST barcode:text behaelter:int massnr:TNullableInteger ret:table"},
            {"Save", "GET LagerBehaelterNr:int ArtNr:int WarenEingangsNr:int "
                     "WarenEingangsPosNr:int Menge:float"},
            {"InvGroups", "GET ret:table"},
            {"InvLagerplaetze", "GET scangroupnr:int barcode:text out InZone:bool ret:table"},
            {"InvZaehlung", "GET groupnr:int lpnr:int ret:table"},
            {"ClearScanlisten", "GET scanlistenr:int"},
            {"InvBehaelter", "GET behaelterbarcode:text ret:table"},
            {"ArtBy", "GET eanOrArtNr:text ret:table"},
            {"ArtBySerialNr", "GET artnr:int sernr:text ret:table"},
            {"MissingLPArtikelinScanliste", "GET lpnr:int scanlistenr:int ret:table"},
            {"ArtikelInScanlisteBestand", "GET artnr:int ScanListeNr:int ret:float"},
            {"IsArtikelBestandOK",
             "POST lpnr:int behaelter:int selectedartikel:TNullableInteger _data:table ret:bool"},
            {"IsArtikelBestandOK_ohnepalette",
             "POST lpnr:int selectedartikel:TNullableInteger _data:table ret:bool"},
            {"FixMengeAndSave",
             "POST scangroup:int lpnr:int behaelter:int zaehlung:int "
             "SelectedArtNr:TNullableInteger ScanListeNr:int _data:table closescanliste:bool"},
            {"FixMengeAndSave_ohnepalette",
             "POST scangroup:int lpnr:int zaehlung:int SelectedArtNr:TNullableInteger "
             "ScanListeNr:int _data:table closescanliste:bool sernr:text addSerNr:bool"},
            {"IsCorrectIMEI", "GET val:text artnr:int ret:bool"},
            {"LagerplaetzeForBlockUmlagerung", "GET iseinlagerung:bool ret:table"},
            {"LagerplatzInfo", "GET iseinlagerung:bool barcode:text ret:table"},
            {"LagerplatzArtikelInfo", "GET aLagerplatznr:int aEAN:text ausactive:bool ret:table"},
            {"ArtikelsInLagerplatz", "GET lpnr:int ret:table"},
            {"FahrzeugArtikels", "POST vonLP:TNullableInteger ret:table"},
            {"ArtikelTransferToFahrzeug", "GET lagerplatzfrom:int artnr:int menge:float ret:int"},
            {"ArtikelTransferFromFahrzeug",
             "POST lagerplatzto:int artnrs:TList<int> mengen:TList<double> ret:int"},
            {"Ladelisten", "GET ret:table"},
            {"PaketDienste", "GET ret:table"},
            {"CreateNewLadeliste", "GET APDID:int ret:int"},
            {"IsLadelisteEditable", "GET AListNr:int ret:bool"},
            {"LadelisteDetail", "GET AListNr:int ret:table"},
            {"EditLadeliste", "GET AListNr:int ASendungsNr:text AIsAdd:bool"},
            {"BehaelterOrLagerPlatzInfo",
             "GET barcode:text out foundbehaelter:bool out foundVersandplatz:bool out "
             "foundKommissionPalette:bool ret:table"},
            {"VersandplaetzeByBehaelter", "GET aBehaelter:text aVersandPlatz:text ret:table"},
            {"KommissionPaletteArtikels", "GET kommnr:int ret:table"},
            {"AvailableVersandplacesFor", "GET kommPalettenr:int out empfaenger:text ret:table"},
            {"ChangeVersandPlatz", "GET KommPaletteNr:int NewVersandPlatz:int"},
            {"UmlagerungFilialenAndLaeger", "GET ret:table"},
            {"SofortUmlag", "GET behalternr:int artnr:int fil:int lag:int menge:float"},
            {"ChangeBehaelterMass", "GET behNr:int massNR:int"},
    };
    // The method name doubles as the row's tag, so a failure report names the method. The tag is
    // also what makes cleanup keep the server for the next row.
    for (const auto &[name, signature] : kRows)
        QTest::newRow(name) << "TLogistikMethodsDM" << name << signature;
    // The rows can only find errors in methods they name. Comparing the counts also catches a
    // method that was added to the proxy without getting a row here.
    QCOMPARE(TLogistikMethodsDMClient::Methods().size(), std::size(kRows));
}

// Checks one method per row in two directions: the proxy's table against the signature string of
// the row, then the proxy's table against the list the running server reports for its own class.
void tst_LogistikMethodsDMClient::methodTables()
{
    // No server address is set on this connection. It is just what VerifyMethodTable takes along
    // with the table; the server's side is read through fserver below.
    TDSRestConnection connection;
    MethodTable::VerifyMethodTable({&TLogistikMethodsDMClient::Methods()}, connection);

    // The server's handler takes the same parameters in the same order.
    QFETCH(QString, name);
    // Static, so the list is fetched in the first row and reused in the later ones. This fits
    // because the rows share one server.
    static const QJsonArray server = fserver->Methods(QStringLiteral("TLogistikMethodsDM"));
    const DSMethod *proxy = nullptr;
    for (const DSMethod *m : TLogistikMethodsDMClient::Methods())
        if (QLatin1String(m->name) == name)
            proxy = m;
    QJsonArray params;
    for (const QJsonValue &m : server)
        if (m[QStringLiteral("name")].toString() == name)
            params = m[QStringLiteral("params")].toArray();
    // The result counts as a parameter too, being an entry with direction Return.
    // IsFahrzeugBarcode, for example, has four entries: barcode, fahrzeugnr, bez and the bool
    // result.
    QCOMPARE(params.size(), qsizetype(proxy->params.size()));
    for (qsizetype i = 0; i < params.size(); ++i) {
        const DSParam &p = *(proxy->params.begin() + i);
        // The server lists the result without a name, so an empty string is expected there
        // whatever the proxy's table calls it. For the other entries the spelling must match
        // exactly, including upper and lower case.
        QCOMPARE(params[i][QStringLiteral("name")].toString(),
                 p.dir == DSDir::Return ? QString() : QString::fromLatin1(p.name));
        // Direction and type are compared as plain numbers, so the numbering of DSDir has to agree
        // with what the server sends.
        QCOMPARE(params[i][QStringLiteral("dir")].toInt(), int(p.dir));
        QCOMPARE(params[i][QStringLiteral("type")].toInt(), p.type);
    }
}

// Collects the refusals that do not belong to a single flow: no workplace, a missing right,
// numbers owned by another workplace, and input that is too long.
void tst_LogistikMethodsDMClient::callsNeedWorkplaceRightsAndOwnNumbers()
{
    // Logged on without a workplace: the warehouse does not know whose state to use.
    Worker bare(*fserver, QString());
    bare.Refused([&] { bare.lg->ActiveUmlagerung(); }, "Kein Arbeitsplatz angemeldet");

    // Jürgen picks, but may not confirm all branch transfers at once.
    Worker juergen(*fserver, "SCAN-02", "Jürgen/Lager", "p/ss wört");
    auto none = Ints();
    // Written out because the status code and the name of the missing right are checked, not just
    // a piece of the message. If the call succeeds, QFAIL ends the test; an exception of another
    // type is not caught here and fails it as well.
    try {
        juergen.lg->ICMultiBestaetigeAll("4000000139595", none.get(), -1, -1);
        QFAIL("confirmed without the right");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 403);
        QVERIFY(e.ErrorText().contains("Logi_Komm_MultiICBestAlle"));
    }
    juergen.LogOn();

    // Numbers of another workplace's relocation and run are refused.
    Worker anna(*fserver, "SCAN-01");
    // Umlagern needs a variable for its out parameter. The value is not looked at in this test.
    int res = 0;
    auto record = anna.lg->Umlagern("BH-1010", res);
    QCOMPARE(record->RecordCount(), 1);
    const int nr = record->FieldByName("lagerplatzumlagerungnr").AsInteger();
    TNullableInteger target(36);
    juergen.Refused([&] { juergen.lg->UpdateUmlagerungZiel(nr, &target); },
                    "gehört nicht zu diesem Arbeitsplatz");
    juergen.Refused([&] { juergen.lg->DeleteLagerPlatzUmlagerung(nr); },
                    "gehört nicht zu diesem Arbeitsplatz");
    const int run = anna.lg->CreateKommissionierung(3);
    auto branches = Ints({1});
    // Jürgen gets a run of his own first. The refusal that follows is therefore about the number
    // he passes, Anna's run, and not about having no run at all.
    juergen.lg->CreateKommissionierung(3);
    juergen.Refused([&] { juergen.lg->AppendFilialen(run, branches.get()); },
                    "gehört nicht zu diesem Arbeitsplatz");
    // Bounded inputs: an overlong scan.
    anna.Refused([&] { anna.lg->Umlagern(QString(51, 'X'), res); }, "Eingabe zu lang");
}

// Two workplaces share one set of vehicles. The refusals further down depend on SCAN-01 having
// logged on to vehicle 3 before, so the blocks cannot be swapped.
void tst_LogistikMethodsDMClient::vehicleLogOnAndOff()
{
    Worker scan1(*fserver, "SCAN-01"), scan2(*fserver, "SCAN-02");
    int nr = -1;
    QString barcode, bez;
    // This output is itself an object: the pointer is null when the workplace has no automatic
    // vehicle, and otherwise it points to the vehicle's number.
    std::unique_ptr<TNullableInteger> autoVehicle;
    // SCAN-01 drives the automatic vehicle; SCAN-02 has none.
    QVERIFY(!scan1.lg->IsFahrzeugLogged(nr, barcode, bez, autoVehicle));
    QVERIFY(autoVehicle);
    QCOMPARE(autoVehicle->AsVariant(), QVariant(3));
    QVERIFY(!scan2.lg->IsFahrzeugLogged(nr, barcode, bez, autoVehicle));
    // The variable still held vehicle 3 from the call for SCAN-01. This check therefore also shows
    // that the proxy clears the output when the answer has no object.
    QVERIFY(!autoVehicle);
    scan2.Refused([&] { scan2.lg->AutoLagerfahrzeugeAnmelden(3, barcode, bez); },
                  "kein Automatikfahrzeug");

    // The automatic log-on takes no areas, unlike LagerfahrzeugeAnmelden below, which refuses an
    // empty list of them.
    scan1.lg->AutoLagerfahrzeugeAnmelden(3, barcode, bez);
    QCOMPARE(barcode, QStringLiteral("FZ-AUTO"));
    QVERIFY(scan1.lg->IsFahrzeugLogged(nr, barcode, bez, autoVehicle));
    QCOMPARE(nr, 3);
    QCOMPARE(bez, QStringLiteral("Automatikfahrzeug"));

    QVERIFY(scan2.lg->IsFahrzeugBarcode("FZ-02", nr, bez));
    QCOMPARE(nr, 2);
    QVERIFY(!scan2.lg->IsFahrzeugBarcode("FZ-99", nr, bez));
    auto areas = scan2.lg->LagerfahrzeugBereiche(2);
    QCOMPARE(areas->RecordCount(), 3);
    QVERIFY(areas->Locate("barcode", QVariant("LB-B")));
    // Three choices of areas for vehicle 2: none, one that is not the vehicle's, and two of its
    // three. Only the last is accepted, so a log-on may cover part of a vehicle's areas.
    auto empty = Ints(), foreign = Ints({1}), chosen = Ints({2, 3});
    scan2.Refused([&] { scan2.lg->LagerfahrzeugeAnmelden(2, empty.get()); }, "Bereiche leer.");
    scan2.Refused([&] { scan2.lg->LagerfahrzeugeAnmelden(2, foreign.get()); },
                  "gehört nicht zu Fahrzeug 2");
    // The areas are the ones accepted for vehicle 2 a moment later. Here the vehicle is the
    // obstacle, because SCAN-01 is still logged on to number 3.
    scan2.Refused([&] { scan2.lg->LagerfahrzeugeAnmelden(3, chosen.get()); },
                  "an einem anderen Arbeitsplatz");
    scan2.lg->LagerfahrzeugeAnmelden(2, chosen.get());
    QVERIFY(scan2.lg->IsFahrzeugLogged(nr, barcode, bez, autoVehicle));
    QCOMPARE(barcode, QStringLiteral("FZ-02"));

    // Vehicle 3 is in use, but by SCAN-01. For SCAN-02 it counts as not logged on, so one
    // workplace cannot log off another's vehicle.
    scan2.Refused([&] { scan2.lg->LagerfahrzeugeAbmelden(3); }, "nicht angemeldet");
    scan2.lg->LagerfahrzeugeAbmelden(2);
    QVERIFY(!scan2.lg->IsFahrzeugLogged(nr, barcode, bez, autoVehicle));
}

// Follows one container from goods receipt to its storage place: the scan opens a relocation
// record with a proposed target, and confirming the target books the move and closes the record.
void tst_LogistikMethodsDMClient::putAwayFromGoodsReceipt()
{
    Worker w(*fserver, "SCAN-02");
    // The areas chosen at log-on limit which targets the put-away may propose. The next test shows
    // the case where the fitting place lies outside them.
    auto areas = Ints({1, 3, 4});
    w.lg->LagerfahrzeugeAnmelden(1, areas.get());
    // Three containers wait at goods receipt. The count is taken again after the booking and must
    // then be 2.
    QCOMPARE(w.lg->BehaelterAufWE(), 3);

    int res = -1;
    bool crossDock = true;
    // The container is named by its barcode, so no number is passed in the second argument. The
    // next test does it the other way round, with an empty barcode and a number.
    auto record = w.lg->Einlagern("BH-1001", nullptr, res, crossDock);
    QCOMPARE(res, int(ZielPlatzResult::zpFound));
    QVERIFY(crossDock); // an order of the article waits for picking
    QCOMPARE(record->RecordCount(), 1);
    const int nr = record->FieldByName("lagerplatzumlagerungnr").AsInteger();
    QCOMPARE(record->FieldByName("aktplatzbez").AsString(), QStringLiteral("Wareneingang 1"));
    QCOMPARE(record->FieldByName("artnr").AsInteger(), 200001);
    QCOMPARE(record->FieldByName("menge").AsFloat(), 12.0);
    QCOMPARE(record->FieldByName("massbarcode").AsString(), QStringLiteral("LM-EURO"));
    QCOMPARE(record->FieldByName("behaelter").AsString(), QStringLiteral("BH-1001"));
    // A-02-01 is the target of an ordered relocation already; the next free Euro place.
    QCOMPARE(record->FieldByName("zielplatzbez").AsString(), QStringLiteral("A-02-02"));
    // The number is kept because ZielPlatzBestaetigen wants the target along with the scan, and
    // the final query compares the container's place with it.
    const int target = record->FieldByName("zielplatznr").AsInteger();

    // A second scan resumes the same record; another container waits for it to end.
    QCOMPARE(w.lg->Einlagern("BH-1001", nullptr, res, crossDock)
                     ->FieldByName("lagerplatzumlagerungnr")
                     .AsInteger(),
             nr);
    w.Refused([&] { w.lg->Einlagern("BH-1003", nullptr, res, crossDock); },
              QStringLiteral("Umlagerung %1 abschließen").arg(nr));

    // Only the target's barcode or check code books.
    QVERIFY(!w.lg->ZielPlatzBestaetigen(nr, "LP-A01", 1001, target));
    // A scan that does not match gives false and no exception. The record stays open, which is why
    // the right code can still be confirmed straight after two failures.
    QVERIFY(!w.lg->ZielPlatzBestaetigen(nr, "", 1001, target));
    // GS-A08 is the check code of A-02-02, the target proposed above. A worker can confirm a place
    // by this code or by the place's barcode, as LP-B03 in orderedRelocation shows.
    QVERIFY(w.lg->ZielPlatzBestaetigen(nr, "GS-A08", 1001, target));
    QCOMPARE(w.lg->ActiveUmlagerung()->RecordCount(), 0);
    const ServerDb db(*fserver);
    // Moving a container changes its place in lagerbehaelter. Together with the journal query
    // below this proves that the booking reached the database and was not merely answered with
    // true.
    QCOMPARE(db.Value("SELECT lagerplatznr FROM lagerbehaelter WHERE barcode = 'BH-1001'"),
             QVariant(target));
    // Exactly one journal line may carry the relocation's number. If the confirmation booked
    // twice, the count would be 2.
    QCOMPARE(db.Value("SELECT count(*) FROM lagerjournal WHERE art = 'behaelter' AND "
                      "lagerplatzumlagerungnr = ?",
                      {nr}),
             QVariant(1));
    QCOMPARE(w.lg->BehaelterAufWE(), 2);

    // A container on no place has no record.
    QCOMPARE(w.lg->Einlagern("BH-1004", nullptr, res, crossDock)->RecordCount(), 0);
    // An empty table alone does not say why there is no record; the reason is in the output res.
    // The unknown barcode below is likewise answered with an empty table and no refusal.
    QCOMPARE(res, int(ZielPlatzResult::zpNotFound));
    QCOMPARE(w.lg->Einlagern("BH-UNBEKANNT", nullptr, res, crossDock)->RecordCount(), 0);
}

// Covers the put-aways that need the worker's help: no target within the vehicle's reach, a pallet
// without booked contents, and goods without a container.
void tst_LogistikMethodsDMClient::putAwayOfEmptyPalletsAndManualTarget()
{
    Worker w(*fserver, "SCAN-02");
    auto areas = Ints({1, 3, 4});
    w.lg->LagerfahrzeugeAnmelden(1, areas.get());
    int res = -1;
    bool crossDock = false;

    // The half pallet fits only area B, which the vehicle does not reach.
    auto record = w.lg->Einlagern("BH-1003", nullptr, res, crossDock);
    QCOMPARE(res, int(ZielPlatzResult::zpFoundButWrongLagerzone));
    // A record is opened even though no target could be proposed. Its target stays null until the
    // worker supplies one, so code reading this field has to expect null.
    QVERIFY(record->FieldByName("zielplatznr").IsNull());
    const int nr = record->FieldByName("lagerplatzumlagerungnr").AsInteger();

    // A fresh log-on (a restart of the device) finds the record again.
    Worker again(*fserver, "SCAN-02");
    auto active = again.lg->ActiveUmlagerung();
    QCOMPARE(active->RecordCount(), 1);
    QCOMPARE(active->FieldByName("Lagerplatzumlagerungnr").AsInteger(), nr);
    QCOMPARE(active->FieldByName("umlagerungtyp").AsInteger(), 0);
    QVERIFY(active->FieldByName("isinWE").AsBoolean());
    // A put-away opened by Einlagern comes back with umlagerungtyp 0 and status 0. In the
    // replenishment test the status becomes 1 once the source has been confirmed.
    QCOMPARE(active->FieldByName("status").AsInteger(), 0);

    // The worker scans a target himself.
    int zielnr = 0;
    QString ziel;
    QVERIFY(!again.lg->TryGetZielPlatzByGegenscan("GS-A09", zielnr, ziel)); // blocked
    QVERIFY(again.lg->TryGetZielPlatzByGegenscan("GS-B02", zielnr, ziel));
    QCOMPARE(ziel, QStringLiteral("B-01-02"));
    TNullableInteger chosen(zielnr);
    // The lookup just returned a number and a name. This call hands the number to the server as
    // the target of the open record, which had none so far.
    again.lg->UpdateUmlagerungZiel(nr, &chosen);
    // The booking goes through although B-01-02 lies in the area the automatic search reported as
    // out of reach. A target chosen by hand is thus not held to the vehicle's areas.
    QVERIFY(again.lg->ZielPlatzBestaetigen(nr, "GS-B02", 1003, zielnr));

    // An empty pallet: the put-away asks what is on it, and books it in.
    record = again.lg->Einlagern("BH-1002", nullptr, res, crossDock);
    QCOMPARE(res, int(ZielPlatzResult::zpPaletteLeer));
    // Nothing is opened for an empty pallet. The caller tells this from an unknown container by
    // the value zpPaletteLeer in res.
    QCOMPARE(record->RecordCount(), 0);
    // Both refused calls, one for the quantity and one for the article, leave the pallet as it
    // was. The valid call after them still finds it empty.
    again.Refused([&] { again.lg->EinlagernWithLeerPalette("BH-1002", "200002", 100001); },
                  "Menge");
    again.Refused([&] { again.lg->EinlagernWithLeerPalette("BH-1002", "0000", 1); },
                  "Artikel 0000 nicht gefunden");
    // The result is -1 when the goods go onto a pallet named by barcode; without a barcode,
    // further down, it is the new container's number. The article may be given by EAN or by
    // number: 4000000115838 comes back as article 200002.
    QCOMPARE(again.lg->EinlagernWithLeerPalette("BH-1002", "4000000115838", 6), -1);
    again.Refused([&] { again.lg->EinlagernWithLeerPalette("BH-1002", "200002", 1); },
                  "nicht leer");
    record = again.lg->Einlagern("BH-1002", nullptr, res, crossDock);
    QCOMPARE(record->FieldByName("artnr").AsInteger(), 200002);
    QCOMPARE(record->FieldByName("menge").AsFloat(), 6.0);
    // The open put-away has to be ended before the next one. Otherwise the Einlagern for the new
    // container would be refused, as the previous test shows with BH-1003.
    again.lg->DeleteLagerPlatzUmlagerung(record->FieldByName("lagerplatzumlagerungnr").AsInteger());

    // Without a barcode the goods get a new container, which the put-away takes by number.
    const int created = again.lg->EinlagernWithLeerPalette("", "200004", 3);
    QVERIFY(created > 0);
    // The container's number becomes the aAutomatikPalette argument, which identifies the goods in
    // place of a barcode.
    TNullableInteger automatik(created);
    record = again.lg->Einlagern("", &automatik, res, crossDock);
    QCOMPARE(record->FieldByName("artnr").AsInteger(), 200004);
    QCOMPARE(record->FieldByName("menge").AsFloat(), 3.0);
    QCOMPARE(record->FieldByName("aktplatzbez").AsString(), QStringLiteral("Wareneingang 1"));
    // The request carried the empty barcode as an empty segment and the number as an object.
    const QJsonObject logged = fserver->LogOf("Einlagern").last().toObject();
    // %22 is the URL form of the double quote around the method name. The empty barcode leaves
    // nothing between the last two slashes, and this empty segment must not be dropped, or the
    // first argument would be missing.
    QVERIFY(logged[QStringLiteral("target")].toString().endsWith("/%22Einlagern%22//"));
    // Index 1 is the second argument; the barcode has index 0. The object travels as JSON with its
    // type name, an id and its two fields, and arg() puts the container's number in place of %1.
    // The comparison is exact, so key order and spacing count too.
    QCOMPARE(logged[QStringLiteral("params")][1].toString(),
             QStringLiteral("{\"type\":\"BaseDSSharedU.TNullableInteger\",\"id\":1,"
                            "\"fields\":{\"fvalue\":%1,\"fisnull\":false}}")
                     .arg(created));
}

// Takes two replenishment orders through their life: created, offered, skipped, given back, taken
// by a second workplace, and booked in two steps, source first and then target.
void tst_LogistikMethodsDMClient::replenishmentWithSkipsAndBothEnds()
{
    Worker w(*fserver, "SCAN-01"), other(*fserver, "SCAN-02");
    auto none = Ints();
    // Before any order exists, replenishment refuses with the server's text.
    w.Refused([&] { w.lg->NachschubPlatz(none.get()); }, "Keine Nachschubaufträge vorhanden.");

    w.lg->RefreshNachschubPlaetze();
    w.lg->RefreshNachschubPlaetze(); // places with an order get no second one
    // K-01-01 and K-01-03 are under their minimum; K-01-06's only reserve is being relocated.
    QCOMPARE(w.lg->Nachschubauftraege(), 2);

    auto first = w.lg->NachschubPlatz(none.get());
    const int nr1 = first->FieldByName("lagerplatzumlagerungnr").AsInteger();
    QCOMPARE(first->FieldByName("aktplatzbez").AsString(), QStringLiteral("A-01-01"));
    QCOMPARE(first->FieldByName("zielplatzbez").AsString(), QStringLiteral("K-01-01"));
    QCOMPARE(first->FieldByName("behaelter").AsString(), QStringLiteral("BH-1010"));

    // The caller keeps the list of skipped orders and sends it with the request. The server's
    // answer is the next order that is not on it.
    auto skipped = Ints({nr1});
    auto second = w.lg->UeberspringenNachschub(skipped.get());
    const int nr2 = second->FieldByName("lagerplatzumlagerungnr").AsInteger();
    QCOMPARE(second->FieldByName("zielplatzbez").AsString(), QStringLiteral("K-01-03"));
    // Both skipped: an empty answer, no refusal.
    auto both = Ints({nr1, nr2});
    QCOMPARE(w.lg->UeberspringenNachschub(both.get())->RecordCount(), 0);

    // With an empty list the first order is offered again. A skip therefore lasts only as long as
    // the caller keeps sending the number.
    QCOMPARE(w.lg->NachschubPlatz(none.get())->FieldByName("lagerplatzumlagerungnr").AsInteger(),
             nr1);
    // The source first, by container or place; the target only after.
    w.Refused([&] { w.lg->ZielPlatzBestaetigen(nr1, "GS-K01", 1010, 10); },
              "zuerst den Quellplatz");
    // BH-1011 is not the order's container, so the answer is false and the order stays
    // unconfirmed. LP-A01, the barcode of the source place A-01-01, is then accepted just as the
    // container's own barcode would be.
    QVERIFY(!w.lg->IsBehaelterBestaetigt("BH-1011", 1));
    QVERIFY(w.lg->IsBehaelterBestaetigt("LP-A01", 1));
    // The confirmed source is stored with the order as status 1. Before that the correct target
    // was refused; from here on it can book.
    QCOMPARE(w.lg->ActiveUmlagerung()->FieldByName("status").AsInteger(), 1);
    QVERIFY(!w.lg->ZielPlatzBestaetigen(nr1, "GS-K02", 1010, 10));
    QVERIFY(w.lg->ZielPlatzBestaetigen(nr1, "GS-K01", 1010, 10));
    const ServerDb db(*fserver);
    // Place 10 is K-01-01, the target just confirmed. Its stock is read from the database, not
    // from the proxy's answer.
    QCOMPARE(db.Value("SELECT menge FROM lagerbestand WHERE lagerplatznr = 10").toDouble(), 26.0);

    // An aborted order goes back to the pool, where another workplace takes it.
    QCOMPARE(w.lg->NachschubPlatz(none.get())->FieldByName("lagerplatzumlagerungnr").AsInteger(),
             nr2);
    // Despite its name the call does not remove the order. The count stays at 1, and the other
    // workplace receives the same number.
    w.lg->DeleteCurrentNachschub(nr2);
    QCOMPARE(w.lg->Nachschubauftraege(), 1);
    auto taken = other.lg->NachschubPlatz(none.get());
    QCOMPARE(taken->FieldByName("lagerplatzumlagerungnr").AsInteger(), nr2);
    // Its container turns out empty: the worker books what he finds there.
    other.Refused([&] { other.lg->NachschubWithLeerPalette("200003", 4); }, "nicht leer");
    // The refusal above left the order untouched, so it is finished in the normal way. This time
    // the source is confirmed by the container, and the target by the place's barcode.
    QVERIFY(other.lg->IsBehaelterBestaetigt("BH-1012", 1));
    QVERIFY(other.lg->ZielPlatzBestaetigen(nr2, "LP-K03", 1012, 12));
    // With both orders booked the pool is empty, and that is a refusal. Orders that exist but are
    // all skipped gave an empty table earlier, so a caller has to handle the two cases separately.
    w.Refused([&] { w.lg->NachschubPlatz(none.get()); }, "Keine Nachschubaufträge vorhanden.");
}

// Works off the two relocations that were ordered beforehand. The first is booked from source to
// target, the second is closed because its container holds nothing.
void tst_LogistikMethodsDMClient::orderedRelocation()
{
    Worker w(*fserver, "SCAN-01");
    auto order = w.lg->UmlagerungsAuftrag();
    const int nr = order->FieldByName("lagerplatzumlagerungnr").AsInteger();
    QCOMPARE(order->FieldByName("aktplatzbez").AsString(), QStringLiteral("A-01-06"));
    QCOMPARE(order->FieldByName("zielplatzbez").AsString(), QStringLiteral("B-01-03"));
    QVERIFY(w.lg->IsBehaelterBestaetigt("GS-A06", 7));
    // The target number is 0 here, while the other tests pass the real one. The scanned barcode
    // LP-B03 is enough to book the order to B-01-03.
    QVERIFY(w.lg->ZielPlatzBestaetigen(nr, "LP-B03", 1015, 0));

    // The second order's container is empty in fact: its booked stock leaves, journaled.
    order = w.lg->UmlagerungsAuftrag();
    QCOMPARE(order->FieldByName("behaelter").AsString(), QStringLiteral("BH-1016"));
    w.Refused([&] { w.lg->BeauftragWithLeerPalette("4000000107919"); }, "gehört nicht zum Auftrag");
    // The empty table means that no further order follows. The article must belong to the order,
    // which is why the other EAN was refused just before.
    QCOMPARE(w.lg->BeauftragWithLeerPalette("4000000123757")->RecordCount(), 0);
    const ServerDb db(*fserver);
    // The stock rows of container 1016 are gone. That their removal was journaled is left to
    // cleanup: without the journal line the article's total would no longer balance.
    QCOMPARE(db.Value("SELECT count(*) FROM lagerbestand WHERE lagerbehaelternr = 1016"),
             QVariant(0));
    w.Refused([&] { w.lg->UmlagerungsAuftrag(); }, "Keine Umlagerungsaufträge vorhanden.");
}

// Walks through a complete run: choosing, creating, picking with a shortage, skips and a parked
// position, then the handover. Each step's place and article are fixed by the sample data and by
// what was done before, so an added or removed call shifts the expectations after it.
void tst_LogistikMethodsDMClient::singlePositionRun()
{
    Worker w(*fserver, "SCAN-01");
    auto none = Ints();
    // The counts come as columns of one record. The column named "3" belongs to the type that
    // CreateKommissionierung(3) starts below.
    auto counts = w.lg->OffeneKommissionierauftraege(-1, -1, none.get());
    QCOMPARE(counts->FieldByName("3").AsInteger(), 8); // one of them waits unreleased
    QCOMPARE(counts->FieldByName("total").AsInteger(), 20);
    auto kinds = w.lg->VersandTypen(3, -1, -1, false);
    // Locate also moves to the row it finds, so the count read next is the one of shipping type 1.
    QVERIFY(kinds->Locate("nr", QVariant(1)));
    QCOMPARE(kinds->FieldByName("cnt").AsInteger(), 4);
    auto staff = w.lg->TerminPersonals(-1, -1, false);
    QVERIFY(staff->Locate("vnr", QVariant(OHNEPERSONAL)));

    int state = -1, typ = 0;
    bool multi = true, pickliste = true;
    // An object built from an empty QVariant holds null. It serves both as the last place, when
    // there is none yet, and as the document number, when the run is not tied to one.
    TNullableInteger noPlace(QVariant{});
    QCOMPARE(w.lg->Kommisionierung(state, -1, -1, none.get(), &noPlace, typ, multi, pickliste)
                     ->RecordCount(),
             0);
    QCOMPARE(state, int(KommisionDataTyp::ktNothingActive));
    QCOMPARE(typ, -1);

    const int run = w.lg->CreateKommissionierung(3);
    auto created
            = w.lg->Kommisionierung(state, -1, -1, none.get(), &noPlace, typ, multi, pickliste);
    // The state tells a client where to go on. After ktNothingActive this is the second stage: the
    // run exists but has no pallet, so the record describes the run and not a step.
    QCOMPARE(state, int(KommisionDataTyp::ktKommissionierung));
    QCOMPARE(created->RecordCount(), 1);
    QCOMPARE(created->FieldByName("lagerkommissionierungnr").AsInteger(), run);
    QCOMPARE(created->FieldByName("versandtypen").AsInteger(), 0);
    QCOMPARE(created->FieldByName("palette").AsString(), QString());

    // The first pallet: the most urgent position, from its picking place.
    auto step = w.lg->FirstUmlagerungKommission("KP-TEST", &noPlace, -1, -1, none.get());
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200002);
    QCOMPARE(step->FieldByName("aktplatzbez").AsString(), QStringLiteral("K-01-02"));
    QCOMPARE(step->FieldByName("palette").AsString(), QStringLiteral("KP-TEST"));
    QCOMPARE(step->FieldByName("menge").AsFloat(), 2.0);
    QCOMPARE(step->FieldByName("kommissionierhinweis").AsString(), QStringLiteral("Vorsicht Glas"));
    QCOMPARE(step->FieldByName("lpbestand").AsFloat(), 10.0);

    // Sent with the following call so that the next step can continue the route from this place.
    // It has to be set again after a step whenever the worker has moved on.
    TNullableInteger latest(step->FieldByName("lagerplatznr").AsInteger());
    w.Refused(
            [&] {
                w.lg->KommissionBestaetige("4000000107919", none.get(), -1, -1, none.get(),
                                           &latest);
            },
            "Falscher Scan: 4000000107919");
    // The wrong scan booked nothing and kept the step open, so the same step is confirmed here
    // with the same last place and the right EAN.
    step = w.lg->KommissionBestaetige("4000000115838", none.get(), -1, -1, none.get(), &latest);
    // On along the route: K-01-04 after K-01-02.
    QCOMPARE(step->FieldByName("aktplatzbez").AsString(), QStringLiteral("K-01-04"));
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200004);

    // The place is empty: all of it is booked off, the rest comes from the reserve.
    latest.SetAsVariant(step->FieldByName("lagerplatznr").AsInteger());
    // A null amount stands for everything at the place. pickListRun passes 1.0 to report a partial
    // shortage.
    TNullableDouble nothing(QVariant{});
    step = w.lg->FehlBestand(&nothing, none.get(), -1, -1, none.get(), &latest);
    QCOMPARE(step->FieldByName("aktplatzbez").AsString(), QStringLiteral("K-01-05"));
    latest.SetAsVariant(step->FieldByName("lagerplatznr").AsInteger());
    step = w.lg->KommissionBestaetige("4000000139595", none.get(), -1, -1, none.get(), &latest);
    // On along the route, the reserve of the next order before the wrap to K-01-01.
    QCOMPARE(step->FieldByName("aktplatzbez").AsString(), QStringLiteral("A-01-01"));
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200001);

    // Two skips and a park.
    QList<int> excluded{step->FieldByName("LagerPlatzUmlagerungNr").AsInteger()};
    // The list of skipped steps is kept by the caller and grows. It goes along with the
    // confirmation too, since that call also picks the next step and must leave the skipped ones
    // out.
    auto exclude = Ints({excluded.begin(), excluded.end()});
    latest.SetAsVariant(step->FieldByName("lagerplatznr").AsInteger());
    step = w.lg->UeberspringenUmlagerung(exclude.get(), -1, -1, none.get(), &latest, &noPlace);
    QCOMPARE(step->FieldByName("aktplatzbez").AsString(), QStringLiteral("A-01-04"));
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200004);
    latest.SetAsVariant(step->FieldByName("lagerplatznr").AsInteger());
    // A-01-04 is a reserve place, and its step is confirmed with the barcode of the container
    // there. KommissionBestaetige accepts this as well as an EAN.
    step = w.lg->KommissionBestaetige("BH-1013", exclude.get(), -1, -1, none.get(), &latest);
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200007);
    excluded << step->FieldByName("LagerPlatzUmlagerungNr").AsInteger();
    exclude = Ints({excluded.begin(), excluded.end()});
    latest.SetAsVariant(step->FieldByName("lagerplatznr").AsInteger());
    step = w.lg->UeberspringenUmlagerung(exclude.get(), -1, -1, none.get(), &latest, &noPlace);
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200008);
    step = w.lg->NichtFreigegeben(exclude.get(), -1, -1, none.get(), &latest, &noPlace);
    QCOMPARE(step->RecordCount(), 0);

    // Nothing more: the handover, where only a handover place takes the pallet.
    QCOMPARE(w.lg->Kommisionierung(state, -1, -1, none.get(), &noPlace, typ, multi, pickliste)
                     ->RecordCount(),
             0);
    // ktKommUmlagerung covers two situations, told apart by the record count: no record, as here,
    // means the handover is due, while one record is an open step, as in
    // droppedAnswerAfterBookedConfirmation.
    QCOMPARE(state, int(KommisionDataTyp::ktKommUmlagerung));
    bool finished = true;
    // False means that the pallet carries goods. finished starts as true and has to come back
    // false, because the two skipped positions are not picked.
    QVERIFY(!w.lg->CheckIfEmptyPalette(finished, -1, -1, false, none.get()));
    QVERIFY(!finished);
    QCOMPARE(w.lg->Empfaenger(),
             QStringLiteral("Brandt, Lübeck, Okafor, Hamburg, Petersen, Hamburg"));
    // The handover returns the number of positions still open and fills this array with the
    // relocations that were picked short. A refused place leaves the run open, so the second
    // attempt succeeds.
    std::unique_ptr<TIntegerArray> fails;
    w.Refused([&] { w.lg->KommissionUbergabePlatz("LP-A01", -1, -1, false, fails, none.get()); },
              "kein Übergabeplatz");
    // The two skipped positions are still open; the parked one is not.
    QCOMPARE(w.lg->KommissionUbergabePlatz("GS-UE01", -1, -1, false, fails, none.get()), 2);
    // The array arrives but is empty, even though a shortage was booked during the run: the
    // missing goods were then picked from the reserve. pickupRunReportsShortPicks shows the case
    // where it is filled.
    QVERIFY(fails && fails->Values.empty());

    const ServerDb db(*fserver);
    QCOMPARE(db.Value("SELECT lagerplatznr FROM lagerbehaelter WHERE barcode = 'KP-TEST'"),
             QVariant(3));
    // Three confirmations went onto the pallet. The first was for 2 pieces, so the picks at
    // K-01-05 and from BH-1013 account for the other 2.
    QCOMPARE(db.Value("SELECT sum(menge) FROM lagerbestand b JOIN lagerbehaelter c "
                      "ON c.lagerbehaelternr = b.lagerbehaelternr WHERE c.barcode = 'KP-TEST'")
                     .toDouble(),
             4.0);
    // The null amount booked off the whole stock of K-01-04, 8 pieces, and not merely the quantity
    // the step asked for.
    QCOMPARE(db.Value("SELECT sum(menge) FROM lagerjournal WHERE art = 'fehlbestand'").toDouble(),
             8.0);
    QCOMPARE(db.Value("SELECT geparkt FROM kommpos WHERE belegnr = 5007"), QVariant(1));
    QCOMPARE(w.lg->Kommisionierung(state, -1, -1, none.get(), &noPlace, typ, multi, pickliste)
                     ->RecordCount(),
             0);
    // The handover ends the run. The workplace is back in the state it had at the start, although
    // two positions remain open for a later run.
    QCOMPARE(state, int(KommisionDataTyp::ktNothingActive));
}

// Picks from a prepared list. The calls differ from the other runs: they take neither a list of
// skipped steps nor a last place, so the position within the list is kept by the server.
void tst_LogistikMethodsDMClient::pickListRun()
{
    Worker w(*fserver, "SCAN-01");
    auto lists = w.lg->OffenePickliste();
    QCOMPARE(lists->RecordCount(), 1);
    QCOMPARE(lists->FieldByName("bez").AsString(), QStringLiteral("Tour Nord"));
    auto none = Ints(), chosen = Ints({1});
    w.Refused([&] { w.lg->CreateKommissionierungWithPickListe(none.get()); }, "Nichts ausgewählt.");
    QVERIFY(w.lg->CreateKommissionierungWithPickListe(chosen.get()) > 0);

    // Only the list's positions, each confirmed by place or EAN.
    auto step = w.lg->NextPicklisteFahrbefehle(-1, -1);
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200002);
    step = w.lg->UeberspringenCurrentPicklisteUmlagerung(-1, -1);
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200004);
    TNullableDouble one(1.0);
    // One piece is reported missing. The same article is offered again with 7 on the place, so a
    // partial shortage reduces the stock but does not end the step.
    step = w.lg->FehlBestand_Pickliste(&one, -1, -1);
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200004);
    QCOMPARE(step->FieldByName("lpbestand").AsFloat(), 7.0);
    step = w.lg->KommissionPicklisteBestaetige("4000000131676", -1, -1);
    // The answer is empty although the first position was skipped and never picked. In this kind
    // of run a skipped position is not offered again by the confirmation.
    QCOMPARE(step->RecordCount(), 0);
    int state = 0, typ = 0;
    bool multi = false, pickliste = false;
    TNullableInteger noPlace(QVariant{});
    w.lg->Kommisionierung(state, -1, -1, none.get(), &noPlace, typ, multi, pickliste);
    // The flag starts as false, so the true must come from the server. It lets a client that
    // resumes choose the calls for pick lists.
    QVERIFY(pickliste);
}

// Two workplaces pick into boxes at once. SCAN-02 starts first on purpose of the checks below: its
// run holds BOX-X and the first order, which decides what SCAN-01 may use and what it is given.
void tst_LogistikMethodsDMClient::boxRunReportsItsBoxes()
{
    Worker w(*fserver, "SCAN-01"), other(*fserver, "SCAN-02");
    other.lg->CreateMultiMepoKommissionierungAndPalette("KP-ANDERE");
    TGenericList<QString> otherBoxes;
    otherBoxes.Items = {QStringLiteral("BOX-X")};
    auto none = Ints();
    other.lg->MultiMepoStart(&otherBoxes, none.get(), -1, -1, none.get());

    w.lg->CreateMultiMepoKommissionierungAndPalette("KP-BOX");
    // The check has no result: a usable name simply returns, and a name that is taken or too long
    // is refused.
    w.lg->CheckMultiMepoBoxName("BOX-1");
    w.Refused([&] { w.lg->CheckMultiMepoBoxName("BOX-X"); }, "anderen Kommissionierung");
    w.Refused([&] { w.lg->CheckMultiMepoBoxName(QString(51, 'B')); }, "1 bis 50 Zeichen");
    TGenericList<QString> boxes;
    // BOX-2 stands before BOX-1, so a list that was sorted on the way would show up in the checks
    // that follow.
    boxes.Items = {QStringLiteral("BOX-2"), QStringLiteral("BOX-1")};
    // The other run took the first order; this one gets the second into its first box.
    auto step = w.lg->MultiMepoStart(&boxes, none.get(), -1, -1, none.get());
    QCOMPARE(step->FieldByName("lagerboxbarcode").AsString(), QStringLiteral("BOX-2"));
    QCOMPARE(step->FieldByName("artnr").AsInteger(), 200003);
    // The boxes travel in the order entered.
    const QByteArray sent = QJsonDocument(fserver->LogOf("MultiMepoStart").last().toObject())
                                    .toJson(QJsonDocument::Compact);
    // The first condition is needed because indexOf gives -1 for text that is not found, and -1
    // would pass as smaller than the position of BOX-1.
    QVERIFY(sent.indexOf("BOX-2") >= 0 && sent.indexOf("BOX-2") < sent.indexOf("BOX-1"));
    while (step->RecordCount() == 1) {
        auto scan = step->FieldByName("ean").AsString();
        TNullableInteger latest(step->FieldByName("lagerplatznr").AsInteger());
        step = w.lg->KommissionBestaetige(scan, none.get(), -1, -1, none.get(), &latest);
    }
    bool parked = true;
    QString gegenscan, paletten;
    auto info = w.lg->MepoInfo(parked, gegenscan, paletten);
    QVERIFY(!parked);
    QCOMPARE(info->RecordCount(), 2);
    QCOMPARE(info->FieldByName("lagerboxbarcode").AsString(), QStringLiteral("BOX-2"));
    QCOMPARE(info->FieldByName("statustyp").AsInteger(), int(TMultiMepoStatus::mmsFertig));
    // Fields are read from the current row, so the number of BOX-2 has to be taken before Next
    // moves on to BOX-1.
    const int box = info->FieldByName("lagerboxnr").AsInteger();
    info->Next();
    // The run had an order for one of its two boxes. The second box stays in the list and is
    // reported as empty rather than left out.
    QCOMPARE(info->FieldByName("statustyp").AsInteger(), int(TMultiMepoStatus::mmsEmptyBox));
    auto detail = w.lg->LagerBoxDetail(box);
    QCOMPARE(detail->RecordCount(), 2);
    other.Refused([&] { other.lg->LagerBoxDetail(box); }, "gehört nicht zu diesem Arbeitsplatz");
}

// Picks one article for several branches. A command list per article replaces the usual chain of
// steps; one command is started and confirmed singly, the rest together.
void tst_LogistikMethodsDMClient::multiBranchRun()
{
    Worker w(*fserver, "SCAN-01");
    auto erloes = w.lg->ErloesFilialen(5, -1, -1);
    QCOMPARE(erloes->RecordCount(), 1);
    QCOMPARE(erloes->FieldByName("cnt").AsInteger(), 3);
    auto branches = w.lg->Filialen(5, -1, -1);
    QCOMPARE(branches->RecordCount(), 2);

    TGenericList<QString> boxes;
    boxes.Items = {QStringLiteral("IC-LUEBECK"), QStringLiteral("IC-KIEL")};
    w.lg->ICMultiFilialPrepare(&boxes, 1);
    auto none = Ints();
    std::unique_ptr<MemTable> article;
    auto commands = w.lg->ICFahrbefehle("4000000139595", none.get(), -1, -1, article);
    QCOMPARE(article->FieldByName("artbez").AsString().isEmpty(), false);
    QCOMPARE(commands->RecordCount(), 2); // one per receiving branch
    QCOMPARE(commands->FieldByName("filbez").AsString(), QStringLiteral("Filiale Lübeck"));
    // An unknown EAN is no refusal. The result is empty, and the article output is replaced by an
    // empty table, so its rows from the call before are gone.
    auto unknown = w.lg->ICFahrbefehle("0000", none.get(), -1, -1, article);
    QCOMPARE(unknown->RecordCount(), 0);
    QCOMPARE(article->RecordCount(), 0);

    // The list still stands on its first row, the one for Lübeck. Starting that command yields a
    // normal step, which is then confirmed through KommissionBestaetige as in the other runs.
    auto step = w.lg->ICFahrbefehlStart(commands->FieldByName("lpunr").AsInteger());
    QCOMPARE(step->FieldByName("lagerboxbarcode").AsString(), QStringLiteral("IC-LUEBECK"));
    QCOMPARE(step->FieldByName("menge").AsFloat(), 2.0);
    TNullableInteger latest(step->FieldByName("lagerplatznr").AsInteger());
    w.lg->KommissionBestaetige("4000000139595", none.get(), -1, -1, none.get(), &latest);
    // The rest of the article at once.
    w.lg->ICMultiBestaetigeAll("4000000139595", none.get(), -1, -1);
    // The table from before holds the statuses as they were when it was received, so the list is
    // fetched again to see the effect of the two confirmations.
    commands = w.lg->ICFahrbefehle("4000000139595", none.get(), -1, -1, article);
    for (commands->First(); !commands->Eof(); commands->Next())
        QCOMPARE(commands->FieldByName("status").AsInteger(), 1);
}

void tst_LogistikMethodsDMClient::pickupFlags_data()
{
    // One document number followed by the four values expected for it. The values in each row must
    // stand in the order of these columns.
    QTest::addColumn<int>("beleg");
    QTest::addColumn<bool>("enough");
    QTest::addColumn<bool>("wrong");
    QTest::addColumn<bool>("nothing");
    QTest::addColumn<bool>("notReleased");
    QTest::newRow("ready") << 8001 << true << false << false << false;
    QTest::newRow("not released") << 8002 << false << false << false << true;
    // Here enough is false and no flag gives the reason. It is in the status text, which the test
    // checks for this document in particular.
    QTest::newRow("too little stock") << 8003 << false << false << false << false;
    QTest::newRow("no pickup document") << 5001 << false << true << false << false;
}

void tst_LogistikMethodsDMClient::pickupFlags()
{
    QFETCH(int, beleg);
    QFETCH(bool, enough);
    QFETCH(bool, wrong);
    QFETCH(bool, nothing);
    QFETCH(bool, notReleased);
    Worker w(*fserver, "SCAN-01");
    // Each output starts as the opposite of what the row expects. If the proxy failed to fill one
    // of them, the comparison would fail instead of passing by chance.
    bool wrongbeleg = !wrong, nothingInLager = !nothing, keine = !notReleased;
    QString status;
    QCOMPARE(w.lg->IsEnoughMengeForAbholung(beleg, wrongbeleg, nothingInLager, keine, status),
             enough);
    QCOMPARE(wrongbeleg, wrong);
    QCOMPARE(nothingInLager, nothing);
    QCOMPARE(keine, notReleased);
    // Three of the five ordered pieces are in stock. pickupRunReportsShortPicks picks the same
    // document and gets exactly these 3.
    if (beleg == 8003)
        QVERIFY(status.contains(QStringLiteral("3 von 5")));
}

// Picks a pickup that the stock cannot cover and hands it over regardless. The shortage has to
// show in the list of short picks, not as a refusal.
void tst_LogistikMethodsDMClient::pickupRunReportsShortPicks()
{
    Worker w(*fserver, "SCAN-01");
    bool keepchecking = false;
    // The sample's own ready pickup at the counter.
    QVERIFY(w.lg->IsAbholungReady(keepchecking));

    auto none = Ints();
    // The document number ties the run to this one pickup. The single-position run passes a null
    // object in the same argument.
    TNullableInteger beleg(8003);
    w.lg->CreateKommissionierung(6);
    auto step = w.lg->FirstUmlagerungKommission("", &beleg, -1, -1, none.get());
    QCOMPARE(step->FieldByName("menge").AsFloat(), 3.0); // all the place has of five ordered
    // Saved now because the next answer replaces the table. It is the number expected in the list
    // of short picks at the handover.
    const int short_ = step->FieldByName("LagerPlatzUmlagerungNr").AsInteger();
    TNullableInteger latest(step->FieldByName("lagerplatznr").AsInteger());
    step = w.lg->KommissionBestaetige(step->FieldByName("ean").AsString(), none.get(), -1, -1,
                                      none.get(), &latest);
    QCOMPARE(step->RecordCount(), 0); // no further stock of the article anywhere

    std::unique_ptr<TIntegerArray> fails;
    // The other pickup's two positions and the rest of this one stay open.
    QCOMPARE(w.lg->KommissionUbergabePlatz("LP-UE02", -1, -1, false, fails, none.get()), 3);
    QVERIFY(fails);
    QCOMPARE(fails->Values, std::vector<qint32>({short_}));
    const ServerDb db(*fserver);
    // The pickup counts as ready although 2 of its 5 pieces are missing; the shortage was reported
    // at the handover.
    QCOMPARE(db.Value("SELECT bereit FROM abholungen WHERE nr = 8003"), QVariant(1));
}

void tst_LogistikMethodsDMClient::twoWorkplacesPickDisjointPositions()
{
    // Two devices pick single-position orders at the same time, each in its own thread.
    QList<int> picked[2];
    // Each thread builds its own Worker, so no connection is shared, and writes only its own
    // element of picked. The lambda holds picked by reference, so the array has to outlive both
    // threads.
    auto work = [this, &picked](int i) {
        Worker w(*fserver, i == 0 ? "SCAN-01" : "SCAN-02");
        auto none = Ints();
        picked[i] = PickToEnd(w,
                              w.lg->ContinueInKommissionierung(3, QString(), none.get(), none.get(),
                                                               -1, -1, none.get(), false));
    };
    // QThread::create returns a thread that is not yet running. Both are therefore built before
    // either starts, which lets the two runs overlap.
    std::unique_ptr<QThread> threads[2] = {std::unique_ptr<QThread>(QThread::create(work, 0)),
                                           std::unique_ptr<QThread>(QThread::create(work, 1))};
    for (auto &t : threads)
        t->start();
    // picked is read only after both waits have succeeded. The limit of 60 seconds per thread
    // turns a run that hangs into a failed check.
    for (auto &t : threads)
        QVERIFY(t->wait(QDeadlineTimer(60000)));

    // A set keeps a number once, so its size equals the sum of both lists only if no relocation
    // was picked twice. With 4 and 3 picks and one in common it would hold 6, not 7.
    QSet<int> all;
    for (const QList<int> &p : picked)
        for (int nr : p)
            all.insert(nr);
    QCOMPARE(all.size(), picked[0].size() + picked[1].size());
    // Every released single-position order was picked exactly once, and only its quantity.
    const ServerDb db(*fserver);
    // Counts released positions whose picked quantity differs from the ordered one, too little as
    // well as too much. Unreleased positions and those on a pick list are not part of this run and
    // are left out.
    QCOMPARE(db.Value("SELECT count(*) FROM kommpos WHERE typ = 3 AND picklistenr IS NULL "
                      "AND freigegeben = 1 AND komm_menge <> menge"),
             QVariant(0));
    // Checks the same against the journal, by position. The join repeats a position for each of
    // its journal lines, so max(p.menge) gives the ordered quantity once while the picks are added
    // up. A position of 2 that was booked twice would show 4 against 2 and be counted.
    QCOMPARE(db.Value("SELECT count(*) FROM (SELECT p.kommposnr FROM kommpos p "
                      "JOIN lagerplatzumlagerung u ON u.kommposnr = p.kommposnr "
                      "JOIN lagerjournal j ON j.lagerplatzumlagerungnr = u.lagerplatzumlagerungnr "
                      "WHERE j.art = 'kommission' GROUP BY p.kommposnr "
                      "HAVING sum(j.menge) <> max(p.menge))"),
             QVariant(0));
}

// Shows what a lost answer means for a booking: the caller cannot tell from the error whether it
// was made, so the state has to be asked for again and not the confirmation repeated.
void tst_LogistikMethodsDMClient::droppedAnswerAfterBookedConfirmation()
{
    Worker w(*fserver, "SCAN-01");
    auto none = Ints();
    // This one call starts the run on the named pallet and returns its first step. Here it takes
    // the place of CreateKommissionierung and FirstUmlagerungKommission.
    auto step = w.lg->ContinueInKommissionierung(3, "KP-FUNK", none.get(), none.get(), -1, -1,
                                                 none.get(), false);
    const int first = step->FieldByName("LagerPlatzUmlagerungNr").AsInteger();
    TNullableInteger latest(step->FieldByName("lagerplatznr").AsInteger());
    // The confirmation is booked, then the connection breaks before the answer.
    fserver->AddFault({{"method", "KommissionBestaetige"}, {"close", "after"}});
    try {
        w.lg->KommissionBestaetige("4000000115838", none.get(), -1, -1, none.get(), &latest);
        QFAIL("the answer arrived");
    } catch (const EDSRestNetworkError &e) {
        // RequestSent separates this case from a connection that never came about. True means that
        // the server may have acted on the request.
        QVERIFY(e.RequestSent());
    }
    // A single entry in the server's log shows that the proxy did not send the request again on
    // its own.
    QCOMPARE(fserver->LogOf("KommissionBestaetige").size(), 1);

    // After a fresh log-on the resume shows the next step; the pick was booked once.
    Worker again(*fserver, "SCAN-01");
    int state = 0, typ = 0;
    bool multi = false, pickliste = false;
    TNullableInteger noPlace(QVariant{});
    auto resumed
            = again.lg->Kommisionierung(state, -1, -1, none.get(), &noPlace, typ, multi, pickliste);
    QCOMPARE(state, int(KommisionDataTyp::ktKommUmlagerung));
    QCOMPARE(resumed->RecordCount(), 1);
    // The open step is a different one, so the first counts as done even though its answer never
    // arrived.
    QVERIFY(resumed->FieldByName("LagerPlatzUmlagerungNr").AsInteger() != first);
    const ServerDb db(*fserver);
    QCOMPARE(
            db.Value("SELECT count(*) FROM lagerjournal WHERE lagerplatzumlagerungnr = ?", {first}),
            QVariant(1));
}

// Supplies the main function that runs the slots, without a graphical interface. The .moc file is
// included below it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same translation unit.
VELKORA_TEST_GUILESS_MAIN(tst_LogistikMethodsDMClient)
#include "tst_LogistikMethodsDMClient.moc"
