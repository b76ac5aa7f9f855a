// The customer of the document: choosing one in the customer search (only before the document
// has a number), showing the customer's data, the direct-marketing consent after a choice, and
// the customer record with the invoice-dispatch way.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "doors/customers/CustomersDoor.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseTypes.h"
#include "shared/KundeDSShared.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs an action when the watched widget is tapped (released inside it).
class TTapFilter : public QObject
{
public:
    // The filter is a child of the watched widget and dies with it, so callers can create one with
    // a bare new and keep no pointer to it.
    TTapFilter(QWidget *watched, std::function<void()> action)
        : QObject(watched)
        , faction(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An empty action is skipped, because calling an empty std::function throws.
        if (event->type() == QEvent::MouseButtonRelease && faction)
            faction();
        // The base class answers false, so the widget still gets the release after the action has
        // run; the filter listens without swallowing anything.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> faction;
};

QString VersandText(int versand)
{
    switch (versand) {
    case 0:
        return QStringLiteral("per Post");
    case 1:
        return QStringLiteral("per E-Mail");
    case 2:
        return QStringLiteral("per E-Mail E-Rechnung");
    case 3:
        return QStringLiteral("per Peppol E-Rechnung");
    default:
        // A way this program does not know: only the prefix, rather than a wrong way.
        return QString();
    }
}

} // namespace

// Needs BuildLayout and BuildButtons to have run: it looks up the column around RCustContainer,
// reads GetIsReadOnly, which asks BSpeichern, and connects btnKundSuche.
void TInvoiceDetailFr::BuildCustomerArea()
{
    // The customer block stands where the "Kunde" field stands, and replaces it while the
    // document has a customer.
    auto *column = static_cast<QVBoxLayout *>(RCustContainer->parentWidget()->layout());
    // The block gets the same parent as RCustContainer, so that it can be inserted into that
    // widget's column further down. The cast above holds because BuildLayout gives this parent a
    // QVBoxLayout.
    Rectangle1 = new QWidget(RCustContainer->parentWidget());
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    auto *block = new QVBoxLayout(Rectangle1);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(2);
    LCustName = new QLabel(Rectangle1);
    LCustName->setObjectName(QStringLiteral("LCustName"));
    QFont bold = LCustName->font();
    bold.setBold(true);
    LCustName->setFont(bold);
    LCustStreet = new QLabel(Rectangle1);
    LCustStreet->setObjectName(QStringLiteral("LCustStreet"));
    LCustCity = new QLabel(Rectangle1);
    LCustCity->setObjectName(QStringLiteral("LCustCity"));
    lblEmail = new QLabel(Rectangle1);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    rctRechnungsversand = new QWidget(Rectangle1);
    rctRechnungsversand->setObjectName(QStringLiteral("rctRechnungsversand"));
    rctRechnungsversand->setMinimumHeight(32);
    auto *versand = new QHBoxLayout(rctRechnungsversand);
    versand->setContentsMargins(0, 0, 0, 0);
    lblRechnungsversand = new QLabel(rctRechnungsversand);
    lblRechnungsversand->setObjectName(QStringLiteral("lblRechnungsversand"));
    auto *glyph = new QLabel(QStringLiteral("›"), rctRechnungsversand);
    // UpdateRechnungVersand finds the glyph by this object name to reserve its width; a rename
    // here must be made there too.
    glyph->setObjectName(QStringLiteral("Glyph15"));
    versand->addWidget(lblRechnungsversand, 1);
    versand->addWidget(glyph);
    for (QLabel *l : {LCustName, LCustStreet, LCustCity, lblEmail})
        l->setTextInteractionFlags(Qt::NoTextInteraction);
    block->addWidget(LCustName);
    block->addWidget(LCustStreet);
    block->addWidget(LCustCity);
    block->addWidget(lblEmail);
    block->addWidget(rctRechnungsversand);
    auto *symbols = new QHBoxLayout;
    rctSendEmail = new QPushButton(QStringLiteral("E-Mail"), Rectangle1);
    rctSendEmail->setObjectName(QStringLiteral("rctSendEmail"));
    rctQRCode = new QPushButton(QStringLiteral("E-Bon"), Rectangle1);
    rctQRCode->setObjectName(QStringLiteral("rctQRCode"));
    for (QPushButton *b : {rctSendEmail, rctQRCode}) {
        b->setMinimumHeight(Style::Metrics().touchTarget);
        b->setVisible(GetIsReadOnly());
        symbols->addWidget(b);
    }
    symbols->addStretch(1);
    block->addLayout(symbols);
    connect(rctSendEmail, &QPushButton::clicked, this, [this] { rctSendEmailClick(); });
    connect(rctQRCode, &QPushButton::clicked, this, [this] { rctQRCodeClick(); });
    // Placed directly behind RCustContainer, so the two swap in the same spot when
    // UpdateCustomerArea shows one and hides the other.
    column->insertWidget(column->indexOf(RCustContainer) + 1, Rectangle1);
    Rectangle1->hide();
    // Gives the dispatch line a first text, "Beleg: per Post", before any customer is known. The
    // label and its row must exist by now.
    UpdateRechnungVersand(0);

    new TTapFilter(RCustContainer, [this] {
        if (!GetIsReadOnly())
            KundenSuche();
    });
    connect(btnKundSuche, &QPushButton::clicked, this, [this] { KundenSuche(); });
    // The dispatch line opens the record on its consent page and takes the way chosen there.
    new TTapFilter(rctRechnungsversand, [this] {
        if (fKundeNr)
            OpenKundenRecord(IKundenDetailScreen::kTabDirektmarketing, true, false);
    });
    for (QWidget *w : std::initializer_list<QWidget *>{LCustName, LCustStreet, LCustCity, lblEmail})
        new TTapFilter(w, [this] {
            if (fKundeNr)
                OpenKundenRecord(0, false, false);
        });
}

