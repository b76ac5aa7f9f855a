/*
 * Builds one list row and keeps its check mark and its quantity text in step. The mouse, focus and
 * key events of the child widgets arrive in one event filter, which turns them into CheckClicked,
 * EditEntered and EditLeft. These steps change the text, its prompt and fChecked, and tell the
 * owner through OnCheckChanged. While the user edits, the prompt holds the earlier or suggested
 * quantity, so the text and the prompt have to be read together. The setters for other code change
 * only what is shown and call nobody back.
 */
#include "gui/blocks/lists/CustomListItemFr.h"

#include "gui/framework/MainFormServices.h"
#include "gui/framework/Style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

bool IsTablet()
{
    // Without a login object the row takes the phone layout, so it can also be built before there
    // is one.
    return NewLoginF && NewLoginF->IsTablet();
}

// The number a text shows in the program's format (German), or nothing.
std::optional<double> NumberOf(const QString &text)
{
    // With the German format "2,5" gives 2.5; an empty text or "abc" leaves ok false and gives
    // nothing, which callers can tell apart from a real 0.
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

bool IsPositive(const QString &text)
{
    const auto v = NumberOf(text);
    return v && *v > 0;
}

QLabel *MakeLabel(QWidget *owner, const QString &name)
{
    auto *l = new QLabel(owner);
    l->setObjectName(name);
    return l;
}

} // namespace

