#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// How the sales hub opens a document: "Grid" the read-only document view, "Erweitert" (Rich)
// the editor. The hub keeps one, never shown, as the store of its current view type.
class TInvoiceOptionsFr : public QWidget
{
    Q_OBJECT

public:
    enum class TViewType { Grid, Rich };
    using TOnTypeChanged = std::function<void()>;

    explicit TInvoiceOptionsFr(QWidget *owner = nullptr);

    TViewType ViewType() const { return ftyp; }
    // Stores the type and presses its button.
    void SetViewType(TViewType value);
    void SetOnTypeChanged(TOnTypeChanged event) { ftypech = std::move(event); }

    QLabel *Label1 = nullptr;
    QPushButton *btnGrid = nullptr;
    QPushButton *btnRich = nullptr;

private:
    void btnclick(TViewType value);

    TViewType ftyp = TViewType::Grid;
    TOnTypeChanged ftypech;
};
