// The pallet sub-tab of the capture: the position is put on a scanned pallet and given a scanned
// storage dimension. Both may change only while the position's pallet is still in the goods
// receipt; the server answers that. Every work carries the numbers of the position that was
// current when Enter was pressed.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/PurchasingStyle.h"
#include "app/purchasing/WarenEingangFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Work passed to Call returns its result in a unique_ptr and the answer handler receives a plain
// pointer, so the bool is boxed in a struct.
struct TPaletteAnswer
{
    bool value = false;
};

// Empty result for server calls that return nothing; the answer handlers only use the fact that
// they were called.
struct TPaletteStored
{
};

// The numbers of a position as they stand when a work starts.
struct TPositionKey
{
    int wenr = 0;
    int nr = 0;
    int artnr = 0;
    QVariant pallet;
};

// Reads the current record of the table, so the caller must have moved to the wanted position
// first. The result holds copies that a work can carry along while the selection changes.
TPositionKey CurrentPosition(const MemTable &t)
{
    const auto f = [&t](const char *name) -> const MemField & {
        return t.FieldByName(QString::fromLatin1(name));
    };
    TPositionKey key;
    key.wenr = f("WareneingangsNr").AsInteger();
    key.nr = f("nr").AsInteger();
    key.artnr = f("artnr").AsInteger();
    // No pallet becomes an invalid QVariant, which callers test with isNull; a plain integer could
    // not be told apart from a pallet numbered 0.
    key.pallet = f("lagerbehaelternr").IsNull() ? QVariant() : f("lagerbehaelternr").AsVariant();
    return key;
}

} // namespace

// ArtikelTabs must exist already, since it is the page's parent and takes it as a tab. Both fields
// act on Enter only, so filling them with setText starts no server call.
void TWarenEingangFr::BuildBehaelter()
{
    tiBehaelter = new QWidget(ArtikelTabs);
    auto *v = new QVBoxLayout(tiBehaelter);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(QStringLiteral("Paletten / Behälter-Nr."), tiBehaelter));
    EPalette = new QLineEdit(tiBehaelter);
    EPalette->setMinimumHeight(Style::Metrics().touchTarget);
    v->addWidget(EPalette);
    v->addWidget(new QLabel(QStringLiteral("Lagerbestandsmaß"), tiBehaelter));
    ELagerbestandsmass = new QLineEdit(tiBehaelter);
    ELagerbestandsmass->setMinimumHeight(Style::Metrics().touchTarget);
    v->addWidget(ELagerbestandsmass);
    v->addStretch(1);
    BBackFromPalette = new QPushButton(QStringLiteral("Zurück"), tiBehaelter);
    BBackFromPalette->setMinimumHeight(Style::Metrics().touchTarget);
    v->addWidget(BBackFromPalette);
    ArtikelTabs->addWidget(tiBehaelter);
    connect(EPalette, &QLineEdit::returnPressed, this, &TWarenEingangFr::PaletteEntered);
    connect(ELagerbestandsmass, &QLineEdit::returnPressed, this,
            &TWarenEingangFr::LagerbestandsmassEntered);
    connect(BBackFromPalette, &QPushButton::clicked, this, &TWarenEingangFr::BBackFromPaletteClick);
}

void TWarenEingangFr::btnPaletteClick()
{
    // SetRecNoByItem moves the table to the selected list item; UpdatePaletteAndMass then reads
    // whatever record is current.
    if (!IsArtikelSelected() || !SetRecNoByItem(lvArtikels->SelectedIndex())) {
        Questions().ShowMessage(QStringLiteral("Nichts ausgewählt."), QString());
        return;
    }
    ArtikelTabs->setCurrentWidget(tiBehaelter);
    UpdatePaletteAndMass();
    EPalette->setFocus();
}

void TWarenEingangFr::UpdatePaletteAndMass()
{
    EPalette->setText(vtArtikels.FieldByName(QStringLiteral("lagerbehaelterbarcode")).AsString());
    ELagerbestandsmass->setText(
            vtArtikels.FieldByName(QStringLiteral("LagerMasseBarcode")).AsString());
}

// Also called by LagerbestandsmassEntered once a dimension has been accepted, not just by the
// button.
void TWarenEingangFr::BBackFromPaletteClick()
{
    ArtikelTabs->setCurrentWidget(tiArtikel);
    LoadArtikelList();
    RefreshLayout();
}

