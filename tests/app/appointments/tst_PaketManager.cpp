#include "AppointmentsWorld.h"

#include "app/appointments/LieferAdresseFr.h"
#include "app/appointments/LieferungenFr.h"
#include "app/appointments/PaketManagerFr.h"
#include "framework/HelperDate.h"
#include "gui/blocks/lists/CustomListItemFr.h"
#include "gui/framework/PlatformFunctions.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

// The delivery packages of a document against the reference server: shipping types 1 (DHL), 2
// (DPD), 3 and 4 (both of parcel service 4), Hermes without types; delivery articles 100901
// (type 3, container 1), 100902 (type 4, container 2) and 100903 (type 1) offered for 100001
// and 100002; customer 20001 with two delivery addresses, 20002 with none.

namespace {

// One sales position in short form. A null group puts the position in no package; versandtyp may
// be left out of the braces and is then null, which means no shipping type.
struct TPos
{
    int artnr;
    TVerkaufLieferArt art;
    QVariant group;
    QVariant versandtyp = {};
};

// Builds a document whose list order is that of the argument, so At(*doc, 1) is the second entry.
// Branch 1 and store 2 are the same for each position; the saving test expects to find them again
// on the delivery articles the frame creates.
std::unique_ptr<TArtikelList> Doc(const std::vector<TPos> &positions)
{
    auto list = std::make_unique<TArtikelList>();
    for (const TPos &p : positions) {
        auto a = std::make_unique<TArtikelItem>(p.artnr, 1);
        a->text = QStringLiteral("Artikel %1").arg(p.artnr);
        a->Setpreis(100);
        a->SetLieferArtTyp(p.art);
        a->SetLieferArtGroup(p.group);
        a->SetVersandTyp(p.versandtyp);
        a->SetFiliale(1);
        a->SetLager(2);
        list->Add(std::move(a));
    }
    return list;
}

// Borrowed pointer into the list, null if the entry is not a TArtikelItem.
TArtikelItem *At(TArtikelList &list, int index)
{
    return dynamic_cast<TArtikelItem *>(list[index]);
}

constexpr auto kAus = TVerkaufLieferArt::vlaAuslieferung;
constexpr auto kAb = TVerkaufLieferArt::vlaAbholung;
constexpr auto kMit = TVerkaufLieferArt::vlaMitnahme;

// A container page whose answers the test sets.
class TContainerStandIn : public ITerminContainerPage
{
public:
    // The widget is a child of the given parent, so Qt deletes it with the parent. Recording
    // itself in Last() is how a test reaches the page, since the factory hands the object straight
    // to the frame.
    explicit TContainerStandIn(QWidget *parent)
        : fwidget(new QWidget(parent))
    {
        Last() = this;
    }
    // Returned by reference so that the constructor can set it and cleanup can reset it. With
    // several pages built, the latest one wins.
    static TContainerStandIn *&Last()
    {
        static TContainerStandIn *last = nullptr;
        return last;
    }
    QWidget *Widget() override { return fwidget; }
    // Answers at once instead of asking a server, so done runs before Load returns. An empty
    // function is accepted.
    void Load(std::function<void()> done) override
    {
        if (done)
            done();
    }
    void SetOnLoad(std::function<void()>) override {}
    void SetOtherPaketsSource(std::function<void(double, QHash<int, float> &)>) override {}
    void SetContainerNr(const QVariant &nr) override { container = nr; }
    QVariant GetContainerNr() const override { return container; }
    void SetKategorie(const QVariant &k) override { kategorie = k; }
    QVariant GetKategorie() const override { return kategorie; }
    bool NachVereinbarung() const override { return nachVereinbarung; }
    QString Memo() const override { return memo; }
    void SetMemo(const QString &text) override { memo = text; }
    double DauerMinutes() const override { return dauer; }
    void SetDauerMinutes(double minutes) override { dauer = minutes; }
    QVariant GetTermin() const override { return termin; }
    QVariant GetSelectedZeitRaum() const override { return zeitraum; }
    void ResetStrip() override {}
    void InitStrip(const QVariant &, const QVariant &, double, const QVariant &) override {}
    void UpdateDauerByArbeitswert(const std::vector<TArtikelItem *> &) override {}
    void UpdateKategorieByVersand(const QVariant &) override {}

    // Public so a test can play the user's input. The variants start as null, which stands for
    // nothing chosen.
    QVariant container, kategorie, termin, zeitraum;
    bool nachVereinbarung = false;
    QString memo;
    double dauer = 30;

private:
    QWidget *fwidget;
};

} // namespace

// Fixture for the frame. Test functions with a _data partner run once per data row, with init and
// cleanup around each row.
class tst_PaketManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openingFromDeliveryGroups();
    void tickingMovesPositionsAndPickupsStayOutOfDeliveries();
    void deletingKeepsLabelsAndSavesStripPlaces();
    void readOnly();
    void savingWithoutHandlerOnlyChecksAndCloses();
    void stateByKind_data();
    void stateByKind();
    void shippingTypePerPackage();
    void otherPackagesContainerTime();
    void containerChecks_data();
    void containerChecks();
    void deliveryArticles();
    void proposals();
    void lateDeliveryArticlesOfAnotherPackageDropped();
    void addresses();
    void cancelAndBackRestoreThePositions();
    void screenshots();

