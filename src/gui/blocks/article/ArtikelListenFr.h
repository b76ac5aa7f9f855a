#pragma once

#include "gui/components/VelkoraFr.h"

class QTabWidget;
class TArtikelListFr;
class TArtikelMerkListenFr;

// The article picker of the watch lists: the tab "Merklisten" with the watch lists in full mode
// and the tab "Tethering" with the articles a companion device sent. The host sets the article
// handlers of both frames and calls Init.
class TArtikelListenFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TArtikelListenFr(QWidget *AOwner = nullptr);

    void Init();

    QTabWidget *TabControl1;
    TArtikelMerkListenFr *ArtikelMerkListenFr1;
    TArtikelListFr *ArtikelListFr1;
};
