// The intake wizard's rules without widgets: where "Weiter" and "Zurück" lead, which buttons show,
// the texts it composes, the device-kind suggestion and the fields a new order is created with.
#include "app/workshop/AnnahmeRules.h"
#include "platform/MemTable.h"
#include "shared/WerkstattDSShared.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace AnnahmeRules;

namespace {

// A record with the fields the field list reads; every one null until set.
void Record(MemTable &t)
{
    // Fields that tests leave unset stay null, which lets the same record serve the full and the
    // nearly empty case. A field missing from these lists would have to be added here before a
    // test can set it by name.
    for (const char *f :
         {"kundnr", "artnr", "annehmernr", "technikernr", "atyp", "filiale", "gerartnr", "lager",
          "kundansprechnr", "status", "rechnr", "rechpos", "prior", "leihgernr"})
        t.AddField(QLatin1String(f), FieldType::Integer);
    for (const char *f :
         {"fabrikat", "fehlerinfo", "artikel", "zubehoer", "repart", "gernr", "bemerkung",
          "protokol", "zustand", "auftragg", "extbelegnr", "contactnr"})
        t.AddField(QLatin1String(f), FieldType::String, 80);
    t.AddField(QStringLiteral("kostengrenze"), FieldType::Float);
    t.AddField(QStringLiteral("isaussen"), FieldType::Boolean);
    t.Open();
    // Append and Post store one row without assigning anything, and Edit then puts that row back
    // into edit mode. The callers can therefore set fields straight after this helper, with no
    // Edit of their own.
    t.Append();
    t.Post();
    t.Edit();
}

// Turns the entries into their enum numbers, such as "2,4,5", so that one comparison covers which
// entries exist, how many there are and in what order. Renumbering TWerkstattField changes the
// expected strings in the tests below.
QString Ids(const std::vector<WerkstattFieldList::TEntry> &entries)
{
    QStringList ids;
    for (const auto &e : entries)
        ids << QString::number(int(e.field));
    return ids.join(QLatin1Char(','));
}

// Returns the value of the first entry for the field. A missing entry gives a marker text instead
// of a null value, so a test can tell an entry that goes out as null from one that is not there at
// all.
QVariant ValueOf(const std::vector<WerkstattFieldList::TEntry> &entries, TWerkstattField field)
{
    for (const auto &e : entries)
        if (e.field == field)
            return e.value;
    return QStringLiteral("<fehlt>");
}

} // namespace

class tst_AnnahmeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weiter_data();
    void weiter();
    void zurueck_data();
    void zurueck();
    void buttons_data();
    void buttons();
    void deliveryAddressLineSkipsEmptyParts_data();
    void deliveryAddressLineSkipsEmptyParts();
    void suggestionTakesTheFirstMatchingRow();
    void insuranceAndAppointmentTexts();
    void everyOptionalFieldSetGivesThirtyOneEntriesInOrder();
    void unsetFieldsStayOutOrGoAsNull();
};

// Each row is one press of "Weiter". A refused step has next equal to step and a message; an
// accepted one has a different next and an empty message. Columns that a step does not look at
// carry arbitrary values.
void tst_AnnahmeRules::weiter_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("kundnr");
    QTest::addColumn<bool>("aussen");
    QTest::addColumn<bool>("artikelEmpty");
    QTest::addColumn<int>("atyp");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("message");
    QTest::newRow("no customer") << int(kKunde) << 0 << false << true << 0 << int(kKunde)
                                 << "Bitte Kunden wählen.";
    QTest::newRow("customer") << int(kKunde) << 20001 << false << true << 0 << int(kChooseGeraet)
                              << "";
    // The order type is set to 3 here, so the empty article is the only thing that can hold the
    // step back. The row after this one turns it round: article given, order type 0.
    QTest::newRow("device without article")
            << int(kGeraet) << 1 << false << true << 3 << int(kGeraet)
            << "Bitte geben Sie eine Artikelbezeichnung an.";
    QTest::newRow("device without order type")
            << int(kGeraet) << 1 << false << false << 0 << int(kGeraet)
            << "Bitte geben Sie eine Reparaturart an.";
    QTest::newRow("device complete")
            << int(kGeraet) << 1 << false << false << 3 << int(kErrorInfo) << "";
    // The article is empty and the order type is 0, yet the step goes on: those two checks belong
    // to kGeraet and are not repeated in later steps.
    QTest::newRow("fault") << int(kErrorInfo) << 1 << false << true << 0 << int(kInfo) << "";
    // This row and the next differ only in aussen. In-house orders go from kInfo straight to
    // kFinish, while field service orders pass through kNeedTermin first.
    QTest::newRow("info in-house") << int(kInfo) << 1 << false << true << 0 << int(kFinish) << "";
    QTest::newRow("info field service")
            << int(kInfo) << 1 << true << true << 0 << int(kNeedTermin) << "";
    // Going forward, kTermin leads to kFinish and does not pass through kLieferAdresse, although
    // going back from kFinish after an appointment does lead there, as zurueck_data expects.
    QTest::newRow("appointment") << int(kTermin) << 1 << true << true << 0 << int(kFinish) << "";
    QTest::newRow("delivery address")
            << int(kLieferAdresse) << 1 << true << true << 0 << int(kFinish) << "";
}