void TWarenEingangFr::IsPaletteInWarenEingang(std::function<void(bool)> callback)
{
    const TPositionKey key = CurrentPosition(vtArtikels);
    // Here the callback runs before this method returns, while otherwise it runs from the server's
    // answer. Callers must cope with both, and with its not running at all when there is no
    // result.
    if (key.pallet.isNull()) {
        callback(true);
        return;
    }
    Call<TPaletteAnswer>(
            [key](int) {
                auto res = std::make_unique<TPaletteAnswer>();
                // Works only on the copied key, so a change of the selection during the call
                // cannot alter the question.
                res->value = ClientModule2->GetLogistikMethodsDMClient()->IsPaletteInWarenEingang(
                        key.pallet.toInt(), key.wenr, key.nr);
                return res;
            },
            [callback](TPaletteAnswer *res) {
                if (res)
                    callback(res->value);
            },
            QStringLiteral("TWarenEingangFr IsPaletteInWarenEingang"));
}

// Runs in three stages: ask whether the pallet may change, search the scanned pallet, then let
// ProcessPaletteAdding decide. Number and text are fixed at Enter and handed through, because the
// user can select another position or edit the field between the answers.
void TWarenEingangFr::PaletteEntered()
{
    if (!IsArtikelSelected() || !SetRecNoByItem(lvArtikels->SelectedIndex()))
        return;
    const int nr = vtArtikels.FieldByName(QStringLiteral("nr")).AsInteger();
    const QString text = EPalette->text();
    QPointer<TWarenEingangFr> self(this);
    IsPaletteInWarenEingang([self, nr, text](bool allowed) {
        // The frame may be gone by the time an answer arrives, so each callback checks the
        // QPointer before it touches a member.
        if (!self)
            return;
        if (!allowed) {
            self->Questions().ShowMessage(QStringLiteral("Palette kann nicht geändert werden."),
                                          QString());
            return;
        }
        self->Call<MemTable>(
                [text](int) {
                    return ClientModule2->GetLogistikMethodsDMClient()->SearchPalette(text);
                },
                [self, nr, text](MemTable *found) {
                    if (!self || !found)
                        return;
                    if (found->IsEmpty()) {
                        self->Questions().ShowMessage(QStringLiteral("Palette nicht gefunden."),
                                                      QString());
                        // Only an unknown pallet empties the field; after a refusal the scanned
                        // text stays.
                        self->EPalette->clear();
                        return;
                    }
                    // Moves the table back to the position that was current at Enter, since
                    // ProcessPaletteAdding works on the current record. If that position no longer
                    // exists, the answer is dropped.
                    if (!self->LocateNr(nr))
                        return;
                    found->First();
                    self->ProcessPaletteAdding(
                            found->FieldByName(QStringLiteral("lagerbehaelternr")).AsInteger(),
                            found->FieldByName(QStringLiteral("PaletteIsEmpty")).AsInteger() != 0,
                            text);
                },
                QStringLiteral("TWarenEingangFr SearchPalette"));
    });
}

// Expects the table to stand on the position to be moved. The server stores the assignment first;
// the local record follows only in the answer, so a failed call leaves the table as it was.
void TWarenEingangFr::ProcessPaletteAdding(int lagerbehaelternr, bool paletteIsEmpty,
                                           const QString &text)
{
    const TPositionKey key = CurrentPosition(vtArtikels);
    // The position lies on this pallet already: nothing to change, the dimension is next.
    if (!key.pallet.isNull() && key.pallet.toInt() == lagerbehaelternr) {
        // This test comes before the one for an empty pallet. A position on pallet 7 that scans 7
        // again moves on to the dimension, even if the server reports 7 as occupied by that very
        // position.
        ELagerbestandsmass->setText(
                vtArtikels.FieldByName(QStringLiteral("LagerMasseBarcode")).AsString());
        // False when the user has left the sub-tab in the meantime; the focus then stays where it
        // is.
        if (ELagerbestandsmass->isVisible())
            ELagerbestandsmass->setFocus();
        return;
    }
    if (!paletteIsEmpty) {
        Questions().ShowMessage(QStringLiteral("Palette ist nicht leer."), QString());
        return;
    }
    QPointer<TWarenEingangFr> self(this);
    Call<TPaletteStored>(
            [key, lagerbehaelternr](int) {
                ClientModule2->GetLogistikMethodsDMClient()->InsertArtikelBehaelter(
                        key.artnr, key.wenr, key.nr, lagerbehaelternr);
                return std::make_unique<TPaletteStored>();
            },
            [self, key, lagerbehaelternr, text](TPaletteStored *) {
                // Located once more, because the selection may have moved during the insert.
                if (!self || !self->LocateNr(key.nr))
                    return;
                TWarenEingangFr &s = *self;
                s.vtArtikels.Edit();
                s.vtArtikels.FieldByName(QStringLiteral("lagerbehaelternr"))
                        .SetAsInteger(lagerbehaelternr);
                s.vtArtikels.FieldByName(QStringLiteral("lagerbehaelterbarcode")).SetAsString(text);
                s.vtArtikels.Post();
                // Must follow the Post: Save reads pallet and quantity from the current record,
                // and with the pallet field still null it would skip the server and report
                // success.
                s.Save([self] {
                    if (self)
                        self->ArtikelAddedFinishAction();
                });
                // Stands outside Save's callback, so moving on to the dimension does not depend on
                // the save succeeding.
                if (s.ELagerbestandsmass->isVisible())
                    s.ELagerbestandsmass->setFocus();
            },
            QStringLiteral("TWarenEingangFr InsertArtikelBehaelter"));
}

