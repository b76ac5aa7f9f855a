#pragma once

#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/components/VelkoraFr.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QVariant>

#include <vector>

class QComboBox;
class TPanelRow;
class TPanelRows;
class TZOQPopupF;

// Everything a buyer needs about one article, in one list of ten groups that the user opens
// and closes (the open groups are remembered in the article settings): sale prices per price
// list, supplier and purchase prices, order parameters, stock, sales and procurement figures,
// supplier stock and the long text. The price of a changeable list and five order and stock
// parameters are edited here. The card embeds it in its tab "Detailliert". GUI thread only.
class TArtikelBeschaffungFr : public TVelkoraFr, public IFrameDetail, public ISecrets
{
    Q_OBJECT

public:
    // The height of a shown group header; rows take a touch target.
    static constexpr int kHeaderHeight = 56;

    explicit TArtikelBeschaffungFr(QWidget *owner = nullptr);

    // IFrameDetail: starts the four loads for the article.
    void Init(int artnr) override;
    bool FrameIsLoaded() override { return fPreisComboLoaded; }
    // ISecrets: shows or hides the confidential rows (margins, purchase prices).
    void ToggleSecrets(bool visible) override;

    // The row of a group with the caption, or null.
    TPanelRow *Row(int tag, const QString &caption) const;
    TPanelRow *Header(int tag) const;
    // Whether a row or header is shown (its group open, confidential rows allowed).
    static bool Shown(const TPanelRow *row);
    const std::vector<TPreisType> &Preise() const { return fpreises; }
    QComboBox *PreisCombo() const { return comboPreis; }
    TPanelRows *List() const { return LBBeschaffung; }
    const QList<int> &ToggleList() const { return FToggleList; }

    // A tap on a row or header.
    void RowTapped(TPanelRow *row);
    // The typed new price of the selected list, and a typed parameter of the editing row.
    void PreisChanged(const QString &text);
    void NewValChanged(const QString &text);
    // The question about the real-time lists: 0 "JA", 1 "NEIN", 2 "Abbrechen".
    void QuestionAnswered(int tag);
    // The question popover while it is open.
    QWidget *Question() const;

private:
    void BuildList();
    void InitGroupsVisibility();
    void ApplyHeights();
    void ToggleVisibilityOfGroup(int tag);
    void RefreshToggleList(int tag);
    void SaveToggleList();
    void FillArtikel(MemTable &data);
    void FillPreislisten(MemTable &data);
    void FillPreisRows();
    void SaveNewPreis();
    void OpenEditor(const QString &prompt, std::function<void(const QString &)> done);
    const TPreisType *SelectedPreis() const;

    int FArtNr = 0;
    std::vector<TPreisType> fpreises;
    QVariant fPrevListeNR;
    bool fPreisComboLoaded = false;
    bool FIsSecretInfoVisible = false;
    QList<int> FToggleList;
    TPanelRow *FCurrentEditingItem = nullptr;
    double FNewBrutto = 0;

    TPanelRows *LBBeschaffung = nullptr;
    QComboBox *comboPreis = nullptr;
    QList<TPanelRow *> fheaders;
    QList<TPanelRow *> fsecretRows;
    TPanelRow *fMehrPreise = nullptr;    // "Mehr..." of group 0
    TPanelRow *fMehrLieferant = nullptr; // "Mehr..." of group 2
    QMap<TPanelRow *, QString> ffieldOf; // editable rows and their server field
    QPointer<QWidget> fquestion;
};
