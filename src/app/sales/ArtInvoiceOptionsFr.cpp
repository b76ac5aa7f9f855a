/*
 * Joins a position's options panel with the list of related articles and hands both back as one
 * selection. PreInit stores the document's values and makes the panel, then one of the two Init
 * methods supplies the position: the one taking an article number asks the server for a priced
 * position, keeps its own copy and passes that to the other. btnAddClick has the panel check and
 * write its values before OnAccepted runs, after which the owner can collect the result with
 * CreateSelectedArtikel. Server answers and save callbacks arrive later, so they hold a guarded
 * pointer to the screen and do nothing once it is gone.
 */
#include "app/sales/ArtInvoiceOptionsFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/sales/ArtInvoiceOptPnlFr.h"
#include "app/sales/VerbundeneArtikelFr.h"
#include "doors/articlecard/ArtikelCard.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Below this width the panel stands above the related articles instead of beside them.
constexpr int kOptionsSideBySideWidth = 700;

// Panel and related articles side by side on a wide screen, one above the other on a narrow one.
QBoxLayout::Direction BodyDirection(int width)
{
    // A width of 699 stacks the two parts and 700 puts them side by side; the constructor's
    // fallback width is the limit itself and so gives side by side.
    return width < kOptionsSideBySideWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
}

struct TOptionsPricedArtikel
{
    std::unique_ptr<TArtikelList> list;
};

// A new position with the values of aitem. It keeps no id: sent with the recalculation, a
// position with the id of another one would replace that one instead of being added.
std::unique_ptr<TArtikelItem> NewPositionFrom(const TArtikelItem &aitem)
{
    auto copy = std::make_unique<TArtikelItem>(aitem.artnr, aitem.Menge());
    copy->CopyFrom(aitem);
    // The ids are cleared after CopyFrom, so the copy ends up without them whatever CopyFrom
    // brought over.
    copy->Setid(QVariant());
    copy->Setmainid(QVariant());
    copy->Langtext = aitem.Langtext;
    copy->fBestellAnf = aitem.fBestellAnf;
    copy->SetPositionsVerkaufer(aitem.PositionsVerkaufer());
    copy->fPosVerkauferName = aitem.fPosVerkauferName;
    // The serial numbers are added pair by pair, which gives the copy its own entries.
    for (const TSerNrPair &s : aitem.sernrlist)
        copy->AddSerItem(s.Key, s.Value);
    copy->fkeeplocalchanges = true;
    return copy;
}

} // namespace

// Builds the frame with RInnerLeft still empty, because the options panel needs the document's
// position list and that arrives with PreInit.
TArtInvoiceOptionsFr::TArtInvoiceOptionsFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("ArtInvoiceOptionsFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    RTopContainer = new QWidget(this);
    RTopContainer->setObjectName(QStringLiteral("RTopContainer"));
    auto *top = new QHBoxLayout(RTopContainer);
    top->setContentsMargins(8, 4, 8, 4);
    top->addStretch(1);
    btnAdd = new QPushButton(QStringLiteral("Übernehmen"), RTopContainer);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setMinimumHeight(Style::Metrics().touchTarget);
    top->addWidget(btnAdd);
    box->addWidget(RTopContainer);

    auto *body = new QWidget(this);
    // Laid out for the main form's width from the start: side by side first, the screen would
    // widen a phone's form beyond its display before its first resize stacks the two.
    fbody = new QBoxLayout(
            BodyDirection(NewLoginF ? NewLoginF->RealWidth() : kOptionsSideBySideWidth), body);
    fbody->setContentsMargins(0, 0, 0, 0);
    fbody->setSpacing(0);
    mvLeft = new QWidget(body);
    mvLeft->setObjectName(QStringLiteral("mvLeft"));
    auto *left = new QVBoxLayout(mvLeft);
    left->setContentsMargins(0, 0, 0, 0);
    RInnerLeft = new QWidget(mvLeft);
    RInnerLeft->setObjectName(QStringLiteral("RInnerLeft"));
    new QVBoxLayout(RInnerLeft);
    RInnerLeft->layout()->setContentsMargins(0, 0, 0, 0);
    left->addWidget(RInnerLeft);
    RMainContainer = new QWidget(body);
    RMainContainer->setObjectName(QStringLiteral("RMainContainer"));
    auto *main = new QVBoxLayout(RMainContainer);
    main->setContentsMargins(0, 0, 0, 0);
    VerbundeneArtikelFr1 = new TVerbundeneArtikelFr(RMainContainer);
    main->addWidget(VerbundeneArtikelFr1);
    fbody->addWidget(mvLeft, 1);
    fbody->addWidget(RMainContainer, 1);
    box->addWidget(body, 1);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    // The options panel does not exist yet, so this reaches the related articles alone; PreInit
    // applies the same global property to the panel once it is made.
    ToggleSecrets(Host().GetGlobalProperty(QStringLiteral("rohdbvisibility")).toBool());
}

