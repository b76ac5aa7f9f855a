/*
 * Shows messages and questions in a box laid over the main form. Each Show method fills in the
 * text, picks one of three button pages, stores its callbacks and returns at once without waiting
 * for the answer. A click hides the dialog and hands the stored action to ThreadDM's queue, so the
 * action runs later and may itself show the next question. There is one box and one set of
 * callbacks: showing again while a question is open replaces it.
 */
#include "gui/framework/DialogF.h"

#include "framework/Exception.h"
#include "gui/framework/Components.h"
#include "gui/framework/Style.h"
#include "services/ThreadDM.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Used both to create the buttons and by ResetButtonText, which recognises changed labels by
// comparing with kJa.
const QString kJa = QStringLiteral("Ja");
const QString kNein = QStringLiteral("Nein");

QPushButton *MakeButton(const QString &text, bool primary, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(Style::ButtonFont());
    button->setStyleSheet(primary ? Style::PrimaryButtonStyleSheet() : Style::ButtonStyleSheet());
    button->setMinimumHeight(Style::Metrics().touchTarget);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without a focus policy a click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A page of the button bar with its buttons in equal columns.
QWidget *MakePage(std::initializer_list<QPushButton *> buttons, QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(Style::Metrics().spacing);
    int column = 0;
    for (QPushButton *button : buttons) {
        // The buttons arrive without a parent; from here on the page owns them.
        button->setParent(page);
        grid->addWidget(button, 0, column);
        grid->setColumnStretch(column, 1);
        ++column;
    }
    return page;
}

} // namespace

