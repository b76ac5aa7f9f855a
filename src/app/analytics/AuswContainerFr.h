#pragma once

#include "app/analytics/AuswLoads.h"
#include "app/analytics/AuswertungFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/pickers/VelkoraGroup.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QPointer>

#include <map>
#include <memory>
#include <optional>

class QPushButton;
class TAuswertungGruppenMenuFr;
class TFilFirmCheckFr;
class TKarteiGruppenFr;
class TMonthYearSelectorFr;
class TPeriodenEditorFr;

// The group analyses: a menu of the fourteen analysis types, the product group from the shared
// group picker, the branches and firms, the period or month, and the result view of the chosen
// type. Every load takes the selections as they stand when it starts; a change of period, month,
// group or branches reloads at once.
class TAuswContainerFr : public TVelkoraFr, public IAuswContainerScreen, public ISecrets
{
    Q_OBJECT

public:
    explicit TAuswContainerFr(QWidget *owner = nullptr);
    ~TAuswContainerFr() override;

    // A group in the group tree's numbering (level 0: all groups); kept one level lower.
    void SetCurrentGroup(const TVelkoraGroup &group);
    void SetCurrentGroup(int level, int id, const QString &caption) override;
    const TVelkoraGroup &GetCurrentGroup() const { return fCurrentGrp; }
    // Frees the shown view and shows a new one of that type.
    void ChangeTyp(GruppenTyp typ);
    void ItemSelected(int typ);
    void ToggleSecrets(bool Value) override;
    void AuswsNeedsUpdate();
    void ReloadCurrentAnalyse();

    void PeriodSelected(const QDate &AVon, const QDate &ABis, const QDate &ACurrent,
                        const QDate &AVJVon, const QDate &AVJBis);
    void MonthYearSelected(const QDate &ADate);
    void GruppenSelected(const TVelkoraGroup &group);
    void FilFirmSelected();

    void Button1Click();
    void BGruppeClick();
    void BDateClick();
    void BEinstellungClick();
    void BFilFirmClick();

    TAuswertungFr *CurrentView() const;
    GruppenTyp CurrentTyp() const { return fCurrentAuswTyp; }
    const TDateInterval &CurrentDate() const { return fCurrentDate; }
    const TDateInterval &VJDate() const { return fVJDate; }
    QString DateCaption() const;

    QPushButton *Button1;
    QPushButton *BGruppe;
    QPushButton *BDate;
    QPushButton *BEinstellung;
    QPushButton *BFilFirm;
    QWidget *RDateSel;
    QWidget *RInnerContent;
    QWidget *mv;
    QWidget *mvGruppen;
    QWidget *mvFilFirm;
    TAuswertungGruppenMenuFr *AuswertungGruppenMenuFr1;
    TPeriodenEditorFr *FPeriodenEditorFr;
    TMonthYearSelectorFr *FMonthYearSelectorFr;
    TFilFirmCheckFr *FFilFirmSel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The phone or tablet sizes of the period editor, the buttons and the side panels.
    void ApplyFormFactor();
    // The group panel: beside the type menu or on a tablet 300 wide, else the form's width.
    int GruppenWidth() const;
    int GruppenWidthOnPhone() const;
    void OpenFilFirm();
    void UpdateDateSelector();
    void RefreshDateLabel();
    TAuswLoadParams Params() const;
    // The load of the current type, composed from the selections now.
    TAuswertungFr::TLoadWork ComposeLoad(GruppenTyp typ, TAuswertungFr *view,
                                         TAuswOptionsBaseFr *options,
                                         const TAuswLoadParams &params);
    void AlterUngeItemClick(TAuswertungFr *view, const TModelItemData &data);
    void ShowPanel(QWidget *panel, bool shown, int width);
    bool IsTablet() const;

    GruppenTyp fCurrentAuswTyp = GruppenTyp::Planvergleich;
    std::map<GruppenTyp, QPointer<TAuswertungFr>> FAuswFrames;
    TVelkoraGroup fCurrentGrp = TVelkoraGroup::AllesGroup();
    TDateInterval fCurrentDate;
    TDateInterval fVJDate;
    int fmonth = 1;
    int fyear = 2000;
    // The shared picker while the group panel holds it.
    QPointer<TKarteiGruppenFr> fgruppen;
    // The form factor the sizes were last set for; none before the first.
    std::optional<bool> ftabletLayout;
    QWidget *fcontent = nullptr; // the date panel and the result, beside the side panels
};
