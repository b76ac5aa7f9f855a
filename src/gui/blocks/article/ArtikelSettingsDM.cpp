/*
 * Holds what the article screens share: the chosen statistics group, goods group and dates, the
 * tree options and the watch lists in memory, and the additional search fields, which are also
 * kept in a database table. The constructor loads those fields, sets the defaults and publishes
 * the object through the global pointer, which the destructor clears. Getters for the goods group
 * and the dates replace an unset value when it is read and keep the replacement. SetZusatzFelder
 * replaces the stored fields as a whole.
 */
#include "gui/blocks/article/ArtikelSettingsDM.h"

#include "gui/blocks/base/BlocksStyle.h"

#include "framework/Exception.h"
#include "framework/HelperDebug.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Null before the first instance exists and after the published one is destroyed, so users have to
// test it.
TArtikelSettingsDM *ArtikelSettingsDM = nullptr;

namespace {

const QString kZusatzFelderTable = QStringLiteral("artikel_zusatzfelder");

// The 20 groups never change, so they are made once for the whole program.
const std::vector<TStatGroup> &StatGroups()
{
    static const std::vector<TStatGroup> groups = [] {
        std::vector<TStatGroup> list;
        // The group is the outer loop, so an entry's index is g * 5 + t. The default entry 18 is g
        // = 3, t = 3; another loop order or count would silently move it.
        for (int g = 0; g < 4; ++g)
            for (int t = 0; t < 5; ++t)
                list.push_back({t, g, GetGrpName(TPreisgruppenLevel(g)),
                                GetArtName(TArtikelrankingTage(t))});
        return list;
    }();
    return groups;
}

// The entry that stands for the goods group over 90 days.
constexpr size_t kDefaultStatGroup = 18;

// The first argument is the German participle that completes the sentence. Both texts go into one
// arg() call, so a "%1" inside the driver's message is not replaced.
Exception DbError(const QString &what, const QSqlError &error)
{
    return Exception(QStringLiteral("Die Zusatzfelder der Artikelsuche konnten nicht %1 werden: %2")
                             .arg(what, error.text()));
}

// A default QDate is invalid, and valid dates before 1900 count as unset too: the last day of 1899
// is unset, the first of 1900 is set.
bool IsUnset(const QDate &date)
{
    return !date.isValid() || date.year() < 1900;
}

} // namespace

// TStatGroup ----------------------------------------------------------------------------------

TStatGroup TStatGroup::CreateFrom(const QString &key)
{
    VASSERT(key.length() == 2);
    // The day digit comes first: "30" means tageid 3, grpid 0. digitValue() gives -1 for a
    // non-digit, which matches no group, so "x0" ends in the exception just as "99" does.
    const int tage = key.at(0).digitValue();
    const int grp = key.at(1).digitValue();
    for (const TStatGroup &g : StatGroups())
        if (g.tageid == tage && g.grpid == grp)
            return g;
    throw Exception(QStringLiteral("Unknown stat key"));
}

QString TStatGroup::GetAsString() const
{
    return QStringLiteral("%1%2").arg(tageid).arg(grpid);
}

// TGroupID ------------------------------------------------------------------------------------

void TGroupID::Equal(const TGroupID &groupid)
{
    *this = groupid;
}

void TGroupID::Reset()
{
    *this = TGroupID{};
}

// Clears the levels below the given one by falling through the cases: glggObergruppe sets UG and
// WG to -1 and keeps GB and OG, while glggGruppe has nothing below it.
void TGroupID::ResetSubGroups(TGruppenLevelGbereichGruppe level)
{
    switch (level) {
    case TGruppenLevelGbereichGruppe::glggGBereich:
        OG = -1;
        [[fallthrough]];
    case TGruppenLevelGbereichGruppe::glggObergruppe:
        UG = -1;
        [[fallthrough]];
    case TGruppenLevelGbereichGruppe::glggUntergruppe:
        WG = -1;
        break;
    case TGruppenLevelGbereichGruppe::glggGruppe:
        break;
    }
}

// Index 0 is the top level and 3 the lowest; others are ignored. Lower levels keep their values,
// and clearing them is the separate step ResetSubGroups.
void TGroupID::SetGroupValue(int index, int groupid, const QString &groupname)
{
    switch (index) {
    case 0:
        GB = groupid;
        GBName = groupname;
        break;
    case 1:
        OG = groupid;
        OGName = groupname;
        break;
    case 2:
        UG = groupid;
        UGName = groupname;
        break;
    case 3:
        WG = groupid;
        WGName = groupname;
        break;
    default:
        break;
    }
}

// Watch lists ---------------------------------------------------------------------------------

void TMerkListe::DeleteArtikel(int AIndex)
{
    VASSERT(AIndex >= 0 && AIndex < int(ArtikelList.size()));
    // Later articles move up by one, so indexes taken before this call no longer fit.
    ArtikelList.erase(ArtikelList.begin() + AIndex);
}

void TMerkListen::AddListe(int ANr, const QString &AName, bool AIsArtikelHidden)
{
    Listen.push_back(TMerkListe{AName, ANr, AIsArtikelHidden, {}});
}

// AIndex is written only on success, so the result must be checked first. AddListe doesn't refuse
// a number already present; the first match wins here.
bool TMerkListen::TryGetListeIndex(int ANr, int &AIndex) const
{
    for (size_t i = 0; i < Listen.size(); ++i)
        if (Listen[i].Nr == ANr) {
            AIndex = int(i);
            return true;
        }
    return false;
}

// TArtikelSettingsDM --------------------------------------------------------------------------

