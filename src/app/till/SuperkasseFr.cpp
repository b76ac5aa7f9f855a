// The till's screen: its layout on phone and tablet, its life cycle, the basket list, the
// serial tab, the value page and the customer lines.

#include "app/till/SuperkasseFr.h"

#include "api/ClientModule2.h"
#include "app/till/SchemeRendererFr.h"
#include "app/till/SumupPay.h"
#include "app/till/SuperkassePopupFr.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/DayNumber.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/input/SerialNrFr.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/ListView.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"
#include "shared/KundeDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Without NewLoginF the device counts as a phone, so the screen falls back to the layout with two
// tabs.
bool IsTablet()
{
    return NewLoginF && NewLoginF->IsTablet();
}

// The name becomes the widget's object name, by which style rules and lookups can find the button.
// Width and height both start at the touch target, so a short caption can't make a button too
// narrow for a finger.
QPushButton *NewButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(Style::Metrics().touchTarget);
    b->setMinimumWidth(Style::Metrics().touchTarget);
    return b;
}

// Formats with the locale's decimal sign, no thousands separator and only as many digits as
// needed: 2.0 gives "2", and 1234.5 gives "1234,5" in a German locale. A null value converts to 0
// and gives "0".
QString PlainNumber(const QVariant &value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
}

// A payment line is as high as a touch target: a finger may tap it (which only highlights it).
int PaymentLineHeight()
{
    return Style::Metrics().touchTarget;
}

// A payment line: its caption on the left, its amount on the right.
class TZahlungLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the whole line itself without calling the base class, so the highlight of a selected
    // line has to be filled here as well. The state changed on the painter is put back by save and
    // restore, because the view uses the same painter for the next line.
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        p->save();
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            p->fillRect(option.rect, option.palette.highlight());
        p->setPen(selected ? option.palette.highlightedText().color()
                           : option.palette.text().color());
        const QRect inner = option.rect.adjusted(6, 0, -6, 0);
        // The caption comes from the display role, the amount from the role after Qt::UserRole.
        // Whoever fills the list must set both, or the right side stays blank.
        const QString amount = index.data(Qt::UserRole + 1).toString();
        const int amountWidth = p->fontMetrics().horizontalAdvance(amount);
        p->drawText(inner, Qt::AlignRight | Qt::AlignVCenter, amount);
        p->drawText(inner.adjusted(0, 0, -amountWidth - 8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                inner.width() - amountWidth - 8));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {0, PaymentLineHeight()};
    }
};

} // namespace

TSuperkasseFr::TSuperkasseFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    // Has to come first: the scan queue, the renderer callbacks and the serial frame below all use
    // controls that BuildLayout creates.
    BuildLayout();
    fscans = new TScanCodeQueue(this, [this](const QString &code) { HandleCode(code); });
    fscans->Attach(Einput);

    fSchemeRenderer->OnArtikelEvent = [this](const QString &key) {
        ArtnrEventClick(key);
    };
    fSchemeRenderer->OnBarEvent = [this](const QString &key) {
        BarEventClick(key);
    };
    fSchemeRenderer->OnActionEvent = [this](const QString &key) {
        ActionEventClick(key);
    };
    // Set before Init starts the renderer, so that its report about an empty scheme reaches
    // SchemeInitialized.
    fSchemeRenderer->OnInitialized = [this](bool empty) {
        SchemeInitialized(empty);
    };

    sum = std::make_unique<TSumupPay>(Host());
    sum->Init();
    sum->SetOnPaymentDone([this](bool ok, const QString &error) { SumupPaymentDone(ok, error); });

    // The frame's own apply takes the same path as the BBackFromSerials button and writes the
    // numbers back. Cancel only returns to the basket list and leaves the stored serial numbers as
    // they were.
    FSerials->SetOnApply([this](QObject *) { BBackFromSerialsClick(); });
    FSerials->SetOnCancel([this](QObject *) { ShowMainPage(); });

    // Without DAAL or common info fstaff keeps its defaults. Init later shows this name, and the
    // basket gets fstaff whenever it turns a row into an article object.
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    if (common) {
        fstaff.vnr = TNullableInteger::AsVariantOf(common->personalnr.get());
        fstaff.name = common->personalname;
    }
    ShowMainPage();
    // Called directly because no page change has happened yet: tiMain is already the current page,
    // so no signal would trigger it. Until this call the keys sit beside the basket even on a
    // phone, and lvActiveArtikel is in no layout.
    ApplyDeviceLayout();
}

// Defined here because the header only forward-declares TSumupPay, and the unique_ptr needs the
// complete type to delete it.
TSuperkasseFr::~TSuperkasseFr() = default;

