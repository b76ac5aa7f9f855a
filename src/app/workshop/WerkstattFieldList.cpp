/*
 * Turns the current row of the order card into the list of field entries that a save sends. Build
 * walks a fixed table of field id, column name and read mode, passes each column through Read,
 * then appends the entries that depend on the mode or come after the table. Editor copies the
 * finished list into a new TWerkstattFieldsEditor in the same order. Nothing is kept between
 * calls.
 */
#include "app/workshop/WerkstattFieldList.h"

#include "platform/MemTable.h"
#include "shared/WerkstattDSShared.h"

namespace WerkstattFieldList {

namespace {

enum class TRead { Number, Value, Text };

// An empty record and an unknown column both count as null, so a mistyped column name raises no
// error here but yields 0, a null value or an empty text.
QVariant Read(const MemTable &record, const char *name, TRead how)
{
    const MemField *f = record.IsEmpty() ? nullptr : record.FindField(QLatin1String(name));
    const bool null = !f || f->IsNull();
    switch (how) {
    case TRead::Number:
        return null ? 0 : f->AsInteger();
    case TRead::Value:
        return null ? QVariant() : f->AsVariant();
    case TRead::Text:
        return null ? QString() : f->AsString();
    }
    return QVariant();
}

} // namespace

std::vector<TEntry> Build(const MemTable &record, bool insert, bool statusPicked, double today)
{
    using F = TWerkstattField;
    // The array order is the order of the entries. The column filiale is read three times on
    // purpose of the table: it fills wfFiliale, wfLagerortFiliale and wfVersandFiliale, so one
    // change in the record reaches all three.
    const struct
    {
        F field;
        const char *name;
        TRead how;
    } order[] = {
            {F::wfKundnr, "kundnr", TRead::Number},
            {F::wfFabrikat, "fabrikat", TRead::Text},
            {F::wfFehlerinfo, "fehlerinfo", TRead::Text},
            {F::wfArtnr, "artnr", TRead::Value},
            {F::wfArtikel, "artikel", TRead::Text},
            {F::wfAnnehmernr, "annehmernr", TRead::Value},
            {F::wfTechnikernr, "technikernr", TRead::Value},
            {F::wfZubehoer, "zubehoer", TRead::Text},
            {F::wfRepart, "repart", TRead::Text},
            {F::wfATyp, "atyp", TRead::Number},
            {F::wfFiliale, "filiale", TRead::Number},
            {F::wfGernr, "gernr", TRead::Value},
            {F::wfGeraeteart, "gerartnr", TRead::Value},
            {F::wfBemerkung, "bemerkung", TRead::Text},
            {F::wfLagerortFiliale, "filiale", TRead::Number},
            {F::wfLagerortLager, "lager", TRead::Number},
            {F::wfVersandFiliale, "filiale", TRead::Number},
    };
    std::vector<TEntry> entries;
    for (const auto &o : order)
        entries.push_back({o.field, Read(record, o.name, o.how)});
    if (insert)
        entries.push_back({F::wfVDatum, today});
    entries.push_back({F::wfKundAnsprechNr, Read(record, "kundansprechnr", TRead::Value)});
    entries.push_back({F::wfProtokol, Read(record, "protokol", TRead::Text)});
    entries.push_back({F::wfAuftragg, Read(record, "auftragg", TRead::Text)});
    // Read as a value, not a number, so that a null status stays distinguishable from 0 and its
    // entry is left out even when a status was picked.
    const QVariant status = Read(record, "status", TRead::Value);
    if (statusPicked && !status.isNull())
        entries.push_back({F::wfStatus, status.toInt()});
    return entries;
}

std::unique_ptr<TWerkstattFieldsEditor> Editor(const std::vector<TEntry> &entries)
{
    auto editor = std::make_unique<TWerkstattFieldsEditor>();
    for (const TEntry &e : entries)
        editor->AddField(e.field, e.value);
    return editor;
}

} // namespace WerkstattFieldList
