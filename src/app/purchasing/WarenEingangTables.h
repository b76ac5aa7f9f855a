#pragma once

class MemTable;

// The in-memory tables of the goods receipt with fixed fields, and the copies into them.
namespace WarenEingangTables {

// The saved scan lists (goods receipts) of a branch.
void DefineWareneingang(MemTable &t);
// The delivery note of the receipt (one row once a note is taken).
void DefineLieferscheine(MemTable &t);
// The purchase orders attached to the receipt.
void DefineBestellungen(MemTable &t);
// The serial numbers captured for the positions.
void DefineArtikelSerNrs(MemTable &t);
// The positions; the calculated fields are computed by the screen's handler.
void DefineArtikels(MemTable &t);
// The snapshot of the positions sent when the server picks the position to count up.
void DefinePositionSnapshot(MemTable &t);

// Appends every row of source to target, copying each data field of target from the source
// field of the same name (letter case ignored); a field the source lacks fails the copy before
// anything is appended. The post handlers of target do not run.
void CopyRows(const MemTable &source, MemTable &target);

// The same for the positions: the quantity of the attached orders is kept as a whole number
// (halves to even), as the table stores it.
void CopyPositions(const MemTable &source, MemTable &target);

} // namespace WarenEingangTables
