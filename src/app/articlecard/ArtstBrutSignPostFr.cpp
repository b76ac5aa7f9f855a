/*
 * Lists the views that can be opened for one article and sends a tap either to a screen or back to
 * the host. The constant table kEntries drives both halves: Init makes a row for each entry on
 * offer and stores the entry's table index in it, and the click handler uses that index to find
 * the entry again. Init looks at the price group handler while it fills the list, so the host must
 * set that handler before calling Init.
 */
#include "app/articlecard/ArtstBrutSignPostFr.h"

#include "gui/components/Grids.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/ThreadDM.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <array>

namespace {

struct TSignPostEntry
{
    const char *caption;
    const char *image;
    const char *screen; // null: the price groups, handed back to the host
};

constexpr std::array<TSignPostEntry, 5> kEntries{{
        {"Preislisten", "money_bills 64x64", "TPreiseListFr"},
        {"Datenpool", "data_shared_money 64x64", "TArtikelDatenpoolFr"},
        {"Onlinepreise", "store_money 64x64", "TArtikelTivomarkMarktpreiseFr"},
        {"VK-Entwicklung", "chart_line_money 64x64", "TArtikelPreisentwicklungFr"},
        {"Preisgruppen", "stairs_up_money 64x64", nullptr},
}};

constexpr int kEntryRole = Qt::UserRole + 1;

} // namespace

TArtstBrutSignPostFr::TArtstBrutSignPostFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setIconSize(QSize(40, 40));
    ListView1->setFrameShape(QFrame::NoFrame);
    EnableKineticScrolling(ListView1);
    layout->addWidget(ListView1);
    connect(ListView1, &QListWidget::itemClicked, this, &TArtstBrutSignPostFr::ListView1ItemClick);
}

void TArtstBrutSignPostFr::Init(int artnr)
{
    fArtNr = artnr;
    ListView1->clear();
    for (int i = 0; i < int(kEntries.size()); ++i) {
        const TSignPostEntry &entry = kEntries[i];
        const bool offered = entry.screen
                                     ? ScreenEntries::Offered(QString::fromLatin1(entry.screen))
                                     : bool(fOnPreisGruppenClicked);
        if (!offered)
            continue;
        auto *item = new QListWidgetItem(QString::fromUtf8(entry.caption), ListView1);
        if (entry.screen)
            ScreenEntries::BindRow(item, QString::fromLatin1(entry.screen));
        if (SourcesDM)
            item->setIcon(QIcon(SourcesDM->GetSourceBitmap(QString::fromLatin1(entry.image))));
        // This is the index into kEntries, not the row number, because entries left out shift the
        // rows. If only "Datenpool" is missing, "Onlinepreise" sits in row 1 but still carries
        // index 2.
        item->setData(kEntryRole, i);
        item->setSizeHint(QSize(0, Style::Metrics().listItemHeight));
    }
}

void TArtstBrutSignPostFr::ListView1ItemClick(QListWidgetItem *item)
{
    if (!item)
        return;
    // The host closes its popover only after this tap is through, so the list is not hidden
    // under the finger while it still handles the click.
    ThreadDM->XCall(this, [this] {
        if (fItemSelected)
            fItemSelected(this);
    });
    // The entry is taken from the constant table, so it stays valid whatever happens to the list
    // or its items afterwards.
    const TSignPostEntry &entry = kEntries.at(item->data(kEntryRole).toInt());
    if (!entry.screen) {
        // Checked again because the handler can be replaced after Init, and calling an empty
        // std::function throws.
        if (fOnPreisGruppenClicked)
            fOnPreisGruppenClicked();
        return;
    }
    // Copied so that the lambda carries the number itself and does not reach back into this frame.
    const int artnr = fArtNr;
    Host().OpenFrame(QString::fromLatin1(entry.screen), [artnr](TServicesFr *screen) {
        // A screen that does not implement IFrameDetail still opens, but is not given the article.
        if (auto *detail = dynamic_cast<IFrameDetail *>(screen))
            detail->Init(artnr);
    });
}
