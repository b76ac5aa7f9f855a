// The intake wizard's frame: its record, its pages, the bottom bar with every rule of "Weiter",
// "Zurück" and "Abbruch", the display of the record and the lift above the keyboard.

#include "app/workshop/WerkstattAnnahmeFr.h"

#include "api/ClientModule2.h"
#include "api/TerminenMethodsDMClient.h"
#include "app/workshop/DetachedWorks.h"
#include "app/workshop/ServicePlatormFr.h"
#include "app/workshop/WerkstattRules.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/DayNumber.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace AnnahmeRules;

namespace {

// Texts are kept whole: a value longer than a narrow planned width would otherwise be created
// shortened on the server.
constexpr int kIntakeText = 80;
// Used for "email" alone, as addresses can outgrow the 80 characters.
constexpr int kIntakeWideText = 300;

// An item of a step: its caption on the left and the record's value on the right, at finger
// height. A row that opens something is one button; a row that only shows a value is a plain
// row, so it does not look tappable.
QLabel *FillIntakeItemRow(QWidget *row, const QString &caption)
{
    row->setMinimumHeight(Style::Metrics().touchTarget);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 0, 8, 0);
    auto *left = new QLabel(caption, row);
    auto *detail = new TElidedLabel(row);
    detail->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // The labels lie on top of the row and let mouse events through, so that a tap on the text
    // reaches the row's button.
    for (QLabel *label : {left, static_cast<QLabel *>(detail)})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(left);
    line->addWidget(detail, 1);
    return detail;
}

} // namespace

// The order matters. BuildFields comes first, so the record exists before any part of the display.
// The bar has to be built before it can be added through btnBack's parent. The page signals are
// connected only after all pages are in: a stacked widget reports a change as soon as its first
// page is added, and PageChanged needs the buttons and tiles to exist by then.
TWerkstattAnnahmeFr::TWerkstattAnnahmeFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("WerkstattAnnahmeFr"));
    BuildFields();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tcWerkstatt = new QStackedWidget(this);
    tcWerkstatt->setObjectName(QStringLiteral("tcWerkstatt"));
    column->addWidget(tcWerkstatt, 1);
    tabMain = new QWidget(tcWerkstatt);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    auto *mainColumn = new QVBoxLayout(tabMain);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    lblCaption = new QLabel(tabMain);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    lblCaption->setContentsMargins(8, 4, 8, 4);
    mainColumn->addWidget(lblCaption);
    tcMain = new QStackedWidget(tabMain);
    tcMain->setObjectName(QStringLiteral("tcMain"));
    mainColumn->addWidget(tcMain, 1);
    tcWerkstatt->addWidget(tabMain);
    BuildSteps();
    BuildPickers();
    BuildBar();
    column->addWidget(btnBack->parentWidget());
    connect(tcWerkstatt, &QStackedWidget::currentChanged, this, [this] { PageChanged(); });
    connect(tcMain, &QStackedWidget::currentChanged, this, [this] { PageChanged(); });
    // The repair types are a fixed list, so this picker is filled once here. Each row carries its
    // one-letter code under "art" beside the text shown.
    for (const WerkstattRules::TRepairType &kind : WerkstattRules::RepairTypes()) {
        AddPickRow(liRepart, kind.text, QVariantMap{{QStringLiteral("art"), QString(kind.code)}});
    }
    PageChanged();
}

TWerkstattAnnahmeFr::~TWerkstattAnnahmeFr() = default;

