#pragma once

#include <QWidget>

class IFeatureSucheList;
class QDoubleSpinBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class TFeature;
class TOption;

// One feature of the feature search as a control: its options as a list (buttons, check boxes
// and combo boxes alike) or, for a slider, a "from" and a "to" box with "OK". Every choice goes
// to the listener. In row layout the options stand side by side (the bar above the result).
// GUI thread only.
class TFeatSuchItemFr : public QWidget
{
    Q_OBJECT

public:
    // Item data of the option lists: the option's id (the item's tag), the feature's id (its
    // float tag), "slider" for a slider feature (its string tag), and the accessory mark.
    static constexpr int kTagRole = Qt::UserRole + 1;
    static constexpr int kTagFloatRole = Qt::UserRole + 2;
    static constexpr int kTagStringRole = Qt::UserRole + 3;
    static constexpr int kAccessoryRole = Qt::UserRole + 4;
    enum class TAccessory { None, Checkmark, More };
    // Items are finger-sized; side by side each is this wide.
    static int ItemHeight();
    static constexpr int kRowItemWidth = 120;

    explicit TFeatSuchItemFr(QWidget *owner = nullptr);

    // Keeps the listener (not owned) and shows the feature's options or its range; the control
    // keeps what it shows, so the feature may go once Init returns.
    void Init(IFeatureSucheList *afsl, const TFeature *afeat);

    // A new item on aParent: "<caption> [<count>]", tagged with the option's and the feature's
    // id, and "slider" for a slider feature.
    static QListWidgetItem *CreateListItem(const TFeature &aFeature, const TOption &aOption,
                                           QListWidget *aParent);

    bool IsRowLayout() const;
    void SetIsRowLayout(bool value);
    // The height the control needs: the range page's for a slider, one row in row layout, else
    // all items.
    int RealHeight() const;
    // The width of all items side by side; only known in row layout, otherwise raises
    // "not implemented yet".
    int RealWidth() const;

    int FeatID() const { return fFeatID; }

    // The form.
    QStackedWidget *TabControl1;
    QWidget *tabButtonCheck;
    QListWidget *ListBox1;
    QWidget *tabRange;
    QWidget *RContainer;
    QDoubleSpinBox *NumberBox1;
    QDoubleSpinBox *NumberBox2;
    QPushButton *BRangeOk;

    void ListBox1ItemClick(QListWidgetItem *item);
    void BRangeOkClick();

private:
    void FillLV();
    void FillRange();

    int fFeatID = 0;
    IFeatureSucheList *ffsl = nullptr; // not owned
    const TFeature *FFeat = nullptr;   // not owned; read only while Init runs
    bool fIsSlider = false;
    bool fIsRowLayout = false;
};
