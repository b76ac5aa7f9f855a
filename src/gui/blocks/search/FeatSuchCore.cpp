/*
 * Turns a feature list into controls stacked in a container and takes them down again. Both
 * builders walk the features in order, give each control the listener and a pointer to its
 * feature, then fix its height before stacking it. The active-filter list goes through the same
 * item factory as the option lists, so its items carry the same tags.
 */
#include "gui/blocks/search/FeatSuchCore.h"

#include "gui/blocks/input/SmallFrames.h"
#include "gui/blocks/search/FeatSuchItemFr.h"
#include "shared/FeatureSearchShared.h"

#include <QLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace FeatSuchCore {

namespace {

// The container's vertical layout, made when it has none; new controls go above the stretch
// that keeps them at the top.
QVBoxLayout *Stack(QWidget *aContainer)
{
    auto *layout = qobject_cast<QVBoxLayout *>(aContainer->layout());
    if (!layout) {
        layout = new QVBoxLayout(aContainer);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addStretch();
    }
    return layout;
}

void AddOnTop(QWidget *aContainer, QWidget *control)
{
    QVBoxLayout *layout = Stack(aContainer);
    // The stretch is expected to be the last item, so count() - 1 is the place just before it.
    // With two controls and the stretch the count is 3, the new control gets index 2, and the
    // features keep their order.
    layout->insertWidget(layout->count() - 1, control);
    // A child added to a container already on screen stays hidden until shown.
    control->show();
}

} // namespace

TFeatSuchItemFr *Feature2Control(QWidget *AOwner)
{
    auto *control = new TFeatSuchItemFr(AOwner);
    control->setObjectName(QString());
    return control;
}

void FeaturesToAccordion(IFeatureSucheList *afsl, QWidget *aContainer,
                         const TFeatWrapList &aFeatures)
{
    for (const auto &feature : aFeatures.Values) {
        auto *section = new TAccordionItemFr(aContainer);
        section->setObjectName(QString());
        section->SetCaption(feature->caption);
        TFeatSuchItemFr *control = Feature2Control(section);
        control->Init(afsl, feature.get());
        // RealHeight counts the list's items, so it gives the right height only after Init has
        // filled them.
        control->setFixedHeight(control->RealHeight());
        section->AddControl(control);
        section->SetIsOpen(false);
        AddOnTop(aContainer, section);
    }
}

void FeaturesToRow(IFeatureSucheList *afsl, QWidget *aContainer, const TFeatWrapList &aFeatures)
{
    for (const auto &feature : aFeatures.Values) {
        TFeatSuchItemFr *control = Feature2Control(aContainer);
        control->SetIsRowLayout(true);
        control->Init(afsl, feature.get());
        control->setFixedHeight(control->RealHeight());
        AddOnTop(aContainer, control);
    }
}

bool IsActiveOption(const TFeature &afeat, const TOption &aOption)
{
    if (afeat.typ == TOptionTyp::otSlider)
        return afeat.MaxPosition != afeat.Max || afeat.MinPosition != afeat.Min;
    return aOption.selected;
}

void ActiveFeaturesToContainer(IFeatureSucheList *, QListWidget *aContainer,
                               const TFeatWrapList &aFeatures)
{
    for (const auto &feature : aFeatures.Values)
        for (const auto &option : feature->options->Items)
            if (IsActiveOption(*feature, *option)) {
                // The factory already puts the item on aContainer; only its "caption [count]" text
                // is replaced below, the tags stay.
                QListWidgetItem *item
                        = TFeatSuchItemFr::CreateListItem(*feature, *option, aContainer);
                item->setText(feature->caption + QStringLiteral("-") + option->caption);
            }
}

void ClearContainer(QWidget *aContainer)
{
    QLayout *layout = aContainer->layout();
    if (!layout)
        return;
    // Runs backwards because each removal moves the later items down by one. The stretch has no
    // widget and stays, ready for the next controls.
    for (int i = layout->count() - 1; i >= 0; --i)
        if (QWidget *w = layout->itemAt(i)->widget()) {
            layout->removeWidget(w);
            // Later: a tap inside the control may be what asked for the rebuild.
            w->hide();
            w->deleteLater();
        }
}

} // namespace FeatSuchCore
