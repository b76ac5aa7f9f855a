// TLogistikMethodsDM, picking modes beyond the common run: pick lists, picking into boxes and the
// multi-branch transfer with boxes.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "logistics/KommissionSteps.h"

#include <QJsonArray>
#include <QStringList>

using namespace Lager;

namespace {

using namespace Decl;

// Bounds the names in one call, so 100 pass and 101 are refused. It does not bound a run's total,
// since RegisterBoxes adds new names to the boxes the run already has.
constexpr int kMaxBoxes = 100;

// ---------------------------------------------------------------------------------------------
// Pick lists

void OffenePickliste(ServerCall &c)
{
    Workplace(c);
    // EXISTS yields each list once, however many of its positions match. A list with five open
    // released positions is still offered while runs hold four of them and drops out once the
    // fifth is held too.
    Support::SetRows(c, "", {{"picklistenr", Int}, {"bez", Text}},
                     "SELECT l.picklistenr, l.bez FROM picklisten l WHERE EXISTS (SELECT 1 "
                     "FROM kommpos p WHERE p.picklistenr = l.picklistenr AND p.status = 0 "
                     "AND p.freigegeben = 1 AND p.lknr IS NULL) ORDER BY l.picklistenr");
}

// Creates a pick-list run and answers its number through the unnamed return value. It issues no
// command; NextPicklisteFahrbefehle fetches the first one.
void CreateKommissionierungWithPickListe(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    // The menu offers collective picking by this right; the run is created only with it.
    RequireRight(c, "Logi_Komm_Komm_EPOMEPO");
    const std::vector<int> lists = IdList(c, "picklistenrs");
    if (lists.empty())
        Refuse(QStringLiteral("Nichts ausgewählt."));
    c.Set("", InTransaction(c.Db(), [&] {
              // Every list is checked before CreateRun, so one unknown number refuses the call
              // before any run or selection row is written.
              for (int nr : lists)
                  if (!c.Db().QueryOne("SELECT 1 FROM picklisten WHERE picklistenr = ?", {nr}))
                      Refuse(QStringLiteral("Pickliste %1 existiert nicht.").arg(nr));
              const qint64 lknr = CreateRun(c.Db(), arbplz, kEPO, true, false);
              // The chosen lists are stored with the run under kind 4. The same table keeps other
              // selections under other kinds, such as 2 for shipping types, so the number must
              // match what the queries on it expect.
              Append(c.Db(), lknr, 4, lists);
              return lknr;
          }));
}

// The pick-list run's next step, with a new pallet when it has none.
void PicklistStep(ServerCall &c,
                  const std::function<qint64(Database &, Run &, const Filter &)> &step)
{
    // The workplace, right and filter are read before the transaction opens. The callers do the
    // same with their own inputs, so the transaction holds database work only.
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const Filter f = ReadFilter(c, nullptr, nullptr, nullptr);
    Database &db = c.Db();
    // Declared outside the lambda because AnswerStep needs the run number after the transaction
    // has ended. The lambda fills it by reference.
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        // Keeps the pick-list methods off other kinds of run at the same workplace. The check
        // comes before SetPallet, so a run of the wrong kind does not get a pallet either.
        if (!run.pickliste)
            Refuse(QStringLiteral("Die Kommissionierung ist keine Picklisten-Kommissionierung."));
        if (!run.palette)
            SetPallet(db, run, QString());
        return step(db, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

// Hands CurrentOrNext to PicklistStep unchanged, which makes it the call for the first command of
// a new run as well as for asking again.
void NextPicklisteFahrbefehle(ServerCall &c)
{
    const int arbplz = Workplace(c);
    PicklistStep(c, [&](Database &db, Run &run, const Filter &f) {
        return CurrentOrNext(db, arbplz, run, f);
    });
}

// Confirms the held command with a scanned code. The scan is read before PicklistStep starts, and
// Confirm supplies the number of the command to answer with.
void KommissionPicklisteBestaetige(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const QString scan = Scan(c, "aLPOrEAN");
    PicklistStep(c, [&](Database &db, Run &run, const Filter &f) {
        return Confirm(db, arbplz, run, scan, f);
    });
}

// Reports that the held command's place has too little stock. The quantity is optional: a null
// input reaches Shortage as an empty optional, which is distinct from a quantity of 0.
void FehlBestand_Pickliste(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const std::optional<double> menge = NullableMenge(c, "amenge");
    PicklistStep(c, [&](Database &db, Run &run, const Filter &f) {
        return Shortage(db, arbplz, run, menge, f);
    });
}

// Skips the held command without booking anything: its position is noted for the run under kind 5,
// the command is dropped, and the run moves on to the next one.
void UeberspringenCurrentPicklisteUmlagerung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    PicklistStep(c, [&](Database &db, Run &run, const Filter &f) {
        const Row cmd = RequireHeldCommand(db, arbplz, run);
        // Column 9 of a command row is its kommposnr and column 0 the command's own number. The
        // note has to be stored before CurrentOrNext searches, or the position just dropped could
        // come straight back.
        Append(db, run.lknr, 5, {cmd[9].toInt()});
        DropCommand(db, cmd[0].toLongLong(), false);
        return CurrentOrNext(db, arbplz, run, f);
    });
}

// ---------------------------------------------------------------------------------------------
// Picking into boxes

// A box name: 1 to 50 characters that no other active run uses.
QString CheckBoxName(Database &db, const QString &raw, qint64 ownRun)
{
    // Trimming comes first, so blanks alone count as empty and the length limit applies to the
    // name that is stored. Callers must use the returned name, not the raw input.
    const QString name = raw.trimmed();
    if (name.isEmpty() || name.size() > kMaxBarcodeChars)
        Refuse(QStringLiteral("Ein Boxname hat 1 bis %1 Zeichen.").arg(kMaxBarcodeChars));
    // Only runs with a status below 3 block a name, so a box can be reused once its run has passed
    // that point. The run given as ownRun is exempt, which lets a run send its own boxes again.
    if (db.QueryOne("SELECT 1 FROM lagerboxen x JOIN lagerkommissionierung k ON k.lknr = x.lknr "
                    "WHERE x.barcode = ? AND k.status < 3 AND k.lknr <> ?",
                    {name, ownRun}))
        Refuse(QStringLiteral("Box %1 wird bereits in einer anderen Kommissionierung verwendet.")
                       .arg(name));
    return name;
}

// The box names of a TList<string> input, in the order entered.
QStringList BoxNames(ServerCall &c, const char *name)
{
    // A missing or malformed list reads as an empty array and an entry that is not a string as an
    // empty name. Neither is refused here; RegisterBoxes refuses the empty list and CheckBoxName
    // the empty name.
    const QJsonArray items
            = Support::Fields(c, name).value(QStringLiteral("FListHelper")).toArray();
    if (items.size() > kMaxBoxes)
        Refuse(QStringLiteral("Zu viele Boxen (höchstens %1).").arg(kMaxBoxes));
    QStringList out;
    for (const QJsonValue &v : items)
        out << v.toString();
    return out;
}

// Adds the named boxes to the run and keeps those it already has, so a repeated call does no harm.
// Names must be unique within the call, and an empty list is refused even if the run has boxes
// from before.
void RegisterBoxes(Database &db, const Run &run, const QStringList &names)
{
    if (names.isEmpty())
        Refuse(QStringLiteral("Es gibt keinen Box."));
    QStringList seen;
    // Numbering continues after the run's highest position. With boxes at 1 and 2, sending one of
    // them again plus a new name gives the new one 3, because the counter rises only on an insert.
    // The aggregate always returns one row, so at(0) is valid even for a run without boxes.
    int order = db.QueryOne("SELECT ifnull(max(reihenfolge), 0) FROM lagerboxen WHERE lknr = ?",
                            {run.lknr})
                        ->at(0)
                        .toInt();
    for (const QString &raw : names) {
        const QString name = CheckBoxName(db, raw, run.lknr);
        // Compares the trimmed names, so "A1" and "A1 " in one call are duplicates. Without this
        // check the second would be passed over silently as already registered, and the user would
        // have one box fewer than entered.
        if (seen.contains(name))
            Refuse(QStringLiteral("Box %1 ist doppelt.").arg(name));
        seen << name;
        if (!db.QueryOne("SELECT 1 FROM lagerboxen WHERE lknr = ? AND barcode = ?",
                         {run.lknr, name}))
            db.Exec("INSERT INTO lagerboxen (lknr, barcode, reihenfolge) VALUES (?, ?, ?)",
                    {run.lknr, name, ++order});
    }
}

// Gives each empty box of a multi-position run the next whole order: all its positions
// released, open and held by no run, by priority and order number.
void FillBoxes(Database &db, const Run &run, const Filter &f)
{
    // Only boxes with no order and not marked full are served, in the order they were entered, so
    // the most urgent order goes to the first free box.
    for (const Row &box : db.Query("SELECT lagerboxnr FROM lagerboxen WHERE lknr = ? AND "
                                   "belegnr IS NULL AND voll = 0 ORDER BY reihenfolge",
                                   {run.lknr})) {
        // Shipping type, article group and staff are tested on one position, and a single match
        // brings in the whole order. An empty shipping selection or staff list means no limit, as
        // does -1 for groupid or grouplev. With groupid 12 and grouplev 1 an order qualifies if
        // one open position has obergruppe 12. NOT EXISTS rejects orders with a position that is
        // held by a run or not released, so an order is not split between runs.
        const auto beleg = db.QueryOne(
                "SELECT p.belegnr FROM kommpos p JOIN artikel a ON a.artnr = p.artnr "
                "WHERE p.typ = 4 AND p.status = 0 AND p.freigegeben = 1 AND p.lknr IS NULL "
                "AND NOT EXISTS (SELECT 1 FROM kommpos q WHERE q.belegnr = p.belegnr "
                "    AND (q.lknr IS NOT NULL OR q.freigegeben = 0)) "
                "AND (NOT EXISTS (SELECT 1 FROM lagerkomm_auswahl x WHERE x.lknr = ?1 AND x.art = "
                "2) "
                "     OR p.versandtyp IN (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?1 "
                "                         AND art = 2)) "
                "AND (?2 = -1 OR ?3 = -1 OR CASE ?3 WHEN 0 THEN a.gbereich WHEN 1 THEN "
                "     a.obergruppe WHEN 2 THEN a.untergruppe ELSE a.gruppe END = ?2) "
                "AND (?4 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?4))) "
                "ORDER BY p.prioritaet, p.belegnr LIMIT 1",
                {run.lknr, f.groupid, f.grouplev, IdListJson(f.personal)});
        // When no order fits this box, none fits the later ones either, since the conditions are
        // the same for each. The remaining boxes stay without an order and MepoInfo reports them
        // as 3.
        if (!beleg)
            return;
        db.Exec("UPDATE lagerboxen SET belegnr = ? WHERE lagerboxnr = ?", {beleg->at(0), box[0]});
        // Setting lknr claims the positions and also takes the order out of the next pass of the
        // query. Without it, every box in this loop would get the same order.
        db.Exec("UPDATE kommpos SET lknr = ?, lagerboxnr = ? WHERE belegnr = ? AND typ = 4",
                {run.lknr, box[0], beleg->at(0)});
    }
}

// Prepares a box run on a scanned pallet. Boxes and orders follow later through StartBoxes, which
// reuses the run and pallet made here.
void CreateMultiMepoKommissionierungAndPalette(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QString palette = Scan(c, "aPalette");
    InTransaction(c.Db(), [&] {
        auto run = ActiveRun(c.Db(), arbplz);
        // A multi-position run that is still at kAngelegt is taken over, so the pallet can be
        // scanned again before picking starts. A run of another type or a later status is refused.
        if (run && (run->typ != kMEPO || run->status != kAngelegt))
            Refuse(QStringLiteral(
                    "Es läuft bereits eine Kommissionierung an diesem Arbeitsplatz."));
        // CreateRun yields only a number, so the run is read back to get the record that SetPallet
        // works on.
        if (!run)
            CreateRun(c.Db(), arbplz, kMEPO, false, true), run = ActiveRun(c.Db(), arbplz);
        c.Db().Exec("UPDATE lagerkommissionierung SET ismultimepo = 1 WHERE lknr = ?", {run->lknr});
        SetPallet(c.Db(), *run, palette);
    });
}

// Lets the client test one name while boxes are being entered. Nothing is reserved: RegisterBoxes
// repeats the check when the run starts, as another run may have taken the name by then. Without
// an active run, 0 is passed as there is no own run to exempt.
void CheckMultiMepoBoxName(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto run = ActiveRun(c.Db(), arbplz);
    CheckBoxName(c.Db(), c.Text("boxname"), run ? run->lknr : 0);
}

// Shared core of both box starts. It fills run for the caller and returns the number of the first
// command. If staff is given, it receives the distinct terminpersonal values of the positions the
// run holds; the normal start passes nullptr because its staff list comes from the client.
qint64 StartBoxes(ServerCall &c, Run &run, const std::vector<int> &versand, const Filter &f,
                  std::vector<Row> *staff)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const QStringList boxes = BoxNames(c, "boxes");
    return InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (run.typ != kMEPO)
            Refuse(QStringLiteral(
                    "Die Kommissionierung ist keine Mehrpositions-Kommissionierung."));
        // A run created from the menu becomes a box run with its boxes; the quick start comes
        // without a scanned pallet and gets a new one.
        if (!run.multimepo) {
            // The flag is set in the table and in the run object, because the steps below go on
            // working with the object and do not read the row again.
            db.Exec("UPDATE lagerkommissionierung SET ismultimepo = 1 WHERE lknr = ?", {run.lknr});
            run.multimepo = true;
        }
        if (!run.palette)
            SetPallet(db, run, QString());
        // The order of these steps matters. FillBoxes reads the shipping types and the boxes from
        // the tables, so both must be stored first, and the staff query sees the claimed positions
        // only after FillBoxes.
        Append(db, run.lknr, 2, versand);
        RegisterBoxes(db, run, boxes);
        FillBoxes(db, run, f);
        if (staff)
            *staff = db.Query("SELECT DISTINCT terminpersonal FROM kommpos WHERE lknr = ? "
                              "ORDER BY 1",
                              {run.lknr});
        // The staff list is left out of this filter on purpose of the whole-order rule: FillBoxes
        // takes an order if one position matches the staff, so its other positions may belong to
        // someone else and still have to be picked.
        return CurrentOrNext(db, arbplz, run, Filter{.groupid = f.groupid, .grouplev = f.grouplev});
    });
}

