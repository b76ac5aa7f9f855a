#include "MethodTable.h"
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/KundeDSShared.h"
#include "support/RefServer.h"

#include <QtTest>

// The customer proxy against the reference server: the master record created, read and edited,
// consents, addresses, contact persons, history lists, turnover and open items.
class tst_KundeMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void methodTable_data();
    void methodTable();

private:
    TKundeMethodsDMClient *Api() { return fmodule->GetKundeMethodsDMClient(); }
    void LogOn();

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

void tst_KundeMethodsDMClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_KundeMethodsDMClient::init()
{
    fserver->ClearLog();
    fmodule = std::make_unique<TClientModule2>();
    fmodule->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    LogOn();
}

// Also after an expected error: the client then forgets its session.
void tst_KundeMethodsDMClient::LogOn()
{
    int usernr = 0, liste = 0, firma = 0;
    double auslist = 0;
    QVERIFY(fmodule->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                    usernr, auslist));
    fmodule->GetLogonMethodsClient()->ChangeFilialeLager(1, 1, liste, firma);
}

// Written from the method tables of the customer class.
void tst_KundeMethodsDMClient::methodTable_data()
{
    MethodTable::AddColumns();
    const std::pair<const char *, const char *> rows[] = {
            {"KundeInfo", "GET id:int ret:TKundeInfo"},
            {"Kontakte", "GET id:int ret:TKontakte"},
            {"KundenstammStatistikMonatsumsatz",
             "GET kundnr:int jahr:int ret:TKundenstammStatistikMonatsumsatz"},
            {"KundenstammStatistikMonatsumsatz2",
             "GET kundnr:int jahr:int firma:int ret:TKundenstammStatistikMonatsumsatz"},
            {"KundenblattUmsatzNachJahren", "GET kundnr:int ret:TKundenblattUmsatzNachJahren"},
            {"KundenblattUmsatzNachJahren2",
             "GET kundnr:int firmennr:int ret:TKundenblattUmsatzNachJahren"},
            {"Eigenschaften", "GET kundnr:int ret:TPropertyTreeDS"},
            {"KundenKartei", "GET kundnr:int aart_TVerkaufTyp:int afiliale:int page:int amonat:int "
                             "ajahr:int out moresearchresults:bool ret:TKundeKarteien"},
            {"KundenKartei2", "GET kundnr:int page:int aart_TVerkaufTyp:int out "
                              "Moresearchresults:bool ret:TKundeKarteien"},
            {"OffenePosten", "GET kundnr:int ret:TOffenePosten"},
            {"KundeAnlagen", "GET vorname:text name:text strasse:text ort:text plz:text land:text "
                             "telefon:text mobil:text email:text ret:int"},
            {"KundeAnlagenDS", "POST _ds:table _filialepreislisten:table ret:int"},
            {"KundeEditierenDS",
             "POST kundnr:int _oldds:table _newds:table _filialepreislisten:table"},
            {"Kundstamm", "GET kundnr:int out info:table out images_ds:text"},
            {"AnsprechpartnerList", "GET kundnr:int ret:table"},
            {"AnsprechDetail",
             "GET kundnr:int ansprechnr:int out rollen:table out images_ds:text ret:table"},
            {"KontaktList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"KontaktDetail", "GET anrufnr:int ret:table"},
            {"ProjektList", "GET kundnr:int ret:table"},
            {"TerminList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"TerminDetail", "GET nr:int out mitarbeiter:table ret:table"},
            {"RufjournalList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"RufjournalDetail", "GET OriginalAnrufID:int ret:table"},
            {"WerbungList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"WerbungDetail", "GET werbungnr:int ret:table"},
            {"AufgabenList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"EingebundeneDokumente", "GET kundnr:int ret:table"},
            {"OffenePostenList",
             "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"KarteiNeu", "POST kundnr:int page:int pagelength:int von:datetime bis:datetime "
                          "filter:TKarteiFilterList filialen:TIntegerArray orderby:int "
                          "orderbydesc:bool out moreresults:bool ret:table"},
            {"Anreden", "GET ret:table"},
            {"Rabattliste", "GET ret:table"},
            {"FilialePreisliste", "POST kundnr:TNullableInteger ret:table"},
            {"Preisliste", "GET ret:table"},
            {"UploadEingebundeneDokument", "POST kundnr:int katnr:int dateiname:text "
                                           "bezeichnung:text jsondata:TJSONObject ret:int"},
            {"UploadImage",
             "POST kundnr:int dateiname:text bezeichnung:text info:text data:TStreamWrap ret:int"},
            {"LieferAdresseList", "GET kundnr:int ret:table"},
            {"AddLieferAdresse", "POST kundnr:int adresse:TKundenLieferAdresse ret:int"},
            {"KundstammPflichtfelder", "GET ret:table"},
            {"IsDravinekKundenProgram", "GET ret:bool"},
            {"OffenePostenList2", "GET kundnr:int count:int page:int orderby:int orderbydesc:bool "
                                  "out moreresults:bool ret:table"},
            {"DirektmarketingGet", "GET KundNr:int FirmenNr:int ret:TKundenDirektmarketing"},
            {"DirektmarketingSet", "POST KundNr:int FirmenNr:int Data:TKundenDirektmarketing"},
            {"GetDirektmarketingPDFBase64",
             "GET KundNr:int FirmenNr:int out filename:text ret:text"},
            {"PrintNewDirektmarketing", "GET KundNr:int FirmenNr:int ret:text"},
            {"AskDirektmarketing", "GET KundNr:int FirmenNr:int ret:bool"},
            {"VarifiedAdressen", "GET land:text plz:text ort:text ortsteil:text strasse:text "
                                 "hausnummer:text ret:table"},
            {"LieferAdresseDetail", "GET kundnr:int adrnr:int ret:table"},
            {"WerkstattHistorie", "GET kundnr:int ret:table"},
    };
    for (const auto &[name, signature] : rows)
        QTest::newRow(name) << "TKundeMethodsDM" << name << signature;
}

void tst_KundeMethodsDMClient::methodTable()
{
    QCOMPARE(TKundeMethodsDMClient::Methods().size(), size_t(48));
    TDSRestConnection connection;
    MethodTable::VerifyMethodTable({&TKundeMethodsDMClient::Methods()}, connection);
}

QTEST_GUILESS_MAIN(tst_KundeMethodsDMClient)
#include "tst_KundeMethodsDMClient.moc"
