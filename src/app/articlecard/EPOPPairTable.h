#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One pair of the shelf-label pairing screen: an article and the label given to it. Either half
// may still be missing while the user enters the other.
struct TEPOPPair
{
    std::optional<int> artnr;
    QString fabrikat;
    QString artbez;
    QString artean;
    std::optional<int> epopid;
    QString epopean; // the label's serial number
    QString epoptyp;
    QString epopausrichtung;
};

// The article of a pair as the screen shows it.
struct TEPOPArtikel
{
    int artnr = 0;
    QString fabrikat;
    QString artbez;
    QString ean;
};

// The label of a pair as the server describes it.
struct TEPOPLabel
{
    int id = 0;
    QString sernr;
    QString typ;
    QString ausrichtung; // as text
};

// The pairs the user has collected and not yet saved, with the row the screen works on. No
// widgets: the screen shows it and sends what Pairs() collects.
class TEPOPPairTable
{
public:
    int Count() const { return int(frows.size()); }
    bool IsEmpty() const { return frows.empty(); }
    const TEPOPPair &Row(int index) const { return frows.at(size_t(index)); }
    // -1 while the table is empty.
    int CurrentIndex() const { return fcurrent; }
    const TEPOPPair *Current() const;
    void SetCurrent(int index);

    // The article goes into the current row unless that row already has one; then a new row.
    void PutArtikel(const TEPOPArtikel &artikel);
    // The label goes into the current row unless that row already has one; then a new row,
    // which takes the given article (article mode) or none (free mode).
    void PutLabel(const TEPOPLabel &label, const std::optional<TEPOPArtikel> &artikel);
    // Deletes the current row; the last row becomes current.
    void DeleteCurrent();
    void Clear();

    // Whether the serial number is a label shown for the article (shownLabels, the labels
    // joined by ", ") or already in the table. Whole labels are compared, ignoring case: "X" is
    // no duplicate of "X1".
    bool IsDuplicate(const QString &sernr, const QString &shownLabels) const;
    // Every row with both an article and a label, in table order: articles and label ids.
    std::pair<QList<int>, QList<int>> Pairs() const;
    // Whether every row has a label.
    bool AllLabelled() const;

private:
    TEPOPPair &CurrentOrNew(bool takeCurrent);

    std::vector<TEPOPPair> frows;
    int fcurrent = -1;
};
