#pragma once

// The tasks that name a sales document or a repair order: the rows of the one task store
// (`aufgaben`) whose rechnr or repnr is the record's number.

#include "core/Database.h"
#include "core/ServerCore.h"

namespace RecordTasks {

enum class Record { Beleg, Werkstatt };

// "aufgabenr", "bez", "prioritaet", "status" (its name), "faelligkeit", "erledigt", "info",
// "bearbeiter" (the assignees' names).
TableResult List(Database &db, Record record, qint64 nr);

} // namespace RecordTasks
