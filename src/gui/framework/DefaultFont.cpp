#include "gui/framework/DefaultFont.h"

#include "services/DocumentsFolder.h"

#include <QApplication>
#include <QFile>
#include <QFont>

namespace DefaultFont {

QString Install()
{
    QFile file(DocumentsFolder::FilePath(QLatin1String(kFileName)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // An editor leaves a line break at the end; it is not part of the family's name.
    const QString family = QString::fromUtf8(file.readAll()).trimmed();
    if (family.isEmpty())
        return QString();
    QFont font(family);
    font.setPixelSize(kPixelSize);
    QApplication::setFont(font);
    return family;
}

} // namespace DefaultFont
