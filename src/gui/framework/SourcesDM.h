#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>

// The shared pictures that screens take their icons from, by name or by position. A name is the
// icon's name followed by its size ("dot_green 64x64", "arrow_up 32x32") or the plain name
// ("check", "prio1"), which has the style table's picture size.
//
// The pictures are drawn by the program: coloured dots, trend arrows, marks and priorities as
// what they show, every other icon as a tile with its initial, until drawn assets replace them.
// Created once at start-up; sets SourcesDM while it lives. GUI thread only.
class TSourcesDM
{
public:
    TSourcesDM();
    ~TSourcesDM();
    TSourcesDM(const TSourcesDM &) = delete;
    TSourcesDM &operator=(const TSourcesDM &) = delete;

    // The picture of that name; a null pixmap for a name the list does not hold.
    QPixmap GetSourceBitmap(const QString &name) const;
    // The picture at that position of Names(); a null pixmap outside the list.
    QPixmap GetSourceBitmap(int index) const;

    // Every named picture, in the list's order.
    static const QStringList &Names();

private:
    mutable QHash<QString, QPixmap> fcache;
};

// The shared pictures; set while the one TSourcesDM exists.
extern TSourcesDM *SourcesDM;
