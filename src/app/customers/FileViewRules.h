#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <optional>

// What the file viewer and browser decide without widgets: where a fetched file lives in the
// local cache folder, from when the browser lists files, and which files it lists.
namespace FileViewRules {

// The cache file of a stored file: the server's id and extension name it, so only an id of
// digits and an extension of a dot and 1-8 letters or digits are taken, and the path must stay
// inside the folder. Nothing for anything else.
std::optional<QString> CachePath(const QString &folder, const QString &fileID,
                                 const QString &extension);
// The start of the listed period: an hour before now, as one date-time, so that shortly after
// midnight the files of the evening before are listed.
QDateTime PeriodStart(const QDateTime &now);
// The files directly in the folder changed after since, newest first. Nothing for a folder that
// cannot be listed (error then says why).
QList<QFileInfo> FilesSince(const QString &folder, const QDateTime &since, QString *error);

} // namespace FileViewRules
