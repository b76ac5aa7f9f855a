// The add-on sales of the editor against the reference server: a phone that earns a commission
// goes through the contract wizard instead of being added; a changed contract replaces its row
// even when the delete's recalculation answers late; insurance offers open the picker, no offers
// do not; the picker's three answers; the warranty provider's form after saving an order with a
// web insurance, and none after a quote. The wizard and the picker are the till's screens and are
// stood in here under their door names.

#include "SalesWorld.h"
#include "app/sales/InvoiceSettingsDM.h"
#include "doors/till/TillDoor.h"
#include "gui/components/RichListView.h"
#include "gui/framework/DeviceLinks.h"
#include "shared/BaseTypes.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

namespace {

// The contract wizard: notes how it was initialised and hands back the position the test asks
// for when the test fires its save event.
class TVertragStandIn : public TVelkoraFr, public IVertragArtVerkauf
{
public:
    using TVelkoraFr::TVelkoraFr;
    static inline QStringList told;
    static inline int nextArtnr = 0;
    static inline bool edited = false;

    void Init(const QVariant &artnr, const QVariant &belegdatum, bool IsAuftrag,
              const QString &initsernr) override
    {
        told << QStringLiteral("new %1 %2 %3 '%4'")
                        .arg(artnr.isNull() ? QStringLiteral("null") : artnr.toString(),
                             belegdatum.isNull() ? QStringLiteral("null") : QStringLiteral("date"))
                        .arg(IsAuftrag)
                        .arg(initsernr);
    }
    void InitFrom(int artnr, const QVariant &, const QString &datajson, bool IsAuftrag,
                  const QVariant &sernr, bool preischanged) override
    {
        told << QStringLiteral("edit %1 %2 %3 %4 %5")
                        .arg(artnr)
                        .arg(datajson)
                        .arg(IsAuftrag)
                        .arg(sernr.isNull() ? QStringLiteral("null") : sernr.toString())
                        .arg(preischanged);
    }
    void SetOnSave(TOnSave handler) override { fsave = std::move(handler); }
    std::unique_ptr<TArtikelItem> CreateArtikelItem() override
    {
        auto item = std::make_unique<TArtikelItem>(nextArtnr, 1.0);
        item->SetHandyDataJSON(QStringLiteral("{\"vertrag\":%1}").arg(nextArtnr));
        return item;
    }
    bool IsEdited() const override { return edited; }
    void Save() { fsave(this); }

private:
    TOnSave fsave;
};

// The insurance picker: notes its Init and keeps its three events for the test to fire.
class TVersicherungStandIn : public TVelkoraFr, public IVersicherungPicker
{
public:
    using TVelkoraFr::TVelkoraFr;
    static inline QStringList told;

    void Init(int artnr, const QVariant &kundenr, double vk,
              TVersicherungsVermarktungsTyp vt) override
    {
        told << QStringLiteral("%1 %2 %3 %4")
                        .arg(artnr)
                        .arg(kundenr.isNull() ? QStringLiteral("null") : kundenr.toString())
                        .arg(vk)
                        .arg(int(vt));
    }
    void SetOnPicked(TOnPicked handler) override { picked = std::move(handler); }
    void SetOnMonatlich(TOnPicked handler) override { monatlich = std::move(handler); }
    void SetOnOhneVersicherung(TOnOhneVersicherung handler) override { ohne = std::move(handler); }

    TOnPicked picked, monatlich;
    TOnOhneVersicherung ohne;
};

// The web insurer's offer in the sample (kind 5, vvtWertgarantieWEB) and a list offer.
constexpr int kWebZuordnr = 8;
constexpr int kListZuordnr = 1;
constexpr int kInsurable = 100008;
constexpr int kPhone = 900003;

QList<int> AddOnArtNrs(const TInvoicePositions &table)
{
    QList<int> result;
    for (int i = 0; i < table.Count(); ++i)
        result << table.Row(i).ArtNr();
    return result;
}

} // namespace

class tst_InvoiceAddOns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void commissionPhoneGoesToTheWizard_data();
    void commissionPhoneGoesToTheWizard();
    void contractFromTheButtonAndItsReplacement();
    void offersOpenThePicker_data();
    void offersOpenThePicker();
    void pickerAnswers_data();
    void pickerAnswers();
    void webFormAfterTheSave_data();
    void webFormAfterTheSave();

private:
    void Settle();
    TInvoiceDetailFr *NewDocument(TVerkaufTyp typ, const QList<int> &artnrs,
                                  std::optional<int> kundnr = std::nullopt);
    template<class T>
    T *Current() const
    {
        return dynamic_cast<T *>(fworld->form->CurrentFrame());
    }
    int Logged(const char *method) const { return fserver->LogOf(QLatin1String(method)).size(); }
    void Select(TInvoiceDetailFr *editor, int index)
    {
        editor->List()->setCurrentIndex(editor->List()->model()->index(index, 0));
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
    QStringList fopened;
};

