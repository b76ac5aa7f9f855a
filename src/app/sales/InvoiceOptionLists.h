#pragma once

#include <QString>

#include <optional>
#include <span>

// The entries of the editor's options drawer: five lists of caption, icon and what the entry
// does. Entries are chosen by caption; a caption found in several lists acts as its entry in the
// first of them in the order "Einfügen", "Beleg", "Bearbeiten", "Info", saved document.
namespace InvoiceOptions {

enum class TAction {
    ArtikelSuche,
    Langtext,
    Textbaustein,
    Leerzeile,
    Vertragsverkauf,
    Versicherung,
    Foto,
    KundeSuchen,
    CashLane,
    Speichern,
    Termin,
    Belegkalkulation,
    ExterneBelegnummer,
    Einstellungen,
    Belegdatum,
    Kommentar,
    Signatur,
    ProjektSuchen,
    BelegLaden,
    Bearbeiten,
    Warenausgabeart,
    Kalkulation,
    Anzahlung,
    Verkaeufer,
    VerbundeneArtikel,
    Flaechenberechnung,
    Seriennummer,
    Loeschen,
    Artikelstamm,
    Produktinformation,
    Filialuebersicht,
    Bestellanforderung,
    Kopieren,
    Storno,
    Drucken,
    Dateiupload,
    Anlagen,
    Aufgabe,
    Positionen,
    ProjektAnzeigen,
    Zeiterfassung
};

struct TEntry
{
    const char *caption;
    const char *icon;
    TAction action;
};

// The pages of the drawer, in the order of their lists' page indexes.
enum TPage { pgBeleg = 0, pgAdd = 1, pgEdit = 2, pgInfo = 3, pgSaved = 4 };

std::span<const TEntry> List(TPage page);
// The lists in the order a caption is looked up in.
inline constexpr TPage kLookupOrder[] = {pgAdd, pgBeleg, pgEdit, pgInfo, pgSaved};

// The action of a caption; none for a caption of no list.
std::optional<TAction> ActionOf(const QString &caption);

// The "Beleg" entries left out when the list is filled on a read-only document.
bool OnlyWhenEditable(TAction action);

} // namespace InvoiceOptions