// Creates the widgets once, in their tablet arrangement; ApplyDeviceLayout moves some of them
// later. The page-change signals are connected only near the end, because adding the first page
// already emits currentChanged and ApplyDeviceLayout would then touch widgets that don't exist
// yet.
void TSuperkasseFr::BuildLayout()
{
    setObjectName(QStringLiteral("TSuperkasseFr"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    root->addWidget(TabControl1);

    // --- Main page: basket left, keys right (on a phone: two tabs) ---------------------------
    tiMain = new QWidget(TabControl1);
    tiMain->setObjectName(QStringLiteral("tiMain"));
    auto *mainLayout = new QHBoxLayout(tiMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    tcMainInner = new QTabWidget(tiMain);
    tcMainInner->setObjectName(QStringLiteral("tcMainInner"));
    mainLayout->addWidget(tcMainInner);
    auto *basketPage = new QWidget(tcMainInner);
    basketPage->setObjectName(QStringLiteral("tiBasket"));
    auto *basketRow = new QHBoxLayout(basketPage);
    basketRow->setContentsMargins(0, 0, 0, 0);
    // The basket must stay tab 0 and the keys tab 1: ApplyDeviceLayout addresses both by these
    // fixed indexes.
    tcMainInner->addTab(basketPage, QStringLiteral("Warenkorb"));
    tiActions = new QWidget(tcMainInner);
    tiActions->setObjectName(QStringLiteral("tiActions"));
    auto *actionsLayout = new QVBoxLayout(tiActions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    // On a phone the total and the selected article show above the keys too.
    RActionsInfo = new QWidget(tiActions);
    RActionsInfo->setObjectName(QStringLiteral("RActionsInfo"));
    // Starts empty. ApplyDeviceLayout moves txtTotal and lvActiveArtikel in here while the key tab
    // shows on a phone, and takes them out again afterwards.
    factionsInfo = new QVBoxLayout(RActionsInfo);
    factionsInfo->setContentsMargins(4, 4, 4, 4);
    actionsLayout->addWidget(RActionsInfo);
    tcMainInner->addTab(tiActions, QStringLiteral("Tasten"));

    RLeft = new QWidget(basketPage);
    RLeft->setObjectName(QStringLiteral("RLeft"));
    basketRow->addWidget(RLeft, 1);
    auto *left = new QVBoxLayout(RLeft);
    left->setContentsMargins(4, 4, 4, 4);

    auto *header = new QHBoxLayout;
    // Kept so that ApplyDeviceLayout can put the total back beside the salesperson's name.
    fheader = header;
    fleft = left;
    LVerkaufer = new QLabel(RLeft);
    LVerkaufer->setObjectName(QStringLiteral("LVerkaufer"));
    // Plain text keeps a name containing characters such as < or & literal; by default a QLabel
    // may take such text for rich text.
    LVerkaufer->setTextFormat(Qt::PlainText);
    txtTotal = new QLabel(MoneyStr(0), RLeft);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    QFont big = txtTotal->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    txtTotal->setFont(big);
    txtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed vertical policy keeps the total at its natural height when it moves from the
    // header row into the vertical layout above the keys.
    txtTotal->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->addWidget(LVerkaufer, 1);
    header->addWidget(txtTotal);
    left->addLayout(header);

    // The customer label opens the customer search; the customer lines under it, once a
    // customer is chosen, open that customer's record.
    LKunde = new QLabel(QStringLiteral("Kunde"), RLeft);
    LKunde->setObjectName(QStringLiteral("LKunde"));
    LKunde->setTextFormat(Qt::PlainText);
    LKunde->setMinimumHeight(Style::Metrics().touchTarget);
    LKunde->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter turns the mouse release into the tap.
    LKunde->installEventFilter(this);
    left->addWidget(LKunde);

    Rectangle4 = new QWidget(RLeft);
    Rectangle4->setObjectName(QStringLiteral("Rectangle4"));
    auto *customer = new QVBoxLayout(Rectangle4);
    customer->setContentsMargins(0, 0, 0, 0);
    customer->setSpacing(0);
    txtKunde1 = new QLabel(Rectangle4);
    txtKunde1->setObjectName(QStringLiteral("txtKunde1"));
    txtKunde2 = new QLabel(Rectangle4);
    txtKunde2->setObjectName(QStringLiteral("txtKunde2"));
    for (QLabel *l : {txtKunde1, txtKunde2}) {
        l->setTextFormat(Qt::PlainText);
        customer->addWidget(l);
    }
    // The two labels don't handle mouse events themselves, so a tap on either passes up to
    // Rectangle4 and this one filter covers both lines.
    Rectangle4->installEventFilter(this);
    // Stays hidden until LoadCustomerData has filled the lines; ResetForm hides it again.
    Rectangle4->hide();
    left->addWidget(Rectangle4);

    auto *input = new QHBoxLayout;
    Einput = new QLineEdit(RLeft);
    Einput->setObjectName(QStringLiteral("Einput"));
    Einput->setPlaceholderText(QStringLiteral("Artikelnummer oder EAN"));
    Einput->setMinimumHeight(Style::Metrics().touchTarget);
    btnSearch = NewButton(RLeft, "btnSearch", QStringLiteral("Suchen"));
    btnScan = NewButton(RLeft, "btnScan", QStringLiteral("Scannen"));
    input->addWidget(Einput, 1);
    input->addWidget(btnSearch);
    input->addWidget(btnScan);
    left->addLayout(input);

    tcInner = new QTabWidget(RLeft);
    tcInner->setObjectName(QStringLiteral("tcInner"));
    tiMainInner = new QWidget(tcInner);
    tiMainInner->setObjectName(QStringLiteral("tiMainInner"));
    auto *listLayout = new QVBoxLayout(tiMainInner);
    listLayout->setContentsMargins(0, 0, 0, 0);
    lvData = new TMListView(tiMainInner);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->SetItemHeight(60);
    listLayout->addWidget(lvData);
    tcInner->addTab(tiMainInner, QStringLiteral("Positionen"));
    tiSerials = new QWidget(tcInner);
    tiSerials->setObjectName(QStringLiteral("tiSerials"));
    auto *serialLayout = new QVBoxLayout(tiSerials);
    serialLayout->setContentsMargins(0, 0, 0, 0);
    RSerialsInner = new QWidget(tiSerials);
    RSerialsInner->setObjectName(QStringLiteral("RSerialsInner"));
    auto *serialInner = new QVBoxLayout(RSerialsInner);
    serialInner->setContentsMargins(0, 0, 0, 0);
    FSerials = new TSerialNrFr(RSerialsInner);
    serialInner->addWidget(FSerials);
    serialLayout->addWidget(RSerialsInner, 1);
    BBackFromSerials = NewButton(tiSerials, "BBackFromSerials", QStringLiteral("Anwenden"));
    serialLayout->addWidget(BBackFromSerials);
    tcInner->addTab(tiSerials, QStringLiteral("Seriennummern"));
    // The serial tab and the tab bar stay hidden until lvDataItemClick meets a position that needs
    // serial numbers. The index 1 is fixed there too, so the order of the two tabs matters.
    tcInner->setTabVisible(1, false);
    tcInner->tabBar()->hide();
    left->addWidget(tcInner, 1);

    // The selected article shows on the value page above the popup (ApplyDeviceLayout places
    // it), on a phone's key page too.
    lvActiveArtikel = new QListWidget(RLeft);
    lvActiveArtikel->setObjectName(QStringLiteral("lvActiveArtikel"));
    lvActiveArtikel->setFixedHeight(Style::Metrics().touchTarget + 4);
    lvActiveArtikel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvActiveArtikel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The payment lines sit under the basket, and on the payment page while that shows.
    RZahlung = new QWidget(RLeft);
    RZahlung->setObjectName(QStringLiteral("RZahlung"));
    auto *zahlung = new QVBoxLayout(RZahlung);
    zahlung->setContentsMargins(0, 0, 0, 0);
    LBZahlung = new QListWidget(RZahlung);
    LBZahlung->setObjectName(QStringLiteral("LBZahlung"));
    LBZahlung->setItemDelegate(new TZahlungLineDelegate(LBZahlung));
    // Without focus a tap on a payment line can't take the keyboard input away from the article
    // field.
    LBZahlung->setFocusPolicy(Qt::NoFocus);
    // Shows three lines at once, and further lines scroll. With a touch target of 48 the list is 3
    // * 48 + 4 = 148 pixels high.
    LBZahlung->setFixedHeight(3 * PaymentLineHeight() + 4);
    zahlung->addWidget(LBZahlung);
    left->addWidget(RZahlung);

#ifdef VELKORA_DEVELOPER_BUILD
    // Exists only in developer builds; otherwise the pointer stays null, so other code must check
    // it before use. It deletes and reprices just as a swipe does.
    btnDebugDelete = NewButton(RLeft, "btnDebugDelete", QStringLiteral("Debug:DeleteItem"));
    left->addWidget(btnDebugDelete);
    connect(btnDebugDelete, &QPushButton::clicked, this, [this] {
        const int index = lvData->SelectedIndex();
        if (index >= 0) {
            DeleteRecord(index);
            UpdatePricesAndSums();
        }
    });
#endif

    // Built beside the basket as on a tablet; on a phone ApplyDeviceLayout moves the whole widget,
    // renderer included, to the key tab.
    RRight = new QWidget(basketPage);
    RRight->setObjectName(QStringLiteral("RRight"));
    auto *right = new QVBoxLayout(RRight);
    right->setContentsMargins(0, 0, 0, 0);
    fSchemeRenderer = new TSchemeRendererFr(RRight);
    right->addWidget(fSchemeRenderer, 1);
    // The container for the function keys. It goes into the renderer's own layout here and is
    // handed to the renderer in Init.
    RFunctions = new QWidget(fSchemeRenderer);
    RFunctions->setObjectName(QStringLiteral("RFunctions"));
    // Room for at least four by four touch targets, so 192 by 192 pixels with a touch target of
    // 48.
    RFunctions->setMinimumSize(4 * Style::Metrics().touchTarget, 4 * Style::Metrics().touchTarget);
    fSchemeRenderer->layout()->addWidget(RFunctions);
    basketRow->addWidget(RRight, 1);

    TabControl1->addWidget(tiMain);

    // --- Value page --------------------------------------------------------------------------
    tiValInsertNew = new QWidget(TabControl1);
    tiValInsertNew->setObjectName(QStringLiteral("tiValInsertNew"));
    auto *val = new QVBoxLayout(tiValInsertNew);
    // Kept because ApplyDeviceLayout inserts lvActiveArtikel into this layout, right below Text3.
    fvalPage = val;
    Text3 = new QLabel(QStringLiteral("Menge ändern"), tiValInsertNew);
    Text3->setObjectName(QStringLiteral("Text3"));
    val->addWidget(Text3);
    SuperkassePopupFr1 = new TSuperkassePopupFr(tiValInsertNew);
    val->addWidget(SuperkassePopupFr1, 1);
    auto *valButtons = new QHBoxLayout;
    RMengeCancel = NewButton(tiValInsertNew, "RMengeCancel", QStringLiteral("Abbrechen"));
    RMengeApply = NewButton(tiValInsertNew, "RMengeApply", QStringLiteral("Anwenden"));
    valButtons->addWidget(RMengeCancel);
    valButtons->addWidget(RMengeApply);
    val->addLayout(valButtons);
    TabControl1->addWidget(tiValInsertNew);
    BuildPaymentPage();

    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnScan, &QPushButton::clicked, this, [this] { btnScanClick(); });
    connect(lvData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { lvDataItemClick(index.row()); });
    connect(BBackFromSerials, &QPushButton::clicked, this, [this] { BBackFromSerialsClick(); });
    connect(RMengeApply, &QPushButton::clicked, this, [this] { RMengeApplyClick(); });
    connect(RMengeCancel, &QPushButton::clicked, this, [this] { RMengeCancelClick(); });
    // Where the total and the selected article belong depends on the visible tab and page, so both
    // switches run the layout again.
    connect(tcMainInner, &QTabWidget::currentChanged, this, [this] { ApplyDeviceLayout(); });
    connect(TabControl1, &QStackedWidget::currentChanged, this, [this] { ApplyDeviceLayout(); });
    // The swipe passes the list row counted from 0. DeleteRecord only removes the position, so the
    // new prices have to be requested separately.
    fswipe = new TSwipeToDelete(lvData, [this](int row) {
        DeleteRecord(row);
        UpdatePricesAndSums();
    });

    // Draws one of two forms, depending on what RefreshItem stored: a single line when "text" is
    // filled, otherwise three lines with the article's name, its quantity and prices, and its
    // discount details.
    lvData->OnDrawItem = [this](QPainter *p, const QRect &rect, int index, bool selected) {
        const auto text = [&](const char *key) {
            return lvData->ItemData(index, QLatin1String(key)).toString();
        };
        p->save();
        if (selected)
            p->fillRect(rect, palette().highlight());
        p->setPen(selected ? palette().highlightedText().color() : palette().text().color());
        const QRect inner = rect.adjusted(6, 2, -6, -2);
        const QString line = text("text");
        if (!line.isEmpty()) {
            p->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        p->fontMetrics().elidedText(line, Qt::ElideRight, inner.width()));
        } else {
            // Three equal lines: an item 60 pixels high leaves 56 inside, so h is 18 and the lines
            // start 0, 18 and 36 pixels below the top.
            const int h = inner.height() / 3;
            QFont bold = p->font();
            bold.setBold(true);
            p->setFont(bold);
            p->drawText(QRect(inner.left(), inner.top(), inner.width(), h),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(text("ArtBez"), Qt::ElideRight, inner.width()));
            // Back to the frame's normal font, since only the article's name is bold.
            p->setFont(font());
            p->drawText(QRect(inner.left(), inner.top() + h, inner.width(), h),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        text("Menge") + QStringLiteral(" x ") + text("Preis"));
            // Uses the same rectangle as the quantity and unit price, but aligned right, so both
            // share the middle line.
            p->drawText(QRect(inner.left(), inner.top() + h, inner.width(), h),
                        Qt::AlignRight | Qt::AlignVCenter, text("Gesamtpreis"));
            p->drawText(QRect(inner.left(), inner.top() + 2 * h, inner.width(), h),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(text("Rabatt"), Qt::ElideRight, inner.width()));
        }
        p->restore();
    };
}

void TSuperkasseFr::Init()
{
    // The renderer gets RFunctions as the container for its keys. Its callbacks were set in the
    // constructor, so they are in place whatever it reports from here on.
    fSchemeRenderer->Init(TSuperkasseSchema::ssHandy, RFunctions);
    // The sale's date is fixed when the screen starts and kept as a day number, not read again
    // from the clock for each position.
    fDatum = DayNumber::FromDateTime(QDateTime::currentDateTime());
    Einput->setFocus();
    ShowMainPage();
    tcInner->setCurrentWidget(tiMainInner);
    LVerkaufer->setText(fstaff.name);
    // The label shows the name and carries the staff number in its "tag" property; the number is
    // null when no staff number is known.
    LVerkaufer->setProperty("tag", fstaff.vnr);
    txtTotal->setText(MoneyStr(0));
    lvActiveArtikel->clear();
    // The same placeholder that ShowActiveArtikel shows while there is no current position.
    lvActiveArtikel->addItem(QStringLiteral("-"));
    lvActiveArtikel->item(0)->setSizeHint(QSize(0, Style::Metrics().touchTarget));
}

void TSuperkasseFr::SchemeInitialized(bool schemeisempty)
{
    // Remembered because ApplyDeviceLayout sets the visibility of RRight on each run. Without the
    // flag the next tab change or resize would bring back an empty key area.
    fSchemeEmpty = schemeisempty;
    RLeft->setVisible(!schemeisempty);
    RRight->setVisible(!schemeisempty);
}

void TSuperkasseFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // From the value or payment page, back is used up here and only returns to the main page. The
    // serial tab lies inside tiMain, so back from there counts as back from the main page and lets
    // the screen close.
    if (TabControl1->currentWidget() != tiMain) {
        handled = true;
        closeMe = false;
        ShowMainPage();
        SuperkassePopupFr1->Clear();
        return;
    }
    handled = false;
    closeMe = true;
}

// Adds the third page of TabControl1, with its own number popup so that a payment entry and a
// value entry don't share their input. RPaymentSum starts out with an empty layout.
void TSuperkasseFr::BuildPaymentPage()
{
    tiPaymentInsert = new QWidget(TabControl1);
    tiPaymentInsert->setObjectName(QStringLiteral("tiPaymentInsert"));
    auto *page = new QVBoxLayout(tiPaymentInsert);
    lblPaymentCaption = new QLabel(tiPaymentInsert);
    lblPaymentCaption->setObjectName(QStringLiteral("lblPaymentCaption"));
    lblPaymentCaption->setTextFormat(Qt::PlainText);
    page->addWidget(lblPaymentCaption);
    SuperkassePopupFr2 = new TSuperkassePopupFr(tiPaymentInsert);
    SuperkassePopupFr2->setObjectName(QStringLiteral("SuperkassePopupFr2"));
    page->addWidget(SuperkassePopupFr2, 1);
    RPaymentSum = new QWidget(tiPaymentInsert);
    RPaymentSum->setObjectName(QStringLiteral("RPaymentSum"));
    auto *sumLayout = new QVBoxLayout(RPaymentSum);
    sumLayout->setContentsMargins(0, 0, 0, 0);
    page->addWidget(RPaymentSum);
    auto *buttons = new QHBoxLayout;
    RPaymentInsertCancel
            = NewButton(tiPaymentInsert, "RPaymentInsertCancel", QStringLiteral("Abbrechen"));
    RPaymentInsert = NewButton(tiPaymentInsert, "RPaymentInsert", QStringLiteral("Zahlen"));
    buttons->addWidget(RPaymentInsertCancel);
    buttons->addWidget(RPaymentInsert);
    page->addLayout(buttons);
    TabControl1->addWidget(tiPaymentInsert);
    connect(RPaymentInsert, &QPushButton::clicked, this, [this] { RPaymentInsertClick(); });
    connect(RPaymentInsertCancel, &QPushButton::clicked, this,
            [this] { RPaymentInsertCancelClick(); });
}

void TSuperkasseFr::ShowMainPage()
{
    // Adding the list to this layout also makes RZahlung its parent again and takes it away from
    // wherever it was. This comes before the page switch, so the main page appears with its
    // payment lines in place.
    if (LBZahlung->parentWidget() != RZahlung)
        RZahlung->layout()->addWidget(LBZahlung);
    // A real page change emits currentChanged and so runs ApplyDeviceLayout. The tab of
    // tcMainInner is left alone: on a phone the user returns to whichever of basket and keys was
    // open before.
    TabControl1->setCurrentWidget(tiMain);
    tcInner->setCurrentWidget(tiMainInner);
}

// The delayed call has this frame as its context, so it is dropped if the frame is destroyed
// before the timer fires.
void TSuperkasseFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    // After the resize has been laid out, so the key container has its new size.
    QTimer::singleShot(0, this, [this] { ApplyDeviceLayout(); });
}

