#pragma once

#include <QString>

#include <memory>

// The device's phone dialer, where the platform has one. The desktop has none: Instance() is then
// null and callers offer no calling at all. A phone build or a test puts one in with SetInstance.
class TPhoneDialer
{
public:
    virtual ~TPhoneDialer() = default;

    // Calls the number. Callers hand over only a number the user agreed to call, made safe by
    // DialableNumber.
    virtual void Call(const QString &number) = 0;

    // The dialer of the device, or null where there is none. Not owned by the caller.
    static TPhoneDialer *Instance();
    // Replaces the device's dialer (null: none); returns the one it replaced.
    static std::unique_ptr<TPhoneDialer> SetInstance(std::unique_ptr<TPhoneDialer> dialer);

    // The number with every character but digits, "+", "*" and "#" removed, so that a stored
    // text cannot carry dialer commands, pauses or a link of another kind.
    static QString DialableNumber(const QString &text);
    // A "tel:" address of the number's digits, with a "+" only when the number starts with one
    // (after blanks); empty when the text holds no digit. Nothing else of a stored text reaches
    // the dialer.
    static QString TelAddress(const QString &text);
};
