#pragma once

#include <QString>

// What the file upload of a sales document decides without widgets.
namespace AttachmentUploadRules {

// The folder the file browser opens on. The server names one per workplace (a setting kept for
// every kind of device); it is taken only when it is a folder that exists inside home, since
// the answer must not steer the browser anywhere else on the device. Empty, missing or outside:
// downloads.
QString UploadFolder(const QString &serverFolder, const QString &home, const QString &downloads);

} // namespace AttachmentUploadRules
