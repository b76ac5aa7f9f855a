#include "MethodTable.h"
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "support/RefServer.h"

#include <QtTest>

#include <map>

// The common proxy against the reference server: branches and stores, options and rights, the
// lists of the filters, shelf labels, virtual shelves, mail and internal messages.
class tst_CommonMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void methodTable_data();
    void methodTable();
    void branchesWithTheirStores();

private:
    TCommonMethodsDMClient *Api() { return fmodule->GetCommonMethodsDMClient(); }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

void tst_CommonMethodsDMClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_CommonMethodsDMClient::init()
{
    fserver->ClearLog();
    fmodule = std::make_unique<TClientModule2>();
    fmodule->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    QVERIFY(fmodule->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                    usernr, auslist));
}

// Written from the method tables of the common class, in their order.
void tst_CommonMethodsDMClient::methodTable_data()
{
    MethodTable::AddColumns();
    const std::pair<const char *, const char *> rows[] = {
            {"CommonInfo", "GET ret:TCommonInfo"},
            {"UserOptionEinstellungen", "GET key:int ret:bool"},
            {"GlobalOptionsEinstellungen", "GET key:int ret:int"},
            {"GlobalStringEinstellungen", "GET key:int ret:text"},
            {"PreisInVerkaufSenkbar", "GET ret:bool"},
            {"IsFormAccess", "GET key:text module:text ret:bool"},
            {"RightsOfUser", "GET ret:table"},
            {"UserRights", "GET rightid:text ret:bool"},
            {"PreisListeAccessRight", "GET listennr:int out canaccess:bool"},
            {"GetFirmen", "GET out isAlleErlaubt:bool ret:table"},
            {"GetUmlagerungRights", "GET out vonAlleErlaubt:bool out anAlleErlaubt:bool ret:table"},
            {"SaveUserSettings", "GET AShow_Auslist:bool AShow_Auslauf:bool out "
                                 "ANewShow_Auslist:bool out ANewShow_Auslauf:bool"},
            {"LoginQRCodePNG", "GET password:text out infomsg:text imgsize:int ret:text"},
            {"SaveGeolocation", "GET longitude:float latitude:float ret:int"},
            {"GeolocationHistory", "GET minutes:int ret:table"},
            {"GetCurrency", "GET ret:text"},
            {"ArbPlatzInfo", "GET ArbPlatz:int ret:table"},
            {"ActionLogAppend", "GET frame:text action:text info:text"},
            {"GetFirmenFilialen", "GET ret:table"},
            {"GetFilialenLager", "GET ret:table"},
            {"GruppenInfo", "GET level:int id:int ret:table"},
            {"GruppenInfoKommission", "GET level:int id:int umlagerungtyp:int ret:table"},
            {"Gruppen", "GET ret:table"},
            {"GruppenStamm", "GET ret:table"},
            {"EigenschaftenHierarchie", "GET ret:table"},
            {"Lieferanten", "GET ret:table"},
            {"Preislisten", "GET ret:table"},
            {"Webshop", "GET ret:table"},
            {"Vertriebskanaele", "GET ret:table"},
            {"WarenGruppeEinstellungen", "GET artikel:int ret:table"},
            {"AuslieferungEinstellungen",
             "GET out von:datetime out bis:datetime out dauer:datetime out gleittermin:bool"},
            {"GetDatenblattPDFURL", "GET AArtNr:int out AURL:text"},
            {"ProduktInfoHTML", "GET AArtNr:int ret:text"},
            {"ProduktInfoTemplate", "GET nr:int ret:table"},
            {"WebshopArtikelBlattHTML", "GET AArtNr:int ret:text"},
            {"TextBausteine", "GET ret:table"},
            {"VerbundeneArtikelInVerkauf", "GET ret:bool"},
            {"TermineTest", "GET astart:datetime aend:datetime ret:table"},
            {"EPOP_Blink", "GET EPOPID:int amount:int color:text"},
            {"EPOP_BlinkArtNr", "GET artnr:int amount:int color:text"},
            {"EPOP", "GET sernr:text ret:table"},
            {"MatchArtikelEPOP", "POST ArtNr:TIntegerArray EPOPID:TIntegerArray"},
            {"EPOP_Send", "POST EPOPID:int filedata:TStreamWrap"},
            {"VirtualShelves", "GET ret:table"},
            {"VirtualShelvesWithArtikel", "GET artnr:int ret:table"},
            {"VirtualShelfTopArtikels", "GET vsnr:int ret:table"},
            {"ShowArtikelInVirtualShelf", "GET virtualshelfnr:int artnr:int"},
            {"ShowArtikelInVirtualShelfWithTarif",
             "GET virtualshelfnr:int artnr:int tarifnr:int paketpreis:float praemienrs:text"},
            {"TryGetLastVirtualShelfProduct", "GET virtualshelfnr:int out artnr:int ret:bool"},
            {"BeaconFlaechen", "GET uuid:text major:int minor:int ret:table"},
            {"FlaechenGruppen", "GET flaechenr:int out name:text ret:table"},
            {"EmailKontos", "GET ret:table"},
            {"SendMail", "POST mailto:text mailcc:text mailbcc:text subject:text text:TStringList "
                         "prio:int accountnr:int Attachments:TMailAnlagen"},
            {"Users", "GET searchtext:text ret:table"},
            {"SendNachricht", "POST EmpfNr:TIntegerArray Betreff:text Text:TStringList"},
            {"UpdateNachricht", "GET nr:int gelesen:bool"},
            {"DeleteNachricht", "GET nr:int"},
            {"AnzahlUngeleseneNachrichten", "GET ret:int"},
            {"Nachrichten", "GET ret:table"},
            {"GesendeteNachrichten", "GET ret:table"},
            {"SteuernPH", "GET arbplatzoptionnr:int"},
            {"SetMinDB", "GET usernr:int artnr:int rechnr:int vkpreis:float db:float rabatt:float "
                         "grund:text ret:bool"},
    };
    for (const auto &[name, signature] : rows)
        QTest::newRow(name) << "TCommonMethodsDM" << name << signature;
}

