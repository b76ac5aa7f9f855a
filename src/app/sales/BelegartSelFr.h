#pragma once

#include "doors/sales/SalesDoor.h"
#include "gui/components/VelkoraFr.h"
#include "shared/BaseDSShared.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QList>

class QLabel;
class QListWidget;

// The document-kind picker: the kinds the user may write, as the server lists them, each with
// the icon of its kind; a tap hands the kind and its caption to OnSelectedItem. Init loads the
// kinds in the background and raises OnItemInited once they are shown.
class TBelegartSelFr : public TVelkoraFr, public IBelegartSel
{
    Q_OBJECT

public:
    explicit TBelegartSelFr(QWidget *owner = nullptr);
    ~TBelegartSelFr() override;

    // IBelegartSel
    void Init() override;
    void
    SetOnSelectedItem(std::function<void(TVerkaufTyp typ, const QString &caption)> event) override
    {
        fOnSelectedItem = std::move(event);
    }
    void SetOnItemInited(std::function<void()> event) override { fOnItemInited = std::move(event); }
    void InitWithVerkauftyp(TVerkaufTyp atyp) override;

    // The kinds a document of kind atyp may be turned into, in no particular order.
    static QList<TVerkaufTyp> KindsFrom(TVerkaufTyp atyp);

    // The icon name of a kind; empty for the kinds without one.
    static QString IconOf(TVerkaufTyp typ);
    // A tap on row `row`.
    void ItemClick(int row);

    QLabel *LCaption = nullptr;
    QListWidget *LVArten = nullptr;

private:
    void ShowKinds(const TIntegerKeyValueList &kinds);
    void AddKind(int key, const QString &caption);

    // The kinds of the last Init, as the server sent them.
    std::vector<std::pair<int, QString>> FData;

    std::function<void(TVerkaufTyp, const QString &)> fOnSelectedItem;
    std::function<void()> fOnItemInited;
    // Only the answer to the latest Init fills the list.
    quint64 fload = 0;
};
