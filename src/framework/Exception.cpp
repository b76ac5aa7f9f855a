/*
 * Keeps every message both as QString and as UTF-8, because what() hands out a pointer into stored
 * bytes.
 */
#include "framework/Exception.h"

#include <QFileInfo>

Exception::Exception(QString message)
    : fmessage(std::move(message))
    , futf8(fmessage.toUtf8())
{}

void Exception::SetMessage(QString message)
{
    fmessage = std::move(message);
    // Pointers that what() returned earlier are invalid from here on.
    futf8 = fmessage.toUtf8();
}

EAssertionFailed::EAssertionFailed(const QString &text, const char *file, int line)
    : Exception(QStringLiteral("%1 (%2, Zeile %3)")
                        .arg(text, QFileInfo(QString::fromLocal8Bit(file)).fileName())
                        .arg(line))
{}

EAbstractError::EAbstractError()
    : Exception(QStringLiteral("Abstrakter Fehler"))
{}
