// The order card's editing and saving offscreen in the logged-in shell against the reference
// server: the field list the server receives on create and change, the checks before saving,
// a double tap, a refused change, the customer change, and the pick lists of device kind and
// status.
#include "WorkshopStandIns.h"
#include "WorkshopWorld.h"

#include "app/workshop/WerkstattDetailFr.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "gui/framework/DialogF.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// The field ids and values of a logged fields editor, "wfKundnr=20440", "wfGernr=null".
QStringList SentFields(const QJsonValue &param)
{
    // The logged parameter may be JSON text or an object, and both end up as the same object. Text
    // that does not parse gives an empty object, so the result is an empty list rather than an
    // error.
    QJsonObject editor = param.isString()
                                 ? QJsonDocument::fromJson(param.toString().toUtf8()).object()
                                 : param.toObject();
    // An editor may be wrapped in an outer object under the same key. One level is taken off here;
    // when "fields" already holds the array, the object stays as it is.
    if (editor.value(QStringLiteral("fields")).isObject())
        editor = editor.value(QStringLiteral("fields")).toObject();
    QStringList out;
    // Each entry has the form [id, [type, text, number]]. For example ["wfGernr", ["vtNull"]]
    // becomes wfGernr=null. Positions that are missing read as empty values, since QJsonArray::at
    // gives an undefined value beyond the end.
    for (const QJsonValue &pair : editor.value(QStringLiteral("fields")).toArray()) {
        const QJsonArray item = pair.toArray();
        const QJsonArray value = item.at(1).toArray();
        const QString typ = value.at(0).toString();
        QString text;
        // Strings keep their quotes so that an emptied text (wfGernr="") can be told from a null
        // (wfGernr=null), and the text "2" from the number 2. Any other type is read as a number
        // from the third position; 12 digits keep 20440 free of an exponent.
        if (typ == QLatin1String("vtNull"))
            text = QStringLiteral("null");
        else if (typ == QLatin1String("vtString"))
            text = QLatin1Char('"') + value.at(1).toString() + QLatin1Char('"');
        else
            text = QString::number(value.at(2).toDouble(), 'g', 12);
        out << item.at(0).toString() + QLatin1Char('=') + text;
    }
    return out;
}

// Keeps the order of the fields, so a comparison with a fixed list also checks the order in which
// they were sent.
QStringList Ids(const QStringList &fields)
{
    QStringList ids;
    for (const QString &f : fields)
        ids << f.section(QLatin1Char('='), 0, 0);
    return ids;
}

QString Field(const QStringList &fields, const QString &id)
{
    for (const QString &f : fields)
        if (f.section(QLatin1Char('='), 0, 0) == id)
            return f.section(QLatin1Char('='), 1);
    return QStringLiteral("<none>");
}

} // namespace

// Drives the real card by clicks, keys and list taps, then reads the request back from the
// server's log. One server serves the whole run, while the shell is built anew for each test and
// each data row. The helpers return null or false on failure, so the tests check them with QVERIFY
// before going on.
class tst_WerkstattEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. The server has to exist before init() hands it to a world.
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterWorkshopStandIns();
    }
    // Runs before each test and again for each data row. The rights are granted before a test
    // opens a screen, and the logs are cleared last, so the calls a test counts are not mixed with
    // those made while the world was built.
    void init()
    {
        fworld = std::make_unique<WorkshopWorld>(*fserver);
        fworld->shell->Grant(
                {QStringLiteral("TWerkstattSucheFr"), QStringLiteral("TWerkstattDetailFr"),
                 QStringLiteral("TKundenSucheFr"), QStringLiteral("TFilialePickerFr")});
        fserver->ClearLog();
        AreaLog().clear();
    }
    // Takes the world down while the server it was built on is still there.
    void cleanup() { fworld.reset(); }

    void newOrderSendsTheFieldList();
    void changeSendsTheFieldList_data();
    void changeSendsTheFieldList();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void doubleApplyCreatesOnce();
    void refusedChangeStaysInEditing();
    void customerChangeClearsTheContact();
    void plusOfTheSearchOpensANewOrder();

