/*
 * Fills a list with the sales document kinds the server returns and reports a tapped row as a kind
 * plus its caption. Init fetches the kinds, ShowKinds keeps them in FData, and AddKind turns each
 * into a row that carries its number. InitWithVerkauftyp later rebuilds the rows from FData
 * without asking the server again, so it has something to show only after an Init has been
 * answered.
 */
#include "app/sales/BelegartSelFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "gui/components/Grids.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Only the first this many kinds of the server's list carry an icon.
constexpr int kIconRows = 14;

} // namespace

TBelegartSelFr::TBelegartSelFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    LCaption = new QLabel(QStringLiteral("Belegart"), this);
    LCaption->setObjectName(QStringLiteral("LCaption"));
    LCaption->setAlignment(Qt::AlignCenter);
    LCaption->setMinimumHeight(Style::Metrics().touchTarget);
    box->addWidget(LCaption);
    LVArten = new QListWidget(this);
    LVArten->setObjectName(QStringLiteral("LVArten"));
    LVArten->setIconSize(QSize(32, 32));
    EnableKineticScrolling(LVArten);
    box->addWidget(LVArten, 1);
    connect(LVArten, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ItemClick(LVArten->row(item)); });
}

TBelegartSelFr::~TBelegartSelFr() = default;

QString TBelegartSelFr::IconOf(TVerkaufTyp typ)
{
    // vtAuftrag and vtBNAuftrag share one picture; a kind that falls to default, such as vtKulanz,
    // gives an empty name, and AddKind then leaves the icon out.
    switch (typ) {
    case TVerkaufTyp::vtRechnung:
        return QStringLiteral("Rechnung 64x64");
    case TVerkaufTyp::vtAuftrag:
    case TVerkaufTyp::vtBNAuftrag:
        return QStringLiteral("Auftrag 64x64");
    case TVerkaufTyp::vtAngebot:
        return QStringLiteral("Angebot 64x64");
    case TVerkaufTyp::vtLieferschein:
        return QStringLiteral("Lieferschein 64x64");
    case TVerkaufTyp::vtReservierung:
        return QStringLiteral("Reservierung 64x64");
    case TVerkaufTyp::vtGarantie:
        return QStringLiteral("Garantie 64x64");
    default:
        return QString();
    }
}

void TBelegartSelFr::Init()
{
    LCaption->setText(QStringLiteral("Belegart"));
    LVArten->clear();
    // The answer compares its own copy of this number with fload, so after two quick calls the
    // first answer is dropped, even if it arrives last.
    const quint64 load = ++fload;
    Call<TIntegerKeyValueList>(
            [](int) { return ClientModule2->GetVerkaufMethodsDMClient()->GetVerkaufarten(); },
            [this, load](TIntegerKeyValueList *kinds) {
                if (load != fload)
                    return;
                if (kinds)
                    ShowKinds(*kinds);
                else
                    LCaption->setText(QStringLiteral("Keine Belegart."));
                // Also raised when no kinds came, so the listener must cope with an empty list.
                if (fOnItemInited)
                    fOnItemInited();
            },
            QStringLiteral("Belegart"));
}

void TBelegartSelFr::ShowKinds(const TIntegerKeyValueList &kinds)
{
    if (kinds.Count() == 0)
        LCaption->setText(QStringLiteral("Keine Belegart."));
    // Replaced in full on each answer, because InitWithVerkauftyp filters this copy after the
    // answer has been handled.
    FData.clear();
    for (int i = 0; i < kinds.Count(); ++i)
        FData.emplace_back(kinds.Item(i)->Key, kinds.Item(i)->Value);
    for (const auto &[key, value] : FData)
        AddKind(key, value);
}

void TBelegartSelFr::AddKind(int key, const QString &caption)
{
    // Read before the item is created, since a QListWidgetItem given the list adds itself: the
    // first row counts as 0, and row 14 is the first without an icon.
    const int i = LVArten->count();
    auto *item = new QListWidgetItem(caption, LVArten);
    item->setData(Qt::UserRole, key); // "nr"
    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    const QString icon = i < kIconRows ? IconOf(TVerkaufTyp(key)) : QString();
    if (!icon.isEmpty() && SourcesDM)
        item->setIcon(SourcesDM->GetSourceBitmap(icon));
}

QList<TVerkaufTyp> TBelegartSelFr::KindsFrom(TVerkaufTyp atyp)
{
    // A kind not named here, such as vtRechnung, yields an empty list, and InitWithVerkauftyp then
    // shows no rows.
    switch (atyp) {
    case TVerkaufTyp::vtAuftrag:
    case TVerkaufTyp::vtReservierung:
    case TVerkaufTyp::vtBNAuftrag:
        return {TVerkaufTyp::vtRechnung, TVerkaufTyp::vtLieferschein, TVerkaufTyp::vtGarantie,
                TVerkaufTyp::vtKulanz};
    case TVerkaufTyp::vtLieferschein:
        return {TVerkaufTyp::vtRechnung, TVerkaufTyp::vtGarantie, TVerkaufTyp::vtKulanz};
    default:
        return {};
    }
}

void TBelegartSelFr::InitWithVerkauftyp(TVerkaufTyp atyp)
{
    const QList<TVerkaufTyp> allowed = KindsFrom(atyp);
    LVArten->setUpdatesEnabled(false);
    LVArten->clear();
    // Walking FData keeps the server's order and leaves out kinds it did not send: from
    // vtLieferschein, a server list of Rechnung, Angebot and Garantie leaves Rechnung and
    // Garantie.
    for (const auto &[key, value] : FData)
        if (allowed.contains(TVerkaufTyp(key)))
            AddKind(key, value);
    LVArten->setUpdatesEnabled(true);
}

void TBelegartSelFr::ItemClick(int row)
{
    // item() gives null for a row outside the list, for example -1, and such a tap is ignored.
    QListWidgetItem *item = LVArten->item(row);
    if (!item || !fOnSelectedItem)
        return;
    fOnSelectedItem(TVerkaufTyp(item->data(Qt::UserRole).toInt()), item->text());
}
