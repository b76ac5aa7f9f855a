/*
 * Tests the sales proxy in two ways: its method table is compared row by row with signatures
 * written out as text, and its calls are run against a reference server that keeps documents for
 * the whole run. Before each test faults are cleared and a new client is logged on. Item() and
 * List() build positions, Save() turns them into a document, and the number it returns leads to
 * the reading, editing, invoicing, cancelling and printing calls. ServerText() turns a refused
 * call into comparable text; a test that goes on with the same client afterwards logs it on again
 * first.
 */
#include "MethodTable.h"
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "framework/HelperStrings.h"
#include "platform/MemTable.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <set>
#include <thread>

// The sales proxy against the reference server's document store: the method table, the
// server's pricing and totals, a document's life from saving to cancelling and invoicing, the
// printout, and what a failed save leaves behind.
class tst_VerkaufMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Creates the one server that all tests share, which is why document numbers are compared with
    // each other and never with fixed values.
    void initTestCase();
    void init();

    void methodTable_data();
    void methodTable();
    void parameterCountsAndBodyOrder();

    void totals_data();
    void totals();
    void wantedTotalIsReachedOrRefused();
    void unpricedArticleAndNonEmptyVoucherListsAreRefused();

    void savedDocumentReadsBackUnchanged();
    void editKeepsTheNumberButInvoicesAreNotEditable();
    void cancellationNegatesAndLinksBothDocuments();
    void orderIsInvoicedPartlyThenFully();
    void userWithoutRightsIsRefusedKindAndCancellation();
    void parallelSavesGetConsecutiveNumbers();
    void printoutOpensAndShowsNumberAndTotal();
    void paymentsSubjectsAndExternalNumbers();
    void unknownDocumentIsAGermanServerError();
    void lostAnswerToASaveIsReportedAndNotRepeated();

private:
    // Returns the proxy of the client logged on as anna. Tests that need a second user create
    // their own module and take the proxy from that.
    TVerkaufMethodsDMClient *Api() { return fmodule->GetVerkaufMethodsDMClient(); }
    // Sets up the connection of the given module and logs the user on. The tests also call it on a
    // module already in use, after a refused call and before the next one.
    void LogOn(TClientModule2 &module, const QString &user, const QString &password);

    // Declared before the client, so it is destroyed after it: members are destroyed in reverse
    // order.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

// 2025-03-03, a day of the sample year.
constexpr double kDay = 45719.5;

// A position of an article; a price given is kept as the user's own.
std::unique_ptr<TArtikelItem> Item(int artnr, double menge, QVariant preis = {},
                                   QVariant rabatt = {})
{
    // Without a price the position is left to the server's list price; article 11 then costs
    // 399.00 and article 12 costs 549.00 in the tests below.
    auto item = std::make_unique<TArtikelItem>(artnr, menge);
    item->preiseinheit = 1;
    // isValid() asks whether a price was given at all, so a price of 0 would still be set and
    // marked as entered by the user.
    if (preis.isValid()) {
        item->Setpreis(preis);
        item->fmodified = true;
    }
    if (rabatt.isValid())
        item->Setrabatt(rabatt);
    return item;
}

// Takes over the items and returns a list that owns them. The vector has to be filled by
// push_back, because an initializer list cannot hold move-only pointers; that is why callers build
// it in a small lambda.
std::unique_ptr<TArtikelList> List(std::vector<std::unique_ptr<TArtikelItem>> items)
{
    auto list = std::make_unique<TArtikelList>();
    for (auto &item : items)
        list->Add(std::move(item));
    return list;
}

// The result of one totals call.
struct Sums
{
    // Replaced by each call with the positions as the server priced them; the list that was sent
    // in stays as it was.
    std::unique_ptr<TArtikelList> positions;
    double netto = 0, brutto = 0, rohertrag = 0, db = 0, aufschlag = 0;
    std::unique_ptr<TVATList> vat;
    // Travels in both directions: 0 asks for the automatic mode, and the answer is 1 for a gross
    // or 2 for a net document. When the same Sums is used for several calls, the answer of one is
    // the input of the next.
    int nettoauftrag = 0;
};

const TArtikelItem &At(const TArtikelList &list, int i)
{
    // For article positions only. The cast gives null for a position of another type, so the index
    // of a text line must not be passed.
    return *dynamic_cast<const TArtikelItem *>(list.Values[size_t(i)].get());
}

// What saving needs besides kind, positions and customer.
struct SaveArgs
{
    // Callers use designated initialisers, which have to follow the order of declaration. Moving a
    // field would break those that set several.
    int belegart = 2;
    // The pointers in this struct own nothing and must stay valid until Save() returns. That is
    // why callers keep the nullable numbers in named variables.
    const TNullableInteger *kundnr = nullptr;
    // Set to replace the content of an existing document, which keeps its number.
    const TNullableInteger *editrechnr = nullptr;
    // Set to the order that the new invoice is drawn from; the order's invoiced quantities then
    // grow.
    const TNullableInteger *faktrechnr = nullptr;
    const TZahlungList *payments = nullptr;
    // Separate from the payments, so a test decides for itself whether the document is sent as
    // settled.
    bool bezahlt = false;
    QString info;
};

// Saves on the proxy it is given, so that the same helper serves anna, the user with fewer rights
// and the parallel clients. It returns the document number.
int Save(TVerkaufMethodsDMClient &api, const TArtikelList &list, const SaveArgs &a = {})
{
    const TZahlungList empty;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    // An unset customer or edit number goes through as a null pointer, while a missing order
    // reference is replaced by the shared null value. The day and the subject are fixed;
    // savedDocumentReadsBackUnchanged() expects both back.
    return api.BelegAnlegen(a.belegart, &list, a.kundnr, kDay, 0, a.info, nullptr, nullptr, 0,
                            a.editrechnr, QString(), nullptr, QStringLiteral("Ihr Einkauf"),
                            a.payments ? a.payments : &empty, a.bezahlt, QString(),
                            &TNullableInteger::NullNullableInt(),
                            &TNullableInteger::NullNullableInt(), &vouchers, &coupons, &down,
                            a.faktrechnr ? a.faktrechnr : &TNullableInteger::NullNullableInt());
}

QString ServerText(const std::function<void()> &call)
{
    // Only protocol errors become text, the status followed by the message, as in "500 Beleg
    // 999999 nicht gefunden." Any other exception passes through, and a call that succeeds gives a
    // text no expectation matches.
    try {
        call();
    } catch (const EDSRestProtocolError &e) {
        // A refusal's marker is for the caller to find; the text after it is what counts here.
        return QString::number(e.Status()) + ' '
               + e.ErrorText().remove(QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647"));
    }
    return QStringLiteral("kein Fehler");
}

} // namespace

void tst_VerkaufMethodsDMClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_VerkaufMethodsDMClient::init()
{
    // Faults live on the shared server. One left over from a test that broke off could otherwise
    // hit the logon below.
    fserver->ClearFaults();
    fmodule = std::make_unique<TClientModule2>();
    LogOn(*fmodule, QStringLiteral("anna"), QStringLiteral("anna123"));
}

void tst_VerkaufMethodsDMClient::LogOn(TClientModule2 &module, const QString &user,
                                       const QString &password)
{
    // The web server's own account comes first and belongs to the connection; the shop user
    // follows with the logon call.
    module.InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    // In a helper a failed QVERIFY returns from the helper alone. The test is marked as failed,
    // but its remaining steps still run.
    QVERIFY(module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), user, password, usernr,
                                                  auslist));
}

