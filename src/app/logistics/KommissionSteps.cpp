// The picking screen's scan steps: the dispatcher, continue, the first pallet, the confirmation,
// the article display, another source place, shortage, skip, park, the full pallet and the
// handover. Each scan step ends with its finish, so the next scan sees its result.

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/AvailableLagerplaetzeFr.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/LogistikInfoItems.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/logistics/LogisticsDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/VelkoraConst.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Takes a scan or a button press through the picking run. ProcessInput chooses the handler from
// the session settings and FUeberGeben; the handler collects its arguments, calls the server
// through Step or Call, and the answer updates the article, the session and the layout. Buttons
// that act as steps hold fScans first and release it in their finish. When the pallet is full or
// no article is left, DoUebergaben switches to the handover, and HandleUebergabePlatz completes it
// and clears the run. A handler must either call its finish or pass it on, also on errors.
struct TKommStepObj
{
    std::unique_ptr<MemTable> ds;
};

// empty is the answer of the server call and finished comes back through its reference parameter.
// finished matters only for the text shown when the pallet is empty.
struct TKommEmptyObj
{
    bool empty = false;
    bool finished = false;
};

// Holds plain numbers: of the list of failed entries just the count is kept, because the screen
// only reports that there were some.
struct TKommUebergabeObj
{
    int inval = 0;
    int fails = 0;
};

// Collects the results of up to three server calls, so that the hints change together. offen and
// boxes stay null when the kind of transfer does not ask for them.
struct TKommHintsObj
{
    bool anyparked = false;
    QString gegenscan;
    QString kommpaletten;
    std::unique_ptr<MemTable> offen;
    std::unique_ptr<MemTable> boxes;
    QString empfaenger;
};

struct TKommEpopObj
{
    bool val = false;
    int epopid = 0;
};

// Result for calls that return nothing; its arrival alone says that the work went through.
struct TKommNoneObj
{
};

// The images of the shared image list: the priority glyphs start at 279 (279 + priority); 71 marks
// an article that was skipped or parked, 76 one that was confirmed.
constexpr int kPriorityImageBase = 279;
constexpr int kSkippedImage = 71;
constexpr int kConfirmedImage = 76;

// Reads a column that an answer may lack. Without the column the text is empty, so one loader can
// serve answers with different columns.
QString KommText(const MemTable &ds, const char *field)
{
    const MemField *f = ds.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

// Shows an image of the shared list on a glyph label: the index for whoever reads it, a sign
// for the eye.
void KommGlyph(QLabel *glyph, int image)
{
    glyph->setProperty("imageIndex", image);
    switch (image) {
    case kSkippedImage:
        glyph->setText(QStringLiteral("\u21B7"));
        break;
    case kConfirmedImage:
        glyph->setText(QStringLiteral("\u2714"));
        break;
    default:
        // An index other than the two marks is taken for a priority, and the base is subtracted
        // again to get its number.
        glyph->setText(QStringLiteral("P%1").arg(image - kPriorityImageBase));
        break;
    }
}

} // namespace

// --- Input ---------------------------------------------------------------------------------------

void TKommissionFr::Step(const QString &name, std::function<TStep()> work,
                         std::function<void(MemTable *)> done,
                         std::function<void(const Exception &)> failed)
{
    // Common frame for server calls that return a table. The table stays owned by the result
    // object, and done gets a plain pointer that may be null if the client returned none. Once the
    // screen is gone neither callback runs, so the callers' lambdas can use self without a check
    // of their own.
    QPointer<TKommissionFr> self(this);
    Call<TKommStepObj>(
            [work](int) {
                auto res = std::make_unique<TKommStepObj>();
                res->ds = work();
                return res;
            },
            [self, done](TKommStepObj *res) {
                if (self)
                    done(res->ds.get());
            },
            [self, failed](const Exception &e) {
                if (self)
                    failed(e);
            },
            QStringLiteral("TKommissionFr ") + name);
}

// Hands the text to fScans instead of calling a handler, so it is treated in turn with the scans.
void TKommissionFr::AutoPaletteClick()
{
    // Sent as it is, even empty: the server then takes a new picking pallet.
    const QString text = EInput->text();
    EInput->clear();
    fScans->Add(text);
}

