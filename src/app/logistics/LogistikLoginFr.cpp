/*
 * Takes a scanned barcode through a server check, a load of the vehicle's areas and a confirmed
 * log-in. InputStep stores a known vehicle in fFahrzeugNr, whose null state decides what
 * UpdateLayout shows and whether further scans count. LoadBereiche fills vtBereiche and
 * RebuildButtons makes one button per row, so record number and button position must stay in step.
 * Toggle and AlleClick change rows and repaint buttons; AuswaehlenClick reads the choice from the
 * table, not from the buttons. Server work runs through Call, whose callbacks check a QPointer
 * because the screen may be gone by then.
 */
#include "app/logistics/LogistikLoginFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "gui/components/FlowLayout.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Carries the answer of the barcode check from the work function to the callback. Nr and Bez are
// filled as out parameters and are read only when Val is true.
struct TLoginFahrzeugObj
{
    bool Val = false;
    int Nr = 0;
    QString Bez;
};

struct TLoginDoneObj
{
};

const QColor kAreaChosen(0x90, 0xEE, 0x90); // light green
const QColor kAreaFree(0xF0, 0x80, 0x80);   // light coral

QPushButton *LoginFootButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

} // namespace

TLogistikLoginFr::TLogistikLoginFr(QWidget *owner)
    : TVelkoraFr(owner)
    , vtBereiche(QStringLiteral("vtBereiche"))
    , fScans(new TScanCodeQueue(
              this, [this](const QString &text) { InputStep(text, fScans->CurrentFinish()); }))
{
    vtBereiche.AddField(QStringLiteral("isselected"), FieldType::Boolean);
    // These three names must match the fields of the server's answer, because LoadBereiche copies
    // them by name. The field isselected is left out of that copy and holds the user's choice.
    vtBereiche.AddField(QStringLiteral("barcode"), FieldType::String);
    vtBereiche.AddField(QStringLiteral("bezeichnung"), FieldType::String);
    vtBereiche.AddField(QStringLiteral("lagerbereichnr"), FieldType::Integer);
    vtBereiche.Open();

    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);

    layout->addWidget(new QLabel(QStringLiteral("Flurförderfahrzeug Barcode"), this));
    Ebarcode = new QLineEdit(this);
    Ebarcode->setObjectName(QStringLiteral("Ebarcode"));
    Ebarcode->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(Ebarcode);

    // Keeps the recognised code in view, since Ebarcode is cleared after a hit. AuswaehlenClick
    // also reads this label and txtBez back to tell the opener what was logged in.
    txtBarcode = new QLabel(this);
    QFont bold = txtBarcode->font();
    bold.setBold(true);
    txtBarcode->setFont(bold);
    txtBez = new QLabel(this);
    txtBez->setWordWrap(true);
    layout->addWidget(txtBarcode);
    layout->addWidget(txtBez);

    RMessages = new QWidget(this);
    auto *messages = new QVBoxLayout(RMessages);
    messages->setContentsMargins(0, 0, 0, 0);
    auto *unknown = new QLabel(QStringLiteral("Fahrzeug nicht bekannt!"), RMessages);
    unknown->setStyleSheet(QStringLiteral("color: #FF4500; font-weight: bold;"));
    messages->addWidget(unknown);
    layout->addWidget(RMessages);

    // The buttons lie on the visible page; the grid behind them works on the same rows.
    pages = new QStackedWidget(this);
    auto *scroll = new QScrollArea(pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    flowPage = new QWidget(scroll);
    flow = new TFlowLayout(flowPage, Style::Metrics().spacing);
    scroll->setWidget(flowPage);
    pages->addWidget(scroll);
    gridBereiche = new TZOQFGrid(pages);
    gridBereiche->SetDataSource(&vtBereiche);
    // isselected has to stay the first column: the click handler below treats column 0 as the
    // check box.
    gridBereiche->SetColumns({{QStringLiteral("isselected"), QString()},
                              {QStringLiteral("barcode"), QStringLiteral("Barcode")},
                              {QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung")}});
    pages->addWidget(gridBereiche);
    pages->setCurrentIndex(0);
    layout->addWidget(pages, 1);

    auto *foot = new QHBoxLayout;
    btnZurueck = LoginFootButton(QStringLiteral("Zurück"), this);
    btnAlle = LoginFootButton(QStringLiteral("Alle"), this);
    btnAuswaehlen = LoginFootButton(QStringLiteral("Auswählen"), this);
    foot->addWidget(btnZurueck);
    foot->addWidget(btnAlle);
    foot->addWidget(btnAuswaehlen);
    layout->addLayout(foot);

    fScans->Attach(Ebarcode);
    connect(btnZurueck, &QPushButton::clicked, this, &TLogistikLoginFr::ZurueckClick);
    connect(btnAlle, &QPushButton::clicked, this, &TLogistikLoginFr::AlleClick);
    connect(btnAuswaehlen, &QPushButton::clicked, this, &TLogistikLoginFr::AuswaehlenClick);
    // Grid rows count from 0 and records from 1, so a tap on the check box of row 0 toggles record
    // 1.
    connect(gridBereiche, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The check-box column toggles the clicked row like its button.
        if (index.isValid() && index.column() == 0)
            Toggle(index.row() + 1);
    });

    RMessages->hide();
    UpdateLayout();
}

void TLogistikLoginFr::Init()
{
    // Has to come before UpdateLayout, which reads it; it also makes InputStep accept scans again.
    fFahrzeugNr = QVariant();
    Ebarcode->setFocus();
    RMessages->hide();
    UpdateLayout();
}

void TLogistikLoginFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    // Scans come from the wedge scanner; the keyboard would only cover the screen.
    SetVKShowMode(TVKShowMode::Never);
}

void TLogistikLoginFr::OnHideFrame()
{
    SetVKShowMode(TVKShowMode::Always);
    TVelkoraFr::OnHideFrame();
}

// --- Scan ----------------------------------------------------------------------------------------

void TLogistikLoginFr::InputStep(const QString &text, TScanCodeQueue::TFinish finish)
{
    // Once a vehicle is recognised, further scans have no effect.
    if (!fFahrzeugNr.isNull()) {
        // Each route through InputStep and LoadBereiche ends in one call of finish: on success, on
        // failure and when the screen is gone. A new early return has to keep to that.
        finish();
        return;
    }
    // The QPointer turns null when the screen is deleted, so a late answer is dropped instead of
    // reaching a dead object. The work function captures just the text and no pointer to the
    // screen.
    QPointer<TLogistikLoginFr> self(this);
    Call<TLoginFahrzeugObj>(
            [text](int) {
                auto res = std::make_unique<TLoginFahrzeugObj>();
                res->Val = ClientModule2->GetLogistikMethodsDMClient()->IsFahrzeugBarcode(
                        text, res->Nr, res->Bez);
                return res;
            },
            [self, text, finish](TLoginFahrzeugObj *res) {
                if (!self || !res) {
                    finish();
                    return;
                }
                if (res->Val) {
                    // Has to come before UpdateLayout, which would otherwise clear the two labels
                    // set below. An int in a QVariant is not null, so even vehicle number 0 would
                    // count as recognised.
                    self->fFahrzeugNr = res->Nr;
                    self->txtBarcode->setText(text);
                    self->txtBez->setText(res->Bez);
                    self->Ebarcode->clear();
                } else {
                    // The text stays, so the user sees what was not recognised.
                    self->Ebarcode->setText(text);
                }
                self->RMessages->setVisible(!res->Val);
                self->UpdateLayout();
                // Runs after a miss too: fFahrzeugNr is then still null, so LoadBereiche merely
                // empties the table and calls finish.
                self->LoadBereiche(finish);
            },
            [self, finish](const Exception &e) {
                if (self)
                    self->ExceptionHandling(e);
                finish();
            },
            QStringLiteral("TLogistikLoginFr IsFahrzeugBarcode"));
}

void TLogistikLoginFr::LoadBereiche(TScanCodeQueue::TFinish finish)
{
    // Rows and buttons go before the request is sent, so a failed call or an empty answer leaves
    // no areas to choose and the button Alle disabled.
    vtBereiche.EmptyTable();
    RebuildButtons();
    if (fFahrzeugNr.isNull()) {
        finish();
        return;
    }
    const int fahrzeugnr = fFahrzeugNr.toInt();
    QPointer<TLogistikLoginFr> self(this);
    Call<MemTable>(
            [fahrzeugnr](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugBereiche(
                        fahrzeugnr);
            },
            [self, finish](MemTable *areas) {
                if (self && areas && !areas->IsEmpty()) {
                    // Every area starts not chosen, whatever the answer carries.
                    for (areas->First(); !areas->Eof(); areas->Next()) {
                        self->vtBereiche.Append();
                        for (const char *name : {"barcode", "bezeichnung", "lagerbereichnr"})
                            self->vtBereiche.FieldByName(QLatin1String(name))
                                    .SetAsVariant(
                                            areas->FieldByName(QLatin1String(name)).AsVariant());
                        self->vtBereiche.Post();
                    }
                    self->gridBereiche->SetRealRowCount();
                    self->RebuildButtons();
                }
                finish();
            },
            [self, finish](const Exception &e) {
                if (self)
                    self->ExceptionHandling(e);
                finish();
            },
            QStringLiteral("TLogistikLoginFr LagerfahrzeugBereiche"));
}

// --- Areas ---------------------------------------------------------------------------------------

void TLogistikLoginFr::RebuildButtons()
{
    // takeAt hands over the layout item, but the widget stays a child of flowPage, so both are
    // deleted, the widget first because it is reached through the item. Null from the empty layout
    // ends the loop.
    while (QLayoutItem *item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int recNo = 1; recNo <= vtBereiche.RecordCount(); ++recNo) {
        vtBereiche.SetRecNo(recNo);
        auto *button = new QPushButton(vtBereiche.FieldByName(QStringLiteral("barcode")).AsString(),
                                       flowPage);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        button->setProperty("recno", recNo);
        // Painted as free without reading isselected. That fits both calls in LoadBereiche: one
        // runs on an empty table, the other on rows just added.
        PaintButton(button, false);
        // The captured record number stays valid until the table is refilled, and LoadBereiche
        // rebuilds the buttons at that point.
        connect(button, &QPushButton::clicked, this, [this, recNo] { Toggle(recNo); });
        flow->addWidget(button);
    }
    btnAlle->setEnabled(!vtBereiche.IsEmpty());
    UpdateFlowHeight();
}

QList<QPushButton *> TLogistikLoginFr::AreaButtons() const
{
    QList<QPushButton *> buttons;
    for (int i = 0; i < flow->count(); ++i)
        if (auto *button = qobject_cast<QPushButton *>(flow->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

void TLogistikLoginFr::PaintButton(QPushButton *button, bool chosen)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; "
                                         "border: none; font-weight: bold; }")
                                  .arg((chosen ? kAreaChosen : kAreaFree).name()));
    button->setProperty("chosen", chosen);
}

// Flips the choice in the table first, then repaints the button. Buttons and grid both end here,
// so the two views change the same row.
void TLogistikLoginFr::Toggle(int recNo)
{
    if (recNo < 1 || recNo > vtBereiche.RecordCount())
        return;
    vtBereiche.SetRecNo(recNo);
    MemField &field = vtBereiche.FieldByName(QStringLiteral("isselected"));
    // Null counts as not chosen.
    const bool chosen = !(!field.IsNull() && field.AsBoolean());
    vtBereiche.Edit();
    field.SetAsBoolean(chosen);
    vtBereiche.Post();
    // Records count from 1 and the list from 0: record 3 is buttons.at(2). This works because
    // RebuildButtons adds the buttons by ascending record number.
    const QList<QPushButton *> buttons = AreaButtons();
    if (recNo <= buttons.size())
        PaintButton(buttons.at(recNo - 1), chosen);
}

void TLogistikLoginFr::AlleClick()
{
    // Chooses every area; it never clears a choice.
    for (int recNo = 1; recNo <= vtBereiche.RecordCount(); ++recNo) {
        vtBereiche.SetRecNo(recNo);
        vtBereiche.Edit();
        vtBereiche.FieldByName(QStringLiteral("isselected")).SetAsBoolean(true);
        vtBereiche.Post();
    }
    for (QPushButton *button : AreaButtons())
        PaintButton(button, true);
}

void TLogistikLoginFr::AuswaehlenClick()
{
    // The button Auswählen is visible only after a vehicle was recognised, so a null here means
    // that a caller broke that rule.
    VASSERT(!fFahrzeugNr.isNull());
    std::vector<qint32> bereiche;
    for (int recNo = 1; recNo <= vtBereiche.RecordCount(); ++recNo) {
        vtBereiche.SetRecNo(recNo);
        const MemField &chosen = vtBereiche.FieldByName(QStringLiteral("isselected"));
        if (!chosen.IsNull() && chosen.AsBoolean())
            bereiche.push_back(
                    vtBereiche.FieldByName(QStringLiteral("lagerbereichnr")).AsInteger());
    }
    if (bereiche.empty()) {
        Questions().ShowMessage(QStringLiteral("Bereiche leer."), QString());
        return;
    }
    // A second tap while the log-in runs would log in twice and tell the opener twice.
    btnAuswaehlen->setEnabled(false);
    const int fahrzeugnr = fFahrzeugNr.toInt();
    QPointer<TLogistikLoginFr> self(this);
    Call<TLoginDoneObj>(
            [fahrzeugnr, bereiche](int) {
                const auto list = TIntegerArray::CreateFrom(bereiche);
                ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(fahrzeugnr,
                                                                                    list.get());
                return std::make_unique<TLoginDoneObj>();
            },
            [self, fahrzeugnr](TLoginDoneObj *) {
                if (!self)
                    return;
                // The opener is told before CloseFree, as the texts are read from this screen's
                // labels. The button stays disabled on this path because the screen is closing.
                if (self->fOnLoggedIn)
                    self->fOnLoggedIn(fahrzeugnr, self->txtBarcode->text(), self->txtBez->text());
                self->Host().CloseFree();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // The choice stays; the user may try again.
                self->btnAuswaehlen->setEnabled(true);
                self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikLoginFr LagerfahrzeugeAnmelden"));
}

void TLogistikLoginFr::ZurueckClick()
{
    fFahrzeugNr = QVariant();
    Host().CloseFree();
}

// --- Layout --------------------------------------------------------------------------------------

void TLogistikLoginFr::UpdateLayout()
{
    // Visibility follows from fFahrzeugNr, so a change to that field shows only once this method
    // has run, as Init and InputStep arrange.
    const bool recognised = !fFahrzeugNr.isNull();
    gridBereiche->setVisible(recognised);
    btnAuswaehlen->setVisible(recognised);
    btnAuswaehlen->setEnabled(true);
    btnAlle->setEnabled(!vtBereiche.IsEmpty());
    if (!recognised) {
        txtBarcode->clear();
        txtBez->clear();
    }
}

int TLogistikLoginFr::FlowHeightFor(int width) const
{
    const int hgap = flow->HorizontalGap();
    const int vgap = flow->VerticalGap();
    // As many buttons as the main form's width holds, at least one.
    const int perRow = std::max(1, width / (kButtonWidth + hgap));
    // Integer division gives the full rows, and the last kButtonHeight adds room for a started
    // one. With both gaps at 10 and a width of 400, perRow is 400 / 80 = 5; seven buttons give
    // rows = 1 and a height of 10 + 1 * 50 + 40 = 100. Five buttons also give 100, as an exact
    // multiple keeps a spare row, and no buttons give 50.
    const int rows = int(AreaButtons().size()) / perRow;
    return vgap + rows * (kButtonHeight + vgap) + kButtonHeight;
}

void TLogistikLoginFr::UpdateFlowHeight()
{
    // The scroll area resizes the page to its viewport but not below this minimum, which is what
    // makes it scroll. The width is that of the whole window, not of the page.
    flowPage->setMinimumHeight(FlowHeightFor(window()->width()));
}

void TLogistikLoginFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    UpdateFlowHeight();
}
