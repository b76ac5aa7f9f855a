// The article search's result grid: which columns show in the standard and the full view, the
// extra column of the novelty, saving and BVBR filters, the hidden margin columns and the
// colours of a cell.
#include "app/articles/ArticleSearchStyle.h"
#include "app/articles/ArtikelSucheFr.h"

#include "framework/DayNumber.h"
#include "framework/PeriodRules.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/CommonDSShared.h"

#include <QHeaderView>
#include <QListWidgetItem>

namespace {

// Design position of the extra column; additional fields are inserted before it.
constexpr int kExtraColumnPosition = 10;
// Columns of the standard view without extra column and additional fields, and of the full view
// without additional fields.
constexpr int kStandardColumns = 10;
// Ends the full view after "altersklasse": the last three entries of DesignColumns(), "epreis",
// the second "brutto" and "SerNrRequired", lie beyond it and are cut off in ApplyShownColumns.
constexpr int kFullColumns = 18;

// Reads as false while there is no login form or host, so callers that need another default in
// that state must test for it themselves.
bool GlobalFlag(const char *key)
{
    return NewLoginF && NewLoginF->Host()
           && NewLoginF->Host()->GetGlobalProperty(QString::fromUtf8(key)).toBool();
}

// Decides right alignment in gridDataGetCellLayout. It goes by column ID, so the IDs that only the
// extra column can take, "neuheit" and "ersparnis", have to be listed too.
bool IsNumericColumn(const QString &id)
{
    static const QStringList numeric{QStringLiteral("brutto"),
                                     QStringLiteral("rohertraginklverbesserung"),
                                     QStringLiteral("dbinklverbesserung"),
                                     QStringLiteral("verfbestand"),
                                     QStringLiteral("rang"),
                                     QStringLiteral("bvbr"),
                                     QStringLiteral("neuheit"),
                                     QStringLiteral("ersparnis"),
                                     QStringLiteral("bestand"),
                                     QStringLiteral("bestellt"),
                                     QStringLiteral("reserviert"),
                                     QStringLiteral("vm90"),
                                     QStringLiteral("lbalter"),
                                     QStringLiteral("proges"),
                                     QStringLiteral("altersklasse")};
    return numeric.contains(id);
}

} // namespace

// The order is binding: the first ten entries form the standard view, index 10 ("bvbr") is the
// extra column's place, and the entries up to index 17 complete the full view. Adding or moving an
// entry means adjusting the three constants above. "brutto" occurs twice, so an ID alone does not
// identify an entry.
std::vector<TZoqColumn> TArtikelSucheFr::DesignColumns()
{
    return {{QStringLiteral("fabrikat"), QStringLiteral("Fabrikat")},
            {QStringLiteral("artbez"), QStringLiteral("Art.Bez.")},
            {QStringLiteral("brutto"), QStringLiteral("Brutto")},
            {QStringLiteral("rohertraginklverbesserung"), QStringLiteral("Rohertrag")},
            {QStringLiteral("dbinklverbesserung"), QStringLiteral("DB")},
            {QStringLiteral("verfbestand"), QStringLiteral("Verf.")},
            {QStringLiteral("rang"), QStringLiteral("Wert")},
            {QStringLiteral("farbe"), QStringLiteral("Farbe")},
            {QStringLiteral("sortiment"), QStringLiteral("Sortiment")},
            {QStringLiteral("artnr"), QStringLiteral("Art.Nr.")},
            {QStringLiteral("bvbr"), QStringLiteral("BVBR")},
            {QStringLiteral("bestand"), QStringLiteral("Bestand")},
            {QStringLiteral("bestellt"), QStringLiteral("Be.-M")},
            {QStringLiteral("reserviert"), QStringLiteral("Res.")},
            {QStringLiteral("vm90"), QStringLiteral("VM90")},
            {QStringLiteral("lbalter"), QStringLiteral("LB.-Alter")},
            {QStringLiteral("proges"), QStringLiteral("Prov.Ges.")},
            {QStringLiteral("altersklasse"), QStringLiteral("AK")},
            {QStringLiteral("epreis"), QStringLiteral("epreis")},
            {QStringLiteral("brutto"), QStringLiteral("BruttoVal")},
            {QStringLiteral("SerNrRequired"), QStringLiteral("SerNrRequired")}};
}

