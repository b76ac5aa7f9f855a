#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class MemTable;
class QBoxLayout;
class QComboBox;
class QFormLayout;
class QSpinBox;
class TCustomSelFr;
class TKeyValueList;
class TVertriebskanaeleFr;

// The choices of an option panel as a load sends them, copied on the GUI thread when the load
// starts so that the worker never reads a widget. A combo without a selection gives -1.
struct TAuswOptionValues
{
    std::vector<qint32> vk{-1};
    int sortId = -1; // make and salesperson analyses
    int rows = 15;
    std::vector<qint32> modelle;
    int hoursOrDays = 0; // 0 weekdays, 1 hours
    QStringList days;
    QStringList hours;
    int typ = -1;
    int sort = -1; // postcode analysis
    int tage = -1;
    int top = 20;
    QStringList fabrikat;
    int plan = -1;
};

// The option panel of a group analysis: the sales-channel tree, and in the derived panels the
// analysis' own choices, whose lists come from the server when the panel initialises. It reports
// readiness once, when both its own lists and the channel tree have arrived, and calls OnChanged
// whenever the user leaves it with the back button (the analysis then reloads). It is only
// hidden when its screen closes; its result view owns it.
class TAuswOptionsBaseFr : public TVelkoraFr, public IPersistentFrame, public IHandleBackButton
{
    Q_OBJECT

public:
    // What a load work brings back: a choice list or a table.
    struct TLoadResult
    {
        std::unique_ptr<TKeyValueList> items;
        std::unique_ptr<MemTable> table;
    };
    using TLoadAction = std::function<std::unique_ptr<TLoadResult>()>;
    using TLoadCallback = std::function<void(TLoadResult *result)>;
    using TEvent = std::function<void()>;

    explicit TAuswOptionsBaseFr(QWidget *owner = nullptr);
    ~TAuswOptionsBaseFr() override;

    // Starts the panel's own loads, once.
    void Init();
    // The channel tree has arrived.
    void VKInitFinished();
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    bool IsReady() const { return finitfinished && fvkinitfinished; }
    // The channels checked ([-1] for all) and the panel's own choices.
    TAuswOptionValues Values() const;
    std::vector<qint32> GetVertriebskanaele() const;

    // The pairs as entries (text, value as a number), then the entry at select (none when -1 or
    // when the list is shorter).
    static void FillCombo(QComboBox *combo, const TKeyValueList *items, int select);
    static int ComboNumber(const QComboBox *combo);

    TEvent fOnIsInitialized;
    TEvent fOnChanged;

    QWidget *LChildrenOptions;
    TVertriebskanaeleFr *VertriebskanaeleFr1;

protected:
    // Derived panels append their works and callbacks at the same positions after the base's.
    virtual void AddLoads(std::vector<TLoadAction> &actions, std::vector<TLoadCallback> &callbacks);
    virtual void ReadValues(TAuswOptionValues &values) const;

    // A labelled row of the panel's own controls.
    void AddRow(const QString &caption, QWidget *control);
    QComboBox *NewCombo(const QString &name);
    QSpinBox *NewNumberBox(const QString &name, int minimum, int maximum, int value);
    TCustomSelFr *NewMultiSel(const QString &name);
    static TLoadAction ComboItemsWork(const QString &code);

    void resizeEvent(QResizeEvent *event) override;

private:
    void Reported();

    QBoxLayout *flayout = nullptr;
    QFormLayout *fform = nullptr;
    bool finitstarted = false;
    bool finitfinished = false;
    bool fvkinitfinished = false;
    bool freported = false;
};

class TFabrikatOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    explicit TFabrikatOptionsFr(QWidget *owner = nullptr);

    QComboBox *CSort;
    QSpinBox *NumberBox1;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;
};

class TVerkauferOptionsFr : public TFabrikatOptionsFr
{
    Q_OBJECT

public:
    explicit TVerkauferOptionsFr(QWidget *owner = nullptr);

    TCustomSelFr *CustomSelFr1;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;
};

class TFrequenzOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    explicit TFrequenzOptionsFr(QWidget *owner = nullptr);

    // Shows the list of the chosen kind; the other keeps its selection and is sent too.
    void CTypChange();

    QComboBox *CTyp;
    TCustomSelFr *LDay;
    TCustomSelFr *LHour;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;
};

// A panel with one "Typ" combo filled from a choice list, its first entry selected.
class TTypOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    TTypOptionsFr(QWidget *owner, const QString &code);

    QComboBox *CTyp;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;

private:
    QString fcode;
};

class TFilialOptionsFr : public TTypOptionsFr
{
    Q_OBJECT

public:
    explicit TFilialOptionsFr(QWidget *owner = nullptr);
};

class TPeriodenOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    using TAuswOptionsBaseFr::TAuswOptionsBaseFr;
};

class TVerkProvOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    explicit TVerkProvOptionsFr(QWidget *owner = nullptr);

    QComboBox *CTyp;
    TCustomSelFr *CustomSelFr1;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;
};

class TPLZOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    explicit TPLZOptionsFr(QWidget *owner = nullptr);

    QComboBox *CSort;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;
};

class TArtRankOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    explicit TArtRankOptionsFr(QWidget *owner = nullptr);

    QComboBox *CTage;
    QComboBox *CTyp;
    QSpinBox *NTop;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;
};

class TAlterstruktOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    explicit TAlterstruktOptionsFr(QWidget *owner = nullptr);

    TCustomSelFr *CustomSelFr1;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;
};

class TPlanOptionsFr : public TAuswOptionsBaseFr
{
    Q_OBJECT

public:
    explicit TPlanOptionsFr(QWidget *owner = nullptr);

    QComboBox *CPlan;

protected:
    void AddLoads(std::vector<TLoadAction> &actions,
                  std::vector<TLoadCallback> &callbacks) override;
    void ReadValues(TAuswOptionValues &values) const override;
};
