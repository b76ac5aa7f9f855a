/*
 * Shows received and sent messages, opens a single one and writes new ones, on three pages of one
 * stack. Init asks for the search criterion, its answer starts LoadList, and each page of results
 * goes through AppendPage into the rows of a TList and from there as items into its view. Items
 * carry the index of their row, so whatever shifts the rows has to rebuild the items with
 * RenderListView. The message on show is remembered by its number, and answers from the server
 * check a QPointer first, as the frame may be gone by then. Recipients are kept twice, as numbers
 * for sending and as text for the edit field.
 */
#include "app/customers/NachrichtenManagerFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/SearchNachrichtMethodsDMClient.h"
#include "app/customers/NachrichtenLinkOpener.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/HelperDate.h"
#include "framework/RtfToPlainText.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"
#include "shared/KriteriumAndSort.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The quote line between a reply's or forward's head and the quoted text.
const QString kQuoteLine = QStringLiteral("-------------------");

// Carries the criterion from the server call to its answer; found tells an empty list of criteria
// from an entry whose id is empty.
struct TKritResult
{
    QString id;
    bool found = false;
};

QPushButton *Button(const QString &text, const QString &name, QWidget *owner)
{
    auto *button = new QPushButton(text, owner);
    button->setObjectName(name);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

// A field that is absent from the table reads like a null one, as an empty text, so callers need
// no check of their own.
QString Text(MemTable &rows, const char *field)
{
    const MemField *f = rows.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Like Text, with 0 for an absent or null field.
int Int(MemTable &rows, const char *field)
{
    const MemField *f = rows.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// An empty text stays empty; RTF is read by our own reader and never rendered.
QString PlainText(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return RtfToPlainText(text);
}

} // namespace

// Builds the three pages and the bottom bar first and connects the signals last, so that setting
// up the widgets triggers none of the handlers. The order in which the pages are added to
// TabControl1 gives their index and must agree with TPage, since ShowPage and the page handler use
// the enum value as that index.
TNachrichtenManagerFr::TNachrichtenManagerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    TabControl1 = new QStackedWidget(this);
    outer->addWidget(TabControl1, 1);

    // The lists.
    auto *pageList = new QWidget(TabControl1);
    auto *listLayout = new QVBoxLayout(pageList);
    listLayout->setContentsMargins(pad, pad, pad, pad);
    auto *switchRow = new QHBoxLayout;
    rbEmpfangen = new TTouchRadio(QStringLiteral("Empfangene"), pageList);
    rbGesendet = new TTouchRadio(QStringLiteral("Gesendete"), pageList);
    auto *group = new QButtonGroup(pageList);
    for (QRadioButton *rb : {rbEmpfangen, rbGesendet}) {
        rb->setMinimumHeight(Style::Metrics().touchTarget);
        group->addButton(rb);
        switchRow->addWidget(rb);
    }
    // Set before the toggled handlers are connected, so it starts no load; the first load comes
    // from Init by way of LoadKrit.
    rbEmpfangen->setChecked(true);
    switchRow->addStretch(1);
    rctRefresh = Button(QStringLiteral("Aktualisieren"), QStringLiteral("rctRefresh"), pageList);
    switchRow->addWidget(rctRefresh);
    listLayout->addLayout(switchRow);
    tcNachrichten = new QStackedWidget(pageList);
    // NewList makes the view a child of tcNachrichten, which therefore has to exist by now.
    lvEmpfang = NewList(QStringLiteral("lvEmpfang"));
    lvGesendet = NewList(QStringLiteral("lvGesendet"));
    tcNachrichten->addWidget(lvEmpfang);
    tcNachrichten->addWidget(lvGesendet);
    listLayout->addWidget(tcNachrichten, 1);
    rctFilterUngelesen = new QWidget(pageList);
    auto *filterRow = new QHBoxLayout(rctFilterUngelesen);
    filterRow->setContentsMargins(0, 0, 0, 0);
    cbUngelesen
            = new TTouchSwitch(QStringLiteral("Nur ungelesene Nachrichten"), rctFilterUngelesen);
    cbUngelesen->setMinimumHeight(Style::Metrics().touchTarget);
    filterRow->addWidget(cbUngelesen);
    listLayout->addWidget(rctFilterUngelesen);
    TabControl1->addWidget(pageList);

    // NewList has already tied each view to its list by reference; here the list learns its view
    // and the type number that LoadList passes to the search, 1 for received and 2 for sent
    // messages.
    fEmpfang.view = lvEmpfang;
    fEmpfang.typ = 1;
    fGesendet.view = lvGesendet;
    fGesendet.typ = 2;

    // One message.
    auto *pageDetail = new QWidget(TabControl1);
    auto *detailLayout = new QVBoxLayout(pageDetail);
    detailLayout->setContentsMargins(pad, pad, pad, pad);
    lblBetreff = new QLabel(pageDetail);
    QFont bold = lblBetreff->font();
    bold.setBold(true);
    lblBetreff->setFont(bold);
    lblSender = new QLabel(pageDetail);
    lblEmpfaenger = new QLabel(pageDetail);
    for (QLabel *label : {lblBetreff, lblSender, lblEmpfaenger}) {
        label->setWordWrap(true);
        // Subject and names are message data. A label left on automatic detection would render
        // text that looks like HTML; this shows it as written.
        label->setTextFormat(Qt::PlainText);
        detailLayout->addWidget(label);
    }
    memoText = new QPlainTextEdit(pageDetail);
    memoText->setObjectName(QStringLiteral("memoText"));
    memoText->setReadOnly(true);
    detailLayout->addWidget(memoText, 1);
    MultiView1 = new QFrame(pageDetail);
    MultiView1->setFrameShape(QFrame::StyledPanel);
    auto *linksLayout = new QVBoxLayout(MultiView1);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new QListWidget(MultiView1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    linksLayout->addWidget(ListView1);
    MultiView1->hide();
    detailLayout->addWidget(MultiView1);
    auto *navRow = new QHBoxLayout;
    rctPrev = Button(QStringLiteral("Zurück"), QStringLiteral("rctPrev"), pageDetail);
    rctLinks = Button(QStringLiteral("Verknüpfungen"), QStringLiteral("rctLinks"), pageDetail);
    rctNext = Button(QStringLiteral("Weiter"), QStringLiteral("rctNext"), pageDetail);
    navRow->addWidget(rctPrev);
    navRow->addStretch(1);
    navRow->addWidget(rctLinks);
    navRow->addStretch(1);
    navRow->addWidget(rctNext);
    detailLayout->addLayout(navRow);
    TabControl1->addWidget(pageDetail);

    // Compose.
    auto *pageSend = new QWidget(TabControl1);
    auto *sendLayout = new QVBoxLayout(pageSend);
    sendLayout->setContentsMargins(pad, pad, pad, pad);
    sendLayout->addWidget(new QLabel(QStringLiteral("Betreff"), pageSend));
    editBetreff = new QLineEdit(pageSend);
    editBetreff->setObjectName(QStringLiteral("editBetreff"));
    editBetreff->setMinimumHeight(Style::Metrics().touchTarget);
    sendLayout->addWidget(editBetreff);
    sendLayout->addWidget(new QLabel(QStringLiteral("An"), pageSend));
    auto *toRow = new QHBoxLayout;
    editEmpfaenger = new QLineEdit(pageSend);
    editEmpfaenger->setObjectName(QStringLiteral("editEmpfaenger"));
    editEmpfaenger->setMinimumHeight(Style::Metrics().touchTarget);
    // Return and backspace in the recipient field are handled in eventFilter, which works on whole
    // recipients instead of single characters.
    editEmpfaenger->installEventFilter(this);
    toRow->addWidget(editEmpfaenger, 1);
    btnSearchUser = Button(QStringLiteral("Benutzer"), QStringLiteral("btnSearchUser"), pageSend);
    btnSearchPersonal
            = Button(QStringLiteral("Personal"), QStringLiteral("btnSearchPersonal"), pageSend);
    toRow->addWidget(btnSearchUser);
    toRow->addWidget(btnSearchPersonal);
    sendLayout->addLayout(toRow);
    sendLayout->addWidget(new QLabel(QStringLiteral("Text"), pageSend));
    Memo1 = new QPlainTextEdit(pageSend);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    sendLayout->addWidget(Memo1, 1);
    auto *sendRow = new QHBoxLayout;
    btnSend = Button(QStringLiteral("Senden"), QStringLiteral("btnSend"), pageSend);
    btnCancel = Button(QStringLiteral("Abbrechen"), QStringLiteral("btnCancel"), pageSend);
    sendRow->addWidget(btnSend);
    sendRow->addWidget(btnCancel);
    sendLayout->addLayout(sendRow);
    TabControl1->addWidget(pageSend);

    // The bottom bar.
    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(pad, pad, pad, pad);
    btnNew = Button(QStringLiteral("Neu"), QStringLiteral("btnNew"), bar);
    barLayout->addWidget(btnNew);
    rctDetailButtons = new QWidget(bar);
    auto *detailButtons = new QHBoxLayout(rctDetailButtons);
    detailButtons->setContentsMargins(0, 0, 0, 0);
    btnDelete = Button(QStringLiteral("Löschen"), QStringLiteral("btnDelete"), rctDetailButtons);
    btnForward = Button(QStringLiteral("Weiterleiten"), QStringLiteral("btnForward"),
                        rctDetailButtons);
    btnAnswer = Button(QStringLiteral("Antworten"), QStringLiteral("btnAnswer"), rctDetailButtons);
    for (QPushButton *button : {btnDelete, btnForward, btnAnswer})
        detailButtons->addWidget(button);
    barLayout->addWidget(rctDetailButtons, 1);
    outer->addWidget(bar);
    // The page handler connected below runs on a change of page, so the state for the first page
    // is set by hand.
    rctDetailButtons->hide();

    // Pickers not part of the program are not offered.
    ScreenEntries::Bind(btnSearchUser, kUsersScreen);
    ScreenEntries::Bind(btnSearchPersonal, kPersonalSucheScreen);

    // A switch between the two buttons fires toggled twice, off for one and on for the other.
    // Leaving on the "off" signal gives one load per switch.
    connect(rbEmpfangen, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        memoText->clear();
        rctFilterUngelesen->show();
        LoadList(fEmpfang);
    });
    connect(rbGesendet, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        memoText->clear();
        rctFilterUngelesen->hide();
        {
            // Without the blocker, clearing the switch would rebuild the list of received messages
            // just as it is being left.
            const QSignalBlocker block(cbUngelesen);
            cbUngelesen->setChecked(false);
        }
        LoadList(fGesendet);
    });
    // The filter works on the rows already loaded; no server call is needed to turn it on or off.
    connect(cbUngelesen, &QCheckBox::toggled, this, [this] { RenderListView(fEmpfang); });
    connect(rctRefresh, &QPushButton::clicked, this, [this] { LoadList(Selected()); });
    connect(rctNext, &QPushButton::clicked, this, &TNachrichtenManagerFr::rctNextClick);
    connect(rctPrev, &QPushButton::clicked, this, &TNachrichtenManagerFr::rctPrevClick);
    connect(rctLinks, &QPushButton::clicked, this, &TNachrichtenManagerFr::ShowArtikelBelegNr);
    // The items were added in the order of flinks, so the row of an item is the index of its link.
    // The panel closes before the record opens.
    connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int index = ListView1->row(item);
        MultiView1->hide();
        if (index >= 0 && index < int(flinks.size()))
            OpenLink(flinks[size_t(index)]);
    });
    connect(btnNew, &QPushButton::clicked, this, &TNachrichtenManagerFr::btnNewClick);
    connect(btnAnswer, &QPushButton::clicked, this, &TNachrichtenManagerFr::btnAnswerClick);
    connect(btnForward, &QPushButton::clicked, this, &TNachrichtenManagerFr::btnForwardClick);
    connect(btnDelete, &QPushButton::clicked, this, &TNachrichtenManagerFr::btnDeleteClick);
    connect(btnSend, &QPushButton::clicked, this, &TNachrichtenManagerFr::btnSendClick);
    connect(btnCancel, &QPushButton::clicked, this, &TNachrichtenManagerFr::btnCancelClick);
    connect(btnSearchUser, &QPushButton::clicked, this, &TNachrichtenManagerFr::btnSearchUserClick);
    connect(btnSearchPersonal, &QPushButton::clicked, this,
            &TNachrichtenManagerFr::btnSearchPersonalClick);
    // Runs on every change of page, whoever caused it. The users are fetched when the compose page
    // first needs them; while fusers is still empty, for instance after a failed call, the next
    // visit asks again.
    connect(TabControl1, &QStackedWidget::currentChanged, this, [this](int page) {
        rctDetailButtons->setVisible(page == tabDetail);
        if (page == tabSend && fusers.empty())
            LoadUsers();
    });
}

