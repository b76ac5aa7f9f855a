#include "framework/AdvancedThreadFarmer.h"

#include "framework/DayNumber.h"
#include "framework/GuiThread.h"

#include <QCoreApplication>
#include <QDebug>

QString TMCInfo::GetName() const
{
    QString text;
    for (const QString &name : worknames) {
        if (!text.isEmpty())
            text += QLatin1Char('+');
        text += name;
    }
    return text.isEmpty() ? QStringLiteral("Undefined") : text;
}

// ---------------------------------------------------------------------------------------------
TMultiCall::TMultiCall(Args args)
    : fowner(args.owner)
    , finfo(std::move(args.info))
    , fOnDestroyed(std::move(args.ondestroyed))
    , res(std::move(args.res))
    , totalcallcount(args.totalcallcount)
    , donecallback(std::move(args.donecallback))
    , failcallback(std::move(args.failcallback))
    , maxretries(args.maxretries)
{
    if (args.oncreated)
        args.oncreated(finfo);
    std::lock_guard guard(cs);
    fcallsdur.CallsBegin = DayNumber::Now();
}

void TMultiCall::AddToQueue(TQueuingThreadFarmer *queuingfarmer, TCode c, const QString &workname,
                            int retry)
{
    // The work body holds the multi-call, so it lives while any of its works is queued or runs.
    std::shared_ptr<IMultiCallInternal> self = shared_from_this();
    auto body = [self, queuingfarmer, c = std::move(c), workname, retry] {
        self->DoOneWork(queuingfarmer, c, workname, retry);
    };
    auto wi = std::make_unique<TWorkInfo>(fowner, std::move(body), workname);
    // A plain pointer is enough, and unlike a second shared pointer it fits into the callable
    // without a heap allocation: the work calls fonremoved only while it still holds its body,
    // and the body holds the multi-call.
    wi->fonremoved = [call = self.get()] {
        call->WorkRemoved();
    };
    wi->fretry = retry > 0;
    queuingfarmer->DoWork(std::move(wi), false);
}

bool TMultiCall::CancelCallback()
{
    std::lock_guard guard(cs);
    if (callingcallback > 0)
        return false;
    donecallback = nullptr;
    failcallback = nullptr;
    skipnextcalls = true;
    return true;
}

TCallDuration TMultiCall::CallDuration()
{
    std::lock_guard guard(cs);
    return fcallsdur.MakeCopy();
}

void TMultiCall::DoOneWork(TQueuingThreadFarmer *queuingfarmer, const TCode &c,
                           const QString &workname, int retry)
{
    bool skip = false;
    bool last = false;
    size_t entry = 0;
    {
        std::lock_guard guard(cs);
        if (skipnextcalls) {
            skip = true;
            ++callcounter;
            last = callcounter == totalcallcount;
        } else {
            fcallsdur.ActionDur.push_back({workname, {DayNumber::Now(), 0.0}});
            entry = fcallsdur.ActionDur.size() - 1;
        }
    }
    if (skip) {
        if (last)
            EndCalls();
        return;
    }

    bool stop = false;
    std::optional<Exception> error;
    try {
        c(retry, stop);
    } catch (const Exception &e) {
        error.emplace(e);
    } catch (const std::exception &e) {
        error.emplace(QString::fromUtf8(e.what()));
    } catch (...) {
        error.emplace(QStringLiteral("Unbekannter Fehler"));
    }

    if (!error) {
        {
            std::lock_guard guard(cs);
            fcallsdur.ActionDur[entry].Dur.TaskEnd = DayNumber::Now();
        }
        Succeed();
        return;
    }
    if (retry < maxretries && !stop) {
        AddToQueue(queuingfarmer, c, workname, retry + 1);
        return;
    }
    Fail(*error);
}

void TMultiCall::Fail(const Exception &error)
{
    TFailed taken;
    bool last = false;
    {
        std::lock_guard guard(cs);
        skipnextcalls = true;
        ++callcounter;
        taken = std::move(failcallback);
        failcallback = nullptr;
        donecallback = nullptr;
        last = callcounter == totalcallcount;
        ++callingcallback;
    }
    std::exception_ptr callbackError;
    if (taken) {
        {
            std::lock_guard guard(cs);
            fcallsdur.FailDur.TaskBegin = DayNumber::Now();
        }
        try {
            taken(error);
        } catch (...) {
            callbackError = std::current_exception();
        }
        std::lock_guard guard(cs);
        fcallsdur.FailDur.TaskEnd = DayNumber::Now();
    }
    taken = nullptr;
    if (last)
        res.reset();
    {
        std::lock_guard guard(cs);
        --callingcallback;
    }
    if (last)
        EndCalls();
    if (callbackError)
        std::rethrow_exception(callbackError);
}

