#pragma once

#include "framework/Exception.h"

// A value that does not fit what it is read into: a text that is no number where a number was
// required (THelperStrings::ToDouble), or JSON that does not fit its contract. One class for
// both, so a handler that catches it catches every conversion failure. A contract error names
// the class and the member that were being read, so that a report from a store points at the
// field; for other conversions both are empty.
class EConversionError : public Exception
{
public:
    explicit EConversionError(const QString &message);
    EConversionError(const QString &classname, const QString &member, const QString &detail);

    const QString &ClassName() const { return fclassname; }
    const QString &Member() const { return fmember; }

private:
    QString fclassname;
    QString fmember;
};
