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
    int size;
    FieldKind kind;
};

void Define(MemTable &t, std::initializer_list<TFieldDef> fields)
{
    t.ClearFields();
    for (const TFieldDef &f : fields)
        t.AddField(QString::fromUtf8(f.name), f.type, f.size, f.kind);
    t.Open();
}

constexpr FieldKind D = FieldKind::Data;
constexpr FieldKind C = FieldKind::Calculated;

} // namespace

void DefineWareneingang(MemTable &t)
{
    Define(t, {{"WareneingangsNr", FieldType::Integer, 0, D},
               {"KontoNr", FieldType::Integer, 0, D},
               {"anlageDatum", FieldType::DateTime, 0, D},
               {"AenderungDatum", FieldType::DateTime, 0, D},
               {"UserNr", FieldType::Integer, 0, D},
               {"Menge", FieldType::Float, 0, D},
               {"lieferant", FieldType::String, 20, D},
               {"NewWarenEingangs", FieldType::Boolean, 0, D},
               {"LFSNR", FieldType::String, 25, D},
               {"LSDatum", FieldType::DateTime, 0, D},
               {"Lieferscheine", FieldType::String, 50, C},
               {"LastUsedNr", FieldType::Integer, 0, D},
               {"ICRechnr", FieldType::Integer, 0, D},
               {"filiale", FieldType::Integer, 0, D}});
}

void DefineLieferscheine(MemTable &t)
{
    Define(t, {{"Lfsnr", FieldType::String, 20, D},
               {"LSDatum", FieldType::DateTime, 0, D},
               {"IlRechnr", FieldType::Integer, 0, D},
               {"ISEDI", FieldType::Boolean, 0, D},
               {"Menge", FieldType::Float, 0, D},
               {"kontonr", FieldType::Integer, 0, D},
               {"kontoname", FieldType::String, 20, D}});
}

void DefineBestellungen(MemTable &t)
{
    Define(t, {{"rechnr", FieldType::Integer, 0, D},
               {"kontonr", FieldType::Integer, 0, D},
               {"menge", FieldType::Float, 0, D},
               {"lidatum", FieldType::DateTime, 0, D}});
}

void DefineArtikelSerNrs(MemTable &t)
{
    Define(t, {{"WareneingangsNr", FieldType::Integer, 0, D},
               {"SerNr", FieldType::String, 50, D},
               {"lsnr", FieldType::String, 25, D},
               {"Nr", FieldType::Integer, 0, D},
               {"valid", FieldType::Boolean, 0, D}});
    t.FieldByName(QStringLiteral("SerNr")).SetDisplayLabel(QStringLiteral("Seriennummer"));
}

void DefineArtikels(MemTable &t)
{
    Define(t, {{"artnr", FieldType::Integer, 0, D},
               {"Fabrikat", FieldType::String, 200, D},
               {"artbez", FieldType::String, 200, D},
               {"sernrrequired", FieldType::Integer, 0, D},
               {"ean", FieldType::String, 200, D},
               {"sernricon", FieldType::Integer, 0, C},
               {"ediicon", FieldType::Integer, 0, C},
               {"bestellungicon", FieldType::Integer, 0, C},
               {"farbe", FieldType::String, 200, D},
               {"CalcBestellt", FieldType::Float, 0, D},
               {"CalcLieferscheinenMenge", FieldType::Float, 0, D},
               {"CalcBestellungenMenge", FieldType::Float, 0, D},
               {"menge", FieldType::Float, 0, D},
               {"lagerbehaelterbarcode", FieldType::String, 20, D},
               {"LagerMasseBarcode", FieldType::String, 20, D},
               {"nr", FieldType::Integer, 0, D},
               {"WareneingangsNr", FieldType::Integer, 0, D},
               {"bestellt", FieldType::Float, 0, D},
               {"bestellungenmenge", FieldType::Integer, 0, D},
               {"lieferscheinenmenge", FieldType::Float, 0, D},
               {"lagerbehaelternr", FieldType::Integer, 0, D},
               {"needrescan", FieldType::Boolean, 0, D},
               {"diffmenge", FieldType::Float, 0, C},
               {"artikel_infozeile_1", FieldType::String, 200, D},
               {"einkaufrechnr", FieldType::Integer, 0, D},
               {"einkaufnr", FieldType::Integer, 0, D},
               {"EinkaufposMenge", FieldType::Float, 0, D},
               {"reserviert", FieldType::Integer, 0, D},
               {"reserviertic", FieldType::Integer, 0, D},
               {"verpackung_inhalt", FieldType::Float, 0, D},
               {"CalcBestelltInBe", FieldType::Float, 0, D},
               {"CalcBestellungenMengeInBe", FieldType::Float, 0, D},
               {"CalcMengeInBe", FieldType::Float, 0, D},
               {"lagermassnr", FieldType::Integer, 0, D}});
}

void DefinePositionSnapshot(MemTable &t)
{
    Define(t, {{"lagerbehaelternr", FieldType::Integer, 0, D},
               {"wareneingangsnr", FieldType::Integer, 0, D},
               {"artnr", FieldType::Integer, 0, D},
               {"nr", FieldType::Integer, 0, D}});
}

namespace {

// The source field of every data field of target, in target's field order; fails on the first
// that is missing.
std::vector<std::pair<MemField *, const MemField *>> Pairs(const MemTable &source,
                                                           MemTable &target)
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
    const auto pairs = Pairs(source, target);
    const MemTable::TableEvent beforePost = target.BeforePost();
    const MemTable::TableEvent afterPost = target.AfterPost();
    target.SetBeforePost({});
    target.SetAfterPost({});
    target.DisableControls();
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
    for (int pos = 0; pos < source.RecordCount(); ++pos) {
        const int row = source.RowAt(pos);
        target.Append();
        for (const auto &[to, from] : pairs) {
            const QVariant v = from->VariantAt(row);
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

void CopyRows(const MemTable &source, MemTable &target)
{
    Copy(source, target, QString());
}

void CopyPositions(const MemTable &source, MemTable &target)
{
    Copy(source, target, QStringLiteral("bestellungenmenge"));
}

} // namespace WarenEingangTables
