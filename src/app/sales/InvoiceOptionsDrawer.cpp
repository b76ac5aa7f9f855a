/*
 * Slides a stack of option lists open and shut and reports the tapped entry through OnChosen. The
 * flag fopen drives it: Toggle and Close set it first and then start the one shared animation,
 * whose end handler reads the flag again to decide whether to hide the widget. Both also set which
 * of the two bars shows. The lists are built on opening, and again when the read-only state
 * differs from that of the last filling. An entry is known by its original caption in
 * Qt::UserRole, so its visible text may change.
 */
#include "app/sales/InvoiceOptionsDrawer.h"

#include "app/sales/InvoiceOptionLists.h"
#include "gui/framework/SourcesDM.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace InvoiceOptions;

TInvoiceOptionsDrawer::TInvoiceOptionsDrawer(QWidget *parent, QWidget *pageBar, QWidget *actionBar,
                                             QPushButton *switchButton)
    : QWidget(parent)
    , factionBar(actionBar)
    , fswitch(switchButton)
{
    setObjectName(QStringLiteral("rctOptionsDetail"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tcOptions = new QStackedWidget(this);
    tcOptions->setObjectName(QStringLiteral("tcOptions"));
    layout->addWidget(tcOptions);
    // The place in this array becomes the stack index, and ShowPage, List and Fill use the page
    // constants as that index. A list added or moved here needs the matching change in the
    // constants, or entries land on the wrong page.
    const char *names[]
            = {"lvOptionBeleg", "lvOptionAdd", "lvOptionEdit", "lvOptionInfo", "lvOptionSaved"};
    for (const char *name : names) {
        auto *list = new QListWidget(tcOptions);
        list->setObjectName(QLatin1String(name));
        list->setIconSize(QSize(32, 32));
        QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            if (OnChosen)
                OnChosen(item->data(Qt::UserRole).toString());
        });
        tcOptions->addWidget(list);
    }

    // The bar belongs to the caller and must come without a layout, since Qt refuses a second one
    // on the same widget.
    rctOptions = pageBar;
    auto *bar = new QHBoxLayout(rctOptions);
    bar->setContentsMargins(4, 4, 4, 4);
    const struct
    {
        QPushButton **button;
        const char *caption;
        const char *name;
        int tag;
    } buttons[] = {{&btnOptionBeleg, "Beleg", "btnOptionBeleg", pgBeleg},
                   {&btnOptionInfo, "Info", "btnOptionInfo", pgInfo},
                   {&btnOptionEdit, "Bearbeiten", "btnOptionEdit", pgEdit},
                   {&btnOptionAdd, "Einfügen", "btnOptionAdd", pgAdd}};
    for (const auto &b : buttons) {
        *b.button = new QPushButton(QString::fromUtf8(b.caption), rctOptions);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setMinimumHeight(48);
        // The button of the page shown stays pressed, as a segmented control shows its choice.
        (*b.button)->setCheckable(true);
        (*b.button)->setAutoExclusive(true);
        // Copied into a local so that the lambda holds the number itself; b refers to an array
        // that is gone once the constructor returns.
        const int tag = b.tag;
        (*b.button)->setProperty("page", tag);
        connect(*b.button, &QPushButton::clicked, this, [this, tag] { ShowPage(tag); });
        bar->addWidget(*b.button);
    }
    rctOptions->hide();

    FloatAnimation1 = new QPropertyAnimation(this, "drawerHeight", this);
    FloatAnimation1->setDuration(kDurationMs);
    // A closed drawer is hidden once it has slid down, so nothing of it takes taps.
    connect(FloatAnimation1, &QPropertyAnimation::finished, this, [this] {
        if (!fopen)
            hide();
    });
    setFixedHeight(0);
    hide();
}