// Defines the record that all steps share. The names are used as plain strings throughout the
// wizard, so a renamed field has to be changed at each SetField, Value and AddEdit that uses it.
void TWerkstattAnnahmeFr::BuildFields()
{
    const struct
    {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"kundnr", FieldType::Integer, 0},
                  {"repnr", FieldType::Integer, 0},
                  {"repnr2", FieldType::String, kIntakeText},
                  {"vorname", FieldType::String, kIntakeText},
                  {"name", FieldType::String, kIntakeText},
                  {"strasse", FieldType::String, kIntakeText},
                  {"land", FieldType::String, kIntakeText},
                  {"plz", FieldType::String, kIntakeText},
                  {"ort", FieldType::String, kIntakeText},
                  {"auftragg", FieldType::String, kIntakeText},
                  {"geraeteart", FieldType::String, kIntakeText},
                  {"fabrikat", FieldType::String, kIntakeText},
                  {"artikel", FieldType::String, kIntakeText},
                  {"gernr", FieldType::String, kIntakeText},
                  {"zubehoer", FieldType::String, kIntakeText},
                  {"annehmernr", FieldType::Integer, 0},
                  {"technikernr", FieldType::Integer, 0},
                  {"annehmer", FieldType::String, kIntakeText},
                  {"techniker", FieldType::String, kIntakeText},
                  {"repart", FieldType::String, kIntakeText},
                  {"annahmeort", FieldType::String, kIntakeText},
                  {"filialebez", FieldType::String, kIntakeText},
                  {"sonst", FieldType::String, kIntakeText},
                  {"statusbez", FieldType::String, kIntakeText},
                  {"protokol", FieldType::String, 0},
                  {"kaufdatum", FieldType::DateTime, 0},
                  {"g_ablauf", FieldType::String, kIntakeText},
                  {"gerartnr", FieldType::Integer, 0},
                  {"fehlerinfo", FieldType::String, 0},
                  {"artnr", FieldType::Integer, 0},
                  {"filiale", FieldType::Integer, 0},
                  {"atyp", FieldType::Integer, 0},
                  {"bemerkung", FieldType::String, kIntakeText},
                  {"vdatum", FieldType::DateTime, 0},
                  {"lager", FieldType::Integer, 0},
                  {"ansprechvorname", FieldType::String, kIntakeText},
                  {"ansprechname", FieldType::String, kIntakeText},
                  {"kundansprechnr", FieldType::Integer, 0},
                  {"telefon1", FieldType::String, kIntakeText},
                  {"LA_name", FieldType::String, kIntakeText},
                  {"LA_vorname", FieldType::String, kIntakeText},
                  {"LA_strasse", FieldType::String, kIntakeText},
                  {"LA_ort", FieldType::String, kIntakeText},
                  {"LA_plz", FieldType::String, kIntakeText},
                  {"LA_telefon1", FieldType::String, kIntakeText},
                  {"LA_telefon2", FieldType::String, kIntakeText},
                  {"LA_kundnr", FieldType::Integer, 0},
                  {"status", FieldType::Integer, 0},
                  {"email", FieldType::String, kIntakeWideText},
                  {"firma", FieldType::String, kIntakeText},
                  {"mobiltel", FieldType::String, kIntakeText},
                  {"rechnr", FieldType::Integer, 0},
                  {"prior", FieldType::Integer, 0},
                  {"isaussen", FieldType::Boolean, 0},
                  {"leihgernr", FieldType::Integer, 0},
                  {"leihgerbez", FieldType::String, kIntakeText},
                  {"atypbez", FieldType::String, kIntakeText},
                  {"extbelegnr", FieldType::String, kIntakeText},
                  {"contactnr", FieldType::String, kIntakeText},
                  {"kostengrenze", FieldType::Float, 0},
                  {"anzahlung", FieldType::Float, 0},
                  {"LA_adrnr", FieldType::Integer, 0},
                  {"zustand", FieldType::String, kIntakeText},
                  {"ortnr", FieldType::Integer, 0},
                  {"rechpos", FieldType::Integer, 0},
                  {"garantie", FieldType::Integer, 0},
                  {"gruppe", FieldType::Integer, 0},
                  {"untergruppe", FieldType::Integer, 0},
                  {"obergruppe", FieldType::Integer, 0},
                  {"gbereich", FieldType::Integer, 0}};
    for (const auto &f : fields)
        vtData.AddField(QLatin1String(f.name), f.type, f.size);
    // Display texts put together from other fields. They are ordinary stored columns that do not
    // follow their sources by themselves: Calc fills all of them except "art_calc", and ShowRecord
    // runs Calc before it reads them.
    for (const char *calc :
         {"art_calc", "GerUndAuftrTyp_calc", "repart_calc", "completeName", "completeAddress",
          "completeansprechname", "LA_completename", "LA_completeort", "plzort"})
        vtData.AddField(QLatin1String(calc), FieldType::String, kIntakeText);
    vtData.Open();
    // The one record exists from the start, so every reader sees it; it stays in edit state.
    vtData.Append();
    // Posting stores the appended record, and Edit reopens the same one for changes.
    vtData.Post();
    vtData.Edit();
}

