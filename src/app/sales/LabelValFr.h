#pragma once

#include <QLabel>
#include <QWidget>

// One line of a totals area: a label at the left and its value at the right, 25 high.
class TLabelValFr : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 25;

    explicit TLabelValFr(QWidget *owner = nullptr);

    void Init(const QString &label, const QString &value);
    QString Label() const { return lblLabel->text(); }
    QString Value() const { return lblVal->text(); }

private:
    QLabel *lblLabel;
    QLabel *lblVal;
};
