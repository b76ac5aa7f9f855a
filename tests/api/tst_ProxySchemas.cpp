/*
 * Checks the declared remote methods of the client's proxies without calling a server. Two sources
 * feed the tests: the method tables of the client module, flattened into one list by AllMethods,
 * and the hand-written kRows, which describe the same methods a second time. The first three tests
 * walk the flattened list and hold each declaration against the rules for effect and HTTP verb.
 * The table test then runs once per row of kRows, and the last test closes the gap by comparing
 * counts, so a method declared without a row is noticed as well.
 */
#include "EffectRule.h"
#include "MethodTable.h"
#include "api/ClientModule2.h"
#include "support/TestMain.h"

#include <QtTest>

#include <algorithm>

// Every proxy schema against the rules and tables it was written from: the read-only rule over
// every line, and the method tables of the log-on, administration, test and analytics classes.
// (The article, search and stock-taking tables are in the tests of their proxies.)
class tst_ProxySchemas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest finds these slots through the meta-object and runs them in the order they are
    // declared. They share no members, so each can also be run alone.
    void everyMethodFollowsTheReadOnlyRule();
    // Guards the exception list itself: an entry left behind after a method was renamed, or one
    // the rule already covers, fails here.
    void everyExceptionNamesAMethodAndDiffersFromTheRule();
    // Covers both the verb in the declaration and the command text built from it, because the text
    // is written differently for a POST.
    void everyMethodFollowsTheVerbRule();
    // The _data suffix ties this slot to methodTables: QtTest calls it first and then runs
    // methodTables once for each row it added. Renaming one without the other breaks the pair.
    void methodTables_data();
    void methodTables();
    // Besides the names of the test class, this slot also holds the check that kRows is complete.
    void testProxyHasTheNamedMethods();
};