// Decides what a scan means. A shortage comes first, then a handover, then normal picking; the
// order matters because the picking pallet is still set during the first two, and a quantity would
// otherwise be taken for an article.
void TKommissionFr::ProcessInput(const QString &text, TFinish finish)
{
    TLogistikSettingsDM &s = *LogistikSettingsDM;
    // A missing quantity is a number in every kind of picking: a text would book a shortage of
    // nothing.
    QVariant menge;
    if (s.IsFehlBestand()) {
        bool ok = false;
        // Accepts a comma or a point as decimal sign: 2,5 becomes 2.5 in the C locale. A text with
        // both, such as 1.234,5, turns into 1.234.5 and is rejected.
        const double value = QLocale::c().toDouble(
                QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        if (!ok) {
            ShowError(QStringLiteral("Fehlmenge ist nicht korrekt!"));
            // The shortage entry stays active after the error, so the next input is again read as
            // a quantity.
            finish();
            return;
        }
        menge = value;
    }
    // Pick lists have their own handlers for shortage and articles and share just the handover.
    // They leave here, so nothing below applies to them.
    if (s.IsPickliste) {
        if (s.IsFehlBestand())
            ProcessFehlbestand_Pickliste(menge, finish);
        else if (FUeberGeben)
            HandleUebergabePlatz(text, finish);
        else
            HandlePicklisteInput(text, finish);
        return;
    }
    UpdateKommMengeBeleg();
    if (s.IsFehlBestand()) {
        ProcessFehlbestand(menge, finish);
        return;
    }
    if (FUeberGeben) {
        HandleUebergabePlatz(text, finish);
        return;
    }
    SetInfo(tiArtikel);
    // With a picking pallet the text confirms an article. Without one it is a pallet number, and
    // HasRun decides whether the pallet joins the existing run or open work has to be looked up
    // first.
    if (s.IsKommissionierungPalette())
        HandleBehaelterInput(text, finish);
    else if (!HasRun())
        HandleKommContinue(text, finish);
    else
        HandleKommPaletteInput(text, finish);
}

// Looks up whether there is open work of the chosen kind before a run is continued with the
// scanned pallet. If there is none, the state is cleared and the worker returns to the menu.
void TKommissionFr::HandleKommContinue(const QString &aPalette, TFinish finish)
{
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    Step(
            QStringLiteral("OffeneKommissionierauftraege"),
            [groupid, grouplev, personal] {
                return ClientModule2->GetLogistikMethodsDMClient()->OffeneKommissionierauftraege(
                        groupid, grouplev, personal.get());
            },
            [self, aPalette, finish](MemTable *ds) {
                // Modes 2 and 7 have no column of their own: nothing to continue in.
                const QString column = QString::number(int(self->FTyp));
                // The answer has a column per kind of transfer, named by its number: for an FTyp
                // of 3 the column is 3. An empty table or an absent column gives null and counts
                // as no open work.
                const MemField *field = ds->IsEmpty() ? nullptr : ds->FindField(column);
                if (int(self->FTyp) >= 2 && field && field->AsInteger() != 0) {
                    // finish is passed on, so this path returns without calling it; otherwise the
                    // next scan could start before the run exists.
                    self->ContinueInKommissionierung(aPalette, finish);
                    return;
                }
                self->ClearKommissionierungState();
                self->ShowError(QStringLiteral("Keine offenen Kommissionieraufträge vorhanden."));
                self->SetTab(tiMenu);
                self->UpdateLayout();
                finish();
            },
            [self, finish](const Exception &e) {
                self->ShowError(self->InnerExceptionText(e));
                finish();
            });
}

// Starts the run on the server with the scanned pallet. Multi-MEPO only creates the run and the
// pallet and then goes to the boxes, while the other kinds get their first article in the answer.
void TKommissionFr::ContinueInKommissionierung(const QString &aPalette, TFinish finish)
{
    QPointer<TKommissionFr> self(this);
    if (LogistikSettingsDM->IsMultiMepo) {
        Call<TKommNoneObj>(
                [aPalette](int) {
                    ClientModule2->GetLogistikMethodsDMClient()
                            ->CreateMultiMepoKommissionierungAndPalette(aPalette);
                    return std::make_unique<TKommNoneObj>();
                },
                [self, finish](TKommNoneObj *) {
                    if (self)
                        self->GotoBoxes();
                    // Stands outside the check of self: finish is due even when the screen has
                    // closed, and it has to cope with that itself.
                    finish();
                },
                [self, finish](const Exception &) {
                    if (self)
                        self->DoKommDelete();
                    finish();
                },
                QStringLiteral("TKommissionFr CreateMultiMepoKommissionierungAndPalette"));
        return;
    }
    const int typ = int(FTyp);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    // The arrays are held by shared pointers because the work lambda needs them after this method
    // has returned; the client gets plain pointers into them.
    std::shared_ptr<TIntegerArray> versand
            = TIntegerArray::CreateFrom(SelectedVals(flowLaySpedition, false));
    std::shared_ptr<TIntegerArray> filialen
            = TIntegerArray::CreateFrom(SelectedVals(flowLayFil, false));
    const bool pickliste = LogistikSettingsDM->IsPickliste;
    Step(
            QStringLiteral("ContinueInKommissionierung"),
            [typ, aPalette, versand, filialen, groupid, grouplev, personal, pickliste] {
                return ClientModule2->GetLogistikMethodsDMClient()->ContinueInKommissionierung(
                        typ, aPalette, versand.get(), filialen.get(), groupid, grouplev,
                        personal.get(), pickliste);
            },
            [self, finish](MemTable *ds) {
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                finish();
            },
            [self, finish](const Exception &e) {
                // The run is gone with the failure; the worker is told why before the menu.
                self->ShowError(self->InnerExceptionText(e));
                self->DoKommDelete();
                finish();
            });
}

// Handles the pallet scan when a run exists but has no picking pallet yet. Multi-MEPO creates the
// pallet and returns to the boxes; otherwise the answer brings the first article for it.
void TKommissionFr::HandleKommPaletteInput(const QString &aPalette, TFinish finish)
{
    QPointer<TKommissionFr> self(this);
    if (LogistikSettingsDM->IsMultiMepo) {
        Call<TKommNoneObj>(
                [aPalette](int) {
                    ClientModule2->GetLogistikMethodsDMClient()->CreatePalette(aPalette);
                    return std::make_unique<TKommNoneObj>();
                },
                [self, finish](TKommNoneObj *) {
                    if (self)
                        self->GotoBoxes();
                    finish();
                },
                [self, finish](const Exception &e) {
                    if (self)
                        self->ExceptionHandling(e);
                    finish();
                },
                QStringLiteral("TKommissionFr CreatePalette"));
        return;
    }
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    std::shared_ptr<TNullableInteger> beleg = BelegNrArg();
    Step(
            QStringLiteral("FirstUmlagerungKommission"),
            [aPalette, beleg, groupid, grouplev, personal] {
                return ClientModule2->GetLogistikMethodsDMClient()->FirstUmlagerungKommission(
                        aPalette, beleg.get(), groupid, grouplev, personal.get());
            },
            [self, finish](MemTable *ds) {
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                finish();
            },
            [self, finish](const Exception &e) {
                // ProcessInput has already switched to the article page, which has nothing to show
                // after a failure. finish goes on to LoadPreviousStateIfAny, so it must not be
                // called here as well.
                self->SetInfo(tiEmpty);
                self->ShowError(self->InnerExceptionText(e));
                self->LoadPreviousStateIfAny(finish);
            });
}

// Confirms the current article with the scanned text and loads the next one from the same answer.
// On failure the current article stays, so it can be scanned again.
void TKommissionFr::HandleBehaelterInput(const QString &aPaletteOrEAN, TFinish finish)
{
    // Copies the labels before the call, while they still show the article being confirmed; the
    // answer overwrites them.
    ArchiveCurrentArtikel();
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    std::shared_ptr<TIntegerArray> excluded = ExcludedArg();
    std::shared_ptr<TNullableInteger> latest = LatestLagerPlatzArg();
    Step(
            QStringLiteral("KommissionBestaetige"),
            [aPaletteOrEAN, excluded, groupid, grouplev, personal, latest] {
                return ClientModule2->GetLogistikMethodsDMClient()->KommissionBestaetige(
                        aPaletteOrEAN, excluded.get(), groupid, grouplev, personal.get(),
                        latest.get());
            },
            [self, finish](MemTable *ds) {
                // The flag covers just the synchronous processing of the answer. A call started
                // inside ProcessData that answers later finds it reset.
                self->fAnotherArtikelInProgress = true;
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                self->fAnotherArtikelInProgress = false;
                finish();
            },
            [self, finish](const Exception &e) {
                self->ShowError(self->InnerExceptionText(e));
                finish();
            });
}

// --- The article ---------------------------------------------------------------------------------

void TKommissionFr::LoadKommisData(MemTable &res)
{
    // Restores the run's session values from a table row. Whether it is a multi-MEPO run is not
    // stored as such but read from the box number: an absent column or a null value means no.
    TLogistikSettingsDM &s = *LogistikSettingsDM;
    const MemField *box = res.FindField(QStringLiteral("lagerboxnr"));
    s.IsMultiMepo = box && !box->IsNull();
    s.Lagerkommissionierungnr
            = QVariant(res.FieldByName(QStringLiteral("lagerkommissionierungnr")).AsInteger());
    s.KommissPalette = QVariant(res.FieldByName(QStringLiteral("palette")).AsString());
}

// Shows a new article. The order counts: LoadAktPlatzData fills the labels, UpdateLastArtikel then
// builds its text from them, and ToggleEPOPer refreshes the layout once its answer is in.
void TKommissionFr::LoadData(MemTable &res)
{
    TLogistikSettingsDM &s = *LogistikSettingsDM;
    s.FuerAutomatikLagerplatz
            = res.FieldByName(QStringLiteral("fuerautomatiklagerplatz")).AsBoolean();
    flagerart = TLagerart(res.FieldByName(QStringLiteral("lagerart")).AsInteger());
    s.LagerPlatzUmlagerungNr
            = res.FieldByName(QStringLiteral("LagerPlatzUmlagerungNr")).AsVariant();
    txtKomissionPalette->setText(KommText(res, "palette"));
    const MemField *box = res.FindField(QStringLiteral("lagerboxnr"));
    txtBox->setText(box && !box->IsNull() ? KommText(res, "lagerboxbarcode") : QString());
    // ProcessFehlbestand stores the quantity before its call, so the article that follows a
    // shortage shows the note. It is cleared right after, and the article after that hides the
    // note. A place reported as empty has a null quantity and gives no note.
    if (FFehlBestand.isNull()) {
        RFehlbestStatus->hide();
    } else {
        RFehlbestStatus->show();
        txtFehlBestand->setText(QLocale().toString(FFehlBestand.toDouble()));
        FFehlBestand = QVariant();
    }
    LoadAktPlatzData(res);
    UpdateLastArtikel();
    ToggleEPOPer();
}

void TKommissionFr::LoadAktPlatzData(MemTable &res)
{
    SetInfo(tiArtikel);
    LogistikSettingsDM->ARTNR = res.FieldByName(QStringLiteral("artnr")).AsVariant();
    txtArtNr->setText(KommText(res, "artnr"));
    txtLagerplatz->setText(KommText(res, "aktplatzbez"));
    // Trimmed because the joining space would remain when one of the two parts is empty.
    txtFabrikat->setText(
            QString(KommText(res, "fabrikat") + QLatin1Char(' ') + KommText(res, "artbez"))
                    .trimmed());
    txtBehaelter->setText(KommText(res, "behaelter"));
    txtAnzahl->setText(KommText(res, "menge"));
    txtEANAsi->setText(KommText(res, "ean"));
    txtArtKat->setText(KommText(res, "gruppenbez"));
    txtFarbe->setText(KommText(res, "farbe"));
    txtBestande->setText(QStringLiteral("Best. Filiale:") + KommText(res, "filbestand")
                         + QStringLiteral(" VB:") + KommText(res, "verfbestand")
                         + QStringLiteral(" LP:") + KommText(res, "lpbestand"));
    FLatestLagerPlatz = res.FieldByName(QStringLiteral("lagerplatznr")).AsVariant();
    QStringList hinweis{KommText(res, "kommissionierhinweis")};
    // The condition is an index into the text table. 0 adds no hint, and the upper bound keeps a
    // number beyond the table from reading past its end.
    const int zustand = res.FieldByName(QStringLiteral("zustand")).AsInteger();
    if (zustand > 0 && zustand < int(VelkoraConst::ArtikelZustandText.size()))
        hinweis << QString::fromUtf8(VelkoraConst::ArtikelZustandText[size_t(zustand)]);
    const QString verkser = KommText(res, "verkser");
    if (!verkser.isEmpty())
        hinweis << QStringLiteral("Seriennummer: ") + verkser;
    // Without this, an empty picking hint would put a blank row above the others. If nothing is
    // left the text is empty, and UpdateLayout hides the label.
    hinweis.removeAll(QString());
    txtHinweis->setText(hinweis.join(QLatin1Char('\n')));
    // Priority 3 gives image 282, and KommGlyph turns that back into P3.
    KommGlyph(glyPriority,
              kPriorityImageBase + res.FieldByName(QStringLiteral("prioritaet")).AsInteger());
}

// Works one article behind: it shows the text stored by the previous call and then stores the
// current one. After 2 x A and then 1 x B, the label reads 2 x A. On the first call the stored
// text is still empty, and UpdateLayout hides the glyph.
void TKommissionFr::UpdateLastArtikel()
{
    txtKommArt->setText(FArtikelStr);
    // Relies on PassArrived having set the flag before LoadData; UpdateLayout resets it only
    // afterwards.
    KommGlyph(Glyph5, FUeberSpringen ? kSkippedImage : kConfirmedImage);
    FArtikelStr = txtAnzahl->text() + QStringLiteral(" x ") + txtFabrikat->text();
}

// Asks the server after each loaded article and keeps the answer for UpdateLayout and EPOPClick.
// Until it arrives the button follows the previous answer, which is why the layout is refreshed
// again here.
void TKommissionFr::ToggleEPOPer()
{
    QPointer<TKommissionFr> self(this);
    Call<TKommEpopObj>(
            [](int) {
                auto res = std::make_unique<TKommEpopObj>();
                // The call returns whether it is available and fills the id through its reference
                // parameter, so both results arrive together.
                res->val
                        = ClientModule2->GetLogistikMethodsDMClient()->IsEPOPAvailable(res->epopid);
                return res;
            },
            [self](TKommEpopObj *res) {
                if (!self)
                    return;
                self->fShowEpop = res->val;
                self->fEpopId = res->epopid;
                self->UpdateLayout();
            },
            QStringLiteral("TKommissionFr IsEPOPAvailable"));
}

// Sends the signal and ignores the answer. The id is copied, so the lambdas need neither the
// screen nor a QPointer.
void TKommissionFr::EPOPClick()
{
    const int id = fEpopId;
    Call<TKommNoneObj>(
            [id](int) {
                ClientModule2->GetCommonMethodsDMClient()->EPOP_Blink(id, 0, QString());
                return std::make_unique<TKommNoneObj>();
            },
            [](TKommNoneObj *) {}, QStringLiteral("TKommissionFr EPOP_Blink"));
}

void TKommissionFr::ArtInfoClick()
{
    const TSessionValue &artnr = LogistikSettingsDM->ARTNR;
    // Covers two cases: no value in the session, and a value that is null. Without an article
    // there is no card to open.
    if (!artnr || artnr->isNull())
        return;
    // artnr refers to the session value, which the next article replaces. The copied number keeps
    // the card on the article that was shown at the tap.
    const int nr = artnr->toInt();
    Host().Open<IArtikelDetailScreen>(kArtikelDetailScreen,
                                      [nr](IArtikelDetailScreen &card) { card.LoadArtikel(nr); });
}

// Opens the list of source places and leaves the change itself to ManualLagerplatz. The list calls
// back with the tapped item, and the QPointer covers the picking screen closing in the meantime.
void TKommissionFr::QuellPlatzClick()
{
    QPointer<TKommissionFr> self(this);
    Host().OpenFrame(QStringLiteral("TAvailableLagerplaetzeFr"), [self](TServicesFr *screen) {
        auto *list = qobject_cast<TAvailableLagerplaetzeFr *>(screen);
        if (!list)
            return;
        list->Init();
        list->SetOnItemClicked([self](QObject *sender) {
            if (self)
                self->ManualLagerplatz(sender);
        });
    });
}

// Moves the current order to the source place behind the tapped item. A sender of another type is
// ignored before scans are held, so no release is owed on that path.
void TKommissionFr::ManualLagerplatz(QObject *sender)
{
    auto *item = qobject_cast<TLogistikInfoItem2Fr *>(sender);
    if (!item)
        return;
    // Read before the list is closed, since closing it can destroy the item.
    const int behaelter = item->BehaelterNr;
    // Closes a frame only if another one is on top; without the check the picking screen could
    // close itself.
    if (Host().CurrentFrame() != this)
        Host().CloseFree();
    // The change of source is a step: scans wait for its answer.
    fScans->Hold();
    QPointer<TKommissionFr> self(this);
    // Passed to both outcomes: after a failure the scans have to go on too.
    auto release = [self] {
        if (self)
            self->fScans->Release();
    };
    Step(
            QStringLiteral("UpdateFahrbefehlLagerplatz"),
            [behaelter] {
                return ClientModule2->GetLogistikMethodsDMClient()->UpdateFahrbefehlLagerplatz(
                        behaelter);
            },
            [self, release](MemTable *ds) {
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                release();
            },
            [self, release](const Exception &e) {
                self->ExceptionHandling(e);
                release();
            });
}

// Gets a barcode from the camera and enters it through fScans, so it waits behind running steps
// like one from the scanner.
void TKommissionFr::CameraClick()
{
    QPointer<TKommissionFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
        auto *scan = qobject_cast<TBarcodeScanFr *>(screen);
        if (!scan)
            return;
        scan->OnBarcodeFound
                = [self, camera = QPointer<TBarcodeScanFr>(scan)](const QString &text) {
                      // Checks that the camera is still in front before closing, so that no other
                      // frame is closed in its place.
                      if (camera && camera->Host().CurrentFrame() == camera)
                          camera->Host().CloseFree();
                      if (self) {
                          self->EInput->setText(text);
                          self->EInput->clear();
                          self->fScans->Enter(text);
                      }
                  };
        scan->Init();
    });
}

