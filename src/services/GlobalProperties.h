#pragma once

#include "framework/Exception.h"

#include <QHash>
#include <QString>
#include <QVariant>

// The keys of the global properties: session-wide switches that the main frame (or the screen
// that owns a key) sets when it is created and that any screen reads. Keys are compared exactly.
namespace GlobalProperty {
inline constexpr auto kGridStandardView = "gridstandardview";
inline constexpr auto kChartsVisibility = "chartsvisibility";
inline constexpr auto kChartsOrderByBrutto = "chartsorderbybrutto";
inline constexpr auto kShowAuslist = "showauslist";
inline constexpr auto kShowAuslauf = "showauslauf";
inline constexpr auto kWebshop = "webshop";
inline constexpr auto kRohDBVisibility = "rohdbvisibility";
inline constexpr auto kTetheringSynchron = "tetheringsynchron";
inline constexpr auto kTetheringSaveArtikel = "tetheringsaveartikel";
inline constexpr auto kShowKeyboard = "showkeyboard";
inline constexpr auto kMengeRequired = "mengerequired";
inline constexpr auto kBestellRythmusRequired = "bestellrythmusrequired";
inline constexpr auto kArtikelEditieren = "artikeleditieren";
inline constexpr auto kEditMengeAfterAdd = "editmengeafteradd";
inline constexpr auto kScanModeActive = "scanmodeactive";
} // namespace GlobalProperty

// A global property was read before anyone set it: a reader runs before the screen that owns the
// key was created. A programming error, reported with the key.
class EGlobalPropertyNotFound : public Exception
{
public:
    explicit EGlobalPropertyNotFound(const QString &key);
};

// The global properties of the main form: kept in memory only, so every value is set again
// after each start (and each login) by the code that owns its key. GUI thread only.
class TGlobalProperties
{
public:
    // Adds the key or replaces its value.
    void Set(const QString &key, const QVariant &value) { fvalues.insert(key, value); }
    // Raises EGlobalPropertyNotFound for a key that was never set.
    QVariant Get(const QString &key) const;
    bool Contains(const QString &key) const { return fvalues.contains(key); }

    // The first value of "webshop": the connection's setting when it is a whole number, else 0.
    static int WebshopFromSetting(const QString &setting);

private:
    QHash<QString, QVariant> fvalues;
};
