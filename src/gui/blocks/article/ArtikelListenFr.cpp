/*
 * Puts the watch lists and the tethered articles into two tabs along the bottom edge; building the
 * frame requests no data, which is left to Init.
 */
#include "gui/blocks/article/ArtikelListenFr.h"

#include "gui/blocks/article/ArtikelListFr.h"
#include "gui/blocks/article/ArtikelMerkListenFr.h"

#include <QTabWidget>
#include <QVBoxLayout>

TArtikelListenFr::TArtikelListenFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(this);
    TabControl1->setTabPosition(QTabWidget::South);
    ArtikelMerkListenFr1 = new TArtikelMerkListenFr(TabControl1);
    ArtikelListFr1 = new TArtikelListFr(TabControl1);
    TabControl1->addTab(ArtikelMerkListenFr1, QStringLiteral("Merklisten"));
    TabControl1->addTab(ArtikelListFr1, QStringLiteral("Tethering"));
    layout->addWidget(TabControl1);
}

void TArtikelListenFr::Init()
{
    // Both tabs start loading at once, whichever is in front. Full mode shows the lists with their
    // articles expanded.
    ArtikelMerkListenFr1->Init(TArtikelMerkListenFr::TMode::Full);
    ArtikelListFr1->Init();
}
