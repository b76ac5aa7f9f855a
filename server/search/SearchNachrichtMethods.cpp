// TSearchNachrichtMethodsDM: the message centre's lists on the paged-search protocol. A user
// sees only the messages received (typ 1) or sent (typ 2) under the own user number; nothing
// the client sends widens that. "name" is the sender's user group, so that a reply's recipient
// reads like one taken from the user picker ("bob (Lager); ").

#include "core/Database.h"
#include "core/ServerCore.h"
#include "search/PagedSearch.h"

using namespace PagedSearch;

namespace {

using namespace Decl;

std::vector<TableColumn> MessageColumns()
{
    return {Column("nr", Int),
            Column("absender", Int),
            Column("absender_name", Text),
            Column("name", Text),
            Column("empfaenger_name", Text, 4000),
            Column("betreff", Text, 200),
            Column("text", Text, 4000),
            Column("gesendet", DateTime),
            Column("gelesen", DateTime),
            Column("nameskuerzel", Text, 10)};
}

// One row per message received by the user (the select's "?").
const Service kEmpfangen{
        "SELECT n.nr, n.absender, a.username AS absender_name, "
        "coalesce(g.gname, '') AS name, "
        "e.username AS empfaenger_name, n.betreff, n.text, n.gesendet, n.gelesen, "
        "coalesce(p.nameskuerzel, '') AS nameskuerzel "
        "FROM nachrichten n JOIN benutzer a ON a.usernr = n.absender "
        "LEFT JOIN personal p ON p.vnr = a.vnr JOIN benutzer e ON e.usernr = n.empfaenger "
        "LEFT JOIN benutzer_gruppe bg ON bg.usernr = a.usernr "
        "LEFT JOIN benutzergruppen g ON g.gnr = bg.gnr "
        "WHERE n.empfaenger = ? AND n.empfaenger_geloescht = 0",
        MessageColumns(),
        {{"betreff", "Betreff", "n.betreff", Match::Contains},
         {"text", "Text", "n.text", Match::Contains},
         {"name", "Name", "a.username", Match::Contains}},
        "n.nr",
        "n.gesendet DESC"};

// A message is stored once per recipient; the user's sent list shows it once, with all its
// recipients in one text, read when every recipient has read it.
const Service kGesendet{
        "SELECT m.nr, m.absender, m.absender_name, m.name, m.empfaenger_name, m.betreff, m.text, "
        "m.gesendet, m.gelesen, m.nameskuerzel FROM ("
        "  SELECT min(n.nr) AS nr, n.absender, a.username AS absender_name, "
        "  coalesce(g.gname, '') AS name, "
        "  group_concat(e.username, ', ') AS empfaenger_name, n.betreff, n.text, n.gesendet, "
        "  CASE WHEN count(n.gelesen) = count(*) THEN max(n.gelesen) END AS gelesen, "
        "  coalesce(p.nameskuerzel, '') AS nameskuerzel "
        "  FROM nachrichten n JOIN benutzer a ON a.usernr = n.absender "
        "  LEFT JOIN personal p ON p.vnr = a.vnr JOIN benutzer e ON e.usernr = n.empfaenger "
        "  LEFT JOIN benutzer_gruppe bg ON bg.usernr = a.usernr "
        "  LEFT JOIN benutzergruppen g ON g.gnr = bg.gnr "
        "  WHERE n.absender = ? AND n.absender_geloescht = 0 GROUP BY n.absender, n.gesendet, "
        "n.betreff, n.text) m "
        "WHERE 1 = 1",
        MessageColumns(),
        {{"betreff", "Betreff", "m.betreff", Match::Contains},
         {"text", "Text", "m.text", Match::Contains},
         {"name", "Name", "m.empfaenger_name", Match::Contains}},
        "m.nr",
        "m.gesendet DESC"};

void SearchNachricht(ServerCall &c)
{
    const qint64 typ = c.Int("typ");
    if (typ != 1 && typ != 2)
        throw ServerError(400, QStringLiteral("Unbekannte Nachrichtenart %1").arg(typ));
    const Service &service = typ == 1 ? kEmpfangen : kGesendet;
    Query q{"", {c.GetSession().userNr}, ""};
    AddCriterion(service, c.Text("kriteriumid"), c.Text("searchtext"), q);
    AnswerPage(c, service, q);
}

} // namespace

void RegisterSearchNachrichtMethods(MethodRegistry &r)
{
    const char *cls = "TSearchNachrichtMethodsDM";
    r.Add({cls,
           "SearchNachricht",
           {{"typ", In, Int},
            {"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           SearchNachricht});
    // Hints complete subjects of the user's received messages.
    RegisterCriteriaAndHints(r, cls, kEmpfangen, [](ServerCall &c) {
        return std::vector<QVariant>{c.GetSession().userNr};
    });
}