// Starts a box run with the shipping types and staff chosen by the user. Both only narrow which
// orders FillBoxes may put into the boxes.
void MultiMepoStart(ServerCall &c)
{
    RequireRight(c, kRight);
    RequireRight(c, "Logi_Komm_Komm_MULTIMEPO");
    const std::vector<int> versand = IdList(c, "aVersandTypen");
    const Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    Run run;
    const qint64 nr = StartBoxes(c, run, versand, f, nullptr);
    AnswerStep(c, run.lknr, nr);
}

// Starts without asking for shipping types or staff. The empty list stores no selection, so all
// shipping types qualify unless the run already has some stored. The staff found in the claimed
// orders goes back in termpers.
void MultiMepoStartSchnell(ServerCall &c)
{
    RequireRight(c, kRight);
    RequireRight(c, "Logi_Komm_Komm_MULTIMEPO");
    const Filter f = ReadFilter(c, nullptr, nullptr, nullptr);
    Run run;
    std::vector<Row> staff;
    const qint64 nr = StartBoxes(c, run, {}, f, &staff);
    SetIntArray(c, "termpers", staff);
    AnswerStep(c, run.lknr, nr);
}

// The box of the held command is full: what of its order is not in it goes back to the pool.
void BoxIsFull(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const Filter f = ReadFilter(c, "terminpersonals", "aExcludeUmlag", nullptr);
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        const Row cmd = RequireHeldCommand(db, arbplz, run);
        // The box is looked up through the held command's position, so this must happen while the
        // command exists. A position without a box means the run is not picking into one, and the
        // call is refused before anything changes.
        const auto box
                = db.QueryOne("SELECT lagerboxnr FROM kommpos WHERE kommposnr = ?", {cmd[9]});
        if (!box || box->at(0).isNull())
            Refuse(QStringLiteral("Die Kommissionierung hat keine Box offen."));
        DropCommand(db, cmd[0].toLongLong(), false);
        // The full mark stays on the box, and FillBoxes passes over marked boxes.
        db.Exec("UPDATE lagerboxen SET voll = 1 WHERE lagerboxnr = ?", {box->at(0)});
        // Only positions with nothing picked are released. If an order has positions with 2, 0 and
        // 0 picked, the first stays with the box and the run while the other two lose both links.
        // A partly picked position also stays.
        db.Exec("UPDATE kommpos SET lknr = NULL, lagerboxnr = NULL WHERE lagerboxnr = ? AND "
                "komm_menge = 0",
                {box->at(0)});
        return CurrentOrNext(db, arbplz, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

// Collects what the box screen shows and changes nothing. Without an active run the queries use 0
// as run number. In the box states, 1 is a full box whose order still has open positions; a full
// box whose order has none left reports 2, because the CASE tests that first.
void MepoInfo(ServerCall &c)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const auto run = ActiveRun(db, arbplz);
    const qint64 lknr = run ? run->lknr : 0;
    c.Set("anyparked",
          db.QueryOne("SELECT 1 FROM kommpos WHERE geparkt = 1 AND status = 0 AND belegnr IN "
                      "(SELECT belegnr FROM kommpos WHERE lknr = ?)",
                      {lknr})
                  .has_value());
    // A handover place that already holds a pallet with goods of the same order.
    QString gegenscan;
    QStringList paletten;
    for (const Row &r :
         db.Query("SELECT DISTINCT pl.barcodegegenscan, b.barcode FROM lagerkommissionierung k "
                  "JOIN lagerbehaelter b ON b.lagerbehaelternr = k.palette "
                  "JOIN lagerplaetze pl ON pl.lagerplatznr = b.lagerplatznr AND pl.platzart = 4 "
                  "WHERE k.lknr <> ?1 AND EXISTS (SELECT 1 FROM kommpos p JOIN "
                  "lagerplatzumlagerung u "
                  "  ON u.kommposnr = p.kommposnr AND u.lknr = k.lknr AND u.status = 2 "
                  "  WHERE p.belegnr IN (SELECT belegnr FROM kommpos WHERE lknr = ?1)) "
                  "ORDER BY 1, 2",
                  {lknr})) {
        // The rows are sorted by gegenscan, so this keeps the first non-empty one. The pallet list
        // still takes the pallets of every row, including those standing at other handover places.
        if (gegenscan.isEmpty())
            gegenscan = r[0].toString();
        paletten << r[1].toString();
    }
    c.Set("gegenscan", gegenscan);
    c.Set("kommpaletten", paletten.join(QStringLiteral(", ")));
    // Box states: 3 nothing assigned, 2 its order is complete in it, 0 still open.
    Support::SetRows(
            c, "",
            {{"lagerboxnr", Int},
             {"lagerboxbarcode", Text},
             {"elsewhere", Text},
             {"statustyp", Int}},
            "SELECT x.lagerboxnr, x.barcode, "
            "  ifnull((SELECT group_concat(b.barcode, ', ') FROM lagerboxen b "
            "          WHERE b.belegnr = x.belegnr AND b.lagerboxnr <> x.lagerboxnr), ''), "
            "  CASE WHEN x.belegnr IS NULL THEN 3 "
            "       WHEN NOT EXISTS (SELECT 1 FROM kommpos p WHERE p.belegnr = x.belegnr "
            "            AND p.status = 0) THEN 2 "
            "       WHEN x.voll = 1 THEN 1 ELSE 0 END "
            "FROM lagerboxen x WHERE x.lknr = ? ORDER BY x.reihenfolge",
            {lknr});
}

// Lists what has been picked into a box, leaving out positions with nothing picked. The box must
// belong to a run of the calling workplace; the run's status is not tested, so boxes of an ended
// run can be shown as well.
void LagerBoxDetail(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const qint64 box = c.Int("lagerboxnr");
    if (!c.Db().QueryOne("SELECT 1 FROM lagerboxen x JOIN lagerkommissionierung k "
                         "ON k.lknr = x.lknr WHERE x.lagerboxnr = ? AND k.arbplz = ?",
                         {box, arbplz}))
        Refuse(QStringLiteral("Box %1 gehört nicht zu diesem Arbeitsplatz.").arg(box));
    Support::SetRows(c, "", {{"fabrikat", Text}, {"artbez", Text}, {"ean", Text}, {"menge", Float}},
                     "SELECT a.fabrikat, a.artbez, a.ean, p.komm_menge FROM kommpos p "
                     "JOIN artikel a ON a.artnr = p.artnr WHERE p.lagerboxnr = ? "
                     "AND p.komm_menge > 0 ORDER BY p.belegnr, p.posnr",
                     {box});
}

// ---------------------------------------------------------------------------------------------
// Multi-branch transfer with boxes

void ICMultiFilialPrepare(ServerCall &c)
{
    // Sets up the run, its selling branch and its boxes, and reserves one receiving branch for
    // each box. No transfer is claimed here; that happens in ICFahrbefehlStart or
    // ICMultiBestaetigeAll.
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    RequireRight(c, "Logi_Komm_Komm_MULTIFIL");
    const QStringList boxes = BoxNames(c, "boxes");
    const qint64 erloes = c.Int("erloesfiliale");
    Database &db = c.Db();
    InTransaction(db, [&] {
        auto run = ActiveRun(db, arbplz);
        if (!run)
            CreateRun(db, arbplz, kIntercompany, false, true), run = ActiveRun(db, arbplz);
        // Also passes a run created just above, so a repeated call can add boxes to the transfer
        // run that is already active.
        if (run->typ != kIntercompany)
            Refuse(QStringLiteral("Es läuft bereits eine Kommissionierung anderer Art."));
        if (!db.QueryOne("SELECT 1 FROM filialen WHERE filiale = ?", {erloes}))
            Refuse(QStringLiteral("Filiale %1 existiert nicht.").arg(erloes));
        db.Exec("UPDATE lagerkommissionierung SET erloesfiliale = ?, ismultimepo = 1, status = 1 "
                "WHERE lknr = ?",
                {erloes, run->lknr});
        // Keeps the object in step with the row just updated, since SetPallet is handed this
        // object.
        run->erloesfiliale = erloes;
        if (!run->palette)
            SetPallet(db, *run, QString());
        RegisterBoxes(db, *run, boxes);
        // Each box takes the next receiving branch with open transfers, in the order entered.
        for (const Row &box : db.Query("SELECT lagerboxnr FROM lagerboxen WHERE lknr = ? AND "
                                       "filiale IS NULL ORDER BY reihenfolge",
                                       {run->lknr})) {
            // ifnull is essential: with a NULL in its list, NOT IN is not true for any branch, so
            // one box without a branch would stop the search. The update below excludes the branch
            // from the next pass. With boxes A, B and C and open transfers for branches 3 and 7, A
            // gets 3, B gets 7 and C stays without a branch.
            const auto filiale = db.QueryOne(
                    "SELECT p.filiale FROM kommpos p WHERE p.typ = 5 AND p.status = 0 "
                    "AND p.freigegeben = 1 AND p.erloesfiliale = ? AND p.filiale NOT IN "
                    "(SELECT ifnull(filiale, 0) FROM lagerboxen WHERE lknr = ?) "
                    "ORDER BY p.filiale LIMIT 1",
                    {erloes, run->lknr});
            if (!filiale)
                break;
            db.Exec("UPDATE lagerboxen SET filiale = ? WHERE lagerboxnr = ?",
                    {filiale->at(0), box[0]});
        }
    });
}

// Shows the scanned article and its released transfers without claiming any. Transfers held by
// other runs are hidden. If the run has boxes, only their branches appear, and its selling branch
// narrows the list when set. In the status column done comes before short, so a finished position
// with a shortage reports 1.
void ICFahrbefehle(ServerCall &c)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const QString ean = Scan(c, "ean");
    const auto artnr = ArticleByCode(db, ean);
    const auto run = ActiveRun(db, arbplz);
    // An unknown code is not refused; the lookup then runs with article number 0 here and in the
    // list below.
    c.SetTable("dsArtikel",
               Support::All(db,
                            "SELECT fabrikat, artbez, bnummer1, farbe, ean FROM artikel "
                            "WHERE artnr = ?",
                            {artnr ? QVariant(*artnr) : QVariant(0)},
                            Support::Columns({{"fabrikat", Text},
                                              {"artbez", Text},
                                              {"bnummer1", Text},
                                              {"farbe", Text},
                                              {"ean", Text}})));
    Support::SetRows(
            c, "",
            {{"lagerplatzumlagerungnr", Int},
             {"lpunr", Int},
             {"bez", Text},
             {"filbez", Text},
             {"menge", Float},
             {"barcodegegenscan", Text},
             {"detail", Text},
             {"status", Int},
             {"prioritaet", Int}},
            // As in the goods list, lagerplatzumlagerungnr names the waiting position that
            // ICFahrbefehlStart takes; bez is the receiving branch.
            "SELECT p.kommposnr, p.kommposnr, f.bez, f.bez, p.menge, "
            "  (SELECT pl.barcodegegenscan FROM lagerbestand s "
            "   LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
            "   JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
            "   WHERE s.artnr = p.artnr AND pl.platzart IN (0, 1, 3) ORDER BY pl.wegfolge LIMIT "
            "1), "
            "  'Beleg ' || p.belegnr, "
            // 1 done, 4 picked short, 3 held by a run, 0 open.
            "  CASE WHEN p.status = 2 THEN 1 WHEN p.fehlmenge > 0 THEN 4 "
            "       WHEN p.lknr IS NOT NULL THEN 3 ELSE 0 END, p.prioritaet "
            "FROM kommpos p JOIN filialen f ON f.filiale = p.filiale "
            "WHERE p.typ = 5 AND p.artnr = ?1 AND p.freigegeben = 1 "
            "AND (p.lknr IS NULL OR p.lknr = ?2) AND (?3 IS NULL OR p.erloesfiliale = ?3) "
            "AND (?4 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?4))) "
            "AND (NOT EXISTS (SELECT 1 FROM lagerboxen x WHERE x.lknr = ?2) OR p.filiale IN "
            "     (SELECT filiale FROM lagerboxen WHERE lknr = ?2)) "
            "ORDER BY p.status, p.prioritaet, p.filiale, p.kommposnr",
            {artnr ? QVariant(*artnr) : QVariant(0), run ? QVariant(run->lknr) : QVariant(0),
             run ? Opt(run->erloesfiliale) : QVariant(), IdListJson(IdList(c, "terminpersonals"))});
}