// Copies the current article into two sets of labels, those ending in 2 and those ending in VP. It
// reads the labels and not the server data, so it must run before LoadData replaces their texts.
void TKommissionFr::ArchiveCurrentArtikel()
{
    txtArtNr2->setText(txtArtNr->text());
    txtFabrikat2->setText(txtFabrikat->text());
    txtBehaelter2->setText(txtBehaelter->text());
    txtAnzahl2->setText(txtAnzahl->text());
    txtEAN2->setText(txtEANAsi->text());
    txtArtKat2->setText(txtArtKat->text());
    txtKommissionPalette2->setText(txtKomissionPalette->text());
    txtBox2->setText(txtBox->text());
    txtArtnrVP->setText(txtArtNr->text());
    txtFabrikatVP->setText(txtFabrikat->text());
    txtBehaelterVP->setText(txtBehaelter->text());
    txtAnzahlVP->setText(txtAnzahl->text());
    txtArtKatVP->setText(txtArtKat->text());
    Text59->setText(txtKomissionPalette->text());
    txtBoxVP->setText(txtBox->text());
}

void TKommissionFr::NextArtikelClick()
{
    SetTab(tiMain);
    EInput->setFocus();
}

// --- Shortage, skip, park ------------------------------------------------------------------------

void TKommissionFr::FehlbestandClick()
{
    // Books nothing yet. The flag makes ProcessInput read the next entry as a quantity, and the
    // layout changes the caption and offers the button for an empty place.
    LogistikSettingsDM->FehlBestand = QVariant(true);
    UpdateLayout();
}

