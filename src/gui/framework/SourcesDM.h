#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>

// The shared pictures that screens take their icons from, by name or by position. A name is the
// icon's name followed by its size ("dot_green 64x64", "arrow_up 32x32") or the plain name
// ("check", "prio1"), which has the style table's picture size.
//
// Most pictures come from the icon theme (kIconTheme, installed with the program's packages); the
// program draws coloured dots, trend arrows, marks and priorities itself, as their colour carries
// the meaning, and every picture the theme lacks as a tile with its initial.
// Created once at start-up; sets SourcesDM while it lives. GUI thread only.
// The icon theme the pictures come from, and the folder the system installs icon themes into.
inline constexpr char kIconTheme[] = "breeze";
inline constexpr char kIconThemeFolder[] = "/usr/share/icons";

// Chooses the program's icon theme for QIcon::fromTheme; the first call does it, later ones keep
// whatever theme is set then. TSourcesDM calls it.
void UseIconTheme();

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
