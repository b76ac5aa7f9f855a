/*
 * Keeps one file-wide sender pointer; while it is null, callers get a shared static object whose
 * SendString ignores its arguments.
 */
#include "gui/framework/TetheringSender.h"

namespace {

class TNoTetheringSender : public ITetheringSender
{
public:
    void SendString(const QString &, const QString &) override {}
};

ITetheringSender *gSender = nullptr;

} // namespace

ITetheringSender *TetheringSender()
{
    static TNoTetheringSender none;
    return gSender ? gSender : &none;
}

void SetTetheringSender(ITetheringSender *sender)
{
    gSender = sender;
}
