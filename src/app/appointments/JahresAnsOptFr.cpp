/*
 * Builds a slider for a number of months with a label that shows its value, and hands that value
 * out through Months, with no separate field for the choice.
 */
#include "app/appointments/JahresAnsOptFr.h"

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

TJahresAnsOptFr::TJahresAnsOptFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("JahresAnsOptFr"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Monate"), this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(1, 12);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(1);
    TrackBar1->setValue(2);
    TrackBar1->setMinimumHeight(48);
    // The first text is read from the slider because the connect below comes after setValue and so
    // misses the change to 2.
    lblValue = new QLabel(QString::number(TrackBar1->value()), this);
    lblValue->setAlignment(Qt::AlignCenter);
    connect(TrackBar1, &QSlider::valueChanged, lblValue,
            [this](int value) { lblValue->setText(QString::number(value)); });
    layout->addWidget(Label1);
    layout->addWidget(TrackBar1);
    layout->addWidget(lblValue);
    layout->addStretch();
}

int TJahresAnsOptFr::Months() const
{
    return TrackBar1->value();
}