namespace {

// Flattens the module's tables into one list, in table order. The result only borrows the
// declarations: the vector holds plain pointers, so callers must not delete them or change what
// they point to. Nothing is sorted or made unique, so a method listed in two tables would be
// visited twice.
std::vector<const DSMethod *> AllMethods()
{
    std::vector<const DSMethod *> all;
    // The tables come as pointers and their elements go into the vector as they are, so no
    // DSMethod is copied.
    for (const auto *table : TClientModule2::AllMethodTables())
        all.insert(all.end(), table->begin(), table->end());
    return all;
}

// Tells whether at least one parameter hands something back. The read-only rule takes this as an
// input next to the class and the method name.
bool HasOutputs(const DSMethod &m)
{
    // Everything that is not purely In counts, so a parameter passed in both directions would
    // count as an output too. Login is true because of usernr, for example.
    for (const DSParam &p : m.params)
        if (p.dir != DSDir::In)
            return true;
    // Reached with an empty parameter list as well, so a method without parameters has no outputs.
    return false;
}

// Translates the effect in a declaration to the type the rule works with, so that the two can be
// compared. Anything other than ReadsOnly becomes Changes, which is the cautious side: a value
// added to DSEffect later would not be taken for a read by accident.
ProxySchema::Effect EffectOf(const DSMethod &m)
{
    return m.effect == DSEffect::ReadsOnly ? ProxySchema::Effect::ReadsOnly
                                           : ProxySchema::Effect::Changes;
}

// One expected declaration as plain text, kept apart from the C++ tables so that a slip in a table
// is not copied into its own test. The fields are string literals, so a Row owns nothing and the
// array needs no clean-up.
struct Row
{
    // Compared by content with the class name in the declaration, so it must be spelled exactly
    // like it, including the leading T.
    const char *serverClass;
    // Spelled with the server's own upper and lower case, as in setsessionlife.
    const char *name;
    // The verb, then the parameters in order as name:type, with "out" before those that hand a
    // value back, and last ret:type if there is a result. "GET username:text out vnr:int ret:bool"
    // takes a text, fills an integer and returns a flag; "GET" alone has neither parameters nor
    // result. In these rows a POST has at least one array, object, filter list or table among its
    // inputs, while a GET takes only numbers, texts, dates and flags.
    const char *signature;
};

// Written from the method tables: the log-on proxy and the administration proxy and the 78
// methods of the analytics class (in
// the order of its tables).
const Row kRows[] = {
        {"TLogonMethods", "IsVersionEqual",
         "GET aClientVer:int out aDBVer:int out aSrvVer:int out aServerVersionInfo:text ret:bool"},
        {"TLogonMethods", "Login",
         "POST foo:TJSONObject username:text password:text out usernr:int out auslist_dat:datetime "
         "ret:bool"},
        {"TLogonMethods", "SelectArbplatz",
         "GET computername:text out afiliale:int out afirma:int out alager:int out aarbplz:int out "
         "aFilBez:text out aFirBez:text out aarbplzbez:text out aFilAuswahl:int isfirstlogin:bool "
         "out aAuslDat:datetime device_pushtoken:text ret:bool"},
        {"TLogonMethods", "GetVersions",
         "GET out DBVer:int out SrvVer:int out APIGEN:text out changedate:datetime"},
        {"TLogonMethods", "GetFilialenUndLaeger", "GET ret:table"},
        {"TLogonMethods", "CreateArbplatz",
         "GET bez:text computername:text filiale:int lager:int devicemodel:text deviceos:text "
         "deviceosversion:text"},
        {"TLogonMethods", "ChangeFilialeLager",
         "GET aFil:int aLag:int out DefPreisliste:int out FirmenNr:int"},
        {"TLogonMethods", "TryGetVNR", "GET username:text out vnr:int ret:bool"},
        {"TLogonMethods", "Sofortabholungen", "GET filiale:int lager:int ret:TJSONValue"},
        {"TLogonMethods", "LagerDashboard",
         "GET ldknr:int autorefresh:int out needAbholung:bool ret:text"},
        {"TLogonMethods", "LoginByToken", "GET velkoraauthtoken:text"},
        {"TLogonMethods", "NoLogin", "GET"},
        {"TAdminMethods", "GetSessionCount", "GET ret:int"},
        {"TAdminMethods", "AvailableDBConnectionCount", "GET ret:int"},
        {"TAdminMethods", "MarkUnhealthy", "GET"},
        {"TAdminMethods", "setsessionlife", "GET lifetimems:int"},
        {"TAuswertungMethodsDM", "PlanVergleich",
         "POST level:int id:int plan:int rw:int dispo:int firma:int filialen:TIntegerArray "
         "vk:TIntegerArray von:datetime bis:datetime vjvon:datetime vjbis:datetime showDBRoh:bool "
         "ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Fabrikat",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray maxrow:int "
         "sort:int von:datetime bis:datetime vjvon:datetime vjbis:datetime showDBRoh:bool "
         "ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Verkaufer",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray maxrow:int "
         "sort:int von:datetime bis:datetime vjvon:datetime vjbis:datetime modelle:TIntegerArray "
         "showDBRoh:bool ret:TAuswResult"},
        {"TAuswertungMethodsDM", "ArtRanking",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray ranktyp:int "
         "tage:int top:int showDBRoh:bool ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Filial",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray typ:int "
         "month:int year:int ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Frequenz",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray dayhourtyp:int "
         "von:datetime bis:datetime days:TStringArray hours:TStringArray ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Kurzfristige",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray showDBRoh:bool "
         "ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Periodenvergleich",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray month:int "
         "year:int showDBRoh:bool ret:TAuswResult"},
        {"TAuswertungMethodsDM", "VerkauferProv",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray typ:int "
         "von:datetime bis:datetime vjvon:datetime vjbis:datetime modelle:TIntegerArray "
         "showDBRoh:bool ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Umsatzuebersicht",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray von:datetime "
         "bis:datetime ret:TAuswResult"},
        {"TAuswertungMethodsDM", "PLZ",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray sort:int "
         "von:datetime bis:datetime vjvon:datetime vjbis:datetime showDBRoh:bool ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Gewaehlte",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray "
         "fabrikat:TStringArray showDBRoh:bool ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Untergeordnete",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray typ:int sort:int "
         "ltyp:text lid:text fabrikat:TStringArray ret:TAuswResult"},
        {"TAuswertungMethodsDM", "Filialvergleich",
         "POST level:int id:int firma:int filialen:TIntegerArray vk:TIntegerArray von:datetime "
         "bis:datetime ret:TAuswResult"},
        {"TAuswertungMethodsDM", "ComboItems", "GET typ:text ret:TKeyValueList"},
        {"TAuswertungMethodsDM", "Plans", "GET ret:table"},
        {"TAuswertungMethodsDM", "VerkaufZeitraumSummen",
         "GET level:int id:int firma:int filiale:int von:datetime bis:datetime out gesamt:table "
         "ret:table"},
        {"TAuswertungMethodsDM", "VerkaeuferZeitraumSummen",
         "GET level:int id:int firma:int filiale:int maxcount:int von:datetime bis:datetime "
         "orderby:int out gesamt:table ret:table"},
        {"TAuswertungMethodsDM", "FabrikatZeitraumSummen",
         "GET level:int id:int firma:int filiale:int maxcount:int von:datetime bis:datetime "
         "orderby:int out gesamt:table ret:table"},
        {"TAuswertungMethodsDM", "VerkaufAdresse",
         "GET level:int id:int firma:int filiale:int von:datetime bis:datetime ret:table"},
        {"TAuswertungMethodsDM", "KarteiPosition",
         "POST level:int id:int kundnr:TNullableInteger page:int pagelength:int von:datetime "
         "bis:datetime filter:TKarteiFilterList filialen:TIntegerArray orderby:int "
         "orderbydesc:bool out moreresults:bool vnr:TNullableInteger ret:table"},
        {"TAuswertungMethodsDM", "KarteiSummen",
         "POST level:int id:int von:datetime bis:datetime filter:TKarteiFilterList "
         "filialen:TIntegerArray vnr:TNullableInteger groupbyfiliale:bool orderby:int "
         "orderbydesc:bool ret:table"},
        {"TAuswertungMethodsDM", "VerkauferSummen",
         "POST level:int id:int von:datetime bis:datetime typen:TIntegerArray "
         "filialen:TIntegerArray ret:table"},
        {"TAuswertungMethodsDM", "KundenGeoPosition",
         "POST level:int id:int von:datetime bis:datetime filter:TKarteiFilterList "
         "filialen:TIntegerArray vnr:TNullableInteger ret:table"},
        {"TAuswertungMethodsDM", "Umsatzvergleich",
         "POST art:int level:int id:int firma:TIntegerArray filiale:TIntegerArray "
         "filter:TKarteiFilterList von:datetime bis:datetime vjvon:datetime vjbis:datetime "
         "ret:table"},
        {"TAuswertungMethodsDM", "UmsatzNachFiliale",
         "POST art:int level:int id:int firma:TIntegerArray filiale:TIntegerArray vk:TIntegerArray "
         "lieferart:TIntegerArray von:datetime bis:datetime ret:table"},
        {"TAuswertungMethodsDM", "UmsatzNachLieferArt",
         "POST art:int level:int id:int firma:TIntegerArray filiale:TIntegerArray vk:TIntegerArray "
         "lieferart:TIntegerArray von:datetime bis:datetime ret:table"},
        {"TAuswertungMethodsDM", "UmsatzNachVertriebsKanal",
         "POST art:int level:int id:int firma:TIntegerArray filiale:TIntegerArray vk:TIntegerArray "
         "lieferart:TIntegerArray von:datetime bis:datetime ret:table"},
        {"TAuswertungMethodsDM", "FilialanalyseBerechnen", "GET fromDate:datetime toDate:datetime"},
        {"TAuswertungMethodsDM", "FilialanalyseTagesumsatz",
         "POST fromDate:datetime toDate:datetime gbereiche:TIntegerArray obergruppen:TIntegerArray "
         "filialen:TIntegerArray vergleichstag:int out QSum:table out "
         "GridColor:TColumnColorDefList ret:table"},
        {"TAuswertungMethodsDM", "FilialanalyseRanking",
         "POST fromDate:datetime toDate:datetime gbereiche:TIntegerArray obergruppen:TIntegerArray "
         "filialen:TIntegerArray vergleichstag:int out GridColor:TColumnColorDefList ret:table"},
        {"TAuswertungMethodsDM", "FilialanalyseFilialuebersicht",
         "POST fromDate:datetime toDate:datetime level:int gbereiche:TIntegerArray "
         "obergruppen:TIntegerArray filialen:TIntegerArray vergleichstag:int werttyp:int "
         "anteiltyp:int out GridColor:TColumnColorDefList ret:text"},
        {"TAuswertungMethodsDM", "FilialanalysePotenzialanalyse",
         "POST fromDate:datetime toDate:datetime level:int gbereiche:TIntegerArray "
         "obergruppen:TIntegerArray filialen:TIntegerArray vergleichstag:int werttyp:int "
         "anteiltyp:int filiale:int out GridColor:TColumnColorDefList ret:table"},
        {"TAuswertungMethodsDM", "FilialanalyseKundenfrequenz",
         "POST fromDate:datetime toDate:datetime tage:TIntegerArray filialen:TIntegerArray out "
         "GridColor:TColumnColorDefList ret:text"},
        {"TAuswertungMethodsDM", "PeriodenCharts",
         "GET level:int id:int firma:int filiale:int ret:table"},
        {"TAuswertungMethodsDM", "Lagerumschlag",
         "GET level:int id:int firma:int filiale:int ret:table"},
        {"TAuswertungMethodsDM", "PeriodenUmsatzanteil",
         "GET typ:int level:int id:int firma:int filiale:int ret:table"},
        {"TAuswertungMethodsDM", "PlanvergleichChart",
         "GET level:int id:int plannr:int von:datetime bis:datetime ret:table"},
        {"TAuswertungMethodsDM", "PlanvergleichMonate",
         "GET level:int id:int plannr:int datum:datetime ret:table"},
        {"TAuswertungMethodsDM", "PlanAbweichung",
         "GET level:int id:int plannr:int RWTage:int ret:float"},
        {"TAuswertungMethodsDM", "FabrikatVMengeBestand",
         "GET level:int id:int filiale:int ArtikelrankingTage:int ret:table"},
        {"TAuswertungMethodsDM", "FabrikatVMengeBestandVonBis",
         "GET level:int id:int filiale:int von:datetime bis:datetime ret:table"},
        {"TAuswertungMethodsDM", "PreisgruppenVMengeBestand",
         "GET level:int id:int filiale:int ArtikelrankingTage:int ret:table"},
        {"TAuswertungMethodsDM", "PreisgruppenVMengeBestandVonBis",
         "GET level:int id:int filiale:int von:datetime bis:datetime ret:table"},
        {"TAuswertungMethodsDM", "PreisgruppenBestandsabweichung",
         "GET level:int id:int filiale:int ArtikelrankingTage:int RWTage:int ret:table"},
        {"TAuswertungMethodsDM", "AlterstrukturGruppeMenge",
         "POST level:int id:int filiale:int fabrikat:TStringArray ret:table"},
        {"TAuswertungMethodsDM", "AlterstrukturUnterGruppeMenge",
         "POST level:int id:int filiale:int fabrikat:TStringArray ret:table"},
        {"TAuswertungMethodsDM", "Artikelstatistiken",
         "GET level:int id:int top:int filiale:int tage:int orderby:int ret:table"},
        {"TAuswertungMethodsDM", "ArtikelstatistikenFilter",
         "GET level:int id:int top:int filiale:int tage:int orderby:int numsatzfilter:bool "
         "bestandfilter:bool verfbestandfilter:bool mengefilter:bool lbalterfilter:bool ret:table"},
        {"TAuswertungMethodsDM", "ArtikelRStaerkeUmsatzanteilGesamtanzahl",
         "GET artnr:int firma:int filiale:int ArtikelrankingTage:int rankingtyp:int ret:table"},
        {"TAuswertungMethodsDM", "RangListen",
         "GET artnr:int filiale:int ArtikelrankingTage:int rankingtyp:int count:int page:int "
         "ret:table"},
        {"TAuswertungMethodsDM", "Abverkaufsquote",
         "GET artnr:int firma:int filiale:int ArtikelrankingTage:int ret:float"},
        {"TAuswertungMethodsDM", "LagerumschlagReichweite",
         "GET artnr:int firma:int filiale:int ArtikelrankingTage:int out lagerumschlag:float out "
         "reichweite:TNullableDouble"},
        {"TAuswertungMethodsDM", "UmsatzHistorieChart",
         "GET artnr:int firma:int filiale:int typ:int datum:datetime ret:TChartData"},
        {"TAuswertungMethodsDM", "Preisgruppen2",
         "POST filiale:int ArtikelrankingTage:int pars:TSearchArtikelSpecialFields ret:table"},
        {"TAuswertungMethodsDM", "Regalauswertung",
         "POST afiliale:int atage:int atyp:int apars:TSearchArtikelSpecialFields ret:table"},
        {"TAuswertungMethodsDM", "QVerkaufCalcFields", "POST DataSet:table"},
        {"TAuswertungMethodsDM", "QPreisGruppenCalcFields", "POST DataSet:table"},
        {"TAuswertungMethodsDM", "QAlterstrukturCalcFields", "POST DataSet:table"},
        {"TAuswertungMethodsDM", "QAlterstrukturUntergruppenCalcFields", "POST DataSet:table"},
        {"TAuswertungMethodsDM", "QUmsatzvergleichCalcFields", "POST DataSet:table"},
        {"TAuswertungMethodsDM", "VerkaufFilialeMacro",
         "GET firma:int filiale:int prefix:text ret:text"},
        {"TAuswertungMethodsDM", "TagesVerlauf",
         "GET warenbereich:int warenbereichschluessel:int filiale:int datum:datetime vjtyp:int "
         "minutes:int starthour:int endhour:int typ:int ret:table"},
        {"TAuswertungMethodsDM", "WochenUmsaetze", "GET artnr:int wochenCount:int ret:table"},
        {"TAuswertungMethodsDM", "MonateUmsaetze", "GET artnr:int monatCount:int ret:table"},
        {"TAuswertungMethodsDM", "ArtikelFilialeRStaerkeUmsatzanteilGesamtanzahl",
         "GET artnr:int filiale:int rangfilialestatistikid:int rankingtyp:int ret:table"},
        {"TAuswertungMethodsDM", "ArtikelFirmaRStaerkeUmsatzanteilGesamtanzahl",
         "GET artnr:int firma:int rangfirmastatistikid:int rankingtyp:int ret:table"},
        {"TAuswertungMethodsDM", "RangList",
         "GET artnr:int filiale:int ArtikelrankingTage:int rankingtyp:int rangumsatztyp:int "
         "count:int page:int out moreresults:bool ret:table"},
        {"TAuswertungMethodsDM", "UmsatzHistorie",
         "GET artnr:int firma:int filiale:int typ:int datum:datetime ret:table"},
        {"TAuswertungMethodsDM", "AbverkaufsquoteFiliale",
         "GET artnr:int filiale:int rangfilialestatistikid:int ret:float"},
        {"TAuswertungMethodsDM", "AbverkaufsquoteFirma",
         "GET artnr:int firma:int rangfirmastatistikid:int ret:float"},
        {"TAuswertungMethodsDM", "LagerumschlagReichweiteFiliale",
         "GET artnr:int filiale:int rangfilialestatistikid:int out lagerumschlag:float out "
         "reichweite:TNullableDouble"},
        {"TAuswertungMethodsDM", "LagerumschlagReichweiteFirma",
         "GET artnr:int firma:int rangfirmastatistikid:int out lagerumschlag:float out "
         "reichweite:TNullableDouble"},
        {"TAuswertungMethodsDM", "Preisgruppen",
         "GET level:int id:int filiale:int rangfilialestatistikid:int ret:table"},
        {"TAuswertungMethodsDM", "PreisgruppenT",
         "GET level:int id:int filiale:int ArtikelrankingTage:int ret:table"},
        {"TAuswertungMethodsDM", "Abverkauf", "GET artnr:int datum:datetime ret:table"},
        {"TAuswertungMethodsDM", "AlterstrukturGruppeWert",
         "POST level:int id:int filiale:int fabrikat:TStringArray ret:table"},
        {"TAuswertungMethodsDM", "AlterstrukturUnterGruppeWert",
         "POST level:int id:int filiale:int fabrikat:TStringArray ret:table"},
};

} // namespace