TArtikelSettingsDM::TArtikelSettingsDM()
    : TSettingsDM(TSettingsTable{}) // only the connection: no settings row of the base kind
{
    try {
        LoadZusatzFelder();
    } catch (const std::exception &e) {
        // The search then simply offers no additional fields; everything else works.
        fZusatzFelder.clear();
        // Exception carries its message as a QString; any other exception has only bytes, which
        // are read as UTF-8.
        const auto *ex = dynamic_cast<const Exception *>(&e);
        fstartupError = ex ? ex->Message() : QString::fromUtf8(e.what());
        ConsoleLog(fstartupError);
    }
    fcurrentstatgrp = StatGroups()[kDefaultStatGroup];
    fcurrentgrp = TVelkoraGroup::AllesGroup();
    // Two steps are not the same as -11 months, because addMonths cuts the day to the month's
    // length: 29 February goes to 28 February, then 28 March, where -11 would give 29 March.
    MonatVKMengeDate = PeriodRules::Today().addMonths(-12).addMonths(1);
    ArtikelSettingsDM = this;
}

TArtikelSettingsDM::~TArtikelSettingsDM()
{
    // A later instance may have taken over the pointer; it must survive the end of this one.
    if (ArtikelSettingsDM == this)
        ArtikelSettingsDM = nullptr;
}

void TArtikelSettingsDM::LoadZusatzFelder()
{
    QSqlQuery query(Connection());
    // On a first start this creates the empty table, so the select below finds no rows instead of
    // failing.
    if (!query.exec(QStringLiteral("create table if not exists artikel_zusatzfelder "
                                   "(nr integer, name string, primary key (nr))")))
        throw DbError(QStringLiteral("angelegt"), query.lastError());
    if (!query.exec(QStringLiteral("select nr, name from artikel_zusatzfelder")))
        throw DbError(QStringLiteral("gelesen"), query.lastError());
    while (query.next())
        fZusatzFelder.push_back({query.value(0).toInt(), query.value(1).toString()});
}

QColor TArtikelSettingsDM::Color_Selected()
{
    return BlocksStyle::TileChosen();
}

const std::vector<TStatGroup> &TArtikelSettingsDM::GetStatGroups() const
{
    return StatGroups();
}

TVelkoraGroup TArtikelSettingsDM::GetCurrentGrp()
{
    if (!fcurrentgrp.fid.isValid())
        fcurrentgrp = TVelkoraGroup::AllesGroup();
    return fcurrentgrp;
}

TDateInterval TArtikelSettingsDM::GetCurrentDateInterval()
{
    // One unset end replaces both: on 17 May the interval becomes 1 May to 17 May. Once filled it
    // stays, even when the day changes.
    if (IsUnset(fcurrentdateinterval.FromDate) || IsUnset(fcurrentdateinterval.ToDate)) {
        const QDate today = PeriodRules::Today();
        fcurrentdateinterval
                = TDateInterval::CreateFrom(QDate(today.year(), today.month(), 1), today);
    }
    return fcurrentdateinterval;
}

QDate TArtikelSettingsDM::GetCurrentDateBegin()
{
    // With the current month this spans twelve calendar months: 17 May gives 17 June of the year
    // before.
    if (IsUnset(fcurrentdatebegin))
        fcurrentdatebegin = PeriodRules::Today().addMonths(-11);
    return fcurrentdatebegin;
}

bool TArtikelSettingsDM::IsBaumOptionsChanged() const
{
    // -1 marks an untouched value. In BaumRang only the first entry counts: {-1, 5} is unchanged,
    // {3} is changed.
    if (!BaumRang.empty() && BaumRang.front() != -1)
        return true;
    if (!BaumSortiment.isEmpty())
        return true;
    for (const auto *pairs : {&BaumOptions, &BaumDistribution})
        for (const std::vector<double> &pair : *pairs)
            for (double v : pair)
                if (v != -1)
                    return true;
    return false;
}

void TArtikelSettingsDM::SetZusatzFelder(const std::vector<int> &ANrs, const QStringList &ANames)
{
    // The two lists belong together by position, so they must be equally long.
    VASSERT(ANrs.size() == size_t(ANames.size()));
    fZusatzFelder.clear();
    for (size_t i = 0; i < ANrs.size(); ++i)
        fZusatzFelder.push_back({ANrs[i], ANames[qsizetype(i)]});

    // One transaction, so the table holds either the old fields or all of the new ones. The
    // names are bound, never written into the statement: a name is the user's text.
    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw DbError(QStringLiteral("gespeichert"), db.lastError());
    QSqlQuery query(db);
    const auto fail = [&](const QSqlError &error) {
        const Exception ex = DbError(QStringLiteral("gespeichert"), error);
        // Drops the statement before the transaction ends, as some drivers refuse to end it while
        // one is active; the same holds before the commit.
        query = QSqlQuery();
        db.rollback();
        return ex;
    };
    if (!query.exec(QStringLiteral("delete from artikel_zusatzfelder")))
        throw fail(query.lastError());
    // With no fields the delete alone is committed, which leaves the table empty.
    if (!fZusatzFelder.empty()) {
        if (!query.prepare(QStringLiteral("insert into artikel_zusatzfelder (nr, name) "
                                          "values (?, ?)")))
            throw fail(query.lastError());
        // Prepared once, the statement serves every field, since binding starts again at the first
        // placeholder after exec(). nr is the primary key, so a repeated number fails here and
        // rolls back the delete as well.
        for (const TZusatzFelder &f : fZusatzFelder) {
            query.addBindValue(f.Nr);
            query.addBindValue(f.Name);
            if (!query.exec())
                throw fail(query.lastError());
        }
    }
    query = QSqlQuery();
    if (!db.commit())
        throw fail(db.lastError());
}
