// The order card's actions offscreen in the logged-in shell against the reference server, with
// the other areas' screens as recording stand-ins: the options panel, prints, e-mail, label,
// signature, deleting, documents, the appointments tab and the service platform.
#include "WorkshopStandIns.h"
#include "WorkshopWorld.h"

#include "app/workshop/ServicePlatormFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/TerminSettingsDM.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/Style.h"
#include "shared/CommonDSShared.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Whether text matches pattern, where "*" stands for any text (also with "/").
bool Like(const QString &text, const QString &pattern)
{
    // Escaping comes first so that dots and brackets in a log entry stand for themselves; only the
    // escaped star is then turned back into a wildcard. "TUploadFotosFr.Init(440,4)" therefore
    // matches that exact text and nothing else.
    QString rx = QRegularExpression::escape(pattern);
    rx.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    // Anchoring makes the pattern cover the whole text, so an unexpected prefix or further
    // argument fails the match, and an empty pattern matches only empty text. The dot option lets
    // "*" run across line breaks, as a dialog's text may have them.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::DotMatchesEverythingOption)
            .match(text)
            .hasMatch();
}

} // namespace

class tst_WerkstattActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterWorkshopStandIns();
        QVERIFY(fdocs.isValid());
        TVelkoraFr::SetDocumentsFolderForTesting(fdocs.path());
    }
    void init()
    {
        fworld = std::make_unique<WorkshopWorld>(*fserver);
        fworld->shell->Grant(
                {QStringLiteral("TWerkstattSucheFr"), QStringLiteral("TWerkstattDetailFr"),
                 QStringLiteral("TEmailSendungFr"), QStringLiteral("TSignatureFr"),
                 QStringLiteral("TCalendarFr"), QStringLiteral("TPDFViewerFr"),
                 QStringLiteral("TInvoiceFr"), QStringLiteral("TUploadFotosFr"),
                 QStringLiteral("TWerkstattImageListFr"), QStringLiteral("TAufgabenListFr"),
                 QStringLiteral("TKundenGeoFr"), QStringLiteral("TArbeitszeitFr"),
                 QStringLiteral("TServicePlatormFr")});
        // Both logs are emptied last, so the tests count only what they cause themselves and not
        // the calls made while the world was set up.
        fserver->ClearLog();
        AreaLog().clear();
    }
    void cleanup() { fworld.reset(); }

    void optionsPanelIsFilledOnce_data();
    void optionsPanelIsFilledOnce();
    void actions_data();
    void actions();
    void signatureSubTypeFollowsTheOrder_data();
    void signatureSubTypeFollowsTheOrder();
    void deleting_data();
    void deleting();
    void doubleDeleteSendsOnce();
    void documentsGoThroughTheHub();
    void appointmentsOfOneOrder();
    void newAppointment_data();
    void newAppointment();
    void swipeDeletesAnAppointment();
    void cardFitsAPhone_data();
    void cardFitsAPhone();
    void servicePlatformEntries_data();
    void servicePlatformEntries();
    void staleServicePlatformAnswerIsDropped();

private:
    // Opens the order's card the way other areas do, by its interface, with Init run in the
    // callback. The result is null when the host gives no such screen or the world does not become
    // idle, so callers check it before use.
    TWerkstattDetailFr *Card(int repnr)
    {
        auto *card = qobject_cast<TWerkstattDetailFr *>(
                TServicesFr::Host().Open<IWerkstattDetailScreen>(
                        kWerkstattDetailScreen,
                        [repnr](IWerkstattDetailScreen &c) { c.Init(repnr); }));
        return card && fworld->Idle() ? card : nullptr;
    }
    // Gives an empty text when no dialog is visible, so a comparison with an expected message
    // fails instead of reading through a null pointer.
    QString DialogText()
    {
        TDialogF *dialog = fworld->shell->form->GetDialog();
        return dialog && dialog->isVisible() ? dialog->Text() : QString();
    }
    QStringList Captions(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // The counterpart of Card() for the platform screen: only the make varies, the first argument
    // of Init stays 0. Null again means not opened or not idle.
    TServicePlatormFr *Platform(const QString &make)
    {
        auto *screen = qobject_cast<TServicePlatormFr *>(
                TServicesFr::Host().Open<IServicePlatformScreen>(
                        kServicePlatformScreen,
                        [make](IServicePlatformScreen &s) { s.Init(0, make); }));
        return screen && fworld->Idle() ? screen : nullptr;
    }

    // Members are destroyed in reverse order: the world goes before the server it was built on,
    // and the documents folder goes last. Keep the world below the server.
    QTemporaryDir fdocs;
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkshopWorld> fworld;
};

