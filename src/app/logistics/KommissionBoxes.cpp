// The picking screen's boxes: registering the boxes of a pallet, starting box picking, "Box voll",
// and the box states shown at the handover.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/KommissionWidgets.h"
#include "app/logistics/LogistikFr.h"
#include "app/logistics/MultiMepoBoxDetailFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// Inclusive limit: 50 characters pass, 51 are refused. The error text in BoxInputEntered repeats
// the number and has to change with it.
constexpr int kMaxBoxChars = 50;
// FillBoxStatus stores the number and barcode under these roles and BoxStatusTapped reads them
// back. UserRole + 2 is taken as well, by the icon name.
constexpr int kBoxNrRole = Qt::UserRole;
constexpr int kBoxNameRole = Qt::UserRole + 1;

// Empty on purpose: the name check reports a refusal by exception, so reaching the success
// callback is the whole result.
struct TBoxCheckObj
{
};

// The answer of either start. Only the quick start fills termpers; after a normal start it stays
// null.
struct TBoxStartObj
{
    std::unique_ptr<MemTable> ds;
    std::unique_ptr<TIntegerArray> termpers;
};

// The form in which names are compared, never the one shown or sent: " Box7" and "BOX7" both give
// "box7" and count as the same box.
QString BoxKey(const QString &name)
{
    return name.trimmed().toLower();
}

// Without the picture module the result is an empty pixmap, and the row simply appears without an
// icon.
QPixmap BoxPicture(const char *name)
{
    return SourcesDM ? SourcesDM->GetSourceBitmap(QLatin1String(name)) : QPixmap();
}

} // namespace

QWidget *TKommissionFr::BuildBoxReg()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->addWidget(new QLabel(QStringLiteral("BoxNr."), page));
    Eboxinput = new QLineEdit(page);
    Eboxinput->setObjectName(QStringLiteral("Eboxinput"));
    Eboxinput->setMinimumHeight(Style::Metrics().touchTarget);
    QAction *keyboard = Eboxinput->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    connect(keyboard, &QAction::triggered, this,
            [this] { DirectKeyboardToggleHandler(Eboxinput); });
    layout->addWidget(Eboxinput);
    lvBoxes = new QListWidget(page);
    lvBoxes->setObjectName(QStringLiteral("lvBoxes"));
    layout->addWidget(lvBoxes, 1);
    auto *bar = new QGridLayout;
    RBoxClose = new TKommNavButton(QStringLiteral("Abbruch"), page);
    Rectangle36 = new TKommNavButton(QStringLiteral("Weiter"), page);
    bar->addWidget(RBoxClose, 0, 0);
    bar->addWidget(Rectangle36, 0, 1);
    layout->addLayout(bar);

    // The box is taken on the deferred queue, as every scan.
    connect(Eboxinput, &QLineEdit::returnPressed, this, [this] {
        // The text is taken at Enter and travels with the queued call. BoxInputEntered clears the
        // field, so reading it later could lose or mix up scans that follow each other quickly.
        const QString text = Eboxinput->text();
        QPointer<TKommissionFr> self(this);
        ThreadDM->XCall(this, [self, text] {
            if (self)
                self->BoxInputEntered(text);
        });
    });
    connect(RBoxClose, &QPushButton::clicked, this, &TKommissionFr::SchliessenClick);
    connect(Rectangle36, &QPushButton::clicked, this, &TKommissionFr::BoxWeiterClick);
    return page;
}

void TKommissionFr::GotoBoxes()
{
    // Each registration starts with an empty list; the boxes of an earlier pallet must not be sent
    // again.
    lvBoxes->clear();
    SetTab(tiBoxReg);
    Eboxinput->setFocus();
    UpdateLayout();
}

std::vector<QString> TKommissionFr::BoxNames() const
{
    // The list widget is the only store of the registered boxes, and an item's text is the name
    // exactly as entered. Changing the displayed text would therefore change what DoMultiMepo
    // sends.
    std::vector<QString> names;
    for (int i = 0; i < lvBoxes->count(); ++i)
        names.push_back(lvBoxes->item(i)->text());
    return names;
}

bool TKommissionFr::HasBox(const QString &name) const
{
    for (const QString &box : BoxNames())
        if (BoxKey(box) == BoxKey(name))
            return true;
    return false;
}