// Each row holds class, method and signature: the HTTP verb, the parameters in order as name:type
// with out or var in front, and the result as ret. Here a method is POST as soon as an input is an
// object, list, table or nullable; with plain inputs it is GET.
void tst_VerkaufMethodsDMClient::methodTable_data()
{
    // Every method of the class, as its tables give them (generated from the tables' text,
    // not from the schema).
    MethodTable::AddColumns();
    // All values but the document number are out parameters, so the request stays a GET although
    // lists and nullable values come back.
    QTest::newRow("VerkaufInfo")
            << "TVerkaufMethodsDM"
            << "VerkaufInfo"
            << "GET rechnr:int out kundnr:TNullableInteger out datum:datetime out "
               "resultartikellist:TArtikelList out netto:float out brutto:float out "
               "rohertrag:float out db:float out aufschlag:float out vatlist:TVATList out "
               "nettoauftrag:int out belegart:int out info:text out belegrabatt:TNullableDouble "
               "out belegrabatttyp:int out belegrabattbez:text out repnr:TNullableInteger out "
               "belegbetreff:text out existrueckrech:bool out zuzahlen:float out extbelegnr:text "
               "out projektnr:TNullableInteger out erledigt:int";
    // nettoauftrag is var and not out: the wanted mode is sent and the mode used is returned. The
    // same holds for the other totals methods.
    QTest::newRow("VerkaufSummenAddArtikel")
            << "TVerkaufMethodsDM"
            << "VerkaufSummenAddArtikel"
            << "POST artnew:TArtikelItem artikellist:TArtikelList kundnr:TNullableInteger "
               "datum:datetime out resultartikellist:TArtikelList out netto:float out brutto:float "
               "out rohertrag:float out db:float out aufschlag:float out vatlist:TVATList var "
               "nettoauftrag:int belegrabatt:TNullableDouble belegrabatttyp:int "
               "editrechnr:TNullableInteger couponList:TCouponList gutscheinlist:TGutscheinList";
    // Unlike the method before it, this one takes a wrapper with several new articles, and adds a
    // discount text and a grouping flag. totals() calls it with an empty wrapper.
    QTest::newRow("VerkaufSummenAddMoreArtikel")
            << "TVerkaufMethodsDM"
            << "VerkaufSummenAddMoreArtikel"
            << "POST artlistnew:TArtObjListWrapper artikellist:TArtikelList "
               "kundnr:TNullableInteger datum:datetime out resultartikellist:TArtikelList out "
               "netto:float out brutto:float out rohertrag:float out db:float out aufschlag:float "
               "out vatlist:TVATList var nettoauftrag:int belegrabatt:TNullableDouble "
               "belegrabatttyp:int editrechnr:TNullableInteger aBelegrabattStr:text "
               "couponList:TCouponList gutscheinlist:TGutscheinList artikelgruppieren:bool";
    // The three methods that change a total, this one and the next two, share all parameters after
    // the first. The first is the wanted total, a percentage or an amount.
    QTest::newRow("GesamtpreisAendern")
            << "TVerkaufMethodsDM"
            << "GesamtpreisAendern"
            << "POST gesamtpreis:float artikellist:TArtikelList kundnr:TNullableInteger "
               "datum:datetime out resultartikellist:TArtikelList out netto:float out brutto:float "
               "out rohertrag:float out db:float out aufschlag:float out vatlist:TVATList var "
               "nettoauftrag:int belegrabatt:TNullableDouble belegrabatttyp:int "
               "editrechnr:TNullableInteger couponList:TCouponList gutscheinList:TGutscheinList";
    QTest::newRow("GesamtProzRabattAendern")
            << "TVerkaufMethodsDM"
            << "GesamtProzRabattAendern"
            << "POST prozrabatt:float artikellist:TArtikelList kundnr:TNullableInteger "
               "datum:datetime out resultartikellist:TArtikelList out netto:float out brutto:float "
               "out rohertrag:float out db:float out aufschlag:float out vatlist:TVATList var "
               "nettoauftrag:int belegrabatt:TNullableDouble belegrabatttyp:int "
               "editrechnr:TNullableInteger couponList:TCouponList gutscheinList:TGutscheinList";
    QTest::newRow("GesamtSumRabattAendern")
            << "TVerkaufMethodsDM"
            << "GesamtSumRabattAendern"
            << "POST sumrabatt:float artikellist:TArtikelList kundnr:TNullableInteger "
               "datum:datetime out resultartikellist:TArtikelList out netto:float out brutto:float "
               "out rohertrag:float out db:float out aufschlag:float out vatlist:TVATList var "
               "nettoauftrag:int belegrabatt:TNullableDouble belegrabatttyp:int "
               "editrechnr:TNullableInteger couponList:TCouponList gutscheinList:TGutscheinList";
    // Has 22 inputs and the result, which makes the 23 entries that parameterCountsAndBodyOrder()
    // counts.
    QTest::newRow("BelegAnlegen")
            << "TVerkaufMethodsDM"
            << "BelegAnlegen"
            << "POST belegart:int artikellist:TArtikelList kundnr:TNullableInteger datum:datetime "
               "nettobeleg:int info:text zbnr:TNullableInteger belegrabatt:TNullableDouble "
               "belegrabatttyp:int editrechnr:TNullableInteger belegrabattbez:text "
               "repnr:TNullableInteger aBetreff:text zahlunglist:TZahlungList bezahlt:bool "
               "extbelegnr:text VertriebskanalNr:TNullableInteger kundekartenr:TNullableInteger "
               "gutscheinlist:TGutscheinList couponList:TCouponList Anzahlung:TAnzahlung "
               "faktrechnr:TNullableInteger ret:int";
    // The reason for a refusal is an out text, and the answer itself is the boolean result.
    QTest::newRow("BelegEditierbar") << "TVerkaufMethodsDM"
                                     << "BelegEditierbar"
                                     << "GET rechnr:int out grund:text ret:bool";
    // The verb follows from the parameters and not from the effect: this one changes data and is
    // still a GET.
    QTest::newRow("BelegStornieren") << "TVerkaufMethodsDM"
                                     << "BelegStornieren"
                                     << "GET RechNr:int ret:int";
    QTest::newRow("GetVerkaufarten") << "TVerkaufMethodsDM"
                                     << "GetVerkaufarten"
                                     << "GET ret:TIntegerKeyValueList";
    QTest::newRow("GetMinPreis") << "TVerkaufMethodsDM"
                                 << "GetMinPreis"
                                 << "POST artnr:int ekpreis:float menge:float datum:datetime "
                                    "kundnr:TNullableInteger ret:TNullableDouble";
    // Two outputs beside the result: the result says that the price is too low, hasUserRight
    // whether the user may sell at it all the same.
    QTest::newRow("TryMinPreisUnterschreitung")
            << "TVerkaufMethodsDM"
            << "TryMinPreisUnterschreitung"
            << "POST ai:TArtikelItem datum:datetime kundnr:TNullableInteger out err_msg:text out "
               "hasUserRight:bool ret:bool";
    QTest::newRow("IsExtBelegNrRequired") << "TVerkaufMethodsDM"
                                          << "IsExtBelegNrRequired"
                                          << "GET out AEingabeExterneBelegNr:bool ret:table";
    QTest::newRow("UpdateExtBelegNr") << "TVerkaufMethodsDM"
                                      << "UpdateExtBelegNr"
                                      << "GET RechNr:int NewExtBelegNr:text";
    QTest::newRow("Betreffe") << "TVerkaufMethodsDM"
                              << "Betreffe"
                              << "GET ret:table";
    QTest::newRow("BelegSuche") << "TVerkaufMethodsDM"
                                << "BelegSuche"
                                << "GET rechnr:int ret:table";
    QTest::newRow("BelegDetail") << "TVerkaufMethodsDM"
                                 << "BelegDetail"
                                 << "GET rechnr:int ret:table";
    QTest::newRow("BelegPositionen") << "TVerkaufMethodsDM"
                                     << "BelegPositionen"
                                     << "GET rechnr:int ret:table";
    QTest::newRow("PositionDetail") << "TVerkaufMethodsDM"
                                    << "PositionDetail"
                                    << "GET rechnr:int nr:int ret:table";
    QTest::newRow("Print2Pdf") << "TVerkaufMethodsDM"
                               << "Print2Pdf"
                               << "GET arechnr:int ret:text";
    QTest::newRow("SavePDFWithSignature") << "TVerkaufMethodsDM"
                                          << "SavePDFWithSignature"
                                          << "POST rechnr:int data:TStreamWrap ret:int";
    QTest::newRow("IsP4PVoraussetzung") << "TVerkaufMethodsDM"
                                        << "IsP4PVoraussetzung"
                                        << "GET rechnr:int ret:bool";
    QTest::newRow("VerkaufSummen")
            << "TVerkaufMethodsDM"
            << "VerkaufSummen"
            << "POST artikellist:TArtikelList kundnr:TNullableInteger datum:datetime out "
               "resultartikellist:TArtikelList out netto:float out brutto:float out "
               "rohertrag:float out db:float out aufschlag:float out vatlist:TVATList var "
               "nettoauftrag:int belegrabatt:TNullableDouble belegrabatttyp:int "
               "editrechnr:TNullableInteger couponList:TCouponList gutscheinList:TGutscheinList";
    // Has the same parameters as VerkaufSummenAddMoreArtikel under another name, so a change to
    // one signature does not show in the other row.
    QTest::newRow("AutoVerkaufSummenAddMoreArtikel")
            << "TVerkaufMethodsDM"
            << "AutoVerkaufSummenAddMoreArtikel"
            << "POST artlistnew:TArtObjListWrapper artikellist:TArtikelList "
               "kundnr:TNullableInteger datum:datetime out resultartikellist:TArtikelList out "
               "netto:float out brutto:float out rohertrag:float out db:float out aufschlag:float "
               "out vatlist:TVATList var nettoauftrag:int belegrabatt:TNullableDouble "
               "belegrabatttyp:int editrechnr:TNullableInteger aBelegrabattStr:text "
               "couponList:TCouponList gutscheinlist:TGutscheinList artikelgruppieren:bool";
    QTest::newRow("VerkaufKomplettAnsicht") << "TVerkaufMethodsDM"
                                            << "VerkaufKomplettAnsicht"
                                            << "GET rechnr:int ret:table";
    QTest::newRow("Print2Printer") << "TVerkaufMethodsDM"
                                   << "Print2Printer"
                                   << "GET arechnr:int ret:text";
    QTest::newRow("GetVerbundeneArtikel") << "TVerkaufMethodsDM"
                                          << "GetVerbundeneArtikel"
                                          << "GET artnr:int ret:table";
    QTest::newRow("WebshopBelegAnlegen") << "TVerkaufMethodsDM"
                                         << "WebshopBelegAnlegen"
                                         << "GET shopnr:int ordersxml:text ret:int";
    // An input, isBezahlt, stands behind two outputs. The outputs are left out of the request, so
    // its place in the body differs from its place here.
    QTest::newRow("GetZahlbed") << "TVerkaufMethodsDM"
                                << "GetZahlbed"
                                << "POST kundnr:TNullableInteger belegart:int positiv:bool "
                                   "isausliefer:bool out autozbnr:TNullableInteger out "
                                   "autozbnrbez:text isBezahlt:bool ret:TIntegerKeyValueList";
    QTest::newRow("ZahlBed") << "TVerkaufMethodsDM"
                             << "ZahlBed"
                             << "GET ret:table";
    // The account number is a nullable float, and this alone makes the method a POST.
    QTest::newRow("MakeDebZahlungMore")
            << "TVerkaufMethodsDM"
            << "MakeDebZahlungMore"
            << "POST AKontoNr:TNullableDouble aRechNr:int aVal:float ret:float";
    QTest::newRow("KontoInfo") << "TVerkaufMethodsDM"
                               << "KontoInfo"
                               << "GET kontonr:int ret:table";
    QTest::newRow("SuperkasseScheme") << "TVerkaufMethodsDM"
                                      << "SuperkasseScheme"
                                      << "GET aType:int out cols:int out rows:int out "
                                         "hauptbarkonto:TNullableInteger ret:table";
    QTest::newRow("BonDruck") << "TVerkaufMethodsDM"
                              << "BonDruck"
                              << "GET RechNr:int Erhalten:float Zurueck:float";
    QTest::newRow("SaveCashLine")
            << "TVerkaufMethodsDM"
            << "SaveCashLine"
            << "POST aKunde:TNullableInteger betreff:text artikellist:TArtikelList "
               "kundeKarteNr:TNullableInteger Anzahlung:TAnzahlung ret:int";
    QTest::newRow("PaketDienst") << "TVerkaufMethodsDM"
                                 << "PaketDienst"
                                 << "GET ret:table";
    QTest::newRow("VersandTyp") << "TVerkaufMethodsDM"
                                << "VersandTyp"
                                << "GET ret:table";
    QTest::newRow("VersandTypOfLieferArtikel")
            << "TVerkaufMethodsDM"
            << "VersandTypOfLieferArtikel"
            << "GET lieferartnr:int out tcnr:TNullableInteger ret:table";
    QTest::newRow("BelegTerminPersonal") << "TVerkaufMethodsDM"
                                         << "BelegTerminPersonal"
                                         << "POST aai:TArtikelItem ret:TKeyValueList";
    QTest::newRow("Termincontainer") << "TVerkaufMethodsDM"
                                     << "Termincontainer"
                                     << "GET ret:table";
    // Takes a start, a number of days and a container, all plain values; the nested plan is the
    // result.
    QTest::newRow("TermincontainerPlanung")
            << "TVerkaufMethodsDM"
            << "TermincontainerPlanung"
            << "GET von:datetime count:int tcnr:int ret:TTermincontainerPlanung";
    QTest::newRow("TerminKategorie") << "TVerkaufMethodsDM"
                                     << "TerminKategorie"
                                     << "GET versandtypid:int ret:TNullableInteger";
    QTest::newRow("ArbeitsWertInMinutes") << "TVerkaufMethodsDM"
                                          << "ArbeitsWertInMinutes"
                                          << "POST artnrs:TList<TArtikelItem> ret:float";
    // The boolean says whether a place was found, and branch and store come back as outputs beside
    // it.
    QTest::newRow("TryGetFilialeAndLager")
            << "TVerkaufMethodsDM"
            << "TryGetFilialeAndLager"
            << "GET lieferarttyp:int artnr:int out filiale:int out lager:int ret:bool";
    QTest::newRow("ArbeitszeitBedarf") << "TVerkaufMethodsDM"
                                       << "ArbeitszeitBedarf"
                                       << "POST artikellist:TArtikelList ret:float";
    QTest::newRow("ServiceTerminAnlegen") << "TVerkaufMethodsDM"
                                          << "ServiceTerminAnlegen"
                                          << "POST extbelegnr:text info:text von:datetime "
                                             "bis:datetime kundnr:TNullableInteger vnr:int ret:int";
    QTest::newRow("SaveServiceTermin") << "TVerkaufMethodsDM"
                                       << "SaveServiceTermin"
                                       << "GET terminnr:int rechnr:int";
    QTest::newRow("SaveProjekt") << "TVerkaufMethodsDM"
                                 << "SaveProjekt"
                                 << "GET projektnr:int rechnr:int";
    QTest::newRow("TryRechbucharbzeitStart") << "TVerkaufMethodsDM"
                                             << "TryRechbucharbzeitStart"
                                             << "GET rechnr:int out usernamestr:text ret:bool";
    QTest::newRow("RechbucharbzeitStart") << "TVerkaufMethodsDM"
                                          << "RechbucharbzeitStart"
                                          << "GET rechnr:int";
    QTest::newRow("RechbucharbzeitPause") << "TVerkaufMethodsDM"
                                          << "RechbucharbzeitPause"
                                          << "GET rechnr:int grund:text";
    QTest::newRow("TryRechbucharbzeitFertig") << "TVerkaufMethodsDM"
                                              << "TryRechbucharbzeitFertig"
                                              << "GET rechnr:int out usernamestr:text ret:bool";
    QTest::newRow("RechbucharbzeitFertig") << "TVerkaufMethodsDM"
                                           << "RechbucharbzeitFertig"
                                           << "GET rechnr:int";
    QTest::newRow("ArbZeitHistorie") << "TVerkaufMethodsDM"
                                     << "ArbZeitHistorie"
                                     << "GET rechnr:int ret:table";
    QTest::newRow("UploadImage")
            << "TVerkaufMethodsDM"
            << "UploadImage"
            << "POST rechnr:int dateiname:text bezeichnung:text info:text data:TStreamWrap ret:int";
    QTest::newRow("EingebundeneDokumente") << "TVerkaufMethodsDM"
                                           << "EingebundeneDokumente"
                                           << "GET rechnr:int ret:table";
    QTest::newRow("GetMobileAppPath") << "TVerkaufMethodsDM"
                                      << "GetMobileAppPath"
                                      << "GET ArbPlatz:int ret:text";
    QTest::newRow("AddNewFileForAuftrag")
            << "TVerkaufMethodsDM"
            << "AddNewFileForAuftrag"
            << "POST rechnr:int filename:text newfilebinary:TRArray<Byte> ret:TNullableInteger";
    QTest::newRow("AufgabenList") << "TVerkaufMethodsDM"
                                  << "AufgabenList"
                                  << "GET rechnr:int ret:table";
    QTest::newRow("EBonURLAndQRCodePNG") << "TVerkaufMethodsDM"
                                         << "EBonURLAndQRCodePNG"
                                         << "GET rechnr:int size:int out url:text ret:text";
    QTest::newRow("BelegInfo") << "TVerkaufMethodsDM"
                               << "BelegInfo"
                               << "GET rechnr:int ret:table";
    QTest::newRow("PositionskontrolleAnlegen") << "TVerkaufMethodsDM"
                                               << "PositionskontrolleAnlegen"
                                               << "GET rechnr:int iserfolgreich:bool";
    QTest::newRow("IsPrefix") << "TVerkaufMethodsDM"
                              << "IsPrefix"
                              << "GET input:text out outputstr:text ret:bool";
    QTest::newRow("PrintBestellung2Pdf") << "TVerkaufMethodsDM"
                                         << "PrintBestellung2Pdf"
                                         << "GET anr:int ret:text";
    QTest::newRow("UploadEingebundeneDokument")
            << "TVerkaufMethodsDM"
            << "UploadEingebundeneDokument"
            << "POST rechnr:int katnr:int dateiname:text bezeichnung:text info:text "
               "data:TStreamWrap ret:int";
    QTest::newRow("KasseKonten") << "TVerkaufMethodsDM"
                                 << "KasseKonten"
                                 << "GET ret:table";
    // Neither parameters nor a result, so the verb is the whole signature.
    QTest::newRow("KasseAutoLogin") << "TVerkaufMethodsDM"
                                    << "KasseAutoLogin"
                                    << "GET";
    QTest::newRow("KasseAbmelden") << "TVerkaufMethodsDM"
                                   << "KasseAbmelden"
                                   << "GET ret:bool";
    QTest::newRow("KundenAnzahlung") << "TVerkaufMethodsDM"
                                     << "KundenAnzahlung"
                                     << "GET kundnr:int betrag:float text:text";
    QTest::newRow("GeldTransitHauptbarkonto") << "TVerkaufMethodsDM"
                                              << "GeldTransitHauptbarkonto"
                                              << "GET betrag:float text:text";
    // Scheme and printer numbers are declared as float here although the document number is an
    // int; the row keeps the types of the table.
    QTest::newRow("BonDruckEpson") << "TVerkaufMethodsDM"
                                   << "BonDruckEpson"
                                   << "GET Rechnr:int SchemaNr:float SchemaDokDruckerNr:float "
                                      "Erhalten:float Zurueck:float ret:text";
    QTest::newRow("GutscheinBonDruckEpson")
            << "TVerkaufMethodsDM"
            << "GutscheinBonDruckEpson"
            << "GET gutscheinnr:int SchemaNr:float SchemaDokDruckerNr:float ret:text";
    QTest::newRow("IsGutscheinValid")
            << "TVerkaufMethodsDM"
            << "IsGutscheinValid"
            << "GET GutscheinNr:int GutscheinEAN:text PIN:text out Amount:float ret:bool";
    QTest::newRow("GutscheinErstellen")
            << "TVerkaufMethodsDM"
            << "GutscheinErstellen"
            << "POST betrag:float bez:text aextnr:text apin:text grundrechnr:TNullableInteger "
               "grundnr:TNullableInteger ret:int";
    QTest::newRow("FindGutscheinnr")
            << "TVerkaufMethodsDM"
            << "FindGutscheinnr"
            << "GET searchtext:text out typ:int out resmsg:text ret:TNullableInteger";
    QTest::newRow("VerifyCoupons") << "TVerkaufMethodsDM"
                                   << "VerifyCoupons"
                                   << "GET shopnr:int ordersxml:text ret:text";
    // Coupons and articles are var, so whole lists travel in both directions, as do the two
    // discount values at the end.
    QTest::newRow("RabbatFuerCoupons")
            << "TVerkaufMethodsDM"
            << "RabbatFuerCoupons"
            << "POST var coupons:TCouponList var al:TArtikelList BelegSumeWithoutRabatt:float "
               "kundenr:TNullableInteger kundekartenr:TNullableInteger var "
               "BelegRabattAbsolut:float var BelegRabattProzent:float ret:bool";
    QTest::newRow("MakeReparaturAuftrag") << "TVerkaufMethodsDM"
                                          << "MakeReparaturAuftrag"
                                          << "POST RauftragNr:int zahlunglist:TZahlungList ret:int";
    QTest::newRow("IsHandyProvisionVorhanden") << "TVerkaufMethodsDM"
                                               << "IsHandyProvisionVorhanden"
                                               << "GET ArtNr:int ret:bool";
    QTest::newRow("HandySettings") << "TVerkaufMethodsDM"
                                   << "HandySettings"
                                   << "GET ret:table";
    QTest::newRow("IsSymbolDefined") << "TVerkaufMethodsDM"
                                     << "IsSymbolDefined"
                                     << "GET ret:bool";
    QTest::newRow("Vertragspartner") << "TVerkaufMethodsDM"
                                     << "Vertragspartner"
                                     << "POST artnr:TNullableInteger ret:table";
    QTest::newRow("BetreiberList") << "TVerkaufMethodsDM"
                                   << "BetreiberList"
                                   << "GET betreibernr:int tarifnr:int out defaultnr:int ret:table";
    QTest::newRow("VONummern") << "TVerkaufMethodsDM"
                               << "VONummern"
                               << "GET betreibernr:int out defaultvonr:int ret:table";
    QTest::newRow("VertragArt") << "TVerkaufMethodsDM"
                                << "VertragArt"
                                << "POST artnr:TNullableInteger betreibernr:int ret:table";
    QTest::newRow("VetragTarifArt") << "TVerkaufMethodsDM"
                                    << "VetragTarifArt"
                                    << "POST artnr:TNullableInteger providernr:int ret:table";
    QTest::newRow("VetragTarif") << "TVerkaufMethodsDM"
                                 << "VetragTarif"
                                 << "POST artnr:TNullableInteger tarifartnr:int out imgwidth:int "
                                    "out imgheight:int ret:table";
    QTest::newRow("TarifBoxInhalts") << "TVerkaufMethodsDM"
                                     << "TarifBoxInhalts"
                                     << "GET tarifnr:int ret:table";
    QTest::newRow("VertragOption") << "TVerkaufMethodsDM"
                                   << "VertragOption"
                                   << "GET tarifnr:int date:datetime ret:table";
    // An integer array among the inputs makes this a POST; moreresults tells the caller whether to
    // ask for another page.
    QTest::newRow("VertragGeraete")
            << "TVerkaufMethodsDM"
            << "VertragGeraete"
            << "POST tarifartnr:int tarifnr:int page:int pagelength:int bestandFilter:int "
               "verfuegbarFilter:int preisFilter:float sortArtbez:bool descendant:bool "
               "fabrikats:TIntegerArray out moreresults:bool ret:table";
    QTest::newRow("Seriennummern") << "TVerkaufMethodsDM"
                                   << "Seriennummern"
                                   << "GET artnr:int ret:table";
    QTest::newRow("Imeis")
            << "TVerkaufMethodsDM"
            << "Imeis"
            << "GET artnr:int providernr:int tarifnr:int datum:datetime alleIMEI:bool ret:table";
    // Mixes plain values, nullable numbers, an object and two option lists, with one output before
    // the table that is returned.
    QTest::newRow("VertragsData")
            << "TVerkaufMethodsDM"
            << "VertragsData"
            << "POST artnr:int providernr:int tarifartnr:int tarifnr:int imeinr:text "
               "firstimei:text imeiartnr:TNullableInteger firstimeiartnr:TNullableInteger "
               "NachZusatzBrutto:TNullableDouble ManuelleEingabe:TPraemieObject datum:datetime "
               "festoptions:TList<int> zusatzoptions:TList<int> FixPreis:bool out calcnetto:float "
               "ret:table";
    QTest::newRow("ZusatzBruttoBySymbol")
            << "TVerkaufMethodsDM"
            << "ZusatzBruttoBySymbol"
            << "GET brutto:float ekrohertrag:float symbol:int artnr:int datum:datetime ret:float";
    QTest::newRow("VersicherungsList") << "TVerkaufMethodsDM"
                                       << "VersicherungsList"
                                       << "GET artnr:int vkpreis:float ret:table";
    QTest::newRow("WertgarantieWebList") << "TVerkaufMethodsDM"
                                         << "WertgarantieWebList"
                                         << "GET artnr:int ivt:int vkpreis:float ret:table";
    QTest::newRow("GetWertgarantieWebRequestURL")
            << "TVerkaufMethodsDM"
            << "GetWertgarantieWebRequestURL"
            << "GET rechnr:int out xmlurl:text out err:text ret:bool";
    QTest::newRow("VersicherungInfo") << "TVerkaufMethodsDM"
                                      << "VersicherungInfo"
                                      << "GET rechnr:int ret:table";
    QTest::newRow("CommerzFin") << "TVerkaufMethodsDM"
                                << "CommerzFin"
                                << "GET rechnr:int ret:table";
    QTest::newRow("CommerzFinBegin") << "TVerkaufMethodsDM"
                                     << "CommerzFinBegin"
                                     << "GET rechnr:int ret:bool";
    // This row and the next are the ones with a table as input; it travels in the body.
    QTest::newRow("QGeraeteCalcFields") << "TVerkaufMethodsDM"
                                        << "QGeraeteCalcFields"
                                        << "POST DataSet:table";
    QTest::newRow("QArbZeitCalcFields") << "TVerkaufMethodsDM"
                                        << "QArbZeitCalcFields"
                                        << "POST DataSet:table";
    QTest::newRow("TestError") << "TVerkaufMethodsDM"
                               << "TestError"
                               << "GET a:int ret:table";
    QTest::newRow("SerienLagerList") << "TVerkaufMethodsDM"
                                     << "SerienLagerList"
                                     << "GET artnr:int ret:table";
}