// Creates one of the two message lists with its drawing, tap and swipe handlers. The name decides
// which TList member the handlers work on, so it has to be "lvEmpfang" for the received messages;
// any other name selects the sent ones.
TMListView *TNachrichtenManagerFr::NewList(const QString &name)
{
    auto *view = new TMListView(tcNachrichten);
    view->setObjectName(name);
    // DrawItem divides this height among three lines of text.
    view->SetItemHeight(Style::Metrics().touchTarget * 2);
    TList &list = name == QLatin1String("lvEmpfang") ? fEmpfang : fGesendet;
    // The reference in the capture points to a member of this frame and not to a local, so it
    // outlives this call.
    view->OnDrawItem
            = [this, &list](QPainter *painter, const QRect &rect, int index, bool selected) {
                  DrawItem(list, painter, rect, index, selected);
              };
    connect(view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ListItemClick(index.row()); });
    list.swipe = new TSwipeToDelete(view, [this](int row) { DeleteItem(row); });
    list.swipe->SetEnabled(true);
    return view;
}

// ---- lists ---------------------------------------------------------------------------------

void TNachrichtenManagerFr::Init()
{
    ShowPage(tabList);
    {
        // Choosing "Empfangene" here loads nothing: the list waits for the criterion.
        const QSignalBlocker block(rbEmpfangen);
        rbEmpfangen->setChecked(true);
    }
    // The blocked signal would have led to LoadList, which switches the view, so the switch is
    // made here while the criterion is still on its way.
    tcNachrichten->setCurrentWidget(lvEmpfang);
    LoadKrit();
}