// Builds the box once with all three pages; showing it later only switches the page and exchanges
// texts. mainform must not be null, since it becomes the parent and its size is followed through
// the event filter.
TDialogF::TDialogF(QWidget *mainform)
    : QWidget(mainform)
{
    VASSERT(mainform != nullptr);
    const Style::TPalette &p = Style::Palette();
    const Style::TMetrics &m = Style::Metrics();

    Rectangle2 = new TMRoundRect(this);
    Rectangle2->SetFill(p.boxFrame);

    RecHeader = new TMRoundRect(Rectangle2);
    RecHeader->SetCorners(TMRoundRect::TopLeft | TMRoundRect::TopRight);
    RecHeader->SetFill(p.header);
    RecHeader->setFixedHeight(m.dialogHeaderHeight);
    LCaption = new QLabel(RecHeader);
    LCaption->setAlignment(Qt::AlignCenter);
    LCaption->setFont(Style::CaptionFont());
    LCaption->setStyleSheet(QStringLiteral("color: %1;").arg(p.captionText.name(QColor::HexArgb)));
    auto *headerLayout = new QVBoxLayout(RecHeader);
    headerLayout->setContentsMargins(m.padding, 0, m.padding, 0);
    headerLayout->addWidget(LCaption);

    RecContent = new TMRoundRect(Rectangle2);
    RecContent->SetCorners(TMRoundRect::NoCorners);
    RecContent->SetFill(p.content);

    Memo1 = new QLabel;
    Memo1->setAlignment(Qt::AlignCenter);
    Memo1->setWordWrap(true);
    Memo1->setFont(Style::TextFont());
    // Text containing "<" or tags appears literally instead of being rendered as rich text.
    Memo1->setTextFormat(Qt::PlainText);
    Memo1->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                 .arg(p.text.name(QColor::HexArgb)));
    MemoScroll = new QScrollArea(RecContent);
    MemoScroll->setWidget(Memo1);
    // The label follows the width of the viewport, so text wraps and only vertical scrolling is
    // ever needed.
    MemoScroll->setWidgetResizable(true);
    MemoScroll->setFrameShape(QFrame::NoFrame);
    MemoScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Left unfilled so that RecContent's fill shows behind the text.
    MemoScroll->viewport()->setAutoFillBackground(false);
    // Lets the text be dragged with a finger or the left mouse button, not only by the scroll bar.
    QScroller::grabGesture(MemoScroll->viewport(), QScroller::LeftMouseButtonGesture);

    TabControl1 = new QStackedWidget(RecContent);
    TabControl1->setFixedHeight(m.touchTarget);
    btnSMOK = MakeButton(QStringLiteral("OK"), true, nullptr);
    tabMessage = MakePage({btnSMOK}, new QWidget(TabControl1));
    btnConfirm = MakeButton(kJa, true, nullptr);
    btnNoConfirm = MakeButton(kNein, false, nullptr);
    tabConfirm = MakePage({btnConfirm, btnNoConfirm}, new QWidget(TabControl1));
    btnJa = MakeButton(kJa, true, nullptr);
    btnNein = MakeButton(kNein, false, nullptr);
    btnAbbrechen = MakeButton(QStringLiteral("Abbrechen"), false, nullptr);
    tabChoose = MakePage({btnJa, btnNein, btnAbbrechen}, new QWidget(TabControl1));
    TabControl1->addWidget(tabMessage);
    TabControl1->addWidget(tabConfirm);
    TabControl1->addWidget(tabChoose);

    auto *contentLayout = new QVBoxLayout(RecContent);
    // The footer below gives the buttons their space at the bottom.
    contentLayout->setContentsMargins(m.padding, m.padding, m.padding, 0);
    contentLayout->setSpacing(m.padding);
    // The stretch gives the text all the height that the fixed button row leaves.
    contentLayout->addWidget(MemoScroll, 1);
    contentLayout->addWidget(TabControl1);

    MRoFooter = new TMRoundRect(Rectangle2);
    MRoFooter->SetCorners(TMRoundRect::BottomLeft | TMRoundRect::BottomRight);
    MRoFooter->SetFill(p.content);
    MRoFooter->setFixedHeight(m.dialogFooterHeight);

    auto *boxLayout = new QVBoxLayout(Rectangle2);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    boxLayout->addWidget(RecHeader);
    // The gap uncovers a strip of Rectangle2's own fill, which appears as a line between header
    // and content.
    boxLayout->addSpacing(m.separator);
    boxLayout->addWidget(RecContent, 1);
    boxLayout->addWidget(MRoFooter);

    // Connected once for all questions: the handlers read the callback members at the moment of
    // the click, so whatever the last Show method stored is what runs.
    connect(btnSMOK, &QPushButton::clicked, this, [this] { btnSMOKClick(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(true); });
    connect(btnNoConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(false); });
    connect(btnJa, &QPushButton::clicked, this, [this] { Answer(fJaCallback); });
    connect(btnNein, &QPushButton::clicked, this, [this] { Answer(fNeinCallback); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { Answer(fAbbrechenCallback); });

    for (auto [widget, name] :
         std::initializer_list<std::pair<QWidget *, const char *>>{{Rectangle2, "Rectangle2"},
                                                                   {RecHeader, "RecHeader"},
                                                                   {LCaption, "LCaption"},
                                                                   {RecContent, "RecContent"},
                                                                   {Memo1, "Memo1"},
                                                                   {TabControl1, "TabControl1"},
                                                                   {tabMessage, "tabMessage"},
                                                                   {btnSMOK, "btnSMOK"},
                                                                   {tabConfirm, "tabConfirm"},
                                                                   {btnConfirm, "btnConfirm"},
                                                                   {btnNoConfirm, "btnNoConfirm"},
                                                                   {tabChoose, "tabChoose"},
                                                                   {btnJa, "btnJa"},
                                                                   {btnNein, "btnNein"},
                                                                   {btnAbbrechen, "btnAbbrechen"},
                                                                   {MRoFooter, "MRoFooter"}})
        widget->setObjectName(QLatin1String(name));

    // A child gets no event when its parent is resized, so the dialog watches the form itself.
    mainform->installEventFilter(this);
    setGeometry(mainform->rect());
    hide();
}

void TDialogF::ShowMessage(const QString &text, const QString &buttontext, const QString &caption)
{
    // Drops the callback of an earlier message, which would otherwise run when this one is closed.
    fMessageCallback = nullptr;
    btnSMOK->setText(buttontext);
    TabControl1->setCurrentWidget(tabMessage);
    SetCaption(caption);
    SetText(text);
    ShowDialog();
}

