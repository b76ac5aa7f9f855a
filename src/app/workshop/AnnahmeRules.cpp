/*
 * Holds the decisions of the intake wizard as plain functions without widgets or state: which step
 * follows, which buttons apply, how texts read and which fields are sent. NextStep and
 * PreviousStep work on the step numbers that also index the captions, so the order of the steps
 * ties them together. IntakeFields turns the intake record into the list of field entries, with
 * IntakeRead deciding what a null value becomes. The results depend on the arguments alone; even
 * today's date is passed in.
 */
#include "app/workshop/AnnahmeRules.h"

#include "platform/MemTable.h"

#include <QLocale>

namespace AnnahmeRules {

// The captions are indexed by step, so their order must match the step constants. Nine steps share
// eight numbers because two of them show "7/8". A step out of range gives an empty string.
QString StepCaption(int step)
{
    static const char *const captions[kStepCount] = {"1/8 Kunde",
                                                     "2/8 Geräteauswahl",
                                                     "3/8 Angaben zum Gerät",
                                                     "4/8 Fehlerangaben",
                                                     "5/8 Auftragsinfo",
                                                     "6/8 Termin",
                                                     "7/8 Termin bestätigen",
                                                     "7/8 Termin bestätigen",
                                                     "8/8 Abschluss"};
    return step >= 0 && step < kStepCount ? QString::fromUtf8(captions[step]) : QString();
}

// Returns the same step with a message when something is missing, otherwise the next step with an
// empty message. A caller can therefore tell a refusal by the message.
int NextStep(int step, const TOrderState &order, QString &message)
{
    message.clear();
    if (step == kKunde && order.kundnr == 0) {
        message = QStringLiteral("Bitte Kunden wählen.");
        return step;
    }
    // Without isaussen the appointment steps are skipped altogether.
    if (step == kInfo && !order.isaussen)
        return kFinish;
    if (step == kTermin)
        return kFinish;
    // Only kGeraet has further checks below. The limit keeps kFinish at kFinish.
    if (step != kGeraet)
        return qMin(step + 1, int(kFinish));
    // The article is checked before the repair type, so if both are missing only the first message
    // appears.
    if (order.artikelEmpty) {
        message = QStringLiteral("Bitte geben Sie eine Artikelbezeichnung an.");
        return step;
    }
    if (order.atyp == 0) {
        message = QStringLiteral("Bitte geben Sie eine Reparaturart an.");
        return step;
    }
    return step + 1;
}

int PreviousStep(int step, bool needTermin, bool isaussen)
{
    if (step == kKunde)
        return step;
    // Without an appointment, the way back from the end skips the steps that were not visited: to
    // kNeedTermin if isaussen is set, otherwise to kInfo.
    if (step == kFinish && !needTermin)
        return isaussen ? kNeedTermin : kInfo;
    return step - 1;
}

// speichern depends on the step alone; the other three also need onMain. The steps kChooseGeraet,
// kNeedTermin and kFinish offer no weiter.
TButtons Buttons(bool onMain, int step, bool isKorvanisDB)
{
    TButtons b;
    b.speichern = step == kFinish;
    b.kartei = onMain && step == kGeraet;
    b.weiter = onMain && step != kChooseGeraet && step != kNeedTermin && step != kFinish;
    b.serviceplattform = onMain && step == kGeraet && isKorvanisDB;
    return b;
}

// Each part brings its own separator, so a missing one leaves no gap before the next. "A", "B",
// "10115", "Berlin", "Weg 1" gives "A B, 10115 Berlin, Weg 1"; without the postcode it is "A B,
// Berlin, Weg 1".
QString LieferAdresseText(const QString &vorname, const QString &name, const QString &plz,
                          const QString &ort, const QString &strasse)
{
    QString text;
    if (!vorname.isEmpty())
        text += vorname + QLatin1Char(' ');
    if (!name.isEmpty())
        text += name + QStringLiteral(", ");
    if (!plz.isEmpty())
        text += plz + QLatin1Char(' ');
    if (!ort.isEmpty())
        text += ort + QStringLiteral(", ");
    if (!strasse.isEmpty())
        text += strasse;
    return text;
}

QString VersicherungText(const QDate &beginn, const QString &versicherung,
                         const QString &vertragsart)
{
    return QStringLiteral("Für das Produkt wurde am ")
           + beginn.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" eine Versicherung ")
           + versicherung + QLatin1Char(' ') + vertragsart + QStringLiteral(" abgeschlossen.");
}

QString TerminZeit(const QDateTime &at)
{
    // The locale is fixed so that day and month names are German whatever the system's language.
    return QLocale(QLocale::German, QLocale::Germany)
            .toString(at, QStringLiteral("dddd, dd. MMMM yyyy HH:mm"));
}

// Returns the index of the first matching row, or -1. The order of the rows decides, not that of
// the groups: if rows 1 and 2 both have the right atyp, with groups 7 and 5, then groups {5, 7}
// give 1.
int Vorschlag(const std::vector<TVorschlag> &rows, int atyp, const std::vector<int> &groups)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].atyp != atyp)
            continue;
        for (int group : groups)
            if (rows[i].gruppennr == group)
                return int(i);
    }
    return -1;
}

