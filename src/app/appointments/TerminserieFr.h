#pragma once

#include "gui/components/VelkoraFr.h"
#include "shared/TerminDSShared.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// How a new appointment repeats: daily or weekly, on four pages (day, week, month, year). Only
// the daily and weekly pages can be described to the server; the monthly and yearly pages are
// there to be filled in but raise an error when asked. GUI thread only.
class TTerminserieFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TTerminserieFr(QWidget *owner = nullptr);

    // The description of the page now shown, owned by the caller; none for no page. The monthly
    // and yearly pages throw "Not implemented yet!".
    std::unique_ptr<TerminSerieType> GetTerminSerieType() const;
    std::unique_ptr<TagTerminSerieType> GetTerminSerie_Tag() const;
    std::unique_ptr<WocheTerminSerieType> GetTerminSerie_Woche() const;
    [[noreturn]] static void GetTerminSerie_Monat();
    [[noreturn]] static void GetTerminSerie_Jahr();

    QTabWidget *TabControl1;
    // Daily.
    QRadioButton *rbTag, *rbArbTag;
    QSpinBox *numTag;
    // Weekly: the number of weeks and the weekdays, Monday to Sunday.
    QSpinBox *nbWoche;
    QCheckBox *cbWochMontag, *cbWochDienst, *cbWochMitt, *cbWochDonne, *cbWochFrei, *cbWochSams,
            *cbWochSonnt;
    // Monthly.
    QRadioButton *rbMonatA, *rbMonatB;
    QSpinBox *nbMonatTag, *nbJederMonat, *NumberBox5;
    QComboBox *ComboBox1, *ComboBox2;
    // Yearly.
    QRadioButton *RadioButton3, *RadioButton4;
    QSpinBox *NumberBox6;
    QComboBox *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6;

private:
    QWidget *BuildTagPage();
    QWidget *BuildWochePage();
    QWidget *BuildMonatPage();
    QWidget *BuildJahrPage();
    std::array<QCheckBox *, 7> Weekdays() const;
};
