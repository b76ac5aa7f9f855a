/*
 * Builds a list row from a flat button that carries two labels and, after AddControl, has an input
 * control beside it. A click on the button runs OnClick if the owner has set it. Detail and style
 * may be set in either order, since both work out anew whether the detail shows. A new row starts
 * untappable and with its detail hidden.
 */
#include "app/appointments/TerminDetailRow.h"

#include "gui/framework/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TDetailRow::TDetailRow(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , TagString(caption)
{
    setObjectName(name);
    flayout = new QHBoxLayout(this);
    flayout->setContentsMargins(0, 0, 0, 0);
    flayout->setSpacing(4);
    Tap = new QPushButton(this);
    Tap->setObjectName(name + QStringLiteral("Tap"));
    Tap->setFlat(true);
    Tap->setMinimumHeight(Style::Metrics().touchTarget);
    Tap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A row that does nothing on a tap looks like one that does.
    Tap->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"
                                      "QLabel { color: %1; }")
                               .arg(Style::Palette().text.name()));
    auto *inner = new QHBoxLayout(Tap);
    inner->setContentsMargins(8, 2, 8, 2);
    ftext = new QLabel(caption, Tap);
    ftext->setWordWrap(true);
    fdetailLabel = new QLabel(Tap);
    fdetailLabel->setWordWrap(true);
    fdetailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The labels cover the button, so they let the mouse through and a tap on the text reaches it.
    for (QLabel *l : {ftext, fdetailLabel})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(ftext, 1);
    inner->addWidget(fdetailLabel, 1);
    flayout->addWidget(Tap, 1);
    QObject::connect(Tap, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
    SetTappable(false);
    UpdateDetailLabel();
}

void TDetailRow::SetHeading()
{
    QFont f = ftext->font();
    f.setBold(true);
    // A font sized in pixels reports -1 here and keeps its size. A 10 pt font grows to 12.5, and a
    // second call would enlarge it again.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.25);
    ftext->setFont(f);
}

QString TDetailRow::Text() const
{
    return ftext->text();
}

void TDetailRow::SetText(const QString &text)
{
    ftext->setText(text);
}

void TDetailRow::SetDetail(const QString &detail)
{
    fdetail = detail;
    UpdateDetailLabel();
}

void TDetailRow::SetStyleLookup(const QString &style)
{
    fstyle = style;
    // Rows of one group sit close together; the footer leaves room below the group.
    const bool grouped = style.contains(QLatin1String("group"));
    const bool footer = style.endsWith(QLatin1String("footer"));
    flayout->setContentsMargins(0, 0, 0, grouped && !footer ? 0 : 6);
    UpdateDetailLabel();
}

void TDetailRow::UpdateDetailLabel()
{
    fdetailLabel->setText(fdetail);
    // fdetail keeps the text while the label is hidden, so a later change to a "rightdetail" style
    // brings it up.
    fdetailLabel->setVisible(fstyle.contains(QLatin1String("rightdetail")) && !fdetail.isEmpty());
}

void TDetailRow::AddControl(QWidget *control)
{
    control->setParent(this);
    flayout->addWidget(control, 2);
}

void TDetailRow::SetLeftWidth(int leftWidth)
{
    fleftWidth = leftWidth;
    if (leftWidth > 0) {
        Tap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        Tap->setFixedWidth(leftWidth);
    } else {
        // setFixedWidth set both minimum and maximum, so both limits must be undone before the
        // button can stretch again.
        Tap->setMinimumWidth(0);
        Tap->setMaximumWidth(QWIDGETSIZE_MAX);
        Tap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
}

void TDetailRow::SetTappable(bool tappable)
{
    Tap->setEnabled(tappable);
}

bool TDetailRow::Tappable() const
{
    // Also false while the row or a parent is disabled, as Qt passes that state down to the
    // button.
    return Tap->isEnabled();
}