// Runs after each resize and page change, so it has to be repeatable: a widget is moved only if
// its parent is the wrong one. Changing the current tab in here can call it again from inside; the
// nested run then finds RRight already in place.
void TSuperkasseFr::ApplyDeviceLayout()
{
    const bool tablet = IsTablet();
    QWidget *basketPage = tcMainInner->widget(0);
    if (tablet) {
        if (RRight->parentWidget() != basketPage) {
            // setParent takes the widget out of its old layout and also hides it; the setVisible
            // call after both branches shows it again.
            RRight->setParent(basketPage);
            static_cast<QHBoxLayout *>(basketPage->layout())->addWidget(RRight, 1);
        }
        tcMainInner->tabBar()->hide();
        tcMainInner->setTabVisible(1, false);
        // The key tab may have been the current one, and on a tablet it has nothing left to show.
        tcMainInner->setCurrentIndex(0);
    } else {
        if (RRight->parentWidget() != tiActions) {
            RRight->setParent(tiActions);
            static_cast<QVBoxLayout *>(tiActions->layout())->addWidget(RRight, 1);
        }
        tcMainInner->setTabVisible(1, true);
        tcMainInner->tabBar()->show();
    }
    RRight->setVisible(!fSchemeEmpty);
    // True only on a phone with the key tab open and the value page closed. The value page needs
    // lvActiveArtikel for itself: opening it from the keys makes this false and moves the list
    // there, and closing it moves the list back.
    const bool onActions = !tablet && tcMainInner->currentWidget() == tiActions
                           && TabControl1->currentWidget() != tiValInsertNew;
    RActionsInfo->setVisible(onActions);
    // The total and the article line move as a pair, so checking the parent of one of them is
    // enough in each branch.
    if (onActions && txtTotal->parentWidget() != RActionsInfo) {
        factionsInfo->addWidget(txtTotal);
        factionsInfo->addWidget(lvActiveArtikel);
    } else if (!onActions && lvActiveArtikel->parentWidget() != tiValInsertNew) {
        fheader->addWidget(txtTotal);
        // Text3 is the first entry, at index 0, so the article line goes in at index 1, between
        // the caption and the number popup.
        fvalPage->insertWidget(fvalPage->indexOf(Text3) + 1, lvActiveArtikel);
    }
    // Comes last, so the renderer arranges its keys for the place where RRight has ended up.
    fSchemeRenderer->UpdateSchemeLayout();
}