void tst_ProxySchemas::everyMethodFollowsTheReadOnlyRule()
{
    // A method declared "reads" is repeated after a time-out; if it changes data, the change
    // happens twice. Each line must agree with the rule or be a listed exception.
    QStringList wrong;
    // Counts the methods visited, for the check at the end that the loop saw a realistic number of
    // them.
    int count = 0;
    for (const DSMethod *m : AllMethods()) {
        ++count;
        // The class goes in with the name because a listed exception belongs to one method of one
        // class. This is the only place where an exception can let a method through; the loop
        // itself makes no allowance.
        const auto expected = EffectRule::Expected(m->serverClass, m->name, HasOutputs(*m));
        // Collects the disagreements instead of stopping at the first, so one run shows the whole
        // list of lines to correct.
        if (expected != EffectOf(*m))
            wrong << QStringLiteral("%1.%2 is declared %3")
                             .arg(m->serverClass, m->name,
                                  m->effect == DSEffect::ReadsOnly ? "reads" : "changes");
    }
    // Each entry becomes a line of the failure message. QVERIFY2 leaves the function on failure,
    // so the count below is checked only when all effects agree.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    // With empty tables the loop would find nothing wrong and the test would pass without having
    // checked anything. At least 201 methods must have been seen; a table dropped from
    // AllMethodTables can show up here.
    QVERIFY(count > 200);
}