void TDialogF::ShowMessage(const QString &text, const QString &caption)
{
    ShowMessage(text, QStringLiteral("OK"), caption);
}

void TDialogF::ShowMessage(const QString &text, TActionCallback callback)
{
    ShowMessage(text, QStringLiteral("OK"), QStringLiteral("Info"));
    // Has to come after ShowMessage, which clears the member. The box is visible by then, but no
    // click can be delivered before control returns to the event loop.
    fMessageCallback = std::move(callback);
}

void TDialogF::ShowErrorMessage(const QString &text)
{
    ShowMessage(text, QStringLiteral("OK"), QStringLiteral("Fehler"));
}

// Clears every kind of confirmation callback, so that the calling overload stores only its own and
// nothing from the previous question runs. The labels of the two buttons are not touched here;
// btnConfirmClick resets them after the answer.
void TDialogF::PrepareConfirmation(const QString &text)
{
    SetText(text);
    TabControl1->setCurrentWidget(tabConfirm);
    SetCaption(QStringLiteral("Bestätigung"));
    fcallback = nullptr;
    fcallbackPar = nullptr;
    fSuccessCallback = nullptr;
    fCancelCallback = nullptr;
}

void TDialogF::ShowConfirmation(const QString &text, TOnActionCallback callback)
{
    PrepareConfirmation(text);
    // This kind of callback runs for both answers and receives dOK or dCancel.
    fcallback = std::move(callback);
    ShowDialog();
}

void TDialogF::ShowConfirmation(const QString &text, TActionCallback successcallback,
                                TActionCallback cancelcallback)
{
    PrepareConfirmation(text);
    // Only one of the two runs, depending on the button; an empty one means that the answer just
    // closes the dialog.
    fSuccessCallback = std::move(successcallback);
    fCancelCallback = std::move(cancelcallback);
    ShowDialog();
}

void TDialogF::ShowConfirmation(const QString &text, TActionCallback successcallback)
{
    PrepareConfirmation(text);
    // No cancel action is stored, so "Nein" only closes the dialog.
    fSuccessCallback = std::move(successcallback);
    ShowDialog();
}

void TDialogF::ShowConfirmation(const QString &text, TOnActionCallbackRef callback)
{
    PrepareConfirmation(text);
    // Also runs for both answers, but receives true for the confirming button and false for the
    // other.
    fcallbackPar = std::move(callback);
    ShowDialog();
}

void TDialogF::ShowChoice(const QString &text, TActionCallback jacallback,
                          TActionCallback neincallback, TActionCallback abbrechencallback)
{
    SetText(text);
    TabControl1->setCurrentWidget(tabChoose);
    SetCaption(QStringLiteral("Auswahl"));
    fcallback = nullptr;
    // Each of the three buttons has its own action and, unlike in a confirmation, no result value
    // is passed. An empty action just closes the dialog.
    fJaCallback = std::move(jacallback);
    fNeinCallback = std::move(neincallback);
    fAbbrechenCallback = std::move(abbrechencallback);
    ShowDialog();
}

void TDialogF::SetCaption(const QString &text)
{
    LCaption->setText(text);
}

void TDialogF::SetText(const QString &text)
{
    Memo1->setText(text);
    // A visible box must adapt at once, as the new text may need another height; for a hidden one
    // ShowDialog does the layout.
    if (isVisible())
        LayoutBox();
}

QString TDialogF::Caption() const
{
    return LCaption->text();
}

QString TDialogF::Text() const
{
    return Memo1->text();
}

void TDialogF::ShowDialog()
{
    // Numbers the questions, so that a deferred answer can tell whether another one has been shown
    // since.
    ++fshows;
    if (QWidget *form = parentWidget())
        setGeometry(form->rect());
    // Needs the geometry set just above, because the box is sized and centred from the dialog's
    // own width and height.
    LayoutBox();
    // A long text read before may have left the scroll bar at its end.
    MemoScroll->verticalScrollBar()->setValue(0);
    show();
    // Puts the dialog above widgets that were added to the form after it.
    raise();
}

