#pragma once

// The reading connections' way to the database file: SQLite's own file layer with one memory
// mapping of the file per process that every connection reads from and that stays while the file
// is open.
//
// SQLite maps the file once per connection and throws that mapping away whenever another
// connection has committed. Every page a search touches afterwards costs a page fault again, in
// every connection, and the faults of all threads queue behind the unmapping: with eight reading
// connections and a till saving between searches, a search of a frequent word spent most of its
// time faulting pages in. One mapping for all keeps the pages mapped across commits; reading it is
// what SQLite's own mapping does (pages that the write-ahead log holds newer are read from the
// log, as before). Pages beyond the length the file had when it was mapped, and all pages when
// mapping fails, are read the ordinary way.

namespace SharedMapVfs {

// The name to open a connection with (sqlite3_open_v2's last argument); registers the file
// layer on first use. Nothing (the default layer) when SQLite's default layer cannot be found.
const char *Name();

} // namespace SharedMapVfs
