/*
 * Sets up the in-memory tables of the goods receipt and copies rows between tables by field name.
 * The Define functions hand a fixed field list to one helper, which rebuilds and opens the table.
 * Both copy functions go through Copy: it pairs the fields first, switches the target's post
 * handlers off, appends the rows and puts the handlers back even when a row fails. Calculated
 * fields are part of the definitions but take no part in the copying.
 */
#include "app/purchasing/WarenEingangTables.h"

#include "app/purchasing/WarenEingangFunc.h"
#include "platform/MemTable.h"

#include <QStringList>

namespace WarenEingangTables {

namespace {

struct TFieldDef
{
    const char *name;
    FieldType type;
    // The length of a string field; the other types in the lists below pass 0.
    int size;
    FieldKind kind;
};

// The order of the list becomes the field order of the table, and callers that append a record as
// a plain value list depend on it. Clearing first lets a table be defined again without keeping
// its old fields.
void Define(MemTable &t, std::initializer_list<TFieldDef> fields)
{
    t.ClearFields();
    for (const TFieldDef &f : fields)
        t.AddField(QString::fromUtf8(f.name), f.type, f.size, f.kind);
    t.Open();
}

constexpr FieldKind kData = FieldKind::Data;
constexpr FieldKind kCalc = FieldKind::Calculated;

} // namespace

void DefineWareneingang(MemTable &t)
{
    Define(t, {{"WareneingangsNr", FieldType::Integer, 0, kData},
               {"KontoNr", FieldType::Integer, 0, kData},
               {"anlageDatum", FieldType::DateTime, 0, kData},
               {"AenderungDatum", FieldType::DateTime, 0, kData},
               {"UserNr", FieldType::Integer, 0, kData},
               {"Menge", FieldType::Float, 0, kData},
               {"lieferant", FieldType::String, 20, kData},
               {"NewWarenEingangs", FieldType::Boolean, 0, kData},
               {"LFSNR", FieldType::String, 25, kData},
               {"LSDatum", FieldType::DateTime, 0, kData},
               {"Lieferscheine", FieldType::String, 50, kCalc},
               {"LastUsedNr", FieldType::Integer, 0, kData},
               {"ICRechnr", FieldType::Integer, 0, kData},
               {"filiale", FieldType::Integer, 0, kData}});
}

void DefineLieferscheine(MemTable &t)
{
    Define(t, {{"Lfsnr", FieldType::String, 20, kData},
               {"LSDatum", FieldType::DateTime, 0, kData},
               {"IlRechnr", FieldType::Integer, 0, kData},
               {"ISEDI", FieldType::Boolean, 0, kData},
               {"Menge", FieldType::Float, 0, kData},
               {"kontonr", FieldType::Integer, 0, kData},
               {"kontoname", FieldType::String, 20, kData}});
}

void DefineBestellungen(MemTable &t)
{
    Define(t, {{"rechnr", FieldType::Integer, 0, kData},
               {"kontonr", FieldType::Integer, 0, kData},
               {"menge", FieldType::Float, 0, kData},
               {"lidatum", FieldType::DateTime, 0, kData}});
}

// AddSerNr, ActivateSerNr and SerialsApply append rows to this structure by place, so a field
// added or moved here must be matched there.
void DefineArtikelSerNrs(MemTable &t)
{
    Define(t, {{"WareneingangsNr", FieldType::Integer, 0, kData},
               {"SerNr", FieldType::String, 50, kData},
               {"lsnr", FieldType::String, 25, kData},
               {"Nr", FieldType::Integer, 0, kData},
               {"valid", FieldType::Boolean, 0, kData}});
    t.FieldByName(QStringLiteral("SerNr")).SetDisplayLabel(QStringLiteral("Seriennummer"));
}

// bestellungenmenge is a whole number among float quantities, which is why positions have their
// own copy function. The kCalc fields sernricon, ediicon, bestellungicon and diffmenge are skipped
// when copying and need no source field.
void DefineArtikels(MemTable &t)
{
    Define(t, {{"artnr", FieldType::Integer, 0, kData},
               {"Fabrikat", FieldType::String, 200, kData},
               {"artbez", FieldType::String, 200, kData},
               {"sernrrequired", FieldType::Integer, 0, kData},
               {"ean", FieldType::String, 200, kData},
               {"sernricon", FieldType::Integer, 0, kCalc},
               {"ediicon", FieldType::Integer, 0, kCalc},
               {"bestellungicon", FieldType::Integer, 0, kCalc},
               {"farbe", FieldType::String, 200, kData},
               {"CalcBestellt", FieldType::Float, 0, kData},
               {"CalcLieferscheinenMenge", FieldType::Float, 0, kData},
               {"CalcBestellungenMenge", FieldType::Float, 0, kData},
               {"menge", FieldType::Float, 0, kData},
               {"lagerbehaelterbarcode", FieldType::String, 20, kData},
               {"LagerMasseBarcode", FieldType::String, 20, kData},
               {"nr", FieldType::Integer, 0, kData},
               {"WareneingangsNr", FieldType::Integer, 0, kData},
               {"bestellt", FieldType::Float, 0, kData},
               {"bestellungenmenge", FieldType::Integer, 0, kData},
               {"lieferscheinenmenge", FieldType::Float, 0, kData},
               {"lagerbehaelternr", FieldType::Integer, 0, kData},
               {"needrescan", FieldType::Boolean, 0, kData},
               {"diffmenge", FieldType::Float, 0, kCalc},
               {"artikel_infozeile_1", FieldType::String, 200, kData},
               {"einkaufrechnr", FieldType::Integer, 0, kData},
               {"einkaufnr", FieldType::Integer, 0, kData},
               {"EinkaufposMenge", FieldType::Float, 0, kData},
               {"reserviert", FieldType::Integer, 0, kData},
               {"reserviertic", FieldType::Integer, 0, kData},
               {"verpackung_inhalt", FieldType::Float, 0, kData},
               {"CalcBestelltInBe", FieldType::Float, 0, kData},
               {"CalcBestellungenMengeInBe", FieldType::Float, 0, kData},
               {"CalcMengeInBe", FieldType::Float, 0, kData},
               {"lagermassnr", FieldType::Integer, 0, kData}});
}

void DefinePositionSnapshot(MemTable &t)
{
    Define(t, {{"lagerbehaelternr", FieldType::Integer, 0, kData},
               {"wareneingangsnr", FieldType::Integer, 0, kData},
               {"artnr", FieldType::Integer, 0, kData},
               {"nr", FieldType::Integer, 0, kData}});
}

namespace {

// The source field of every data field of target, in target's field order; fails on the first
// that is missing.
std::vector<std::pair<MemField *, const MemField *>> Pairs(const MemTable &source, MemTable &target)
{
    std::vector<std::pair<MemField *, const MemField *>> pairs;
    for (int i = 0; i < target.FieldCount(); ++i) {
        MemField &to = target.Field(i);
        if (to.Kind() != FieldKind::Data)
            continue;
        pairs.emplace_back(&to, &source.FieldByName(to.FieldName()));
    }
    return pairs;
}

void Copy(const MemTable &source, MemTable &target, const QString &wholeNumberField)
{
    // Done before the target is touched: a missing source field fails here, while handlers,
    // controls and rows are still as they were.
    const auto pairs = Pairs(source, target);
    const MemTable::TableEvent beforePost = target.BeforePost();
    const MemTable::TableEvent afterPost = target.AfterPost();
    target.SetBeforePost({});
    target.SetAfterPost({});
    target.DisableControls();
    // Undoes the switching off when Copy is left, by its normal end or by an exception. A
    // half-filled row is cancelled first, while the post handlers are still off; then the handlers
    // and the controls come back.
    struct TRestore
    {
        MemTable &t;
        MemTable::TableEvent before, after;
        ~TRestore()
        {
            if (t.State() == TableState::Insert || t.State() == TableState::Edit)
                t.Cancel();
            t.SetBeforePost(before);
            t.SetAfterPost(after);
            t.EnableControls();
        }
    } restore{target, beforePost, afterPost};
    // Reads the source by row number, so its current record is not moved. The target's is, since
    // the rows go in through Append and Post.
    for (int pos = 0; pos < source.RecordCount(); ++pos) {
        const int row = source.RowAt(pos);
        target.Append();
        for (const auto &[to, from] : pairs) {
            const QVariant v = from->VariantAt(row);
            // An unset source value clears the field instead of being converted, so it does not
            // turn into 0 or an empty text. In the whole-number field halves go to the even
            // neighbour: 2.5 becomes 2, 3.5 becomes 4.
            if (!v.isValid() || v.isNull())
                to->Clear();
            else if (!wholeNumberField.isEmpty()
                     && to->FieldName().compare(wholeNumberField, Qt::CaseInsensitive) == 0)
                to->SetAsInteger(int(WarenEingangFunc::RoundHalfEven(v.toDouble())));
            else
                to->SetAsVariant(v);
        }
        target.Post();
    }
}

} // namespace

// Passes no field name, so the rounding branch in Copy is not taken and values go over as they
// are.
void CopyRows(const MemTable &source, MemTable &target)
{
    Copy(source, target, QString());
}

// The name picks the one field that Copy rounds; a quantity of 7.6 arrives as 8.
void CopyPositions(const MemTable &source, MemTable &target)
{
    Copy(source, target, QStringLiteral("bestellungenmenge"));
}

} // namespace WarenEingangTables