bool TSuperkasseFr::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here. Anything not handled goes on to the base class,
    // including a tap on Rectangle4 while no customer number is set.
    if (watched == LKunde && event->type() == QEvent::MouseButtonRelease) {
        LKundeClick();
        return true;
    }
    if (watched == Rectangle4 && event->type() == QEvent::MouseButtonRelease
        && !fKundeNr.isNull()) {
        // Copied into a local and captured by value, so the detail screen gets the customer that
        // was tapped, whatever happens to fKundeNr afterwards.
        const int nr = fKundeNr.toInt();
        Host().Open<IKundenDetailScreen>(kKundenDetailScreen,
                                         [nr](IKundenDetailScreen &s) { s.Init(nr, 0); });
        return true;
    }
    return TVelkoraFr::eventFilter(watched, event);
}

// --- Basket list -------------------------------------------------------------------------------

void TSuperkasseFr::RefreshItem(int index)
{
    // Reads the table's current row, not row index: the caller must have moved the table to the
    // row that belongs to this list item.
    MemTable &t = fbasket.vtItems;
    // Clears every key first, because the branches below fill different ones. A leftover "text"
    // would make the painter draw an article as a single line.
    for (const char *key : {"ArtBez", "Menge", "Preis", "Gesamtpreis", "Rabatt", "text"})
        lvData->SetItemData(index, QLatin1String(key), QString());
    const MemField &artnr = t.FieldByName(QStringLiteral("artnr"));
    if (artnr.IsNull())
        return;
    const QString textorbez = t.FieldByName(QStringLiteral("textorbez")).AsString();
    // An article number of -1 marks a pure text line. It gets only "text", which selects the
    // one-line form in OnDrawItem.
    if (artnr.AsInteger() == -1) {
        lvData->SetItemData(index, QStringLiteral("text"), textorbez);
        return;
    }
    const auto field = [&](const char *name) -> const MemField & {
        return t.FieldByName(QLatin1String(name));
    };
    lvData->SetItemData(index, QStringLiteral("ArtBez"), textorbez);
    lvData->SetItemData(index, QStringLiteral("Menge"), PlainNumber(field("menge").AsVariant()));
    lvData->SetItemData(index, QStringLiteral("Preis"), MoneyStr(field("preis").AsFloat()));
    // A null sum stays blank, so that a position without a computed total doesn't look as if it
    // cost nothing.
    lvData->SetItemData(index, QStringLiteral("Gesamtpreis"),
                        field("preissum").IsNull() ? QString()
                                                   : MoneyStr(field("preissum").AsFloat()));
    // Joins discount sum, discount percent and delivery type with " | ". The separators are always
    // written: with a null rabattw the line starts with " | " before the percentage.
    QString rabatt = (field("rabattw").IsNull() ? QString() : MoneyStr(field("rabattw").AsFloat()))
                     + QStringLiteral(" | ") + THelperStrings::PercStr(field("rabatt").AsFloat())
                     + QStringLiteral(" | ")
                     + QStringLiteral(" %1").arg(field("lieferarttypstr").AsString());
    // The salesperson is added only where the position names one of its own.
    if (!field("PosVerkauferName").IsNull())
        rabatt += QStringLiteral(" | ") + field("PosVerkauferName").AsString();
    lvData->SetItemData(index, QStringLiteral("Rabatt"), rabatt);
}

