#include "staff/RecordTasks.h"

#include "core/Tables.h"

namespace RecordTasks {

using namespace Decl;

TableResult List(Database &db, Record record, qint64 nr)
{
    // The columns the shared task list reads ("aufgabenr", "status", "bearbeiter"), as the
    // customer's and the project's task lists serve them.
    const auto columns = Support::Columns({{"aufgabenr", Int},
                                           {"bez", Text},
                                           {"prioritaet", Int},
                                           {"status", Text},
                                           {"faelligkeit", DateTime},
                                           {"erledigt", Int},
                                           {"info", Text},
                                           {"bearbeiter", Text}});
    // The column comes from this code, never from the caller.
    const QByteArray where = record == Record::Beleg ? "a.rechnr" : "a.repnr";
    const QByteArray sql
            = "SELECT a.nr, a.bez, a.prioritaet, coalesce(s.bez, ''), a.faelligkeit, a.erledigt, "
              "a.info, (SELECT group_concat(n, ', ') FROM (SELECT trim(p.vorname || ' ' || "
              "p.name) AS n FROM aufgaben_personal ap JOIN personal p ON p.vnr = ap.vnr "
              "WHERE ap.aufgabenr = a.nr ORDER BY ap.pos)) FROM aufgaben a "
              "LEFT JOIN aufgaben_status s ON s.nr = a.status WHERE "
              + where + " = ? ORDER BY a.nr";
    return Support::All(db, sql.constData(), {nr}, columns);
}

} // namespace RecordTasks
