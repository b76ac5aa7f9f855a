#pragma once

// What the advisor and the beacon browser open of the article search, recorded: a stand-in for
// the search screen that notes each opening (place, articles, ratings shown, group path).

#include "doors/articles/ArtikelSucheEntry.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"

#include <QList>

class ArticleSearchStandIn : public IArtikelSucheEntry
{
public:
    struct Opening
    {
        ArtikelSucheEntry::TPlace place = ArtikelSucheEntry::TPlace::OnStack;
        QList<int> artnrs;
        bool showRatings = false;
        bool withArticles = false;
        TGroupID groups;
    };

    ArticleSearchStandIn()
    {
        ArtikelSucheEntry::SetOpener(
                [this](ArtikelSucheEntry::TPlace place, const ArtikelSucheEntry::TInit &init) {
                    fplace = place;
                    init(*this);
                    return true;
                });
    }
    ~ArticleSearchStandIn() override { ArtikelSucheEntry::SetOpener({}); }

    void InitWith(const std::vector<TArtikelRating> &artikel, bool showRatings) override
    {
        Opening o;
        o.place = fplace;
        o.withArticles = true;
        o.showRatings = showRatings;
        for (const TArtikelRating &r : artikel)
            o.artnrs << r.artnr;
        openings << o;
    }
    void InitBaumSuche(const TGroupID &groups) override
    {
        Opening o;
        o.place = fplace;
        o.groups = groups;
        openings << o;
    }

    QList<Opening> openings;

private:
    ArtikelSucheEntry::TPlace fplace = ArtikelSucheEntry::TPlace::OnStack;
};