void TKommissionFr::LPLeerClick()
{
    // The place is empty: a null quantity, without the number check. It waits its turn like a
    // scan.
    fScans->Hold();
    QPointer<TKommissionFr> self(this);
    // The release is given to the handler as its finish, so scans wait until the server has
    // answered.
    auto release = [self] {
        if (self)
            self->fScans->Release();
    };
    if (LogistikSettingsDM->IsPickliste)
        ProcessFehlbestand_Pickliste(QVariant(), release);
    else
        ProcessFehlbestand(QVariant(), release);
}

// Books a shortage of the given quantity, or of an empty place when it is null, and continues with
// the article in the answer.
void TKommissionFr::ProcessFehlbestand(const QVariant &amenge, TFinish finish)
{
    // Stored before the call because LoadData reads it while the answer is processed; the error
    // branch takes it back.
    FFehlBestand = amenge;
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    std::shared_ptr<TIntegerArray> excluded = ExcludedArg();
    std::shared_ptr<TNullableInteger> latest = LatestLagerPlatzArg();
    // Keeps null apart from 0, so the server can tell an empty place from a typed quantity.
    auto menge = std::make_shared<TNullableDouble>(amenge);
    Step(
            QStringLiteral("FehlBestand"),
            [menge, excluded, groupid, grouplev, personal, latest] {
                return ClientModule2->GetLogistikMethodsDMClient()->FehlBestand(
                        menge.get(), excluded.get(), groupid, grouplev, personal.get(),
                        latest.get());
            },
            [self, finish](MemTable *ds) {
                // Switched off before the answer is processed, so a layout refresh from there no
                // longer shows the shortage entry. On failure the flag is left on and the quantity
                // can be entered again.
                LogistikSettingsDM->FehlBestand = QVariant(false);
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                finish();
            },
            [self, finish](const Exception &e) {
                // The entry stays active; the note is not shown for a shortage not booked.
                self->FFehlBestand = QVariant();
                self->Questions().ShowMessage(self->InnerExceptionText(e), QStringLiteral("Info"));
                finish();
            });
}

