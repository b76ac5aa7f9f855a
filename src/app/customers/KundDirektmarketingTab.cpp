/*
 * Shows and changes what a customer agreed to in direct marketing, in a plain layout with one
 * switch per channel or in a loyalty layout with coloured panels. A load puts the server's values
 * into fWas and from there into the switches; a save compares the switches with fWas, sends them
 * and loads again. fLoading holds back the switch handlers while code sets the values, and
 * fLoadSeq drops answers to superseded loads. LayoutTab decides what is visible and which texts
 * stand there, ApplyEnabled what can be moved, and both run after a change of customer, data or
 * edit mode.
 */
#include "app/customers/KundDirektmarketingTab.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/KundeMethodsDMClient.h"
#include "app/customers/CustomersStyle.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/Exception.h"
#include "gui/blocks/input/FieldLink.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/components/SmallControls.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/KundeDSShared.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace DirektmarketingRules;

namespace {

constexpr int kMarketingCaptionWidth = 150;
constexpr int kFirstRight = 82;

// One right's value, carried from the worker to the GUI thread.
struct TRight
{
    // The upload also returns a TRight, just to have a result; its value is not read there.
    int value = 0;
};

// The declaration as the server sends it.
struct TPdf
{
    QString base64;
    QString filename;
};

// Gives 0 when the data access module does not exist. It is read on the GUI thread before a call
// starts, so that the worker uses the firm that was current at that moment.
int CurrentFirma()
{
    return DAAL ? DAAL->GetCurrentFirma() : 0;
}

// The state text takes its own width when the red mark follows it, else the whole line.
void FitStateLine(QLabel *text, bool markFollows)
{
    // Relies on the line being built by stateLine in Build: a QHBoxLayout with the text at
    // position 0, the red mark at 1 and the stretch at 2. Another item in between would give the
    // space to the wrong one.
    auto *h = static_cast<QHBoxLayout *>(text->parentWidget()->layout());
    h->setStretchFactor(text, markFollows ? 0 : 1);
    h->setStretch(2, markFollows ? 1 : 0);
}

// The rule names the panel by its object name, so that the colour does not spread to the label and
// the switch inside. The panel therefore needs an object name before it is painted.
void Paint(QWidget *panel, const QColor &colour)
{
    panel->setStyleSheet(QStringLiteral("#%1 { background-color: %2; border-radius: 6px; }")
                                 .arg(panel->objectName(), colour.name()));
}

} // namespace

TKundDirektmarketingTab::TKundDirektmarketingTab(TServicesFr &owner, MemTable &vtData,
                                                 QWidget *parent)
    : QWidget(parent)
    , fowner(owner)
    , fvtData(vtData)
{
    // Build comes first, because the other two calls use the widgets it creates. At this point no
    // customer is set, so the tab starts locked.
    setObjectName(QStringLiteral("KundDirektmarketingTab"));
    Build();
    LayoutTab();
    ApplyEnabled();
}

TKundDirektmarketingTab::~TKundDirektmarketingTab() = default;

// Makes an editor for a field of the customer's record, not of the consent: the contact data live
// in fvtData and are saved with the record. The link is a child of the editor and goes with it.
// Leaving the editor passes the text on to the table, where Direktmarketing_ValidData reads it.
TLBEdit *TKundDirektmarketingTab::LinkedEdit(QWidget *box, const QString &field)
{
    auto *edit = new TLBEdit(box);
    edit->setObjectName(QStringLiteral("dm_") + field);
    auto *link = new TFieldLink(edit, &fvtData, field);
    connect(edit, &QLineEdit::editingFinished, link, &TFieldLink::ControlChanged);
    return edit;
}

// Builds a switch with an optional widget beside it and enters both under the index line. Each
// index must be added exactly once, since Build and SetKundNr later walk over all entries of lines
// and switches. The value widget is moved from box into the row; a null value leaves empty space
// instead.
QWidget *TKundDirektmarketingTab::AddLine(QWidget *box, int line, const QString &caption,
                                          QWidget *value)
{
    auto *row = new QWidget(box);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 0, 8, 0);
    auto *sw = new TTouchSwitch(caption, row);
    sw->setObjectName(QStringLiteral("sw%1").arg(line));
    sw->setFixedWidth(kMarketingCaptionWidth + 40);
    h->addWidget(sw);
    if (value) {
        value->setParent(row);
        h->addWidget(value, 1);
    } else {
        h->addStretch(1);
    }
    box->layout()->addWidget(row);
    lines[line] = row;
    switches[line] = sw;
    connect(sw, &QCheckBox::toggled, this, [this] { SwitchMoved(); });
    return row;
}

