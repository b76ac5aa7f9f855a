// The order card's actions on a loaded order: the bottom bar and the options panel, prints and
// the label, e-mail, signature, photos, attachments, working time, tasks, the route, deleting,
// documents, the customer record and the appointments.

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "api/TerminenMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/ServicePlatormFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "framework/DayNumber.h"
#include "framework/HelperStrings.h"
#include "framework/RtfToPlainText.h"
#include "gui/blocks/base/TerminSettingsDM.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

constexpr int kOptionsHeight = 400;
constexpr int kOptionsMs = 300;
constexpr int kGlyphOpen = 203;
constexpr int kGlyphClosed = 202;
constexpr int kCardPopoverWidth = 300;
constexpr int kCardPopoverHeight = 300;
constexpr int kTerminHeight = 100;

// An entry of the panel's lists: its caption, picture and the screen it needs (none: always).
struct TOption
{
    const char *caption;
    const char *image;
    const char *screen;
};

const TOption kBelegOptions[] = {
        {"Fakturieren", "invoice_euro_add 64x64", "TInvoiceFr"},
        {"Foto", "compact_camera 64x64", "TUploadFotosFr"},
        {"Arbeitszeit", "clock_forward", "TArbeitszeitFr"},
        {"E-Mail", "mail_forward 64x64", "TEmailSendungFr"},
        {"Drucken", "printer 64x64", nullptr},
        {"Serviceplattform", "help_earth 64x64", nullptr},
        {"Anlagen", "document_attachment 64x64", "TWerkstattImageListFr"},
        {"Signatur", "unterschriftenpad_v1", "TSignatureFr"},
        {"Löschen", "delete 64x64", nullptr},
};
const TOption kOrganisationOptions[] = {
        {"Termine", "calendar_clock 64x64", nullptr},
        {"Route", "earth_location 64x64", "TKundenGeoFr"},
        {"Aufgaben", "folder 64x64", "TAufgabenListFr"},
        {"Terminkalender", "calendar_clock 64x64", nullptr},
};
const TOption kBarButtons[] = {
        {"Termine", nullptr, nullptr},          {"Fakturieren", nullptr, "TInvoiceFr"},
        {"E-Mail", nullptr, "TEmailSendungFr"}, {"Route", nullptr, "TKundenGeoFr"},
        {"Foto", nullptr, "TUploadFotosFr"},    {"Arbeitszeit", nullptr, "TArbeitszeitFr"},
        {"Löschen", nullptr, nullptr},
};

bool Available(const char *screen)
{
    return !screen || TScreenRegistry::Instance().IsRegistered(QString::fromLatin1(screen));
}

QString DateTimeText(const MemField &f)
{
    return f.IsNull() ? QString()
                      : DayNumber::ToDateTime(f.AsDateTime())
                                .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// The appointment's note as one line: rich text read as such, plain lines joined by blanks.
QString InfoLine(const QString &info)
{
    if (info.isEmpty())
        return QString();
    const int rtf = info.indexOf(QLatin1String("{\\rtf1"));
    QString text = rtf >= 0 ? RtfToPlainText(info.mid(rtf)) : info;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.trimmed();
}

// The appointments of the order in two columns of lines: the left and right halves of the
// item hold the details, the note runs over the whole width at the bottom.
class TTerminListView : public TMListView
{
public:
    using TMListView::TMListView;

    // Where the last press was: the right third of an item opens the calendar.
    int PressX() const { return fpressX; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        fpressX = int(event->position().x());
        TMListView::mousePressEvent(event);
    }

    void PaintItem(QPainter *painter, const QStyleOptionViewItem &option, int index) override
    {
        const QRect r = option.rect.adjusted(8, 4, -8, -4);
        const int half = r.width() / 2;
        const int line = r.height() / 4;
        auto text = [this, index](int n) {
            return ItemData(index, QStringLiteral("Detail%1").arg(n)).toString();
        };
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(option.palette.text().color());
        const QFontMetrics fm(option.font);
        const int pairs[][2] = {{1, 2}, {3, 0}, {4, 5}, {6, 7}};
        for (int i = 0; i < 4; ++i) {
            const QRect left(r.left(), r.top() + i * line, pairs[i][1] ? half - 5 : r.width(),
                             line);
            painter->drawText(left, Qt::AlignLeading | Qt::AlignVCenter,
                              fm.elidedText(text(pairs[i][0]), Qt::ElideRight, left.width()));
            if (pairs[i][1]) {
                const QRect right(r.left() + half + 5, r.top() + i * line, half - 5, line);
                painter->drawText(right, Qt::AlignLeading | Qt::AlignVCenter,
                                  fm.elidedText(text(pairs[i][1]), Qt::ElideRight, right.width()));
            }
        }
        painter->setPen(option.palette.placeholderText().color());
        const QString note = text(8);
        // The note shares the second line with the time span: it starts in the right half or
        // after the span, whichever is later, so on a phone it never covers the end time.
        const int spanEnd = r.left() + fm.horizontalAdvance(text(3)) + 10;
        const int noteLeft = qMax(r.left() + half + 5, spanEnd);
        const int noteWidth = r.right() - noteLeft;
        if (!note.isEmpty() && noteWidth >= fm.horizontalAdvance(QStringLiteral("MMM")))
            painter->drawText(QRect(noteLeft, r.top() + line, noteWidth, line),
                              Qt::AlignLeading | Qt::AlignVCenter,
                              fm.elidedText(note, Qt::ElideRight, noteWidth));
        painter->setPen(option.palette.mid().color());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

private:
    int fpressX = 0;
};

// A popover over the card: a tap anywhere outside it puts it away, as the user expects of a
// menu, so it never stays over the controls below it. While it shows it is placed again whenever
// something on the card moves or changes size: the controls it sits above settle only after the
// card turned or narrowed.
class TCardPopover : public QFrame
{
public:
    TCardPopover(QWidget *owner, std::function<void()> place)
        : QFrame(owner)
        , fplace(std::move(place))
    {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QFrame::showEvent(event);
        qApp->installEventFilter(this);
    }
    void hideEvent(QHideEvent *event) override
    {
        qApp->removeEventFilter(this);
        QFrame::hideEvent(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w != this && !isAncestorOf(w) && w->isWindow() == false)
                hide();
        } else if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && fplace) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w != this && !isAncestorOf(w) && parentWidget()
                && (w == parentWidget() || parentWidget()->isAncestorOf(w)))
                fplace();
        }
        return QFrame::eventFilter(watched, event);
    }

