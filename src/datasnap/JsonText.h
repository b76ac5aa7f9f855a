#pragma once

#include <QByteArray>

// A JSON value as UTF-8 text, passed through the transport unchanged: JSON objects and contract
// objects (type 37) are written and read by the contract layer at the proxies' edge. An empty
// text stands for null (no object).
class TJsonText
{
public:
    TJsonText() = default;
    explicit TJsonText(QByteArray text)
        : ftext(std::move(text))
    {}

    static TJsonText EmptyObject() { return TJsonText(QByteArrayLiteral("{}")); }

    bool IsNull() const { return ftext.isEmpty() || ftext == "null"; }
    const QByteArray &Text() const { return ftext; }

    bool operator==(const TJsonText &other) const = default;

private:
    QByteArray ftext;
};
