/*
 * Offers the terms of payment for one document and reports the choice through OnSelectedItem. Init
 * asks the server and, when the answer comes, opens the menu page if there are automatic terms, or
 * else the full list. Clicks on either page and an offered default end in the same callback, with
 * the number of the terms and their name.
 */
#include "app/sales/PaymentSelFr.h"

#include "api/ClientModule2.h"
#include "shared/BaseDSShared.h"

#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// What the server offers: the terms, and the automatic ones when the customer has some.
struct TResObj4
{
    std::unique_ptr<TIntegerKeyValueList> terms;
    std::unique_ptr<TNullableInteger> autozbnr;
    QString autozbnrbez;
};

} // namespace

TPaymentSelFr::TPaymentSelFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Verkaufsabschluss"), this);
    title->setObjectName(QStringLiteral("Text1"));
    title->setMinimumHeight(48);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1, 1);
    tiMenu = new QWidget(TabControl1);
    tiMenu->setObjectName(QStringLiteral("tiMenu"));
    auto *menu = new QVBoxLayout(tiMenu);
    ListBox1 = new QListWidget(tiMenu);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    lbiAutoZBNR = new QListWidgetItem(QStringLiteral("<<>>"), ListBox1);
    lbiAndere = new QListWidgetItem(QStringLiteral("Andere Zahlungsbedingung"), ListBox1);
    for (QListWidgetItem *item : {lbiAutoZBNR, lbiAndere})
        item->setSizeHint(QSize(0, 48));
    menu->addWidget(ListBox1);
    TabControl1->addWidget(tiMenu);
    tiAndere = new QWidget(TabControl1);
    tiAndere->setObjectName(QStringLiteral("tiAndere"));
    auto *andere = new QVBoxLayout(tiAndere);
    ListView1 = new QListWidget(tiAndere);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    andere->addWidget(ListView1);
    TabControl1->addWidget(tiAndere);
    TabControl1->setCurrentWidget(tiMenu);
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The menu has just two entries, so whatever is not the automatic one opens the list.
        if (item == lbiAutoZBNR)
            lbiAutoZBNRClick();
        else
            lbiAndereClick();
    });
    connect(ListView1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListView1ItemClick(ListView1->row(item)); });
}

void TPaymentSelFr::Init(std::optional<int> kundnr, int typ, bool positive, bool isAusliefer,
                         bool isBezahlt, int defaultnr)
{
    // Emptied before the request, so that terms loaded for an earlier customer or kind cannot be
    // chosen while the new ones are on their way.
    ListView1->clear();
    const quint64 load = ++fload;
    Call<TResObj4>(
            [kundnr, typ, positive, isAusliefer, isBezahlt](int) {
                auto r = std::make_unique<TResObj4>();
                // The object must live until GetZahlbed returns, since only its bare pointer is
                // passed; without a customer number the shared null object takes its place.
                const auto kunde = kundnr ? std::make_unique<TNullableInteger>(*kundnr) : nullptr;
                r->terms = ClientModule2->GetVerkaufMethodsDMClient()->GetZahlbed(
                        kunde ? kunde.get() : &TNullableInteger::NullNullableInt(), typ, positive,
                        isAusliefer, r->autozbnr, r->autozbnrbez, isBezahlt);
                return r;
            },
            [this, load, defaultnr](TResObj4 *r) {
                // Drops an answer that a later Init has overtaken: after two calls fload is 2, so
                // the first answer, which carries 1, is ignored.
                if (!r || load != fload)
                    return;
                const QVariant autonr = TNullableInteger::AsVariantOf(r->autozbnr.get());
                if (autonr.isNull()) {
                    TabControl1->setCurrentWidget(tiAndere);
                } else {
                    fautoNr = autonr.toInt();
                    lbiAutoZBNR->setText(r->autozbnrbez);
                    TabControl1->setCurrentWidget(tiMenu);
                }
                // Kept as an optional so that "offered with an empty name" differs from "not
                // offered". If a number occurs twice, the first name counts.
                std::optional<QString> defaultText;
                const int count = r->terms ? r->terms->Count() : 0;
                for (int i = 0; i < count; ++i) {
                    const TIntegerKeyValue &term = *r->terms->Item(i);
                    auto *item = new QListWidgetItem(term.Value, ListView1);
                    item->setData(Qt::UserRole, term.Key); // "nr"
                    item->setSizeHint(QSize(0, 48));
                    if (!defaultText && term.Key == defaultnr)
                        defaultText = term.Value;
                }
                // With no terms and a defaultnr of 5, both callbacks run in this order:
                // OnSelectedItem with a null payment, then OnNoItemFound.
                if (count == 0 && OnSelectedItem)
                    OnSelectedItem(QVariant(), QString());
                // Zero or less means that no default is wanted, and neither callback runs for it.
                if (defaultnr > 0) {
                    if (defaultText && OnSelectedItem)
                        OnSelectedItem(defaultnr, *defaultText);
                    else if (!defaultText && OnNoItemFound)
                        OnNoItemFound();
                }
            },
            QStringLiteral("Zahlbed"));
}

void TPaymentSelFr::lbiAutoZBNRClick()
{
    if (OnSelectedItem)
        OnSelectedItem(fautoNr, lbiAutoZBNR->text());
}

void TPaymentSelFr::lbiAndereClick()
{
    TabControl1->setCurrentWidget(tiAndere);
}

void TPaymentSelFr::ListView1ItemClick(int row)
{
    // A row outside the list gives a null item and is ignored; the number comes from the item's
    // data, not from its position.
    QListWidgetItem *item = ListView1->item(row);
    if (item && OnSelectedItem)
        OnSelectedItem(item->data(Qt::UserRole).toInt(), item->text());
}
