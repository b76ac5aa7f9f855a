/*
 * Shows the content of one box as a plain list filled from the server. Init keeps the name for the
 * caption and starts the call; the answer then rebuilds the list.
 */
#include "app/logistics/MultiMepoBoxDetailFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "gui/components/Grids.h"
#include "platform/MemTable.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Three stacked lines of 20 each.
constexpr int kRowHeight = 60;

} // namespace

TMultiMepoBoxDetailFr::TMultiMepoBoxDetailFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSelectionMode(QAbstractItemView::NoSelection);
    EnableKineticScrolling(ListView1);
    layout->addWidget(ListView1);
}

QString TMultiMepoBoxDetailFr::FrameCaption()
{
    return fboxname;
}

void TMultiMepoBoxDetailFr::Init(int lagerboxnr, const QString &boxname)
{
    fboxname = boxname;
    // The answer can arrive after the screen has been destroyed; the guarded pointer is then null
    // and the callback leaves without touching the list.
    QPointer<TMultiMepoBoxDetailFr> self(this);
    Call<MemTable>(
            [lagerboxnr](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->LagerBoxDetail(lagerboxnr);
            },
            [self](MemTable *rows) {
                if (!self)
                    return;
                // Cleared here and not before the call, so a second Init replaces the rows instead
                // of adding to them.
                self->ListView1->clear();
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const auto text = [rows](const char *field) {
                        return rows->FieldByName(QLatin1String(field)).AsString();
                    };
                    // Passing the list as parent appends the item and gives the list its
                    // ownership. Make A, description B, EAN 123 and quantity 5 become the lines "A
                    // B", "123" and "5 Stck.".
                    auto *item = new QListWidgetItem(
                            text("fabrikat") + QLatin1Char(' ') + text("artbez") + QLatin1Char('\n')
                                    + text("ean") + QLatin1Char('\n') + text("menge")
                                    + QStringLiteral(" Stck."),
                            self->ListView1);
                    item->setSizeHint(QSize(0, kRowHeight));
                }
            },
            QStringLiteral("TMultiMepoBoxDetailFr LagerBoxDetail"));
}
