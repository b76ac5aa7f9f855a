#pragma once

// Results of costly reads, kept while the data they were read from stays unchanged. The first
// page of a frequent word sorted by a column its matches do not lead (cables by price, highest
// first) has to read every match, and several devices of a store tend to ask the same search
// within moments of each other; they then share one read.
//
// A kept result is given out only while the database's change mark is the one it was read
// under, so no answer is ever older than the last committed change, whichever program made it.
// Callers asking for the same key while it is being read wait for that read instead of running
// their own. A read that fails is not kept, and those who waited for it read for themselves.

#include <QByteArray>
#include <QHashFunctions>

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

class ReadCache
{
public:
    // A number that differs after every committed change of the data; nothing where a result
    // must not be kept (inside a transaction that sees its own uncommitted changes).
    using ChangeMark = std::function<std::optional<qint64>()>;

    ReadCache(size_t capacity, ChangeMark mark);

    // read()'s result for the key, from an earlier read under the current change mark if there
    // is one. The key must name everything the result depends on, including T.
    template<class T>
    T Get(const QByteArray &key, const std::function<T()> &read)
    {
        const Value value
                = GetValue(key, [&read]() -> Value { return std::make_shared<const T>(read()); });
        return *std::static_pointer_cast<const T>(value);
    }

private:
    using Value = std::shared_ptr<const void>;
    struct Entry
    {
        qint64 mark;
        std::shared_future<Value> value;
        quint64 id;   // tells a failed read's own entry from a later one
        quint64 used; // for dropping the least recently used entry
    };

    Value GetValue(const QByteArray &key, const std::function<Value()> &read);

    const size_t fcapacity;
    const ChangeMark fmark;
    std::mutex fmutex;
    std::unordered_map<QByteArray, Entry> fentries; // guarded by fmutex
    quint64 fclock = 0;                             // guarded by fmutex
};