// Runs once for each row of methodTable_data(), with that row's signature as the expectation.
void tst_VerkaufMethodsDMClient::methodTable()
{
    // The number of rows above is 104 as well. A new method needs both a row and a new count here,
    // so one without a row is noticed.
    QCOMPARE(int(TVerkaufMethodsDMClient::Methods().size()), 104);
    MethodTable::VerifyMethodTable({&TVerkaufMethodsDMClient::Methods()},
                                   fmodule->DSRestConnection1());
}

void tst_VerkaufMethodsDMClient::parameterCountsAndBodyOrder()
{
    // The size counts outputs and the result too: VerkaufInfo has one input and 22 outputs,
    // BelegAnlegen 22 inputs and the result.
    for (const DSMethod *m : TVerkaufMethodsDMClient::Methods())
        if (QLatin1String(m->name) == "VerkaufInfo" || QLatin1String(m->name) == "BelegAnlegen")
            QCOMPARE(int(m->params.size()), 23);
    // GetZahlbed: the nullable customer sends every input in the body, isBezahlt after the two
    // outputs last.
    fserver->ClearLog();
    // A company customer. It is passed as a nullable object, which is what turns the call into a
    // POST.
    const TNullableInteger kunde(20012);
    auto autonr = std::make_unique<TNullableInteger>();
    QString autobez;
    // The inputs are customer, kind 1, true, false and, after the two outputs, true for a settled
    // sale.
    auto terms = Api()->GetZahlbed(&kunde, 1, true, false, autonr, autobez, true);
    const QJsonObject entry = fserver->LogOf(QStringLiteral("GetZahlbed")).last().toObject();
    // With all inputs in the body, the address ends at the method name, quoted and
    // percent-encoded, and no parameter follows it.
    QVERIFY(entry.value("target").toString().endsWith(QLatin1String("/%22GetZahlbed%22/")));
    const QJsonArray params = entry.value("params").toArray();
    // Seven parameters without the result, less two outputs, leave five. Index 1 is the kind and
    // index 4 is isBezahlt, which would be index 6 if the outputs took up places.
    QCOMPARE(params.size(), 5);
    QCOMPARE(params.at(1).toInt(), 1);
    QCOMPARE(params.at(4).toBool(), true);
    // The firm's default terms come as the automatic choice; a settled sale is offered cash only.
    QCOMPARE(autonr->GetAsVariant(), QVariant(3));
    QCOMPARE(autobez, QStringLiteral("Zahlbar innerhalb 30 Tagen netto"));
    QCOMPARE(terms->Count(), 1);
    QCOMPARE(terms->Values[0]->Key, 1);
}

