#pragma once

#include "shared/SearchArtikelTypes.h"
#include "shared/SearchSpecialFields.h"

// What the article search filters on, which extra columns its result carries and how it sorts.
// Plain data filled by appending; the server interprets it. Entries stay in the order appended
// (for sort orders that order is the priority) and are neither checked nor merged.

class TSearchArtikelSpecialFields : public TContractObject
{
    VCONTRACT(TSearchArtikelSpecialFields)
public:
    void Add(TSearchArtikelStringField atype, TCompareType acomparetype, const QString &avalue);
    void Add(TSearchArtikelFloatField atype, TCompareType acomparetype, double avalue);
    // The entry stores the statistics instance id last, as fadditparam.
    void Add(TSearchArtikelStatisticsFilialeField atype, qint32 astatinstanceid,
             TCompareType acomparetype, double avalue);
    void AddPromotion(TArtikelPromotionTyp value);
    void AddFabrikat(const QString &value);
    void AddArtnr(qint32 value);

    std::vector<TSearchField<TSearchArtikelStringField, QString>> stringitems;
    std::vector<TSearchField<TSearchArtikelFloatField, double>> floatitems;
    std::vector<TSearchField_AdditParam<TSearchArtikelStatisticsFilialeField, double, qint32>>
            statisticsfilialeitems;
    std::vector<TArtikelPromotionTyp> promotionitems;
    std::vector<QString> fabrikate;
    std::vector<qint32> artnrs;
};

class TArtikelAdditFields : public TContractObject
{
    VCONTRACT(TArtikelAdditFields)
public:
    // The result carries the statistic in the column fieldname.
    void Add(TSearchArtikelStatisticsFilialeField atype, qint32 astatinstanceid,
             const QString &fieldname);
    void Add(TSearchArtikelAdditField atype);
    void Add(TSearchArtikelAdditField_FormatierbarerLangtext atype, qint32 lknr,
             const QString &fieldname);
    void AddFeature(qint32 kategnr, const QString &fieldname);

    std::vector<TSearchField_AdditField<TSearchArtikelStatisticsFilialeField>>
            statisticsfilialeadditems;
    std::vector<qint32> additfields; // ordinals of TSearchArtikelAdditField
    std::vector<TSearchField_AdditField<TSearchArtikelAdditField_FormatierbarerLangtext>>
            langtextfields;
    std::vector<TSearchField_AdditField<TSearchArtikelAdditField_Feature>> featurefields;
};

class TArtikelOrderBy : public TContractObject
{
    VCONTRACT(TArtikelOrderBy)
public:
    void Add(TArtikelOrderByField field, bool desc);
    void Add(TArtikelOrderByField_StatisticsFiliale field, qint32 statinstanceid, bool desc);
    // Makes field the first sort key: toggles its direction when it already is, otherwise moves
    // its entries to the front (or adds it ascending there). Statistics keys stay as they are.
    void AddAuto(TArtikelOrderByField field);

    std::vector<TOrderByField<TArtikelOrderByField>> orderbyitems;
    std::vector<TOrderByField_AdditParam<TArtikelOrderByField_StatisticsFiliale, qint32>>
            statisticsfilialeitems;
};
