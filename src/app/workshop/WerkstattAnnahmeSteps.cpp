// The intake wizard's steps: customer, device choice and device data, fault and order
// information, appointment and delivery address, with the pick lists behind them.

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/KundeMethodsDMClient.h"
#include "api/TerminenMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/KundWerkstattFr.h"
#include "app/workshop/ServicePlatormFr.h"
#include "app/workshop/WerkstattAnnahmeFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/articles/ArtikelPicker.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/base/TerminSettingsDM.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace AnnahmeRules;

namespace {

// A column the table does not have and a null value both come back as empty text. Callers can
// therefore read optional columns without a check, but they cannot tell the two cases apart.
QString IntakeText(const MemTable &t, const char *field)
{
    const MemField *f = t.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Works like IntakeText but keeps the column's own type. A missing column or a null gives an
// invalid QVariant, so a field can be stored as having no value instead of as empty text. Where a
// number is needed, toInt() on it gives 0.
QVariant IntakeVar(const MemTable &t, const char *field)
{
    const MemField *f = t.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

} // namespace

// Builds all pages in one pass. p is pointed at the next page by each StepPage call, so a widget
// lands on the page fetched last before it, and moving a line across such a call moves the widget
// to another step. The names given here are also keys for later lookups, such as Tile(name) in
// ToggleFinish and the fdetails entries, so a rename has to be carried through to those places.
void TWerkstattAnnahmeFr::BuildSteps()
{
    // Adds a detail row and ties its value label to a record field through the "field" property.
    // AddItem must have put the label into fdetails under the row's name before the property is
    // set, because the lookup result is used without a test. Leaving out click gives a row with no
    // action of its own.
    const auto item = [this](QVBoxLayout *page, const char *name, const char *caption,
                             const char *field, std::function<void()> click = {}) {
        QWidget *row
                = AddItem(page, QLatin1String(name), QString::fromUtf8(caption), std::move(click));
        fdetails.value(QLatin1String(name))->setProperty("field", QLatin1String(field));
        return row;
    };
    // Edits passed through here are kept in fliftEdits and send their events through this frame's
    // event filter first. An edit added without it, such as "fabrikat", takes no part in that
    // handling.
    const auto lift = [this](QLineEdit *edit) {
        fliftEdits << edit;
        edit->installEventFilter(this);
    };

    // Step 1: the customer.
    QVBoxLayout *p = StepPage(kKunde);
    AddTile(p, QStringLiteral("btnSearch"), QStringLiteral("Kunde"), [this] { btnSearchClick(); });
    AddTile(p, QStringLiteral("rctNewKunde"), QStringLiteral("Neuer Kunde"),
            [this] { rctNewKundeClick(); });
    item(p, "lbiKundNr", "Kund.-Nr.", "kundnr");
    item(p, "lbiName", "Name", "completeName");
    item(p, "lbiZusatz", "Zusatz", "firma");
    item(p, "lbiStrasse", "Strasse", "strasse");
    item(p, "lbiPLZOrt", "PLZ/Ort", "plzort");
    item(p, "lbiLand", "Land", "land");
    item(p, "lbiTelefon", "Telefon", "telefon1");
    item(p, "lbiMobil", "Mobil", "mobiltel");
    item(p, "lbiEmail", "Email", "email");
    item(p, "lbiAnsprech", "Ansprechpartner", "completeansprechname",
         [this] { lbiAnsprechClick(); });
    lift(AddEdit(p, QStringLiteral("Auftraggeber"), "auftragg"));
    p->addStretch(1);

    // Step 2: where the device data come from.
    p = StepPage(kChooseGeraet);
    AddTile(p, QStringLiteral("rctInput"), QStringLiteral("Freie Geräteeingabe"),
            [this] { rctInputClick(); });
    AddTile(p, QStringLiteral("rctKartei"), QStringLiteral("Gerät aus Kundenkartei"),
            [this] { rctKarteiClick(); });
    AddTile(p, QStringLiteral("rctHistorie"), QStringLiteral("Gerät aus Servicehistorie"),
            [this] { rctHistorieClick(); });
    p->addStretch(1);

    // Step 3: the device.
    p = StepPage(kGeraet);
    item(p, "lbiRepArt", "Reparaturart", "atypbez", [this] { lbiRepArtClick(); });
    item(p, "lbiGer", "Gerätart", "geraeteart", [this] { lbiGerClick(); });
    // One pointer serves all the edits with a side button, here and on the fault page. AddEdit
    // sets it to the button just made, so the object name and the connection have to follow at
    // once, before the next AddEdit overwrites it.
    QPushButton *search = nullptr;
    AddEdit(p, QStringLiteral("Fabrikat"), "fabrikat", &search, QStringLiteral("Suche"));
    search->setObjectName(QStringLiteral("btnSearchFabrikat"));
    connect(search, &QPushButton::clicked, this, [this] { btnSearchFabrikatClick(); });
    item(p, "lbiArtnr", "Artnr", "artnr");
    AddEdit(p, QStringLiteral("Art.-Bez."), "artikel", &search, QStringLiteral("Suche"));
    search->setObjectName(QStringLiteral("btnSearchArtikel"));
    connect(search, &QPushButton::clicked, this, [this] { btnSearchArtikelClick(); });
    AddEdit(p, QStringLiteral("Seriennr."), "gernr", &search, QStringLiteral("Scan"));
    search->setObjectName(QStringLiteral("btnScan"));
    connect(search, &QPushButton::clicked, this, [this] { btnScanClick(); });
    AddEdit(p, QStringLiteral("Zubehör"), "zubehoer", &search, QStringLiteral("Suche"));
    search->setObjectName(QStringLiteral("BZubehorSearch"));
    connect(search, &QPushButton::clicked, this, [this] { BZubehorSearchClick(); });
    item(p, "lbiRechnr", "Rechnr.", "rechnr");
    lift(AddEdit(p, QStringLiteral("Fremdkauf"), "extbelegnr"));
    lift(AddEdit(p, QStringLiteral("Policennr."), "contactnr"));
    item(p, "lbiAuftragArt", "Auftragsart", "repart_calc", [this] { lbiAuftragArtClick(); });
    lift(AddEdit(p, QStringLiteral("Kaufdatum"), "kaufdatum"));
    lift(AddEdit(p, QStringLiteral("Garantie/M"), "garantie"));
    // This label is bound to no record field. KarteiSelected clears it and fills it again when a
    // purchase is taken over from the customer's card.
    lblVersicherung = new QLabel(p->parentWidget());
    lblVersicherung->setObjectName(QStringLiteral("lblVersicherung"));
    lblVersicherung->setWordWrap(true);
    lblVersicherung->setContentsMargins(8, 4, 8, 4);
    p->addWidget(lblVersicherung);
    p->addStretch(1);

    // Step 4: the fault.
    p = StepPage(kErrorInfo);
    // The field name is empty because the fault text is shown in the memo below and not in this
    // row. The row serves to open the list of ready-made fault texts.
    item(p, "lbhFehler", "Fehlerangabe", "", [this] { lbhFehlerClick(); });
    memoFehler = new QTextEdit(p->parentWidget());
    memoFehler->setObjectName(QStringLiteral("memoFehler"));
    memoFehler->setAcceptRichText(false);
    memoFehler->setMinimumHeight(120);
    p->addWidget(memoFehler);
    // textChanged also fires when code puts text into the memo. The comparison stops a text that
    // came from the record from being written straight back to it, so only a real difference
    // reaches SetField.
    connect(memoFehler, &QTextEdit::textChanged, this, [this] {
        if (memoFehler->toPlainText() != Value("fehlerinfo").toString())
            SetField("fehlerinfo", memoFehler->toPlainText());
    });
    AddEdit(p, QStringLiteral("Bemerkung"), "bemerkung", &search, QStringLiteral("Suche"));
    search->setObjectName(QStringLiteral("lbiBemerkung"));
    connect(search, &QPushButton::clicked, this, [this] { lbiBemerkungClick(); });
    AddEdit(p, QStringLiteral("Gerätezustand"), "zustand", &search, QStringLiteral("Suche"));
    search->setObjectName(QStringLiteral("lbiStatus"));
    connect(search, &QPushButton::clicked, this, [this] { lbiStatusClick(); });
    AddTile(p, QStringLiteral("btnFoto"), QStringLiteral("Fotos"), [this] { btnFotoClick(); });
    p->addStretch(1);

    // Step 5: the order information.
    p = StepPage(kInfo);
    item(p, "lbiAnnehmer", "Annehmer", "annehmer", [this] { BAnnehmerSucheClick(); });
    item(p, "lbiTechniker", "Techniker", "techniker", [this] { BTechnikerSucheClick(); });
    AddEdit(p, QStringLiteral("Erforderl. Anz."), "anzahlung");
    AddEdit(p, QStringLiteral("Kostengrenze"), "kostengrenze");
    AddEdit(p, QStringLiteral("Priorität"), "prior");
    // The row widget is kept so that the remove button can be added to its layout. A tap on the
    // row opens the list of loan devices, while the button empties the choice.
    QWidget *leih = item(p, "lbiLeihGer", "Leihgerät", "leihgerbez", [this] { lbiLeihGerClick(); });
    auto *remove = new QPushButton(QStringLiteral("Entfernen"), leih);
    remove->setObjectName(QStringLiteral("BDeleteLeihGer"));
    remove->setMinimumHeight(Style::Metrics().touchTarget);
    leih->layout()->addWidget(remove);
    connect(remove, &QPushButton::clicked, this, [this] { BDeleteLeihGerClick(); });
    // Switches a finger taps anywhere on, not only on the box and its caption.
    chkAussendienst = new TTouchSwitch(QStringLiteral("Außendienst"), p->parentWidget());
    chkAussendienst->setObjectName(QStringLiteral("chkAussendienst"));
    chkAussendienst->setMinimumHeight(Style::Metrics().touchTarget);
    chkAussendienst->setContentsMargins(8, 0, 8, 0);
    p->addWidget(chkAussendienst);
    connect(chkAussendienst, &QCheckBox::toggled, this, [this](bool on) { SetAussendienst(on); });
    p->addStretch(1);

    // Step 6: whether an appointment is needed.
    p = StepPage(kNeedTermin);
    AddTile(p, QStringLiteral("rctNoTermin"), QStringLiteral("Kein Termin"),
            [this] { rctNoTerminClick(); });
    AddTile(p, QStringLiteral("rctNewTermin"), QStringLiteral("Termin vereinbaren"),
            [this] { rctNewTerminClick(); });
    p->addStretch(1);

    // Step 7: the appointment booked.
    p = StepPage(kTermin);
    // AddItem files each label in fdetails, and take() moves it over to ftermin under its caption.
    // The appointment is not part of the intake record, so these labels are filled by LoadTermin
    // and emptied by DeleteTermin. LoadTermin looks them up by the same captions and uses the
    // result untested, so a caption changed here must be changed there too.
    for (const char *caption : {"Beginn", "Ende", "Bezeichnung", "Personal", "Terminkategorie"}) {
        const QString name = QStringLiteral("lbiTermin") + QString::fromUtf8(caption);
        AddItem(p, name, QString::fromUtf8(caption), {});
        ftermin.insert(QString::fromUtf8(caption), fdetails.take(name));
    }
    AddTile(p, QStringLiteral("rctDeleteTermin"), QStringLiteral("Termin löschen"),
            [this] { rctDeleteTerminClick(); });
    AddTile(p, QStringLiteral("rctEditTermin"), QStringLiteral("Termin ändern"),
            [this] { rctEditTerminClick(); });
    chkLA = new TTouchSwitch(QStringLiteral("Abweichende Lieferadresse"), p->parentWidget());
    chkLA->setObjectName(QStringLiteral("chkLA"));
    chkLA->setMinimumHeight(Style::Metrics().touchTarget);
    chkLA->setContentsMargins(8, 0, 8, 0);
    p->addWidget(chkLA);
    // toggled, unlike clicked, also fires when code changes the switch. Setting it from code
    // therefore also opens the address page or empties the address, just as a tap does.
    connect(chkLA, &QCheckBox::toggled, this, [this](bool on) { SetAbweichendeLieferadresse(on); });
    p->addStretch(1);

    // The delivery address.
    p = StepPage(kLieferAdresse);
    AddTile(p, QStringLiteral("rctKundeLA"), QStringLiteral("Gespeicherte LA aus Kundenstamm"),
            [this] { rctKundeLAClick(); });
    AddTile(p, QStringLiteral("rctCreateNewLA"), QStringLiteral("Neue abweichende LA erfassen"),
            [this] { rctCreateNewLAClick(); });
    AddTile(p, QStringLiteral("rctLASearchKunde"), QStringLiteral("LA ist ein anderer Kunde"),
            [this] { rctLASearchKundeClick(); });
    item(p, "lbiLAKundNr", "Kunden-Nr.", "LA_kundnr");
    item(p, "lbiLAName", "Name", "LA_completename");
    item(p, "lbiLAStrasse", "Strasse", "LA_strasse");
    item(p, "lbiLAOrt", "PLZ/Ort", "LA_completeort");
    item(p, "lbiLATelefon", "Telefon", "LA_telefon1");
    item(p, "lbiLATelefon2", "Telefon2", "LA_telefon2");
    p->addStretch(1);

    // Step 8: what follows the save.
    p = StepPage(kFinish);
    // The first text of each pair is the key by which ToggleFinish finds both the flag and the
    // tile, and the second is only the caption. A new entry here needs a matching branch there, or
    // its tile does nothing.
    for (const auto &[name, text] : {std::pair{"FNeedSendEmail", "E-Mail Versand"},
                                     std::pair{"FNeedSignature", "Elektronische Unterschrift"},
                                     std::pair{"FNeedPrintPDF", "Druck PDF"},
                                     std::pair{"FNeedPrintEtikett", "Druck Etikett"}}) {
        // The key is a copy captured by value, because the click handler runs long after the loop
        // variables are gone.
        const QString key = QLatin1String(name);
        QPushButton *tile
                = AddTile(p, key, QString::fromUtf8(text), [this, key] { ToggleFinish(key); });
        // Transparent is the colour ToggleFinish uses for a flag that is off.
        tile->setProperty("fill", QColor(0, 0, 0, 0));
    }
    p->addStretch(1);
}

// --- Pick lists ------------------------------------------------------------------------------

void TWerkstattAnnahmeFr::FillPicker(QListWidget *list, MemTable *rows, const char *textField,
                                     const std::vector<std::pair<const char *, const char *>> &data)
{
    // Rows are appended and the list is not emptied first, so callers clear it themselves. A null
    // table adds nothing.
    if (!rows)
        return;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QVariantMap values;
        // Each pair names the key to store and the column to read. With {{"nr", "atyp"}}, a row
        // whose atyp is 3 carries nr = 3 behind its text, and PickTapped reads it back under "nr".
        for (const auto &[key, field] : data)
            values.insert(QLatin1String(key), IntakeVar(*rows, field));
        AddPickRow(list, IntakeText(*rows, textField), values);
    }
}

// The page slides in at once and the rows follow when the server answers. Without always, a list
// that has rows is shown as it is, so the server is asked once and again only while the list is
// still empty. always is for lists whose content depends on other input or must be fresh each
// time.
void TWerkstattAnnahmeFr::LoadPicker(QListWidget *list, QWidget *tab,
                                     std::function<std::unique_ptr<MemTable>()> load,
                                     const char *textField,
                                     const std::vector<std::pair<const char *, const char *>> &data,
                                     const QString &workname, bool always)
{
    if (always || list->count() == 0) {
        // Empties the list before the page slides in, so that rows of an earlier load are not on
        // offer while the new ones are on their way.
        list->clear();
        // The answer can arrive after the list widget has been destroyed. The QPointer is null by
        // then and the rows are dropped.
        QPointer<QListWidget> target(list);
        Call<MemTable>([load = std::move(load)](int) { return load(); },
                       [this, target, textField, data](MemTable *rows) {
                           if (target) {
                               // Needed although the list was cleared before the call. Two taps
                               // before the first answer find an empty list both times and start
                               // two loads, and without this the second answer would add every row
                               // again.
                               target->clear();
                               FillPicker(target, rows, textField, data);
                           }
                       },
                       workname);
    }
    SlideTo(tab);
}

// One handler serves all the pick lists. The list widget decides which fields are written, taking
// the row's text, its stored values, or both. An unknown list or a row out of range ends here
// without leaving the page, while a handled choice goes on to BackToMain.
void TWerkstattAnnahmeFr::PickTapped(QListWidget *list, int row)
{
    if (!list || row < 0 || row >= list->count())
        return;
    const QString text = list->item(row)->text();
    const QVariantMap data = list->item(row)->data(Qt::UserRole).toMap();
    if (list == lvAnsprech) {
        SetField("ansprechvorname", data.value(QStringLiteral("vorname")));
        SetField("ansprechname", data.value(QStringLiteral("name")));
        SetField("kundansprechnr", data.value(QStringLiteral("nr")));
    } else if (list == lvFabrikat) {
        SetField("fabrikat", text);
    } else if (list == lvZubehor) {
        SetField("zubehoer", text);
    } else if (list == lvStatus) {
        SetField("zustand", text);
    } else if (list == lvFehler) {
        SetField("fehlerinfo", text);
    } else if (list == lvBemerkung) {
        SetField("bemerkung", text);
    } else if (list == liRepart) {
        SetField("repart", data.value(QStringLiteral("art")));
    } else if (list == lvLeihGer) {
        SetField("leihgernr", data.value(QStringLiteral("nr")));
        SetField("leihgerbez", text);
    } else if (list == lvRauftragTyp) {
        const int atyp = data.value(QStringLiteral("nr")).toInt();
        SetField("atyp", atyp);
        // FATyp mirrors the record's atyp. WerkstattHistorieSelected sets the same pair, and any
        // other place that changes one has to change both.
        FATyp = atyp;
        SetField("atypbez", text);
        // Must come after atyp is stored, since the suggestion is looked up by the order type in
        // the record. It may fill in the device type on its own when the article's groups are
        // known.
        GetGerArtVorschlag();
    } else if (list == lvGerArt) {
        SetField("gerartnr", data.value(QStringLiteral("nr")));
        SetField("geraeteart", text);
    } else if (list == lvLA) {
        if (row >= vtLA.RecordCount())
            return;
        // The list was filled from vtLA in table order, so the row number leads to the record.
        // List rows count from 0 and record numbers from 1, which makes row 2 record 3. Sorting or
        // filtering lvLA on its own would pick the wrong address.
        vtLA.SetRecNo(row + 1);
        SetField("LA_kundnr", IntakeVar(vtLA, "kundnr"));
        SetField("LA_adrnr", IntakeVar(vtLA, "adressenr"));
        SetField("LA_name", IntakeText(vtLA, "name"));
        SetField("LA_vorname", IntakeText(vtLA, "vorname"));
        SetField("LA_strasse", IntakeText(vtLA, "strasse"));
        SetField("LA_ort", IntakeText(vtLA, "ort"));
        SetField("LA_plz", IntakeText(vtLA, "plz"));
        SetField("LA_telefon1", IntakeText(vtLA, "telefon"));
        SetField("LA_telefon2", IntakeText(vtLA, "telefon2"));
    } else {
        return;
    }
    BackToMain();
}

// --- Step 1 ---------------------------------------------------------------------------------

void TWerkstattAnnahmeFr::btnSearchClick()
{
    // The callbacks run later from another screen, by which time this frame may have been closed.
    // The QPointer is then null and the choice is ignored. The other screens opened from the
    // wizard use the same pattern.
    QPointer<TWerkstattAnnahmeFr> self(this);
    OpenKundenPicker(Host(), [self](IKundenSucheScreen &search) {
        search.SetOnSelectedEvent([self](const TKundeData &kunde) {
            if (self)
                self->KundeSelected(kunde);
        });
        search.InitSearch(QString(), false);
    });
}

void TWerkstattAnnahmeFr::KundeSelected(const TKundeData &kunde)
{
    // Has to be worked out before the new number is stored. Choosing the same customer again
    // refreshes the address but keeps the contact person and the loaded lists.
    const bool changed = Value("kundnr").toInt() != kunde.nr;
    SetField("kundnr", kunde.nr);
    // The question to the server runs in the background, so the remaining fields are filled
    // without waiting for it. Without DAAL the company number passed on is 0.
    CheckDirektmarketing(kunde.nr, DAAL ? DAAL->GetCurrentFirma() : 0);
    SetField("ortnr", kunde.ortnr);
    SetField("vorname", kunde.vorname);
    SetField("name", kunde.name);
    SetField("strasse", kunde.strasse);
    SetField("plz", kunde.plz);
    SetField("ort", kunde.ort);
    SetField("land", kunde.land);
    SetField("telefon1", kunde.tel);
    SetField("mobiltel", kunde.mobil);
    SetField("email", kunde.email);
    if (changed)
        CustomerChanged();
    ShowRecord();
}

void TWerkstattAnnahmeFr::CustomerChanged()
{
    // A contact person belongs to one customer: the one chosen for the earlier customer must
    // not be saved with this one, and its list is the earlier customer's.
    SetField("ansprechvorname", QVariant());
    SetField("ansprechname", QVariant());
    SetField("kundansprechnr", QVariant());
    lvAnsprech->clear();
    // -1 stands for no customer. The next opening of the list then sees a different number and
    // loads again, and an answer still on its way for the earlier customer no longer matches and
    // is dropped.
    fAnsprechKundNr = -1;
    lvLA->clear();
    // Does the same for the list of saved delivery addresses, which rctKundeLAClick compares with
    // the current customer in the same way.
    fLAKundNr = -1;
}

// Only a true answer leads anywhere: the customer's record opens on its direct marketing tab,
// already in edit mode. Init comes before the tab and the edit call, which act on the customer
// loaded there. The answer handler captures just the customer number and does not use this frame.
void TWerkstattAnnahmeFr::CheckDirektmarketing(int kundnr, int firma)
{
    Call<bool>(
            [kundnr, firma](int) {
                return std::make_unique<bool>(
                        ClientModule2->GetKundeMethodsDMClient()->AskDirektmarketing(kundnr,
                                                                                     firma));
            },
            [kundnr](bool *ask) {
                if (!ask || !*ask)
                    return;
                Host().Open<IKundenDetailScreen>(
                        kKundenDetailScreen, [kundnr](IKundenDetailScreen &record) {
                            record.SetExitOnBack(true);
                            // Leaving the record returns here.
                            record.SetOnBack([](IKundenDetailScreen &) {});
                            record.Init(kundnr, 0);
                            record.SetActiveTab(IKundenDetailScreen::kTabDirektmarketing);
                            record.btnEditClick();
                        });
            },
            QString());
}

// The record is opened with empty start values and reports back only the new customer's number.
// KundeCreated then reads the stored data from the server.
void TWerkstattAnnahmeFr::rctNewKundeClick()
{
    QPointer<TWerkstattAnnahmeFr> self(this);
    Host().Open<IKundenDetailScreen>(kKundenDetailScreen, [self](IKundenDetailScreen &record) {
        record.SetOnKundeCreated([self](int kundnr) {
            if (self)
                self->KundeCreated(kundnr);
        });
        record.Init(QString(), QString(), QString(), QString(), QString());
    });
}

void TWerkstattAnnahmeFr::KundeCreated(int kundnr)
{
    // Kundstamm hands back its results through two output parameters, while Call passes a single
    // object to the answer. The struct carries both across.
    struct TKundstamm
    {
        std::unique_ptr<MemTable> info;
        QString images;
    };
    Call<TKundstamm>(
            [kundnr](int) {
                auto r = std::make_unique<TKundstamm>();
                ClientModule2->GetKundeMethodsDMClient()->Kundstamm(kundnr, r->info, r->images);
                return r;
            },
            [this, kundnr](TKundstamm *r) {
                // The customer record lies on top; it is done.
                if (Host().CurrentFrame() != this)
                    Host().CloseFree();
                // Only the customer's fields change: the branch, the receiving employee and
                // what was entered so far stay.
                const bool changed = Value("kundnr").toInt() != kundnr;
                SetField("kundnr", kundnr);
                if (r && r->info && !r->info->IsEmpty()) {
                    MemTable &info = *r->info;
                    info.First();
                    // These columns have the same names in the server's row and in the intake
                    // record, so one name serves both sides. A null column is stored as empty
                    // text, which keeps a value of the customer before from staying behind.
                    for (const char *f : {"vorname", "name", "strasse", "land", "plz", "ort",
                                          "telefon1", "mobiltel", "email"})
                        SetField(f, IntakeText(info, f));
                    // Read as a variant and not as text, so that a missing place number stays
                    // without a value instead of becoming an empty string.
                    SetField("ortnr", IntakeVar(info, "ortnr"));
                }
                if (changed)
                    CustomerChanged();
                ShowRecord();
            },
            QStringLiteral("werkstattannahme kundstamm"));
}

// Does its own loading instead of using LoadPicker, because the rows belong to one customer and
// each line is put together from two columns. With the rows of customer 12 in the list, a tap for
// customer 15 finds 12 != 15, clears the list and loads again. A further tap for 15 shows the rows
// already there.
void TWerkstattAnnahmeFr::lbiAnsprechClick()
{
    const int kundnr = Value("kundnr").toInt();
    const bool reload = fAnsprechKundNr != kundnr;
    // The number is stored before the load starts, because the answer is checked against it.
    fAnsprechKundNr = kundnr;
    if (reload)
        lvAnsprech->clear();
    if (lvAnsprech->count() == 0) {
        Call<MemTable>(
                [kundnr](int) {
                    return ClientModule2->GetKundeMethodsDMClient()->AnsprechpartnerList(kundnr);
                },
                [this, kundnr](MemTable *rows) {
                    // Drops an answer that was overtaken by a change of customer, so that one
                    // customer's contact persons are not offered for another.
                    if (!rows || kundnr != fAnsprechKundNr)
                        return;
                    lvAnsprech->clear();
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        AddPickRow(
                                lvAnsprech,
                                QStringLiteral("%1 %2").arg(IntakeText(*rows, "vorname"),
                                                            IntakeText(*rows, "name")),
                                QVariantMap{
                                        {QStringLiteral("nr"), IntakeVar(*rows, "ansprechnr")},
                                        {QStringLiteral("vorname"), IntakeText(*rows, "vorname")},
                                        {QStringLiteral("name"), IntakeText(*rows, "name")}});
                    }
                },
                QString());
    }
    SlideTo(tabAnsprech);
}

