// The article search as a picker: what a tap on a result does, the multi-selection panel, the
// selected row's data, the sales-block check, the article card with its swipe events and the
// back button.
#include "app/articles/ArticleSearchStyle.h"
#include "app/articles/ArtikelSucheFr.h"

#include "doors/articlecard/ArtikelCard.h"
#include "framework/Exception.h"
#include "gui/blocks/article/ArtikelSelectionFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/article/BestaendeFr.h"
#include "gui/components/PanelShadow.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "gui/framework/ZOQPopupF.h"

#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the hidden selection panel and its switch, then connects the grid's clicks. It needs
// pnlRight with its layout and gridData to exist already.
void TArtikelSucheFr::CreateArtSelection()
{
    // The panel lies over the right edge of the screen while multi-selection is on.
    FMVArtSelection = new QWidget(this);
    FMVArtSelection->setObjectName(QStringLiteral("FMVArtSelection"));
    FMVArtSelection->setFixedWidth(ArticleSearchStyle::kSelectionPanelWidth);
    FMVArtSelection->setAutoFillBackground(true);
    new TPanelShadow(FMVArtSelection, 12, {-2, 0});
    auto *layout = new QVBoxLayout(FMVArtSelection);
    layout->setContentsMargins(0, 0, 0, 0);
    FArtSelection = new TArtikelSelectionFr(FMVArtSelection);
    layout->addWidget(FArtSelection);
    FMVArtSelection->hide();
    FArtSelection->SetOnAddAllArtikel([this](QObject *) { AddAllArtikelToArtikelSelection(); });

    // The toolbar's multi-selection switch; it sits where the speech button would.
    btnMultiSel = new QToolButton(pnlRight);
    btnMultiSel->setObjectName(QStringLiteral("btnMultiSel"));
    btnMultiSel->setIcon(ArticleSearchStyle::MultiSelIcon());
    btnMultiSel->setIconSize(QSize(Style::Metrics().imageSize, Style::Metrics().imageSize));
    btnMultiSel->setAutoRaise(true);
    btnMultiSel->setToolTip(QStringLiteral("Mehrfachauswahl"));
    btnMultiSel->setCheckable(true);
    btnMultiSel->setMinimumSize(pnlRight->width(), pnlRight->width());
    pnlRight->layout()->addWidget(btnMultiSel);
    connect(btnMultiSel, &QToolButton::clicked, this, [this] { btnMultiSelClick(); });
    // Comes after the button is created and gives it the look for the current state.
    UpdateMultiSelGlyph();

    // Qt reports the logical column, while gridDataCellClick expects the displayed one, which
    // differs once columns are moved. Rows are passed counting from 1, as the table's record
    // numbers do.
    connect(gridData, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        gridDataCellClick(gridData->horizontalHeader()->visualIndex(index.column()),
                          index.row() + 1);
    });
}

// Returns the article numbers in display order. The list is built once and kept until it is
// emptied, so code that changes or re-sorts the table must clear FArtikelList, or a row will lead
// to the wrong article.
QList<int> TArtikelSucheFr::GetArtikelArray()
{
    if (FArtikelList.isEmpty() && VirtualTable1.FieldCount() > 0) {
        const MemField &artnr = VirtualTable1.FieldByName(QStringLiteral("artnr"));
        FArtikelList.reserve(VirtualTable1.RecordCount());
        for (int pos = 0; pos < VirtualTable1.RecordCount(); ++pos)
            FArtikelList.append(artnr.VariantAt(VirtualTable1.RowAt(pos)).toInt());
    }
    return FArtikelList;
}

// Takes the displayed column and a row counting from 1. After marking the cell, the first matching
// case wins: multi-selection, the stock column, a listener for the selected article, and last the
// article card.
void TArtikelSucheFr::gridDataCellClick(int ACol, int ARow)
{
    if (ARow >= 1 && ARow <= VirtualTable1.RecordCount()) {
        const int real = gridData->RealColumn(ACol);
        // Back to the model's row counting from 0. A column that RealColumn cannot resolve falls
        // back to the first one, so the row is still marked.
        gridData->setCurrentIndex(gridData->model()->index(ARow - 1, qMax(real, 0)));
    }
    // With this switch off a click only moves the mark.
    if (!fDetailOnSelect)
        return;
    const QList<int> artnrs = GetArtikelArray();
    if (ARow < 1 || ARow > artnrs.size())
        return;
    const int artnr = artnrs[ARow - 1];
    // The field reads below take their values from the current record, so it has to be moved to
    // the clicked row first.
    VirtualTable1.SetRecNo(ARow);

    // Tested before the stock column, so during multi-selection a click there adds the article as
    // well.
    if (fMultiSelOn) {
        EnsureSelectionEventBound();
        FArtSelection->AddItem(artnr,
                               VirtualTable1.FieldByName(QStringLiteral("artbez")).AsString(),
                               VirtualTable1.FieldByName(QStringLiteral("fabrikat")).AsString(),
                               VirtualTable1.FieldByName(QStringLiteral("brutto")).DisplayText());
        return;
    }
    const int real = gridData->RealColumn(ACol);
    if (real >= 0 && gridData->Column(real).ID == QLatin1String("verfbestand")) {
        ShowBestaende(artnr);
        return;
    }
    // A listener replaces the card: the article goes to it and nothing is opened here.
    if (fOnArtikelSelected) {
        fOnArtikelSelected(*this, artnr);
        return;
    }
    OpenArtikelCard(artnrs, ARow - 1);
}