void tst_WerkstattActions::optionsPanelIsFilledOnce_data()
{
    QTest::addColumn<bool>("korvanis");
    QTest::addColumn<int>("entries");
    QTest::newRow("without the platform") << false << 8;
    // The platform adds exactly one entry, "Serviceplattform", to the document list: 8 + 1 = 9.
    // The organisation list is the same in both rows.
    QTest::newRow("with the platform") << true << 9;
}

void tst_WerkstattActions::optionsPanelIsFilledOnce()
{
    QFETCH(bool, korvanis);
    QFETCH(int, entries);
    // Set before the card opens, so the flag already holds whenever the card decides which entries
    // to offer.
    DAAL->GetCommonInfo()->isKorvanisDB = korvanis;
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    card->SwitchOptions();
    QVERIFY(card->OptionsOpen());
    QVERIFY(!card->rctButtons->isVisibleTo(card));
    QCOMPARE(card->lvOptionBeleg->count(), entries);
    QCOMPARE(Captions(card->lvOptionBeleg).contains(QStringLiteral("Serviceplattform")), korvanis);
    QCOMPARE(Captions(card->lvOptionOrganisation),
             QStringList({"Termine", "Route", "Aufgaben", "Terminkalender"}));
    fworld->Grab(QStringLiteral("werkstatt-optionen"));
    card->SwitchOptions();
    QVERIFY(!card->OptionsOpen());
    QVERIFY(card->rctButtons->isVisibleTo(card));
    // The third switch opens the panel a second time. Unchanged counts show that the lists are not
    // appended to again: 8 entries must not become 16.
    card->SwitchOptions();
    QCOMPARE(card->lvOptionBeleg->count(), entries);
    QCOMPARE(card->lvOptionOrganisation->count(), 4);
    DAAL->GetCommonInfo()->isKorvanisDB = false;
}

void tst_WerkstattActions::actions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Außendienst") << "Drucken:2" << QStringList{"TPDFViewerFr.Init(*/ID_440.pdf)"};
    QTest::newRow("Innendienst") << "Drucken:1" << QStringList{"TPDFViewerFr.Init(*/ID_440.pdf)"};
    QTest::newRow("Etikett") << "Drucken:-1" << QStringList{};
    QTest::newRow("Foto") << "Foto" << QStringList{"TUploadFotosFr.Init(440,4)"};
    QTest::newRow("Anlagen") << "Anlagen"
                             << QStringList{"TWerkstattImageListFr.SetImageSize(200)",
                                            "TWerkstattImageListFr.Init(440)",
                                            "TWerkstattImageListFr.InitImages()"};
    QTest::newRow("Aufgaben") << "Aufgaben" << QStringList{"TAufgabenListFr.Init(440,2)"};
    QTest::newRow("Terminkalender") << "Terminkalender" << QStringList{};
    QTest::newRow("Route") << "Route" << QStringList{"TKundenGeoFr.Init(*)"};
    QTest::newRow("E-Mail") << "E-Mail"
                            << QStringList{"TEmailSendungFr.Subject(Ihr Serviceauftrag 440)",
                                           "TEmailSendungFr.Attachment(*/ID_440.pdf)",
                                           "TEmailSendungFr.Init(20440,*)"};
}