private:
    TPaketManagerFr *Open(TArtikelList &list, const QVariant &kundnr = 20001, bool readOnly = false,
                          bool withHandler = true);
    void Answer(bool yes = true);
    QString DialogText() { return fworld->DialogText(); }
    QStringList Labels(TPaketManagerFr *m);

    // Declared before fworld, which is built on this server: members are destroyed in reverse
    // order, so the world goes first.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<AppointmentsWorld> fworld;
    // Own copies of the articles handed back on saving, so that reading them does not depend on
    // how long the list passed to the callback lives.
    std::vector<std::unique_ptr<TArtikelItem>> fhandedBack;
    // Number of times the accept callback ran; 0 after a click on save shows that saving was
    // refused or had no handler.
    int faccepted = 0;
};

void tst_PaketManager::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_PaketManager::init()
{
    fworld = std::make_unique<AppointmentsWorld>(*fserver, QStringLiteral("anna"),
                                                 QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fworld->form->SetAccessRights(nullptr);
    // Requests made while the world was set up must not count, because some tests compare the
    // exact number of logged calls.
    fserver->ClearLog();
    // The server outlives a test, so a delay injected by one would otherwise slow down the next.
    fserver->ClearFaults();
    fhandedBack.clear();
    faccepted = 0;
}

void tst_PaketManager::cleanup()
{
    fworld.reset();
    PaketOptionPageFactories().containerOptions = MakeEmptyTerminContainerPage;
    // The page it pointed to belongs to the world just destroyed.
    TContainerStandIn::Last() = nullptr;
}

// Opens the frame on the form's host and configures it in the callback: read-only flag first, then
// customer and positions, then the accept handler. Gives null if no frame opens or it is of
// another class, so callers check it before use. The list is passed by reference, and the frame's
// saves show up in the caller's document.
TPaketManagerFr *tst_PaketManager::Open(TArtikelList &list, const QVariant &kundnr, bool readOnly,
                                        bool withHandler)
{
    auto *m = qobject_cast<TPaketManagerFr *>(TServicesFr::Host().Open<IPaketManagerFrame>(
            kPaketManagerFrame, [&](IPaketManagerFrame &f) {
                f.SetIsReadOnly(readOnly);
                f.Init(kundnr, list);
                // Leaving the handler out gives a frame that checks and closes on saving but hands
                // nothing back.
                if (withHandler)
                    f.SetOnAccept([this](const TArtObjListWrapper &created) {
                        ++faccepted;
                        for (int i = 0; i < created.Count(); ++i) {
                            auto copy = std::make_unique<TArtikelItem>(created[i]->artnr,
                                                                       created[i]->Menge());
                            // The constructor took just number and quantity; group, branch, store
                            // and the delivery article mark come with CopyFrom.
                            copy->CopyFrom(*created[i]);
                            fhandedBack.push_back(std::move(copy));
                        }
                    });
            }));
    if (m)
        AppointmentsWorld::Idle();
    return m;
}

// Closes the dialog on show. A visible OK button means a plain message, and then the argument has
// no effect; otherwise it picks between the confirm and the refuse button.
void tst_PaketManager::Answer(bool yes)
{
    TDialogF *dialog = fworld->form->GetDialog();
    if (dialog->btnSMOK->isVisible())
        dialog->btnSMOK->click();
    else
        (yes ? dialog->btnConfirm : dialog->btnNoConfirm)->click();
    fworld->Tick();
}

// Button texts in strip order, which after a deletion no longer match the button's index plus one.
QStringList tst_PaketManager::Labels(TPaketManagerFr *m)
{
    QStringList out;
    for (int i = 0; i < m->PaketCount(); ++i)
        out << m->PaketBtnByIndex(i)->text();
    return out;
}

void tst_PaketManager::openingFromDeliveryGroups()
{
    // The highest group decides the number of packages: group 2 gives indices 0 to 2, although no
    // position is in 0 or 1. The two empty ones are kept, so the three goods stay in the third
    // package.
    auto doc = Doc({{100001, kAus, 2}, {100002, kAus, 2}, {100003, kMit, {}}, {100004, kAb, 2}});
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    QCOMPARE(Labels(m), (QStringList{"Paket 1", "Paket 2", "Paket 3"}));
    QCOMPARE(m->PaketBtnByIndex(0)->Data().ItemCount(), 0);
    QCOMPARE(m->PaketBtnByIndex(1)->Data().ItemCount(), 0);
    QCOMPARE(m->PaketBtnByIndex(2)->Data().ItemCount(), 3);
    // The take-away position is neither listed nor put into a package, and it ends first use.
    QCOMPARE(m->lbItems->count(), 3);
    // ListItem and ContainsItem count the document's positions from 1, not the rows shown. Number
    // 3 is the take-away 100003, which has no row; 100004 keeps number 4.
    QVERIFY(!m->ListItem(3));
    QVERIFY(!m->FirstUse());
    // The first package is shown on opening even when it is empty.
    QCOMPARE(m->CurrentPaketBtn(), m->PaketBtnByIndex(0));
    QVERIFY(m->btnSpeichern->isVisible());

    // No position was given a shipping type, so the check stops the save: the handler does not run
    // and the take-away's null group stays as it was.
    m->btnSpeichern->click();
    QCOMPARE(DialogText(), QStringLiteral("Einen Paket ohne Versand Typ!"));
    Answer();
    QCOMPARE(faccepted, 0);
    QVERIFY(At(*doc, 2)->LieferArtGroup().isNull());
}

void tst_PaketManager::tickingMovesPositionsAndPickupsStayOutOfDeliveries()
{
    // Group 0 holds the delivery and group 1 the two pickups, giving one package of each sort.
    auto doc = Doc({{100001, kAus, 0}, {100002, kAb, 1}, {100003, kAb, 1}});
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    // Pickups have no appointment to set, so they end first use as a take-away would.
    QVERIFY(!m->FirstUse());
    // The first package delivers: its pickups cannot be ticked into it.
    QVERIFY(m->ListItem(1)->Checked());
    // Number 2 is the pickup 100002. Its row is still listed under the delivering package, but
    // without a tick box.
    QVERIFY(!m->ListItem(2)->CheckVisible());
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    QVERIFY(m->ListItem(2)->CheckVisible());
    QVERIFY(m->ListItem(2)->Checked());
    // The ticks always follow the package shown: position 1 is still in the first package, so it
    // is unticked here.
    QVERIFY(!m->ListItem(1)->Checked());

    // Ticking the delivered position moves it out of the first package.
    m->ListItem(1)->CheckClicked();
    AppointmentsWorld::Idle();
    QVERIFY(m->PaketBtnByIndex(1)->Data().ContainsItem(1));
    QCOMPARE(m->PaketBtnByIndex(0)->Data().ItemCount(), 0);
    // Unticking leaves it in none.
    m->ListItem(1)->CheckClicked();
    AppointmentsWorld::Idle();
    // Checked in each package, as the position must not have slipped back into the one it came
    // from.
    for (TPaket *p : m->Pakets())
        QVERIFY(!p->ContainsItem(1));
}

void tst_PaketManager::deletingKeepsLabelsAndSavesStripPlaces()
{
    // One position per package and a shipping type for each, so that the save at the end passes
    // the check on types.
    auto doc = Doc({{100001, kAus, 0, 1}, {100002, kAus, 1, 1}, {100003, kAus, 2, 1}});
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    // The first package is shown after opening and cannot be deleted. The message counts from 0
    // while the labels count from 1, so "Paket 0" is the one labelled "Paket 1".
    m->btnDeletePaket->click();
    QCOMPARE(DialogText(), QStringLiteral("Paket 0 kann nicht gelöscht werden."));
    Answer();
    QCOMPARE(m->PaketCount(), 3);

    // A delivery article in the third package.
    m->PaketBtnByIndex(2)->click();
    AppointmentsWorld::Idle();
    QVERIFY(!m->FLieferungenFr->FArtFrameList.isEmpty());
    TCustomListItemFr *fee = m->FLieferungenFr->FArtFrameList.first();
    // The quantity is set before the click, so the tick takes over 2; the handed back article is
    // checked for it below.
    fee->SetValue(2);
    fee->CheckClicked();
    AppointmentsWorld::Idle();

    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    m->btnDeletePaket->click();
    QCOMPARE(DialogText(), QStringLiteral("Paket löschen?"));
    Answer(true);
    QCOMPARE(Labels(m), (QStringList{"Paket 1", "Paket 3"}));
    // After a deletion the first package is shown.
    QCOMPARE(m->CurrentPaketBtn(), m->PaketBtnByIndex(0));

    // The second position belongs to no package now and keeps its group; the third's package
    // is second in the strip, and its goods and its delivery article both get group 1.
    m->btnSpeichern->click();
    QCOMPARE(DialogText(), QString());
    QCOMPARE(faccepted, 1);
    QCOMPARE(At(*doc, 0)->LieferArtGroup().toInt(), 0);
    // Positions two and three both read 1 for different reasons: the second still has its old
    // group, as no package writes it any more, while the third was changed from 2 to 1.
    QCOMPARE(At(*doc, 1)->LieferArtGroup().toInt(), 1);
    QCOMPARE(At(*doc, 2)->LieferArtGroup().toInt(), 1);
    // The list handed back holds the new delivery article alone; the goods were changed in place
    // in the document.
    QCOMPARE(fhandedBack.size(), size_t(1));
    QCOMPARE(fhandedBack[0]->LieferArtGroup().toInt(), 1);
    QCOMPARE(fhandedBack[0]->Menge().toDouble(), 2.0);
    QVERIFY(fhandedBack[0]->fIsLiefeArtikel);
    // Branch and store of the document's main position, whichever package.
    QCOMPARE(fhandedBack[0]->Filiale().toInt(), 1);
    QCOMPARE(fhandedBack[0]->Lager().toInt(), 2);
}

void tst_PaketManager::readOnly()
{
    auto doc = Doc({{100001, kAus, 0, 1}, {100002, kAus, 1, 1}});
    TPaketManagerFr *m = Open(*doc, 20001, true);
    QVERIFY(m);
    QVERIFY(!m->btnSpeichern->isVisible());
    m->btnAddPaket->click();
    QCOMPARE(m->PaketCount(), 2);
    // The second package is chosen because the first would be refused in any mode. Here the delete
    // button must do nothing at all, not even ask.
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    m->btnDeletePaket->click();
    QCOMPARE(DialogText(), QString());
    QCOMPARE(m->PaketCount(), 2);
    QVERIFY(!m->FLieferungenFr->isEnabled());
    QVERIFY(!m->FLieferAdresse->isEnabled());
    QVERIFY(!m->pnlTermin->isEnabled());
}

void tst_PaketManager::savingWithoutHandlerOnlyChecksAndCloses()
{
    auto doc = Doc({{100001, kAus, 0, 1}});
    TPaketManagerFr *m = Open(*doc, 20001, false, false);
    QVERIFY(m);
    // Becomes null when the frame is destroyed, so the wait below can see the end of closing
    // without touching a dead object.
    QPointer<TPaketManagerFr> alive(m);
    m->btnSpeichern->click();
    m->btnSpeichern->click(); // a second tap while closing does nothing more
    // Release is part of the polled condition and so is repeated until the frame is gone or the
    // wait runs out.
    QVERIFY(QTest::qWaitFor([&] {
        fworld->Release();
        return !alive;
    }));
    QCOMPARE(faccepted, 0);
    // No hand-back list was built, so no group was written.
    QCOMPARE(At(*doc, 0)->LieferArtGroup().toInt(), 0);
}

void tst_PaketManager::stateByKind_data()
{
    // page is the object name of the tab to select, empty if the kind has none. zeroDates tells
    // whether saving writes a start of 0 or leaves it null.
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("zeroDates");
    QTest::newRow("Sofort") << "tiSofort" << int(TVerkaufVersandTyp::vvtSofort) << true;
    QTest::newRow("Kein Termin") << "tiKeinTermin" << int(TVerkaufVersandTyp::vvtKeinTermin)
                                 << true;
    // A call-off by the customer, as stored positions bring it: saved like "Kein Termin".
    QTest::newRow("Abruf") << "" << int(TVerkaufVersandTyp::vvtAbrufDurchKunde) << true;
    QTest::newRow("Terminkalender without options")
            << "tiTermin" << int(TVerkaufVersandTyp::vvtTerminangabe) << false;
}

void tst_PaketManager::stateByKind()
{
    QFETCH(QString, page);
    QFETCH(int, kind);
    QFETCH(bool, zeroDates);
    auto doc = Doc({{100001, kAus, 0, 3}, {100002, kAus, 1, 1}});
    // Set before opening, because the frame reads the kind from the stored position. The old
    // comment "alt" is there to show whether saving clears or replaces it.
    At(*doc, 0)->TerminTyp = kind;
    At(*doc, 0)->LieferKommentar = QStringLiteral("alt");
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    // Without a tab to select, the kind comes from the stored position alone.
    if (!page.isEmpty())
        m->tcMain->setCurrentWidget(m->findChild<QWidget *>(page));
    QCOMPARE(int(m->ActiveTerminType), kind);
    m->MemoComment->setPlainText(QStringLiteral("Hintereingang"));
    // A switch saves the package shown.
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    const TArtikelItem *a = At(*doc, 0);
    QCOMPARE(a->TerminTyp, kind);
    QCOMPARE(a->VersandTyp().toInt(), 3);
    if (zeroDates) {
        QCOMPARE(VariantConvert::ToDouble(a->LieferVon()), 0.0);
        // A start of 0 and a null start are different states: 0 means settled without a date, so
        // HasUnsetTermin is false, while null means still open. The comment is emptied too, so
        // neither "alt" nor the text just typed survives.
        QVERIFY(!a->LieferVon().isNull());
        QCOMPARE(a->LieferKommentar, QString());
        QVERIFY(!a->HasUnsetTermin());
    } else {
        // The empty options page answers null; the comment is the memo's.
        QVERIFY(a->LieferVon().isNull());
        QCOMPARE(a->LieferKommentar, QStringLiteral("Hintereingang"));
    }
    // And back: the kind is loaded without changing the main page.
    m->PaketBtnByIndex(0)->click();
    AppointmentsWorld::Idle();
    QCOMPARE(int(m->ActiveTerminType), kind);
}

void tst_PaketManager::shippingTypePerPackage()
{
    // Types 3 and 4 of the same parcel service, a package without type, one with a type no
    // service lists.
    auto doc = Doc(
            {{100001, kAus, 0, 3}, {100002, kAus, 1, 4}, {100003, kAus, 2}, {100004, kAus, 3, 99}});
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    // The position stores just the type; the parcel service is found from it. Type 3 leads to
    // service "Eigene Spedition" with "Spedition", and type 4 to the same service with "Lieferung
    // mit Montage", so between these two the type combo alone has to change.
    QCOMPARE(m->cmbPaketDienst->currentText(), QStringLiteral("Eigene Spedition"));
    QCOMPARE(m->cmbVersandTyp->currentText(), QStringLiteral("Spedition"));
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    QCOMPARE(m->cmbVersandTyp->currentText(), QStringLiteral("Lieferung mit Montage"));
    m->PaketBtnByIndex(0)->click();
    AppointmentsWorld::Idle();
    QCOMPARE(m->cmbVersandTyp->currentText(), QStringLiteral("Spedition"));

    // Without type the package stays without: not the type shown before.
    m->PaketBtnByIndex(2)->click();
    AppointmentsWorld::Idle();
    QVERIFY(m->GetVersandTyp().isNull());
    m->PaketBtnByIndex(0)->click();
    AppointmentsWorld::Idle();
    // Leaving the third package saved it. Had the combos' earlier value been taken, type 3 of the
    // first package would stand here.
    QVERIFY(At(*doc, 2)->VersandTyp().isNull());
    QCOMPARE(At(*doc, 0)->VersandTyp().toInt(), 3);

    // An unknown type leaves the combos as they were.
    m->PaketBtnByIndex(3)->click();
    AppointmentsWorld::Idle();
    QCOMPARE(m->cmbPaketDienst->currentText(), QStringLiteral("Eigene Spedition"));
    QCOMPARE(m->cmbVersandTyp->currentText(), QStringLiteral("Spedition"));

    // Hermes has no types: the type combo hides and the package reads null.
    m->cmbPaketDienst->setCurrentIndex(ComboIndexOfVal(m->cmbPaketDienst, 3));
    QVERIFY(m->cmbVersandTyp->isHidden());
    QVERIFY(m->GetVersandTyp().isNull());
}

void tst_PaketManager::otherPackagesContainerTime()
{
    // Day numbers carry the time as a fraction: day + 0.4 is 09:36 and day + 0.7 is 16:48 on the
    // same day, while day + 1.4 is 09:36 on the next.
    const double day = DayNumber::FromDate(QDate::currentDate().addDays(30));
    auto doc = Doc({{100001, kAus, 0, 3},
                    {100002, kAus, 1, 3},
                    {100003, kAus, 2, 3},
                    {100004, kAus, 3, 3},
                    {100005, kAus, 4, 3}});
    // Stores a planned appointment on one position as an earlier save would have left it. The
    // duration is given in minutes and converted, and a null slot means a container appointment
    // without a time slot.
    const auto container = [&](int index, double von, int minutes, const QVariant &slot,
                               TVerkaufVersandTyp kind) {
        TArtikelItem *a = At(*doc, index);
        a->TerminTyp = int(kind);
        a->SetLieferVon(von);
        a->SetDauer(THelperDate::DateTimeFromMinutes(minutes));
        a->SetTermincontainerZeitraumNr(slot);
    };
    const auto tc = TVerkaufVersandTyp::vvtTermincontainer;
    container(0, day + 0.4, 45, 5, tc); // the package shown: never counted
    container(1, day + 0.4, 90, 5, tc);
    container(2, day + 0.7, 60, QVariant(), tc);
    container(3, day + 1.4, 30, 5, tc);                                  // another day
    container(4, day + 0.4, 30, 5, TVerkaufVersandTyp::vvtTerminangabe); // another kind
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    QHash<int, float> sums;
    // The time in the argument does not matter: day + 0.1 finds appointments at 0.4 and 0.7 of
    // that day. Slot 5 gets the 90 minutes of the second package; counting the shown one too would
    // give 135, and counting the other kind 120. The appointment without a slot is summed under
    // key -1.
    m->FillOtherPaketsDauerSum(day + 0.1, sums);
    QCOMPARE(sums.size(), 2);
    QCOMPARE(qRound(sums.value(5)), 90);
    QCOMPARE(qRound(sums.value(-1)), 60);
}

void tst_PaketManager::containerChecks_data()
{
    // kategorie, container and nachVereinbarung are the page's answers for the second package at
    // saving, firstInPast the box for the first. An empty message means the save goes through.
    QTest::addColumn<QVariant>("kategorie");
    QTest::addColumn<QVariant>("container");
    QTest::addColumn<bool>("firstInPast");
    QTest::addColumn<bool>("nachVereinbarung");
    QTest::addColumn<QString>("message");
    QTest::newRow("no category") << QVariant() << QVariant(1) << false << false
                                 << "Termincontainer hat keine Kategorie!";
    QTest::newRow("no container") << QVariant(2) << QVariant() << false << false
                                  << "Termincontainer hat keinen Container!";
    // The first package was saved "nach Vereinbarung" (start 0); the box is read at saving.
    QTest::newRow("past start") << QVariant(2) << QVariant(1) << true << false
                                << "Liefertermine können nur für die Zukunft gesetzt werden.";
    QTest::newRow("past start, box ticked") << QVariant(2) << QVariant(1) << true << true << "";
}

void tst_PaketManager::containerChecks()
{
    QFETCH(QVariant, kategorie);
    QFETCH(QVariant, container);
    QFETCH(bool, firstInPast);
    QFETCH(bool, nachVereinbarung);
    QFETCH(QString, message);
    // Replaced before opening, because the frame gets its container page from this factory.
    PaketOptionPageFactories().containerOptions = [](QWidget *parent) {
        return std::make_unique<TContainerStandIn>(parent);
    };
    auto doc = Doc({{100001, kAus, 0, 3}, {100002, kAus, 1, 3}});
    for (int i : {0, 1}) {
        At(*doc, i)->TerminTyp = int(TVerkaufVersandTyp::vvtTermincontainer);
        At(*doc, i)->SetTermincontainerTerminkategorie(2);
    }
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    // cleanup sets the pointer to null after each row, so a page found here was made by the frame
    // just opened.
    TContainerStandIn *page = TContainerStandIn::Last();
    QVERIFY(page);
    // The first package is saved by the switch: with the box ticked it starts at 0.
    page->kategorie = 2;
    // Valid answers for the first package, so that a refusal later comes from the values under
    // test.
    page->container = 1;
    page->termin = DayNumber::FromDate(QDate::currentDate().addDays(2));
    page->nachVereinbarung = firstInPast;
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    // One page object serves both packages. Its answers for the second are set after the switch,
    // so that loading the package cannot overwrite them.
    m->tcMain->setCurrentWidget(m->tiContainerTyp);
    page->kategorie = kategorie;
    page->container = container;
    page->termin = DayNumber::FromDate(QDate::currentDate().addDays(3));
    // A slot is chosen on purpose: with the box ticked the save has to ignore it and store null.
    page->zeitraum = 2;
    // A duration with a fraction; read back from the position and rounded, 44.6 minutes is 45.
    page->dauer = 44.6;
    page->nachVereinbarung = nachVereinbarung;
    m->btnSpeichern->click();
    QCOMPARE(DialogText(), message);
    // Closes the refusal and ends this row, as nothing was saved that could be checked. Returning
    // a void call is allowed in a void function.
    if (!message.isEmpty())
        return Answer();
    const TArtikelItem *b = At(*doc, 1);
    QCOMPARE(b->TermincontainerNr().toInt(), 1);
    QCOMPARE(qRound(THelperDate::ToMinutes(VariantConvert::ToDouble(b->Dauer()))), 45);
    // Ticked: start 0 and no slot, the duration still written.
    QCOMPARE(VariantConvert::ToDouble(b->LieferVon()), 0.0);
    QVERIFY(b->TermincontainerZeitraumNr().isNull());
}

void tst_PaketManager::deliveryArticles()
{
    // Two positions of one article: the article goes to the server twice.
    auto doc = Doc({{100001, kAus, 0, 3}, {100001, kAus, 0, 3}, {100002, kAus, 1, 3}});
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    // The request is sent more than once while opening, so the last logged one is examined.
    const QStringList sent = LoggedParams(*fserver, QStringLiteral("Lieferungen"));
    QVERIFY(!sent.isEmpty());
    QVERIFY2(sent.last().contains(QStringLiteral("100001,100001")), qPrintable(sent.last()));
    // A reference to the frame's own list, whose rows change with the package shown. After a
    // switch the row is therefore looked up again by article number instead of through an old
    // pointer.
    QList<TCustomListItemFr *> &rows = m->FLieferungenFr->FArtFrameList;
    QVERIFY(rows.size() >= 2);
    QVERIFY(rows[0]->Info2Text().startsWith(QStringLiteral("VB ")));
    QVERIFY(rows[0]->GetFrameData(QStringLiteral("preisk")).isValid());

    rows[0]->SetValue(3);
    rows[0]->CheckClicked();
    AppointmentsWorld::Idle();
    // The package belongs to its strip button, so this reference stays good while other packages
    // are shown.
    TPaket &first = m->PaketBtnByIndex(0)->Data();
    QCOMPARE(first.LieferArtItems().size(), size_t(1));
    const int artnr = rows[0]->ID;
    // The delivery articles are kept by article number. The new one is marked as delivered, like
    // the goods of its package.
    QCOMPARE(first.LieferArtItems().at(artnr)->LieferArtTyp(), kAus);

    // Shown ticked with the package's quantity after a switch and back; the switch wrote the
    // package's settings into its delivery article too.
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    QCOMPARE(first.LieferArtItems().at(artnr)->VersandTyp().toInt(), 3);
    m->PaketBtnByIndex(0)->click();
    AppointmentsWorld::Idle();
    TCustomListItemFr *again = nullptr;
    for (TCustomListItemFr *r : m->FLieferungenFr->FArtFrameList)
        if (r->ID == artnr)
            again = r;
    QVERIFY(again);
    QVERIFY(again->Checked());
    QCOMPARE(again->Value(), 3.0);
    // Quantity 0 takes it out of the package.
    again->SetValue(0);
    // Called directly because CheckClicked would flip the tick. The row stays ticked, so the
    // removal comes from the quantity alone.
    again->OnCheckChanged(again);
    QCOMPARE(first.LieferArtItems().size(), size_t(0));
}

void tst_PaketManager::proposals()
{
    PaketOptionPageFactories().containerOptions = [](QWidget *parent) {
        return std::make_unique<TContainerStandIn>(parent);
    };
    // Nothing planned yet: the group of the first article (200001: type 1) is proposed once.
    auto doc = Doc({{200001, kAus, 0}, {100001, kAus, 0}});
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    // First use holds here because the positions have neither a shipping type nor an appointment,
    // and there is no pickup or take-away among them.
    QVERIFY(m->FirstUse());
    // Just one request, and it names the first article; 100001 is not asked for.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("WarenGruppeEinstellungen")),
             QStringList{QStringLiteral("[200001]")});
    QCOMPARE(m->cmbPaketDienst->currentText(), QStringLiteral("DHL"));
    QCOMPARE(m->cmbVersandTyp->currentText(), QStringLiteral("Paket DHL"));

    // A delivery article proposes its type, container and category.
    TCustomListItemFr *fee = nullptr;
    for (TCustomListItemFr *r : m->FLieferungenFr->FArtFrameList)
        if (r->ID == 100901)
            fee = r;
    QVERIFY(fee);
    fee->SetValue(1);
    fee->CheckClicked();
    QVERIFY(AppointmentsWorld::Idle());
    // The delivery article 100901 brings type 3, which replaces the "Paket DHL" proposed on
    // opening.
    QCOMPARE(m->cmbVersandTyp->currentText(), QStringLiteral("Spedition"));
    QCOMPARE(TContainerStandIn::Last()->container.toInt(), 1);
    QCOMPARE(TContainerStandIn::Last()->kategorie.toInt(), 2);
    // Still the one request from opening: ticking a delivery article does not ask for the article
    // group again.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("WarenGruppeEinstellungen")).size(), 1);
}

