#pragma once

#include "gui/components/VelkoraFr.h"

class IFeatureSucheList;
class QScrollArea;
class TFeatWrapList;

// The features beside the feature-search result: one closed accordion section per feature in a
// vertical scroll box. GUI thread only.
class TFeatSuchListFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TFeatSuchListFr(QWidget *owner = nullptr);

    // Replaces everything in the scroll box by the features' sections.
    void Init(IFeatureSucheList *afsl, const TFeatWrapList &aFeatures);

    QScrollArea *VertScrollBox1;
    QWidget *Content; // the scroll box's content
};

// The top features above the feature-search result: one row of options per feature.
// GUI thread only.
class TFeatSuchTopFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TFeatSuchTopFr(QWidget *owner = nullptr);

    // Replaces everything in the scroll box by the features' rows.
    void Init(IFeatureSucheList *afsl, const TFeatWrapList &aFeatures);

    QScrollArea *VertScrollBox1;
    QWidget *Content;
};