void tst_WerkstattActions::actions()
{
    QFETCH(QString, option);
    QFETCH(QStringList, expected);
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    // The output journal belongs to the server shared by all tests, so the label is judged by the
    // growth of the journal and not by its absolute size.
    const int outputs = fserver->Outputs().size();
    // Printing takes two steps: the option only shows the menu, and the choice there prints and
    // hides it again. The number is the part after the colon, so "Drucken:-1" calls
    // PrintTapped(-1).
    if (option.startsWith(QLatin1String("Drucken:"))) {
        card->OptionTapped(QStringLiteral("Drucken"));
        QVERIFY(card->mvPrint->isVisible());
        fworld->Grab(QStringLiteral("werkstatt-drucken"));
        card->PrintTapped(option.section(QLatin1Char(':'), 1).toInt());
        QVERIFY(!card->mvPrint->isVisible());
    } else {
        card->OptionTapped(option);
    }
    QVERIFY(fworld->Idle());
    // The size is compared first because the loop below indexes the log by the expected list; a
    // shorter log would otherwise be read past its end.
    QCOMPARE(AreaLog().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(Like(AreaLog().at(i), expected.at(i)), qPrintable(AreaLog().at(i)));
    if (option == QLatin1String("Drucken:-1")) {
        // The label goes to the server's printer, here its output journal.
        const QJsonArray journal = fserver->Outputs();
        QCOMPARE(journal.size(), outputs + 1);
        QCOMPARE(journal.last().toObject().value(QStringLiteral("art")).toString(),
                 QStringLiteral("etikett"));
        // A label must not also request the order's PDF.
        QVERIFY(fworld->Calls(QStringLiteral("PrintRepNr")).isEmpty());
    } else if (option.startsWith(QLatin1String("Drucken:"))) {
        const QList<QJsonArray> prints = fworld->Calls(QStringLiteral("PrintRepNr"));
        QCOMPARE(prints.size(), 1);
        // The third argument of PrintRepNr carries the menu's choice unchanged: 2 for "Drucken:2",
        // 1 for "Drucken:1".
        QCOMPARE(prints.first().at(2).toInt(), option.section(QLatin1Char(':'), 1).toInt());
    }
    if (option == QLatin1String("E-Mail")) {
        // The recipient's address goes last, after the first name.
        const QString init = AreaLog().last();
        // The row's pattern leaves everything after the customer number open, so the end is
        // checked here against the card's own record: first name, comma, address, closing bracket.
        const QString vorname = card->vtData.FieldByName(QStringLiteral("vorname")).AsString();
        const QString email = card->vtData.FieldByName(QStringLiteral("email")).AsString();
        QVERIFY2(init.endsWith(vorname + QLatin1Char(',') + email + QLatin1Char(')')),
                 qPrintable(init));
        QVERIFY(QFileInfo::exists(fdocs.path() + QStringLiteral("/ID_440.pdf"))
                || QFileInfo::exists(TVelkoraFr::GetSharedFilePath(QStringLiteral("ID_440.pdf"))));
        const QList<QJsonArray> prints = fworld->Calls(QStringLiteral("PrintRepNr"));
        QCOMPARE(prints.size(), 1);
        // The mail's attachment is printed without the menu and asks for 2, the same number as the
        // "Außendienst" choice.
        QCOMPARE(prints.first().at(2).toInt(), 2);
    }
}

void tst_WerkstattActions::signatureSubTypeFollowsTheOrder_data()
{
    QTest::addColumn<bool>("fieldService");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("subtype");
    // Both signed rows share one picture, so the order's kind is all that can change the sub-type
    // between them. A sub-type of 0 in the last row stands for "no call expected".
    const QByteArray png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAA"
                                                  "C0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=");
    QTest::newRow("in-house order") << false << png << 1;
    QTest::newRow("field-service order") << true << png << 2;
    QTest::newRow("empty pad sends nothing") << false << QByteArray() << 0;
}