// Each row gives a case number and the expected totals; the last column is the mode that the
// automatic choice should arrive at, 1 for gross and 2 for net.
void tst_VerkaufMethodsDMClient::totals_data()
{
    QTest::addColumn<int>("kind"); // which case builds the call below
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("brutto");
    // The lines are expected with the lower rate first. Trailing zeros are not written, so 19.00
    // at 19 % reads "19:19".
    QTest::addColumn<QString>("vat"); // "rate:value;..."
    QTest::addColumn<int>("nettoauftrag");
    // 10.00 less 15 % is 8.50, times 3: the editor's formula.
    QTest::newRow("price, discount, quantity") << 0 << 21.43 << 25.50 << "19:4.07" << 1;
    // 3 x 19.99 at 19 % and 2 x 25.00 at 7 %: each rate's VAT from its own sum.
    QTest::newRow("two rates") << 1 << 97.12 << 109.97 << "7:3.27;19:9.58" << 1;
    // A firm customer makes the automatic mode net: 100.00 net plus 19 %.
    QTest::newRow("net document") << 2 << 100.00 << 119.00 << "19:19" << 2;
    // 10.00 spread over 10.00, 10.00 and 10.00: 3.33, 3.33 and the remaining 3.34 on one line.
    QTest::newRow("amount discount with remainder") << 3 << 16.81 << 20.00 << "19:3.19" << 1;
    // Nothing new: the document is priced again as it is (the sofa at its list price).
    QTest::newRow("empty new list") << 4 << 1000.00 << 1190.00 << "19:190" << 1;
    // The customer's 10 % go to discountable positions without a discount of their own.
    QTest::newRow("customer discount") << 5 << 900.00 << 1071.00 << "19:171" << 1;
}