// Looks at the exceptions from the other side: each entry must name an existing method, contradict
// the plain rule and give a reason. An entry that agrees with the rule is refused because it would
// go on hiding the method if the rule changed later.
void tst_ProxySchemas::everyExceptionNamesAMethodAndDiffersFromTheRule()
{
    // Fetched once before the loop, since each exception searches the whole list.
    const std::vector<const DSMethod *> all = AllMethods();
    for (const EffectRule::Exception &e : EffectRule::Exceptions()) {
        // Both class and method must match, as the same method name may occur in several classes.
        // qstrcmp compares the characters; comparing the pointers with == would tell two equal
        // literals apart.
        const auto it = std::find_if(all.begin(), all.end(), [&](const DSMethod *m) {
            return qstrcmp(m->serverClass, e.serverClass) == 0 && qstrcmp(m->name, e.method) == 0;
        });
        // Must come before the next check, which dereferences the iterator. On failure the macro
        // returns from the function, so the end iterator is never dereferenced.
        QVERIFY2(it != all.end(), e.method);
        // ByName gets no class, so it gives the answer of the rule before exceptions. If it says
        // ReadsOnly for a method, the entry must say Changes, and the other way round. The first
        // star resolves the iterator, the second the pointer stored in the vector.
        QVERIFY2(EffectRule::ByName(e.method, HasOutputs(**it)) != e.effect, e.method);
        // A reason needs at least 11 characters, which keeps out empty texts and mere place
        // fillers.
        QVERIFY(qstrlen(e.reason) > 10);
    }
}

