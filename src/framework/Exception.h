#pragma once

#include <QString>

#include <exception>

// The program's error type. Every failure that a screen may show is an Exception (or derived);
// its message is German text meant for the user and may be rewritten on its way up (the caller
// adds hints after classifying an error), hence the setter.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString &Message() const { return fmessage; }
    void SetMessage(QString message);

    const char *what() const noexcept override { return futf8.constData(); }

private:
    QString fmessage;
    QByteArray futf8;
};

// A broken invariant of the program itself. The text names the source file and line so that a
// report from a store points at the code.
class EAssertionFailed : public Exception
{
public:
    EAssertionFailed(const QString &text, const char *file, int line);
};

// A virtual operation that a descendant was required to provide and did not.
class EAbstractError : public Exception
{
public:
    EAbstractError();
};

// Default text of an assertion without a text of its own.
inline constexpr const char *kAssertionFailedText = "Assertion fehlgeschlagen";

// Checked in every build: these guard the thread farm and similar machinery where silently
// going on would lose or duplicate work.
#define VASSERT(cond)                                                                              \
    do {                                                                                           \
        if (!(cond))                                                                               \
            throw EAssertionFailed(QString::fromLatin1(kAssertionFailedText), __FILE__, __LINE__); \
    } while (false)

#define VASSERT_MSG(cond, text)                                                                    \
    do {                                                                                           \
        if (!(cond))                                                                               \
            throw EAssertionFailed((text), __FILE__, __LINE__);                                    \
    } while (false)
