// The finish of a pallet or a place: the checks the server answers, the warning pages between
// them and the save.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikInventurFr.h"
#include "app/logistics/LogistikSettingsDM.h"
#include "gui/components/ListView.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Result carrier for the background calls here. The missing-article lookup fills ds, the
// earlier-count lookup fills value and the stock comparison fills ok; the final save returns it
// untouched, since finishing without an exception is its whole answer.
struct TSaveAnswer
{
    std::unique_ptr<MemTable> ds;
    double value = 0;
    bool ok = false;
};

// One line of the several-articles list: the rows of one EAN.
struct TLBItem
{
    QString text1; // EAN
    QString text2; // fabrikat
    QString text3; // artbez
    // Comes from the first row seen with this EAN; a tap on the line makes it the article to save.
    int artnr = 0;
    int menge = 0;
};

} // namespace

// Each answer handler calls this with false before it goes on, because the following step either
// starts a call of its own and locks again, or shows a page whose buttons must be usable.
void TLogistikInventurFr::SetWorking(bool working)
{
    // The flag backs up the disabled buttons: the click handlers test it too, so a handler called
    // directly or from a late dialog answer still can't start a second call.
    fWorking = working;
    for (QPushButton *b : {btnFertig, btnNaechstePalette, btnVerbuchenNaechste, btnJaVerbuchen,
                           btnMengeUebernehmen, btnMengeAddieren})
        b->setEnabled(!working);
    LBMultipleArtikel->setEnabled(!working);
}

// Shared error exit of the four server calls. Unlocking comes first, so that the user can act
// again once the error is reported.
void TLogistikInventurFr::SaveFailed(const std::exception &e)
{
    SetWorking(false);
    ExceptionHandling(e);
    // The counted table and the page stay, so the user can finish again; on the counting page a
    // pallet finish that failed leaves the pallet being counted.
    if (Page() == tiProcess && fState == TInputState::nextpalette)
        fState = fStateBeforeSave;
    // On a warning page the state stays at nextpalette, so a repeated save from there still ends
    // with the change of pallet.
    UpdateLayout();
}

// Gives a background call its own table, so the screen's table is not read from the worker. The
// shared pointer keeps the copy alive as long as the work holds it.
std::shared_ptr<MemTable> TLogistikInventurFr::CopyOfArtikels() const
{
    auto copy = std::make_shared<MemTable>(QStringLiteral("vtArtikels"));
    // The row position is noted and put back because callers depend on the current row: adding to
    // an earlier count edits it and the save reads its serial. Without a current row there is
    // nothing to restore.
    const int current = vtArtikels->RecNo();
    copy->CopyFrom(*vtArtikels);
    if (current > 0)
        vtArtikels->SetRecNo(current);
    return copy;
}

void TLogistikInventurFr::FertigClick()
{
    if (fWorking)
        return;
    // Finishing the place asks for the missing-article check, which changing the pallet skips; the
    // flag must be reset here because an earlier pallet change may have left it set.
    fSkipArtikelChecking = false;
    // Text still in the input field has not been booked into the counted table, so saving now
    // would leave it out.
    if (!EInput->text().isEmpty()) {
        ShowError(QStringLiteral(
                "Im Eingabefeld ist noch ein Wert vorhanden. Bitte vorher verarbeiten."));
        return;
    }
    // Read only when InnerSave starts, possibly several pages later; it tells the server to close
    // the scan list with this save.
    fclosescanliste = true;
    Save();
}

void TLogistikInventurFr::NaechstePaletteClick()
{
    if (fWorking)
        return;
    fSkipArtikelChecking = true;
    if (!EInput->text().isEmpty()) {
        ShowError(QStringLiteral(
                "Im Eingabefeld ist noch ein Wert vorhanden. Bitte vorher verarbeiten."));
        return;
    }
    const auto saveNext = [this] {
        fclosescanliste = false;
        // If the state is already nextpalette from an attempt that stopped on a warning page, the
        // remembered state is kept. Overwriting it would make the return after a failure lead back
        // to nextpalette instead of, say, ean.
        if (fState != TInputState::nextpalette)
            fStateBeforeSave = fState;
        // InnerSave looks at this state after the server has saved: nextpalette leads to
        // NextPaletteState, other states to RestartState.
        fState = TInputState::nextpalette;
        Save();
    };
    // An empty table is a valid result, a pallet or place with nothing on it, but it is saved only
    // after the user confirms it.
    if (!vtArtikels->IsEmpty()) {
        saveNext();
        return;
    }
    QPointer<TLogistikInventurFr> self(this);
    Questions().ShowConfirmation(LogistikSettingsDM->IsLogistikWithoutPalette
                                         ? QStringLiteral("Kein Artikel?")
                                         : QStringLiteral("Kein Artikel auf Palette?"),
                                 [self, saveNext](bool yes) {
                                     // The answer arrives later, so the screen may be gone or
                                     // another call may have started; both are tested again.
                                     if (self && yes && !self->fWorking)
                                         saveNext();
                                 });
}