// Holds the scans until the skip is answered; otherwise a scan could still confirm the article
// that is being skipped. Pick lists have a skip of their own.
void TKommissionFr::UeberspringenClick()
{
    fScans->Hold();
    QPointer<TKommissionFr> self(this);
    auto release = [self] {
        if (self)
            self->fScans->Release();
    };
    if (LogistikSettingsDM->IsPickliste)
        PicklisteSkip(release);
    else
        PassStep(false, release);
}

void TKommissionFr::FreigegebenClick()
{
    fScans->Hold();
    QPointer<TKommissionFr> self(this);
    PassStep(true, [self] {
        if (self)
            self->fScans->Release();
    });
}

// Shared by skip and park, which send the same arguments to two different server calls. Both get
// the next article in the answer and go on in PassArrived.
void TKommissionFr::PassStep(bool park, TFinish finish)
{
    const TSessionValue &current = LogistikSettingsDM->LagerPlatzUmlagerungNr;
    // Only a skip passes this run by the transfer; a parked one is no longer released at all.
    if (!park && current && !current->isNull())
        FExcludedUmlags.push_back(current->toInt());
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    // Taken after the push_back above; that order has to stay if the transfer just skipped is to
    // be left out of the answer.
    std::shared_ptr<TIntegerArray> excluded = ExcludedArg();
    std::shared_ptr<TNullableInteger> latest = LatestLagerPlatzArg();
    std::shared_ptr<TNullableInteger> beleg = BelegNrArg();
    Step(
            park ? QStringLiteral("NichtFreigegeben") : QStringLiteral("UeberspringenUmlagerung"),
            [park, excluded, groupid, grouplev, personal, latest, beleg] {
                TLogistikMethodsDMClient *client = ClientModule2->GetLogistikMethodsDMClient();
                return park ? client->NichtFreigegeben(excluded.get(), groupid, grouplev,
                                                       personal.get(), latest.get(), beleg.get())
                            : client->UeberspringenUmlagerung(excluded.get(), groupid, grouplev,
                                                              personal.get(), latest.get(),
                                                              beleg.get());
            },
            [self, finish](MemTable *ds) {
                self->PassArrived(ds);
                finish();
            },
            [self, finish](const Exception &e) {
                self->ExceptionHandling(e);
                finish();
            });
}

