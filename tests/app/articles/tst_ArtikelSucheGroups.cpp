// The article search by product group and ranking on the logged-in shell against the reference
// server: what the card's group links put into the requests (read from the request log), the
// statistics group behind a top-seller search, the extra ranking instances fetched once, the
// group path the browser opens on, and the browser's option tiles handing their choice back.
#include "ShellWorld.h"

#include "app/articles/ArticlesRegistration.h"
#include "app/articles/ArtikelBaumOptionsFr.h"
#include "app/articles/ArtikelSucheFr.h"
#include "app/articles/ArtikelSucheOptionsFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/pickers/ArtikelBaumNewFr.h"
#include "gui/framework/DialogF.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

class tst_ArtikelSucheGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        // The real options drawer and the browser's real option panel.
        RegisterArticlesScreens();
    }
    void init()
    {
        fworld = std::make_unique<ShellWorld>(*fserver);
        // The search is a secured screen: without its right the form would not place it.
        // The view tabs are shown by rights of their own; without them the table's tab is
        // hidden and another view becomes the current one.
        fworld->Grant({QStringLiteral("TArtikelSucheFr"),
                       QStringLiteral("ArtikelstammSuchansichtenTabelle"),
                       QStringLiteral("ArtikelstammSuchansichtenUebersicht"),
                       QStringLiteral("ArtikelstammSuchansichtenGalerie"),
                       QStringLiteral("ArtikelstammSuchansichtenListe")});
        fworld->form->resize(1024, 768);
        fsettings = std::make_unique<TArtikelSettingsDM>();
        // What the session sets at login and the grid reads.
        fworld->form->SetGlobalProperty(QStringLiteral("gridstandardview"), true);
        fworld->form->SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
    }
    void cleanup()
    {
        fserver->ClearFaults();
        fworld->Release();
        fsettings.reset();
        fworld.reset();
    }

    void groupByRankAsksForTheTop200();
    void groupByAnotherSortAsksForTheWholeGroup();
    void secondSortedGroupReplacesTheFirst();
    void topSellersOfTheCurrentStatisticsGroup();
    void rankingInstancesAreFetchedOnceAndRetried();
    void callerPathBeatsTheSavedOneOnce();
    void browserOptionTilesDriveTheSearch();

private:
    TArtikelSucheFr *Search()
    {
        auto *search = new TArtikelSucheFr;
        fworld->form->ShowFrame(search);
        search->Init(QString());
        [&] {
            QVERIFY(fworld->Idle());
        }();
        fserver->ClearLog();
        return search;
    }
    // A screen over the search in the card's place: the card's links close it first.
    void OpenCard()
    {
        fworld->form->ShowFrame(new TVelkoraFr);
        fworld->Release();
    }
    // The inputs of the last group search: pars, addfields, orderby as their JSON text.
    QStringList LastGroupSearch() const
    {
        const QJsonArray log = fserver->LogOf(QStringLiteral("SearchArtikel2"));
        if (log.isEmpty())
            return {};
        const QJsonArray params = TRefServer::Params(log.last());
        return {params.at(0).toString(), params.at(1).toString(), params.at(2).toString()};
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TArtikelSettingsDM> fsettings;
};

void tst_ArtikelSucheGroups::groupByRankAsksForTheTop200()
{
    TArtikelSucheFr *search = Search();
    search->editSearch->setText(QStringLiteral("Waschmaschine"));
    OpenCard();
    search->ShowArtikelWG(1, QStringLiteral("Waschmaschinen"), QStringLiteral("Rang"));
    QVERIFY(fworld->Idle());
    QVERIFY(search->editSearch->text().isEmpty());
    const QStringList sent = LastGroupSearch();
    QCOMPARE(sent.size(), 3);
    // saifGruppe (3) equal (1) to 1; sasffRangUmsatzGruppe (0) of instance 5 at most (6) 200.
    QVERIFY2(sent[0].contains(QStringLiteral("\"floatitems\":[[3,1,1]]")), qPrintable(sent[0]));
    QVERIFY2(sent[0].contains(QStringLiteral("\"statisticsfilialeitems\":[[0,6,200,5]]")),
             qPrintable(sent[0]));
    QVERIFY2(sent[1].contains(QStringLiteral("[[0,5,\"rang\"]]")), qPrintable(sent[1]));
    // The rank sort on the same instance, ascending: best first.
    QVERIFY2(sent[2].contains(QStringLiteral("\"statisticsfilialeitems\":[[0,false,5]]")),
             qPrintable(sent[2]));
    // The group's path above it came from the server and is the saved path now.
    QCOMPARE(fserver->LogOf(QStringLiteral("GruppenInfo")).size(), 1);
    QCOMPARE(search->GroupID().WG, 1);
    QCOMPARE(search->GroupID().WGName, QStringLiteral("Waschmaschinen"));
    QVERIFY(search->GroupID().GB != -1);
    QVERIFY(fsettings->BaumSaved);
    QCOMPARE(fsettings->BaumSelections.WG, 1);
    QCOMPARE(fsettings->BaumGroup.flevel, 4);
}

