#pragma once

#include "doors/articlecard/ArtikelActionTargets.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/VerkaufDSShared.h"

#include <QList>

#include <memory>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class TCustomListItemFr;

// The articles sold with one article, in four collapsible groups (options, services, deliveries,
// insurances) with price, stock and, on request, a picture. With selection enabled each row has
// a check box and a quantity, and the ticked rows come back as new positions. The article
// options screen of the editor embeds it; the card's "Verb. Art." opens it for viewing.
class TVerbundeneArtikelFr : public TVelkoraFr, public IVerbundeneArtikelScreen, public ISecrets
{
    Q_OBJECT

public:
    // The relation kinds in the order the groups are shown.
    enum TGroup { adZusatzOption = 0, adDienstleistung = 9, adVersicherung = 10, adLieferung = 11 };
    static const QList<TGroup> &Groups();
    static QString HeaderText(TGroup group);

    explicit TVerbundeneArtikelFr(QWidget *owner = nullptr);
    ~TVerbundeneArtikelFr() override;

    // IVerbundeneArtikelScreen: stores both and loads the list.
    void Init(int AArtNr, bool AEnableSelect) override;
    // ISecrets: shows or hides every row's price.
    void ToggleSecrets(bool aIsVisible) override;

    // Empties the list and loads all four groups as one multi-call; the list is built once all
    // four answered, in the groups' order.
    void LoadVerbundeneArtikel();
    void rctVerfuegbarClick();
    void rctBilderClick();
    // Collapses or expands the rows of one group.
    void ListHeaderClicked(int group);

    // True when a ticked row belongs to the deliveries.
    bool IsLieferungenChecked() const;
    // One new position per ticked row, in row order; the caller owns the list.
    std::unique_ptr<TArtObjListWrapper> CreateArtDataItems() const;
    std::unique_ptr<TArtikelItem> CreateArtDataItem(const TCustomListItemFr *AFr) const;

    bool Verfuegbar() const { return fverfuegbar; }
    bool Bilder() const { return fbilder; }
    // The article rows in list order.
    QList<TCustomListItemFr *> Rows() const { return FArtFrameList; }
    // Whether the header of a group is collapsed.
    bool IsCollapsed(int group) const;

    QWidget *RHead = nullptr;
    QPushButton *rctVerfuegbar = nullptr;
    QPushButton *rctBilder = nullptr;
    QListWidget *ListData = nullptr;

private:
    struct TGroupAnswer;
    void ShowGroups(const std::vector<TGroupAnswer *> &answers);
    void AddHeader(TGroup group);
    void AddRow(TGroup group, const MemTable &rows);
    void LoadImage(TCustomListItemFr *row, const QString &id);
    void ShowSwitches();

    int FArtNr = 0;
    bool FIsSelectEnabled = false;
    bool fverfuegbar = true;
    bool fbilder = false;
    bool fsecrets = true;
    // The row frames in the order they were added; the list rows own them.
    QList<TCustomListItemFr *> FArtFrameList;
    // Only the latest load fills the list: a reload while one runs would list groups twice.
    quint64 fload = 0;
};
