#pragma once

// The server's own reading and writing of wire values. Written apart from the client's
// encoder and reader on purpose: tests that pass through both sides then check two
// implementations against each other, not one against itself.

#include "core/ServerCore.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace simdjson::dom {
class element;
}

namespace WireFormat {

QString DecodeSegment(const QByteArray &raw);

// A URL segment as a value of the declared type; ServerError 400 when it does not convert.
QVariant ParseSegment(const QString &text, int type, const char *name);
// A body value; JSON values come back as their raw text in a QByteArray.
QVariant ParseJson(const simdjson::dom::element &value, int type, const char *name);
// The value a missing trailing input gets.
QVariant DefaultFor(int type);

double DayNumberFromText(const QString &text, bool *ok);
QString DayNumberToText(double days);

void AppendString(QByteArray &out, const QString &text);
void AppendValue(QByteArray &out, const QVariant &value, int type);
void AppendTable(QByteArray &out, const TableResult &table);

// {"error":"..."}
QByteArray ErrorBody(const QString &message);

} // namespace WireFormat