void TKommissionFr::BoxInputEntered(const QString &text)
{
    // Cleared before any test, so the next scan never gets appended to a refused one.
    Eboxinput->clear();
    if (text.isEmpty() || text.size() > kMaxBoxChars) {
        ShowError(QStringLiteral("BoxNr. ist nicht korrekt. (Länge 1-50) "));
        return;
    }
    // A box counts as a duplicate if it is listed or if its check is still running. With "A1"
    // scanned and unanswered the list is still empty, yet a following "a1" is refused through
    // fBoxesChecking.
    const QString key = BoxKey(text);
    if (HasBox(text)
        || std::find(fBoxesChecking.begin(), fBoxesChecking.end(), key) != fBoxesChecking.end()) {
        ShowError(QStringLiteral("Boxnummer mehrfach vorhanden."));
        return;
    }
    fBoxesChecking.push_back(key);
    QPointer<TKommissionFr> self(this);
    // Shared by both callbacks: it takes the key out of the running checks and tells whether the
    // screen still exists. It has to run on failure too, or a refused name could never be entered
    // again.
    const auto checked = [self, key] {
        if (self)
            std::erase(self->fBoxesChecking, key);
        return self != nullptr;
    };
    Call<TBoxCheckObj>(
            [text](int) {
                ClientModule2->GetLogistikMethodsDMClient()->CheckMultiMepoBoxName(text);
                return std::make_unique<TBoxCheckObj>();
            },
            [self, text, checked](TBoxCheckObj *) {
                if (!checked())
                    return;
                // The list may have changed while the check ran, so it is tested once more just
                // before the row is added.
                if (self->HasBox(text)) {
                    self->ShowError(QStringLiteral("Boxnummer mehrfach vorhanden."));
                    return;
                }
                // Passing the list to the constructor inserts the row and makes the list its
                // owner.
                auto *item = new QListWidgetItem(QIcon(BoxPicture("inbox_empty")), text,
                                                 self->lvBoxes);
                item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
            },
            [self, checked](const Exception &e) {
                if (checked())
                    self->ShowError(self->InnerExceptionText(e));
            },
            QStringLiteral("TKommissionFr CheckMultiMepoBoxName"));
}

void TKommissionFr::BoxWeiterClick()
{
    // A start is already under way; a second one would send the same boxes twice.
    if (fBoxBusy)
        return;
    if (lvBoxes->count() == 0) {
        ShowError(QStringLiteral("Es gibt keinen Box."));
        return;
    }
    if (IsFilialMulti())
        ICMultiFilialPrepare();
    else
        DoMultiMepo(SchnellEinsteigRequested);
}

void TKommissionFr::DoMultiMepo(bool schnell)
{
    // All inputs are gathered from the widgets here, before the call, and held by shared pointers
    // so that they last until the server part has used them.
    auto boxes = std::make_shared<TGenericList<QString>>();
    for (const QString &name : BoxNames())
        boxes->Add(name);
    std::shared_ptr<TIntegerArray> versand
            = TIntegerArray::CreateFrom(SelectedVals(flowLaySpedition, false));
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    // The flag stops BoxWeiterClick and the disabled button shows it. Both callbacks have to undo
    // the pair.
    fBoxBusy = true;
    Rectangle36->setEnabled(false);
    QPointer<TKommissionFr> self(this);
    Call<TBoxStartObj>(
            [schnell, boxes, versand, personal, groupid, grouplev](int) {
                auto res = std::make_unique<TBoxStartObj>();
                TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                // The quick start sends neither shipping types nor staff and gets the staff back
                // through termpers; the normal start sends both as selected.
                if (schnell)
                    res->ds = lg->MultiMepoStartSchnell(boxes.get(), groupid, grouplev,
                                                        res->termpers);
                else
                    res->ds = lg->MultiMepoStart(boxes.get(), versand.get(), groupid, grouplev,
                                                 personal.get());
                return res;
            },
            [self, schnell](TBoxStartObj *res) {
                if (!self)
                    return;
                self->fBoxBusy = false;
                self->Rectangle36->setEnabled(true);
                // The staff answered by a quick start replaces the old selection before the data
                // is processed, and an answer without staff leaves it empty. BottomInfoClick later
                // hands this list to the goods list. A normal start keeps the selection.
                if (schnell) {
                    self->terminpersonals.clear();
                    if (res->termpers)
                        self->terminpersonals = res->termpers->Values;
                }
                self->ProcessData(res->ds.get(), KommisionDataTyp::ktKommUmlagerung);
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fBoxBusy = false;
                self->Rectangle36->setEnabled(true);
                self->ShowError(self->InnerExceptionText(e));
                // A failed start also calls DoKommDelete, whereas a failed "Box voll" only shows
                // its error and leaves the run standing.
                self->DoKommDelete();
            },
            QStringLiteral("TKommissionFr MultiMepoStart"));
}

