#pragma once

#include "gui/components/VelkoraFr.h"

#include <QVariant>

#include <functional>

class QListWidget;
class QListWidgetItem;

// A short list of large icons with captions from which the user picks one command; each item
// carries a value that goes to the owner. The card and the action panel show it in a popover to
// choose which part of the article page the virtual shelf or the paired display shows.
class TCustomSelOnlyImageFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TItemClickEvent = std::function<void(const QVariant &value)>;
    // The item data under which an item keeps its value.
    static constexpr int kItemValRole = Qt::UserRole + 1;

    explicit TCustomSelOnlyImageFr(QWidget *owner = nullptr);

    // Adds the standard items; "Virtual Shelf" (with an empty value) only when asked for.
    void Init(bool ACreateFirstItem);
    void AddItem(const QString &AImage, const QString &AName, const QVariant &AValue);
    // The height that shows every item: item height times item count, plus 5.
    int RealHeight() const;
    void SetTextVisible(bool AValue);
    void SetOnItemClicked(TItemClickEvent handler) { FOnItemClicked = std::move(handler); }

    QListWidget *ListView1 = nullptr;

private:
    void ItemClicked(QListWidgetItem *item);

    TItemClickEvent FOnItemClicked;
    bool fTextVisible = true;
};
