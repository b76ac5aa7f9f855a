/*
 * Keeps one process-wide tab index, 0 until set, behind a getter and setter.
 */
#include "app/customers/KundSettingsSeam.h"

namespace KundSettingsSeam {

namespace {
int &Value()
{
    static int index = 0;
    return index;
}
} // namespace

int InitTabIndex()
{
    return Value();
}

void SetInitTabIndex(int index)
{
    Value() = index;
}

} // namespace KundSettingsSeam
