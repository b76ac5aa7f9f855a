#pragma once

#include <QWidget>

#include <map>
#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;

// The mark at the right of an option item.
enum class TListBoxItemAccessory { None, More, Detail, Checkmark };

// The main form's side panel "Einstellungen": a list of option items. The main frame adds its
// global options by key; screens add items of their own while they are shown, either by key or
// as items they own (AddItemExplicitely), and take them away when hidden.
//
// Items keep their key in the tag string (kItemTagStringRole) and their accessory in
// kItemAccessoryRole. GUI thread only.
class TMainOptionsFr : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kItemTagStringRole = Qt::UserRole + 2;
    static constexpr int kItemAccessoryRole = Qt::UserRole + 3;
    // The style name of an item ("listboxitemnodetail").
    static constexpr int kItemStyleRole = Qt::UserRole + 4;

    explicit TMainOptionsFr(QWidget *owner = nullptr);
    // Frees the keyed items; items the screens own are only taken out of the list.
    ~TMainOptionsFr() override;

    // Adds an item under key and returns it (owned by the panel). A key already present is a
    // fault of the screen that added it: an assertion fails and nothing is added.
    QListWidgetItem *AddItem(const QString &key, const QString &text,
                             TListBoxItemAccessory accessory = TListBoxItemAccessory::None);
    // Takes the item of key out of the list and frees it; nothing for an unknown key.
    void DeleteItem(const QString &key);
    bool TryGetItem(const QString &key, QListWidgetItem *&item) const;
    // Puts an item the caller owns into the list, once.
    void AddItemExplicitely(QListWidgetItem *item);
    // Takes such an item out of the list; the caller still owns it.
    void RemoveItemExplicitely(QListWidgetItem *item);

    static void SetAccessory(QListWidgetItem *item, TListBoxItemAccessory accessory);

    // Colours from the style table; again whenever the look changes.
    void ApplyLook();

    QLabel *lblMainOpt;
    QListWidget *LBMainOptions;

Q_SIGNALS:
    // A tap on an item (keyed or explicit).
    void ItemClicked(QListWidgetItem *item);

private:
    void PrepareItem(QListWidgetItem *item) const;

    bool FDestroying = false;
    std::map<QString, std::unique_ptr<QListWidgetItem>> fItems;
};