// --- Step 2 ---------------------------------------------------------------------------------

void TWerkstattAnnahmeFr::rctInputClick()
{
    // The order type is asked for at once, because the steps after it depend on it: lbiGerClick
    // does nothing while atyp is 0, and the device type suggestion is looked up by it.
    tcMain->setCurrentIndex(kGeraet);
    lbiRepArtClick();
}

// The order type list is slid in first and the customer's card then opens over it. Once a purchase
// is chosen and the card is closed, picking the order type runs the device type suggestion with
// the groups that the purchase brought along.
void TWerkstattAnnahmeFr::rctKarteiClick()
{
    tcMain->setCurrentIndex(kGeraet);
    lbiRepArtClick();
    OpenKartei();
}

void TWerkstattAnnahmeFr::rctHistorieClick()
{
    // No order type list is opened here, since an earlier order brings its own order type and
    // device type.
    SetStep(kGeraet);
    OpenWerkstattHistorie();
}

void TWerkstattAnnahmeFr::btnKarteiClick()
{
    OpenKartei();
}

void TWerkstattAnnahmeFr::OpenKartei()
{
    // The period lives in the shared KundSettingsDM and is set before the card is opened, so that
    // the card finds it. It reaches from 48 months, that is four years, back up to now.
    if (KundSettingsDM) {
        const QDateTime now = QDateTime::currentDateTime();
        KundSettingsDM->FPeriod.SetPeriod(now.addMonths(-48), now);
    }
    const int firma = DAAL ? DAAL->GetCurrentFirma() : 0;
    const int kundnr = Value("kundnr").toInt();
    QPointer<TWerkstattAnnahmeFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetCommonMethodsDMClient()->GetFirmenFilialen(); },
            [self, firma, kundnr](MemTable *rows) {
                QList<int> branches;
                // Keeps only the branches of the current company. With company 1 and the company
                // and branch pairs 1/10, 2/20 and 1/11, the card is given 10 and 11.
                if (rows)
                    for (rows->First(); !rows->Eof(); rows->Next())
                        if (IntakeVar(*rows, "firmennr").toInt() == firma)
                            branches << IntakeVar(*rows, "filnr").toInt();
                // The card opens only in the answer, because it needs the branch list before Init.
                // The customer number was read when the tile was tapped and is passed along by
                // value.
                Host().Open<IKundKarteiPositionFrame>(
                        kKundKarteiPositionFrame,
                        [self, branches, kundnr](IKundKarteiPositionFrame &card) {
                            card.SetFilListSpec(branches);
                            card.SetOnSelected([self](MemTable &position) {
                                if (self)
                                    self->KarteiSelected(position);
                            });
                            card.Init(kundnr);
                        });
            },
            QString());
}

