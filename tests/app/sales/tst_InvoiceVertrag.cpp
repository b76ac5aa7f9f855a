// A phone contract sold in a new order, with the real editor and the real contract wizard against
// the reference server: the phone article opens the wizard, the completed contract comes back as
// a priced position, the order is saved with it, and the IMEI sold is no longer offered.

#include "SalesWorld.h"
#include "app/till/TillRegistration.h"
#include "app/till/VersicherungPickerFr.h"
#include "app/till/VertragArtVerkaufFr.h"
#include "framework/DayNumber.h"
#include "gui/framework/ScreenHost.h"
#include "platform/MemTable.h"
#include "shared/BaseTypes.h"
#include "shared/VerkaufDSShared.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Device 900002 of the sample: its serial numbers are its IMEIs, so choosing the serial number
// chooses the IMEI too.
constexpr int kVertragPhone = 900002;

QStringList OfferedImeis()
{
    const std::unique_ptr<MemTable> imeis = ClientModule2->GetVerkaufMethodsDMClient()->Imeis(
            kVertragPhone, 1, 1, DayNumber::Now(), false);
    QStringList out;
    for (imeis->First(); !imeis->Eof(); imeis->Next())
        out << imeis->FieldByName(QStringLiteral("imei")).AsString();
    return out;
}

} // namespace

class tst_InvoiceVertrag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void contractInANewOrderIsSavedAndItsImeiSold();

private:
    void Settle();
    void Click(QListWidget *lv, const QString &text);
    template<class T>
    T *Current()
    {
        return qobject_cast<T *>(TServicesFr::Host().CurrentFrame());
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
};

void tst_InvoiceVertrag::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    // anna must choose an IMEI for every contract; the server refuses a contract without.
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fworld->rights.LoadAccessRights(
            {QStringLiteral("TVertragArtVerkaufFr"), QStringLiteral("TVersicherungPickerFr")});
    if (!TScreenRegistry::Instance().IsRegistered(kVertragArtVerkaufScreen.ClassName()))
        RegisterTillScreens();
}

void tst_InvoiceVertrag::cleanup()
{
    QVERIFY(SalesWorld::Idle());
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    while (fworld->form->CurrentFrame()
           && fworld->form->CurrentFrame() != fworld->form->RootFrame())
        fworld->form->CloseFree();
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
}

void tst_InvoiceVertrag::Settle()
{
    for (int i = 0; i < 6; ++i) {
        QVERIFY(SalesWorld::Idle());
        fworld->Tick();
    }
    QVERIFY(SalesWorld::Idle());
}

void tst_InvoiceVertrag::Click(QListWidget *lv, const QString &text)
{
    const QList<QListWidgetItem *> items = lv->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(lv->objectName() + QStringLiteral(": ") + text));
    Q_EMIT lv->itemClicked(items.first());
    Settle();
}

void tst_InvoiceVertrag::contractInANewOrderIsSavedAndItsImeiSold()
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Beleg"), TInitFromTyp::iftInvoice);
    TKundeData kunde;
    kunde.nr = 20002;
    editor->KundeSelected(kunde);
    Settle();
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);

    // The phone earns a commission: the wizard opens in place of the bare article.
    editor->AddArtikel(kVertragPhone, 0, false, 0);
    Settle();
    auto *wizard = Current<TVertragArtVerkaufFr>();
    QVERIFY(wizard);
    QCOMPARE(editor->Positions().Count(), 0);
    Click(wizard->lvPartners, QStringLiteral("Funkwelle"));
    Click(wizard->lvArt, QStringLiteral("Funkwelle Laufzeitvertrag"));
    Click(wizard->lvTarifArt, QStringLiteral("Smartphone-Tarife"));
    QPushButton *tile = nullptr;
    for (QPushButton *b : wizard->flTarife->findChildren<QPushButton *>())
        if (b->accessibleName() == QLatin1String("Funk S"))
            tile = b;
    QVERIFY(tile);
    tile->click();
    Settle();
    QCOMPARE(wizard->ActivePage(), int(TVertragArtVerkaufFr::tiOptionen));
    wizard->btnWeiterOptionen->click();
    Settle();
    QVERIFY(wizard->lvSerialnummern->count() > 0);
    const QString imei = wizard->lvSerialnummern->item(0)->text();
    QVERIFY(OfferedImeis().contains(imei));
    Click(wizard->lvSerialnummern, imei);
    wizard->btnWeiterZusammen->click();
    Settle();
    QCOMPARE(wizard->ActivePage(), int(TVertragArtVerkaufFr::tiVertragsdaten));
    QTest::keyClicks(wizard->edReferenznummer, QStringLiteral("R-1"));
    QTest::keyClicks(wizard->edKartennummer, QStringLiteral("8949"));
    QTest::keyClicks(wizard->edRufnummer, QStringLiteral("0171 555"));
    wizard->btnUebernehmen->click();
    Settle();
    QCOMPARE(fworld->DialogText(), QString());
    QVERIFY(!Current<TVertragArtVerkaufFr>());

    // The insurance check follows the contract; the customer declines.
    if (auto *picker = Current<TVersicherungPickerFr>()) {
        picker->ROhneVersicherung->click();
        Settle();
    }
    // The server priced the contract position by its article.
    int row = -1;
    for (int i = 0; i < editor->Positions().Count(); ++i)
        if (editor->Positions().Row(i).ArtNr() == kVertragPhone)
            row = i;
    QVERIFY(row >= 0);
    const TArtikelItem *contract = editor->Positions().Row(row).Artikel();
    QVERIFY(!contract->HandyDataJSON().isEmpty());
    QVERIFY(contract->preis().toDouble() > 0);
    QCOMPARE(contract->HandyData().imeinummer.GetVal().toString(), imei);

    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    if (editor->PaymentPopover()->isVisible()) {
        editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
        Settle();
    }
    QCOMPARE(fworld->DialogText(), QString());
    QCOMPARE(fserver->LogOf(QStringLiteral("BelegAnlegen")).size(), 1);
    QVERIFY(editor->BelegNR());
    QVERIFY(!OfferedImeis().contains(imei));
}

VELKORA_TEST_MAIN(tst_InvoiceVertrag)
#include "tst_InvoiceVertrag.moc"
