// Editing positions in the editor: the quantity, discount and price popups with the minimum
// price check, the salesperson of a position, the delivery tests and the document date.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "app/sales/InvoiceOptionsDrawer.h"
#include "app/sales/OpenOther.h"
#include "doors/logistics/LogisticsDoor.h"
#include "framework/DayNumber.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/input/EditPopupBestellungF.h"
#include "gui/components/RichListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseTypes.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

// What the server said about a price below the article's minimum.
struct TMinPreisAnswer
{
    // The server call fills err_msg and hasUserRight beside its return value, which lands in
    // undercut; one object carries all three from the worker to the answer.
    bool undercut = false;
    QString err_msg;
    bool hasUserRight = false;
};

QString Number(double value)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'g', 12);
}

// The typed text as a number; none (after telling the user) when it is none.
std::optional<double> ParseNumber(const QString &text)
{
    try {
        // The conversion throws on text that is no number; the exception is turned into a message
        // and an empty result, so callers just stop.
        return THelperStrings::ToDouble_DE(text.trimmed());
    } catch (const std::exception &) {
        TServicesFr::Questions().ShowMessage(
                QStringLiteral("\"%1\" ist keine gültige Zahl.").arg(text.trimmed()),
                QStringLiteral("Info"));
        return std::nullopt;
    }
}

} // namespace

// --- Popups --------------------------------------------------------------------------------------

bool TInvoiceDetailFr::MengeCanBeChanged() const
{
    // The selected position's quantity is locked as soon as another row points to it through
    // Related() and its article has a Vers_Zuordnr. With row 3 selected, a row with Related() 3
    // and that value set gives false. Without a selection there is nothing to lock and the answer
    // is true.
    const int row = SelectedRow();
    if (row < 0)
        return true;
    const int id = VTItems.Row(row).Id();
    for (int i = 0; i < VTItems.Count(); ++i) {
        const TInvoicePositions::TRow &other = VTItems.Row(i);
        if (other.Related() != id)
            continue;
        if (const TArtikelItem *a = other.Artikel(); a && !a->Vers_Zuordnr().isNull())
            return false;
    }
    return true;
}

// One popup serves quantity, discount and price; the target chooses title, hint and the method
// that receives the text. An unknown target, a missing selection or a row without an article opens
// nothing.
void TInvoiceDetailFr::ShowPopup(const QString &ATarget)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const TArtikelItem *a = VTItems.Row(row).Artikel();
    if (!a)
        return;
    QString title;
    QString prompt;
    std::function<void(const QString &)> changed;
    if (ATarget == QLatin1String("menge")) {
        if (!MengeCanBeChanged()) {
            Questions().ShowMessage(QStringLiteral("Änderung aufgrund einer Versicherung nicht "
                                                   "möglich"),
                                    QString());
            return;
        }
        title = QStringLiteral("Bitte Menge eingeben");
        // The current value is shown as a placeholder rather than as text, so the user types into
        // an empty field and closing it without input changes nothing.
        prompt = Number(a->Menge().toDouble());
        changed = [this](const QString &t) {
            MengeChanged(t);
        };
    } else if (ATarget == QLatin1String("rabatt")) {
        title = QStringLiteral("Bitte Rabatt (%) eingeben");
        prompt = Number(a->rabatt().toDouble()) + QStringLiteral(" %");
        changed = [this](const QString &t) {
            RabattChanged(t);
        };
    } else if (ATarget == QLatin1String("preis")) {
        title = QStringLiteral("Bitte Preis eingeben");
        prompt = MoneyStr(a->preis().toDouble());
        changed = [this](const QString &t) {
            PreisChanged(t);
        };
    } else {
        return;
    }
    auto *popup = new TEditPopupBestellungF(this); // frees itself when closed
    popup->setObjectName(QStringLiteral("EditPopup"));
    popup->InitButtonValue(nullptr);
    popup->SetTitle(title + QStringLiteral(" (") + (a->Bez.isEmpty() ? a->text : a->Bez)
                    + QLatin1Char(')'));
    // A long article name wraps instead of being cut on a phone.
    popup->lblTitle->setWordWrap(true);
    popup->Edit1->setPlaceholderText(prompt);
    popup->Edit1->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QPointer<TInvoiceDetailFr> self(this);
    // The handlers chosen above hold a plain this. They are called only after the guarded pointer
    // has shown that the editor still exists, and blank input never reaches them.
    popup->SetOnGetStrVal([self, changed](const QString &text) {
        if (self && !text.trimmed().isEmpty())
            changed(text);
    });
    popup->SetKeysVisible(true);
    popup->Show();
}