void TDialogF::HideDialog()
{
    hide();
}

void TDialogF::ResetButtonText()
{
    // The label of btnConfirm alone decides; when it differs from kJa, both labels go back to the
    // standard pair.
    if (btnConfirm->text() != kJa) {
        btnConfirm->setText(kJa);
        btnNoConfirm->setText(kNein);
    }
}

// Hides first and runs the action later through the queue. In the other order an action that shows
// a new question would have it hidden again. The action is taken by value, so storing new
// callbacks in the members before its turn does not change what runs.
void TDialogF::Answer(TActionCallback action)
{
    HideDialog();
    VASSERT(ThreadDM != nullptr);
    ThreadDM->XCall(this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void TDialogF::btnSMOKClick()
{
    Answer(fMessageCallback);
}

void TDialogF::btnConfirmClick(bool yes)
{
    // The answer belongs to the question on screen now: its callbacks are taken at the click,
    // so a question shown before the deferred run cannot receive this answer.
    TOnActionCallback callback = fcallback;
    // The plain kind has one action for each answer, so the choice is made here and only the
    // chosen one travels with the deferred call.
    TActionCallback plain = yes ? fSuccessCallback : fCancelCallback;
    TOnActionCallbackRef callbackPar = fcallbackPar;
    // If this was show 5 and a callback below opens another question, fshows is 6 when the
    // callbacks return, and the labels are left alone.
    const quint64 answeredShow = fshows;
    Answer([this, yes, callback, plain, callbackPar, answeredShow] {
        // At most one of the three kinds is set, since PrepareConfirmation emptied them all and
        // each overload fills in its own; the empty ones are skipped.
        if (callback)
            callback(yes ? TDialogResult::dOK : TDialogResult::dCancel);
        if (plain)
            plain();
        if (callbackPar)
            callbackPar(yes);
        // A newer question may carry labels of its own.
        if (fshows == answeredShow)
            ResetButtonText();
    });
}

// Keeps the dialog as large as the form. The new geometry leads to resizeEvent and from there to
// LayoutBox. The event is only observed and still reaches the form.
bool TDialogF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TDialogF::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Covers the entire form around the box. As the dialog lies over the form's controls, clicks
    // beside the box do not reach them.
    painter.fillRect(rect(), Style::Palette().overlay);
}

void TDialogF::resizeEvent(QResizeEvent *)
{
    LayoutBox();
}

// Computes the size of the box from the form, the style and the wrapped text, then centres it. It
// runs on showing, on resizing and on a text change while visible; the layouts inside the box do
// the rest.
void TDialogF::LayoutBox()
{
    const Style::TMetrics &m = Style::Metrics();
    const int available = width() - 2 * m.dialogScreenMargin;
    // With a style width of 400, a margin of 20 and a form 360 wide, 320 are available and the box
    // takes 320. The lower bound of 0 avoids a negative width in a tiny form.
    const int boxWidth = qMax(0, qMin(m.dialogWidth, available));
    const int textWidth = boxWidth - 2 * m.padding;
    // Must match the layouts built in the constructor: header, separator, one padding above the
    // text, one between text and buttons, the button row and the footer. A change there without
    // one here would squeeze or stretch the text area.
    const int fixedHeight = m.dialogHeaderHeight + m.separator + 2 * m.padding + m.touchTarget
                            + m.dialogFooterHeight;
    // The minimum text height wins over the screen margins, so in a very low form the box may
    // reach into them or beyond the form.
    const int maxHeight
            = qMax(fixedHeight + m.dialogTextMinHeight, height() - 2 * m.dialogScreenMargin);
    const int textHeight = qMax(m.dialogTextMinHeight, Memo1->heightForWidth(textWidth));
    // Say fixedHeight is 200, the form 600 high, the margin 20 and the text 500. The box wants 700
    // but is limited to 560, which leaves 360 for the text, and the rest is reached by scrolling.
    // A text of 100 gives a box of 300 without scrolling.
    const int boxHeight = qMin(fixedHeight + textHeight, maxHeight);
    Rectangle2->setGeometry((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth,
                            boxHeight);
}
