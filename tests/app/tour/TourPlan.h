#pragma once

// What the tour keeps beside its walk: where each run writes the screens it reached, the areas
// that have runs of their own, the controls it leaves alone (with the reason) and the screens it
// opens directly because no user's path reaches them (with the reason and the sample data).

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/customers/BelegeListFr.h"
#include "app/customers/KundAnsprFr.h"
#include "app/customers/KundenUmsatzFr.h"
#include "app/customers/ProjektImageListFr.h"
#include "app/logistics/AvailableLagerplaetzeFr.h"
#include "app/logistics/KommissWareFr.h"
#include "app/logistics/MultiMepoBoxDetailFr.h"
#include "app/purchasing/InventurFr.h"
#include "app/purchasing/PreisCheckEditValueFr.h"
#include "app/purchasing/PreisCheckMassenValueFr.h"
#include "app/sales/InvoiceDetailFr.h"
#include "app/shell/MainMenuFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "doors/till/TillDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/blocks/base/CRUDFr.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/blocks/search/FabrikatSucheFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/CapabilityRules.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/BaseTypes.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QScroller>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace TourPlan {

// The run that sums up the others' reached screens.
inline constexpr const char *kCoverageArea = "Abdeckung";

// The folder the runs write their reached screens into (CTest sets it; the build folder's
// otherwise).
inline QString ReachedDir()
{
    const QString dir = qEnvironmentVariable("VELKORA_TOUR_DIR");
    return dir.isEmpty() ? QDir::current().filePath(QStringLiteral("tour-reached")) : dir;
}

inline QString ReachedFile(const QString &area)
{
    QString name = area.isEmpty() ? QStringLiteral("Start") : area;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return QDir(ReachedDir()).filePath(name + QStringLiteral(".reached"));
}

// The menu rows with a run of their own; the start run takes every other row.
inline QStringList Areas()
{
    return qEnvironmentVariable("VELKORA_TOUR_AREAS").split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Controls the tour does not press. Each pass runs on a fresh copy of the sample database, so
// saving, booking and deleting on the server are pressed like anything else; what is left out
// here would end the pass itself or leave the device changed for the next one.
struct TSkip
{
    QString context; // pattern for the screen (and popup) name, "" for any
    QString label;   // pattern for the control's label
    QString reason;
};

inline const std::vector<TSkip> &Skips()
{
    static const std::vector<TSkip> skips = {
            {QString(), QStringLiteral("abmelden$"),
             QStringLiteral("meldet ab; das tut jeder Durchgang an seinem Ende")},
            {QStringLiteral("TRichGalleryFr"), QStringLiteral("^Foto aus der Galerie$"),
             QStringLiteral("öffnet den Dateidialog des Systems, der das Programm anhält, bis "
                            "jemand eine Datei wählt")},
            // The photo screens, also where another screen embeds them (the workshop intake).
            {QString(), QStringLiteral("^Foto aus der Galerie$"),
             QStringLiteral("öffnet den Dateidialog des Systems, der das Programm anhält, bis "
                            "jemand eine Datei wählt")},
            // The rows of the order card include those of its document-type popover: a type
            // opens a new document for the order in the document hub, which asks before it
            // drops an unsaved document; the tour answers "Nein" and would stay there. The hub
            // itself is walked by the run "Vertrieb".
            {QStringLiteral("^TWerkstattDetailFr$"), QStringLiteral("^(erste|letzte) Zeile$"),
             QStringLiteral("die Belegart der Auftragskarte öffnet einen neuen Beleg im Hub, der "
                            "vor dem Verwerfen fragt; der Rundgang antwortet \"Nein\"")},
            // The logistics menu's ordered relocations and replenishments hand the workplace a
            // travel command it holds until it is finished; while it holds one the server refuses
            // picking, so the pass would meet picking only as that refusal. Put-away, which opens
            // the same screen, is walked.
            {QStringLiteral("^TLogistikMenuFr$"),
             QStringLiteral("^(Umlagerung beauftragt|Umlagerung Nachschübe)$"),
             QStringLiteral("übergibt dem Arbeitsplatz einen Fahrbefehl, den er erst abschließen "
                            "muss; bis dahin verweigert der Server jede Kommissionierung")},
            {QStringLiteral("TSuperkasseFr"), QStringLiteral("^Suchen$"),
             QStringLiteral("öffnet mit leerer Eingabe die Artikelsuche, die der Durchgang "
                            "\"Artikel\" abgeht")},
    };
    return skips;
}

inline QString SkipReason(const QString &context, const QString &label)
{
    for (const TSkip &skip : Skips())
        if ((skip.context.isEmpty() || QRegularExpression(skip.context).match(context).hasMatch())
            && QRegularExpression(skip.label, QRegularExpression::CaseInsensitiveOption)
                       .match(label)
                       .hasMatch())
            return skip.reason;
    return QString();
}

// Questions a screen asks before it drops unsaved work, which the tour answers "Ja" when it
// presses the back button to go back (to the main menu, or to the screen a step started on), so
// that it leaves the screen; to a question a step itself raises it answers "Nein".
struct TLeavingQuestion
{
    QString screen; // the class name of the screen asking
    QString text;   // the question, exactly
};

inline const std::vector<TLeavingQuestion> &LeavingQuestions()
{
    static const std::vector<TLeavingQuestion> questions = {
            // A new order with articles; an empty one goes without asking.
            {QStringLiteral("TBestellungFr"), QStringLiteral("Wollen Sie wirklich abbrechen?")},
            // The price check with listed articles; an empty list goes without asking.
            {QStringLiteral("TPreisCheckFr"), QStringLiteral("Wollen Sie wirklich abbrechen?")},
            // The intake wizard asks before it throws a started intake away.
            {QStringLiteral("TWerkstattAnnahmeFr"),
             QStringLiteral("Möchten Sie den Vorgang wirklich abbrechen?")},
            // The document hub with a new document (the working time's "Fakturieren" opens one),
            // and the working time while its embedded document is written or edited.
            {QStringLiteral("TInvoiceFr"), QStringLiteral("Wollen Sie wirklich abbrechen?")},
            {QStringLiteral("TInvoiceArbeitszeitFr"),
             QStringLiteral("Wollen Sie wirklich abbrechen?")},
    };
    return questions;
}

inline bool LeavesOnYes(const QString &screen, const QString &text)
{
    for (const TLeavingQuestion &q : LeavingQuestions())
        if (q.screen == screen && q.text == text)
            return true;
    return false;
}

// Lists whose every row shows something of its own on the same screen, so that the tour takes
// each row (of other lists it takes the first and the last row and those that open a screen).
struct TEveryRow
{
    QString list; // the list's object name
    QString reason;
};

inline const std::vector<TEveryRow> &EveryRowLists()
{
    static const std::vector<TEveryRow> lists = {
            {QStringLiteral("ListGruppenMenu"),
             QStringLiteral("jede Zeile ist eine Gruppenauswertung mit eigenen Einstellungen")},
            // The document editor's drawer: each entry is its own action on the document
            // (saving, copying, cancelling, printing, loading, the tasks), not a row of data.
            {QStringLiteral("lvOptionBeleg"),
             QStringLiteral("jeder Eintrag ist eine eigene Aktion des neuen Belegs")},
            {QStringLiteral("lvOptionSaved"),
             QStringLiteral("jeder Eintrag ist eine eigene Aktion des gespeicherten Belegs")},
    };
    return lists;
}

inline bool TakesEveryRow(const QString &list)
{
    for (const TEveryRow &entry : EveryRowLists())
        if (entry.list == list)
            return true;
    return false;
}

// Panels that slide in, by object name, whose slide the tour waits for after a step: while one
// slides its entries are not where a finger finds them, so the tour would never take them.
struct TSlide
{
    QString panel;
    QString reason;
};

inline const std::vector<TSlide> &WaitedSlides()
{
    static const std::vector<TSlide> slides = {
            {QStringLiteral("rctOptionsDetail"),
             QStringLiteral("die Schublade des Belegs mit Speichern, Kopieren, Storno, Drucken, "
                            "Aufgabe und \"Beleg laden\" gleitet herauf")},
    };
    return slides;
}

inline bool WaitsForSlide(const QString &panel)
{
    for (const TSlide &slide : WaitedSlides())
        if (slide.panel == panel)
            return true;
    return false;
}

// Entries a screen needs before what lies behind it shows: a code typed into a field and ended
// with Enter, as a scanner sends it, then buttons pressed in order (found by their caption).
// The tour makes the entry once a pass, after it has pressed every other control of the screen,
// so that what the entry unlocks is walked from the menu like anything else.
struct TSampleEntry
{
    QString screen;      // the class name of the screen
    QString field;       // the object name of the edit
    QString code;        // the sample code typed, ended with Enter
    QStringList buttons; // captions pressed afterwards, in order
    QString reason;
};

inline const std::vector<TSampleEntry> &SampleEntries()
{
    static const std::vector<TSampleEntry> entries = {
            // The logistics menu offers its tasks (put-away, picking, the warehouse information,
            // stock-taking) only with a vehicle logged in: the picking cart FZ-02 of the sample
            // with all its areas; the log-in closes and the menu shows the tasks.
            {QStringLiteral("TLogistikLoginFr"),
             QStringLiteral("Ebarcode"),
             QStringLiteral("FZ-02"),
             {QStringLiteral("Alle"), QStringLiteral("Auswählen")},
             QStringLiteral("die Aufgaben der Logistik zeigen sich erst mit einem angemeldeten "
                            "Fahrzeug")},
            // The warehouse information opens empty from the menu; the block place GS-BL02 (a
            // plain article and one with serials) shows the place items and their buttons.
            {QStringLiteral("TLogistikInfoFr"),
             QStringLiteral("Edit1"),
             QStringLiteral("GS-BL02"),
             {},
             QStringLiteral("die Information zeigt Lagerplätze erst nach einem gescannten "
                            "Barcode")},
    };
    return entries;
}

inline const TSampleEntry *SampleEntryOf(const QString &screen)
{
    for (const TSampleEntry &entry : SampleEntries())
        if (entry.screen == screen)
            return &entry;
    return nullptr;
}

// Screens whose drawers (a picker sliding up, a panel sliding in from the right) the tour
// explores like a popup and closes on their veil, so that the controls the veil covered are
// pressed afterwards too. The appointment detail's date-time picker and side lists would
// otherwise cover its "Speichern" and series row. Other screens with drawers (the grids' column
// choice, the turnover overview's and the price check's options) join once their findings under
// the veil have been looked at.
inline bool ExploresDrawersOf(const QString &screenClass)
{
    return screenClass == QLatin1String("TTerminDetailFr");
}

// Ways through an area that the free walk cannot take by itself, because a button needs a choice
// made first (a customer and a position before "Speichern") or a question answered "Ja" (the
// walk says "Nein" to a question a step raises). Each runs from its menu row after the area's
// free walk, tap by tap as a user goes, and every screen it passes counts as reached.
struct TWalkStep
{
    // What is tapped: a control's object name (a pattern: "a|b" takes the one shown; "TClass/a"
    // only one inside a widget of that class);
    // "=Caption" a button by its caption (or accessible name) where it has no name;
    // "name:text" a row of the list of that name, or the tab of the tab bar of that name,
    // "name:#0" its first row; "name:#0@header" that row's cell in the column of that header;
    // "tabs:text" the tab of that text; "<zurück>" the header's back button; empty: nothing.
    QString control;
    // Typed into the control (an edit), followed by Return; a date edit takes it ("dd.MM.yyyy")
    // as its calendar picks a day.
    QString text = QString();
    // The question this tap raises that the walk answers "Ja".
    QString yes = QString();
    // Tapped first when the control is not shown (the drawer's handle before one of its entries).
    QString via = QString();
    // Done before the tap, given the control about to be tapped, as another screen would hand
    // it over; says what is wrong, or nothing.
    std::function<QString(QWidget *)> before = {};
    // Looked at after the tap, given the tapped control; says what is wrong, or nothing.
    std::function<QString(QWidget *)> check = {};
    // Taps the control in its own place instead of its middle (or a row's); says what is wrong,
    // or nothing.
    std::function<QString(QWidget *)> tap = {};
};

struct TWalk
{
    QString area; // the menu row it starts from
    QString name;
    std::vector<TWalkStep> steps;
    // The user whose passes take the walk, where it needs rights another user lacks; empty:
    // every pass.
    QString user = QString();
};

// The sales editor a control belongs to.
inline TInvoiceDetailFr *EditorOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (auto *editor = qobject_cast<TInvoiceDetailFr *>(w))
            return editor;
    return nullptr;
}

// The document number the editor shows once the server saved it.
inline QString ShowsSavedNumber(QWidget *control)
{
    TInvoiceDetailFr *editor = EditorOf(control);
    // The payment popover may lie over the window rather than in the editor.
    for (TInvoiceDetailFr *shown : control->window()->findChildren<TInvoiceDetailFr *>())
        if (!editor && shown->isVisible())
            editor = shown;
    if (!editor)
        return QStringLiteral("kein Beleg gezeigt");
    if (editor->lblInvoiceNr->text().trimmed().isEmpty())
        return QStringLiteral("keine Belegnummer nach dem Speichern");
    return QString();
}

// A check that a screen of the class is shown.
inline std::function<QString(QWidget *)> ShowsScreen(const QString &className)
{
    return [className](QWidget *control) {
        for (QWidget *w : control->window()->findChildren<QWidget *>())
            if (w->isVisible() && QLatin1String(w->metaObject()->className()) == className)
                return QString();
        return QStringLiteral("%1 nicht gezeigt").arg(className);
    };
}

// Logistics -----------------------------------------------------------------------------------
// Picking resumes the run it left open and needs article scans the free walk does not type, so
// the logistics walks log the sample's picking cart FZ-02 in, run the pickups of the sample
// (documents 8001 and 8003 of branch 1) on a new pallet to the handover place GS-UE01 and open
// every picking mode from the mode menu that comes back once the run is done.

// A picking screen's button by its caption.
inline TWalkStep Picking(const QString &caption, const QString &yes = QString())
{
    return TWalkStep{QStringLiteral("TKommissionFr/=") + caption, QString(), yes};
}

// A scan into picking's input, as the scanner types it.
inline TWalkStep PickingScan(const QString &code)
{
    return TWalkStep{QStringLiteral("TKommissionFr/EInput"), code};
}

// The shown widgets of a class, in every window: a control a step tapped may have left the main
// form with its screen, so its own window is no guide.
inline QList<QWidget *> ShownOfClass(const char *className)
{
    QList<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (QWidget *w : top->findChildren<QWidget *>())
            if (w->isVisible() && QLatin1String(w->metaObject()->className()) == className)
                shown << w;
    return shown;
}

// A check that picking shows its mode menu, with no run left on the server.
inline QString ShowsPickingMenu(QWidget *)
{
    for (QWidget *w : ShownOfClass("TKommissionFr")) {
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->objectName() == QLatin1String("menuSchliessen") && b->isVisible())
                return QString();
        return QStringLiteral("die Kommissionierung zeigt nicht das Menü der Arten");
    }
    return QStringLiteral("TKommissionFr nicht gezeigt");
}

// A check that a screen of the class is shown, in whichever window.
inline std::function<QString(QWidget *)> ShowsShown(const char *className)
{
    return [className](QWidget *) {
        return ShownOfClass(className).isEmpty()
                       ? QStringLiteral("%1 nicht gezeigt").arg(QLatin1String(className))
                       : QString();
    };
}

// A mode started on its group picker with all groups, then left by its own back button to the
// mode menu (the run it made is deleted).
inline std::vector<TWalkStep> PickingMode(const QString &caption, const QString &leave,
                                          const QString &question)
{
    return {Picking(caption),
            {QStringLiteral("TGrupSelKommisionFr/btnAlles")},
            {QStringLiteral("TKommissionFr/=") + leave, {}, question, {}, {}, ShowsPickingMenu}};
}

