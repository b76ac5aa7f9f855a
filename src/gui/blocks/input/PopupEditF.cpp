/*
 * Covers the host window with an entry popup and provides a line edit that opens it on a tap.
 * TapOrClick creates the popup, Init ties it to the source edit and Show fits it to the window.
 * ApplyClick hands the text either to the callback or to the source edit and its TFieldLink. Every
 * result path ends in Close, which hides the popup and schedules its deletion, so a popup serves
 * one entry only; fclosing makes further clicks during that time do nothing.
 */
#include "gui/blocks/input/PopupEditF.h"

#include "framework/Exception.h"
#include "framework/HelperNumber.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/input/FieldLink.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The popup shown last; it turns null by itself when that popup is deleted.
QPointer<TPopupEditF> gcurrent;

// The main form comes first, then the window of the given widget. With neither the result is null
// and the popup becomes a window of its own.
QWidget *HostWidget(QWidget *parent)
{
    if (NewLoginF && NewLoginF->Form())
        return NewLoginF->Form();
    return parent ? parent->window() : nullptr;
}

bool ReadsAsNumber(const QString &text)
{
    bool ok = false;
    QLocale().toDouble(text, &ok);
    return ok;
}
} // namespace

TPopupEditF::TPopupEditF(QWidget *parent)
    : QWidget(HostWidget(parent))
{
    setObjectName(QStringLiteral("TPopupEditF"));
    const Style::TMetrics &m = Style::Metrics();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 40, 20, 40);
    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setAutoFillBackground(true);
    QPalette pal = Rectangle1->palette();
    pal.setColor(QPalette::Window, Style::Palette().base);
    Rectangle1->setPalette(pal);
    outer->addWidget(Rectangle1);
    outer->addStretch(1);

    PanelLayout = new QVBoxLayout(Rectangle1);
    PanelLayout->setContentsMargins(20, 12, 20, 20);
    PanelLayout->setSpacing(m.spacing);
    lblTitle = new QLabel(Rectangle1);
    lblTitle->setFixedHeight(44);
    lblTitle->setFont(Style::CaptionFont());
    lblTitle->setAlignment(Qt::AlignCenter);
    // Takes no room in the panel until SetTitle shows it.
    lblTitle->hide();
    PanelLayout->addWidget(lblTitle);
    Edit1 = new QLineEdit(Rectangle1);
    Edit1->setMinimumHeight(m.touchTarget);
    Edit1->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    PanelLayout->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    BApply = new QPushButton(QStringLiteral("Anwenden"), Rectangle1);
    BApply->setDefault(true);
    BApply->setStyleSheet(Style::PrimaryButtonStyleSheet());
    BCancel = new QPushButton(QStringLiteral("Beenden"), Rectangle1);
    BCancel->setStyleSheet(Style::ButtonStyleSheet());
    buttons->addWidget(BApply, 1);
    buttons->addWidget(BCancel, 1);
    PanelLayout->addLayout(buttons);

    gplKeys = new QWidget(Rectangle1);
    auto *keys = new QGridLayout(gplKeys);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(m.spacing);
    const char *texts[] = {"1", "2", "3", "4", "5", ",", "6", "7", "8", "9", "0", "X"};
    for (int i = 0; i < 12; ++i) {
        const QString key = QString::fromUtf8(texts[i]);
        Keys[size_t(i)] = BlocksStyle::Cell(key, gplKeys);
        // Six keys to a row: "1" to "5" and the comma above, "6" to "0" and "X" below.
        keys->addWidget(Keys[size_t(i)], i / 6, i % 6);
        connect(Keys[size_t(i)], &QPushButton::clicked, this, [this, key] { KeyClick(key); });
    }
    gplKeys->hide();
    PanelLayout->addWidget(gplKeys);

    connect(BApply, &QPushButton::clicked, this, &TPopupEditF::ApplyClick);
    connect(BCancel, &QPushButton::clicked, this, &TPopupEditF::CancelClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TPopupEditF::ApplyClick);
    // The popup is not in a layout of the host, so it must watch the host's resizing to keep
    // covering it.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    // Hidden explicitly, so that showing the host later does not bring the popup up before Show is
    // called.
    hide();
}

// The source's text becomes the prompt while the edit starts empty, so a new value can be typed
// without deleting the old one. Without a source the hints and the prompt stay as they were.
void TPopupEditF::Init(QLineEdit *aSource, bool justInteger)
{
    fSource = aSource;
    fJustInteger = justInteger;
    if (aSource) {
        Edit1->setInputMethodHints(aSource->inputMethodHints());
        Edit1->setPlaceholderText(aSource->text());
    }
    Edit1->clear();
}

void TPopupEditF::SetTitle(const QString &AValue)
{
    lblTitle->setText(AValue);
    lblTitle->show();
}

void TPopupEditF::SetKeysVisible(bool AValue)
{
    gplKeys->setVisible(AValue);
}

void TPopupEditF::Show()
{
    gcurrent = this;
    // Sized before it appears; raise then puts it above the host's other children.
    FitToParent();
    show();
    raise();
    Edit1->setFocus();
}

void TPopupEditF::Close()
{
    if (fclosing)
        return;
    fclosing = true;
    hide();
    // Close runs inside click handlers of the popup's own buttons, so deleting at once would
    // destroy the sender during its signal.
    deleteLater();
}