private:
    // Opens a stored order and waits until its loading has settled. The result is null if another
    // type of screen came back or the world did not become idle, so a caller never works on a
    // half-loaded card.
    TWerkstattDetailFr *Card(int repnr)
    {
        auto *card = qobject_cast<TWerkstattDetailFr *>(
                TServicesFr::Host().Open<IWerkstattDetailScreen>(
                        kWerkstattDetailScreen,
                        [repnr](IWerkstattDetailScreen &c) { c.Init(repnr); }));
        return card && fworld->Idle() ? card : nullptr;
    }
    // Init() without a number starts a new order. There is no wait for loading here, unlike in
    // Card().
    TWerkstattDetailFr *NewCard()
    {
        return qobject_cast<TWerkstattDetailFr *>(TServicesFr::Host().Open<IWerkstattDetailScreen>(
                kWerkstattDetailScreen, [](IWerkstattDetailScreen &c) { c.Init(); }));
    }
    // Picks an order type (by its number) and then a device kind (0: "Ohne", else the first).
    bool PickDevice(TWerkstattDetailFr *card, int atyp, bool ohne)
    {
        // The order types have to be there before the list can be searched, hence the wait after
        // the tap.
        card->RowTapped(card->Row(QStringLiteral("lbiGeraetart")));
        if (!fworld->Idle())
            return false;
        // The row is found by its "nr" value, because the position in the list need not equal the
        // order type's number.
        for (int i = 0; i < card->lvAuftragTypen->ItemCount(); ++i)
            if (card->lvAuftragTypen->ItemData(i, QStringLiteral("nr")).toInt() == atyp)
                card->PickListTapped(card->lvAuftragTypen, i);
        // Two entries are the least that make both choices possible: index 0 for "Ohne" and index
        // 1 for the first real kind.
        if (!fworld->Idle() || card->lvGeraete->ItemCount() < 2)
            return false;
        fworld->Grab(QStringLiteral("werkstatt-geraeteart"));
        card->PickListTapped(card->lvGeraete, ohne ? 0 : 1);
        // Picking the kind has to lead back to the main tab; ending on any other tab counts as a
        // failure.
        return card->tcMain->currentWidget() == card->tiMain;
    }
    // Writes a field through the card's own VTDataEdit, bypassing the input rows and pick lists.
    // An empty QVariant() clears the field to null, which is how the checks before saving get
    // their missing values.
    void Set(TWerkstattDetailFr *card, const char *field, const QVariant &value)
    {
        card->VTDataEdit([&] {
            MemField &f = card->vtData.FieldByName(QLatin1String(field));
            if (value.isNull())
                f.Clear();
            else
                f.SetAsVariant(value);
        });
    }
    // The dialog object can exist while hidden, so its text counts only while it is visible. An
    // empty result means that no message is showing.
    QString DialogText()
    {
        TDialogF *dialog = fworld->shell->form->GetDialog();
        return dialog && dialog->isVisible() ? dialog->Text() : QString();
    }
    // Hides the message without pressing one of its buttons, and does nothing when none is
    // showing.
    void CloseDialog()
    {
        TDialogF *dialog = fworld->shell->form->GetDialog();
        if (dialog && dialog->isVisible())
            dialog->hide();
    }

    // The order of these two members matters: they are destroyed in reverse, so the world goes
    // before the server it refers to.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkshopWorld> fworld;
};