void TArtikelSucheFr::CreateGridView()
{
    // Must be set before ChangeGridView below, because ApplyShownColumns puts fExtraColumn into
    // every column list it builds. Until a filter replaces it, this is BVBR.
    fExtraColumn = DesignColumns()[kExtraColumnPosition];
    const bool standard = GlobalFlag(GlobalProperty::kGridStandardView);
    FlbiGridShownMode = std::make_unique<QListWidgetItem>(QStringLiteral("Nur Standard-Felder "));
    TMainOptionsFr::SetAccessory(FlbiGridShownMode.get(), standard
                                                                  ? TListBoxItemAccessory::Checkmark
                                                                  : TListBoxItemAccessory::None);
    // The flag is inverted because the second parameter asks for the full view. An unset property
    // therefore starts the grid in the full view.
    ChangeGridView(FlbiGridShownMode.get(), !standard);
    gridData->OnGetCellLayout = [this](int col, int row, TCellLayout &layout) {
        gridDataGetCellLayout(col, row, layout);
    };
    // Without a login form or host the margin columns are shown; with one, the property decides.
    // GlobalFlag alone would give false in the first case, hence the separate tests.
    ToggleSecrets(!NewLoginF || !NewLoginF->Host() || GlobalFlag(GlobalProperty::kRohDBVisibility));
}

// AValue true means the full view, while the menu item names the standard view, so its checkmark
// is set for the opposite value. AItem may be null; the columns are switched all the same.
void TArtikelSucheFr::ChangeGridView(QListWidgetItem *AItem, bool AValue)
{
    fFullView = AValue;
    if (AItem)
        TMainOptionsFr::SetAccessory(AItem, AValue ? TListBoxItemAccessory::None
                                                   : TListBoxItemAccessory::Checkmark);
    ApplyShownColumns();
    if (AValue)
        gridData->AutoSize();
}

void TArtikelSucheFr::ChangeGridViewClick()
{
    Host().HideMainOptions();
    const bool old = GlobalFlag(GlobalProperty::kGridStandardView);
    Host().SetGlobalProperty(QString::fromUtf8(GlobalProperty::kGridStandardView), !old);
    // The old standard flag serves as the new full-view flag. If standard was on (true), the
    // property becomes false and true is passed here, which selects the full view.
    ChangeGridView(FlbiGridShownMode.get(), old);
}

// FExtraColCount counts only in the standard view, since the full view's 18 already include the
// extra column. With two additional fields and an active filter column this gives 1 + 2 + 10 = 13
// in the standard view and 2 + 18 = 20 in the full view.
int TArtikelSucheFr::ShownColumnCount() const
{
    const int zusatz = int(fZusatzColumns.size());
    return fFullView ? zusatz + kFullColumns : FExtraColCount + zusatz + kStandardColumns;
}

// Builds the complete list first, as ten standard columns, additional fields, extra column and the
// rest, and then cuts it to length. The extra column comes right after the additional fields, so
// one more or one less in the count shows or drops exactly that column.
void TArtikelSucheFr::ApplyShownColumns()
{
    const std::vector<TZoqColumn> design = DesignColumns();
    std::vector<TZoqColumn> all(design.begin(), design.begin() + kExtraColumnPosition);
    all.insert(all.end(), fZusatzColumns.begin(), fZusatzColumns.end());
    all.push_back(fExtraColumn);
    all.insert(all.end(), design.begin() + kExtraColumnPosition + 1, design.end());
    // The full list has 21 entries plus the additional fields, so this only ever shortens it. It
    // has to come before the check for missing fields: otherwise columns from behind the cut would
    // move up into the places of those removed.
    all.resize(size_t(ShownColumnCount()));
    // A column whose field the server did not send stays out rather than failing the page.
    if (VirtualTable1.FieldCount() > 0)
        std::erase_if(all, [this](const TZoqColumn &c) { return !VirtualTable1.FindField(c.ID); });
    // Recorded even when the grid is not showing VirtualTable1; the grid itself is touched only in
    // the branch below.
    SetDesignedColumns(all);
    if (gridData->DataSource() == &VirtualTable1) {
        gridData->setUpdatesEnabled(false);
        gridData->SetColumns(all);
        // The hidden state is applied to header sections by position, so it is set again for the
        // new column set, from the last value given to ToggleSecrets.
        ToggleSecrets(fSecretsVisible);
        gridData->setUpdatesEnabled(true);
    }
}