void tst_PaketManager::lateDeliveryArticlesOfAnotherPackageDropped()
{
    // 200001 is offered no delivery article, 100001 two.
    auto doc = Doc({{100001, kAus, 0, 3}, {200001, kAus, 1, 3}});
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    // The two rows also show that the empty list after the switch is a real change.
    QCOMPARE(m->FLieferungenFr->FArtFrameList.size(), 2);
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    QVERIFY(m->FLieferungenFr->FArtFrameList.isEmpty());
    // The first package's list comes late, after the second is shown again.
    fserver->AddFault(
            QJsonObject{{"method", "Lieferungen"}, {"match", "100001"}, {"delayMs", 1200}});
    // No Idle between the clicks: the delayed answer for the first package must still be under way
    // when the second is shown again.
    m->PaketBtnByIndex(0)->click();
    m->PaketBtnByIndex(1)->click();
    QVERIFY(AppointmentsWorld::Idle());
    // The opening asked twice for 100001 (package and container load), the switch back once.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("Lieferungen")).filter("100001").size(), 3);
    // The late answer carries two articles. If it were applied to whatever package is on screen,
    // they would appear here.
    QVERIFY(m->FLieferungenFr->FArtFrameList.isEmpty());
}

void tst_PaketManager::addresses()
{
    auto doc = Doc({{100001, kAus, 0, 3}, {100002, kAus, 1, 3}});
    // The position's own delivery customer goes before the customer 20001 the frame was opened
    // with.
    At(*doc, 2 - 1)->SetLieferKundNr(20002); // the second package goes to a customer without any
    TPaketManagerFr *m = Open(*doc);
    QVERIFY(m);
    TLieferAdresseFr *a = m->FLieferAdresse;
    QCOMPARE(a->cmbAddress->count(), 2);
    QVERIFY(a->cmbAddress->itemText(0).contains(
            QStringLiteral("Müller, 23570 Lübeck, Ferienweg 3")));
    // The button switches the differing address on and off; a second click further down turns it
    // off again.
    a->btnAbweichAddr->click();
    QVERIFY(!a->rctAddress->isHidden());
    a->cmbAddress->setCurrentIndex(1);
    QCOMPARE(a->lblOrt->text(), QStringLiteral("22041 Hamburg"));
    // The value behind the combo entry, an address number, and not the row index 1. That number is
    // what the position stores.
    const int chosen = ComboSelectedVal(a->cmbAddress);
    QCOMPARE(a->GetAddrNr().toInt(), chosen);

    // The customer without addresses: nothing of 20001 stays choosable.
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    QCOMPARE(At(*doc, 0)->LieferAddresse().toInt(), chosen);
    QCOMPARE(a->cmbAddress->count(), 0);
    QVERIFY(a->GetAddrNr().isNull());

    // Switched off, the package stores no address whatever the combo shows.
    m->PaketBtnByIndex(0)->click();
    AppointmentsWorld::Idle();
    // The combo was emptied for the other customer in between, so the choice has to be restored
    // from the saved address number.
    QCOMPARE(a->cmbAddress->currentIndex(), 1);
    a->btnAbweichAddr->click();
    m->PaketBtnByIndex(1)->click();
    AppointmentsWorld::Idle();
    QVERIFY(At(*doc, 0)->LieferAddresse().isNull());

    // The addresses of 20001 arriving after the second package is shown again stay out of it.
    fserver->AddFault(
            QJsonObject{{"method", "LieferAdresseList"}, {"match", "20001"}, {"delayMs", 1000}});
    m->PaketBtnByIndex(0)->click();
    m->PaketBtnByIndex(1)->click();
    QVERIFY(AppointmentsWorld::Idle());
    // Opening asked once for 20001 and each of the two returns to the first package once more,
    // which makes 3.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("LieferAdresseList")).filter("20001").size(), 3);
    QCOMPARE(a->cmbAddress->count(), 0);
}

