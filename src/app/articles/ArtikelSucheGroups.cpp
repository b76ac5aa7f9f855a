// The article search by product group and ranking: the group browser, the paths that analyses
// and the beacon browser hand over, and the article card's group links (all of a group, a group
// sorted, a group's top sellers, its price bands). The group path is remembered in the article
// settings for the browser's next opening.
#include "app/articles/ArtikelSucheFr.h"

#include "api/ClientModule2.h"
#include "app/articles/ArtikelSucheRequest.h"
#include "doors/articles/ArtikelSucheOptions.h"
#include "gui/blocks/pickers/ArtikelBaumNewFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "services/ThreadDM.h"

#include <QLineEdit>
#include <QPointer>

namespace {

constexpr int kTopCount = 200;
// The card's group links name the goods group, level 4.
constexpr int kWGLevel = 4;

} // namespace

void TArtikelSucheFr::InitBaumSuche(const TGroupID &groups)
{
    fFromAnalysen = true;
    Init(QString());
    fGroupID = groups;
    OpenBaumSuche();
}

void TArtikelSucheFr::btnArtBaumClick()
{
    OpenBaumSuche();
}

void TArtikelSucheFr::OpenBaumSuche()
{
    auto *browser = new TArtikelBaumNewFr;
    // The option tiles of the browser's "Weiter" page hand their choices to this search; its
    // "Feature" tile switches this search into the feature mode on the browser's group.
    if (IArtikelBaumOptions *options = browser->ArtikelBaumOptionsFr1.get()) {
        const QPointer<TArtikelSucheFr> self(this);
        options->SetOnSelected([self](const TSearchArtikelSpecialFields &pars,
                                      const TArtikelAdditFields &addfields,
                                      const TArtikelOrderBy &sortkey) {
            if (self)
                self->OnSucheOptionsSelected(pars, addfields, sortkey);
        });
        options->SetOnSort([self](const TSearchArtikelSpecialFields &pars,
                                  const TArtikelAdditFields &addfields,
                                  const TArtikelOrderBy &sortkey) {
            if (!self)
                return;
            // The browser is in front of this search: it goes first, or the drawer would open
            // on the hidden search underneath. Its release is deferred, so the choices it hands
            // over stay valid for this call.
            if (NewLoginF)
                self->Host().CloseFree();
            self->FilterSorted(pars, addfields, sortkey);
        });
        options->SetOnFeatureSucheSelected([self] {
            if (self)
                self->btnFeatSucheClick();
        });
    }
    browser->Init();
    if (ArtikelSettingsDM && ArtikelSettingsDM->BaumSaved && !fFromAnalysen)
        fGroupID = ArtikelSettingsDM->BaumSelections;
    fFromAnalysen = false;
    if (fGroupID.OnlyWGSet())
        browser->InitWG(fGroupID.WG, fGroupID.WGName, fToPreisGruppen);
    else
        browser->InitGruppen(fGroupID, fToPreisGruppen);
    fToPreisGruppen = false;
    if (NewLoginF)
        Host().ShowFrame(browser);
}

void TArtikelSucheFr::BaumSucheClicked()
{
    if (NewLoginF)
        Host().CloseFree();
    fFromAnalysen = false;
    fToPreisGruppen = false;
    ThreadDM->XCall(this, [this] { OpenBaumSuche(); });
}

void TArtikelSucheFr::ShowPreisgruppen(int groupnr, const QString &groupname)
{
    if (NewLoginF)
        Host().CloseFree();
    fGroupID.WG = groupnr;
    fGroupID.WGName = groupname;
    fToPreisGruppen = true;
    ThreadDM->XCall(this, [this] { OpenBaumSuche(); });
}

void TArtikelSucheFr::ShowArtikelWG(int groupnr, const QString &groupname, const QString &sort)
{
    if (NewLoginF)
        Host().CloseFree();
    ResetSearchPars();
    fPars->Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, groupnr);
    if (sort == QLatin1String("Rang")) {
        const qint32 rang90 = ArtikelrankingFiliale[size_t(TArtikelrankingTage::art90)];
        fPars->Add(TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGruppe, rang90,
                   TCompareType::ctLessEqual, kTopCount);
        fAddFields->Add(TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGruppe, rang90,
                        QStringLiteral("rang"));
        fsortkey->Add(TArtikelOrderByField_StatisticsFiliale::aobsfRangUmsatzGruppe, rang90, false);
    }
    editSearch->clear();
    LoadGruppenInfo(kWGLevel, groupnr, groupname);
    StartSearch();
}