bool TNachrichtenManagerFr::EmpfangenSelected() const
{
    return rbEmpfangen->isChecked();
}

// The radio buttons decide which list the list page works on. What belongs to the message on show
// goes by fshownEmpfangen instead where it must not depend on them.
TNachrichtenManagerFr::TList &TNachrichtenManagerFr::Selected()
{
    return EmpfangenSelected() ? fEmpfang : fGesendet;
}

int TNachrichtenManagerFr::CurrentPage() const
{
    return TabControl1->currentIndex();
}

void TNachrichtenManagerFr::ShowPage(TPage page)
{
    TabControl1->setCurrentIndex(page);
}

// Fetches the search criteria, keeps the id of the first one in FKritID and then loads the
// received messages. LoadList sends that id with each search, which is why Init starts here and
// not with the list itself.
void TNachrichtenManagerFr::LoadKrit()
{
    QPointer<TNachrichtenManagerFr> self(this);
    Call<TKritResult>(
            [](int) {
                auto res = std::make_unique<TKritResult>();
                std::unique_ptr<TKriteriumList> list
                        = ClientModule2->GetSearchNachrichtMethodsDMClient()->GetKriteriumList();
                if (list && !list->items.empty()) {
                    res->found = true;
                    res->id = list->items.front().id;
                }
                return res;
            },
            [self](TKritResult *res) {
                // The frame may have been closed while the call ran; the QPointer is null then.
                if (!self || !res)
                    return;
                // Without a criterion there is nothing to search by, so the user is told and no
                // list is loaded.
                if (!res->found) {
                    Questions().ShowErrorMessage(
                            QStringLiteral("Keine Kategorie für Nachrichtsuche vorhanden."));
                    return;
                }
                self->FKritID = res->id;
                self->LoadList(self->fEmpfang);
            },
            QStringLiteral("GetKriteriumList ") + QLatin1String(metaObject()->className()));
}