// Follows a new order from its defaults through input and saving to the stored order that is shown
// afterwards. The field list is checked in the logged request, the result in the card's own data.
void tst_WerkstattEdit::newOrderSendsTheFieldList()
{
    TWerkstattDetailFr *card = NewCard();
    QVERIFY(card);
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Insert);
    // The defaults of a new order: the session's branch and its receiver.
    QCOMPARE(card->vtData.FieldByName(QStringLiteral("filiale")).AsInteger(),
             DAAL->GetCurrentFiliale());
    // A new order can be saved without a tap on Edit first, and its date row stays hidden.
    QVERIFY(card->btnApply->isVisible());
    QVERIFY(!card->RowVisible(QStringLiteral("lbiDatum")));
    // Order type 2 with "Ohne" is what the checks below expect as wfATyp=2 and wfGeraeteart=null.
    QVERIFY(PickDevice(card, 2, true));
    Set(card, "kundnr", 20440);
    // The name is typed with key events, so the way from the input row into the card's data is
    // tested too. The customer above is written straight into the data.
    QTest::keyClicks(card->RowEdit(QStringLiteral("lbiAuftraggeber")),
                     QStringLiteral("Hausmeister"));
    fworld->Grab(QStringLiteral("werkstatt-neu"));
    card->btnApply->click();
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("CreateWerkstatt"));
    QCOMPARE(calls.size(), 1);
    const QStringList fields = SentFields(calls.first().at(0));
    // All 21 ids are compared in order. There is no wfStatus among them, and wfVDatum is present,
    // while a change must not send it.
    QCOMPARE(Ids(fields), QStringList({"wfKundnr",         "wfFabrikat",       "wfFehlerinfo",
                                       "wfArtnr",          "wfArtikel",        "wfAnnehmernr",
                                       "wfTechnikernr",    "wfZubehoer",       "wfRepart",
                                       "wfATyp",           "wfFiliale",        "wfGernr",
                                       "wfGeraeteart",     "wfBemerkung",      "wfLagerortFiliale",
                                       "wfLagerortLager",  "wfVersandFiliale", "wfVDatum",
                                       "wfKundAnsprechNr", "wfProtokol",       "wfAuftragg"}));
    // Fields without a value are still sent, as null. For the device number this differs from the
    // empty string expected when a user deletes an existing one.
    QCOMPARE(Field(fields, QStringLiteral("wfGeraeteart")), QStringLiteral("null"));
    QCOMPARE(Field(fields, QStringLiteral("wfGernr")), QStringLiteral("null"));
    QCOMPARE(Field(fields, QStringLiteral("wfATyp")), QStringLiteral("2"));
    QCOMPARE(Field(fields, QStringLiteral("wfAuftragg")), QStringLiteral("\"Hausmeister\""));
    // The date travels as a day number. It is formatted with the same 12 digits as in SentFields,
    // so the two texts can be compared directly.
    QCOMPARE(Field(fields, QStringLiteral("wfVDatum")),
             QString::number(DayNumber::FromDate(QDate::currentDate()), 'g', 12));
    // The stored order is loaded: the card shows its number and is back to reading.
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Normal);
    // Only the beginning is compared, so any order number that starts with 4 passes.
    QVERIFY(card->HeaderText().startsWith(QStringLiteral("REP.-NR.: 4")));
    QCOMPARE(card->vtData.FieldByName(QStringLiteral("auftragg")).AsString(),
             QStringLiteral("Hausmeister"));
}

// The action is what happens between Edit and Apply; the other columns are what the request must
// then hold. The device numbers carry quotes because SentFields puts them around strings.
void tst_WerkstattEdit::changeSendsTheFieldList_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("gernr");
    QTest::newRow("nothing picked") << "" << 20 << "<none>"
                                    << "\"SN03484360\"";
    // A picked status adds one field to the usual 20, which makes 21.
    QTest::newRow("status picked") << "status" << 21 << "3"
                                   << "\"SN03484360\"";
    // Cancelling has to drop the picked status. If the mark survived into the second edit, the
    // count would be 21 again.
    QTest::newRow("status picked, cancelled, edited again") << "status-cancel" << 20 << "<none>"
                                                            << "\"SN03484360\"";
    // Deleting the text sends an empty string, not null, and the field still counts among the 20.
    QTest::newRow("device number emptied") << "gernr" << 20 << "<none>"
                                           << "\"\"";
}