// position comes by reference from the card's screen, so everything needed from it is read before
// that screen is closed further down. The invoice number is copied into a plain int because the
// background call runs after this method has returned.
void TWerkstattAnnahmeFr::KarteiSelected(MemTable &position)
{
    SetField("rechnr", IntakeVar(position, "rechnr"));
    SetField("rechpos", IntakeVar(position, "nr"));
    SetField("artnr", IntakeVar(position, "artnr"));
    SetField("fabrikat", IntakeVar(position, "fabrikat"));
    SetField("artikel", IntakeVar(position, "artbez"));
    SetField("gernr", IntakeVar(position, "sernr"));
    SetField("kaufdatum", IntakeVar(position, "redatzeit"));
    // The four group numbers are not used here. They are what GetGerArtVorschlag later matches
    // against when the order type is chosen.
    for (const char *f : {"gruppe", "untergruppe", "obergruppe", "gbereich"})
        SetField(f, IntakeVar(position, f));
    // Cleared right away, because an invoice without insurance gives an empty answer that leaves
    // the label alone. The text of the device chosen before would otherwise stay.
    lblVersicherung->clear();
    const int rechnr = IntakeVar(position, "rechnr").toInt();
    Call<MemTable>(
            [rechnr](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->VersicherungInfo(rechnr);
            },
            [this](MemTable *rows) {
                if (!rows || rows->IsEmpty())
                    return;
                rows->First();
                // The start is stored as a day number and turned into a calendar date. A null
                // start becomes an invalid QDate, which VersicherungText has to cope with.
                const MemField *beginn = rows->FindField(QStringLiteral("beginn"));
                const QDate day = beginn && !beginn->IsNull()
                                          ? DayNumber::ToDateTime(beginn->AsDateTime()).date()
                                          : QDate();
                lblVersicherung->setText(VersicherungText(day, IntakeText(*rows, "versicherung"),
                                                          IntakeText(*rows, "vertragsart")));
            },
            QString());
    if (Host().CurrentFrame() != this)
        Host().CloseFree();
    ShowRecord();
}