// The server decides whether a price may be lowered in a sale, and the price popup opens after its
// yes. A missing answer counts as a refusal.
void TInvoiceDetailFr::AskPreisPopup()
{
    Call<bool>(
            [](int) {
                return std::make_unique<bool>(
                        ClientModule2->GetCommonMethodsDMClient()->PreisInVerkaufSenkbar());
            },
            [this](bool *allowed) {
                if (allowed && *allowed)
                    ShowPopup(QStringLiteral("preis"));
                else
                    Questions().ShowMessage(QStringLiteral("Preisänderung ist nicht erlaubt."),
                                            QStringLiteral("Info"));
            },
            QStringLiteral("InvoiceDetail PreisInVerkaufSenkbar"));
}

// Sets the new quantity of the selected row, unless more serial numbers are chosen than it allows,
// and asks for new prices in either case. Input that is no number has already been reported by
// ParseNumber and ends here.
void TInvoiceDetailFr::MengeChanged(const QString &AText)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const std::optional<double> menge = ParseNumber(AText);
    if (!menge)
        return;
    TArtikelItem *a = VTItems.Row(row).Artikel();
    if (!a)
        return;
    // Only chosen serial numbers count. With three chosen, a new quantity of 2 opens the serial
    // screen, while 3 or 5 is set directly.
    int selectedSerials = 0;
    for (const TInvoicePositions::TSerial &s : VTItems.Serials(VTItems.Row(row).Id()))
        selectedSerials += s.selected ? 1 : 0;
    if (selectedSerials > *menge) {
        // More serial numbers are chosen than the new quantity: the user picks which ones stay;
        // the quantity is not changed here.
        OpenSerials(row, int(*menge));
    } else {
        // The old values must be saved before SetMenge; afterwards a failed recalculation would
        // have no earlier quantity to go back to.
        BackupOldValues(row);
        a->SetMenge(*menge);
        FillList();
    }
    UpdatePricesAndSums();
}

void TInvoiceDetailFr::OpenSerials(int row, int menge)
{
    // The screen gets its own copy of the numbers with their chosen state, so it does not depend
    // on the position list once it is open.
    std::vector<ISerialNrScreen::TSerialItem> items;
    for (const TInvoicePositions::TSerial &s : VTItems.Serials(VTItems.Row(row).Id()))
        items.emplace_back(s.sernr, s.selected);
    // Saving the chosen serial numbers comes with saving documents; until then the screen shows
    // them and changes nothing.
    OpenOther<ISerialNrScreen>(kSerialNrScreen, [items, menge](ISerialNrScreen &screen) {
        screen.Init(items, menge);
    });
}

// Shared path for discount and price: "rabatt" sets the discount, any other field name the price.
// It does not recalculate itself; the minimum price check at the end does that once the value is
// accepted.
void TInvoiceDetailFr::ApplyRowEdit(int row, const char *field, double value)
{
    TArtikelItem *a = VTItems.Row(row).Artikel();
    if (!a)
        return;
    // FillList rebuilds the list, so the selected index is remembered here and set again
    // afterwards, provided the list still has that row.
    const int index = RichListView1->SelectedIndex();
    // Taken before the value is set, because RestoreOldValues goes back to exactly this state when
    // the minimum price check refuses the edit.
    BackupOldValues(row);
    if (qstrcmp(field, "rabatt") == 0)
        a->Setrabatt(value);
    else
        a->Setpreis(value);
    // Marks the position as changed by hand; BackupOldValues keeps the earlier mark along with the
    // values.
    a->fmodified = true;
    FillList();
    if (index >= 0 && index < RichListView1->ItemCount())
        RichListView1->setCurrentIndex(RichListView1->model()->index(index, 0));
    CheckMinPreisUnterschreitung(row);
}