private:
    std::function<void()> fplace;
};

// A button of the card's bottom bar: on a phone four of them share a row, and a caption wider
// than its button shortens with "…" instead of being cut at both ends. The whole caption stays
// the accessible name and the tool tip.
class TBarButton : public QPushButton
{
public:
    TBarButton(const QString &caption, QWidget *parent)
        : QPushButton(parent)
        , fcaption(caption)
    {
        setToolTip(caption);
        setAccessibleName(caption);
    }
    // Shows the caption rather than a picture.
    void ShowCaption()
    {
        fshowCaption = true;
        FitCaption();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        FitCaption();
    }

private:
    void FitCaption()
    {
        if (fshowCaption)
            setText(fontMetrics().elidedText(fcaption, Qt::ElideRight, width() - 16));
    }

    QString fcaption;
    bool fshowCaption = false;
};

QWidget *Popover(QWidget *owner, const char *name, std::function<void()> place)
{
    auto *frame = new TCardPopover(owner, std::move(place));
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->setFixedSize(kCardPopoverWidth, kCardPopoverHeight);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    frame->hide();
    return frame;
}

} // namespace

void TWerkstattDetailFr::BuildActions()
{
    // The bottom bar of the main tab: the ordinary buttons or, with the panel open, the two
    // list switches; the switch button opens and closes the panel above them.
    PnlSummary = new QWidget(tiMain);
    PnlSummary->setObjectName(QStringLiteral("PnlSummary"));
    auto *summary = new QVBoxLayout(PnlSummary);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(0);
    rctOptionsDetail = new QWidget(PnlSummary);
    rctOptionsDetail->setObjectName(QStringLiteral("rctOptionsDetail"));
    rctOptionsDetail->setMaximumHeight(0);
    auto *detail = new QVBoxLayout(rctOptionsDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    tcOptions = new QTabWidget(rctOptionsDetail);
    tcOptions->setObjectName(QStringLiteral("tcOptions"));
    tcOptions->tabBar()->hide();
    tcOptions->setDocumentMode(true);
    lvOptionBeleg = new QListWidget(tcOptions);
    lvOptionBeleg->setObjectName(QStringLiteral("lvOptionBeleg"));
    lvOptionOrganisation = new QListWidget(tcOptions);
    lvOptionOrganisation->setObjectName(QStringLiteral("lvOptionOrganisation"));
    tcOptions->addTab(lvOptionBeleg, QStringLiteral("tabOptionBeleg"));
    tcOptions->addTab(lvOptionOrganisation, QStringLiteral("tabOptionOrganisation"));
    detail->addWidget(tcOptions);
    summary->addWidget(rctOptionsDetail);
    for (QListWidget *list : {lvOptionBeleg, lvOptionOrganisation})
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { OptionTapped(item->text()); });

    auto *bar = new QWidget(PnlSummary);
    auto *barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(0, 0, 0, 0);
    barLine->setSpacing(2);
    rctButtons = new QWidget(bar);
    rctButtons->setObjectName(QStringLiteral("rctButtons"));
    // Pictures without captions, a finger's size each: on a phone they take two rows
    // (LayOutBarButtons).
    auto *buttons = new QGridLayout(rctButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    for (const TOption &o : kBarButtons) {
        if (!Available(o.screen))
            continue;
        const QString caption = QString::fromUtf8(o.caption);
        auto *b = new TBarButton(caption, rctButtons);
        b->setObjectName(QStringLiteral("btn_") + caption);
        const QPixmap picture
                = SourcesDM ? SourcesDM->GetSourceBitmap(QLatin1String(o.image)) : QPixmap();
        if (picture.isNull()) {
            b->ShowCaption();
        } else {
            b->setIcon(picture);
            b->setIconSize(QSize(32, 32));
        }
        b->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        fbarButtons << b;
        connect(b, &QPushButton::clicked, this, [this, caption] { OptionTapped(caption); });
    }
    // The bar's width follows the card: the columns it takes at a tablet's width must not keep
    // a window that narrows to a phone's wider than the display (LayOutBarButtons re-lays them).
    rctButtons->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LayOutBarButtons();
    rctOptions = new QWidget(bar);
    rctOptions->setObjectName(QStringLiteral("rctOptions"));
    auto *options = new QHBoxLayout(rctOptions);
    options->setContentsMargins(0, 0, 0, 0);
    for (const char *caption : {"Beleg", "Organisation"}) {
        auto *b = new QPushButton(QLatin1String(caption), rctOptions);
        b->setObjectName(QStringLiteral("btn") + QLatin1String(caption));
        b->setMinimumHeight(Style::Metrics().touchTarget);
        options->addWidget(b);
        const bool beleg = qstrcmp(caption, "Beleg") == 0;
        connect(b, &QPushButton::clicked, this, [this, beleg] { ShowOptionTab(beleg); });
    }
    rctOptions->hide();
    barLine->addWidget(rctButtons, 1);
    barLine->addWidget(rctOptions, 1);
    btnSwitchDetailOptions = new QPushButton(QStringLiteral("…"), bar);
    btnSwitchDetailOptions->setObjectName(QStringLiteral("btnSwitchDetailOptions"));
    btnSwitchDetailOptions->setProperty("imageIndex", kGlyphClosed);
    btnSwitchDetailOptions->setMinimumSize(Style::Metrics().touchTarget,
                                           Style::Metrics().touchTarget);
    connect(btnSwitchDetailOptions, &QPushButton::clicked, this,
            &TWerkstattDetailFr::SwitchOptions);
    barLine->addWidget(btnSwitchDetailOptions);
    summary->addWidget(bar);
    PnlSummary->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    static_cast<QVBoxLayout *>(tiMain->layout())->addWidget(PnlSummary, 0);

    // The print menu: a popover over the card.
    mvPrint = Popover(this, "mvPrint", [this] { PlacePrintMenu(); });
    ListView1 = new QListWidget(mvPrint);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    mvPrint->layout()->addWidget(ListView1);
    for (const auto &[caption, tag] :
         {std::pair{"Innendienst", 1}, std::pair{"Außendienst", 2}, std::pair{"Etikett", -1}}) {
        auto *item = new QListWidgetItem(QString::fromUtf8(caption), ListView1);
        item->setData(Qt::UserRole, tag);
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
    connect(ListView1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { PrintTapped(item->data(Qt::UserRole).toInt()); });

    mvBelegart = Popover(this, "mvBelegart", [this] { PlaceBelegartPopover(); });

    // The appointments tab: the list replaced by one that paints the two columns.
    auto *termine = new TTerminListView(tiTermin);
    termine->setObjectName(QStringLiteral("lvTermin"));
    termine->SetItemHeight(kTerminHeight);
    static_cast<QVBoxLayout *>(tiTermin->layout())->insertWidget(0, termine);
    delete lvTermin;
    lvTermin = termine;
    connect(lvTermin, &QListView::clicked, this, [this, termine](const QModelIndex &index) {
        TerminTapped(index.row(), termine->PressX());
    });
    auto *swipe = new TSwipeToDelete(lvTermin, [this](int row) { DeleteTermin(row); });
    swipe->SetEnabled(true);
    btnNeuerTermin->setEnabled(true);
    connect(btnNeuerTermin, &QPushButton::clicked, this, &TWerkstattDetailFr::NewTermin);

    btnBelegHinzu->setEnabled(true);
    connect(btnBelegHinzu, &QPushButton::clicked, this, &TWerkstattDetailFr::ShowBelegartPopover);
    CSBelege->OnItemClicked = [](const QVariant &value) {
        const int rechnr = value.toInt();
        if (!Available("TInvoiceDetailFr"))
            return;
        Host().Open<IInvoiceDetail>(kInvoiceDetailScreen, [rechnr](IInvoiceDetail &editor) {
            editor.Init(rechnr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
        });
    };

    connect(btnKundenDetail, &QPushButton::clicked, this,
            [this] { OpenKundenDetail(Value("kundnr").toInt(), 0, -1); });
    connect(btnLAKundenDetail, &QPushButton::clicked, this,
            [this] { OpenKundenDetail(Value("LA_kundnr").toInt(), 0, -1); });
    connect(btnKundenAnsprech, &QPushButton::clicked, this, [this] {
        OpenKundenDetail(Value("kundnr").toInt(), IKundenDetailScreen::kTabAnsprechpartner,
                         Value("kundansprechnr").toInt());
    });
}

void TWerkstattDetailFr::LayOutBarButtons()
{
    auto *grid = static_cast<QGridLayout *>(rctButtons->layout());
    // One row where all of them and the switch fit with room to spare, else as many columns (at
    // most four) as leave every caption its full width: more registered screens mean more
    // buttons, and a phone cannot give each of them a quarter of its width.
    const int touch = Style::Metrics().touchTarget;
    const int count = int(fbarButtons.size());
    int cell = touch + 16;
    // The whole caption counts, not the shortened one a narrower bar left on the button.
    for (const QPushButton *b : std::as_const(fbarButtons))
        if (!b->text().isEmpty())
            cell = qMax(cell, b->fontMetrics().horizontalAdvance(b->accessibleName()) + 40);
    const int room = width() - (touch + 16);
    int columns = room >= count * cell ? qMax(1, count) : qBound(1, room / cell, 4);
    // A phone would need a third row for whole captions: two rows of finger-wide buttons leave
    // the list its room, and the captions shorten instead.
    const int twoRows = (count + 1) / 2;
    if (columns < twoRows && room / twoRows >= touch + grid->spacing())
        columns = twoRows;
    if (columns == fbarColumns)
        return;
    fbarColumns = columns;
    for (QPushButton *b : std::as_const(fbarButtons))
        grid->removeWidget(b);
    for (int i = 0; i < count; ++i)
        grid->addWidget(fbarButtons.at(i), i / columns, i % columns);
}

void TWerkstattDetailFr::resizeEvent(QResizeEvent *event)
{
    TCRUDFr::resizeEvent(event);
    if (rctButtons)
        LayOutBarButtons();
    // The popovers stay inside the card.
    if (mvPrint)
        PlacePrintMenu();
}

void TWerkstattDetailFr::PlacePrintMenu()
{
    // As high as its three entries and no wider than a phone leaves it, right above the bar that
    // holds the buttons, so none of them lies under it.
    const int rows = ListView1->count();
    const QMargins margins = mvPrint->contentsMargins() + mvPrint->layout()->contentsMargins();
    const int frame = margins.top() + margins.bottom();
    const int w = qMin(kCardPopoverWidth, width() - 16);
    const int h = rows * Style::Metrics().touchTarget + frame + 2 * ListView1->frameWidth();
    mvPrint->setFixedSize(w, h);
    const QWidget *bar = rctButtons->parentWidget();
    const int barTop = bar->isVisible() ? bar->mapTo(this, QPoint(0, 0)).y() : height();
    mvPrint->move(qMax(0, width() - w - 8), qMax(0, barTop - h - 8));
}

bool TWerkstattDetailFr::OptionsOpen() const
{
    return btnSwitchDetailOptions->property("imageIndex").toInt() == kGlyphOpen;
}

void TWerkstattDetailFr::FillOptions()
{
    // Filled once: a second opening must not add the entries again.
    if (lvOptionBeleg->count() > 0)
        return;
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    const bool korvanis = common && common->isKorvanisDB;
    auto add = [](QListWidget *list, const TOption &o) {
        if (!Available(o.screen))
            return;
        auto *item = new QListWidgetItem(QString::fromUtf8(o.caption), list);
        item->setData(Qt::UserRole, QLatin1String(o.image));
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    };
    for (const TOption &o : kBelegOptions)
        if (korvanis || qstrcmp(o.caption, "Serviceplattform") != 0)
            add(lvOptionBeleg, o);
    for (const TOption &o : kOrganisationOptions)
        add(lvOptionOrganisation, o);
}

void TWerkstattDetailFr::SwitchOptions()
{
    auto *animation = new QPropertyAnimation(rctOptionsDetail, "maximumHeight", rctOptionsDetail);
    animation->setDuration(kOptionsMs);
    if (!OptionsOpen()) {
        FillOptions();
        ShowOptionTab(true);
        animation->setStartValue(0);
        animation->setEndValue(kOptionsHeight);
        btnSwitchDetailOptions->setProperty("imageIndex", kGlyphOpen);
        btnSwitchDetailOptions->setText(QStringLiteral("×"));
        rctButtons->hide();
        rctOptions->show();
    } else {
        animation->setStartValue(kOptionsHeight);
        animation->setEndValue(0);
        btnSwitchDetailOptions->setProperty("imageIndex", kGlyphClosed);
        btnSwitchDetailOptions->setText(QStringLiteral("…"));
        rctButtons->show();
        rctOptions->hide();
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TWerkstattDetailFr::ShowOptionTab(bool beleg)
{
    tcOptions->setCurrentWidget(beleg ? lvOptionBeleg : lvOptionOrganisation);
}

template<class I>
I *TWerkstattDetailFr::OpenScreen(const QString &className)
{
    TServicesFr *screen = Host().OpenFrame(className);
    return screen ? dynamic_cast<I *>(screen) : nullptr;
}

void TWerkstattDetailFr::OptionTapped(const QString &caption)
{
    const QVariant repnrValue = Value("repnr");
    const int repnr = repnrValue.toInt();
    const int kundnr = Value("kundnr").toInt();
    const auto is = [&caption](const char *text) {
        return caption == QString::fromUtf8(text);
    };
    if (is("Terminkalender"))
        return; // shown for completeness; it opens nothing
    if (is("Termine")) {
        LoadTermin();
        tcMain->setCurrentWidget(tiTermin);
    } else if (is("Fakturieren")) {
        tcMain->setCurrentWidget(tiBeleg);
        ShowBelegartPopover();
    } else if (is("Drucken")) {
        PlacePrintMenu();
        mvPrint->raise();
        mvPrint->show();
    } else if (repnrValue.isNull()) {
        // The other actions need a saved order.
        return;
    } else if (is("E-Mail")) {
        SendEmail();
    } else if (is("Route")) {
        Route();
    } else if (is("Foto")) {
        Host().Open<IUploadFotosFrame>(kUploadFotosFrame, [repnr](IUploadFotosFrame &photos) {
            photos.Init(repnr, TModullTyp::mtWerkstatt);
        });
    } else if (is("Arbeitszeit")) {
        if (auto *time = OpenScreen<IRepairOrderWorkingTime>(kArbeitszeitFrame.ClassName()))
            time->Init(repnr, kundnr, 0);
    } else if (is("Löschen")) {
        DeleteOrder();
    } else if (is("Serviceplattform")) {
        OpenServicePlatform();
    } else if (is("Anlagen")) {
        Host().Open<IWerkstattImageListFrame>(kWerkstattImageListFrame,
                                              [repnr](IWerkstattImageListFrame &list) {
                                                  list.SetImageSize(200);
                                                  list.Init(repnr);
                                                  list.InitImages();
                                              });
    } else if (is("Signatur")) {
        Signature();
    } else if (is("Aufgaben")) {
        Host().Open<IAufgabenListFrame>(kAufgabenListFrame, [repnr](IAufgabenListFrame &tasks) {
            tasks.Init(repnr, TAufgabeTyp::atWerkstatt);
        });
    }
}

void TWerkstattDetailFr::PrintTapped(int tag)
{
    mvPrint->hide();
    if (Value("repnr").isNull())
        return;
    if (tag == -1)
        PrintEtikett();
    else
        PrintPDF(tag, {});
}

void TWerkstattDetailFr::PrintPDF(int subtype, std::function<void()> afterAction)
{
    PrintPDFFile(subtype, afterAction ? std::function<void(const QString &)>(
                                  [afterAction](const QString &) { afterAction(); })
                                      : std::function<void(const QString &)>());
}

void TWerkstattDetailFr::PrintPDFFile(int subtype, std::function<void(const QString &)> after)
{
    const int repnr = Value("repnr").toInt();
    const int atyp = Value("atyp").toInt();
    if (repnr <= 0)
        return;
    QPointer<TWerkstattDetailFr> self(this);
    Call<QString>(
            [repnr, atyp, subtype](int) {
                return std::make_unique<QString>(
                        ClientModule2->GetWerkstattMethodsDMClient()->PrintRepNr(repnr, atyp,
                                                                                 subtype));
            },
            [self, repnr, after](QString *pdf) {
                if (!self || !pdf)
                    return;
                const QString file = QDir(GetSharedFolderPath())
                                             .filePath(QStringLiteral("ID_%1.pdf").arg(repnr));
                THelperStrings::UnzippAndDecompress(*pdf, file);
                if (after)
                    after(file);
                else
                    self->OpenLocalFile(file);
            },
            QStringLiteral("Werkstatt PrintRepNr"));
}

void TWerkstattDetailFr::PrintEtikett()
{
    const int repnr = Value("repnr").toInt();
    if (repnr <= 0)
        return;
    Call<bool>(
            [repnr](int) {
                ClientModule2->GetWerkstattMethodsDMClient()->PrintEtikett(repnr);
                return std::make_unique<bool>(true);
            },
            {}, QStringLiteral("TWerkstattDetailFr PrintEtikett"));
}

void TWerkstattDetailFr::SendEmail()
{
    const int repnr = Value("repnr").toInt();
    const int kundnr = Value("kundnr").toInt();
    const QString name = Value("name").toString();
    const QString vorname = Value("vorname").toString();
    const QString email = Value("email").toString();
    PrintPDFFile(2, [repnr, kundnr, name, vorname, email](const QString &file) {
        Host().Open<IEmailSendungScreen>(kEmailSendungScreen, [=](IEmailSendungScreen &mail) {
            mail.SetSubject(QStringLiteral("Ihr Serviceauftrag ") + QString::number(repnr));
            mail.SetAttachment(file);
            // First name before the address: the recipient is the address, not the first name.
            mail.Init(kundnr, name, vorname, email);
        });
    });
}

void TWerkstattDetailFr::Signature()
{
    const int repnr = Value("repnr").toInt();
    const int atyp = Value("atyp").toInt();
    const int subtype = Value("ad_id").toBool() ? 2 : 1;
    QPointer<TWerkstattDetailFr> self(this);
    Host().OpenFrame(QString::fromLatin1(TSignatureFr::staticMetaObject.className()),
                     [self, repnr, atyp, subtype](TServicesFr *screen) {
                         auto *pad = qobject_cast<TSignatureFr *>(screen);
                         if (!pad)
                             return;
                         pad->Init();
                         pad->OnGetSignatureStream = [self, repnr, atyp,
                                                      subtype](const QByteArray &image) {
                             // An empty pad sends nothing.
                             if (!self || image.isEmpty())
                                 return;
                             auto wrap = std::make_shared<TStreamWrap>();
                             wrap->fdata = QString::fromLatin1(image.toBase64());
                             self->Call<int>(
                                     [repnr, atyp, subtype, wrap](int) {
                                         return std::make_unique<int>(
                                                 ClientModule2->GetWerkstattMethodsDMClient()
                                                         ->SavePDFWithSignature(
                                                                 repnr, atyp, subtype, wrap.get()));
                                     },
                                     {}, QString());
                         };
                     });
}

void TWerkstattDetailFr::Route()
{
    struct TKundstamm
    {
        std::unique_ptr<MemTable> info;
        QString images;
    };
    const int kundnr = Value("kundnr").toInt();
    Call<TKundstamm>(
            [kundnr](int) {
                auto r = std::make_unique<TKundstamm>();
                ClientModule2->GetKundeMethodsDMClient()->Kundstamm(kundnr, r->info, r->images);
                return r;
            },
            [](TKundstamm *r) {
                if (!r || !r->info || r->info->IsEmpty())
                    return;
                MemTable &t = *r->info;
                t.First();
                auto s = [&t](const char *f) {
                    return t.FieldByName(QLatin1String(f)).AsString();
                };
                const QString strasse = s("strasse"), plz = s("plz"), ort = s("ort"),
                              land = s("land");
                Host().Open<IKundenGeoFrame>(kKundenGeoFrame, [=](IKundenGeoFrame &map) {
                    map.Init(strasse, plz, ort, land);
                });
            },
            QStringLiteral("kundstamm"));
}

void TWerkstattDetailFr::DeleteOrder()
{
    // One deletion at a time; the card closes only once the server has deleted the order.
    if (fDeleting)
        return;
    const int repnr = Value("repnr").toInt();
    fDeleting = true;
    QPointer<TWerkstattDetailFr> self(this);
    Call<bool>(
            [repnr](int) {
                ClientModule2->GetWerkstattMethodsDMClient()->DeleteWerkstatt(repnr);
                return std::make_unique<bool>(true);
            },
            [self](bool *) {
                if (!self)
                    return;
                self->fDeleting = false;
                if (Host().CurrentFrame() == self.data())
                    Host().CloseFree();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fDeleting = false;
                self->ExceptionHandling(e);
            },
            QString());
}

void TWerkstattDetailFr::OpenKundenDetail(int kundnr, int tab, int ansprechnr)
{
    if (kundnr <= 0)
        return;
    QPointer<TWerkstattDetailFr> self(this);
    const int repnr = Value("repnr").toInt();
    Host().Open<IKundenDetailScreen>(kKundenDetailScreen, [=](IKundenDetailScreen &record) {
        record.SetExitOnBack(true);
        record.SetOnBack([self, repnr](IKundenDetailScreen &) {
            Host().CloseFree();
            if (self)
                self->Init(repnr);
        });
        if (ansprechnr >= 0)
            record.SetAnsprechNr(ansprechnr);
        record.Init(kundnr, tab);
    });
}

void TWerkstattDetailFr::OpenServicePlatform()
{
    if (!ServicePlatormFr1) {
        ServicePlatormFr1 = new TServicePlatormFr(tiServicePlatform);
        tiServicePlatform->layout()->addWidget(ServicePlatormFr1);
    }
    ServicePlatormFr1->Init(Value("artnr").toInt(), Value("fabrikat").toString());
    tcMain->setCurrentWidget(tiServicePlatform);
}

void TWerkstattDetailFr::ShowBelegartPopover()
{
    if (mvBelegart->layout()->count() == 0) {
        TServicesFr *frame = nullptr;
        IBelegartSel *picker = CreateRegisteredFrame(kBelegartSelScreen, mvBelegart, frame);
        if (!picker)
            return;
        mvBelegart->layout()->addWidget(frame);
        picker->SetOnSelectedItem([this](TVerkaufTyp typ, const QString &caption) {
            BelegartChosen(int(typ), caption);
        });
        picker->Init();
    }
    PlaceBelegartPopover();
    mvBelegart->raise();
    mvBelegart->show();
}

void TWerkstattDetailFr::PlaceBelegartPopover()
{
    // Above the "hinzufügen" button (the bottom of the documents tab while it is hidden),
    // inside the card; again after the card turned or narrowed.
    const QPoint at = btnBelegHinzu->isVisible()
                              ? btnBelegHinzu->mapTo(this, QPoint(0, 0))
                              : tiBeleg->mapTo(this, QPoint(0, tiBeleg->height()));
    mvBelegart->move(qBound(0, at.x(), qMax(0, width() - kCardPopoverWidth)),
                     qMax(0, at.y() - kCardPopoverHeight));
}

void TWerkstattDetailFr::BelegartChosen(int typ, const QString &caption)
{
    mvBelegart->hide();
    const QVariant repnr = Value("repnr");
    if (repnr.isNull())
        return;
    const int kundnr = Value("kundnr").toInt();
    QPointer<TWerkstattDetailFr> self(this);
    Host().Open<IBelegScreen>(kInvoiceScreen, [=](IBelegScreen &hub) {
        hub.InitKunde(kundnr, repnr.toInt(), TVerkaufTyp(typ), caption, TInitFromTyp::iftReparatur,
                      [self](int rechnr) {
                          if (self)
                              self->BelegCreated(rechnr);
                      });
    });
}

void TWerkstattDetailFr::BelegCreated(int rechnr)
{
    // Without the document editor in the program the card only shows the new document.
    if (Available(kInvoiceDetailScreen.ClassName().toLatin1().constData()))
        Host().Open<IInvoiceDetail>(kInvoiceDetailScreen, [rechnr](IInvoiceDetail &editor) {
            editor.Init(rechnr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
        });
    LoadData();
    tcMain->setCurrentWidget(tiMain);
    SetCurrentMode(TCurrentMode::Normal);
}

void TWerkstattDetailFr::LoadTermin()
{
    lvTermin->ClearItems();
    FPersonalList.clear();
    const QVariant repnr = Value("repnr");
    if (repnr.isNull())
        return;
    const int seq = ++fTerminSeq;
    QPointer<TWerkstattDetailFr> self(this);
    Call<MemTable>(
            [nr = repnr.toInt()](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->Termin(nr);
            },
            [self, seq](MemTable *rows) {
                if (!self || seq != self->fTerminSeq || !rows)
                    return;
                TMListView *list = self->lvTermin;
                list->ClearItems();
                self->FPersonalList.clear();
                auto s = [rows](const char *f) {
                    const MemField *field = rows->FindField(QLatin1String(f));
                    return field && !field->IsNull() ? field->AsString() : QString();
                };
                list->BeginUpdate();
                int last = -1;
                QVariant lastNr;
                QList<int> staff;
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const QVariant nr = rows->FieldByName(QStringLiteral("terminnr")).AsVariant();
                    const int vnr = rows->FieldByName(QStringLiteral("vnr")).AsInteger();
                    if (last >= 0 && nr == lastNr) {
                        const QString names
                                = list->ItemData(last, QStringLiteral("Detail4")).toString()
                                  + QStringLiteral(", ") + s("komplettname");
                        list->SetItemData(last, QStringLiteral("Detail4"), names);
                        staff << vnr;
                    } else {
                        last = list->AddItem(TItemPurpose::None, s("Bezeichnung"));
                        staff = {vnr};
                        const QString vorname = s("kundenvorname");
                        const MemField &beginn = rows->FieldByName(QStringLiteral("Beginn"));
                        const QStringList details = {
                                s("Bezeichnung"),
                                s("catbez"),
                                DateTimeText(beginn) + QStringLiteral(" - ")
                                        + DateTimeText(rows->FieldByName(QStringLiteral("Ende"))),
                                s("komplettname"),
                                vorname.isEmpty() ? s("kundenname")
                                                  : vorname + QLatin1Char(' ') + s("kundenname"),
                                s("Prioritaet"),
                                s("statusbez"),
                                InfoLine(s("info"))};
                        for (int i = 0; i < details.size(); ++i)
                            list->SetItemData(last, QStringLiteral("Detail%1").arg(i + 1),
                                              details.at(i));
                        list->SetItemData(last, QStringLiteral("terminnr"), nr);
                        list->SetItemData(last, QStringLiteral("datum"),
                                          beginn.IsNull() ? QVariant() : beginn.AsDateTime());
                    }
                    lastNr = nr;
                    self->FPersonalList.insert(nr.toInt(), staff);
                }
                list->EndUpdate();
            },
            QStringLiteral("werkstatt termin"));
}

void TWerkstattDetailFr::OpenCalendar(double date, const std::vector<int> &personal, bool withStaff)
{
    QPointer<TWerkstattDetailFr> self(this);
    Host().Open<ICalendarScreen>(kCalendarScreen, [=](ICalendarScreen &calendar) {
        calendar.SetOnBackClicked([self](QObject *) {
            Host().CloseFree();
            if (self)
                self->LoadTermin();
        });
        if (withStaff)
            calendar.Init(date, personal);
        else
            calendar.Init();
    });
}

void TWerkstattDetailFr::TerminTapped(int index, int x)
{
    if (index < 0 || index >= lvTermin->ItemCount())
        return;
    // Only the right third opens the calendar; the rest of the item is for reading.
    if (x <= lvTermin->viewport()->width() * 2 / 3)
        return;
    const int nr = lvTermin->ItemData(index, QStringLiteral("terminnr")).toInt();
    const QList<int> staff = FPersonalList.value(nr);
    OpenCalendar(lvTermin->ItemData(index, QStringLiteral("datum")).toDouble(),
                 std::vector<int>(staff.cbegin(), staff.cend()), true);
}

void TWerkstattDetailFr::DeleteTermin(int index)
{
    if (index < 0 || index >= lvTermin->ItemCount())
        return;
    const int nr = lvTermin->ItemData(index, QStringLiteral("terminnr")).toInt();
    QPointer<TWerkstattDetailFr> self(this);
    Call<bool>(
            [nr](int) {
                ClientModule2->GetTerminenMethodsDMClient()->DeleteTermin(nr);
                return std::make_unique<bool>(true);
            },
            [self](bool *) {
                if (self)
                    self->LoadTermin();
            },
            QStringLiteral("werkstatt deletetermin"));
}

void TWerkstattDetailFr::NewTermin()
{
    const int repnr = Value("repnr").toInt();
    const int technikernr = Value("technikernr").toInt();
    if (TerminSettingsDM) {
        TKundeData kunde;
        kunde.nr = Value("kundnr").toInt();
        kunde.name = Value("name").toString();
        kunde.vorname = Value("vorname").toString();
        kunde.strasse = Value("strasse").toString();
        kunde.plz = Value("plz").toString();
        kunde.ort = Value("ort").toString();
        kunde.tel = Value("telefon1").toString();
        kunde.komplettname = kunde.vorname.isEmpty()
                                     ? kunde.name
                                     : kunde.vorname + QLatin1Char(' ') + kunde.name;
        TerminSettingsDM->FKunde = kunde;
        TerminSettingsDM->FRepNr = repnr;
    }
    QPointer<TWerkstattDetailFr> self(this);
    Call<MemTable>(
            [repnr](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Ort(repnr); },
            [self, technikernr](MemTable *rows) {
                if (!self)
                    return;
                if (rows && !rows->IsEmpty() && TerminSettingsDM) {
                    rows->First();
                    TerminSettingsDM->FOrt.nr
                            = rows->FieldByName(QStringLiteral("ortnr")).AsInteger();
                    TerminSettingsDM->FOrt.name
                            = rows->FieldByName(QStringLiteral("ort")).AsString();
                } else if (rows && TerminSettingsDM) {
                    // No place in the customer's town: a place left from an earlier order
                    // would link this order's appointment to somewhere else.
                    TerminSettingsDM->FOrt = TFoundData();
                }
                const double today = DayNumber::FromDate(QDate::currentDate());
                self->OpenCalendar(today, {technikernr}, technikernr > 0);
            },
            QStringLiteral("werkstattdetail ort"));
}
