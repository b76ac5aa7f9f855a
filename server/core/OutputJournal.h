#pragma once

// The output journal: this server has no printers, label printers, mail server or till
// devices, so every print, label, mail and device command is written into the table
// "ausgabejournal" instead, where tests read it through the control endpoint
// /_control/outputs, as they read the request log.

#include "core/ServerCore.h"

#include <QJsonArray>
#include <QString>

class Database;

namespace Support {

// art: "druck", "etikett", "mail" or "geraet"; ziel: what it is about ("Beleg 17").
void Journal(ServerCall &c, const char *art, const QString &ziel, const QString &inhalt);

// Every entry, oldest first: [{"nr","art","ziel","inhalt","usernr"}].
QJsonArray JournalEntries(Database &db);

} // namespace Support