// Selects by an index from 0 and then acts as a click on that row would: index 4 becomes row 5. An
// index outside the result is ignored.
void TArtikelSucheFr::SelectArtikel(int index)
{
    if (index < 0 || index >= VirtualTable1.RecordCount())
        return;
    gridData->selectRow(index);
    gridDataCellClick(0, index + 1);
}

// Asks whichever result view is showing, the table or one of the other views, so the answer
// depends on the current tab.
int TArtikelSucheFr::ActuallSelectedIndex()
{
    if (TabControl1->currentWidget() == Tabelle)
        return gridData->Selected();
    return ViewSelectedIndex();
}

// Shows the stock of one article in a small popup. It only displays, so the save button is hidden.
void TArtikelSucheFr::ShowBestaende(int artnr)
{
    TZOQPopupF *popup = TZOQPopupF::ShowPopup<TBestaendeFr>({.size = TZOQPopupSize::Small});
    if (!popup)
        return;
    popup->btnSave->hide();
    popup->InnerFrame<TBestaendeFr>()->Init(artnr);
}

// Opens the card on the whole result list, so that it can move from article to article. The
// callback holds its own copy of the list and a QPointer, which turns null if the search is
// destroyed before the card is ready.
void TArtikelSucheFr::OpenArtikelCard(const QList<int> &artnrs, int index)
{
    const QPointer<TArtikelSucheFr> self(this);
    ::OpenArtikelCard(Host(), [self, artnrs, index](IArtikelCard &card) {
        if (!self)
            return;
        // Bound before Init and LoadArtikel, so that events raised during these calls already
        // reach the search.
        self->BindCardEvents(card);
        card.Init(artnrs, index);
        // value() gives 0 for an index outside the list, where operator[] would be out of bounds.
        card.LoadArtikel(artnrs.value(index));
    });
}

// The card may outlive the search, so its handlers check a QPointer before each call and then do
// nothing.
void TArtikelSucheFr::BindCardEvents(IArtikelCard &card)
{
    const QPointer<TArtikelSucheFr> self(this);
    card.SetOnChanged([self](int index) {
        if (self)
            self->ArtikelChanged(index);
    });
    card.SetOnSearchArtikel([self](const QString &text, const QString &kriterium) {
        if (self)
            self->ArtikelSearched(text, kriterium);
    });
    BindGroupCardEvents(card);
}

// Follows the card to another article by marking its row. Selecting a row in code does not emit
// clicked, so this opens no second card.
void TArtikelSucheFr::ArtikelChanged(int artikelindex)
{
    if (artikelindex < 0 || artikelindex >= VirtualTable1.RecordCount())
        return;
    gridData->selectRow(artikelindex);
    gridData->scrollTo(gridData->model()->index(artikelindex, 0));
    // Keeps the other result views on the same article, so switching tabs does not lose the place.
    SelectViewsItem(artikelindex);
}

// Fills data from the selected record and moves the table's current record there. On false only
// the two texts have been cleared; the numbers keep what the caller had in them.
bool TArtikelSucheFr::TryGetItemData(TArtikelItemData &data)
{
    data.artbez.clear();
    data.fabrikat.clear();
    const int index = ActuallSelectedIndex();
    if (index < 1 || index > VirtualTable1.RecordCount())
        return false;
    VirtualTable1.SetRecNo(index);
    const auto field = [this](const char *name) -> const MemField & {
        return VirtualTable1.FieldByName(QLatin1String(name));
    };
    data.artnr = field("artnr").AsString().toInt();
    data.gruppe = field("gruppe").AsInteger();
    data.untergruppe = field("untergruppe").AsInteger();
    data.obergruppe = field("obergruppe").AsInteger();
    data.gbereich = field("gbereich").AsInteger();
    data.artbez = field("artbez").AsString();
    data.fabrikat = field("fabrikat").AsString();
    data.brutto = field("brutto").AsFloat();
    data.epreis = field("epreis").AsFloat();
    // Checked against the enum's range before the cast: a value such as -1, or one above
    // snpEinkaufVerkauf, counts as snpKeine.
    const int pflicht = field("SerNrRequired").AsInteger();
    data.sernrrequired = pflicht >= 0 && pflicht <= int(TSerNrPflicht::snpEinkaufVerkauf)
                                 ? TSerNrPflicht(pflicht)
                                 : TSerNrPflicht::snpKeine;
    data.wertgarantie = field("wertgarantie").AsInteger();
    // The stock column may be absent from a result, so it is looked up with FindField and counts
    // as 0 when missing.
    const MemField *verfbestand = VirtualTable1.FindField(QStringLiteral("verfbestand"));
    data.verfbestand = verfbestand ? verfbestand->AsFloat() : 0;
    return true;
}

