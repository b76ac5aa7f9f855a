#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// What the document list, the photo upload and the attachment upload decide without widgets:
// how far a photo is scaled, which entries are pictures, what "Show" does with a file, the names
// new photos get and which file category an attachment upload takes.
namespace DocumentRules {

// Photos are kept and uploaded at most this high.
inline constexpr int kMaxPhotoHeight = 1080;

// A taller picture scaled to kMaxPhotoHeight, the width in proportion (rounded); a lower one as
// it is.
QSize ScaledToMaxHeight(const QSize &size);
// A picture entry: the file name ends in ".jpg", ".png" or ".bmp", letter case ignored.
bool IsImage(const QString &fileName);

enum class TShowKind { Pdf, Picture, OtherFile };
// "Show" goes by the file name's exact ending: "pdf" to the PDF viewer, "png" or "jpg" to the
// picture page, anything else ("PDF", "jpeg", "bmp", ...) to the file viewer.
TShowKind ShowKindOf(const QString &fileName);
// The file name's extension with its dot (".docx"), empty when it has none.
QString ExtensionWithDot(const QString &fileName);

// A new photo's name, "dd.MM.yyyy_hh-mm-ss.jpg".
QString PhotoFileName(const QDateTime &now);
// An attachment's name, "yyyy-mm-dd-hhnn.jpg", after the record number and "-" once the record
// exists.
QString AttachmentFileName(const QDateTime &now, std::optional<int> recordNr);

// The category an attachment upload takes, by the categories' extension lists in order: the
// first whose extensions hold "jpg" (letter case ignored); the first category when none does,
// so that an upload always has one; -1 without categories.
int PhotoCategoryIndex(const QStringList &extensions);

} // namespace DocumentRules
