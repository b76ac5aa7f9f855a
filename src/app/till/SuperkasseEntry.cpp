// How articles reach the till's basket: typed or scanned codes (in scan order), the article
// search, the article keys, linked articles, and the insurance offer after each article.

#include "app/till/SuperkasseFr.h"

#include "api/ClientModule2.h"
#include "app/till/SchemeRendererFr.h"
#include "doors/articles/ArtikelPicker.h"
#include "doors/till/TillDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/VerkaufDSShared.h"

#include <QLineEdit>

namespace {

// Asked by ArtikelFound when an article picked in the search has no available stock or its stock
// could not be read.
const QString kStockQuestion
        = QStringLiteral("Der verfügbare Bestand des Artikels ist kleiner oder gleich 0.");
const QString kDeclined = QStringLiteral("Garantieverlängerung vom Kunden nicht gewünscht!");

// An empty number means that the code matched no article. A failed lookup is different: it arrives
// as an exception in the error handler.
struct TFound
{
    std::optional<int> artnr;
};

// Wraps a table for Call. The table may be null, so the readers below check it before counting
// rows.
struct TTable
{
    std::unique_ptr<MemTable> rows;
};

} // namespace

// Holds the scan queue while a question, the search or the picker is open; released once, by
// the answer or when whatever held it is gone.
class TSuperkasseFr::THold
{
public:
    // Takes effect at once, so the hold is in place before the screen or question it guards is
    // opened. The queue must exist here.
    explicit THold(TScanCodeQueue *queue)
        : fqueue(queue)
    {
        queue->Hold();
    }
    ~THold() { Release(); }
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;
    // May be called repeatedly: the pointer is cleared after the first time, so the destructor
    // does not release twice. It is also null when the queue was destroyed first.
    void Release()
    {
        if (fqueue)
            fqueue->Release();
        fqueue = nullptr;
    }

private:
    QPointer<TScanCodeQueue> fqueue;
};

// Shared, because several callbacks keep the same hold. When the last copy is gone without an
// explicit release, the destructor releases it.
std::shared_ptr<TSuperkasseFr::THold> TSuperkasseFr::HoldScans()
{
    return std::make_shared<THold>(fscans);
}

int TSuperkasseFr::ScansWaiting() const
{
    // The code being worked on no longer counts as waiting and is added: two waiting and one in
    // work make 3.
    return fscans->Waiting() + (fscans->Busy() ? 1 : 0);
}

// --- Codes ---------------------------------------------------------------------------------------

void TSuperkasseFr::btnSearchClick()
{
    const QString text = Einput->text();
    Einput->clear();
    // Typed codes go through the same queue as scanned ones, so both keep their common order.
    fscans->Add(text);
}

void TSuperkasseFr::btnScanClick()
{
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [this](TServicesFr *screen) {
        if (auto *scan = qobject_cast<TBarcodeScanFr *>(screen)) {
            QPointer<TSuperkasseFr> self(this);
            scan->OnBarcodeFound = [self](const QString &code) {
                if (self)
                    self->BarcodeFound(code);
            };
            scan->Init();
        }
    });
}

void TSuperkasseFr::BarcodeFound(const QString &code)
{
    fscans->Add(code);
    Einput->clear();
}

// Ends the code in work and lets the queue go on. Each way through HandleCode has to get here
// exactly once; without it the queue would stay busy with that code.
void TSuperkasseFr::CodeDone()
{
    fscans->Done();
    KickRecalc();
}

void TSuperkasseFr::HandleCode(const QString &code)
{
    Call<TFound>(
            [code](int) {
                auto found = std::make_unique<TFound>();
                auto rows = ClientModule2->GetLogistikMethodsDMClient()->ArtBy(code);
                if (rows && rows->RecordCount() > 0) {
                    // If the code matches several articles, the first row is taken.
                    rows->First();
                    found->artnr = rows->FieldByName(QStringLiteral("artnr")).AsInteger();
                }
                return found;
            },
            [this, code](TFound *found) {
                if (!found->artnr) {
                    // The search opens before CodeDone is called, so its hold already stops the
                    // queue when the next code would be due.
                    ArtikelSearch(code);
                    CodeDone();
                    return;
                }
                // The next code is looked up once this one's positions wait for the server, so
                // they reach the basket in scan order.
                AddArtikel(*found->artnr, [this] { CodeDone(); });
            },
            [this](const Exception &e) {
                ExceptionHandling(e);
                CodeDone();
            },
            QStringLiteral("ArtBy"));
}

