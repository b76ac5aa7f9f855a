#pragma once

#include "gui/blocks/article/PropertyRows.h"
#include "gui/components/VelkoraFr.h"

class QTreeWidget;
class TMListView;
class TPropertyTreeDS;

// The technical and descriptive properties of one article as an indented list: category and
// group headings, and under them each property with its value on the right ("Ja"/"Nein" for
// yes and no). A hidden tree holds the same nodes. Vertical swipes stay inside the list, so the
// screens around it (the article card's pages) do not turn.
class TArtikelEigenschaftenFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TArtikelEigenschaftenFr(QWidget *owner = nullptr);

    // Loads the article's properties in the background and shows them.
    void Init(int artnr);
    // Shows a property tree (null or empty: nothing).
    void ShowTree(const TPropertyTreeDS *tree);
    // Never set by the frame itself; its host keeps it.
    bool IsLoaded() const { return fLoaded; }
    void SetIsLoaded(bool value) { fLoaded = value; }

    const std::vector<PropertyRows::TPropertyRow> &Rows() const { return fRows; }

    QTreeWidget *TreeView1;
    TMListView *ListView1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillTree(const TPropertyTreeDS *tree);
    void FillList();
    void DrawItem(QPainter *painter, const QRect &rect, int index, bool selected);

    std::vector<PropertyRows::TPropertyRow> fRows;
    bool fLoaded = false;
};