void TInvoiceDetailFr::RabattChanged(const QString &AText)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (const std::optional<double> v = ParseNumber(AText))
        ApplyRowEdit(row, "rabatt", *v);
}

void TInvoiceDetailFr::PreisChanged(const QString &AText)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (const std::optional<double> v = ParseNumber(AText))
        ApplyRowEdit(row, "preis", *v);
}

// Takes price and discount from the detail panel and closes it. The numbers are turned back into
// German text, for example 19.9 into "19,9", so they pass through the same methods as typed input.
// Without a price neither value is changed.
void TInvoiceDetailFr::BruttoChanged(const QVariant &ABrutto, const QVariant &ARabatt)
{
    HideDetailPanel();
    if (ABrutto.isNull())
        return;
    PreisChanged(Number(ABrutto.toDouble()));
    // A missing discount is entered as 0 and so replaces a discount the position had before.
    RabattChanged(Number(ARabatt.isNull() ? 0.0 : ARabatt.toDouble()));
}

// Remembers the row before an edit, in two places. The fOld fields hold the latest edit for
// RestoreOldValues, and fpendingBackups collects an entry per edit for the recalculation. It must
// be called before the values are changed.
void TInvoiceDetailFr::BackupOldValues(int row)
{
    const TArtikelItem *a = VTItems.Row(row).Artikel();
    if (!a)
        return;
    // The row is remembered by its id, not by its index, so it is still found when rows have moved
    // in the meantime.
    fOldRow = VTItems.Row(row).Id();
    fOldMenge = a->Menge();
    fOldRabatt = a->rabatt();
    fOldBrutto = a->preis();
    fOldModified = a->fmodified;
    // A failed recalculation puts the row back as well.
    fpendingBackups.push_back({fOldRow, fOldMenge, fOldRabatt, fOldBrutto});
}

// Puts quantity, discount and price of the last saved row back and shows the list again. If the
// row has been removed, no position matches the id and only its backup entry is dropped.
void TInvoiceDetailFr::RestoreOldValues()
{
    for (int i = 0; i < VTItems.Count(); ++i) {
        TArtikelItem *a = VTItems.Row(i).Artikel();
        if (!a || VTItems.Row(i).Id() != fOldRow)
            continue;
        a->SetMenge(fOldMenge);
        a->Setrabatt(fOldRabatt);
        a->Setpreis(fOldBrutto);
        a->fmodified = false;
    }
    // The edit will not be sent; its backup has nothing left to guard.
    std::erase_if(fpendingBackups, [this](const TRowBackup &b) { return b.id == fOldRow; });
    FillList();
}

// Asks the server whether the position's price is below the minimum and then recalculates or takes
// the edit back. The edit already stands in the row while the question is under way.
void TInvoiceDetailFr::CheckMinPreisUnterschreitung(int row)
{
    const TArtikelItem *a = VTItems.Row(row).Artikel();
    if (!a)
        return;
    // The worker gets its own article holding just the values the check needs, so it does not
    // touch the row, which the user can go on changing.
    auto item = std::make_shared<TArtikelItem>(a->artnr, a->Menge());
    item->einkaufpreis = a->einkaufpreis;
    item->Setpreis(a->preis());
    item->preiseinheit = a->preiseinheit;
    item->Setrabatt(a->rabatt());
    // Date, customer and generation are copied as they are at this moment; the worker does not
    // read the editor's fields.
    const double datum = fDatum;
    const std::optional<int> kundnr = fKundeNr;
    const quint64 generation = fgeneration;
    Call<TMinPreisAnswer>(
            [item, datum, kundnr](int) {
                auto answer = std::make_unique<TMinPreisAnswer>();
                // A document without a customer passes the shared null value, so the call gets a
                // valid pointer either way.
                const auto kunde = kundnr ? std::make_unique<TNullableInteger>(*kundnr) : nullptr;
                answer->undercut
                        = ClientModule2->GetVerkaufMethodsDMClient()->TryMinPreisUnterschreitung(
                                item.get(), datum,
                                kunde ? kunde.get() : &TNullableInteger::NullNullableInt(),
                                answer->err_msg, answer->hasUserRight);
                return answer;
            },
            [this, generation](TMinPreisAnswer *answer) {
                // If another document has been opened in the meantime, the answer no longer
                // applies; restoring or recalculating now would hit the wrong document.
                if (!answer || generation != fgeneration)
                    return;
                if (!answer->undercut) {
                    UpdatePricesAndSums();
                    return;
                }
                // With the right to go below the minimum the user decides: yes keeps the value and
                // recalculates, no puts the old one back.
                if (answer->hasUserRight) {
                    Questions().ShowConfirmation(answer->err_msg, [this](bool yes) {
                        if (yes)
                            UpdatePricesAndSums();
                        else
                            RestoreOldValues();
                    });
                    return;
                }
                // Without the right the value must not stay in the document: it would go to
                // the server with the next change.
                RestoreOldValues();
                Questions().ShowMessage(answer->err_msg, QStringLiteral("Info"));
            },
            [this](const Exception &e) {
                // If the check itself fails, nobody has approved the price, so the edit is taken
                // back before the error is reported.
                RestoreOldValues();
                ExceptionHandling(e);
            },
            QString());
}