void tst_CommonMethodsDMClient::methodTable()
{
    QCOMPARE(TCommonMethodsDMClient::Methods().size(), size_t(62));
    TDSRestConnection connection;
    MethodTable::VerifyMethodTable({&TCommonMethodsDMClient::Methods()}, connection);
}

// One row per store, grouped by branch in order, so a picker that keeps each branch's first row
// lists every branch once; the sample branches have one, two and three stores.
void tst_CommonMethodsDMClient::branchesWithTheirStores()
{
    std::unique_ptr<MemTable> t = Api()->GetFilialenLager();
    std::map<int, QStringList> stores;
    std::map<int, QString> names;
    int previous = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        const int filiale = t->FieldByName("filiale").AsInteger();
        QVERIFY(filiale >= previous);
        previous = filiale;
        stores[filiale] << QString::number(t->FieldByName("lager").AsInteger()) + ' '
                                   + t->FieldByName("lagerbez").AsString();
        names[filiale] = t->FieldByName("filbez").AsString();
    }
    QCOMPARE(names, (std::map<int, QString>{{1, QStringLiteral("Zentrale Hamburg")},
                                            {2, QStringLiteral("Filiale Lübeck")},
                                            {3, QStringLiteral("Filiale Kiel")}}));
    QCOMPARE(stores[1], QStringList({"1 Hauptlager", "2 Außenlager Billbrook"}));
    QCOMPARE(stores[2], QStringList({"1 Verkaufslager"}));
    QCOMPARE(stores[3], QStringList({"1 Verkaufslager", "2 Ausstellung", "3 Retourenlager"}));
}

QTEST_GUILESS_MAIN(tst_CommonMethodsDMClient)
#include "tst_CommonMethodsDMClient.moc"
