#pragma once

#include "app/analytics/AuswOptionsFr.h"
#include "app/analytics/AuswertungFr.h"

#include <QString>

#include <vector>

// The fourteen group analyses, in the order of the type menu.
enum class GruppenTyp {
    Planvergleich,
    Fabrikatsauswertung,
    Verkaeuferauswertung,
    Artikelranking,
    Filialauswertung,
    Frequenzanalyse,
    Kurzfristige,
    Periodenvergleich,
    Verkaeuferprovisionierung,
    Umsatzuebersicht,
    PLZAnalyse,
    GewahlteAlterstruktur,
    UntergeordneteAlterstruktur,
    Filialvergleich
};
inline constexpr int kGruppenTypCount = 14;

// Which date choice an analysis offers.
enum class TDateSelectorType { Nothing, Period, MonthYear };

namespace AuswLoads {

// Everything one load sends, copied on the GUI thread when it starts.
struct TAuswCall
{
    int level = -1;
    int id = -1;
    int firma = 0;
    std::vector<qint32> filialen;
    TAuswOptionValues options;
    bool showDBRoh = false;
    TAuswLoadParams params;
    QString ltyp; // the drill-down's tapped row (type 12)
    QString lid;
};

inline constexpr auto kChooseGroup = "Bitte wählen Sie eine Gruppe aus.";
inline constexpr auto kChooseBranch = "Bitte wählen Sie eine Filiale aus.";

TDateSelectorType DateView(GruppenTyp typ);
// A new option panel of the type's class.
TAuswOptionsBaseFr *CreateOptions(GruppenTyp typ, QWidget *owner);
// The server call of the type with the copied values; empty where the type sends nothing (the
// ranking for all groups, with message set).
TAuswertungFr::TLoadWork Compose(GruppenTyp typ, const TAuswCall &call, QString &message);

} // namespace AuswLoads