void tst_AnnahmeRules::weiter()
{
    QFETCH(int, step);
    QFETCH(int, kundnr);
    QFETCH(bool, aussen);
    QFETCH(bool, artikelEmpty);
    QFETCH(int, atyp);
    QFETCH(int, next);
    QFETCH(QString, message);
    // NextStep writes its message through this reference. It starts empty, so the comparison with
    // "" in the accepted rows also shows that no message was left behind.
    QString said;
    // The braces fill the state in the order customer number, aussen, artikelEmpty, atyp. Two of
    // these are neighbouring bools, so swapping them would still compile.
    QCOMPARE(NextStep(step, {kundnr, aussen, artikelEmpty, atyp}, said), next);
    QCOMPARE(said, message);
}

// Only kFinish has more than one way back, so it gets three rows: in-house to kInfo, outside
// without an appointment to kNeedTermin, and outside with one to kLieferAdresse.
void tst_AnnahmeRules::zurueck_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("needTermin");
    QTest::addColumn<bool>("aussen");
    QTest::addColumn<int>("previous");
    // The first step has nothing before it and returns itself, so pressing back there never yields
    // a step outside the wizard.
    QTest::newRow("first step stays") << int(kKunde) << false << false << int(kKunde);
    QTest::newRow("finish in-house") << int(kFinish) << false << false << int(kInfo);
    QTest::newRow("finish without appointment")
            << int(kFinish) << false << true << int(kNeedTermin);
    QTest::newRow("finish after appointment")
            << int(kFinish) << true << true << int(kLieferAdresse);
    QTest::newRow("delivery address") << int(kLieferAdresse) << true << true << int(kTermin);
    // The way back from the device goes to the choice of device, which is also the step that
    // follows the customer in weiter_data.
    QTest::newRow("device") << int(kGeraet) << false << false << int(kChooseGeraet);
}

void tst_AnnahmeRules::zurueck()
{
    QFETCH(int, step);
    QFETCH(bool, needTermin);
    QFETCH(bool, aussen);
    QFETCH(int, previous);
    QCOMPARE(PreviousStep(step, needTermin, aussen), previous);
}

// The expected text joins the visible buttons in the order in which buttons() asks for them:
// Weiter, Kartei, Speichern, Serviceplattform. A new row has to keep that order, whatever the
// layout on screen.
void tst_AnnahmeRules::buttons_data()
{
    QTest::addColumn<bool>("onMain");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("korvanis");
    QTest::addColumn<QString>("shown");
    // The korvanis flag is true here and in the kFinish row, but Serviceplattform is not expected
    // in either: the flag counts only on the device step.
    QTest::newRow("customer") << true << int(kKunde) << true << "Weiter";
    QTest::newRow("device choice") << true << int(kChooseGeraet) << true << "";
    QTest::newRow("device") << true << int(kGeraet) << false << "Weiter,Kartei";
    QTest::newRow("device with platform")
            << true << int(kGeraet) << true << "Weiter,Kartei,Serviceplattform";
    // Same step and flag as the row before, only onMain is false, and all three buttons disappear.
    // What lies over the main page hides them whatever the step is.
    QTest::newRow("picker over device") << false << int(kGeraet) << true << "";
    QTest::newRow("need appointment") << true << int(kNeedTermin) << false << "";
    QTest::newRow("appointment") << true << int(kTermin) << false << "Weiter";
    QTest::newRow("finish") << true << int(kFinish) << true << "Speichern";
}