// Null and unknown fields both give an invalid QVariant. Callers convert it directly and get 0,
// false or empty text, so use isNull where an entered 0 must be told from no entry.
QVariant TWerkstattAnnahmeFr::Value(const char *field) const
{
    const MemField *f = vtData.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

// The single way in which this code writes the record. Unlike Value it has no fallback for an
// unknown name, so the field must be one that BuildFields added.
void TWerkstattAnnahmeFr::SetField(const char *field, const QVariant &value)
{
    // Reopens the record if it has been posted since the last write.
    if (vtData.State() != TableState::Edit && vtData.State() != TableState::Insert)
        vtData.Edit();
    MemField &f = vtData.FieldByName(QLatin1String(field));
    // An invalid or null value empties the field instead of storing a 0 or an empty text.
    if (value.isNull() || !value.isValid())
        f.Clear();
    else
        f.SetAsVariant(value);
}

void TWerkstattAnnahmeFr::Calc()
{
    const auto s = [this](const char *f) {
        return Value(f).toString();
    };
    // Both parts go in with one arg call, so a "%1" inside a name is not replaced in turn. The
    // blank is always there: two empty parts give " ", not an empty text, so test the source
    // fields for emptiness, not the joined one.
    const auto two = [](const QString &a, const QString &b) {
        return QStringLiteral("%1 %2").arg(a, b);
    };
    SetField("GerUndAuftrTyp_calc", s("geraeteart"));
    SetField("completeName", two(s("vorname"), s("name")));
    SetField("plzort", two(s("plz"), s("ort")));
    SetField("completeansprechname", two(s("ansprechvorname"), s("ansprechname")));
    SetField("LA_completename", two(s("LA_vorname"), s("LA_name")));
    SetField("LA_completeort", two(s("LA_plz"), s("LA_ort")));
    SetField("completeAddress", QStringLiteral("%1-%2-%3").arg(s("land"), s("plz"), s("ort")));
    // A code without a known text shows as empty.
    SetField("repart_calc", WerkstattRules::RepairTypeText(s("repart")).value_or(QString()));
}

// Copies the record to the screen, never back. Call it after changing fields in code; typing is
// written to the record by the edits themselves.
void TWerkstattAnnahmeFr::ShowRecord()
{
    Calc();
    // A detail label is bound to a field by its "field" property. Labels without that property are
    // left as they are.
    for (auto it = fdetails.cbegin(); it != fdetails.cend(); ++it) {
        const QString field = it.value()->property("field").toString();
        if (!field.isEmpty())
            it.value()->setText(Value(field.toLatin1().constData()).toString());
    }
    for (auto it = fedits.cbegin(); it != fedits.cend(); ++it) {
        QLineEdit *edit = it.value();
        const QVariant v = Value(it.key().toLatin1().constData());
        QString text = v.toString();
        // The stored number is shown in German form, so 1234.5 reads "1.234,50". The edit's
        // handler reads the same form back, so the two must change together.
        if (it.key() == QLatin1String("kostengrenze") || it.key() == QLatin1String("anzahlung"))
            text = v.isNull() ? QString() : QLocale(QLocale::German).toString(v.toDouble(), 'f', 2);
        else if (it.key() == QLatin1String("kaufdatum"))
            text = v.isNull()
                           ? QString()
                           : DayNumber::ToDate(v.toDouble()).toString(QStringLiteral("dd.MM.yyyy"));
        // Only a changed text is set: the cursor of the edit being typed in stays.
        if (edit->text() != text && !edit->hasFocus())
            edit->setText(text);
    }
    // Compared first, because setPlainText would reset the memo's cursor and undo history even for
    // the same text.
    if (memoFehler->toPlainText() != Value("fehlerinfo").toString())
        memoFehler->setPlainText(Value("fehlerinfo").toString());
    // Without the blocker, showing the stored value would look like a tap on the box and run
    // whatever is connected to it.
    const QSignalBlocker block(chkAussendienst);
    chkAussendienst->setChecked(Value("isaussen").toBool());
}

// The step stays set while a pick list covers it, so this is also the step to return to. Ask
// OnMain whether it is the page in view.
int TWerkstattAnnahmeFr::Step() const
{
    return tcMain->currentIndex();
}

QWidget *TWerkstattAnnahmeFr::Page() const
{
    return tcWerkstatt->currentWidget();
}

bool TWerkstattAnnahmeFr::OnMain() const
{
    return tcWerkstatt->currentWidget() == tabMain;
}

QString TWerkstattAnnahmeFr::Caption() const
{
    return lblCaption->text();
}

// An unknown item gives empty text, because the lookup then returns a null label.
QString TWerkstattAnnahmeFr::Detail(const QString &item) const
{
    const QLabel *label = fdetails.value(item);
    return label ? label->text() : QString();
}

QString TWerkstattAnnahmeFr::Termin(const QString &item) const
{
    const QLabel *label = ftermin.value(item);
    return label ? label->text() : QString();
}

QString TWerkstattAnnahmeFr::VersicherungLine() const
{
    return lblVersicherung->text();
}

bool TWerkstattAnnahmeFr::NeedToggle(const QString &name) const
{
    if (name == QLatin1String("FNeedSendEmail"))
        return FNeedSendEmail;
    if (name == QLatin1String("FNeedSignature"))
        return FNeedSignature;
    if (name == QLatin1String("FNeedPrintPDF"))
        return FNeedPrintPDF;
    // A name that matches none of the four switches gives false.
    return name == QLatin1String("FNeedPrintEtikett") && FNeedPrintEtikett;
}

// Sets the starting values for a new intake. Only the fields named here are written; the others
// keep what they hold. ShowRecord and PageChanged come last, so that they see the complete record.
void TWerkstattAnnahmeFr::Init()
{
    tcWerkstatt->setCurrentWidget(tabMain);
    tcMain->setCurrentIndex(kKunde);
    if (DAAL) {
        SetField("filiale", DAAL->GetCurrentFiliale());
        SetField("filialebez", DAAL->GetFirmaLagerBez());
        SetField("lager", DAAL->GetCurrentLager());
        if (const TCommonInfo *info = DAAL->GetCommonInfo()) {
            // A person without a number clears the field rather than leaving an earlier one in it.
            SetField("annehmernr",
                     info->personalnr ? info->personalnr->GetAsVariant() : QVariant());
            SetField("annehmer", info->personalname);
        }
    }
    SetField("prior", 2);
    SetField("repart", QStringLiteral("R"));
    SetField("LA_kundnr", 0);
    SetField("LA_adrnr", 0);
    FNeedSignature = false;
    FNeedSendEmail = false;
    ShowRecord();
    PageChanged();
}

// Derives the caption and the state of all buttons from the page in view. It runs on each change
// of either stack and is also called directly, often twice for one move, so it must only set
// states and never toggle them or move to another page.
void TWerkstattAnnahmeFr::PageChanged()
{
    const bool onMain = OnMain();
    const int step = Step();
    lblCaption->setText(StepCaption(step));
    // Without a session or its common info the last argument is false.
    const TButtons b = Buttons(
            onMain, step, DAAL && DAAL->GetCommonInfo() && DAAL->GetCommonInfo()->isKorvanisDB);
    btnSave->setVisible(b.speichern);
    // The sales history and the photo frame are other areas' screens; while this program does
    // not offer one, its buttons stay hidden instead of failing or doing nothing when tapped.
    const TScreenRegistry &registry = TScreenRegistry::Instance();
    const bool karteiOffered = registry.IsRegistered(kKundKarteiPositionFrame.ClassName());
    btnKartei->setVisible(b.kartei && karteiOffered);
    // The result of Tile is used unchecked, so both tiles must have been built before the first
    // call.
    Tile(QStringLiteral("rctKartei"))->setVisible(karteiOffered);
    Tile(QStringLiteral("btnFoto"))
            ->setVisible(registry.IsRegistered(kUploadFotosFrame.ClassName()));
    btnOK->setVisible(b.weiter);
    btnServiceplattform->setVisible(b.serviceplattform);
    btnAnlagen->setVisible(false);
    // Keeps a second tap from starting another create while one runs. The button follows fSaving
    // only when this method runs, so call it after changing the flag.
    btnSave->setEnabled(!fSaving);
    // On the first step "Zurück" has nowhere to go: it stays in its place, but greyed.
    btnBack->setEnabled(!onMain || step != kKunde);
}

// PageChanged is called directly because the stacks send no signal when the page asked for is
// already the current one.
void TWerkstattAnnahmeFr::SetStep(int step)
{
    tcWerkstatt->setCurrentWidget(tabMain);
    tcMain->setCurrentIndex(step);
    PageChanged();
}

void TWerkstattAnnahmeFr::SlideTo(QWidget *picker)
{
    // The slide is the page change; nothing waits for an animation.
    tcWerkstatt->setCurrentWidget(picker);
    PageChanged();
}

// The record is shown before the page changes, so the step appears with the value just picked and
// not with the old one.
void TWerkstattAnnahmeFr::BackToMain()
{
    ShowRecord();
    tcWerkstatt->setCurrentWidget(tabMain);
    PageChanged();
}

// Collects from the record what the rules need and lets NextStep decide. The message is the
// verdict: if it is filled, the wizard stays on its step and the returned number is not used.
void TWerkstattAnnahmeFr::btnOKClick()
{
    TOrderState order;
    // Without a customer the null field reads as 0.
    order.kundnr = Value("kundnr").toInt();
    order.isaussen = Value("isaussen").toBool();
    order.artikelEmpty = Value("artikel").toString().isEmpty();
    order.atyp = Value("atyp").toInt();
    QString message;
    const int next = NextStep(Step(), order, message);
    if (!message.isEmpty()) {
        Questions().ShowMessage(message, QStringLiteral("Info"));
        return;
    }
    SetStep(next);
}

void TWerkstattAnnahmeFr::btnBackClick()
{
    // From a step, PreviousStep chooses the target. The appointment and field-service switches go
    // in because the way back depends on them, not just on the current number.
    if (OnMain()) {
        SetStep(PreviousStep(Step(), FNeedTermin, Value("isaussen").toBool()));
        return;
    }
    // The order-type list leads back to the device choice, whichever step lies beneath it. The
    // inner stack is switched while the list still covers it, so the other step does not flash up.
    if (tcWerkstatt->currentWidget() == tabRauftragTyp)
        tcMain->setCurrentIndex(kChooseGeraet);
    BackToMain();
}

void TWerkstattAnnahmeFr::btnCancelClick()
{
    // The answer comes through a callback and the frame may be gone by then; the guarded pointer
    // turns that case into doing nothing.
    QPointer<TWerkstattAnnahmeFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Möchten Sie den Vorgang wirklich abbrechen?"),
                                 [self](bool yes) {
                                     if (yes && self)
                                         self->CancelAndClose();
                                 });
}

void TWerkstattAnnahmeFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // The device's back button is the way back to where the wizard was opened, as on every other
    // screen: a pick list goes back to its step as "Zurück" does, a step leaves the intake as a
    // confirmed "Abbruch" does. Asking here would leave no way out for whoever answers "Nein";
    // the "Abbruch" button still asks before it throws the intake away.
    handled = true;
    // Both early returns below leave this false; only leaving from a step closes the wizard.
    closeMe = false;
    // A create under way finishes first: the order it makes is linked and shown then.
    if (fSaving)
        return;
    if (!OnMain()) {
        btnBackClick();
        return;
    }
    DropUnlinkedTermin();
    closeMe = true;
}

void TWerkstattAnnahmeFr::CancelAndClose()
{
    // The appointment number is read while the frame is still there, before anything closes it.
    // CloseFree names no frame, hence the check that this one is the current one.
    DropUnlinkedTermin();
    if (Host().CurrentFrame() == this)
        Host().CloseFree();
}

void TWerkstattAnnahmeFr::DropUnlinkedTermin()
{
    // Once the order exists the appointment is linked to it and stays; before, it was booked
    // for nothing and goes again. The wizard closes at once, so the deletion must not depend on
    // the wizard's own works.
    if (FRepNr != 0 || FTerminNr.isNull())
        return;
    // Copied into a local number, so the detached work holds nothing of the frame that is about to
    // close.
    const int nr = FTerminNr.toInt();
    DetachedWorks::Run<bool>(
            [nr](int) {
                ClientModule2->GetTerminenMethodsDMClient()->DeleteTermin(nr);
                return std::make_unique<bool>(true);
            },
            {}, QStringLiteral("werkstattannahme deletetermin"));
}

