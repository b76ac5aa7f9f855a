/*
 * Composes and sends an e-mail on three stacked pages: the mail itself, an address book and text
 * snippets. Init stores the customer and loads the sender accounts, UploadFile reads files in the
 * background, and Send stays off until accounts, attachments and a recipient are there. Sending
 * works on copies taken from the fields and closes the screen on success. Background answers hold
 * the screen through a QPointer, since it may be closed before they come. The two side pages write
 * their result into the mail page and return to it.
 */
#include "app/customers/EmailSendungFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/KundeMethodsDMClient.h"
#include "app/customers/EmailSendungRules.h"
#include "app/customers/TextBausteinFr.h"
#include "framework/Exception.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/ThreadDM.h"
#include "shared/CommonDSShared.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The minimum applies to both directions, so a button with only "…" on it is still wide enough for
// a finger.
QPushButton *MailButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    return button;
}

QLineEdit *MailEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    return edit;
}

QComboBox *MailChooser(const QString &name, QWidget *parent)
{
    auto *chooser = new QComboBox(parent);
    chooser->setObjectName(name);
    chooser->setMinimumHeight(Style::Metrics().touchTarget);
    return chooser;
}

// A page's toolbar: its buttons side by side at the top.
QHBoxLayout *Toolbar(QVBoxLayout *page, std::initializer_list<QPushButton *> buttons)
{
    auto *bar = new QHBoxLayout;
    for (QPushButton *button : buttons)
        bar->addWidget(button, 1);
    page->addLayout(bar);
    return bar;
}

struct TGelesen
{
    QString name;
    QByteArray data;
};

} // namespace