void tst_AnnahmeRules::buttons()
{
    QFETCH(bool, onMain);
    QFETCH(int, step);
    QFETCH(bool, korvanis);
    QFETCH(QString, shown);
    const TButtons b = Buttons(onMain, step, korvanis);
    // Collecting names instead of comparing four bools makes a failing row print which buttons
    // were shown and which were expected.
    QStringList names;
    if (b.weiter)
        names << QStringLiteral("Weiter");
    if (b.kartei)
        names << QStringLiteral("Kartei");
    if (b.speichern)
        names << QStringLiteral("Speichern");
    if (b.serviceplattform)
        names << QStringLiteral("Serviceplattform");
    QCOMPARE(names.join(QLatin1Char(',')), shown);
}

void tst_AnnahmeRules::deliveryAddressLineSkipsEmptyParts_data()
{
    QTest::addColumn<QStringList>("parts"); // vorname, name, plz, ort, strasse
    QTest::addColumn<QString>("line");
    QTest::newRow("all") << QStringList{"Eva", "Kurz", "23552", "Lübeck", "Holstenstr. 1"}
                         << "Eva Kurz, 23552 Lübeck, Holstenstr. 1";
    QTest::newRow("no first name") << QStringList{"", "Kurz", "23552", "Lübeck", "Holstenstr. 1"}
                                   << "Kurz, 23552 Lübeck, Holstenstr. 1";
    // Without a postcode the blank before the town goes too, but the separator before the street
    // stays, so the expected line ends in a comma and a blank.
    QTest::newRow("no postcode, no street")
            << QStringList{"Eva", "Kurz", "", "Lübeck", ""} << "Eva Kurz, Lübeck, ";
    // With all five parts empty the separators are dropped as well, and the result is an empty
    // line instead of ", , ".
    QTest::newRow("empty") << QStringList{"", "", "", "", ""} << "";
}

void tst_AnnahmeRules::deliveryAddressLineSkipsEmptyParts()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, line);
    // The parts are taken by position, so each data row must hold exactly five strings; an empty
    // string stands for a part that is not known.
    QCOMPARE(LieferAdresseText(parts[0], parts[1], parts[2], parts[3], parts[4]), line);
}

void tst_AnnahmeRules::suggestionTakesTheFirstMatchingRow()
{
    // The article: group 3, sub-group 611, upper group 61, area 6.
    const std::vector<int> groups{3, 611, 61, 6};
    // The first number of a row is matched against the second argument of Vorschlag, the second
    // number against the article's groups. Three rows start with 1 and all three of their groups
    // fit, so only the order of the rows decides.
    const std::vector<TVorschlag> rows{{2, 61, 21, "Garantie"},
                                       {1, 61, 12, "Kühlschrank"},
                                       {1, 3, 11, "Waschmaschine"},
                                       {1, 6, 13, "Fernseher"}};
    // The upper group's row comes first in the server's order and wins over the group's.
    QCOMPARE(Vorschlag(rows, 1, groups), 1);
    // The result is an index into rows, not a number from the row: 0 is the single row that starts
    // with 2. No row starts with 4, and without groups nothing can match, so both of those give
    // -1.
    QCOMPARE(Vorschlag(rows, 2, groups), 0);
    QCOMPARE(Vorschlag(rows, 4, groups), -1);
    QCOMPARE(Vorschlag(rows, 1, {}), -1);
}

void tst_AnnahmeRules::insuranceAndAppointmentTexts()
{
    // Day and month have one digit each in the input, which shows that the text pads them: 5 March
    // becomes 05.03.2024.
    QCOMPARE(VersicherungText(QDate(2024, 3, 5), QStringLiteral("Geräteschutz"),
                              QStringLiteral("Komfort")),
             QStringLiteral("Für das Produkt wurde am 05.03.2024 eine Versicherung Geräteschutz "
                            "Komfort abgeschlossen."));
    // Weekday and month are expected as German words, and hour and minute with leading zeros, so
    // 9:05 reads 09:05.
    QCOMPARE(TerminZeit(QDateTime(QDate(2025, 3, 3), QTime(9, 5))),
             QStringLiteral("Montag, 03. März 2025 09:05"));
}