// --- Building ------------------------------------------------------------------------------

QVBoxLayout *TWerkstattAnnahmeFr::StepPage(int step)
{
    // The names are indexed by step, and each call appends one page to tcMain. As SetStep uses the
    // step number as the page index, the pages must be built in ascending step order without gaps;
    // a page built out of turn would show under another step's number.
    static const char *const names[kStepCount]
            = {"tabKunde",      "tabChooseGeraet", "tabGeraet",        "tabErrorInfo", "tabInfo",
               "tabNeedTermin", "tabTermin",       "tabLieferAdresse", "tabFinish"};
    auto *scroll = new QScrollArea(tcMain);
    scroll->setObjectName(QLatin1String(names[step]));
    // Lets the content follow the width of the view, so that only its height scrolls once it no
    // longer fits.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    scroll->setWidget(content);
    tcMain->addWidget(scroll);
    // The layout belongs to the scrolled content. AddTile, AddItem and AddEdit take their parent
    // widget from it, so what they add scrolls along.
    return layout;
}

QPushButton *TWerkstattAnnahmeFr::AddTile(QVBoxLayout *page, const QString &name,
                                          const QString &text, std::function<void()> click)
{
    auto *tile = new QPushButton(text, page->parentWidget());
    tile->setObjectName(name);
    tile->setMinimumHeight(Style::Metrics().touchTarget * 2);
    tile->setAutoFillBackground(true);
    page->addWidget(tile);
    // The function is called without a check, so a tile needs a filled one. AddItem, in contrast,
    // accepts an empty one.
    connect(tile, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
    // Registered by name for later lookups; a second tile of the same name would take the place of
    // the first.
    ftiles.insert(name, tile);
    return tile;
}

QWidget *TWerkstattAnnahmeFr::AddItem(QVBoxLayout *page, const QString &name,
                                      const QString &caption, std::function<void()> click)
{
    QWidget *row = nullptr;
    // An empty function decides for the plain row, which does not react to taps.
    if (click) {
        auto *button = new QPushButton(page->parentWidget());
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
        row = button;
    } else {
        row = new QWidget(page->parentWidget());
    }
    row->setObjectName(name);
    // Only the value label is kept, under the item's name. Detail reads it and ShowRecord fills it
    // if it carries a "field" property.
    fdetails.insert(name, FillIntakeItemRow(row, caption));
    page->addWidget(row);
    return row;
}

QListWidgetItem *TWerkstattAnnahmeFr::AddPickRow(QListWidget *list, const QString &text,
                                                 const QVariant &data)
{
    // The pick lists are tapped with a finger: rows as high as every other touch target.
    auto *item = new QListWidgetItem(text, list);
    // Only the height is meant; the list gives the row its width.
    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    if (data.isValid())
        item->setData(Qt::UserRole, data);
    return item;
}

// Adds an edit that is tied to one field in both directions: ShowRecord fills it from the record,
// and typing writes to the record at once. There is no separate step that collects the edits
// later. A button is made only when the caller passes a place for its pointer.
QLineEdit *TWerkstattAnnahmeFr::AddEdit(QVBoxLayout *page, const QString &caption,
                                        const char *field, QPushButton **button,
                                        const QString &buttonText)
{
    auto *row = new QWidget(page->parentWidget());
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 0, 8, 0);
    auto *label = new TElidedLabel(caption, row);
    label->setFixedWidth(120);
    line->addWidget(label);
    // The row has to remain the edit's direct parent, because the keyboard lift takes position and
    // height from the parent widget.
    auto *edit = new TLBEdit(row);
    edit->setObjectName(QStringLiteral("ed_") + QLatin1String(field));
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    line->addWidget(edit, 1);
    if (button) {
        *button = new QPushButton(buttonText, row);
        (*button)->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
        line->addWidget(*button);
    }
    page->addWidget(row);
    const QString name = QLatin1String(field);
    // The key must be the field's exact name, as ShowRecord uses it to read the value.
    fedits.insert(name, edit);
    // textEdited is sent for typing only, not for setText. So ShowRecord can fill the edit without
    // its formatted text being parsed and written back.
    connect(edit, &QLineEdit::textEdited, this, [this, name](const QString &text) {
        const QByteArray f = name.toLatin1();
        const MemField &mf = vtData.FieldByName(name);
        bool ok = true;
        // The field's own type decides how the text is read. Input that cannot be read clears the
        // field and the typed text stays, so the record never keeps an older value than the edit
        // shows.
        switch (mf.DataType()) {
        case FieldType::Integer: {
            // "12" stores 12, "12a" and an empty edit store null, and "0" stays a real 0.
            const int n = text.trimmed().toInt(&ok);
            SetField(f.constData(), text.trimmed().isEmpty() || !ok ? QVariant() : QVariant(n));
            break;
        }
        case FieldType::Float: {
            // Read in German form, with a decimal comma: "12,50" stores 12.5.
            const double d = QLocale(QLocale::German).toDouble(text.trimmed(), &ok);
            SetField(f.constData(), text.trimmed().isEmpty() || !ok ? QVariant() : QVariant(d));
            break;
        }
        case FieldType::DateTime: {
            // A half-typed date is invalid, so the field is null until the date is complete. The
            // text survives a ShowRecord meanwhile, because an edit with the focus is not
            // overwritten.
            const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
            SetField(f.constData(),
                     date.isValid() ? QVariant(DayNumber::FromDate(date)) : QVariant());
            break;
        }
        default:
            SetField(f.constData(), text);
        }
    });
    return edit;
}

