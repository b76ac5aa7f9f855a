#include "app/analytics/AuswContainerFr.h"

#include "app/analytics/AuswertungMainMenuFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/periods/MonthYearSelectorFr.h"
#include "gui/blocks/periods/PeriodenEditorFr.h"
#include "gui/blocks/pickers/FilFirmCheckFr.h"
#include "gui/blocks/pickers/KarteiGruppenFr.h"
#include "gui/blocks/pickers/KarteiGruppenOptionsFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/GlobalProperties.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton *ToolButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    // Long captions (a period, a group) must not widen the screen beyond a phone's width.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setMinimumWidth(Style::Metrics().touchTarget);
    return button;
}

QWidget *SidePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

} // namespace

TAuswContainerFr::TAuswContainerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("ToolBar"));
    auto *tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(2);
    Button1 = ToolButton(toolbar, QStringLiteral("Button1"), QStringLiteral("Menu"));
    BGruppe = ToolButton(toolbar, QStringLiteral("BGruppe"), QStringLiteral("Gruppen auswählen"));
    BGruppe->setStyleSheet(QStringLiteral("text-align: left;"));
    BDate = ToolButton(toolbar, QStringLiteral("BDate"), QStringLiteral("-"));
    BEinstellung
            = ToolButton(toolbar, QStringLiteral("BEinstellung"), QStringLiteral("Einstellung"));
    BEinstellung->hide();
    BFilFirm = ToolButton(toolbar, QStringLiteral("BFilFirm"), QStringLiteral("Filialen"));
    tools->addWidget(Button1, 1);
    tools->addWidget(BGruppe, 3);
    tools->addWidget(BDate, 3);
    tools->addWidget(BEinstellung, 2);
    tools->addWidget(BFilFirm, 1);
    layout->addWidget(toolbar);

    auto *pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto *body = new QHBoxLayout(pnlMain);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    mv = SidePanel(pnlMain, QStringLiteral("mv"));
    mvGruppen = SidePanel(pnlMain, QStringLiteral("mvGruppen"));
    mvFilFirm = SidePanel(pnlMain, QStringLiteral("mvFilFirm"));
    auto *content = new QWidget(pnlMain);
    fcontent = content;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    RDateSel = new QWidget(content);
    RDateSel->setObjectName(QStringLiteral("RDateSel"));
    auto *dateLayout = new QVBoxLayout(RDateSel);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    RInnerContent = new QWidget(content);
    RInnerContent->setObjectName(QStringLiteral("RInnerContent"));
    auto *inner = new QVBoxLayout(RInnerContent);
    inner->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(RDateSel);
    contentLayout->addWidget(RInnerContent, 1);
    body->addWidget(mv);
    body->addWidget(mvGruppen);
    body->addWidget(mvFilFirm);
    body->addWidget(content, 1);
    layout->addWidget(pnlMain, 1);

    // 1-2: the period editor and the month picker in the date panel, both hidden at first.
    FPeriodenEditorFr = new TPeriodenEditorFr(RDateSel);
    FPeriodenEditorFr->hide();
    FMonthYearSelectorFr = new TMonthYearSelectorFr(RDateSel);
    FMonthYearSelectorFr->hide();
    FMonthYearSelectorFr->ChangeIsSelection = true;
    dateLayout->addWidget(FPeriodenEditorFr, 0, Qt::AlignHCenter);
    dateLayout->addWidget(FMonthYearSelectorFr, 0, Qt::AlignHCenter);

    // 4-5: the session's period and month.
    const QDate today = QDate::currentDate();
    fCurrentDate
            = ArtikelSettingsDM
                      ? ArtikelSettingsDM->GetCurrentDateInterval()
                      : TDateInterval::CreateFrom(QDate(today.year(), today.month(), 1), today);
    fVJDate = TDateInterval::CreateFrom(fCurrentDate.FromDatePrevYear(),
                                        fCurrentDate.ToDatePrevYear());
    const QDate begin
            = ArtikelSettingsDM ? ArtikelSettingsDM->GetCurrentDateBegin() : today.addMonths(-11);
    fmonth = begin.month();
    fyear = begin.year();

    // 6: the group of the shared picker.
    TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(Host());
    if (picker) {
        TVelkoraGroup g = picker->CurrentGroup();
        g.fisempty = g.IsRootGroup();
        SetCurrentGroup(g);
    } else {
        TVelkoraGroup all = TVelkoraGroup::AllesGroup();
        all.fisempty = true;
        SetCurrentGroup(all);
    }

    // 7: the date selectors.
    RDateSel->hide();
    FPeriodenEditorFr->SetOnPeriodSelected(
            [this](const QDate &v, const QDate &b, const QDate &c, const QDate &vjv,
                   const QDate &vjb) { PeriodSelected(v, b, c, vjv, vjb); });
    FPeriodenEditorFr->Init(fCurrentDate.FromDate, fCurrentDate.ToDate, fCurrentDate.ToDate);
    // The picker shows the month the analyses use.
    FMonthYearSelectorFr->InitBeginDate(fmonth, fyear);
    FMonthYearSelectorFr->SetOnSelected([this](const QDate &d) { MonthYearSelected(d); });

    // 8-10: the type menu in its side panel.
    AuswertungGruppenMenuFr1 = new TAuswertungGruppenMenuFr(mv);
    AuswertungGruppenMenuFr1->setObjectName(QStringLiteral("AuswertungGruppenMenuFr1"));
    mv->layout()->addWidget(AuswertungGruppenMenuFr1);
    AuswertungGruppenMenuFr1->fOnItemSelected = [this](int typ) {
        ItemSelected(typ);
    };
    AuswertungGruppenMenuFr1->Init();
    Host().MenuDisable();
    ShowPanel(mv, true, 250);
    // 11-12: the group and branch panels, hidden; the branch tree starts loading.
    ShowPanel(mvGruppen, false, 300);
    ShowPanel(mvFilFirm, false, 250);
    OpenFilFirm();
    // 2 and 13: the period editor's width and narrower buttons on a phone.
    ApplyFormFactor();

    connect(Button1, &QPushButton::clicked, this, &TAuswContainerFr::Button1Click);
    connect(BGruppe, &QPushButton::clicked, this, &TAuswContainerFr::BGruppeClick);
    connect(BDate, &QPushButton::clicked, this, &TAuswContainerFr::BDateClick);
    connect(BEinstellung, &QPushButton::clicked, this, &TAuswContainerFr::BEinstellungClick);
    connect(BFilFirm, &QPushButton::clicked, this, &TAuswContainerFr::BFilFirmClick);
}

