#pragma once

#include "gui/components/VelkoraFr.h"

#include <QVariant>

#include <functional>
#include <memory>

class MemTable;
class QComboBox;
class QLabel;

// A branch and one of its stores, as two combo boxes filled from the server's list of stores;
// at first the user's current branch and store are chosen. Changing the branch empties the store
// choice until a store is chosen.
class TFilLagerSelFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TFilLagerSelFr(QWidget *owner = nullptr);
    ~TFilLagerSelFr() override;

    void Init();
    // Selects branch aFil and its store aLag (nothing while the list has not come yet).
    void SetFilLager(int aFil, int aLag);
    // The chosen numbers; null when none is chosen.
    QVariant GetFilID() const;
    QVariant GetLagerID() const;

    std::function<void(QObject *)> OnFilLagChange;

    QLabel *Label1;
    QComboBox *CFil;
    QLabel *Label2;
    QComboBox *CLager;

private:
    void FirstLoad();
    void LoadFiliale();
    void LoadLager(int aFilNr);
    void CFilChange();
    void CLagerChange();
    static void Select(QComboBox *combo, int id);

    std::unique_ptr<MemTable> vtData;
    // False while the frame fills or sets the combos: no change is reported then.
    bool fInitialized = false;
};