TArtInvoiceOptionsFr::~TArtInvoiceOptionsFr() = default;

// Can be called again for new document values: the stored fields are replaced while the panel made
// by the first call is kept.
void TArtInvoiceOptionsFr::PreInit(TArtikelList *aartikelList, std::optional<int> aKunde,
                                   double aDatum, std::optional<double> abelegrabatt,
                                   int abelegrabatttyp, std::optional<int> aeditrechnr,
                                   const QString &abelegrabattstr)
{
    fartikelList = aartikelList;
    fkunde = aKunde;
    fDatum = aDatum;
    fbelegrabatt = abelegrabatt;
    fbelegrabatttyp = abelegrabatttyp;
    feditrechnr = aeditrechnr;
    fbelegrabattstr = abelegrabattstr;
    if (!FArtInvoicePnl) {
        FArtInvoicePnl = new TArtInvoiceOptPnlFr(RInnerLeft, fartikelList);
        RInnerLeft->layout()->addWidget(FArtInvoicePnl);
        // Calculation and info belong to the editor's panel; here the position is all there is.
        FArtInvoicePnl->LFabAndBez->hide();
        FArtInvoicePnl->rctKalkul->hide();
        FArtInvoicePnl->rctInfo->hide();
        FArtInvoicePnl->ToggleSecrets(
                Host().GetGlobalProperty(QStringLiteral("rohdbvisibility")).toBool());
    }
}

// Prices the article on the server against an empty position list, then goes on in the other Init
// with a copy of the answer. Until that answer arrives, CurrentItem still returns the previous
// position, or null on a fresh screen.
void TArtInvoiceOptionsFr::Init(int aartnr, int aNettoBrutto)
{
    VASSERT_MSG(FArtInvoicePnl != nullptr, QStringLiteral("Call PreInit explicitely before Init"));
    fNettoBrutto = aNettoBrutto;
    // Each call takes the next number, and an answer whose number is no longer current is dropped:
    // after two quick calls numbered 1 and 2, the answer to 1 is ignored even if it comes last.
    const quint64 load = ++fload;
    // The request works on copies of the fields, so it does not touch the screen while it runs and
    // later changes to the fields do not alter it.
    const std::optional<int> kunde = fkunde;
    const std::optional<double> belegrabatt = fbelegrabatt;
    const int belegrabatttyp = fbelegrabatttyp;
    const std::optional<int> editrechnr = feditrechnr;
    const int nettoBrutto = fNettoBrutto;
    QPointer<TArtInvoiceOptionsFr> self(this);
    Call<TOptionsPricedArtikel>(
            [aartnr, kunde, belegrabatt, belegrabatttyp, editrechnr, nettoBrutto](int) {
                auto r = std::make_unique<TOptionsPricedArtikel>();
                // The article alone, with no quantity: the server prices one position of it.
                TArtikelItem artnew(aartnr, QVariant());
                TArtikelList empty;
                TNullableInteger kundnr(kunde ? QVariant(*kunde) : QVariant());
                TNullableDouble rabatt(belegrabatt ? QVariant(*belegrabatt) : QVariant());
                TNullableInteger edit(editrechnr ? QVariant(*editrechnr) : QVariant());
                double netto = 0, brutto = 0, rohertrag = 0, db = 0, aufschlag = 0;
                std::unique_ptr<TVATList> vat;
                int nettoauftrag = nettoBrutto;
                ClientModule2->GetVerkaufMethodsDMClient()->VerkaufSummenAddArtikel(
                        &artnew, &empty, &kundnr, DayNumber::Now(), r->list, netto, brutto,
                        rohertrag, db, aufschlag, vat, nettoauftrag, &rabatt, belegrabatttyp, &edit,
                        nullptr, nullptr);
                return r;
            },
            [self, load](TOptionsPricedArtikel *r) {
                if (!self || load != self->fload || !r || !r->list)
                    return;
                // The list can hold other kinds of items, so the first one that really is an
                // article is taken.
                const TArtikelItem *priced = nullptr;
                for (const auto &item : r->list->Values)
                    if ((priced = dynamic_cast<const TArtikelItem *>(item.get())))
                        break;
                VASSERT_MSG(priced != nullptr,
                            QStringLiteral("VerkaufSummenAddArtikel brachte keinen Artikel"));
                // The priced item belongs to the answer's list, so the screen makes its own copy.
                // It has to be in fownItem before Init is called, since Init releases fownItem
                // when it is given any other position.
                self->fownItem = NewPositionFrom(*priced);
                self->Init(self->fownItem.get());
            },
            QStringLiteral("VerkaufSummenAddArtikel"));
}

