#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

// The in-memory form of an analysis result as it is drawn: a set of table models lying side by
// side, one per result table; row i of the set is row i of every model, drawn as one strip.
// Column widths follow the widest caption, a group caption over a table widens all its columns,
// and a strip is cut into blocks of at most 3000 pixels. No widgets: painting goes to any
// QPainter, so the result view paints the rows it shows on demand and tests paint into images.

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double value);

// The colour the server sends (red in the low byte, then green and blue) as an opaque colour.
QRgb Int2AlphaColor(qint32 color);

// What a row tap hands on: the row's index, its key/value properties in order and its first
// cell's caption.
struct TModelItemData
{
    std::vector<std::pair<QString, QString>> fprops;
    int Index = -1;
    QString Text;
};

class TTableRow;

class TTableField
{
public:
    void SetColor(qint32 color) { fColor = Int2AlphaColor(color); }
    void SetFontColor(qint32 color) { fFontColor = Int2AlphaColor(color); }
    QRgb GetColor() const { return fColor; }
    QRgb GetFontColor() const { return fFontColor; }

    // Transparent white and black until set.
    QRgb fColor = 0x00FFFFFF;
    QRgb fFontColor = 0;
    double fWidth = 0;
    double fHeight = 0;
    bool fIsNumber = false;
    int fColSpan = 0;
    QString fText;
    QString fHint;
};

class TTableRow
{
public:
    TTableField &AddField();

    std::vector<TTableField> fTableFields;
    double Height = 25;
};

class TTableModel
{
public:
    TTableRow &AddRow();
    void InitLastRowFieldsWidths(int count);
    double GetLastRowFieldsCount() const { return double(fMaxFieldsWidths.size()); }
    // Widens the column to width (rounded) when that is wider.
    void UpdateMaxField(int column, double width);
    int GetFullWidth() const;
    // A group caption wider than all columns together widens each column by the same rounded
    // share of the difference.
    void FixWidthsByGroupCaptionSize();
    // After all rows are filled: the group caption rule, then each cell's width from the columns
    // it covers (one column each in a full row, its span otherwise).
    void ReCalculateSizes();

    // The width of the bitmap block that begins with this model; none when it continues a block.
    std::optional<int> FBitmapMaxSize;
    std::vector<TTableRow> fTableRows;
    std::vector<int> fMaxFieldsWidths;
    double fTopGroupFieldWidth = 0;
};

// One block of a painted strip: its image and where it begins in the strip.
struct TSpecBitmap
{
    QImage image;
    int StartPos = 0;
};

struct TSpecBitmapList
{
    std::vector<TSpecBitmap> Items;
    double CompleteWidth = 0;
    int CompleteHeight = 0;
};

class TTableModels
{
public:
    static constexpr int kMaxBlockWidth = 3000;
    static constexpr QRgb kLineColor = 0xFFC0C0C0;

    TTableModel &AddModel();
    const std::vector<std::unique_ptr<TTableModel>> &Models() const { return fModels; }
    // The rows of the set: those of its first model (all models have as many).
    int RowCount() const;
    // Created empty on first request.
    TModelItemData &GetItemData(int index);

    // The total width of all models; marks where blocks begin (FBitmapMaxSize).
    int GetWidth();
    // The row painted into one image per block.
    TSpecBitmapList FillWithBitmaps(int index);
    // The same pixels straight onto a painter whose origin is the strip's left edge; blocks
    // outside the painter's clip are skipped. GetWidth must have marked the blocks.
    void PaintRow(QPainter &painter, int index) const;

private:
    // The blocks of the strip: start, width and the models in each.
    struct TBlock
    {
        int start = 0;
        int width = 0;
        std::vector<const TTableModel *> models;
    };
    std::vector<TBlock> Blocks() const;
    void PaintBlock(QPainter &painter, const TBlock &block, int index, int height,
                    bool lastRow) const;

    std::vector<std::unique_ptr<TTableModel>> fModels;
    std::map<int, TModelItemData> fItemData;
};
