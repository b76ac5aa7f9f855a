// The picking screen's pickups: the single pickup document, the pickup indicator of the top bar,
// the goods list start and the shelf-label tab.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/KommissWareFr.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/KommissionWidgets.h"
#include "app/logistics/LogistikFr.h"
#include "doors/logistics/PickupIndicator.h"
#include "framework/HelperNumber.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/framework/ScreenHost.h"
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

// Page positions in tcAbhol. They must match the order in which BuildAbholEinzel adds the pages:
// the blank widget first (0), the error label second (1).
enum TAbholTab { tiAbholEmpty, tiAbholError };

// Carries the outcome of the document check from the server call to the GUI callback. The three
// flags name reasons for a refusal, while artikelstatus is the text appended to the question about
// short stock.
struct TAbholCheckObj
{
    bool enough = false;
    bool wrongbeleg = false;
    bool nothingInLager = false;
    bool keinAusgabefreigabe = false;
    QString artikelstatus;
};

// Wraps the single flag because Call hands its result over as an object.
struct TAbholReadyObj
{
    bool ready = false;
};

} // namespace

// --- Form ----------------------------------------------------------------------------------------

QWidget *TKommissionFr::BuildAbholEinzel()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    auto *caption = new QLabel(QStringLiteral("Abhol-Beleg-Nr. (Auftrag/Rechnung)"), page);
    caption->setWordWrap(true);
    layout->addWidget(caption);
    auto *input = new QHBoxLayout;
    EBelegNr = new QLineEdit(page);
    EBelegNr->setObjectName(QStringLiteral("EBelegNr"));
    EBelegNr->setMinimumHeight(Style::Metrics().touchTarget);
    QAction *keyboard = EBelegNr->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    connect(keyboard, &QAction::triggered, this, [this] { DirectKeyboardToggleHandler(EBelegNr); });
    input->addWidget(EBelegNr, 1);
    Rectangle16 = new QPushButton(QStringLiteral("Kamera"), page);
    Rectangle16->setMinimumHeight(Style::Metrics().touchTarget);
    input->addWidget(Rectangle16);
    layout->addLayout(input);
    tcAbhol = new QStackedWidget(page);
    // A blank page stands in front of the error label, so hiding an error means switching to index
    // 0 and the layout keeps its shape.
    tcAbhol->addWidget(new QWidget(tcAbhol));
    txtAbholError = new QLabel(tcAbhol);
    txtAbholError->setWordWrap(true);
    txtAbholError->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    txtAbholError->setStyleSheet(QStringLiteral("color: #FF4500;"));
    tcAbhol->addWidget(txtAbholError);
    layout->addWidget(tcAbhol, 1);
    Rectangle17 = new TKommNavButton(QStringLiteral("Schließen"), page);
    layout->addWidget(Rectangle17);

    EBelegNr->installEventFilter(this);
    // Enter only queues the check, which reads the field when it runs and not when the key was
    // pressed. The guard covers a screen that is gone by then.
    connect(EBelegNr, &QLineEdit::returnPressed, this, [this] {
        QPointer<TKommissionFr> self(this);
        ThreadDM->XCall(this, [self] {
            if (self)
                self->BelegNrInserted();
        });
    });
    connect(Rectangle16, &QPushButton::clicked, this, &TKommissionFr::AbholEinzelCameraClick);
    connect(Rectangle17, &QPushButton::clicked, this, &TKommissionFr::AbholEinzelSchliessenClick);
    return page;
}

QWidget *TKommissionFr::BuildESL()
{
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    lvZuordnung = new QListWidget(page);
    lvZuordnung->setObjectName(QStringLiteral("lvZuordnung"));
    layout->addWidget(lvZuordnung, 1);
    return page;
}

// --- Single pickup document
// ------------------------------------------------------------------------

void TKommissionFr::AbholungenEinzelClick()
{
    LogistikSettingsDM->IsMultiMepo = false;
    SetTab(tabAbholEinzel);
    // Removes an error left over from an earlier visit to this tab.
    tcAbhol->setCurrentIndex(tiAbholEmpty);
    EBelegNr->setFocus();
    UpdateLayout();
}