void TWerkstattAnnahmeFr::OpenWerkstattHistorie()
{
    const int kundnr = Value("kundnr").toInt();
    QPointer<TWerkstattAnnahmeFr> self(this);
    Host().OpenFrame(kKundWerkstattFrame.ClassName(), [self, kundnr](TServicesFr *screen) {
        auto *history = qobject_cast<TKundWerkstattFr *>(screen);
        if (!history)
            return;
        // Set before Init, so that the handler is in place by the time the history has orders to
        // offer. If the frame is not of the expected class, nothing is set up at all.
        history->OnSelected = [self](MemTable &order) {
            if (self)
                self->WerkstattHistorieSelected(order);
        };
        history->Init(kundnr);
    });
}

// Copies an earlier order as the template for the new one. Several columns have other names than
// the record's fields: typenbez goes to fabrikat, type to artikel and geraet to geraeteart. The
// order is read completely before its screen is closed. No suggestion is asked for, because the
// device type comes with the order.
void TWerkstattAnnahmeFr::WerkstattHistorieSelected(MemTable &order)
{
    const int atyp = IntakeVar(order, "atyp").toInt();
    SetField("atyp", atyp);
    FATyp = atyp;
    SetField("atypbez", IntakeVar(order, "Auftragstypbez"));
    SetField("rechnr", IntakeVar(order, "rechnr"));
    SetField("rechpos", IntakeVar(order, "nr"));
    SetField("artnr", IntakeVar(order, "artnr"));
    SetField("fabrikat", IntakeVar(order, "typenbez"));
    SetField("artikel", IntakeVar(order, "type"));
    SetField("gernr", IntakeVar(order, "GERNR"));
    SetField("gerartnr", IntakeVar(order, "GERARTNR").toInt());
    SetField("geraeteart", IntakeVar(order, "geraet"));
    SetField("kaufdatum", IntakeVar(order, "kaufdatum"));
    for (const char *f : {"gruppe", "untergruppe", "obergruppe", "gbereich"})
        SetField(f, IntakeVar(order, f));
    if (Host().CurrentFrame() != this)
        Host().CloseFree();
    ShowRecord();
}