// Looks for a sales block among the given articles, judging only by the rows of the current
// result. An article that is not in it, or a result without the block column, counts as not
// blocked.
bool TArtikelSucheFr::IsVerkaufsperre(const QList<int> &AArtNrs)
{
    if (VirtualTable1.FieldCount() == 0
        || !VirtualTable1.FindField(QStringLiteral("verkaufsperre")))
        return false;
    const MemField &artnr = VirtualTable1.FieldByName(QStringLiteral("artnr"));
    const MemField &sperre = VirtualTable1.FieldByName(QStringLiteral("verkaufsperre"));
    for (int pos = 0; pos < VirtualTable1.RecordCount(); ++pos) {
        const int row = VirtualTable1.RowAt(pos);
        const int nr = artnr.VariantAt(row).toInt();
        if (AArtNrs.contains(nr) && sperre.VariantAt(row).toBool()) {
            // The first blocked row in display order ends the check, so the user sees one message
            // even if several articles are blocked.
            Questions().ShowMessage(QStringLiteral("Verkaufssperre beim Artikel ")
                                            + QString::number(nr) + QStringLiteral(" vorhanden"),
                                    QStringLiteral("Info"));
            return true;
        }
    }
    return false;
}

// --- Multi-selection -----------------------------------------------------------------------------

void TArtikelSucheFr::EnsureSelectionEventBound()
{
    // Connects the panel only once somebody listens for a multi-selection, and keeps a handler
    // that is already set. Called before articles are added, since the listener may be registered
    // after the panel was created.
    if (fOnMultiArtikelSelected && !FArtSelection->OnMultiArtikelSelected())
        FArtSelection->SetOnMultiArtikelSelected(
                [this](const QList<int> &artnrs) { MultiArtikelSelected(artnrs); });
}

// Switches multi-selection on or off, both for the toolbar button and for the back button.
void TArtikelSucheFr::btnMultiSelClick()
{
    fMultiSelOn = !fMultiSelOn;
    if (fMultiSelOn) {
        // Placed at each opening, so the panel fits the screen's present size.
        FMVArtSelection->setGeometry(width() - FMVArtSelection->width(), 0,
                                     FMVArtSelection->width(), height());
        FMVArtSelection->show();
        FMVArtSelection->raise();
    } else {
        // Leaving the mode discards the collected articles; the next time starts with an empty
        // panel.
        FArtSelection->ClearAll();
        FMVArtSelection->hide();
    }
    UpdateMultiSelGlyph();
}

// Adds every row of the current result. Record numbers run from 1, and the table's current record
// is left on the last row afterwards.
void TArtikelSucheFr::AddAllArtikelToArtikelSelection()
{
    EnsureSelectionEventBound();
    for (int recno = 1; recno <= VirtualTable1.RecordCount(); ++recno) {
        VirtualTable1.SetRecNo(recno);
        FArtSelection->AddItem(VirtualTable1.FieldByName(QStringLiteral("artnr")).AsInteger(),
                               VirtualTable1.FieldByName(QStringLiteral("artbez")).AsString(),
                               VirtualTable1.FieldByName(QStringLiteral("fabrikat")).AsString(),
                               VirtualTable1.FieldByName(QStringLiteral("brutto")).DisplayText());
    }
}

void TArtikelSucheFr::MultiArtikelSelected(const QList<int> &AArtNrs)
{
    // The listener can have been removed after the panel was bound, so it is tested again here.
    if (fOnMultiArtikelSelected)
        fOnMultiArtikelSelected(*this, AArtNrs);
}

// --- Back button ---------------------------------------------------------------------------------

void TArtikelSucheFr::BackButtonClicked(bool &cancel, bool &requestClose)
{
    // Holds for all cases below: this method never asks for the screen to be closed. Setting
    // cancel tells the caller that the press was used up here.
    requestClose = false;
    // A handler set from outside comes first and takes over entirely; none of the following steps
    // is then tried.
    if (FOnBackButtonClicked) {
        cancel = true;
        FOnBackButtonClicked(this);
    } else if (ArtikelSettingsDM && !ArtikelSettingsDM->ArtNrLastCalled.isNull()
               && ArtikelSettingsDM->ArtNrLastCalled.isValid()) {
        cancel = true;
        const int artnr = ArtikelSettingsDM->ArtNrLastCalled.toInt();
        // The card gets a list with just this article, so its index is 0.
        OpenArtikelCard({artnr}, 0);
    } else if (IsFeatureSuche()) {
        cancel = true;
        // Leaves the feature search before multi-selection is looked at; if both are on, ending
        // the selection takes a second press.
        LeaveFeatureSuche();
    } else if (fMultiSelOn) {
        cancel = true;
        // The mode is on in this branch, so the toggle can only end it, clearing the selection as
        // the toolbar button does.
        btnMultiSelClick();
    } else {
        // Nothing was left to undo here, so the caller carries on with its own handling.
        cancel = false;
    }
}
