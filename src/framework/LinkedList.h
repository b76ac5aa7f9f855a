#pragma once

#include "framework/Exception.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template<class T>
class TLinkedList;

template<class T>
struct TLinkedListNode
{
    TLinkedListNode *Next = nullptr;
    T Data;
};

enum class TIteratorState { isEnd = 0, isInside = 1, isBegin = 2 };

// Walks a list from the head: the first MoveNext goes to the head, each further one to the next
// node; Current is only valid while MoveNext last answered true.
template<class T>
class TLinkedListConstEnumerator
{
public:
    explicit TLinkedListConstEnumerator(const TLinkedList<T> *list)
        : FLList(list)
    {
        VASSERT(list != nullptr);
    }

    bool MoveNext()
    {
        FCurrentNode = FState == TIteratorState::isBegin ? FLList->FFirst : FCurrentNode->Next;
        FState = FCurrentNode ? TIteratorState::isInside : TIteratorState::isEnd;
        return FState == TIteratorState::isInside;
    }

    const T &Current() const
    {
        VASSERT_MSG(FState == TIteratorState::isInside, QStringLiteral("End of list reached!"));
        return FCurrentNode->Data;
    }

    TIteratorState State() const { return FState; }

private:
    const TLinkedList<T> *FLList;
    const TLinkedListNode<T> *FCurrentNode = nullptr;
    TIteratorState FState = TIteratorState::isBegin;
};

// Singly linked list with head and tail: constant-time work at both ends and removal by
// predicate in one pass. The thread farm keeps its work queue in it. The list owns its nodes;
// what the items own is the items' business (a list of unique_ptr owns its objects).
template<class T>
class TLinkedList
{
public:
    using TRemoveFunc = std::function<bool(const T &)>;
    using Node = TLinkedListNode<T>;

    TLinkedList() = default;
    TLinkedList(std::initializer_list<T> items)
    {
        for (const T &item : items)
            AddLast(item);
    }
    template<class Range>
    explicit TLinkedList(const Range &items)
    {
        for (const auto &item : items)
            AddLast(item);
    }
    TLinkedList(const TLinkedList &) = delete;
    TLinkedList &operator=(const TLinkedList &) = delete;
    ~TLinkedList() { Clear(); }

    int32_t Count() const { return FCount; }
    bool IsEmpty() const { return FCount == 0; }

    void AddLast(T item)
    {
        Node *node = new Node{nullptr, std::move(item)};
        if (FLast)
            FLast->Next = node;
        else
            FFirst = node;
        FLast = node;
        ++FCount;
    }

    void AddFirst(T item)
    {
        Node *node = new Node{FFirst, std::move(item)};
        FFirst = node;
        if (!FLast)
            FLast = node;
        ++FCount;
    }

    T RemoveFirst()
    {
        if (!FFirst)
            throw Exception(
                    QStringLiteral("Failed to Dequeue item from TLinkedList: List is empty!"));
        std::unique_ptr<Node> node(FFirst);
        FFirst = node->Next;
        if (!FFirst)
            FLast = nullptr;
        --FCount;
        return std::move(node->Data);
    }

    const T &PeekFirst() const
    {
        if (!FFirst)
            throw Exception(QStringLiteral("LinkedList is empty!"));
        return FFirst->Data;
    }

    const T &PeekLast() const
    {
        if (!FLast)
            throw Exception(QStringLiteral("LinkedList is empty!"));
        return FLast->Data;
    }

    // One pass from the head; the predicate is asked once per item. Returns the removed items
    // in list order, so a caller can finish them off after it has left its lock.
    std::vector<T> Remove(const TRemoveFunc &func)
    {
        VASSERT(static_cast<bool>(func));
        std::vector<T> removed;
        Node *prev = nullptr;
        Node *node = FFirst;
        while (node) {
            if (func(node->Data)) {
                if (!prev) {
                    removed.push_back(RemoveFirst());
                    node = FFirst;
                } else {
                    removed.push_back(RemoveAfter(prev));
                    node = prev->Next;
                }
            } else {
                prev = node;
                node = node->Next;
            }
        }
        return removed;
    }

    // Unlinks the node after the given one and returns its item.
    T RemoveAfter(Node *node)
    {
        if (!node || node == FLast)
            throw Exception(
                    QStringLiteral("Failed to remove item from TLinkedList: Non existing item!"));
        std::unique_ptr<Node> removed(node->Next);
        node->Next = removed->Next;
        if (removed.get() == FLast)
            FLast = node;
        --FCount;
        return std::move(removed->Data);
    }

    bool Contains(const T &item) const
    {
        for (const Node *node = FFirst; node; node = node->Next)
            if (node->Data == item)
                return true;
        return false;
    }

    std::vector<T> ToArray() const
    {
        std::vector<T> result;
        result.reserve(size_t(FCount));
        for (const Node *node = FFirst; node; node = node->Next)
            result.push_back(node->Data);
        return result;
    }

    void Clear()
    {
        while (FFirst) {
            Node *next = FFirst->Next;
            delete FFirst;
            FFirst = next;
        }
        FLast = nullptr;
        FCount = 0;
    }

    TLinkedListConstEnumerator<T> GetEnumerator() const
    {
        return TLinkedListConstEnumerator<T>(this);
    }

    // Range-for support.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        explicit const_iterator(const Node *node = nullptr)
            : fnode(node)
        {}
        reference operator*() const { return fnode->Data; }
        pointer operator->() const { return &fnode->Data; }
        const_iterator &operator++()
        {
            fnode = fnode->Next;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            fnode = fnode->Next;
            return old;
        }
        bool operator==(const const_iterator &other) const = default;

    private:
        const Node *fnode;
    };
    const_iterator begin() const { return const_iterator(FFirst); }
    const_iterator end() const { return const_iterator(); }

private:
    friend class TLinkedListConstEnumerator<T>;

    Node *FFirst = nullptr;
    Node *FLast = nullptr;
    int32_t FCount = 0;
};