// Makes a page of the outer stack that holds nothing but a list. The page is returned through tab,
// the list as the result. All pick lists send their taps to PickTapped, which gets the list and
// the row and so can tell them apart.
QListWidget *TWerkstattAnnahmeFr::AddPicker(QWidget *&tab, const char *tabName,
                                            const char *listName)
{
    tab = new QWidget(tcWerkstatt);
    tab->setObjectName(QLatin1String(tabName));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new QListWidget(tab);
    list->setObjectName(QLatin1String(listName));
    layout->addWidget(list);
    tcWerkstatt->addWidget(tab);
    connect(list, &QListWidget::itemClicked, this,
            [this, list](QListWidgetItem *item) { PickTapped(list, list->row(item)); });
    return list;
}

// The pages lie beside tabMain in the outer stack, so opening one leaves the current step
// untouched beneath it. SlideTo picks them by pointer; unlike the steps they need no fixed order.
void TWerkstattAnnahmeFr::BuildPickers()
{
    lvAnsprech = AddPicker(tabAnsprech, "tabAnsprech", "lvAnsprech");
    lvFabrikat = AddPicker(tabFabrikat, "tabFabrikat", "lvFabrikat");
    lvZubehor = AddPicker(tabZubehor, "tabZubehor", "lvZubehor");
    lvStatus = AddPicker(tabStatus, "tabStatus", "lvStatus");
    lvFehler = AddPicker(tabFehler, "tabFehler", "lvFehler");
    lvBemerkung = AddPicker(tabBemerkung, "tabBemerkung", "lvBemerkung");
    liRepart = AddPicker(tabRepart, "tabRepart", "liRepart");
    lvLeihGer = AddPicker(tabLeihGer, "tabLeihGer", "lvLeihGer");
    tabFoto = new QWidget(tcWerkstatt);
    tabFoto->setObjectName(QStringLiteral("tabFoto"));
    // The page starts empty with a layout of its own, ready to take an embedded frame.
    new QVBoxLayout(tabFoto);
    tabFoto->layout()->setContentsMargins(0, 0, 0, 0);
    tcWerkstatt->addWidget(tabFoto);
    lvRauftragTyp = AddPicker(tabRauftragTyp, "tabRauftragTyp", "lvRauftragTyp");
    // lblCaption sits on tabMain and is out of sight while this list is shown, so the list gets a
    // caption of its own.
    auto *typCaption = new QLabel(StepCaption(kGeraet), tabRauftragTyp);
    typCaption->setContentsMargins(8, 4, 8, 4);
    // The cast relies on AddPicker giving its page a QVBoxLayout; index 0 puts the caption above
    // the list.
    static_cast<QVBoxLayout *>(tabRauftragTyp->layout())->insertWidget(0, typCaption);
    lvGerArt = AddPicker(tabGerArt, "tabGerArt", "lvGerArt");
    lvLA = AddPicker(tabLA, "tabLA", "lvLA");
    tabServicePlatform = new QWidget(tcWerkstatt);
    tabServicePlatform->setObjectName(QStringLiteral("tabServicePlatform"));
    new QVBoxLayout(tabServicePlatform);
    tabServicePlatform->layout()->setContentsMargins(0, 0, 0, 0);
    tcWerkstatt->addWidget(tabServicePlatform);
}