TAuswContainerFr::~TAuswContainerFr()
{
    // The shared picker belongs to the host and outlives this screen.
    if (fgruppen && isAncestorOf(fgruppen)) {
        fgruppen->SetOnGruppeSelected({});
        KarteiOptions::HandBack(nullptr, fgruppen);
    }
    for (auto &[typ, view] : FAuswFrames)
        delete view.data();
}

bool TAuswContainerFr::IsTablet() const
{
    return NewLoginF && NewLoginF->IsTablet();
}

void TAuswContainerFr::ApplyFormFactor()
{
    // Taken again whenever the form changes size (a device turned, a window resized), so that
    // the sizes always fit the form as it is now and never hold it wider than a phone.
    const bool tablet = IsTablet();
    if (tablet == ftabletLayout)
        return;
    ftabletLayout = tablet;
    const int touch = Style::Metrics().touchTarget;
    // A phone gives the period editor its whole width and no more, whatever the editor asks.
    FPeriodenEditorFr->setMaximumWidth(tablet ? 450 : QWIDGETSIZE_MAX);
    FPeriodenEditorFr->setSizePolicy(tablet ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                     FPeriodenEditorFr->sizePolicy().verticalPolicy());
    RDateSel->layout()->setAlignment(FPeriodenEditorFr,
                                     tablet ? Qt::AlignHCenter : Qt::Alignment());
    if (tablet) {
        BFilFirm->setMinimumWidth(touch);
        BFilFirm->setMaximumWidth(QWIDGETSIZE_MAX);
        BDate->setMinimumWidth(touch);
        BGruppe->setMinimumWidth(touch);
        Button1->setMinimumWidth(touch);
        BEinstellung->setMinimumWidth(touch);
    } else {
        BFilFirm->setFixedWidth(50);
        BDate->setMinimumWidth(70);
        BGruppe->setMinimumWidth(100);
        // The remaining buttons keep room for their captions.
        for (QPushButton *button : {Button1, BEinstellung})
            button->setMinimumWidth(button->sizeHint().width());
        // One column on a phone: a side panel and a result beside it do not both fit.
        if (CurrentView() && mv->width() != 0)
            ShowPanel(mv, false, 0);
    }
    // The period's caption goes on one or two lines by the form factor.
    if (CurrentView())
        RefreshDateLabel();
    // The group panel's width belongs to the size it was opened at; an open one would hold the
    // form at its old width, so it closes and opens again at the new size.
    if (mvGruppen->width() != 0)
        ShowPanel(mvGruppen, false, 0);
}

