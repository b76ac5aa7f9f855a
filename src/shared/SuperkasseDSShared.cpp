/*
 * Holds the fixed table of till actions and finds entries in it by name. FindHandyAction walks the
 * array that HandyActions builds on its first call, so the pointers it returns refer to that one
 * array and must not be freed.
 */
#include "shared/SuperkasseDSShared.h"

VDEFINE_RECORD(THandyAction, RecordBuilder<THandyAction>("SuperkasseDSSharedU", "THandyAction")
                                     .Field<&THandyAction::Name>("Name")
                                     .Field<&THandyAction::Tag>("Tag")
                                     .Field<&THandyAction::Caption>("Caption")
                                     .Field<&THandyAction::Gruppe>("Gruppe"))

const std::array<THandyAction, 20> &HandyActions()
{
    // Each row fills Name, Tag, Caption and Gruppe in declaration order. The size must match the
    // rows: one too many does not compile, and one too few leaves an entry with an empty name that
    // an empty search would find.
    static const std::array<THandyAction, 20> actions = {{
            {"AZurueck", 7, "Zurück", "Navigation"},
            {"AWeiter", 6, "Weiter", "Navigation"},
            {"AKunde", 1, "Kunde suchen", "Suchen"},
            {"AMengeAendern", 19, "Menge ändern", "Positionen bearbeiten"},
            {"APreisAendern", 11, "Preis ändern", "Positionen bearbeiten"},
            {"AHauptBar", 130, "BAR", "Suchen"},
            {"APositionRabattProc", 38, "Position Rabatt (%)", "Buttons"},
            {"APositionRabattW", 39, "Position Rabatt (€)", "Buttons"},
            {"APositionLoeschen", 40, "Position löschen", "Buttons"},
            {"AGesamtRabattProc", 41, "Gesamt Rabatt (%)", "Buttons"},
            {"AGesamtRabattW", 42, "Gesamt Rabatt (€)", "Buttons"},
            {"ABelegRabattW", 43, "Beleg Rabatt (€)", "Buttons"},
            {"ABelegRabattProc", 44, "Beleg Rabatt (%)", "Buttons"},
            {"ABelegabbruch", 45, "Belegabbruch", "Buttons"},
            {"AAuftrag", 46, "Auftrag", "Speichern"},
            {"AAngebot", 47, "Angebot", "Speichern"},
            {"Arechnung", 48, "Rechnung", "Speichern"},
            {"APosVerkaufer", 49, "Positions Verkaufer", "Buttons"},
            {"ABelegAendern", 50, "Beleg ändern", "Buttons"},
            {"ACashLane", 51, "Cash Lane", "Buttons"},
    }};
    return actions;
}

const THandyAction *FindHandyAction(const QString &name)
{
    // "AHauptBar_2" is looked up as "AHauptBar" and gives tag 130; "AHauptBar2", without the
    // underscore, stays as it is and finds nothing.
    const QString key
            = name.startsWith(QLatin1String("AHauptBar_")) ? QStringLiteral("AHauptBar") : name;
    // The comparison is case-sensitive, and the first match wins.
    for (const THandyAction &action : HandyActions())
        if (action.Name == key)
            return &action;
    return nullptr;
}
