// The article search's additional fields: property categories the user chose as extra result
// columns (kept by the article settings store), inserted before the extra column and requested
// as feature columns of every search.
#include "app/articles/ArtikelSucheFr.h"

#include "doors/articles/ZusatzFelderChooser.h"
#include "framework/Exception.h"
#include "framework/TableUtils.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/framework/ScreenHost.h"

#include <QPointer>

namespace {

QString FeatureColumnId(int nr)
{
    return QStringLiteral("feature") + QString::number(nr);
}

} // namespace

void TArtikelSucheFr::InitZusatzFelder()
{
    static const std::vector<TZusatzFelder> none;
    const std::vector<TZusatzFelder> &fields
            = ArtikelSettingsDM ? ArtikelSettingsDM->ZusatzFelder() : none;
    FZusatzFelderCount = int(fields.size());
    fAddFields->featurefields.clear();
    fZusatzColumns.clear();
    for (const TZusatzFelder &field : fields) {
        fZusatzColumns.push_back({FeatureColumnId(field.Nr), field.Name});
        fAddFields->AddFeature(field.Nr, FeatureColumnId(field.Nr));
    }
    ApplyShownColumns();
}

void TArtikelSucheFr::SetZusatzFelderClick()
{
    Host().HideMainOptions();
    QPointer<TArtikelSucheFr> self(this);
    Host().Open<IZusatzFelderChooser>(kArtikelSucheZusatzFelderScreen,
                                      [self](IZusatzFelderChooser &chooser) {
                                          chooser.SetOnSelected([self](const std::vector<int> &nrs,
                                                                       const QStringList &names) {
                                              if (self)
                                                  self->ZusatzFelderSelected(nrs, names);
                                          });
                                          chooser.Init();
                                      });
}

void TArtikelSucheFr::ZusatzFelderSelected(const std::vector<int> &ANrs, const QStringList &ANames)
{
    Host().CloseFree();
    // The rows shown were read with the old fields: they go, and the search runs again so that
    // the new columns have values. Without rows only the columns change.
    const bool searchAgain = VirtualTable1.RecordCount() > 0;
    if (searchAgain || VirtualTable1.FieldCount() > 0) {
        // The grid lets go of the table first: its columns name fields that are about to go.
        // The next page binds it again with the new columns.
        gridData->ClearComponent();
        gridData->SetDataSource(nullptr);
        VirtualTable1.ClearFields();
        VirtualTable1.Open();
    }
    try {
        if (ArtikelSettingsDM)
            ArtikelSettingsDM->SetZusatzFelder(ANrs, ANames);
    } catch (const Exception &e) {
        // The store keeps the choice for this run; the user learns it was not saved.
        ShowError(e.Message());
    }
    InitZusatzFelder();
    if (searchAgain)
        StartSearch();
}