namespace {

enum class TIntakeRead { Number, Value, Text };

// An empty record, a missing column and a null field are treated alike: Number gives 0, Text an
// empty string and Value an invalid QVariant.
QVariant IntakeRead(const MemTable &record, const char *name, TIntakeRead how)
{
    const MemField *f = record.IsEmpty() ? nullptr : record.FindField(QLatin1String(name));
    const bool null = !f || f->IsNull();
    switch (how) {
    case TIntakeRead::Number:
        return null ? 0 : f->AsInteger();
    case TIntakeRead::Value:
        return null ? QVariant() : f->AsVariant();
    case TIntakeRead::Text:
        return null ? QString() : f->AsString();
    }
    return QVariant();
}

bool IntakeIsNull(const MemTable &record, const char *name)
{
    return IntakeRead(record, name, TIntakeRead::Value).isNull();
}

} // namespace

std::vector<WerkstattFieldList::TEntry> IntakeFields(const MemTable &record, const QDate &today)
{
    using F = TWerkstattField;
    // These go out even when null, in the form IntakeRead gives them. The column filiale feeds
    // three different fields.
    const struct
    {
        F field;
        const char *name;
        TIntakeRead how;
    } always[] = {
            {F::wfKundnr, "kundnr", TIntakeRead::Number},
            {F::wfFabrikat, "fabrikat", TIntakeRead::Text},
            {F::wfFehlerinfo, "fehlerinfo", TIntakeRead::Text},
            {F::wfArtnr, "artnr", TIntakeRead::Value},
            {F::wfArtikel, "artikel", TIntakeRead::Text},
            {F::wfAnnehmernr, "annehmernr", TIntakeRead::Value},
            {F::wfTechnikernr, "technikernr", TIntakeRead::Value},
            {F::wfZubehoer, "zubehoer", TIntakeRead::Text},
            {F::wfRepart, "repart", TIntakeRead::Text},
            {F::wfATyp, "atyp", TIntakeRead::Number},
            {F::wfFiliale, "filiale", TIntakeRead::Number},
            {F::wfGernr, "gernr", TIntakeRead::Value},
            {F::wfGeraeteart, "gerartnr", TIntakeRead::Value},
            {F::wfBemerkung, "bemerkung", TIntakeRead::Text},
            {F::wfLagerortFiliale, "filiale", TIntakeRead::Number},
            {F::wfLagerortLager, "lager", TIntakeRead::Number},
            {F::wfVersandFiliale, "filiale", TIntakeRead::Number},
    };
    std::vector<WerkstattFieldList::TEntry> entries;
    for (const auto &o : always)
        entries.push_back({o.field, IntakeRead(record, o.name, o.how)});
    entries.push_back({F::wfVDatum, today});
    entries.push_back(
            {F::wfKundAnsprechNr, IntakeRead(record, "kundansprechnr", TIntakeRead::Value)});
    entries.push_back({F::wfProtokol, IntakeRead(record, "protokol", TIntakeRead::Text)});
    // The optional ones go only when set.
    const struct
    {
        F field;
        const char *name;
        TIntakeRead how;
    } optional[] = {
            {F::wfStatus, "status", TIntakeRead::Number},
            {F::wfZustand, "zustand", TIntakeRead::Text},
    };
    for (const auto &o : optional)
        if (!IntakeIsNull(record, o.name))
            entries.push_back({o.field, IntakeRead(record, o.name, o.how)});
    // The position is sent only together with an invoice number; if it is null itself, it goes as
    // 0.
    if (!IntakeIsNull(record, "rechnr")) {
        entries.push_back({F::wfRechNr, IntakeRead(record, "rechnr", TIntakeRead::Number)});
        entries.push_back({F::wfRechPos, IntakeRead(record, "rechpos", TIntakeRead::Number)});
    }
    const struct
    {
        F field;
        const char *name;
        TIntakeRead how;
    } later[] = {
            {F::wfPrior, "prior", TIntakeRead::Number},
            {F::wfLeihGeraet, "leihgernr", TIntakeRead::Number},
            {F::wfAuftragg, "auftragg", TIntakeRead::Text},
            {F::wfExtBelegNr, "extbelegnr", TIntakeRead::Text},
            {F::wfContactNr, "contactnr", TIntakeRead::Text},
    };
    for (const auto &o : later)
        if (!IntakeIsNull(record, o.name))
            entries.push_back({o.field, IntakeRead(record, o.name, o.how)});
    if (!IntakeIsNull(record, "kostengrenze")) {
        // The server reads the limit as a German number; the display's currency sign and
        // thousands dots would not read back.
        const double limit = record.FieldByName(QStringLiteral("kostengrenze")).AsFloat();
        // A limit of 1234.5 becomes "1234,5": decimal comma, no thousands dot and no padding
        // zeros.
        QLocale german(QLocale::German, QLocale::Germany);
        german.setNumberOptions(QLocale::OmitGroupSeparator);
        entries.push_back(
                {F::wfKostenGrenze, german.toString(limit, 'f', QLocale::FloatingPointShortest)});
    }
    // A null or missing isaussen counts as false, so wfADID is always sent, as 2 or 1. The value
    // is held as a short, not an int.
    const bool aussen = !IntakeIsNull(record, "isaussen")
                        && record.FieldByName(QStringLiteral("isaussen")).AsBoolean();
    entries.push_back({F::wfADID, QVariant::fromValue<short>(aussen ? 2 : 1)});
    return entries;
}

// The result is 0 or a negative offset that moves the content up. With list height 600, scroll
// 100, item top 500 and item height 50 the room is 200. A keyboard of 150 gives 0; one of 300
// gives 200 - 50 - 300 = -150, which puts the item's bottom edge on the keyboard's top.
int KeyboardLift(int listHeight, int scroll, int itemTop, int itemHeight, int keyboardHeight)
{
    const int room = listHeight + scroll - itemTop;
    if (keyboardHeight <= room)
        return 0;
    return room - itemHeight - keyboardHeight;
}

} // namespace AnnahmeRules
