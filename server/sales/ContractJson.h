#pragma once

// The sales store keeps positions as Qt JSON trees and answers them as contract JSON. Every
// contract object (one with a "type" and an "id" member) of an answered value gets its own id,
// counted from 1: an object before its members, the members in the order of their names.
//
// The text is exactly what QJsonDocument's compact form gives for the renumbered tree (members
// by name, numbers as Qt writes them, the same escapes), written in one pass: a document of a
// few hundred positions is answered on every change the user makes, and rebuilding each object
// for its new id and then running Qt's writer cost more than the rest of the recalculation.

#include <QByteArray>
#include <QJsonValue>

namespace Sales {

// sizeHint: about how long the text will be (an answered document is about as long as the one
// sent), so that it is written into one buffer instead of growing through many.
QByteArray WriteContractJson(const QJsonValue &value, qsizetype sizeHint = 0);

} // namespace Sales
