/*
 * Fetches pages of an article search and turns their records into gallery tiles. The setters copy
 * the search's filter, extra fields and sort order into records owned by the frame; GetImageData
 * adds defaults and queries the server with them, and InitImages builds the tiles from a result.
 * The records must be set before loading starts, because the worker thread reads them.
 */
#include "gui/blocks/article/ImageGalleryArtikelFr.h"

#include "api/ClientModule2.h"
#include "framework/Exception.h"
#include "shared/AuswertungDSShared.h"

#include <QTableView>

// The three records exist from the start and are never replaced here, only refilled, so the
// setters can dereference them without a check.
TImageGalleryArtikelFr::TImageGalleryArtikelFr(QWidget *owner)
    : TImageGalleryFr(owner)
    , fPars(std::make_unique<TSearchArtikelSpecialFields>())
    , fAddFields(std::make_unique<TArtikelAdditFields>())
    , fSortKey(std::make_unique<TArtikelOrderBy>())
{
    Relayout();
}

TImageGalleryArtikelFr::~TImageGalleryArtikelFr() = default;

// Copies the lists into the existing record, so the caller's object need not outlive the call. A
// list added to the type must be added here too, or the search ignores it.
void TImageGalleryArtikelFr::SetPars(const TSearchArtikelSpecialFields &pars)
{
    fPars->stringitems = pars.stringitems;
    fPars->floatitems = pars.floatitems;
    fPars->statisticsfilialeitems = pars.statisticsfilialeitems;
    fPars->promotionitems = pars.promotionitems;
}

void TImageGalleryArtikelFr::SetAddFields(const TArtikelAdditFields &addfields)
{
    fAddFields->statisticsfilialeadditems = addfields.statisticsfilialeadditems;
    fAddFields->additfields = addfields.additfields;
    fAddFields->langtextfields = addfields.langtextfields;
}

void TImageGalleryArtikelFr::SetSortKey(const TArtikelOrderBy &sort)
{
    fSortKey->orderbyitems = sort.orderbyitems;
    fSortKey->statisticsfilialeitems = sort.statisticsfilialeitems;
}

// Each list is filled only if empty, so fields chosen by the caller win and a second page adds
// nothing. A default stays until SetAddFields replaces the lists. The rank field depends on
// whether a search text is given.
void TImageGalleryArtikelFr::AddDefaultFields(bool withText)
{
    if (fAddFields->additfields.empty())
        fAddFields->Add(TSearchArtikelAdditField::saafFarbe);
    if (fAddFields->statisticsfilialeadditems.empty())
        fAddFields->Add(withText ? TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGBereich
                                 : TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGruppe,
                        ArtikelrankingFiliale[size_t(TArtikelrankingTage::art90)],
                        QStringLiteral("rang"));
}

// Worker thread. The search sets the three records before it starts the loading and leaves them
// alone while pages load; the defaults added here are added once, as later pages find them.
std::unique_ptr<MemTable> TImageGalleryArtikelFr::GetImageData(int page, bool &moreRes)
{
    VASSERT(PageLength > 0);
    VASSERT(fPars && fAddFields && fSortKey);
    const bool withText = !SearchText.isEmpty();
    AddDefaultFields(withText);
    auto *search = CurrentClientModule2().GetSearchArtikelMethodsDMClient();
    // With a text, the search also takes the criterion and the text; without one, the filter
    // record alone selects the articles. Both report through moreRes whether further pages exist.
    if (withText)
        return search->SearchArtikel(Kriterium, SearchText, fPars.get(), fAddFields.get(),
                                     fSortKey.get(), PageLength, page, moreRes);
    return search->SearchArtikel2(fPars.get(), fAddFields.get(), fSortKey.get(), PageLength, page,
                                  moreRes);
}

void TImageGalleryArtikelFr::InitImages(MemTable &ds)
{
    // Old records and tiles go first, so the gallery shows just this result, and an empty one
    // leaves it blank.
    VirtualTable1.EmptyTable();
    ClearItems();
    VirtualTable1.CopyFrom(ds);
    // Must precede the loop, which takes the price as display text.
    if (!VirtualTable1.IsEmpty() && VirtualTable1.FindField(QStringLiteral("brutto")))
        VirtualTable1.FieldByName(QStringLiteral("brutto")).SetCurrency(true);
    const QString imageField = ImageFieldName();
    const bool hasImage = VirtualTable1.FindField(imageField) != nullptr;
    int index = 0;
    for (VirtualTable1.First(); !VirtualTable1.Eof(); VirtualTable1.Next(), ++index) {
        const QString name = VirtualTable1.FieldByName(QStringLiteral("fabrikat")).AsString()
                             + QLatin1Char(' ')
                             + VirtualTable1.FieldByName(QStringLiteral("artbez")).AsString();
        const QString info = QStringLiteral("Verf.")
                             + VirtualTable1.FieldByName(QStringLiteral("verfbestand")).AsString()
                             + QStringLiteral("\t\t")
                             + VirtualTable1.FieldByName(QStringLiteral("brutto")).DisplayText();
        // A result without the image field gives tiles with an empty image id instead of a lookup
        // of a field that is absent.
        const QString imageid
                = hasImage ? VirtualTable1.FieldByName(imageField).AsString() : QString();
        // Tile numbers follow the record order from 0. A stock of 12 gives the info text
        // "Verf.12", two tabs and the price.
        SetItem(index, TImageItem::CreateFrom(imageid, name, info));
    }
    // A selection left from the previous result would point at a different article.
    GridImage()->clearSelection();
    Relayout();
}
