/*
 * Offers the storage measures delivered by the server as a list and reports the chosen one through
 * fOnItemSelect. Init shows the session's goods-receipt count and starts the load; the answer
 * fills the list and decides whether the choose button appears. A scanned text merely moves the
 * selection in that list, so tapping and scanning both end at the choose button, which hands over
 * the selected row's barcode and number. Reporting a choice does not close the screen; the back
 * button does.
 */
#include "app/logistics/LagerBestandMassFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikSettingsDM.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/CustomListItemAppearances.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The callback uses fScans itself, so it must not run before this initialiser has stored the
// queue.
TLagerBestandMassFr::TLagerBestandMassFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fScans(new TScanCodeQueue(this, [this](const QString &text) {
        SelectByText(text);
        // Selecting is finished when SelectByText returns, so the scan is reported as done at
        // once.
        fScans->Done();
    }))
{
    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);

    lblTitle = new QLabel(QStringLiteral("Lagerbestandmaß"), this);
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    lblTitle->setFont(big);
    layout->addWidget(lblTitle);

    EInput = new QLineEdit(this);
    EInput->setObjectName(QStringLiteral("EInput"));
    EInput->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(EInput);

    RCounters = new QWidget(this);
    auto *counters = new QGridLayout(RCounters);
    counters->setContentsMargins(0, 0, 0, 0);
    txtWEAnzahl = new QLabel(RCounters);
    txtNachschubAnzahl = new QLabel(RCounters);
    counters->addWidget(new QLabel(QStringLiteral("Anzahl Paletten/Behälter auf WE"), RCounters), 0,
                        0);
    counters->addWidget(txtWEAnzahl, 0, 1);
    counters->addWidget(new QLabel(QStringLiteral("Anzahl Nachschubaufträge"), RCounters), 1, 0);
    counters->addWidget(txtNachschubAnzahl, 1, 1);
    counters->setColumnStretch(0, 1);
    layout->addWidget(RCounters);

    lvMass = new TMListView(this);
    lvMass->setObjectName(QStringLiteral("lvMass"));
    // The barcode a worker scans, its name below.
    lvMass->SetItemAppearance(std::make_unique<TDetailBelowTextItemAppearance>(0));
    layout->addWidget(lvMass, 1);

    auto *buttons = new QHBoxLayout;
    btnZurueck = new QPushButton(QStringLiteral("Zurück"), this);
    btnAuswaehlen = new QPushButton(QStringLiteral("Auswählen"), this);
    for (QPushButton *button : {btnZurueck, btnAuswaehlen}) {
        button->setMinimumHeight(Style::Metrics().touchTarget);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Stays hidden until LoadMasse has delivered at least one row.
    btnAuswaehlen->hide();

    fScans->Attach(EInput);
    connect(btnZurueck, &QPushButton::clicked, this, [this] {
        // CloseFree names no frame, so this check keeps a click from closing another screen that
        // has become the current one.
        if (Host().CurrentFrame() == this)
            Host().CloseFree();
    });
    connect(btnAuswaehlen, &QPushButton::clicked, this, &TLagerBestandMassFr::AuswaehlenClick);
}

void TLagerBestandMassFr::Init(bool AShowInfo)
{
    // The replenishment counter stays empty here; the goods-receipt count is the session's.
    txtWEAnzahl->setText(QString::number(LogistikSettingsDM->WEAnzahl));
    // Captions and values are children of RCounters, so one call shows or hides them together.
    RCounters->setVisible(AShowInfo);
    LoadMasse();
}

void TLagerBestandMassFr::LoadMasse()
{
    // Becomes null when the screen is destroyed, so an answer that arrives later touches nothing.
    QPointer<TLagerBestandMassFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetLogistikMethodsDMClient()->LagerBestandMass(); },
            [self](MemTable *rows) {
                if (!self)
                    return;
                TMListView *list = self->lvMass;
                list->BeginUpdate();
                // Cleared before the rows are looked at: an answer without a table leaves an empty
                // list and, further down, a hidden choose button.
                list->ClearItems();
                if (rows)
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        const QString barcode
                                = rows->FieldByName(QStringLiteral("barcode")).AsString();
                        const int i = list->AddItem(TItemPurpose::None, barcode);
                        // "Text" is both what SelectByText compares with a scan and the name
                        // AuswaehlenClick reports; "lagermassnr" travels unseen with the row for
                        // the same report.
                        list->SetItemData(i, QStringLiteral("Text"), barcode);
                        list->SetItemData(
                                i, QStringLiteral("Detail"),
                                rows->FieldByName(QStringLiteral("bezeichnung")).AsString());
                        list->SetItemData(
                                i, QStringLiteral("lagermassnr"),
                                rows->FieldByName(QStringLiteral("lagermassnr")).AsInteger());
                    }
                list->EndUpdate();
                self->btnAuswaehlen->setVisible(list->ItemCount() > 0);
            },
            QStringLiteral("TLagerBestandMassFr LagerBestandMass"));
}

// The comparison is exact, including case and blanks. A text that matches no row leaves the
// present selection as it was.
void TLagerBestandMassFr::SelectByText(const QString &text)
{
    // Every equal text selects its item in turn, so with several the last one stays selected.
    for (int i = 0; i < lvMass->ItemCount(); ++i)
        if (lvMass->ItemData(i, QStringLiteral("Text")).toString() == text)
            lvMass->setCurrentIndex(lvMass->model()->index(i, 0));
}

void TLagerBestandMassFr::AuswaehlenClick()
{
    const int i = lvMass->SelectedIndex();
    // Without a valid selected row the worker gets a message and the opener hears nothing.
    if (i < 0 || i >= lvMass->ItemCount()) {
        Questions().ShowMessage(QStringLiteral("Bitte wähle ein Maß aus."), QStringLiteral("Info"));
        return;
    }
    // Calling an empty std::function throws, so a screen opened without a handler ignores the
    // choice.
    if (fOnItemSelect)
        fOnItemSelect(lvMass->ItemData(i, QStringLiteral("Text")).toString(),
                      lvMass->ItemData(i, QStringLiteral("lagermassnr")).toInt());
}