// Builds the positions of one case, lets the server price them and then checks that the totals,
// the VAT lines and the positions agree with each other.
void tst_VerkaufMethodsDMClient::totals()
{
    QFETCH(int, kind);
    QFETCH(double, netto);
    QFETCH(double, brutto);
    QFETCH(QString, vat);
    QFETCH(int, nettoauftrag);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    std::unique_ptr<TNullableInteger> kunde;
    // Stays null in the cases without a document discount, and the pointer is then passed on as
    // null.
    std::unique_ptr<TNullableDouble> discount;
    int discountKind = 0;
    if (kind == 0) {
        // 8.50 x 3 is 25.50 gross; divided by 1.19 that gives 21.43 net and 4.07 VAT.
        items.push_back(Item(4, 3, 10.0, 15.0));
    } else if (kind == 1) {
        // 50.00 at 7 % holds 3.27 VAT and 59.97 at 19 % holds 9.58. The net total is 109.97 less
        // both, 97.12.
        items.push_back(Item(100905, 2, 25.0));
        items.push_back(Item(200001, 3, 19.99));
    } else if (kind == 2) {
        kunde = std::make_unique<TNullableInteger>(20012); // a GmbH
        items.push_back(Item(4, 1, 100.0));
    } else if (kind == 3) {
        for (int i = 0; i < 3; ++i)
            items.push_back(Item(11, 1, 10.0));
        discount = std::make_unique<TNullableDouble>(10.0);
        // Kind 1 makes the value an amount in money: 10.00 off 30.00, not ten per cent.
        discountKind = 1;
    } else if (kind == 4) {
        // No price is given, so this case depends on the list price of 1190.00, which is 1000.00
        // net.
        items.push_back(Item(1, 1));
    } else {
        kunde = std::make_unique<TNullableInteger>(20002);
        items.push_back(Item(1, 1));
        // The customer's discount applies to positions that carry this flag. Here 10 % off 1190.00
        // leaves 1071.00.
        items.back()->rabattfaehig = true;
    }
    const auto list = List(std::move(items));
    // Nothing is added: with an empty wrapper the call prices the existing positions anew.
    const TArtObjListWrapper none;
    Sums s;
    // Zero asks the server to choose between gross and net itself, which is what the last column
    // checks.
    s.nettoauftrag = 0;
    Api()->VerkaufSummenAddMoreArtikel(&none, list.get(), kunde.get(), kDay, s.positions, s.netto,
                                       s.brutto, s.rohertrag, s.db, s.aufschlag, s.vat,
                                       s.nettoauftrag, discount.get(), discountKind, nullptr,
                                       QString(), nullptr, nullptr, false);
    QCOMPARE(s.netto, netto);
    QCOMPARE(s.brutto, brutto);
    QCOMPARE(s.nettoauftrag, nettoauftrag);
    QStringList lines;
    // Added up from the rounded VAT lines, so the comparison below works on the amounts a customer
    // would see.
    double vatSum = 0;
    for (const TVATItem &v : s.vat->Values) {
        lines << QString::number(v.percent) + ':' + QString::number(v.value);
        vatSum += v.value;
    }
    QCOMPARE(lines.join(';'), vat);
    // Net plus the VAT lines is the gross total, to the cent.
    QCOMPARE(qRound64((s.netto + vatSum) * 100), qRound64(s.brutto * 100));
    // The discount is spread over the existing lines and must not appear as a position of its own.
    QCOMPARE(s.positions->Count(), list->Count());
    double lineSum = 0;
    // The lines have to add up in the mode of the document: net values for a net document, gross
    // values otherwise. With the spread discount these are 6.67, 6.67 and 6.66, together 20.00.
    for (int i = 0; i < s.positions->Count(); ++i)
        lineSum += nettoauftrag == 2 ? At(*s.positions, i).netto : At(*s.positions, i).brutto;
    QCOMPARE(qRound64(lineSum * 100), qRound64((nettoauftrag == 2 ? s.netto : s.brutto) * 100));
}

// Sets a total by price and by amount. The server turns either into one discount rate for the
// lines, and a rate outside 0 to 100 % is refused.
void tst_VerkaufMethodsDMClient::wantedTotalIsReachedOrRefused()
{
    const auto list = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(1, 1)); // 1190.00
        v.push_back(Item(4, 1)); // 490.00
        return v;
    }());
    // Shared by all three calls, so the document mode returned by the first goes into the next.
    Sums s;
    // 1500.00 instead of 1680.00 is a reduction of 180.00, or about 10.71 % on each line.
    Api()->GesamtpreisAendern(1500.0, list.get(), nullptr, kDay, s.positions, s.netto, s.brutto,
                              s.rohertrag, s.db, s.aufschlag, s.vat, s.nettoauftrag, nullptr, 0,
                              nullptr, nullptr, nullptr);
    QCOMPARE(s.brutto, 1500.00);
    // One common discount for both lines (up to the cent the total needed).
    QVERIFY(qAbs(At(*s.positions, 0).rabatt().toDouble() - At(*s.positions, 1).rabatt().toDouble())
            < 0.01);
    // A higher total than the undiscounted one would need a negative discount.
    const QString refused = ServerText([&] {
        // 2000.00 lies above the undiscounted 1680.00, and no discount from 0 to 100 % can reach
        // it.
        Api()->GesamtpreisAendern(2000.0, list.get(), nullptr, kDay, s.positions, s.netto, s.brutto,
                                  s.rohertrag, s.db, s.aufschlag, s.vat, s.nettoauftrag, nullptr, 0,
                                  nullptr, nullptr, nullptr);
    });
    QVERIFY2(refused.contains(QLatin1String("zwischen 0 und 100 %")), qPrintable(refused));
    LogOn(*fmodule, QStringLiteral("anna"), QStringLiteral("anna123"));
    // The original list is sent again and not the positions of the first answer, so the 168.00
    // come off the full 1680.00.
    Api()->GesamtSumRabattAendern(168.0, list.get(), nullptr, kDay, s.positions, s.netto, s.brutto,
                                  s.rohertrag, s.db, s.aufschlag, s.vat, s.nettoauftrag, nullptr, 0,
                                  nullptr, nullptr, nullptr);
    QCOMPARE(s.brutto, 1512.00); // 10 % of 1680.00
    QCOMPARE(At(*s.positions, 0).rabatt().toDouble(), 10.0);
}

void tst_VerkaufMethodsDMClient::unpricedArticleAndNonEmptyVoucherListsAreRefused()
{
    // The appliance's price history starts in 2023: no price in 2009.
    const auto list = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(100001, 1));
        return v;
    }());
    Sums s;
    const TArtObjListWrapper none;
    // The day passed here is 40000 instead of kDay; the article, the list and the call itself are
    // otherwise ordinary.
    QCOMPARE(ServerText([&] {
                 Api()->VerkaufSummenAddMoreArtikel(&none, list.get(), nullptr, 40000, s.positions,
                                                    s.netto, s.brutto, s.rohertrag, s.db,
                                                    s.aufschlag, s.vat, s.nettoauftrag, nullptr, 0,
                                                    nullptr, QString(), nullptr, nullptr, false);
             }),
             QStringLiteral("500 Preis nicht gefunden"));
    // Nil and empty coupon and voucher lists are accepted alike; one with entries is refused.
    LogOn(*fmodule, QStringLiteral("anna"), QStringLiteral("anna123"));
    const TCouponList emptyCoupons;
    const TGutscheinList emptyVouchers;
    // A discount of 0 % leaves the prices alone, so the call serves to compare how the two lists
    // are treated. First both are sent empty, then both as null.
    Api()->GesamtProzRabattAendern(0, list.get(), nullptr, kDay, s.positions, s.netto, s.brutto,
                                   s.rohertrag, s.db, s.aufschlag, s.vat, s.nettoauftrag, nullptr,
                                   0, nullptr, &emptyCoupons, &emptyVouchers);
    const double withEmpty = s.brutto;
    Api()->GesamtProzRabattAendern(0, list.get(), nullptr, kDay, s.positions, s.netto, s.brutto,
                                   s.rohertrag, s.db, s.aufschlag, s.vat, s.nettoauftrag, nullptr,
                                   0, nullptr, nullptr, nullptr);
    QCOMPARE(s.brutto, withEmpty);
    TCouponList coupons;
    // One entry is enough for the refusal. The other list stays null, so the message must come
    // from the coupons.
    coupons.Add(TCouponItem(QStringLiteral("SOMMER10"), 0, 10));
    const QString refused = ServerText([&] {
        Api()->GesamtProzRabattAendern(0, list.get(), nullptr, kDay, s.positions, s.netto, s.brutto,
                                       s.rohertrag, s.db, s.aufschlag, s.vat, s.nettoauftrag,
                                       nullptr, 0, nullptr, &coupons, nullptr);
    });
    QVERIFY2(refused.startsWith(QLatin1String("500 Coupons werden")), qPrintable(refused));
}

