#pragma once

#include "gui/blocks/lists/ImageGalleryFr.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <memory>

// The article search as a grid of article pictures, one page of the search at a time: make and
// description, available stock and gross price under each picture. The search hands over its
// criterion, text, filters, additional fields and sort order before it starts the loading.
class TImageGalleryArtikelFr : public TImageGalleryFr
{
    Q_OBJECT

public:
    using TImageGalleryFr::InitImages;

    explicit TImageGalleryArtikelFr(QWidget *owner = nullptr);
    ~TImageGalleryArtikelFr() override;

    QString Kriterium;
    QString SearchText;
    int PageLength = 0;

    // Copies the filter lists (texts, numbers, statistics, promotions).
    void SetPars(const TSearchArtikelSpecialFields &pars);
    // Copies the statistics columns, additional fields and long-text fields.
    void SetAddFields(const TArtikelAdditFields &addfields);
    // Copies the plain and the statistics sort keys.
    void SetSortKey(const TArtikelOrderBy &sort);

    const TSearchArtikelSpecialFields &Pars() const { return *fPars; }
    const TArtikelAdditFields &AddFields() const { return *fAddFields; }
    const TArtikelOrderBy &SortKey() const { return *fSortKey; }

    // Shows one page: the cells of the page before are replaced.
    void InitImages(MemTable &ds) override;

protected:
    std::unique_ptr<MemTable> GetImageData(int page, bool &moreRes) override;
    // Two text lines under every picture.
    int CellHeight() const override { return ImageSize() + 50; }

private:
    // The fields every gallery page carries: the colour, and the 90-day rank when no statistics
    // column was asked for (by group when there is no search text).
    void AddDefaultFields(bool withText);

    std::unique_ptr<TSearchArtikelSpecialFields> fPars;
    std::unique_ptr<TArtikelAdditFields> fAddFields;
    std::unique_ptr<TArtikelOrderBy> fSortKey;
};
