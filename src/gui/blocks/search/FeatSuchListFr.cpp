/*
 * Puts the feature controls into a scrolling frame, once as accordion sections and once as option
 * rows. Both frames share the same scroll box setup and differ only in the builder that Init
 * calls.
 */
#include "gui/blocks/search/FeatSuchListFr.h"

#include "gui/blocks/search/FeatSuchCore.h"

#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// A vertical scroll box filling the frame, with a content widget whose controls stack from the
// top.
QScrollArea *ScrollBox(QWidget *frame, QWidget *&content)
{
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QScrollArea(frame);
    box->setObjectName(QStringLiteral("VertScrollBox1"));
    // The content follows the viewport's width and grows with its controls; otherwise it would
    // keep its own size when controls are added later.
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(box->viewport(), QScroller::LeftMouseButtonGesture);
    content = new QWidget(box);
    content->setObjectName(QStringLiteral("Content"));
    box->setWidget(content);
    layout->addWidget(box);
    return box;
}

} // namespace

TFeatSuchListFr::TFeatSuchListFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    VertScrollBox1 = ScrollBox(this, Content);
}

void TFeatSuchListFr::Init(IFeatureSucheList *afsl, const TFeatWrapList &aFeatures)
{
    // On the first call Content has no layout yet and this does nothing; later it removes the
    // previous features before the new ones are stacked.
    FeatSuchCore::ClearContainer(Content);
    FeatSuchCore::FeaturesToAccordion(afsl, Content, aFeatures);
}

TFeatSuchTopFr::TFeatSuchTopFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    VertScrollBox1 = ScrollBox(this, Content);
}

void TFeatSuchTopFr::Init(IFeatureSucheList *afsl, const TFeatWrapList &aFeatures)
{
    FeatSuchCore::ClearContainer(Content);
    FeatSuchCore::FeaturesToRow(afsl, Content, aFeatures);
}
