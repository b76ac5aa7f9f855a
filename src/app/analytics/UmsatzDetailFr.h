#pragma once

#include "doors/analytics/AnalyticsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QDateTime>
#include <QList>

#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TCustomSelFr;
class TFilFirmCheckFr;
class TKarteiPositionFr;
class TVertriebskanaeleFr;

// The figures of one product group for a period against the previous year, opened from the
// daily overview on the figure the user tapped. The user steps to the neighbouring groups and up
// or down the levels, and breaks the figure down by branch, sales channel and delivery type, or
// lists the group's sales positions. Back hands the group path to the overview, which closes it.
//
// Loads are numbered: only the answer to the latest request fills the figures.
class TUmsatzDetailFr : public TVelkoraFr,
                        public IUmsatzDetailScreen,
                        public ISecrets,
                        public IHandleBackButton
{
    Q_OBJECT

public:
    // One row of the figure list: caption and field prefix.
    struct TFigure
    {
        const char *caption;
        const char *prefix;
    };
    static const std::vector<TFigure> &Figures();

    explicit TUmsatzDetailFr(QWidget *owner = nullptr);
    ~TUmsatzDetailFr() override;

    void InitUmsatz(int ALevel, int AID, const QDateTime &AVon, const QDateTime &ABis,
                    const QDateTime &AVJVon, const QDateTime &AVJBis, const QString &AUmsatzStr,
                    const QString &AFieldName, const QList<int> &AGroupList,
                    const TUmsatzGruppen &AGruppenList) override;
    void SetOnBackClicked(TBackClicked handler) override { FOnBackClicked = std::move(handler); }
    void ToggleSecrets(bool aIsVisible) override;
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    void LoadData();
    // --- What the controls trigger; public so tests can drive them ----------------------------
    void rct2UpperLevelClick();
    void rct2UnderLevelClick();
    void rct2PriorGroupClick();
    void rct2NextGroupClick();
    void TabControl1Change(int index);

    // What the list shows for the item at index: caption, this period, previous year, change
    // and the arrow's image name.
    struct TItem
    {
        QString bez, jahr, vj, proz, icon;
    };
    TItem ItemAt(int index) const;
    int ItemCount() const;
    // The key of the shown group; empty for the total.
    QString KeyOfRecord() const;

    int FLevel = 0;
    int FID = 0;
    int FInitLevel = 0;
    int FInitID = 0;
    TUmsatzGruppen FGruppenList;
    QList<int> FGroupList;
    QDateTime FVon, FBis, FVJVon, FVJBis;
    QString FFieldName;
    TBackClicked FOnBackClicked;
    MemTable VirtualTable1{QStringLiteral("vtUmsatzDetail")};

    QLabel *lblGroupBez;
    QTreeWidget *ListView1;
    QPushButton *rct2UpperLevel;
    QPushButton *rct2UnderLevel;
    QPushButton *rct2PriorGroup;
    QPushButton *rct2NextGroup;
    QTabWidget *TabControl1;
    QWidget *tabUebersicht;
    QWidget *tabFilialen;
    QWidget *tabVKanaele;
    QWidget *tabWAusgabe;
    QWidget *tabKartei;
    TFilFirmCheckFr *FilFirmCheckFr1;
    TVertriebskanaeleFr *VertriebskanaeleFr1;
    TCustomSelFr *CustSelLieferArt;
    TKarteiPositionFr *KarteiPositionFr1 = nullptr;

private:
    void InitUebersicht();
    void ShowResult(MemTable &res);
    void RenderItemData();
    void UpdateButtonEnabled();
    void LoadLieferArt(int level, int id);
    bool LocateKey(const QString &key);

    QList<TFigure> fitems; // the figure rows the list shows
    quint64 fload = 0;
    quint64 flieferart = 0;
    // After the confidential figures change: the record to show again once reloaded.
    std::optional<QString> fKeepKey;
};