// First step of the chain. The usual path is MissingAnswered, AfterMissingCheck, CheckMenge,
// InnerSave; a warning page interrupts it until the user decides.
void TLogistikInventurFr::Save()
{
    // Members are copied to locals on the GUI thread, so the worker never touches the screen. The
    // QPointer turns null if the screen is destroyed before the answer arrives.
    const int lpnr = fLagerplatz, liste = fScanListeNr;
    QPointer<TLogistikInventurFr> self(this);
    SetWorking(true);
    Call<TSaveAnswer>(
            [lpnr, liste](int) {
                auto res = std::make_unique<TSaveAnswer>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->MissingLPArtikelinScanliste(
                        lpnr, liste);
                return res;
            },
            [self](TSaveAnswer *res) {
                if (!self)
                    return;
                self->SetWorking(false);
                self->MissingAnswered(std::move(res->ds));
            },
            [self](const Exception &e) {
                if (self)
                    self->SaveFailed(e);
            },
            QStringLiteral("TLogistikInventurFr MissingLPArtikelinScanliste"));
}

// Decides whether the chain may go on. A null or empty answer, a user who chose to ignore missing
// articles, or a pallet change passes at once. Otherwise rows of the article being saved are
// removed, and any left stop the chain.
void TLogistikInventurFr::MissingAnswered(std::unique_ptr<MemTable> answer)
{
    bool passed = !answer || answer->IsEmpty() || fignoremissingartikel || fSkipArtikelChecking;
    if (!passed) {
        // The answer is read only; the article's rows are taken out of a copy.
        vtMissingArtikel = std::make_unique<MemTable>(QStringLiteral("vtMissingArtikel"));
        vtMissingArtikel->CopyFrom(*answer);
        // With no article chosen there is nothing to subtract, so every row of the answer counts
        // as missing.
        if (FArtNrToSave.isNull())
            passed = false;
        else {
            // Articles of the one just counted are not missing.
            const int artnr = FArtNrToSave.toInt();
            vtMissingArtikel->First();
            // Next is called only when nothing was deleted, since the row after a deleted one
            // moves into its place and would be skipped. Example: rows 10, 12 with article 10
            // being saved leave 12, so the warning page appears.
            while (!vtMissingArtikel->Eof() && !vtMissingArtikel->IsEmpty()) {
                if (vtMissingArtikel->FieldByName(QStringLiteral("artnr")).AsInteger() == artnr)
                    vtMissingArtikel->Delete();
                else
                    vtMissingArtikel->Next();
            }
            passed = vtMissingArtikel->IsEmpty();
        }
    }
    // The reduced table stays in vtMissingArtikel, where ShowMissingArtikel reads it if the user
    // wants the list.
    if (!passed) {
        SetPage(tiMissingArtikel);
        return;
    }
    // Ignoring missing articles holds for one pass of this check; the next save asks again.
    fignoremissingartikel = false;
    AfterMissingCheck();
}

// The two modes branch here. With pallets, more than one EAN makes the user pick the article that
// belongs there. Without pallets, the server is asked for an earlier count of the chosen article;
// with none chosen, that question is left out.
void TLogistikInventurFr::AfterMissingCheck()
{
    const bool withoutPalette = LogistikSettingsDM->IsLogistikWithoutPalette;
    if (!withoutPalette && IsMultipleArtikels()) {
        SetPage(tiMultipleArtikeln);
        return;
    }
    if (!withoutPalette || FArtNrToSave.isNull()) {
        CheckMenge();
        return;
    }
    const int artnr = FArtNrToSave.toInt(), liste = fScanListeNr;
    QPointer<TLogistikInventurFr> self(this);
    SetWorking(true);
    Call<TSaveAnswer>(
            [artnr, liste](int) {
                auto res = std::make_unique<TSaveAnswer>();
                res->value = ClientModule2->GetLogistikMethodsDMClient()->ArtikelInScanlisteBestand(
                        artnr, liste);
                return res;
            },
            [self](TSaveAnswer *res) {
                if (!self)
                    return;
                self->SetWorking(false);
                // Zero means no earlier count in this list, so the quantities are checked
                // directly; another value is offered for replacing or adding.
                if (res->value != 0)
                    self->GotoArtikelInScanListe(res->value);
                else
                    self->CheckMenge();
            },
            [self](const Exception &e) {
                if (self)
                    self->SaveFailed(e);
            },
            QStringLiteral("TLogistikInventurFr ArtikelInScanlisteBestand"));
}

