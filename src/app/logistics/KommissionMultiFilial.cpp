// The picking screen's multi-branch transfer with boxes: the revenue branch, the boxes for the
// receiving branches, and the transport orders of one article at a time.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/KommissionWidgets.h"
#include "app/logistics/LogistikFr.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Runs the transfer to several receiving branches: the revenue branch is settled, the boxes are
// prepared on the server, and then one article after another is scanned and its transport orders
// are worked off. LoadErloesFilialen leads through StartFilialMulti to GotoBoxes, and
// ICMultiFilialPrepare opens the scan page. From there FilialMultiEanEntered loads the orders, a
// tapped order starts its step, and NaechsteEanClick goes back to scanning. SelectedErloesFiliale
// and flastmultifilialean carry the branch and the last EAN between these calls. Answers reach the
// screen through a QPointer, since it can be closed meanwhile.
constexpr int kLpunrRole = Qt::UserRole;
constexpr int kStatusRole = Qt::UserRole + 1;
constexpr int kPrioImageRole = Qt::UserRole + 2;
constexpr int kStatusImageRole = Qt::UserRole + 3;
// The status that counts as finished. The done hint shows when every loaded order of the article
// has it.
constexpr int kDone = 1;

// Takes the table from the work lambda to the answer lambda. ICMultiFilialPrepare returns it with
// ds still null, as its call has no table to hand back.
struct TFilialMultiObj
{
    std::unique_ptr<MemTable> ds;
};

// Names the picture for an order's status. Values without a case of their own, such as 2, give the
// question mark, so an unknown status still shows something.
const char *StatusImage(int status)
{
    switch (status) {
    case 0:
        return "signal_flag_red";
    case 1:
        return "signal_flag_checkered";
    case 3:
        return "signal_flag";
    case 4:
        return "signal_flag_yellow";
    default:
        return "question";
    }
}

// Priorities other than 1 and 2 share the third picture: 0 and 7 both give prio3.
const char *PrioImage(int prio)
{
    switch (prio) {
    case 1:
        return "prio1";
    case 2:
        return "prio2";
    default:
        return "prio3";
    }
}

// Without SourcesDM the pixmap is null, and the list item simply gets no picture.
QPixmap OrderPicture(const char *name)
{
    return SourcesDM ? SourcesDM->GetSourceBitmap(QLatin1String(name)) : QPixmap();
}

