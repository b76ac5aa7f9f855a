/*
 * Lists the articles related to one article in collapsible groups and turns the ticked ones into
 * new positions. Init and the two switches lead to LoadVerbundeneArtikel, which sends one request
 * per group; ShowGroups then builds headers and rows from the answers. Pictures follow row by row
 * through LoadImage. The callbacks check that the frame still lives, and fload makes sure that
 * only the newest load fills the list. ListData shows the rows while FArtFrameList holds the same
 * row frames for reading ticks and quantities, so both are emptied together.
 */
#include "app/sales/VerbundeneArtikelFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/FileMethodsDMClient.h"
#include "doors/articlecard/ArtikelCard.h"
#include "gui/blocks/lists/CustomListItemFr.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRelatedHeaderHeight = 40;
constexpr int kRelatedRowHeight = 65;
constexpr int kRelatedPictureSize = 60;

// Item data of the list rows: the group, whether the row is a header, and a header's state
// (0 expanded, 1 collapsed).
constexpr int kRelatedGroupRole = Qt::UserRole + 1;
constexpr int kRelatedHeaderRole = Qt::UserRole + 2;
constexpr int kRelatedCollapsedRole = Qt::UserRole + 3;

// A field that the answer lacks gives an empty text. AddRow reads the article number and the price
// without this fallback.
QString RelatedText(const MemTable &rows, const char *field)
{
    const auto *f = rows.FindField(QLatin1String(field));
    return f ? rows.FieldByName(QLatin1String(field)).AsString() : QString();
}

struct TRelatedPicture
{
    QByteArray bytes;
};

} // namespace

// Wraps the table of one group, because the multi-call hands back one object per request.
struct TVerbundeneArtikelFr::TGroupAnswer
{
    std::unique_ptr<MemTable> rows;
};

const QList<TVerbundeneArtikelFr::TGroup> &TVerbundeneArtikelFr::Groups()
{
    // The order is that of display, not of the numbers: 0, 9, 11, 10. Requests are sent in this
    // order and ShowGroups matches answers to groups by position, so both have to walk this same
    // list.
    static const QList<TGroup> groups{adZusatzOption, adDienstleistung, adLieferung,
                                      adVersicherung};
    return groups;
}

QString TVerbundeneArtikelFr::HeaderText(TGroup group)
{
    switch (group) {
    case adZusatzOption:
        return QStringLiteral("Zusatzoptionen");
    case adDienstleistung:
        return QStringLiteral("Dienstleistungen");
    case adLieferung:
        return QStringLiteral("Lieferungen");
    case adVersicherung:
        return QStringLiteral("Versicherungen");
    }
    // Reached only with a number outside the four kinds.
    return QString();
}

TVerbundeneArtikelFr::TVerbundeneArtikelFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("VerbundeneArtikelFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    RHead = new QWidget(this);
    RHead->setObjectName(QStringLiteral("RHead"));
    auto *head = new QHBoxLayout(RHead);
    head->setContentsMargins(5, 0, 5, 0);
    rctVerfuegbar = new QPushButton(QStringLiteral("Verfügbar"), RHead);
    rctVerfuegbar->setObjectName(QStringLiteral("rctVerfuegbar"));
    rctBilder = new QPushButton(QStringLiteral("Bilder"), RHead);
    rctBilder->setObjectName(QStringLiteral("rctBilder"));
    for (QPushButton *b : {rctVerfuegbar, rctBilder}) {
        b->setCheckable(true);
        b->setMinimumHeight(Style::Metrics().touchTarget);
        head->addWidget(b);
    }
    head->addStretch(1);
    box->addWidget(RHead);
    ListData = new QListWidget(this);
    ListData->setObjectName(QStringLiteral("ListData"));
    ListData->setSelectionMode(QAbstractItemView::NoSelection);
    EnableKineticScrolling(ListData);
    box->addWidget(ListData, 1);
    // The clicked signal is used because setChecked does not raise it; with toggled, ShowSwitches
    // would call the click handlers again.
    connect(rctVerfuegbar, &QPushButton::clicked, this, [this] { rctVerfuegbarClick(); });
    connect(rctBilder, &QPushButton::clicked, this, [this] { rctBilderClick(); });
    // Article rows are items of the same list, so the header flag decides whether a click
    // collapses anything.
    connect(ListData, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item->data(kRelatedHeaderRole).toBool())
            ListHeaderClicked(item->data(kRelatedGroupRole).toInt());
    });
    // Brings the buttons in line with the initial fields: available articles only, no pictures.
    ShowSwitches();
}

