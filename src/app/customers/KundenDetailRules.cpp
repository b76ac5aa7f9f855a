/*
 * Stateless helpers: each result depends on the arguments alone, so the functions can be called in
 * any order and need no set-up.
 */
#include "app/customers/KundenDetailRules.h"

namespace KundenDetailRules {

QString EditorFieldOfPflichtfeld(const QString &fieldname)
{
    // Matching is case-sensitive: "plz" finds its row, while "PLZ" runs off the end of the table
    // and gives an empty string.
    static const struct
    {
        const char *server;
        const char *field;
    } kTable[] = {{"name", "name"},
                  {"vorname", "vorname"},
                  {"ortsname", "ort"},
                  {"plz", "plz"},
                  {"land", "land"},
                  {"titel", "titel"},
                  {"telefon1", "telefon1"},
                  {"telefon2", "telefon2"},
                  {"email", "email"},
                  {"mobiltel", "mobiltel"},
                  {"fax", "fax"},
                  {"zusatz2", "zusatz2"},
                  {"strassenname", "strassenname"},
                  {"hausnummer", "hausnummer"},
                  {"zusatz", "zusatz"}};
    for (const auto &row : kTable)
        if (fieldname == QLatin1String(row.server))
            return QLatin1String(row.field);
    return {};
}

QString EnteredAddressText(const TAddress &a)
{
    return a.strasse + QLatin1Char(' ') + a.hausnummer + QStringLiteral(", ") + a.plz
           + QLatin1Char(' ') + a.ort + QStringLiteral(", ") + a.land;
}

QString CandidateAddressText(const TAddress &a)
{
    // An empty ortsteil keeps its space, so postcode and town are then two spaces apart and the
    // text differs from EnteredAddressText for the same address.
    return a.strasse + QLatin1Char(' ') + a.hausnummer + QStringLiteral(", ") + a.plz
           + QLatin1Char(' ') + a.ortsteil + QLatin1Char(' ') + a.ort + QStringLiteral(", ")
           + a.land;
}

TBackAction BackActionOf(bool hasOnBack, bool exitOnBack, int activeTab)
{
    if (hasOnBack && exitOnBack)
        return TBackAction::CallOnBackAndClose;
    // The order of the tests matters. A hook without exitOnBack still goes to the main tab first
    // and is called from there on the next back. With exitOnBack but no hook, any tab falls
    // through to Close.
    if (activeTab != tiMain && !exitOnBack)
        return TBackAction::ToMainTab;
    if (hasOnBack)
        return TBackAction::CallOnBackAndStay;
    return TBackAction::Close;
}

} // namespace KundenDetailRules
