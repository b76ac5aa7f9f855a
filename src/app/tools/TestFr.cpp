/*
 * Replays stock-taking scans against the server in an endless loop and lists the articles found.
 * LoadEANs fills VirtualTable1 and starts Timer1; its tick arms Timer2, moves the table's cursor
 * and hands one EAN to ParseInput. A hit goes on to AddScannedItem, which fetches the article.
 * Whichever completion ends the chain starts Timer1 again and stops Timer2, so a new scan normally
 * begins only after the previous one has been answered. The chain shares begintime, from which the
 * elapsed time in the row is worked out.
 */
#include "app/tools/TestFr.h"

#include "api/ClientModule2.h"
#include "app/tools/ToolsClock.h"
#include "gui/framework/Style.h"
#include "shared/BaseDSShared.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScroller>
#include <QStyledItemDelegate>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kItemHeight = 60;

struct TEANs
{
    std::unique_ptr<MemTable> table;
};

struct TLookup
{
    bool found = false;
    int artnr = 0;
};

struct TArtikel
{
    std::unique_ptr<MemTable> table;
};

// Paints a row: the three detail lines stacked on the left, the quantity large on the right.
class TInventurDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        plain.text.clear();
        // The base class draws the background and the selection; the rows set no display text, so
        // the four texts below are all that is written.
        QStyledItemDelegate::paint(painter, plain, index);
        const QRect r = option.rect.adjusted(8, 0, -8, 0);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor text = selected ? Style::Palette().highlightText : Style::Palette().text;
        QFont small = Style::TextFont();
        small.setPointSize(10);
        painter->save();
        painter->setFont(small);
        painter->setPen(text);
        const int rightWidth = 200;
        const QRect left = r.adjusted(0, 0, -rightWidth, 0);
        // Relies on kDetail1, kDetail2 and kDetail3 being consecutive roles. The lines start 2, 22
        // and 42 pixels below the top of the row.
        for (int i = 0; i < 3; ++i)
            painter->drawText(QRect(left.x(), r.y() + 2 + i * 20, left.width(), 20),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              index.data(TTestFr::kDetail1 + i).toString());
        QFont large = Style::TextFont();
        large.setPointSize(17);
        painter->setFont(large);
        painter->setPen(selected ? text : Style::Palette().primary);
        painter->drawText(QRect(r.right() - rightWidth, r.y(), rightWidth, r.height()),
                          Qt::AlignRight | Qt::AlignVCenter,
                          index.data(TTestFr::kTextRight).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(0, kItemHeight);
    }
};

} // namespace