void tst_WerkstattActions::signatureSubTypeFollowsTheOrder()
{
    QFETCH(bool, fieldService);
    QFETCH(QByteArray, image);
    QFETCH(int, subtype);
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    // The flag is set in the card's loaded record before the pad opens, so one order serves both
    // kinds and the sub-type must come from that record.
    card->VTDataEdit(
            [&] { card->vtData.FieldByName(QStringLiteral("ad_id")).SetAsBoolean(fieldService); });
    card->vtData.Post();
    card->OptionTapped(QStringLiteral("Signatur"));
    auto *pad = fworld->CurrentAs<TSignatureFr>();
    QVERIFY(pad);
    QVERIFY(pad->OnGetSignatureStream);
    // The pad's handler is called directly with the bytes, without drawing on it. An empty array
    // plays the part of a pad left blank.
    pad->OnGetSignatureStream(image);
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("SavePDFWithSignature"));
    QCOMPARE(calls.size(), subtype ? 1 : 0);
    if (subtype) {
        // In SavePDFWithSignature the first argument is the order and the third the sub-type, 1
        // for in-house and 2 for field service.
        QCOMPARE(calls.first().at(0).toInt(), 440);
        QCOMPARE(calls.first().at(2).toInt(), subtype);
    }
}

void tst_WerkstattActions::deleting_data()
{
    QTest::addColumn<int>("repnr");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("message");
    // The server refuses to delete order 3, so it is still there for the double-tap test that
    // follows. Order 443 is gone afterwards and cannot be used by a later test.
    QTest::newRow("order with documents") << 3 << false << "*Belege oder Dokumente*";
    QTest::newRow("order without documents") << 443 << true << "";
}

void tst_WerkstattActions::deleting()
{
    QFETCH(int, repnr);
    QFETCH(bool, closes);
    QFETCH(QString, message);
    TWerkstattDetailFr *card = Card(repnr);
    QVERIFY(card);
    card->OptionTapped(QStringLiteral("Löschen"));
    QVERIFY(fworld->Idle());
    fworld->Release();
    // Only the pointer is compared: once the card has closed it must not be called any more.
    QCOMPARE(fworld->Current() != card, closes);
    if (!closes)
        QVERIFY2(Like(DialogText(), message), qPrintable(DialogText()));
}

void tst_WerkstattActions::doubleDeleteSendsOnce()
{
    TWerkstattDetailFr *card = Card(3);
    QVERIFY(card);
    // The answer is held back for half a second, so the second tap falls while the first deletion
    // is still under way.
    fserver->AddFault({{"method", "DeleteWerkstatt"}, {"delayMs", 500}});
    card->OptionTapped(QStringLiteral("Löschen"));
    card->OptionTapped(QStringLiteral("Löschen"));
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("DeleteWerkstatt")).size(), 1);
}

void tst_WerkstattActions::documentsGoThroughTheHub()
{
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    card->OptionTapped(QStringLiteral("Fakturieren"));
    QCOMPARE(card->tcMain->currentWidget(), card->tiBeleg);
    QVERIFY(card->mvBelegart->isVisible());
    auto *picker = card->mvBelegart->findChild<TBelegartSelStandIn *>();
    QVERIFY(picker);
    QVERIFY(picker->onSelected);
    fworld->Grab(QStringLiteral("werkstatt-belegart"));
    picker->onSelected(TVerkaufTyp::vtRechnung, QStringLiteral("Rechnung"));
    QVERIFY(!card->mvBelegart->isVisible());
    auto *hub = fworld->CurrentAs<TBelegHubStandIn>();
    QVERIFY(hub);
    // The hub gets customer, order, document type, its caption and where the call came from. The
    // customer of order 440 is 20440.
    QCOMPARE(AreaLog().last(), QStringLiteral("TInvoiceFr.InitKunde(20440,440,%1,Rechnung,%2)")
                                       .arg(int(TVerkaufTyp::vtRechnung))
                                       .arg(int(TInitFromTyp::iftReparatur)));
    // Cleared so that the single WerkstattInfo counted below is the reload after the document was
    // created, not the card's first load.
    fserver->ClearLog();
    hub->onCreated(12345);
    QVERIFY(fworld->Idle());
    // The card reloads with its documents.
    QCOMPARE(fworld->Calls(QStringLiteral("WerkstattInfo")).size(), 1);
    QCOMPARE(card->tcMain->currentWidget(), card->tiMain);

    // A new order has no number yet: choosing a type only hides the popover.
    card->Init();
    AreaLog().clear();
    card->ShowBelegartPopover();
    // The picker found at the start is used again, so the popover has to keep the same object when
    // the card is set up anew.
    picker->onSelected(TVerkaufTyp::vtRechnung, QStringLiteral("Rechnung"));
    QVERIFY(!card->mvBelegart->isVisible());
    QVERIFY(AreaLog().isEmpty());
}