TVerbundeneArtikelFr::~TVerbundeneArtikelFr() = default;

void TVerbundeneArtikelFr::ShowSwitches()
{
    rctVerfuegbar->setChecked(fverfuegbar);
    rctBilder->setChecked(fbilder);
}

void TVerbundeneArtikelFr::Init(int AArtNr, bool AEnableSelect)
{
    FArtNr = AArtNr;
    FIsSelectEnabled = AEnableSelect;
    LoadVerbundeneArtikel();
}

void TVerbundeneArtikelFr::LoadVerbundeneArtikel()
{
    // Ticks, quantities and collapsed headers live in the rows and do not survive a reload. The
    // frame list holds plain pointers to widgets that go with the rows, so it has to be emptied
    // here too.
    ListData->clear();
    FArtFrameList.clear();
    // Numbers this load. If a switch is pressed while load 1 is under way, fload becomes 2 and the
    // answer carrying 1 is dropped.
    const quint64 load = ++fload;
    // The requests capture copies of these values and not the frame, so they do not depend on it
    // staying alive or unchanged.
    const int artnr = FArtNr;
    // Without the data access object the branch number is 0.
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    const bool verfuegbar = fverfuegbar;
    std::vector<TSimpleCode<TGroupAnswer>> works;
    for (TGroup group : Groups()) {
        // Only the options depend on stock: a service or a delivery is sold whatever the store
        // holds.
        const bool nurverfuegbar = group == adZusatzOption && verfuegbar;
        works.push_back([artnr, filiale, group, nurverfuegbar](int) {
            auto answer = std::make_unique<TGroupAnswer>();
            answer->rows = ClientModule2->GetArtikelMethodsDMClient()->VerbundeneArtikel(
                    artnr, filiale, int(group), nurverfuegbar);
            return answer;
        });
    }
    QPointer<TVerbundeneArtikelFr> self(this);
    // The frame may have been closed before the answers come, so it is tested before its load
    // number is read.
    Call<TGroupAnswer>(std::move(works), [self, load](const std::vector<TGroupAnswer *> &answers) {
        if (self && load == self->fload)
            self->ShowGroups(answers);
    });
}

void TVerbundeneArtikelFr::ShowGroups(const std::vector<TGroupAnswer *> &answers)
{
    const QList<TGroup> &groups = Groups();
    for (int i = 0; i < groups.size(); ++i) {
        // Painting is held back while a group is filled, so the list does not redraw for each
        // added row.
        ListData->setUpdatesEnabled(false);
        AddHeader(groups[i]);
        // A missing answer, a null answer and an answer without a table all end as null: the
        // header still appears, with no rows below it.
        MemTable *rows = size_t(i) < answers.size() && answers[size_t(i)]
                                 ? answers[size_t(i)]->rows.get()
                                 : nullptr;
        if (rows)
            for (rows->First(); !rows->Eof(); rows->Next())
                AddRow(groups[i], *rows);
        ListData->setUpdatesEnabled(true);
    }
}

void TVerbundeneArtikelFr::AddHeader(TGroup group)
{
    auto *item = new QListWidgetItem(HeaderText(group), ListData);
    item->setData(kRelatedGroupRole, int(group));
    item->setData(kRelatedHeaderRole, true);
    // Starts expanded, matching rows that are added visible.
    item->setData(kRelatedCollapsedRole, 0);
    // A finger high: the header is what the user taps to collapse the group.
    item->setSizeHint(QSize(0, std::max(kRelatedHeaderHeight, Style::Metrics().touchTarget)));
    // Enabled but not selectable: itemClicked still arrives and nothing is highlighted.
    item->setFlags(Qt::ItemIsEnabled);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
}