// Shows the next article after a skip or a park, or turns to the handover when the answer is null
// or empty.
void TKommissionFr::PassArrived(MemTable *res)
{
    // Must come before LoadData, which picks the glyph for the passed article from it.
    // UpdateLayout at the end resets it.
    FUeberSpringen = true;
    if (res && !res->IsEmpty()) {
        LoadData(*res);
    } else {
        // Tells UbergabeHints to say that no further orders are left; that method clears it after
        // use.
        FKeineWeiterenData = true;
        DoUebergaben();
    }
    UpdateLayout();
}

// --- Handover ------------------------------------------------------------------------------------

void TKommissionFr::UebergabeClick()
{
    // Reports the pallet as full and then starts the handover. Scans stay held over both server
    // calls, so none of them is taken for an article in between.
    fScans->Hold();
    QPointer<TKommissionFr> self(this);
    Call<TKommNoneObj>(
            [](int) {
                ClientModule2->GetLogistikMethodsDMClient()->PaletteVoll();
                return std::make_unique<TKommNoneObj>();
            },
            [self](TKommNoneObj *) {
                if (!self)
                    return;
                self->IsPreUebergabe = false;
                // The hold is released by the finish of the second call, not here, because the
                // phase is known only after its answer.
                self->DoUebergaben([self] {
                    if (self)
                        self->fScans->Release();
                });
                self->UpdateLayout();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->ExceptionHandling(e);
                // DoUebergaben was not started on this path, so its finish cannot release the
                // scans.
                self->fScans->Release();
            },
            QStringLiteral("TKommissionFr PaletteVoll"));
}