// The labels wrap, so a long article name takes a second row instead of widening the page.
QLabel *FMValue(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// --- Form ----------------------------------------------------------------------------------------

QWidget *TKommissionFr::BuildMultiFilialEAN()
{
    // Builds the page on which the article is scanned. The controls are kept in members because
    // other methods work on them: FilialMultiEanEntered clears the field, and UpdateLayout decides
    // whether RUebergabe1 shows.
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    auto *caption = new QLabel(QStringLiteral("Artikel identifizieren"), page);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    auto *input = new QHBoxLayout;
    EFilialMultiEan = new QLineEdit(page);
    EFilialMultiEan->setObjectName(QStringLiteral("EFilialMultiEan"));
    EFilialMultiEan->setPlaceholderText(QStringLiteral("EAN scannen"));
    EFilialMultiEan->setMinimumHeight(Style::Metrics().touchTarget);
    QAction *keyboard
            = EFilialMultiEan->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    connect(keyboard, &QAction::triggered, this,
            [this] { DirectKeyboardToggleHandler(EFilialMultiEan); });
    input->addWidget(EFilialMultiEan, 1);
    Rectangle58 = new QPushButton(QStringLiteral("Kamera"), page);
    Rectangle58->setMinimumHeight(Style::Metrics().touchTarget);
    input->addWidget(Rectangle58);
    layout->addLayout(input);
    layout->addStretch(1);
    auto *bar = new QGridLayout;
    Rectangle57 = new TKommNavButton(QStringLiteral("Schliessen"), page);
    RUebergabe1 = new TKommNavButton(QStringLiteral("Übergabe VP"), page);
    bar->addWidget(Rectangle57, 0, 0);
    bar->addWidget(RUebergabe1, 0, 1);
    layout->addLayout(bar);

    // The text is copied before the work is handed to ThreadDM, so later changes to the field do
    // not matter. The lambda checks the QPointer because the screen may be gone when it runs.
    connect(EFilialMultiEan, &QLineEdit::returnPressed, this, [this] {
        const QString text = EFilialMultiEan->text();
        QPointer<TKommissionFr> self(this);
        ThreadDM->XCall(this, [self, text] {
            if (self)
                self->FilialMultiEanEntered(text);
        });
    });
    connect(Rectangle58, &QPushButton::clicked, this, [this] {
        QPointer<TKommissionFr> self(this);
        Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
            auto *scan = qobject_cast<TBarcodeScanFr *>(screen);
            if (!scan)
                return;
            // The callback is set before Init below, so a barcode found from then on has a
            // receiver. Both screens are held by QPointer, as either can be closed before the code
            // arrives.
            scan->OnBarcodeFound
                    = [self, camera = QPointer<TBarcodeScanFr>(scan)](const QString &text) {
                          // The camera closes only while it is still the current frame; otherwise
                          // CloseFree would close whatever screen has been opened since.
                          if (camera && camera->Host().CurrentFrame() == camera)
                              camera->Host().CloseFree();
                          if (self) {
                              // Setting the text in code does not emit returnPressed, so the
                              // handler is called directly. It clears the field again.
                              self->EFilialMultiEan->setText(text);
                              self->FilialMultiEanEntered(text);
                          }
                      };
            scan->Init();
        });
    });
    connect(Rectangle57, &QPushButton::clicked, this, &TKommissionFr::SchliessenClick);
    // The lambda drops the bool that clicked passes and calls DoUebergaben without a finish, since
    // no held scan waits for this button.
    connect(RUebergabe1, &QPushButton::clicked, this, [this] { DoUebergaben(); });
    return page;
}

QWidget *TKommissionFr::BuildMultiFilialMain()
{
    // Builds the page with the article and its transport orders. The controls start without data;
    // LoadFilialMultiFahrbefehle fills the labels and the list with each answer.
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    auto *artikel = new QLabel(QStringLiteral("Artikeldaten"), page);
    QFont bold = artikel->font();
    bold.setBold(true);
    artikel->setFont(bold);
    layout->addWidget(artikel);
    txtFMArtBez = FMValue(page);
    txtFMArtBez->setFont(bold);
    txtFMBestellNR = FMValue(page);
    txtFMFarbeDIM = FMValue(page);
    txtFMEAN = FMValue(page);
    for (QLabel *l : {txtFMArtBez, txtFMBestellNR, txtFMFarbeDIM, txtFMEAN})
        layout->addWidget(l);
    auto *uebersicht = new QLabel(QStringLiteral("Übersicht Fahrbefehle"), page);
    uebersicht->setFont(bold);
    layout->addWidget(uebersicht);
    lvFahrbefehle = new QListWidget(page);
    lvFahrbefehle->setObjectName(QStringLiteral("lvFahrbefehle"));
    lvFahrbefehle->setWordWrap(true);
    // The stretch of 1 gives the list the height that the labels and buttons leave over.
    layout->addWidget(lvFahrbefehle, 1);
    txtMultiFilialEANDone = FMValue(page);
    // The text is fixed here and later code only switches its visibility. UpdateLayout reads that
    // visibility to decide on the handover button of the scan page, so the label is state as well
    // as a hint.
    txtMultiFilialEANDone->setText(QStringLiteral(
            "Alle Fahrbefehle für diesen Artikel sind bearbeitet. Bitte nächste EAN scannen."));
    layout->addWidget(txtMultiFilialEANDone);
    auto *bar = new QGridLayout;
    Rectangle54 = new TKommNavButton(QStringLiteral("Schliessen"), page);
    Rectangle56 = new TKommNavButton(QStringLiteral("Nächste EAN"), page);
    Rectangle61 = new TKommNavButton(QStringLiteral("Übergabe VP"), page);
    RAlleBestaetigen = new TKommNavButton(QStringLiteral("Alle bestätigen"), page);
    bar->addWidget(Rectangle54, 0, 0);
    bar->addWidget(Rectangle56, 0, 1);
    bar->addWidget(Rectangle61, 1, 0);
    bar->addWidget(RAlleBestaetigen, 1, 1);
    layout->addLayout(bar);

    connect(lvFahrbefehle, &QListWidget::itemClicked, this, &TKommissionFr::FahrbefehlTapped);
    connect(Rectangle54, &QPushButton::clicked, this, &TKommissionFr::SchliessenClick);
    connect(Rectangle56, &QPushButton::clicked, this, &TKommissionFr::NaechsteEanClick);
    connect(Rectangle61, &QPushButton::clicked, this, [this] { DoUebergaben(); });
    connect(RAlleBestaetigen, &QPushButton::clicked, this, &TKommissionFr::AlleBestaetigenClick);
    return page;
}