// Builds the buttons in the order in which they stand from left to right. It only creates them:
// which ones are visible and enabled is decided in PageChanged.
void TWerkstattAnnahmeFr::BuildBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PnlBottom"));
    // Two rows on a phone: seven buttons do not fit beside each other at 400 pixels.
    auto *grid = new QHBoxLayout(bar);
    grid->setContentsMargins(4, 4, 4, 4);
    const auto button = [this, bar, grid](const char *name, const char *text,
                                          void (TWerkstattAnnahmeFr::*slot)()) {
        // The captions are UTF-8 literals, and "Zurück" holds a letter outside ASCII.
        auto *b = new QPushButton(QString::fromUtf8(text), bar);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(Style::Metrics().touchTarget);
        grid->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    btnBack = button("btnBack", "Zurück", &TWerkstattAnnahmeFr::btnBackClick);
    btnCancel = button("btnCancel", "Abbruch", &TWerkstattAnnahmeFr::btnCancelClick);
    btnOK = button("btnOK", "Weiter", &TWerkstattAnnahmeFr::btnOKClick);
    // Never shown: the photos have their own button on the fault step.
    btnAnlagen = button("btnAnlagen", "Anlagen", &TWerkstattAnnahmeFr::btnFotoClick);
    btnKartei = button("btnKartei", "Kartei", &TWerkstattAnnahmeFr::btnKarteiClick);
    btnSave = button("btnSave", "Speichern", &TWerkstattAnnahmeFr::btnSaveClick);
    btnServiceplattform = button("btnServiceplattform", "Serviceplattform",
                                 &TWerkstattAnnahmeFr::btnServiceplattformClick);
}