// --- Step 3 ---------------------------------------------------------------------------------

void TWerkstattAnnahmeFr::lbiRepArtClick()
{
    // The order types do not depend on the customer or the device, so one load is enough. Their
    // number is stored under "nr", where PickTapped expects it.
    LoadPicker(
            lvRauftragTyp, tabRauftragTyp,
            [] { return ClientModule2->GetWerkstattMethodsDMClient()->Auftragstypen(); }, "bez",
            {{"nr", "atyp"}}, QStringLiteral("auftragtyp"), false);
}

void TWerkstattAnnahmeFr::lbiGerClick()
{
    // The device types on offer belong to one order type, so without one there is nothing to ask
    // for and the page stays closed.
    const int atyp = Value("atyp").toInt();
    if (atyp == 0)
        return;
    // Reloads on each opening, because the list may still hold the device types of an order type
    // chosen before.
    LoadPicker(
            lvGerArt, tabGerArt,
            [atyp] { return ClientModule2->GetWerkstattMethodsDMClient()->Getart(atyp); },
            "geraeteart", {{"nr", "gerartnr"}}, QString(), true);
}

void TWerkstattAnnahmeFr::GetGerArtVorschlag()
{
    // gruppe alone decides whether a suggestion is tried at all. For a device typed in freely
    // there is no article group, and the device type is left to the user.
    if (Value("gruppe").isNull())
        return;
    Call<MemTable>(
            [](int) { return ClientModule2->GetWerkstattMethodsDMClient()->GerArtVorschlag(); },
            [this](MemTable *rows) {
                if (!rows)
                    return;
                std::vector<TVorschlag> list;
                for (rows->First(); !rows->Eof(); rows->Next())
                    list.push_back({IntakeVar(*rows, "ATYP").toInt(),
                                    IntakeVar(*rows, "Gruppennr").toInt(),
                                    IntakeVar(*rows, "GERARTNR").toInt(),
                                    IntakeText(*rows, "GERAETEART")});
                std::vector<int> groups;
                // Collects the groups that have a value, in this fixed order, and leaves out the
                // null ones. gruppe 5, an empty untergruppe, obergruppe 2 and an empty gbereich
                // give the list 5, 2.
                for (const char *f : {"gruppe", "untergruppe", "obergruppe", "gbereich"})
                    if (!Value(f).isNull())
                        groups.push_back(Value(f).toInt());
                // Order type and groups are read from the record when the answer arrives, not when
                // the call started, so a choice made in between counts. The result is an index
                // into list, and a negative one means no match, which leaves the device type as it
                // is.
                const int i = Vorschlag(list, Value("atyp").toInt(), groups);
                if (i < 0)
                    return;
                SetField("gerartnr", list[size_t(i)].gerartnr);
                SetField("geraeteart", list[size_t(i)].geraeteart);
                // The callers have refreshed the display long before this answer comes in, so the
                // suggested device type needs a refresh of its own.
                ShowRecord();
            },
            QString());
}

void TWerkstattAnnahmeFr::btnSearchFabrikatClick()
{
    LoadPicker(
            lvFabrikat, tabFabrikat,
            [] { return ClientModule2->GetWerkstattMethodsDMClient()->Fabrikat(); }, "fabrikat", {},
            QString(), false);
}

