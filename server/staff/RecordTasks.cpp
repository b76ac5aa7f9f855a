#include "staff/RecordTasks.h"

#include "core/Tables.h"

namespace RecordTasks {

using namespace Decl;

TableResult List(Database &db, Record record, qint64 nr)
{
    const auto columns = Support::Columns({{"nr", Int},
                                           {"bez", Text},
                                           {"prioritaet", Int},
                                           {"status", Text},
                                           {"faelligkeit", DateTime},
                                           {"erledigt", Bool},
                                           {"info", Text}});
    // The column comes from this code, never from the caller.
    const char *sql = record == Record::Beleg
                              ? "SELECT a.nr, a.bez, a.prioritaet, coalesce(s.bez, ''), "
                                "a.faelligkeit, a.erledigt, a.info FROM aufgaben a LEFT JOIN "
                                "aufgaben_status s ON s.nr = a.status WHERE a.rechnr = ? "
                                "ORDER BY a.nr"
                              : "SELECT a.nr, a.bez, a.prioritaet, coalesce(s.bez, ''), "
                                "a.faelligkeit, a.erledigt, a.info FROM aufgaben a LEFT JOIN "
                                "aufgaben_status s ON s.nr = a.status WHERE a.repnr = ? "
                                "ORDER BY a.nr";
    return Support::All(db, sql, {nr}, columns);
}

} // namespace RecordTasks
