/*
 * Holds the process-wide dialer and reduces free text to a number in two ways, one keeping dialer
 * symbols and one building a "tel:" address.
 */
#include "platform/PhoneDialer.h"

namespace {
// A function-local static is created on first use, so the order of static initialisation across
// the program does not matter.
std::unique_ptr<TPhoneDialer> &Current()
{
    static std::unique_ptr<TPhoneDialer> dialer;
    return dialer;
}
} // namespace

TPhoneDialer *TPhoneDialer::Instance()
{
    return Current().get();
}

std::unique_ptr<TPhoneDialer> TPhoneDialer::SetInstance(std::unique_ptr<TPhoneDialer> dialer)
{
    std::unique_ptr<TPhoneDialer> old = std::move(Current());
    Current() = std::move(dialer);
    return old;
}

QString TPhoneDialer::DialableNumber(const QString &text)
{
    QString number;
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
            || c == QLatin1Char('*') || c == QLatin1Char('#'))
            number += c;
    return number;
}

QString TPhoneDialer::TelAddress(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty())
        return QString();
    // Only a leading plus counts: " +49 30" gives "tel:+4930", while "49+30" gives "tel:4930".
    const bool international = text.trimmed().startsWith(QLatin1Char('+'));
    return QStringLiteral("tel:") + (international ? QStringLiteral("+") : QString()) + digits;
}
