// TWerkstattMethodsDM, what goes out of and into an order besides its fields: the attached
// documents and photos, the printout (A4 PDF, titled by where the work is done) and its signed
// copy, the label (written to the output journal) and the service-platform entries.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/OutputJournal.h"
#include "core/PdfOut.h"
#include "core/Refusal.h"
#include "core/Tables.h"
#include "staff/RecordFiles.h"
#include "workshop/WerkstattSupport.h"

#include <QFont>
#include <QImage>
#include <QPainter>

using namespace Decl;

namespace {

// A signature picture larger than this is refused before it is decoded.
constexpr qsizetype kMaxSignatureBytes = 4 * 1024 * 1024;

// Turns a day number, counted from 30 December 1899, into German date text. The cast drops the
// fraction, which is the time of day: 2.75 becomes 2 and prints as 01.01.1900.
QString DateText(const QVariant &day)
{
    // A null would otherwise convert to 0 and print as 30.12.1899, so it gives an empty text.
    if (day.isNull())
        return {};
    return QDate(1899, 12, 30)
            .addDays(qint64(day.toDouble()))
            .toString(QStringLiteral("dd.MM.yyyy"));
}

// The order as an A4 page; sub-type 2 is work done outside the workshop.
QByteArray RenderOrder(Database &db, qint64 repnr, qint64 subtype, const QImage *signature)
{
    // The result is used without a test for a missing row, so callers must run
    // Werkstatt::RequireOrder first, as both do. The left joins keep the order printable when its
    // customer, type, status or branch has no row. The code below reads the columns by index, 0 to
    // 15, so new ones belong at the end.
    const auto o = db.QueryOne(
            "SELECT w.repnr2, w.vdatum, trim(coalesce(k.vorname, '') || ' ' || "
            "coalesce(k.name, '')), coalesce(k.strasse, ''), trim(coalesce(k.plz, '') || ' ' || "
            "coalesce(k.ort, '')), coalesce(t.bez, ''), w.geraeteart, w.fabrikat, w.artikel, "
            "w.gernr, w.fehlerinfo, w.zubehoer, coalesce(s.bez, ''), w.auftragg, w.kostengrenze, "
            "coalesce(f.bez, '') FROM werkstatt w LEFT JOIN suchkunden k ON k.kundnr = w.kundnr "
            "LEFT JOIN werkstatt_auftragstypen t ON t.atyp = w.atyp "
            "LEFT JOIN werkstatt_status s ON s.status = w.status "
            "LEFT JOIN filialen f ON f.filiale = w.filiale WHERE w.repnr = ?",
            {repnr});
    const QString title = subtype == 2 ? QStringLiteral("Serviceauftrag (außer Haus)")
                                       : QStringLiteral("Reparaturauftrag");
    // The number printed in the title and heading is repnr2, not the repnr by which the order is
    // looked up.
    Support::PdfOut out(title + QLatin1Char(' ') + o->at(0).toString());
    QPainter p(&out.Writer());
    QFont normal(QStringLiteral("DejaVu Sans"), 10);
    QFont heading = normal;
    heading.setPointSize(15);
    heading.setBold(true);
    int y = 20;
    p.setFont(heading);
    p.drawText(0, y, title + QLatin1Char(' ') + o->at(0).toString());
    y += 30;
    p.setFont(normal);
    // The rows are in print order, which differs from the SELECT: the branch is second here but
    // has index 15. A null cost limit prints as blank, not as 0,00 €; a limit of 1234.5 prints as
    // 1234,50 €.
    const std::pair<const char *, QString> rows[]
            = {{"Datum", DateText(o->at(1))},
               {"Filiale", o->at(15).toString()},
               {"Kunde", o->at(2).toString()},
               {"Straße", o->at(3).toString()},
               {"Ort", o->at(4).toString()},
               {"Auftragstyp", o->at(5).toString()},
               {"Geräteart", o->at(6).toString()},
               {"Fabrikat", o->at(7).toString()},
               {"Artikel", o->at(8).toString()},
               {"Gerätenummer", o->at(9).toString()},
               {"Fehler", o->at(10).toString()},
               {"Zubehör", o->at(11).toString()},
               {"Status", o->at(12).toString()},
               {"Auftrag", o->at(13).toString()},
               {"Kostengrenze",
                o->at(14).isNull() ? QString()
                                   : QString::number(o->at(14).toDouble(), 'f', 2)
                                                     .replace(QLatin1Char('.'), QLatin1Char(','))
                                             + " €"}};
    // The first row sits at y = 50 and each one moves down 18, so the fifteen rows end with y at
    // 320. The signature line then falls at 360, and a further row pushes it down by itself.
    for (const auto &[label, value] : rows) {
        // The labels are UTF-8 literals with umlauts and ß, hence fromUtf8.
        p.drawText(0, y, QString::fromUtf8(label) + QLatin1Char(':'));
        p.drawText(130, y, value);
        y += 18;
    }
    y += 40;
    p.drawLine(0, y, 220, y);
    p.drawText(0, y + 14, QStringLiteral("Unterschrift Kunde"));
    // A null pointer means an unsigned printout, and the line stays free for a signature by hand.
    if (signature)
        p.drawImage(QRect(0, y - 70, 220, 65),
                    signature->scaled(220, 65, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The PDF is only completed when painting ends. The painter is still in scope here, so it must
    // be ended by hand before the bytes are taken.
    p.end();
    return out.Bytes();
}

// Returns the signed copy when there is one and renders the order afresh otherwise. Once signed,
// an order prints as it stood at signing: later changes to its fields and the requested sub-type
// have no effect on the output.
void PrintRepNr(ServerCall &c)
{
    const qint64 repnr = c.Int("arepnr");
    Werkstatt::RequireOrder(c.Db(), repnr);
    // Despite its name, signatur holds the whole signed PDF as Base64 text, as written by
    // SavePDFWithSignature. RequireOrder ran just before, so the row is taken as present.
    const auto signed_ = c.Db().QueryOne("SELECT signatur FROM werkstatt WHERE repnr = ?", {repnr});
    if (!signed_->at(0).isNull())
        c.Set("", Support::Packed(QByteArray::fromBase64(signed_->at(0).toString().toLatin1())));
    else
        c.Set("", Support::Packed(RenderOrder(c.Db(), repnr, c.Int("aAuftragSubType"), nullptr)));
}

// Checks the picture, renders the order with it and stores the finished PDF in the order. A
// further signature replaces the earlier copy. The return value is the order number that was
// passed in.
void SavePDFWithSignature(ServerCall &c)
{
    const qint64 repnr = c.Int("arepnr");
    Werkstatt::RequireOrder(c.Db(), repnr);
    const QByteArray text
            = Support::Fields(c, "data").value(QStringLiteral("fdata")).toString().toLatin1();
    // Base64 takes 4 characters for 3 bytes, so the limit is converted to text length and the size
    // is judged before decoding. For 4194304 bytes the bound is 5592409 characters, just above the
    // 5592408 that a picture of exactly that size needs.
    if (text.size() > kMaxSignatureBytes * 4 / 3 + 4)
        throw Support::Refusal(QStringLiteral("Die Unterschrift ist zu groß."));
    // With this option a foreign character makes decoding fail; the default would skip it and
    // carry on.
    const auto decoded
            = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    QImage image;
    // The order of the tests counts: the decoded bytes may be read only once decoding has
    // succeeded, and the image has a size only after loading. A side of 4096 pixels is accepted,
    // 4097 is refused.
    if (!decoded || decoded.decoded.isEmpty() || !image.loadFromData(decoded.decoded)
        || image.width() > 4096 || image.height() > 4096)
        throw Support::Refusal(QStringLiteral("Die Unterschrift ist kein lesbares Bild."));
    const QByteArray pdf = RenderOrder(c.Db(), repnr, c.Int("aAuftragSubType"), &image);
    c.Db().Exec("UPDATE werkstatt SET signatur = ? WHERE repnr = ?",
                {QString::fromLatin1(pdf.toBase64()), repnr});
    c.Set("", repnr);
}

// Writes the label text to the journal, one field per line: repnr2, customer, device type, make
// and device number. The journal title uses repnr instead.
void PrintEtikett(ServerCall &c)
{
    const qint64 repnr = c.Int("repnr");
    Werkstatt::RequireOrder(c.Db(), repnr);
    const auto o = c.Db().QueryOne(
            "SELECT w.repnr2, trim(coalesce(k.vorname, '') || ' ' || coalesce(k.name, '')), "
            "w.geraeteart, w.fabrikat, w.gernr FROM werkstatt w LEFT JOIN suchkunden k ON "
            "k.kundnr = w.kundnr WHERE w.repnr = ?",
            {repnr});
    QStringList label;
    // An empty field still adds its line, so each value keeps its fixed place on the label.
    for (const QVariant &v : *o)
        label << v.toString();
    Support::Journal(c, "etikett", QStringLiteral("Reparaturauftrag %1").arg(repnr),
                     label.join(QLatin1Char('\n')));
}

// Attaches a photo to an existing order. The picture arrives under fdata in the data object, as
// the signature does, and the result of StoreJpeg is returned.
void UploadImage(ServerCall &c)
{
    const qint64 repnr = c.Int("repnr");
    Werkstatt::RequireOrder(c.Db(), repnr);
    const QString data = Support::Fields(c, "data").value(QStringLiteral("fdata")).toString();
    // The store numbers a picture after the highest number so far: photos uploaded side by side
    // would take the same number, so the numbering and the insert run as one transaction.
    c.Set("", InTransaction(c.Db(), [&] {
              return RecordFiles::StoreJpeg(c.Db(),
                                            {"werkstatt",
                                             repnr,
                                             {},
                                             c.Text("dateiname"),
                                             c.Text("bezeichnung"),
                                             c.Text("info")},
                                            data);
          }));
}

} // namespace

void RegisterWerkstattAusgabe(MethodRegistry &r)
{
    const char *const cls = "TWerkstattMethodsDM";
    // The order is checked before its files are listed, so an unknown number is not answered like
    // an order without documents.
    r.Add({cls,
           "EingebundeneDokumente",
           {{"repnr", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               Werkstatt::RequireOrder(c.Db(), c.Int("repnr"));
               c.SetTable("", RecordFiles::List(c.Db(), "werkstatt", c.Int("repnr")));
           }});
    r.Add({cls,
           "UploadImage",
           {{"repnr", In, Int},
            {"dateiname", In, Text},
            {"bezeichnung", In, Text},
            {"info", In, Text},
            {"data", In, Json},
            {"", Ret, Int}},
           Access::User,
           UploadImage});
    r.Add({cls,
           "PrintRepNr",
           {{"arepnr", In, Int}, {"atyp", In, Int}, {"aAuftragSubType", In, Int}, {"", Ret, Text}},
           Access::User,
           PrintRepNr});
    r.Add({cls,
           "SavePDFWithSignature",
           {{"arepnr", In, Int},
            {"atyp", In, Int},
            {"aAuftragSubType", In, Int},
            {"data", In, Json},
            {"", Ret, Int}},
           Access::User,
           SavePDFWithSignature});
    r.Add({cls, "PrintEtikett", {{"repnr", In, Int}}, Access::User, PrintEtikett});
    // The entries of the article's make when no make is given.
    r.Add({cls,
           "ServicePlatform",
           {{"artnr", In, Int}, {"fabrikat", In, Text}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               // The make is bound twice, first for the test and then as the value to compare.
               // With an empty make the article's own is looked up; an unknown article makes that
               // null, which equals nothing, so the table is empty. The ten columns follow the
               // order of the SELECT.
               Support::SetRows(c, "",
                                {{"DataTyp", Text},
                                 {"Host", Text},
                                 {"Url", Text},
                                 {"Token", Text},
                                 {"Baumnr", Int},
                                 {"Hauptknoten", Text},
                                 {"Bezeichnung", Text},
                                 {"Ranking", Int},
                                 {"Notenr", Int},
                                 {"Note", Text}},
                                "SELECT DataTyp, Host, Url, Token, Baumnr, Hauptknoten, "
                                "Bezeichnung, Ranking, Notenr, Note FROM service_platform "
                                "WHERE fabrikat = CASE WHEN ? <> '' THEN ? ELSE (SELECT "
                                "fabrikat FROM artikel WHERE artnr = ?) END ORDER BY nr",
                                {c.Text("fabrikat"), c.Text("fabrikat"), c.Int("artnr")});
           }});
}