void TWerkstattAnnahmeFr::btnSearchArtikelClick()
{
    QPointer<TWerkstattAnnahmeFr> self(this);
    ArtikelPicker::Open(Host(), [self](IArtikelPicker &picker) {
        picker.SetOnArtikelSelected([self](IArtikelPicker &frm, int) {
            TArtikelItemData data;
            // The article's data are copied out of the picker while it is still open. If it has
            // none to give, the record is left unchanged, but the picker is closed all the same.
            const bool found = frm.TryGetItemData(data);
            if (!self)
                return;
            if (found)
                self->ArtikelChosen(data);
            if (Host().CurrentFrame() != self.data())
                Host().CloseFree();
        });
        picker.Init(QString());
    });
}

// The group fields must be stored before GetGerArtVorschlag is called, because it checks gruppe at
// once. ShowRecord shows the article straight away, and a suggested device type follows when the
// server has answered.
void TWerkstattAnnahmeFr::ArtikelChosen(const TArtikelItemData &artikel)
{
    SetField("fabrikat", artikel.fabrikat);
    SetField("artnr", artikel.artnr);
    SetField("artikel", artikel.artbez);
    SetField("gruppe", artikel.gruppe);
    SetField("untergruppe", artikel.untergruppe);
    SetField("obergruppe", artikel.obergruppe);
    SetField("gbereich", artikel.gbereich);
    GetGerArtVorschlag();
    ShowRecord();
}

void TWerkstattAnnahmeFr::btnScanClick()
{
    QPointer<TWerkstattAnnahmeFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *screen) {
        auto *scan = qobject_cast<TBarcodeScanFr *>(screen);
        if (!scan)
            return;
        scan->OnBarcodeFound = [self](const QString &code) {
            if (!self)
                return;
            // A scanned code replaces the serial number entered so far, and the refresh makes it
            // visible in the edit.
            self->SetField("gernr", code);
            self->ShowRecord();
        };
        scan->Init();
    });
}

void TWerkstattAnnahmeFr::BZubehorSearchClick()
{
    // Asks the server on each opening, unlike the lists of makes and fault texts, which are kept
    // after the first load. The accessory's text is in the column "Bemerkung".
    LoadPicker(
            lvZubehor, tabZubehor,
            [] { return ClientModule2->GetWerkstattMethodsDMClient()->Zubehoer(); }, "Bemerkung",
            {}, QStringLiteral("zubehor"), true);
}

void TWerkstattAnnahmeFr::lbiAuftragArtClick()
{
    SlideTo(tabRepart);
}

void TWerkstattAnnahmeFr::btnServiceplattformClick()
{
    // The make may have been typed without having reached the record yet. The edit is then read
    // directly and its text stored, so Init below gets the same make that the user sees. The
    // question to choose one appears only when both are empty.
    if (Value("fabrikat").toString().isEmpty()) {
        const QString typed = Edit("fabrikat")->text();
        if (typed.isEmpty()) {
            Questions().ShowMessage(QStringLiteral("Sie müssen zuerst ein Fabrikat wählen."),
                                    QStringLiteral("Info"));
            return;
        }
        SetField("fabrikat", typed);
    }
    // The service platform frame is created on first use and kept. Init runs on each opening, so
    // it always works with the current article and make; an article number that is not set is
    // passed as 0.
    if (!ServicePlatormFr1) {
        ServicePlatormFr1 = new TServicePlatormFr(tabServicePlatform);
        tabServicePlatform->layout()->addWidget(ServicePlatormFr1);
    }
    ServicePlatormFr1->Init(Value("artnr").toInt(), Value("fabrikat").toString());
    SlideTo(tabServicePlatform);
}

// --- Steps 4 and 5 --------------------------------------------------------------------------

void TWerkstattAnnahmeFr::lbhFehlerClick()
{
    // A chosen fault text replaces what is in the memo instead of being added to it, so the user
    // picks first and completes the text by hand afterwards.
    LoadPicker(
            lvFehler, tabFehler,
            [] { return ClientModule2->GetWerkstattMethodsDMClient()->FehlerInfo(); }, "fehlerinfo",
            {}, QStringLiteral("FehlerInfo"), false);
}

void TWerkstattAnnahmeFr::lbiBemerkungClick()
{
    LoadPicker(
            lvBemerkung, tabBemerkung,
            [] { return ClientModule2->GetWerkstattMethodsDMClient()->Bemerkung(); }, "bemerkung",
            {}, QStringLiteral("Bemerkung"), false);
}

void TWerkstattAnnahmeFr::lbiStatusClick()
{
    LoadPicker(
            lvStatus, tabStatus,
            [] { return ClientModule2->GetWerkstattMethodsDMClient()->GeraetZustand(); },
            "bemerkung", {{"status", "nr"}}, QString(), false);
}

void TWerkstattAnnahmeFr::btnFotoClick()
{
    // The photo frame is created once and used again on later taps. The function returns the
    // interface and hands out the same frame as a widget through the second variable, which the
    // layout needs. If none could be created, the page does not open and the next tap tries again.
    if (!FUploadFotosFr) {
        TServicesFr *frame = nullptr;
        FUploadFotosFr = CreateRegisteredFrame(kUploadFotosFrame, tabFoto, frame);
        if (!FUploadFotosFr)
            return;
        tabFoto->layout()->addWidget(frame);
        QPointer<TWerkstattAnnahmeFr> self(this);
        FUploadFotosFr->SetOnSave([self] {
            if (self)
                self->BackToMain();
        });
    }
    SlideTo(tabFoto);
}

void TWerkstattAnnahmeFr::BAnnehmerSucheClick()
{
    QPointer<TWerkstattAnnahmeFr> self(this);
    // Assigning staff is part of taking an order in: it needs no right to the staff screens.
    Host().OpenFrame(
            kPersonalSucheScreen.ClassName(),
            [self](TServicesFr *screen) {
                // The staff search is reached through its interface, which the frame class
                // implements beside TServicesFr, hence a dynamic_cast and not a qobject_cast.
                auto *search = dynamic_cast<IPersonalSucheScreen *>(screen);
                if (!search)
                    return;
                search->SetOnSelectedEvent([self](const TPersonalData &p) {
                    if (!self)
                        return;
                    self->SetField("annehmernr", p.nr);
                    self->SetField("annehmer", p.komplettname);
                    self->ShowRecord();
                });
                search->InitSearch(QString(), false);
            },
            false);
}

// Runs like the search for the receiving employee, but fills the technician. The number stored
// here also decides whose calendar rctNewTerminClick opens. The final false lets the search open
// without the right to the staff screens, as above.
void TWerkstattAnnahmeFr::BTechnikerSucheClick()
{
    QPointer<TWerkstattAnnahmeFr> self(this);
    Host().OpenFrame(
            kPersonalSucheScreen.ClassName(),
            [self](TServicesFr *screen) {
                auto *search = dynamic_cast<IPersonalSucheScreen *>(screen);
                if (!search)
                    return;
                search->SetOnSelectedEvent([self](const TPersonalData &p) {
                    if (!self)
                        return;
                    self->SetField("technikernr", p.nr);
                    self->SetField("techniker", p.komplettname);
                    self->ShowRecord();
                });
                search->InitSearch(QString(), false);
            },
            false);
}

// Does not use LoadPicker, because the page must not slide in before it is known that there is
// something to choose. An empty answer brings a message and the user stays on the step. Once
// loaded, the list is shown again without another call.
void TWerkstattAnnahmeFr::lbiLeihGerClick()
{
    if (lvLeihGer->count() > 0) {
        SlideTo(tabLeihGer);
        return;
    }
    Call<MemTable>([](int) { return ClientModule2->GetWerkstattMethodsDMClient()->LeihGeraete(); },
                   [this](MemTable *rows) {
                       if (!rows || rows->IsEmpty()) {
                           Questions().ShowMessage(QStringLiteral("Keine Leihgeräte verfügbar"),
                                                   QStringLiteral("Info"));
                           return;
                       }
                       lvLeihGer->clear();
                       FillPicker(lvLeihGer, rows, "bez", {{"nr", "nr"}});
                       SlideTo(tabLeihGer);
                   },
                   QString());
}

