#pragma once

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;

// What a capacity cell of a day stands for: the day's sum, the whole day or one time slot.
enum class TTerTypen { Sum, Tag, ZeitRaum };

// One capacity cell of an appointment container's day: a bar area with the booked time (other
// packages of the document included) and the time of the package on display, the hours as text
// and a selection mark. Capacities and booked times are in days, the package times in minutes,
// as the server and the package manager give them.
class TTerminContCellFr : public QWidget
{
    Q_OBJECT

public:
    explicit TTerminContCellFr(TTerTypen innerTyp, QWidget *owner = nullptr);

    void Init(const QVariant &aZeitRaumNR, double aTotal, double aUsed, double aFrom, double aTo,
              float aOtherPaketsUsed, bool aIsInteractive);
    void UpdateWith(double aUsed);
    // The minutes of the package on display while this cell is its choice; 0 when it is not.
    void SetZeitDauer(double minutes);
    void SetSelected(bool on);
    bool IsSelected() const;
    void SetCaption(const QString &text);
    QString Caption() const;
    // The used bar's colour of the last calculation; the day container may paint it over.
    QColor CurrentColor() const { return fColor; }
    void SetColor(const QColor &color);

    TTerTypen InnerTyp() const { return fInnerTyp; }
    QVariant ZeitRaumNR() const { return fZeitRaumNR; }
    double Total() const { return fTotal; }
    double Used() const { return fUsed; }
    double ZeitDauer() const { return fZeitDauer; }
    // Other packages + booked + own time of the last calculation, in days.
    double TotalUsed() const { return FTotalUsed; }
    double From() const { return fFrom; }
    double To() const { return fTo; }
    bool IsInteractive() const { return fIsInteractive; }

    std::function<void(TTerminContCellFr *)> fOnItemSelect;
    std::function<void(TTerminContCellFr *)> fOnRecalculated;

    QWidget *RMain = nullptr;
    QWidget *RUsed = nullptr;
    QWidget *RZeitDauer = nullptr;
    QWidget *RSelected = nullptr;
    QLabel *txtAmount = nullptr;
    QLabel *txtCaption = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateLayout();

    TTerTypen fInnerTyp;
    QVariant fZeitRaumNR;
    double fTotal = 0;
    double fUsed = 0;
    float fOtherPaketsUsed = 0;
    double fZeitDauer = 0;
    double FTotalUsed = 0;
    double fFrom = 0;
    double fTo = 0;
    bool fIsInteractive = false;
    QColor fColor;
};