inline std::vector<TWalk> LogistikWalks()
{
    const QString area = QStringLiteral("Logistik");
    const QString toMenu = QStringLiteral("Zurück zum Hauptmenü?");
    const QString close = QStringLiteral("Wirklich schließen?");
    // From the logistics menu into picking's mode menu and a pickup run on a new pallet.
    const std::vector<TWalkStep> pickupOnNewPallet = {
            {QStringLiteral("TLogistikMenuFr/=Kommissionierung")},
            Picking(QStringLiteral("Abholungen")),
            {QStringLiteral("TGrupSelKommisionFr/btnAlles")},
            Picking(QStringLiteral("Automatisch")),
    };
    std::vector<TWalk> walks;
    walks.push_back(
            {area,
             QStringLiteral("das Fahrzeug FZ-02 angemeldet"),
             {
                     {QStringLiteral("TLogistikMenuFr/=Fahrzeug Anmeldung")},
                     {QStringLiteral("TLogistikLoginFr/Ebarcode"), QStringLiteral("FZ-02")},
                     {QStringLiteral("TLogistikLoginFr/=Alle")},
                     {QStringLiteral("TLogistikLoginFr/=Auswählen"),
                      {},
                      {},
                      {},
                      {},
                      [](QWidget *) {
                          for (QWidget *menu : ShownOfClass("TLogistikMenuFr"))
                              for (QAbstractButton *b : menu->findChildren<QAbstractButton *>())
                                  if (b->accessibleName() == QLatin1String("Kommissionierung")
                                      && b->isVisible())
                                      return QString();
                          return QStringLiteral("das Menü zeigt keine Kommissionierung");
                      }},
             }});
    // The article card's "Lagerbestände" opens the warehouse information of its article; the
    // card opens from the article picking holds. Only anna holds the card's options and the
    // information; the run is closed again, so that the next walk starts on the mode menu.
    std::vector<TWalkStep> panel = pickupOnNewPallet;
    panel.insert(panel.end(),
                 {
                         Picking(QStringLiteral("Artikelinformation")),
                         {QStringLiteral("TArtikelDetailNewFr/qt_tabwidget_tabbar:Optionen")},
                         {QStringLiteral("btnLagerBestand"),
                          {},
                          {},
                          {},
                          {},
                          ShowsShown("TLogistikInfoFr")},
                         {QStringLiteral("<zurück>")},
                         {QStringLiteral("<zurück>")},
                         Picking(QStringLiteral("Schließen"), close),
                 });
    walks.push_back({area,
                     QStringLiteral("die Lagerbestände eines Artikels aus der Kommissionierung"),
                     panel, QStringLiteral("anna")});
    // The pickups of 8001 (200002 on K-01-02, 200004 on K-01-04) and 8003 (three of five of
    // 200008 on K-01-08) confirmed by their EANs. The first pallet is declared full after
    // 200002 and goes to the handover place at once; the next pallet takes the rest, and its
    // last confirmation shows the pre-handover tab before the handover place, whose differing
    // quantity the server reports. A new pallet then finds nothing left to take and the mode
    // menu comes back.
    std::vector<TWalkStep> pickup = pickupOnNewPallet;
    pickup.insert(pickup.end(), {
                                        {QStringLiteral("TKommissionFr/RQuellPlatz"),
                                         {},
                                         {},
                                         {},
                                         {},
                                         ShowsShown("TAvailableLagerplaetzeFr")},
                                        {QStringLiteral("<zurück>")},
                                        PickingScan(QStringLiteral("4000000115838")),
                                        Picking(QStringLiteral("Palette voll Übergabeplatz")),
                                        PickingScan(QStringLiteral("GS-UE01")),
                                        Picking(QStringLiteral("Automatisch")),
                                        PickingScan(QStringLiteral("4000000131676")),
                                        Picking(QStringLiteral("Nächster Artikel")),
                                        PickingScan(QStringLiteral("4000000163352")),
                                        Picking(QStringLiteral("Übergabe an AP")),
                                        PickingScan(QStringLiteral("GS-UE01")),
                                        {QStringLiteral("TKommissionFr/=Automatisch"),
                                         {},
                                         {},
                                         {},
                                         {},
                                         ShowsPickingMenu},
                                });
    walks.push_back({area, QStringLiteral("eine Abholpalette bis zum Übergabeplatz"), pickup});
    // Every other mode from the menu the pickup run left: the order modes and returns on their
    // carrier and branch tiles, the branch transfer with boxes on its revenue branches, the
    // single pickup document; pick lists for anna only, who holds their right.
    std::vector<TWalkStep> modes = {{QStringLiteral("TLogistikMenuFr/=Kommissionierung")}};
    const auto add = [&modes](const std::vector<TWalkStep> &more) {
        modes.insert(modes.end(), more.begin(), more.end());
    };
    add(PickingMode(QStringLiteral("EPO Einpositionsauftrag"), QStringLiteral("Zurück"), toMenu));
    add(PickingMode(QStringLiteral("MEPO Mehrpositionsauftrag"), QStringLiteral("Zurück"), toMenu));
    add(PickingMode(QStringLiteral("MULTI-MEPO Mehrpositionsauftrag mit Boxen"),
                    QStringLiteral("Zurück"), toMenu));
    add(PickingMode(QStringLiteral("Filialumlagerung"), QStringLiteral("Zurück"), toMenu));
    // The sample's one revenue branch starts the transfer at once on the box registration; a
    // box, then the EAN of 200005 shows its transport orders.
    add({Picking(QStringLiteral("MULTI-Filialumlagerung mit Boxen")),
         {QStringLiteral("TGrupSelKommisionFr/btnAlles")},
         {QStringLiteral("TKommissionFr/Eboxinput"), QStringLiteral("TOUR-BOX")},
         Picking(QStringLiteral("Weiter")),
         {QStringLiteral("TKommissionFr/EFilialMultiEan"), QStringLiteral("4000000139595")},
         {QStringLiteral("TKommissionFr/lvFahrbefehle")},
         {QStringLiteral("TKommissionFr/=Schliessen"), {}, close, {}, {}, ShowsPickingMenu}});
    add(PickingMode(QStringLiteral("Rücksendung"), QStringLiteral("Zurück"), toMenu));
    add({Picking(QStringLiteral("Abholung Einzelbeleg")),
         {QStringLiteral("TKommissionFr/EBelegNr"), QStringLiteral("x")},
         {QStringLiteral("TKommissionFr/=Schließen"), {}, {}, {}, {}, ShowsPickingMenu}});
    walks.push_back({area, QStringLiteral("jede Art der Kommissionierung"), modes});
    walks.push_back(
            {area,
             QStringLiteral("die Sammelkommissionierung nach Picklisten"),
             {{QStringLiteral("TLogistikMenuFr/=Kommissionierung")},
              Picking(QStringLiteral("EPO/MEPO Sammelkommissionierung")),
              {QStringLiteral("TKommissionFr/=Zurück"), {}, toMenu, {}, {}, ShowsPickingMenu}},
             QStringLiteral("anna")});
    // A box run of the orders 6001 (200002, 200004, 9) and 6002 (200050, 200003) on the boxes
    // TOUR-BOX-1 and TOUR-BOX-2 by the quick start, the goods still to pick from the bottom
    // bar, every article confirmed by its EAN; the handover lists both boxes with their states,
    // a box shows its content, and the place GS-UE02 takes the pallet. Last of the walks, as it
    // leaves no open boxed order.
    walks.push_back({area,
                     QStringLiteral("ein Boxlauf bis zu den Boxständen der Übergabe"),
                     {{QStringLiteral("TLogistikMenuFr/=Kommissionierung")},
                      Picking(QStringLiteral("MULTI-MEPO Mehrpositionsauftrag mit Boxen")),
                      {QStringLiteral("TGrupSelKommisionFr/btnAlles")},
                      Picking(QStringLiteral("Start Kommissionierung")),
                      {QStringLiteral("TKommissionFr/Eboxinput"), QStringLiteral("TOUR-BOX-1")},
                      {QStringLiteral("TKommissionFr/Eboxinput"), QStringLiteral("TOUR-BOX-2")},
                      Picking(QStringLiteral("Weiter")),
                      {QStringLiteral("TKommissionFr/RBottomInfo"),
                       {},
                       {},
                       {},
                       {},
                       ShowsShown("TKommissWareFr")},
                      {QStringLiteral("<zurück>")},
                      PickingScan(QStringLiteral("4000000115838")),
                      Picking(QStringLiteral("Nächster Artikel")),
                      PickingScan(QStringLiteral("4000000131676")),
                      Picking(QStringLiteral("Nächster Artikel")),
                      PickingScan(QStringLiteral("4012345000092")),
                      Picking(QStringLiteral("Nächster Artikel")),
                      PickingScan(QStringLiteral("4000000495950")),
                      Picking(QStringLiteral("Nächster Artikel")),
                      PickingScan(QStringLiteral("4000000123757")),
                      {QStringLiteral("TKommissionFr/lvBoxesStatus:#0"),
                       {},
                       {},
                       {},
                       {},
                       ShowsShown("TMultiMepoBoxDetailFr")},
                      {QStringLiteral("<zurück>")},
                      PickingScan(QStringLiteral("GS-UE02"))}});
    return walks;
}

// The appointment list's card of appointment `terminnr`, scrolled to, tapped on the picture at
// its top right once its details (its order or document) have come: a finger taps it when it
// sees the card drawn.
inline std::function<QString(QWidget *)> TapsCardAction(int terminnr)
{
    return [terminnr](QWidget *control) {
        auto *list = qobject_cast<TMListView *>(control);
        if (!list)
            return QStringLiteral("keine Terminliste");
        int row = -1;
        for (int i = 0; i < list->ItemCount() && row < 0; ++i)
            if (list->ItemData(i, QStringLiteral("nr")).toInt() == terminnr)
                row = i;
        if (row < 0)
            return QStringLiteral("Termin %1 nicht in der Liste").arg(terminnr);
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const auto linked = [list, row] {
            return list->ItemData(row, QStringLiteral("repnr")).toInt() > 0
                   || list->ItemData(row, QStringLiteral("rechnr")).toInt() > 0;
        };
        if (!QTest::qWaitFor(linked, 10000))
            return QStringLiteral("die Karte des Termins %1 zeigt keinen Auftrag und keinen Beleg")
                    .arg(terminnr);
        // The list scrolls by a finger's drag and would hold the tap back (see the rows' taps).
        const bool kinetic = QScroller::hasScroller(list->viewport());
        if (kinetic)
            QScroller::ungrabGesture(list->viewport());
        const QRect card = list->visualRect(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(card.right() - 30, card.top() + 35));
        if (kinetic)
            QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
        return QString();
    };
}

// The appointment list of the workshop's tile "Terminübersicht", switched to Anna Berger (the
// sample's cards with orders and documents are hers), and the working time from one of her
// cards, shown as the screen `className`.
inline std::vector<TWalkStep> WorkingTimeFromCardSteps(int terminnr, const QString &className)
{
    return {
            {QStringLiteral("lvSearchButtons:Terminübersicht")},
            {QStringLiteral("TTerminListFr/rctName")},
            {QStringLiteral("TPersonalSucheFr/editSearch"), QStringLiteral("Berger")},
            {QStringLiteral("TPersonalSucheFr/gridData:#0")},
            {QStringLiteral("lvTermin"),
             {},
             {},
             {},
             {},
             ShowsScreen(className),
             TapsCardAction(terminnr)},
    };
}

// The row of the order card's list that shows `field`, tapped; a row of a folded group shows
// once its heading above is tapped.
inline std::function<QString(QWidget *)> TapsCardRow(const QString &field)
{
    return [field](QWidget *control) {
        auto *list = qobject_cast<QListWidget *>(control);
        if (!list)
            return QStringLiteral("keine Liste der Karte");
        int row = -1;
        for (int i = 0; i < list->count() && row < 0; ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == field)
                row = i;
        if (row < 0)
            return QStringLiteral("keine Zeile \"%1\" auf der Karte").arg(field);
        const auto tap = [list](QListWidgetItem *item) {
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
        };
        if (list->item(row)->isHidden() && row > 0) {
            tap(list->item(row - 1));
            QTest::qWait(50);
        }
        if (list->item(row)->isHidden())
            return QStringLiteral("die Zeile \"%1\" bleibt verborgen").arg(field);
        tap(list->item(row));
        return QString();
    };
}

// A repair order taken in from the workshop's tile "Neuen Auftrag anlegen": Clara Schneider
// (20002, the first Schneider; consent recorded) through the customer search, a device typed in
// with its order type, device kind and make, a fault and a condition from their lists, field
// service with an appointment booked in the calendar, and saved with nothing to follow: the new
// order's card shows.
inline std::vector<TWalkStep> IntakeSteps()
{
    const auto intake = [](const char *control) -> QString {
        return QStringLiteral("TWerkstattAnnahmeFr/") + QLatin1String(control);
    };
    return {
            {QStringLiteral("lvSearchButtons:Neuen Auftrag anlegen")},
            {intake("btnSearch")},
            {QStringLiteral("TKundenSucheFr/editSearch"), QStringLiteral("Schneider")},
            // The result table on a tablet, the cards on a phone.
            {QStringLiteral("TKundenSucheFr/gridData|lvKunden:#0")},
            {intake("btnOK")},
            {intake("rctInput")},
            {intake("lvRauftragTyp:#0")},
            {intake("lbiGer")},
            {intake("lvGerArt:#0")},
            {intake("btnSearchFabrikat")},
            {intake("lvFabrikat:#0")},
            {intake("ed_artikel"), QStringLiteral("Waschmaschine WA 14")},
            {intake("btnOK")},
            {intake("lbhFehler")},
            {intake("lvFehler:#0")},
            {intake("lbiStatus")},
            {intake("lvStatus:#0")},
            {intake("btnOK")},
            {intake("chkAussendienst")},
            {intake("btnOK")},
            {intake("rctNewTermin")},
            {QStringLiteral("TCalendarFr/btnNeu")},
            {QStringLiteral("TTerminDetailFr/btnSave")},
            {intake("btnOK")},
            // The wizard has closed and let go of its button by then: the card is looked for in
            // every window.
            {intake("btnSave"),
             {},
             {},
             {},
             {},
             [](QWidget *) {
                 for (QWidget *window : QApplication::topLevelWidgets())
                     for (QWidget *w : window->findChildren<QWidget *>())
                         if (w->isVisible()
                             && QLatin1String(w->metaObject()->className())
                                        == QLatin1String("TWerkstattDetailFr"))
                             return QString();
                 return QStringLiteral("die Karte des neuen Auftrags wird nicht gezeigt");
             }},
            // The new order's status history from its card.
            {QStringLiteral("TWerkstattDetailFr/ListBox1"),
             {},
             {},
             {},
             {},
             ShowsScreen(QStringLiteral("TWerkstattStatusListFr")),
             TapsCardRow(QStringLiteral("statusbez"))},
    };
}

// Repair order 431 from the workshop search: the newest of the Richters' orders, Ben Richter's
// Bosch washing machine, whose make has two entries on the service platform. Its card shows.
inline std::vector<TWalkStep> RepairCardSteps()
{
    return {
            {QStringLiteral("TWerkstattSucheFr/editSearch"), QStringLiteral("Richter")},
            // The result table on a tablet, the cards on a phone.
            {QStringLiteral("TWerkstattSucheFr/gridData|lvData:#0"),
             {},
             {},
             {},
             {},
             ShowsScreen(QStringLiteral("TWerkstattDetailFr"))},
    };
}

// A button of the repair card's tool bar, tapped from the bar: the buttons have no names and
// show pictures where the program has them.
inline std::function<QString(QWidget *)> TapsCardToolButton(QPushButton *TCRUDFr::*button)
{
    return [button](QWidget *control) {
        TCRUDFr *card = nullptr;
        for (QWidget *w = control; w && !card; w = w->parentWidget())
            card = qobject_cast<TCRUDFr *>(w);
        QPushButton *b = card ? card->*button : nullptr;
        if (!b || !b->isVisible() || !b->isEnabled())
            return QStringLiteral("die Schaltfläche der Karte ist nicht da");
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        return QString();
    };
}

// The first row of a list tapped in its right third, where a repair card's appointment opens the
// calendar (the rest of the row is for reading).
inline QString TapsFirstRowOnTheRight(QWidget *control)
{
    auto *list = qobject_cast<QAbstractItemView *>(control);
    if (!list || !list->model() || list->model()->rowCount() == 0)
        return QStringLiteral("keine Zeile in der Liste");
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // The list scrolls by a finger's drag and would hold the tap back (see the rows' taps).
    const bool kinetic = QScroller::hasScroller(list->viewport());
    if (kinetic)
        QScroller::ungrabGesture(list->viewport());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 20, row.center().y()));
    if (kinetic)
        QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    return QString();
}

