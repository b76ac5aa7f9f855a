#pragma once

#include <QString>

#include <memory>

class TSettingsDM;

// The device's default terms of payment as the sales settings keep them.
struct TZahlBed
{
    int Nr = 0;
    QString Name;
    void SetZahlBed(int ANr, const QString &AName)
    {
        Nr = ANr;
        Name = AName;
    }
};

// The sales switches of the device in the local settings database (table "belegsettings", one
// row under the key "zoq"): margins visible, options screen first, quantity asked after adding,
// scan mode, and the default terms of payment. The values are read once and then served from
// here; every setter stores at once.
//
// The shell keeps the margin switch in the same row. So that neither side overwrites what the
// other stored, a setter reads the stored row afresh and changes only its own column in it.
// Every value goes into the SQL as a bound parameter (a quote in the terms text is stored as
// typed). GUI thread only.
class TInvoiceSettingsDM
{
public:
    // Reads the row (creating or extending the table first).
    TInvoiceSettingsDM();
    ~TInvoiceSettingsDM();

    bool RohDBVisible() const { return FRohDBVisible; }
    bool EditPosition() const { return FEditPosition; }
    bool EditMenge() const { return FEditMenge; }
    bool ScanModeActive() const { return FScanModeActive; }
    const TZahlBed &StdZahlBed() const { return FStdZahlBed; }

    void SetRohDBVisible(bool AValue);
    void SetEditPosition(bool AValue);
    void SetEditMenge(bool AValue);
    void SetScanModeActive(bool Value);
    void SetStdZahlBed(int ANr, const QString &AName);

    // Reads the stored row again (another store of the row may have written it).
    void Reload();

private:
    void Store(const QString &column, const QVariant &value);

    bool FRohDBVisible = true;
    bool FEditPosition = false;
    bool FEditMenge = false;
    bool FScanModeActive = false;
    TZahlBed FStdZahlBed;
};

// The program's one sales settings store, made on first use.
TInvoiceSettingsDM &InvoiceSettingsDM();