void tst_PaketManager::cancelAndBackRestoreThePositions()
{
    // Both ways out have to undo the same changes, so the body runs once with the cancel button
    // and once with the back button.
    for (const bool viaBack : {false, true}) {
        auto doc = Doc({{100001, kAus, 0, 3}, {100002, kAus, 1, 4}});
        At(*doc, 0)->LieferKommentar = QStringLiteral("alt");
        // The sales staff is a list of its own inside the position, so restoring the plain fields
        // would not be enough to bring it back.
        At(*doc, 0)->VerkaufPersonal().Append(
                std::make_unique<TKeyValue>(QStringLiteral("2"), QStringLiteral("Tom")));
        TPaketManagerFr *m = Open(*doc);
        QVERIFY(m);
        m->tcMain->setCurrentWidget(m->tiSofort);
        m->PaketBtnByIndex(1)->click();
        AppointmentsWorld::Idle();
        // Makes sure the switch has already written into the document; otherwise there would be
        // nothing to restore.
        QCOMPARE(At(*doc, 0)->TerminTyp, int(TVerkaufVersandTyp::vvtSofort));
        if (viaBack) {
            bool handled = false, closeMe = false;
            m->BackButtonClicked(handled, closeMe);
        } else {
            m->btnAbbrechen->click();
        }
        const TArtikelItem *a = At(*doc, 0);
        // The state Doc left: it sets neither a kind nor a start, and the position then reads
        // "Kein Termin" with a null start.
        QCOMPARE(a->TerminTyp, int(TVerkaufVersandTyp::vvtKeinTermin));
        QVERIFY(a->LieferVon().isNull());
        QCOMPARE(a->LieferKommentar, QStringLiteral("alt"));
        QCOMPARE(a->fVerkaufPersonal->Count(), 1);
        QCOMPARE((*a->fVerkaufPersonal)[0]->Value, QStringLiteral("Tom"));
        QCOMPARE(faccepted, 0);
        // Runs in each round while doc is still alive, before the next round opens a new frame.
        fworld->Release();
    }
}