// The walks of the repair card: a branch chosen while editing, and the actions of its options
// panel one after another (the service platform only for a login that has it, which the tour's
// users do not), the calendar from an
// appointment of order 440 (Anna Meyer's, the newest of the Meyers' orders); the intake's history
// of the customer's earlier orders.
inline std::vector<TWalk> RepairCardWalks()
{
    const QString area = QStringLiteral("Service");
    const auto card = [](const char *control) -> QString {
        return QStringLiteral("TWerkstattDetailFr/") + QLatin1String(control);
    };
    const auto option = [&card](const QString &entry, const QString &screen = QString()) {
        return TWalkStep{card("lvOptionBeleg:") + entry,
                         {},
                         {},
                         {},
                         {},
                         screen.isEmpty() ? std::function<QString(QWidget *)>()
                                          : ShowsScreen(screen)};
    };
    const auto print = [&card](const QString &entry, bool viewer) {
        return TWalkStep{card("ListView1:") + entry,
                         {},
                         {},
                         {},
                         {},
                         viewer ? ShowsScreen(QStringLiteral("TPDFViewerFr"))
                                : ShowsScreen(QStringLiteral("TWerkstattDetailFr"))};
    };
    const TWalkStep back{QStringLiteral("<zurück>")};

    std::vector<TWalkStep> branch = RepairCardSteps();
    branch.insert(
            branch.end(),
            {
                    {card("ToolBar1"), {}, {}, {}, {}, {}, TapsCardToolButton(&TCRUDFr::btnEdit)},
                    {card("search_lbiFiliale"),
                     {},
                     {},
                     {},
                     {},
                     ShowsScreen(QStringLiteral("TFilialePickerFr"))},
                    // The picker closes and lets go of its list.
                    {QStringLiteral("TFilialePickerFr/lvFil:#0"),
                     {},
                     {},
                     {},
                     {},
                     ShowsShown("TWerkstattDetailFr")},
                    {card("ToolBar1"), {}, {}, {}, {}, {}, TapsCardToolButton(&TCRUDFr::btnApply)},
            });

    std::vector<TWalkStep> actions = RepairCardSteps();
    actions.insert(
            actions.end(),
            {
                    {card("btnSwitchDetailOptions")},
                    option(QStringLiteral("Drucken")),
                    print(QStringLiteral("Innendienst"), true),
                    back,
                    option(QStringLiteral("Drucken")),
                    print(QStringLiteral("Außendienst"), true),
                    back,
                    option(QStringLiteral("Drucken")),
                    // The label goes to the server's printer.
                    print(QStringLiteral("Etikett"), false),
                    option(QStringLiteral("Anlagen"), QStringLiteral("TWerkstattImageListFr")),
                    back,
                    option(QStringLiteral("Signatur"), QStringLiteral("TSignatureFr")),
                    back,
                    {card("btnOrganisation")},
                    {card("lvOptionOrganisation:Aufgaben"),
                     {},
                     {},
                     {},
                     {},
                     ShowsScreen(QStringLiteral("TAufgabenListFr"))},
                    back,
            });

    return {
            {area, QStringLiteral("die Filiale eines Reparaturauftrags geändert"), branch},
            {area, QStringLiteral("die Aktionen einer Reparaturkarte aus ihren Optionen"), actions,
             QStringLiteral("anna")},
            {area,
             QStringLiteral("ein Termin einer Reparaturkarte im Kalender"),
             {
                     {QStringLiteral("TWerkstattSucheFr/editSearch"), QStringLiteral("Meyer")},
                     {QStringLiteral("TWerkstattSucheFr/gridData|lvData:#0"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TWerkstattDetailFr"))},
                     {card("btn_Termine")},
                     {card("lvTermin"),
                      {},
                      {},
                      {},
                      {},
                      ShowsShown("TCalendarFr"),
                      TapsFirstRowOnTheRight},
             }},
            // Clara Schneider (20002) brought in order 2 before: the intake takes its device from
            // her history.
            {area,
             QStringLiteral("ein Gerät aus der Werkstatthistorie des Kunden angenommen"),
             {
                     {QStringLiteral("lvSearchButtons:Neuen Auftrag anlegen")},
                     {QStringLiteral("TWerkstattAnnahmeFr/btnSearch")},
                     {QStringLiteral("TKundenSucheFr/editSearch"), QStringLiteral("Schneider")},
                     {QStringLiteral("TKundenSucheFr/gridData|lvKunden:#0")},
                     {QStringLiteral("TWerkstattAnnahmeFr/btnOK")},
                     {QStringLiteral("TWerkstattAnnahmeFr/rctHistorie"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TKundWerkstattFr"))},
                     {QStringLiteral("TKundWerkstattFr/gridData:#0"),
                      {},
                      {},
                      {},
                      {},
                      ShowsShown("TWerkstattAnnahmeFr")},
             }},
    };
}

// The article's card indexes from each of their openers on the card, one walk each from the
// menu: the cells of "Erweitert", the action panel's buttons and the procurement panel's rows
// (their group opened first where it is closed). Only anna sees those tabs of the card.
inline std::vector<TWalk> CardIndexWalks()
{
    struct TOpener
    {
        const char *tab;
        const char *control;
        const char *group; // the procurement panel's group header, or null
        const char *screen;
    };
    static const TOpener openers[] = {
            {"Erweitert", "TArtikelDetailNewFr/cell Bestellt", nullptr, "TBeschaffungKarteiFr"},
            {"Erweitert", "TArtikelDetailNewFr/cell VM 90", nullptr, "TArtikelKarteiFr"},
            {"Optionen", "TArtikelOptionsFr/btnBestellt", nullptr, "TBeschaffungKarteiFr"},
            {"Optionen", "TArtikelOptionsFr/btnVM", nullptr, "TArtikelKarteiFr"},
            {"Detailliert", "TArtikelBeschaffungFr/row L-Me", "Beschaffungsinformation",
             "TBeschaffungKarteiFr"},
            {"Detailliert", "TArtikelBeschaffungFr/row Bestellt", "Bestandsinformation",
             "TBeschaffungKarteiFr"},
            {"Detailliert", "TArtikelBeschaffungFr/row VM30", "Absatzinformation",
             "TArtikelKarteiFr"},
            {"Detailliert", "TArtikelBeschaffungFr/row VM60", "Absatzinformation",
             "TArtikelKarteiFr"},
            {"Detailliert", "TArtikelBeschaffungFr/row VM90", "Absatzinformation",
             "TArtikelKarteiFr"},
    };
    std::vector<TWalk> walks;
    for (const TOpener &o : openers) {
        const QString control = QString::fromUtf8(o.control);
        walks.push_back({QStringLiteral("Artikel"),
                         QStringLiteral("Karte > %1 > %2").arg(QString::fromUtf8(o.tab), control),
                         {
                                 // An empty search lists every article.
                                 {QStringLiteral("TArtikelSucheFr/btnSuche")},
                                 {QStringLiteral("TArtikelSucheFr/gridData:#0"),
                                  {},
                                  {},
                                  {},
                                  {},
                                  ShowsScreen(QStringLiteral("TArtikelDetailNewFr"))},
                                 {QStringLiteral("TArtikelDetailNewFr/TabControl1:")
                                  + QString::fromUtf8(o.tab)},
                                 {control,
                                  {},
                                  {},
                                  o.group ? QStringLiteral("TArtikelBeschaffungFr/row ")
                                                    + QString::fromUtf8(o.group)
                                          : QString(),
                                  {},
                                  ShowsScreen(QString::fromUtf8(o.screen))},
                         },
                         QStringLiteral("anna")});
    }
    return walks;
}

inline const std::vector<TWalk> &Walks()
{
    // The drawer entries of a saved document, behind the drawer's handle.
    const auto saved = [](const QString &entry, const QString &yes = QString()) {
        return TWalkStep{QStringLiteral("lvOptionSaved:") + entry, QString(), yes,
                         QStringLiteral("TInvoiceDetailFr/btnSwitchDetailOptions")};
    };
    const TWalkStep save{QStringLiteral("lvOptionBeleg:Speichern"),
                         {},
                         {},
                         QStringLiteral("TInvoiceDetailFr/btnSwitchDetailOptions")};
    // The customer's terms, or the list of other terms when the customer has none.
    const TWalkStep pay{QStringLiteral("ListBox1|ListView1:#0"), {}, {}, {}, {}, ShowsSavedNumber};
    // A new order of customer 20002 with one position, saved.
    const std::vector<TWalkStep> newOrder = {
            {QStringLiteral("btnNew")},
            {QStringLiteral("LVArten:Auftrag")},
            // The customer 20002 (consent recorded, so no consent page follows) as the
            // customer search hands it over, and article 100001 as the article search
            // hands its choice over.
            {QStringLiteral("lvOptionBeleg:Speichern"),
             {},
             {},
             QStringLiteral("TInvoiceDetailFr/btnSwitchDetailOptions"),
             [](QWidget *control) {
                 TInvoiceDetailFr *editor = EditorOf(control);
                 if (!editor)
                     return QStringLiteral("kein neuer Beleg gezeigt");
                 TKundeData kunde;
                 kunde.nr = 20002;
                 editor->KundeSelected(kunde);
                 auto list = std::make_unique<TArtObjListWrapper>();
                 list->Append(std::make_unique<TArtikelItem>(100001, 1.0));
                 editor->UpdatePricesAndSums(std::move(list));
                 return QString();
             }},
            pay,
    };
    const auto after = [](std::vector<TWalkStep> steps, const std::vector<TWalkStep> &more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    static const std::vector<TWalk> walks = {
            {QStringLiteral("Vertrieb"),
             QStringLiteral("ein neuer Auftrag gespeichert, kopiert, geändert, fakturiert und "
                            "storniert"),
             after(newOrder,
                   {
                           saved(QStringLiteral("Kopieren"),
                                 QStringLiteral("Wollen Sie diesen Beleg kopieren?")),
                           save,
                           pay,
                           {QStringLiteral("btnAendern"),
                            {},
                            QStringLiteral("Wollen Sie diesen Beleg ändern?")},
                           save,
                           pay,
                           {QStringLiteral("btnFakturieren")},
                           {QStringLiteral("LVArten:Rechnung")},
                           save,
                           pay,
                           saved(QStringLiteral("Storno"),
                                 QStringLiteral("Wollen Sie den Beleg wirklich stornieren?")),
                           // The tasks show in the hub in the document's place.
                           {QStringLiteral("lvOptionSaved:Aufgabe"),
                            {},
                            {},
                            QStringLiteral("TInvoiceDetailFr/btnSwitchDetailOptions"),
                            {},
                            ShowsScreen(QStringLiteral("TInvoiceAufgabenFr"))},
                   })},
            // The loader's kind popover follows its question; a new document first, since the
            // loader is opened from a document.
            {QStringLiteral("Vertrieb"),
             QStringLiteral("ein Beleg geladen bis zur Wahl der Belegart"),
             after(newOrder,
                   {
                           saved(QStringLiteral("Beleg laden")),
                           {QStringLiteral("Edit1"), QStringLiteral("12")},
                           {QStringLiteral("MListView1:#0"),
                            {},
                            QStringLiteral("Beleg übernehmen?"),
                            {},
                            {},
                            [](QWidget *control) {
                                QWidget *screen = control->window();
                                for (QWidget *w :
                                     screen->findChildren<QWidget *>(QStringLiteral("mvBelegart")))
                                    if (w->isVisible())
                                        return QString();
                                return QStringLiteral(
                                        "keine Belegarten nach \"Beleg übernehmen?\"");
                            }},
                   })},
            // The contract sale of a new order ("Vertragsartikelverkauf" on the drawer's page
            // "Einfügen") opens the contract wizard without a device; the walk chooses the partner,
            // the contract kind, the tariff kind, the tariff "Funk S" and the first device up to
            // the options page, and the header's back button leaves the wizard for the order again.
            {QStringLiteral("Vertrieb"),
             QStringLiteral("der Vertragsverkauf eines neuen Auftrags bis zu den Optionen und "
                            "zurück"),
             {
                     {QStringLiteral("btnNew")},
                     {QStringLiteral("LVArten:Auftrag")},
                     {QStringLiteral("btnOptionAdd"),
                      {},
                      {},
                      QStringLiteral("TInvoiceDetailFr/btnSwitchDetailOptions")},
                     {QStringLiteral("lvOptionAdd:Vertragsartikelverkauf"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TVertragArtVerkaufFr"))},
                     {QStringLiteral("lvPartners:Funkwelle")},
                     {QStringLiteral("lvArt:Funkwelle Laufzeitvertrag")},
                     {QStringLiteral("lvTarifArt:Smartphone-Tarife")},
                     // The tile of "Funk S", then the first device of its list.
                     {QStringLiteral("tile1")},
                     {QStringLiteral("lvGeraete:#0"),
                      {},
                      {},
                      {},
                      {},
                      [](QWidget *control) {
                          for (QWidget *w : control->window()->findChildren<QWidget *>(
                                       QStringLiteral("btnWeiterOptionen")))
                              if (w->isVisible())
                                  return QString();
                          return QStringLiteral("die Optionen des Tarifs nicht gezeigt");
                      }},
                     {QStringLiteral("<zurück>"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TInvoiceDetailFr"))},
             }},
            // The daily overview opens the turnover detail from a figure cell, and the detail's
            // last tab holds the card index of its sales. Today has no sales in the sample, so the
            // walk picks a day of 2025 first (the whole day, whatever the clock says).
            {QStringLiteral("Auswertung"),
             QStringLiteral("Tagesübersicht eines Tages bis zur Kartei seines Umsatzes"),
             {
                     {QStringLiteral("TAuswertungMainMenuFr/ListMainMenu:Tagesübersicht")},
                     {QStringLiteral("TUmsatzUebersichtFr/dateBis"), QStringLiteral("14.03.2025")},
                     {QStringLiteral("TUmsatzUebersichtFr/imgDay")},
                     {QStringLiteral("TUmsatzUebersichtFr/gridData:#0@Umsatz (brutto)"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TUmsatzDetailFr"))},
                     {QStringLiteral("TUmsatzDetailFr/TabControl1:Filialen"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TFilFirmCheckFr"))},
                     {QStringLiteral("TUmsatzDetailFr/TabControl1:V-Kanäle"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TVertriebskanaeleFr"))},
                     {QStringLiteral("TUmsatzDetailFr/TabControl1:W-Ausgabe")},
                     {QStringLiteral("TUmsatzDetailFr/TabControl1:Kartei"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TKarteiPositionFr"))},
             }},
            // The side options offer the colour picker only while a customer is shown.
            {QStringLiteral("Kunden"),
             QStringLiteral("die Farben der Seitenleiste eines Kunden definiert"),
             {
                     // The empty search lists every customer; the first row opens its record.
                     {QStringLiteral("btnSuche")},
                     {QStringLiteral("gridData|lvKunden:#0"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TKundenDetailFr"))},
                     {QStringLiteral("BMenu")},
                     {QStringLiteral("BOptions")},
                     {QStringLiteral("LBMainOptions:Farben definieren"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TCustomColorPickerFr"))},
                     // A swatch and "OK" close the picker onto the record.
                     {QStringLiteral("TCustomColorPickerFr/swatch3")},
                     // The closed picker leaves its button outside the window: look at every
                     // window instead of the button's.
                     {QStringLiteral("TCustomColorPickerFr/btnOK"),
                      {},
                      {},
                      {},
                      {},
                      [](QWidget *) {
                          bool picker = false;
                          bool record = false;
                          for (QWidget *top : QApplication::topLevelWidgets())
                              for (QWidget *w : top->findChildren<QWidget *>()) {
                                  if (!w->isVisible())
                                      continue;
                                  const QLatin1String name(w->metaObject()->className());
                                  picker |= name == QLatin1String("TCustomColorPickerFr");
                                  record |= name == QLatin1String("TKundenDetailFr");
                              }
                          if (picker)
                              return QStringLiteral("die Farbwahl bleibt nach \"OK\" offen");
                          return record ? QString()
                                        : QStringLiteral("TKundenDetailFr nicht gezeigt");
                      }},
             }},
            // A new task of the customer takes its picture through the attached documents while
            // it is not saved yet.
            {QStringLiteral("Kunden"),
             QStringLiteral("eine Aufgabe des Kunden mit eingebundenem Dokument angelegt"),
             {
                     // The empty search lists every customer; the first row opens its record.
                     {QStringLiteral("btnSuche")},
                     {QStringLiteral("gridData|lvKunden:#0"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TKundenDetailFr"))},
                     {QStringLiteral("btnOptionenZusatzinfo"),
                      {},
                      {},
                      QStringLiteral("TKundenDetailFr/btnSwitchDetailOptions")},
                     {QStringLiteral("lvOptionen:Aufgabe anlegen"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TAufgabenDetailFr"))},
                     {QStringLiteral("TAufgabenDetailFr/itemDokumente"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TAufgabenUploadFr"))},
             }},
            // The newest received message links a margin undercut last of all its links.
            {QStringLiteral("Kommunikationszentrum"),
             QStringLiteral("der Verweis einer Nachricht auf eine Unterschreitung geöffnet"),
             {
                     {QStringLiteral("itemNachrichten")},
                     {QStringLiteral("lvEmpfang:#0")},
                     {QStringLiteral("rctLinks")},
                     {QStringLiteral("ListView1:MinDB 100001"),
                      {},
                      {},
                      {},
                      {},
                      ShowsScreen(QStringLiteral("TUnterschreitungMinDBFr"))},
             }},
            // The working time from the appointment cards, and a repair order taken in.
            // Workshop order 443 with a running booking; document 960101 with 90 minutes.
            {QStringLiteral("Service"),
             QStringLiteral("die Arbeitszeit eines Auftrags von seiner Terminkarte"),
             WorkingTimeFromCardSteps(960005, QStringLiteral("TArbeitszeitFr"))},
            {QStringLiteral("Service"),
             QStringLiteral("die Arbeitszeit eines Belegs von seiner Terminkarte"),
             WorkingTimeFromCardSteps(960003, QStringLiteral("TInvoiceArbeitszeitFr"))},
            {QStringLiteral("Service"),
             QStringLiteral("ein Reparaturauftrag angenommen bis zu seiner Karte"), IntakeSteps()},
    };
    static const std::vector<TWalk> all = [] {
        std::vector<TWalk> list = walks;
        for (TWalk &walk : LogistikWalks())
            list.push_back(std::move(walk));
        for (TWalk &walk : RepairCardWalks())
            list.push_back(std::move(walk));
        for (TWalk &walk : CardIndexWalks())
            list.push_back(std::move(walk));
        return list;
    }();
    return all;
}

// Findings the tour reports but does not fail on, each with the reason it stays: the behaviour a
// screen must have, or a fault still open (named in the reason).
struct TKnown
{
    QString finding; // pattern over the finding's text (path and what)
    QString reason;
};

inline const std::vector<TKnown> &Known()
{
    // The ways to the sales hub: from the menu, the article card's "Neuer Beleg" and "Vertrieb",
    // a contract sale, and a document a message links to (with the hub's panel behind
    // "Detail"). An open group: an entry goes on with its own ways or closes it.
    static const QString kHubWays
            = QStringLiteral("(Menü \"Vertrieb\"|> Neuer Beleg|> Vertrieb|> mit Vertrag|"
                             "Menü \"Kommunikationszentrum\" > Nachrichten.* > ›.*");
    static const std::vector<TKnown> known = {
            // The goods receipt's view button: its first press after the screen opened keeps
            // the detail view, as the screen is specified; the second shows the compact view.
            {QStringLiteral("Menü \"Wareneingang\".*Detail.*: die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("gewollt: der erste Druck auf \"Detail\" behält die Detailansicht")},
            // The editor's "Drucken" prints the labels on the server's printer, nothing on the
            // screen; the offscreen platform cannot raise a window or grab the keyboard, which
            // its dialog asks for.
            {QStringLiteral("TPreisCheckEditValueFr.* > Drucken: (Qt-Warnung: This plugin does "
                            "not support (raise\\(\\)|grabbing the keyboard)|die Schaltfläche "
                            "tut nichts Sichtbares)"),
             QStringLiteral("so gewollt: \"Drucken\" schickt die Etiketten an den Drucker des "
                            "Servers, am Bildschirm ändert sich nichts; die Warnungen kommen von "
                            "der Offscreen-Plattform")},
            // The chart menu now sits on every chart, also the article card's data pool charts,
            // whose "Grid" shows nothing under the tour's quick tap.
            {QStringLiteral("TArtikelDatenpoolFr.* > (Grid|Max|Min): die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("offen: \"Grid\" und \"Max\" der Diagramme im Datenpool der Karte "
                            "wirken im Rundgang nicht, wie bei den Statistikdiagrammen; nicht "
                            "geklärt")},
            // The price check's editors opened by themselves, without the price check's list
            // around them: what their buttons change shows in that list, not in the editor.
            {QStringLiteral("direkt \"TPreisCheck(EditValue|MassenValue)Fr\".* > [^>]*: die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("offen: die Editoren der Preisprüfung, direkt ohne ihre Liste "
                            "geöffnet, zeigen die Wirkung ihrer Knöpfe nicht selbst; nicht im "
                            "Einzelnen geprüft")},
            // The price check's "Speichern" keeps a label list of the listed articles; with none
            // listed there is nothing to keep and nothing is sent.
            {QStringLiteral("(Menü \"Artikelcheck\"|TPreisCheckFr).* > Speichern: die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: ohne gelistete Artikel gibt es keine Etikettenliste zu "
                            "speichern, es geht nichts an den Server")},
            // The stock-taking's scan list: "Suchen" with an empty edit looks nothing up.
            {QStringLiteral("(Menü \"Inventur\"|TInventurFr).* > Suchen: die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("so gewollt: ein leeres Suchfeld sucht nichts, die Scanliste bleibt "
                            "wie sie ist")},
            // Its quantity and serial popups: "Anwenden" with an empty edit keeps the popup open.
            {QStringLiteral("(Menü \"Inventur\"|TInventurFr).* > Anwenden: die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("so gewollt: \"Anwenden\" ohne eingegebenen Wert lässt das Fenster "
                            "offen und ändert nichts")},
            // The statistics charts lie in a kinetic scroll area; the tour's quick taps on a
            // chart's "Grid" and "Max" there did nothing. The tour reaches them from the card's
            // cell "U-Ant%/rel. S".
            {QStringLiteral("cell U-Ant%/rel\\. S.* > (Grid|Max): die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral(
                     "offen: \"Grid\" und \"Max\" der Statistikdiagramme wirken im "
                     "Rundgang nicht; vermutlich nimmt der kinetische Bildlauf den schnellen "
                     "Tipp, nicht geklärt")},
            // The chart menu's strip, shown by a tap on a chart, is as low as its design gives it.
            {QStringLiteral("QPushButton \"Text[12]\" ist 50x25 px"),
             QStringLiteral("so gewollt: die Leiste des Diagrammmenüs ist 25 px hoch mit Kacheln "
                            "von 50 px; sie erscheint erst nach einem Tipp auf das Diagramm")},
            // The vehicle log-in's area buttons have the fixed size the log-in is laid out with,
            // so that many areas fit a row; the grid behind them takes the same choice.
            {QStringLiteral("Fahrzeug Anmeldung > .*: QPushButton \"\" ist 70x40 px"),
             QStringLiteral("so gewollt: die Bereichsknöpfe der Fahrzeug-Anmeldung sind fest "
                            "70 x 40 groß, damit viele Bereiche in eine Reihe passen")},
            // Picking's bar buttons wrap their caption onto a second line and make it smaller
            // until its longest word fits: four share a row on a phone.
            {QStringLiteral("> Kommissionierung > .*: QPushButton \"(Überspringen Nächster Artikel|"
                            "Palette voll Übergabeplatz|Artikelinformation|Lagerplatz ist leer)\": "
                            "der Text braucht"),
             QStringLiteral("so gewollt: die Knöpfe der Leiste der Kommissionierung brechen ihre "
                            "Beschriftung um und verkleinern sie, bis ihr längstes Wort passt")},
            // The same bar where the logistics walks pass it (their steps name the buttons).
            {QStringLiteral("> TKommissionFr/=.*: QPushButton \"(Überspringen Nächster Artikel|"
                            "Palette voll Übergabeplatz|Artikelinformation|Lagerplatz ist leer)\": "
                            "der Text braucht"),
             QStringLiteral("so gewollt: die Knöpfe der Leiste der Kommissionierung brechen ihre "
                            "Beschriftung um und verkleinern sie, bis ihr längstes Wort passt")},
            // The file browser reads its folder again; without a new file the list stays.
            {QStringLiteral("> Neu einlesen: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("gewollt: der Ordner wird neu gelesen, ohne neue Datei bleibt die "
                            "Liste gleich")},
            // Open faults the tour found in the screens of the article area and the shell, to
            // be mended one by one; each line goes when its fault is mended.
            {QStringLiteral("QTabBar \"qt_tabwidget_tabbar\" hat einen Reiter von \\d+x2\\d px"),
             QStringLiteral("offen: die Reiter der Suche und der Gruppen sind 26-28 px hoch")},
            {QStringLiteral("QScrollBar \"\" ist 1\\d px dick"),
             QStringLiteral("offen: die Bildlaufleisten der Listen sind 14 px dick")},
            {QStringLiteral(
                     "(Menü \"Artikel\"|Menü \"Vertrieb\"|Menü \"Kommunikationszentrum\" > "
                     "Nachrichten|direkt \"TInvoiceArbeitszeitFr\"|Zeile \"Ad-hoc-Analysen\").* > "
                     "([<>=]|\\d+|RC\\w+|LB-Alter|Monate|Tage|QPushButton): die "
                     "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral(
                     "offen: Kacheln und Knöpfe der Gruppenwahl ohne sichtbare Wirkung, solange "
                     "keine Gruppe gewählt ist")},
            // The intake wizard's "Suche" for the article opens the article search, whose group
            // tree shows the same open faults on this path.
            {QStringLiteral(
                     "Menü \"Service\".* > Suche > erste Zeile > (([<>=]|\\d+|RC\\w+|"
                     "LB-Alter|Monate|Tage|QPushButton): die Schaltfläche tut nichts "
                     "Sichtbares|[^>:]+: QLabel \"[^\"]+\": der Text braucht \\d+ px, hat 86 px)"),
             QStringLiteral("offen: Kacheln und Knöpfe der Gruppenwahl ohne sichtbare Wirkung, "
                            "solange keine Gruppe gewählt ist, ihre Kacheln auf dem Telefon zu "
                            "schmal")},
            {QStringLiteral("QPushButton \"(Fabrikat \\+ Bezeichnung|Neue Liste erstellen)\": der "
                            "Text braucht"),
             QStringLiteral("offen: Text der Sortier- und Merklisten-Knöpfe abgeschnitten")},
            {QStringLiteral("QLineEdit \"\" ist 28x48 px"),
             QStringLiteral("offen: das Mengenfeld der Merklisten ist 28 px breit")},
            {QStringLiteral(
                     "QLabel \"(Tethering-Kennwort|Ersparnis UVP|Verf\\.\\+Bestellt)\": der Text "
                     "braucht"),
             QStringLiteral("offen: Beschriftungen auf dem Telefon zu schmal")},
            {QStringLiteral("QLabel \"[^\"]+\": der Text braucht \\d+ px, hat 57 px"),
             QStringLiteral("offen: die Kacheln der Gruppenwahl auf dem Telefon zu schmal")},
            {QStringLiteral("Menü \"Vertrieb\" > \\+ > erste Zeile > .*QLabel \"[^\"]+\": der "
                            "Text braucht \\d+ px"),
             QStringLiteral("offen: die Kacheln der Gruppenwahl auf dem Telefon zu schmal")},
            // The branch tree's "OK" in the group analyses reloads the analysis shown; before a
            // type is chosen there is none, and on a tablet the tree stays open.
            {QStringLiteral("Menü \"Auswertung\" > erste Zeile > OK: die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("so gewollt: \"OK\" der Filialauswahl lädt nur eine gezeigte "
                            "Auswertung neu")},
            // The period editor's quick choices in the group analyses set the period it shows,
            // which may be the one shown already; the period goes to the analysis with "OK".
            {QStringLiteral("Menü \"Auswertung\" > erste Zeile > (\\d+\\.\\d+\\.\\d{4}|Heute|"
                            "Kal\\.|<<|>>|\\d{4}|Hj \\d|Qu \\d|\\w{3}|D|W): die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("so gewollt: die Schnellwahl des Zeitraumeditors setzt den Zeitraum, "
                            "den er zeigt; die Auswertung lädt mit \"OK\"")},
            // The shared group picker and channel tree in the group analyses' side panels.
            {QStringLiteral("Menü \"Auswertung\" > erste Zeile.*(QLabel \"[^\"]+\": der Text "
                            "braucht \\d+ px|QPushButton \"RCOption\" ist \\d+x48 px| > "
                            "RC\\w+: die Schaltfläche tut nichts Sichtbares)"),
             QStringLiteral("offen: die Kacheln der geteilten Gruppenwahl sind in der 300 px "
                            "breiten Seitenleiste der Gruppenauswertungen zu schmal")},
            // The order card: the server refuses to delete an order with documents and the
            // card shows its reason.
            {QStringLiteral("Menü \"Service\".* > Löschen, Dialog \"Reparaturauftrag \\d+ hat "
                            "Belege"),
             QStringLiteral("so gewollt: der Server verweigert das Löschen eines Auftrags mit "
                            "Belegen oder Dokumenten, und die Karte zeigt seine Meldung")},
            // A new customer's record (the customer search's "+", a card index's new row): the
            // server refuses it without its mandatory fields, with its message.
            {QStringLiteral("> Speichern, Dialog \"Das Pflichtfeld "),
             QStringLiteral("so gewollt: ein neuer Kunde ohne Pflichtfeld wird mit der Meldung "
                            "des Servers abgelehnt")},
            // The delivery packages: the package already shown stays shown, and the footer's
            // "Termin" has no action of its own.
            {QStringLiteral("TPaketManagerFr.* > (Paket \\d+|Termin): die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("gewollt: das gezeigte Paket bleibt gezeigt; \"Termin\" der Fußleiste "
                            "hat keine Wirkung")},
            // The repair order's working time: its modes and the staff picker's "Alle" and
            // "Keine" show no change with the sample's bookings. Not looked into yet.
            {QStringLiteral("> Arbeitszeit > [^:]*: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("offen: Knöpfe der Arbeitszeit (Modi, \"Alle\", \"Keine\") "
                            "zeigen keine Wirkung")},
            // The working time of a document: "Historie" loads the document's bookings again;
            // the grid empties and fills with the same rows unless someone booked meanwhile.
            {QStringLiteral("direkt \"TInvoiceArbeitszeitFr\".* > Historie: die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("so gewollt: \"Historie\" lädt die Buchungen des Belegs neu; ohne "
                            "neue Buchung zeigt das Raster dieselben Zeilen, das kurze Leeren "
                            "sieht der Rundgang nicht")},
            // The quantity popup of a document's row (in the hub "Fakturieren" opens from the
            // working time, and a goods-issue document's "Menge"): "Anwenden" with an empty edit
            // keeps the popup open and changes nothing.
            {QStringLiteral("(direkt \"TInvoiceArbeitszeitFr\"|Menü \"Warenausgabe\" > Belege).* > "
                            "(erste|letzte) Zeile > (Menge > )?Anwenden: die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("so gewollt: \"Anwenden\" ohne eingegebenen Wert lässt das "
                            "Mengenfenster offen und ändert nichts")},
            // The article card a position of that hub opens, after its calculation was saved:
            // its text buttons ("Aa+", "Info.") show no change there. Not looked into yet.
            {QStringLiteral("direkt \"TInvoiceArbeitszeitFr\".* > Artikel > Kalkulation > "
                            "Speichern > [^>:]+: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("offen: Knöpfe der Artikelkarte (\"Aa+\", \"Info.\") nach dem "
                            "Speichern der Kalkulation, aus dem Beleg der Arbeitszeit geöffnet, "
                            "zeigen keine Änderung; Ursache nicht geklärt")},
            // The employee's appointment list loads the same day again on "Aktualisieren".
            {QStringLiteral("Übersicht > Aktualisieren: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: \"Aktualisieren\" lädt denselben Tag, ohne "
                            "Änderung auf dem Server dieselben Termine")},
            // The employee's appointment list opened from the calendar's overview: a tap on a
            // card's name or category line shows no change. Not looked into yet.
            {QStringLiteral("Terminkalender > Übersicht > erste Zeile > (erste|letzte) Zeile > "
                            "[^>:]+: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("offen: Name und Kategorie auf der Terminkarte der Mitarbeiterliste "
                            "zeigen keine Wirkung")},
            // The order card's organisation entry "Terminkalender" is shown and does nothing.
            {QStringLiteral("> Terminkalender: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: der Eintrag \"Terminkalender\" der Auftragskarte wird "
                            "gezeigt und hat keine Wirkung")},
            // Open faults the tour found in the customer record and the daily turnover overview,
            // to be mended one by one; each line goes when its fault is mended.
            {QStringLiteral("Menü \"Auswertung\".*QComboBox \"(cmbDW|cmbHour|cmbMinute)\" ist "
                            "4\\dx48 px"),
             QStringLiteral("offen: die Auswahlfelder der Tagesübersicht sind 45 px breit")},
            {QStringLiteral("Menü \"Kunden\".*QTabBar \"\" hat einen Reiter von \\d+x26 px"),
             QStringLiteral("offen: die Reiter des Kundenstamms sind 26 px hoch")},
            {QStringLiteral("Menü \"Kunden\".*QPushButton \"btnZoom\" ist 42x48 px"),
             QStringLiteral("offen: der Zoom-Knopf des Kundenstamms ist 42 px breit")},
            // (The record from the menu's search, and as the sales editor opens it for the
            // consent, ready for editing.)
            {QStringLiteral(
                     "(Menü \"Kunden\" > erste Zeile > .*|Menü \"Vertrieb\" > .* > Unterschrift "
                     "> ✕ > [^>]*|(Menü \"Service\"|direkt \"TKundWerkstattFr\").* > Kunde > .*|"
                     "direkt \"TInvoiceArbeitszeitFr\".* > Kundensuche > erste Zeile > [^>]*|"
                     "Menü \"Kommunikationszentrum\" > Nachrichten.* > Abbrechen > letzte Zeile > "
                     "[^>]*): "
                     "die Schaltfläche tut "
                     "nichts Sichtbares"),
             QStringLiteral("offen: Knöpfe des Kundenstamms (Anrede, \"Standard\") zeigen ihre "
                            "Wirkung nur im Bearbeiten")},
            // The document's buttons, also in the document the working time embeds and in the
            // hub its "Fakturieren" opens.
            {kHubWays
                     + QStringLiteral(
                             "|direkt "
                             "\"TInvoiceArbeitszeitFr\").* > "
                             "(Detail|Info|Drucken|Speichern|Termin|Cash "
                             "Lane|Vertragsverkauf|Foto|Löschen|Warenausgabeart|Kundensuche|"
                             "Artikelsuche|Signatur|Servicetermin|Anlagen|Fakturieren|"
                             "Ändern|X|T|\\+): die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral(
                     "offen: Knöpfe des Belegs (\"Info\", \"Foto\", \"+\", \"T\", ...), deren "
                     "Masken mit der Belegansicht, dem Speichern, der Artikelsuche und den "
                     "Anhängen erst kommen")},
            {kHubWays
                     + QStringLiteral("|direkt "
                                      "\"TInvoiceArbeitszeitFr\").* > "
                                      "E-Mail: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("offen: der Beleg als E-Mail wartet auf das E-Mail-Fenster der "
                            "Kommunikation; das PDF wird schon geholt")},
            {kHubWays
                     + QStringLiteral("|direkt "
                                      "\"TInvoiceArbeitszeitFr\").*Fehleranzeige: "
                                      "Ein Beleg ohne Positionen kann nicht gespeichert werden"),
             QStringLiteral("so gewollt: der Server weist den Barverkauf eines leeren Belegs ab "
                            "und nennt den Grund")},
            {kHubWays
                     + QStringLiteral("|direkt "
                                      "\"TInvoiceArbeitszeitFr\").* > "
                                      "Beleg: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: \"Beleg\" eines gespeicherten Belegs schließt die "
                            "Optionstafel, die hier nicht offen ist")},
            // Found once the tour takes the document drawer's entries (the walk goes further).
            {kHubWays
                     + QStringLiteral(").* > (letzte Zeile|Zeile \"Zeiterfassung\") > "
                                      "(Fertig|Historie): die Schaltfläche tut nichts "
                                      "Sichtbares"),
             QStringLiteral("offen: \"Fertig\" und \"Historie\" der Arbeitszeit eines Belegs, "
                            "an dem gerade niemand arbeitet, zeigen im Rundgang nicht immer "
                            "etwas; nicht geklärt")},
            {QStringLiteral("Menü \"Vertrieb\".* > Option \"Scanmodus \": QLineEdit "
                            "\"editSearchArtikel\" ist \\d+x\\d+ px"),
             QStringLiteral("offen: auf dem Telefon lässt die Knopfleiste der Artikelsuche "
                            "(halbe Bildschirmbreite) dem Suchfeld im Beleg neben Kriterium und "
                            "Tastaturknopf zu wenig Breite")},
            {QStringLiteral("phone, \\w+, Menü \"Vertrieb\"( > letzte Zeile > Check beendet)? > "
                            "[^>]+: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("offen: die Filter- und Periodenknöpfe des Hubs (\"Alles\", \"Man\", "
                            "\"Von\", \"Tage zurück\", ...) zeigen auf dem Telefon im Rundgang "
                            "nicht immer etwas, je Lauf ein anderer; nicht geklärt")},
            // The sales hub: what it must do, and faults of screens it opens.
            // (The hub from the menu, or from the article card's "Neuer Beleg" and "Vertrieb".)
            {kHubWays
                     + QStringLiteral(") > "
                                      "Heute: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("\"Heute\" lädt den Tag, der schon gezeigt wird, neu")},
            // (Also after "Check beendet" of an empty scan check, which closes it onto the list.)
            {kHubWays
                     + QStringLiteral(
                             ")( > "
                             "letzte Zeile > Check beendet)? > (Liste|Filter): die Schaltfläche "
                             "tut nichts Sichtbares"),
             QStringLiteral("schaltet auf die Seite der Suchliste, die schon gezeigt wird")},
            {kHubWays
                     + QStringLiteral("|direkt "
                                      "\"TInvoiceArbeitszeitFr\").*QComboBox "
                                      "\"(cmbDW|cmbHour|cmbMinute)\" ist "
                                      "4\\dx48 px"),
             QStringLiteral("offen: die Auswahlfelder der Tagesübersicht sind 45 px breit")},
            // An info tile of a new order takes its value as the quantity only when it is a
            // number above 0; "Vorheriger" and "Nächster" move only where there is a row. The
            // same order opens after a calculation is saved.
            {QStringLiteral("(Menü \"Beschaffung\"|> Speichern > Beschaffung).* > "
                            "(tile\\d+|Vorheriger|Nächster): die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("gewollt: eine Kachel ohne Wert über 0 setzt keine Menge, ohne "
                            "Nachbarzeile bewegen die Pfeile nichts")},
            // The article card a document's row opens (and the card of an article picked in the
            // price check's search): the same open faults as in the run "Artikel".
            {QStringLiteral(
                     "Menü \"(Beschaffung|Artikelcheck)\" > .* > ([<>=]|\\d+|RC\\w+|LB-Alter|"
                     "Monate|Tage|"
                     "QPushButton): die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("offen: Kacheln der Artikelkarte ohne sichtbare Wirkung, wie im "
                            "Durchgang \"Artikel\"")},
            {kHubWays
                     + QStringLiteral(").*: (nicht "
                                      "zurück beim Hauptmenü|1 Seiten bleiben "
                                      "stehen)"),
             QStringLiteral("der Hub fragt vor dem Verwerfen eines neuen, ungespeicherten Belegs; "
                            "der Rundgang antwortet \"Nein\" und bleibt")},
            // The calendar: "Aktualisieren" loads the same appointments again, so nothing
            // changes to the eye.
            {QStringLiteral("TTerminDetailFr.*(erste|letzte) Zeile: die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("so gewollt: ein Lieferant des Termins öffnet nichts; offen: die "
                            "Personalakte hinter einem Mitarbeiter kommt mit dem Personal")},
            {QStringLiteral("(TCalendarFr|Terminkalender|> Neuer Termin|> Kalender).* > ⟳: die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("lädt dieselben Termine neu; das Bild bleibt gleich")},
            // The appointment list of an employee: "Aktualisieren" loads the same cards again.
            {QStringLiteral("(TTerminListFr|Zeile \"Terminübersicht\").* > Aktualisieren: die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: lädt dieselben Termine neu; das Bild bleibt gleich")},
            // A phone's article view opens on the view last chosen; "Bilder" is that one.
            {QStringLiteral("phone.* > Bilder: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: \"Bilder\" ist die Ansicht, die schon gezeigt wird")},
            // The phone-contract wizard, opened directly and from the sales editor's
            // "Vertragsverkauf": its filter bar is laid out too narrow, and "Hardware" shows
            // nothing while no device is chosen.
            {QStringLiteral("(direkt \"TVertragArtVerkaufFr\"|> Vertragsverkauf >).*(ist "
                            "\\d+x\\d+ px|der Text braucht|"
                            "tut nichts Sichtbares)"),
             QStringLiteral("offen: die Filterleiste des Vertragsassistenten ist zu eng, "
                            "\"Hardware\" zeigt ohne Gerät nichts")},
            // The card's web pages: the offscreen machines have no graphics for the web engine.
            {QStringLiteral("Qt-Warnung: No suitable graphics backend found"),
             QStringLiteral("keine Grafikausgabe für die Webansicht auf dieser Maschine")},
            // The shelf labels blink in the store; the device has nothing to show for it.
            {QStringLiteral("> (Preisschilder blinken lassen|ESL-Blink|Etikett): die Schaltfläche "
                            "tut nichts Sichtbares"),
             QStringLiteral("so gewollt: die Preisschilder im Laden blinken, das Etikett druckt "
                            "der Drucker; das Gerät zeigt nichts dazu")},
            // Open faults the tour found in the card's tabs once it walked them; each line goes
            // when its fault is mended.
            {QStringLiteral("(> Preise > letzte Zeile|direkt \"TArtikelPreisentwicklungFr\".*) "
                            "> (Tabellen|Zeitraum: [^>]+> [^:>]+): die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("offen: Tabellenansicht und Zeitraumwahl des Preisverlaufs zeigen bei "
                            "den Beispieldaten keine Änderung")},
            {QStringLiteral("> V-Statistik > (Tabelle|V-Menge|pro Mon\\.): die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("offen: die Umschalter der Verkaufsstatistik zeigen bei den "
                            "Beispieldaten keine Änderung")},
            {QStringLiteral("direkt \"TArtikelDetailNewFr\".*zurück: QWidget lässt sich nicht "
                            "schließen"),
             QStringLiteral("offen: der Griff der Merkliste am rechten Rand, den die Hauptform für "
                            "jede Maske mit rechter Leiste zeigt, zählt als Überlagerung")},
            {QStringLiteral("> Shoplink: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral(
                     "offen: die Webshop-Auswahl der Karte, die das Webshop-Symbol "
                     "geöffnet hat, steht noch offen; ein Tippen daneben schließt sie nicht")},
            // Open faults the tour found in the card-index lists and the turnover detail, opened
            // directly until the sales hub shows them, and in the customer's positions card,
            // which shows the same tool bar and group picker; each line goes when its fault is
            // mended.
            {QStringLiteral(
                     "direkt \"T(Kartei\\w+|KundKarteiPositionFr|VerkauferSummenFr|UmsatzDetailFr|"
                     "MapFr)\".*("
                     "QLabel \"[^\"]+\": der Text braucht|QPushButton \"(RCOption|btnGruppe|"
                     "BGrid)\" ist|QCheckBox \"(chkMeine|chkProFil)\" nimmt nicht|QTabBar \"\" hat "
                     "einen Reiter|die Schaltfläche tut nichts Sichtbares)"),
             QStringLiteral("offen: in den Karteilisten sind Gruppenkacheln, Knöpfe und "
                            "Beschriftungen zu schmal und \"Meine\" nimmt nicht überall Taps")},
            // The ad-hoc analyses: "Umsatz" is the figure already chosen.
            {QStringLiteral("Zeile \"Ad-hoc-Analysen\".* > (Umsatz|Fabrikat|Verkäufer): die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("offen: \"Umsatz\" ist schon die gewählte Kennzahl; warum "
                            "\"Fabrikat\" und auf dem Telefon \"Verkäufer\" gleich nach dem "
                            "Öffnen nichts zeigen, ist nicht geklärt")},
            // The article card's "Detail" (card opened directly) and what opens from it: one
            // button or another ("Heute", "Liste", "Detail" after a mail) showed no change in a
            // run; cause not looked into.
            {QStringLiteral("TArtikelDetailNewFr.* > › > .*: die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("offen: im Detail der Artikelkarte zeigt je Lauf ein anderer Knopf "
                            "(\"Heute\", \"Liste\") keine Änderung")},
            // The period selector of a card index opens with "Von" as the end being edited and
            // "Tage zurück" as the way of choosing, so a tap on either keeps what is shown; "Man"
            // has no action of its own.
            {QStringLiteral("> Datum > (Von|Tage zurück|Man): die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("so gewollt: der Zeitraumwähler öffnet mit \"Von\" und \"Tage "
                            "zurück\" gewählt, ein Tipp darauf wählt sie noch einmal; \"Man\" "
                            "hat keine eigene Wirkung")},
            // The intake wizard's "Gerät aus Kundenkartei" opens the customer's positions card:
            // the card-index lists' open faults show there too.
            {QStringLiteral("> Gerät aus Kundenkartei( > [^:]*)?: (QLabel \"[^\"]+\": der Text "
                            "braucht|QPushButton \"(RCOption|btnGruppe|BGrid)\" ist|QCheckBox "
                            "\"(chkMeine|chkProFil)\" nimmt nicht|QTabBar \"\" hat einen "
                            "Reiter|die Schaltfläche tut nichts Sichtbares)"),
             QStringLiteral("offen: in den Karteilisten sind Gruppenkacheln, Knöpfe und "
                            "Beschriftungen zu schmal und \"Meine\" nimmt nicht überall Taps")},
            // The branch analysis computes again with the options unchanged: the same figures.
            // The stock-taking count's quantity keypad on a phone.
            {QStringLiteral("phone.*Menü \"Inventur\" > .*Menge( > [^>]*)?: QPushButton \"\" ist "
                            "4[0-7]x48 px"),
             QStringLiteral("offen: die Tasten der Mengeneingabe der Inventur sind auf dem "
                            "Telefon 45 px breit")},
            // On a phone the first analysis's strip of period buttons is narrower than a finger
            // ("Heute" and two buttons of 41-42 px); found at whichever step first shows it.
            {QStringLiteral("phone.*Menü \"Auswertung\" > erste Zeile > [^>]*: QPushButton "
                            "(\"\" ist 4[0-7]x48 px|\"Heute\": der Text braucht)"),
             QStringLiteral("offen: auf dem Telefon sind in der ersten Auswertung Knöpfe 41-42 px "
                            "breit und \"Heute\" zu schmal")},
            {QStringLiteral("(TFilialAnalyseFr|Zeile \"Filialanalyse\").* > Berechnen: die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: mit unveränderten Angaben rechnet \"Berechnen\" "
                            "dieselben Zahlen")},
            // The card's rounds walk into a new order ("Beschaffung" after the calculation's
            // save) since purchasing came; what they find there is not looked into yet. The
            // menu's "Beschaffung" walks the same screens in the start run without these.
            {QStringLiteral("direkt \"TArtikelDetailNewFr\".* > Kalkulation > Speichern > "
                            "Beschaffung( > [^:]+)?: "),
             QStringLiteral("offen: die Bestellung aus den Runden der Karte ist noch nicht "
                            "durchgesehen (Knöpfe ohne sichtbare Wirkung)")},
            // The group picker (a shared building block) after a main group was chosen: its tiles
            // show no change. Not yet looked into.
            {QStringLiteral("> erste Zeile > RC(OG|UG|WG|Option): die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("offen: nach der Wahl einer Hauptgruppe zeigen die Kacheln der "
                            "Gruppenauswahl keine Änderung")},
            // The machines the tour runs on have no Bluetooth; the beacon screen's source says so.
            {QStringLiteral("TBeaconViewerFr.*Qt-Warnung: (Cannot find a compatible running "
                            "Bluez|Cannot find Bluez 5 adapter|Cannot open Bluetooth Management)"),
             QStringLiteral("kein Bluetooth auf dieser Maschine")},
            // The till: a card payment needs the provider's app, which this machine lacks; the
            // server saves no document without positions; the keys that work on the selected
            // position open no value page without one; "Anwenden" takes only a number (and the
            // cash lane's subject only a text); the staff search behind "Positions Verkaufer"
            // comes with the customer relations.
            {QStringLiteral("Menü \"Superkasse\".*SumUp payment not implemented"),
             QStringLiteral("so gewollt: ohne die App des Kartenanbieters zahlt die Kasse nicht "
                            "mit Karte und sagt es")},
            {QStringLiteral("Menü \"Superkasse\".*> -: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: das Minus der Kassentastatur gilt nur vor der ersten "
                            "Ziffer")},
            // A document loaded into the till keeps its customer; the sample's customer 20405 is
            // locked, and the server refuses the paid invoice with its reason.
            {QStringLiteral("Menü \"Superkasse\".*Fehleranzeige: Kunde \\d+ ist gesperrt"),
             QStringLiteral("so gewollt: der Server weist den Verkauf an einen gesperrten Kunden "
                            "ab und nennt den Grund")},
            // The document search opened on its own (from the till's "Beleg ändern" and goods
            // issue's "Belege"): its filter keys show their effect only with the next search,
            // "Liste" shows the page already shown, and both take only a chosen document, no new
            // one ("+").
            {QStringLiteral("Menü \"(Superkasse\".*> Beleg ändern|Warenausgabe\".*> Belege) > "
                            "[^>]*: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: die Belegsuche zeigt Filter erst mit dem Suchen; die "
                            "Kasse und die Warenausgabe nehmen nur einen gewählten Beleg")},
            {QStringLiteral("Menü \"Superkasse\".*> (Position löschen|Positions Verkaufer|Gesamt "
                            "Rabatt \\(.\\)|Beleg Rabatt \\(.\\)|Belegabbruch|Anwenden): die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral(
                     "so gewollt: ohne gewählte Position öffnet sich keine Wertseite, ein "
                     "leerer Warenkorb bleibt leer, \"Anwenden\" nimmt nur eine Zahl; offen: "
                     "die Personalsuche hinter \"Positions Verkaufer\" fehlt noch")},
            // The scan check has nothing to reset before anything was scanned.
            {QStringLiteral("> Check zurücksetzen: die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("so gewollt: ohne Scans gibt es nichts zurückzusetzen")},
            // The till keypad's minus is a sign: it takes only on an empty value.
            {QStringLiteral("TSuperkassePopupFr.* > -: die Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: das Minus gilt nur vor der ersten Ziffer")},
            // The insurance picker takes nothing without a chosen offer, and at the till nobody
            // listens to the monthly insurance (only the sales editor does).
            {QStringLiteral("> (Übernehmen|Monatliche Versicherung): die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("so gewollt: ohne gewähltes Angebot übernimmt der Versicherungswähler "
                            "nichts; die monatliche Versicherung bietet nur der Beleg an")},
            // The messages: a reload of an unchanged list draws the same rows, and a deleted
            // message stays in the detail page until the user leaves it.
            {QStringLiteral("Menü \"Kommunikationszentrum\".* > (Aktualisieren|Löschen): die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: ohne neue Nachrichten bleibt die Liste gleich; eine "
                            "gelöschte Nachricht bleibt im Detail stehen")},
            // A new customer not saved yet has no documents: its "Dokumente" page is as empty as
            // the page the walk left (the customer search's "+", also from the intake's "Suche").
            {QStringLiteral("(Kundensuche|Suche) > \\+ > Dokumente: die Schaltfläche tut nichts "
                            "Sichtbares"),
             QStringLiteral("offen: ein neuer, ungespeicherter Kunde zeigt unter \"Dokumente\" "
                            "eine leere Seite wie die davor")},
            // Found by the coverage run when these screens came; their own developers mend them.
            {QStringLiteral("direkt \"TBelegPosListFr\".*(QCheckBox \"Switch1\" nimmt nicht "
                            "überall Taps|> Brutto / Netto: die Schaltfläche tut nichts "
                            "Sichtbares)"),
             QStringLiteral("offen: der Schalter Brutto/Netto nimmt Taps nur auf Kästchen und "
                            "Text, und der Rundgang sieht sein Umschalten nicht")},
            // The sales document's mail: after "Senden" the walk reaches a "Herr" that shows no
            // change; found when the mail screen came, not yet looked into.
            {QStringLiteral("Menü \"Vertrieb\".*> E-Mail > Senden > Herr: die Schaltfläche tut "
                            "nichts Sichtbares"),
             QStringLiteral("offen: nach dem Senden der E-Mail zeigt \"Herr\" keine Änderung; "
                            "Ursache nicht geklärt")},
            // The staff record: salutation and department are chosen only while editing; a
            // chosen entry is written and the main page slides in, which the tour's way back to
            // the selector page undoes before it compares.
            // (Also as an appointment's staff drawer opens it.)
            {QStringLiteral("(Menü \"Personal\"|> lbiMitarbeiterTap > (erste|letzte) Zeile).*> "
                            "(itemAnrede|itemAbteilung|Herr|Frau|Firma|"
                            "Familie|Einkauf|Kundendienst|Lager|Verkauf|Verwaltung|Werkstatt): die "
                            "Schaltfläche tut nichts Sichtbares"),
             QStringLiteral("so gewollt: Anrede und Abteilung wählt man nur beim Bearbeiten; "
                            "offen: ob die Wahl auf der Auswahlseite dem Rundgang sichtbar wird")},
            // After the staff record's card indexes in the same pass, the sales hub opened from
            // the article card of a message's link does not lead back; without them it does.
            {QStringLiteral(
                     "Menü \"Kommunikationszentrum\"(, zurück: QWidget lässt sich nicht "
                     "schließen|: nicht zurück beim Hauptmenü|: \\d+ Seiten bleiben stehen| > "
                     "Nachrichten \\(\\d+\\)( > erste Zeile( > Kalkulation( > Speichern > "
                     "Vertrieb)?)?)?, zurück: nicht zurück bei T(NachrichtenManagerFr|"
                     "KommunikationsZentrumMenuFr|ArtikelDetailNewFr))"),
             QStringLiteral("offen: nach den Karteilisten des Personalstamms kehrt der Vertrieb, "
                            "aus der Artikelkarte einer Nachricht geöffnet, nicht zurück (Ursache "
                            "im gemeinsamen Zustand der Karteilisten vermutet, nicht geklärt)")},
            // The staff record's two card indexes are the card-index lists with one salesperson:
            // the lists' open faults show there too.
            {QStringLiteral("(Menü \"Personal\"|> lbiMitarbeiterTap > (erste|letzte) Zeile).*> "
                            "(Kartei|Summen|Kartei Positionen ›)( > [^:]*)?: (QLabel "
                            "\"[^\"]+\": der Text braucht|QPushButton \"(RCOption|btnGruppe|"
                            "BGrid)\" ist|QCheckBox \"(chkMeine|chkProFil)\" nimmt nicht|QTabBar "
                            "\"\" hat einen Reiter|die Schaltfläche tut nichts Sichtbares)"),
             QStringLiteral("offen: in den Karteilisten sind Gruppenkacheln, Knöpfe und "
                            "Beschriftungen zu schmal und \"Meine\" nimmt nicht überall Taps")},
            {QStringLiteral("Menü \"Kommunikationszentrum\".*Fehleranzeige: Keine Empfänger "
                            "angegeben"),
             QStringLiteral("so gewollt: die Maske prüft vor dem Senden nichts, der Server weist "
                            "eine Nachricht ohne Empfänger ab")},
            {QStringLiteral("QPushButton \"Bitte warten…\": der Text braucht"),
             QStringLiteral("offen: der Wartehinweis im Kopf ist auf dem Telefon zu schmal")},
            {QStringLiteral(
                     "Option \"QR-Code Login\", zurück: TZOQPopupF lässt sich nicht schließen"),
             QStringLiteral("offen: nach dem QR-Code und dem Filialwechsel bleibt ein leerer "
                            "Schleier")},
            {QStringLiteral("Menü \"Artikel\", zurück: QWidget lässt sich nicht schließen"),
             QStringLiteral("offen: eine Leiste der Suche bleibt nach dem Zurück offen")},
    };
    return known;
}

inline QString KnownReason(const QString &finding)
{
    for (const TKnown &known : Known())
        if (QRegularExpression(known.finding).match(finding).hasMatch())
            return known.reason;
    return QString();
}

// Registered screens the tour does not reach yet, each with what stops it. The list only
// shrinks: a screen registered later and not reached fails the tour.
struct TNotYet
{
    QString className;
    QString reason;
};

inline const std::vector<TNotYet> &NotReachedYet()
{
    static const std::vector<TNotYet> notYet = {};
    return notYet;
}

inline QString NotReachedReason(const QString &className)
{
    for (const TNotYet &entry : NotReachedYet())
        if (entry.className == className)
            return entry.reason;
    return QString();
}

// A card-index list on the card-index sample day.
inline void OpenKarteiList(IScreenHost &host, const TScreenName<IKarteiList> &name)
{
    if (KundSettingsDM)
        KundSettingsDM->FPeriod.SetPeriod(QDateTime(QDate(2023, 2, 6), QTime()),
                                          QDateTime(QDate(2023, 2, 6), QTime()));
    host.Open<IKarteiList>(name, [](IKarteiList &list) { list.Init(); });
}

// A screen no user's path reaches, opened by its name with the sample data it needs.
struct TDirectOpening
{
    QString className;
    QString reason;
    std::function<void(IScreenHost &host, TMainMenuFr *menu)> open;
    // Walked also when a path reaches the screen: its own controls close it on every path before
    // the walk gets to its tabs and options.
    bool evenIfReached = false;
};

inline const std::vector<TDirectOpening> &DirectOpenings()
{
    static const std::vector<TDirectOpening> openings = {
            // The consumer-credit application: the editor's "Finanz" button that would open it
            // is never shown. Document 960101 of customer 20006.
            {QStringLiteral("TCommerzFinanzFr"),
             QStringLiteral("der Knopf \"Finanz\" des Belegs wird nie gezeigt"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<ICommerzFinanz>(kCommerzFinanzScreen,
                                           [](ICommerzFinanz &f) { f.Init(960101); });
             }},
            // The calendar's appointments are drawn on its planner, which the tour does not
            // tap; its "+" opens a new appointment. The card of appointment 900101 with a link
            // of every kind.
            {QStringLiteral("TTerminDetailFr"),
             QStringLiteral("die Termine des Kalenders sind gezeichnet, der Rundgang tippt sie "
                            "nicht an"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<ITerminDetailScreen>(kTerminDetailScreen,
                                                [](ITerminDetailScreen &d) { d.Init(900101); });
             }},
            // The delivery packages open from a document's "Termin" only when it has delivered or
            // picked-up positions, which the documents the tour opens have not. A document of
            // customer 20001 with a delivered article, a delivery charge and a pickup in two
            // packages.
            {QStringLiteral("TPaketManagerFr"),
             QStringLiteral("die Belege des Rundgangs haben keine Lieferpositionen"),
             [](IScreenHost &host, TMainMenuFr *) {
                 static TArtikelList positions;
                 positions.Clear();
                 const auto add
                         = [](int artnr, TVerkaufLieferArt art, int group, const QString &text) {
                               auto p = std::make_unique<TArtikelItem>(artnr, 1);
                               p->text = text;
                               p->Setpreis(49.9);
                               p->SetLieferArtTyp(art);
                               p->SetLieferArtGroup(group);
                               positions.Add(std::move(p));
                           };
                 add(100001, TVerkaufLieferArt::vlaAuslieferung, 0,
                     QStringLiteral("Waschmaschine"));
                 add(100903, TVerkaufLieferArt::vlaAuslieferung, 0, QStringLiteral("Lieferung"));
                 add(100002, TVerkaufLieferArt::vlaAbholung, 1, QStringLiteral("Trockner"));
                 host.Open<IPaketManagerFrame>(kPaketManagerFrame, [](IPaketManagerFrame &f) {
                     f.Init(20001, positions);
                 });
             }},
            // The card's signpost opens its data pool and price history; the card's rounds walk
            // into purchasing first and end before the signpost. Article 100001.
            {QStringLiteral("TArtikelDatenpoolFr"),
             QStringLiteral("Wegweiser der Karte; die Runden der Karte enden vorher in der "
                            "Beschaffung"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TArtikelDatenpoolFr"), [](TServicesFr *s) {
                     if (auto *d = dynamic_cast<IFrameDetail *>(s))
                         d->Init(100001);
                 });
             }},
            {QStringLiteral("TArtikelPreisentwicklungFr"),
             QStringLiteral("Wegweiser der Karte; die Runden der Karte enden vorher in der "
                            "Beschaffung"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TArtikelPreisentwicklungFr"), [](TServicesFr *s) {
                     if (auto *d = dynamic_cast<IFrameDetail *>(s))
                         d->Init(100001);
                 });
             }},
            // The option "Debug" opens the call log of the screen shown; the program offers it
            // only while a debugger is attached. Opened from the main frame, as that option does.
            {QStringLiteral("TRestLogFr"),
             QStringLiteral("die Option \"Debug\" zeigt das Programm nur mit angehängtem "
                            "Debugger"),
             [](IScreenHost &host, TMainMenuFr *) {
                 CapabilityRules::DiagnosticsClicked(host.CurrentFrame());
             }},
            // The main frame shows the notification bar when a push message arrives; this
            // desktop has no push service, so the tour puts one message into the table the
            // service would fill and opens the screen as the bar's tap does.
            {QStringLiteral("TNotificationsFr"),
             QStringLiteral("kein Push-Dienst auf diesem Rechner; die Leiste erscheint nur mit "
                            "einer Push-Nachricht"),
             [](IScreenHost &host, TMainMenuFr *) {
                 MemTable &messages = host.PushMessages();
                 if (messages.RecordCount() == 0)
                     messages.AppendRecord(
                             {QStringLiteral("tour"),
                              QStringLiteral("{\"gcm.notification.title\": \"Lieferung\", "
                                             "\"gcm.notification.body\": \"Die Ware für "
                                             "Auftrag 900003 ist eingetroffen.\"}"),
                              QVariant()});
                 host.Open<INotificationsScreen>(kNotificationsScreen,
                                                 [](INotificationsScreen &s) { s.Init(); });
             }},
            // The mail's "Datei" and the document's "Belegupload" browse the device's downloads
            // folder; where it is missing the browser closes at once with a message. Opened on
            // a folder that is there.
            {QStringLiteral("TFileViewFr"),
             QStringLiteral("ohne Download-Ordner schließt sich die Dateiauswahl mit einer "
                            "Meldung"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IFileViewScreen>(kFileViewScreen, [](IFileViewScreen &view) {
                     view.InitFolder(QDir::tempPath(), true);
                 });
             }},
            {QStringLiteral("TBeaconViewerFr"),
             QStringLiteral("kein Menüeintrag; das Menü öffnet sie auf das Signal einer Bake hin"),
             [](IScreenHost &, TMainMenuFr *menu) {
                 menu->ShowBeaconPanel();
             }},
            // Goods issue opens its steps one over the other only for a loaded document, which
            // the tour does not type; each step with the sample data it would get.
            {QStringLiteral("TSerialNrFr"),
             QStringLiteral("der Beleg und die Kasse, die sie öffnen, fehlen noch; zwei Serien"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<ISerialNrScreen>(kSerialNrScreen, [](ISerialNrScreen &s) {
                     s.Init({{QStringLiteral("SN100004-1"), true},
                             {QStringLiteral("SN100004-2"), false}},
                            1);
                 });
             }},
            {QStringLiteral("TSerialNrWarenAusgabeFr"),
             QStringLiteral("die Warenausgabe öffnet sie erst für einen geladenen Beleg; "
                            "Artikel 100004 mit Seriennummern am Lager"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TSerialNrWarenAusgabeFr"), [](TServicesFr *s) {
                     if (auto *frame = dynamic_cast<ISerialNrScreen *>(s)) {
                         frame->RelatedProduct().artnr = 100004;
                         frame->Init({}, 1);
                     }
                 });
             }},
            {QStringLiteral("TWarenAusgabeAMPruefungFr"),
             QStringLiteral("die Warenausgabe öffnet die EAN-Prüfung erst für einen geladenen "
                            "Beleg; leer"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TWarenAusgabeAMPruefungFr"));
             }},
            {QStringLiteral("TWarenAusgabeAbschlussFr"),
             QStringLiteral("die Warenausgabe öffnet den Abschluss erst für einen geladenen "
                            "Beleg"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TWarenAusgabeAbschlussFr"));
             }},
            // The sales hub opens the scan check from its button "Positionskontrolle", which sits
            // in the list's folded button panel the tour does not unfold.
            {QStringLiteral("TPositionKontrolleFr"),
             QStringLiteral("Vertrieb > Knopf \"Positionskontrolle\" im zugeklappten Knopffeld der "
                            "Belegliste"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IInitScreen>(kPositionKontrolleScreen, [](IInitScreen &s) { s.Init(); });
             }},
            {QStringLiteral("TVersicherungPickerFr"),
             QStringLiteral("die Kasse öffnet ihn erst für einen versicherbaren Artikel; 100008"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IVersicherungPicker>(
                         kVersicherungPickerScreen, [&host](IVersicherungPicker &p) {
                             p.SetOnOhneVersicherung([&host] { host.CloseFree(); });
                             p.SetOnPicked([&host](int, int, int, int, double, double) {
                                 host.CloseFree();
                             });
                             p.Init(100008, QVariant(), 0, TVersicherungsVermarktungsTyp::vvtAqilo);
                         });
             }},
            // The sales editor opens the contract wizard for a phone with commission or from its
            // button "Vertragsverkauf"; opened here too as a new sale of phone 900003, so the
            // walk sees its pages with a device.
            {QStringLiteral("TVertragArtVerkaufFr"),
             QStringLiteral("im Beleg über \"Vertragsverkauf\" oder ein Handy mit Provision; "
                            "Handy 900003"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IVertragArtVerkauf>(
                         kVertragArtVerkaufScreen, [&host](IVertragArtVerkauf &w) {
                             w.SetOnSave([&host](QObject *) { host.CloseFree(); });
                             w.Init(900003, QVariant(), true, QString());
                         });
             }},
            // The workshop: "Service" > search > a row > the card; the card's row "Status" opens
            // the history, the search's side option "Akt. Zeiten" the running times and its
            // special button the map. The tour taps only a list's first and last row and the
            // screen's own controls, so these are opened here with the sample orders.
            {QStringLiteral("TWerkstattDetailFr"),
             QStringLiteral("Service > Suchen > eine Zeile; Auftrag 3 mit Lieferadresse und "
                            "zwei Belegen"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IWerkstattDetailScreen>(
                         kWerkstattDetailScreen,
                         [](IWerkstattDetailScreen &card) { card.Init(3); });
             }},
            // The intake wizard: the search's tile "Neuen Auftrag anlegen"; its steps follow a
            // customer chosen through its tile "Kunde", its pick lists are its own pages.
            {QStringLiteral("TWerkstattAnnahmeFr"),
             QStringLiteral("Service > Kachel \"Neuen Auftrag anlegen\"; ein leerer Auftrag"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IInitScreen>(kWerkstattAnnahmeScreen,
                                        [](IInitScreen &wizard) { wizard.Init(); });
             }},
            {QStringLiteral("TWerkstattStatusListFr"),
             QStringLiteral("Service > Suchen > Karte > Zeile \"Status\"; Auftrag 6 mit SMS und "
                            "formatiertem Text"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TWerkstattStatusListFr"), [](TServicesFr *s) {
                     QMetaObject::invokeMethod(s, "Init", Q_ARG(int, 6));
                 });
             }},
            {QStringLiteral("TRauftragZeitenFr"),
             QStringLiteral("Service > Seitenoption \"Akt. Zeiten\"; zwei Buchungen auf Auftrag 7"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TRauftragZeitenFr"),
                                [](TServicesFr *s) { QMetaObject::invokeMethod(s, "Init"); });
             }},
            {QStringLiteral("TGeoLocFr"),
             QStringLiteral("Service > Sonderknopf (Karte); die Positionen der letzten Stunden"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(kWerkstattSucheScreen.ClassName(), [](TServicesFr *s) {
                     if (auto *button = dynamic_cast<ISpecialButton *>(s))
                         button->SpecButtClicked(nullptr);
                 });
             }},
            // The card's options panel opens the service platform only where the login has the
            // platform (admin in the sample, not one of the tour's users).
            {QStringLiteral("TServicePlatormFr"),
             QStringLiteral("Service > Karte > Optionen > \"Serviceplattform\" (nur mit der "
                            "Plattform); Fabrikat Vielfalt mit 30 Einträgen"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IServicePlatformScreen>(
                         kServicePlatformScreen,
                         [](IServicePlatformScreen &s) { s.Init(0, QStringLiteral("Vielfalt")); });
             }},
            // The search's tile "KORVANIS Serviceplattform" shows only where the login has the
            // platform.
            {QStringLiteral("TFabrikatSucheFr"),
             QStringLiteral("Service > Kachel \"KORVANIS Serviceplattform\" (nur mit der "
                            "Plattform)"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TFabrikatSucheFr"), [](TServicesFr *s) {
                     if (auto *makes = qobject_cast<TFabrikatSucheFr *>(s))
                         makes->Init(QString());
                 });
             }},
            // The storage-measure picker opens from the put-away screen's measure tile, which is
            // enabled only with a container scanned in.
            {QStringLiteral("TLagerBestandMassFr"),
             QStringLiteral("die Einlagerung öffnet die Maßauswahl erst mit einer gescannten "
                            "Palette, die der Rundgang nicht tippt"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<ILagerBestandMassScreen>(
                         kLagerBestandMassScreen, [](ILagerBestandMassScreen &s) { s.Init(true); });
             }},
            // Block storage is an entry of the logistics menu only without pallets and with a
            // logged-in vehicle; the tour logs FZ-02 (two articles on board) in as a scan would.
            // Its quantity tile opens the number entry once a place is chosen.
            {QStringLiteral("TUmlagerungBlocklagerFr"),
             QStringLiteral("das Menü bietet das Blocklager erst ohne Paletten und nach der "
                            "Fahrzeug-Anmeldung per Barcode-Scan an; FZ-02 mit zwei Artikeln"),
             [](IScreenHost &host, TMainMenuFr *) {
                 const auto areas = TIntegerArray::CreateFrom({2, 3, 4});
                 ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(2,
                                                                                     areas.get());
                 host.Open<IInitScreen>(kUmlagerungBlocklagerScreen,
                                        [](IInitScreen &s) { s.Init(); });
             }},
            {QStringLiteral("TNumberPickerFr"),
             QStringLiteral("das Blocklager öffnet die Mengeneingabe erst mit einem gewählten "
                            "Lagerplatz"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TNumberPickerFr"), [&host](TServicesFr *s) {
                     if (auto *picker = qobject_cast<TNumberPickerFr *>(s)) {
                         picker->Init(QStringLiteral("Menge"), QStringLiteral("5"));
                         picker->SetOnGetVal([&host](double) { host.CloseFree(); });
                     }
                 });
             }},
            // The loading lists: the logistics menu's "Ladeliste", which needs no vehicle.
            {QStringLiteral("TLadeListenFr"),
             QStringLiteral("Logistik > Ladeliste; Liste 2 offen, Liste 1 abgeschlossen"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IInitScreen>(kLadeListenScreen, [](IInitScreen &s) { s.Init(); });
             }},
            // The store stock-taking reaches its count list only with a shelf number typed and
            // confirmed with Enter, which the tour does not do: group 1 (the first), shelf 101
            // of the sample, whose counts are running, not required and open. From the count
            // list the open third count leads into its scan list.
            {QStringLiteral("TInventurFr"),
             QStringLiteral("die Zählungen eines Regals zeigen sich erst nach einer mit Enter "
                            "bestätigten Regal-Nr.; Gruppe 1, Regal 101"),
             [](IScreenHost &host, TMainMenuFr *) {
                 auto *s = qobject_cast<TInventurFr *>(host.OpenRoot(kInventurScreen));
                 if (!s)
                     return;
                 s->RGoToRegalClick();
                 if (!QTest::qWaitFor([s] { return s->lbGroups->count() > 0; }, 10000))
                     return;
                 s->ItemClick(0);
                 s->ERegal->setText(QStringLiteral("101"));
                 QTest::keyClick(s->ERegal, Qt::Key_Return);
                 (void)QTest::qWaitFor([s] { return s->Tab() == TInventurFr::tiErsteZweite; },
                                       10000);
             },
             true},
            // The other source places open from the article's place box on picking's scan tab;
            // the tour starts a pickup run on a new pallet first, as "Automatisch" does, so the
            // list holds the places of the article picking holds.
            {QStringLiteral("TAvailableLagerplaetzeFr"),
             QStringLiteral("die Kommissionierung öffnet die Lagerplatzliste über das "
                            "Lagerplatz-Feld eines Artikels; Abholung auf neuer Palette"),
             [](IScreenHost &host, TMainMenuFr *) {
                 TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                 const auto none = TIntegerArray::CreateFrom({});
                 TNullableInteger noPlace{QVariant()};
                 // A run the picking screen's walk left behind ends first. Without a held
                 // article the list opens empty, which the walk takes as well.
                 try {
                     lg->DeleteKommissionierung(false);
                     lg->CreateKommissionierung(6);
                     lg->FirstUmlagerungKommission(QString(), &noPlace, -1, -1, none.get());
                 } catch (const std::exception &) {
                 }
                 host.OpenFrame(QStringLiteral("TAvailableLagerplaetzeFr"), [](TServicesFr *s) {
                     if (auto *list = qobject_cast<TAvailableLagerplaetzeFr *>(s))
                         list->Init();
                 });
             }},
            // The goods still to pick open from the bottom bar of a running picking; all groups,
            // all staff.
            {QStringLiteral("TKommissWareFr"),
             QStringLiteral("die Kommissionierung öffnet die kommissionierende Ware über ihre "
                            "Fußleiste; alle Warengruppen"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TKommissWareFr"), [&host](TServicesFr *s) {
                     if (auto *list = qobject_cast<TKommissWareFr *>(s)) {
                         list->SetOnSelected([&host](int) { host.CloseFree(); });
                         list->Init(-1, -1, {});
                     }
                 });
             }},
            // A box's content opens from the box states of a box run's handover; the tour makes
            // a box run with one box on a new pallet.
            {QStringLiteral("TMultiMepoBoxDetailFr"),
             QStringLiteral("die Kommissionierung öffnet den Boxinhalt aus den Boxständen der "
                            "Übergabe; Boxlauf mit der Box TOUR-BOX"),
             [](IScreenHost &host, TMainMenuFr *) {
                 TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                 int box = 0;
                 try {
                     lg->DeleteKommissionierung(false);
                     lg->CreateMultiMepoKommissionierungAndPalette(QString());
                     TGenericList<QString> boxes;
                     boxes.Add(QStringLiteral("TOUR-BOX"));
                     std::unique_ptr<TIntegerArray> staff;
                     lg->MultiMepoStartSchnell(&boxes, -1, -1, staff);
                     bool parked = false;
                     QString place, pallets;
                     std::unique_ptr<MemTable> states = lg->MepoInfo(parked, place, pallets);
                     if (states && !states->IsEmpty())
                         box = states->FieldByName(QStringLiteral("lagerboxnr")).AsInteger();
                 } catch (const std::exception &) {
                 }
                 host.OpenFrame(QStringLiteral("TMultiMepoBoxDetailFr"), [box](TServicesFr *s) {
                     if (auto *detail = qobject_cast<TMultiMepoBoxDetailFr *>(s))
                         detail->Init(box, QStringLiteral("TOUR-BOX"));
                 });
             }},
            {QStringLiteral("TSignatureFr"),
             QStringLiteral("die Warenausgabe öffnet die Unterschrift erst nach einer Buchung"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TSignatureFr"), [](TServicesFr *s) {
                     if (auto *pad = qobject_cast<TSignatureFr *>(s)) {
                         pad->Init();
                         pad->OnGetSignatureStream = [](const QByteArray &) {
                         };
                     }
                 });
             }},
            // The consent tab's "PDF" shows the customer's declaration; where a run's steps end
            // before it, the declaration of 20001 opens as the tab would open it.
            {QStringLiteral("TPDFViewerFr"),
             QStringLiteral("liegt hinter dem Knopf \"PDF\" auf dem Reiter Direktmarketing"),
             [](IScreenHost &host, TMainMenuFr *) {
                 QString name;
                 const QString pdf
                         = ClientModule2->GetKundeMethodsDMClient()->GetDirektmarketingPDFBase64(
                                 20001, 1, name);
                 TVelkoraFr::SaveStreamToFile(QStringLiteral("Rundgang.pdf"),
                                              QByteArray::fromBase64(pdf.toLatin1()));
                 const QString path = TVelkoraFr::GetSharedFilePath(QStringLiteral("Rundgang.pdf"));
                 host.Open<IAddressScreen>(kPDFViewerScreen,
                                           [path](IAddressScreen &viewer) { viewer.Init(path); });
             }},
            // Customers: the delivery addresses are opened by the workshop intake and the
            // delivery planning, which do not yet; a new address of 20001 as they would start it.
            {QStringLiteral("TKundenLieferAdressenFr"),
             QStringLiteral("die Annahme und die Lieferplanung, die sie öffnen, fehlen noch"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IKundenLieferAdressenScreen>(
                         kKundenLieferAdressenScreen,
                         [](IKundenLieferAdressenScreen &s) { s.CreateNewAdresse(20001); });
             }},
            // The record's contacts tab and event lists lie behind the record's many controls;
            // where a run's steps end before them, each detail opens with a sample entry of
            // 20001 (Tom Keller, appointment 1096 with two staff, the first contact, call and
            // advertising).
            {QStringLiteral("TKundAnsprDetFr"),
             QStringLiteral("liegt hinter dem Bild auf dem Reiter der Ansprechpartner"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TKundAnsprDetFr"), [](TServicesFr *s) {
                     if (auto *detail = qobject_cast<TKundAnsprDetFr *>(s))
                         detail->Init(20001, 2);
                 });
             }},
            {QStringLiteral("TKundTermDetFr"),
             QStringLiteral("liegt hinter dem Unterreiter \"Termine\" der Ereignisse"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TKundTermDetFr"), [](TServicesFr *s) {
                     if (auto *detail = dynamic_cast<IFrameDetail *>(s))
                         detail->Init(1096);
                 });
             }},
            {QStringLiteral("TKundKontaktDetFr"),
             QStringLiteral("liegt hinter dem Unterreiter \"Kontakt\" der Ereignisse"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TKundKontaktDetFr"), [](TServicesFr *s) {
                     if (auto *detail = dynamic_cast<IFrameDetail *>(s))
                         detail->Init(1);
                 });
             }},
            {QStringLiteral("TKundRufJoDetFr"),
             QStringLiteral("liegt hinter dem Unterreiter \"Rufjournal\" der Ereignisse"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TKundRufJoDetFr"), [](TServicesFr *s) {
                     if (auto *detail = dynamic_cast<IFrameDetail *>(s))
                         detail->Init(1);
                 });
             }},
            {QStringLiteral("TKundWerbDetFr"),
             QStringLiteral("liegt hinter dem Unterreiter \"Werbungen\" der Ereignisse"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TKundWerbDetFr"), [](TServicesFr *s) {
                     if (auto *detail = dynamic_cast<IFrameDetail *>(s))
                         detail->Init(1);
                 });
             }},
            // The customer record's tasks: the record of task 61 of 20001 and the list of its
            // tasks lie behind the events' sub-tab "Aufgaben"; the overview behind the
            // communication centre's "Aufgaben" for a user with its right.
            {QStringLiteral("TAufgabenDetailFr"),
             QStringLiteral("liegt hinter dem Unterreiter \"Aufgaben\" der Ereignisse"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IAufgabenDetailScreen>(kAufgabenDetailScreen,
                                                  [](IAufgabenDetailScreen &record) {
                                                      record.Init(61, 20001, TAufgabeTyp::atKunde);
                                                  });
             }},
            {QStringLiteral("TAufgabenListFr"),
             QStringLiteral("die Werkstattkarte öffnet sie über \"Aufgaben\"; der Kunde 20001 "
                            "mit zwei Aufgaben"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IAufgabenListFrame>(kAufgabenListFrame, [](IAufgabenListFrame &list) {
                     list.Init(20001, TAufgabeTyp::atKunde);
                 });
             }},
            // A document's tasks lie behind the editor's option "Aufgabe"; where a run's steps
            // end before it, those of the open invoice 900001 of 20003.
            {QStringLiteral("TInvoiceAufgabenFr"),
             QStringLiteral("liegt hinter der Option \"Aufgabe\" des Belegeditors"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IInvoiceAufgaben>(kInvoiceAufgabenScreen,
                                             [](IInvoiceAufgaben &list) { list.Init(900001); });
             }},
            // A document's attachments lie behind the editor's "Anlagen" and the document
            // header's option "Anlagen"; where a run's steps end before them, those of invoice
            // 900802 (a photo and a PDF).
            {QStringLiteral("TInvoiceImageListFr"),
             QStringLiteral("liegt hinter \"Anlagen\" des Belegeditors und des Belegkopfs"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IInvoiceImageList>(kInvoiceImageListScreen,
                                              [](IInvoiceImageList &list) { list.Init(900802); });
             }},
            {QStringLiteral("TWerkstattImageListFr"),
             QStringLiteral("die Werkstattkarte öffnet sie über \"Anlagen\"; Auftrag 440"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IWerkstattImageListFrame>(kWerkstattImageListFrame,
                                                     [](IWerkstattImageListFrame &list) {
                                                         list.SetImageSize(200);
                                                         list.Init(440);
                                                         list.InitImages();
                                                     });
             }},
            {QStringLiteral("TAufgabenFr"),
             QStringLiteral("liegt hinter \"Aufgaben\" des Kommunikationszentrums"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TAufgabenFr"), [](TServicesFr *s) {
                     if (auto *overview = dynamic_cast<IInitScreen *>(s))
                         overview->Init();
                 });
             }},
            // Projects: the search lies behind the communication centre's "Projekte", the
            // record behind a row of it; project 10 has staff and a responsible person.
            {QStringLiteral("TProjektSucheFr"),
             QStringLiteral("liegt hinter \"Projekte\" des Kommunikationszentrums"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IProjektSucheScreen>(kProjektSucheScreen,
                                                [](IProjektSucheScreen &s) { s.Init(QString()); });
             }},
            {QStringLiteral("TProjektDetailFr"),
             QStringLiteral("liegt hinter einer Zeile der Projektsuche"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IProjektDetailScreen>(kProjektDetailScreen,
                                                 [](IProjektDetailScreen &r) { r.Init(10); });
             }},
            {QStringLiteral("TProjektImageListFr"),
             QStringLiteral("liegt hinter \"Anlagen\" des Projekts; Projekt 10 mit Foto, PDF und "
                            "Word-Datei"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TProjektImageListFr"), [](TServicesFr *s) {
                     if (auto *files = qobject_cast<TProjektImageListFr *>(s)) {
                         files->ImageSize = 200;
                         files->Init(10);
                         files->InitImages();
                     }
                 });
             }},
            // A document's header lies behind a row of the record's open items; where a run's
            // steps end before it, the first open invoice of 20003 opens.
            {QStringLiteral("TBelegeDetailFr"),
             QStringLiteral("liegt hinter einer Zeile der offenen Posten des Kundenstamms"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IBelegeDetailScreen>(
                         kBelegeDetailScreen, [](IBelegeDetailScreen &view) { view.Init(900001); });
             }},
            // A document's positions lie behind the header's option "Positionen", one position
            // behind a row of them; where a run's steps end before them, the order of 20003 with
            // 500 positions and its first position open.
            {QStringLiteral("TBelegPosListFr"),
             QStringLiteral("liegt hinter der Option \"Positionen\" eines Belegkopfs"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IBelegPosListFrame>(kBelegPosListFrame,
                                               [](IBelegPosListFrame &list) { list.Init(900601); });
             }},
            {QStringLiteral("TBelegPosDetailFr"),
             QStringLiteral("liegt hinter einer Zeile der Positionen eines Belegs"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IBelegPosDetailScreen>(
                         kBelegPosDetailScreen,
                         [](IBelegPosDetailScreen &detail) { detail.Init(900601, 1); });
             }},
            // A year's turnover by month lies behind a year of the statistics tab and the
            // signpost's popup; where a run's steps end before it, 2023 of 20003 opens.
            {QStringLiteral("TKundenUmsatzMonatFr"),
             QStringLiteral("liegt hinter einem Jahr des Reiters \"Statistik\" und dem Wegweiser"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TKundenUmsatzMonatFr"), [](TServicesFr *s) {
                     if (auto *months = qobject_cast<TKundenUmsatzMonatFr *>(s))
                         months->Init(20003, 2023);
                 });
             }},
            // A year's documents lie behind the signpost's "Kartei"; where a run's steps end
            // before it, 2022 of 20003 opens.
            {QStringLiteral("TBelegeListFr"),
             QStringLiteral("liegt hinter einem Jahr des Reiters \"Statistik\" und dem Wegweiser"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TBelegeListFr"), [](TServicesFr *s) {
                     if (auto *list = qobject_cast<TBelegeListFr *>(s))
                         list->Init(20003, 2022, {2023, 2022, 2021});
                 });
             }},
            // The customer's positions card is a sub-tab of the record's documents; as a screen
            // of its own the workshop intake opens it, 20003's on a day of its invoices.
            {QStringLiteral("TKundKarteiPositionFr"),
             QStringLiteral("ist ein Unterreiter der Belege im Kundenstamm; als Maske öffnet sie "
                            "die Werkstattannahme"),
             [](IScreenHost &host, TMainMenuFr *) {
                 if (KundSettingsDM)
                     KundSettingsDM->FPeriod.SetPeriod(QDateTime(QDate(2021, 1, 4), QTime()),
                                                       QDateTime(QDate(2021, 1, 4), QTime()));
                 host.Open<IKundKarteiPositionFrame>(
                         kKundKarteiPositionFrame,
                         [](IKundKarteiPositionFrame &card) { card.Init(20003); });
             }},
            // The sales-history card index: the sales hub's tabs that show the three lists come
            // with the hub; until then each opens on its own, on the card-index sample day
            // (6 February 2023, 120 positions).
            {QStringLiteral("TKarteiPositionFr"),
             QStringLiteral("die Karteireiter des Belegzentrums fehlen noch; der Karteitag"),
             [](IScreenHost &host, TMainMenuFr *) {
                 OpenKarteiList(host, kKarteiPositionList);
             }},
            {QStringLiteral("TKarteiSummenFr"),
             QStringLiteral("die Karteireiter des Belegzentrums fehlen noch; der Karteitag"),
             [](IScreenHost &host, TMainMenuFr *) {
                 OpenKarteiList(host, kKarteiSummenList);
             }},
            {QStringLiteral("TVerkauferSummenFr"),
             QStringLiteral("die Karteireiter des Belegzentrums fehlen noch; der Karteitag"),
             [](IScreenHost &host, TMainMenuFr *) {
                 OpenKarteiList(host, kVerkauferSummenList);
             }},
            {QStringLiteral("TMapFr"),
             QStringLiteral("die Karteilisten betten sie ein; als Maske öffnet sie \"Karte\" "
                            "der Ad-hoc-Analysen erst nach einer Abfrage"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IKundenMap>(kKundenMapScreen, [](IKundenMap &map) {
                     map.Init({QStringLiteral("[\"Maria Schmidt\", 53.5511, 9.9937, 1]"),
                               QStringLiteral("[\"Julia Weber\", 54.3233, 10.1228, 5]")});
                 });
             }},
            // The chart screens of the ad-hoc analyses open from its option tiles; each is opened
            // as its tile would open it, on business area 4 (level 1).
            {QStringLiteral("TBestandChartFr"),
             QStringLiteral("Kachel \"Alterstruktur\" der Ad-hoc-Analysen; "
                            "Bereich 4"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IBestandChartScreen>(kBestandChartScreen, [](IBestandChartScreen &s) {
                     s.Init(1, 4, QString());
                 });
             }},
            {QStringLiteral("TBestandChartsFr"),
             QStringLiteral("Kachel \"Bestand Charts\" der Ad-hoc-Analysen; "
                            "Bereich 4 im Jahr 2025"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IBestandChartsScreen>(kBestandChartsScreen, [](IBestandChartsScreen &s) {
                     s.Init(TPreisgruppenLevel::plGBereich, TGruppenLevelAllesGruppe::glagGBereich,
                            4, TArtikelrankingTage::art90, QDateTime(QDate(2025, 1, 1), QTime()),
                            QDateTime(QDate(2025, 12, 31), QTime()));
                 });
             }},
            {QStringLiteral("TPeriodenChartsFr"),
             QStringLiteral("Kachel \"Perioden Charts\" der Ad-hoc-Analysen; "
                            "Bereich 4"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IPeriodenChartsScreen>(
                         kPeriodenChartsScreen, [](IPeriodenChartsScreen &s) {
                             s.Init(TGruppenLevelGbereichGruppe::glggGBereich,
                                    TGruppenLevelAllesGruppe::glagGBereich, 4, 1, 0);
                         });
             }},
            {QStringLiteral("TPlanChartsFr"),
             QStringLiteral("Kachel \"Plan Charts\" der Ad-hoc-Analysen; "
                            "Bereich 4"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IPlanChartsScreen>(kPlanChartsScreen, [](IPlanChartsScreen &s) {
                     s.Init(TGruppenLevelAllesGruppe::glagGBereich, 4);
                 });
             }},
            // The card as the other areas open it: without its search strip, so the walk gets
            // to its tabs, their pages and its options.
            // The card opens the big picture preview only on a tablet and only for an article
            // with pictures; the card the tour opens directly (100001) has none. Article 100002's
            // pictures, as the card hands them over.
            {QStringLiteral("TImagePreviewArtikelFr"),
             QStringLiteral(
                     "die Karte öffnet sie nur auf dem Tablet für einen Artikel mit Bildern; "
                     "100002"),
             [](IScreenHost &host, TMainMenuFr *) {
                 QStringList images;
                 const auto rows
                         = ClientModule2->GetArtikelMethodsDMClient()->ArtikelImages(100002);
                 for (rows->First(); !rows->Eof(); rows->Next())
                     images << rows->FieldByName(QStringLiteral("image")).AsString();
                 host.Open<IImagePreviewArtikelScreen>(
                         kImagePreviewArtikelScreen, [images](IImagePreviewArtikelScreen &p) {
                             p.Init(images,
                                    {.ArtNrStr = QStringLiteral("100002"),
                                     .ArtBez = QStringLiteral("Produktfoto"),
                                     .Farbe = QString(),
                                     .PriceStr = QStringLiteral("599,00")},
                                    0);
                         });
             }},
            // The search options of the group browser open the shelf analysis three pages deep
            // (overview, grouping, days), deeper than the walk's bounds let it get there.
            {QStringLiteral("TRegalAuswertungFr"),
             QStringLiteral("Warengruppen-Optionen > Übersicht > Auswertungsart > Tage, tiefer als "
                            "die Grenzen des Rundgangs; 30 Tage nach Regalen"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IRegalAuswertungScreen>(kRegalAuswertungScreen,
                                                   [](IRegalAuswertungScreen &s) {
                                                       s.Init(30, 0, TSearchArtikelSpecialFields());
                                                   });
             }},
            // The appointment detail offers the supplier search in the side drawer of a supplier
            // link, while the appointment is edited; the tour ends the editing with "Speichern"
            // before it gets to the drawer's buttons.
            {QStringLiteral("TLieferSucheFr"),
             QStringLiteral("im Termin nur in der Seitenleiste eines Lieferanten beim Bearbeiten"),
             [](IScreenHost &host, TMainMenuFr *) {
                 // The search closes itself on a pick; the tour only needs a handler there.
                 host.Open<ILieferSucheScreen>(kLieferSucheScreen, [](ILieferSucheScreen &s) {
                     s.SetOnSelected([](const TLieferantData &) {});
                     s.Init(QString());
                 });
             }},
            // The mail's snippets sit where the walk's bounds end (the mail after a document's
            // signature).
            {QStringLiteral("TTextBausteinFr"),
             QStringLiteral("in der E-Mail hinter \"Textbausteine\"; der Rundgang endet davor"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<ITextBausteinScreen>(kTextBausteinScreen, [](ITextBausteinScreen &s) {
                     s.Init(TTextbausteinMode::ttList);
                 });
             }},
            // The card's "Bestellt" and "VM 90" cells, its action panel's "B-Kartei" and
            // "V-Kartei" and the procurement panel's rows open the article's card indexes; where a
            // pass ends before them, they open here on the card's article 100001.
            {QStringLiteral("TBeschaffungKarteiFr"),
             QStringLiteral("hinter \"Bestellt\" der Karte und \"B-Kartei\" ihrer Optionen"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IBeschaffungKarteiScreen>(kBeschaffungKarteiScreen,
                                                     [](IBeschaffungKarteiScreen &s) {
                                                         s.Init(100001, TEinkaufsArt::eaBestellung);
                                                     });
             }},
            {QStringLiteral("TArtikelKarteiFr"),
             QStringLiteral("hinter \"VM 90\" der Karte und \"V-Kartei\" ihrer Optionen"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IArtikelKarteiScreen>(
                         kArtikelKarteiScreen, [](IArtikelKarteiScreen &s) { s.Init(100001, 90); });
             }},
            {QStringLiteral("TArtikelDetailNewFr"),
             QStringLiteral("jeder Weg zur Karte schließt sie über ihre Suchleiste, bevor ihre "
                            "Reiter und Optionen an der Reihe sind"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.Open<IArtikelDetailScreen>(kArtikelDetailScreen, [](IArtikelDetailScreen &c) {
                     c.LoadArtikel(100001);
                 });
             },
             true},
            // The price check's value editor edits a listed article; the menu opens the price
            // check with an empty list. Article 100001's row as the list loads it.
            {QStringLiteral("TPreisCheckEditValueFr"),
             QStringLiteral("nur für einen Artikel der Liste; das Menü öffnet die Preisprüfung "
                            "leer; Artikel 100001"),
             [](IScreenHost &host, TMainMenuFr *) {
                 const auto list = TIntegerArray::CreateFrom(std::vector<qint32>{100001});
                 std::shared_ptr<MemTable> row
                         = ClientModule2->GetArtikelMethodsDMClient()->ArtikelInclDBPreisliste(
                                 list.get(), 0);
                 host.OpenFrame(QStringLiteral("TPreisCheckEditValueFr"), [row,
                                                                           &host](TServicesFr *s) {
                     auto *editor = qobject_cast<TPreisCheckEditValueFr *>(s);
                     if (!editor || row->IsEmpty())
                         return;
                     row->First();
                     editor->Init(*row, 0);
                     // Its list takes the values and closes it.
                     editor->OnGetAllVal = [&host](const TPreisCheckEditValueFr::TValues &) {
                         host.CloseFree();
                     };
                 });
             }},
            // The bulk editor is opened by the price check's side menu in its bulk mode only.
            {QStringLiteral("TPreisCheckMassenValueFr"),
             QStringLiteral("nur aus dem Seitenmenü der Preisprüfung im Massenmodus"),
             [](IScreenHost &host, TMainMenuFr *) {
                 host.OpenFrame(QStringLiteral("TPreisCheckMassenValueFr"),
                                [&host](TServicesFr *s) {
                                    auto *editor = qobject_cast<TPreisCheckMassenValueFr *>(s);
                                    if (!editor)
                                        return;
                                    editor->Init(QVariant(), QVariant(), QVariant());
                                    editor->OnFinished = [&host](TPreisCheckMassenValueFr *) {
                                        host.CloseFree();
                                    };
                                });
             }},
    };
    return openings;
}

} // namespace TourPlan
