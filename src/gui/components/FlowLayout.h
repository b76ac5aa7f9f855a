#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and wraps them into new lines, each line starting at the
// left; the height follows the width, so a scroll area around it scrolls the lines.
class TFlowLayout : public QLayout
{
public:
    explicit TFlowLayout(QWidget *parent, int spacing);
    ~TFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(fitems.size()); }
    QLayoutItem *itemAt(int index) const override { return fitems.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    // The gaps between items side by side and between lines (the same here).
    int HorizontalGap() const { return fspacing; }
    int VerticalGap() const { return fspacing; }

private:
    // Places the visible items (when apply) and returns the height they take.
    int Arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> fitems;
    int fspacing;
};