int TAuswContainerFr::GruppenWidth() const
{
    return IsTablet() || mv->width() != 0 ? 300 : GruppenWidthOnPhone();
}

int TAuswContainerFr::GruppenWidthOnPhone() const
{
    return NewLoginF ? NewLoginF->RealWidth() : width();
}

void TAuswContainerFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    ApplyFormFactor();
}

void TAuswContainerFr::ShowPanel(QWidget *panel, bool shown, int width)
{
    // A group panel as wide as the form covers the result, which would widen the form; the
    // result goes first, before the panel's width makes the form grow.
    if (panel == mvGruppen)
        fcontent->setVisible(!shown || width < GruppenWidthOnPhone());
    // One side panel at a time on a phone; two of them would widen the form.
    if (shown && !IsTablet())
        for (QWidget *other : {mv, mvGruppen, mvFilFirm})
            if (other != panel && other->width() != 0)
                ShowPanel(other, false, 0);
    panel->setFixedWidth(shown ? width : 0);
    panel->setVisible(shown);
}

// --- Group ----------------------------------------------------------------------------------

void TAuswContainerFr::SetCurrentGroup(const TVelkoraGroup &group)
{
    // The analyses count levels one lower than the tree; all groups are level -1 without an id.
    if (group.IsRootGroup() || group.flevel <= 0 || group.GetIDNumber() < 0) {
        fCurrentGrp = TVelkoraGroup::AllesGroup();
        fCurrentGrp.fisempty = group.fisempty;
    } else {
        fCurrentGrp = group;
        fCurrentGrp.flevel = group.flevel - 1;
    }
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->SetCurrentGrp(fCurrentGrp);
    BGruppe->setText(fCurrentGrp.fisempty ? QStringLiteral("Alle") : fCurrentGrp.fcaption);
}

void TAuswContainerFr::SetCurrentGroup(int level, int id, const QString &caption)
{
    if (level <= 0 || id <= 0) {
        TVelkoraGroup all = TVelkoraGroup::AllesGroup();
        all.fisempty = true;
        SetCurrentGroup(all);
        return;
    }
    SetCurrentGroup(TVelkoraGroup::Create(level, id, caption));
}

void TAuswContainerFr::BGruppeClick()
{
    const bool shown = mvGruppen->width() != 0;
    if (shown) {
        ShowPanel(mvGruppen, false, 0);
        return;
    }
    // A phone has no room for the type menu beside the group tree.
    if (!IsTablet())
        ShowPanel(mv, false, 0);
    ShowPanel(mvGruppen, true, GruppenWidth());
    IScreenHost &host = Host();
    if (!KarteiOptions::SharedGruppen(host))
        KarteiOptions::InitKarteiOptions(host);
    TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(host);
    if (!picker)
        return;
    fgruppen = picker;
    picker->setParent(mvGruppen);
    mvGruppen->layout()->addWidget(picker);
    picker->show();
    picker->SetOnGruppeSelected([self = QPointer<TAuswContainerFr>(this)](const TVelkoraGroup &g) {
        if (self)
            self->GruppenSelected(g);
    });
    picker->OptionsFr()->UpdateDatePeriod();
}

void TAuswContainerFr::GruppenSelected(const TVelkoraGroup &group)
{
    SetCurrentGroup(group);
    AuswsNeedsUpdate();
    ReloadCurrentAnalyse();
    ShowPanel(mvGruppen, false, 0);
}

// --- Branches ---------------------------------------------------------------------------------