void TKommissionFr::ShowAbholError(const QString &text)
{
    txtAbholError->setText(text);
    tcAbhol->setCurrentIndex(tiAbholError);
}

void TKommissionFr::BelegNrInserted()
{
    // A second Enter during a running check is dropped before the field is touched, so its text
    // stays. Both callbacks below reset the flag; a new exit path must do so too, or no further
    // document would be accepted.
    if (fBelegBusy)
        return;
    tcAbhol->setCurrentIndex(tiAbholEmpty);
    // Reduced to digits before the test, so the error message shows what was left of the input and
    // not what was typed. On this error the field keeps its text for correction.
    const QString digits = THelperStrings::RemoveNotNumbers(EBelegNr->text());
    if (THelperNumber::IsNotInteger(digits)) {
        ShowAbholError(QStringLiteral("BelegNr. ") + digits
                       + QStringLiteral(" ist nicht korrekt!"));
        return;
    }
    const int belegnr = digits.toInt();
    // The type is set before the check because CreatePickupRun, reached only from the callback,
    // passes it to CreateProcess.
    FTyp = TUmlagerungTyp::utAbholung;
    LogistikSettingsDM->BelegNr = QVariant(belegnr);
    EBelegNr->clear();
    fBelegBusy = true;
    QPointer<TKommissionFr> self(this);
    // The server part captures the number alone and never touches the screen; widgets are used
    // only in the callbacks, after the guard has been tested.
    Call<TAbholCheckObj>(
            [belegnr](int) {
                auto res = std::make_unique<TAbholCheckObj>();
                // The return value says whether the stock suffices; the other four results are
                // filled through the references.
                res->enough = ClientModule2->GetLogistikMethodsDMClient()->IsEnoughMengeForAbholung(
                        belegnr, res->wrongbeleg, res->nothingInLager, res->keinAusgabefreigabe,
                        res->artikelstatus);
                return res;
            },
            [self](TAbholCheckObj *res) {
                if (!self)
                    return;
                self->fBelegBusy = false;
                // The order decides the message: a refusal reason wins over the stock result. With
                // wrongbeleg set and enough false, the worker sees the invalid-document error and
                // not the question about a smaller quantity. That question is reached only when
                // all four flags are false.
                if (res->wrongbeleg) {
                    self->ShowAbholError(QStringLiteral(
                            "Abhol-Beleg-Nr. ist ungültig oder enthält keine offenen Abholungen!"));
                } else if (res->keinAusgabefreigabe) {
                    self->ShowAbholError(QStringLiteral(
                            "Die Positionen des Abholbeleges sind nicht zur Ausgabe freigegeben."));
                } else if (res->nothingInLager) {
                    self->ShowAbholError(
                            QStringLiteral("Keine der abzuholenden Positionen wurde auf einem "
                                           "kommissionierbaren Lagerplatz gefunden."));
                } else if (res->enough) {
                    self->CreatePickupRun();
                } else {
                    // The run is created only from the confirmation callback. The busy flag is
                    // already down, so the question itself does not block a further document.
                    self->Questions().ShowConfirmation(
                            QStringLiteral("Es gibt bei folgenden Produkt(en) nicht genügend Stück "
                                           "auf Lager. Wollen Sie stattdessen die verfügbare Menge "
                                           "kommissionieren?")
                                    + QStringLiteral("\r\n") + res->artikelstatus,
                            [self] {
                                if (self)
                                    self->CreatePickupRun();
                            });
                }
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // A failed call has to free the input as well, otherwise the next Enter would be
                // ignored.
                self->fBelegBusy = false;
                self->ShowAbholError(self->InnerExceptionText(e));
            },
            QStringLiteral("TKommissionFr IsEnoughMengeForAbholung"));
}

void TKommissionFr::CreatePickupRun()
{
    // The change to the main tab waits for CreateProcess to call back. Until then the pickup tab
    // stays in place, and with it the place where an error can be shown.
    QPointer<TKommissionFr> self(this);
    CreateProcess(FTyp, [self] {
        if (!self)
            return;
        self->SetTab(tiMain);
        self->EInput->setFocus();
    });
}