// Shows aitem in the panel and loads the articles related to it. IsEditMode is read here, so it
// must be set beforehand.
void TArtInvoiceOptionsFr::Init(TArtikelItem *aitem)
{
    VASSERT_MSG(FArtInvoicePnl != nullptr, QStringLiteral("Call PreInit explicitely before Init"));
    // Moving to a position owned elsewhere frees the server's one; when Init is given fownItem
    // itself, it has to stay alive.
    if (aitem != fownItem.get())
        fownItem.reset();
    fDataItem = aitem;
    FArtInvoicePnl->Init(aitem, fkunde ? QVariant(*fkunde) : QVariant(), fDatum,
                         TOptionType::otNone);
    VerbundeneArtikelFr1->Init(aitem->artnr, IsEditMode);
}

// Verificated stands last in the condition because it can show a message: a press during a running
// save, or without a position, ends before it and stays silent.
void TArtInvoiceOptionsFr::btnAddClick()
{
    if (!OnAccepted || !FArtInvoicePnl || !fDataItem || fsaving || !Verificated())
        return;
    // Stays set until one of the two callbacks runs, so a second press in between cannot start
    // another save.
    fsaving = true;
    QPointer<TArtInvoiceOptionsFr> self(this);
    FArtInvoicePnl->SaveData(
            [self] {
                if (!self)
                    return;
                // Cleared before OnAccepted, so nothing in this method touches the screen after
                // the handler, which may close it. OnAccepted is tested again because it can have
                // been changed since the press.
                self->fsaving = false;
                if (self->OnAccepted)
                    self->OnAccepted(self);
            },
            [self](const QString &error) {
                if (!self)
                    return;
                self->fsaving = false;
                // An empty text: the call failed and its failure was shown already.
                if (!error.isEmpty())
                    Questions().ShowMessage(error, QStringLiteral("Info"));
            });
}

// Uses the panel without testing it, so PreInit must have run; btnAddClick makes sure of that
// before calling.
bool TArtInvoiceOptionsFr::Verificated()
{
    if (FArtInvoicePnl->btnAuslieferung->isChecked()
        || !VerbundeneArtikelFr1->IsLieferungenChecked())
        return true;
    Questions().ShowMessage(QStringLiteral("Sie müssen Auslieferung auswählen."),
                            QStringLiteral("Info"));
    return false;
}

// Reads the panel's present branch, store and delivery kind, while the leading copy takes its
// other values from the position, so those are up to date only after SaveData has succeeded.
std::unique_ptr<TArtObjListWrapper> TArtInvoiceOptionsFr::CreateSelectedArtikel() const
{
    std::unique_ptr<TArtObjListWrapper> list = VerbundeneArtikelFr1->CreateArtDataItems();
    if (!list)
        list = std::make_unique<TArtObjListWrapper>();
    // For a new article with two ticked related ones the list has three entries, the article
    // itself first. In edit mode the position is already in the document and is left out.
    if (!IsEditMode && fDataItem)
        list->Values.insert(list->Values.begin(), NewPositionFrom(*fDataItem));
    // Everything chosen here leaves from where the position leaves.
    if (FArtInvoicePnl)
        for (auto &item : list->Values) {
            // This also overwrites what the leading copy took over from the position, so every
            // entry carries the same three values.
            item->SetFiliale(FArtInvoicePnl->Filiale());
            item->SetLager(FArtInvoicePnl->Lager());
            item->SetLieferArtTyp(FArtInvoicePnl->Lieferart());
        }
    return list;
}

// Both flags are set before OnCancelled runs, so they are false with or without a handler.
void TArtInvoiceOptionsFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    handled = false;
    closeMe = false;
    if (OnCancelled)
        OnCancelled();
}

// The panel is tested because the constructor calls this before PreInit has made it.
void TArtInvoiceOptionsFr::ToggleSecrets(bool aIsVisible)
{
    VerbundeneArtikelFr1->ToggleSecrets(aIsVisible);
    if (FArtInvoicePnl)
        FArtInvoicePnl->ToggleSecrets(aIsVisible);
}

// Hides the containers rather than the panel, so it also works before PreInit; the related
// articles stay visible.
void TArtInvoiceOptionsFr::SetOptPnlVisible(bool AValue)
{
    mvLeft->setVisible(AValue);
    RTopContainer->setVisible(AValue);
}

// Takes the width from the event, so turning a device switches between stacked and side by side
// without rebuilding any widget.
void TArtInvoiceOptionsFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    fbody->setDirection(BodyDirection(event->size().width()));
}