void TSuperkasseFr::RefreshListView()
{
    MemTable &t = fbasket.vtItems;
    // The loop below moves the table to its end, so the current record number is kept here and
    // restored afterwards.
    const int current = t.RecNo();
    lvData->BeginUpdate();
    lvData->ClearItems();
    lvData->ReserveItems(t.RecordCount());
    for (t.First(); !t.Eof(); t.Next()) {
        const int index = lvData->AddItem();
        // The list is filled while the table is walked, so the item just added and the table's
        // current row are the same position, as RefreshItem requires.
        RefreshItem(index);
    }
    lvData->EndUpdate();
    // Record numbers count from 1. If the old number no longer fits, nothing is selected and the
    // table stays where the loop left it.
    if (current > 0 && current <= t.RecordCount()) {
        t.SetRecNo(current);
        SelectItemBy(current);
    }
    ShowActiveArtikel();
}

void TSuperkasseFr::SelectItemBy(int aindex)
{
    // Takes a record number from 1 and turns it into a list row from 0, so 3 selects row 2.
    // Numbers outside the list, 0 included, are ignored.
    if (aindex > 0 && aindex <= lvData->ItemCount())
        lvData->setCurrentIndex(lvData->model()->index(aindex - 1, 0));
}

void TSuperkasseFr::ShowActiveArtikel()
{
    // ResetForm empties this list completely, so its only item is created again here. A new item
    // has no size hint, which is why that is set each time.
    if (lvActiveArtikel->count() == 0)
        lvActiveArtikel->addItem(QString());
    lvActiveArtikel->item(0)->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    MemTable &t = fbasket.vtItems;
    QString line = QStringLiteral("-");
    if (!t.IsEmpty() && t.RecNo() > 0)
        line = t.FieldByName(QStringLiteral("textorbez")).AsString();
    lvActiveArtikel->item(0)->setText(line);
}

