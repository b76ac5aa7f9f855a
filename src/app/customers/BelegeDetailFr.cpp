/*
 * Shows the header values of one sales document and turns taps on its bar and option menu into
 * server calls, further screens or a request to the opener. Init fetches the record and fills the
 * list from a static table of captions and fields. An option either hands fbelegnr and a mode to
 * the opener through RequestChangeView, or acts here by opening a screen, printing or uploading.
 * Server work goes through Call with a request step, a success step and, except in Init, a failure
 * step. Printing, uploading, signing and the folder query each have a flag that blocks a second
 * start until a result step clears it.
 */
#include "app/customers/BelegeDetailFr.h"

#include "api/ClientModule2.h"
#include "app/customers/KundListLook.h"
#include "doors/sales/SalesDoor.h"
#include "framework/Exception.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/components/ListView.h"
#include "gui/components/ListViewUtils.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Carries one string as the result of Call, which hands its success step a pointer. Requests that
// yield no text return an empty one, and their success steps leave it unread.
struct TBelegText
{
    QString text;
};

// Money is formatted as an amount by ValueText. DateTime and Text take the same path there; the
// difference between them shows in Init, where an empty Text value is dropped and an empty
// DateTime value keeps its line.
enum class TKind { Text, DateTime, Money };

// Rows with two entries rely on the default kind. A null field marks a value that ValueText puts
// together itself.
struct THeaderItem
{
    const char *caption;
    const char *field;
    TKind kind = TKind::Text;
};

// Paired with kItems by index: Init walks kItems and reads the title at the same position, so both
// need the same number of entries in the same order. Index 1, for example, joins KUNDE with the
// three customer lines. The titles are read as Latin-1 and must stay ASCII, while the captions go
// through fromUtf8 and may hold umlauts.
const char *const kCategories[]
        = {"BELEGINFORMATION", "KUNDE", "ZAHLUNGSINFORMATION", "ARBEIT", "TERMIN", "SONSTIGES"};

// Per category, in display order; "Name" is put together from two fields.
const std::vector<std::vector<THeaderItem>> kItems{
        {{"Art.", "art"},
         {"Beleg-Nr.", "rechnr"},
         {"Datum-Uhrzeit", "redatzeit", TKind::DateTime},
         {"Filiale", "filiale"},
         {"Erledigt", "erledigt"},
         {"Vertriebskanal", "vertriebskanal"},
         {"Rep-Nr.", "repnr"},
         {"Externe Beleg-Nr.", "extbelegnr"},
         {"Belegart-Nr.(fortl.)", "rechnr2"}},
        {{"Kund.-Nr.", "kundnr"}, {"Name", nullptr}, {"PLZ-Gebiet", "plzgebiet"}},
        {{"Brutto-Summe", "summe", TKind::Money},
         {"Bar", "bezahlt"},
         {"Zahlungen", "zahlsumme", TKind::Money},
         {"OP erledigt", "operledigt"},
         {"Belegrabatt", "belegrabatt"},
         {"Belegrabatt-Bez.", "belegrabattbez"},
         {"ZbNr.", "zbnr"},
         {"Zahlungsbedingung", "zahlbed"},
         {"Fakt.-Art", "faktarttext"},
         {"Finanzierung", "finanzierungtext"},
         {"Wechselkurs", "wkurs"}},
        {{"Arbeitsplatz", "arbplatz"},
         {"Bearbeiter-Nr.", "bearbeiter"},
         {"Bearbeitername", "bearbeitername"},
         {"V.-Nr.", "vnr"},
         {"Verkäufername", "verkaufer"},
         {"Kassenr.", "dod_kassenr"},
         {"Kassierer", "kassierer"}},
        {{"Termin", "termin", TKind::DateTime},
         {"Anlagedatum", "anl_dat", TKind::DateTime},
         {"Fibu-Übergabe", "fibuueber"},
         {"Storniert von", "storniertvon"},
         {"Storniert zu", "stornozu"},
         {"Info vorhanden", "info"},
         {"Betreff", "betreff"}},
        {{"Erfolgswahrsch.", "erfolgproc"},
         {"Webbestellung", "isinternet"},
         {"ZahlungStatus", "zahlungstatus_bild"},
         {"Erledigbar", "erledigbar_bild"}}};

