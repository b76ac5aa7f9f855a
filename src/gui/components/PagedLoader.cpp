#include "gui/components/PagedLoader.h"

#include "framework/Exception.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace {

struct TLoadRun
{
    QPointer<TServicesFr> frame;
    ILoadable *loadable = nullptr; // not owned; lives as long as the frame (asserted at start)
    QPointer<QWidget> widget;      // the loadable's widget, to notice its destruction
    TPageDemand demand;
    TPageComposer composer; // when set, makes each page's demand on the GUI thread
    QString workname;
    TPageFinished finished;
    // -1 once a newer load of the same control started: its pages are dropped.
    int generation = 0;
    // Set after a failed page until the user scrolls or touches the control again. Showing the
    // failure repaints the control; without this, that repaint would ask again at once and a
    // server that keeps failing would be asked in a loop.
    bool waitForUser = false;
};

// Ends the wait of a run after a failed page at the user's next scroll or press on the control.
class TUserActionWatch : public QObject
{
public:
    TUserActionWatch(QWidget *control, std::function<void()> action)
        : QObject(control)
        , faction(std::move(action))
    {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Fire(); });
            area->viewport()->installEventFilter(this);
        } else {
            control->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin
            || event->type() == QEvent::Wheel)
            Fire();
        return false;
    }

private:
    void Fire()
    {
        if (!faction)
            return;
        const std::function<void()> action = std::move(faction);
        faction = nullptr;
        deleteLater();
        action();
    }

    std::function<void()> faction;
};

void LoadPage(const std::shared_ptr<TLoadRun> &run)
{
    ILoadable *l = run->loadable;
    const int page = l->GetCurrentPage();
    VASSERT(!l->GetIsWorking());
    // Composed before the working flag is set: a composer that throws leaves the control able
    // to ask again.
    TPageDemand demand = run->composer ? run->composer(page + 1) : run->demand;
    l->SetIsWorking(true);
    const int generation = run->generation;
    run->frame->Call<TLoadedPage>(
            [demand, page](int) {
                auto result = std::make_unique<TLoadedPage>();
                result->data = demand(page + 1, result->more);
                return result;
            },
            [run, page, generation](TLoadedPage *result) {
                if (!run->widget || generation != run->generation)
                    return;
                ILoadable *l = run->loadable;
                VASSERT(l->GetCurrentPage() == page);
                l->SetCurrentPage(page + 1);
                l->SetIsWorking(false);
                if (result->data && run->finished)
                    run->finished(*result->data);
                l->SetAllLoaded(!result->more);
            },
            [run, generation](const Exception &e) {
                if (!run->widget || generation != run->generation)
                    return;
                run->loadable->SetIsWorking(false);
                // The page stays as it was; once the user scrolls again, the next drawing of
                // the last row asks for it again.
                run->waitForUser = true;
                new TUserActionWatch(run->widget, [run, generation] {
                    if (generation != run->generation)
                        return;
                    run->waitForUser = false;
                    run->loadable->RearmLastRow();
                });
                if (run->frame)
                    run->frame->ExceptionHandling(e);
            },
            run->workname);
}

// The current run of each control: a new load marks the old run stale, so its pages in flight
// are dropped.
std::shared_ptr<TLoadRun> RunFor(ILoadable *l)
{
    static QHash<ILoadable *, std::weak_ptr<TLoadRun>> runs;
    if (std::shared_ptr<TLoadRun> old = runs.value(l).lock())
        old->generation = -1;
    else
        QObject::connect(l->LoadableWidget(), &QObject::destroyed, [l] { runs.remove(l); });
    auto run = std::make_shared<TLoadRun>();
    runs.insert(l, run);
    return run;
}

void StartLoad(TServicesFr *frame, ILoadable *ALoadable, TPageDemand workDemand,
               TPageComposer composer, const QString &workname, TPageFinished workfinished)
{
    VASSERT(frame && ALoadable);
    VASSERT_MSG(frame->isAncestorOf(ALoadable->LoadableWidget()),
                QStringLiteral("Die Liste gehört nicht zu dieser Maske"));
    ALoadable->SetIsWorking(false);
    ALoadable->ClearComponent();
    VASSERT(ALoadable->GetCurrentPage() == 0);
    VASSERT(!ALoadable->GetAllLoaded());
    VASSERT(!ALoadable->GetIsWorking());

    std::shared_ptr<TLoadRun> run = RunFor(ALoadable);
    run->frame = frame;
    run->loadable = ALoadable;
    run->widget = ALoadable->LoadableWidget();
    run->demand = std::move(workDemand);
    run->composer = std::move(composer);
    run->workname = workname;
    run->finished = std::move(workfinished);
    LoadPage(run);
    // The control holds its run through this closure; the run does not hold the control.
    ALoadable->SetOnLastRawDraw([run] {
        // A list that hands its own last row's draw on to this loader (the card index's lists)
        // may report it after the last page has come: then there is nothing more to ask for.
        if (!run->frame || !run->widget || run->generation < 0 || run->waitForUser
            || run->loadable->GetAllLoaded())
            return;
        if (!run->loadable->GetIsWorking())
            LoadPage(run);
    });
}

} // namespace

void LoadComponent(TServicesFr *frame, ILoadable *ALoadable, TPageDemand workDemand,
                   const QString &workname, TPageFinished workfinished)
{
    StartLoad(frame, ALoadable, std::move(workDemand), {}, workname, std::move(workfinished));
}

void LoadComposedComponent(TServicesFr *frame, ILoadable *ALoadable, TPageComposer composer,
                           const QString &workname, TPageFinished workfinished)
{
    StartLoad(frame, ALoadable, {}, std::move(composer), workname, std::move(workfinished));
}
