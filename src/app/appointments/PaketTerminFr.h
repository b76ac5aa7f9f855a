#pragma once

#include "gui/components/VelkoraFr.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QDateEdit;
class QListWidget;
class QPushButton;
class TArtikelItem;
class TPlanner;

// The delivery staff's day: one planner column per staff member who may deliver the planned
// position, their appointments of that day, and a list to tick who delivers. Drawing or selecting
// a time in a column reports the range and ticks that staff member.
class TPaketTerminFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TPaketTerminFr(QWidget *owner = nullptr);
    ~TPaketTerminFr() override;

    // Asks the server who may deliver AArtItem (not owned; it must outlive the next answer's
    // request, which works on a copy) and shows their day of the position's delivery start.
    void Init(TArtikelItem *AArtItem);
    // Shows that day; the change reports the whole day as the chosen time.
    void ChangeDate(const QDate &date);
    // Shows that day without reporting it.
    void ChangeDateExplicitely(const QDate &date);
    // The ticked staff in list order: staff number as text, name.
    std::vector<std::pair<QString, QString>> GetSelectedPersonal() const;
    void SetSelectedPersonal(const std::vector<std::pair<QString, QString>> &personal);

    std::function<void(double start, double end)> fOnTerminTimeChanged;
    std::function<void()> fOnZoomed;

    QDateEdit *DateEdit1 = nullptr;
    TPlanner *TMSFMXPlanner1 = nullptr;
    QListWidget *ListView1 = nullptr;
    QPushButton *btnPersListToggle = nullptr;
    QPushButton *RLeft = nullptr;
    QPushButton *RRight = nullptr;
    QPushButton *RZoom = nullptr;

private:
    void DateEdit1Change();
    void LoadTerminPersonal();
    void LoadTermine();
    void ShowSelectedPersonalsInListView();
    void Tick(int position, bool exclusive);
    void Report(double start, double end);

    bool fInitialization = false;
    TArtikelItem *fArtItem = nullptr; // not owned
    std::vector<int> fPersonal;
    std::vector<int> fSelectedPersonals;
    double fVon = 0;
    double fBis = 0;
    bool fTerminEditable = false;
    int fgeneration = 0;
};