void tst_ArtikelSucheGroups::groupByAnotherSortAsksForTheWholeGroup()
{
    TArtikelSucheFr *search = Search();
    OpenCard();
    search->ShowArtikelWG(2, QStringLiteral("Trockner"), QStringLiteral("Preis"));
    QVERIFY(fworld->Idle());
    const QStringList sent = LastGroupSearch();
    QCOMPARE(sent.size(), 3);
    QVERIFY2(sent[0].contains(QStringLiteral("\"floatitems\":[[3,1,2]]")), qPrintable(sent[0]));
    QVERIFY2(sent[0].contains(QStringLiteral("\"statisticsfilialeitems\":[]")),
             qPrintable(sent[0]));
    // The default rank column, no rank sort.
    QVERIFY2(sent[1].contains(QStringLiteral("[[0,5,\"rang\"]]")), qPrintable(sent[1]));
    QVERIFY2(sent[2].contains(QStringLiteral("\"statisticsfilialeitems\":[]")),
             qPrintable(sent[2]));
}

void tst_ArtikelSucheGroups::secondSortedGroupReplacesTheFirst()
{
    TArtikelSucheFr *search = Search();
    OpenCard();
    search->ShowSortedWGArtikel(1, QStringLiteral("Waschmaschinen"),
                                TArtikelOrderByField::aobbrutto);
    QVERIFY(fworld->Idle());
    OpenCard();
    search->ShowSortedWGArtikel(2, QStringLiteral("Trockner"),
                                TArtikelOrderByField::aobverfbestand);
    QVERIFY(fworld->Idle());
    const QStringList sent = LastGroupSearch();
    QCOMPARE(sent.size(), 3);
    QVERIFY2(sent[0].contains(QStringLiteral("\"floatitems\":[[3,1,2]]")), qPrintable(sent[0]));
    // Only the second sort, descending.
    QCOMPARE(search->SortKey().orderbyitems.size(), size_t(1));
    QCOMPARE(search->SortKey().orderbyitems.front().GetField(),
             TArtikelOrderByField::aobverfbestand);
    QCOMPARE(search->GroupID().WG, 2);
    // The drawer shows the sort in force.
    auto *drawer = search->findChild<TArtikelSucheOptionsFr *>();
    QVERIFY(drawer);
    QCOMPARE(drawer->Rules().SortFieldID(), int(TArtikelOrderByField::aobverfbestand));
}

void tst_ArtikelSucheGroups::topSellersOfTheCurrentStatisticsGroup()
{
    TArtikelSucheFr *search = Search();
    // Goods group, 30 days; a contribution-margin ranking.
    fsettings->SetCurrentStatGrp(TStatGroup::CreateFrom(QStringLiteral("13")));
    search->SearchTopArtikel(1, -1, TRangUmsatzTyp::rutDB);
    QVERIFY(fworld->Idle());
    const TSearchArtikelSpecialFields &pars = search->Pars();
    QCOMPARE(pars.floatitems.size(), size_t(1));
    QCOMPARE(pars.floatitems.front().gettype(), TSearchArtikelFloatField::saifGruppe);
    QCOMPARE(pars.statisticsfilialeitems.size(), size_t(1));
    QCOMPARE(pars.statisticsfilialeitems.front().gettype(),
             TSearchArtikelStatisticsFilialeField::sasffRangDBGruppe);
    // On the 30-day instance (13), the top 200.
    QVERIFY2(
            LastGroupSearch().value(0).contains(QStringLiteral("\"statisticsfilialeitems\":[[12,")),
            qPrintable(LastGroupSearch().value(0)));
    QVERIFY2(LastGroupSearch().value(0).contains(QStringLiteral(",200,13]]")),
             qPrintable(LastGroupSearch().value(0)));
    // The rank sort of the same kind and instance, best first.
    QVERIFY2(LastGroupSearch().value(2).contains(QStringLiteral("[[12,false,13]]")),
             qPrintable(LastGroupSearch().value(2)));

    // A statistics group by index: business area, 7 days, turnover.
    const std::vector<TStatGroup> &groups = fsettings->GetStatGroups();
    int areaWeek = -1;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].grpid == 0 && groups[i].tageid == 0)
            areaWeek = int(i);
    QVERIFY(areaWeek >= 0);
    search->SearchTopArtikel(1, areaWeek, TRangUmsatzTyp::rutUmsatz);
    QVERIFY(fworld->Idle());
    QCOMPARE(search->Pars().floatitems.front().gettype(), TSearchArtikelFloatField::saffGBereich);
    QCOMPARE(search->Pars().statisticsfilialeitems.front().gettype(),
             TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGBereich);
    QVERIFY2(LastGroupSearch().value(0).contains(QStringLiteral(",200,12]]")),
             qPrintable(LastGroupSearch().value(0)));
}