// Checks two things for each declaration: that the verb written in it is the one DSVerbRule
// derives from it, and that a command built from it carries the right text.
void tst_ProxySchemas::everyMethodFollowsTheVerbRule()
{
    // Each command takes a pointer to this connection, so it is declared outside the loop and
    // outlives them all. The test only builds commands and reads their text; it executes none.
    TDSRestConnection connection;
    for (const DSMethod *m : AllMethods()) {
        // Comes first because the text expected below depends on the declared verb; a wrong verb
        // should be reported as such and not as a wrong text.
        QCOMPARE(m->verb, DSVerbRule(*m));
        const TDSRestCommand command(&connection, *m);
        const QString name = QLatin1String(m->name);
        // A POST has its method name in double quotes, a GET has it bare, and the class is never
        // quoted: TLogonMethods."Login" but TAdminMethods.GetSessionCount.
        QCOMPARE(command.Text(), QLatin1String(m->serverClass) + '.'
                                         + (m->verb == DSVerb::Post ? '"' + name + '"' : name));
    }
}

// Turns each entry of kRows into a data row of its own, so a mismatch is reported under the method
// concerned and the remaining rows still run.
void tst_ProxySchemas::methodTables_data()
{
    // QtTest needs the columns before the first newRow. The values streamed below must keep their
    // order and types: class, name, signature, all three as QString.
    MethodTable::AddColumns();
    // The tag joins class and method, as in TLogonMethods.Login. It appears in the failure report
    // and can be given on the command line to run that row alone.
    for (const Row &row : kRows)
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(row.serverClass, row.name)))
                << QString(row.serverClass) << QString(row.name) << QString(row.signature);
}