// --- Revenue branch and boxes
// ---------------------------------------------------------------------

void TKommissionFr::LoadErloesFilialen()
{
    // Loads the revenue branches as tiles. The old ones go at once, so none of them can be tapped
    // while the call runs.
    ClearTiles(flowLayFil);
    QPointer<TKommissionFr> self(this);
    // Filter values are read here and captured by value, so the work lambda does not have to touch
    // the screen.
    const int typ = int(FTyp);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    BeginTileCall();
    Call<TFilialMultiObj>(
            [typ, groupid, grouplev](int) {
                auto res = std::make_unique<TFilialMultiObj>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->ErloesFilialen(typ, groupid,
                                                                                      grouplev);
                return res;
            },
            [self](TFilialMultiObj *res) {
                if (!self)
                    return;
                self->EndTileCall();
                MemTable &ds = *res->ds;
                // Cleared once more when the answer arrives: if two loads overlap, the second
                // answer would otherwise add its tiles to those of the first.
                self->ClearTiles(self->flowLayFil);
                ds.First();
                // The first row is preselected. With a single row this already settles the branch,
                // and the loop below still starts at that row because nothing has moved the
                // cursor.
                if (!ds.IsEmpty())
                    self->SelectedErloesFiliale
                            = ds.FieldByName(QStringLiteral("filiale")).AsInteger();
                for (; !ds.Eof(); ds.Next())
                    self->AddTile(TTileKind::Filialen,
                                  ds.FieldByName(QStringLiteral("filiale")).AsInteger(),
                                  ds.FieldByName(QStringLiteral("filiale")).AsString(),
                                  ds.FieldByName(QStringLiteral("bez")).AsString(),
                                  ds.FieldByName(QStringLiteral("cnt")).AsString());
                self->RecalcFlowHeight();
                // One branch leaves nothing to choose, so the tile page is skipped. With two or
                // more rows the page opens and the worker picks.
                if (ds.RecordCount() == 1) {
                    self->StartFilialMulti();
                    return;
                }
                // Must be set before UpdateLayout, which hides RStartKommFil on account of it.
                self->fIsErloesFilialePick = true;
                self->SetTab(tiFilialen);
                self->UpdateLayout();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fTileCalls = 1;
                self->EndTileCall();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr ErloesFilialen"));
}

// Runs two tile steps in a row, first the branches and then the carriers, and goes to the boxes
// from the second callback. The nesting keeps that order; side by side, the carriers could be
// asked for before the branches are done.
void TKommissionFr::StartFilialMulti()
{
    QPointer<TKommissionFr> self(this);
    AppendSelected(TTileKind::Filialen, [self] {
        if (!self)
            return;
        self->AppendSelected(TTileKind::Spediteur, [self] {
            if (self)
                self->GotoBoxes();
        });
    });
}

void TKommissionFr::ICMultiFilialPrepare()
{
    // The list is shared with the work lambda, which still needs it after this method has
    // returned. The names are copied out of the screen beforehand.
    auto boxes = std::make_shared<TGenericList<QString>>();
    for (const QString &name : BoxNames())
        boxes->Add(name);
    const int erloes = SelectedErloesFiliale;
    // Marks the call as running and locks the button against a second tap. Both answer lambdas
    // undo the two settings; a path that forgot them would leave the button dead.
    fBoxBusy = true;
    Rectangle36->setEnabled(false);
    QPointer<TKommissionFr> self(this);
    Call<TFilialMultiObj>(
            [boxes, erloes](int) {
                ClientModule2->GetLogistikMethodsDMClient()->ICMultiFilialPrepare(boxes.get(),
                                                                                  erloes);
                // There is no data to return, so an empty object merely tells Call that the work
                // succeeded.
                return std::make_unique<TFilialMultiObj>();
            },
            [self](TFilialMultiObj *) {
                if (!self)
                    return;
                self->fBoxBusy = false;
                self->Rectangle36->setEnabled(true);
                // The page opens only after the server has accepted the boxes; on failure the
                // worker stays where the button is and can try again.
                self->SetTab(tiMultiFilialEAN);
                self->EFilialMultiEan->setFocus();
                self->UpdateLayout();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fBoxBusy = false;
                self->Rectangle36->setEnabled(true);
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr ICMultiFilialPrepare"));
}

// --- Articles and their transport orders
// -----------------------------------------------------------

void TKommissionFr::FilialMultiEanEntered(const QString &text)
{
    // The EAN is kept because AlleBestaetigenClick confirms by it later. The field is cleared so
    // that the next scan does not get appended to this one.
    flastmultifilialean = text;
    EFilialMultiEan->clear();
    if (!text.isEmpty())
        LoadFilialMultiFahrbefehle(text);
}

// Fetches the orders and the article in one call, DS1 and DS2, and rebuilds the page from them. It
// runs after a scan and again after the confirmation of all orders, when the statuses have
// changed.
void TKommissionFr::LoadFilialMultiFahrbefehle(const QString &ean)
{
    QPointer<TKommissionFr> self(this);
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    Call<TMultiDSObj>(
            [ean, personal, groupid, grouplev](int) {
                auto res = std::make_unique<TMultiDSObj>();
                res->DS1 = ClientModule2->GetLogistikMethodsDMClient()->ICFahrbefehle(
                        ean, personal.get(), groupid, grouplev, res->DS2);
                return res;
            },
            [self](TMultiDSObj *res) {
                if (!self)
                    return;
                // The transport orders, then the scanned article.
                MemTable &orders = *res->DS1;
                // Returns before anything on screen is changed, so the worker stays on the current
                // page and can scan another EAN.
                if (orders.IsEmpty()) {
                    self->Questions().ShowMessage(
                            QStringLiteral("Es liegen keine IC Fahrbefehle für diese EAN vor."),
                            QStringLiteral("Info"));
                    return;
                }
                self->lvFahrbefehle->clear();
                // Starts as true and falls to false at the first order with another status: 1, 1,
                // 1 keeps it true, while 1, 3, 1 ends as false. The empty table has been dealt
                // with above, so true is not reached without orders.
                bool allDone = true;
                for (orders.First(); !orders.Eof(); orders.Next()) {
                    const auto text = [&orders](const char *field) {
                        return orders.FieldByName(QLatin1String(field)).AsString();
                    };
                    const int status = orders.FieldByName(QStringLiteral("status")).AsInteger();
                    const int prio = orders.FieldByName(QStringLiteral("prioritaet")).AsInteger();
                    allDone = allDone && status == kDone;
                    // Passing the list as parent also adds the item to it. With menge 5 the first
                    // row begins with 5 Stck, and the second holds the barcode to scan against.
                    auto *item = new QListWidgetItem(text("menge") + QStringLiteral(" Stck  ")
                                                             + text("bez") + QLatin1Char('\n')
                                                             + text("barcodegegenscan"),
                                                     self->lvFahrbefehle);
                    item->setIcon(QIcon(OrderPicture(StatusImage(status))));
                    item->setData(kLpunrRole,
                                  orders.FieldByName(QStringLiteral("lagerplatzumlagerungnr"))
                                          .AsInteger());
                    item->setData(kStatusRole, status);
                    // The names of both pictures are stored with the item, although the icon
                    // itself shows just the status.
                    item->setData(kStatusImageRole, QString::fromLatin1(StatusImage(status)));
                    item->setData(kPrioImageRole, QString::fromLatin1(PrioImage(prio)));
                    item->setSizeHint(QSize(0, Style::Metrics().touchTarget + 8));
                }
                // Has to be set before UpdateLayout below, which derives RUebergabe1 from it.
                self->txtMultiFilialEANDone->setVisible(allDone);
                self->SetTab(tiMultiFilialMain);
                MemTable *artikel = res->DS2.get();
                if (artikel && !artikel->IsEmpty()) {
                    artikel->First();
                    const auto field = [artikel](const char *name) {
                        return artikel->FieldByName(QLatin1String(name)).AsString();
                    };
                    // Trimming removes the joining space when the make or the article name is
                    // empty.
                    self->txtFMArtBez->setText(
                            QString(field("fabrikat") + QLatin1Char(' ') + field("artbez"))
                                    .trimmed());
                    self->txtFMBestellNR->setText(field("bnummer1"));
                    self->txtFMFarbeDIM->setText(field("farbe"));
                    self->txtFMEAN->setText(field("ean"));
                }
                // Comes after SetTab, because the layout depends on the open tab.
                self->UpdateLayout();
            },
            QStringLiteral("TKommissionFr ICFahrbefehle"));
}

// Starts the tapped order on the server by the number stored in the item. The answer goes through
// ProcessData like that of a scanned pallet, so the order is then picked in the normal way. Step
// has already checked the QPointer when these lambdas run.
void TKommissionFr::FahrbefehlTapped(QListWidgetItem *item)
{
    const int lpunr = item->data(kLpunrRole).toInt();
    QPointer<TKommissionFr> self(this);
    Step(
            QStringLiteral("ICFahrbefehlStart"),
            [lpunr] {
                return ClientModule2->GetLogistikMethodsDMClient()->ICFahrbefehlStart(lpunr);
            },
            [self](MemTable *ds) { self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung); },
            [self](const Exception &e) { self->ExceptionHandling(e); });
}

void TKommissionFr::AlleBestaetigenClick()
{
    if (fBestaetigenBusy)
        return;
    QPointer<TKommissionFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Wirklich bestätigen?"), [self] {
        // Checked again after the question: the screen may have closed or another confirmation may
        // have started while it was open. The busy flag is set only below, so declining leaves the
        // button usable.
        if (!self || self->fBestaetigenBusy)
            return;
        self->fBestaetigenBusy = true;
        self->RAlleBestaetigen->setEnabled(false);
        // Captured once for both the confirmation and the reload, so a scan in between cannot
        // switch the reload to another article.
        const QString ean = self->flastmultifilialean;
        std::shared_ptr<TIntegerArray> personal = self->TerminPersonalsArg();
        const int groupid = self->GroupId();
        const int grouplev = self->GroupLev();
        // Shared by success and failure, so the button is unlocked in both cases.
        auto done = [self] {
            if (!self)
                return;
            self->fBestaetigenBusy = false;
            self->RAlleBestaetigen->setEnabled(true);
        };
        self->Step(
                QStringLiteral("ICMultiBestaetigeAll"),
                [ean, personal, groupid, grouplev] {
                    return ClientModule2->GetLogistikMethodsDMClient()->ICMultiBestaetigeAll(
                            ean, personal.get(), groupid, grouplev);
                },
                [self, ean, done](MemTable *) {
                    done();
                    // Loads the same article again to show the new statuses and to work out the
                    // done hint from them.
                    self->LoadFilialMultiFahrbefehle(ean);
                },
                [self, done](const Exception &e) {
                    done();
                    self->ExceptionHandling(e);
                });
    });
}

// Goes back to the scan page and leaves the loaded orders in place. The layout is refreshed after
// the tab change because it reads the tab, and the focus comes last so that the scanner writes
// into the field.
void TKommissionFr::NaechsteEanClick()
{
    SetTab(tiMultiFilialEAN);
    UpdateLayout();
    EFilialMultiEan->setFocus();
}
