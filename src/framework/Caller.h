#pragma once

#include "framework/AdvancedThreadFarmer.h"

#include <memory>

// The typed front of the thread farm and the place where a server connection plugs in. Every
// work runs inside an exception wrapper: a preparation step before each attempt, and a
// descendant's decision per error whether a retry makes sense. Works are always retried at most
// 8 times, with their callbacks on the GUI thread.
//
// A descendant calls Shutdown() first thing in its destructor: running works call its virtual
// operations until the farm has stopped.
class TCaller
{
public:
    using TOnNotification = std::function<void(const TMCInfo &)>;

    static constexpr int kMaxRetries = 8;

    explicit TCaller(int maxworkers);
    virtual ~TCaller();
    TCaller(const TCaller &) = delete;
    TCaller &operator=(const TCaller &) = delete;

    // Runs on the worker before every attempt; an error it raises counts as the work's error.
    virtual void DoBeforeExecution(const QString &workname);
    // Runs on the worker after a failed attempt. May repair the cause and rewrite e's message;
    // true stops retrying.
    virtual bool ProcessException(Exception &e, const QString &workname) = 0;
    // Runs on the dispatcher when the pool needs one more worker; returns a started thread.
    virtual std::unique_ptr<TWorkerThread> CreateWorkerThread(TThreadPool *tp) = 0;
    // The text a screen shows for an error; must not depend on the calling thread.
    virtual QString GetExceptionText(const std::exception &e) const = 0;

    // Called on the GUI thread when a multi-call is created, and on the worker that ends it.
    void SetOnCallInc(TOnNotification handler) { foncallInc = std::move(handler); }
    void SetOnCallDec(TOnNotification handler) { foncallDec = std::move(handler); }

    bool OwnedActionRunning(const QObject *owner);
    void RemoveAllFromQueueWithOwner(const QObject *aowner);

    template<class T>
    TCreatingCode<T> tryexcept(TCreatingCode<T> work, const QString &workname);

    template<class T>
    std::shared_ptr<IMultiCall>
    DoWorkAdvancedAF(const QObject *owner, TCreatingCode<T> work, const QString &workname,
                     TCreationFinished<T> workfinished, TFailed workfailed);
    template<class T>
    std::shared_ptr<IMultiCall>
    DoWorksAdvancedAF(const QObject *owner, std::vector<TCreatingCode<T>> works,
                      const QStringList &worknames, TCreationsFinished<T> workfinished,
                      TFailed workfailed);
    // Without names the works are named by their index: "0", "1", ...
    template<class T>
    std::shared_ptr<IMultiCall>
    DoWorksAdvancedAF(const QObject *owner, std::vector<TCreatingCode<T>> works,
                      TCreationsFinished<T> workfinished, TFailed workfailed);

protected:
    // Stops the dispatcher and the pool, waiting for running works. Idempotent.
    void Shutdown();

private:
    void InnerCallInc(const TMCInfo &info);
    void InnerCallDec(const TMCInfo &info);
    // One attempt's error handling of the wrapper; always throws.
    [[noreturn]] void Classify(Exception &e, const QString &workname, bool &stop);

    std::unique_ptr<TQueuingThreadFarmer> qfarmer;
    TOnNotification foncallInc;
    TOnNotification foncallDec;
};

template<class T>
TCreatingCode<T> TCaller::tryexcept(TCreatingCode<T> work, const QString &workname)
{
    return [this, work = std::move(work), workname](int retry, bool &stop) -> std::unique_ptr<T> {
        try {
            DoBeforeExecution(workname);
            bool localstop = false;
            std::unique_ptr<T> result = work(retry, localstop);
            stop = localstop;
            return result;
        } catch (Exception &e) {
            Classify(e, workname, stop);
        } catch (const std::exception &e) {
            Exception plain(QString::fromUtf8(e.what()));
            Classify(plain, workname, stop);
        }
    };
}

template<class T>
std::shared_ptr<IMultiCall>
TCaller::DoWorkAdvancedAF(const QObject *owner, TCreatingCode<T> work, const QString &workname,
                          TCreationFinished<T> workfinished, TFailed workfailed)
{
    return qfarmer->DoWorkAdvancedAF<T>(owner, tryexcept<T>(std::move(work), workname), workname,
                                        std::move(workfinished), std::move(workfailed), kMaxRetries,
                                        true);
}

template<class T>
std::shared_ptr<IMultiCall>
TCaller::DoWorksAdvancedAF(const QObject *owner, std::vector<TCreatingCode<T>> works,
                           const QStringList &worknames, TCreationsFinished<T> workfinished,
                           TFailed workfailed)
{
    VASSERT(works.size() == size_t(worknames.size()));
    std::vector<TCreatingCode<T>> wrapped;
    wrapped.reserve(works.size());
    for (size_t i = 0; i < works.size(); ++i)
        wrapped.push_back(tryexcept<T>(std::move(works[i]), worknames[int(i)]));
    return qfarmer->DoWorksAdvancedAF<T>(owner, std::move(wrapped), worknames,
                                         std::move(workfinished), std::move(workfailed),
                                         kMaxRetries, true);
}

template<class T>
std::shared_ptr<IMultiCall>
TCaller::DoWorksAdvancedAF(const QObject *owner, std::vector<TCreatingCode<T>> works,
                           TCreationsFinished<T> workfinished, TFailed workfailed)
{
    QStringList names;
    for (size_t i = 0; i < works.size(); ++i)
        names << QString::number(i);
    return DoWorksAdvancedAF<T>(owner, std::move(works), names, std::move(workfinished),
                                std::move(workfailed));
}
