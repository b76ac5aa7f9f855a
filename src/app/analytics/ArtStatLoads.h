#pragma once

#include "platform/MemTable.h"

#include <QString>

#include <limits>
#include <memory>

// One request of the article statistics of a product group: with the five filter flags it goes
// to "ArtikelstatistikenFilter", without them to "Artikelstatistiken". A flag that is set keeps
// only the articles with that figure above 0. Rows: artnr, artbez, numsatz, brutto, bestand,
// verfbestand, menge, lbalter (and more the charts do not read).
struct TArtStatRequest
{
    // No limit: the largest integer the wire carries.
    static constexpr int kNoLimit = std::numeric_limits<qint32>::max();

    bool filtered = true;
    int level = 0; // TGruppenLevelAllesGruppe
    int id = 0;
    int top = kNoLimit;
    int filiale = 0;
    int tage = 0;    // TArtikelrankingTage
    int orderby = 0; // TArtikelstatistikenOrderBy
    bool numsatzfilter = false;
    bool bestandfilter = false;
    bool verfbestandfilter = false;
    bool mengefilter = false;
    bool lbalterfilter = false;

    QString MethodName() const;
};

// The answer to one request; worker thread only (it uses the thread's ClientModule2).
std::unique_ptr<MemTable> FetchArtikelstatistiken(const TArtStatRequest &request);

// The day count of a ranking period (TArtikelrankingTage), 0 for an unknown one.
int RankingDayCount(int tage);