void TInvoiceOptionsDrawer::Fill(bool readOnly)
{
    ffilled = true;
    ffilledReadOnly = readOnly;
    for (int page = pgBeleg; page <= pgSaved; ++page) {
        QListWidget *list = List(page);
        // Clearing deletes the items, so a name set under "Verkäufer" goes too and the entry reads
        // as its plain caption until SetPosVerkauferName is called again.
        list->clear();
        // The namespace has to be written out because the member List, which returns a widget,
        // hides the function that returns the entries.
        for (const TEntry &entry : InvoiceOptions::List(TPage(page))) {
            if (page == pgBeleg && readOnly && OnlyWhenEditable(entry.action))
                continue;
            const QString caption = QString::fromUtf8(entry.caption);
            auto *item = new QListWidgetItem(caption, list);
            item->setData(Qt::UserRole, caption);
            item->setSizeHint(QSize(0, 48));
            if (SourcesDM)
                item->setIcon(SourcesDM->GetSourceBitmap(QLatin1String(entry.icon)));
        }
    }
}

void TInvoiceOptionsDrawer::Animate(int from, int to)
{
    // Stopping a slide midway does not emit finished, so the hide handler does not run for the one
    // broken off here.
    FloatAnimation1->stop();
    FloatAnimation1->setStartValue(from);
    FloatAnimation1->setEndValue(to);
    FloatAnimation1->start();
}

void TInvoiceOptionsDrawer::Toggle(bool readOnly)
{
    if (fopen) {
        Close();
        return;
    }
    if (!ffilled || ffilledReadOnly != readOnly)
        Fill(readOnly);
    // Must be set before GlyphImage is asked, which picks the image from fopen: 203 here, 202 in
    // Close.
    fopen = true;
    fopenReadOnly = readOnly;
    ftarget = readOnly ? kReadOnlyHeight : kEditableHeight;
    show();
    Animate(0, ftarget);
    fswitch->setProperty("imageIndex", GlyphImage());
    fswitch->setText(QStringLiteral("▼"));
    if (readOnly) {
        ShowPage(pgSaved);
        rctOptions->hide();
        factionBar->show();
    } else {
        ShowPage(pgBeleg);
        rctOptions->show();
        factionBar->hide();
    }
}

void TInvoiceOptionsDrawer::FollowReadOnly(bool readOnly)
{
    // A closed drawer needs nothing now, because the next Toggle compares ffilledReadOnly and
    // refills if the state has changed.
    if (!fopen || fopenReadOnly == readOnly)
        return;
    if (readOnly) {
        Close();
        return;
    }
    // A change begun with the drawer open keeps it open, now with the editable lists.
    Fill(false);
    fopenReadOnly = false;
}

void TInvoiceOptionsDrawer::Close()
{
    if (!fopen)
        return;
    fopen = false;
    // Starts from the present height, so a drawer closed while still rising, say at 120, slides
    // from 120 to 0 without a jump.
    Animate(height(), 0);
    fswitch->setProperty("imageIndex", GlyphImage());
    fswitch->setText(QStringLiteral("▲"));
    factionBar->show();
    rctOptions->hide();
}

void TInvoiceOptionsDrawer::ShowPage(int page)
{
    tcOptions->setCurrentIndex(page);
    // The page is matched through the property set in the constructor. pgSaved has no button, so
    // showing it leaves the pressed button as it was.
    for (QPushButton *button : {btnOptionBeleg, btnOptionAdd, btnOptionEdit, btnOptionInfo})
        if (button->property("page").toInt() == page)
            button->setChecked(true);
}

void TInvoiceOptionsDrawer::ShowDocumentPage()
{
    ShowPage(pgBeleg);
    // The page buttons stand in for the action bar only while the drawer is open; a closed
    // drawer keeps the bar, whose save button ends the change.
    if (!fopen)
        return;
    rctOptions->show();
    factionBar->hide();
}

int TInvoiceOptionsDrawer::CurrentPage() const
{
    return tcOptions->currentIndex();
}

QListWidget *TInvoiceOptionsDrawer::List(int page) const
{
    return static_cast<QListWidget *>(tcOptions->widget(page));
}

void TInvoiceOptionsDrawer::SetPosVerkauferName(const QString &name)
{
    // The entry is found by its stored caption, not its text, so a second call still finds it
    // after the text has become two lines. An empty name restores the plain caption.
    QListWidget *edit = List(pgEdit);
    for (int i = 0; i < edit->count(); ++i)
        if (edit->item(i)->data(Qt::UserRole).toString() == QStringLiteral("Verkäufer"))
            edit->item(i)->setText(name.isEmpty() ? QStringLiteral("Verkäufer")
                                                  : QStringLiteral("Verkäufer\n") + name);
}