// Runs once per row, 94 times with the present table. No row is passed on from here, since QtTest
// holds the current one.
void tst_ProxySchemas::methodTables()
{
    TDSRestConnection connection;
    // These three tables are the ones the rows may refer to. Rows for a further class need its
    // table added here and in the count at the end of the last test.
    MethodTable::VerifyMethodTable({&TLogonMethodsClient::Methods(),
                                    &TAdminMethodsClient::Methods(),
                                    &TAuswertungMethodsDMClient::Methods()},
                                   connection);
}

void tst_ProxySchemas::testProxyHasTheNamedMethods()
{
    // The test class is named method by method only; two of them are POSTs.
    QStringList names, posts;
    // Walks the table once and fills both lists in its order, which is why the comparisons below
    // can use fixed lists without sorting.
    for (const DSMethod *m : TTestMethodsClient::Methods()) {
        names << m->name;
        if (m->verb == DSVerb::Post)
            posts << m->name;
    }
    // The lists must agree in length and order, so a method that is added, removed, renamed or
    // moved in the table has to be changed here too.
    QCOMPARE(names, QStringList({"ReverseString1", "ReverseString2", "Sleep", "LoginAndSearch",
                                 "UploadString", "MakeAV", "MakeMemoryLeak", "PDFTest",
                                 "GetTemporaryFolder", "Echo", "Gutschein", "ArtikelProduktBlatt",
                                 "ArtikelProduktBlatt2", "ArbplatzAnlegen", "ArtilleryTest",
                                 "MakeUserException", "MakeInvalidPointerOperation"}));
    // Pins the verb of the other methods as well: one that turned into a POST would appear here as
    // an extra name.
    QCOMPARE(posts, QStringList({"UploadString", "ArtilleryTest"}));
    // Every row of each table matches one declaration, and nothing is declared beyond them. The
    // common class has a test of its own over all its methods; its rows here are a few.
    const auto rowsOf = [](const char *serverClass) {
        // count_if gives a signed count. The cast makes it size_t, the type of std::size, so that
        // the subtraction below does not mix signed and unsigned numbers.
        return size_t(std::count_if(std::begin(kRows), std::end(kRows), [&](const Row &r) {
            return qstrcmp(r.serverClass, serverClass) == 0;
        }));
    };
    // Finds what the row-by-row test cannot, namely a declared method that has no row. The rows
    // are 12 for the log-on class, 4 for administration and 78 for analytics, so the three tables
    // must hold 94 methods together. Rows of the common class are taken off the total because its
    // table is not in the sum. Whoever declares a new method in one of the three classes must also
    // write its row.
    QCOMPARE(TLogonMethodsClient::Methods().size() + TAdminMethodsClient::Methods().size()
                     + TAuswertungMethodsDMClient::Methods().size(),
             std::size(kRows) - rowsOf("TCommonMethodsDM"));
}

// Supplies the program's entry point for this test class. The .moc include after it is needed
// because a class with Q_OBJECT is declared in a .cpp file; without it the meta-object code would
// be missing when linking.
VELKORA_TEST_GUILESS_MAIN(tst_ProxySchemas)
#include "tst_ProxySchemas.moc"
