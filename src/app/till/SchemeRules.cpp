/*
 * Turns the rows of a till scheme into keys and answers lookups, paging and placement for them.
 * Load passes the rows through KeyFromRow, files the resulting keys in fkeys by text and notes
 * their order in forder. Both must hold the same texts, since PageKeys fetches with at(), which
 * throws on a missing one. The active page is separate and survives Clear and Load. Pointers from
 * Find and PageKeys lead into the map and must not be used after the next Clear or Load.
 */
#include "app/till/SchemeRules.h"

#include "framework/Exception.h"
#include "framework/HelperColor.h"
#include "platform/MemTable.h"

#include <algorithm>

namespace {

// Keeps null apart from a value such as 0; KeyFromRow tells the kinds of key by which columns are
// null.
QVariant Value(const MemTable &row, const char *field)
{
    return row.FieldByName(QLatin1String(field)).AsVariant();
}

double Number(const MemTable &row, const char *field)
{
    return row.FieldByName(QLatin1String(field)).AsFloat();
}

} // namespace

std::optional<THandyAction> TSchemeRules::TryGetAction(const QString &name)
{
    // The main cash entry must stay the sixth of the table: the till's cash handling knows it
    // by its tag.
    VASSERT(HandyActions()[5].Tag == 130);
    if (const THandyAction *action = FindHandyAction(name))
        return *action;
    return std::nullopt;
}

quint32 TSchemeRules::Colour(const QVariant &column, quint32 whenNegative)
{
    // Null is treated like -1, so an empty hinterfarbe gives white and an empty farbe gives black.
    const qint64 value = column.isNull() ? -1 : column.toLongLong();
    return value < 0 ? whenNegative : THelperColor::Int2AlphaColor(int(value));
}

// The first filled column decides, in the order aktion, artnr, barkonto, topage; a row with both
// article and account becomes an article key. The prefixes keep equal numbers apart: article 7 and
// account 7 on page 2 are "A_7_2" and "B_7_2".
std::optional<TSchemeRules::TKey> TSchemeRules::KeyFromRow(const MemTable &row,
                                                           const QVariant &hauptbarkonto)
{
    TKey k;
    k.actiondbstr = Value(row, "aktion");
    k.artnr = Value(row, "artnr");
    k.barkonto = Value(row, "barkonto");
    k.topage = Value(row, "topage");
    k.barzurueckmoeglich = Value(row, "barzurueckmoeglich");
    // The account of the whole scheme is copied into the key as the fallback for ParseKonto.
    k.hauptbarkonto = hauptbarkonto;
    k.seite = row.FieldByName(QStringLiteral("seite")).AsInteger();
    k.breite = Number(row, "breite");
    k.hoehe = Number(row, "hoehe");
    k.startx = Number(row, "startx");
    k.starty = Number(row, "starty");
    k.kontobez = row.FieldByName(QStringLiteral("bez")).AsString();
    k.hinterfarbe = Colour(Value(row, "hinterfarbe"), 0xFFFFFFFF);
    k.farbe = Colour(Value(row, "farbe"), 0xFF000000);
    const QString page = QString::number(k.seite);

    if (!k.actiondbstr.isNull()) {
        const QString name = k.actiondbstr.toString();
        k.handyaction = TryGetAction(name);
        if (!k.handyaction) {
            // An action this program does not know: shown without caption, does nothing.
            k.key = QStringLiteral("U_") + name + QLatin1Char('_') + page;
            return k;
        }
        // A known action has no prefix, for example "AWeiter_2", and its caption comes from the
        // action table, not from the bez column.
        k.key = name + QLatin1Char('_') + page;
        k.caption = k.handyaction->Caption;
        if (name == QLatin1String("AZurueck"))
            k.click = TClick::Backward;
        else if (name == QLatin1String("AWeiter"))
            k.click = TClick::Forward;
        else if (k.handyaction->Name == QLatin1String("AHauptBar"))
            // "AHauptBar_..." keys are main cash keys as well and take the cash event.
            k.click = TClick::Cash;
        else
            k.click = TClick::Action;
        return k;
    }
    k.caption = k.kontobez;
    if (!k.artnr.isNull()) {
        k.key = QStringLiteral("A_") + k.artnr.toString() + QLatin1Char('_') + page;
        k.click = TClick::Article;
        return k;
    }
    if (!k.barkonto.isNull()) {
        k.key = QStringLiteral("B_") + k.barkonto.toString() + QLatin1Char('_') + page;
        k.click = TClick::Cash;
        return k;
    }
    // Topage is the last chance to be a key; Load skips the row when this is null too.
    if (k.topage.isNull())
        return std::nullopt;
    k.key = QStringLiteral("C_") + k.topage.toString() + QLatin1Char('_') + page;
    k.click = TClick::ToPage;
    return k;
}

void TSchemeRules::Clear()
{
    fkeys.clear();
    forder.clear();
}

void TSchemeRules::Load(MemTable &table, int cols, int rows_, const QVariant &hauptbarkonto)
{
    Clear();
    fcols = cols;
    frows = rows_;
    for (table.First(); !table.Eof(); table.Next()) {
        std::optional<TKey> key = KeyFromRow(table, hauptbarkonto);
        if (!key)
            continue;
        // Copied before the key is moved into the map, as forder needs the text as well.
        const QString text = key->key;
        // A repeated text leaves both containers and is filed again at the end: rows A_7_1, B_2_1,
        // A_7_1 give the order B_2_1, A_7_1.
        if (fkeys.erase(text) > 0)
            forder.erase(std::find(forder.begin(), forder.end(), text));
        fkeys.emplace(text, std::move(*key));
        forder.push_back(text);
    }
}

const TSchemeRules::TKey *TSchemeRules::Find(const QString &key) const
{
    const auto it = fkeys.find(key);
    return it == fkeys.end() ? nullptr : &it->second;
}

std::vector<const TSchemeRules::TKey *> TSchemeRules::PageKeys() const
{
    std::vector<const TKey *> keys;
    for (const QString &text : forder) {
        const TKey &key = fkeys.at(text);
        if (key.seite == fActiveSeite)
            keys.push_back(&key);
    }
    return keys;
}

std::optional<QRectF> TSchemeRules::Place(const TKey &key, double width, double height) const
{
    // A scheme without columns or rows has no grid to place keys on.
    if (fcols <= 0 || frows <= 0)
        return std::nullopt;
    // Grid positions count from 0 and scale with the container. With 4 columns and 5 rows in 800 x
    // 500, a key at startx 1, starty 2, breite 2, hoehe 1 gets x 200, y 200, width 400, height
    // 100.
    return QRectF(width * key.startx / fcols, height * key.starty / frows,
                  width * key.breite / fcols, height * key.hoehe / frows);
}

// Callers must tell two empty results apart: no optional value means an unknown key, a null
// QVariant inside it means a key without any account. The click kind is not checked, so an article
// key without its own account yields the main account too.
std::optional<QVariant> TSchemeRules::ParseKonto(const QString &key) const
{
    const TKey *found = Find(key);
    if (!found)
        return std::nullopt;
    if (!found->barkonto.isNull())
        return found->barkonto;
    if (!found->hauptbarkonto.isNull())
        return found->hauptbarkonto;
    return QVariant();
}