// Saves a contract position, an article and a text line, then reads them back through
// VerkaufInfo() and the table views. It also checks that the request log hides the password but
// the document keeps it.
void tst_VerkaufMethodsDMClient::savedDocumentReadsBackUnchanged()
{
    // The television first: its contract password lies within the text the log keeps.
    auto list = std::make_unique<TArtikelList>();
    auto tv = Item(9, 1);
    THandyData contract;
    contract.Kennwort.SetVal(QStringLiteral("geheim-4711"));
    // A contract position is saved only with its device's IMEI.
    contract.imeinummer.SetVal(QStringLiteral("356938035643809"));
    tv->SetHandyData(contract);
    list->Add(std::move(tv));
    list->Add(Item(4, 2, 450.0, 5.0));
    // A line of text without an article or price. It takes part in the order and the numbering of
    // the positions but not in the total.
    list->Add(std::make_unique<TVerkaufTextItem>(QStringLiteral("Lieferung nach Absprache")));
    const TNullableInteger kunde(20001);
    // Cleared so that the log entry looked at below is the one of this save.
    fserver->ClearLog();
    // Kind, customer and comment are set because all three are read back; the remaining arguments
    // keep their defaults.
    const int nr = Save(*Api(), *list,
                        {.belegart = 2, .kundnr = &kunde, .info = QStringLiteral("Kommentar")});
    QVERIFY(nr > 0);
    // The contract password inside the position travels, but the request log masks it.
    const QString logged = QString::fromUtf8(
            QJsonDocument(fserver->LogOf(QStringLiteral("BelegAnlegen"))).toJson());
    // Both checks are needed: the password must be gone, and the mask must be there, or a log
    // without the position at all would pass.
    QVERIFY(!logged.contains(QLatin1String("geheim-4711")));
    QVERIFY(logged.contains(QLatin1String("***")));

    std::unique_ptr<TNullableInteger> kundnr, repnr, projektnr;
    double datum = 0, netto = 0, brutto = 0, roh = 0, db = 0, auf = 0, zuzahlen = 0;
    std::unique_ptr<TArtikelList> positions;
    std::unique_ptr<TVATList> vat;
    std::unique_ptr<TNullableDouble> rabatt;
    int nettoauftrag = 0, belegart = 0, rabatttyp = 0, erledigt = 0;
    QString info, rabattbez, betreff, extnr;
    // Starts as true so that the false expected later must have come from the call.
    bool rueck = true;
    Api()->VerkaufInfo(nr, kundnr, datum, positions, netto, brutto, roh, db, auf, vat, nettoauftrag,
                       belegart, info, rabatt, rabatttyp, rabattbez, repnr, betreff, rueck,
                       zuzahlen, extnr, projektnr, erledigt);
    QCOMPARE(kundnr->GetAsVariant(), QVariant(20001));
    QCOMPARE(datum, kDay);
    QCOMPARE(belegart, 2);
    QCOMPARE(info, QStringLiteral("Kommentar"));
    QCOMPARE(betreff, QStringLiteral("Ihr Einkauf"));
    QVERIFY(!rueck);
    QVERIFY(!rabatt);
    // 2 x 427.50 + the television at its list price.
    QCOMPARE(brutto, 855.00 + 1499.00);
    // Nothing has been paid yet, so the amount still due is the whole total.
    QCOMPARE(zuzahlen, brutto);
    QCOMPARE(positions->Count(), 3);
    const TArtikelItem &sessel = At(*positions, 1);
    // The second position must still be the chair: the order of the lines is kept.
    QCOMPARE(sessel.artnr, 4);
    QCOMPARE(sessel.Menge(), QVariant(2.0));
    // The price stays the entered 450.00 and the 5 % stay a separate value. Only the line total
    // holds the result, 2 x 427.50 = 855.00.
    QCOMPARE(sessel.preis(), QVariant(450.0));
    QCOMPARE(sessel.rabatt(), QVariant(5.0));
    // The mark of a price entered by the user has to survive saving, or the price could not be
    // told from a list price when the document is opened again.
    QVERIFY(sessel.fmodified);
    QCOMPARE(sessel.brutto, 855.00);
    QCOMPARE(positions->Values[2]->text, QStringLiteral("Lieferung nach Absprache"));
    // Masking concerns the log alone: the document gives the password back as it was entered.
    QCOMPARE(At(*positions, 0).HandyData().Kennwort.GetVal(), QVariant("geheim-4711"));
    // A set drops duplicates, so three different ids remain only if each position got its own.
    std::set<int> ids;
    for (const auto &p : positions->Values)
        ids.insert(p->id().toInt());
    QCOMPARE(int(ids.size()), 3);
    // rbegin() is the largest id in the sorted set. A mark below it would allow a new position to
    // receive an id that is already in use.
    QVERIFY(positions->maxsavedid >= *ids.rbegin());
    // The views read the same document.
    auto detail = Api()->BelegDetail(nr);
    QCOMPARE(detail->RecordCount(), 1);
    QVERIFY(detail->FieldByName("art").AsString().startsWith('U'));
    QCOMPARE(detail->FieldByName("summe").AsFloat(), brutto);
    QCOMPARE(detail->FieldByName("nachname").AsString().isEmpty(), false);
    // The printed number: the letter of the kind, the year of the document date and a five-digit
    // counter. It differs from nr, which identifies the document in the calls.
    const QString rechnr2 = detail->FieldByName("rechnr2").AsString();
    QVERIFY2(QRegularExpression("^U2025-\\d{5}$").match(rechnr2).hasMatch(), qPrintable(rechnr2));
    // mid(6) cuts off the six characters of "U2025-", so that "U2025-00012" gives 12. The row is
    // then located by nr, as the search goes by the counter and may return other documents too.
    auto found = Api()->BelegSuche(rechnr2.mid(6).toInt());
    QVERIFY(found->Locate("rechnr", QVariantList{nr}));
    auto lines = Api()->BelegPositionen(nr);
    QCOMPARE(lines->RecordCount(), 3);
    // The position is addressed by document number and position id, not by its place in the list.
    auto one = Api()->PositionDetail(nr, sessel.id().toInt());
    QCOMPARE(one->FieldByName("brutto").AsFloat(), 855.00);
    // The television is registered and the customer has e-mail and phone.
    QVERIFY(!Api()->IsP4PVoraussetzung(nr));
}

// Changes an offer under its own number, then shows that an invoice is refused both by the
// question beforehand and by the save itself.
void tst_VerkaufMethodsDMClient::editKeepsTheNumberButInvoicesAreNotEditable()
{
    auto list = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(11, 1));
        return v;
    }());
    const int nr = Save(*Api(), *list, {.belegart = 3});
    QString grund;
    QVERIFY(Api()->BelegEditierbar(nr, grund));
    list->Add(Item(12, 2));
    // Has to be a named variable because SaveArgs keeps its address until the save is done.
    const TNullableInteger edit(nr);
    // The same number comes back, so the edit did not create a second document.
    QCOMPARE(Save(*Api(), *list, {.belegart = 3, .editrechnr = &edit}), nr);
    auto lines = Api()->BelegPositionen(nr);
    // Two lines and not three: the positions sent replace the old ones instead of being added to
    // them.
    QCOMPARE(lines->RecordCount(), 2);
    QCOMPARE(Api()->BelegDetail(nr)->FieldByName("summe").AsFloat(), 399.0 + 2 * 549.0);

    const int invoice = Save(*Api(), *list, {.belegart = 1});
    QVERIFY(!Api()->BelegEditierbar(invoice, grund));
    QCOMPARE(grund, QStringLiteral("Rechnungen können nicht geändert werden."));
    const TNullableInteger editInvoice(invoice);
    // BelegEditierbar() is a help for the screen. The save refuses with the same words, so a
    // client that never asks is stopped as well.
    QCOMPARE(ServerText([&] { Save(*Api(), *list, {.belegart = 1, .editrechnr = &editInvoice}); }),
             QStringLiteral("500 Rechnungen können nicht geändert werden."));
}

// Cancels a paid invoice by a counter-document and checks the links on both sides, the negated
// values and that a second attempt is refused.
void tst_VerkaufMethodsDMClient::cancellationNegatesAndLinksBothDocuments()
{
    auto list = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(12, 2));
        return v;
    }());
    TZahlungList paid;
    // Two units at 549.00 make 1098.00, the exact amount that a settled invoice must show in
    // payments.
    paid.Add(TZahlungItem{1000, 1098.0});
    const int nr = Save(*Api(), *list, {.belegart = 1, .payments = &paid, .bezahlt = true});
    auto before = Api()->BelegDetail(nr);
    QCOMPARE(before->FieldByName("bezahlt").AsBoolean(), true);
    const int storno = Api()->BelegStornieren(nr);
    // Cancelling creates a document with a later number and leaves the original in place.
    QVERIFY(storno > nr);
    auto original = Api()->BelegDetail(nr);
    // The links go both ways: stornozu on the original names the cancellation, storniertvon on the
    // cancellation names the original.
    QCOMPARE(original->FieldByName("stornozu").AsInteger(), storno);
    auto cancel = Api()->BelegDetail(storno);
    QCOMPARE(cancel->FieldByName("storniertvon").AsInteger(), nr);
    // Quantity and total are both negated, -2 and -1098.00, so the two documents add up to
    // nothing.
    QCOMPARE(cancel->FieldByName("summe").AsFloat(), -1098.0);
    auto lines = Api()->BelegPositionen(storno);
    QCOMPARE(lines->FieldByName("menge").AsFloat(), -2.0);
    QCOMPARE(ServerText([&] { Api()->BelegStornieren(nr); }),
             QStringLiteral("500 Beleg %1 ist bereits storniert (Storno %2).").arg(nr).arg(storno));
    // A payment that does not match the total is refused.
    LogOn(*fmodule, QStringLiteral("anna"), QStringLiteral("anna123"));
    TZahlungList short_;
    // 98.00 short of the total. The message quotes both sums with a decimal comma.
    short_.Add(TZahlungItem{1000, 1000.0});
    QCOMPARE(
            ServerText([&] {
                Save(*Api(), *list, {.belegart = 1, .payments = &short_, .bezahlt = true});
            }),
            QStringLiteral("500 Die Zahlungen (1000,00) ergeben nicht den Belegbetrag (1098,00)."));
}

