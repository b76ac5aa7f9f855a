/*
 * Shares read results between threads by key and change mark. The first caller enters a future
 * under the lock and reads without it, so a slow read holds up only callers waiting for the same
 * key.
 */
#include "core/ReadCache.h"

#include <algorithm>

// At least 1: with 0, GetValue would look for an entry to drop in an empty map.
ReadCache::ReadCache(size_t capacity, ChangeMark mark)
    : fcapacity(std::max<size_t>(capacity, 1))
    , fmark(std::move(mark))
{}

ReadCache::Value ReadCache::GetValue(const QByteArray &key, const std::function<Value()> &read)
{
    // Taken before the read: a change committed meanwhile leaves the result under the old mark, so
    // later callers read anew.
    const std::optional<qint64> mark = fmark();
    if (!mark)
        return read();
    std::promise<Value> promise;
    quint64 id = 0;
    {
        std::unique_lock lock(fmutex);
        const auto found = fentries.find(key);
        if (found != fentries.end() && found->second.mark == *mark) {
            found->second.used = ++fclock;
            // Copied under the lock, as another thread may replace or drop the entry during the
            // wait.
            const std::shared_future<Value> kept = found->second.value;
            lock.unlock();
            try {
                return kept.get();
            } catch (...) {
                // The other caller's read failed; this caller's own try decides its answer.
                return read();
            }
        }
        id = ++fclock;
        Entry entry{*mark, promise.get_future().share(), id, id};
        if (found != fentries.end()) {
            found->second = std::move(entry);
        } else {
            if (fentries.size() >= fcapacity)
                fentries.erase(std::min_element(fentries.begin(), fentries.end(),
                                                [](const auto &a, const auto &b) {
                                                    return a.second.used < b.second.used;
                                                }));
            fentries.emplace(key, std::move(entry));
        }
    }
    try {
        Value value = read();
        promise.set_value(value);
        return value;
    } catch (...) {
        promise.set_exception(std::current_exception());
        std::lock_guard lock(fmutex);
        // The entry may have been replaced under a newer mark meanwhile; only this read's own is
        // removed.
        if (const auto found = fentries.find(key);
            found != fentries.end() && found->second.id == id)
            fentries.erase(found);
        throw;
    }
}
