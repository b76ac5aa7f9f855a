/*
 * Registers the three contracts that describe an article search and fills their lists. Callers
 * append filters, extra columns and sort keys through overloads that the enumeration type selects,
 * and each call adds one entry to the matching list. AddAuto is the exception: it rebuilds the
 * sort list so that a field comes first. The objects share no state, and calls on different lists
 * may come in any order.
 */
#include "shared/SearchArtikelSpecialFields.h"

#include "datasnap/ContractRegistry.h"

// The quoted names are the contract's names, separate from the C++ members, so renaming a member
// must leave the string alone.
VDEFINE_CONTRACT(TSearchArtikelSpecialFields,
                 ClassBuilder<TSearchArtikelSpecialFields>("SearchArtikelSpecialFieldsU",
                                                           "TSearchArtikelSpecialFields")
                         .Field<&TSearchArtikelSpecialFields::stringitems>("stringitems")
                         .Field<&TSearchArtikelSpecialFields::floatitems>("floatitems")
                         .Field<&TSearchArtikelSpecialFields::statisticsfilialeitems>(
                                 "statisticsfilialeitems")
                         .Field<&TSearchArtikelSpecialFields::promotionitems>("promotionitems")
                         .Field<&TSearchArtikelSpecialFields::fabrikate>("fabrikate")
                         .Field<&TSearchArtikelSpecialFields::artnrs>("artnrs"))
VREGISTER_CONTRACT(TSearchArtikelSpecialFields);

void TSearchArtikelSpecialFields::Add(TSearchArtikelStringField atype, TCompareType acomparetype,
                                      const QString &avalue)
{
    stringitems.emplace_back(atype, acomparetype, avalue);
}

void TSearchArtikelSpecialFields::Add(TSearchArtikelFloatField atype, TCompareType acomparetype,
                                      double avalue)
{
    floatitems.emplace_back(atype, acomparetype, avalue);
}

void TSearchArtikelSpecialFields::Add(TSearchArtikelStatisticsFilialeField atype,
                                      qint32 astatinstanceid, TCompareType acomparetype,
                                      double avalue)
{
    // The entry takes the value before the id, the reverse of the parameters. Both are numbers
    // that convert into each other, so a swap would still compile.
    statisticsfilialeitems.emplace_back(atype, acomparetype, avalue, astatinstanceid);
}

void TSearchArtikelSpecialFields::AddPromotion(TArtikelPromotionTyp value)
{
    promotionitems.push_back(value);
}

void TSearchArtikelSpecialFields::AddFabrikat(const QString &value)
{
    fabrikate.push_back(value);
}

void TSearchArtikelSpecialFields::AddArtnr(qint32 value)
{
    artnrs.push_back(value);
}

VDEFINE_CONTRACT(
        TArtikelAdditFields,
        ClassBuilder<TArtikelAdditFields>("SearchArtikelSpecialFieldsU", "TArtikelAdditFields")
                .Field<&TArtikelAdditFields::statisticsfilialeadditems>("statisticsfilialeadditems")
                .Field<&TArtikelAdditFields::additfields>("additfields")
                .Field<&TArtikelAdditFields::langtextfields>("langtextfields")
                .Field<&TArtikelAdditFields::featurefields>("featurefields"))
VREGISTER_CONTRACT(TArtikelAdditFields);

// Here astatinstanceid lands in finstanceid, the middle field of the entry, and fieldname in
// fname.
void TArtikelAdditFields::Add(TSearchArtikelStatisticsFilialeField atype, qint32 astatinstanceid,
                              const QString &fieldname)
{
    statisticsfilialeadditems.emplace_back(atype, astatinstanceid, fieldname);
}

void TArtikelAdditFields::Add(TSearchArtikelAdditField atype)
{
    // Only the bare ordinal is kept, without a column name: saafLBAlter is stored as 4.
    additfields.push_back(qint32(atype));
}

void TArtikelAdditFields::Add(TSearchArtikelAdditField_FormatierbarerLangtext atype, qint32 lknr,
                              const QString &fieldname)
{
    langtextfields.emplace_back(atype, lknr, fieldname);
}

void TArtikelAdditFields::AddFeature(qint32 kategnr, const QString &fieldname)
{
    // The kind is fixed, so kategnr, kept in finstanceid, is what tells one feature column from
    // another.
    featurefields.emplace_back(TSearchArtikelAdditField_Feature::saaffEmpty, kategnr, fieldname);
}

VDEFINE_CONTRACT(TArtikelOrderBy,
                 ClassBuilder<TArtikelOrderBy>("SearchArtikelSpecialFieldsU", "TArtikelOrderBy")
                         .Field<&TArtikelOrderBy::orderbyitems>("orderbyitems")
                         .Field<&TArtikelOrderBy::statisticsfilialeitems>("statisticsfilialeitems"))
VREGISTER_CONTRACT(TArtikelOrderBy);

void TArtikelOrderBy::Add(TArtikelOrderByField field, bool desc)
{
    orderbyitems.emplace_back(field, desc);
}

// Statistics keys go into a list of their own, so nothing in this object records how they rank
// against the keys in orderbyitems.
void TArtikelOrderBy::Add(TArtikelOrderByField_StatisticsFiliale field, qint32 statinstanceid,
                          bool desc)
{
    statisticsfilialeitems.emplace_back(field, desc, statinstanceid);
}

// With aobartbez ascending in front, passing aobartbez turns it descending; passing aobbrutto next
// gives aobbrutto ascending, then aobartbez still descending.
void TArtikelOrderBy::AddAuto(TArtikelOrderByField field)
{
    using Entry = TOrderByField<TArtikelOrderByField>;
    std::vector<Entry> work = orderbyitems;
    if (work.empty()) {
        work.emplace_back(field, false);
    } else if (work.front().GetField() == field) {
        // Entries cannot be changed in place, so a new one with the opposite direction replaces
        // the first. Later entries of the same field stay untouched.
        work.front() = Entry(field, !work.front().IsDesc());
    } else {
        bool matched = false;
        // Starts at 1 because the first entry is already known to be another field. Several
        // matches end up in reverse order: A, F1, B, F2 becomes F1, A, B, F2 and then F2, F1, A,
        // B. Each keeps its direction.
        for (size_t i = 1; i < work.size(); ++i) {
            if (work[i].GetField() != field)
                continue;
            // Moving the entry to the front shifts the ones before it by one, so the entry
            // that followed it sits at i + 1, where the walk goes on.
            const Entry entry = work[i];
            // The entry was copied beforehand because erasing moves its successors into its slot.
            work.erase(work.begin() + qsizetype(i));
            work.insert(work.begin(), entry);
            matched = true;
        }
        if (!matched)
            work.insert(work.begin(), Entry(field, false));
    }
    orderbyitems = std::move(work);
}
