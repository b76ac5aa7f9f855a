#include "gui/blocks/input/SmallFrames.h"

#include "framework/Exception.h"
#include "gui/framework/Style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScroller>
#include <QVBoxLayout>

namespace {
void WhiteBackground(QWidget *w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Style::Palette().base);
    w->setPalette(pal);
}
} // namespace

TLabelEditFr::TLabelEditFr(QWidget *owner)
    : QWidget(owner)
{
    resize(248, 51);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    RWrapper = new QWidget(this);
    WhiteBackground(RWrapper);
    outer->addWidget(RWrapper);
    auto *row = new QHBoxLayout(RWrapper);
    row->setContentsMargins(5, 0, 5, 0);
    row->setSpacing(10);
    LCaption = new QLabel(RWrapper);
    LCaption->setFixedWidth(120);
    LCaption->setWordWrap(false);
    EValue = new QLineEdit(RWrapper);
    EValue->setProperty("styleLookup", QStringLiteral("transparentedit"));
    EValue->setFrame(false);
    EValue->setMinimumHeight(Style::Metrics().touchTarget);
    row->addWidget(LCaption);
    row->addWidget(EValue, 1, Qt::AlignVCenter);
}

QString TLabelEditFr::EditText() const
{
    return EValue->text();
}

void TLabelEditFr::SetEditText(const QString &value)
{
    EValue->setText(value);
}

TInfoViewFr::TInfoViewFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QScroller::grabGesture(Memo1->viewport(), QScroller::LeftMouseButtonGesture);
    column->addWidget(Memo1);
}

void TInfoViewFr::Init(const QString &str)
{
    QString text = str;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(text);
}

TAccordionItemFr::TAccordionItemFr(QWidget *owner)
    : QWidget(owner)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    RBack = new QWidget(this);
    WhiteBackground(RBack);
    outer->addWidget(RBack);
    auto *column = new QVBoxLayout(RBack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    RHeader = new QPushButton(RBack);
    RHeader->setFixedHeight(kHeaderHeight);
    RHeader->setFlat(true);
    RHeader->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    auto *headerRow = new QHBoxLayout(RHeader);
    headerRow->setContentsMargins(5, 0, 5, 0);
    Text1 = new QLabel(RHeader);
    QFont font = Text1->font();
    font.setPointSize(11);
    Text1->setFont(font);
    Text1->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(Text1);
    column->addWidget(RHeader);
    RContainer = new QWidget(RBack);
    auto *content = new QVBoxLayout(RContainer);
    content->setContentsMargins(5, 0, 5, 0);
    column->addWidget(RContainer, 1);
    Line1 = new QFrame(RBack);
    Line1->setFixedHeight(kSeparatorHeight);
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    QPalette pal = Line1->palette();
    pal.setColor(QPalette::Window, Style::Palette().listSeparator);
    Line1->setPalette(pal);
    column->addWidget(Line1);
    connect(RHeader, &QPushButton::clicked, this, [this] { SetIsOpen(!fIsOpen); });
    SetIsOpen(true);
}

QString TAccordionItemFr::Caption() const
{
    return Text1->text();
}

void TAccordionItemFr::SetCaption(const QString &value)
{
    Text1->setText(value);
}

void TAccordionItemFr::AddControl(QWidget *acontrol)
{
    VASSERT(acontrol != nullptr);
    // The earlier content stays a hidden child of the section, so whoever handed it in keeps
    // no dangling pointer.
    if (fControl && fControl != acontrol) {
        RContainer->layout()->removeWidget(fControl);
        fControl->hide();
    }
    fControlHeight = acontrol->height();
    fControl = acontrol;
    RContainer->layout()->addWidget(acontrol);
    SetIsOpen(fIsOpen);
}

void TAccordionItemFr::SetIsOpen(bool Value)
{
    fIsOpen = Value;
    RContainer->setVisible(Value);
    setFixedHeight(Value ? kHeaderHeight + fControlHeight + kSeparatorHeight
                         : kHeaderHeight + kSeparatorHeight);
}