void TSuperkasseFr::ArtikelSearch(const QString &searchtext)
{
    std::shared_ptr<THold> hold = HoldScans();
    TServicesFr *search = ArtikelPicker::Open(Host(), [this, searchtext](IArtikelPicker &picker) {
        QPointer<TSuperkasseFr> self(this);
        picker.SetOnArtikelSelected([self](IArtikelPicker &frm, int artnr) {
            if (self)
                self->ArtikelFound(frm, artnr);
        });
        picker.Init(searchtext);
    });
    // No screen was opened. The local hold is the last copy and releases the queue on return.
    if (!search)
        return;
    // Fires whether an article was chosen or the search was left with back. The connection belongs
    // to the till, so it disappears together with it.
    connect(search, &QObject::destroyed, this, [hold] { hold->Release(); });
}

void TSuperkasseFr::ArtikelFound(IArtikelPicker &frm, int artnr)
{
    TArtikelItemData data;
    // Without item data the stock counts as 0, which leads to the question below. The data is read
    // before the picker is closed, as the picker may not survive that.
    const double verfbestand = frm.TryGetItemData(data) ? data.verfbestand : 0;
    if (Host().CurrentFrame() == frm.Screen())
        Host().CloseFree();
    if (verfbestand > 0) {
        ArtikelFoundInner(artnr);
        return;
    }
    // A hold of its own, because the one from the search ends with the search screen.
    std::shared_ptr<THold> hold = HoldScans();
    QPointer<TSuperkasseFr> self(this);
    Questions().ShowConfirmation(
            kStockQuestion,
            [self, artnr, hold] {
                // Released explicitly, since the question may keep its callbacks, and with them
                // copies of the hold, for longer.
                hold->Release();
                if (self)
                    self->ArtikelFoundInner(artnr);
            },
            [hold] { hold->Release(); });
}

void TSuperkasseFr::ArtnrEventClick(const QString &key)
{
    const TSchemeRules::TKey *found = fSchemeRenderer->Rules().Find(key);
    // An article key goes straight to adding, without the stock question. A key without an article
    // number does nothing.
    if (found && !found->artnr.isNull())
        ArtikelFoundInner(found->artnr.toInt());
}

// --- Adding ----------------------------------------------------------------------------------

void TSuperkasseFr::ArtikelFoundInner(int artnr)
{
    // No code from the queue is in work here, so there is nothing to report as done.
    AddArtikel(artnr, {});
}

void TSuperkasseFr::AddArtikel(int artnr, TActionEvent done)
{
    Call<TTable>(
            [artnr](int) {
                auto r = std::make_unique<TTable>();
                r->rows = ClientModule2->GetArtikelMethodsDMClient()->ArtikelKettArtikel(artnr);
                return r;
            },
            [this, artnr, done](TTable *linked) {
                auto items = std::make_unique<TArtObjListWrapper>();
                MemTable *rows = linked->rows.get();
                const bool withLinked = rows && rows->RecordCount() > 0;
                if (withLinked) {
                    // The article and its linked ones go in one recalculation.
                    items->Append(std::make_unique<TArtikelItem>(artnr, QVariant(1)));
                    // Article 10 with the linked article 20 and a factor of 2 gives two items: 10
                    // with 1, then 20 with 2.
                    for (rows->First(); !rows->Eof(); rows->Next())
                        items->Append(std::make_unique<TArtikelItem>(
                                rows->FieldByName(QStringLiteral("kettartnr")).AsInteger(),
                                QVariant(rows->FieldByName(QStringLiteral("faktor")).AsInteger())));
                } else {
                    // Without linked articles the second value is left null instead of 1.
                    items->Append(std::make_unique<TArtikelItem>(artnr, QVariant()));
                }
                // The callback runs later, when the change has been carried out, and gets the id
                // of the first row it added.
                QueueChange(std::move(items), [this, artnr](int firstId) {
                    // The article's own row, not the last one: with linked articles those come
                    // after it, and further scans may have added more.
                    MemTable &t = fbasket.vtItems;
                    if (!t.Locate(QStringLiteral("id"), firstId)) {
                        // The row may have been deleted in the meantime. The last article row then
                        // stands in for it; 0 means that no article is left, so there is nothing
                        // to select or insure.
                        const int last = fbasket.LastArtikelRecNo();
                        if (last == 0)
                            return;
                        t.SetRecNo(last);
                    }
                    SelectItemBy(t.RecNo());
                    ShowActiveArtikel();
                    Einput->setFocus();
                    CheckForVersicherung(artnr, t.FieldByName(QStringLiteral("brutto")).AsFloat());
                });
                if (done)
                    done();
            },
            [this, done](const Exception &e) {
                // A failed lookup reports done as well, otherwise the scan queue would wait
                // forever for this code.
                ExceptionHandling(e);
                if (done)
                    done();
            },
            QStringLiteral("ArtikelKettArtikel"));
}

void TSuperkasseFr::SelectLastArtikel()
{
    // 0 means that the basket holds no article row. The selection then stays as it is, but the
    // focus still returns to the input line.
    if (const int last = fbasket.LastArtikelRecNo(); last > 0) {
        fbasket.vtItems.SetRecNo(last);
        SelectItemBy(last);
    }
    Einput->setFocus();
}

