#pragma once

// Tables of articles as the screens' lists show them, and the steps that make a view draw.

#include "platform/MemTable.h"

#include <QAbstractItemView>
#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

// An article list of `rows` records: number, name, price, stock and a date.
inline std::unique_ptr<MemTable> ArticleTable(int rows, int extraColumns = 0)
{
    auto t = std::make_unique<MemTable>(QStringLiteral("vtArtikel"));
    t->AddField(QStringLiteral("artnr"), FieldType::Integer).SetDisplayLabel(QStringLiteral("Nr."));
    t->AddField(QStringLiteral("bez"), FieldType::String, 60)
            .SetDisplayLabel(QStringLiteral("Bezeichnung"));
    MemField &price = t->AddField(QStringLiteral("preis"), FieldType::Float);
    price.SetDisplayLabel(QStringLiteral("Preis"));
    price.SetCurrency(true);
    t->AddField(QStringLiteral("bestand"), FieldType::Integer)
            .SetDisplayLabel(QStringLiteral("Bestand"));
    for (int c = 0; c < extraColumns; ++c)
        t->AddField(QStringLiteral("info%1").arg(c), FieldType::String, 20)
                .SetDisplayLabel(QStringLiteral("Info %1").arg(c + 1));
    static const char *names[]
            = {"Gartenschlauch 20 m",        "Akkuschrauber 18 V",   "Holzleim 500 g",
               "Schraubendreher-Set 6-tlg.", "LED-Leuchtmittel E27", "Kabeltrommel 25 m"};
    t->BeginLoad();
    for (int r = 0; r < rows; ++r) {
        t->Field(0).Column().AppendInteger(100000 + r);
        t->Field(1).Column().AppendString(QString::fromUtf8(names[r % 6]));
        t->Field(2).Column().AppendFloat(4.95 + (r % 37) * 3.5);
        t->Field(3).Column().AppendInteger((r * 7) % 120);
        for (int c = 0; c < extraColumns; ++c)
            t->Field(4 + c).Column().AppendString(QStringLiteral("F%1-%2").arg(c).arg(r % 97));
    }
    t->EndLoad();
    return t;
}

// Paints the view now, as the screen would on its next frame.
inline void PaintNow(QAbstractItemView *view)
{
    view->viewport()->repaint();
}

// Saves a picture of the widget when VELKORA_GRAB_DIR names a folder (for looking at it).
inline void GrabIfAsked(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
