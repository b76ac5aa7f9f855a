/*
 * Turns an analysis type and the screen's selections into a call that a worker can run later.
 * Compose checks the type and either gives a message and no work, or returns a closure over its
 * own copy of the selections; the request goes out only when that closure runs. The date selector
 * and the options panel are chosen by the same type, so a new type needs an entry in the date
 * table and a case in both switches.
 */
#include "app/analytics/AuswLoads.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"

#include <array>
#include <stdexcept>

namespace AuswLoads {

namespace {

// Indexed by the numeric value of the type, so the order must follow the enum. A list that is too
// short still compiles and fills the rest with the selector whose value is 0. An entry should
// agree with the dates Compose sends for that type, or the user picks a date the call ignores.
constexpr std::array<TDateSelectorType, kGruppenTypCount> kDateView{
        TDateSelectorType::Period,  TDateSelectorType::Period,    TDateSelectorType::Period,
        TDateSelectorType::Nothing, TDateSelectorType::MonthYear, TDateSelectorType::Period,
        TDateSelectorType::Nothing, TDateSelectorType::MonthYear, TDateSelectorType::Period,
        TDateSelectorType::Period,  TDateSelectorType::Period,    TDateSelectorType::Nothing,
        TDateSelectorType::Nothing, TDateSelectorType::Period};

void CheckTyp(GruppenTyp typ)
{
    // An enum made by casting an int, such as a menu entry's number, can hold a value outside the
    // types. With a count of 14, 13 passes while 14 and -1 throw.
    if (int(typ) < 0 || int(typ) >= kGruppenTypCount)
        throw std::invalid_argument("Not known gruppen typ");
}

std::unique_ptr<TStringArray> Strings(const QStringList &values)
{
    auto out = std::make_unique<TStringArray>();
    for (const QString &v : values)
        out->Add(v);
    return out;
}

double Day(const QDate &date)
{
    return DayNumber::FromDate(date);
}

} // namespace

TDateSelectorType DateView(GruppenTyp typ)
{
    CheckTyp(typ);
    return kDateView[size_t(typ)];
}

TAuswOptionsBaseFr *CreateOptions(GruppenTyp typ, QWidget *owner)
{
    CheckTyp(typ);
    switch (typ) {
    case GruppenTyp::Planvergleich:
        return new TPlanOptionsFr(owner);
    case GruppenTyp::Fabrikatsauswertung:
        return new TFabrikatOptionsFr(owner);
    case GruppenTyp::Verkaeuferauswertung:
        return new TVerkauferOptionsFr(owner);
    case GruppenTyp::Artikelranking:
        return new TArtRankOptionsFr(owner);
    case GruppenTyp::Filialauswertung:
        return new TFilialOptionsFr(owner);
    case GruppenTyp::Frequenzanalyse:
        return new TFrequenzOptionsFr(owner);
    case GruppenTyp::Periodenvergleich:
        return new TPeriodenOptionsFr(owner);
    case GruppenTyp::Verkaeuferprovisionierung:
        return new TVerkProvOptionsFr(owner);
    case GruppenTyp::PLZAnalyse:
        return new TPLZOptionsFr(owner);
    case GruppenTyp::GewahlteAlterstruktur:
    case GruppenTyp::UntergeordneteAlterstruktur:
        return new TAlterstruktOptionsFr(owner);
    // These types have no choices of their own and get the plain base panel. Without a default
    // label the compiler can warn about a type that was forgotten.
    case GruppenTyp::Kurzfristige:
    case GruppenTyp::Umsatzuebersicht:
    case GruppenTyp::Filialvergleich:
        break;
    }
    return new TAuswOptionsBaseFr(owner);
}

TAuswertungFr::TLoadWork Compose(GruppenTyp typ, const TAuswCall &call, QString &message)
{
    // Throws in the caller, before any work exists, and not later inside the worker.
    CheckTyp(typ);
    // A ranking needs a chosen group. The empty work tells the caller that there is nothing to
    // run, and the message says why; on the other path the message stays untouched.
    if (typ == GruppenTyp::Artikelranking && call.params.group.IsRootGroup()) {
        message = QString::fromUtf8(kChooseGroup);
        return {};
    }
    // The worker gets this copy and builds its own contracts from it.
    return [typ, c = call]() -> std::unique_ptr<TAuswResult> {
        // Looked up inside the closure, so that it is the client of the thread that runs the work.
        auto *api = CurrentClientModule2().GetAuswertungMethodsDMClient();
        // These arrays stay owned by the closure's scope. The calls below get bare pointers, valid
        // until the call returns.
        const auto filialen = TIntegerArray::CreateFrom(c.filialen);
        const auto vk = TIntegerArray::CreateFrom(c.options.vk);
        const auto modelle = TIntegerArray::CreateFrom(c.options.modelle);
        const auto fabrikat = Strings(c.options.fabrikat);
        const TAuswOptionValues &o = c.options;
        const double von = Day(c.params.date.FromDate), bis = Day(c.params.date.ToDate),
                     vjvon = Day(c.params.dateVJ.FromDate), vjbis = Day(c.params.dateVJ.ToDate);
        const int level = c.level, id = c.id, firma = c.firma;
        switch (typ) {
        case GruppenTyp::Planvergleich:
            return api->PlanVergleich(level, id, o.plan, 2, 15, firma, filialen.get(), vk.get(),
                                      von, bis, vjvon, vjbis, c.showDBRoh);
        case GruppenTyp::Fabrikatsauswertung:
            return api->Fabrikat(level, id, firma, filialen.get(), vk.get(), o.rows, o.sortId, von,
                                 bis, vjvon, vjbis, c.showDBRoh);
        case GruppenTyp::Verkaeuferauswertung:
            return api->Verkaufer(level, id, firma, filialen.get(), vk.get(), o.rows, o.sortId, von,
                                  bis, vjvon, vjbis, modelle.get(), c.showDBRoh);
        // The span of a ranking comes from the day setting in the options, so the selected period
        // is not sent.
        case GruppenTyp::Artikelranking:
            return api->ArtRanking(level, id, firma, filialen.get(), vk.get(), o.typ, o.tage, o.top,
                                   c.showDBRoh);
        case GruppenTyp::Filialauswertung:
            return api->Filial(level, id, firma, filialen.get(), vk.get(), o.typ, c.params.month,
                               c.params.year);
        case GruppenTyp::Frequenzanalyse:
            // The two temporary lists live until the end of the whole return statement, and so
            // outlast the call.
            return api->Frequenz(level, id, firma, filialen.get(), vk.get(), o.hoursOrDays, von,
                                 bis, Strings(o.days).get(), Strings(o.hours).get());
        case GruppenTyp::Kurzfristige:
            return api->Kurzfristige(level, id, firma, filialen.get(), vk.get(), c.showDBRoh);
        case GruppenTyp::Periodenvergleich:
            return api->Periodenvergleich(level, id, firma, filialen.get(), vk.get(),
                                          c.params.month, c.params.year, c.showDBRoh);
        case GruppenTyp::Verkaeuferprovisionierung:
            return api->VerkauferProv(level, id, firma, filialen.get(), vk.get(), o.typ, von, bis,
                                      vjvon, vjbis, modelle.get(), c.showDBRoh);
        case GruppenTyp::Umsatzuebersicht:
            return api->Umsatzuebersicht(level, id, firma, filialen.get(), vk.get(), von, bis);
        case GruppenTyp::PLZAnalyse:
            return api->PLZ(level, id, firma, filialen.get(), vk.get(), o.sort, von, bis, vjvon,
                            vjbis, c.showDBRoh);
        case GruppenTyp::GewahlteAlterstruktur:
            return api->Gewaehlte(level, id, firma, filialen.get(), vk.get(), fabrikat.get(),
                                  c.showDBRoh);
        // The level type and id come from the row tapped in the view, which the container stores
        // there before it loads the second list.
        case GruppenTyp::UntergeordneteAlterstruktur:
            return api->Untergeordnete(level, id, firma, filialen.get(), vk.get(), 0, 0, c.ltyp,
                                       c.lid, fabrikat.get());
        case GruppenTyp::Filialvergleich:
            return api->Filialvergleich(level, id, firma, filialen.get(), vk.get(), von, bis);
        }
        // Reached only by a type that passed the check but has no case above.
        return nullptr;
    };
}

} // namespace AuswLoads