bool TSuperkasseFr::IsArtikelSelected()
{
    const int index = lvData->SelectedIndex();
    // The list's selection decides, and the table is moved to match it. After a true result
    // callers can read the chosen position straight from the table's current row; after false the
    // table may have moved too, for instance onto a text line.
    if (index >= 0 && index < fbasket.vtItems.RecordCount()) {
        fbasket.vtItems.SetRecNo(index + 1);
        if (fbasket.IsArtikelRow())
            return true;
    }
    Questions().ShowMessage(QStringLiteral("Keinen Artikel ausgewählt."), QStringLiteral("Info"));
    return false;
}

void TSuperkasseFr::lvDataItemClick(int index)
{
    MemTable &t = fbasket.vtItems;
    if (index < 0 || index >= t.RecordCount())
        return;
    // List rows count from 0 and table records from 1. From here on the clicked position is the
    // current row, which ShowActiveArtikel and the serial code below depend on.
    t.SetRecNo(index + 1);
    ShowActiveArtikel();
    // IsArtikelRow is checked first, and the cast to TArtikelItem further down relies on it as
    // well.
    const bool serials
            = fbasket.IsArtikelRow() && t.FieldByName(QStringLiteral("sertyp")).AsInteger() != 0;
    tcInner->setTabVisible(1, serials);
    tiSerials->setEnabled(serials);
    tcInner->tabBar()->setVisible(serials);
    if (!serials)
        return;
    // The frame edits the serial numbers; "Anwenden" writes them back.
    std::unique_ptr<TVerkaufItemAnc> position = fbasket.Dataset2Artikel(fstaff);
    // Holds only for an article row, which the early return above ensures. The object belongs to
    // the unique_ptr and ends with this method, so the pairs are copied into items for the frame.
    auto *artikel = static_cast<TArtikelItem *>(position.get());
    std::vector<ISerialNrScreen::TSerialItem> items;
    for (const TSerNrPair &pair : artikel->sernrlist)
        items.push_back({pair.Key, pair.Value});
    // The quantity is passed as a whole number with the fraction cut off: 3.0 gives 3, and 2.5
    // gives 2.
    FSerials->Init(items, int(t.FieldByName(QStringLiteral("menge")).AsFloat()));
}