void tst_ArtikelSucheGroups::rankingInstancesAreFetchedOnceAndRetried()
{
    TArtikelSucheFr *search = Search();
    fserver->AddFault({{"method", "RangStat"}, {"status", 500}, {"times", 1}});
    search->SearchTopArtikel(1, -1, TRangUmsatzTyp::rutUmsatz);
    QVERIFY(fworld->Idle());
    // The failure is shown; the search ran with the five defaults.
    QVERIFY(fworld->form->GetDialog()->isVisible());
    fworld->form->GetDialog()->hide();
    QCOMPARE(search->RangIDs().size(), size_t(5));
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchArtikel2")).size(), 1);

    search->SearchTopArtikel(1, -1, TRangUmsatzTyp::rutUmsatz);
    QVERIFY(fworld->Idle());
    QCOMPARE(search->RangIDs(), (std::vector<qint32>{12, 13, 14, 5, 15, 16}));
    search->SearchTopArtikel(1, -1, TRangUmsatzTyp::rutUmsatz);
    QVERIFY(fworld->Idle());
    // Asked twice: the failed time and once more (a worker's log-on may repeat an attempt).
    int answered = 0;
    for (const QJsonValue &entry : fserver->LogOf(QStringLiteral("RangStat")))
        answered += entry.toObject()[QStringLiteral("status")].toInt() == 200;
    QCOMPARE(answered, 1);
    QCOMPARE(search->RangIDs().size(), size_t(6));
}

void tst_ArtikelSucheGroups::callerPathBeatsTheSavedOneOnce()
{
    TArtikelSucheFr *search = Search();
    TGroupID saved;
    saved.SetGroupValue(0, 3, QStringLiteral("Haushalt"));
    fsettings->BaumSaved = true;
    fsettings->BaumSelections = saved;

    TGroupID given;
    given.SetGroupValue(0, 1, QStringLiteral("Unterhaltungselektronik"));
    given.SetGroupValue(1, 11, QStringLiteral("TV & Video"));
    search->InitBaumSuche(given);
    QVERIFY(fworld->Idle());
    QCOMPARE(search->GroupID().GB, 1);
    QCOMPARE(search->GroupID().OG, 11);
    QVERIFY(qobject_cast<TArtikelBaumNewFr *>(fworld->form->CurrentFrame()));
    QVERIFY(!search->FromAnalysen());

    // The next plain opening starts from the saved path.
    fworld->form->CloseFree();
    fworld->Release();
    search->btnArtBaumClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(search->GroupID().GB, 3);
    QCOMPARE(search->GroupID().OG, -1);
}

void tst_ArtikelSucheGroups::browserOptionTilesDriveTheSearch()
{
    TArtikelSucheFr *search = Search();
    TGroupID given;
    given.SetGroupValue(0, 1, QStringLiteral("Unterhaltungselektronik"));
    given.SetGroupValue(1, 11, QStringLiteral("TV & Video"));
    const auto openOptions = [&] {
        auto *browser = qobject_cast<TArtikelBaumNewFr *>(fworld->form->CurrentFrame());
        browser->RCOptionClick();
        return qobject_cast<TArtikelBaumOptionsFr *>(browser->ArtikelBaumOptionsFr1->Widget());
    };

    // "Zeigen": the browser closes and the search runs on the chosen main group.
    search->InitBaumSuche(given);
    QVERIFY(fworld->Idle());
    TArtikelBaumOptionsFr *panel = openOptions();
    QVERIFY(panel);
    panel->ZeigenClick();
    fworld->Release();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->form->CurrentFrame(), search);
    const QStringList sent = LastGroupSearch();
    QCOMPARE(sent.size(), 3);
    // saffOberGruppe (1) equal (1) to 11.
    QVERIFY2(sent[0].contains(QStringLiteral("\"floatitems\":[[1,1,11]")), qPrintable(sent[0]));

    // "Sortierung": the browser closes and the search's drawer opens on the sort chosen there,
    // in front.
    search->btnArtBaumClick();
    QVERIFY(fworld->Idle());
    panel = openOptions();
    QVERIFY(panel);
    auto *drawer = search->findChild<TArtikelSucheOptionsFr *>();
    QVERIFY(drawer && drawer->isHidden());
    panel->SortierungClick();
    fworld->Release();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->form->CurrentFrame(), search);
    QVERIFY(!drawer->isHidden());
}

VELKORA_TEST_MAIN(tst_ArtikelSucheGroups)
#include "tst_ArtikelSucheGroups.moc"