// The box of the run that collects a branch's goods.
void AssignBox(Database &db, const Run &run, qint64 kommposnr)
{
    // The subquery takes the branch from the position being updated. If no box of the run has that
    // branch, it yields NULL and the position is left without a box.
    db.Exec("UPDATE kommpos SET lagerboxnr = (SELECT x.lagerboxnr FROM lagerboxen x "
            "  WHERE x.lknr = ?1 AND x.filiale = kommpos.filiale) WHERE kommposnr = ?2",
            {run.lknr, kommposnr});
}

// Claims the one transfer the user picked from the ICFahrbefehle list. The lpunr input is the
// kommposnr shown there, not the number of a command; the command only comes into being here.
void ICFahrbefehlStart(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (run.typ != kIntercompany)
            Refuse(QStringLiteral("Die Kommissionierung ist keine Filialumlagerung."));
        // A workplace works on one command at a time, so the open one has to be finished before
        // another position is claimed.
        if (HeldCommand(db, arbplz, run))
            Refuse(QStringLiteral("Bitte zuerst den offenen Fahrbefehl abschließen."));
        Filter f;
        f.onlyPosition = c.Int("lpunr");
        // The list may be out of date by now. Limiting ClaimNext to this position gives 0 if it
        // can no longer be claimed, and the user is told so instead of being given a different
        // one.
        const qint64 claimed = ClaimNext(db, arbplz, run, f);
        if (!claimed)
            Refuse(QStringLiteral("Fahrbefehl %1 ist nicht mehr offen.").arg(c.Int("lpunr")));
        AssignBox(db, run, c.Int("lpunr"));
        return claimed;
    });
    AnswerStep(c, run.lknr, nr);
}

