#pragma once

#include <QString>

class MemTable;

// The rules of the appointment list and the working-time screens that need no widget: the
// texts of a card, the sums of booked time, the tap regions of a card and the rounding of
// booked minutes.
namespace TerminListRules {

// Booked minutes as total hours and minutes ("01:30", "25:10"): a sum of a day or more keeps
// its hours instead of starting again at 00:00.
QString HoursMinutes(qint64 minutes);
// Elapsed seconds as total hours, minutes and seconds ("00:30:15", "26:00:15").
QString HoursMinutesSeconds(qint64 seconds);
// A duration in days (the wire's date-time difference) as whole seconds, rounded.
qint64 DaysToSeconds(double days);

// The articles of a card, from the rows of the appointment's detail answer: for a document,
// the rows from the first up to the first row of another document, each stock-kept row
// delivered ("lieferart" 2 or 3) as "fabrikat artbez" (or "artbez" alone without make), joined
// by ", "; for a workshop order the first row's article whatever its kind.
QString ArticleText(MemTable &rows, bool workshopOrder);

// The note of a card on one line: RTF as its plain text; a note with a "vx://" record link only
// what follows its first CR LF (nothing without one); line breaks become blanks.
QString InfoText(const QString &stored);

// The action picture of a card by the appointment's state (null: -1); empty for a state that
// leaves the picture as it was.
QString StatusImage(int status);
// The action picture of a workshop card by the kind of its last booking ("BA" running, "BE"
// ended).
QString BookingImage(const QString &art);

// Where a tap on a card lands, in the order the rules are tried.
enum class TCardTap {
    Kunde,       // the customer icon (only for a card with a customer)
    Telefon,     // the phone icon
    Aktion,      // the action icon: working time or a new document
    Route,       // the route icon
    Email,       // the e-mail icon
    BelegNummer, // the document or order number
    NeuerBeleg,  // the new-document icon
    Projekt,     // the project icon
    Termin       // anywhere else: the appointment itself
};

// The places of the card's movable parts the regions depend on.
struct TCardGeometry
{
    double width = 0;          // the list's width
    double imageTypeX = 0;     // left edge of the document-kind picture
    double rechRepNrWidth = 0; // width of the number text
    double newBelegX = 0;      // left edge of the new-document icon
    double newBelegWidth = 0;
};

// The region of a tap at (x, y) inside a card; all comparisons strict. A card without customer
// passes its customer icon on to the following rules.
TCardTap CardTapAt(double x, double y, const TCardGeometry &card, bool hasKunde);

// Minutes typed into the booking form as whole minutes: to the nearest integer, a half to the
// even neighbour (7.5 gives 8, 6.5 gives 6).
int RoundMinutes(double value);

// How a working-time history gives its durations: whole minutes (documents) or days (repair
// orders, shown as total hours, minutes and seconds).
enum class TDauer { Minutes, Days };
// Fills target with the history rows of source and a total row: "dauer" the sum, and "Gesamt"
// in labelField when the table has it. The first fill gives target the source's fields (a
// duration in days as text); later fills keep them. A history of minutes without an integer
// "dauer" gets no total; an empty source leaves target empty.
void FillHistory(MemTable &source, MemTable &target, TDauer dauer, const QString &labelField);

} // namespace TerminListRules
