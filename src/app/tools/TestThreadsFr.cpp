/*
 * Offers a list of test actions and runs the one clicked. The simple entries go through the
 * screen's Call, the customer search through TestManager, and the load test through the screen's
 * own pool. For the load test, lbItemArtilleryClick asks for confirmation, RunParallelTasks queues
 * the tasks, and each reports back to TaskEnded on the GUI thread. The run's counters are touched
 * only there and so need no lock.
 */
#include "app/tools/TestThreadsFr.h"

#include "app/tools/LoadTest.h"
#include "app/tools/TestManager.h"
#include "app/tools/ToolsClock.h"
#include "framework/Exception.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include <QCoreApplication>

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScroller>
#include <QVBoxLayout>

namespace {

constexpr int kThreadItemHeight = 45;

// An empty result for works that have nothing to hand to their completion.
struct TDone
{
};

QListWidgetItem *Header(QListWidget *list, const QString &text)
{
    auto *item = new QListWidgetItem(text, list);
    // Without flags the heading is disabled and cannot be selected.
    item->setFlags(Qt::NoItemFlags);
    QFont font = Style::TextFont();
    font.setBold(true);
    item->setFont(font);
    item->setSizeHint(QSize(0, kThreadItemHeight));
    return item;
}

QListWidgetItem *Entry(QListWidget *list, const QString &text)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFont(Style::TextFont());
    item->setSizeHint(QSize(0, qMax(kThreadItemHeight, Style::Metrics().touchTarget)));
    return item;
}

// Gives an empty string when the last connection is not one TConnectionManager knows; callers take
// that as having no profile.
QString LastProfileName()
{
    const QString last = TConnectionManager::GetLastConnection();
    return TConnectionManager::IsConnection(last) ? last : QString();
}

} // namespace

TTestThreadsFr::TTestThreadsFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    QScroller::grabGesture(ListBox1->viewport(), QScroller::LeftMouseButtonGesture);
    box->addWidget(ListBox1);

    Header(ListBox1, QStringLiteral("Basic"));
    lbiLongAction = Entry(ListBox1, QStringLiteral("Long Action"));
    LBActionFromCallback = Entry(ListBox1, QStringLiteral("Action From Callback"));
    Header(ListBox1, QStringLiteral("Complex"));
    LBKundstamm = Entry(ListBox1, QStringLiteral("Kundstamm"));
    // No text of its own, since the row widget set below is drawn over the item.
    lbItemArtillery = Entry(ListBox1, QString());

    // The load test's row: its caption names the profile it would write to, the box how many
    // sessions it runs.
    auto *row = new QWidget(ListBox1);
    auto *rowBox = new QHBoxLayout(row);
    rowBox->setContentsMargins(8, 0, 8, 0);
    auto *caption = new QLabel(QStringLiteral("Artillery ") + LastProfileName(), row);
    caption->setFont(Style::TextFont());
    rowBox->addWidget(caption, 1);
    NumberBox1 = new QDoubleSpinBox(row);
    NumberBox1->setObjectName(QStringLiteral("NumberBox1"));
    NumberBox1->setRange(0, 100);
    NumberBox1->setDecimals(1);
    NumberBox1->setValue(15);
    NumberBox1->setMinimumHeight(Style::Metrics().touchTarget);
    rowBox->addWidget(NumberBox1);
    ListBox1->setItemWidget(lbItemArtillery, row);
    // The list does not size an item by its widget, so the height is set by hand, at least one
    // touch target.
    lbItemArtillery->setSizeHint(
            QSize(0, qMax(row->sizeHint().height(), Style::Metrics().touchTarget)));

    connect(ListBox1, &QListWidget::itemClicked, this, &TTestThreadsFr::ItemClicked);
    // Caps the sessions running at once: of 100 tasks, 16 run and 84 wait in the pool's queue.
    fpool.setMaxThreadCount(16);
}

// The pool's threads may still run tasks of the load test; they touch nothing of the screen.
TTestThreadsFr::~TTestThreadsFr()
{
    // Waits for queued tasks as well as running ones, so closing the screen can block for a while.
    // Results delivered after that find their QPointer null.
    fpool.waitForDone();
}

void TTestThreadsFr::ItemClicked(QListWidgetItem *item)
{
    if (item == lbiLongAction)
        lbiLongActionClick();
    else if (item == LBActionFromCallback)
        LBActionFromCallbackClick();
    else if (item == LBKundstamm)
        LBKundstammClick();
    else if (item == lbItemArtillery)
        lbItemArtilleryClick();
}