// The first matching filter in floatitems wins, as there is room for one extra column only.
// Without a match just the count is reset, and the grid is not rebuilt from here.
void TArtikelSucheFr::UpdateShownGridCols()
{
    FExtraColCount = 0;
    for (const auto &filter : fPars->floatitems) {
        QString header;
        QString id;
        switch (filter.gettype()) {
        case TSearchArtikelFloatField::saifErfLetztTag:
            header = QStringLiteral("Neuheit");
            id = QStringLiteral("neuheit");
            break;
        case TSearchArtikelFloatField::saffPreisersparnisUVP:
            header = QStringLiteral("Ersparnis");
            id = QStringLiteral("ersparnis");
            break;
        case TSearchArtikelFloatField::saffBVBR:
            header = QStringLiteral("BVBR");
            id = QStringLiteral("bvbr");
            break;
        default:
            continue;
        }
        FExtraColCount = 1;
        // In the full view this column replaces BVBR at the same place, so a novelty filter shows
        // "Neuheit" there instead.
        fExtraColumn = {id, header};
        ChangeGridView(FlbiGridShownMode.get(), !GlobalFlag(GlobalProperty::kGridStandardView));
        return;
    }
}

// Hides the two margin columns in the header only; they stay in the grid's column set and their
// data stays in the table. The value is kept so that ApplyShownColumns can repeat it after a
// column change.
void TArtikelSucheFr::ToggleSecrets(bool aIsVisible)
{
    fSecretsVisible = aIsVisible;
    for (const QString &id :
         {QStringLiteral("rohertraginklverbesserung"), QStringLiteral("dbinklverbesserung")}) {
        // Negative when the column is not in the current set, for instance because the server did
        // not send its field.
        const int column = gridData->RealColumnByID(id);
        if (column >= 0)
            gridData->horizontalHeader()->setSectionHidden(column, !aIsVisible);
    }
    gridData->AutoSize();
}

void TArtikelSucheFr::gridDataGetCellLayout(int ACol, int ARow, TCellLayout &layout)
{
    // Row 0 is not a data row; data rows run from 1 to RecordCount, which is why RowAt below gets
    // ARow - 1.
    if (ARow <= 0 || ARow > VirtualTable1.RecordCount())
        return;
    const int real = gridData->RealColumn(ACol);
    if (real < 0)
        return;
    const QString &id = gridData->Column(real).ID;
    if (IsNumericColumn(id))
        layout.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Views read rows without moving the table's cursor.
    const int row = VirtualTable1.RowAt(ARow - 1);
    if (id == QLatin1String("verfbestand")) {
        const MemField &field = VirtualTable1.FieldByName(id);
        // An empty stock value is not taken for zero: only a value that is present and at most 0
        // gets the alert colour.
        const QVariant value = field.VariantAt(row);
        if (value.isValid() && !field.StringAt(row).isEmpty() && value.toDouble() <= 0)
            layout.textColor = ArticleSearchStyle::AlertText();
    } else if (id == QLatin1String("brutto")) {
        // The selected row is left without the price fill.
        if (gridData->Selected() != ARow)
            layout.fill = ArticleSearchStyle::PriceFill();
    } else if (id == QLatin1String("artnr") || id == QLatin1String("fabrikat")
               || id == QLatin1String("artbez")) {
        const TCommonInfo *info = DAAL ? DAAL->GetCommonInfo() : nullptr;
        if (!info)
            return;
        const double today = DayNumber::FromDate(PeriodRules::Today());
        // A date counts as reached for the whole of its day, whatever its time part. If today is
        // day 100, then 100.75 is below 101 and counts, while 101 does not. A missing field or an
        // invalid value never counts.
        const auto reached = [&](const char *name) {
            const MemField *field = VirtualTable1.FindField(QLatin1String(name));
            if (!field)
                return false;
            const QVariant value = field->VariantAt(row);
            return value.isValid() && value.toDouble() < today + 1;
        };
        // The order of the two checks matters: when both dates are reached, the second one
        // overwrites this colour and the alert text wins.
        if (info->show_auslauf && reached("auslauf_dat"))
            layout.textColor = ArticleSearchStyle::EndOfLineText();
        if (info->show_auslist && reached("auslist_dat"))
            layout.textColor = ArticleSearchStyle::AlertText();
    }
}

// Returns true only if at least one format really differed, so a repeated call with unchanged
// settings reports false. Fields absent from the table are skipped.
bool TArtikelSucheFr::SetFieldFormats()
{
    bool changed = false;
    const auto set = [this, &changed](const QString &name, const QString &format) {
        MemField *field = VirtualTable1.FindField(name);
        if (field && field->DisplayFormat() != format) {
            field->SetDisplayFormat(format);
            changed = true;
        }
    };
    const QString money = MoneyFormat();
    for (const char *name : {"brutto", "proges", "rohertraginklverbesserung"})
        set(QLatin1String(name), money);
    set(QStringLiteral("lbalter"), QStringLiteral("0.00"));
    for (const char *name : {"dbinklverbesserung", "ersparnis"})
        set(QLatin1String(name), QStringLiteral("0.00%"));
    return changed;
}