// Returns the panel and hands the label and the switch back through the reference arguments. The
// switch has no caption, as the label carries the text, which LayoutTab changes with the state.
// The caller connects the switch, because the three panels react differently.
QWidget *TKundDirektmarketingTab::Panel(QWidget *box, const QString &name, QLabel *&label,
                                        TTouchSwitch *&sw)
{
    auto *panel = new QWidget(box);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(10, 6, 10, 6);
    label = new QLabel(panel);
    label->setWordWrap(true);
    h->addWidget(label, 1);
    sw = new TTouchSwitch(QString(), panel);
    h->addWidget(sw);
    box->layout()->addWidget(panel);
    return panel;
}

void TKundDirektmarketingTab::Build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);
    auto *box = new QWidget(scroll);
    box->setObjectName(QStringLiteral("lbDirektmarketing"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(4);
    scroll->setWidget(box);
    const int touch = Style::Metrics().touchTarget;

    lblHeader = new QLabel(QStringLiteral("DIREKTMARKETING"), box);
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    lblHeader->setContentsMargins(8, 0, 0, 0);
    v->addWidget(lblHeader);

    lblGorvadineCaption = new QLabel(box);
    lblGorvadineCaption->setObjectName(QStringLiteral("lblGorvadineCaption"));
    lblGorvadineCaption->setFont(bold);
    lblGorvadineCaption->setWordWrap(true);
    lblGorvadineCaption->setContentsMargins(8, 0, 8, 0);
    v->addWidget(lblGorvadineCaption);
    LBI_Gorvadine = Panel(box, QStringLiteral("LBI_Gorvadine"), LGorvadine, swGorvadine);
    LBI_Digital = Panel(box, QStringLiteral("LBI_Digital"), LDigital, swDigitalerKunde);
    LBI_Gorvadine_Newsletter = Panel(box, QStringLiteral("LBI_Gorvadine_Newsletter"),
                                     LGorvadineNewsletter, swNewsletter);
    swGorvadine->setObjectName(QStringLiteral("swGorvadine"));
    swDigitalerKunde->setObjectName(QStringLiteral("swDigitalerKunde"));
    swNewsletter->setObjectName(QStringLiteral("swNewsletter"));
    connect(swGorvadine, &QCheckBox::toggled, this, [this] { ProgrammOrNewsletterChanged(); });
    connect(swNewsletter, &QCheckBox::toggled, this, [this] { ProgrammOrNewsletterChanged(); });
    connect(swDigitalerKunde, &QCheckBox::toggled, this, [this] { DigitalChanged(); });

    const auto stateLine = [&](const char *name, QLabel *&text, QLabel *&red) {
        auto *line = new QWidget(box);
        line->setObjectName(QLatin1String(name));
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(8, 0, 8, 0);
        // A state text fills its line; beside the red "Nicht abgefragt" it takes only its size.
        text = new QLabel(line);
        text->setWordWrap(true);
        h->addWidget(text, 1);
        red = new QLabel(QStringLiteral("Nicht abgefragt"), line);
        red->setStyleSheet(QStringLiteral("color: %1;").arg(CustomersStyle::NotAskedText().name()));
        h->addWidget(red);
        // This stretch is the third item of the line, the one FitStateLine gives the free space
        // when the red mark is visible.
        h->addStretch(0);
        v->addWidget(line);
        return line;
    };
    lineKundProgState
            = stateLine("lineKundProgState", LDrvKundProgStateDatum, LDrvKundProgRedNichtAb);
    LDrvKundProgStateDatum->setObjectName(QStringLiteral("LDrvKundProgStateDatum"));
    LDrvKundProgRedNichtAb->setObjectName(QStringLiteral("LDrvKundProgRedNichtAb"));
    lineCampaignPlusState = stateLine("lineCampaignPlusState", LDrvCampaignPlusStateDatum,
                                      LDrvCampaignPlusNichtAb);
    LDrvCampaignPlusStateDatum->setObjectName(QStringLiteral("LDrvCampaignPlusStateDatum"));
    LDrvCampaignPlusNichtAb->setObjectName(QStringLiteral("LDrvCampaignPlusNichtAb"));

    rowAllOnOff = new QWidget(box);
    auto *allRow = new QHBoxLayout(rowAllOnOff);
    allRow->setContentsMargins(8, 0, 8, 0);
    btnAllOff = new QPushButton(QStringLiteral("Alle aus"), rowAllOnOff);
    btnAllOff->setObjectName(QStringLiteral("btnAllOff"));
    btnAllOn = new QPushButton(QStringLiteral("Alle an"), rowAllOnOff);
    btnAllOn->setObjectName(QStringLiteral("btnAllOn"));
    for (QPushButton *b : {btnAllOff, btnAllOn}) {
        b->setMinimumHeight(touch);
        allRow->addWidget(b);
    }
    v->addWidget(rowAllOnOff);
    connect(btnAllOn, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(btnAllOff, &QPushButton::clicked, this, [this] { SetAll(false); });

    lineRechnungsversand = new QWidget(box);
    {
        auto *h = new QHBoxLayout(lineRechnungsversand);
        h->setContentsMargins(8, 0, 8, 0);
        auto *label = new QLabel(QStringLiteral("Rechnungsversand"), lineRechnungsversand);
        label->setFixedWidth(kMarketingCaptionWidth + 40);
        h->addWidget(label);
        cbRechnungsversand = new QComboBox(lineRechnungsversand);
        cbRechnungsversand->setObjectName(QStringLiteral("cbRechnungsversand"));
        cbRechnungsversand->setMinimumHeight(touch);
        // The position in this list is the number loaded from and sent with the consent, so
        // entries must keep their order and new ones belong at the end.
        cbRechnungsversand->addItems({QStringLiteral("per Post"), QStringLiteral("per E-Mail"),
                                      QStringLiteral("per E-Mail E-Rechnung"),
                                      QStringLiteral("per Peppol E-Rechnung")});
        h->addWidget(cbRechnungsversand, 1);
    }
    v->addWidget(lineRechnungsversand);
    // activated is emitted only for a choice by the user. Code that sets the index while loading,
    // or through the digital switch, does not get into RechnungsversandChosen.
    connect(cbRechnungsversand, &QComboBox::activated, this,
            &TKundDirektmarketingTab::RechnungsversandChosen);

    lblPostadresse = new QLabel(box);
    lblPostadresse->setObjectName(QStringLiteral("lblPostadresse"));
    lblPostadresse->setWordWrap(true);
    // A QLabel has no click signal, so the tap on the address is picked up in eventFilter.
    lblPostadresse->installEventFilter(this);
    AddLine(box, lnPost, QStringLiteral("per Post"), lblPostadresse);
    edtTelefon = LinkedEdit(box, QStringLiteral("telefon1"));
    edtTelefon->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    AddLine(box, lnTelefon, QStringLiteral("per Telefon"), edtTelefon);
    edtFax = LinkedEdit(box, QStringLiteral("fax"));
    edtFax->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    AddLine(box, lnFax, QStringLiteral("per Fax"), edtFax);
    edtEmail = LinkedEdit(box, QStringLiteral("email"));
    edtEmail->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    AddLine(box, lnEmail, QStringLiteral("per E-Mail"), edtEmail);
    // The loyalty layout shows the e-mail editor without its switch, under a caption of its own.
    lblEmailCaption = new QLabel(QStringLiteral("E-Mail"), lines[lnEmail]);
    lblEmailCaption->setFixedWidth(kMarketingCaptionWidth + 40);
    static_cast<QHBoxLayout *>(lines[lnEmail]->layout())->insertWidget(0, lblEmailCaption);
    edtMobil = LinkedEdit(box, QStringLiteral("mobiltel"));
    edtMobil->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    AddLine(box, lnSMS, QStringLiteral("per SMS"), edtMobil);
    // Made without LinkedEdit, because the birthday text belongs to the consent: it is filled from
    // fWas and read back in Switches, and never goes through the record's table here.
    edtGeburtstag = new TLBEdit(box);
    edtGeburtstag->setObjectName(QStringLiteral("edtGeburtstag"));
    edtGeburtstag->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    edtGeburtstag->setInputMethodHints(Qt::ImhPreferNumbers);
    AddLine(box, lnGeburtstag, QStringLiteral("Geburtstag"), edtGeburtstag);
    connect(edtGeburtstag, &QLineEdit::editingFinished, this,
            &TKundDirektmarketingTab::GeburtstagLeft);
    AddLine(box, lnSpeichern, QStringLiteral("Datenspeicherung"), nullptr);
    AddLine(box, lnKooperation, QStringLiteral("Datenübermittlung an Kooperation"), nullptr);
    // The longest caption takes the whole line.
    switches[lnKooperation]->setMinimumWidth(0);
    // AddLine fixed the width, which sets both limits, so the maximum has to be lifted along with
    // the minimum.
    switches[lnKooperation]->setMaximumWidth(QWIDGETSIZE_MAX);
    v->addStretch(1);

    auto *bottom = new QWidget(this);
    auto *bh = new QHBoxLayout(bottom);
    bh->setContentsMargins(8, 4, 8, 4);
    btnSignature = new QPushButton(QStringLiteral("Unterschrift"), bottom);
    btnSignature->setObjectName(QStringLiteral("btnSignature"));
    btnPrint = new QPushButton(QStringLiteral("PDF"), bottom);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnMail = new QPushButton(QStringLiteral("E-Mail"), bottom);
    btnMail->setObjectName(QStringLiteral("btnMail"));
    for (QPushButton *b : {btnSignature, btnPrint, btnMail}) {
        b->setMinimumHeight(touch);
        b->setStyleSheet(Style::ButtonStyleSheet());
        bh->addWidget(b);
    }
    outer->addWidget(bottom);
    connect(btnSignature, &QPushButton::clicked, this, &TKundDirektmarketingTab::btnSignatureClick);
    connect(btnPrint, &QPushButton::clicked, this, &TKundDirektmarketingTab::btnPrintClick);
    connect(btnMail, &QPushButton::clicked, this, &TKundDirektmarketingTab::btnMailClick);
    // The mail needs the e-mail screen; until it is there the button is not offered.
    btnMail->setVisible(TScreenRegistry::Instance().IsRegistered(kEmailSendungScreen.ClassName()));

    // Every channel line waits for its right; a right that does not arrive keeps it locked.
    for (QWidget *line : lines)
        line->setEnabled(false);
}

// ---- rights, customer, mode ------------------------------------------------------------------

void TKundDirektmarketingTab::InitDirektMarketingByRights()
{
    std::vector<TSimpleCode<TRight>> works;
    for (int i = 0; i < kLineCount; ++i)
        works.push_back([key = kFirstRight + i](int) {
            auto r = std::make_unique<TRight>();
            r->value = ClientModule2->GetCommonMethodsDMClient()->GlobalOptionsEinstellungen(key);
            return r;
        });
    QPointer<TKundDirektmarketingTab> self(this);
    fowner.Call<TRight>(std::move(works), [self](const std::vector<TRight *> &rights) {
        if (!self)
            return;
        for (int i = 0; i < kLineCount && i < int(rights.size()); ++i) {
            // Only the value 1 opens a line; a missing answer leaves it locked.
            self->frights[i] = rights[size_t(i)] && rights[size_t(i)]->value == 1;
            self->lines[i]->setEnabled(self->frights[i]);
        }
    });
}

// Changes the customer and empties the tab; loading is left to a later LoadDirektMarketing. The
// same number again returns at once, so switches the user has moved survive a repeated call. An
// empty number leaves the tab locked, as there is nothing to load.
void TKundDirektmarketingTab::SetKundNr(std::optional<int> kundnr)
{
    if (kundnr == fkundnr)
        return;
    fkundnr = kundnr;
    // Another customer's consent, or none yet: nothing loaded stays to be compared or sent.
    ++fLoadSeq;
    fWas.reset();
    dkundnr.reset();
    dfirmennr.reset();
    fSignature.clear();
    fSignatureWasSetOrIgnored = false;
    // Without this the reset would look like moves by the user: SwitchMoved would note the new
    // customer as changed, and LoadDirektMarketing could take that as a reason not to load.
    fLoading = true;
    for (TTouchSwitch *sw : switches)
        sw->setChecked(false);
    for (TTouchSwitch *sw : {swGorvadine, swDigitalerKunde, swNewsletter})
        sw->setChecked(false);
    edtGeburtstag->clear();
    cbRechnungsversand->setCurrentIndex(kPerPost);
    fLoading = false;
    LayoutTab();
    ApplyEnabled();
}

void TKundDirektmarketingTab::SetLoyalty(bool loyalty)
{
    floyalty = loyalty;
    LayoutTab();
}

void TKundDirektmarketingTab::SetEditing(bool editing)
{
    fediting = editing;
    LayoutTab();
    ApplyEnabled();
}

// Sets what can be used from the edit mode and the loaded state. The signature, PDF and mail
// buttons need only a loaded consent, not the edit mode. The newsletter switch also needs the
// programme switch to be on.
void TKundDirektmarketingTab::ApplyEnabled()
{
    // Switches move only while the record is edited, and only once there is a consent to
    // compare them with.
    const bool usable = fediting && Loaded();
    for (TTouchSwitch *sw : switches)
        sw->setEnabled(usable);
    // Read-only instead of disabled, so that the date stays readable and can still be selected and
    // copied.
    edtGeburtstag->setReadOnly(!usable);
    for (QWidget *w :
         {static_cast<QWidget *>(swGorvadine), static_cast<QWidget *>(swDigitalerKunde),
          static_cast<QWidget *>(cbRechnungsversand)})
        w->setEnabled(usable);
    swNewsletter->setEnabled(usable && swGorvadine->isChecked());
    rowAllOnOff->setVisible(fediting && !floyalty);
    btnAllOn->setEnabled(usable);
    btnAllOff->setEnabled(usable);
    btnSignature->setEnabled(Loaded());
    btnPrint->setEnabled(Loaded());
    btnMail->setEnabled(Loaded());
}

// ---- load --------------------------------------------------------------------------------------

void TKundDirektmarketingTab::LoadDirektMarketing()
{
    if (!fkundnr)
        return;
    // Moved switches of this customer and firm stay until a save or Cancel.
    if (dkundnr && dfirmennr && *dkundnr == *fkundnr && *dfirmennr == CurrentFirma())
        return;
    ForceLoad();
}

// Loads regardless of moved switches, which are overwritten when the answer arrives. The customer
// and firm are copied before the call, so the worker does not read the tab's fields.
void TKundDirektmarketingTab::ForceLoad()
{
    if (!fkundnr)
        return;
    dkundnr.reset();
    const int seq = ++fLoadSeq;
    const int kundnr = *fkundnr;
    const int firma = CurrentFirma();
    QPointer<TKundDirektmarketingTab> self(this);
    fowner.Call<TKundenDirektmarketing>(
            [kundnr, firma](int) {
                return ClientModule2->GetKundeMethodsDMClient()->DirektmarketingGet(kundnr, firma);
            },
            [self, seq](TKundenDirektmarketing *loaded) {
                // An earlier load that answers late shows nothing.
                if (!self || seq != self->fLoadSeq || !loaded)
                    return;
                // The callback only borrows the result, while fWas has to keep it for later
                // comparisons. The two numbers and the birthday text are copied one by one beside
                // CopyValue.
                auto copy = std::make_unique<TKundenDirektmarketing>();
                copy->KundNr = loaded->KundNr;
                copy->FirmenNr = loaded->FirmenNr;
                copy->GeburtstagStr = loaded->GeburtstagStr;
                copy->CopyValue(*loaded);
                self->ShowLoaded(std::move(copy));
            },
            QStringLiteral("DirektmarketingGet"));
}

// setChecked emits toggled when the value changes, so a caller that is not acting for the user
// must set fLoading around it.
void TKundDirektmarketingTab::SetSwitch(TTouchSwitch *sw, bool on)
{
    sw->setChecked(on);
}

// Takes the loaded consent as the new state to compare with and puts it on the screen. Afterwards
// nothing counts as moved or signed. LayoutTab and ApplyEnabled come last, because they read both
// fWas and the switches.
void TKundDirektmarketingTab::ShowLoaded(std::unique_ptr<TKundenDirektmarketing> loaded)
{
    fWas = std::move(loaded);
    const TKundenDirektmarketing &d = *fWas;
    fLoading = true;
    edtGeburtstag->setText(d.GeburtstagStr);
    SetSwitch(switches[lnPost], d.Post);
    SetSwitch(switches[lnTelefon], d.Telefon);
    SetSwitch(switches[lnEmail], d.Email);
    SetSwitch(switches[lnGeburtstag], d.Geburtstag);
    SetSwitch(switches[lnKooperation], d.Kooperation);
    SetSwitch(switches[lnSpeichern], d.Speichern);
    SetSwitch(swGorvadine, d.KundenProgramActive);
    SetSwitch(swDigitalerKunde, d.DigitalerKunde);
    // The newsletter depends on the programme: a stored newsletter without an active membership is
    // shown as off, the same rule LayoutTab applies.
    SetSwitch(swNewsletter, d.KundenProgramActive && d.CampaignPlusAktiv);
    SetSwitch(switches[lnFax], d.Fax);
    SetSwitch(switches[lnSMS], d.SMS);
    // The stored dispatch stays as it is, also "E-Rechnung" and "Peppol"; only the user's
    // choice of digital receipts changes it.
    cbRechnungsversand->setCurrentIndex(
            d.Rechnungsversand >= 0 && d.Rechnungsversand < cbRechnungsversand->count()
                    ? d.Rechnungsversand
                    : kPerPost);
    fLoading = false;
    fSignature.clear();
    fSignatureWasSetOrIgnored = false;
    dkundnr.reset();
    dfirmennr = CurrentFirma();
    LayoutTab();
    ApplyEnabled();
}

// ---- layout ------------------------------------------------------------------------------------

void TKundDirektmarketingTab::LayoutTab()
{
    lblEmailCaption->setVisible(floyalty);
    switches[lnEmail]->setVisible(!floyalty);
    for (QWidget *w :
         {static_cast<QWidget *>(lblGorvadineCaption), LBI_Gorvadine, LBI_Digital,
          LBI_Gorvadine_Newsletter, lineKundProgState, lineCampaignPlusState, lineRechnungsversand})
        w->setVisible(floyalty);
    // The loyalty layout keeps the e-mail, birthday and cooperation lines and hides these five.
    // Their switches still hold their values and are part of Switches.
    for (int line : {lnPost, lnTelefon, lnFax, lnSMS, lnSpeichern})
        lines[line]->setVisible(!floyalty);
    lblHeader->setVisible(!floyalty);
    rowAllOnOff->setVisible(fediting && !floyalty);
    // The red marks start hidden on each pass and are shown again further down only if the stored
    // state calls for them.
    LDrvCampaignPlusNichtAb->setText(QStringLiteral("Nicht abgefragt"));
    LDrvCampaignPlusNichtAb->hide();
    LDrvKundProgRedNichtAb->hide();
    lblPostadresse->setText(fvtData.RecordCount() > 0
                                    ? fvtData.FieldByName(QStringLiteral("StreetFull")).AsString()
                                    : QString());
    if (!Loaded()) {
        swNewsletter->setEnabled(false);
        return;
    }
    const TKundenDirektmarketing &d = *fWas;
    const QString offer = QStringLiteral("Werden Sie jetzt GORVADINE und profitieren Sie von "
                                         "vielen attraktiven Vorteilen.");
    // Both the switch and the stored consent must say yes. A member who switches off sees the
    // offer again at once, while a customer who has just switched on still sees the offer until
    // the save has been followed by a new load.
    if (swGorvadine->isChecked() && d.KundenProgramActive) {
        lblGorvadineCaption->setText(QStringLiteral("Herzlichen Glückwunsch! Sie sind GORVADINE!"));
        LGorvadine->setText(
                QStringLiteral("Ich möchte mich vom GORVADINE Kundenbonusprogramm abmelden"));
        Paint(LBI_Gorvadine, CustomersStyle::ExistingPanel());
    } else {
        lblGorvadineCaption->setText(offer);
        LGorvadine->setText(QStringLiteral(
                "JA, ich möchte Gorvadine werden und von vielen Vorteilen profitieren"));
        Paint(LBI_Gorvadine, CustomersStyle::OfferPanel());
    }
    // No newsletter without the programme. fLoading is set around the change because the switch's
    // handler would otherwise call LayoutTab again from within itself.
    if (!swGorvadine->isChecked() && swNewsletter->isChecked()) {
        fLoading = true;
        swNewsletter->setChecked(false);
        fLoading = false;
    }
    if (swDigitalerKunde->isChecked()) {
        Paint(LBI_Digital, CustomersStyle::ExistingPanel());
        LDigital->setText(QStringLiteral("Ich will meine Belege nicht mehr per E-Mail erhalten."));
    } else {
        Paint(LBI_Digital, CustomersStyle::OfferPanel());
        LDigital->setText(QStringLiteral(
                "Ja, ich möchte der Umwelt zuliebe alle Belege digital per E-Mail erhalten."));
    }
    Paint(LBI_Gorvadine_Newsletter, CustomersStyle::OfferPanel());

    // The state lines describe the stored consent, not the switches, so moving a switch does not
    // change them before the save.
    const TMembershipView membership = MembershipView(d);
    LDrvKundProgStateDatum->setText(membership.line);
    LDrvKundProgRedNichtAb->setVisible(membership.nichtAbgefragt);
    FitStateLine(LDrvKundProgStateDatum, membership.nichtAbgefragt);

    const TNewsletterView news = NewsletterView(d);
    LDrvCampaignPlusStateDatum->setText(news.line);
    LDrvCampaignPlusNichtAb->setVisible(news.nichtAbgefragt);
    FitStateLine(LDrvCampaignPlusStateDatum, news.nichtAbgefragt);
    LGorvadineNewsletter->setText(news.label);
    // The panel was painted as an offer just before; a grey state paints it over.
    if (news.grey)
        Paint(LBI_Gorvadine_Newsletter, CustomersStyle::ExistingPanel());
    // Kept because the change check needs the newsletter state that was on the screen, and it is
    // worked out only here.
    fNewsletterState = news.state;
    swNewsletter->setEnabled(fediting && swGorvadine->isChecked());
}

// ---- user actions ------------------------------------------------------------------------------

void TKundDirektmarketingTab::SwitchMoved()
{
    if (fLoading || !fkundnr)
        return;
    dkundnr = fkundnr;
}

// Moves the six channel and storage switches together; birthday and cooperation are left as they
// are. Each switch that really changes emits toggled and is noted by SwitchMoved.
void TKundDirektmarketingTab::SetAll(bool on)
{
    if (!fediting || !Loaded())
        return;
    // Only lines the rights open: a locked channel keeps what the customer said.
    for (int line : {lnPost, lnTelefon, lnFax, lnEmail, lnSMS, lnSpeichern})
        if (frights[line])
            switches[line]->setChecked(on);
}

void TKundDirektmarketingTab::ProgrammOrNewsletterChanged()
{
    if (fLoading)
        return;
    SwitchMoved();
    // The e-mail channel follows the programme in both directions, also when it was the newsletter
    // that moved. Its own switch is hidden in the loyalty layout, so the user cannot set it there.
    switches[lnEmail]->setChecked(swGorvadine->isChecked());
    LayoutTab();
}

// Reacts to the digital receipts switch. The dispatch is set in either direction, so switching off
// gives post even if an electronic invoice was chosen before.
void TKundDirektmarketingTab::DigitalChanged()
{
    if (fLoading)
        return;
    SwitchMoved();
    // Digital receipts go by e-mail, the others by post.
    cbRechnungsversand->setCurrentIndex(swDigitalerKunde->isChecked() ? kPerEmail : kPerPost);
    LayoutTab();
}

// Invoices by plain e-mail need the e-mail channel, so it is switched on with that choice.
// Choosing another way does not switch the channel off again, since the customer may want mail for
// other reasons.
void TKundDirektmarketingTab::RechnungsversandChosen(int index)
{
    SwitchMoved();
    if (index == kPerEmail)
        switches[lnEmail]->setChecked(true);
}

// Only tells the user about a wrong date; the text stays for correction and the focus is free to
// move. A read-only field is skipped, as the user could not correct it.
void TKundDirektmarketingTab::GeburtstagLeft()
{
    if (edtGeburtstag->isReadOnly())
        return;
    if (!ValidBirthday(edtGeburtstag->text()))
        TServicesFr::Questions().ShowErrorMessage(QStringLiteral("Geburtstag ist nicht gültig!"));
}

// Handles the tap on the postal address, and only while the record is edited and someone listens.
// The event is then consumed; in other cases it goes on as usual, so the label behaves like plain
// text.
bool TKundDirektmarketingTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblPostadresse && event->type() == QEvent::MouseButtonRelease && fediting
        && OnPostalLineTapped) {
        OnPostalLineTapped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- change detection, check, upload -----------------------------------------------------------

TSwitches TKundDirektmarketingTab::Switches() const
{
    TSwitches s;
    s.post = switches[lnPost]->isChecked();
    s.telefon = switches[lnTelefon]->isChecked();
    s.fax = switches[lnFax]->isChecked();
    s.email = switches[lnEmail]->isChecked();
    s.sms = switches[lnSMS]->isChecked();
    s.geburtstag = switches[lnGeburtstag]->isChecked();
    s.speichern = switches[lnSpeichern]->isChecked();
    s.kooperation = switches[lnKooperation]->isChecked();
    s.programm = swGorvadine->isChecked();
    s.digital = swDigitalerKunde->isChecked();
    s.newsletter = swNewsletter->isChecked();
    s.rechnungsversand = cbRechnungsversand->currentIndex();
    s.geburtstagStr = edtGeburtstag->text();
    return s;
}

// fWas is passed as a pointer because it is null before the first load. The signature flag takes
// part, so that a signature can count as a change even with unmoved switches.
bool TKundDirektmarketingTab::Direktmarketing_SameData() const
{
    return SameData(fWas.get(), Switches(), floyalty, fNewsletterState, fSignatureWasSetOrIgnored);
}

// Returns true when the save may go on. With a question to the user it returns false at once, and
// the answer comes later: a yes sets FShouldProcessApply, which the next check receives, and calls
// rerun so that the caller starts its save again. A caller must therefore treat false as "not now"
// and put the whole save into rerun.
bool TKundDirektmarketingTab::Direktmarketing_ValidData(std::function<void()> rerun)
{
    // The record's table holds what was typed on either tab by now.
    const auto field = [this](const char *name) {
        return fvtData.RecordCount() > 0 ? fvtData.FieldByName(QLatin1String(name)).AsString()
                                         : QString();
    };
    const TContactFields fields{field("StreetFull"), field("telefon1"), field("fax"),
                                field("mobiltel"), field("email")};
    const TCheck check = ValidData(floyalty, FShouldProcessApply, Switches(), fields);
    switch (check.result) {
    case TCheck::Passed:
        return true;
    case TCheck::Error:
        TServicesFr::Questions().ShowErrorMessage(check.text);
        return false;
    case TCheck::InfoEmail:
        TServicesFr::Questions().ShowMessage(check.text, QStringLiteral("Info"));
        return false;
    case TCheck::AskEmail: {
        QPointer<TKundDirektmarketingTab> self(this);
        TServicesFr::Questions().ShowConfirmation(check.text, [self, rerun] {
            if (!self)
                return;
            self->FShouldProcessApply = true;
            if (rerun)
                rerun();
        });
        return false;
    }
    }
    return false;
}

// Sends the consent if something changed and no upload is under way; a call during an upload is
// dropped, not queued. After success the consent is loaded again, so fWas matches the server.
// After a failure fWas, the switches and the signature stay, so the next save finds the same
// difference and sends it again. Both callbacks clear fUploadRunning, without which no later save
// would start.
void TKundDirektmarketingTab::UpdateDirektmarketing(int kundnr)
{
    if (Direktmarketing_SameData() || fUploadRunning)
        return;
    // The values are taken from the screen now; the work only sends them.
    std::shared_ptr<TKundenDirektmarketing> data
            = Upload(Switches(), kundnr, CurrentFirma(), fSignature);
    const int firma = data->FirmenNr;
    fUploadRunning = true;
    QPointer<TKundDirektmarketingTab> self(this);
    fowner.Call<TRight>(
            [kundnr, firma, data](int) {
                ClientModule2->GetKundeMethodsDMClient()->DirektmarketingSet(kundnr, firma,
                                                                             data.get());
                return std::make_unique<TRight>();
            },
            [self](TRight *) {
                if (!self)
                    return;
                self->fUploadRunning = false;
                self->dkundnr.reset();
                self->ForceLoad();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // The switches keep what the user chose.
                self->fUploadRunning = false;
                self->fowner.ExceptionHandling(e);
            },
            QStringLiteral("DirektmarketingSet"));
}

int TKundDirektmarketingTab::GetRechnungsversand() const
{
    return cbRechnungsversand->currentIndex();
}

// ---- signature, print, mail --------------------------------------------------------------------

void TKundDirektmarketingTab::SignatureDelivered(const QString &signature)
{
    if (!signature.trimmed().isEmpty())
        fSignature = signature;
    fSignatureWasSetOrIgnored = true;
}

void TKundDirektmarketingTab::OpenSignature(bool showHeld)
{
    // A signature drawn since the last load goes before the stored one, as it is the newer.
    const QString held = !fSignature.isEmpty() ? fSignature : (fWas ? fWas->Signature : QString());
    // Fixed when the pad opens. What matters after signing is whether the record was being edited
    // at that time, not when the signature comes back.
    const bool normal = !fediting;
    QPointer<TKundDirektmarketingTab> self(this);
    TServicesFr::Host().OpenFrame(QStringLiteral("TSignatureFr"),
                                  [self, showHeld, held, normal](TServicesFr *frame) {
                                      auto *pad = qobject_cast<TSignatureFr *>(frame);
                                      if (!pad)
                                          return;
                                      // For showing only, the pad gets no OnSave, so nothing can
                                      // come back and change the held signature.
                                      if (showHeld) {
                                          pad->ShowSignature(held);
                                          return;
                                      }
                                      pad->OnSave = [self, normal](const QString &signature) {
                                          if (!self || signature.trimmed().isEmpty())
                                              return;
                                          // Has to come before the upload, which takes fSignature
                                          // and the flag from this tab.
                                          self->SignatureDelivered(signature);
                                          // Signed while the record is only shown: the consent goes
                                          // out at once.
                                          if (normal && self->fkundnr)
                                              self->UpdateDirektmarketing(*self->fkundnr);
                                      };
                                      pad->Init();
                                  });
}

// A held signature is only shown while the record is not edited. In edit mode, or when none
// exists, the pad opens for a new one. fWas can be read here because Loaded was checked first.
void TKundDirektmarketingTab::btnSignatureClick()
{
    if (!Loaded())
        return;
    const QString held = !fSignature.isEmpty() ? fSignature : fWas->Signature;
    OpenSignature(!fediting && !held.trimmed().isEmpty());
}

// Fetches the declaration, saves it and passes its local path to afterAction. The request carries
// only the customer and firm numbers, so switches moved but not yet saved are not handed over.
// afterAction runs on the GUI thread after the file was written, and not at all if the tab has
// gone meanwhile.
void TKundDirektmarketingTab::PrintDirektMarketing(TAfterPrint afterAction)
{
    if (!fkundnr)
        return;
    const int kundnr = *fkundnr;
    const int firma = CurrentFirma();
    QPointer<TKundDirektmarketingTab> self(this);
    fowner.Call<TPdf>(
            [kundnr, firma](int) {
                auto r = std::make_unique<TPdf>();
                r->base64 = ClientModule2->GetKundeMethodsDMClient()->GetDirektmarketingPDFBase64(
                        kundnr, firma, r->filename);
                return r;
            },
            [self, kundnr, afterAction](TPdf *pdf) {
                if (!self)
                    return;
                // Only the last part of the server's name is used, written to a temporary file
                // first and then renamed into place.
                const QString name = PdfFileName(pdf->filename, kundnr);
                TVelkoraFr::SaveStreamToFile(name, QByteArray::fromBase64(pdf->base64.toLatin1()));
                if (afterAction)
                    afterAction(TVelkoraFr::GetSharedFilePath(name));
            },
            QStringLiteral("GetDirektmarketingPDFBase64"));
}

void TKundDirektmarketingTab::btnPrintClick()
{
    // The PDF arrives later, when the owner may be closed, so it is held by a QPointer. Opening a
    // file is a method of TVelkoraFr, while the owner is known here only as TServicesFr; for
    // another kind of frame nothing is opened.
    QPointer<TServicesFr> owner(&fowner);
    PrintDirektMarketing([owner](const QString &path) {
        if (auto *frame = qobject_cast<TVelkoraFr *>(owner.data()))
            frame->OpenLocalFile(path);
    });
}

void TKundDirektmarketingTab::btnMailClick()
{
    if (!TScreenRegistry::Instance().IsRegistered(kEmailSendungScreen.ClassName())
        || !OnMailRecipient)
        return;
    int kundnr = 0;
    QString anrede, name, vorname, email;
    // The owner fills in the recipient through the reference arguments. This happens before the
    // PDF is requested, so the mail goes to the customer shown at the click, even if the record
    // changes while waiting.
    OnMailRecipient(kundnr, anrede, name, vorname, email);
    const QString body = MailBody(anrede, name);
    // The mail screen opens only from the callback, since the attachment needs the path of the
    // saved file. Everything else is captured by value, as this method has returned by then.
    PrintDirektMarketing([kundnr, name, vorname, email, body](const QString &path) {
        TServicesFr::Host().Open<IEmailSendungScreen>(
                kEmailSendungScreen,
                [kundnr, name, vorname, email, body, path](IEmailSendungScreen &mail) {
                    mail.Init(kundnr, name, vorname, email);
                    mail.SetSubject(MailSubject());
                    mail.SetBody(body);
                    mail.SetAttachment(path);
                });
    });
}