// --- Keyboard lift ---------------------------------------------------------------------------

bool TWerkstattAnnahmeFr::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QWidget *>(watched);
    // Only edits listed in fliftEdits move the page; events of other watched objects just pass
    // through.
    if (edit && fliftEdits.contains(edit)) {
        auto *list = qobject_cast<QScrollArea *>(tcMain->currentWidget());
        // The edit must lie on the current step's page. Otherwise mapTo below would be asked for a
        // position in a widget that is not its ancestor.
        if (event->type() == QEvent::FocusIn && list && list->widget()
            && list->widget()->isAncestorOf(edit)) {
            // fkbHeight, when set, takes precedence over the form's own value. With neither, the
            // height counts as 0.
            int kb = 0;
            if (fkbHeight)
                kb = fkbHeight();
            else if (TScrollableF *form = TScrollableF::FormOf(this))
                kb = int(form->GetKBHeight());
            QWidget *row = edit->parentWidget();
            // Measured within the scrolled content, so it does not change with scrolling; the
            // scroll position goes to KeyboardLift separately.
            const int top = row->mapTo(list->widget(), QPoint(0, 0)).y();
            const int margin
                    = KeyboardLift(list->viewport()->height(), list->verticalScrollBar()->value(),
                                   top, row->height(), kb);
            // The margin is negative for a lift. With -120 and the scroll bar at 40, the content
            // gets 120 pixels of room at the bottom and the bar is asked to go to 160.
            if (margin != 0) {
                // The content moves up by the margin; the scroll range grows so it can.
                list->widget()->layout()->setContentsMargins(0, 0, 0, -margin);
                list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() - margin);
                fliftedList = list;
            }
        } else if (event->type() == QEvent::FocusOut && fliftedList) {
            // The remembered page is reset, not the current one: the focus may have left because
            // the step changed, and the extra room would then stay behind on the old page.
            fliftedList->widget()->layout()->setContentsMargins(0, 0, 0, 0);
            fliftedList = nullptr;
        }
    }
    // The event is passed on in each case, so the edit still gets its normal focus handling.
    return TVelkoraFr::eventFilter(watched, event);
}
