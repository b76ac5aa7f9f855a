#pragma once

// Checks a proxy's method declarations against the method tables they were written from: one
// _data() row per method (serverClass, name, signature), one call of VerifyMethodTable in the
// test function.

#include "datasnap/DSMethod.h"
#include "datasnap/DSRestCommand.h"

#include <QtTest>

#include <vector>

namespace MethodTable {

using Methods = std::vector<const DSMethod *>;

// A declaration as one line: verb, then each parameter as name:type with "out " before an
// output, "var " before a parameter sent and returned, and "ret" as the name of the return value;
// contracts by their class name.
inline QString Signature(const DSMethod &m)
{
    static const std::pair<int, const char *> kTypes[]
            = {{DBX::Boolean, "bool"},      {DBX::Int32, "int"},   {DBX::Double, "float"},
               {DBX::DateTime, "datetime"}, {DBX::Table, "table"}, {DBX::WideString, "text"},
               {DBX::JSONValue, "json"}};
    QStringList parts{m.verb == DSVerb::Post ? QStringLiteral("POST") : QStringLiteral("GET")};
    for (const DSParam &p : m.params) {
        QString type = QString::number(p.type);
        for (const auto &[code, text] : kTypes)
            if (code == p.type)
                type = QLatin1String(text);
        if (p.type == DBX::JSONValue && p.typeName)
            type = QLatin1String(p.typeName);
        const QString name = p.dir == DSDir::Return ? QStringLiteral("ret") : QLatin1String(p.name);
        const QString dir = p.dir == DSDir::Out     ? QStringLiteral("out ")
                            : p.dir == DSDir::InOut ? QStringLiteral("var ")
                                                    : QString();
        parts << dir + name + ':' + type;
    }
    return parts.join(QLatin1Char(' '));
}

inline void AddColumns()
{
    QTest::addColumn<QString>("serverClass");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("signature");
}

// The current row's method, found among the proxies' declarations: its signature, its verb by
// the rule, and its command text (a POST names its method in double quotes; unquoted, the
// server would look for update<Name>).
inline void VerifyMethodTable(std::initializer_list<const Methods *> proxies,
                              TDSRestConnection &connection)
{
    QFETCH(QString, serverClass);
    QFETCH(QString, name);
    QFETCH(QString, signature);
    const DSMethod *method = nullptr;
    for (const Methods *methods : proxies)
        for (const DSMethod *m : *methods)
            if (QLatin1String(m->serverClass) == serverClass && QLatin1String(m->name) == name)
                method = m;
    QVERIFY(method);
    QCOMPARE(Signature(*method), signature);
    QCOMPARE(method->verb, DSVerbRule(*method));
    const TDSRestCommand command(&connection, *method);
    const QString shown = method->verb == DSVerb::Post ? '"' + name + '"' : name;
    QCOMPARE(command.Text(), serverClass + '.' + shown);
}

} // namespace MethodTable