// Follows one order of three units through a first invoice of one, an edit, a second invoice of
// two and the cancellation of that second invoice.
void tst_VerkaufMethodsDMClient::orderIsInvoicedPartlyThenFully()
{
    auto order = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(11, 3));
        return v;
    }());
    const int auftrag = Save(*Api(), *order, {.belegart = 2});
    // The reference to the order goes with both invoices and is what lets the server book their
    // quantities on it.
    const TNullableInteger fakt(auftrag);
    auto part = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(11, 1));
        return v;
    }());
    Save(*Api(), *part, {.belegart = 1, .faktrechnr = &fakt});
    auto lines = Api()->BelegPositionen(auftrag);
    // In this table ofrechmenge is the quantity already invoiced, 1 of 3. The field of the same
    // name on a position from VerkaufInfo() is the quantity still open, 2 of 3.
    QCOMPARE(lines->FieldByName("ofrechmenge").AsFloat(), 1.0);
    // The state is 2 while a part is invoiced and 1 once everything is.
    QCOMPARE(Api()->BelegDetail(auftrag)->FieldByName("erledigt").AsInteger(), 2);
    // Changing the partly invoiced order keeps what was invoiced on its positions.
    {
        std::unique_ptr<TNullableInteger> kundnr, repnr, projektnr;
        std::unique_ptr<TArtikelList> positions;
        std::unique_ptr<TVATList> vat;
        std::unique_ptr<TNullableDouble> rabatt;
        double datum = 0, netto = 0, brutto = 0, roh = 0, db = 0, auf = 0, zuzahlen = 0;
        int nettoauftrag = 0, belegart = 0, rabatttyp = 0, erledigt = 0;
        QString info, rabattbez, betreff, extnr;
        bool rueck = false;
        Api()->VerkaufInfo(auftrag, kundnr, datum, positions, netto, brutto, roh, db, auf, vat,
                           nettoauftrag, belegart, info, rabatt, rabatttyp, rabattbez, repnr,
                           betreff, rueck, zuzahlen, extnr, projektnr, erledigt);
        // Open to invoice: 3 ordered, 1 invoiced.
        QCOMPARE(At(*positions, 0).ofrechmenge, 2.0);
        // The quantity still to be handed out stays at 3, so the invoice of this order changed one
        // open quantity and not the other.
        QCOMPARE(At(*positions, 0).ofabgangmenge, 3.0);
        const TNullableInteger edit(auftrag);
        // The positions are saved just as they were read. Sending their open quantities back must
        // not reset the one unit already invoiced.
        QCOMPARE(Save(*Api(), *positions, {.belegart = 2, .editrechnr = &edit}), auftrag);
        QCOMPARE(Api()->BelegPositionen(auftrag)->FieldByName("ofrechmenge").AsFloat(), 1.0);
    }
    auto rest = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(11, 2));
        return v;
    }());
    const int second = Save(*Api(), *rest, {.belegart = 1, .faktrechnr = &fakt});
    // One and two units make the three that were ordered, which completes the order and locks it
    // against changes.
    QCOMPARE(Api()->BelegPositionen(auftrag)->FieldByName("ofrechmenge").AsFloat(), 3.0);
    QCOMPARE(Api()->BelegDetail(auftrag)->FieldByName("erledigt").AsInteger(), 1);
    QString grund;
    QVERIFY(!Api()->BelegEditierbar(auftrag, grund));
    QCOMPARE(grund, QStringLiteral("Der Beleg ist erledigt und kann nicht geändert werden."));
    // Cancelling the second invoice gives its quantity back to the order.
    Api()->BelegStornieren(second);
    // Back to 1 of 3, and the state returns from complete to partly invoiced.
    QCOMPARE(Api()->BelegPositionen(auftrag)->FieldByName("ofrechmenge").AsFloat(), 1.0);
    QCOMPARE(Api()->BelegDetail(auftrag)->FieldByName("erledigt").AsInteger(), 2);
}

// Compares two users: anna may invoice, cancel and go below prices, while the second user is
// refused each of these by the server.
void tst_VerkaufMethodsDMClient::userWithoutRightsIsRefusedKindAndCancellation()
{
    auto list = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(11, 1));
        return v;
    }());
    // Created by anna, so that the second user has an existing invoice to try to cancel.
    const int nr = Save(*Api(), *list, {.belegart = 1});
    auto anna = Api()->GetVerkaufarten();
    QCOMPARE(anna->Values[0]->Key, 1);

    // A module of its own leaves anna's session in fmodule untouched; both are used side by side
    // at the end.
    TClientModule2 juergen;
    LogOn(juergen, QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    TVerkaufMethodsDMClient *api = juergen.GetVerkaufMethodsDMClient();
    auto kinds = api->GetVerkaufarten();
    // The list is already reduced to the kinds this user may create: it has two entries and starts
    // at 2, where anna's starts at 1.
    QCOMPARE(kinds->Count(), 2);
    QCOMPARE(kinds->Values[0]->Key, 2);
    QCOMPARE(kinds->Values[0]->Value, QStringLiteral("Auftrag"));
    // The kind is checked again on saving, so leaving it out of the list is not the only barrier.
    QCOMPARE(ServerText([&] { Save(*api, *list, {.belegart = 1}); }),
             QStringLiteral("500 Keine Berechtigung für Belege der Art \"Rechnung\"."));
    LogOn(juergen, QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    QCOMPARE(ServerText([&] { api->BelegStornieren(nr); }),
             QStringLiteral("500 Keine Berechtigung, Belege zu stornieren."));
    // Below the list price or the minimum price only with the right.
    LogOn(juergen, QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    auto cheap = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        // 350.00 is below the list price of 399.00. The kind is one the user may create, so the
        // refusal is about the price.
        v.push_back(Item(11, 1, 350.0));
        return v;
    }());
    QCOMPARE(ServerText([&] { Save(*api, *cheap, {.belegart = 2}); }),
             QStringLiteral("500 Keine Berechtigung, den Preis von Artikel 11 zu senken."));
    LogOn(juergen, QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    auto item = Item(9, 1, 1499.0, 20.0); // 1199.20, minimum 1299.00
    QString message;
    // Preset to true so that the false expected for this user has to come from the answer.
    bool right = true;
    // True means that the price is below the minimum. The call reports it with a message and does
    // not refuse by an exception.
    QVERIFY(api->TryMinPreisUnterschreitung(item.get(), kDay, nullptr, message, right));
    QCOMPARE(message, QStringLiteral("Artikel 9 liegt unter dem Mindestpreis (1299,00)."));
    QVERIFY(!right);
    // The same item with anna's session is still below the minimum, but the right is now given;
    // the two answers are independent.
    QVERIFY(Api()->TryMinPreisUnterschreitung(item.get(), kDay, nullptr, message, right));
    QVERIFY(right);
    QCOMPARE(Api()->GetMinPreis(9, 0, 1, kDay, nullptr)->GetAsVariant(), QVariant(1299.0));
    // An article without a minimum price gives a null pointer, not a price of zero.
    QVERIFY(!Api()->GetMinPreis(11, 0, 1, kDay, nullptr));
}

// Eight clients save at the same time. The server must hand out document numbers and yearly
// numbers without gaps or repetitions.
void tst_VerkaufMethodsDMClient::parallelSavesGetConsecutiveNumbers()
{
    // Sized in advance so that each thread writes its own element. No lock is needed and the
    // vector never grows under them.
    std::vector<int> numbers(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // Each thread has its own module and logs on for itself, so the saves run in separate
            // sessions and no client object is shared.
            TClientModule2 module;
            module.InitConnection(fserver->Address(), TRefServer::kWebUser,
                                  TRefServer::kWebPassword);
            int usernr = 0;
            double auslist = 0;
            module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                  usernr, auslist);
            auto list = std::make_unique<TArtikelList>();
            list->Add(Item(11, 1));
            numbers[size_t(i)] = Save(*module.GetVerkaufMethodsDMClient(), *list, {.belegart = 5});
        });
    // All threads must be finished before the numbers are read, and a std::thread still joinable
    // at destruction would end the program.
    for (std::thread &t : threads)
        t.join();
    std::sort(numbers.begin(), numbers.end());
    // A span of 7 and eight different values together mean consecutive numbers, such as 20 to 27.
    // The span alone would allow repetitions and the distinct values alone would allow gaps.
    QCOMPARE(numbers.back() - numbers.front(), 7);
    QCOMPARE(int(std::set<int>(numbers.begin(), numbers.end()).size()), 8);
    // The kind's yearly numbers are consecutive too.
    std::set<int> yearly;
    // Read one after the other with anna's client. mid(6) leaves the counter of the printed
    // number, as in savedDocumentReadsBackUnchanged().
    for (int nr : numbers)
        yearly.insert(Api()->BelegDetail(nr)->FieldByName("rechnr2").AsString().mid(6).toInt());
    QCOMPARE(int(yearly.size()), 8);
    QCOMPARE(*yearly.rbegin() - *yearly.begin(), 7);
}