void tst_PaketManager::screenshots()
{
    // Without this variable the pages are still drawn and checked for an image, but no file is
    // written.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // QVERIFY returns from the lambda alone: a failed grab is recorded as a failure, yet the
        // function goes on with the next page. The name and size form the file name, for example
        // pakete_paket_400x720.png.
        const auto grab = [&](const QString &name) {
            QCoreApplication::processEvents();
            const QImage image = fworld->form->grab().toImage();
            QVERIFY(!image.isNull());
            if (!dir.isEmpty())
                QVERIFY(image.save(
                        QDir(dir).filePath(QStringLiteral("pakete_%1_%2.png").arg(name, tag))));
        };
        // Two deliveries in one package and a pickup in another, so the strip shows both sorts.
        auto doc = Doc({{100001, kAus, 0, 3}, {100002, kAus, 0, 3}, {100003, kAb, 1, 1}});
        TPaketManagerFr *m = Open(*doc);
        QVERIFY(m);
        grab(QStringLiteral("paket"));
        m->btnLiefer->click();
        AppointmentsWorld::Idle();
        grab(QStringLiteral("lieferungen"));
        m->tcLiefer->setCurrentIndex(1);
        m->FLieferAdresse->btnAbweichAddr->click();
        m->FLieferAdresse->cmbAddress->setCurrentIndex(0);
        grab(QStringLiteral("lieferadresse"));
        m->tcMain->setCurrentWidget(m->tiSofort);
        grab(QStringLiteral("versand"));
        // Cancelling closes the frame, so the next size starts with a new document.
        m->btnAbbrechen->click();
        fworld->Release();
    }
}

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it.
VELKORA_TEST_MAIN(tst_PaketManager)
#include "tst_PaketManager.moc"
