#pragma once

#include "platform/MemTable.h"

#include <QString>

#include <memory>

// Tables that the server sends as one string: the XML data packet of a client data set
// (DATAPACKET, field descriptions under METADATA/FIELDS, rows under ROWDATA) whose FIELD elements
// also carry the caption ("DisplayLabel"), the visibility ("Visible") and the display format
// ("DisplayFormat") the server chose. Some methods send the packet as Base64 text of its zlib
// stream. Below the widgets, so work functions can load packets as well as screens.
//
// The reader takes the packet as outside input: no DTD and no entity is processed (a packet with
// a DOCTYPE is refused before anything in it is expanded), a compressed packet is inflated only
// up to MaxPacketSize(), and anything it cannot read raises Exception with a German text; the
// table it was meant for stays as it was.

// Fills destVT from the packet: its fields and rows are replaced by the packet's, with each
// field's caption, visibility and format. An empty text leaves destVT untouched.
void LoadVTFrom(MemTable &destVT, const QString &StringData64);

// The packet text: a packet in XML passes unchanged, anything else is taken as Base64 of a zlib
// stream and inflated.
QString GetDecompressed(const QString &str64);

// Reads a packet (XML) into DestCDS, replacing its fields and rows, with the presentation
// attributes applied.
void LoadCDSData(MemTable &DestCDS, const QString &StringData);

// Copies caption, visibility and (for numbers and date-times) the display format of each field
// of dsS to the field of the same name in dsT; a field dsT lacks raises EFieldNotFound.
void CopyAditionalData(const MemTable &dsS, MemTable &dsT);

// Upper limit of an inflated packet in bytes (default 64 MB).
qint64 MaxPacketSize();
void SetMaxPacketSize(qint64 bytes);