void TKommissionFr::AbholEinzelCameraClick()
{
    QPointer<TKommissionFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
        auto *scan = qobject_cast<TBarcodeScanFr *>(screen);
        // The frame is opened by name, so its type is checked before use; a screen of another type
        // is left as it is.
        if (!scan)
            return;
        // A found code only fills the field: the worker starts the check with Enter.
        scan->OnBarcodeFound
                = [self, camera = QPointer<TBarcodeScanFr>(scan)](const QString &text) {
                      // The camera is closed only while it is still the current frame. If another
                      // screen lies on top when a code arrives, CloseFree would otherwise close
                      // that one.
                      if (camera && camera->Host().CurrentFrame() == camera)
                          camera->Host().CloseFree();
                      if (self)
                          self->EBelegNr->setText(text);
                  };
        // Started last, so that the handler is in place before the first code can be found.
        scan->Init();
    });
}

void TKommissionFr::AbholEinzelSchliessenClick()
{
    // The document number and type set by a check belong to the session, so they are reset before
    // the menu is shown again.
    ClearKommissionierungState();
    SetTab(tiMenu);
    UpdateLayout();
}

// --- Pickup indicator
// --------------------------------------------------------------------------------

void TKommissionFr::DoWithAbholungenStatus(bool isready)
{
    PickupIndicator::Show(Host(), isready);
}

void TKommissionFr::CheckAbholungenStatus()
{
    // Neither lambda captures the screen, so the answer may arrive after it has closed and needs
    // no guard. The indicator is drawn through the host and not by a widget of this tab.
    Call<TAbholReadyObj>(
            [](int) {
                auto res = std::make_unique<TAbholReadyObj>();
                bool keepchecking = false;
                res->ready = ClientModule2->GetLogistikMethodsDMClient()->IsAbholungReady(
                        keepchecking);
                return res;
            },
            [](TAbholReadyObj *res) { DoWithAbholungenStatus(res->ready); },
            QStringLiteral("TKommissionFr IsAbholungReady"));
}

// --- Goods list
// ------------------------------------------------------------------------------------

void TKommissionFr::BottomInfoClick()
{
    // The goods list belongs to one group's run: in the menu there is none yet, and the
    // multi-branch mode does not offer the list.
    if (IsFilialMulti() || Tab() == tiMenu)
        return;
    QPointer<TKommissionFr> self(this);
    // Group and staff are copied at the tap, so the list loads for the selection that was valid
    // then, even if the screen's own values change before the frame is open.
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    const std::vector<qint32> staff = terminpersonals;
    Host().OpenFrame(QStringLiteral("TKommissWareFr"),
                     [self, groupid, grouplev, staff](TServicesFr *screen) {
                         auto *list = qobject_cast<TKommissWareFr *>(screen);
                         if (!list)
                             return;
                         // The handler is set before Init starts loading, so no line can be tapped
                         // without one. It calls back into this screen, which may have gone, hence
                         // the guard.
                         list->SetOnSelected([self](int nr) {
                             if (self)
                                 self->StartKommission(nr);
                         });
                         list->Init(groupid, grouplev, staff);
                     });
}

void TKommissionFr::StartKommission(int nr)
{
    // Closes the goods list, whose tap handler led here; nr was passed by value and stays valid.
    // The reset follows, so the new start does not inherit the state of the previous run.
    Host().CloseFree();
    ClearKommissionierungState();
    // After the reset the session holds no single pickup document: never a pickup start here.
    const bool isabholung = LogistikSettingsDM->IsEinzelAbholung();
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    QPointer<TKommissionFr> self(this);
    // The answer has the form of a normal picking step, so ProcessData shows it just as it does
    // after a box start.
    Step(
            QStringLiteral("StartQuickKommissionierung"),
            [nr, groupid, grouplev, personal, isabholung] {
                return ClientModule2->GetLogistikMethodsDMClient()->StartQuickKommissionierung(
                        nr, groupid, grouplev, personal.get(), isabholung);
            },
            [self](MemTable *ds) { self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung); },
            [self](const Exception &e) { self->ShowError(self->InnerExceptionText(e)); });
}