// --- Salesperson, delivery tests, date --------------------------------------------------------

void TInvoiceDetailFr::VerkauferFound(const TPersonalData &adata)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    TArtikelItem *a = VTItems.Row(row).Artikel();
    if (!a)
        return;
    // Sets the salesperson on the selected position. The number is what the position works with;
    // the name beside it is for display and is also passed to the open options drawer.
    a->SetPositionsVerkaufer(adata.nr);
    // The complete name is preferred. If it is empty, first and last name are joined, and trimming
    // removes the blank that is left when one of them is missing.
    a->fPosVerkauferName
            = adata.komplettname.isEmpty()
                      ? QString(adata.vorname + QLatin1Char(' ') + adata.name).trimmed()
                      : adata.komplettname;
    if (fdrawer)
        fdrawer->SetPosVerkauferName(a->fPosVerkauferName);
    // The recalculation sends the position with its new salesperson to the server.
    UpdatePricesAndSums();
}

// One matching position is enough, and rows without an article are passed over; the next two tests
// work the same way. An empty document gives false.
bool TInvoiceDetailFr::IsAbholungArtikel() const
{
    for (int i = 0; i < VTItems.Count(); ++i)
        if (const TArtikelItem *a = VTItems.Row(i).Artikel(); a && a->IsAbholung())
            return true;
    return false;
}

bool TInvoiceDetailFr::IsLieferArtikel() const
{
    for (int i = 0; i < VTItems.Count(); ++i)
        if (const TArtikelItem *a = VTItems.Row(i).Artikel(); a && a->IsAuslieferung())
            return true;
    return false;
}

// True as soon as one position still lacks a date it needs, as reported by its HasUnsetTermin.
bool TInvoiceDetailFr::IsLieferArtikelOhneTerminSet() const
{
    for (int i = 0; i < VTItems.Count(); ++i)
        if (const TArtikelItem *a = VTItems.Row(i).Artikel(); a && a->HasUnsetTermin())
            return true;
    return false;
}