// Sets all 28 fields of the record and expects 31 entries, so some entries do not come from a
// field of their own.
void tst_AnnahmeRules::everyOptionalFieldSetGivesThirtyOneEntriesInOrder()
{
    MemTable t;
    Record(t);
    const QList<std::pair<const char *, QVariant>> values{{"kundnr", 20001},
                                                          {"artnr", 100010},
                                                          {"annehmernr", 1},
                                                          {"technikernr", 2},
                                                          {"atyp", 1},
                                                          {"filiale", 2},
                                                          {"gerartnr", 11},
                                                          {"lager", 5},
                                                          {"kundansprechnr", 7},
                                                          {"status", 1},
                                                          {"rechnr", 900},
                                                          {"rechpos", 3},
                                                          {"prior", 2},
                                                          {"leihgernr", 4},
                                                          {"fabrikat", "Grundig"},
                                                          {"fehlerinfo", "laut"},
                                                          {"artikel", "WM 1070"},
                                                          {"zubehoer", "Kabel"},
                                                          {"repart", "K"},
                                                          {"gernr", "SN1"},
                                                          {"bemerkung", "eilig"},
                                                          {"protokol", ""},
                                                          {"zustand", "Kratzer"},
                                                          {"auftragg", "Frau Kurz"},
                                                          {"extbelegnr", "F-1"},
                                                          {"contactnr", "P-77"},
                                                          {"kostengrenze", 150.5},
                                                          {"isaussen", true}};
    for (const auto &[field, value] : values)
        t.FieldByName(QLatin1String(field)).SetAsVariant(value);
    // The date is passed in instead of being read from the clock, which is why wfVDatum can be
    // compared with a fixed day.
    const auto entries = IntakeFields(t, QDate(2025, 3, 3));
    QCOMPARE(entries.size(), size_t(31));
    // The order is part of what is checked and does not follow the enum: 18 comes right after 5,
    // and 6 stands between 28 and 29.
    QCOMPARE(Ids(entries),
             QStringLiteral("2,4,5,18,3,11,10,9,12,0,15,8,17,19,20,21,23,1,24,7,14,32,25,"
                            "26,27,28,6,29,30,31,33"));
    QCOMPARE(ValueOf(entries, TWerkstattField::wfRepart), QVariant(QStringLiteral("K")));
    QCOMPARE(ValueOf(entries, TWerkstattField::wfVDatum), QVariant(QDate(2025, 3, 3)));
    QCOMPARE(ValueOf(entries, TWerkstattField::wfContactNr), QVariant(QStringLiteral("P-77")));
    // The cost limit goes out as text with a decimal comma, so 150.5 becomes "150,5".
    QCOMPARE(ValueOf(entries, TWerkstattField::wfKostenGrenze), QVariant(QStringLiteral("150,5")));
    QCOMPARE(ValueOf(entries, TWerkstattField::wfADID).toInt(), 2);
    QCOMPARE(ValueOf(entries, TWerkstattField::wfLagerortLager).toInt(), 5);
}

void tst_AnnahmeRules::unsetFieldsStayOutOrGoAsNull()
{
    MemTable t;
    Record(t);
    t.FieldByName(QStringLiteral("kundnr")).SetAsInteger(20001);
    // A thousand does not get a separator the server would read as a decimal point.
    t.FieldByName(QStringLiteral("kostengrenze")).SetAsFloat(1250);
    const auto entries = IntakeFields(t, QDate(2025, 3, 3));
    // 22 entries are left. The nine that drop out against the full record are 14, 32, 25, 26, 27,
    // 28, 6, 29 and 30; the others keep their order.
    QCOMPARE(Ids(entries),
             QStringLiteral("2,4,5,18,3,11,10,9,12,0,15,8,17,19,20,21,23,1,24,7,31,33"));
    // Unset numbers such as these go out as null, not as 0. The marker for a missing entry is not
    // null, so this also proves that the entry is there.
    QVERIFY(ValueOf(entries, TWerkstattField::wfTechnikernr).isNull());
    QVERIFY(ValueOf(entries, TWerkstattField::wfArtnr).isNull());
    QCOMPARE(ValueOf(entries, TWerkstattField::wfATyp).toInt(), 0);
    // An unset text differs from an unset number: it is expected as an empty string.
    QCOMPARE(ValueOf(entries, TWerkstattField::wfFabrikat), QVariant(QString()));
    QCOMPARE(ValueOf(entries, TWerkstattField::wfKostenGrenze), QVariant(QStringLiteral("1250")));
    // This entry has a value even though the record sets nothing but customer and cost limit: 1
    // here, 2 in the full record.
    QCOMPARE(ValueOf(entries, TWerkstattField::wfADID).toInt(), 1);
}

// No case needs a widget, so a main without a GUI is enough. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
VELKORA_TEST_GUILESS_MAIN(tst_AnnahmeRules)
#include "tst_AnnahmeRules.moc"
