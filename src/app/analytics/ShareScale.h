#pragma once

#include <vector>

// Where each of a row of values ends when they share a whole, as for the slices of a pie or the
// segments of a bar stacked to 100 %: value i takes its amount's part of the whole (a negative
// turnover takes room like a positive one, so the parts never run backwards or past the end).
// A plain class, so the mapping from a tapped position back to its value is tested without a
// screen.
class TShareScale
{
public:
    explicit TShareScale(const std::vector<double> &values = {});

    int Count() const { return int(fEnds.size()); }
    // Where part index starts and ends, as a fraction of the whole (0 to 1). Both 0 when all
    // values are 0.
    double Start(int index) const;
    double End(int index) const;
    // The part at a position of the whole (0 to 1), -1 outside or when nothing takes room.
    // A position on a boundary belongs to the part that starts there.
    int IndexAt(double position) const;

private:
    std::vector<double> fEnds;
};

// The colour a chart gives its index-th slice or segment when the data brings none: a small
// palette in turn, so that neighbours differ.
unsigned AutoColorArgb(int index);