// Shows either the empty customer field or the customer block, depending on whether fKundeNr is
// set. Does nothing until BuildCustomerArea has created the block.
void TInvoiceDetailFr::UpdateCustomerArea()
{
    if (!Rectangle1)
        return;
    RCustContainer->setVisible(!fKundeNr);
    Rectangle1->setVisible(fKundeNr.has_value());
    // A document that came with its customer shows that customer's data.
    if (fKundeNr && fKundeNr != floadedKunde)
        LoadCustomerData(*fKundeNr);
}

// Shows the dispatch way and limits the label to the width left beside the glyph. With a row of
// 200 and a glyph of 8 the room is 192, so a text needing 250 is capped at 192.
void TInvoiceDetailFr::UpdateRechnungVersand(int versand)
{
    lblRechnungsversand->setText(QStringLiteral("Beleg: ") + VersandText(versand));
    // A long text is cut to leave the glyph its place.
    const QWidget *glyph = rctRechnungsversand->findChild<QWidget *>(QStringLiteral("Glyph15"));
    // The row can have no usable width before it is laid out; a room of zero or less therefore
    // sets no cap below.
    const int room = rctRechnungsversand->width() - (glyph ? glyph->sizeHint().width() : 0);
    if (lblRechnungsversand->sizeHint().width() > room && room > 0)
        lblRechnungsversand->setMaximumWidth(room);
    else
        lblRechnungsversand->setMaximumWidth(QWIDGETSIZE_MAX);
}

// Opens the customer picker and hands the choice to KundeSelected. Nothing happens when the
// document already has a number or the search screen is not registered.
void TInvoiceDetailFr::KundenSuche()
{
    // A saved document keeps its customer, also while it is changed.
    if (fAUftragNR)
        return;
    if (!TScreenRegistry::Instance().IsRegistered(kKundenSucheScreen.ClassName()))
        return;
    // The picker can outlive this editor, so its callback holds a guarded pointer and drops the
    // choice when the editor is gone.
    QPointer<TInvoiceDetailFr> self(this);
    OpenKundenPicker(Host(), [self](IKundenSucheScreen &search) {
        search.SetOnSelectedEvent([self](const TKundeData &kunde) {
            if (self)
                self->KundeSelected(kunde);
        });
        search.SetReturnNewKundeImmediately(true);
        search.InitSearch(QString(), false);
    });
}

