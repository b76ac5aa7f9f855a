/*
 * Creates the two shared frames once, parks them between screens and copies the filter's
 * selections out. The screen host stores both under fixed keys and they are looked up there again
 * when needed, so no pointer is cached here. InitKarteiOptions ends by handing the filter back,
 * the same path a screen takes when it has finished with it.
 */
#include "gui/blocks/pickers/KarteiOptions.h"

#include "gui/blocks/pickers/KarteiFilterOptionFr.h"
#include "gui/blocks/pickers/KarteiGruppenFr.h"
#include "gui/blocks/pickers/KarteiGruppenOptionsFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ServicesFr.h"

namespace {

const QString kFilter = QStringLiteral("KarteiFilterOption");
const QString kGruppen = QStringLiteral("KarteiGruppen");

// Between screens the frames wait hidden on the main form, so they always have a parent.
QWidget *Owner()
{
    return NewLoginF ? NewLoginF->Form() : nullptr;
}

} // namespace

namespace KarteiOptions {

TKarteiFilterOptionFr *SharedFilter(IScreenHost &host)
{
    // The cast gives null for a missing frame as well as for one of another type.
    return qobject_cast<TKarteiFilterOptionFr *>(host.SharedFrame(kFilter));
}

TKarteiGruppenFr *SharedGruppen(IScreenHost &host)
{
    return qobject_cast<TKarteiGruppenFr *>(host.SharedFrame(kGruppen));
}

void InitKarteiOptions(IScreenHost &host)
{
    TKarteiFilterOptionFr *filter = SharedFilter(host);
    if (filter) {
        filter->Init();
    } else {
        filter = new TKarteiFilterOptionFr(Owner());
        filter->setObjectName(QStringLiteral("KarteiFilterOptionFr"));
        filter->hide();
        host.KeepSharedFrame(kFilter, filter);
    }
    TKarteiGruppenFr *gruppen = SharedGruppen(host);
    if (!gruppen) {
        gruppen = new TKarteiGruppenFr(Owner());
        gruppen->setObjectName(QStringLiteral("KarteiGruppenFr"));
        gruppen->hide();
        host.KeepSharedFrame(kGruppen, gruppen);
    }
    gruppen->Init();
    // Works only after both frames are stored, because it finds them through the host.
    HandBackFilter(host);
}

void HandBackFilter(IScreenHost &host)
{
    HandBack(SharedFilter(host), SharedGruppen(host));
}

void HandBack(TKarteiFilterOptionFr *filter, TKarteiGruppenFr *gruppen)
{
    if (!filter)
        return;
    // Drops the callback of the screen that used the filter, so a later change cannot call into a
    // screen that has gone.
    filter->SetOnFilterSet({});
    filter->SetIsBelegArtNeeded(false);
    if (gruppen) {
        gruppen->OptionsFr()->TakeFilter(filter);
        return;
    }
    // Without a picker the filter waits under the main form, or without a parent if there is no
    // main form.
    filter->setParent(Owner());
    filter->hide();
    filter->SetIsInGruppenOption(true);
}

TKarteiSelection CurrentSelection()
{
    TKarteiSelection sel;
    TKarteiFilterOptionFr *filter = SharedFilter(TServicesFr::Host());
    if (!filter)
        return sel;
    // Copies the values, so later clicks in the filter do not change a selection already taken.
    sel.art = filter->SelectedArt();
    sel.firmen = filter->SelectedFirmen();
    sel.filialen = filter->SelectedFilialen();
    sel.vk = filter->SelectedVK();
    sel.la = filter->SelectedLA();
    sel.erledigt = filter->SelectedErledigt();
    sel.filter = filter->SelectedFilter();
    return sel;
}

} // namespace KarteiOptions
