#pragma once

#include "gui/blocks/pickers/VelkoraGroup.h"
#include "services/SettingsDM.h"
#include "shared/AuswertungDSShared.h"

#include "framework/PeriodRules.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

// A statistics group: a group level with a day range, by which the article card and the rank
// searches pick their figures. Its key is two digits, day range first ("33": goods group, 90 days).
struct TStatGroup
{
    int tageid = 0;   // 0 to 4: 7, 30, 60, 90, 360 days
    int grpid = 0;    // 0 to 3: business area, upper group, subgroup, goods group
    QString GrpName;  // "GB", "OG", "UG", "G"
    QString TageName; // "7", "30", "60", "90", "360"

    // The group of a two-character key; another length fails the assertion, a key that names no
    // group raises Exception "Unknown stat key".
    static TStatGroup CreateFrom(const QString &key);
    QString GetAsString() const;
};

// A group path of the group browser: the ids of the four levels (-1 = none) and their names.
struct TGroupID
{
    int GB = -1;
    int OG = -1;
    int UG = -1;
    int WG = -1;
    QString GBName;
    QString OGName;
    QString UGName;
    QString WGName;

    // Copies every field of groupid into this record. Despite its name it assigns; the browsers
    // call it that way.
    void Equal(const TGroupID &groupid);
    void Reset();
    // Sets the ids of the levels below `level` to -1; the names stay.
    void ResetSubGroups(TGruppenLevelGbereichGruppe level);
    bool RecordNotSet() const { return GB == -1; }
    bool OnlyWGSet() const { return GB == -1 && WG != -1; }
    // Index 0 to 3: business area to goods group; other indexes do nothing.
    void SetGroupValue(int index, int groupid, const QString &groupname);
};

// One article of a watch list; the gross price is already the display text.
struct TMerkListArtikel
{
    int ArtNr = 0;
    double Menge = 0;
    QString ArtBez;
    QString Fabrikat;
    QString Brutto;
};

struct TMerkListe
{
    QString Name;
    int Nr = 0;
    bool IsArtikelHidden = false; // shown collapsed
    std::vector<TMerkListArtikel> ArtikelList;

    void AddArtikel(const TMerkListArtikel &AArtikel) { ArtikelList.push_back(AArtikel); }
    // Removes the entry at the 0-based index, keeping the order of the rest.
    void DeleteArtikel(int AIndex);
};

// The local cache of the user's watch lists, in the server's order.
struct TMerkListen
{
    std::vector<TMerkListe> Listen;

    void AddListe(int ANr, const QString &AName, bool AIsArtikelHidden);
    // The index of the first list with that number; false when there is none.
    bool TryGetListeIndex(int ANr, int &AIndex) const;
    void ClearListen() { Listen.clear(); }
};

// One additional article field of the search: a property category number and its name.
struct TZusatzFelder
{
    int Nr = 0;
    QString Name;
};

// The article area's session state, created once at start-up and reached through the global
// ArtikelSettingsDM while it lives: the current product and statistics group and periods, the
// remembered choices of the options panel and the group browser, the article card's last
// article and tabs, the web-shop address, the watch-list cache and the additional search fields.
// Only the additional fields are kept on disk ("artikel_zusatzfelder" of the local settings
// database); everything else starts from its defaults at every program start and survives a
// logout. GUI thread only.
//
// Plain remembered values are public members named as the screens know them; values with a
// default that depends on the day or on other state have a getter and a setter.
class TArtikelSettingsDM : public TSettingsDM
{
public:
    // Opens the local database and reads the additional fields. When their table cannot be
    // made or read, the store keeps its defaults, runs without additional fields and keeps the
    // German reason for StartupError. A database that cannot be opened at all raises, as every
    // settings store does.
    TArtikelSettingsDM();
    ~TArtikelSettingsDM() override;