void TWerkstattAnnahmeFr::BDeleteLeihGerClick()
{
    // Number and description belong together and are emptied together, so the record cannot keep a
    // loan device that the row no longer shows.
    SetField("leihgernr", QVariant());
    SetField("leihgerbez", QVariant());
    ShowRecord();
}

void TWerkstattAnnahmeFr::SetAussendienst(bool on)
{
    SetField("isaussen", on);
}

// --- Steps 6 and 7, the delivery address ----------------------------------------------------

void TWerkstattAnnahmeFr::rctNoTerminClick()
{
    // Skips the appointment page and goes straight to the finish, with FNeedTermin holding the
    // answer.
    SetStep(kFinish);
    FNeedTermin = false;
}

void TWerkstattAnnahmeFr::rctNewTerminClick()
{
    // The step is changed before the calendar opens, so the appointment page is already underneath
    // when the calendar closes.
    SetStep(kTermin);
    FNeedTermin = true;
    // Customer and place are handed over through the shared TerminSettingsDM and have to be filled
    // before the calendar opens, so that a new appointment can start with the data of this intake.
    if (TerminSettingsDM) {
        TKundeData kunde;
        kunde.nr = Value("kundnr").toInt();
        kunde.ortnr = Value("ortnr").toInt();
        kunde.name = Value("name").toString();
        kunde.vorname = Value("vorname").toString();
        kunde.strasse = Value("strasse").toString();
        kunde.plz = Value("plz").toString();
        kunde.ort = Value("ort").toString();
        kunde.tel = Value("telefon1").toString();
        // Avoids a leading blank when there is no first name: "Max" and "Muster" give "Max
        // Muster", an empty first name gives just "Muster".
        kunde.komplettname = kunde.vorname.isEmpty()
                                     ? kunde.name
                                     : kunde.vorname + QLatin1Char(' ') + kunde.name;
        TerminSettingsDM->FKunde = kunde;
        TerminSettingsDM->FOrt.nr = Value("ortnr").toInt();
        TerminSettingsDM->FOrt.name = Value("ort").toString();
    }
    const int technikernr = Value("technikernr").toInt();
    // The technician's calendar comes first, and the receiving employee's is used when no
    // technician is set. technikernr 0 and annehmernr 7 open the calendar of 7; with neither set
    // the number is 0.
    const int staff = technikernr > 0 ? technikernr : Value("annehmernr").toInt();
    QPointer<TWerkstattAnnahmeFr> self(this);
    Host().Open<ICalendarScreen>(kCalendarScreen, [self, staff](ICalendarScreen &calendar) {
        calendar.SetOnNewTerminCreated([self](int nr) {
            if (self)
                self->TerminCreated(nr);
        });
        calendar.Init(DayNumber::FromDate(QDate::currentDate()), {staff});
    });
}

void TWerkstattAnnahmeFr::TerminCreated(int nr)
{
    // Must be stored before LoadTermin, which reads the number from here and returns at once when
    // it is null.
    FTerminNr = nr;
    if (Host().CurrentFrame() != this)
        Host().CloseFree();
    LoadTermin();
}

void TWerkstattAnnahmeFr::LoadTermin()
{
    if (FTerminNr.isNull())
        return;
    struct TInfo
    {
        std::unique_ptr<MemTable> termin, personal, kunden, lieferant, werkstatt, belege;
    };
    const int nr = FTerminNr.toInt();
    // Every load takes the next number, and an answer counts only while its number is still the
    // latest. If load 1 is still running when the appointment is changed and load 2 starts, the
    // late answer of 1 is dropped and cannot overwrite the newer data.
    const int load = ++fTerminLoad;
    Call<TInfo>(
            [nr](int) {
                auto r = std::make_unique<TInfo>();
                r->termin = ClientModule2->GetTerminenMethodsDMClient()->TerminInfo(
                        nr, r->personal, r->kunden, r->lieferant, r->werkstatt, r->belege);
                return r;
            },
            [this, load](TInfo *r) {
                if (!r || load != fTerminLoad)
                    return;
                // The staff of an appointment come as a table of their own, one row per person.
                // Their names are gathered here and shown in one label, separated by commas.
                QStringList names;
                if (r->personal)
                    for (r->personal->First(); !r->personal->Eof(); r->personal->Next())
                        names << IntakeText(*r->personal, "komplettname");
                // Without an appointment row the labels keep what they show.
                if (!r->termin || r->termin->IsEmpty())
                    return;
                MemTable &t = *r->termin;
                t.First();
                // Turns a stored day number into the displayed time text. A null or missing column
                // gives an empty label instead of the date that the number 0 would stand for.
                const auto when = [&t](const char *f) {
                    const MemField *field = t.FindField(QLatin1String(f));
                    return field && !field->IsNull()
                                   ? TerminZeit(DayNumber::ToDateTime(field->AsDateTime()))
                                   : QString();
                };
                ftermin.value(QStringLiteral("Beginn"))->setText(when("beginn"));
                ftermin.value(QStringLiteral("Ende"))->setText(when("ende"));
                ftermin.value(QStringLiteral("Bezeichnung"))->setText(IntakeText(t, "bezeichnung"));
                ftermin.value(QStringLiteral("Personal"))
                        ->setText(names.join(QStringLiteral(", ")));
                ftermin.value(QStringLiteral("Terminkategorie"))->setText(IntakeText(t, "catbez"));
            },
            QStringLiteral("werkstattannahme termdetail"));
}

void TWerkstattAnnahmeFr::rctDeleteTerminClick()
{
    if (FTerminNr.isNull()) {
        Questions().ShowMessage(QStringLiteral("Kein Termin vorhanden."), QStringLiteral("Info"));
        return;
    }
    DeleteTermin();
}

// Number and labels are emptied only after the server call has come back. Until then the
// appointment stays visible and FTerminNr still points to it.
void TWerkstattAnnahmeFr::DeleteTermin()
{
    const int nr = FTerminNr.toInt();
    Call<bool>(
            [nr](int) {
                ClientModule2->GetTerminenMethodsDMClient()->DeleteTermin(nr);
                return std::make_unique<bool>(true);
            },
            [this, nr](bool *) {
                // Another appointment may have been booked while the deletion ran. If 5 was
                // deleted but FTerminNr is already 8, the labels belong to 8 and must stay.
                if (FTerminNr != QVariant(nr))
                    return;
                for (QLabel *label : std::as_const(ftermin))
                    label->clear();
                FTerminNr = QVariant();
                // Makes a load still running for the deleted appointment out of date; its answer
                // would otherwise fill the labels again.
                ++fTerminLoad;
            },
            QStringLiteral("werkstattannahme deletetermin"));
}

void TWerkstattAnnahmeFr::rctEditTerminClick()
{
    if (FTerminNr.isNull()) {
        Questions().ShowMessage(QStringLiteral("Kein Termin vorhanden."), QStringLiteral("Info"));
        return;
    }
    // The number is fixed when the detail screen opens and comes back with the callback, so the
    // reload is for the appointment that was edited.
    const int nr = FTerminNr.toInt();
    QPointer<TWerkstattAnnahmeFr> self(this);
    Host().Open<ITerminDetailScreen>(kTerminDetailScreen, [self, nr](ITerminDetailScreen &detail) {
        detail.SetOnEditTermin([self, nr] {
            if (self)
                self->TerminChanged(nr);
        });
        detail.Init(nr);
    });
}