TTestFr::TTestFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *box = new QVBoxLayout(this);
    Button2 = new QPushButton(QStringLiteral("test Inventur"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setMinimumHeight(Style::Metrics().touchTarget);
    Button2->setStyleSheet(Style::ButtonStyleSheet());
    box->addWidget(Button2);
    listInventur = new QListWidget(this);
    listInventur->setObjectName(QStringLiteral("listInventur"));
    // setItemDelegate does not take ownership, so the list is made the delegate's parent to free
    // it.
    listInventur->setItemDelegate(new TInventurDelegate(listInventur));
    QScroller::grabGesture(listInventur->viewport(), QScroller::LeftMouseButtonGesture);
    box->addWidget(listInventur, 1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(Style::Metrics().touchTarget * 2);
    box->addWidget(Memo1);

    // Both timers repeat by default, which is why the handlers stop them explicitly. Neither runs
    // until LoadEANs has delivered its table.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TTestFr::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TTestFr::Timer2Timer);
    connect(Button2, &QPushButton::clicked, this, &TTestFr::LoadEANs);
}

void TTestFr::LoadEANs()
{
    Call<TEANs>(
            [](int) {
                auto result = std::make_unique<TEANs>();
                result->table = ClientModule2->GetInventurMethodsDMClient()->EANNummern();
                return result;
            },
            [this](TEANs *result) {
                VirtualTable1.CopyFrom(*result->table);
                // The cursor stays on the last record copied, so the first tick reads it.
                if (VirtualTable1.RecordCount() > 0)
                    VirtualTable1.SetRecNo(VirtualTable1.RecordCount());
                Timer1->start();
            },
            QStringLiteral("EANNummern"));
}

// Pauses its own timer while the scan is under way and starts Timer2 as the time limit for the
// answer.
void TTestFr::Timer1Timer()
{
    Timer1->stop();
    Timer2->start();
    // Wraps to the first record at the end, so the replay goes on until the screen is gone.
    if (VirtualTable1.Eof())
        VirtualTable1.First();
    else
        VirtualTable1.Next();
    const MemField *ean = VirtualTable1.FindField(QStringLiteral("ean"));
    // A missing column or an empty table gives an empty string. ParseInput then starts no call,
    // and Timer2 brings the next tick ten seconds later.
    ParseInput(ean && VirtualTable1.RecordCount() > 0 ? ean->AsString() : QString());
}

// Runs when no completion has stopped Timer2 in time. It cancels nothing: it only lets the next
// EAN start while the old call may still be pending.
void TTestFr::Timer2Timer()
{
    Timer1->start();
    Timer2->stop();
}

void TTestFr::ParseInput(const QString &input)
{
    // Taken before the first call and read when the article has arrived, so the time shown covers
    // SearchEAN and ArtikelInclDB together.
    begintime = ToolsClock::Now();
    if (input.isEmpty())
        return;
    Call<TLookup>(
            [input](int) {
                auto result = std::make_unique<TLookup>();
                bool sernrrequired = false;
                QString eanFound;
                result->found = ClientModule2->GetInventurMethodsDMClient()->SearchEAN(
                        input, result->artnr, sernrrequired, eanFound);
                return result;
            },
            [this](TLookup *result) {
                // On a hit the timers stay as they are, so Timer2's ten seconds also cover the
                // article call. Only a miss ends the scan here.
                if (result->found) {
                    AddScannedItem(1, result->artnr, QString());
                } else {
                    Timer1->start();
                    Timer2->stop();
                }
            },
            QStringLiteral("SearchEAN"));
}

// Puts a placeholder row with "..." and quantity 0 on top at once, then fills the same row when
// the article arrives. The completion keeps the raw item pointer, so rows must not be removed
// while a call is pending.
void TTestFr::AddScannedItem(int scanid, int artnr, const QString &sernr)
{
    Q_UNUSED(sernr);
    auto *item = new QListWidgetItem;
    listInventur->insertItem(0, item);
    listInventur->setCurrentItem(item);
    SetItemData(item, artnr, QString(), false, 0, QString(), QString(), QStringLiteral("..."),
                scanid);
    Call<TArtikel>(
            [artnr](int) {
                auto result = std::make_unique<TArtikel>();
                const auto list = TIntegerArray::CreateFrom({artnr});
                result->table
                        = ClientModule2->GetArtikelMethodsDMClient()->ArtikelInclDB(list.get());
                return result;
            },
            [this, item, artnr, scanid](TArtikel *result) {
                MemTable &t = *result->table;
                auto text = [&t](const char *name) {
                    const MemField *field = t.FindField(QLatin1String(name));
                    return field && !field->IsNull() ? field->AsString() : QString();
                };
                const MemField *sernr = t.FindField(QStringLiteral("sernrrequired"));
                // With no record the placeholder's text and quantity stay; only the code line
                // changes below.
                if (t.RecordCount() > 0)
                    SetItemData(item, artnr, text("artikel_infozeile_1"),
                                sernr && !sernr->IsNull() && sernr->AsBoolean(), 1, text("ean"),
                                text("fabrikat"), text("artbez"), scanid);
                QDateTime start = begintime;
                // begintime is unset if this was called without ParseInput; the time shown is then
                // about zero.
                if (!start.isValid())
                    start = ToolsClock::Now();
                // The wall clock may be set back during the call, so a negative span counts as 0.
                // 1234 ms is shown as "01:234".
                const qint64 ms = qMax<qint64>(0, start.msecsTo(ToolsClock::Now()));
                const QString elapsed = QTime(0, 0)
                                                .addMSecs(int(ms % 86400000))
                                                .toString(QStringLiteral("ss:zzz"));
                // Replaces the code line that SetItemData has just written, so it has to come
                // after that call.
                item->setData(kDetail1, QString(QString::number(artnr) + QStringLiteral("  ----  ")
                                                + elapsed));
                Timer1->start();
                Timer2->stop();
            },
            QStringLiteral("ArtikelInclDB"));
}

// Detail1 takes the first of three forms that applies: the code line as given, article number and
// EAN, or the number alone. Article 4711 with EAN 123 and no code line gives "4711/123".
void TTestFr::SetItemData(QListWidgetItem *item, int artnr, const QString &codeline,
                          bool sernrrequired, double menge, const QString &ean,
                          const QString &fabrikat, const QString &text, int scannr)
{
    Q_UNUSED(sernrrequired);
    item->setData(kArtNr, artnr);
    item->setData(kScanNr, scannr);
    item->setData(kTextRight, QString::number(menge));
    item->setData(kDetail3, text);
    item->setData(kDetail2, fabrikat);
    if (!codeline.isEmpty())
        item->setData(kDetail1, codeline);
    else if (!ean.isEmpty())
        item->setData(kDetail1, QString(QString::number(artnr) + QLatin1Char('/') + ean));
    else
        item->setData(kDetail1, QString::number(artnr));
}
