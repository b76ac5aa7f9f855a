#pragma once

#include "datasnap/HttpClient.h"
#include "framework/Exception.h"

#include <QByteArray>

// The server answered with a status other than 200, 201 or 202. The message is the status text,
// followed by ":", a line break and the "error" member when the body is a JSON object with one.
class EDSRestProtocolError : public Exception
{
public:
    EDSRestProtocolError(int status, const QString &statusText, QByteArray body);

    int Status() const { return fstatus; }
    const QString &StatusText() const { return fstatustext; }
    // The raw response body as received.
    const QByteArray &ResponseBody() const { return fbody; }
    // The body as text (UTF-8, or Latin-1 where it is no valid UTF-8).
    QString ResponseText() const;
    // The "error" member of a JSON object body; empty when there is none.
    QString ErrorText() const { return ferrortext; }

private:
    int fstatus;
    QString fstatustext;
    QByteArray fbody;
    QString ferrortext;
};

// The request did not get a complete HTTP answer: no connection, name lookup, TLS, time-out,
// or the connection was lost or the answer cut short.
class EDSRestNetworkError : public Exception
{
public:
    EDSRestNetworkError(QString message, THttpFailure kind, bool requestSent);

    THttpFailure Kind() const { return fkind; }
    // Whether the request had left the client: a changing method may then have run on the
    // server, so only a method that merely reads may be retried blindly.
    bool RequestSent() const { return frequestsent; }
    bool TimedOut() const { return fkind == THttpFailure::TimedOut; }
    // Whether the method that failed only reads (see DSEffect); set by the invoker.
    bool MethodReadsOnly() const { return freadsonly; }
    void SetMethodReadsOnly(bool readsOnly) { freadsonly = readsOnly; }

private:
    THttpFailure fkind;
    bool frequestsent;
    bool freadsonly = false;
};

// The answer arrived but does not have the expected form (not JSON, wrong arity, a value that
// does not convert to the declared type).
class EDSConversionError : public Exception
{
public:
    explicit EDSConversionError(QString message);
};

// Decodes a response body: UTF-8, falling back to Latin-1 on invalid bytes (a server was seen
// labelling its answers with the wrong charset).
QString DSDecodeBody(const QByteArray &body);