// The text is more than a label: ScreenOf and OptionClicked compare against it, so renaming an
// entry here means renaming it there too. The picture is the key under which BuildOptions asks
// SourcesDM for the icon.
struct TOption
{
    const char *text;
    const char *picture;
};

const TOption kOptions[] = {{"Beleg ändern", "pencil 64x64"},
                            {"Kopieren", "copy 64x64"},
                            {"Storno", "selection_delete 64x64"},
                            {"Drucken", "printer 64x64"},
                            {"Belegupload", "upload_file 48x48"},
                            {"Anlagen", "document_attachment 64x64"},
                            {"Externe Belegnummer", "document_page_number 64x64"},
                            {"Aufgabe", "folder 64x64"},
                            {"Positionen", "spreadsheed_row"},
                            {"Termin", "calendar_clock_add 48x48"}};

// The screen an option opens, where it opens one; an option whose screen is not part of the
// program yet stays hidden.
QString ScreenOf(const QString &option)
{
    // These four screens match the ones that ChooseUploadFile and OptionClicked open. An option
    // that gets a screen there needs its entry here as well, or it stays visible when that screen
    // is not registered.
    if (option == QLatin1String("Belegupload"))
        return kFileViewScreen.ClassName();
    if (option == QLatin1String("Anlagen"))
        return kInvoiceImageListScreen.ClassName();
    if (option == QLatin1String("Aufgabe"))
        return kInvoiceAufgabenScreen.ClassName();
    if (option == QLatin1String("Positionen"))
        return kBelegPosListFrame.ClassName();
    return QString();
}

QString ValueText(MemTable &data, const THeaderItem &item)
{
    // The trim drops the joining blank when one part is missing: an empty vorname with the
    // nachname "Muster" gives " Muster" and shows as "Muster". Two empty parts give an empty text,
    // so Init leaves the line out.
    if (!item.field) {
        const QString name = KundListLook::FieldText(data, QStringLiteral("vorname"))
                             + QLatin1Char(' ')
                             + KundListLook::FieldText(data, QStringLiteral("nachname"));
        return name.trimmed();
    }
    const MemField *field = data.FindField(QLatin1String(item.field));
    switch (item.kind) {
    case TKind::Money:
        // A field absent from the answer counts as 0.0, so the amount line appears even then.
        return TVelkoraFr::MoneyStr(field ? field->AsVariant().toDouble() : 0.0);
    case TKind::DateTime:
    case TKind::Text:
        break;
    }
    return KundListLook::FieldText(data, QLatin1String(item.field));
}

} // namespace

// Builds three parts from top to bottom: the scrolling values, the option menu and the button bar.
// Only the first has a stretch factor, so it gives up height when the menu unfolds, and the bar
// stays outside the scrolling area.
TBelegeDetailFr::TBelegeDetailFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    TableView = KundListLook::NewRowList(content, QStringLiteral("TMSFMXTableView1"));
    // A tap only marks an item; it opens nothing.
    connect(TableView, &QAbstractItemView::clicked, TableView, &QAbstractItemView::clearSelection);
    contentLayout->addWidget(TableView);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    rctOptionsDetail = new QWidget(this);
    rctOptionsDetail->setObjectName(QStringLiteral("rctOptionsDetail"));
    // A maximum height of 0 keeps the menu folded without hiding the widget; FloatAnimation1
    // unfolds it by raising this same property.
    rctOptionsDetail->setMaximumHeight(0);
    auto *optionsLayout = new QVBoxLayout(rctOptionsDetail);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    lvOption = new QListWidget(rctOptionsDetail);
    lvOption->setObjectName(QStringLiteral("lvOption"));
    lvOption->setIconSize(QSize(32, 32));
    optionsLayout->addWidget(lvOption);
    connect(lvOption, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { OptionClicked(item->text()); });
    layout->addWidget(rctOptionsDetail);
    FloatAnimation1 = new QPropertyAnimation(rctOptionsDetail, "maximumHeight", this);
    FloatAnimation1->setDuration(300);

    PnlSummary = new QWidget(this);
    PnlSummary->setObjectName(QStringLiteral("PnlSummary"));
    auto *bar = new QHBoxLayout(PnlSummary);
    bar->setContentsMargins(2, 2, 2, 2);
    const auto button = [this, bar](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, PnlSummary);
        b->setObjectName(name);
        b->setMinimumHeight(Style::Metrics().touchTarget);
        // Six buttons share a phone's width rather than widen the screen.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        bar->addWidget(b);
        return b;
    };
    btnSwitchDetailOptions = button(QStringLiteral("btnSwitchDetailOptions"), QStringLiteral("▲"));
    btnLeftPanel = button(QStringLiteral("btnLeftPanel"), QStringLiteral("Detail"));
    btnChangeBelegView = button(QStringLiteral("btnChangeBelegView"), QStringLiteral("Info"));
    btnUploadImage = button(QStringLiteral("btnUploadImage"), QStringLiteral("Foto"));
    btnSignature = button(QStringLiteral("btnSignature"), QStringLiteral("Signatur"));
    btnStandard = button(QStringLiteral("btnStandard"), QStringLiteral("Beleg"));
    layout->addWidget(PnlSummary);
    connect(btnSwitchDetailOptions, &QPushButton::clicked, this,
            [this] { btnSwitchDetailOptionsClick(); });
    connect(btnLeftPanel, &QPushButton::clicked, this,
            [this] { RequestChangeView(int(TInitMode::imPositionDetail)); });
    connect(btnStandard, &QPushButton::clicked, this,
            [this] { RequestChangeView(int(TInitMode::imNormal)); });
    connect(btnSignature, &QPushButton::clicked, this, [this] { AskSignature(); });
}

