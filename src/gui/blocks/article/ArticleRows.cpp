/*
 * Lays out the two-line article row, converts quantities to and from the default locale's text,
 * and turns mouse events on a list into taps and swipes. The gesture watcher remembers where a
 * press began and decides only at the release, by the distance moved, which handler gets the row.
 */
#include "gui/blocks/article/ArticleRows.h"

#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"

#include <QLocale>
#include <QMouseEvent>

namespace ArticleRows {

std::unique_ptr<TListItemAppearance> Appearance()
{
    auto a = std::make_unique<TListItemAppearance>();
    a->SetItemHeight(kItemHeight);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.height = 25; // down to where the second line starts
    text.width = 0;
    text.textVerticalAlign = TItemAlign::Leading;
    text.offset = QPointF(8, 4);
    a->Add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.isDetailText = true;
    detail.fontSize = 11;
    detail.height = 22;
    detail.verticalAlign = TItemAlign::Trailing;
    detail.offset = QPointF(8, -4);
    // The second line: the detail at the left, the price at the right, so that the name above
    // has the whole width of a narrow panel.
    constexpr float kRightWidth = 110;
    // The 16 is the 8 by which the detail is set in on the left plus the 8 of the price on the
    // right, so the value is -126.
    detail.width = -(kRightWidth + 16);
    a->Add(detail);
    TListItemObject right;
    right.name = QStringLiteral("TextRight");
    right.width = kRightWidth;
    right.height = detail.height;
    right.align = TItemAlign::Trailing;
    right.verticalAlign = TItemAlign::Trailing;
    right.textAlign = TItemAlign::Trailing;
    right.offset = QPointF(-8, -4);
    a->Add(right);
    TListItemObject left;
    left.name = QStringLiteral("TextLeft");
    left.fontSize = 14;
    left.offset = QPointF(8, 0);
    a->Add(left);
    return a;
}

namespace {
QLocale NumberLocale()
{
    QLocale locale;
    // Without the reject option a German "1.234" would be read as 1234; with it the text is
    // refused.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}
} // namespace

QString QuantityText(double value)
{
    return NumberLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

bool ParseQuantity(const QString &text, double &value)
{
    bool ok = false;
    // A failed parse still writes 0 to value, so callers must look at the result first.
    value = NumberLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

namespace {

// A child of the list, so Qt deletes it together with the list and flist needs no check. It
// filters the viewport because a scroll area receives its mouse events there.
class TRowGestures : public QObject
{
public:
    TRowGestures(TMListView *list, std::function<void(int, int)> tap,
                 std::function<void(int)> swipe)
        : QObject(list)
        , flist(list)
        , ftap(std::move(tap))
        , fswipe(std::move(swipe))
    {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            fpressPos = static_cast<QMouseEvent *>(event)->position().toPoint();
            fpressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease && fpressed) {
            fpressed = false;
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The row is the one under the press, so a stroke that ends over another row still
            // counts for the first. Empty space gives -1 and is left to the list.
            const int row = flist->indexAt(fpressPos).row();
            const QPoint moved = pos - fpressPos;
            if (row < 0)
                return false;
            // In a list 300 wide the stroke must cover more than 100 sideways and drift less than
            // 40 up or down. It is consumed even when no swipe handler is set.
            if (std::abs(moved.x()) > flist->width() / 3 && std::abs(moved.y()) < 40) {
                if (fswipe)
                    fswipe(row);
                return true;
            }
            // The Manhattan length adds both axes: 10 across and 9 down make 19, still a tap,
            // while 10 and 10 are too far. Longer moves that are no swipe go on to the list, such
            // as scrolling.
            if (moved.manhattanLength() < 20 && ftap) {
                ftap(row, pos.x());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMListView *flist; // the parent
    std::function<void(int, int)> ftap;
    std::function<void(int)> fswipe;
    QPoint fpressPos;
    bool fpressed = false;
};

} // namespace

void WatchRowGestures(TMListView *list, std::function<void(int row, int x)> tap,
                      std::function<void(int row)> swipe)
{
    new TRowGestures(list, std::move(tap), std::move(swipe));
}

} // namespace ArticleRows
