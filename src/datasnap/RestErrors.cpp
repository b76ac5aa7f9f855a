/*
 * Builds the exceptions for failed calls and decodes response bodies. A protocol error keeps the
 * raw body, extracts its "error" member once on construction and joins it to the status text as
 * the message.
 */
#include "datasnap/RestErrors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

QString ErrorMember(const QByteArray &body)
{
    // Error bodies are small; the generic reader is fine here.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return {};
    const QJsonValue error = doc.object().value(QLatin1String("error"));
    if (error.isString())
        return error.toString();
    if (error.isUndefined() || error.isNull())
        return {};
    // A QJsonDocument holds only an array or an object, so other values are wrapped and the
    // brackets cut off again: 42 becomes "[42]", then "42".
    return QString::fromUtf8(QJsonDocument(QJsonArray{error}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
}

QString ProtocolMessage(const QString &statusText, const QString &errorText)
{
    if (errorText.isEmpty())
        return statusText;
    return statusText + QLatin1String(":\n") + errorText;
}

} // namespace

QString DSDecodeBody(const QByteArray &body)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

// ferrortext is read from fbody, so fbody must stay declared before it; the message can be set
// only once both exist.
EDSRestProtocolError::EDSRestProtocolError(int status, const QString &statusText, QByteArray body)
    : Exception(QString())
    , fstatus(status)
    , fstatustext(statusText.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : statusText)
    , fbody(std::move(body))
    , ferrortext(ErrorMember(fbody))
{
    SetMessage(ProtocolMessage(fstatustext, ferrortext));
}

QString EDSRestProtocolError::ResponseText() const
{
    return DSDecodeBody(fbody);
}

EDSRestNetworkError::EDSRestNetworkError(QString message, THttpFailure kind, bool requestSent)
    : Exception(std::move(message))
    , fkind(kind)
    , frequestsent(requestSent)
{}

EDSConversionError::EDSConversionError(QString message)
    : Exception(std::move(message))
{}
