#pragma once

#include <QString>

#include <memory>

class TKundenDirektmarketing;

// The advertising consent's rules without widgets: the state texts of the loyalty layout, when
// the switches differ from the loaded consent, the data check before a save, what an upload
// sends, and the texts of the declaration's mail and file.
namespace DirektmarketingRules {

enum class TCampaignPlusStateType {
    cpstNichtAbgefragt,
    cpstEinwilligung,
    cpstEingewilligt,
    cpstAbgelehnt
};

// The invoice dispatch ways, in the order of the choice box.
inline constexpr int kPerPost = 0;
inline constexpr int kPerEmail = 1;

// The switches and inputs of the consent tab as the user left them.
struct TSwitches
{
    bool post = false;
    bool telefon = false;
    bool fax = false;
    bool email = false;
    bool sms = false;
    bool geburtstag = false;
    bool speichern = false;
    bool kooperation = false;
    bool programm = false;   // member of the loyalty programme
    bool digital = false;    // receipts only by e-mail
    bool newsletter = false; // newsletter wanted
    int rechnungsversand = kPerPost;
    QString geburtstagStr;
};

// The newsletter's state line of the loyalty layout, from the loaded consent.
struct TNewsletterView
{
    QString line;                // the state line's text
    bool nichtAbgefragt = false; // the red "Nicht abgefragt" follows the line
    QString label;               // the newsletter switch's label
    bool grey = false;           // the panel shows an existing subscription
    TCampaignPlusStateType state = TCampaignPlusStateType::cpstNichtAbgefragt;
};
TNewsletterView NewsletterView(const TKundenDirektmarketing &loaded);

// The membership's state line of the loyalty layout. A change type outside 0 to 4 has no text:
// the line stays empty.
struct TMembershipView
{
    QString line;
    bool nichtAbgefragt = false;
};
TMembershipView MembershipView(const TKundenDirektmarketing &loaded);

// Whether the switches equal the loaded consent; true while none is loaded.
bool SameData(const TKundenDirektmarketing *loaded, const TSwitches &s, bool loyalty,
              TCampaignPlusStateType state, bool signatureSetOrIgnored);

// What the upload sends for the switches. A member of the loyalty programme allows every
// channel.
std::unique_ptr<TKundenDirektmarketing> Upload(const TSwitches &s, int kundnr, int firma,
                                               const QString &signature);

// The data check before a save: passes, fails with an error, or asks whether a doubtful e-mail
// address is to be saved all the same.
struct TCheck
{
    enum TResult { Passed, Error, AskEmail, InfoEmail } result = Passed;
    QString text;
};
struct TContactFields
{
    QString postalLine; // the record's "StreetFull"
    QString telefon;
    QString fax;
    QString mobiltel;
    QString email;
};
TCheck ValidData(bool loyalty, bool shouldProcessApply, const TSwitches &s,
                 const TContactFields &fields);

// The birthday as typed passes only as "dd.mm.yyyy".
bool ValidBirthday(const QString &text);

// The mail that goes with the declaration.
QString MailSubject();
QString MailBody(const QString &anrede, const QString &name);

// The declaration's file name in the shared folder: the last part of the server's name, or
// "Direktmarketing_<kundnr>.pdf" when that leaves nothing usable.
QString PdfFileName(const QString &serverName, int kundnr);

} // namespace DirektmarketingRules
