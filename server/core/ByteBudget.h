#pragma once

// A bound on memory that many requests use at once: each takes its share before it reads a large
// body or decodes a picture and gives it back afterwards, so that a burst of large requests
// costs the budget, not the sum of their sizes. Requests that find no room wait for it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>

class ByteBudget
{
public:
    explicit ByteBudget(size_t total)
        : ftotal(total)
    {}

    // Takes `bytes` (a share larger than the whole budget takes the whole budget, so it runs
    // alone) within `wait`; false, with nothing taken, when there was no room in that time.
    // Returns the bytes taken, to be given back.
    bool Take(size_t &bytes, std::chrono::milliseconds wait);
    void Give(size_t bytes);

    size_t Total() const { return ftotal; }

private:
    const size_t ftotal;
    std::mutex fmutex;
    std::condition_variable ffreed;
    size_t fused = 0;
};

// A share of a budget, given back when it goes out of scope.
class BudgetShare
{
public:
    BudgetShare() = default;
    BudgetShare(ByteBudget &budget, size_t bytes)
        : fbudget(&budget)
        , fbytes(bytes)
    {}
    ~BudgetShare()
    {
        if (fbudget)
            fbudget->Give(fbytes);
    }
    BudgetShare(BudgetShare &&other) noexcept
        : fbudget(std::exchange(other.fbudget, nullptr))
        , fbytes(other.fbytes)
    {}
    BudgetShare &operator=(BudgetShare &&) = delete;
    BudgetShare(const BudgetShare &) = delete;

private:
    ByteBudget *fbudget = nullptr; // not owned
    size_t fbytes = 0;
};

// The answer (503, with a retry hint) to a request that found no room in time.
inline constexpr const char *kBusyText
        = "Der Server ist ausgelastet. Bitte versuchen Sie es gleich noch einmal.";

// The budget of pictures decoded at once (uploads are checked by decoding them); a share is the
// decoded picture's size.
ByteBudget &PictureDecodeBudget();