void TMultiCall::Succeed()
{
    TThreadProcedure taken;
    bool last = false;
    {
        std::lock_guard guard(cs);
        ++callcounter;
        if (callcounter == totalcallcount) {
            taken = std::move(donecallback);
            donecallback = nullptr;
            failcallback = nullptr;
            last = true;
        }
        ++callingcallback;
    }
    std::exception_ptr callbackError;
    if (last) {
        if (taken) {
            {
                std::lock_guard guard(cs);
                fcallsdur.CallBackDur.TaskBegin = DayNumber::Now();
            }
            try {
                taken();
            } catch (...) {
                callbackError = std::current_exception();
            }
            std::lock_guard guard(cs);
            fcallsdur.CallBackDur.TaskEnd = DayNumber::Now();
        }
        res.reset();
    }
    taken = nullptr;
    {
        std::lock_guard guard(cs);
        --callingcallback;
    }
    if (last)
        EndCalls();
    if (callbackError)
        std::rethrow_exception(callbackError);
}

void TMultiCall::WorkRemoved()
{
    // The owner is gone (or the farm shut down): nothing of this multi-call may call back any
    // more, but it still has to end, or the busy indicator would wait for it forever.
    bool last = false;
    {
        std::lock_guard guard(cs);
        skipnextcalls = true;
        donecallback = nullptr;
        failcallback = nullptr;
        ++callcounter;
        last = callcounter == totalcallcount;
    }
    if (last)
        EndCalls();
}

void TMultiCall::EndWithoutWorks()
{
    TThreadProcedure taken;
    {
        std::lock_guard guard(cs);
        taken = std::move(donecallback);
        donecallback = nullptr;
        failcallback = nullptr;
        ++callingcallback;
    }
    if (taken) {
        {
            std::lock_guard guard(cs);
            fcallsdur.CallBackDur.TaskBegin = DayNumber::Now();
        }
        taken();
        std::lock_guard guard(cs);
        fcallsdur.CallBackDur.TaskEnd = DayNumber::Now();
    }
    {
        std::lock_guard guard(cs);
        --callingcallback;
    }
    EndCalls();
}

void TMultiCall::EndCalls()
{
    res.reset();
    TOnMulticallOnOffEvent ended;
    {
        std::lock_guard guard(cs);
        ended = std::move(fOnDestroyed);
        fOnDestroyed = nullptr;
    }
    if (ended) {
        try {
            ended(finfo);
        } catch (const std::exception &e) {
            qCritical().noquote() << "Fehler in der Ende-Meldung einer Hintergrundarbeit:"
                                  << QString::fromUtf8(e.what());
        }
    }
    std::lock_guard guard(cs);
    fcallsdur.CallsEnd = DayNumber::Now();
}

// ---------------------------------------------------------------------------------------------
TQueuingThreadFarmer::~TQueuingThreadFarmer()
{
    // Works still running call back into this farmer's notifications; stop them while those
    // are alive.
    Shutdown();
}

std::shared_ptr<IMultiCall>
TQueuingThreadFarmer::DoWorksAdvanced(const QObject *Owner, std::unique_ptr<TResultHolder> res,
                                      std::vector<TCode> works, const QStringList &worknames,
                                      TThreadProcedure workfinished, TFailed workfailed,
                                      int maxretries, bool synchronized)
{
    VASSERT(works.size() == size_t(worknames.size()));
    // The callbacks are moved, never copied: a copy of a callable copies every callable it
    // wraps, each a heap allocation, and this runs on the GUI thread for every request.
    TThreadProcedure done;
    TFailed failed;
    if (synchronized) {
        // The worker waits until the GUI thread has run the callback. (No further empty
        // hand-off follows: the GUI thread runs hand-offs one after the other, so once this
        // one has returned, everything the callback did synchronously is done.)
        done = [workfinished = std::move(workfinished)] {
            GuiThread::Synchronize(workfinished);
        };
        failed = [workfailed = std::move(workfailed)](const Exception &e) {
            if (workfailed)
                GuiThread::Synchronize([&workfailed, &e] { workfailed(e); });
        };
    } else {
        done = std::move(workfinished);
        failed = std::move(workfailed);
    }
    auto mc = std::make_shared<TMultiCall>(TMultiCall::Args{
            .owner = Owner,
            .res = std::move(res),
            .totalcallcount = int(works.size()),
            .donecallback = std::move(done),
            .failcallback = std::move(failed),
            .maxretries = maxretries,
            .oncreated = [this](const TMCInfo &info) { OnMulticallCreated(info); },
            .ondestroyed = [this](const TMCInfo &info) { OnMulticallDestroyed(info); },
            .info = TMCInfo{worknames},
    });
    if (works.empty()) {
        // Nothing to wait for: end with an empty result, but never inside this call, so the
        // screen has its handle before the callback runs.
        QCoreApplication *app = QCoreApplication::instance();
        if (synchronized && app)
            QMetaObject::invokeMethod(
                    app, [mc] { mc->EndWithoutWorks(); }, Qt::QueuedConnection);
        else
            mc->EndWithoutWorks();
        return mc;
    }
    for (size_t i = 0; i < works.size(); ++i)
        mc->AddToQueue(this, std::move(works[i]), worknames[int(i)], 0);
    return mc;
}

void TQueuingThreadFarmer::OnMulticallCreated(const TMCInfo &info)
{
    if (fOnCallCreated)
        fOnCallCreated(info);
}

void TQueuingThreadFarmer::OnMulticallDestroyed(const TMCInfo &info)
{
    if (fOnCallDestroyed)
        fOnCallDestroyed(info);
}
