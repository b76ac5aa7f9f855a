/*
 * Builds a form that corrects the stock of one article and walks a save through its checks. Init
 * resets the shared record fdata and starts loading the correction kinds. Leaving either quantity
 * box goes through the event filter to QuantityEntered, which keeps change and new stock in step
 * with the current stock. SpeichernClick then either goes straight to Save or first collects
 * serial numbers in FSerNrList, by selection for outgoing pieces and by repeated prompts for
 * incoming ones. Save sends copies of both and, on success, reports the change and closes the
 * screen.
 */
#include "app/articlecard/ArtikelBestandKorrekturFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/articlecard/PanelRows.h"
#include "app/articlecard/PanelSupport.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/ZOQPopupF.h"
#include "shared/BaseDSShared.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kCorrectionTabletIndent = 200;
constexpr int kCorrectionPhoneIndent = 100;

QString Number(double value)
{
    // Fifteen significant digits hide binary rounding noise: 0.2 plus 0.1 is stored as
    // 0.30000000000000004 but shown as 0.3, with the decimal sign of the locale.
    return QLocale().toString(value, 'g', 15);
}

} // namespace

TArtikelBestandKorrekturFr::TArtikelBestandKorrekturFr(QWidget *owner)
    : TVelkoraFr(owner)
    , editKorrMenge(new QLineEdit)
    , editKorrBestand(new QLineEdit)
    , comboArt(new QComboBox)
    , editGrund(new QLineEdit)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fList = new TPanelRows(this);
    layout->addWidget(fList);

    // Without a login object the narrower phone indent applies.
    const int indent
            = NewLoginF && NewLoginF->IsTablet() ? kCorrectionTabletIndent : kCorrectionPhoneIndent;
    fList->AddRow(QStringLiteral("Artikel-Nr."));
    fList->AddRow(QStringLiteral("Fabrikat"));
    fList->AddRow(QStringLiteral("Bezeichnung"));
    fList->AddRow(QStringLiteral("Bestand"));
    for (QLineEdit *box : {editKorrMenge, editKorrBestand}) {
        box->setAlignment(Qt::AlignRight);
        box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        box->setPlaceholderText(QStringLiteral("0"));
        box->installEventFilter(this);
        // Enter merely drops the focus. The focus-out event then evaluates the entry, so Enter and
        // leaving the box share one path and the value is not processed twice.
        connect(box, &QLineEdit::returnPressed, this, [box] { box->clearFocus(); });
    }
    fList->AddRow(QStringLiteral("Korrektur-M."), editKorrMenge)->SetIndent(indent, indent);
    fList->AddRow(QStringLiteral("Korrektur-Be."), editKorrBestand)->SetIndent(indent, indent);
    fList->AddRow(QStringLiteral("Art"), comboArt)->SetIndent(indent, indent);
    fList->AddRow(QStringLiteral("Grund"), editGrund)->SetIndent(indent, indent);
    // The activated signal comes from a user's choice, not from filling the box or setting its
    // index in code, so LoadKinds cannot write a kind into fdata by accident.
    connect(comboArt, &QComboBox::activated, this,
            [this](int index) { fdata.art = comboArt->itemData(index).toInt(); });
    connect(editGrund, &QLineEdit::editingFinished, this,
            [this] { fdata.grund = editGrund->text(); });

    auto *buttons = new QWidget;
    auto *h = new QHBoxLayout(buttons);
    h->setContentsMargins(Style::Metrics().padding, Style::Metrics().padding,
                          Style::Metrics().padding, Style::Metrics().padding);
    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), buttons);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), buttons);
    for (QPushButton *b : {btnSpeichern, btnAbbrechen}) {
        b->setMinimumHeight(Style::Metrics().touchTarget);
        h->addWidget(b);
    }
    fList->AddWidget(buttons);
    connect(btnSpeichern, &QPushButton::clicked, this, &TArtikelBestandKorrekturFr::SpeichernClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TArtikelBestandKorrekturFr::AbbrechenClick);
}

// The selector is held in a QPointer, so this turns null by itself once the widget is destroyed.
TCustomSelFr *TArtikelBestandKorrekturFr::SerNrSelector() const
{
    return FSerNrSelector;
}

