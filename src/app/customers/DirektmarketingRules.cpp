/*
 * Turns a loaded advertising consent into display texts, compares it with the switches, checks the
 * contact fields and builds the record to upload, plus mail texts and a file name. The functions
 * keep no state between calls. NewsletterView yields a state of the type SameData takes to decide
 * whether a wanted subscription still counts as a change. SameData and Upload share one coding of
 * the newsletter wish, 2 for wanted and 1 for not wanted, so a change to one must be made in the
 * other.
 */
#include "app/customers/DirektmarketingRules.h"

#include "framework/DayNumber.h"
#include "framework/HelperDate.h"
#include "framework/HelperStrings.h"
#include "shared/BaseDSShared.h"
#include "shared/KundeDSShared.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

namespace DirektmarketingRules {

namespace {

const QString kNichtAbgefragt = QStringLiteral("Nicht abgefragt");
const QString kAbonnieren
        = QStringLiteral("JA, ich möchte alle Vorteile geniessen und abonniere den Gorvadine "
                         "Newsletter, sowie alle weiteren Newsletter");

// A date counts as set only if the object exists and its value is not null; the pointer is tested
// first, so a missing object is never dereferenced.
bool IsSet(const std::unique_ptr<TNullableDateTime> &date)
{
    return date && !date->GetAsVariant().isNull();
}

// An unset date gives an empty string, so a caller's line then simply ends after its fixed text.
QString DateText(const std::unique_ptr<TNullableDateTime> &date)
{
    return IsSet(date) ? THelperDate::LongerDate(
                   DayNumber::FromDateTime(date->GetAsVariant().toDateTime()))
                       : QString();
}

} // namespace

// The order of the branches matters, as the first match wins. A refusal needs both Newsletter 1
// and a date; with 1 but no date the later branches decide. An active subscription is tested
// before the waiting date, so a date left from the waiting time does not hide it.
TNewsletterView NewsletterView(const TKundenDirektmarketing &loaded)
{
    TNewsletterView v;
    if (loaded.Newsletter == 0) {
        v.line = QStringLiteral("Newsletterabo: ");
        v.nichtAbgefragt = true;
        v.label = kAbonnieren;
        v.state = TCampaignPlusStateType::cpstNichtAbgefragt;
    } else if (loaded.Newsletter == 1 && IsSet(loaded.AgreeDisagreedatum)) {
        v.line = QStringLiteral("Newsletterabo abgelehnt am: ")
                 + DateText(loaded.AgreeDisagreedatum);
        v.label = kAbonnieren;
        v.state = TCampaignPlusStateType::cpstAbgelehnt;
    } else if (loaded.CampaignPlusAktiv) {
        v.line = QStringLiteral("Newsletterabo eingewilligt am: ")
                 + DateText(loaded.AgreeDisagreedatum);
        v.label = QStringLiteral("Ich möchte mich vom Newsletter abmelden");
        v.grey = true;
        v.state = TCampaignPlusStateType::cpstEingewilligt;
    } else if (!IsSet(loaded.WaitDatum)) {
        v.line = QStringLiteral("Newsletterabo: ");
        v.nichtAbgefragt = true;
        v.label = kAbonnieren;
        v.state = TCampaignPlusStateType::cpstEinwilligung;
    } else {
        v.line = QStringLiteral("Newsletterabo wartet auf Einwilligung seit ")
                 + DateText(loaded.WaitDatum);
        v.label = QStringLiteral("Newsletter Anmeldung erneut senden");
        v.state = TCampaignPlusStateType::cpstEinwilligung;
    }
    return v;
}

TMembershipView MembershipView(const TKundenDirektmarketing &loaded)
{
    // The change type is the index into this table. Entry 0 carries its own colon and space, the
    // others get them appended below: type 4 gives "Gorvadinekunde seit: " and the date.
    static const char *const kTexts[] = {
            "Gorvadinekunde: ", "Gorvadinekunde wartet auf Bestätigung seit",
            "Gorvadinekunde abgelehnt am", "Gorvadinekunde abgemeldet am", "Gorvadinekunde seit"};
    TMembershipView v;
    const int typ = loaded.KundenDatumChangeTyp;
    if (typ == 0) {
        v.line = QString::fromUtf8(kTexts[0]);
        v.nichtAbgefragt = true;
    } else if (typ > 0 && typ < int(std::size(kTexts))) {
        // The bounds check above keeps an unknown type from reading past the table.
        v.line = QString::fromUtf8(kTexts[typ]) + QStringLiteral(": ")
                 + DateText(loaded.KundenProgramChangeDatum);
    }
    return v;
}

bool SameData(const TKundenDirektmarketing *loaded, const TSwitches &s, bool loyalty,
              TCampaignPlusStateType state, bool signatureSetOrIgnored)
{
    if (!loaded)
        return true;
    const TKundenDirektmarketing &d = *loaded;
    if (loyalty) {
        // The wish is only ever 1 or 2, so a loaded Newsletter of 0 equals neither and the consent
        // counts as changed, even with every switch untouched.
        const int wish = s.newsletter ? 2 : 1;
        // A wanted subscription that is not confirmed yet is sent again with every save.
        if (wish == 2 && state != TCampaignPlusStateType::cpstEingewilligt)
            return false;
        return wish == d.Newsletter && s.programm == d.KundenProgramActive
               && s.digital == d.DigitalerKunde;
    }
    // Outside the loyalty layout a signature that was set or ignored counts as a change by itself,
    // even when all switches match.
    return s.post == d.Post && s.telefon == d.Telefon && s.fax == d.Fax && s.email == d.Email
           && s.sms == d.SMS && s.rechnungsversand == d.Rechnungsversand
           && s.geburtstag == d.Geburtstag && s.kooperation == d.Kooperation
           && s.speichern == d.Speichern && !signatureSetOrIgnored;
}

std::unique_ptr<TKundenDirektmarketing> Upload(const TSwitches &s, int kundnr, int firma,
                                               const QString &signature)
{
    auto d = std::make_unique<TKundenDirektmarketing>();
    d->KundNr = kundnr;
    d->FirmenNr = firma;
    d->Post = s.post;
    d->Telefon = s.telefon;
    d->Fax = s.fax;
    d->SMS = s.sms;
    d->Rechnungsversand = s.rechnungsversand;
    d->Signature = signature;
    d->KundenProgramActive = s.programm;
    d->Speichern = s.speichern;
    d->Geburtstag = s.geburtstag;
    d->Kooperation = s.kooperation;
    d->DigitalerKunde = s.digital;
    // Membership overrides single switches: with s.fax false and s.programm true, Fax is still
    // sent as true. This must stay after the plain copies above, which would otherwise undo it.
    if (d->KundenProgramActive) {
        d->Post = d->Telefon = d->Fax = d->SMS = true;
        d->Speichern = d->Geburtstag = d->Kooperation = true;
    }
    d->GeburtstagStr = s.geburtstagStr;
    d->Newsletter = s.newsletter ? 2 : 1;
    d->Email = s.email;
    return d;
}

// The first problem found is the one returned. In the loyalty layout only a member's e-mail
// address is checked, and a doubtful one gives InfoEmail instead of a question.
TCheck ValidData(bool loyalty, bool shouldProcessApply, const TSwitches &s,
                 const TContactFields &fields)
{
    const auto error = [](const char *text) {
        return TCheck{TCheck::Error, QString::fromUtf8(text)};
    };
    if (loyalty) {
        if (!s.programm || THelperStrings::ValidOneEmailAdress(fields.email))
            return {};
        return {TCheck::InfoEmail,
                QStringLiteral("Angegebene E-Mailadresse könnte fehlerhaft sein.")};
    }
    if (shouldProcessApply)
        return {};
    // The postal line is trimmed first, so one of blanks only counts as empty.
    if (s.post && fields.postalLine.trimmed().isEmpty())
        return error("Postadresse kann nicht leer sein!");
    if (s.telefon && fields.telefon.isEmpty())
        return error("Telefonnummer kann nicht leer sein!");
    if (s.fax && fields.fax.isEmpty())
        return error("Faxnummer kann nicht leer sein!");
    if (s.sms && fields.mobiltel.isEmpty())
        return error("Handynummer kann nicht leer sein!");
    // Asked last, so the question comes up only once no missing field stops the save.
    if (s.email && !THelperStrings::ValidOneEmailAdress(fields.email))
        return {TCheck::AskEmail, QStringLiteral("Angegebene E-Mailadresse könnte fehlerhaft "
                                                 "sein. Wirklich speichern?")};
    return {};
}

bool ValidBirthday(const QString &text)
{
    // The pattern fixes the digits and dots, the date parse rejects days that do not exist:
    // "31.02.2020" fits the pattern but fails as a date.
    static const QRegularExpression pattern(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    return pattern.match(text).hasMatch()
           && QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).isValid();
}

QString MailSubject()
{
    return QStringLiteral("Ihre Direktmarketingerklärung");
}

QString MailBody(const QString &anrede, const QString &name)
{
    QString salutation;
    if (anrede == QLatin1String("Frau"))
        salutation = QStringLiteral("Sehr geehrte Frau ") + name + QLatin1Char(',');
    else if (anrede == QLatin1String("Herr"))
        salutation = QStringLiteral("Sehr geehrter Herr ") + name + QLatin1Char(',');
    else
        salutation = QStringLiteral("Sehr geehrter Kunde,");
    return salutation
           + QStringLiteral("\r\n\r\nanbei erhalten Sie von uns zur Bestätigung Ihre abgegebene "
                            "Direktmarketingerklärung.");
}

QString PdfFileName(const QString &serverName, int kundnr)
{
    QString base = serverName;
    // Backslashes become slashes so that a Windows path is split on every platform:
    // "C:\docs\a.pdf" gives "a.pdf".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = QFileInfo(base).fileName().trimmed();
    // A name ending in a slash leaves an empty part, and "." or ".." would name a folder; these
    // get the fallback, for number 4711 "Direktmarketing_4711.pdf".
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("Direktmarketing_%1.pdf").arg(kundnr);
    return base;
}

} // namespace DirektmarketingRules