    // The quality colours of the codes 0 to 5 that article rows carry: transparent, green,
    // yellow, amber, light red, dark red.
    static constexpr std::array<const char *, 6> COLOR_CODE{"#00000000", "#FF8DED8D", "#FFF7F702",
                                                            "#FFD8A31F", "#FFCD5B5B", "#FF9C1D1D"};
    // The fill of a chosen tile on the option screens.
    static QColor Color_Selected();
    // The fill of an unselected tile.
    QColor GetColorNormal() const { return COLOR_NORMAL; }

    // The 20 statistics groups: for each level (business area to goods group) the five day
    // ranges, entry level * 5 + range.
    const std::vector<TStatGroup> &GetStatGroups() const;
    // Entry 18 (goods group, 90 days) until another is set.
    TStatGroup GetCurrentStatGrp() const { return fcurrentstatgrp; }
    void SetCurrentStatGrp(const TStatGroup &group) { fcurrentstatgrp = group; }

    // All groups while no group was stored.
    TVelkoraGroup GetCurrentGrp();
    void SetCurrentGrp(const TVelkoraGroup &group) { fcurrentgrp = group; }

    // The first of the current month to today while unset (a bound before 1900 or none).
    TDateInterval GetCurrentDateInterval();
    void SetCurrentDateInterval(const TDateInterval &interval) { fcurrentdateinterval = interval; }
    // Today less 11 months while unset (before 1900 or none).
    QDate GetCurrentDateBegin();
    void SetCurrentDateBegin(const QDate &date) { fcurrentdatebegin = date; }

    // The address of the web shop last chosen, kept exactly as given.
    QString WebshopURL() const { return fWebshopURL; }
    void SetWebshopURL(const QString &url) { fWebshopURL = url; }

    // True when a rank, an assortment, an option bound or a distribution bound is saved; make,
    // supplier and promotion do not count.
    bool IsBaumOptionsChanged() const;

    const std::vector<TZusatzFelder> &ZusatzFelder() const { return fZusatzFelder; }
    // Replaces the additional fields in memory and in the table (both lists the same length, an
    // assertion guards it). A failed write raises Exception; memory then holds the new fields
    // for this run and the table its old rows.
    void SetZusatzFelder(const std::vector<int> &ANrs, const QStringList &ANames);

    // Why the additional fields could not be read at start-up; empty when they were. Start-up
    // shows it once.
    QString StartupError() const { return fstartupError; }

    // The remembered choices, as the screens read and write them.
    bool BaumSaved = false;    // the options panel or the group browser saved choices
    TGroupID BaumSelections;   // group path chosen in the group browser
    TVelkoraGroup BaumGroup;   // group chosen in the group browser
    QString BaumFabrikat;      // make chosen in the browser or the panel
    std::vector<int> BaumRang; // rank choice: type, statistics instance id, days
    std::vector<std::vector<double>> BaumOptions;      // the 12 (lower, upper) option pairs
    std::vector<std::vector<double>> BaumDistribution; // the 15 distribution pairs
    QString BaumSortiment;
    QString BaumLieferant;
    int BaumLieferantNr = -1;
    int BaumPromotion = -1; // TArtikelPromotionTyp, -1 none
    int ActiveDetailTab = 0;
    int ActiveAnsichtTab = 0;
    std::vector<int> Visibilities; // expanded groups of the procurement view
    QColor COLOR_NORMAL = QColor(Qt::white);
    QVariant ArtNrLastCalled;    // null, or the article last shown on the article card
    QDate MonatVKMengeDate;      // month shown by the monthly sales-quantity view
    QVariant LastVirtualShelfNr; // null, or the last virtual shelf used
    TMerkListen MerkListen;      // local cache of the watch lists
    bool ShowOwnPreislisten = false;
    bool ShowKORVANISPreise = false;
    bool ShowDefPreisliste = false;

private:
    void LoadZusatzFelder();

    TStatGroup fcurrentstatgrp;
    TVelkoraGroup fcurrentgrp;
    TDateInterval fcurrentdateinterval;
    QDate fcurrentdatebegin;
    QString fWebshopURL;
    std::vector<TZusatzFelder> fZusatzFelder;
    QString fstartupError;
};

// The store while it lives (set by its constructor, cleared by its destructor); not owned.
extern TArtikelSettingsDM *ArtikelSettingsDM;
