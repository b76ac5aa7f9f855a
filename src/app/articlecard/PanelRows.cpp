/*
 * Builds the rows of a panel and stacks them in a scroll area. A row is created with either an
 * editor or a detail label, and its text methods work on the label alone. The list keeps a stretch
 * as its last layout item and inserts everything before it, so the rows stay packed at the top.
 * Headers are ordinary rows in bold and share the same list, lookup and tap handling.
 */
#include "app/articlecard/PanelRows.h"

#include "gui/framework/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScroller>
#include <QVBoxLayout>

TPanelRow::TPanelRow(const QString &caption, QWidget *editor, int tag, QWidget *parent)
    : QFrame(parent)
    , fcaption(new QLabel(caption, this))
    , feditor(editor)
    , ftag(tag)
{
    // Named by its first caption, so that a walk through the panel finds it.
    setObjectName(QStringLiteral("row ") + caption);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(Style::Metrics().padding, 0, Style::Metrics().padding, 0);
    layout->addWidget(fcaption);
    if (editor) {
        editor->setParent(this);
        editor->setMinimumHeight(Style::Metrics().touchTarget);
        layout->addWidget(editor, 1);
    } else {
        fdetail = new QLabel(this);
        fdetail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A label without text interaction ignores mouse events, so a tap on the detail text
        // passes through to the row and its OnTap.
        fdetail->setTextInteractionFlags(Qt::NoTextInteraction);
        layout->addWidget(fdetail, 1);
    }
    setMinimumHeight(Style::Metrics().touchTarget);
}

QString TPanelRow::Text() const
{
    return fdetail ? fdetail->text() : QString();
}

void TPanelRow::SetText(const QString &text)
{
    if (fdetail)
        fdetail->setText(text);
}

void TPanelRow::SetRowHeight(int height)
{
    setVisible(height > 0);
    setMinimumHeight(height);
    // The height is a lower bound for a shown row, which may grow with its content; at 0 the
    // maximum closes it as well.
    setMaximumHeight(height > 0 ? QWIDGETSIZE_MAX : 0);
}

void TPanelRow::SetIndent(int left, int right)
{
    if (!feditor)
        return;
    // The left margin already takes up the padding, so with a padding of 8 and a left of 120 the
    // caption becomes 112 wide. A left smaller than the padding gives 0.
    fcaption->setFixedWidth(qMax(0, left - Style::Metrics().padding));
    layout()->setContentsMargins(Style::Metrics().padding, 0, Style::Metrics().padding + right, 0);
}

void TPanelRow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // A finger that slides off the row before lifting cancels the tap.
    if (OnTap && rect().contains(event->position().toPoint()))
        OnTap(this);
}

TPanelRows::TPanelRows(QWidget *parent)
    : QScrollArea(parent)
    , fcontent(new QWidget)
    , flayout(new QVBoxLayout(fcontent))
{
    flayout->setContentsMargins(0, 0, 0, 0);
    flayout->setSpacing(Style::Metrics().separator);
    flayout->addStretch(1);
    // The scroll area takes ownership of fcontent here. Its layout must be in place before this
    // call, or the content would not show.
    setWidget(fcontent);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
}

TPanelRow *TPanelRows::AddHeader(const QString &caption, int tag)
{
    TPanelRow *header = AddRow(caption, nullptr, tag);
    QFont font = header->Caption()->font();
    font.setBold(true);
    header->Caption()->setFont(font);
    header->setProperty("groupHeader", true);
    return header;
}

TPanelRow *TPanelRows::AddRow(const QString &caption, QWidget *editor, int tag)
{
    auto *row = new TPanelRow(caption, editor, tag, fcontent);
    // The last index belongs to the stretch: with two rows the count is 3 and the new row goes in
    // at 2.
    flayout->insertWidget(flayout->count() - 1, row);
    frows.append(row);
    return row;
}

void TPanelRows::AddWidget(QWidget *widget)
{
    // The widget is not entered in frows, so Rows and Row do not report it. A row added later
    // lands below it.
    flayout->insertWidget(flayout->count() - 1, widget);
}

TPanelRow *TPanelRows::Row(const QString &caption) const
{
    // Searches in the order of adding and includes headers, so a header wins over a later row with
    // the same caption.
    for (TPanelRow *row : frows)
        if (row->Caption()->text() == caption)
            return row;
    return nullptr;
}