void tst_WerkstattEdit::changeSendsTheFieldList()
{
    QFETCH(QString, action);
    QFETCH(int, count);
    QFETCH(QString, status);
    QFETCH(QString, gernr);
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    card->btnEdit->click();
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Editing);
    // The prefix covers both "status" and "status-cancel", which share the picking and part ways
    // only after it.
    if (action.startsWith(QLatin1String("status"))) {
        card->SearchButton(QStringLiteral("lbiStatus"))->click();
        // The status list has to be loaded before its third entry (index 2) can be tapped. That
        // entry is expected to be sent as status 3.
        QVERIFY(fworld->Idle());
        QCOMPARE(card->tcMain->currentWidget(), card->tiStatus);
        card->PickListTapped(card->lvStatus, 2);
        QCOMPARE(card->tcMain->currentWidget(), card->tiMain);
        QVERIFY(card->IsStatusChanged());
        if (action == QLatin1String("status-cancel")) {
            card->btnCancel->click();
            card->btnEdit->click();
        }
    } else if (action == QLatin1String("gernr")) {
        // The text is removed by keys, as a user would do it, so the row's own edit handling runs.
        QLineEdit *edit = card->RowEdit(QStringLiteral("lbiGerNr"));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    card->btnApply->click();
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("EditWerkstatt"));
    QCOMPARE(calls.size(), 1);
    // A change sends the order number first and the field list second, whereas a create has the
    // field list as its first argument.
    QCOMPARE(calls.first().at(0).toInt(), 440);
    const QStringList fields = SentFields(calls.first().at(1));
    QCOMPARE(fields.size(), count);
    QVERIFY(!Ids(fields).contains(QStringLiteral("wfVDatum")));
    // The status goes at the end of the list, so the last id shows whether it was sent: wfStatus
    // after a pick, wfAuftragg otherwise.
    QCOMPARE(Ids(fields).last(), status == QLatin1String("<none>") ? QStringLiteral("wfAuftragg")
                                                                   : QStringLiteral("wfStatus"));
    QCOMPARE(Field(fields, QStringLiteral("wfStatus")), status);
    QCOMPARE(Field(fields, QStringLiteral("wfGernr")), gernr);
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Normal);
}

// Each row states which values are filled in. The row "nothing" lacks all three and still expects
// the message about the device kind, so that check has to come first.
void tst_WerkstattEdit::checksBeforeSaving_data()
{
    QTest::addColumn<bool>("atyp");
    QTest::addColumn<bool>("filiale");
    QTest::addColumn<bool>("kundnr");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << false << false << false << "Gerätart ist leer.";
    QTest::newRow("no order type") << false << true << true << "Gerätart ist leer.";
    QTest::newRow("no branch") << true << false << true << "Filiale ist leer.";
    QTest::newRow("no customer") << true << true << false << "Kunde ist leer.";
}

void tst_WerkstattEdit::checksBeforeSaving()
{
    QFETCH(bool, atyp);
    QFETCH(bool, filiale);
    QFETCH(bool, kundnr);
    QFETCH(QString, message);
    TWerkstattDetailFr *card = NewCard();
    QVERIFY(card);
    // All three fields are written in each row, also to clear them. A new order already has the
    // session's branch, so without this the row "no branch" would not be missing one.
    Set(card, "atyp", atyp ? QVariant(1) : QVariant());
    Set(card, "filiale", filiale ? QVariant(1) : QVariant());
    Set(card, "kundnr", kundnr ? QVariant(20001) : QVariant());
    card->btnApply->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(DialogText(), message);
    CloseDialog();
    // A failed check must stop before the request. The card stays in Insert, so the user can fill
    // in what is missing.
    QVERIFY(fworld->Calls(QStringLiteral("CreateWerkstatt")).isEmpty());
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Insert);
}

void tst_WerkstattEdit::doubleApplyCreatesOnce()
{
    TWerkstattDetailFr *card = NewCard();
    QVERIFY(card);
    Set(card, "atyp", 1);
    Set(card, "kundnr", 20002);
    // The answer is held back for 600 ms, so the two further clicks fall into the running save.
    // IsSaving() confirms this before they are made.
    fserver->AddFault({{"method", "CreateWerkstatt"}, {"delayMs", 600}});
    card->btnApply->click();
    QVERIFY(card->IsSaving());
    card->btnApply->click();
    card->btnApply->click();
    // The count is taken only after the delayed answer is in, so that a second request would have
    // had time to reach the log.
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("CreateWerkstatt")).size(), 1);
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Normal);
}