// Groups the counted rows by EAN, refills the selection list and returns true if there is more
// than one group. The list is rebuilt even when the result is false, so it never shows lines of an
// earlier pallet.
bool TLogistikInventurFr::IsMultipleArtikels()
{
    std::map<QString, TLBItem> byEan;
    // The map sorts by EAN; this vector keeps the order in which the EANs were first counted,
    // which then decides between equal quantities.
    std::vector<QString> order;
    const MemField &ean = vtArtikels->FieldByName(QStringLiteral("ean"));
    const MemField &menge = vtArtikels->FieldByName(QStringLiteral("menge"));
    const MemField &artnr = vtArtikels->FieldByName(QStringLiteral("artnr"));
    const MemField &fabrikat = vtArtikels->FieldByName(QStringLiteral("fabrikat"));
    const MemField &artbez = vtArtikels->FieldByName(QStringLiteral("artbez"));
    for (int i = 0; i < vtArtikels->RecordCount(); ++i) {
        const int row = vtArtikels->RowAt(i);
        const QString key = ean.StringAt(row);
        auto [it, added] = byEan.try_emplace(key);
        if (added) {
            order.push_back(key);
            it->second.text1 = key;
            it->second.text2 = fabrikat.StringAt(row);
            it->second.text3 = artbez.StringAt(row);
            it->second.artnr = artnr.VariantAt(row).toInt();
        }
        // A row without a quantity (a serial row) is one piece.
        const int m = menge.VariantAt(row).toInt();
        // Example: two serial rows of EAN A without quantity and one row of B with 5 give A = 2
        // and B = 5, so B is listed first.
        it->second.menge += m == 0 ? 1 : m;
    }
    std::vector<TLBItem> items;
    for (const QString &key : order)
        items.push_back(byEan[key]);
    // Largest quantity first, so the article most likely to belong on the pallet leads the list
    // and gets its own background colour. The stable sort keeps the counting order for ties.
    std::stable_sort(items.begin(), items.end(),
                     [](const TLBItem &a, const TLBItem &b) { return a.menge > b.menge; });
    LBMultipleArtikel->clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const TLBItem &it = items[i];
        auto *item = new QListWidgetItem(it.text1 + QLatin1Char('\n') + it.text2 + QLatin1Char(' ')
                                                 + it.text3 + QStringLiteral("\nMenge: ")
                                                 + QString::number(it.menge),
                                         LBMultipleArtikel);
        item->setData(Qt::UserRole, it.artnr);
        item->setBackground(QColor(i == 0 ? 0xFF90EE90u : 0xFFADD8E6u));
    }
    if (items.size() <= 1)
        return false;
    txtMultiple->setText(QStringLiteral(
            "Für die Palette/Behälter-Nr. wurden mehrere verschiedene Artikel gezählt. Bitte "
            "entnehmen Sie die nicht dazugehörigen Artikel und lagem diese getrennt ein."));
    return true;
}

void TLogistikInventurFr::MultipleArtikelTapped(int index)
{
    if (fWorking || index < 0 || index >= LBMultipleArtikel->count())
        return;
    // The choice replaces the article to save, and CheckMenge and InnerSave pass it to the server.
    // The missing-article check is already behind and is not repeated.
    FArtNrToSave = LBMultipleArtikel->item(index)->data(Qt::UserRole);
    CheckMenge();
}

void TLogistikInventurFr::GotoArtikelInScanListe(double aErsteMengeCalc)
{
    txtAlreadyInScanliste->setText(QStringLiteral("Der Artikel wurde zuvor bereits mit Menge ")
                                   + QLocale().toString(aErsteMengeCalc, 'g', 15)
                                   + QStringLiteral(" gezählt"));
    btnMengeUebernehmen->setText(QStringLiteral("Menge ") + QString::number(SumFoundArtikels())
                                 + QStringLiteral(" als Zählergebnis übernehmen"));
    // This page can be shown repeatedly, and each time new handlers are connected. Without
    // removing the old ones, one click would run them all and add earlier quantities again.
    btnMengeUebernehmen->disconnect();
    btnMengeAddieren->disconnect();
    connect(btnMengeUebernehmen, &QPushButton::clicked, this, [this] {
        if (fWorking)
            return;
        // Taking over the new count leaves out the serial addition, even if an earlier attempt had
        // set it.
        fAddSernr = false;
        CheckMenge();
    });
    connect(btnMengeAddieren, &QPushButton::clicked, this, [this, aErsteMengeCalc] {
        if (fWorking || vtArtikels->IsEmpty())
            return;
        if (IsSerialRow())
            fAddSernr = true;
        MemField &menge = vtArtikels->FieldByName(QStringLiteral("menge"));
        vtArtikels->Edit();
        // The server's quantity is a double while the column is written as an integer, so it is
        // rounded, not cut off: 4 counted now plus 5.8 earlier gives 10.
        menge.SetAsInteger(menge.AsInteger() + int(std::nearbyint(aErsteMengeCalc)));
        vtArtikels->Post();
        // The user chose to add to the earlier count: there is nothing to compare.
        InnerSave();
    });
    SetPage(tiArtikelAlreadyInScanliste);
}