void tst_InvoiceAddOns::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fworld->rights.LoadAccessRights(
            {QStringLiteral("TVertragArtVerkaufFr"), QStringLiteral("TVersicherungPickerFr")});
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.RegisterStandIn<TVertragStandIn>(kVertragArtVerkaufScreen);
    registry.RegisterStandIn<TVersicherungStandIn>(kVersicherungPickerScreen);
    InvoiceSettingsDM().SetEditMenge(false);
    InvoiceSettingsDM().SetEditPosition(false);
    DeviceLinks::SetUrlOpener([this](const QUrl &url) {
        fopened << url.toString();
        return true;
    });
}

void tst_InvoiceAddOns::cleanup()
{
    fserver->ClearFaults();
    QVERIFY(SalesWorld::Idle());
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    while (fworld->form->CurrentFrame()
           && fworld->form->CurrentFrame() != fworld->form->RootFrame())
        fworld->form->CloseFree();
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
    fserver->ClearLog();
    TVertragStandIn::told.clear();
    TVertragStandIn::edited = false;
    TVersicherungStandIn::told.clear();
    fopened.clear();
}

void tst_InvoiceAddOns::Settle()
{
    for (int i = 0; i < 6; ++i) {
        QVERIFY(SalesWorld::Idle());
        fworld->Tick();
    }
    QVERIFY(SalesWorld::Idle());
}

TInvoiceDetailFr *tst_InvoiceAddOns::NewDocument(TVerkaufTyp typ, const QList<int> &artnrs,
                                                 std::optional<int> kundnr)
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(typ, QStringLiteral("Beleg"), TInitFromTyp::iftInvoice);
    if (kundnr) {
        TKundeData kunde;
        kunde.nr = *kundnr;
        editor->KundeSelected(kunde);
        Settle();
        while (fworld->form->GetDialog()->isVisible())
            fworld->Answer(false);
        while (fworld->form->CurrentFrame()
               && fworld->form->CurrentFrame() != fworld->form->RootFrame())
            fworld->form->CloseFree();
    }
    if (!artnrs.isEmpty()) {
        auto list = std::make_unique<TArtObjListWrapper>();
        for (int artnr : artnrs)
            list->Append(std::make_unique<TArtikelItem>(artnr, 1.0));
        editor->UpdatePricesAndSums(std::move(list));
    }
    Settle();
    fserver->ClearLog();
    return editor;
}

void tst_InvoiceAddOns::commissionPhoneGoesToTheWizard_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<QStringList>("wizard");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("phone with commission")
            << kPhone << QStringList{QStringLiteral("new %1 date 1 ''").arg(kPhone)}
            << QList<int>{};
    QTest::newRow("plain article") << 100020 << QStringList{} << QList<int>{100020};
}

void tst_InvoiceAddOns::commissionPhoneGoesToTheWizard()
{
    QFETCH(int, artnr);
    QFETCH(QStringList, wizard);
    QFETCH(QList<int>, positions);
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, {});
    editor->AddArtikel(artnr, 0, false, 299);
    Settle();
    QCOMPARE(Logged("IsHandyProvisionVorhanden"), 1);
    QCOMPARE(TVertragStandIn::told, wizard);
    QCOMPARE(AddOnArtNrs(editor->Positions()), positions);
    QCOMPARE(Logged("VerkaufSummenAddMoreArtikel"), positions.size());
}

void tst_InvoiceAddOns::contractFromTheButtonAndItsReplacement()
{
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtRechnung, {4});
    editor->btnVertragsArtVerkauf->click();
    auto *wizard = Current<TVertragStandIn>();
    QVERIFY(wizard);
    QCOMPARE(TVertragStandIn::told, QStringList{QStringLiteral("new null null 0 ''")});
    TVertragStandIn::nextArtnr = 100020;
    wizard->Save();
    // The wizard leaves at once; the contract position comes with the totals, and then the
    // insurance check for its article at price 0.
    fworld->Tick();
    QVERIFY(!Current<TVertragStandIn>());
    Settle();
    QCOMPARE(AddOnArtNrs(editor->Positions()), QList<int>({4, 100020}));
    const QJsonArray checks = fserver->LogOf(QStringLiteral("VersicherungsList"));
    QCOMPARE(checks.size(), 1);

    // The contract row opens the wizard on its record; the new contract replaces it, even though
    // the delete's recalculation answers after the new position was handed over.
    Select(editor, 1);
    editor->RVertragClick();
    wizard = Current<TVertragStandIn>();
    QVERIFY(wizard);
    QCOMPARE(TVertragStandIn::told.value(1),
             QStringLiteral("edit 100020 {\"vertrag\":100020} 0 null 0"));
    fserver->AddFault(QJsonObject{{"class", "TVerkaufMethodsDM"},
                                  {"method", "VerkaufSummenAddMoreArtikel"},
                                  {"delayMs", 1500},
                                  {"times", 1}});
    TVertragStandIn::edited = true;
    TVertragStandIn::nextArtnr = 100021;
    wizard->Save();
    Settle();
    QCOMPARE(AddOnArtNrs(editor->Positions()), QList<int>({4, 100021}));
    const TArtikelItem *contract = editor->Positions().Row(1).Artikel();
    QCOMPARE(contract->HandyDataJSON(), QStringLiteral("{\"vertrag\":100021}"));
}