// Starts a list from its first page. The rows are emptied at once, and AppendPage fills them again
// with each page the loader delivers. The fetching function gets copies of type and criterion,
// while the receiving one checks that the frame still exists before it uses the pointer to the
// list, which is a member of the frame.
void TNachrichtenManagerFr::LoadList(TList &list)
{
    tcNachrichten->setCurrentWidget(list.view);
    // A message the user sent has no sender to answer, so the button is active for the received
    // list alone.
    btnAnswer->setEnabled(&list == &fEmpfang);
    list.rows.clear();
    const int typ = list.typ;
    const QString krit = FKritID;
    QPointer<TNachrichtenManagerFr> self(this);
    TList *target = &list;
    // A new load replaces the running one of the same list: the loader drops its late pages.
    LoadComponent(
            list.view,
            [typ, krit](int page, bool &more) {
                return ClientModule2->GetSearchNachrichtMethodsDMClient()->SearchNachricht(
                        typ, krit, QString(), kPageLength, page, more);
            },
            [self, target](MemTable &page) {
                if (self)
                    self->AppendPage(*target, page);
            },
            QStringLiteral("searchnachricht"));
}

// Copies one page of the result into the rows and adds its items to the view. The table is read
// once here; drawing, filtering and opening a message work on the rows from then on.
void TNachrichtenManagerFr::AppendPage(TList &list, MemTable &page)
{
    // The index of the first new row. With 40 rows loaded and a page of 20, the loop below adds
    // items for the rows 40 to 59.
    const int first = int(list.rows.size());
    list.rows.reserve(list.rows.size() + size_t(page.RecordCount()));
    for (page.First(); !page.Eof(); page.Next()) {
        TNachricht row;
        row.nr = Int(page, "nr");
        row.absender = Int(page, "absender");
        row.absender_name = Text(page, "absender_name");
        row.name = Text(page, "name");
        row.empfaenger_name = Text(page, "empfaenger_name");
        row.betreff = Text(page, "betreff");
        row.text = Text(page, "text");
        // Converted once on arrival, as DrawItem, the detail page and the quote use the plain text
        // repeatedly.
        row.plain = PlainText(row.text);
        const MemField *sent = page.FindField(QStringLiteral("gesendet"));
        row.gesendet = sent && !sent->IsNull() ? sent->AsDateTime() : 0.0;
        const MemField *read = page.FindField(QStringLiteral("gelesen"));
        // Any value in the field counts as read; null means unread.
        row.gelesen = read && !read->IsNull();
        row.nameskuerzel = Text(page, "nameskuerzel");
        list.rows.push_back(std::move(row));
    }
    // Only this page's items are added; earlier pages stay as they are drawn.
    list.view->BeginUpdate();
    for (int i = first; i < int(list.rows.size()); ++i)
        if (Visible(list, list.rows[size_t(i)]))
            AddListItem(list, i);
    list.view->EndUpdate();
}

// Hides a row just when all three hold: it is in the received list, the filter is on and the
// message was read. Sent messages stay visible whatever the switch says.
bool TNachrichtenManagerFr::Visible(const TList &list, const TNachricht &row) const
{
    return !(&list == &fEmpfang && cbUngelesen->isChecked() && row.gelesen);
}

void TNachrichtenManagerFr::AddListItem(TList &list, int row)
{
    const TNachricht &n = list.rows[size_t(row)];
    const int index = list.view->AddItem(TItemPurpose::None, n.betreff);
    // With the filter on, the position in the view and the position in the rows differ: if rows 0
    // and 1 are hidden, item 0 belongs to row 2. Drawing, tapping and swiping go through this
    // value.
    list.view->SetItemData(index, QStringLiteral("itemIndex"), row);
    list.view->SetItemData(
            index, QStringLiteral("Name"),
            QString(n.absender_name + QStringLiteral(" (") + n.name + QLatin1Char(')')));
    list.view->SetItemData(index, QStringLiteral("Datum"), THelperDate::DateAndTime(n.gesendet));
    list.view->SetItemData(index, QStringLiteral("Betreff"), n.betreff);
    list.view->SetItemData(index, QStringLiteral("NameKurz"), n.nameskuerzel);
}

// Rebuilds the items of a list from its rows without asking the server. It is needed after the
// filter changes, after a message becomes read and after a row is erased, since erasing moves the
// later rows down and leaves the stored indexes wrong.
void TNachrichtenManagerFr::RenderListView(TList &list)
{
    TMListView *view = list.view;
    view->BeginUpdate();
    view->ClearItems();
    for (int i = 0; i < int(list.rows.size()); ++i)
        if (Visible(list, list.rows[size_t(i)]))
            AddListItem(list, i);
    // The loading item stays while further pages wait, as the loader left it.
    if (view->GetCurrentPage() > 0 && !view->GetAllLoaded() && view->ItemCount() > 0)
        view->AddSpecialLastItem();
    view->EndUpdate();
}