TCustomListItemFr::TCustomListItemFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setFixedHeight(kRowHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    frctCheck = new QWidget(this);
    frctCheck->setObjectName(QStringLiteral("rctCheck"));
    frctCheck->setFixedWidth(40);
    frctCheck->installEventFilter(this);
    auto *checkLayout = new QHBoxLayout(frctCheck);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    fimgUnchecked = MakeLabel(frctCheck, QStringLiteral("imgUnchecked"));
    fimgChecked = MakeLabel(frctCheck, QStringLiteral("imgChecked"));
    // The mouse goes past both labels to frctCheck, the widget the event filter watches. The two
    // share one layout and only one is shown at a time, so the mark keeps its place when it
    // changes.
    for (QLabel *l : {fimgUnchecked, fimgChecked}) {
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = l->font();
        f.setPointSize(20);
        l->setFont(f);
        checkLayout->addWidget(l);
    }
    fimgUnchecked->setText(QStringLiteral("☐"));
    fimgChecked->setText(QStringLiteral("☑"));
    fimgChecked->hide();
    row->addWidget(frctCheck);

    feditValue = new QLineEdit(QStringLiteral("0"), this);
    feditValue->setObjectName(QStringLiteral("editValue"));
    feditValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The hint only picks an on-screen keyboard and does not check what is typed, so the text may
    // still be no number.
    feditValue->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    feditValue->setFixedWidth(40);
    feditValue->setMinimumHeight(Style::Metrics().touchTarget);
    feditValue->installEventFilter(this);
    row->addWidget(feditValue);

    fimgImage = MakeLabel(this, QStringLiteral("imgImage"));
    fimgImage->setFixedSize(60, 60);
    // The picture is stretched to the full 60 x 60, whatever its own proportions are.
    fimgImage->setScaledContents(true);
    row->addSpacing(2);
    row->addWidget(fimgImage);
    row->addSpacing(2);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Rectangle1"));
    auto *clientRow = new QHBoxLayout(client);
    clientRow->setContentsMargins(4, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    flblName = MakeLabel(client, QStringLiteral("lblName"));
    flblName->setFixedHeight(24);
    flblName->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    flblDetail = MakeLabel(client, QStringLiteral("lblDetail"));
    flblDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int size = IsTablet() ? 14 : 12;
    for (QLabel *l : {flblName, flblDetail}) {
        QFont f = l->font();
        f.setPointSize(size);
        l->setFont(f);
        l->setWordWrap(false);
    }
    texts->addWidget(flblName);
    texts->addWidget(flblDetail, 1);
    clientRow->addLayout(texts, 1);
    fimgIcon = MakeLabel(client, QStringLiteral("imgIcon"));
    fimgIcon->setFixedWidth(50);
    fimgIcon->installEventFilter(this);
    flblInfo2 = MakeLabel(client, QStringLiteral("lblInfo2"));
    flblInfo2->setFixedWidth(30);
    flblInfo2->setAlignment(Qt::AlignCenter);
    flblInfo1 = MakeLabel(client, QStringLiteral("lblInfo1"));
    flblInfo1->setFixedWidth(60);
    // The top margin equals the fixed height of flblName, so this text is centred in the 36 pixels
    // beside the detail line.
    flblInfo1->setContentsMargins(0, 24, 0, 0);
    flblInfo1->setAlignment(Qt::AlignCenter);
    clientRow->addWidget(fimgIcon);
    clientRow->addWidget(flblInfo2);
    clientRow->addWidget(flblInfo1);
    row->addWidget(client, 1);

    fimgAccessory = MakeLabel(this, QStringLiteral("imgAccessory"));
    fimgAccessory->setFixedWidth(40);
    fimgAccessory->setAlignment(Qt::AlignCenter);
    fimgAccessory->setText(QStringLiteral("›"));
    fimgAccessory->installEventFilter(this);
    row->addWidget(fimgAccessory);

    fimgImage->setVisible(IsTablet());
}

TCustomListItemFr::~TCustomListItemFr() = default;

bool TCustomListItemFr::Checked() const
{
    return fChecked;
}

// Changes the mark only: the quantity stays as it is and OnCheckChanged is not called. Code that
// checks a row showing 0 has to set the value as well.
void TCustomListItemFr::SetCheckedSilently(bool achecked)
{
    fChecked = achecked;
    fimgChecked->setVisible(achecked);
    fimgUnchecked->setVisible(!achecked);
}

bool TCustomListItemFr::CheckVisible() const
{
    // isHidden asks about this widget's own state; isVisible would also be false while the row
    // itself is not yet on screen.
    return !frctCheck->isHidden();
}

void TCustomListItemFr::SetCheckVisible(bool value)
{
    frctCheck->setVisible(value);
}

bool TCustomListItemFr::EditVisible() const
{
    return feditValue->width() > 0 && !feditValue->isHidden();
}

void TCustomListItemFr::SetEditVisible(bool value)
{
    feditValue->setFixedWidth(value ? 40 : 0);
    feditValue->setVisible(value);
}

double TCustomListItemFr::Value() const
{
    const QString text = feditValue->text();
    // Right after the user enters an edit showing 3, the text is empty and the prompt is "3", so
    // the value is still 3. A text that is no number gives 0 without a look at the prompt.
    return NumberOf(text.isEmpty() ? feditValue->placeholderText() : text).value_or(0.0);
}

void TCustomListItemFr::SetValue(double value)
{
    // The format drops trailing zeros, so 2.0 shows as "2" and zero as exactly "0", the text that
    // the check and edit steps compare with. The check mark is not touched.
    feditValue->setText(QLocale().toString(value, 'g', 15));
}

QString TCustomListItemFr::NameText() const
{
    return flblName->text();
}
void TCustomListItemFr::SetNameText(const QString &text)
{
    flblName->setText(text);
}
QString TCustomListItemFr::DetailText() const
{
    return flblDetail->text();
}
void TCustomListItemFr::SetDetailText(const QString &text)
{
    flblDetail->setText(text);
}
QString TCustomListItemFr::Info1Text() const
{
    return flblInfo1->text();
}
void TCustomListItemFr::SetInfo1Text(const QString &text)
{
    flblInfo1->setText(text);
}
QString TCustomListItemFr::Info2Text() const
{
    return flblInfo2->text();
}
void TCustomListItemFr::SetInfo2Text(const QString &text)
{
    flblInfo2->setText(text);
}

void TCustomListItemFr::SetFrameData(const QString &AIndex, const QVariant &AValue)
{
    // The table is made at the first store, so rows without extra data carry only a null pointer.
    // Storing under a known key replaces its value.
    if (!fFrameData)
        fFrameData = std::make_unique<QHash<QString, QVariant>>();
    fFrameData->insert(AIndex, AValue);
}

QVariant TCustomListItemFr::GetFrameData(const QString &AIndex) const
{
    return fFrameData ? fFrameData->value(AIndex) : QVariant();
}

void TCustomListItemFr::FireCheckChanged()
{
    if (OnCheckChanged)
        OnCheckChanged(this);
}

// From "0", a first click sets the mark and makes the text "1"; a second click clears the mark and
// brings back "0".
void TCustomListItemFr::CheckClicked()
{
    SetCheckedSilently(!fChecked);
    const QString text = feditValue->text();
    if (fChecked) {
        // A quantity that is already there, such as 5, is kept when the row gets checked.
        if (text == QLatin1String("0"))
            feditValue->setText(QStringLiteral("1"));
    } else if ((text.isEmpty() && IsPositive(feditValue->placeholderText())) || IsPositive(text)) {
        // A text that is no number (or a prompt that is none) stays; the check still toggles.
        feditValue->setText(QStringLiteral("0"));
        // The prompt goes too, so that the old quantity cannot come back through it.
        feditValue->setPlaceholderText(QString());
    }
    // Losing the focus runs EditLeft at once, before the callback below, so the text must have its
    // new value by now.
    if (feditValue->hasFocus())
        feditValue->clearFocus();
    FireCheckChanged();
}

void TCustomListItemFr::EditEntered()
{
    const QString text = feditValue->text();
    if (text != QLatin1String("0")) {
        // The old value shows as a hint while the user types.
        feditValue->setPlaceholderText(text);
        feditValue->clear();
        // The prompt is a real earlier quantity here, so EditLeft puts it back if nothing is
        // typed.
        feditValue->setProperty("suggested", false);
        return;
    }
    feditValue->clear();
    feditValue->setPlaceholderText(QStringLiteral("1"));
    // The 1 is only a suggestion: leaving without typing goes back to 0 and unchecks.
    feditValue->setProperty("suggested", true);
    if (!fChecked) {
        // The text is empty and the prompt "1" by now, so a handler that asks for Value gets 1.
        SetCheckedSilently(true);
        FireCheckChanged();
    }
}

// Entering at "0" and leaving without typing gives "0" and unchecks the row; entering at "3" and
// leaving gives "3" back. A typed text other than "0" stays as it is, and so does the mark.
void TCustomListItemFr::EditLeft()
{
    const QString text = feditValue->text();
    const QString prompt = feditValue->placeholderText();
    // Read before it is reset, because it decides below whether the prompt was only a suggestion.
    const bool suggested = feditValue->property("suggested").toBool();
    feditValue->setProperty("suggested", false);
    if ((text.isEmpty() && (prompt.isEmpty() || suggested)) || text == QLatin1String("0")) {
        feditValue->setText(QStringLiteral("0"));
        feditValue->setPlaceholderText(QString());
        SetCheckedSilently(false);
        FireCheckChanged();
    } else if (text.isEmpty()) {
        // The row has its old quantity again, so there is no change to report.
        feditValue->setText(prompt);
    }
}

bool TCustomListItemFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == frctCheck && event->type() == QEvent::MouseButtonRelease) {
        CheckClicked();
        return true;
    }
    if ((watched == fimgIcon || watched == fimgAccessory)
        && event->type() == QEvent::MouseButtonRelease) {
        // The release is used up even without a handler. The icon and the arrow both report the
        // row's ID.
        if (OnAccessoryClicked)
            OnAccessoryClicked(ID);
        return true;
    }
    if (watched == feditValue) {
        // Focus events are not used up: the edit needs them itself, so they go on to the base
        // class.
        if (event->type() == QEvent::FocusIn)
            EditEntered();
        else if (event->type() == QEvent::FocusOut)
            EditLeft();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter ends the editing by way of the focus: losing it runs EditLeft.
                feditValue->clearFocus();
                return true;
            }
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}

void TCustomListItemFr::paintEvent(QPaintEvent *event)
{
    TVelkoraFr::paintEvent(event);
    const bool tablet = IsTablet();
    // Equal means the state is wrong: hidden on a tablet or shown on a phone. Only then is it
    // changed, since changing visibility leads to a new layout.
    if (fimgImage->isHidden() == tablet)
        fimgImage->setVisible(tablet);
    if (tablet && OnLoadAsyncImage && !fImageRequested) {
        // Set before the call, so that a repaint caused by the handler does not ask again. Without
        // a handler the flag stays false, and a later paint can still ask.
        fImageRequested = true;
        OnLoadAsyncImage(fimgImage, ImageID);
    }
}