void TVerbundeneArtikelFr::AddRow(TGroup group, const MemTable &rows)
{
    auto *item = new QListWidgetItem(ListData);
    item->setData(kRelatedGroupRole, int(group));
    item->setData(kRelatedHeaderRole, false);
    item->setSizeHint(QSize(0, kRelatedRowHeight));
    item->setFlags(Qt::ItemIsEnabled);
    auto *row = new TCustomListItemFr(ListData);
    // The article number becomes the row's ID, from which CreateArtDataItem builds the position.
    row->ID = rows.FieldByName(QStringLiteral("artnr")).AsInteger();
    row->SetNameText(RelatedText(rows, "fabrikat") + QLatin1Char(' ')
                     + RelatedText(rows, "artbez"));
    row->SetDetailText(RelatedText(rows, "gruppenbez"));
    row->SetInfo2Text(QStringLiteral("VB ") + RelatedText(rows, "verfbestand"));
    // The row's stock column is sized for a bare number; "VB " with two digits needs more.
    row->Info2()->setFixedWidth(std::max(row->Info2()->width(), row->Info2()->sizeHint().width()));
    const double preis = rows.FieldByName(QStringLiteral("plwbrutto")).AsFloat();
    row->SetInfo1Text(MoneyStr(preis));
    // Rows built after ToggleSecrets follow the last setting through the stored flag.
    row->Info1()->setVisible(fsecrets);
    row->SetFrameData(QStringLiteral("preis"), preis);
    // Holds the group number for any kind of row, not only deliveries. IsLieferungenChecked and
    // CreateArtDataItem compare it with adLieferung, so a delivery row carries 11 here.
    row->SetFrameData(QStringLiteral("liefa"), int(group));
    row->ImageID = RelatedText(rows, "image");
    row->Icon()->hide();
    // For viewing only, the row offers neither a tick nor a quantity.
    row->SetCheckVisible(FIsSelectEnabled);
    row->SetEditVisible(FIsSelectEnabled);
    // The row's callbacks hold guarded pointers, so a late call after the frame or the row is gone
    // does nothing.
    QPointer<TVerbundeneArtikelFr> self(this);
    row->OnAccessoryClicked = [self](int artnr) {
        if (self)
            self->Host().Open<IArtikelDetailScreen>(
                    kArtikelDetailScreen,
                    [artnr](IArtikelDetailScreen &card) { card.LoadArtikel(artnr); });
    };
    row->OnLoadAsyncImage
            = [self, row = QPointer<TCustomListItemFr>(row)](QLabel *, const QString &id) {
                  if (self && row)
                      self->LoadImage(row, id);
              };
    // From here on the list owns the row widget; FArtFrameList only refers to it.
    ListData->setItemWidget(item, row);
    FArtFrameList << row;
}

void TVerbundeneArtikelFr::LoadImage(TCustomListItemFr *row, const QString &id)
{
    // Once per row: the row asks each time it is painted on a tablet.
    const QString asked = QStringLiteral("bildangefragt");
    // The switch is tested before the row is marked as asked, so a row painted with pictures off
    // is not used up.
    if (!fbilder || id.isEmpty() || row->GetFrameData(asked).toBool())
        return;
    // Marked before the request starts, so a repaint while it runs does not ask again. A failed
    // picture is not asked for again either, until a reload builds new rows.
    row->SetFrameData(asked, true);
    QPointer<TCustomListItemFr> target(row);
    Call<TRelatedPicture>(
            [id](int) {
                auto holder = std::make_unique<TRelatedPicture>();
                // The picture arrives as base64 text, which is plain ASCII, so the Latin-1
                // conversion loses nothing.
                holder->bytes = QByteArray::fromBase64(
                        ClientModule2->GetFileMethodsDMClient()
                                ->GetImageStream2(id, kRelatedPictureSize, kRelatedPictureSize)
                                .toLatin1());
                return holder;
            },
            [target](TRelatedPicture *holder) {
                // The pixmap is made here and not in the request, which only carries bytes,
                // because pixmaps belong to the GUI thread.
                QPixmap picture;
                // A row that is gone, a missing answer or bytes that are no picture leave the row
                // as it was.
                if (!target || !holder || !picture.loadFromData(holder->bytes))
                    return;
                target->Image()->setPixmap(picture);
                target->Image()->setVisible(true);
            },
            QStringLiteral("GetImageStream2"));
}

