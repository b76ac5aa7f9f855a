/*
 * Shows push messages as a scrolling list whose rows are painted by hand. Init passes the host's
 * message table to Fill, which turns the JSON text of each readable record into one list item and
 * stores its two texts under kText1Role and kText2Role. TMessageDelegate reads the same roles back
 * when it paints, so both sides must agree on them. The items hold extracted texts rather than a
 * link to the table, so a later change there shows only after another Fill.
 */
#include "app/frames/NotificationsFr.h"

#include "framework/Exception.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPainter>
#include <QScroller>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The dots are part of the member name: value() looks it up as one flat key and does not descend
// into nested objects.
const QString kTitleMember = QStringLiteral("gcm.notification.title");
const QString kBodyMember = QStringLiteral("gcm.notification.body");

// Draws the title in bold over the body, each on one line, with a separator below.
class TMessageDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Room for two lines plus half a spacing between them, but never lower than a finger needs.
    // With padding 8, line height 20 and spacing 8 this gives 16 + 40 + 4 = 60; a touch target of
    // 72 would win over that.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const auto &m = Style::Metrics();
        const int height = 2 * m.padding + 2 * LineHeight() + m.spacing / 2;
        return QSize(option.rect.width(), std::max(m.touchTarget, height));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const auto &pal = ComponentsStyle::Palette();
        const auto &m = Style::Metrics();
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        // The base class's paint is not called, so the background and the selection colour have to
        // be filled here, before the texts.
        painter->fillRect(option.rect, selected ? pal.selection : pal.base);
        // Both texts share this rectangle, the title held to its top and the body to its bottom,
        // so any extra height from the touch target widens the gap between them.
        const QRect text = option.rect.adjusted(m.padding, m.padding, -m.padding, -m.padding);
        QFont font = option.font;
        font.setPixelSize(m.textPixelSize);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(selected ? pal.selectionText : pal.text);
        const QFontMetrics fm(font);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop,
                          fm.elidedText(index.data(TNotificationsFr::kText1Role).toString(),
                                        Qt::ElideRight, text.width()));
        font.setBold(false);
        painter->setFont(font);
        painter->setPen(selected ? pal.selectionText : pal.hint);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                          fm.elidedText(index.data(TNotificationsFr::kText2Role).toString(),
                                        Qt::ElideRight, text.width()));
        painter->setPen(pal.gridLine);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

private:
    static int LineHeight()
    {
        QFont font;
        font.setPixelSize(Style::Metrics().textPixelSize);
        return QFontMetrics(font).height();
    }
};

// Prefers the program's own exception text, which needs no conversion; what() of any other
// exception is read as UTF-8.
QString MessageOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

TNotificationsFr::TNotificationsFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lvMessages = new QListWidget(this);
    lvMessages->setObjectName(QStringLiteral("lvMessages"));
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted.
    lvMessages->setItemDelegate(new TMessageDelegate(lvMessages));
    lvMessages->setFrameShape(QFrame::NoFrame);
    // Scrolling by whole items would make the drag gesture below jump from row to row.
    lvMessages->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(lvMessages->viewport(), QScroller::LeftMouseButtonGesture);
    layout->addWidget(lvMessages);
}

void TNotificationsFr::Init()
{
    Fill(Host().PushMessages());
}

void TNotificationsFr::Fill(MemTable &pushMessages)
{
    lvMessages->clear();
    // Newest first: the table holds the messages in the order they arrived.
    for (int recNo = pushMessages.RecordCount(); recNo >= 1; --recNo) {
        try {
            // Record numbers start at 1, so three messages are read as 3, 2, 1, and an empty table
            // skips the loop and leaves the list cleared.
            pushMessages.SetRecNo(recNo);
            // A text that is not a JSON object, or lacks a member, gives empty texts.
            const QJsonObject message
                    = QJsonDocument::fromJson(
                              pushMessages.FieldByName(QStringLiteral("json")).AsString().toUtf8())
                              .object();
            // The constructor appends the item to the list, which then owns it. It comes after the
            // parsing so that a record whose field cannot be read leaves no blank row.
            auto *item = new QListWidgetItem(lvMessages);
            item->setData(kText1Role, message.value(kTitleMember).toString());
            item->setData(kText2Role, message.value(kBodyMember).toString());
        } catch (const std::exception &e) {
            // One unreadable message must not hide the others.
            Questions().ShowMessage(
                    QStringLiteral(" \\n push message format error \\n") + MessageOf(e), QString());
        }
    }
}
