#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QDateTime>

#include <array>
#include <memory>
#include <vector>

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScatterSeries;
class QSpinBox;
class QTabWidget;
class TCheckTreeSelFr;
class TColumnColorDefList;
class TGridColorizer;
class TGruppenCheckFr;
class TZOQFGrid;

// The branch analysis: the firm's branches compared over a period in five tabs (daily turnover,
// ranking, overview, potential, customer frequency), each loaded by its own server method with
// the groups, days and branches ticked in the side trees. Three grids are coloured by the
// scales and bars the server sends with their results.
//
// Nothing loads until the branch list has arrived. Loads are numbered per tab: only the answer
// to a tab's latest request fills its grids and colouring, so a late answer of an earlier load
// never overwrites a newer one.
class TFilialAnalyseFr : public TVelkoraFr, public IInitScreen, public ISecrets
{
    Q_OBJECT

public:
    enum TTab { tabTagesumsatz, tabRanking, tabUebersicht, tabPotenzial, tabKundenfrequenz };

    explicit TFilialAnalyseFr(QWidget *owner = nullptr);
    ~TFilialAnalyseFr() override;

    // Loads the group tree and the branch list; the first tab loads after the branch list.
    void Init() override;
    // Hides (false) or shows the gross-profit and margin columns of the three turnover grids.
    void ToggleSecrets(bool aIsVisible) override;

    // Builds the branch tree from a "GetFirmenFilialen" answer: one ticked node per branch
    // number, the first row of a number wins.
    void FillFilialen(MemTable &ds);
    // The active tab's load; nothing while the branch list is still to come.
    void LoadData();
    void SetPeriod(const QDateTime &von, const QDateTime &bis);
    // What the server receives as the period's end: the start of the day after fTo.
    static QDateTime ToDate(const QDateTime &to);
    // A point's label on the potential chart's slanted axis, which draws rich text: the name
    // escaped, one word a line, so that a long name stays short along the slant.
    static QString PotenzialLabel(const QString &name);

    // --- What the controls trigger; public so tests can drive them ----------------------------
    void btnBerechnenClick();
    void btnDateClick();
    void TabControl1Change();
    void imgToggleFilterClick();
    void chbDatenstrichChange();
    void chbFarbskalarangChange();
    void chbFarbVeranderungChange();
    void chbVJanzeigenChange();
    void GruppenChange();
    void FilialChange();
    void ApplyTagesSwitch();
    void ApplyRankSwitch();
    void ApplyKundenSwitch();

    QDateTime fVon, fTo;
    bool fInitializing = true;

    std::unique_ptr<TGridColorizer> FTagColorizer, FRankColorizer, FKundenColorizer;
    TGruppenCheckFr *FGruppen;
    TCheckTreeSelFr *treeTage;
    TCheckTreeSelFr *treeFilialen;

    MemTable vtTagesUmsatz{QStringLiteral("vtTagesUmsatz")};
    MemTable vtTUSum{QStringLiteral("vtTUSum")};
    MemTable vtRanking{QStringLiteral("vtRanking")};
    MemTable vtFilUebersicht{QStringLiteral("vtFilUebersicht")};
    MemTable vtKundenFreq{QStringLiteral("vtKundenFreq")};

    QPushButton *imgToggleFilter;
    QPushButton *btnBerechnen;
    QLabel *lblVergleichstag;
    QSpinBox *nbVergleichstag;
    QCheckBox *chbDatenstrich;
    QCheckBox *chbFarbskalarang;
    QCheckBox *chbFarbVeranderung;
    QPushButton *btnDate;
    QTabWidget *tabSide;
    QWidget *tiGruppen;
    QWidget *tiTagen;
    QWidget *tiFiliale;
    QTabWidget *TabControl1;
    QTabWidget *tabAnsicht;
    QRadioButton *rbtnNetto;
    QRadioButton *rbtnBrutto;
    TZOQFGrid *gridTagesUms;
    TZOQFGrid *gridTUSum;
    QRadioButton *rbtnRankNEtto;
    QRadioButton *rbtnRankBrutto;
    QCheckBox *chbVJanzeigen;
    TZOQFGrid *gridRanking;
    QComboBox *comboWertTyp;
    QComboBox *comboAnteil;
    TZOQFGrid *gridUeber;
    QComboBox *comboWertTyp_Potenzial;
    QComboBox *comboAnteil_Potenzial;
    QChartView *chartPotenzial;
    QScatterSeries *seriesPotenzial;
    QRadioButton *rbNetto_Kunden;
    QRadioButton *rbBrutto_Kunden;
    TZOQFGrid *gridKundenFreq;

private:
    struct TParams;
    TParams Params() const;
    void LoadTagesumsatz();
    void LoadRanking();
    void LoadUebersicht();
    void LoadPotenzial();
    void LoadKundenfrequenz();
    // Numbers a tab's load; an answer whose number is no longer the tab's latest is dropped.
    quint64 NextLoad(TTab tab) { return ++floads[size_t(tab)]; }
    bool IsLatest(TTab tab, quint64 load) const { return floads[size_t(tab)] == load; }
    void ShowPotenzial(MemTable &ds);
    void GridColorizerInitialized();
    // The columns each grid shows after a load or a switch: gross or net, the previous year,
    // the confidential figures.
    void ApplyRankColumns();
    void ApplySecretColumns();
    void RepaintColoured();
    void RefreshPeriodCaption();

    std::array<quint64, 5> floads{};
    bool fSecretsVisible = true;
};
