/*
 * Edits when a package is delivered: the kind of appointment, start and end, an optional floating
 * duration, and the staff chosen in the embedded planner PaketTerminFr1. The values live in the
 * widgets; GetVon, GetBis and GetDauer turn them into day numbers, or null when the kind is not
 * vvtTerminangabe. The date edits move the planner and the planner sets the date edits, so code
 * that fills the dates after construction blocks their signals and tells the planner itself where
 * needed. UpdatePaketTermin remembers the parcel service and passes it on once the kind allows.
 */
#include "app/appointments/LieferOptionsFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "app/appointments/PaketTerminFr.h"
#include "framework/DayNumber.h"
#include "gui/framework/PlatformFunctions.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The delivery defaults of the server: the window, the floating duration, and the kind the
// global option 71 chooses.
struct TLieferDefaults
{
    double von = 0;
    double bis = 0;
    double dauer = 0;
    bool gleittermin = false;
    int kind = 0;
};

// Date and time become one number in which a day counts 1, the unit SetBis relies on when it adds
// 1 to today.
double Joined(const QDateEdit *date, const QTimeEdit *time)
{
    return DayNumber::FromDate(date->date(), time->time());
}

} // namespace

TLieferOptionsFr::TLieferOptionsFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fArtItem(std::make_unique<TArtikelItem>(0, QVariant()))
{
    setObjectName(QStringLiteral("LieferOptionsFr"));
    const int touch = Style::Metrics().touchTarget;
    auto *box = new QVBoxLayout(this);

    Rectangle3 = new QWidget(this);
    auto *kindRow = new QHBoxLayout(Rectangle3);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->addWidget(new QLabel(QStringLiteral("Termin"), Rectangle3));
    cmbTerminTyp = new QComboBox(Rectangle3);
    cmbTerminTyp->setObjectName(QStringLiteral("cmbTerminTyp"));
    // The values 0 to 3 equal the positions in the list. GetComboTerminTyp casts the value to
    // TVerkaufVersandTyp, while LoadDefaultValues uses the server's kind as a position, so both
    // the order and the numbers matter.
    ComboAddItem(cmbTerminTyp, QStringLiteral("Kein Termin"), 0);
    ComboAddItem(cmbTerminTyp, QStringLiteral("Terminangabe"), 1);
    ComboAddItem(cmbTerminTyp, QStringLiteral("Abruf Durch Kunde"), 2);
    ComboAddItem(cmbTerminTyp, QStringLiteral("Sofort"), 3);
    cmbTerminTyp->setCurrentIndex(1);
    kindRow->addWidget(cmbTerminTyp, 1);
    box->addWidget(Rectangle3);

    rctTermin = new QWidget(this);
    auto *grid = new QGridLayout(rctTermin);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto dateField = [this](const char *name) {
        auto *d = new QDateEdit(rctTermin);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    };
    // The parent is a parameter because timeGleit sits in rctZeitdauer, which is shown and hidden
    // apart from the other fields.
    const auto timeField = [](QWidget *parent, const char *name) {
        auto *t = new QTimeEdit(parent);
        t->setObjectName(QString::fromLatin1(name));
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        return t;
    };
    dateVon = dateField("dateVon");
    timeVon = timeField(rctTermin, "timeVon");
    dateBis = dateField("dateBis");
    timeBis = timeField(rctTermin, "timeBis");
    grid->addWidget(new QLabel(QStringLiteral("Von"), rctTermin), 0, 0);
    grid->addWidget(dateVon, 0, 1);
    grid->addWidget(timeVon, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bis"), rctTermin), 1, 0);
    grid->addWidget(dateBis, 1, 1);
    grid->addWidget(timeBis, 1, 2);
    btnGleitTermin = new QPushButton(QStringLiteral("Gleittermin"), rctTermin);
    btnGleitTermin->setObjectName(QStringLiteral("btnGleitTermin"));
    btnGleitTermin->setCheckable(true);
    grid->addWidget(btnGleitTermin, 2, 0, 1, 3);
    rctZeitdauer = new QWidget(rctTermin);
    auto *dauerRow = new QHBoxLayout(rctZeitdauer);
    dauerRow->setContentsMargins(0, 0, 0, 0);
    dauerRow->addWidget(new QLabel(QStringLiteral("Zeitdauer"), rctZeitdauer));
    timeGleit = timeField(rctZeitdauer, "timeGleit");
    dauerRow->addWidget(timeGleit, 1);
    rctZeitdauer->hide();
    grid->addWidget(rctZeitdauer, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    box->addWidget(rctTermin);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbTerminTyp, dateVon, timeVon, dateBis,
                                                       timeBis, btnGleitTermin, timeGleit})
        w->setMinimumHeight(touch);

    PaketTerminFr1 = new TPaketTerminFr(this);
    // The planner is a child of this frame and reports through these two hooks: a time chosen in
    // it fills the fields above, and zooming hides or shows them.
    PaketTerminFr1->fOnTerminTimeChanged = [this](double s, double e) {
        TerminTimeChanged(s, e);
    };
    PaketTerminFr1->fOnZoomed = [this] {
        TerminFrameZoomed();
    };
    box->addWidget(PaketTerminFr1, 1);

    // Until a package gives its own, the window is today.
    const QDate today = QDate::currentDate();
    dateVon->setDate(today);
    // Both time edits start at 00:00, so the window ends at midnight tomorrow. The dates are set
    // before the connects below, so DatesChanged does not run during construction.
    dateBis->setDate(today.addDays(1));

    connect(cmbTerminTyp, &QComboBox::currentIndexChanged, this, [this] { cmbTerminTypChange(); });
    // Works from the flag, not from the button's own state; SetGleittermin then sets button, flag
    // and duration row alike.
    connect(btnGleitTermin, &QPushButton::clicked, this, [this] { SetGleittermin(!fGleittermin); });
    connect(dateVon, &QDateEdit::dateChanged, this, [this] { DatesChanged(); });
    connect(dateBis, &QDateEdit::dateChanged, this, [this] { DatesChanged(); });
}

