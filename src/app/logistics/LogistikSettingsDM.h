#pragma once

#include "doors/logistics/LogisticsDoor.h"

#include <QString>
#include <QVariant>

#include <optional>

// The device's logistics session: the warehouse vehicle it is logged in with, the relocation
// being carried out, the current picking run and whether the warehouse runs without pallets.
// It lives in memory only: after a restart the screens rebuild it from the server. Created once
// at start-up; while it lives it answers WarehouseVehicle::IsLoggedIn. GUI thread only; a
// background work receives the values it needs when it starts.
//
// Variant fields distinguish three states: unassigned (never written: no QVariant at all, which
// is not null and reads as 0), null (none: an invalid QVariant, as a data set's null field reads)
// and a value. Creation sets the fields the screens test first to null.
using TSessionValue = std::optional<QVariant>;

class TLogistikSettingsDM
{
public:
    TLogistikSettingsDM();
    ~TLogistikSettingsDM();
    TLogistikSettingsDM(const TLogistikSettingsDM &) = delete;
    TLogistikSettingsDM &operator=(const TLogistikSettingsDM &) = delete;

    // Vehicle.
    bool IsLogged() const { return !IsNull(fFahrzeugNr); }
    // Only while IsLogged; anything else is a programming error.
    int FahrzeugNr() const;
    void SetFahrzeugNr(int anr) { fFahrzeugNr = QVariant(anr); }
    QString FahrzeugBarcode;
    QString FahrzeugBez;
    // Forgets the vehicle only; a half-done relocation and the picking run stay.
    void Logout();

    // The relocation being carried out.
    TSessionValue ZielPlatzNr;
    QString ZielPlatzBez;
    TSessionValue BehaelterNr;
    TSessionValue ARTNR;
    TSessionValue LagerPlatzUmlagerungNr;
    bool IsManuellZielplatz = false;
    int WEAnzahl = 0;
    bool HasBehaelterNr() const { return !IsNull(BehaelterNr); }
    bool HasZielPlatz() const { return !IsNull(ZielPlatzNr); }
    bool CanBestaetigen() const { return HasBehaelterNr() && HasZielPlatz(); }
    bool HasLagerplatzUmlagerungNr() const { return !IsNull(LagerPlatzUmlagerungNr); }
    // Back to the state before the first scan of a relocation. The target text stays: the
    // screens overwrite it whenever they set a target.
    void ResetToBehaelterState();

    // The picking run.
    TSessionValue Lagerkommissionierungnr;
    TSessionValue KommissPalette;
    TSessionValue FehlBestand;
    TSessionValue BelegNr;
    bool FuerAutomatikLagerplatz = false;
    bool IsMultiMepo = false;
    bool IsPickliste = false;
    // An unassigned field reads as an empty text and as false, as the null test leaves it.
    bool IsKommissionierungPalette() const
    {
        return !IsNull(KommissPalette) && !KommissPalette.value_or(QVariant()).toString().isEmpty();
    }
    bool IsFehlBestand() const
    {
        return !IsNull(FehlBestand) && FehlBestand.value_or(QVariant()).toBool();
    }
    bool IsEinzelAbholung() const { return !IsNull(BelegNr); }
    void ResetEinzelAbholung() { BelegNr = Null(); }

    // Asked of the server each time the logistics menu opens.
    bool IsLogistikWithoutPalette = false;

    // A null value (none), as the fields hold it.
    static TSessionValue Null() { return QVariant(); }
    // True for null only: an unassigned field is not null.
    static bool IsNull(const TSessionValue &v) { return v && v->isNull(); }
    // The value as a number; unassigned and null read as 0.
    static int AsInt(const TSessionValue &v) { return v ? v->toInt() : 0; }

private:
    TSessionValue fFahrzeugNr;
};

// The session while it lives (set by its constructor, cleared by its destructor); not owned.
extern TLogistikSettingsDM *LogistikSettingsDM;
