/*
 * Shows the offers for one article and price and hands the user's choice to the opener through
 * callbacks. Init stores the article data and sets the combo; the combo's change runs cbTypChange,
 * which notes the kind and starts LoadVersicherung, whose answer fills the list. Every row carries
 * the figures of its offer, so a click needs no further request. Init has to run before a load,
 * because the load reads the stored article number and price. Two members guard the flow:
 * fgeneration drops answers that were overtaken, and fanswered blocks a second report until the
 * next Init.
 */
#include "app/till/VersicherungPickerFr.h"

#include "api/ClientModule2.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

struct TVersicherungPickerFr::TOffers
{
    // Can be null after the request; the answer function tests for that and then leaves the list
    // empty.
    std::unique_ptr<MemTable> rows;
};

namespace {

// The insurer kinds the combo lists, in its order.
const TVersicherungsVermarktungsTyp kKinds[] = {TVersicherungsVermarktungsTyp::vvtAqilo,
                                                TVersicherungsVermarktungsTyp::vvtWertgarantieWEB,
                                                TVersicherungsVermarktungsTyp::vvtWertgarantie};

// What a row reports when it is picked, stored on the row itself so that the result table need not
// be kept.
enum TRole { kVartnr = Qt::UserRole + 1, kZuordnr, kEk, kBrutto };

} // namespace

TVersicherungPickerFr::TVersicherungPickerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    cbTyp = new QComboBox(this);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    // The entry at index i has to stand for kKinds[i]: index 1 shows "Wertgarantie Web" and loads
    // vvtWertgarantieWEB. Reordering one list alone would load the offers of another insurer.
    cbTyp->addItems({QStringLiteral("Aqilo"), QStringLiteral("Wertgarantie Web"),
                     QStringLiteral("Wertgarantie CCR")});
    // Filling an empty combo selects its first entry; this undoes it. It happens before the signal
    // is connected, so building the frame starts no request.
    cbTyp->setCurrentIndex(-1);
    cbTyp->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(cbTyp);
    lvVersicherung = new QListWidget(this);
    lvVersicherung->setObjectName(QStringLiteral("lvVersicherung"));
    layout->addWidget(lvVersicherung, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(Style::Metrics().touchTarget);
        // With the width ignored, the three buttons share the row equally whatever the length of
        // their captions.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons->addWidget(b, 1);
        return b;
    };
    RVersicherung = button("RVersicherung", QStringLiteral("Übernehmen"));
    RVersicherung->setStyleSheet(QStringLiteral("background: #90ee90; color: black;"));
    ROhneVersicherung = button("ROhneVersicherung", QStringLiteral("Ohne Versicherung"));
    RMonatVer = button("RMonatVer", QStringLiteral("Monatliche Versicherung"));
    layout->addLayout(buttons);

    connect(cbTyp, &QComboBox::currentIndexChanged, this, [this](int i) { cbTypChange(i); });
    connect(RVersicherung, &QPushButton::clicked, this, [this] { RVersicherungClick(); });
    connect(ROhneVersicherung, &QPushButton::clicked, this, [this] { ROhneVersicherungClick(); });
    connect(RMonatVer, &QPushButton::clicked, this, [this] { RMonatVerClick(); });
}

void TVersicherungPickerFr::Init(int artnr, const QVariant &kundenr, double vk,
                                 TVersicherungsVermarktungsTyp vt)
{
    fArtNr = artnr;
    fKundeNr = kundenr;
    fVKPreis = vk;
    // Opens the frame for a new answer; InitTyp comes last because it may start a load that reads
    // the fields set above.
    fanswered = false;
    InitTyp(vt);
}