void TVerbundeneArtikelFr::rctVerfuegbarClick()
{
    fverfuegbar = !fverfuegbar;
    ShowSwitches();
    LoadVerbundeneArtikel();
}

void TVerbundeneArtikelFr::rctBilderClick()
{
    // The reload is what makes pictures appear or vanish: new rows carry no mark of an earlier
    // request and no picture.
    fbilder = !fbilder;
    ShowSwitches();
    LoadVerbundeneArtikel();
}

void TVerbundeneArtikelFr::ListHeaderClicked(int group)
{
    // Works in one pass because a header stands before its rows. A first tap finds state 0, stores
    // 1 and hides the rows that follow; the next finds 1, stores 0 and shows them again.
    bool collapsed = false;
    for (int i = 0; i < ListData->count(); ++i) {
        QListWidgetItem *item = ListData->item(i);
        if (item->data(kRelatedGroupRole).toInt() != group)
            continue;
        if (item->data(kRelatedHeaderRole).toBool()) {
            collapsed = item->data(kRelatedCollapsedRole).toInt() == 0;
            item->setData(kRelatedCollapsedRole, collapsed ? 1 : 0);
        } else {
            item->setHidden(collapsed);
        }
    }
}

bool TVerbundeneArtikelFr::IsCollapsed(int group) const
{
    for (int i = 0; i < ListData->count(); ++i) {
        const QListWidgetItem *item = ListData->item(i);
        if (item->data(kRelatedHeaderRole).toBool()
            && item->data(kRelatedGroupRole).toInt() == group)
            return item->data(kRelatedCollapsedRole).toInt() == 1;
    }
    // A group whose header is not in the list, as before the first answer, counts as expanded.
    return false;
}

bool TVerbundeneArtikelFr::IsLieferungenChecked() const
{
    // Reads the row frames and not the visible list, so a ticked delivery in a collapsed group
    // counts as well.
    for (const TCustomListItemFr *row : FArtFrameList)
        if (row->Checked() && row->GetFrameData(QStringLiteral("liefa")).toInt() == adLieferung)
            return true;
    return false;
}

std::unique_ptr<TArtObjListWrapper> TVerbundeneArtikelFr::CreateArtDataItems() const
{
    // With nothing ticked the result is an empty list, not null.
    auto list = std::make_unique<TArtObjListWrapper>();
    for (const TCustomListItemFr *row : FArtFrameList)
        if (row->Checked())
            list->Add(CreateArtDataItem(row));
    return list;
}

std::unique_ptr<TArtikelItem>
TVerbundeneArtikelFr::CreateArtDataItem(const TCustomListItemFr *AFr) const
{
    auto item = std::make_unique<TArtikelItem>(AFr->ID, AFr->Value());
    if (AFr->GetFrameData(QStringLiteral("liefa")).toInt() == adLieferung) {
        // Only group 11 is marked as a delivery article and gets the delivery type; the other
        // groups stay ordinary positions.
        item->fIsLiefeArtikel = true;
        item->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
    }
    return item;
}

void TVerbundeneArtikelFr::ToggleSecrets(bool aIsVisible)
{
    // Kept for rows that are still to come, since a load may be under way or follow later.
    fsecrets = aIsVisible;
    for (TCustomListItemFr *row : FArtFrameList)
        row->Info1()->setVisible(aIsVisible);
}