void tst_WerkstattActions::appointmentsOfOneOrder()
{
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    card->OptionTapped(QStringLiteral("Termine"));
    QVERIFY(fworld->Idle());
    QCOMPARE(card->tcMain->currentWidget(), card->tiTermin);
    TMListView *list = card->lvTermin;
    QCOMPARE(list->ItemCount(), 1);
    // The names are joined by ", " in one detail text. Three parts must match the three staff
    // numbers kept for appointment 904401.
    const QStringList names = list->ItemData(0, QStringLiteral("Detail4")).toString().split(", ");
    QCOMPARE(names.size(), 3);
    QCOMPARE(card->PersonalList().value(904401), QList<int>({31, 32, 33}));
    QCOMPARE(list->ItemData(0, QStringLiteral("Detail8")).toString(),
             QStringLiteral("Gerät prüfen Ersatzteil mitbringen"));
    fworld->Grab(QStringLiteral("werkstatt-termine"));
    // The left two thirds are for reading; the right third opens the calendar.
    card->TerminTapped(0, list->viewport()->width() / 2);
    QVERIFY(AreaLog().isEmpty());
    card->TerminTapped(0, list->viewport()->width() - 5);
    QCOMPARE(AreaLog().size(), 1);
    // The date is a day number that may carry the time as its fraction; the calendar gets whole
    // days, so 46358.5 would become 46358.
    const int day = int(list->ItemData(0, QStringLiteral("datum")).toDouble());
    QCOMPARE(AreaLog().first(), QStringLiteral("TCalendarFr.Init(%1,[31,32,33])").arg(day));

    // Two plain lines show on one line.
    fworld->Release();
    TWerkstattDetailFr *other = Card(439);
    QVERIFY(other);
    other->LoadTermin();
    QVERIFY(fworld->Idle());
    // This needs the appointment that swipeDeletesAnAppointment() removes from the same order, so
    // that test has to stay behind this one.
    QCOMPARE(other->lvTermin->ItemCount(), 1);
    QCOMPARE(other->lvTermin->ItemData(0, QStringLiteral("Detail8")).toString(),
             QStringLiteral("Klingel defekt Bitte anrufen"));
}

void tst_WerkstattActions::newAppointment_data()
{
    QTest::addColumn<int>("repnr");
    QTest::addColumn<QString>("init");
    QTest::addColumn<bool>("hasPlace");
    // With a technician the calendar opens on today's day number for that one person; without one
    // it is opened with no arguments at all.
    const int today = int(DayNumber::FromDate(QDate::currentDate()));
    // Orders 439 (Lüneburg) and 429 (Hannover) have no place in their customer's town, order
    // 449 (Hamburg) has.
    QTest::newRow("without technician, no place") << 439 << "TCalendarFr.Init()" << false;
    QTest::newRow("with technician 12, no place")
            << 429 << QStringLiteral("TCalendarFr.Init(%1,[12])").arg(today) << false;
    QTest::newRow("with technician 24 and a place")
            << 449 << QStringLiteral("TCalendarFr.Init(%1,[24])").arg(today) << true;
}

