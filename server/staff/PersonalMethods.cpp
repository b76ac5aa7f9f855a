// TPersonalMethodsDM: the staff record, created and saved as a one-row data set, with its
// departments, branches and pictures.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/FieldEditor.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

using namespace Support;

namespace {

using namespace Decl;

// The right that creating and saving staff records needs.
constexpr const char *kEditRight = "PersonalBearbeiten";

// The columns a sent row may set, for creating and saving alike. Personal also returns vnr, anrede
// and abteilung, which are not listed: the first is the key, and the other two are derived from
// anredenr and abteilungnr. The branch is not listed either, so these methods do not change it.
const EditorField kPersonalFields[] = {
        {"anredenr", "anredenr", FieldKind::Int, false},
        {"branrede", "branrede", FieldKind::Text, false},
        {"titel", "titel", FieldKind::Text, false},
        {"name", "name", FieldKind::Text, false},
        {"vorname", "vorname", FieldKind::Text, false},
        {"nameskuerzel", "nameskuerzel", FieldKind::Text, false},
        {"strasse", "strasse", FieldKind::Text, false},
        {"plz", "plz", FieldKind::Text, false},
        {"ort", "ort", FieldKind::Text, false},
        {"land", "land", FieldKind::Text, false},
        {"telefon1", "telefon1", FieldKind::Text, false},
        {"telefon2", "telefon2", FieldKind::Text, false},
        {"mobiltel", "mobiltel", FieldKind::Text, false},
        {"fax", "fax", FieldKind::Text, false},
        {"email", "email", FieldKind::Text, false},
        {"skype", "skype", FieldKind::Text, false},
        {"telefon1_firma", "telefon1_firma", FieldKind::Text, false},
        {"telefon2_firma", "telefon2_firma", FieldKind::Text, false},
        {"mobiltel_firma", "mobiltel_firma", FieldKind::Text, false},
        {"fax_firma", "fax_firma", FieldKind::Text, false},
        {"email_firma", "email_firma", FieldKind::Text, false},
        {"skype_firma", "skype_firma", FieldKind::Text, false},
        {"funktion", "funktion", FieldKind::Text, false},
        {"abteilungnr", "abteilungnr", FieldKind::Int},
        {"vertretung", "vertretung", FieldKind::Text, false},
        {"umsatzbuchung", "umsatzbuchung", FieldKind::Bool, false},
        {"geburtstag", "geburtstag", FieldKind::DateTime},
        {"eintritt", "eintritt", FieldKind::DateTime},
        {"austritt", "austritt", FieldKind::DateTime},
};

// Administrators pass without a query; others need a row for kEditRight in benutzer_rechte.
// PersonalEditable reports this same result, so what the client is told agrees with what
// RequireEditRight enforces.
bool MayEdit(ServerCall &c)
{
    return c.GetSession().admin
           || c.Db().QueryOne("SELECT 1 FROM benutzer_rechte WHERE usernr = ? AND recht = ?",
                              {c.GetSession().userNr, QString::fromLatin1(kEditRight)});
}

void RequireEditRight(ServerCall &c)
{
    if (!MayEdit(c))
        throw Refusal(QStringLiteral("Keine Berechtigung, Mitarbeiter anzulegen oder zu ändern."));
}

// Reads and checks the one sent row for both creating and saving. It judges only the fields that
// are present, so a save may leave out the name, and PersonalAnlagenDS has to test for a missing
// one itself.
std::vector<FieldAssignment> RecordOf(ServerCall &c, const char *parameter)
{
    std::vector<FieldAssignment> fields
            = OneRowFields(ReadSentTable(c.Json(parameter), parameter), kPersonalFields);
    const FieldAssignment *name = Find(fields, "name");
    // Trimmed for the test only: a name of blanks is refused, while an accepted name keeps its
    // blanks.
    if (name && name->value.toString().trimmed().isEmpty())
        throw Refusal(QStringLiteral("Der Name darf nicht leer sein."));
    // A null department is allowed and means none; any other value must exist in
    // personal_abteilung.
    if (const FieldAssignment *abteilung = Find(fields, "abteilungnr");
        abteilung && !abteilung->value.isNull()
        && !c.Db().QueryOne("SELECT 1 FROM personal_abteilung WHERE nr = ?", {abteilung->value}))
        throw Refusal(QStringLiteral("Unbekannte Abteilung %1.").arg(abteilung->value.toString()));
    return fields;
}

void Personal(ServerCall &c)
{
    const qint64 vnr = c.Int("vnr");
    Database &db = c.Db();
    // Names and select columns are matched by position, so both lists must change together. The
    // salutation is derived from anredenr, 1 and 2 having a text and everything else an empty one.
    // The left join keeps staff without a department in the result.
    SetRows(c, "",
            {{"vnr", Int},
             {"anrede", Text},
             {"anredenr", Int},
             {"branrede", Text},
             {"titel", Text},
             {"name", Text},
             {"vorname", Text},
             {"nameskuerzel", Text},
             {"strasse", Text},
             {"plz", Text},
             {"ort", Text},
             {"land", Text},
             {"telefon1", Text},
             {"telefon2", Text},
             {"mobiltel", Text},
             {"fax", Text},
             {"email", Text},
             {"skype", Text},
             {"telefon1_firma", Text},
             {"telefon2_firma", Text},
             {"mobiltel_firma", Text},
             {"fax_firma", Text},
             {"email_firma", Text},
             {"skype_firma", Text},
             {"funktion", Text},
             {"abteilung", Text},
             {"abteilungnr", Int},
             {"vertretung", Text},
             {"umsatzbuchung", Bool},
             {"geburtstag", DateTime},
             {"eintritt", DateTime},
             {"austritt", DateTime}},
            "SELECT p.vnr, CASE p.anredenr WHEN 1 THEN 'Herr' WHEN 2 THEN 'Frau' ELSE '' END, "
            "p.anredenr, p.branrede, p.titel, p.name, p.vorname, p.nameskuerzel, p.strasse, p.plz, "
            "p.ort, p.land, p.telefon1, p.telefon2, p.mobiltel, p.fax, p.email, p.skype, "
            "p.telefon1_firma, p.telefon2_firma, p.mobiltel_firma, p.fax_firma, p.email_firma, "
            "p.skype_firma, p.funktion, a.abteilung, p.abteilungnr, p.vertretung, p.umsatzbuchung, "
            "p.geburtstag, p.eintritt, p.austritt "
            "FROM personal p LEFT JOIN personal_abteilung a ON a.nr = p.abteilungnr WHERE p.vnr = "
            "?",
            {vnr});
    // The branch comes from the staff record's own filiale column; without a matching branch the
    // table is empty.
    SetRows(c, "filialen", {{"filiale", Int}, {"bez", Text}},
            "SELECT f.filiale, f.bez FROM personal p JOIN filialen f ON f.filiale = p.filiale "
            "WHERE p.vnr = ?",
            {vnr});
    // The pictures as the client's data-set loader reads them: a data-set packet in XML,
    // zlib-compressed (without Qt's length prefix), as Base64 text. "image" is the picture's
    // number in the file store (TFileMethodsDM).
    const QString packet = DataPacket(
            Columns({{"nr", Int}, {"image", Int}}),
            db.Query("SELECT bildnr, bildnr FROM personal_bilder WHERE vnr = ? ORDER BY bildnr",
                     {vnr}));
    // qCompress puts four bytes with the uncompressed length before the zlib stream. mid(4) cuts
    // them off, since a plain zlib reader would take them for the stream's header.
    c.Set("images_ds", QString::fromLatin1(qCompress(packet.toUtf8()).mid(4).toBase64()));
}

// Creates a staff record and returns its number. The right is checked before the row is read, so a
// user without it learns nothing about the row's errors.
void PersonalAnlagenDS(ServerCall &c)
{
    RequireEditRight(c);
    std::vector<FieldAssignment> fields = RecordOf(c, "_ds");
    // RecordOf has already refused an empty name; this catches a row without the column, which
    // only a save may send.
    if (!Find(fields, "name"))
        throw Refusal(QStringLiteral("Der Name darf nicht leer sein."));
    const FieldAssignment *branrede = Find(fields, "branrede");
    // Static because the assignment keeps a pointer to its field, which the loop below and
    // InsertFields still follow after this block.
    static const EditorField kBrAnrede{"branrede", "branrede", FieldKind::Text, false};
    // push_back may move the vector's elements, so branrede must not be used after this line.
    if (!branrede)
        fields.push_back({&kBrAnrede, QString()});
    // Handles a missing and an empty letter salutation in one place, as the missing one was just
    // added as empty. A text of blanks is not empty and stays.
    for (FieldAssignment &f : fields)
        if (f.field->column == QLatin1String("branrede") && f.value.toString().isEmpty())
            f.value = QStringLiteral("Sehr geehrte Damen und Herren");
    qint64 vnr = 0;
    InTransaction(c.Db(), [&] { vnr = InsertFields(c.Db(), "personal", fields); });
    c.Set("", vnr);
}

// Updates only the fields that were sent. The default salutation belongs to creation alone, so an
// empty branrede sent here is passed on as empty.
void PersonalEditierenDS(ServerCall &c)
{
    RequireEditRight(c);
    const qint64 vnr = c.Int("vnr");
    const std::vector<FieldAssignment> fields = RecordOf(c, "_newds");
    // Without this test an UPDATE for an unknown number would change no row and still look like
    // success.
    if (!c.Db().QueryOne("SELECT 1 FROM personal WHERE vnr = ?", {vnr}))
        throw Refusal(QStringLiteral("Mitarbeiter %1 existiert nicht.").arg(vnr));
    InTransaction(c.Db(), [&] { UpdateFields(c.Db(), "personal", "vnr", vnr, fields); });
}

void PersonalAbteilung(ServerCall &c)
{
    // Sorted by name for display; the number keeps departments of the same name in a fixed order.
    SetRows(c, "", {{"nr", Int}, {"abteilung", Text}},
            "SELECT nr, abteilung FROM personal_abteilung ORDER BY abteilung, nr");
}

} // namespace

// Every method is open to Access::User. The stricter right for creating and saving is checked
// inside those two handlers, so a new method that writes has to call RequireEditRight itself.
void RegisterPersonalMethods(MethodRegistry &r)
{
    const char *cls = "TPersonalMethodsDM";
    r.Add({cls,
           "Personal",
           {{"vnr", In, Int}, {"filialen", Out, Table}, {"images_ds", Out, Text}, {"", Ret, Table}},
           Access::User,
           Personal});
    r.Add({cls,
           "PersonalAnlagenDS",
           {{"_ds", In, Table}, {"", Ret, Int}},
           Access::User,
           PersonalAnlagenDS});
    r.Add({cls,
           "PersonalEditierenDS",
           {{"vnr", In, Int}, {"_newds", In, Table}},
           Access::User,
           PersonalEditierenDS});
    r.Add({cls, "PersonalAbteilung", {{"", Ret, Table}}, Access::User, PersonalAbteilung});
    // Answers with a flag where RequireEditRight would refuse, so the client can ask before it
    // offers editing.
    r.Add({cls, "PersonalEditable", {{"editable", Out, Bool}}, Access::User, [](ServerCall &c) {
               c.Set("editable", MayEdit(c));
           }});
}
