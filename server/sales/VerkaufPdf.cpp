// TVerkaufMethodsDM: the printout of a document as PDF (A4, drawn with Qt's PDF writer) and the
// copy signed by the customer. The client receives the PDF as Base64 text of a zlib stream.

#include "core/Database.h"
#include "core/ServerCore.h"
#include "sales/DocumentStore.h"
#include "sales/VerkaufSupport.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <zlib.h>

using namespace Decl;
using namespace Sales;

namespace {

// A signature picture larger than this is refused before it is decoded.
constexpr qsizetype kMaxSignatureBytes = 4 * 1024 * 1024;

// Two decimals with a decimal comma and no thousands separator, whatever the server's locale,
// because QString::number formats in the C locale: 1234.5 becomes "1234,50 €".
QString PdfMoney(double value)
{
    QString s = QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return s + QStringLiteral(" €");
}

// Up to ten significant digits without trailing zeros, so 2.0 prints as "2" and 1.5 as "1,5". The
// discount and VAT percentages go through here as well.
QString Quantity(double value)
{
    return QString::number(value, 'g', 10).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString DateText(double day)
{
    return QDate(1899, 12, 30).addDays(qint64(day)).toString(QStringLiteral("dd.MM.yyyy"));
}

// The document drawn on A4 pages: heading, customer, lines (continued on further pages), VAT
// lines, totals, terms of payment and, when given, the signature below the totals.
QByteArray RenderPdf(Database &db, int rechnr, const QImage *signature)
{
    // The columns are read below by position, so a change to this list shifts the numbers passed
    // to h->at(). The row is dereferenced without a check, which is why callers run
    // RequireDocument first. The LEFT JOINs keep the row when customer, terms or branch are
    // missing; their columns are then null.
    const auto h = db.QueryOne(
            "SELECT v.bez, b.rechnr2, b.redatzeit, b.kundnr, k.vorname, k.name, k.plz, k.ort, "
            "b.netto, b.summe, b.vatlist, z.kurztext, b.betreff, b.info, f.bez, b.nettoauftrag "
            "FROM belege b JOIN verkaufarten v ON v.belegart = b.art "
            "LEFT JOIN verkauf_kunden k ON k.kundnr = b.kundnr "
            "LEFT JOIN zahlungsbedingungen z ON z.zbnr = b.zbnr "
            "LEFT JOIN filialen f ON f.filiale = b.filiale WHERE b.rechnr = ?",
            {rechnr});
    const auto lines = db.Query("SELECT posnr, artnr, text, menge, preis, rabatt, brutto, netto "
                                "FROM belegpositionen WHERE rechnr = ? ORDER BY sort",
                                {rechnr});

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one painter unit is one point, so margins and fixed coordinates share a
    // scale. Page size, resolution and margins must be set before width() and height() are read;
    // A4 less the margins leaves about 515 by 762 units.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(40, 40, 40, 40), QPageLayout::Point);
    writer.setTitle(QStringLiteral("%1 %2").arg(h->at(0).toString(), h->at(1).toString()));
    writer.setCreator(QStringLiteral("Velkora Referenzserver"));
    QPainter p(&writer);
    const int width = writer.width();
    const int bottom = writer.height() - 20;
    QFont normal(QStringLiteral("DejaVu Sans"), 9);
    QFont bold = normal;
    bold.setBold(true);
    QFont title = normal;
    title.setPointSize(15);
    title.setBold(true);
    const int lh = 14;
    int y = 0;
    int page = 1;

    // Prints the current page number in the strip below bottom, so it has to run before page is
    // raised.
    auto footer = [&] {
        p.setFont(normal);
        p.drawText(QRect(0, bottom, width, lh), Qt::AlignRight,
                   QStringLiteral("Seite %1").arg(page));
    };
    const int cols[] = {0, 40, 110, 330, 390, 460};
    // Text drawn at a point has its baseline on y, while a rectangle is filled from its top;
    // starting the right-aligned cells at y - 11 puts both on one line. Leaves y at the first row
    // and the font normal.
    auto header = [&] {
        p.setFont(bold);
        p.drawText(cols[0], y, QStringLiteral("Pos."));
        p.drawText(cols[1], y, QStringLiteral("Artikel"));
        p.drawText(cols[2], y, QStringLiteral("Bezeichnung"));
        p.drawText(QRect(cols[3], y - 11, 55, lh), Qt::AlignRight, QStringLiteral("Menge"));
        p.drawText(QRect(cols[4], y - 11, 65, lh), Qt::AlignRight, QStringLiteral("Preis"));
        p.drawText(QRect(cols[5], y - 11, width - cols[5], lh), Qt::AlignRight,
                   QStringLiteral("Betrag"));
        y += 4;
        p.drawLine(0, y, width, y);
        y += lh;
        p.setFont(normal);
    };
    // To be called before drawing, with the height about to be used. A page break repeats the
    // column header and moves y, so positions must be taken from y afterwards. With bottom at 742,
    // a 14-unit line still fits at y = 714 but moves to the next page at 715.
    auto need = [&](int height) {
        if (y + height <= bottom - lh)
            return;
        footer();
        writer.newPage();
        ++page;
        y = 20;
        header();
    };

    p.setFont(normal);
    y = 12;
    p.drawText(0, y, QStringLiteral("Velkora Handels GmbH · %1").arg(h->at(14).toString()));
    y += 3 * lh;
    if (!h->at(3).isNull()) {
        p.drawText(0, y, QStringLiteral("%1 %2").arg(h->at(4).toString(), h->at(5).toString()));
        y += lh;
        p.drawText(0, y, QStringLiteral("%1 %2").arg(h->at(6).toString(), h->at(7).toString()));
        y += lh;
        p.drawText(0, y, QStringLiteral("Kundennummer %1").arg(h->at(3).toInt()));
    }
    y += 3 * lh;
    p.setFont(title);
    p.drawText(0, y, QStringLiteral("%1 %2").arg(h->at(0).toString(), h->at(1).toString()));
    y += lh + 6;
    p.setFont(normal);
    p.drawText(
            0, y,
            QStringLiteral("Belegnummer %1 vom %2").arg(rechnr).arg(DateText(h->at(2).toDouble())));
    y += lh;
    if (!h->at(12).toString().isEmpty()) {
        p.drawText(0, y, h->at(12).toString());
        y += lh;
    }
    y += lh;
    header();
    for (const auto &row : lines) {
        need(lh);
        // A row without an article number is plain text: it gets the width up to the right margin
        // and no number, quantity or price.
        if (row[1].isNull()) {
            p.drawText(QRect(cols[2], y - 11, width - cols[2], lh), Qt::AlignLeft,
                       row[2].toString());
        } else {
            p.drawText(cols[0], y, QString::number(row[0].toInt()));
            p.drawText(cols[1], y, QString::number(row[1].toInt()));
            p.drawText(QRect(cols[2], y - 11, cols[3] - cols[2] - 5, lh), Qt::AlignLeft,
                       p.fontMetrics().elidedText(row[2].toString(), Qt::ElideRight,
                                                  cols[3] - cols[2] - 5));
            p.drawText(QRect(cols[3], y - 11, 55, lh), Qt::AlignRight, Quantity(row[3].toDouble()));
            p.drawText(QRect(cols[4], y - 11, 65, lh), Qt::AlignRight, PdfMoney(row[4].toDouble()));
            // nettoauftrag 2 prints the line's net amount, other values its gross amount. The sums
            // at the end show net and gross in either case.
            const double amount = h->at(15).toInt() == 2 ? row[7].toDouble() : row[6].toDouble();
            p.drawText(QRect(cols[5], y - 11, width - cols[5], lh), Qt::AlignRight,
                       PdfMoney(amount));
            if (!row[5].isNull() && row[5].toDouble() != 0) {
                y += lh;
                // The discount takes a second line and asks for its own room, so it may open the
                // next page.
                need(lh);
                p.drawText(
                        cols[2], y,
                        QStringLiteral("abzüglich %1 % Rabatt").arg(Quantity(row[5].toDouble())));
            }
        }
        y += lh;
    }
    // Read as an array of [rate, amount] pairs; empty or unreadable text gives an empty array and
    // thus no VAT line.
    const QJsonArray vat = QJsonDocument::fromJson(h->at(10).toString().toUtf8()).array();
    // Reserved in one piece so that the sum lines are not split between pages: two VAT rates and a
    // signature ask for 14 * 6 + 110 = 194 units.
    need(lh * (4 + int(vat.size())) + (signature ? 110 : 0));
    p.drawLine(cols[3], y - 8, width, y - 8);
    y += 4;
    auto sumLine = [&](const QString &label, double value) {
        p.drawText(QRect(cols[3] - 120, y - 11, 300, lh), Qt::AlignLeft, label);
        p.drawText(QRect(cols[5], y - 11, width - cols[5], lh), Qt::AlignRight, PdfMoney(value));
        y += lh;
    };
    sumLine(QStringLiteral("Nettobetrag"), h->at(8).toDouble());
    for (const QJsonValue &v : vat)
        sumLine(QStringLiteral("MwSt. %1 %").arg(Quantity(v.toArray().at(0).toDouble())),
                v.toArray().at(1).toDouble());
    p.setFont(bold);
    sumLine(QStringLiteral("Gesamtbetrag"), h->at(9).toDouble());
    p.setFont(normal);
    y += lh;
    if (!h->at(11).toString().isEmpty()) {
        p.drawText(0, y, QStringLiteral("Zahlungsbedingung: %1").arg(h->at(11).toString()));
        y += lh;
    }
    if (!h->at(13).toString().isEmpty()) {
        p.drawText(QRect(0, y - 11, width, 3 * lh), Qt::TextWordWrap, h->at(13).toString());
        y += 3 * lh;
    }
    if (signature) {
        y += lh;
        // Fits the picture into 240 by 80 units without distorting it: 480 by 320 pixels become
        // 120 by 80.
        const QImage scaled
                = signature->scaled(240, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(QPoint(0, y), scaled);
        y += scaled.height() + 4;
        p.drawLine(0, y, 240, y);
        y += lh;
        p.drawText(0, y, QStringLiteral("Unterschrift Kunde"));
    }
    // need() prints the footer just for the pages it closes, so the last page gets its own here.
    footer();
    // Ending the painter completes the PDF in the buffer; pdf must not be returned before that.
    p.end();
    return pdf;
}

// An RFC 1950 zlib stream of the bytes (qCompress would put its own length before it).
QByteArray ZlibStream(const QByteArray &data)
{
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites size with
    // the bytes really written, to which the result is cut.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 9)
        != Z_OK)
        throw ServerError(500, QStringLiteral("Das PDF konnte nicht gepackt werden."));
    out.truncate(qsizetype(size));
    return out;
}

// Once a signed copy is stored, it is returned as it was signed, and later changes to the document
// do not show in it. Otherwise the PDF is drawn afresh from the current data. The stored text is
// Base64 of the plain PDF, so it is decoded before the common packing step.
void Print2Pdf(ServerCall &c)
{
    RequireUser(c);
    const int rechnr = int(c.Int("arechnr"));
    RequireDocument(c.Db(), rechnr);
    const auto signed_ = c.Db().QueryOne("SELECT signatur FROM belege WHERE rechnr = ?", {rechnr});
    QByteArray pdf;
    if (!signed_->at(0).isNull())
        pdf = QByteArray::fromBase64(signed_->at(0).toString().toLatin1());
    else
        pdf = RenderPdf(c.Db(), rechnr, nullptr);
    c.Set("", QString::fromLatin1(ZlibStream(pdf).toBase64()));
}

// Draws the document with the signature and stores the whole PDF, not the picture, for Print2Pdf
// to return. Signing again draws from the current data and replaces the earlier copy.
void SavePDFWithSignature(ServerCall &c)
{
    RequireUser(c);
    const int rechnr = int(c.Int("rechnr"));
    RequireDocument(c.Db(), rechnr);
    const QJsonObject fields = QJsonDocument::fromJson(c.Json("data"))
                                       .object()
                                       .value(QStringLiteral("fields"))
                                       .toObject();
    const QByteArray text = fields.value(QStringLiteral("fdata")).toString().toLatin1();
    // Base64 takes four characters for three bytes, so the byte limit is scaled to the text
    // length, with 4 spare for padding, and checked before anything is decoded.
    if (text.size() > kMaxSignatureBytes * 4 / 3 + 4)
        throw ServerError(500, QStringLiteral("Die Unterschrift ist zu groß."));
    const auto decoded
            = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    QImage image;
    // The order matters: the picture is loaded only from validly decoded, non-empty bytes, and its
    // size is known only after loading. A side of 4096 pixels is still accepted.
    if (!decoded || decoded.decoded.isEmpty() || !image.loadFromData(decoded.decoded)
        || image.width() > 4096 || image.height() > 4096)
        throw ServerError(500, QStringLiteral("Die Unterschrift ist kein lesbares Bild."));
    const QByteArray pdf = RenderPdf(c.Db(), rechnr, &image);
    c.Db().Exec("UPDATE belege SET signatur = ? WHERE rechnr = ?",
                {QString::fromLatin1(pdf.toBase64()), rechnr});
    c.Set("", rechnr);
}

} // namespace

void RegisterVerkaufPdf(MethodRegistry &r)
{
    const char *const cls = "TVerkaufMethodsDM";
    // The declared parameter names must match those the handlers read: "arechnr" here, "rechnr"
    // below. The entry with the empty name is the return value.
    r.Add({cls, "Print2Pdf", {{"arechnr", In, Int}, {"", Ret, Text}}, Access::User, Print2Pdf});
    r.Add({cls,
           "SavePDFWithSignature",
           {{"rechnr", In, Int}, {"data", In, Json}, {"", Ret, Int}},
           Access::User,
           SavePDFWithSignature});
}