// Can be called again for another article: everything entered before is dropped. A column missing
// in ads counts as empty text or 0 instead of failing.
void TArtikelBestandKorrekturFr::Init(int artnr, const MemTable &ads)
{
    const auto text = [&ads](const char *name) {
        const MemField *f = ads.FindField(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    const auto number = [&ads](const char *name) {
        const MemField *f = ads.FindField(QLatin1String(name));
        return f ? f->AsFloat() : 0.0;
    };
    // Replacing the whole record also resets the change to 0 and the kind to -1, so nothing
    // carries over from an earlier article.
    fdata = TData();
    fdata.artnr = artnr;
    fdata.ean = text("artnr") + QStringLiteral(" - ") + text("ean");
    fdata.fabrikat = text("fabrikat");
    fdata.artbez = text("artbez");
    fdata.bestand = number("bestand");
    // The new stock starts at the current stock because the change is 0. This sets up the rule
    // that new stock equals stock plus change.
    fdata.korrbestand = fdata.bestand;
    fdata.sernrrequired = int(number("sernrrequired"));
    // Rows are looked up by caption, so these four texts must stay identical to those used in the
    // constructor.
    fList->Row(QStringLiteral("Artikel-Nr."))->SetText(fdata.ean);
    fList->Row(QStringLiteral("Fabrikat"))->SetText(fdata.fabrikat);
    fList->Row(QStringLiteral("Bezeichnung"))->SetText(fdata.artbez);
    fList->Row(QStringLiteral("Bestand"))->SetText(Number(fdata.bestand));
    editGrund->clear();
    ShowQuantities();
    LoadKinds();
}

// Fills the kind box when the answer arrives. Each entry shows the name and carries the kind
// number as its data, which is what ends up in fdata.art and is sent on saving.
void TArtikelBestandKorrekturFr::LoadKinds()
{
    Call<MemTable>(
            [](int) { return ClientModule2->GetArtikelMethodsDMClient()->BestandKorrekturArten(); },
            [this](MemTable *kinds) {
                comboArt->clear();
                fdata.art = -1;
                // With no result the box stays empty and the kind stays -1, so SpeichernClick
                // refuses to save.
                if (!kinds)
                    return;
                for (kinds->First(); !kinds->Eof(); kinds->Next())
                    comboArt->addItem(kinds->FieldByName(QStringLiteral("name")).AsString(),
                                      kinds->FieldByName(QStringLiteral("bestandkorrekturartnr"))
                                              .AsInteger());
                // No kind is chosen until the user chooses one.
                comboArt->setCurrentIndex(-1);
            },
            QStringLiteral("TArtikelBestandKorrekturFr BestandKorrektur"));
}

void TArtikelBestandKorrekturFr::ShowQuantities()
{
    // 0 shows as the prompt of an empty box.
    editKorrMenge->setText(fdata.korrmenge != 0 ? Number(fdata.korrmenge) : QString());
    editKorrBestand->setText(fdata.korrbestand != 0 ? Number(fdata.korrbestand) : QString());
}

// Takes over one box and derives the other from the current stock. An emptied box counts as 0:
// clearing the change restores the current stock, while clearing the new stock at 12 pieces means
// a change of -12.
void TArtikelBestandKorrekturFr::QuantityEntered(QLineEdit *box)
{
    const QString text = box->text().trimmed();
    std::optional<double> value = 0.0;
    if (!text.isEmpty())
        value = PanelSupport::ParseNumber(text);
    if (!value) {
        ShowError(QStringLiteral("Eingegebener Wert ist nicht gültig."));
        // Puts the last accepted quantities back over the unreadable text; fdata has not been
        // touched yet.
        ShowQuantities();
        return;
    }
    // With a stock of 10, a change of -3 gives a new stock of 7, and a new stock of 4 gives a
    // change of -6.
    if (box == editKorrMenge) {
        fdata.korrmenge = *value;
        fdata.korrbestand = fdata.bestand + *value;
    } else {
        fdata.korrbestand = *value;
        fdata.korrmenge = *value - fdata.bestand;
    }
    ShowQuantities();
}

// Checks the entries in order and picks the route to Save. The serial number steps return here at
// once and call Save later from their own handlers.
void TArtikelBestandKorrekturFr::SpeichernClick()
{
    // The flag is set from the start of Save until its answer, so a second click in that time
    // cannot book the correction twice.
    if (fsaving)
        return;
    // A quantity still being typed counts as entered.
    for (QLineEdit *box : {editKorrMenge, editKorrBestand})
        if (box->hasFocus())
            box->clearFocus();
    fdata.grund = editGrund->text();
    if (fdata.art < 0) {
        ShowError(QStringLiteral("Keine Bestandskorrekturart gewählt!"));
        return;
    }
    // A change of 0 ends quietly, without a message or a server call.
    if (fdata.korrmenge == 0)
        return;
    // Starts every attempt with an empty list; numbers left from an abandoned round of prompts
    // would otherwise count towards this one.
    FSerNrList.clear();
    // Serial numbers are collected just for the value 2; any other value saves at once with an
    // empty list.
    if (fdata.sernrrequired != 2) {
        Save();
        return;
    }
    // Serial numbers are counted in pieces.
    if (fdata.korrmenge != std::trunc(fdata.korrmenge)) {
        ShowError(QStringLiteral("Anzahl der Seriennummer ist falsch!"));
        return;
    }
    // A negative change takes pieces out, so their numbers are picked from the loaded ones. A
    // positive change brings in pieces whose numbers have to be typed.
    if (fdata.korrmenge < 0)
        LoadSerialNumbers();
    else
        AskIncomingSerialNumber();
}

void TArtikelBestandKorrekturFr::LoadSerialNumbers()
{
    const int artnr = fdata.artnr;
    Call<MemTable>(
            [artnr](int) {
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelSerNr(artnr);
            },
            [this](MemTable *serials) {
                // A selector still open from an earlier attempt is closed first, so two of them
                // never compete for FSerNrSelector.
                if (fSerNrPopover)
                    fSerNrPopover->Close();
                fSerNrPopover = TZOQPopupF::ShowPopup<TCustomSelFr>(
                        {.size = TZOQPopupSize::Small, .deferShow = true});
                fSerNrPopover->NoDefaultControl();
                FSerNrSelector = fSerNrPopover->InnerFrame<TCustomSelFr>();
                FSerNrSelector->SetIsSearchVisible(false);
                FSerNrSelector->SetIsMultiSelectDisabled(false);
                FSerNrSelector->SetIsSelectConfirmNeeded(true);
                FSerNrSelector->OnMultiItemsSelected = [this] {
                    SerNrSelected();
                };
                if (serials)
                    for (serials->First(); !serials->Eof(); serials->Next()) {
                        const QString sernr
                                = serials->FieldByName(QStringLiteral("sernr")).AsString();
                        // The serial number serves as both caption and value, so the selected
                        // values can be sent as they are.
                        FSerNrSelector->AddItem(sernr, sernr);
                    }
                fSerNrPopover->SetCaption(QStringLiteral("Seriennummer"));
                // Shown last because deferShow held the popover back until the list and caption
                // were filled.
                fSerNrPopover->show();
            },
            QStringLiteral("TArtikelBestandKorrekturFr SaveBestandKorrektur"));
}

void TArtikelBestandKorrekturFr::SerNrSelected()
{
    if (!FSerNrSelector)
        return;
    const QStringList chosen = FSerNrSelector->SelectedStringValues();
    // The selection must match the size of the change exactly: -3 needs three numbers. On a
    // mismatch the popover stays open, so the user can adjust the choice.
    if (chosen.size() != qsizetype(std::fabs(fdata.korrmenge))) {
        ShowError(QStringLiteral("Anzahl der Seriennummer ist falsch!"));
        return;
    }
    fSerNrPopover->Close();
    FSerNrList = chosen;
    Save();
}

// Prompts for one number and calls itself from the handler until the list is long enough. For a
// change of 3 it asks again after the first and second number, and the third leads to Save.
void TArtikelBestandKorrekturFr::AskIncomingSerialNumber()
{
    auto *popup = new TPopupEditF(this);
    popup->Init(nullptr, false);
    popup->SetTitle(QStringLiteral("Seriennummer"));
    popup->SetKeysVisible(false);
    // The popup may answer after this form is gone, so the handler holds a guarded pointer and
    // checks it before use.
    popup->SetOnGetStrVal([self = QPointer<TArtikelBestandKorrekturFr>(this)](const QString &text) {
        if (!self)
            return;
        self->FSerNrList.append(text.trimmed());
        if (std::fabs(self->fdata.korrmenge) > self->FSerNrList.size())
            self->AskIncomingSerialNumber();
        else
            self->Save();
    });
    popup->Show();
}

void TArtikelBestandKorrekturFr::Save()
{
    // The values sent are those of this moment.
    const TData d = fdata;
    const QStringList sernrs = FSerNrList;
    fsaving = true;
    btnSpeichern->setEnabled(false);
    Call<TVarObj>(
            [d, sernrs](int) {
                TStringArray list;
                for (const QString &s : sernrs)
                    list.Values.push_back(s);
                ClientModule2->GetArtikelMethodsDMClient()->SaveBestandKorrektur(
                        d.artnr, d.art, d.sernrrequired, d.korrmenge, d.grund, &list);
                // The server call yields nothing to show; the empty object just gives Call a
                // result to hand over.
                return std::make_unique<TVarObj>();
            },
            [this, korrmenge = d.korrmenge](TVarObj *) {
                // The listener gets the quantity that was sent, even if fdata has changed since.
                // Closing comes last because the screen ends with it.
                fsaving = false;
                btnSpeichern->setEnabled(true);
                if (FOnKorrekturSaved)
                    FOnKorrekturSaved(korrmenge);
                Host().CloseFree();
            },
            [this](const Exception &e) {
                // The screen stays with its values; the user decides what to do.
                fsaving = false;
                btnSpeichern->setEnabled(true);
                ExceptionHandling(e);
            },
            QStringLiteral("TArtikelBestandKorrekturFr SaveBestandKorrektur"));
}

void TArtikelBestandKorrekturFr::AbbrechenClick()
{
    Host().CloseFree();
}

bool TArtikelBestandKorrekturFr::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == editKorrMenge || watched == editKorrBestand)
        && event->type() == QEvent::FocusOut)
        QuantityEntered(static_cast<QLineEdit *>(watched));
    // The event is passed on, so the box still does its own focus handling.
    return TVelkoraFr::eventFilter(watched, event);
}