// Defined here because the header only declares TArtikelItem, and the unique_ptr needs the
// complete type to delete it.
TLieferOptionsFr::~TLieferOptionsFr() = default;

// With loadDefaults false the fields keep their values. The parcel service reaches the planner
// through UpdatePaketTermin.
void TLieferOptionsFr::Init(const QVariant &, bool loadDefaults)
{
    if (loadDefaults)
        LoadDefaultValues();
}

void TLieferOptionsFr::LoadDefaultValues()
{
    // Only the newest load may fill the fields; an older answer fails the comparison below.
    const int generation = ++fdefaultsGeneration;
    Call<TLieferDefaults>(
            [](int) {
                auto d = std::make_unique<TLieferDefaults>();
                TCommonMethodsDMClient *common = ClientModule2->GetCommonMethodsDMClient();
                common->AuslieferungEinstellungen(d->von, d->bis, d->dauer, d->gleittermin);
                d->kind = common->GlobalOptionsEinstellungen(71);
                return d;
            },
            [this, generation](TLieferDefaults *d) {
                // Without a result the fields stay as they are.
                if (!d || generation != fdefaultsGeneration)
                    return;
                // A kind outside the list, such as 4 or -1, leaves the selection alone. A changed
                // selection runs cmbTerminTypChange at once, while the date fields still hold
                // their earlier values.
                if (d->kind >= 0 && d->kind < cmbTerminTyp->count())
                    cmbTerminTyp->setCurrentIndex(d->kind);
                // Set even when the default is not a floating appointment, so the duration is
                // already there if the user switches it on.
                timeGleit->setTime(DayNumber::ToTime(d->dauer));
                SetGleittermin(d->gleittermin);
                {
                    // Both dates change together; unblocked, each could move the planner by
                    // itself. It is told once, after the block, when the whole window is set.
                    const QSignalBlocker blockVon(dateVon), blockBis(dateBis);
                    dateVon->setDate(DayNumber::ToDate(d->von));
                    timeVon->setTime(DayNumber::ToTime(d->von));
                    dateBis->setDate(DayNumber::ToDate(d->bis));
                    timeBis->setTime(DayNumber::ToTime(d->bis));
                }
                PaketTerminFr1->ChangeDate(DayNumber::ToDate(d->von));
            },
            QStringLiteral("AuslieferungEinstellungen"));
}

TVerkaufVersandTyp TLieferOptionsFr::GetComboTerminTyp() const
{
    const int index = cmbTerminTyp->currentIndex();
    // No selection counts as vvtTerminangabe, so the date fields then still give values.
    return index < 0 ? TVerkaufVersandTyp::vvtTerminangabe
                     : TVerkaufVersandTyp(ComboValOfIndex(cmbTerminTyp, index));
}

void TLieferOptionsFr::SetComboTerminTyp(TVerkaufVersandTyp kind)
{
    cmbTerminTyp->setCurrentIndex(ComboIndexOfVal(cmbTerminTyp, int(kind)));
}

void TLieferOptionsFr::cmbTerminTypChange()
{
    const bool concrete = GetComboTerminTyp() == TVerkaufVersandTyp::vvtTerminangabe;
    rctTermin->setVisible(concrete);
    PaketTerminFr1->setVisible(concrete);
    // Hands over the remembered parcel service again, because UpdatePaketTermin stops short of the
    // planner while another kind is selected.
    UpdatePaketTermin(fPaketDienstID);
}