// Prepares articles for the document. Delivery services take branch and store from the main
// article, then the dispatch kind is fetched for the first delivery service, and at last the whole
// list goes to the price calculation. The list is owned here until it is moved on.
void TInvoiceDetailFr::ArtikelEditAction(std::unique_ptr<TArtObjListWrapper> list)
{
    if (!list)
        return;
    // The first article that is no delivery service is the main one; the delivery services go
    // from its branch and store.
    TArtikelItem *main = nullptr;
    std::optional<int> lieferartnr;
    // The main article is looked up in a pass of its own because a delivery service can stand
    // before it in the list.
    for (auto &item : list->Values)
        if (!item->fIsLiefeArtikel) {
            main = item.get();
            break;
        }
    for (auto &item : list->Values)
        if (item->fIsLiefeArtikel) {
            if (main) {
                item->SetFiliale(main->Filiale());
                item->SetLager(main->Lager());
            }
            // The first delivery service decides the dispatch kind for the whole list, even if
            // there are several.
            if (!lieferartnr)
                lieferartnr = item->artnr;
        }
    // Without a delivery service there is nothing to ask the server, so the list is priced
    // straight away.
    if (!lieferartnr) {
        UpdatePricesAndSums(std::move(list));
        return;
    }
    struct TVersand
    {
        std::unique_ptr<MemTable> kinds;
        std::unique_ptr<TNullableInteger> tcnr;
    };
    // The shared pointer keeps the answer lambda copyable, which a captured unique_ptr would not
    // allow, and the list stays alive until the answer arrives.
    auto shared = std::make_shared<std::unique_ptr<TArtObjListWrapper>>(std::move(list));
    const int nr = *lieferartnr;
    Call<TVersand>(
            [nr](int) {
                auto r = std::make_unique<TVersand>();
                r->kinds = ClientModule2->GetVerkaufMethodsDMClient()->VersandTypOfLieferArtikel(
                        nr, r->tcnr);
                return r;
            },
            [this, shared](TVersand *r) {
                // If the server knows no dispatch kind for the article, the list goes on to the
                // pricing unchanged. Otherwise the first record counts.
                if (r && r->kinds && r->kinds->Active() && r->kinds->RecordCount() > 0) {
                    r->kinds->First();
                    const QVariant versand
                            = r->kinds->FieldByName(QStringLiteral("nr")).AsVariant();
                    // FindField gives null for a missing column, so the appointment category is
                    // taken over only when the result has one.
                    const MemField *kat = r->kinds->FindField(QStringLiteral("termin_kategorie"));
                    // Dispatch kind and appointment values go to each article of the list, not
                    // just to the delivery services.
                    for (auto &item : (*shared)->Values) {
                        item->SetVersandTyp(versand);
                        if (r->tcnr && !r->tcnr->GetAsVariant().isNull())
                            item->SetTermincontainerNr(r->tcnr->GetAsVariant());
                        if (kat)
                            item->SetTermincontainerTerminkategorie(kat->AsVariant());
                    }
                }
                // Moving the list out leaves the shared pointer empty; nothing may use the list
                // after this.
                UpdatePricesAndSums(std::move(*shared));
            },
            QString());
}

// Opens a calendar over the editor if the document is editable and the user may change the date.
// The right is asked anew at each tap, and a missing answer counts as a refusal.
void TInvoiceDetailFr::DateClicked()
{
    if (GetIsReadOnly())
        return;
    Call<bool>(
            [](int) {
                return std::make_unique<bool>(
                        ClientModule2->GetCommonMethodsDMClient()->UserOptionEinstellungen(93));
            },
            [this](bool *allowed) {
                if (!allowed || !*allowed) {
                    Questions().ShowMessage(QStringLiteral("Datumsänderung ist nicht erlaubt."),
                                            QStringLiteral("Info"));
                    return;
                }
                // The calendar is created at the first use and then reused; its click handler sets
                // the date and hides it again. The current date is selected each time below, since
                // it may have changed since the last opening.
                if (!fdatePicker) {
                    auto *calendar = new QCalendarWidget(this);
                    calendar->setObjectName(QStringLiteral("DateEdit1"));
                    calendar->setMinimumSize(300, 280);
                    connect(calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
                        SetDatum(DayNumber::FromDateTime(date.startOfDay()));
                        fdatePicker->hide();
                    });
                    fdatePicker = calendar;
                }
                auto *calendar = static_cast<QCalendarWidget *>(fdatePicker);
                calendar->setSelectedDate(DayNumber::ToDateTime(fDatum).date());
                // Centred horizontally: an editor 500 wide and a calendar 300 wide give x = 100.
                // If the editor is narrower than the calendar, it starts at 0 rather than outside
                // the left edge.
                calendar->move(std::max(0, width() - calendar->width()) / 2, 40);
                calendar->show();
                calendar->raise();
            },
            QStringLiteral("InvoiceDetail UserOptionEinstellungen"));
}

void TInvoiceDetailFr::SetDatum(double datum)
{
    // Sent with the next recalculation.
    fDatum = datum;
    lblDate->setText(DayNumber::ToDateTime(fDatum).toString(QStringLiteral("dd.MM.yyyy")));
}
