#pragma once

#include "gui/components/VelkoraFr.h"

#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

// The compact article search line that other screens embed (the article card, the sales
// document editor, the purchase orders, the price check): a search text, the criterion, and
// buttons for searching, the product-group tree and the camera scanner. It does not search by
// itself: it hands text and criterion to its host, which runs the search. GUI thread only.
class TArtikelSearchBoxFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSearchArtikelEvent
            = std::function<void(const QString &searchtext, const QString &kriterium)>;
    using TArtikelBaumClickedEvent = std::function<void()>;

    explicit TArtikelSearchBoxFr(QWidget *owner = nullptr);
    ~TArtikelSearchBoxFr() override;

    const TSearchArtikelEvent &OnSearchArtikel() const { return fOnSearchArtikel; }
    void SetOnSearchArtikel(TSearchArtikelEvent handler) { fOnSearchArtikel = std::move(handler); }
    const TArtikelBaumClickedEvent &OnArtikelBaumClicked() const { return fOnArtikelBaumClicked; }
    void SetOnArtikelBaumClicked(TArtikelBaumClickedEvent handler)
    {
        fOnArtikelBaumClicked = std::move(handler);
    }

    // Puts a non-empty text into the edit and loads the criteria ("art-krit"); when they arrive
    // the first is selected, the edit is focused (with setfoces, on the first arrival only) and
    // a given text is searched at once. A second call appends the criteria again.
    void Init(const QString &searchtext, bool setfoces);
    // Puts the text into the edit (hosts clear the line after a search) and focuses it.
    void SetEditSearch(const QString &text, bool setfocus);

    // The search of the button, of Enter in the edit and of a found barcode: on the next turn of
    // the deferred GUI queue, the host gets the text as it was when the search was asked for,
    // with the selected criterion's id; nothing while no criterion is selected. A scanner's
    // codes therefore arrive whole and one by one, however fast they come.
    void SearchClicked();
    void EditReturnPressed();
    // A code found by the camera: into the edit and searched.
    void BarcodeFound(const QString &barcode);
    void BBarcodeClick();
    void BArtBaumClick();

    // The form.
    QLineEdit *editSearchArtikel;
    QComboBox *CKriterium;
    QWidget *GridPanelLayout1;
    QToolButton *Button1;
    QToolButton *BArtBaum;
    QToolButton *BBarcode;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitButtonPanel();
    void PostSearch(const QString &text, bool dropFocus);

    QStringList FKritData; // criterion ids, parallel to the combo's items
    bool FRunFocusOnceChecker = false;
    TSearchArtikelEvent fOnSearchArtikel;
    TArtikelBaumClickedEvent fOnArtikelBaumClicked;
};