// Asks the server whether the counted rows match the stock. A match saves at once; a mismatch
// shows a page and leaves the decision to the user, with the counted table unchanged.
void TLogistikInventurFr::CheckMenge()
{
    const bool withoutPalette = LogistikSettingsDM->IsLogistikWithoutPalette;
    const int lpnr = fLagerplatz, behaelter = fBehaelterNR;
    const QVariant selected = FArtNrToSave;
    const std::shared_ptr<MemTable> data = CopyOfArtikels();
    QPointer<TLogistikInventurFr> self(this);
    SetWorking(true);
    Call<TSaveAnswer>(
            [=](int) {
                auto res = std::make_unique<TSaveAnswer>();
                // Built inside the work because the server method takes a pointer; the local lives
                // until the call returns. A null variant stands for no chosen article.
                const TNullableInteger sel(selected);
                TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                res->ok = withoutPalette
                                  ? lg->IsArtikelBestandOK_ohnepalette(lpnr, &sel, data.get())
                                  : lg->IsArtikelBestandOK(lpnr, behaelter, &sel, data.get());
                return res;
            },
            [self](TSaveAnswer *res) {
                if (!self)
                    return;
                self->SetWorking(false);
                if (res->ok)
                    self->InnerSave();
                else
                    self->SetPage(tiIncorrectMenge);
            },
            [self](const Exception &e) {
                if (self)
                    self->SaveFailed(e);
            },
            QStringLiteral("TLogistikInventurFr IsArtikelBestandOK"));
}

// Last step, and the one that writes. A given callback replaces the usual reset of the screen, so
// a caller can decide what follows a successful save.
void TLogistikInventurFr::InnerSave(std::function<void()> after)
{
    const bool withoutPalette = LogistikSettingsDM->IsLogistikWithoutPalette;
    const int group = fGroupNr, lpnr = fLagerplatz, behaelter = fBehaelterNR, zaehlung = fZaehlung,
              liste = fScanListeNr;
    const QVariant selected = FArtNrToSave;
    const bool close = fclosescanliste, addSernr = fAddSernr;
    // The serial of the current row is read before the copy is made; an empty table gives an empty
    // string. It is passed on only in the mode without pallets.
    const QString sernr = vtArtikels->IsEmpty()
                                  ? QString()
                                  : vtArtikels->FieldByName(QStringLiteral("sernr")).AsString();
    const std::shared_ptr<MemTable> data = CopyOfArtikels();
    QPointer<TLogistikInventurFr> self(this);
    SetWorking(true);
    Call<TSaveAnswer>(
            [=](int) {
                const TNullableInteger sel(selected);
                TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                if (withoutPalette)
                    lg->FixMengeAndSave_ohnepalette(group, lpnr, zaehlung, &sel, liste, data.get(),
                                                    close, sernr, addSernr);
                else
                    lg->FixMengeAndSave(group, lpnr, behaelter, zaehlung, &sel, liste, data.get(),
                                        close);
                return std::make_unique<TSaveAnswer>();
            },
            [self, after](TSaveAnswer *) {
                if (!self)
                    return;
                // Runs on success only. After a failure fAddSernr keeps its value, so a repeated
                // save sends the same choice.
                self->SetWorking(false);
                // Adding to an earlier serial count is a choice for one save only.
                self->fAddSernr = false;
                if (after)
                    after();
                else if (self->fState == TInputState::nextpalette)
                    self->NextPaletteState();
                else
                    self->RestartState();
            },
            [self](const Exception &e) {
                if (self)
                    self->SaveFailed(e);
            },
            QStringLiteral("TLogistikInventurFr FixMengeAndSave"));
}

// Requires that MissingAnswered has filled vtMissingArtikel, which is dereferenced without a test.
void TLogistikInventurFr::ShowMissingArtikel()
{
    lvMissingArtikel->ClearItems();
    MemTable &ds = *vtMissingArtikel;
    const auto text = [&ds](const char *name) {
        // A column the server did not deliver shows as empty text instead of stopping the list.
        const MemField *f = ds.FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    for (ds.First(); !ds.Eof() && !ds.IsEmpty(); ds.Next()) {
        const int i = lvMissingArtikel->AddItem(
                TItemPurpose::None, text("fabrikat") + QLatin1Char(' ') + text("artbez"));
        lvMissingArtikel->SetItemData(i, QStringLiteral("Detail"), text("ean"));
        lvMissingArtikel->SetItemData(i, QStringLiteral("TextRight"), text("menge"));
    }
    SetPage(tiShowMissingArtikel);
}