void TBelegeDetailFr::Init(int belegnr)
{
    fbelegnr = belegnr;
    // Numbers this request so that a late answer is recognised: if Init runs for document 5 (seq
    // 1) and then for 6 (seq 2), the answer for 5 finds fseq at 2 and is dropped, in whatever
    // order the two arrive.
    const int seq = ++fseq;
    Call<MemTable>(
            [belegnr](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->BelegDetail(belegnr);
            },
            [this, seq](MemTable *data) {
                if (seq != fseq)
                    return;
                TableView->ClearItems();
                TableView->BeginUpdate();
                data->First();
                // Eof is tested although the loop does not move the record: after First it is true
                // just for an empty answer, which then leaves the list without headers and lines.
                for (size_t c = 0; c < kItems.size() && !data->Eof(); ++c) {
                    TableView->AddItem(TItemPurpose::Header, QLatin1String(kCategories[c]));
                    for (const THeaderItem &item : kItems[c]) {
                        const QString value = ValueText(*data, item);
                        // Empty texts leave no line; dates and amounts always have one.
                        if (item.kind == TKind::Text)
                            ListViewUtils::AddItemIfNotEmpty(
                                    TableView, QString::fromUtf8(item.caption), value);
                        else
                            ListViewUtils::AddItem(TableView, QString::fromUtf8(item.caption),
                                                   value);
                    }
                }
                TableView->EndUpdate();
                ListViewUtils::ListHeightByItems(TableView);
            },
            QStringLiteral("BelegDetail"));
}

void TBelegeDetailFr::TestMe()
{
    for (int i = 0; i < 4; ++i)
        Host().CloseFree();
}

// Without a handler the request is dropped silently, so the opener has to call
// SetOnRequestChangeView before these buttons and options have an effect.
void TBelegeDetailFr::RequestChangeView(int amode)
{
    if (fOnRequestChangeView)
        fOnRequestChangeView(fbelegnr, amode);
}

void TBelegeDetailFr::BuildOptions()
{
    // The entries are built once and then kept, so the registry and SourcesDM are consulted on the
    // first opening only; a screen registered later would not make its option appear.
    if (lvOption->count() > 0)
        return;
    const TScreenRegistry &registry = TScreenRegistry::Instance();
    for (const TOption &option : kOptions) {
        const QString text = QString::fromUtf8(option.text);
        // Passing lvOption puts the item into the list, which owns it from then on; setHidden
        // below works only on an item that is already in a list.
        auto *item = new QListWidgetItem(text, lvOption);
        if (SourcesDM)
            item->setIcon(QIcon(SourcesDM->GetSourceBitmap(QLatin1String(option.picture))));
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
        const QString screen = ScreenOf(text);
        item->setHidden(!screen.isEmpty() && !registry.IsRegistered(screen));
    }
}