void TKommissionFr::BoxVollClick()
{
    // Scans are held until the answer has been processed, since a scan in between would be matched
    // against the step that is just being replaced. Both callbacks release them, and on success
    // only after ProcessData.
    fScans->Hold();
    QPointer<TKommissionFr> self(this);
    std::shared_ptr<TIntegerArray> excluded = ExcludedArg();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    Step(
            QStringLiteral("BoxIsFull"),
            [excluded, personal, groupid, grouplev] {
                return ClientModule2->GetLogistikMethodsDMClient()->BoxIsFull(
                        excluded.get(), groupid, grouplev, personal.get());
            },
            [self](MemTable *ds) {
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                self->fScans->Release();
            },
            [self](const Exception &e) {
                self->ShowError(self->InnerExceptionText(e));
                self->fScans->Release();
            });
}

void TKommissionFr::FillBoxStatus(MemTable &boxes)
{
    lvBoxesStatus->clear();
    for (boxes.First(); !boxes.Eof(); boxes.Next()) {
        const int state = boxes.FieldByName(QStringLiteral("statustyp")).AsInteger();
        const QString barcode = boxes.FieldByName(QStringLiteral("lagerboxbarcode")).AsString();
        // The state indexes the text table, so a value outside it gives an empty status line
        // instead of a read past the end.
        const QString status = state >= 0 && state < int(MultiMepoStatusBez.size())
                                       ? QString::fromUtf8(MultiMepoStatusBez[size_t(state)])
                                       : QString();
        const QString elsewhere = boxes.FieldByName(QStringLiteral("elsewhere")).AsString();
        auto *item = new QListWidgetItem(
                barcode + QLatin1Char('\n') + status
                        + (elsewhere.isEmpty() ? QString() : QLatin1Char('\n') + elsewhere),
                lvBoxesStatus);
        // A row is tapped for the box's content: a finger's height at least, and room for its
        // two or three lines.
        const int lines = elsewhere.isEmpty() ? 2 : 3;
        // The larger of two heights wins. With a touch target of 48, a line spacing of 20 and a
        // padding of 8, two lines need 48 and the row gets the minimum of 56, while three lines
        // need 68 and get 68.
        item->setSizeHint(QSize(0, std::max(Style::Metrics().touchTarget + 8,
                                            lines * lvBoxesStatus->fontMetrics().lineSpacing()
                                                    + Style::Metrics().padding)));
        // Stays null for a state without a case below; the row then has no icon and an empty icon
        // name.
        const char *image = nullptr;
        switch (TMultiMepoStatus(state)) {
        case TMultiMepoStatus::mmsNichtVersandFertig:
            image = "circle_red";
            break;
        case TMultiMepoStatus::mmsMitAnderenBoxen:
            image = "circle_yellow";
            break;
        case TMultiMepoStatus::mmsFertig:
            image = "circle_green";
            break;
        case TMultiMepoStatus::mmsEmptyBox:
            image = "question";
            break;
        }
        if (image)
            item->setIcon(QIcon(BoxPicture(image)));
        // The icon's name is kept beside the icon because a QIcon built from a pixmap cannot be
        // asked for it.
        item->setData(Qt::UserRole + 2, image ? QString::fromLatin1(image) : QString());
        item->setData(kBoxNrRole, boxes.FieldByName(QStringLiteral("lagerboxnr")).AsInteger());
        item->setData(kBoxNameRole, barcode);
    }
}

void TKommissionFr::BoxStatusTapped(QListWidgetItem *item)
{
    // Both values are copied out of the item before the frame opens, so the detail screen does not
    // depend on a row that the next FillBoxStatus deletes.
    const int box = item->data(kBoxNrRole).toInt();
    const QString name = item->data(kBoxNameRole).toString();
    Host().OpenFrame(QStringLiteral("TMultiMepoBoxDetailFr"), [box, name](TServicesFr *screen) {
        if (auto *detail = qobject_cast<TMultiMepoBoxDetailFr *>(screen))
            detail->Init(box, name);
    });
}
