/*
 * Lists the current working times of the repair orders and leads from a row to the order card or
 * to its time recording. Init fetches the rows and stores the order and customer numbers with each
 * item, where ItemTapped finds them again. Mouse and resize events come in through eventFilter;
 * the position of a tap within the row decides which screen opens. That tap also sets a flag, so
 * showEvent loads the list afresh when the user returns.
 */
#include "app/workshop/RauftragZeitenFr.h"

#include "api/ClientModule2.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/WerkstattRules.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"

#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

using namespace WerkstattRules;

namespace {

constexpr int kItemHeight = 90;
// Width of the drawn button only. Whether a tap counts as one on the button is decided by
// IsZeitButtonTap, and the text leaves kZeitButtonArea free, so a change here has to fit both.
constexpr int kButtonWidth = 100;

} // namespace

TRauftragZeitenFr::TRauftragZeitenFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("RauftragZeitenFr"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new TMListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(ListView1);
    // Mouse releases arrive at the viewport, while the resize is watched on the list itself, so
    // both need the filter.
    ListView1->viewport()->installEventFilter(this);
    ListView1->installEventFilter(this);
    LayoutList();
}

QString TRauftragZeitenFr::FrameCaption()
{
    return QStringLiteral("Repar.-Auftr. Zeiten");
}

void TRauftragZeitenFr::LayoutList()
{
    // The lower bound keeps the text widths positive before the list has a real size: at the
    // minimum they are 100 - 8 = 92.
    const int w = qMax(ListView1->viewport()->width(), kZeitButtonArea + 100);
    // Resizes that change only the height end here without building a new appearance.
    if (w == fListWidth)
        return;
    fListWidth = w;
    auto look = std::make_unique<TListItemAppearance>(float(w));
    look->SetItemHeight(kItemHeight);
    // The object names Text, Detail and Button are the keys under which Init stores each item's
    // data, so they must be changed together.
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.offset = QPointF(8, 4);
    text.width = float(w - kZeitButtonArea - 8);
    text.height = 28;
    look->Add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.offset = QPointF(8, 32);
    detail.width = float(w - kZeitButtonArea - 8);
    // With a row of 90 this is 54: the detail starts at 32 and ends at 86, 4 above the row's lower
    // edge.
    detail.height = kItemHeight - 36;
    detail.isDetailText = true;
    detail.wordWrap = true;
    detail.fontSize = 11;
    detail.textVerticalAlign = TItemAlign::Leading;
    look->Add(detail);
    TListItemObject button;
    button.name = QStringLiteral("Button");
    // At a width of 400 the button starts at 294 and ends at 394, leaving 6 free at the right.
    button.offset = QPointF(w - kButtonWidth - 6, 0);
    button.width = kButtonWidth;
    button.textAlign = TItemAlign::Center;
    button.color = Style::Palette().topBar;
    look->Add(button);
    ListView1->SetItemAppearance(std::move(look));
}

void TRauftragZeitenFr::Init()
{
    // The answer may arrive after the screen is gone; the pointer is null by then and the callback
    // returns.
    QPointer<TRauftragZeitenFr> self(this);
    Call<MemTable>(
            [](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->AlleAktuelleRauftragZeiten();
            },
            [self](MemTable *rows) {
                if (!self)
                    return;
                TMListView *list = self->ListView1;
                // Cleared before the check for rows, so an answer without a table leaves an empty
                // list instead of old entries.
                list->ClearItems();
                if (!rows)
                    return;
                // Reads from whichever record the loop stands on; a missing or null field gives an
                // empty text, and 0 in the number variant below.
                auto text = [rows](const char *name) {
                    const MemField *f = rows->FindField(QLatin1String(name));
                    return f && !f->IsNull() ? f->AsString() : QString();
                };
                auto number = [rows](const char *name) {
                    const MemField *f = rows->FindField(QLatin1String(name));
                    return f && !f->IsNull() ? f->AsInteger() : 0;
                };
                list->BeginUpdate();
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const int item = list->AddItem();
                    const MemField *beginn = rows->FindField(QStringLiteral("beginn"));
                    list->SetItemData(item, QStringLiteral("Text"), text("techniker"));
                    list->SetItemData(
                            item, QStringLiteral("Detail"),
                            ZeitenDetail(beginn && !beginn->IsNull() ? beginn->AsDateTime() : 0,
                                         text("repnr"), text("taetigkeit"), text("modusname")));
                    list->SetItemData(item, QStringLiteral("Button"),
                                      QStringLiteral("Zeiterfassung"));
                    // These two keys belong to no drawn object; they only carry the numbers to
                    // ItemTapped.
                    list->SetItemData(item, QStringLiteral("nr"), number("repnr"));
                    list->SetItemData(item, QStringLiteral("kundnr"), number("kundnr"));
                }
                list->EndUpdate();
            },
            QStringLiteral("allerzeiten"));
}

// The x value is in viewport coordinates, as eventFilter delivers it, and is compared with the
// viewport's width.
void TRauftragZeitenFr::ItemTapped(int index, int x)
{
    if (index < 0 || index >= ListView1->ItemCount())
        return;
    const int nr = ListView1->ItemData(index, QStringLiteral("nr")).toInt();
    const int kundnr = ListView1->ItemData(index, QStringLiteral("kundnr")).toInt();
    // Set for both targets, since either screen may change what the list shows.
    fReloadOnShow = true;
    if (IsZeitButtonTap(x, ListView1->viewport()->width())) {
        // The working time of the order, under the name its area gives it, through the
        // interface the workshop asks of it.
        Host().OpenFrame(kArbeitszeitFrame.ClassName(), [nr, kundnr](TServicesFr *s) {
            // The frame is opened by class name and known only as a general screen, so the cast
            // asks whether it offers the interface.
            if (auto *zeit = dynamic_cast<IRepairOrderWorkingTime *>(s))
                zeit->Init(nr, kundnr, 0);
        });
        return;
    }
    Host().Open<IWerkstattDetailScreen>(kWerkstattDetailScreen,
                                        [nr](IWerkstattDetailScreen &card) { card.Init(nr); });
}

void TRauftragZeitenFr::showEvent(QShowEvent *event)
{
    TVelkoraFr::showEvent(event);
    if (fReloadOnShow) {
        // Cleared before loading, so one tap causes one reload and later showings without a tap
        // cause none.
        fReloadOnShow = false;
        Init();
    }
}

bool TRauftragZeitenFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListView1 && event->type() == QEvent::Resize)
        LayoutList();
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = ListView1->indexAt(mouse->position().toPoint());
        // A release below the last row has no valid index and is ignored.
        if (index.isValid())
            ItemTapped(index.row(), mouse->position().toPoint().x());
    }
    // The events are only observed: the base class still gets them and decides whether they go on
    // to the list.
    return TVelkoraFr::eventFilter(watched, event);
}
