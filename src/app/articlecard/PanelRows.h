#pragma once

#include <QFrame>
#include <QScrollArea>

#include <functional>

class QLabel;
class QVBoxLayout;

// One row of a panel's grouped list: a caption on the left and either a detail text or an
// editor on the right. Rows carry the number of their group in Tag; a tap on the row (not on
// its editor) reaches OnTap.
class TPanelRow : public QFrame
{
    Q_OBJECT

public:
    TPanelRow(const QString &caption, QWidget *editor, int tag, QWidget *parent);

    QLabel *Caption() const { return fcaption; }
    QLabel *Detail() const { return fdetail; }
    QWidget *Editor() const { return feditor; }
    int Tag() const { return ftag; }
    QString Text() const;
    void SetText(const QString &text);
    // The row's height; 0 hides it.
    void SetRowHeight(int height);
    // The editor starts this far from the left edge and ends this far from the right.
    void SetIndent(int left, int right);

    std::function<void(TPanelRow *row)> OnTap;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *fcaption;
    QLabel *fdetail = nullptr;
    QWidget *feditor = nullptr;
    int ftag;
};

// A vertical scrolling list of group headers and rows with kinetic scrolling.
class TPanelRows : public QScrollArea
{
    Q_OBJECT

public:
    explicit TPanelRows(QWidget *parent);

    // A group header; a tap reaches its OnTap like a row's.
    TPanelRow *AddHeader(const QString &caption, int tag = -1);
    TPanelRow *AddRow(const QString &caption, QWidget *editor = nullptr, int tag = -1);
    // A widget below the rows (buttons).
    void AddWidget(QWidget *widget);
    QList<TPanelRow *> Rows() const { return frows; }
    // The first row with the caption, or null.
    TPanelRow *Row(const QString &caption) const;

private:
    QWidget *fcontent;
    QVBoxLayout *flayout;
    QList<TPanelRow *> frows;
};