// Paints one message in three lines: sender and date, subject, and the start of the text. Each
// text that is too long for its line is cut with an ellipsis.
void TNachrichtenManagerFr::DrawItem(TList &list, QPainter *painter, const QRect &rect, int index,
                                     bool selected)
{
    const int row = list.view->ItemData(index, QStringLiteral("itemIndex")).toInt();
    // LoadList empties the rows without touching the items itself, so a stored index is checked
    // before it is used.
    if (row < 0 || row >= int(list.rows.size()))
        return;
    const TNachricht &n = list.rows[size_t(row)];
    const int pad = Style::Metrics().padding;
    const QRect area = rect.adjusted(pad * 2, pad, -pad * 2, -pad);
    const QPalette pal = palette();
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    QFont normal = font();
    QFont bold = normal;
    // Unread received messages stand out.
    bold.setBold(&list == &fEmpfang && !n.gelesen);
    // An area 90 pixels high gives lines of 30, starting at 0, 30 and 60 below its top.
    const int line = area.height() / 3;
    const QString date = list.view->ItemData(index, QStringLiteral("Datum")).toString();
    painter->setFont(normal);
    // The date is measured in the normal font in which it is drawn, and the name gets the width
    // that is left. Measuring after the switch to bold would give a different width.
    const int dateWidth = painter->fontMetrics().horizontalAdvance(date);
    painter->drawText(QRect(area.right() - dateWidth, area.top(), dateWidth, line),
                      Qt::AlignRight | Qt::AlignVCenter, date);
    painter->setFont(bold);
    const QRect nameRect(area.left(), area.top(), area.width() - dateWidth - pad, line);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(
                              list.view->ItemData(index, QStringLiteral("Name")).toString(),
                              Qt::ElideRight, nameRect.width()));
    const QRect subjectRect(area.left(), area.top() + line, area.width(), line);
    painter->drawText(
            subjectRect, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(n.betreff, Qt::ElideRight, subjectRect.width()));
    painter->setFont(normal);
    // The part before the first line break; a text without one is taken whole.
    QString first = n.plain.section(QLatin1Char('\n'), 0, 0);
    const QRect textRect(area.left(), area.top() + 2 * line, area.width(), line);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(first, Qt::ElideRight, textRect.width()));
}

// ---- one message ---------------------------------------------------------------------------

const TNachrichtenManagerFr::TNachricht *TNachrichtenManagerFr::Shown() const
{
    // Looks the message up by number in the list it was opened from. The result is null once the
    // message was deleted or a reload dropped it, and the pointer is good only until the rows
    // change, so callers that go on working copy the row.
    const TList &list = fshownEmpfangen ? fEmpfang : fGesendet;
    for (const TNachricht &row : list.rows)
        if (row.nr == fshownNr)
            return &row;
    return nullptr;
}

void TNachrichtenManagerFr::ListItemClick(int index)
{
    TList &list = Selected();
    // The loading item at the end of the list stands for no message.
    if (index < 0 || index >= list.view->ItemCount() || list.view->IsSpecialLastItem(index))
        return;
    // While a row shows its delete button, a tap belongs to the swipe and opens nothing.
    if (list.swipe && list.swipe->ButtonRow() >= 0)
        return;
    ShowNachricht(list.view->ItemData(index, QStringLiteral("itemIndex")).toInt());
}

// Fills the detail page from a row of the selected list and switches to it. Taps on the list and
// both step buttons end here, so the shown number, the state of the buttons and the read mark are
// kept in one place.
void TNachrichtenManagerFr::ShowNachricht(int row)
{
    TList &list = Selected();
    if (row < 0 || row >= int(list.rows.size()))
        return;
    // A copy, so the rest of the method does not depend on the rows staying as they are.
    const TNachricht n = list.rows[size_t(row)];
    // The number and not the row index is remembered, because reloads and deletions move the rows.
    fshownNr = n.nr;
    fshownEmpfangen = &list == &fEmpfang;
    lblBetreff->setText(n.betreff);
    lblSender->setText(n.absender_name);
    lblEmpfaenger->setText(QStringLiteral("An: ") + n.empfaenger_name);
    memoText->setPlainText(n.plain);
    // A cheap test for the scheme; whether a readable link follows is found out when the button is
    // pressed.
    rctLinks->setVisible(n.plain.contains(QStringLiteral("vx://")));
    // At either end the step would show the same message again: the button rests there.
    rctPrev->setEnabled(row > 0);
    rctNext->setEnabled(row < int(list.rows.size()) - 1);
    MultiView1->hide();
    ShowPage(tabDetail);
    // Opening a sent message says nothing about whether its receiver has read it.
    if (fshownEmpfangen)
        SetNachrichtGelesenIfNot(n);
}

// Finds the shown message by number and opens the one after it. The steps follow the loaded rows
// and not the items, so the unread filter does not shorten the way. If the message is no longer
// among the rows, nothing happens.
void TNachrichtenManagerFr::rctNextClick()
{
    TList &list = Selected();
    for (int i = 0; i < int(list.rows.size()); ++i)
        if (list.rows[size_t(i)].nr == fshownNr) {
            // Limited to the last row: with 5 rows, a step from row 4 gives 4 again.
            ShowNachricht(qMin(i + 1, int(list.rows.size()) - 1));
            return;
        }
}

