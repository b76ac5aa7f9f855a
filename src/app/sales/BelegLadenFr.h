#pragma once

#include "gui/components/VelkoraFr.h"
#include "shared/VelkoraTypen.h"

#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;
class TBelegartSelFr;
class TMListView;

// Fetches a saved sales document by its number (typed, scanned or picked in the document search
// list), asks whether it is to be taken over and which kind the new document gets, and hands
// number and kind to its opener.
class TBelegLadenFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSelectBelegEvent = std::function<void(int rechnr, TVerkaufTyp typ)>;
    using TFindBelegCallback = std::function<void()>;

    explicit TBelegLadenFr(QWidget *owner = nullptr);

    void Init();
    // Loads the rows of the number in the field (emptied first); ACallback runs once they are
    // listed.
    void BelegLaden(TFindBelegCallback ACallback = {});
    void BarcodeFound(const QString &barcode);
    // A pick in the document search list: its first row is asked about at once.
    void BelegSelected(int rechnr);
    // A tap on row index: "Beleg übernehmen?".
    void ItemClick(int index);
    void SelectBelegArt(bool yes);
    void BelegartSelected(TVerkaufTyp typ);

    TSelectBelegEvent OnBelegSelected;

    QLineEdit *Edit1 = nullptr;
    QPushButton *BBarcode = nullptr;
    QPushButton *btnSearchBeleg = nullptr;
    TMListView *MListView1 = nullptr;
    QFrame *mvBelegart = nullptr;
    TBelegartSelFr *FBelegartSelFr = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlacePopover();

    int fselected = -1;
    quint64 fload = 0; // only the latest load fills the list
};