void TKommissionFr::PreuebergabeClick()
{
    // With the flag cleared, DoUebergaben goes on to the handover page instead of opening the
    // pre-handover page again.
    IsPreUebergabe = false;
    DoUebergaben();
}

// Asks the server whether anything lies on the pallet before a handover place is requested. An
// empty pallet ends the run at once; otherwise the handover phase begins, with the pre-handover
// page first if IsPreUebergabe is set. On failure the phase does not change.
void TKommissionFr::DoUebergaben(TFinish finish)
{
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    const bool multimepo = LogistikSettingsDM->IsMultiMepo;
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    Call<TKommEmptyObj>(
            [groupid, grouplev, multimepo, personal](int) {
                auto res = std::make_unique<TKommEmptyObj>();
                res->empty = ClientModule2->GetLogistikMethodsDMClient()->CheckIfEmptyPalette(
                        res->finished, groupid, grouplev, multimepo, personal.get());
                return res;
            },
            [self, finish](TKommEmptyObj *res) {
                if (self) {
                    if (res->empty) {
                        self->Text9->setText(
                                res->finished
                                        ? QStringLiteral("Kommissionierpalette ist leer. Keine "
                                                         "weiteren offenen Kommissionieraufträge "
                                                         "vorhanden.")
                                        : QStringLiteral("Kommissionierpalette ist leer. Bitte "
                                                         "nächste Kommissionierpalette scannen und "
                                                         "mit der Kommissionierung fortfahren."));
                        if (LogistikSettingsDM->IsPickliste)
                            self->SetTab(tiMenu);
                        else
                            self->SetInfo(tiOKMessage);
                        // Clears the run because an empty pallet has nothing to hand over. The
                        // next scan then begins as a pallet scan again.
                        self->ClearKommissionierungState();
                    } else {
                        // From here ProcessInput sends scans to HandleUebergabePlatz, as long as
                        // no shortage is being entered.
                        self->FUeberGeben = true;
                        if (self->IsPreUebergabe) {
                            self->SetTab(tiPreUebergabe);
                        } else {
                            self->SetTab(tiMain);
                            self->SetInfo(tiUbergabe);
                        }
                        self->EInput->setFocus();
                    }
                    self->UpdateLayout();
                }
                // finish is optional here: buttons that hold no scans call without one, and
                // calling an empty std::function would throw.
                if (finish)
                    finish();
            },
            [self, finish](const Exception &e) {
                if (self)
                    self->ShowError(self->InnerExceptionText(e));
                if (finish)
                    finish();
            },
            QStringLiteral("TKommissionFr CheckIfEmptyPalette"));
}

// Refreshes the hints of the handover page. What the screen knows itself is set at once; the rest
// is hidden first and filled in by the server's answer, so hints from an earlier handover do not
// linger.
void TKommissionFr::UbergabeHints()
{
    RArtInfo->setVisible(Info() == tiArtikel);
    if (Info() != tiUbergabe)
        return;
    const bool abholung = FTyp == TUmlagerungTyp::utAbholung;
    RUeberAbhol->setVisible(abholung);
    RUeberLiefer->setVisible(!abholung);
    RUeberKeineWiteren->setVisible(FKeineWeiterenData);
    // The flag is good for one display. The answer below can still show the same hint if the
    // server counts no open orders.
    FKeineWeiterenData = false;
    RArtikelAlreadyInLP->hide();
    RParkedFahrbefehle->hide();
    const bool mepo = FTyp == TUmlagerungTyp::utMEPO || FTyp == TUmlagerungTyp::utRuecksendung;
    const bool askMepo = mepo && FUeberGeben;
    const bool multimepo = LogistikSettingsDM->IsMultiMepo;
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    const QString column = TypColumn();
    // Numbers the requests. If request 4 answers after request 5 was sent, 4 no longer equals
    // fHintsSeq and its result is dropped.
    const int seq = ++fHintsSeq;
    QPointer<TKommissionFr> self(this);
    // The hints come in one answer: an older one never lands over a newer handover.
    Call<TKommHintsObj>(
            [mepo, askMepo, groupid, grouplev, personal](int) {
                auto res = std::make_unique<TKommHintsObj>();
                TLogistikMethodsDMClient *client = ClientModule2->GetLogistikMethodsDMClient();
                // The two conditions differ: the box information needs the handover phase as well,
                // while the open orders are asked for whenever the kind of transfer fits.
                if (askMepo)
                    res->boxes
                            = client->MepoInfo(res->anyparked, res->gegenscan, res->kommpaletten);
                if (mepo)
                    res->offen = client->OffeneKommissionierauftraege(groupid, grouplev,
                                                                      personal.get());
                res->empfaenger = client->Empfaenger();
                return res;
            },
            [self, seq, askMepo, multimepo, column](TKommHintsObj *res) {
                if (!self || seq != self->fHintsSeq)
                    return;
                if (askMepo) {
                    if (res->boxes)
                        self->FillBoxStatus(*res->boxes);
                    self->RParkedFahrbefehle->setVisible(res->anyparked);
                    // The hint names a single place, so multi-MEPO leaves it out, as does an
                    // answer without a place.
                    if (multimepo || res->gegenscan.isEmpty()) {
                        self->RArtikelAlreadyInLP->hide();
                    } else {
                        self->RArtikelAlreadyInLP->setText(
                                QStringLiteral("Auf ") + res->gegenscan
                                + QStringLiteral(" befinden sich bereits Artikel für denselben "
                                                 "Beleg (")
                                + res->kommpaletten + QStringLiteral(")."));
                        self->RArtikelAlreadyInLP->show();
                    }
                }
                if (res->offen && !res->offen->IsEmpty()) {
                    const MemField *field = res->offen->FindField(column);
                    // Only a count of 0 in the column of this kind shows the hint. An absent
                    // column says nothing about open orders and leaves the hint as it is.
                    if (field && field->AsInteger() == 0)
                        self->RUeberKeineWiteren->show();
                }
                self->txtEmpfaenger->setText(res->empfaenger);
            },
            QStringLiteral("TKommissionFr Uebergabehinweise"));
}