void TVersicherungPickerFr::InitTyp(TVersicherungsVermarktungsTyp vt)
{
    fVersicherungTyp = vt;
    for (int i = 0; i < int(std::size(kKinds)); ++i)
        if (kKinds[i] == vt) {
            // Setting the index that is already current emits no signal, so a second Init with the
            // same kind would keep the old article's offers without this direct call.
            if (cbTyp->currentIndex() == i)
                cbTypChange(i);
            else
                cbTyp->setCurrentIndex(i);
            return;
        }
    // Another kind: nothing is selected and nothing loaded until the user picks one.
}

void TVersicherungPickerFr::cbTypChange(int index)
{
    if (index < 0 || index >= int(std::size(kKinds)))
        return;
    fVersicherungTyp = kKinds[index];
    // Hidden for the other two kinds, so the monthly choice is offered for this one alone.
    RMonatVer->setVisible(fVersicherungTyp == TVersicherungsVermarktungsTyp::vvtWertgarantieWEB);
    LoadVersicherung();
}

void TVersicherungPickerFr::LoadVersicherung()
{
    lvVersicherung->clear();
    const int artnr = fArtNr;
    const double price = fVKPreis;
    const TVersicherungsVermarktungsTyp kind = fVersicherungTyp;
    // A load started for an earlier kind must not fill the list of the kind shown now.
    const quint64 generation = ++fgeneration;
    Call<TOffers>(
            [artnr, price, kind](int) {
                auto r = std::make_unique<TOffers>();
                auto *api = ClientModule2->GetVerkaufMethodsDMClient();
                if (kind == TVersicherungsVermarktungsTyp::vvtWertgarantie)
                    r->rows = api->WertgarantieWebList(artnr, 9, price);
                else if (kind == TVersicherungsVermarktungsTyp::vvtWertgarantieWEB)
                    r->rows = api->WertgarantieWebList(artnr, 5, price);
                else
                    r->rows = api->VersicherungsList(artnr, price);
                return r;
            },
            [this, generation](TOffers *r) {
                // Switching quickly from the first to the second kind gives loads 1 and 2; when
                // answer 1 arrives, fgeneration is already 2 and it is dropped.
                if (generation != fgeneration || !r->rows)
                    return;
                MemTable &t = *r->rows;
                for (t.First(); !t.Eof(); t.Next()) {
                    auto *item = new QListWidgetItem(
                            t.FieldByName(QStringLiteral("bez")).AsString(), lvVersicherung);
                    item->setData(kVartnr, t.FieldByName(QStringLiteral("vartnr")).AsInteger());
                    item->setData(kZuordnr, t.FieldByName(QStringLiteral("zuordnr")).AsInteger());
                    item->setData(kEk, t.FieldByName(QStringLiteral("ek")).AsFloat());
                    item->setData(kBrutto, t.FieldByName(QStringLiteral("bruttobetrag")).AsFloat());
                    // Rows a finger can tap.
                    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                }
            },
            QString());
}

void TVersicherungPickerFr::RVersicherungClick()
{
    QListWidgetItem *item = lvVersicherung->currentItem();
    // A list can have a current row that is not selected, so both are tested.
    if (!item || !item->isSelected() || fanswered)
        return;
    if (!fOnPicked)
        return;
    // Set before the handler runs, so a click arriving while the handler is still busy reports
    // nothing more.
    fanswered = true;
    fOnPicked(fArtNr, item->data(kVartnr).toInt(), item->data(kZuordnr).toInt(),
              int(fVersicherungTyp), item->data(kBrutto).toDouble(), item->data(kEk).toDouble());
}

void TVersicherungPickerFr::ROhneVersicherungClick()
{
    if (fanswered || !fOnOhneVersicherung)
        return;
    fanswered = true;
    fOnOhneVersicherung();
}

void TVersicherungPickerFr::RMonatVerClick()
{
    if (fanswered || !fOnMonatlich)
        return;
    fanswered = true;
    // No offer belongs to this choice, so offer numbers and amounts go out as 0 and the list
    // selection is not looked at.
    fOnMonatlich(fArtNr, 0, 0, int(fVersicherungTyp), 0, 0);
}