void TLieferOptionsFr::UpdatePaketTermin(const QVariant &paketdienst)
{
    // Stored before the checks, so a service given during another kind is not lost and reaches the
    // planner when the user switches to vvtTerminangabe.
    fPaketDienstID = paketdienst;
    if (GetComboTerminTyp() != TVerkaufVersandTyp::vvtTerminangabe
        || VariantConvert::IsNull(paketdienst))
        return;
    // The server reads the firm from the branch field, the branch from the store field and the
    // parcel service from the shipping-type field of this position.
    fArtItem->SetFiliale(DAAL ? DAAL->GetCurrentFirma() : 0);
    fArtItem->SetLager(DAAL ? DAAL->GetCurrentFiliale() : 0);
    fArtItem->SetVersandTyp(paketdienst);
    // The kind was checked above, so GetVon and GetBis give real day numbers here and not null.
    fArtItem->SetLieferVon(GetVon());
    fArtItem->SetLieferBis(GetBis());
    fArtItem->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
    // The planner gets a plain pointer; this frame keeps ownership and fills the same item anew on
    // each call.
    PaketTerminFr1->Init(fArtItem.get());
}

QVariant TLieferOptionsFr::GetVon() const
{
    if (GetComboTerminTyp() != TVerkaufVersandTyp::vvtTerminangabe)
        return {};
    return Joined(dateVon, timeVon);
}

QVariant TLieferOptionsFr::GetBis() const
{
    if (GetComboTerminTyp() != TVerkaufVersandTyp::vvtTerminangabe)
        return {};
    return Joined(dateBis, timeBis);
}

QVariant TLieferOptionsFr::GetDauer() const
{
    if (GetComboTerminTyp() != TVerkaufVersandTyp::vvtTerminangabe || !fGleittermin)
        return {};
    // 30 December 1899 is day zero of the OLE date count, so the date adds nothing and only the
    // time of day remains: in that count 01:30 is 0.0625.
    return DayNumber::FromDate(QDate(1899, 12, 30), timeGleit->time());
}

// Null and 0 both mean no start given and become today at 00:00.
void TLieferOptionsFr::SetVon(const QVariant &v)
{
    const double von = VariantConvert::IsNull(v) || VariantConvert::ToDouble(v) == 0
                               ? DayNumber::FromDate(QDate::currentDate())
                               : VariantConvert::ToDouble(v);
    {
        // Blocked so that DatesChanged does not also move the planner, which gets the day through
        // its own call below.
        const QSignalBlocker block(dateVon);
        dateVon->setDate(DayNumber::ToDate(von));
    }
    timeVon->setTime(DayNumber::ToTime(von));
    PaketTerminFr1->ChangeDateExplicitely(DayNumber::ToDate(von));
}

// Null and 0 become tomorrow at 00:00, a day after the start SetVon falls back to. The planner is
// not told, as its day follows the start.
void TLieferOptionsFr::SetBis(const QVariant &v)
{
    const double bis = VariantConvert::IsNull(v) || VariantConvert::ToDouble(v) == 0
                               ? DayNumber::FromDate(QDate::currentDate()) + 1
                               : VariantConvert::ToDouble(v);
    const QSignalBlocker block(dateBis);
    dateBis->setDate(DayNumber::ToDate(bis));
    timeBis->setTime(DayNumber::ToTime(bis));
}

void TLieferOptionsFr::SetDauer(const QVariant &v)
{
    if (VariantConvert::IsNull(v)) {
        fGleittermin = false;
        btnGleitTermin->setChecked(false);
        return;
    }
    timeGleit->setTime(DayNumber::ToTime(VariantConvert::ToDouble(v)));
    fGleittermin = true;
    btnGleitTermin->setChecked(true);
}

void TLieferOptionsFr::SetGleittermin(bool on)
{
    fGleittermin = on;
    btnGleitTermin->setChecked(on);
    rctZeitdauer->setVisible(on);
}

std::vector<std::pair<QString, QString>> TLieferOptionsFr::GetVerkaufPersonal() const
{
    // The selection is kept by the planner alone; this frame holds no copy that could differ from
    // it.
    return PaketTerminFr1->GetSelectedPersonal();
}

void TLieferOptionsFr::SetVerkaufPersonal(const std::vector<std::pair<QString, QString>> &personal)
{
    PaketTerminFr1->SetSelectedPersonal(personal);
}

void TLieferOptionsFr::TerminTimeChanged(double start, double end)
{
    // The change comes from the planner itself, so the blocked signals keep DatesChanged from
    // sending it a new date in reply.
    const QSignalBlocker blockVon(dateVon), blockBis(dateBis);
    dateVon->setDate(DayNumber::ToDate(start));
    timeVon->setTime(DayNumber::ToTime(start));
    dateBis->setDate(DayNumber::ToDate(end));
    timeBis->setTime(DayNumber::ToTime(end));
}

void TLieferOptionsFr::TerminFrameZoomed()
{
    // The planner takes the room of the rows above it, and gives it back.
    const bool show = Rectangle3->isHidden();
    Rectangle3->setVisible(show);
    // Zooming back must not bring up the date fields for a kind without an appointment, hence the
    // second condition.
    rctTermin->setVisible(show && GetComboTerminTyp() == TVerkaufVersandTyp::vvtTerminangabe);
}

void TLieferOptionsFr::DatesChanged()
{
    // The start date alone decides the planner's day, also when the end date was the one changed.
    PaketTerminFr1->ChangeDate(dateVon->date());
}