void tst_WerkstattEdit::refusedChangeStaysInEditing()
{
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    card->btnEdit->click();
    // The stored remark may hold anything, so the check further down looks only at the end of the
    // text.
    QTest::keyClicks(card->RowEdit(QStringLiteral("lbiBemerkung")), QStringLiteral(" neu"));
    // The server answers the change with status 500, which stands for a refusal after the card's
    // own checks have passed.
    fserver->AddFault({{"method", "EditWerkstatt"}, {"status", 500}, {"body", "abgelehnt"}});
    card->btnApply->click();
    QVERIFY(fworld->Idle());
    // The change was not saved: the card stays in editing with what was typed.
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Editing);
    QVERIFY(card->vtData.FieldByName(QStringLiteral("bemerkung")).AsString().endsWith(" neu"));
    QVERIFY(card->btnApply->isVisible());
    // With the message closed and the fault removed, the same Apply has to succeed without a new
    // tap on Edit, which shows that the failed save left the card usable.
    CloseDialog();
    fserver->ClearFaults();
    card->btnApply->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Normal);
}

void tst_WerkstattEdit::customerChangeClearsTheContact()
{
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    card->btnEdit->click();
    // A contact is put in by hand, so that the null checks below prove clearing and not a field
    // that was empty from the start.
    Set(card, "kundansprechnr", 7);
    Set(card, "ansprechname", QStringLiteral("Alt"));
    // The contacts of the order's customer are loaded once.
    card->SearchButton(QStringLiteral("lbiAnsprech"))->click();
    QVERIFY(fworld->Idle());
    // No contact is picked, so the card has to be brought back to the main tab by hand.
    card->tcMain->setCurrentWidget(card->tiMain);
    card->SearchButton(QStringLiteral("lbiKundNr"))->click();
    auto *search = qobject_cast<TKundenPickStandIn *>(fworld->Current());
    QVERIFY(search);
    QVERIFY(search->onSelected);
    TKundeData kunde;
    kunde.nr = 20007;
    kunde.name = QStringLiteral("Neu");
    search->onSelected(kunde);
    QCOMPARE(card->vtData.FieldByName(QStringLiteral("kundnr")).AsInteger(), 20007);
    QVERIFY(card->vtData.FieldByName(QStringLiteral("kundansprechnr")).IsNull());
    QVERIFY(card->vtData.FieldByName(QStringLiteral("ansprechname")).IsNull());
    // The list already loaded must be emptied as well, or the former customer's contacts would be
    // offered for the new one.
    QCOMPARE(card->lvAnsprech->ItemCount(), 0);
    // Clearing the log removes the first loading of contacts. The single call counted below is
    // then the one for customer 20007.
    fserver->ClearLog();
    card->SearchButton(QStringLiteral("lbiAnsprech"))->click();
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("AnsprechpartnerList"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().at(0).toInt(), 20007);
}

void tst_WerkstattEdit::plusOfTheSearchOpensANewOrder()
{
    // The search is opened through the same host as the card, and its plus button is reached
    // through a separate interface, hence the cast below.
    TServicesFr *search = TServicesFr::Host().Open<ISearchScreen>(
            kWerkstattSucheScreen, [](ISearchScreen &s) { s.InitSearch(QString(), false); });
    QVERIFY(search);
    QVERIFY(fworld->Idle());
    dynamic_cast<IHasPlusButton *>(search)->PlusClicked();
    auto *card = fworld->CurrentAs<TWerkstattDetailFr>();
    QVERIFY(card);
    QCOMPARE(card->GetCurrentMode(), TCRUDFr::TCurrentMode::Insert);
    // An order that is not stored yet has no number to show.
    QVERIFY(!card->lblRepNr->isVisible());
}

VELKORA_TEST_MAIN(tst_WerkstattEdit)
#include "tst_WerkstattEdit.moc"
