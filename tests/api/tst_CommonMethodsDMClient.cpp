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