// Picks every open transfer of the article at once: each claimed and booked in turn.
void ICMultiBestaetigeAll(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, "Logi_Komm_MultiICBestAlle");
    Database &db = c.Db();
    const auto artnr = ArticleByCode(db, Scan(c, "ean"));
    if (!artnr)
        Refuse(QStringLiteral("Artikel %1 nicht gefunden.").arg(c.Text("ean")));
    Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    // Narrows ClaimNext to the scanned article, on top of the staff and group filter, so the loop
    // ends when that article has no claimable transfer left.
    f.onlyArticle = *artnr;
    Run run;
    InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (run.typ != kIntercompany)
            Refuse(QStringLiteral("Die Kommissionierung ist keine Filialumlagerung."));
        if (HeldCommand(db, arbplz, run))
            Refuse(QStringLiteral("Bitte zuerst den offenen Fahrbefehl abschließen."));
        // The bound keeps the loop finite even if ClaimNext never ran dry. Transfers beyond
        // kMaxListEntries stay open for another call.
        for (int guard = 0; guard < kMaxListEntries; ++guard) {
            const qint64 nr = ClaimNext(db, arbplz, run, f);
            if (!nr)
                break;
            // The claim gives only a number, while BookPick needs the full record; its column 9
            // names the position that AssignBox links to the branch's box.
            const Row cmd = RequireHeldRecord(db, arbplz, nr);
            AssignBox(db, run, cmd[9].toLongLong());
            BookPick(db, arbplz, run, cmd);
        }
    });
    // Everything claimed has been booked, so there is no current command and the answer carries 0.
    AnswerStep(c, run.lknr, 0);
}

} // namespace

