/*
 * Loads the finance data of one sales document, shows it on a review page and starts the lender's
 * web form from there. LoadData fills fdata and raises floaded, which both buttons need before
 * they act. A start checks the contact data, then the other required items, then builds the
 * address, and tells the server before the web page screen opens. A visit to the customer record
 * ends in KundBack, which loads everything again. Callbacks hold the screen through a QPointer, as
 * it may be gone by then, and fload drops answers that a newer load has overtaken.
 */
#include "app/sales/CommerzFinanzFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/shell/ShellDoor.h"
#include "framework/Exception.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/ConnectionManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace CommerzFinanz;

namespace {

QPushButton *TouchButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

} // namespace

TCommerzFinanzFr::TCommerzFinanzFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("CommerzFinanzFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    box->addWidget(TabControl1);
    // The pages come first because they create RStart and RGotoKundDetail, which the connects
    // below use.
    BuildReview();
    BuildError();
    connect(RStart, &QPushButton::clicked, this, [this] { RStartClick(); });
    connect(RGotoKundDetail, &QPushButton::clicked, this, [this] { RGotoKundDetailClick(); });
}

void TCommerzFinanzFr::BuildReview()
{
    tiReview = new QWidget(TabControl1);
    tiReview->setObjectName(QStringLiteral("tiReview"));
    auto *page = new QVBoxLayout(tiReview);
    const int pad = Style::Metrics().padding;
    page->setContentsMargins(0, 0, 0, pad);
    auto *scroll = new QScrollArea(tiReview);
    scroll->setObjectName(QStringLiteral("lbInfo"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    // Has no parent yet; setWidget below hands it to the scroll area, which then owns it.
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(pad, 0, pad, 0);
    rows->setSpacing(0);
    QString group;
    // The rows are fixed; only their values change with each load.
    for (const TReviewRow &row : ReviewRows(TApplication(), 0)) {
        // ReviewRows keeps the rows of a group together, so a header is added only when the name
        // changes: one before the four customer rows, one before the five document rows.
        if (row.group != group) {
            group = row.group;
            auto *header = new QLabel(group, content);
            QFont font = header->font();
            font.setBold(true);
            header->setFont(font);
            header->setMinimumHeight(Style::Metrics().touchTarget);
            header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            rows->addWidget(header);
        }
        auto *line = new QWidget(content);
        line->setMinimumHeight(Style::Metrics().touchTarget);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        auto *caption = new QLabel(row.caption, line);
        auto *value = new QLabel(line);
        value->setObjectName(QStringLiteral("value ") + row.caption);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setWordWrap(true);
        h->addWidget(caption);
        h->addWidget(value, 1);
        rows->addWidget(line);
        // The caption is the key by which RefreshListBox and ReviewValue find the label, so
        // captions must differ from each other and stay the same whatever the data.
        fvalues.insert(row.caption, value);
    }
    rows->addStretch(1);
    scroll->setWidget(content);
    page->addWidget(scroll, 1);
    RStart = TouchButton(QStringLiteral("Finanzierung beantragen"), QStringLiteral("RStart"),
                         tiReview);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(pad, 0, pad, 0);
    bottom->addWidget(RStart);
    page->addLayout(bottom);
    TabControl1->addWidget(tiReview);
}

void TCommerzFinanzFr::BuildError()
{
    tiError = new QWidget(TabControl1);
    tiError->setObjectName(QStringLiteral("tiError"));
    auto *page = new QVBoxLayout(tiError);
    const int pad = Style::Metrics().padding;
    page->setContentsMargins(pad, pad, pad, pad);
    Memo1 = new QPlainTextEdit(tiError);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    QScroller::grabGesture(Memo1->viewport(), QScroller::LeftMouseButtonGesture);
    page->addWidget(Memo1, 1);
    RGotoKundDetail = TouchButton(QStringLiteral("Fix in Kundendetail"),
                                  QStringLiteral("RGotoKundDetail"), tiError);
    page->addWidget(RGotoKundDetail);
    TabControl1->addWidget(tiError);
}

void TCommerzFinanzFr::Init(int rechnr)
{
    frechnr = rechnr;
    LoadData();
}

void TCommerzFinanzFr::LoadData()
{
    TabControl1->setCurrentWidget(tiReview);
    // Copied so that the call works with the number it was started for and does not read the
    // widget.
    const int rechnr = frechnr;
    const quint64 load = ++fload;
    QPointer<TCommerzFinanzFr> self(this);
    Call<MemTable>(
            [rechnr](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->CommerzFin(rechnr);
            },
            [self, load](MemTable *rows) {
                // self is tested first, since fload cannot be read through a deleted screen; then
                // an answer from before a newer LoadData, such as the one KundBack starts, is
                // ignored.
                if (!self || load != self->fload)
                    return;
                // A missing answer, an empty table and a document without a customer all take the
                // same way out: message, then close. fdata is assigned only after these checks, so
                // a failed load does not leave it half filled.
                try {
                    if (!rows)
                        throw Exception(QStringLiteral("Keine Antwort zum Finanzierungsantrag."));
                    TApplication data = FromTable(*rows);
                    // Everything the lender gets is about this customer.
                    if (!data.kundnr)
                        throw Exception(QStringLiteral("Der Beleg hat keinen Kunden."));
                    self->fdata = std::move(data);
                    self->floaded = true;
                    self->RefreshListBox();
                } catch (const Exception &e) {
                    Questions().ShowMessage(e.Message(), QStringLiteral("Info"));
                    if (Host().CurrentFrame() == self.data())
                        Host().CloseFree();
                }
            },
            [self, load](const Exception &e) {
                if (!self || load != self->fload)
                    return;
                Questions().ShowMessage(self->InnerExceptionText(e), QStringLiteral("Info"));
                // Only this screen goes; a screen the user opened above it stays.
                if (Host().CurrentFrame() == self.data())
                    Host().CloseFree();
            },
            QString());
}

void TCommerzFinanzFr::RefreshListBox()
{
    for (const TReviewRow &row : ReviewRows(fdata, frechnr))
        if (QLabel *value = fvalues.value(row.caption))
            value->setText(row.value);
}

QString TCommerzFinanzFr::ReviewValue(const QString &caption) const
{
    const QLabel *value = fvalues.value(caption);
    return value ? value->text() : QString();
}

void TCommerzFinanzFr::RStartClick()
{
    if (!floaded || fbeginning)
        return;
    // Contact data comes first because the user can add it in the customer record right away. On
    // the way back KundBack only reloads, so the user has to tap again to go on.
    if (ContactMissing(fdata)) {
        Questions().ShowMessage(QStringLiteral("Kontaktdaten ergänzen"), QStringLiteral("Info"));
        OpenKundenRecord(true);
        return;
    }
    QStringList feedback;
    const QUrl url = TryBuildCommerzURL(feedback);
    if (!url.isEmpty())
        BeginFinanzierung(url, feedback);
}

// An empty result tells RStartClick to stop, because the reason has already been reported here.
// Missing data goes to the error page, whose button leads to the customer record; an unusable
// setting raises an exception, which goes to ShowError while the review page stays selected.
QUrl TCommerzFinanzFr::TryBuildCommerzURL(QStringList &feedback)
{
    Memo1->clear();
    const QStringList missing = MissingLines(fdata);
    if (!missing.isEmpty()) {
        Memo1->setPlainText(missing.join(QLatin1Char('\n')));
        TabControl1->setCurrentWidget(tiError);
        return {};
    }
    try {
        const QUrl base = LenderBase(TConnectionManager::GetLenderHost());
        const QString profile = TConnectionManager::GetLastConnection();
        if (profile.isEmpty() || !TConnectionManager::IsConnection(profile))
            throw Exception(QStringLiteral("Es ist keine zuletzt benutzte Verbindung eingestellt; "
                                           "der Kreditgeber wüsste nicht, wohin er antworten "
                                           "soll."));
        // back supplies both the list for the web page screen and the query for the lender, so the
        // two hold the same addresses; success stands first in the list, failure second.
        const TFeedback back
                = FeedbackUrls(TConnectionManager::GetConnectionData(profile).webservice);
        feedback = {back.success.toString(QUrl::FullyEncoded),
                    back.failure.toString(QUrl::FullyEncoded)};
        return LenderFormUrl(base, fdata, frechnr, back);
    } catch (const Exception &e) {
        ShowError(e.Message());
        return {};
    }
}

void TCommerzFinanzFr::BeginFinanzierung(const QUrl &url, const QStringList &feedback)
{
    // Set before the call and cleared in both callbacks; if one of them left it set, RStartClick
    // would ignore later taps.
    fbeginning = true;
    RStart->setEnabled(false);
    const int rechnr = frechnr;
    // Turned into text now, so a reload during the call does not change what is opened.
    const QString address = url.toString(QUrl::FullyEncoded);
    QPointer<TCommerzFinanzFr> self(this);
    Call<bool>(
            [rechnr](int) {
                return std::make_unique<bool>(
                        ClientModule2->GetVerkaufMethodsDMClient()->CommerzFinBegin(rechnr));
            },
            [self, address, feedback](bool *) {
                if (!self)
                    return;
                self->fbeginning = false;
                self->RStart->setEnabled(true);
                // The form opens only after the server call has returned; an exception goes to the
                // other callback and no form appears.
                Host().Open<IWebpageScreen>(kWebpageScreen,
                                            [address, feedback](IWebpageScreen &page) {
                                                page.InitLenderForm(address, feedback);
                                            });
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fbeginning = false;
                self->RStart->setEnabled(true);
                self->ExceptionHandling(e);
            },
            QString());
}

void TCommerzFinanzFr::RGotoKundDetailClick()
{
    if (floaded)
        OpenKundenRecord(false);
}

void TCommerzFinanzFr::OpenKundenRecord(bool exitOnBack)
{
    // Without a customer number or a registered customer screen the tap has no effect.
    if (!fdata.kundnr || !TScreenRegistry::Instance().IsRegistered(kKundenDetailScreen.ClassName()))
        return;
    const int kundnr = *fdata.kundnr;
    QPointer<TCommerzFinanzFr> self(this);
    Host().Open<IKundenDetailScreen>(
            kKundenDetailScreen, [self, kundnr, exitOnBack](IKundenDetailScreen &record) {
                record.SetExitOnBack(exitOnBack);
                // Left by itself with exit-on-back; otherwise it would stay after its back, so
                // this screen closes it.
                record.SetOnBack([self, exitOnBack](IKundenDetailScreen &) {
                    // The flag is turned round: from RStartClick exitOnBack is true and
                    // KundBack(false) only reloads; from the error page it is false and
                    // KundBack(true) closes the record as well.
                    if (self)
                        self->KundBack(!exitOnBack);
                });
                record.Init(kundnr, 0);
            });
}

void TCommerzFinanzFr::KundBack(bool closeRecord)
{
    if (closeRecord) {
        // Not inside the record's own back handler, which runs on after this returns.
        QPointer<TCommerzFinanzFr> self(this);
        // A delay of 0 runs this once control is back in the event loop. If this screen is already
        // in front by then, the record is gone and CloseFree would hit this screen instead.
        QTimer::singleShot(0, this, [self] {
            if (self && Host().CurrentFrame() != self.data())
                Host().CloseFree();
        });
    }
    // The customer's contact data may have changed there.
    LoadData();
}