void TTestThreadsFr::lbiLongActionClick()
{
    Call<TDone>(
            [](int) {
                ToolsClock::Sleep(5000);
                return std::make_unique<TDone>();
            },
            [](TDone *) { Questions().ShowMessage(QStringLiteral("LongAction Done."), "Info"); },
            QStringLiteral("Long Action"));
}

// Starts the second call from the completion of the first. That needs the screen itself, hence the
// QPointer check before it is used.
void TTestThreadsFr::LBActionFromCallbackClick()
{
    Call<TDone>(
            [](int) {
                ToolsClock::Sleep(1000);
                return std::make_unique<TDone>();
            },
            [self = QPointer<TTestThreadsFr>(this)](TDone *) {
                if (!self)
                    return;
                self->Call<TDone>(
                        [](int) {
                            ToolsClock::Sleep(1000);
                            return std::make_unique<TDone>();
                        },
                        [](TDone *) {
                            Questions().ShowMessage(QStringLiteral("A from C Done."), "Info");
                        },
                        QStringLiteral("Action From Callback 2"));
            },
            QStringLiteral("Action From Callback"));
}

void TTestThreadsFr::LBKundstammClick()
{
    if (!TestManager)
        return;
    // StartTests clears the pre-tests, so the callback is added only after it.
    TestManager->StartTests(QStringLiteral("TKundenSucheFr"));
    TestManager->AddOnPreTestEvent([this](const QString &sfr) { DoPreTestProcess(sfr); });
    TestManager->SetOnFinishTest([this](const QString &clazz) { TestingFinish(clazz); });
}

void TTestThreadsFr::DoPreTestProcess(const QString &) {}

void TTestThreadsFr::TestingFinish(const QString &) {}

void TTestThreadsFr::lbItemArtilleryClick()
{
    // A second run would reset the counters while tasks of the first are still counting them down.
    if (LoadTestRunning())
        return;
    const QString last = LastProfileName();
    if (last.isEmpty()) {
        Questions().ShowMessage(QStringLiteral("Es gibt kein zuletzt benutztes Profil."), "Info");
        return;
    }
    const int count = LoadTest::TaskCount(NumberBox1->value());
    const QString address = TConnectionManager::GetConnectionData(last).webservice;
    Questions().ShowConfirmation(
            QStringLiteral("Lasttest: %1 Belege auf %2 anlegen?").arg(count).arg(address),
            [self = QPointer<TTestThreadsFr>(this), count] {
                if (self)
                    self->RunParallelTasks(count);
            });
}

void TTestThreadsFr::RunParallelTasks(int NumberOfTasks)
{
    const QString last = LastProfileName();
    // With no tasks TaskEnded would never run, and the work announced to the host below would
    // never be removed.
    if (last.isEmpty() || NumberOfTasks <= 0)
        return;
    // Read on the GUI thread: the credential store is asked here.
    const TConnectionData profile = TConnectionManager::GetConnectionData(last);
    const TLoadTestSettings settings = TLoadTestSettings::Read();
    frunning = NumberOfTasks;
    ffailed = 0;
    ffirstError.clear();
    Host().AddWork(QStringLiteral("Lasttest"));
    // Each task gets its own copies of profile and settings, so the workers read nothing from the
    // screen.
    for (int i = 0; i < NumberOfTasks; ++i)
        fpool.start([self = QPointer<TTestThreadsFr>(this), profile, settings] {
            QString error;
            // An exception must not leave the pool's thread, and the task must still be counted as
            // ended. An empty error stands for success.
            try {
                LoadTest::RunTask(profile, settings);
            } catch (const Exception &e) {
                error = e.Message();
            } catch (const std::exception &e) {
                error = QString::fromLocal8Bit(e.what());
            }
            // Posted to the application object, which outlives the screen. The queued call runs on
            // the GUI thread, where the QPointer can be tested and used without the screen being
            // destroyed in between.
            QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, error] {
                        if (self)
                            self->TaskEnded(error);
                    },
                    Qt::QueuedConnection);
        });
}

void TTestThreadsFr::TaskEnded(const QString &error)
{
    // The counter goes up only for a failed task, and the text is kept only for the first one.
    if (!error.isEmpty() && ffailed++ == 0)
        ffirstError = error;
    if (--frunning > 0)
        return;
    Host().RemoveWork(QStringLiteral("Lasttest"));
    // With 15 in the box and two failures the message reads "hotovo 15", then on a new line "2
    // fehlgeschlagen: " and the first error.
    QString text = QStringLiteral("hotovo ") + QString::number(NumberBox1->value());
    if (ffailed > 0)
        text += QStringLiteral("\n%1 fehlgeschlagen: %2").arg(ffailed).arg(ffirstError);
    Questions().ShowMessage(text, QString());
}