// The counterpart of rctNextClick towards the start, limited to row 0.
void TNachrichtenManagerFr::rctPrevClick()
{
    TList &list = Selected();
    for (int i = 0; i < int(list.rows.size()); ++i)
        if (list.rows[size_t(i)].nr == fshownNr) {
            ShowNachricht(qMax(i - 1, 0));
            return;
        }
}

// Tells the server that a message was read and marks the row after the server has accepted it.
// Until then the number waits in fmarking, which keeps a second opening of the same message from
// sending the call again.
void TNachrichtenManagerFr::SetNachrichtGelesenIfNot(const TNachricht &row)
{
    if (row.gelesen || fmarking.contains(row.nr))
        return;
    const int nr = row.nr;
    fmarking.append(nr);
    QPointer<TNachrichtenManagerFr> self(this);
    Call<TVarObj>(
            [nr](int) {
                ClientModule2->GetCommonMethodsDMClient()->UpdateNachricht(nr, true);
                return std::make_unique<TVarObj>();
            },
            [self, nr](TVarObj *) {
                if (!self)
                    return;
                self->fmarking.removeAll(nr);
                // The row is found by its number: a reload meanwhile may have moved it, or
                // dropped it, and then nothing else is touched.
                for (TNachricht &n : self->fEmpfang.rows)
                    if (n.nr == nr) {
                        n.gelesen = true;
                        // The rebuild takes the bold type off the message and, with the filter on,
                        // removes it from the list.
                        self->RenderListView(self->Selected());
                        return;
                    }
            },
            [self, nr](const Exception &e) {
                if (!self)
                    return;
                // The row is still unread and its number is free again, so the next opening of the
                // message repeats the attempt.
                self->fmarking.removeAll(nr);
                self->ExceptionHandling(e);
            },
            QStringLiteral("TNachrichtenManagerFr UpdateNachricht"));
}

// ---- links ---------------------------------------------------------------------------------

void TNachrichtenManagerFr::ShowArtikelBelegNr()
{
    // Scans the text as displayed, and flinks and the items are renewed together: the tap handler
    // finds the link by the item's row.
    flinks = NachrichtenLinks::Scan(memoText->toPlainText());
    ListView1->clear();
    for (const NachrichtenLinks::TLink &link : flinks) {
        // Passing the list as parent both adds the item and hands over its ownership.
        auto *item = new QListWidgetItem(link.text, ListView1);
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
    // The text may contain the scheme without one readable link; the panel stays hidden then.
    MultiView1->setVisible(!flinks.empty());
}

void TNachrichtenManagerFr::OpenLink(const NachrichtenLinks::TLink &link)
{
    NachrichtenLinkOpener::Open(Host(), link);
}

// ---- deleting ------------------------------------------------------------------------------

void TNachrichtenManagerFr::btnDeleteClick()
{
    // A number of 0 means that no message is on show; DeleteNachricht sets it when the shown
    // message is gone.
    if (fshownNr)
        DeleteNachricht(fshownEmpfangen ? fEmpfang : fGesendet, fshownNr);
}

// Receives the position in the view from the swipe and translates it to the row, with the same
// exclusions as a tap.
void TNachrichtenManagerFr::DeleteItem(int index)
{
    TList &list = Selected();
    if (index < 0 || index >= list.view->ItemCount() || list.view->IsSpecialLastItem(index))
        return;
    const int row = list.view->ItemData(index, QStringLiteral("itemIndex")).toInt();
    if (row >= 0 && row < int(list.rows.size()))
        DeleteNachricht(list, list.rows[size_t(row)].nr);
}

// Deletes on the server first and takes the row out once that has succeeded, so a failed call
// leaves the list as it was. Both the swipe and the button of the detail page come here.
void TNachrichtenManagerFr::DeleteNachricht(TList &list, int nr)
{
    TList *target = &list;
    QPointer<TNachrichtenManagerFr> self(this);
    Call<TVarObj>(
            [nr](int) {
                ClientModule2->GetCommonMethodsDMClient()->DeleteNachricht(nr);
                return std::make_unique<TVarObj>();
            },
            [self, target, nr](TVarObj *) {
                if (!self)
                    return;
                // By number, not by position: a reload meanwhile keeps the other rows.
                auto &rows = target->rows;
                const auto it = std::find_if(rows.begin(), rows.end(),
                                             [nr](const TNachricht &n) { return n.nr == nr; });
                // A reload may have dropped the row already; nothing is left to remove then.
                if (it == rows.end())
                    return;
                rows.erase(it);
                // The rows behind the erased one moved down by one, so the items need new indexes.
                self->RenderListView(self->Selected());
                // The message on show is gone: its page would offer it again, to fail a second
                // time.
                if (nr == self->fshownNr) {
                    self->fshownNr = 0;
                    self->ShowPage(tabList);
                }
            },
            QStringLiteral("TNachrichtenManagerFr DeleteNachricht"));
}

// ---- compose -------------------------------------------------------------------------------

void TNachrichtenManagerFr::LoadUsers()
{
    // Changing pages quickly could ask for the users again before the first answer is there; the
    // flag keeps it at one call.
    if (fusersLoading)
        return;
    fusersLoading = true;
    QPointer<TNachrichtenManagerFr> self(this);
    Call<MemTable>([](int) { return ClientModule2->GetCommonMethodsDMClient()->Users(QString()); },
                   [self](MemTable *rows) {
                       if (!self)
                           return;
                       self->fusersLoading = false;
                       // A table already filled is left alone, as appending to it would list each
                       // user twice.
                       if (!rows || !self->fusers.empty())
                           return;
                       for (rows->First(); !rows->Eof(); rows->Next())
                           self->fusers.push_back({Int(*rows, "nr"), Text(*rows, "name"),
                                                   Int(*rows, "gnr"), Text(*rows, "gname"),
                                                   Int(*rows, "vnr")});
                   },
                   [self](const Exception &e) {
                       if (!self)
                           return;
                       // Released on failure too, otherwise no later visit to the compose page
                       // could load the users.
                       self->fusersLoading = false;
                       self->ExceptionHandling(e);
                   },
                   QStringLiteral("TNachrichtenManagerFr Users"));
}

// Adds a confirmed recipient in both forms: the number for sending, and "name (group);" at the end
// of the text. The semicolon closes the entry, and AddUserIfFound and DeleteFirstUser rely on it
// to tell the entries apart.
void TNachrichtenManagerFr::AddUser(int usernr, const QString &username, const QString &groupname)
{
    FEmpfNrs.push_back(usernr);
    editEmpfaenger->setText(editEmpfaenger->text() + username + QStringLiteral(" (") + groupname
                            + QStringLiteral(");"));
    // The confirmed text is kept apart from the field, so it can be restored when the user types a
    // name that is not found.
    FEmpfNameText = editEmpfaenger->text();
}

bool TNachrichtenManagerFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editEmpfaenger) {
        // New input belongs behind the last confirmed recipient, so the cursor goes to the end
        // without selecting anything.
        if (event->type() == QEvent::FocusIn)
            editEmpfaenger->end(false);
        // On release the line edit has already worked on the key press, so the handlers see the
        // text after the change.
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                AddUserIfFound();
            else if (key == Qt::Key_Backspace)
                DeleteFirstUser();
        }
    }
    // The event is passed on in every case; the filter reacts to the keys but swallows none.
    return TVelkoraFr::eventFilter(watched, event);
}

