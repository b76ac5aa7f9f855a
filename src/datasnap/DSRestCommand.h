#pragma once

#include "datasnap/DSMethod.h"
#include "datasnap/DSRestConnection.h"
#include "datasnap/JsonText.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class MemTable;
class ClassInfo;
class TContractObject;

// A remote method prepared for calls on one connection: its request type, command text, and
// where each parameter travels (URL segment, body, result position). Prepared once per proxy
// and method, then reused for every call.
class TDSRestCommand
{
public:
    TDSRestCommand(TDSRestConnection *connection, const DSMethod &method);

    const DSMethod &Method() const { return fmethod; }
    TDSRestConnection *Connection() const { return fconnection; }
    DSVerb RequestType() const { return fmethod.verb; }
    // "TLogonMethods.SelectArbplatz", or with the name in double quotes for a POST.
    QString Text() const;

    // Parameters without the return value, in ordinal order.
    int ParamCount() const { return int(fparams.size()); }
    const DSParam &Param(int ordinal) const { return *fparams[ordinal].param; }
    const DSParam *ReturnParam() const { return freturn; }
    bool IsInput(int ordinal) const;
    bool IsOutput(int ordinal) const;
    bool InUrl(int ordinal) const { return fparams[ordinal].inUrl; }
    // Position of an output (or of the return value, ordinal == ParamCount()) in "result".
    int ResultIndex(int ordinal) const;
    int ResultCount() const { return fresultcount; }
    // "TLogonMethods/%22Login%22/": the request path before the URL inputs.
    const QByteArray &PathPrefix() const { return fpathprefix; }

private:
    struct Slot
    {
        const DSParam *param;
        bool inUrl = false;
        int resultIndex = -1;
    };

    TDSRestConnection *fconnection; // not owned
    const DSMethod &fmethod;
    std::vector<Slot> fparams;
    const DSParam *freturn = nullptr;
    int freturnindex = -1;
    int fresultcount = 0;
    QByteArray fpathprefix;
};

// How many requests of changing methods this thread has sent that the server may have run:
// those that got a 2xx answer (the method ran, whether or not its answer could be read) and those
// whose answer was lost after the request went out. A refusal (any other status) does not count.
// The caller compares the count before and after a work: a work that fails after one of its
// changes may have run must not be repeated, whatever failed.
quint64 DSChangesMayHaveRun();

// One call of a prepared command: inputs are set by ordinal, the request is executed, outputs
// and the return value (ordinal ParamCount()) are read by ordinal. Every accessor checks that
// the declared type fits, so a proxy line that disagrees with its table fails loudly.
class TDSCall
{
public:
    TDSCall(TDSRestCommand &command, const QString &requestFilter);
    ~TDSCall();

    void PutText(int ordinal, const QString &value);
    void PutInt(int ordinal, qint64 value);
    void PutDouble(int ordinal, double value); // also date-times (day numbers)
    void PutBool(int ordinal, bool value);
    void PutJson(int ordinal, const TJsonText &value);
    void PutTable(int ordinal, const MemTable *value);
    void PutStream(int ordinal, const QByteArray &value);

    // Sends the request and checks the form of the answer.
    void Execute();
    // Takes a 2xx answer as Execute does after its request: the outputs are read from it. The
    // answer may be anything a server or a proxy in the path sends.
    void ReadAnswer(TDSRestResponse response);

    QString GetText(int ordinal) const;
    qint64 GetInt(int ordinal) const;
    double GetDouble(int ordinal) const;
    bool GetBool(int ordinal) const;
    TJsonText GetJson(int ordinal) const;
    // A contract of class expected (or a registered descendant) read straight from the answer;
    // null where the server sent null.
    std::unique_ptr<TContractObject> GetContract(int ordinal, const ClassInfo &expected) const;
    // A new read-only table, open and on its first row (also when it has no rows).
    std::unique_ptr<MemTable> GetTable(int ordinal) const;
    QByteArray GetStream(int ordinal) const;

    const TDSRestCommand &Command() const { return fcommand; }

private:
    struct Impl;
    const DSParam &InputParam(int ordinal, const char *what) const;
    void PutEncoded(int ordinal, const QByteArray &urlText, const QByteArray &jsonText);

    TDSRestCommand &fcommand;
    QString ffilter;
    std::vector<QByteArray> finputs; // per ordinal: segment (URL) or JSON text (body)
    std::unique_ptr<Impl> fimpl;
};
