#pragma once

#include "datasnap/DSMethod.h"
#include "datasnap/DSRestCommand.h"
#include "datasnap/JsonText.h"
#include "platform/MemTable.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class TDSRestConnection;

// How a C++ argument type travels: Put for inputs, Get for outputs and return values. The
// declared DBX type picks the wire form (an int may be Int32 or Int64, a double a Double or a
// date-time day number).
template<typename T>
struct DSArg;

template<>
struct DSArg<QString>
{
    static void Put(TDSCall &c, int i, const QString &v) { c.PutText(i, v); }
    static QString Get(const TDSCall &c, int i) { return c.GetText(i); }
};
template<>
struct DSArg<int>
{
    static void Put(TDSCall &c, int i, int v) { c.PutInt(i, v); }
    static int Get(const TDSCall &c, int i) { return int(c.GetInt(i)); }
};
template<>
struct DSArg<qint64>
{
    static void Put(TDSCall &c, int i, qint64 v) { c.PutInt(i, v); }
    static qint64 Get(const TDSCall &c, int i) { return c.GetInt(i); }
};
template<>
struct DSArg<double>
{
    static void Put(TDSCall &c, int i, double v) { c.PutDouble(i, v); }
    static double Get(const TDSCall &c, int i) { return c.GetDouble(i); }
};
template<>
struct DSArg<bool>
{
    static void Put(TDSCall &c, int i, bool v) { c.PutBool(i, v); }
    static bool Get(const TDSCall &c, int i) { return c.GetBool(i); }
};
template<>
struct DSArg<TJsonText>
{
    static void Put(TDSCall &c, int i, const TJsonText &v) { c.PutJson(i, v); }
    static TJsonText Get(const TDSCall &c, int i) { return c.GetJson(i); }
};
template<>
struct DSArg<QByteArray>
{
    static void Put(TDSCall &c, int i, const QByteArray &v) { c.PutStream(i, v); }
    static QByteArray Get(const TDSCall &c, int i) { return c.GetStream(i); }
};

// A data set goes in as a pointer the caller keeps, and comes back as a new table the caller owns.
template<>
struct DSArg<const MemTable *>
{
    static void Put(TDSCall &c, int i, const MemTable *v) { c.PutTable(i, v); }
};
template<>
struct DSArg<MemTable *>
{
    static void Put(TDSCall &c, int i, const MemTable *v) { c.PutTable(i, v); }
};
template<>
struct DSArg<std::unique_ptr<MemTable>>
{
    static std::unique_ptr<MemTable> Get(const TDSCall &c, int i) { return c.GetTable(i); }
};

// The base of every proxy: the connection, the ownership flag and the prepared commands, one
// per remote method, made on the method's first call and kept for the proxy's life.
//
// Ownership: the proxy never frees what a caller passes in; everything it returns (data sets
// as unique_ptr, JSON as text) belongs to the caller.
class TDSAdminRestClient
{
public:
    TDSAdminRestClient(TDSRestConnection *connection, bool instanceOwner = true);
    virtual ~TDSAdminRestClient();
    TDSAdminRestClient(const TDSAdminRestClient &) = delete;
    TDSAdminRestClient &operator=(const TDSAdminRestClient &) = delete;

    TDSRestConnection *Connection() const { return fconnection; }
    bool InstanceOwner() const { return finstanceowner; }

    // The prepared command of a method, prepared on first use.
    TDSRestCommand &Command(const DSMethod &method);
    // How many commands have been prepared so far.
    int PreparedCommandCount() const { return int(fcommands.size()); }

protected:
    // The one invoker: args are the method's parameters in ordinal order (inputs by value or
    // const reference, outputs as non-const references); Ret is the return value's type or
    // void. Outputs are assigned only when the whole answer has been read.
    template<typename Ret, typename... Args>
    Ret Invoke(const DSMethod &method, const QString &requestFilter, Args &&...args)
    {
        TDSRestCommand &command = Command(method);
        CheckArity(command, int(sizeof...(Args)), !std::is_void_v<Ret>);
        TDSCall call(command, requestFilter);
        return InvokeImpl<Ret>(call, std::index_sequence_for<Args...>{},
                               std::forward<Args>(args)...);
    }

private:
    template<typename A>
    static constexpr bool kWritable
            = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

    template<typename A>
    static constexpr bool kReadable = requires(const TDSCall &c)
    {
        DSArg<std::decay_t<A>>::Get(c, 0);
    };

    // Where an output is read to before it is assigned; nothing for an argument that cannot
    // take an output (a value, a const reference, an input-only type such as a table pointer).
    template<typename A>
    using OutSlot = std::conditional_t<kWritable<A> && kReadable<A>, std::optional<std::decay_t<A>>,
                                       std::nullptr_t>;

    template<typename A>
    static void PutInput(TDSCall &call, int i, const A &value)
    {
        if (!call.Command().IsInput(i))
            return;
        if constexpr (requires { DSArg<A>::Put(call, i, value); })
            DSArg<A>::Put(call, i, value);
        else
            FailNotInput(call, i);
    }

    template<typename A, typename S>
    static void ReadOutput(const TDSCall &call, int i, S &slot)
    {
        if (!call.Command().IsOutput(i))
            return;
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            slot = DSArg<std::decay_t<A>>::Get(call, i);
        else
            FailNotWritable(call, i);
    }

    template<typename A, typename S>
    static void AssignOutput(S &slot, A &&arg)
    {
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            if (slot)
                arg = std::move(*slot);
        }
    }

    template<typename Ret, typename... Args, std::size_t... I>
    Ret InvokeImpl(TDSCall &call, std::index_sequence<I...>, Args &&...args)
    {
        (PutInput<std::decay_t<Args>>(call, int(I), args), ...);
        call.Execute();
        std::tuple<OutSlot<Args &&>...> slots;
        (ReadOutput<Args &&>(call, int(I), std::get<I>(slots)), ...);
        if constexpr (std::is_void_v<Ret>) {
            (AssignOutput(std::get<I>(slots), args), ...);
        } else {
            Ret result = DSArg<Ret>::Get(call, int(sizeof...(Args)));
            (AssignOutput(std::get<I>(slots), args), ...);
            return result;
        }
    }

    static void CheckArity(const TDSRestCommand &command, int args, bool hasReturn);
    [[noreturn]] static void FailNotInput(const TDSCall &call, int ordinal);
    [[noreturn]] static void FailNotWritable(const TDSCall &call, int ordinal);

    TDSRestConnection *fconnection; // not owned
    bool finstanceowner;
    std::vector<std::pair<const DSMethod *, std::unique_ptr<TDSRestCommand>>> fcommands;
};