TEmailSendungFr::TEmailSendungFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    outer->addWidget(TabControl1);

    // Compose.
    tiMain = new QWidget(TabControl1);
    tiMain->setObjectName(QStringLiteral("tiMain"));
    auto *mainLayout = new QVBoxLayout(tiMain);
    mainLayout->setContentsMargins(pad, pad, pad, pad);
    btnSend = MailButton(QStringLiteral("Senden"), QStringLiteral("btnSend"), tiMain);
    btnCancel = MailButton(QStringLiteral("Abbrechen"), QStringLiteral("btnCancel"), tiMain);
    Toolbar(mainLayout, {btnSend, btnCancel});
    auto *rows = new QGridLayout;
    rows->setColumnStretch(1, 1);
    int row = 0;
    // Adds one line to the grid and moves row on, so the order of the calls is the order on
    // screen. A field without a button spans columns 1 and 2, which keeps the right edges in line.
    auto addRow = [&](const QString &caption, QWidget *field, QPushButton *button) {
        rows->addWidget(new QLabel(caption, tiMain), row, 0);
        rows->addWidget(field, row, 1, 1, button ? 1 : 2);
        if (button)
            rows->addWidget(button, row, 2);
        ++row;
    };
    cmbEmailKontos = MailChooser(QStringLiteral("cmbEmailKontos"), tiMain);
    addRow(QStringLiteral("Absender"), cmbEmailKontos, nullptr);
    editAnlagen = MailEdit(QStringLiteral("editAnlagen"), tiMain);
    // Filled by ShowAnlagen from fAnlagen; text typed here would not change what is sent.
    editAnlagen->setReadOnly(true);
    btnUpload = MailButton(QStringLiteral("Datei"), QStringLiteral("btnUpload"), tiMain);
    addRow(QStringLiteral("Anlagen"), editAnlagen, btnUpload);
    editBetreff = MailEdit(QStringLiteral("editBetreff"), tiMain);
    addRow(QStringLiteral("Betreff"), editBetreff, nullptr);
    editMailBcc = MailEdit(QStringLiteral("editMailBcc"), tiMain);
    btnAddress3 = MailButton(QStringLiteral("…"), QStringLiteral("btnAddress3"), tiMain);
    addRow(QStringLiteral("Bcc"), editMailBcc, btnAddress3);
    editMailCc = MailEdit(QStringLiteral("editMailCc"), tiMain);
    btnAddress2 = MailButton(QStringLiteral("…"), QStringLiteral("btnAddress2"), tiMain);
    addRow(QStringLiteral("Cc"), editMailCc, btnAddress2);
    editMailTo = MailEdit(QStringLiteral("editMailTo"), tiMain);
    btnAddress1 = MailButton(QStringLiteral("…"), QStringLiteral("btnAddress1"), tiMain);
    addRow(QStringLiteral("An"), editMailTo, btnAddress1);
    mainLayout->addLayout(rows);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("Text"), tiMain), 1);
    btnTextBausteine = MailButton(QStringLiteral("Textbausteine"),
                                  QStringLiteral("btnTextBausteine"), tiMain);
    btnTextBausteine2 = MailButton(QStringLiteral("Abteilungen"),
                                   QStringLiteral("btnTextBausteine2"), tiMain);
    textRow->addWidget(btnTextBausteine);
    textRow->addWidget(btnTextBausteine2);
    mainLayout->addLayout(textRow);
    Memo1 = new QPlainTextEdit(tiMain);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mainLayout->addWidget(Memo1, 1);
    TabControl1->addWidget(tiMain);

    // The address book.
    tiAddress = new QWidget(TabControl1);
    tiAddress->setObjectName(QStringLiteral("tiAddress"));
    auto *addressLayout = new QVBoxLayout(tiAddress);
    addressLayout->setContentsMargins(pad, pad, pad, pad);
    btnAddressOK = MailButton(QStringLiteral("OK"), QStringLiteral("btnAddressOK"), tiAddress);
    btnAddressCancel = MailButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAddressCancel"),
                                  tiAddress);
    Toolbar(addressLayout, {btnAddressOK, btnAddressCancel});
    cmbMailTo = MailChooser(QStringLiteral("cmbMailTo"), tiAddress);
    cmbMailCc = MailChooser(QStringLiteral("cmbMailCc"), tiAddress);
    cmbMailBcc = MailChooser(QStringLiteral("cmbMailBcc"), tiAddress);
    for (auto [caption, chooser] :
         {std::pair{"An", cmbMailTo}, std::pair{"Cc", cmbMailCc}, std::pair{"Bcc", cmbMailBcc}}) {
        addressLayout->addWidget(new QLabel(QLatin1String(caption), tiAddress));
        addressLayout->addWidget(chooser);
    }
    addressLayout->addStretch(1);
    TabControl1->addWidget(tiAddress);

    // The snippets.
    tiBausteine = new QWidget(TabControl1);
    tiBausteine->setObjectName(QStringLiteral("tiBausteine"));
    auto *bausteineLayout = new QVBoxLayout(tiBausteine);
    bausteineLayout->setContentsMargins(0, pad, 0, 0);
    btnApplyTextBau = MailButton(QStringLiteral("Übernehmen"), QStringLiteral("btnApplyTextBau"),
                                 tiBausteine);
    btnBausteineCancel = MailButton(QStringLiteral("Abbrechen"),
                                    QStringLiteral("btnBausteineCancel"), tiBausteine);
    Toolbar(bausteineLayout, {btnApplyTextBau, btnBausteineCancel});
    TextBausteinFr1 = new TTextBausteinFr(tiBausteine);
    TextBausteinFr1->setObjectName(QStringLiteral("TextBausteinFr1"));
    bausteineLayout->addWidget(TextBausteinFr1, 1);
    TabControl1->addWidget(tiBausteine);
    TabControl1->setCurrentWidget(tiMain);

    // Files are picked with the file browser; without it there is nothing to pick from.
    ScreenEntries::Bind(btnUpload, kFileViewScreen);
    UpdateSendEnabled();

    connect(btnSend, &QPushButton::clicked, this, &TEmailSendungFr::btnSendClick);
    connect(editMailTo, &QLineEdit::textChanged, this, &TEmailSendungFr::UpdateSendEnabled);
    connect(btnCancel, &QPushButton::clicked, this, &TEmailSendungFr::CloseSelf);
    for (QPushButton *button : {btnAddress1, btnAddress2, btnAddress3})
        connect(button, &QPushButton::clicked, this, &TEmailSendungFr::btnAddressClick);
    connect(btnAddressOK, &QPushButton::clicked, this, &TEmailSendungFr::btnAddressOKClick);
    connect(btnAddressCancel, &QPushButton::clicked, this, &TEmailSendungFr::ShowMain);
    connect(btnBausteineCancel, &QPushButton::clicked, this, &TEmailSendungFr::ShowMain);
    connect(btnApplyTextBau, &QPushButton::clicked, this, &TEmailSendungFr::btnApplyTextBauClick);
    connect(btnTextBausteine, &QPushButton::clicked, this,
            [this] { ShowBausteine(TTextbausteinMode::ttList); });
    connect(btnTextBausteine2, &QPushButton::clicked, this,
            [this] { ShowBausteine(TTextbausteinMode::ttAbtKurz); });
    connect(btnUpload, &QPushButton::clicked, this, [this] {
        // The file screen keeps this handler while the mail screen may be closed; the QPointer
        // turns null then and the chosen file is ignored.
        QPointer<TEmailSendungFr> self(this);
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        Host().Open<IFileViewScreen>(kFileViewScreen, [self, folder](IFileViewScreen &view) {
            view.SetOnApply([self](IFileViewScreen &chosen) {
                if (self)
                    self->UploadFile(chosen.GetAktFilePath());
            });
            view.InitFolder(folder, true);
        });
    });
}