TPopupEditF *TPopupEditF::Current()
{
    // A closed popup exists until the event loop deletes it, so a non-null pointer alone does not
    // mean one is open.
    return gcurrent && !gcurrent->IsClosing() ? gcurrent.data() : nullptr;
}

void TPopupEditF::KeyClick(const QString &key)
{
    if (key == QLatin1String("X"))
        Edit1->clear();
    else
        Edit1->setText(Edit1->text() + key);
    Edit1->setCursorPosition(Edit1->text().size());
}

void TPopupEditF::ApplyClick()
{
    if (fclosing)
        return;
    const QString text = Edit1->text();
    // Nothing entered: the popup stays open and the source keeps its text.
    if (text.isEmpty())
        return;
    // A callback takes precedence: the source is not written and the integer check does not apply.
    // The copy and the local text do not depend on the popup, which is already closed when the
    // callback runs and may open another.
    if (fOnGetStrVal) {
        const TOnGetStrVal callback = fOnGetStrVal;
        Close();
        callback(text);
        return;
    }
    if (fJustInteger && THelperNumber::IsNotInteger(text)) {
        TServicesFr::Questions().ShowMessage(QStringLiteral("Nur ganze Zahl."),
                                             QStringLiteral("Info"));
        // The popup stays open with the text still in place for correction.
        return;
    }
    // Without a callback there must be a source to take the text.
    VASSERT(fSource != nullptr);
    fSource->setText(text);
    // Setting the edit's text does not reach the table by itself; the link carries it into the
    // record. If that throws, Close is not reached and the popup stays open.
    if (TFieldLink *link = TFieldLink::Of(fSource))
        link->ControlChanged();
    Close();
}

void TPopupEditF::CancelClick()
{
    if (fclosing)
        return;
    // Both are copied before Close. With a callback, the prompt "5" is reported as "5", while an
    // empty prompt or "abc" reports nothing. Without a callback the source stays unchanged.
    const QString prompt = Edit1->placeholderText();
    const TOnGetStrVal callback = fOnGetStrVal;
    Close();
    // With a callback "Beenden" confirms the starting value shown as the prompt.
    if (callback && !prompt.isEmpty() && ReadsAsNumber(prompt))
        callback(prompt);
}

void TPopupEditF::mousePressEvent(QMouseEvent *event)
{
    // The background beside the panel: close without a result.
    if (!Rectangle1->geometry().contains(event->position().toPoint()))
        Close();
    // Accepted on the panel as well, so that no press travels on to the host.
    event->accept();
}

void TPopupEditF::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The fill hides the screen beneath; the panel paints its own background over it.
    painter.fillRect(rect(), Style::Palette().window);
}

bool TPopupEditF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FitToParent();
    // The event is only observed, so the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TPopupEditF::FitToParent()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

TPopupEditFr::TPopupEditFr(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("TPopupEditFr"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    PopupEdit = new QLineEdit(this);
    PopupEdit->setObjectName(QStringLiteral("PopupEdit"));
    // Taps open the popup instead of the keyboard.
    PopupEdit->setFocusPolicy(Qt::NoFocus);
    PopupEdit->setMinimumHeight(Style::Metrics().touchTarget);
    // The filter sees the edit's mouse events before the edit does and turns a tap into
    // TapOrClick.
    PopupEdit->installEventFilter(this);
    row->addWidget(PopupEdit);
    setMinimumHeight(Style::Metrics().touchTarget);
}

QString TPopupEditFr::TextValue() const
{
    return PopupEdit->text();
}

void TPopupEditFr::SetTextValue(const QString &value)
{
    PopupEdit->setText(value);
}

void TPopupEditFr::SetTextIsNumber(bool value)
{
    fTextIsNumber = value;
    PopupEdit->setAlignment(value ? Qt::AlignRight | Qt::AlignVCenter
                                  : Qt::AlignLeft | Qt::AlignVCenter);
    PopupEdit->setInputMethodHints(value ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
}

bool TPopupEditFr::HitTest() const
{
    // The attribute means the opposite of HitTest, hence the negation here and in the setter.
    // While it is set, clicks pass the edit by and the popup does not open.
    return !PopupEdit->testAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPopupEditFr::SetHitTest(bool value)
{
    PopupEdit->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

void TPopupEditFr::SetEditLeftMargin(int margin)
{
    // Only the left margin changes; the other three are written back as read.
    QMargins m = layout()->contentsMargins();
    m.setLeft(margin);
    layout()->setContentsMargins(m);
}

int TPopupEditFr::EditLeftMargin() const
{
    return layout()->contentsMargins().left();
}

TPopupEditF *TPopupEditFr::TapOrClick()
{
    // This widget only helps to find the host, which becomes the popup's parent. The returned
    // popup deletes itself after Close, so callers must not delete it or keep a plain pointer to
    // it.
    auto *popup = new TPopupEditF(this);
    popup->Init(PopupEdit, fJustInteger);
    popup->Show();
    return popup;
}

bool TPopupEditFr::eventFilter(QObject *watched, QEvent *event)
{
    // The release must lie within the edit: pressing, dragging off and letting go opens nothing.
    // Returning true keeps the release from the edit itself.
    if (watched == PopupEdit && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && PopupEdit->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        TapOrClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
