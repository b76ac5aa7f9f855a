/*
 * Turns the article group browser into a group picker by hiding its brand list and placing an
 * options page on TabOther. "Zeigen" leads to OptionsSet from the tile and from the options page,
 * so the host gets the group through one handler. "Weiter" prepares the options page before its
 * tab is shown.
 */
#include "gui/blocks/pickers/KarteiGruppenFr.h"

#include "gui/blocks/pickers/KarteiGruppenOptionsFr.h"
#include "gui/components/ListView.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

void Caption(QPushButton *tile, const QString &text)
{
    // The caption is the first item of the tile's layout; a tile without a layout, or with no
    // label there, stays unchanged.
    if (QLayoutItem *item = tile->layout() ? tile->layout()->itemAt(0) : nullptr)
        if (auto *label = qobject_cast<QLabel *>(item->widget()))
            label->setText(text);
}

} // namespace

TKarteiGruppenFr::TKarteiGruppenFr(QWidget *owner)
    : TArtikelBaumNewFr(owner)
{
    // The brand list of the base gives way to the options page.
    edFabrikat->hide();
    lvFabrikat->hide();
    LOther->hide();
    Caption(RCOther, QStringLiteral("Weiter"));
    Caption(RCOption, QStringLiteral("Zeigen"));
    FOptionsFr = new TKarteiGruppenOptionsFr(TabOther);
    FOptionsFr->setObjectName(QStringLiteral("FOptionsFr"));
    TabOther->layout()->addWidget(FOptionsFr);
    FOptionsFr->SetOnFinished([this](QObject *) { OptionsSet(); });
    SetRCOptionHandler([this] { OptionsSet(); });
    SetRCOtherHandler([this] { ShowOptions(); });
}

TKarteiGruppenFr::~TKarteiGruppenFr() = default;

void TKarteiGruppenFr::InitGruppen(int ALevel, int AID, const QString &ABez)
{
    InitGroup(ALevel, AID, ABez);
    FOptionsFr->Init(true);
}

void TKarteiGruppenFr::OptionsSet()
{
    if (FOnGruppeSelected)
        FOnGruppeSelected(CurrentGroup());
}

void TKarteiGruppenFr::ShowOptions()
{
    FOptionsFr->Init(false);
    TabControl1->setCurrentWidget(TabOther);
}