// Puts the pallet on the scanned handover place and ends the run. The next page depends on the
// kind of picking: a message asking for the next pallet, or the menu.
void TKommissionFr::HandleUebergabePlatz(const QString &aPlatz, TFinish finish)
{
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    const bool multimepo = LogistikSettingsDM->IsMultiMepo;
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    Call<TKommUebergabeObj>(
            [aPlatz, groupid, grouplev, multimepo, personal](int) {
                auto res = std::make_unique<TKommUebergabeObj>();
                std::unique_ptr<TIntegerArray> fails;
                res->inval = ClientModule2->GetLogistikMethodsDMClient()->KommissionUbergabePlatz(
                        aPlatz, groupid, grouplev, multimepo, fails, personal.get());
                // The list is an output parameter and can still be null after the call, which
                // counts as no failures.
                res->fails = fails ? fails->Count() : 0;
                return res;
            },
            [self, finish](TKommUebergabeObj *res) {
                if (self) {
                    TLogistikSettingsDM &s = *LogistikSettingsDM;
                    // Reported in addition to the result: the handover itself went through, so the
                    // method goes on and closes the run.
                    if (res->fails > 0)
                        self->ShowError(QStringLiteral(
                                "Lagerplatzumlagerung menge und Abholpos menge nicht gleich."));
                    // A result other than 0 means there is more to pick and asks for the next
                    // pallet; 0 says that no open orders are left.
                    self->Text9->setText(
                            res->inval != 0
                                    ? QStringLiteral("Ware auf Übergabeplatz erfolgreich "
                                                     "eingelagert! Bitte nächste "
                                                     "Kommissionierpalette scannen und mit der "
                                                     "Kommissionierung fortfahren.")
                                    : QStringLiteral("Ware auf Übergabeplatz erfolgreich "
                                                     "eingelagert! Keine weiteren offenen "
                                                     "Kommissionieraufträge vorhanden."));
                    if (!s.IsEinzelAbholung()) {
                        self->SetInfo(tiOKMessage);
                    } else {
                        if (self->feinzelbeleg && self->chbWaren->isChecked()) {
                            // Both numbers are copied before the state is cleared below, as the
                            // goods issue screen still needs them when it opens.
                            const int rechnr = s.BelegNr->toInt();
                            const int kommnr
                                    = TLogistikSettingsDM::AsInt(s.Lagerkommissionierungnr);
                            self->Host().Open<IWarenAusgabeScreen>(
                                    kWarenAusgabeScreen, [rechnr, kommnr](IWarenAusgabeScreen &w) {
                                        w.Init(rechnr, kommnr);
                                    });
                        } else {
                            self->Questions().ShowMessage(
                                    QStringLiteral("Ware auf Übergabeplatz erfolgreich "
                                                   "eingelagert."),
                                    QStringLiteral("Info"));
                        }
                        self->SetTab(tiMenu);
                    }
                    // These two kinds end in the menu even when the message page was chosen above.
                    // The settings have to be read before the next line clears the run.
                    if (self->IsFilialMulti() || s.IsPickliste)
                        self->SetTab(tiMenu);
                    // Comes after the last use of the session values and before UpdateLayout, so
                    // the buttons are worked out for a screen without a run.
                    self->ClearKommissionierungState();
                    self->UpdateLayout();
                    self->CheckAbholungenStatus();
                }
                finish();
            },
            [self, finish](const Exception &e) {
                // The handover phase stays: the next scan is again a handover place.
                if (self)
                    self->ShowError(self->InnerExceptionText(e));
                // Called after success and failure alike, and even when the screen has closed.
                finish();
            },
            QStringLiteral("TKommissionFr KommissionUbergabePlatz"));
}