// Connects the method names with their parameters and handlers. The parameter names must match the
// strings the handlers read and set, such as "lpunr" or "termpers". All methods share the same
// access level; finer rights are checked inside the handlers.
void RegisterKommissionModes(MethodRegistry &r)
{
    const auto add = [&r](const char *name, std::vector<ServerParam> params,
                          ServerHandler handler) {
        r.Add({"TLogistikMethodsDM", name, std::move(params), Access::User, std::move(handler)});
    };
    const std::vector<ServerParam> step{{"", Ret, Table}};
    // Appends the unnamed table result that the step answers and lists fill. Methods that return a
    // plain value or nothing are registered without it.
    const auto with = [](std::vector<ServerParam> p) {
        p.push_back({"", Ret, Table});
        return p;
    };
    add("OffenePickliste", step, OffenePickliste);
    add("CreateKommissionierungWithPickListe", {{"picklistenrs", In, Json}, {"", Ret, Int}},
        CreateKommissionierungWithPickListe);
    add("NextPicklisteFahrbefehle", with({{"groupid", In, Int}, {"grouplev", In, Int}}),
        NextPicklisteFahrbefehle);
    add("KommissionPicklisteBestaetige",
        with({{"aLPOrEAN", In, Text}, {"groupid", In, Int}, {"grouplev", In, Int}}),
        KommissionPicklisteBestaetige);
    add("FehlBestand_Pickliste",
        with({{"amenge", In, Json}, {"groupid", In, Int}, {"grouplev", In, Int}}),
        FehlBestand_Pickliste);
    add("UeberspringenCurrentPicklisteUmlagerung",
        with({{"groupid", In, Int}, {"grouplev", In, Int}}),
        UeberspringenCurrentPicklisteUmlagerung);

    add("CreateMultiMepoKommissionierungAndPalette", {{"aPalette", In, Text}},
        CreateMultiMepoKommissionierungAndPalette);
    add("CheckMultiMepoBoxName", {{"boxname", In, Text}}, CheckMultiMepoBoxName);
    add("MultiMepoStart",
        with({{"boxes", In, Json},
              {"aVersandTypen", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"terminpersonals", In, Json}}),
        MultiMepoStart);
    add("MultiMepoStartSchnell",
        with({{"boxes", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"termpers", Out, Json}}),
        MultiMepoStartSchnell);
    add("BoxIsFull",
        with({{"aExcludeUmlag", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"terminpersonals", In, Json}}),
        BoxIsFull);
    add("MepoInfo",
        with({{"anyparked", Out, Bool}, {"gegenscan", Out, Text}, {"kommpaletten", Out, Text}}),
        MepoInfo);
    add("LagerBoxDetail", with({{"lagerboxnr", In, Int}}), LagerBoxDetail);

    add("ICMultiFilialPrepare", {{"boxes", In, Json}, {"erloesfiliale", In, Int}},
        ICMultiFilialPrepare);
    add("ICFahrbefehle",
        with({{"ean", In, Text},
              {"terminpersonals", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"dsArtikel", Out, Table}}),
        ICFahrbefehle);
    add("ICFahrbefehlStart", with({{"lpunr", In, Int}}), ICFahrbefehlStart);
    add("ICMultiBestaetigeAll",
        with({{"ean", In, Text},
              {"terminpersonals", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int}}),
        ICMultiBestaetigeAll);
}