void TBelegeDetailFr::btnSwitchDetailOptionsClick()
{
    // Stopping first matters when the button is tapped in mid-movement: the closing branch then
    // reads a settled maximumHeight and folds from there, say from 175 of 350, instead of jumping
    // to the full height first.
    FloatAnimation1->stop();
    fOptionsOpen = !fOptionsOpen;
    if (fOptionsOpen) {
        BuildOptions();
        FloatAnimation1->setStartValue(0);
        FloatAnimation1->setEndValue(kOptionsHeight);
        btnSwitchDetailOptions->setText(QStringLiteral("▼"));
    } else {
        FloatAnimation1->setStartValue(rctOptionsDetail->maximumHeight());
        FloatAnimation1->setEndValue(0);
        btnSwitchDetailOptions->setText(QStringLiteral("▲"));
    }
    FloatAnimation1->start();
}

// Dispatches by the visible text. The five options in views go to the opener with their mode and
// end there; the others are handled by this class, and a text that matches nothing has no effect.
void TBelegeDetailFr::OptionClicked(const QString &text)
{
    const std::pair<const char *, TInitMode> views[]
            = {{"Beleg ändern", TInitMode::imEdit},
               {"Kopieren", TInitMode::imCopy},
               {"Storno", TInitMode::imCancel},
               {"Externe Belegnummer", TInitMode::imExtBelegNr},
               {"Termin", TInitMode::imPaket}};
    for (const auto &[option, mode] : views)
        if (text == QString::fromUtf8(option)) {
            RequestChangeView(int(mode));
            return;
        }
    const int belegnr = fbelegnr;
    if (text == QLatin1String("Drucken"))
        Print();
    else if (text == QLatin1String("Belegupload"))
        ChooseUploadFile();
    else if (text == QLatin1String("Anlagen"))
        Host().Open<IInvoiceImageList>(kInvoiceImageListScreen,
                                       [belegnr](IInvoiceImageList &list) { list.Init(belegnr); });
    else if (text == QLatin1String("Aufgabe"))
        Host().Open<IInvoiceAufgaben>(kInvoiceAufgabenScreen,
                                      [belegnr](IInvoiceAufgaben &list) { list.Init(belegnr); });
    else if (text == QLatin1String("Positionen"))
        Host().Open<IBelegPosListFrame>(
                kBelegPosListFrame, [belegnr](IBelegPosListFrame &list) { list.Init(belegnr); });
}

