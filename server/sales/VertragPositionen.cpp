#include "sales/VertragPositionen.h"

#include "core/Database.h"
#include "core/Refusal.h"
#include "sales/VerkaufSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace Sales {

namespace {

// The member's object wherever the record's wrapping puts it.
QJsonValue FindMember(const QJsonObject &o, const QString &name)
{
    if (o.contains(name))
        return o.value(name);
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it->isObject()) {
            const QJsonValue found = FindMember(it->toObject(), name);
            if (!found.isUndefined())
                return found;
        }
    return QJsonValue(QJsonValue::Undefined);
}

// The client writes the contract record as the array of its fields in their declared order
// ("handydata": [providernr, vertragsartnr, ...]); the IMEI is the fourteenth, itself a pair of
// value and whether it is set.
constexpr int kImeiField = 13;

// The IMEI of a contract position, empty when none was chosen; nothing for other positions.
std::optional<QString> ContractImei(const Position &p)
{
    const QString json = p.fields.value(QStringLiteral("fHandyDataJSON")).toString();
    if (json.isEmpty())
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    // Named members, as some callers write the record.
    const QJsonValue named = FindMember(o, QStringLiteral("imeinummer"));
    if (named.isObject()) {
        const QJsonObject imei = named.toObject();
        if (!FindMember(imei, QStringLiteral("fIsVal")).toBool())
            return QString();
        return FindMember(imei, QStringLiteral("fval")).toString().trimmed();
    }
    QJsonValue record = FindMember(o, QStringLiteral("handydata"));
    if (record.isUndefined())
        record = FindMember(o, QStringLiteral("fhandydata"));
    const QJsonArray imei = record.toArray().at(kImeiField).toArray();
    if (!imei.at(1).toBool())
        return QString();
    return imei.at(0).toString().trimmed();
}

} // namespace

void CheckContractImeis(Database &db, int userNr, int belegart, const PositionList &list)
{
    std::optional<bool> bound;
    for (const Position &p : list.items) {
        const std::optional<QString> imei = ContractImei(p);
        if (!imei || !imei->isEmpty())
            continue;
        if (!bound) {
            const auto row = db.QueryOne("SELECT AuswahlpflichtIMEI FROM benutzer_rechtezeile "
                                         "WHERE usernr = ?",
                                         {userNr});
            bound = row && row->at(0).toBool();
        }
        if (*bound || belegart != kAuftrag)
            throw Support::Refusal(
                    QStringLiteral("Artikel %1: Bitte wählen Sie eine Imei.").arg(p.Artnr()));
    }
}

void MarkContractImeisSold(Database &db, const PositionList &list)
{
    for (const Position &p : list.items)
        if (const std::optional<QString> imei = ContractImei(p); imei && !imei->isEmpty())
            db.Exec("UPDATE handy_imeis SET verkauft = 1 WHERE imei = ?", {*imei});
}

} // namespace Sales
