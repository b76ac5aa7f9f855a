// TMarketingMethodsDM: campaigns with their questions and answers, from the sample tables.

#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

using namespace Support;

// The handlers keep no state: each call takes its key from the input and runs its own queries, so
// the client walks from campaign to questions to answers by the ids it received.
void RegisterMarketingMethods(MethodRegistry &r)
{
    using namespace Decl;
    const char *cls = "TMarketingMethodsDM";
    // The aktiv flag alone decides; von and bis are sent along but not compared with today's date.
    r.Add({cls, "ActiveKampagnes", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               SetRows(c, "", {{"id", Int}, {"name", Text}, {"von", DateTime}, {"bis", DateTime}},
                       "SELECT id, name, von, bis FROM kampagnen WHERE aktiv = 1 ORDER BY id");
           }});
    r.Add({cls,
           "Questions",
           {{"campaignID", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               // Ordered by pos, not id, so the questions can be arranged independently of when
               // they were entered. An unknown campaign selects no rows.
               SetRows(c, "", {{"id", Int}, {"frage", Text}, {"pos", Int}},
                       "SELECT id, frage, pos FROM kampagnen_fragen WHERE kampagne = ? ORDER BY "
                       "pos",
                       {c.Int("campaignID")});
           }});
    r.Add({cls,
           "Answers",
           {{"questionID", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               SetRows(c, "", {{"id", Int}, {"antwort", Text}, {"pos", Int}},
                       "SELECT id, antwort, pos FROM kampagnen_antworten WHERE frage = ? "
                       "ORDER BY pos",
                       {c.Int("questionID")});
           }});
    // Fills two tables in one call from a single question id, saving the client separate calls to
    // Questions and Answers.
    r.Add({cls,
           "Matrix",
           {{"questionID", In, Int}, {"aanswers", Out, Table}, {"questions", Out, Table}},
           Access::User,
           [](ServerCall &c) {
               // The answers of the question and the campaign's questions it belongs with.
               SetRows(c, "aanswers", {{"id", Int}, {"antwort", Text}, {"pos", Int}},
                       "SELECT id, antwort, pos FROM kampagnen_antworten WHERE frage = ? "
                       "ORDER BY pos",
                       {c.Int("questionID")});
               // The inner select finds the question's campaign, the outer one all questions of
               // it, the given one included. For an unknown id the inner select yields NULL, which
               // equals nothing, so no question is returned.
               SetRows(c, "questions", {{"id", Int}, {"frage", Text}, {"pos", Int}},
                       "SELECT f.id, f.frage, f.pos FROM kampagnen_fragen f WHERE f.kampagne = "
                       "(SELECT kampagne FROM kampagnen_fragen WHERE id = ?) ORDER BY f.pos",
                       {c.Int("questionID")});
           }});
}