void tst_WerkstattActions::newAppointment()
{
    QFETCH(int, repnr);
    QFETCH(QString, init);
    QFETCH(bool, hasPlace);
    // The card is never handed this object, yet the test reads from it what NewTermin() stored:
    // the check rests on the settings being shared between instances.
    TTerminSettingsDM presets;
    // A place left from an earlier order must not reach this order's appointment.
    presets.FOrt.nr = 99999;
    presets.FOrt.name = QStringLiteral("Ort eines anderen Auftrags");
    TWerkstattDetailFr *card = Card(repnr);
    QVERIFY(card);
    card->NewTermin();
    QVERIFY(fworld->Idle());
    QCOMPARE(AreaLog(), QStringList{init});
    QCOMPARE(presets.FRepNr, repnr);
    // The sample's orders used here belong to customer 20000 plus the order number, so 439 gives
    // 20439.
    QCOMPARE(presets.FKunde.nr, 20000 + repnr);
    if (hasPlace) {
        QVERIFY(presets.FOrt.nr > 0 && presets.FOrt.nr != 99999);
        QVERIFY(presets.FOrt.name.contains(presets.FKunde.ort));
    } else {
        QCOMPARE(presets.FOrt.nr, 0);
        QVERIFY(presets.FOrt.name.isEmpty());
    }
    // The calendar's back closes it and reloads the list.
    auto *calendar = fworld->CurrentAs<TCalendarStandIn>();
    QVERIFY(calendar && calendar->onBack);
    // Cleared so that the one "Termin" call counted at the end can only come from the calendar's
    // back handler.
    fserver->ClearLog();
    calendar->onBack(calendar);
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("Termin")).size(), 1);
}

void tst_WerkstattActions::swipeDeletesAnAppointment()
{
    TWerkstattDetailFr *card = Card(439);
    QVERIFY(card);
    card->LoadTermin();
    QVERIFY(fworld->Idle());
    QCOMPARE(card->lvTermin->ItemCount(), 1);
    card->DeleteTermin(0);
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("DeleteTermin"));
    QCOMPARE(calls.size(), 1);
    // The server is asked by appointment number, not by row: row 0 of order 439 is appointment
    // 904411.
    QCOMPARE(calls.first().at(0).toInt(), 904411);
    QCOMPARE(card->lvTermin->ItemCount(), 0);
}

void tst_WerkstattActions::cardFitsAPhone_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("main tab") << QString();
    QTest::newRow("appointment tab") << "Termine";
    QTest::newRow("document tab with its popover") << "Fakturieren";
    QTest::newRow("print menu") << "Drucken";
}

// A window narrowed from a tablet's width to a phone's keeps the phone's 400 pixels: nothing on
// the card holds on to the width the tablet gave it. The bar's buttons stay finger-sized in at
// most two rows with their captions inside, and the print menu lies inside the card above them.
void tst_WerkstattActions::cardFitsAPhone()
{
    QFETCH(QString, option);
    TWerkstattDetailFr *card = Card(440);
    QVERIFY(card);
    if (!option.isEmpty())
        card->OptionTapped(option);
    QVERIFY(fworld->Idle());
    auto *form = fworld->shell->form;
    // The events are processed after each size so that the wide layout really takes effect before
    // the window shrinks.
    form->resize(1024, 768);
    QApplication::processEvents();
    form->resize(400, 720);
    QApplication::processEvents();
    // Checked first, because a child with too large a minimum width would stop the window itself
    // from reaching 400.
    QCOMPARE(form->width(), 400);
    QVERIFY2(card->width() <= 400, qPrintable(QString::number(card->width())));
    const int touch = Style::Metrics().touchTarget;
    if (card->rctButtons->isVisible()) {
        // Buttons of one row share their y, so the number of different values is the number of
        // rows.
        QSet<int> rows;
        for (QPushButton *b : card->rctButtons->findChildren<QPushButton *>()) {
            QVERIFY2(b->width() >= touch && b->height() >= touch, qPrintable(b->objectName()));
            // Leaves 8 pixels beside the caption: a button 100 wide may hold at most 92 of text.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width() - 8,
                     qPrintable(b->text()));
            // A shortened caption ends in an ellipsis, which is cut off before comparing; "Abc…"
            // needs an accessible name beginning with "Abc".
            QVERIFY(b->accessibleName().startsWith(
                    b->text().chopped(b->text().endsWith(QChar(0x2026)) ? 1 : 0)));
            rows.insert(b->y());
        }
        QVERIFY2(rows.size() <= 2, qPrintable(QString::number(rows.size())));
    }
    for (QWidget *popover : {card->mvPrint, card->mvBelegart}) {
        if (!popover->isVisible())
            continue;
        QVERIFY2(card->rect().contains(popover->geometry()), qPrintable(popover->objectName()));
        if (popover == card->mvPrint) {
            // The bar's position is mapped into the card's coordinates, the ones the popover's
            // geometry is taken in. QRect's bottom() is the last row inside, so a menu ending at
            // 599 just clears a bar starting at 600.
            const int barTop = card->rctButtons->mapTo(card, QPoint(0, 0)).y();
            QVERIFY2(
                    popover->geometry().bottom() < barTop,
                    qPrintable(
                            QStringLiteral("%1 %2").arg(popover->geometry().bottom()).arg(barTop)));
        }
    }
}