void TSuperkasseFr::BBackFromSerialsClick()
{
    MemTable &t = fbasket.vtItems;
    // Asks the same two questions as lvDataItemClick, because this works on whichever row is
    // current now. For any other row nothing is written and the screen only goes back.
    if (fbasket.IsArtikelRow() && t.FieldByName(QStringLiteral("sertyp")).AsInteger() != 0) {
        std::unique_ptr<TVerkaufItemAnc> position = fbasket.Dataset2Artikel(fstaff);
        auto *artikel = static_cast<TArtikelItem *>(position.get());
        // Emptied before the frame fills it, so numbers removed in the frame don't survive from
        // the stored list.
        artikel->ClearSerItems();
        int menge = 0;
        FSerials->ReFillSers(*artikel, menge, true);
        const int id = t.FieldByName(QStringLiteral("id")).AsInteger();
        MemTable &s = fbasket.vtSerials;
        // The loop has no step of its own: after Delete the following row is already current, so
        // Next is called only for rows that are kept. Stepping after each deletion would skip the
        // second of two neighbouring rows of the same position.
        for (s.First(); !s.Eof();) {
            if (s.FieldByName(QStringLiteral("position")).AsInteger() == id)
                s.Delete();
            else
                s.Next();
        }
        // The position's id links these rows to it. Its old rows are gone by now, so writing the
        // full list creates no duplicates.
        for (const TSerNrPair &pair : artikel->sernrlist)
            s.AppendRecord({id, pair.Key, pair.Value});
        // The answer of a recalculation already under way was made from the old serial numbers and
        // must not replace the new ones.
        BasketChanged();
    }
    ShowMainPage();
}

