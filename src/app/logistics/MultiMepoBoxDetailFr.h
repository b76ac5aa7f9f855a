#pragma once

#include "gui/components/VelkoraFr.h"

class QListWidget;

// What one box of a multi-order picking run holds, one row per article: make and description,
// EAN, quantity. The caption is the box's name. Opened from the box states of the handover.
// GUI thread only.
class TMultiMepoBoxDetailFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TMultiMepoBoxDetailFr(QWidget *owner = nullptr);

    // Stores the name and loads the box's content.
    void Init(int lagerboxnr, const QString &boxname);
    QString FrameCaption() override;

    QListWidget *ListView1;

private:
    QString fboxname;
};
