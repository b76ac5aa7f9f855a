#pragma once

#include "gui/components/VelkoraFr.h"

#include <QThreadPool>

class QDoubleSpinBox;
class QListWidget;
class QListWidgetItem;

// Exercises the background-call machinery (developer builds only): a long work, a work started
// from another's completion, a test run of the customer search, and the load test, which logs
// in several times in parallel and writes sales documents. GUI thread only.
class TTestThreadsFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TTestThreadsFr(QWidget *owner = nullptr);
    ~TTestThreadsFr() override;

    void lbiLongActionClick();
    void LBActionFromCallbackClick();
    void LBKundstammClick();
    // Asks first: it writes real documents on the server of the last connection.
    void lbItemArtilleryClick();
    // Runs the tasks on the screen's own pool; the result is told once all have ended.
    void RunParallelTasks(int NumberOfTasks);
    bool LoadTestRunning() const { return frunning > 0; }

    void DoPreTestProcess(const QString &sfr);
    void TestingFinish(const QString &clazz);

    QListWidget *ListBox1;
    QListWidgetItem *lbiLongAction;
    QListWidgetItem *LBActionFromCallback;
    QListWidgetItem *LBKundstamm;
    QListWidgetItem *lbItemArtillery;
    QDoubleSpinBox *NumberBox1;

private:
    void ItemClicked(QListWidgetItem *item);
    void TaskEnded(const QString &error);

    QThreadPool fpool;
    int frunning = 0;
    int ffailed = 0;
    QString ffirstError;
};
