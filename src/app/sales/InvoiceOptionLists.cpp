/*
 * Keeps the drawer's entries in constant tables, one for each page, and answers two questions
 * about them: which entries a page has and what a caption does. List hands out views of the
 * tables, so nothing is copied and a result stays valid for the whole run. ActionOf goes through
 * the same tables in the order of kLookupOrder, which means that a new entry needs only its table
 * row to be found.
 */
#include "app/sales/InvoiceOptionLists.h"

namespace InvoiceOptions {

namespace {

using A = TAction;

constexpr TEntry kAdd[] = {
        {"Artikel hinzufügen", "shopping_basket_add 48x48", A::ArtikelSuche},
        {"Langtext", "document_text 64x64", A::Langtext},
        {"Textbaustein", "pieces 64x64", A::Textbaustein},
        {"Leerzeile", "document_header 64x64", A::Leerzeile},
        {"Vertragsartikelverkauf", "mobilephone3 64x64", A::Vertragsverkauf},
        {"Versicherung", "umbrella_open 64x64", A::Versicherung},
        {"Foto", "camera 64x64", A::Foto},
};

// "Termin", "Externe Belegnummer" and "Beleg laden" are also in kSaved, with the same actions, so
// it makes no difference which row the lookup meets first.
constexpr TEntry kBeleg[] = {
        {"Kunde suchen", "businesspeople2_search 48x48", A::KundeSuchen},
        {"Cash Lane", "desk", A::CashLane},
        {"Speichern", "floppy_disk 64x64", A::Speichern},
        {"Termin", "calendar_clock_add 48x48", A::Termin},
        {"Belegkalkulation", "money_bills 64x64", A::Belegkalkulation},
        {"Externe Belegnummer", "document_page_number 64x64", A::ExterneBelegnummer},
        {"Einstellungen", "gearwheels 64x64", A::Einstellungen},
        {"Belegdatum", "calendar_31 64x64", A::Belegdatum},
        {"Kommentar", "comment 50x50", A::Kommentar},
        {"Signatur", "unterschriftenpad_v1", A::Signatur},
        {"Projekt", "road_roller 64x64", A::ProjektSuchen},
        {"Beleg laden", "book 64x64", A::BelegLaden},
};

constexpr TEntry kEdit[] = {
        {"Bearbeiten", "pencil 64x64", A::Bearbeiten},
        {"Warenausgabeart", "shopping_cart_full 64x64", A::Warenausgabeart},
        {"Kalkulation", "money_interest 64x64", A::Kalkulation},
        {"Anzahlung", "money2 64x64", A::Anzahlung},
        {"Verkäufer", "businesspeople2 64x64", A::Verkaeufer},
        {"Verbundene Artikel", "objects 64x64", A::VerbundeneArtikel},
        {"Flächenberechnung", "sizes 64x64", A::Flaechenberechnung},
        {"Seriennummer bearbeiten", "barcode_scanner 48x48", A::Seriennummer},
        {"Löschen", "delete 64x64", A::Loeschen},
};

constexpr TEntry kInfo[] = {
        {"Artikelstamm", "hand_touch 48x48", A::Artikelstamm},
        {"Produktinformation", "information 64x64", A::Produktinformation},
        {"Filialübersicht", "houses 64x64", A::Filialuebersicht},
        {"Bestellanforderung", "note_pinned 64x64", A::Bestellanforderung},
};

// The blank at the end of "Projekt " matters: captions are compared exactly, and "Projekt" without
// it is the kBeleg entry. Trimmed, this entry would act as ProjektSuchen instead of
// ProjektAnzeigen, because kBeleg is searched earlier.
constexpr TEntry kSaved[] = {
        {"Beleg ändern", "pencil 64x64", A::Bearbeiten},
        {"Kopieren", "copy 64x64", A::Kopieren},
        {"Storno", "selection_delete 64x64", A::Storno},
        {"Drucken", "printer 64x64", A::Drucken},
        {"Dateiupload", "upload_file 48x48", A::Dateiupload},
        {"Anlagen", "document_attachment 64x64", A::Anlagen},
        {"Externe Belegnummer", "document_page_number 64x64", A::ExterneBelegnummer},
        {"Aufgabe", "folder 64x64", A::Aufgabe},
        {"Positionen", "spreadsheed_row", A::Positionen},
        {"Termin", "calendar_clock_add 48x48", A::Termin},
        {"Projekt ", "road_roller 64x64", A::ProjektAnzeigen},
        {"Beleg laden", "book 64x64", A::BelegLaden},
        {"Zeiterfassung", "clock_forward", A::Zeiterfassung},
};

} // namespace

std::span<const TEntry> List(TPage page)
{
    switch (page) {
    case pgBeleg:
        return kBeleg;
    case pgAdd:
        return kAdd;
    case pgEdit:
        return kEdit;
    case pgInfo:
        return kInfo;
    case pgSaved:
        return kSaved;
    }
    // Reached only with a value that is none of the pages; the empty span lets a loop over it
    // simply do nothing.
    return {};
}

// The captions are UTF-8, and fromUtf8 keeps the umlauts, as in "Löschen", equal to those of the
// given text. Upper and lower case count as different.
std::optional<TAction> ActionOf(const QString &caption)
{
    for (TPage page : kLookupOrder)
        for (const TEntry &entry : List(page))
            if (caption == QString::fromUtf8(entry.caption))
                return entry.action;
    return std::nullopt;
}

// Both actions occur in kBeleg only, so applying this test to another page leaves out nothing.
bool OnlyWhenEditable(TAction action)
{
    return action == TAction::CashLane || action == TAction::Speichern;
}

} // namespace InvoiceOptions