// Runs in three stages: ask the server for a folder, open the file browser there, and pass the
// chosen path to UploadFile. fChoosing covers only the first stage; it is cleared as soon as the
// answer or an error arrives, before the browser opens.
void TBelegeDetailFr::ChooseUploadFile()
{
    if (fChoosing)
        return;
    fChoosing = true;
    // The later stages may run after this frame is gone; the QPointer is null by then and they
    // stop instead of touching it.
    const QPointer<TBelegeDetailFr> self(this);
    Call<TBelegText>(
            [](int) {
                auto path = std::make_unique<TBelegText>();
                path->text = ClientModule2->GetVerkaufMethodsDMClient()->GetMobileAppPath(-1);
                return path;
            },
            [self](TBelegText *answer) {
                if (!self)
                    return;
                self->fChoosing = false;
                // The folder comes from the server: only a folder that exists here is browsed,
                // anything else falls back to the downloads.
                QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
                const QString configured = answer ? answer->text.trimmed() : QString();
                if (!configured.isEmpty()) {
                    // canonicalFilePath resolves links and ".." and returns an empty string for a
                    // path that does not exist, hence the test before isDir.
                    const QString canonical = QFileInfo(configured).canonicalFilePath();
                    if (!canonical.isEmpty() && QFileInfo(canonical).isDir())
                        folder = canonical;
                }
                Host().Open<IFileViewScreen>(kFileViewScreen, [self, folder](IFileViewScreen &v) {
                    v.SetOnApply([self](IFileViewScreen &chosen) {
                        if (self)
                            self->UploadFile(chosen.GetAktFilePath());
                    });
                    v.InitFolder(folder, true);
                });
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fChoosing = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("GetMobileAppPath"));
}

void TBelegeDetailFr::UploadFile(const QString &path)
{
    if (fUploading)
        return;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        ShowError(QStringLiteral("File not exists! ") + path);
        return;
    }
    // Refused before it is read: the server could not take the request anyway.
    if (info.size() > kMaxUploadBytes) {
        // The limit is 4194304 - 65536 = 4128768 bytes; integer division by 1048576 gives 3, and
        // the added 1 rounds this up to the 4 shown in the message.
        ShowError(QStringLiteral("Die Datei \"%1\" ist zu groß (höchstens %2 MB).")
                          .arg(info.fileName())
                          .arg(kMaxUploadBytes / (1024 * 1024) + 1));
        return;
    }
    // Set after the checks, so a refused path leaves the next attempt free; from here on both
    // result steps clear it.
    fUploading = true;
    const int belegnr = fbelegnr;
    const QPointer<TBelegeDetailFr> self(this);
    Call<TBelegText>(
            [path, belegnr](int) {
                QFile file(path);
                QByteArray data;
                if (file.open(QIODevice::ReadOnly))
                    data = file.readAll();
                // The array is empty for a file that could not be opened as well as for one of
                // length 0, so both end in this exception and no empty attachment is sent.
                if (data.isEmpty())
                    throw Exception(QStringLiteral("Cannot read file! ") + path);
                TRArray<quint8> bytes;
                bytes.Values.assign(data.cbegin(), data.cend());
                ClientModule2->GetVerkaufMethodsDMClient()->AddNewFileForAuftrag(
                        belegnr, QFileInfo(path).fileName(), &bytes);
                return std::make_unique<TBelegText>();
            },
            [self](TBelegText *) {
                if (!self)
                    return;
                self->fUploading = false;
                Questions().ShowMessage(QStringLiteral("Datei wurde hinzugefügt"),
                                        QStringLiteral("Info"));
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fUploading = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("AddNewFileForAuftrag"));
}

void TBelegeDetailFr::Print()
{
    // A second tap while the document is on its way prints nothing more.
    if (fPrinting)
        return;
    fPrinting = true;
    const int belegnr = fbelegnr;
    Call<TBelegText>(
            [belegnr](int) {
                auto pdf = std::make_unique<TBelegText>();
                pdf->text = ClientModule2->GetVerkaufMethodsDMClient()->Print2Pdf(belegnr);
                return pdf;
            },
            [this, belegnr](TBelegText *pdf) {
                // Cleared before the document is opened, so trouble while opening it cannot leave
                // printing blocked.
                fPrinting = false;
                OpenZippedPDF(pdf->text, QStringLiteral("ID_%1.pdf").arg(belegnr));
            },
            [this](const Exception &e) {
                fPrinting = false;
                ExceptionHandling(e);
            },
            QStringLiteral("Print2Pdf"));
}

void TBelegeDetailFr::AskSignature()
{
    const QPointer<TBelegeDetailFr> self(this);
    Host().OpenFrame(QStringLiteral("TSignatureFr"), [self](TServicesFr *frame) {
        // The callback receives the general frame type, so the cast checks that it really is the
        // signature pad; any other frame is left without a handler.
        auto *pad = qobject_cast<TSignatureFr *>(frame);
        if (!pad)
            return;
        pad->Init();
        pad->OnGetSignatureStream = [self](const QByteArray &png) {
            if (self)
                self->SignatureDelivered(png);
        };
    });
}

void TBelegeDetailFr::SignatureDelivered(const QByteArray &png)
{
    // Nothing signed, nothing sent; and one signature at a time.
    if (png.isEmpty() || fSigning)
        return;
    fSigning = true;
    const int belegnr = fbelegnr;
    Call<TBelegText>(
            [belegnr, png](int) {
                // The captured png is const here and QBuffer needs a modifiable array, hence the
                // copy. bytes, buffer and wrap have to live until the server call returns, since
                // each refers to the one before it.
                QByteArray bytes = png;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                const TStreamWrap wrap(buffer);
                ClientModule2->GetVerkaufMethodsDMClient()->SavePDFWithSignature(belegnr, &wrap);
                return std::make_unique<TBelegText>();
            },
            [this](TBelegText *) { fSigning = false; },
            [this](const Exception &e) {
                fSigning = false;
                ExceptionHandling(e);
            },
            QStringLiteral("SavePDFWithSignature"));
}
