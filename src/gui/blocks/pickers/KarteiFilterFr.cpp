#include "gui/blocks/pickers/KarteiFilterFr.h"

#include "gui/blocks/search/FabrikatSucheFr.h"

#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString kMarke = QStringLiteral("Marke");
}

TKarteiFilterFr::TKarteiFilterFr(QWidget *owner)
    : TSuchFilterFr(owner)
{
    tabFabrikat = new QWidget;
    tabFabrikat->setObjectName(QStringLiteral("tabFabrikat"));
    auto *layout = new QVBoxLayout(tabFabrikat);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1->addWidget(tabFabrikat);
    SetOKButtonVisible(false);
    lblValue->installEventFilter(this);
    rctValue->installEventFilter(this);
    Init();
}

TKarteiFilterFr::~TKarteiFilterFr() = default;

void TKarteiFilterFr::SetFilterName()
{
    FFilterName = {QStringLiteral("Preis"), QStringLiteral("Menge"), kMarke};
}

void TKarteiFilterFr::SetFilterField()
{
    FFilterField = {QStringLiteral("brutto"), QStringLiteral("menge"), QStringLiteral("fabrikat")};
}

void TKarteiFilterFr::SetFilterType()
{
    FFilterType = {QStringLiteral("num"), QStringLiteral("num"), QStringLiteral("str")};
}

void TKarteiFilterFr::SetValueType()
{
    FValueType = {QStringLiteral("single"), QStringLiteral("single"), QStringLiteral("multiple")};
}

void TKarteiFilterFr::InitOtherTabs() {}

bool TKarteiFilterFr::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == lblValue || watched == rctValue) && event->type() == QEvent::MouseButtonRelease)
        ValueClicked();
    return TSuchFilterFr::eventFilter(watched, event);
}

void TKarteiFilterFr::ValueClicked()
{
    if (lblFilterName->text() != kMarke)
        return;
    if (!FabrikatSucheFr1) {
        FabrikatSucheFr1 = new TFabrikatSucheFr(tabFabrikat);
        FabrikatSucheFr1->setObjectName(QStringLiteral("FabrikatSucheFr1"));
        tabFabrikat->layout()->addWidget(FabrikatSucheFr1);
        FabrikatSucheFr1->SetOnSelectedEvent(
                [this](const TFoundData &data) { FabrikatSelected(data.name); });
        FabrikatSucheFr1->Init(QString());
    }
    TabControl1->setCurrentWidget(tabFabrikat);
}

void TKarteiFilterFr::FabrikatSelected(const QString &AFabrikat)
{
    FilterSelected(QStringLiteral("fabrikat"));
    lblValue->setText(AFabrikat);
    AddNewStringItem(kMarke, AFabrikat);
    TabControl1->setCurrentWidget(tabOptions);
}