// Takes what stands behind the last semicolon as a typed name. For "Anna (Lager);bernd" that is
// "bernd", and "Anna (Lager);" is what remains in the field. The name has to match a user in full,
// with upper and lower case treated alike, and the first match in table order is taken.
void TNachrichtenManagerFr::AddUserIfFound()
{
    const QString text = editEmpfaenger->text();
    // Without a semicolon the result is -1, and the expressions with semi + 1 then treat the whole
    // text as typed.
    const qsizetype semi = text.lastIndexOf(QLatin1Char(';'));
    const QString typed = text.mid(semi + 1).trimmed();
    // Cut back before the search because AddUser appends to whatever the field holds; the typed
    // name would otherwise stay in front of the full entry.
    editEmpfaenger->setText(text.left(semi + 1));
    for (const TUser &user : fusers)
        if (!typed.isEmpty() && user.name.compare(typed, Qt::CaseInsensitive) == 0) {
            editEmpfaenger->clearFocus();
            AddUser(user.nr, user.name, user.gname);
            return;
        }
    // Nothing matched: the confirmed recipients come back and the user may type again.
    editEmpfaenger->setText(FEmpfNameText);
    editEmpfaenger->setFocus();
}

void TNachrichtenManagerFr::DeleteFirstUser()
{
    const qsizetype semi = FEmpfNameText.indexOf(QLatin1Char(';'));
    // No entry is confirmed yet, so backspace simply edits the typed name.
    if (semi < 0)
        return;
    // The entry up to and including its semicolon: "Anna (Lager);Bernd (Kasse);" loses "Anna
    // (Lager);" and keeps the rest.
    const QString entry = FEmpfNameText.left(semi + 1);
    FEmpfNameText = FEmpfNameText.mid(semi + 1);
    editEmpfaenger->setText(FEmpfNameText);
    const QString name = entry.section(QStringLiteral(" ("), 0, 0).trimmed();
    for (const TUser &user : fusers)
        if (user.name == name) {
            const auto it = std::find(FEmpfNrs.begin(), FEmpfNrs.end(), user.nr);
            if (it != FEmpfNrs.end())
                FEmpfNrs.erase(it);
            return;
        }
}

// Opens the user picker and adds the chosen user. The handler is set before Init, so it is in
// place before the picker starts to work.
void TNachrichtenManagerFr::btnSearchUserClick()
{
    QPointer<TNachrichtenManagerFr> self(this);
    Host().Open<IUsersPicker>(kUsersScreen, [self](IUsersPicker &picker) {
        picker.SetOnSelected([self](int usernr, const QString &username, const QString &group) {
            if (self)
                self->AddUser(usernr, username, group);
            // Outside the check on purpose of the picker's own life: it is closed after a choice
            // even if this frame no longer exists.
            Host().CloseFree();
        });
        picker.Init();
    });
}