void TEmailSendungFr::Init(int kundnr, const QString &name, const QString &vorname,
                           const QString &mailto)
{
    TabControl1->setCurrentWidget(tiMain);
    FKundNr = kundnr;
    editMailTo->setText(mailto);
    // The customer's own address goes in before the contacts from InitAddresses, so it stands
    // first in the choosers, where FillAddressChoosers preselects entry 0 as the recipient.
    vtEmails.push_back({EmailSendungRules::KundeName(vorname, name, mailto), mailto});
    QPointer<TEmailSendungFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetCommonMethodsDMClient()->EmailKontos(); },
            [self](MemTable *konten) {
                if (!self)
                    return;
                // No account means no possible sender, so the screen closes. CloseSelf only queues
                // that and returns, and the message follows.
                if (!konten || konten->RecordCount() == 0) {
                    self->CloseSelf();
                    Questions().ShowMessage(
                            QStringLiteral("An Ihrem Benutzer ist kein E-Mailkonto hinterlegt."),
                            QStringLiteral("Info"));
                    return;
                }
                // The account number travels as the item's data; btnSendClick reads it back from
                // the selected item, so the visible text plays no part in sending.
                for (konten->First(); !konten->Eof(); konten->Next())
                    self->cmbEmailKontos->addItem(
                            EmailSendungRules::KontoText(
                                    konten->FieldByName(QStringLiteral("name")).AsString(),
                                    konten->FieldByName(QStringLiteral("email")).AsString()),
                            konten->FieldByName(QStringLiteral("accountnr")).AsInteger());
                self->cmbEmailKontos->setCurrentIndex(0);
                self->fkontenLoaded = true;
                self->UpdateSendEnabled();
            },
            QStringLiteral("TEmailSendungFr EmailKontos"));
}

void TEmailSendungFr::SetSubject(const QString &text)
{
    editBetreff->setText(text);
}

void TEmailSendungFr::SetBody(const QString &text)
{
    Memo1->setPlainText(text);
}

// Adds to the attachments already there; several calls give several files.
void TEmailSendungFr::SetAttachment(const QString &path)
{
    UploadFile(path);
}