void tst_InvoiceAddOns::offersOpenThePicker_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<double>("price");
    QTest::addColumn<QStringList>("picker");
    // Kind 3 is the list insurer every insurance check asks for.
    QTest::newRow("insurable article")
            << kInsurable << 486.99
            << QStringList{QStringLiteral("%1 20002 486.99 3").arg(kInsurable)};
    QTest::newRow("no offers") << 100020 << 300.0 << QStringList{};
}

void tst_InvoiceAddOns::offersOpenThePicker()
{
    QFETCH(int, artnr);
    QFETCH(double, price);
    QFETCH(QStringList, picker);
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, {artnr}, 20002);
    editor->CheckForVersicherung(artnr, price);
    Settle();
    QCOMPARE(Logged("VersicherungsList"), 1);
    QCOMPARE(TVersicherungStandIn::told, picker);
    QCOMPARE(bool(Current<TVersicherungStandIn>()), !picker.isEmpty());
}

void tst_InvoiceAddOns::pickerAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<bool>("web");
    QTest::newRow("take") << "take" << QList<int>{kInsurable, 100907} << false;
    QTest::newRow("monthly web offer") << "monthly" << QList<int>{kInsurable} << true;
    QTest::newRow("decline") << "decline" << QList<int>{kInsurable, -1} << false;
}

void tst_InvoiceAddOns::pickerAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QList<int>, positions);
    QFETCH(bool, web);
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, {kInsurable});
    Select(editor, 0);
    editor->ShowWertgarantieWeb();
    auto *picker = Current<TVersicherungStandIn>();
    QVERIFY(picker);
    QCOMPARE(TVersicherungStandIn::told,
             QStringList{QStringLiteral("%1 null 486.99 6").arg(kInsurable)});
    const int mainId = editor->Positions().Row(0).Id();
    if (answer == QLatin1String("take"))
        picker->picked(kInsurable, 100907, kListZuordnr, 0, 79, 30);
    else if (answer == QLatin1String("monthly"))
        picker->monatlich(kInsurable, 100907, kWebZuordnr, 6, 69, 25);
    else
        picker->ohne();
    fworld->Tick();
    QVERIFY(!Current<TVersicherungStandIn>());
    Settle();
    QCOMPARE(AddOnArtNrs(editor->Positions()), positions);
    QCOMPARE(editor->HasWertgarantieWeb(), web);
    const TInvoicePositions::TRow &last = editor->Positions().Row(positions.size() - 1);
    if (answer == QLatin1String("take")) {
        // The insurance belongs to the insured article and carries the offer.
        QCOMPARE(last.Related(), std::optional<int>(mainId));
        QCOMPARE(last.Artikel()->Vers_Zuordnr().toInt(), kListZuordnr);
        QCOMPARE(last.Artikel()->brutto, 79.0);
    } else if (answer == QLatin1String("monthly")) {
        QCOMPARE(last.Artikel()->Vers_Zuordnr().toInt(), kWebZuordnr);
        QCOMPARE(last.Artikel()->VersicherungsTyp, 6);
    } else {
        QCOMPARE(last.item->text,
                 QStringLiteral("Garantieverlängerung vom Kunden nicht gewünscht!"));
    }
}

void tst_InvoiceAddOns::webFormAfterTheSave_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("requests");
    QTest::newRow("order") << int(TVerkaufTyp::vtAuftrag) << 1;
    QTest::newRow("quote") << int(TVerkaufTyp::vtAngebot) << 0;
}

void tst_InvoiceAddOns::webFormAfterTheSave()
{
    QFETCH(int, typ);
    QFETCH(int, requests);
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp(typ), {kInsurable}, 20002);
    Select(editor, 0);
    editor->ShowWertgarantieWeb();
    auto *picker = Current<TVersicherungStandIn>();
    QVERIFY(picker);
    picker->picked(kInsurable, 100907, kWebZuordnr, 6, 69, 25);
    Settle();
    QVERIFY(editor->HasWertgarantieWeb());
    editor->BSpeichern->click();
    Settle();
    editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
    Settle();
    while (fworld->form->GetDialog()->isVisible() && fworld->DialogText().startsWith("Für den"))
        fworld->Answer(true);
    Settle();
    QVERIFY(editor->BelegNR());
    QCOMPARE(Logged("GetWertgarantieWebRequestURL"), requests);
    QCOMPARE(fopened.size(), requests);
    if (requests)
        QVERIFY2(fopened.first().startsWith(QStringLiteral("https://antrag.wertschutz.example/")),
                 qPrintable(fopened.first()));
}

VELKORA_TEST_MAIN(tst_InvoiceAddOns)
#include "tst_InvoiceAddOns.moc"