void TArtikelSucheFr::ShowSortedWGArtikel(int groupnr, const QString &groupname,
                                          TArtikelOrderByField sort)
{
    fPars->Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, groupnr);
    if (NewLoginF)
        Host().CloseFree();
    editSearch->clear();
    fPars->statisticsfilialeitems.clear();
    fPars->stringitems.clear();
    // The group of an earlier call gives way to this one.
    if (fPars->floatitems.size() > 1
        && ArtikelSucheRules::IsGroupFilter(fPars->floatitems.front().gettype()))
        fPars->floatitems.erase(fPars->floatitems.begin());
    fsortkey->orderbyitems.clear();
    fsortkey->Add(sort, true);
    // The drawer shows the sort in force, as after a header click.
    if (FSucheOptions)
        FSucheOptions->SetSort(sort);
    LoadGruppenInfo(kWGLevel, groupnr, groupname);
    StartSearch();
}

void TArtikelSucheFr::ShowGruppenArtikel(int groupnr, const QString &groupname, int statgroup,
                                         TRangUmsatzTyp sort)
{
    if (NewLoginF)
        Host().CloseFree();
    LoadGruppenInfo(kWGLevel, groupnr, groupname);
    SearchTopArtikel(groupnr, statgroup, sort);
}

void TArtikelSucheFr::SearchTopArtikel(int groupnr, int statgroup, TRangUmsatzTyp sort)
{
    if (!fRangLoaded)
        LoadRangInfo();
    fGroupID.WG = groupnr;
    ResetSearchPars();
    fsortkey->orderbyitems.clear();
    SetSearchParsFromStatGroup(statgroup, sort);
    editSearch->clear();
    StartSearch();
}

void TArtikelSucheFr::SetSearchParsFromStatGroup(int statgroup, TRangUmsatzTyp sort)
{
    VASSERT(ArtikelSettingsDM != nullptr);
    TStatGroup group = ArtikelSettingsDM->GetCurrentStatGrp();
    if (statgroup != -1) {
        const std::vector<TStatGroup> &groups = ArtikelSettingsDM->GetStatGroups();
        VASSERT(statgroup >= 0 && size_t(statgroup) < groups.size());
        group = groups[size_t(statgroup)];
    }
    const int g = group.grpid;
    VASSERT(g >= 0 && g <= 3);
    VASSERT(group.tageid >= 0 && size_t(group.tageid) < fRangID.size());
    // Four kinds of ranking, each by goods group, subgroup, upper group and business area.
    const int ordinal = 4 * int(sort) + 3 - g;
    const auto field = TSearchArtikelStatisticsFilialeField(ordinal);
    const auto sortfield = TArtikelOrderByField_StatisticsFiliale(ordinal);
    const int ids[] = {fGroupID.GB, fGroupID.OG, fGroupID.UG, fGroupID.WG};
    const qint32 instance = fRangID[size_t(group.tageid)];
    fPars->Add(TSearchArtikelFloatField(g), TCompareType::ctEqual, ids[g]);
    fPars->Add(field, instance, TCompareType::ctLessEqual, kTopCount);
    fAddFields->Add(field, instance, QStringLiteral("rang"));
    fsortkey->Add(sortfield, instance, false);
}

void TArtikelSucheFr::LoadGruppenInfo(int level, int id, const QString &groupname)
{
    Call<MemTable>(
            [level, id](int) {
                return CurrentClientModule2().GetCommonMethodsDMClient()->GruppenInfo(level, id);
            },
            [this, level, id, groupname](MemTable *path) {
                if (!path)
                    return;
                int i = 0;
                for (path->First(); !path->Eof(); path->Next(), ++i)
                    fGroupID.SetGroupValue(
                            i, path->FieldByName(QStringLiteral("ID")).AsInteger(),
                            path->FieldByName(QStringLiteral("Bezeichnung")).AsString());
                fGroupID.SetGroupValue(i, id, groupname);
                if (ArtikelSettingsDM) {
                    ArtikelSettingsDM->BaumSaved = true;
                    ArtikelSettingsDM->BaumSelections = fGroupID;
                    ArtikelSettingsDM->BaumGroup = TVelkoraGroup::Create(level, id, groupname);
                }
                fFromAnalysen = true;
            },
            QStringLiteral("gruppeninfo"));
}

void TArtikelSucheFr::LoadRangInfo()
{
    // One at a time: a top-seller search while the list is on its way asks no second time.
    if (fRangLoading)
        return;
    fRangLoading = true;
    Call<MemTable>(
            [](int) { return CurrentClientModule2().GetArtikelMethodsDMClient()->RangStat(); },
            [this](MemTable *stats) {
                fRangLoading = false;
                if (!stats)
                    return;
                int i = 0;
                for (stats->First(); !stats->Eof(); stats->Next(), ++i)
                    if (size_t(i) == fRangID.size())
                        fRangID.push_back(
                                stats->FieldByName(QStringLiteral("statinstanceid")).AsInteger());
                fRangLoaded = true;
            },
            [this](const Exception &e) {
                // Not loaded: the next top-seller search asks again, with the defaults meanwhile.
                fRangLoading = false;
                ExceptionHandling(e);
            },
            QStringLiteral("rangstat"));
}