void TSuperkasseFr::DeleteRecord(int index)
{
    // The list index counts from 0, the basket's record from 1: deleting list item 0 removes
    // record 1.
    fbasket.DeleteRecord(index + 1);
    // Marks the change before the list is rebuilt, so a running recalculation can't bring the
    // deleted position back. Prices are not requested here; callers follow up with
    // UpdatePricesAndSums.
    BasketChanged();
    RefreshListView();
}

void TSuperkasseFr::ResetForm()
{
    lvActiveArtikel->clear();
    txtKunde1->clear();
    txtKunde2->clear();
    Rectangle4->hide();
    // With a null number a tap on the customer area no longer opens a record, which matches the
    // hidden lines.
    fKundeNr = QVariant();
    // Table and list are emptied together, because list row n stands for record n + 1 everywhere
    // in this class.
    fbasket.vtItems.EmptyTable();
    lvData->ClearItems();
    LBZahlung->clear();
    txtTotal->setText(QStringLiteral("0 €"));
}

void TSuperkasseFr::LoadCustomerData(int nr)
{
    // The request captures only the number and touches no control; the labels are filled in the
    // second function. fKundeNr is not set here, so the caller must set it, or the lines appear
    // but a tap on them does nothing.
    Call<TKundeInfo>([nr](int) { return ClientModule2->GetKundeMethodsDMClient()->KundeInfo(nr); },
                     [this](TKundeInfo *info) {
                         // The server answers null for a customer it no longer knows (a loaded
                         // document may name one): the document stays without customer lines.
                         if (!info)
                             return;
                         txtKunde1->setText(info->FullName());
                         txtKunde2->setText(info->strasse);
                         Rectangle4->show();
                     },
                     QStringLiteral("KundeInfo"));
}