void TAuswContainerFr::OpenFilFirm()
{
    if (FFilFirmSel)
        return;
    FFilFirmSel = new TFilFirmCheckFr(mvFilFirm);
    FFilFirmSel->setObjectName(QStringLiteral("FFilFirmSel"));
    mvFilFirm->layout()->addWidget(FFilFirmSel);
    FFilFirmSel->SetSelectionMode(true);
    // The tree reports its arrival as a selection too, so a load that waited for a firm follows.
    FFilFirmSel->SetOnFilSelected([this] { FilFirmSelected(); });
    FFilFirmSel->Init();
}

void TAuswContainerFr::BFilFirmClick()
{
    const bool show = mvFilFirm->width() == 0;
    if (show && !IsTablet())
        ShowPanel(mv, false, 0);
    ShowPanel(mvFilFirm, show, 250);
}

void TAuswContainerFr::FilFirmSelected()
{
    AuswsNeedsUpdate();
    ReloadCurrentAnalyse();
    if (!IsTablet() && mvFilFirm->width() != 0)
        ShowPanel(mvFilFirm, false, 0);
}

// --- Types and views ------------------------------------------------------------------------

void TAuswContainerFr::Button1Click()
{
    ShowPanel(mv, mv->width() == 0, 250);
}

void TAuswContainerFr::ItemSelected(int typ)
{
    RDateSel->hide();
    // On a phone the result takes the whole width; "Menu" brings the types back.
    if (!IsTablet())
        ShowPanel(mv, false, 0);
    ChangeTyp(GruppenTyp(typ));
}

TAuswertungFr *TAuswContainerFr::CurrentView() const
{
    const auto it = FAuswFrames.find(fCurrentAuswTyp);
    return it == FAuswFrames.end() ? nullptr : it->second.data();
}

void TAuswContainerFr::ChangeTyp(GruppenTyp typ)
{
    for (auto &[t, view] : FAuswFrames)
        delete view.data();
    FAuswFrames.clear();
    // Throws for a value outside the types, before anything new is made.
    AuswLoads::DateView(typ);
    fCurrentAuswTyp = typ;
    auto *view = new TAuswertungFr(RInnerContent);
    view->fOptionsClazz = [typ](QWidget *owner) {
        return AuswLoads::CreateOptions(typ, owner);
    };
    view->fOnLoadEvent = [this, typ](TAuswertungFr *sender, TAuswOptionsBaseFr *options,
                                     const TAuswLoadParams &params) {
        return ComposeLoad(typ, sender, options, params);
    };
    if (typ == GruppenTyp::Umsatzuebersicht)
        view->fUseHeaderColumn = false;
    if (typ == GruppenTyp::UntergeordneteAlterstruktur)
        view->fOnItemClicked = [this](TAuswertungFr *sender, const TModelItemData &data) {
            AlterUngeItemClick(sender, data);
        };
    FAuswFrames[typ] = view;
    RInnerContent->layout()->addWidget(view);
    view->show();
    view->Init(Params());
    BEinstellung->setVisible(view->Options() != nullptr);
    UpdateDateSelector();
}

TAuswLoadParams TAuswContainerFr::Params() const
{
    return {fCurrentDate, fVJDate, fmonth, fyear, fCurrentGrp};
}

TAuswertungFr::TLoadWork TAuswContainerFr::ComposeLoad(GruppenTyp typ, TAuswertungFr *view,
                                                       TAuswOptionsBaseFr *options,
                                                       const TAuswLoadParams &params)
{
    AuswLoads::TAuswCall call;
    const std::vector<qint32> firmen
            = FFilFirmSel ? FFilFirmSel->GetFirmen() : std::vector<qint32>{};
    // Without a checked firm (the tree still loading or everything unchecked) there is nothing
    // to ask for; the tree's arrival or the next selection loads again.
    if (firmen.empty()) {
        view->MessageToShow = QString::fromUtf8(AuswLoads::kChooseBranch);
        return {};
    }
    call.firma = firmen.front();
    call.filialen = FFilFirmSel->GetFilialen();
    if (options)
        call.options = options->Values();
    call.level = params.group.flevel;
    call.id = params.group.GetIDNumber();
    call.params = params;
    call.showDBRoh
            = Host().GetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility)).toBool();
    call.ltyp = view->CustomStr1;
    call.lid = view->CustomStr2;
    QString message;
    TAuswertungFr::TLoadWork work = AuswLoads::Compose(typ, call, message);
    view->MessageToShow = message;
    return work;
}