// Unpacks the printout and reads its text, then signs the document and checks that later printouts
// carry the signature.
void tst_VerkaufMethodsDMClient::printoutOpensAndShowsNumberAndTotal()
{
    auto list = std::make_unique<TArtikelList>();
    for (int i = 0; i < 60; ++i) // more lines than one page holds
        list->Add(Item(200001 + i, 1));
    // This article is taxed at 7 %, so the document has a second VAT line for the check further
    // down to find.
    list->Add(Item(100905, 1));
    const int nr = Save(*Api(), *list, {.belegart = 3});
    const QString base64 = Api()->Print2Pdf(nr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ID_%1.pdf").arg(nr));
    THelperStrings::Decompress(base64, file);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(file), QPdfDocument::Error::None);
    QVERIFY(pdf.pageCount() >= 2);
    const double total = Api()->BelegDetail(nr)->FieldByName("summe").AsFloat();
    QString text;
    // The number, the total and the VAT lines may stand on different pages, so the text of all
    // pages is joined before searching.
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text() + '\n';
    QVERIFY2(text.contains(QString::number(nr)), qPrintable(text.left(400)));
    // The total is formatted with two decimals and a comma, as it is printed.
    QVERIFY(text.contains(QString::number(total, 'f', 2).replace('.', ',')));
    QVERIFY(text.contains(QLatin1String("MwSt. 7 %")));

    // Signed: the kept copy is served from then on.
    QImage signature(200, 60, QImage::Format_RGB32);
    // A white picture is enough: what counts is that it can be decoded and is placed in the PDF.
    signature.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    signature.save(&buffer, "PNG");
    TStreamWrap wrap;
    wrap.fdata = QString::fromLatin1(png.toBase64());
    Api()->SavePDFWithSignature(nr, &wrap);
    // The same call as before signing. From now on it returns the signed copy, which is unpacked
    // over the first file.
    THelperStrings::Decompress(Api()->Print2Pdf(nr), file);
    QPdfDocument signedPdf;
    QCOMPARE(signedPdf.load(file), QPdfDocument::Error::None);
    // The signature block is looked for on the last page only, since it follows the positions and
    // totals.
    QVERIFY(signedPdf.getAllText(signedPdf.pageCount() - 1)
                    .text()
                    .contains(QLatin1String("Unterschrift Kunde")));
    // Neither a picture nor usable as one, so the server has to refuse it instead of keeping a
    // document without a visible signature.
    wrap.fdata = QStringLiteral("kein Bild");
    QCOMPARE(ServerText([&] { Api()->SavePDFWithSignature(nr, &wrap); }),
             QStringLiteral("500 Die Unterschrift ist kein lesbares Bild."));
}

void tst_VerkaufMethodsDMClient::paymentsSubjectsAndExternalNumbers()
{
    // An unpaid invoice without customer, of a television that must be registered.
    auto list = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(9, 1));
        return v;
    }());
    const int nr = Save(*Api(), *list, {.belegart = 1});
    QVERIFY(Api()->IsP4PVoraussetzung(nr));
    // The television was taken away with the invoice: out of stock.
    QCOMPARE(Api()->BelegPositionen(nr)->FieldByName("abgegangen").AsFloat(), 1.0);
    const TNullableDouble kasse(1000.0);
    // Returns what is still open: 1499.00 less 499.00 leaves 1000.00, and the second payment
    // brings it to zero and marks the invoice as paid.
    QCOMPARE(Api()->MakeDebZahlungMore(&kasse, nr, 499.0), 1000.0);
    QCOMPARE(Api()->MakeDebZahlungMore(&kasse, nr, 1000.0), 0.0);
    QCOMPARE(Api()->BelegDetail(nr)->FieldByName("bezahlt").AsBoolean(), true);
    // An account number that the server does not know; the refusal names it without decimals
    // although it is sent as a float.
    const TNullableDouble unknown(4711.0);
    QCOMPARE(ServerText([&] { Api()->MakeDebZahlungMore(&unknown, nr, 1.0); }),
             QStringLiteral("500 Zahlungskonto 4711 nicht gefunden."));
    LogOn(*fmodule, QStringLiteral("anna"), QStringLiteral("anna123"));

    // The external number can be set on an invoice after saving, although its content is no longer
    // editable.
    Api()->UpdateExtBelegNr(nr, QStringLiteral("EXT-2025-7"));
    QCOMPARE(Api()->BelegDetail(nr)->FieldByName("extbelegnr").AsString(),
             QStringLiteral("EXT-2025-7"));
    bool ask = false;
    auto rules = Api()->IsExtBelegNrRequired(ask);
    QVERIFY(ask);
    // Locates by two columns at once; the values have to stand in the order of the column names.
    QVERIFY(rules->Locate("belegartnr;lieferart", QVariantList{2, 2}));
    QCOMPARE(rules->FieldByName("extbelegnrabfragen").AsInteger(), 1);
    auto subjects = Api()->Betreffe();
    QVERIFY(subjects->Locate("betrefftext", QVariantList{QStringLiteral("Ihre Bestellung")}));
    auto terms = Api()->ZahlBed();
    QCOMPARE(terms->RecordCount(), 5);
    // Number 3 is the term that GetZahlbed() offers as the automatic choice, and both calls must
    // show the same text for it.
    QVERIFY(terms->Locate("ZBNR", QVariantList{3}));
    QCOMPARE(terms->FieldByName("KURZTEXT").AsString(),
             QStringLiteral("Zahlbar innerhalb 30 Tagen netto"));
}

// Reading and printing share one message for an unknown number, which the server sends with status
// 500.
void tst_VerkaufMethodsDMClient::unknownDocumentIsAGermanServerError()
{
    QCOMPARE(ServerText([&] { Api()->BelegDetail(999999); }),
             QStringLiteral("500 Beleg 999999 nicht gefunden."));
    LogOn(*fmodule, QStringLiteral("anna"), QStringLiteral("anna123"));
    QCOMPARE(ServerText([&] { Api()->Print2Pdf(999999); }),
             QStringLiteral("500 Beleg 999999 nicht gefunden."));
}

// Lets the connection break after a save has been carried out. The client cannot know the outcome,
// so it must say so and not send the document again, which would create a second one.
void tst_VerkaufMethodsDMClient::lostAnswerToASaveIsReportedAndNotRepeated()
{
    TClientModule2Scope gui;
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    auto list = List([] {
        std::vector<std::unique_ptr<TArtikelItem>> v;
        v.push_back(Item(11, 1));
        return v;
    }());
    // Gives the number from which the documents are counted at the end.
    const int before = Save(*Api(), *list, {.belegart = 2});
    // Removes the save just made, so that the log shows how often the faulty one was sent.
    fserver->ClearLog();
    // The server saves, then the connection goes down without an answer.
    fserver->AddFault({{"method", "BelegAnlegen"}, {"close", "after"}});
    // Has its own logon data, as it makes its call apart from the client in fmodule.
    DSCall caller(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
                  QStringLiteral("anna"), QStringLiteral("anna123"), QString(), true);
    // Held by shared pointers because the callbacks own a copy. If the wait below runs out and the
    // test returns, a late callback still writes to valid memory.
    auto message = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    // The work takes a plain pointer, and the list stays with the test, so it has to live until
    // the call has finished.
    const TArtikelList *raw = list.get();
    // Three functions are passed: the work itself, the reaction to a result and the reaction to an
    // error. Both reactions set done, so the wait ends either way, but only the error fills the
    // message.
    caller.DoWorkAdvancedAF<int>(
            this,
            [raw](int, bool &) {
                return std::make_unique<int>(
                        Save(*ClientModule2->GetVerkaufMethodsDMClient(), *raw, {.belegart = 2}));
            },
            QStringLiteral("Beleg speichern"), [done](int *) { *done = true; },
            [message, done](const Exception &e) {
                *message = e.Message();
                *done = true;
            });
    // Keeps processing events while it waits, up to 20 seconds, so that callbacks delivered
    // through the event loop can arrive.
    QTRY_VERIFY_WITH_TIMEOUT(*done, 20000);
    QVERIFY2(message->contains(QLatin1String("unbekannt")), qPrintable(*message));
    // A single entry means that the save was sent once and not repeated after the break.
    QCOMPARE(fserver->LogOf(QStringLiteral("BelegAnlegen")).size(), 1);
    // Exactly one document more on the server.
    fserver->ClearFaults();
    // The next number exists and the one after it does not, so exactly one document was added: the
    // save itself did succeed.
    QCOMPARE(Api()->BelegDetail(before + 1)->RecordCount(), 1);
    QCOMPARE(ServerText([&] { Api()->BelegDetail(before + 2); }),
             QStringLiteral("500 Beleg %1 nicht gefunden.").arg(before + 2));
}

// Supplies main() for this test class; the moc file has to be included after the class because its
// Q_OBJECT is in this source file.
VELKORA_TEST_MAIN(tst_VerkaufMethodsDMClient)
#include "tst_VerkaufMethodsDMClient.moc"