void TWerkstattAnnahmeFr::TerminChanged(int nr)
{
    FTerminNr = nr;
    if (Host().CurrentFrame() != this)
        Host().CloseFree();
    LoadTermin();
}

void TWerkstattAnnahmeFr::SetAbweichendeLieferadresse(bool on)
{
    // Switching on only leads to the address page and writes nothing yet. The address enters the
    // record through one of the three tiles there: a saved address, a new one, or another
    // customer's.
    if (on) {
        SetStep(kLieferAdresse);
        return;
    }
    for (const char *f :
         {"LA_name", "LA_vorname", "LA_strasse", "LA_ort", "LA_plz", "LA_telefon1", "LA_telefon2"})
        SetField(f, QString());
    SetField("LA_kundnr", 0);
    ShowRecord();
}

void TWerkstattAnnahmeFr::rctKundeLAClick()
{
    const int kundnr = Value("kundnr").toInt();
    // The saved addresses belong to one customer. Rows loaded for another are thrown away here, so
    // the test below starts a new load.
    if (fLAKundNr != kundnr)
        lvLA->clear();
    if (lvLA->count() == 0) {
        fLAKundNr = kundnr;
        Call<MemTable>(
                [kundnr](int) {
                    return ClientModule2->GetKundeMethodsDMClient()->LieferAdresseList(kundnr);
                },
                [this, kundnr](MemTable *rows) {
                    // An answer for a customer who is no longer the current one is ignored. A
                    // customer without saved addresses leaves the list empty, so the next tap asks
                    // again and finds an address added in the meantime.
                    if (!rows || rows->IsEmpty() || kundnr != fLAKundNr)
                        return;
                    // The answer's table is copied into vtLA, because PickTapped needs the full
                    // address when a row is tapped, long after this answer has been handled. Table
                    // and list are filled together and must stay in the same order.
                    vtLA.CopyFrom(*rows);
                    lvLA->clear();
                    for (vtLA.First(); !vtLA.Eof(); vtLA.Next())
                        AddPickRow(lvLA, LieferAdresseText(IntakeText(vtLA, "vorname"),
                                                           IntakeText(vtLA, "name"),
                                                           IntakeText(vtLA, "PLZ"),
                                                           IntakeText(vtLA, "ort"),
                                                           IntakeText(vtLA, "strasse")));
                },
                QStringLiteral("LieferAdresseList"));
    }
    SlideTo(tabLA);
}

void TWerkstattAnnahmeFr::rctCreateNewLAClick()
{
    const int kundnr = Value("kundnr").toInt();
    QPointer<TWerkstattAnnahmeFr> self(this);
    // The address screen reports customer and address number once the new address is stored. Those
    // numbers are passed on as reported, and the address itself is then read from the server.
    Host().Open<IKundenLieferAdressenScreen>(
            kKundenLieferAdressenScreen, [self, kundnr](IKundenLieferAdressenScreen &addresses) {
                addresses.SetOnAdresseAdded([self](int k, int adrnr) {
                    if (self)
                        self->AddedNewLieferAdresse(k, adrnr);
                });
                addresses.CreateNewAdresse(kundnr);
            });
}

void TWerkstattAnnahmeFr::AddedNewLieferAdresse(int kundnr, int adrnr)
{
    // The two numbers are known at once and identify the address, so they are stored before the
    // call. Name, street and phones follow with the answer, which is why the record is shown once
    // now and once more then.
    SetField("LA_kundnr", kundnr);
    SetField("LA_adrnr", adrnr);
    if (Host().CurrentFrame() != this)
        Host().CloseFree();
    Call<MemTable>(
            [kundnr, adrnr](int) {
                return ClientModule2->GetKundeMethodsDMClient()->LieferAdresseDetail(kundnr, adrnr);
            },
            [this](MemTable *rows) {
                if (!rows || rows->IsEmpty())
                    return;
                rows->First();
                SetField("LA_name", IntakeText(*rows, "name"));
                SetField("LA_vorname", IntakeText(*rows, "vorname"));
                SetField("LA_strasse", IntakeText(*rows, "strasse"));
                SetField("LA_ort", IntakeText(*rows, "ort"));
                SetField("LA_plz", IntakeText(*rows, "plz"));
                SetField("LA_telefon1", IntakeText(*rows, "telefon"));
                SetField("LA_telefon2", IntakeText(*rows, "telefon2"));
                ShowRecord();
            },
            QStringLiteral("LieferAdresseDetail"));
    ShowRecord();
}

void TWerkstattAnnahmeFr::rctLASearchKundeClick()
{
    QPointer<TWerkstattAnnahmeFr> self(this);
    OpenKundenPicker(Host(), [self](IKundenSucheScreen &search) {
        search.SetOnSelectedEvent([self](const TKundeData &kunde) {
            if (self)
                self->LAKundeSelected(kunde);
        });
        search.InitSearch(QString(), false);
    });
}

// LA_kundnr becomes the number of the other customer, not of the one placing the order. kundnr
// itself is not touched.
void TWerkstattAnnahmeFr::LAKundeSelected(const TKundeData &kunde)
{
    SetField("LA_name", kunde.name);
    SetField("LA_vorname", kunde.vorname);
    SetField("LA_strasse", kunde.strasse);
    SetField("LA_ort", kunde.ort);
    SetField("LA_plz", kunde.plz);
    SetField("LA_telefon1", kunde.tel);
    SetField("LA_kundnr", kunde.nr);
    // The second phone and the address number were those of an address chosen before; the
    // other customer's address has neither.
    SetField("LA_telefon2", QString());
    SetField("LA_adrnr", 0);
    ShowRecord();
}

// --- Step 8 ---------------------------------------------------------------------------------

void TWerkstattAnnahmeFr::ToggleFinish(const QString &name)
{
    // Maps the tile's name to the member it switches, so that one handler serves all the tiles of
    // the finish page. An unknown name gives a null pointer.
    bool *flag = name == QLatin1String("FNeedSendEmail")      ? &FNeedSendEmail
                 : name == QLatin1String("FNeedSignature")    ? &FNeedSignature
                 : name == QLatin1String("FNeedPrintPDF")     ? &FNeedPrintPDF
                 : name == QLatin1String("FNeedPrintEtikett") ? &FNeedPrintEtikett
                                                              : nullptr;
    QPushButton *tile = Tile(name);
    // Flag and tile are checked together before anything changes, so a flag is not switched
    // without its tile showing it.
    if (!flag || !tile)
        return;
    *flag = !*flag;
    // Light grey marks a flag that is on, full transparency one that is off. The tile's "fill"
    // property and its style sheet are set from this one colour and so agree; switched on, the
    // sheet reads rgba(211, 211, 211, 255).
    const QColor fill = *flag ? QColor(211, 211, 211, 255) : QColor(0, 0, 0, 0);
    tile->setProperty("fill", fill);
    tile->setStyleSheet(QStringLiteral("QPushButton { background-color: rgba(%1, %2, %3, %4); }")
                                .arg(fill.red())
                                .arg(fill.green())
                                .arg(fill.blue())
                                .arg(fill.alpha()));
}