void TAuswContainerFr::AlterUngeItemClick(TAuswertungFr *view, const TModelItemData &data)
{
    // The tapped row names its level type and id in its first two properties; a row with fewer
    // has nothing below it.
    if (data.fprops.size() < 2)
        return;
    view->LoadOnlySecondList = true;
    view->CustomStr1 = data.fprops[0].second;
    view->CustomStr2 = data.fprops[1].second;
    view->DoExplicitLoad();
}

void TAuswContainerFr::ToggleSecrets(bool Value)
{
    if (TAuswertungFr *view = CurrentView())
        view->ToggleSecrets(Value);
}

void TAuswContainerFr::AuswsNeedsUpdate()
{
    for (auto &[typ, view] : FAuswFrames)
        if (view)
            view->fRefreshRequired = true;
}

void TAuswContainerFr::ReloadCurrentAnalyse()
{
    TAuswertungFr *view = CurrentView();
    if (view && view->fRefreshRequired)
        view->RefreshWith(Params());
}

// --- Dates ------------------------------------------------------------------------------------

void TAuswContainerFr::UpdateDateSelector()
{
    switch (AuswLoads::DateView(fCurrentAuswTyp)) {
    case TDateSelectorType::Period:
        FPeriodenEditorFr->show();
        FMonthYearSelectorFr->hide();
        // At least the editor's own height, so that none of its rows overlap.
        RDateSel->setFixedHeight(std::max(250, FPeriodenEditorFr->sizeHint().height()));
        break;
    case TDateSelectorType::MonthYear:
        FPeriodenEditorFr->hide();
        FMonthYearSelectorFr->show();
        RDateSel->setFixedHeight(std::max(50, FMonthYearSelectorFr->sizeHint().height()));
        break;
    case TDateSelectorType::Nothing:
        break;
    }
    RefreshDateLabel();
}

QString TAuswContainerFr::DateCaption() const
{
    switch (AuswLoads::DateView(fCurrentAuswTyp)) {
    case TDateSelectorType::Period:
        return QStringLiteral("%1 - %2").arg(
                fCurrentDate.FromDate.toString(QStringLiteral("d.M.yyyy")),
                fCurrentDate.ToDate.toString(QStringLiteral("d.M.yyyy")));
    case TDateSelectorType::MonthYear:
        return QStringLiteral("%1 %2")
                .arg(QLocale().monthName(fmonth, QLocale::LongFormat))
                .arg(fyear);
    case TDateSelectorType::Nothing:
        break;
    }
    return QStringLiteral("-");
}

void TAuswContainerFr::RefreshDateLabel()
{
    // On a phone the period's two dates go on two lines of the narrow button.
    QString caption = DateCaption();
    if (!IsTablet())
        caption.replace(QStringLiteral(" - "), QStringLiteral("\n"));
    BDate->setText(caption);
}

void TAuswContainerFr::BDateClick()
{
    if (!CurrentView())
        return;
    // The date panel sits above the result, which a group panel on a phone covers.
    if (!RDateSel->isVisible() && !fcontent->isVisibleTo(this))
        ShowPanel(mvGruppen, false, 0);
    RDateSel->setVisible(!RDateSel->isVisible());
}

void TAuswContainerFr::PeriodSelected(const QDate &AVon, const QDate &ABis, const QDate &,
                                      const QDate &AVJVon, const QDate &AVJBis)
{
    fCurrentDate = TDateInterval::CreateFrom(AVon, ABis);
    fVJDate = TDateInterval::CreateFrom(AVJVon, AVJBis);
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->SetCurrentDateInterval(fCurrentDate);
    RefreshDateLabel();
    AuswsNeedsUpdate();
    ReloadCurrentAnalyse();
}

void TAuswContainerFr::MonthYearSelected(const QDate &ADate)
{
    fmonth = ADate.month();
    fyear = ADate.year();
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->SetCurrentDateBegin(QDate(fyear, fmonth, 1));
    RefreshDateLabel();
    AuswsNeedsUpdate();
    ReloadCurrentAnalyse();
}

void TAuswContainerFr::BEinstellungClick()
{
    TAuswertungFr *view = CurrentView();
    if (view && view->Options())
        Host().ShowFrame(view->Options());
}
