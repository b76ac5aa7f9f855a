#pragma once

#include "shared/SuperkasseDSShared.h"

#include <QRectF>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

class MemTable;

// The rules of a till key scheme, without widgets: which key text and click kind each key row
// of the server gets, the colours, where a key sits in its container, which keys the shown page
// has, paging and the cash account of a pressed key.
//
// Every key text carries its page, so two keys of one cash account, page target or unknown
// action on different pages stay two keys; only a key repeated on the same page replaces the
// earlier one.
class TSchemeRules
{
public:
    enum class TClick { None, Article, Cash, Action, Forward, Backward, ToPage };

    struct TKey
    {
        QString key; // the key text the key is filed under
        QVariant actiondbstr;
        QVariant artnr;
        QVariant barkonto;
        QVariant hauptbarkonto;
        QVariant topage;
        QVariant barzurueckmoeglich;
        double startx = 0;
        double starty = 0;
        double breite = 0;
        double hoehe = 0;
        int seite = 0;
        quint32 farbe = 0xFF000000;       // text colour, 0xAARRGGBB
        quint32 hinterfarbe = 0xFFFFFFFF; // background colour, 0xAARRGGBB
        std::optional<THandyAction> handyaction;
        QString kontobez; // the scheme's caption of the key
        QString caption;  // the text shown on the key
        TClick click = TClick::None;
    };

    // One key from the current row of a scheme table (columns aktion, artnr, barkonto, seite,
    // breite, hoehe, startx, starty, bez, topage, barzurueckmoeglich, hinterfarbe, farbe); none
    // when the row is no key at all (no action, article, account or target page).
    static std::optional<TKey> KeyFromRow(const MemTable &row, const QVariant &hauptbarkonto);
    // The action of that name (a name beginning with "AHauptBar_" is the main cash action).
    static std::optional<THandyAction> TryGetAction(const QString &name);
    // A colour column: -1 (any negative value) gives the default, else the integer colour.
    static quint32 Colour(const QVariant &column, quint32 whenNegative);

    // Replaces every key by the scheme's rows.
    void Load(MemTable &rows, int cols, int rows_, const QVariant &hauptbarkonto);
    void Clear();

    int Cols() const { return fcols; }
    int Rows() const { return frows; }
    int ActiveSeite() const { return fActiveSeite; }
    void SetActiveSeite(int seite) { fActiveSeite = seite; }
    // What the page keys do; pages are not bounded.
    void Forward() { ++fActiveSeite; }
    void Backward() { --fActiveSeite; }

    const TKey *Find(const QString &key) const;
    int Count() const { return int(forder.size()); }
    // The keys of the shown page, in the order they were filed.
    std::vector<const TKey *> PageKeys() const;
    // Where a key sits in a container of that size; none while the grid has no columns or rows.
    std::optional<QRectF> Place(const TKey &key, double width, double height) const;

    // The cash account of a pressed key: its own, else the scheme's main account, else null.
    // Nothing at all when no key has that text.
    std::optional<QVariant> ParseKonto(const QString &key) const;

private:
    std::map<QString, TKey> fkeys;
    std::vector<QString> forder;
    int fcols = 0;
    int frows = 0;
    int fActiveSeite = 1;
};
