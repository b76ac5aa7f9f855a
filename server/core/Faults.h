#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// A fault that tests switch on for a method ("*" matches any class or method), optionally only
// for requests whose target or body contains a given text.
struct Fault
{
    QString serverClass;
    QString method;
    QByteArray match;            // only requests containing this text; empty: every request
    int status = 0;              // answer with this status instead of running the method
    QByteArray body;             // its body; {"error":"..."} when empty
    int delayMs = 0;             // wait before answering
    bool drop = false;           // send the headers, then close the connection
    bool malformed = false;      // answer 200 with a body that is no JSON; the method not run
    bool malformedAfter = false; // run the method, then answer 200 with a body that is no JSON
    bool expireSession = false;  // end the session and answer as for an expired one
    bool closeBefore = false;    // close the connection without an answer byte; the method not run
    bool closeAfter = false;     // run the method, then close without an answer byte
    bool halfBody = false;       // run the method, declare the whole answer's length, send half
    int times = 1;               // how many calls it hits; -1: until cleared

    // From the control request {"class","method","match","status","body","delayMs","drop",
    // "malformed":true|"after","expireSession","close":"before"|"after","halfBody","times"}.
    static Fault FromJson(const QJsonObject &o);
    // Whether it is meant for this method; `match` is checked by the caller.
    bool Matches(const QString &cls, const QString &name) const;
    // Whether the method runs before the fault strikes.
    bool AfterMethod() const { return closeAfter || halfBody || malformedAfter; }
};

// Closes the request's connection at once, so the client gets no byte of an answer; what the
// server writes afterwards goes nowhere.
void CloseWithoutAnswer(const httplib::Request &req);
// Replaces the prepared answer: its headers with the whole body's length, then half the body,
// then the connection is cut.
void SendHalfBody(httplib::Response &res, const QByteArray &body);
