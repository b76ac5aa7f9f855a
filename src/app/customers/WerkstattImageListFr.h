#pragma once

#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "gui/blocks/lists/ImageListFr.h"

#include <QStringList>

// The documents attached to a repair order, as a list of pictures and files. A picture opens the
// picture viewer on all pictures of the list, a PDF the PDF viewer; other files only show. The
// customer's and the sales document's attachment lists take their rows from elsewhere.
class TWerkstattImageListFr : public TImageListFr, public IWerkstattImageListFrame
{
    Q_OBJECT

public:
    explicit TWerkstattImageListFr(QWidget *owner = nullptr);
    ~TWerkstattImageListFr() override;

    using TImageListFr::InitImages;
    void SetImageSize(int size) override { ImageSize = size; }
    void Init(int repnr) override { FNr = repnr; }
    // Loads the list afresh.
    void InitImages() override;

    // The picture ids by list index, an empty string for any other document.
    const QStringList &Images() const { return FImages; }
    void MListView1ItemClick(int index);

protected:
    // One page of the record's documents (worker thread).
    std::unique_ptr<MemTable> GetImageData(int page, bool &moreRes) override;
    // The record's documents; worker thread.
    virtual std::unique_ptr<MemTable> LoadDocuments(int nr);
    void InitImages(MemTable &ds) override;
    QString AddListTextItem(int AItem) override;

    int FNr = 0;

private:
    QStringList FImages;
    QStringList fTexts;
};

// The documents attached to a customer (the record's documents tab).
class TKundenImageListFr : public TWerkstattImageListFr
{
    Q_OBJECT

public:
    explicit TKundenImageListFr(QWidget *owner = nullptr)
        : TWerkstattImageListFr(owner)
    {}

protected:
    std::unique_ptr<MemTable> LoadDocuments(int nr) override;
};

// The attachments of a sales document.
class TInvoiceImageListFr : public TWerkstattImageListFr, public IInvoiceImageList
{
    Q_OBJECT

public:
    explicit TInvoiceImageListFr(QWidget *owner = nullptr);
    // Loads the document's attachments at once.
    void Init(int rechnr) override;

protected:
    std::unique_ptr<MemTable> LoadDocuments(int nr) override;
};