void TWarenEingangFr::LagerbestandsmassEntered()
{
    if (!IsArtikelSelected() || !SetRecNoByItem(lvArtikels->SelectedIndex()))
        return;
    const TPositionKey key = CurrentPosition(vtArtikels);
    const QString barcode = ELagerbestandsmass->text();
    const MemField &massnr = vtArtikels.FieldByName(QStringLiteral("lagermassnr"));
    // The old dimension number counts only when its barcode is present too; otherwise the server
    // is given a null value.
    const QVariant mass = vtArtikels.FieldByName(QStringLiteral("LagerMasseBarcode")).IsNull()
                                          || massnr.IsNull()
                                  ? QVariant()
                                  : massnr.AsVariant();
    QPointer<TWarenEingangFr> self(this);
    IsPaletteInWarenEingang([self, key, barcode, mass](bool allowed) {
        if (!self)
            return;
        if (!allowed) {
            self->Questions().ShowMessage(QStringLiteral("rs_LagerbestandsmassNichtGefunden"),
                                          QString());
            return;
        }
        self->Call<MemTable>(
                [key, barcode, mass](int) {
                    // Built inside the work, because the call takes its address; it lives until
                    // the call has returned.
                    TNullableInteger massnr(mass);
                    // A position without a pallet sends pallet number 0.
                    return ClientModule2->GetLogistikMethodsDMClient()->UpdateBestandMass(
                            barcode, key.pallet.isNull() ? 0 : key.pallet.toInt(), &massnr);
                },
                [self, key, barcode](MemTable *answer) {
                    // An unknown dimension changes nothing and says nothing.
                    if (!self || !answer || answer->IsEmpty() || !self->LocateNr(key.nr))
                        return;
                    TWarenEingangFr &s = *self;
                    answer->First();
                    // Number and barcode are written in one edit, since the next entry passes on
                    // the old number only when both are filled.
                    s.vtArtikels.Edit();
                    s.vtArtikels.FieldByName(QStringLiteral("lagermassnr"))
                            .SetAsInteger(
                                    answer->FieldByName(QStringLiteral("lagermassnr")).AsInteger());
                    s.vtArtikels.FieldByName(QStringLiteral("LagerMasseBarcode"))
                            .SetAsString(barcode);
                    s.vtArtikels.Post();
                    s.BBackFromPaletteClick();
                    // For a position without a pallet, Save skips the server and the finishing
                    // step runs at once.
                    s.Save([self] {
                        if (self)
                            self->ArtikelAddedFinishAction();
                    });
                },
                QStringLiteral("TWarenEingangFr UpdateBestandMass"));
        // Stands after the call rather than in its answer handler, so it also runs when the server
        // finds no dimension. The handlers use the copied barcode, not the field.
        self->ResetArtikelEdit();
    });
}

void TWarenEingangFr::Save(std::function<void()> done, std::function<void()> failed)
{
    // The empty table is tested first, as it has no current record to read. Without a pallet there
    // is nothing to store, so done runs before Save returns and failed is not used.
    if (vtArtikels.IsEmpty()
        || vtArtikels.FieldByName(QStringLiteral("lagerbehaelternr")).IsNull()) {
        if (done)
            done();
        return;
    }
    // The values are taken now: the screen may start over before the work runs.
    const TPositionKey key = CurrentPosition(vtArtikels);
    const double menge = vtArtikels.FieldByName(QStringLiteral("menge")).AsFloat();
    Call<TPaletteStored>(
            [key, menge](int) {
                // The pallet comes first here but last in InsertArtikelBehaelter. All four numbers
                // are passed as int, so a swapped pair would go unnoticed by the compiler.
                ClientModule2->GetLogistikMethodsDMClient()->Save(key.pallet.toInt(), key.artnr,
                                                                  key.wenr, key.nr, menge);
                return std::make_unique<TPaletteStored>();
            },
            [done](TPaletteStored *) {
                // done runs without a check that the frame still exists; a callback that uses the
                // frame has to guard itself, as the callers in this file do with a QPointer.
                if (done)
                    done();
            },
            [self = QPointer<TWarenEingangFr>(this), failed](const Exception &e) {
                // With the frame gone, failed is not called either, so nothing outside the frame
                // may depend on one of the two callbacks always running.
                if (!self)
                    return;
                self->ExceptionHandling(e);
                // Ends the scan before failed runs, so the caller's handler already finds it
                // closed.
                self->EndScan();
                if (failed)
                    failed();
            },
            QStringLiteral("TWarenEingangFr Save"));
}