void TEmailSendungFr::UploadFile(const QString &path)
{
    // A large file would stall the screen while read: the reading runs in the background and
    // the attachment joins the list when it is done, at the place it was chosen.
    const int id = fnextAnlageId++;
    // The entry takes its place at once, empty and not ready. That makes Reading() true and holds
    // Send back until the file is in.
    fAnlagen.push_back({QFileInfo(path).fileName(), QByteArray(), false});
    fAnlageIds.push_back(id);
    UpdateSendEnabled();
    QPointer<TEmailSendungFr> self(this);
    // Finds where the attachment stands now. With ids 4, 5 and 6 in the list, a failed read of 5
    // moves 6 from position 2 to 1, and its own answer still finds it. -1 means that the entry or
    // the whole screen is gone.
    auto slot = [self, id]() -> qsizetype {
        if (!self)
            return -1;
        const auto it = std::find(self->fAnlageIds.begin(), self->fAnlageIds.end(), id);
        return it == self->fAnlageIds.end() ? -1 : it - self->fAnlageIds.begin();
    };
    Call<TGelesen>(
            [path](int) {
                if (path.isEmpty() || !QFileInfo::exists(path))
                    throw Exception(QStringLiteral("File not exists! ") + path);
                QFile file(path);
                auto read = std::make_unique<TGelesen>();
                if (file.open(QIODevice::ReadOnly))
                    read->data = file.readAll();
                // A file that could not be opened leaves the data empty as well, so this one check
                // covers it together with an empty file.
                if (read->data.isEmpty())
                    throw Exception(QStringLiteral("Cannot read file! ") + path);
                read->name = QFileInfo(path).fileName();
                return read;
            },
            [self, slot](TGelesen *read) {
                // slot also gives -1 when the screen is gone, so past this check self may be used.
                const qsizetype at = slot();
                if (at < 0)
                    return;
                TAnlage &anlage = self->fAnlagen[size_t(at)];
                if (read) {
                    anlage.name = read->name;
                    anlage.data = read->data;
                }
                // Set with or without a result, because one entry that is never ready would keep
                // Send off for good.
                anlage.ready = true;
                self->ShowAnlagen();
                self->UpdateSendEnabled();
            },
            [self, slot](const Exception &e) {
                const qsizetype at = slot();
                if (at < 0)
                    return;
                // The entry was not ready yet, so ShowAnlagen had not listed it and the shown
                // names need no refresh. UpdateSendEnabled is needed, as this may have been the
                // last file being read.
                self->fAnlagen.erase(self->fAnlagen.begin() + at);
                self->fAnlageIds.erase(self->fAnlageIds.begin() + at);
                self->UpdateSendEnabled();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TEmailSendungFr UploadFile"));
}

// Lists the names in the order the files were chosen: with a.pdf and c.txt ready and b.jpg still
// being read between them, the field shows "a.pdf;c.txt;".
void TEmailSendungFr::ShowAnlagen()
{
    QString text;
    for (const TAnlage &anlage : fAnlagen)
        if (anlage.ready)
            text += anlage.name + QLatin1Char(';');
    editAnlagen->setText(text);
}

// False for an empty list, so a mail without attachments can be sent.
bool TEmailSendungFr::Reading() const
{
    return std::any_of(fAnlagen.begin(), fAnlagen.end(),
                       [](const TAnlage &anlage) { return !anlage.ready; });
}

// Works out the button anew from four conditions; code that changes one of them has to call this
// afterwards. btnSendClick relies on the result as its only check before sending.
void TEmailSendungFr::UpdateSendEnabled()
{
    // The mail waits for files still being read, so none goes without its attachment.
    // Without a recipient the server refuses the mail: nothing to send yet.
    btnSend->setEnabled(fkontenLoaded && !Reading() && !fsending
                        && !editMailTo->text().trimmed().isEmpty());
}

void TEmailSendungFr::btnSendClick()
{
    // One mail per press: a second tap while the first is on its way sends nothing.
    if (!btnSend->isEnabled())
        return;
    // The flag, not just the button, has to be set: typing in the recipient field calls
    // UpdateSendEnabled, which would otherwise switch Send on again while the mail is under way.
    fsending = true;
    UpdateSendEnabled();
    // Widgets may be read only on the GUI thread, so everything is copied here before the
    // background function starts. Later typing does not change the mail under way.
    const QString to = editMailTo->text(), cc = editMailCc->text(), bcc = editMailBcc->text(),
                  subject = editBetreff->text(), text = Memo1->toPlainText();
    const int accountnr = cmbEmailKontos->currentData().toInt();
    const std::vector<TAnlage> anlagen = fAnlagen;
    QPointer<TEmailSendungFr> self(this);
    Call<TVarObj>(
            [=](int) {
                TMailAnlagen attachments;
                for (const TAnlage &a : anlagen) {
                    TRArray<quint8> bytes;
                    bytes.Values.assign(a.data.cbegin(), a.data.cend());
                    attachments.Add(std::make_unique<TMailAnlage>(a.name, bytes));
                }
                // The lines and the attachments are owned here and SendMail gets bare pointers, so
                // both live until the call has returned.
                const auto lines = TStringList::FromText(text);
                ClientModule2->GetCommonMethodsDMClient()->SendMail(
                        to, cc, bcc, subject, lines.get(), 0, accountnr, &attachments);
                // The result carries nothing; it only reports that SendMail came back without an
                // exception.
                return std::make_unique<TVarObj>();
            },
            [self](TVarObj *) {
                // fsending stays set: the closing is only queued, and a press in between must not
                // send the mail twice.
                if (self)
                    self->CloseSelf();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // Everything entered stays, so the mail can be sent again.
                self->fsending = false;
                self->UpdateSendEnabled();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TEmailSendungFr SendMail"));
}

void TEmailSendungFr::CloseSelf()
{
    const QPointer<TEmailSendungFr> self(this);
    // Not inside the screen's own event: it would be freed under its caller.
    ThreadDM->XCall(this, [self] {
        // By the time this runs the screen may be gone, or another one may be on top. CloseFree
        // names no screen, so the check keeps it from closing a different one; a second queued
        // call thus does nothing.
        if (self && TServicesFr::Host().CurrentFrame() == self.data())
            TServicesFr::Host().CloseFree();
    });
}

void TEmailSendungFr::btnAddressClick()
{
    TabControl1->setCurrentWidget(tiAddress);
    InitAddresses();
}

void TEmailSendungFr::InitAddresses()
{
    // The three choosers are filled together, so entries in one mean the load is done, after an
    // error too. The flag covers the time in between, when another press would ask the server
    // again and list each contact twice.
    if (cmbMailCc->count() > 0 || faddressesLoading)
        return;
    faddressesLoading = true;
    const int kundnr = FKundNr;
    QPointer<TEmailSendungFr> self(this);
    Call<MemTable>(
            [kundnr](int) {
                return ClientModule2->GetKundeMethodsDMClient()->AnsprechpartnerList(kundnr);
            },
            [self](MemTable *kontakte) {
                if (!self)
                    return;
                self->faddressesLoading = false;
                if (kontakte)
                    for (kontakte->First(); !kontakte->Eof(); kontakte->Next()) {
                        auto f = [kontakte](const char *name) {
                            return kontakte->FieldByName(QLatin1String(name)).AsString();
                        };
                        if (f("email").isEmpty())
                            continue;
                        self->vtEmails.push_back(
                                {EmailSendungRules::KontaktName(f("vorname"), f("name"), f("email"),
                                                                f("funktion"), f("rolle")),
                                 f("email")});
                    }
                self->FillAddressChoosers();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // The customer's own address stays on offer.
                self->faddressesLoading = false;
                self->FillAddressChoosers();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TEmailSendungFr AnsprechpartnerList"));
}

// Each item carries its index in vtEmails as data, which btnAddressOKClick turns back into the
// address. The visible names therefore need not be unique.
void TEmailSendungFr::FillAddressChoosers()
{
    for (QComboBox *chooser : {cmbMailTo, cmbMailCc, cmbMailBcc}) {
        chooser->clear();
        for (int i = 0; i < int(vtEmails.size()); ++i)
            chooser->addItem(vtEmails[size_t(i)].name, i);
        // A combo box selects its first item on its own once it is filled; -1 undoes that, so Cc
        // and Bcc stay unset unless chosen.
        chooser->setCurrentIndex(-1);
    }
    cmbMailTo->setCurrentIndex(0);
}

void TEmailSendungFr::btnAddressOKClick()
{
    auto address = [this](QComboBox *chooser) -> std::optional<QString> {
        // A chooser without a selection has invalid data, and toInt would make 0 of it, the first
        // address. The check turns that into -1 and so into no address.
        const int index = chooser->currentData().isValid() ? chooser->currentData().toInt() : -1;
        if (index < 0 || index >= int(vtEmails.size()))
            return std::nullopt;
        return vtEmails[size_t(index)].address;
    };
    // A chosen address replaces the whole line; with none chosen, the typed text stays. Writing
    // the recipient also updates Send through textChanged.
    if (const auto to = address(cmbMailTo))
        editMailTo->setText(*to);
    if (const auto cc = address(cmbMailCc))
        editMailCc->setText(*cc);
    if (const auto bcc = address(cmbMailBcc))
        editMailBcc->setText(*bcc);
    ShowMain();
}

// Both snippet buttons share one frame; it is set up anew for the given mode at each opening.
void TEmailSendungFr::ShowBausteine(TTextbausteinMode mode)
{
    TabControl1->setCurrentWidget(tiBausteine);
    TextBausteinFr1->Init(mode);
}

void TEmailSendungFr::btnApplyTextBauClick()
{
    // Replaces the whole mail text with that of the snippet frame, including what was typed
    // before.
    Memo1->setPlainText(TextBausteinFr1->GetText());
    ShowMain();
}

void TEmailSendungFr::ShowMain()
{
    TabControl1->setCurrentWidget(tiMain);
}

// On a side page, back only returns to the mail page and counts as handled, so the screen with all
// its entries stays. On the mail page it asks for the screen to be closed.
void TEmailSendungFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    if (TabControl1->currentWidget() != tiMain) {
        ShowMain();
        handled = true;
        closeMe = false;
        return;
    }
    handled = false;
    closeMe = true;
}
