#include "app/analytics/ShareScale.h"

#include <algorithm>
#include <array>
#include <cmath>

TShareScale::TShareScale(const std::vector<double> &values)
{
    double total = 0;
    for (double v : values)
        total += std::abs(v);
    fEnds.reserve(values.size());
    double sum = 0;
    for (double v : values) {
        sum += std::abs(v);
        fEnds.push_back(total > 0 ? sum / total : 0);
    }
    // Rounding must not leave the last part short of the whole, or a tap at its far edge would
    // miss it.
    if (total > 0)
        fEnds.back() = 1;
}

double TShareScale::Start(int index) const
{
    return index <= 0 ? 0 : End(index - 1);
}

double TShareScale::End(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    return fEnds[size_t(index)];
}

int TShareScale::IndexAt(double position) const
{
    if (fEnds.empty() || fEnds.back() <= 0 || position < 0 || position > 1)
        return -1;
    // The first part ending after the position; the far edge of the whole belongs to the last
    // part that takes room.
    auto it = std::upper_bound(fEnds.begin(), fEnds.end(), position);
    if (it == fEnds.end())
        it = std::lower_bound(fEnds.begin(), fEnds.end(), position);
    return int(it - fEnds.begin());
}

unsigned AutoColorArgb(int index)
{
    static constexpr std::array<unsigned, 10> kPalette{
            0xff209fdf, 0xff99ca53, 0xfff6a625, 0xff6d5fd5, 0xffbf593e,
            0xff2fb8a5, 0xffe0609a, 0xff8c7a4f, 0xff4f81bd, 0xffd8c43a};
    return kPalette[size_t(std::abs(index)) % kPalette.size()];
}