// --- Insurance -------------------------------------------------------------------------------

void TSuperkasseFr::CheckForVersicherung(int artnr, double vkpreis)
{
    // Further articles can arrive while an offer is still open. They line up here and are offered
    // one after the other.
    foffers.push_back({artnr, vkpreis});
    OfferNextVersicherung();
}

void TSuperkasseFr::OfferNextVersicherung()
{
    if (fOfferOpen || foffers.empty())
        return;
    const TOffer offer = foffers.front();
    foffers.pop_front();
    // Set before the server is asked, so a further article arriving during the lookup does not
    // start a second offer beside this one.
    fOfferOpen = true;
    // Every way out of an offer must run this once. The flag is reset first, because
    // OfferNextVersicherung returns at once while it is set.
    const auto next = [this] {
        fOfferOpen = false;
        OfferNextVersicherung();
    };
    Call<TTable>(
            [offer](int) {
                auto r = std::make_unique<TTable>();
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->VersicherungsList(
                        offer.artnr, offer.vkpreis);
                return r;
            },
            [this, offer, next](TTable *offers) {
                // No insurance for this article: go on without showing a screen or holding the
                // scans.
                if (!offers->rows || offers->rows->RecordCount() == 0) {
                    next();
                    return;
                }
                std::shared_ptr<THold> hold = HoldScans();
                QPointer<TSuperkasseFr> self(this);
                const QVariant kunde = fKundeNr;
                TServicesFr *picker = Host().Open<IVersicherungPicker>(
                        kVersicherungPickerScreen, [self, offer, kunde](IVersicherungPicker &p) {
                            p.SetOnPicked([self](int artnr, int vartnr, int zuordnr, int vvt,
                                                 double vabrutto, double vaek) {
                                if (!self)
                                    return;
                                // The picker is closed first, so that a message from
                                // AddVersicherung does not appear behind it.
                                self->ClosePicker();
                                self->VersicherungPicked(artnr, vartnr, zuordnr, vvt, vabrutto,
                                                         vaek);
                            });
                            p.SetOnOhneVersicherung([self] {
                                if (!self)
                                    return;
                                self->ClosePicker();
                                self->OhneVersicherung();
                            });
                            p.Init(offer.artnr, kunde, 0, TVersicherungsVermarktungsTyp::vvtAqilo);
                        });
                if (!picker) {
                    // The hold is released on return, as no one else has a copy.
                    next();
                    return;
                }
                // Whether picked, declined or left with back: the next offer and the scans go on
                // once the picker is gone.
                connect(picker, &QObject::destroyed, this, [hold, next] {
                    hold->Release();
                    next();
                });
            },
            [this, next](const Exception &e) {
                ExceptionHandling(e);
                next();
            },
            QStringLiteral("VersicherungsList"));
}

void TSuperkasseFr::ClosePicker()
{
    // Closes only if the insurance picker is in front; another screen opened over it stays.
    TServicesFr *current = Host().CurrentFrame();
    if (current
        && QLatin1String(current->metaObject()->className())
                   == kVersicherungPickerScreen.ClassName())
        Host().CloseFree();
}

void TSuperkasseFr::VersicherungPicked(int artnr, int vartnr, int zuordnr, int vvt, double vabrutto,
                                       double vaek)
{
    AddVersicherung(artnr, vartnr, zuordnr, vvt, vabrutto, vaek);
}

void TSuperkasseFr::AddVersicherung(int artnr, int vartnr, int zuordnr, int vvt, double vabrutto,
                                    double vaek)
{
    // The picker reports an article number, but the insurance needs the id of a basket row, so the
    // row is looked up now.
    const std::optional<int> mainid = fbasket.IndexByArtnr(artnr);
    if (!mainid) {
        // The insured article was deleted while the picker was open: nothing to attach it to.
        Questions().ShowErrorMessage(
                QStringLiteral("Der versicherte Artikel ist nicht mehr im Warenkorb."));
        return;
    }
    auto item = std::make_unique<TArtikelItem>(vartnr, QVariant());
    item->SetVers_Zuordnr(zuordnr);
    item->VersicherungsTyp = vvt;
    // Ties the insurance to the row of the insured article.
    item->Setmainid(*mainid);
    // The selling and purchase prices come from the picked offer.
    item->brutto = vabrutto;
    item->einkaufpreis = vaek;
    auto items = std::make_unique<TArtObjListWrapper>();
    items->Append(std::move(item));
    // The selection is passed as a callback, since the new row is in the basket only after the
    // recalculation.
    UpdatePricesAndSums(std::move(items), [this] { SelectLastArtikel(); });
}

void TSuperkasseFr::OhneVersicherung()
{
    // The refusal is kept in the basket as a text row of its own.
    fbasket.AddText(kDeclined);
    BasketChanged();
    RefreshListView();
    UpdatePricesAndSums();
}