void tst_WerkstattActions::servicePlatformEntries_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("collapse");
    // With a single entry there is nothing to fold, so the collapse button stays hidden.
    QTest::newRow("one entry") << "Einzeln" << 1 << false;
    QTest::newRow("two entries") << "Bosch" << 2 << true;
    QTest::newRow("thirty entries") << "Vielfalt" << 30 << true;
}

void tst_WerkstattActions::servicePlatformEntries()
{
    QFETCH(QString, make);
    QFETCH(int, rows);
    QFETCH(bool, collapse);
    TServicePlatormFr *screen = Platform(make);
    QVERIFY(screen);
    QCOMPARE(screen->Grid()->rowCount(), rows);
    QCOMPARE(screen->Collapse()->isVisibleTo(screen), collapse);
    QCOMPARE(screen->Glyph(), TServicePlatormFr::kGlyphAll);
    QVERIFY(screen->DataPanel()->height() <= fworld->shell->form->RealHeight() / 2);
    // Nothing shows before a tap; a tap leaves only the first entry.
    QVERIFY(screen->ShownLink().isEmpty());
    // The last entry is tapped, index 29 of thirty, so that folding to one row is not tested
    // merely with the row already on top.
    screen->EntryTapped(rows - 1);
    QCOMPARE(screen->Grid()->rowCount(), 1);
    QCOMPARE(screen->Glyph(), TServicePlatormFr::kGlyphFirst);
    QVERIFY(screen->ShownLink().contains(QStringLiteral("/WebSelector.aspx?token=")));
    fworld->Grab(QStringLiteral("serviceplattform-") + make);
    // The same button that stands for the folded state brings every row back.
    screen->CollapseClicked();
    QCOMPARE(screen->Grid()->rowCount(), rows);
}

void tst_WerkstattActions::staleServicePlatformAnswerIsDropped()
{
    // Only the first make's answer is slowed, so the second request is answered before it and the
    // late thirty rows arrive on a screen that has moved on.
    fserver->AddFault({{"method", "ServicePlatform"}, {"match", "Vielfalt"}, {"delayMs", 800}});
    auto *screen
            = qobject_cast<TServicePlatormFr *>(TServicesFr::Host().Open<IServicePlatformScreen>(
                    kServicePlatformScreen, [](IServicePlatformScreen &s) {
                        s.Init(0, QStringLiteral("Vielfalt"));
                        s.Init(0, QStringLiteral("Einzeln"));
                    }));
    QVERIFY(screen);
    QVERIFY(fworld->Idle());
    QCOMPARE(screen->Grid()->rowCount(), 1);
    // The table behind the grid is checked as well: the late answer must neither be shown nor
    // replace the stored records.
    QCOMPARE(screen->VirtualTable1.RecordCount(), 1);
}

VELKORA_TEST_MAIN(tst_WerkstattActions)
#include "tst_WerkstattActions.moc"