// Takes over the chosen customer: the data the search already delivered is shown at once, the full
// record is loaded, and then the prices are recalculated for the new customer. A blocked customer
// is refused before anything in the document changes.
void TInvoiceDetailFr::KundeSelected(const TKundeData &akund)
{
    if (akund.sperre) {
        Questions().ShowMessage(QStringLiteral("Kunde ist gesperrt!"), QStringLiteral("Info"));
        return;
    }
    fKundeNr = akund.nr;
    // Dispatch way and e-mail come from the search result, so they are filled before the server
    // answers; LoadCustomerData leaves both standing and overwrites them with its answer.
    UpdateRechnungVersand(akund.rechnungsversand);
    lblEmail->setText(akund.email);
    // Must come before UpdateView: it sets floadedKunde, so the UpdateCustomerArea call inside
    // UpdateView sees the customer as loaded and does not fetch the data a second time.
    LoadCustomerData(akund.nr);
    UpdateView();
    QPointer<TInvoiceDetailFr> self(this);
    const int kundnr = akund.nr;
    // The consent question comes once the prices for the new customer are shown.
    UpdatePricesAndSums(nullptr, [self, kundnr] {
        // Another customer may have been chosen while the prices were calculated; the question
        // then belongs to nobody on screen and is left out.
        if (!self || self->fKundeNr != kundnr)
            return;
        // Read here and captured by value, so the worker needs no access to the session; 0 is sent
        // when there is no session object.
        const int firma = DAAL ? DAAL->GetCurrentFirma() : 0;
        self->Call<bool>(
                [kundnr, firma](int) {
                    return std::make_unique<bool>(
                            ClientModule2->GetKundeMethodsDMClient()->AskDirektmarketing(kundnr,
                                                                                         firma));
                },
                [self, kundnr](bool *ask) {
                    // The customer is compared again, since this second call also takes time. If
                    // consent is to be asked for, the record opens on its consent page, already in
                    // edit mode.
                    if (!self || !ask || !*ask || self->fKundeNr != kundnr)
                        return;
                    self->OpenKundenRecord(IKundenDetailScreen::kTabDirektmarketing, true, true);
                },
                QString());
    });
}

// Opens the record of the current customer. A tab above 0 is also activated explicitly, withBack
// takes the dispatch way chosen in the record over when the user goes back, and edit starts
// editing at once. Without a customer or a registered screen nothing happens.
void TInvoiceDetailFr::OpenKundenRecord(int tab, bool withBack, bool edit)
{
    if (!fKundeNr || !TScreenRegistry::Instance().IsRegistered(kKundenDetailScreen.ClassName()))
        return;
    const int kundnr = *fKundeNr;
    QPointer<TInvoiceDetailFr> self(this);
    Host().Open<IKundenDetailScreen>(
            kKundenDetailScreen, [self, kundnr, tab, withBack, edit](IKundenDetailScreen &r) {
                r.SetExitOnBack(true);
                if (withBack)
                    r.SetOnBack([self](IKundenDetailScreen &record) {
                        if (self)
                            self->UpdateRechnungVersand(record.GetRechnungsversand());
                    });
                // Init has to come first: the tab and the edit click below act on the record it
                // was given.
                r.Init(kundnr, tab);
                if (tab > 0)
                    r.SetActiveTab(tab);
                if (edit)
                    r.btnEditClick();
            });
}

// Fetches name, address, e-mail and dispatch way and fills the block when the answer arrives.
// Name, street and city are emptied first, so the previous customer's address does not stand there
// meanwhile.
void TInvoiceDetailFr::LoadCustomerData(int nr)
{
    LCustName->clear();
    LCustStreet->clear();
    LCustCity->clear();
    // Noted before the answer is there, so that UpdateCustomerArea, called again while the load
    // runs, does not start another one for the same number.
    floadedKunde = nr;
    // Each load takes the next number, and an answer counts when its number is still the latest.
    // If customer 17 gets load 4 and customer 18 load 5, the late answer to load 4 is ignored.
    const quint64 load = ++fkundeLoad;
    Call<TKundeInfo>([nr](int) { return ClientModule2->GetKundeMethodsDMClient()->KundeInfo(nr); },
                     [this, load](TKundeInfo *k) {
                         // An answer for a customer chosen before the current one is dropped.
                         if (!k || load != fkundeLoad)
                             return;
                         // The names are also kept outside the labels; ClearHeader empties them
                         // together with the customer.
                         FKundName = k->Name;
                         FKundVorname = k->vorname;
                         LCustName->setText(k->FullName());
                         LCustStreet->setText(k->strasse);
                         LCustCity->setText(k->plz + QLatin1Char(' ') + k->ort);
                         lblEmail->setText(k->email);
                         UpdateRechnungVersand(k->rechnungsversand);
                     },
                     QString());
}
