#pragma once

#include "gui/components/Loadable.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

// One column of a grid layout: where it stands (0 = first column, fixed ones included), its
// caption and whether it is shown.
struct TCols
{
    qint32 Index = 0;
    QString Name;
    bool IsVisible = true;

    static TCols Create(qint32 AIndex, const QString &AName, bool AIsVisible)
    {
        return TCols{AIndex, AName, AIsVisible};
    }
};

// The layout of one grid: column id -> TCols, in the order the columns were stored.
class TColsDict
{
public:
    bool Contains(const QString &id) const { return fcols.contains(id); }
    // The entry of an id; an id the layout lacks raises Exception.
    const TCols &Value(const QString &id) const;
    // Adds the id at the end, or replaces its entry where it stands.
    void AddOrSetValue(const QString &id, const TCols &cols);
    void Remove(const QString &id);
    const QStringList &Keys() const { return fids; }
    int Count() const { return int(fids.size()); }

private:
    QStringList fids;
    QHash<QString, TCols> fcols;
};

// The column layouts of the grid screens that offer column settings, per device: held in memory
// while the program runs and mirrored in "gridsettings" (the user's layout) and
// "griddefaultsettings" (the grid's own layout, to reset to) of the local settings database.
// Every value goes into the SQL as a bound parameter; the table names are the code's two.
// Reached through GridSettingsDM while it lives. GUI thread only.
class TGridSettingsDM
{
public:
    TGridSettingsDM();
    ~TGridSettingsDM();
    TGridSettingsDM(const TGridSettingsDM &) = delete;
    TGridSettingsDM &operator=(const TGridSettingsDM &) = delete;

    // True when the grid's layout is already in memory. Otherwise loads it (the user's rows, or
    // the grid's current columns, which are then stored as the defaults) and returns false:
    // there is nothing to apply yet. A stored layout that no longer matches the grid is mended:
    // entries for ids the grid lacks are dropped, the rest renumbered in their stored order, and
    // columns the layout lacks are added at the end, shown; the mended layout is saved.
    bool TryInitGrid(const QString &AGridName, ILoadable *AGrid);
    // Writes the grid's layout as the defaults (AIsDetault) or as the user's layout.
    void SaveGridSettings(const QString &AGridName, bool AIsDetault);
    // Replaces the layout by the stored defaults and saves them as the user's layout; nothing
    // when the grid was not loaded. The new layout is read first and swapped in only when that
    // worked, so a failing database leaves the layout in use as it was.
    void ResetGridSettings(const QString &AGridName);

    // The layouts by grid name; screens look columns up and replace entries directly.
    QHash<QString, std::shared_ptr<TColsDict>> &Grids() { return FGrids; }

    static constexpr const char *kUserTable = "gridsettings";
    static constexpr const char *kDefaultTable = "griddefaultsettings";
    // The create statement of a table (one of the two names above).
    static QString CreateStatement(const char *table);

private:
    void LoadGridSettings(const QString &AGridName, ILoadable *AGrid);
    std::shared_ptr<TColsDict> ReadLayout(const char *table, const QString &AGridName);
    void Exec(const QString &sql, const QVariantList &binds = {});

    QString fconnectionName;
    QSqlDatabase fdb;
    QHash<QString, std::shared_ptr<TColsDict>> FGrids;
};

// The one store; set while it exists.
extern TGridSettingsDM *GridSettingsDM;