void TNachrichtenManagerFr::btnSearchPersonalClick()
{
    QPointer<TNachrichtenManagerFr> self(this);
    Host().Open<ISearchScreen>(kPersonalSucheScreen, [self](ISearchScreen &screen) {
        // The screen is opened through the general search interface, and the selection event
        // belongs to the staff search alone, hence the cast. InitSearch runs whether or not it
        // succeeds.
        if (auto *search = dynamic_cast<IPersonalSucheScreen *>(&screen))
            search->SetOnSelectedEvent([self](const TPersonalData &data) {
                if (!self)
                    return;
                // Every user of the staff member, in table order; one without a user adds none.
                for (const TUser &user : self->fusers)
                    if (user.vnr == data.nr)
                        self->AddUser(user.nr, user.name, user.gname);
            });
        // Called after the handler is set, with an empty search text.
        screen.InitSearch(QString(), false);
    });
}

void TNachrichtenManagerFr::btnNewClick()
{
    ShowPage(tabSend);
}

// Opens the compose page with the subject and text of a message behind the prefix; replies and
// forwards differ in the prefix and the recipients alone. With "FWD: " and a subject "Inventur",
// the new subject is "FWD: Inventur".
void TNachrichtenManagerFr::QuoteInto(const QString &prefix, const TNachricht &row)
{
    ShowPage(tabSend);
    editBetreff->setText(prefix + row.betreff);
    // The quote is the text as shown: a message stored as RTF is quoted as its plain text.
    const QString quote
            = prefix + QLatin1Char('\n') + kQuoteLine + QStringLiteral("\n\n") + row.plain;
    // Text already on the compose page is kept and moves below the quote.
    const QString current = Memo1->toPlainText();
    Memo1->setPlainText(current.isEmpty() ? quote : quote + QLatin1Char('\n') + current);
}

void TNachrichtenManagerFr::btnAnswerClick()
{
    if (!EmpfangenSelected())
        return;
    const TNachricht *shown = Shown();
    if (!shown || !fshownEmpfangen)
        return;
    // Copied because Shown returns a pointer into the rows, which a reload empties.
    const TNachricht row = *shown;
    FEmpfNrs.push_back(row.absender);
    FEmpfNameText = row.absender_name + QStringLiteral(" (") + row.name + QStringLiteral("); ");
    editEmpfaenger->setText(FEmpfNameText);
    // Runs before the focus and the cursor are set, since it switches the page and replaces the
    // whole text, which would reset the cursor.
    QuoteInto(QStringLiteral("Re: "), row);
    Memo1->setFocus();
    QTextCursor cursor = Memo1->textCursor();
    // QuoteInto puts "Re: " at the very start of the text, so position 3 lies right behind the
    // colon and the answer is typed above the quote line.
    cursor.setPosition(3);
    Memo1->setTextCursor(cursor);
}

// Works for received and sent messages alike and leaves the recipients to the user.
void TNachrichtenManagerFr::btnForwardClick()
{
    const TNachricht *shown = Shown();
    if (!shown)
        return;
    const TNachricht row = *shown;
    QuoteInto(QStringLiteral("FWD: "), row);
}

void TNachrichtenManagerFr::btnSendClick()
{
    // One message per press of a send that is not running yet.
    if (fsending)
        return;
    fsending = true;
    btnSend->setEnabled(false);
    // Numbers, subject and text are copied out of the widgets here, so the sending function
    // touches neither the frame nor its fields, and later typing does not change what is sent.
    const std::vector<int> empfnrs = FEmpfNrs;
    const QString betreff = editBetreff->text();
    const QString text = Memo1->toPlainText();
    QPointer<TNachrichtenManagerFr> self(this);
    Call<TVarObj>(
            [empfnrs, betreff, text](int) {
                // Both objects stay owned by this function and live until the call has returned.
                auto to = TIntegerArray::CreateFrom(empfnrs);
                auto lines = TStringList::FromText(text);
                ClientModule2->GetCommonMethodsDMClient()->SendNachricht(to.get(), betreff,
                                                                         lines.get());
                return std::make_unique<TVarObj>();
            },
            [self](TVarObj *) {
                if (!self)
                    return;
                // Released before the page is cleared, so the next message can be sent at once.
                self->fsending = false;
                self->btnSend->setEnabled(true);
                self->ClearSendingNachricht();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // The compose page keeps what was written, so that it can be sent again.
                self->fsending = false;
                self->btnSend->setEnabled(true);
                self->ExceptionHandling(e);
            },
            QStringLiteral("TNachrichtenManagerFr SendNachricht"));
}

void TNachrichtenManagerFr::btnCancelClick()
{
    ClearSendingNachricht();
}

// The common end of a sent and a cancelled message. Numbers and recipient text are emptied
// together, as a leftover in either would reach the next message.
void TNachrichtenManagerFr::ClearSendingNachricht()
{
    FEmpfNrs.clear();
    FEmpfNameText.clear();
    editBetreff->clear();
    editEmpfaenger->clear();
    Memo1->clear();
    ShowPage(tabList);
}

// Goes back one page by index, from compose (2) to the single message (1) to the list (0), and
// reports the press as handled so that the frame stays open. On the list it is left unhandled, and
// closeMe keeps the value the caller gave it.
void TNachrichtenManagerFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    const int page = TabControl1->currentIndex();
    if (page > tabList) {
        ShowPage(TPage(page - 1));
        handled = true;
        closeMe = false;
        return;
    }
    handled = false;
}
