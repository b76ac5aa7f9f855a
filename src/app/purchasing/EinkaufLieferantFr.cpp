/*
 * Lays a card over its owner that shows one supplier's order conditions and marks those the given
 * order value misses. The constructor builds four rows with empty values. Init then keeps the
 * order value and requests the supplier, and the answer fills the labels and fmissed together, so
 * what Missed reports matches the colours on screen.
 */
#include "app/purchasing/EinkaufLieferantFr.h"

#include "api/ClientModule2.h"
#include "api/EinkaufMethodsDMClient.h"
#include "app/purchasing/BestellungEditFrames.h"
#include "app/purchasing/PurchasingStyle.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed by TRow, like fvalues and fmissed, so a new or moved row has to change in all of them.
const char *const kLabels[4] = {"Mindbestbestellwert", "Mindbestbestellwertpflicht",
                                "Frei Haus Grenze", "Minderwertzuschlag"};

} // namespace

TEinkaufLieferantFr::TEinkaufLieferantFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("EinkaufLieferantFr"));
    QVBoxLayout *box = PurchasingStyle::CoverOwner(this);
    QWidget *card = box->parentWidget();
    lblTitle = new QLabel(QStringLiteral("Bestellbedingungen"), card);
    lblTitle->setWordWrap(true);
    box->addWidget(lblTitle);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(kLabels[i]), card);
        label->setWordWrap(true);
        fvalues[i] = new QLabel(card);
        fvalues[i]->setObjectName(QStringLiteral("value%1").arg(i));
        fvalues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fvalues[i]->setMinimumHeight(Style::Metrics().touchTarget);
        grid->addWidget(label, i, 0);
        grid->addWidget(fvalues[i], i, 1);
    }
    box->addLayout(grid);
    btnZurueck = PurchasingStyle::NewButton(QStringLiteral("Zurück"), QStringLiteral("btnZurueck"),
                                            card);
    box->addWidget(btnZurueck);
    // The button is a child of this frame and its signal is still being delivered, so the frame is
    // hidden at once but deleted only from the event loop.
    connect(btnZurueck, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
}

void TEinkaufLieferantFr::Init(int kontonr, double sum)
{
    FSum = sum;
    QPointer<TEinkaufLieferantFr> self(this);
    Call<MemTable>(
            [kontonr](int) {
                return ClientModule2->GetEinkaufMethodsDMClient()->Lieferant(kontonr);
            },
            [self](MemTable *l) {
                // With no supplier record the values stay as they were, which after construction
                // means blank and nothing missed.
                if (!self || !l || l->RecordCount() == 0)
                    return;
                l->First();
                const auto number = [l](const char *name) {
                    return l->FieldByName(QLatin1String(name)).AsFloat();
                };
                const double mbeswert = number("mbeswert");
                const bool pflicht = l->FieldByName(QStringLiteral("mbeswertpflicht")).AsBoolean();
                const double freiHaus = number("FreiHausGrenze");
                TEinkaufLieferantFr &s = *self;
                s.lblTitle->setText(
                        QStringLiteral("Bestellbedingungen\n%1")
                                .arg(l->FieldByName(QStringLiteral("lieferant")).AsString()));
                s.fvalues[rMbeswert]->setText(MoneyStr(mbeswert));
                s.fvalues[rPflicht]->setText(pflicht ? QStringLiteral("Ja")
                                                     : QStringLiteral("Nein"));
                s.fvalues[rFreiHaus]->setText(MoneyStr(freiHaus));
                s.fvalues[rZuschlag]->setText(MoneyStr(number("mbeswertzuschlag")));
                // The same comparisons as the close-out's colour of the supplier.
                s.fmissed[rMbeswert] = s.FSum < mbeswert;
                // With a minimum of 100 and an order of 80, the first row is missed, and this one
                // too if the minimum is obligatory.
                s.fmissed[rPflicht] = s.FSum < mbeswert && pflicht;
                // Free delivery counts as missed only once the minimum is reached: with limits 100
                // and 150, an order of 120 marks this row, while 80 marks only the minimum rows.
                s.fmissed[rFreiHaus] = s.FSum >= mbeswert && s.FSum < freiHaus;
                s.fmissed[rZuschlag] = false;
                // The empty style also takes away the colour an earlier Init may have left.
                for (int i = 0; i < 4; ++i)
                    s.fvalues[i]->setStyleSheet(
                            s.fmissed[i] ? QStringLiteral("background: #FF6347;") : QString());
            },
            QStringLiteral("Lieferant"));
}
