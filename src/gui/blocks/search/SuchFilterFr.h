#pragma once

#include "gui/components/VelkoraFr.h"

#include <QStringList>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TCustomSelFr;
class TMListView;

// An editor for a list of filter clauses that a list screen sends to its server as text: the
// user picks a filter (a field under a display name), a compare symbol and a value, and every
// confirmed choice becomes one entry. Number filters take a typed value with any compare symbol;
// text filters ("str") take a value the descendant delivers (a make from the make search, say)
// with "=" only, and values of a "multiple" filter gather into one "in" list.
//
// Clause texts reach a server, so they are written to stay well-formed whatever was typed or
// chosen: a typed number goes in its invariant form ("1,5" gives 1.5), text values are quoted
// with their single quotes doubled, and an "in" list is rebuilt from the values themselves.
// The entry's display text shows the values as they were typed or chosen.
//
// Abstract: a descendant fills the four filter arrays and may add tabs of its own to
// TabControl1. GUI thread only.
class TSuchFilterFr : public TVelkoraFr
{
    Q_OBJECT

public:
    // Keys of an entry's data.
    static constexpr const char *kQuery = "__query";
    static constexpr const char *kField = "__field";
    static constexpr const char *kCondition = "__condition";
    static constexpr const char *kValue = "__value";
    static constexpr const char *kItemVal = "__itemval";

    explicit TSuchFilterFr(QWidget *owner = nullptr);
    ~TSuchFilterFr() override;

    // Fills the compare list and the filter list, then lets the descendant set up its tabs. The
    // owner calls it once after construction; the filter arrays are filled at its start, since
    // a base constructor cannot reach the descendant's overrides.
    void Init();
    // The clause texts of all entries, in list order.
    QStringList GetFilters() const;
    void SetOKButtonVisible(bool AValue);
    // Adds or updates the entry of a text filter with the value shown in lblValue. AField is
    // the display name of the current filter. Only "=" is allowed: any other compare symbol
    // shows an error and changes nothing.
    void AddNewStringItem(const QString &AField, const QVariant &AItemVal);
    // Appends an entry with its display text and data, as given.
    void AddItem(const QString &AText, const QString &AData, const QString &AField,
                 const QString &ACondition, const QString &AValue, const QVariant &AItemVal);
    // The entry of ATarget at the position of the first entry of ASource equal to ASearchStr;
    // empty when ASearchStr is not in ASource.
    static QString FindFilterProperty(const QStringList &ASource, const QStringList &ATarget,
                                      const QString &ASearchStr);

    // --- Steps the controls trigger; public so owners and tests can drive them ------------------
    // A filter was chosen in the filter list (value = its field name).
    void FilterSelected(const QVariant &AValue);
    void CompareSymbolSelected(const QVariant &AValue);
    void rctFilterClick();
    // Opens the compare symbols, for number filters only.
    void rctCompareTypeClick();
    void btnBackClick();
    // Enter in editValue: a number becomes a new entry; any other text is ignored.
    void ApplyFilterValue();
    void btnOKClick();
    void btnResetClick();

    // The entries (for reading; change them through the operations above).
    int EntryCount() const;
    QString EntryText(int index) const;
    QVariant EntryData(int index, const QString &key) const;

    // The form.
    QPushButton *btnBack;
    QStackedWidget *TabControl1;
    QWidget *tabOptions;
    QPushButton *btnReset;
    QWidget *GridPanelLayout2;
    QWidget *rctFilter;
    QLabel *lblFilterName;
    QWidget *rctCompareType;
    QLabel *lblCompareType;
    QWidget *rctValue;
    QLineEdit *editValue;
    QLabel *lblValue;
    TMListView *ListView1;
    QPushButton *btnOK;
    QWidget *tabCompareSymbols;
    TCustomSelFr *CustSelCompare;
    QWidget *tabFilterName;
    TCustomSelFr *CustSelFilter;

protected:
    // Each fills its array, one position per filter.
    virtual void SetFilterName() = 0;
    virtual void SetFilterField() = 0;
    // "num" (a typed number, any compare symbol) or "str" (a delivered value, "=" only).
    virtual void SetFilterType() = 0;
    // "single" (one value per entry) or any other text (values gather into an "in" list).
    virtual void SetValueType() = 0;
    // OK with nothing typed: prepare what SetFilterFinished reports, then report it.
    virtual void PrepareFilterData() = 0;
    virtual void SetFilterFinished() = 0;
    // Sets up the descendant's own tabs; the end of Init.
    virtual void InitOtherTabs() = 0;

    QStringList FFilterName;
    QStringList FFilterField;
    QStringList FFilterType;
    QStringList FCompareType;
    QStringList FValueType;

private:
    void InitCompare();
    void InitFilter();
    // A further value for an existing entry; its "__itemval" stays the first one's.
    void UpdateItem(int index);
    void TabControl1Change();
    int FindEntryOfField(const QString &AField, const QString &field) const;
    void SetEntryText(int index, const QString &text);

    bool farraysFilled = false;
};
