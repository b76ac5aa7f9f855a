/*
 * Turns a table sent by the server, as XML or as compressed text, into the columns and rows of a
 * MemTable. LoadVTFrom unpacks the text with GetDecompressed and passes the XML to LoadCDSData,
 * which parses it into a temporary table and then copies structure, rows and display settings to
 * the target. In the XML the fields must come before the rows, because the entry made for a field
 * records how its row values are decoded.
 */
#include "datasnap/DataPacket.h"

#include "framework/Exception.h"
#include "framework/HelperStrings.h"
#include "platform/ValueText.h"
#include "platform/VirtualTableFunctions.h"

#include <QDate>
#include <QTime>
#include <QXmlStreamReader>

#include <atomic>
#include <optional>

namespace {

std::atomic<qint64> gMaxPacketSize{64LL * 1024 * 1024};

[[noreturn]] void Broken(const QString &why)
{
    throw Exception(QStringLiteral("Die Tabelle des Servers ist nicht lesbar: %1").arg(why));
}

// The platform's text-to-Boolean conversion: "True"/"False" in any letter case, or a number
// where anything but 0 is true.
std::optional<bool> ToBool(QStringView text)
{
    // "0.0" gives false and "2.5" gives true. Text that is neither word nor number, the empty text
    // included, gives no value, and the caller raises the error with the field's name.
    const QStringView t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        return number != 0;
    return std::nullopt;
}

// A table field with the way its text is decoded, which the field's type alone does not tell:
// date, time and dateTime columns all become DateTime fields. With both time and blob at None, the
// field's DataType decides the conversion.
struct PacketField
{
    MemField *field;
    enum class Time { None, Date, Time, DateTime } time = Time::None;
    enum class Blob { None, Binary, Text, WideText } blob = Blob::None;
};

// Field types of the published packet format.
PacketField AddField(MemTable &t, const QXmlStreamAttributes &a)
{
    const QString name = a.value(QLatin1String("attrname")).toString();
    if (name.isEmpty())
        Broken(QStringLiteral("ein Feld hat keinen Namen."));
    if (t.FindField(name))
        Broken(QStringLiteral("das Feld \"%1\" steht zweimal darin.").arg(name));
    const QString type = a.value(QLatin1String("fieldtype")).toString();
    const QString subtype = a.value(QLatin1String("SUBTYPE")).toString();
    // A missing or unreadable WIDTH counts as 0. A string.uni column with WIDTH 40 gets a size of
    // 20.
    const int width = a.value(QLatin1String("WIDTH")).toInt();
    auto add = [&](FieldType ft, int size = 0) {
        return &t.AddField(name, ft, size);
    };
    PacketField f{};
    // ui4 goes to LargeInt because its values reach 4294967295, too much for a signed 32-bit
    // integer; ui1 and ui2 do fit.
    if (type == u"string")
        f.field = add(FieldType::String, width);
    else if (type == u"string.uni")
        f.field = add(FieldType::String, width / 2); // the width counts bytes of UTF-16
    else if (type == u"i1" || type == u"i2" || type == u"i4" || type == u"ui1" || type == u"ui2")
        f.field = add(FieldType::Integer);
    else if (type == u"i8" || type == u"ui4")
        f.field = add(FieldType::LargeInt);
    else if (type == u"r8" || type == u"r4" || type == u"fixed" || type == u"fixedFMT") {
        f.field = add(FieldType::Float);
        f.field->SetCurrency(subtype == u"Money");
    } else if (type == u"boolean")
        f.field = add(FieldType::Boolean);
    else if (type == u"date") {
        f.field = add(FieldType::DateTime);
        f.time = PacketField::Time::Date;
    } else if (type == u"time") {
        f.field = add(FieldType::DateTime);
        f.time = PacketField::Time::Time;
    } else if (type == u"dateTime" || type == u"SQLdateTime") {
        f.field = add(FieldType::DateTime);
        f.time = PacketField::Time::DateTime;
    } else if (type == u"bin.hex" && (subtype == u"Text" || subtype == u"WideText")) {
        f.field = add(FieldType::String);
        f.blob = subtype == u"Text" ? PacketField::Blob::Text : PacketField::Blob::WideText;
    } else if (type == u"bin.hex") {
        f.field = add(FieldType::Blob);
        f.blob = PacketField::Blob::Binary;
    } else
        Broken(QStringLiteral("der Feldtyp \"%1\" des Feldes \"%2\" wird nicht unterstützt.")
                       .arg(type, name));

    // A missing presentation attribute keeps the default: caption = name, shown, no format.
    if (a.hasAttribute(QLatin1String("DisplayLabel")))
        f.field->SetDisplayLabel(a.value(QLatin1String("DisplayLabel")).toString());
    if (a.hasAttribute(QLatin1String("Visible"))) {
        const auto visible = ToBool(a.value(QLatin1String("Visible")));
        if (!visible)
            Broken(QStringLiteral("\"%1\" ist kein Wahrheitswert (Feld \"%2\").")
                           .arg(a.value(QLatin1String("Visible")).toString(), name));
        f.field->SetVisible(*visible);
    }
    // Only numbers and date-times have a display format; a text keeps none.
    if (a.hasAttribute(QLatin1String("DisplayFormat")) && f.field->DataType() != FieldType::String
        && f.field->DataType() != FieldType::Boolean && f.field->DataType() != FieldType::Blob)
        f.field->SetDisplayFormat(a.value(QLatin1String("DisplayFormat")).toString());
    return f;
}

// "20240115", "10:30:00000" (milliseconds glued to the seconds), "20240115T10:30:00000".
std::optional<double> ToDayNumber(QStringView text, PacketField::Time kind)
{
    // Day 0 is 30 December 1899, so "20240115" gives 45306 and earlier dates give negative
    // numbers. An impossible date such as "20240230" gives no value.
    auto date = [](QStringView d) -> std::optional<double> {
        const QDate day = QDate::fromString(d.toString(), QStringLiteral("yyyyMMdd"));
        if (!day.isValid())
            return std::nullopt;
        return double(QDate(1899, 12, 30).daysTo(day));
    };
    auto time = [](QStringView t) -> std::optional<double> {
        if (t.size() < 8 || t[2] != u':' || t[5] != u':')
            return std::nullopt;
        bool ok1 = false, ok2 = false, ok3 = false, ok4 = true;
        const int h = t.mid(0, 2).toInt(&ok1);
        const int m = t.mid(3, 2).toInt(&ok2);
        const int s = t.mid(6, 2).toInt(&ok3);
        // What follows the two digits of the seconds is the milliseconds: "10:30:15250" is 15 s
        // and 250 ms. When nothing follows, they count as 0 and ok4 keeps its initial true.
        const int ms = t.size() > 8 ? t.mid(8).toInt(&ok4) : 0;
        if (!ok1 || !ok2 || !ok3 || !ok4 || h > 23 || m > 59 || s > 59 || ms > 999 || ms < 0)
            return std::nullopt;
        // The result is a fraction of a day: 10:30 is 37,800,000 of 86,400,000 ms, or 0.4375.
        return (((h * 60.0 + m) * 60.0 + s) * 1000.0 + ms) / 86400000.0;
    };
    switch (kind) {
    case PacketField::Time::Date:
        return date(text);
    case PacketField::Time::Time:
        return time(text);
    default: {
        const qsizetype t = text.indexOf(u'T');
        if (t < 0)
            return date(text);
        const auto d = date(text.left(t));
        const auto tm = time(text.mid(t + 1));
        if (!d || !tm)
            return std::nullopt;
        // The fraction counts forward within the day even when the day number is negative, so its
        // amount is subtracted: 06:00 on 29 December 1899 is day -1 with 0.25, written -1.25.
        // Adding would give -0.75, which stands for 18:00 on the 30th.
        return *d < 0 ? *d - *tm : *d + *tm;
    }
    }
}

// An empty value is accepted for strings and blobs and refused for numbers, Booleans and dates. A
// column whose attribute is missing from the row does not get here.
void SetValue(const PacketField &f, QStringView text)
{
    MemField &field = *f.field;
    auto bad = [&] {
        Broken(QStringLiteral("\"%1\" passt nicht in das Feld \"%2\".")
                       .arg(text.left(40).toString(), field.FieldName()));
    };
    // Date-times and blobs are finished first and return: the switch on DataType further down has
    // no case for DateTime or Blob and would reject them.
    if (f.time != PacketField::Time::None) {
        const auto day = ToDayNumber(text, f.time);
        if (!day)
            bad();
        field.SetAsDateTime(*day);
        return;
    }
    switch (f.blob) {
    case PacketField::Blob::Binary:
    case PacketField::Blob::Text:
    case PacketField::Blob::WideText: {
        // The type is called bin.hex, but the text is decoded as Base64. A bad character makes the
        // decoding fail, where the default mode would skip it and yield shifted data.
        const auto decoded = QByteArray::fromBase64Encoding(
                text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            bad();
        if (f.blob == PacketField::Blob::Binary)
            field.SetAsBytes(decoded.decoded);
        else if (f.blob == PacketField::Blob::Text)
            field.SetAsString(QString::fromLatin1(decoded.decoded));
        else
            field.SetAsString(QString::fromUtf16(
                    reinterpret_cast<const char16_t *>(decoded.decoded.constData()),
                    decoded.decoded.size() / 2));
        return;
    }
    case PacketField::Blob::None:
        break;
    }
    bool ok = true;
    switch (field.DataType()) {
    case FieldType::String:
        field.SetAsString(text.toString());
        break;
    case FieldType::Integer: {
        const int v = text.trimmed().toInt(&ok);
        if (ok)
            field.SetAsInteger(v);
        break;
    }
    case FieldType::LargeInt: {
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (ok)
            field.SetAsLargeInt(v);
        break;
    }
    case FieldType::Float: {
        const double v = text.trimmed().toDouble(&ok); // always '.' as the decimal mark
        if (ok)
            field.SetAsFloat(v);
        break;
    }
    case FieldType::Boolean: {
        const auto v = ToBool(text);
        ok = v.has_value();
        if (ok)
            field.SetAsBoolean(*v);
        break;
    }
    default:
        ok = false;
    }
    if (!ok)
        bad();
}

// Reads the packet into a new table. The reader refuses DTDs and entity references instead of
// expanding them, so a hostile packet costs no more than its own length.
std::unique_ptr<MemTable> ReadPacket(const QString &xml)
{
    auto table = std::make_unique<MemTable>();
    std::vector<PacketField> fields;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    auto next = [&r]() {
        const QXmlStreamReader::TokenType token = r.readNext();
        // All reading goes through here, skipped elements included, so a declaration is refused
        // wherever it stands.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            Broken(QStringLiteral("sie enthält eine Dokumenttyp- oder Entity-Deklaration."));
        return token;
    };
    // Walks to the next child element of the current one; false at its end.
    auto child = [&]() {
        // An end tag is taken as the end of the parent, so the previous child must have been read
        // to its own end tag, by skip() or a nested loop over child(), before the next call. A
        // parse error also gives false and is reported at the end of ReadPacket.
        for (;;) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::Invalid
                || token == QXmlStreamReader::EndDocument)
                return false;
        }
    };
    auto skip = [&]() {
        int depth = 1;
        while (depth > 0) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
            else if (token == QXmlStreamReader::Invalid)
                return;
        }
    };

    bool sawFields = false;
    if (!child() || r.name() != u"DATAPACKET")
        Broken(r.hasError() ? r.errorString() : QStringLiteral("DATAPACKET fehlt."));
    table->Open();
    while (child()) {
        if (r.name() == u"METADATA") {
            while (child()) {
                if (r.name() != u"FIELDS") {
                    skip();
                    continue;
                }
                table->Close();
                while (child()) {
                    if (r.name() == u"FIELD")
                        fields.push_back(AddField(*table, r.attributes()));
                    // Even a FIELD without children has an end tag, which child() would otherwise
                    // take for the end of FIELDS and so drop the remaining columns.
                    skip();
                }
                // A table without a column holds nothing; taking it would only empty the target.
                if (fields.empty())
                    Broken(QStringLiteral("FIELDS nennt kein Feld."));
                sawFields = true;
                table->Open();
            }
        } else if (r.name() == u"ROWDATA") {
            if (!sawFields)
                Broken(QStringLiteral("die Zeilen stehen vor den Feldern."));
            while (child()) {
                if (r.name() != u"ROW") {
                    skip();
                    continue;
                }
                table->Append();
                for (const QXmlStreamAttribute &a : r.attributes()) {
                    if (a.name() == u"RowState")
                        continue;
                    MemField &f = table->FieldByName(a.name().toString());
                    // The entries in fields were added in the order of the columns, so a field's
                    // index finds its decoding entry. Columns without an attribute in this row
                    // stay as Append left them.
                    SetValue(fields[size_t(f.Index())], a.value());
                }
                table->Post();
                skip();
            }
        } else {
            skip();
        }
    }
    // Reads on past the closing DATAPACKET tag, so that damage after it is found too.
    while (!r.atEnd() && !r.hasError())
        next();
    // The loops above merely stop at a parse error; here it becomes an exception and the
    // half-filled table is dropped.
    if (r.hasError())
        Broken(r.errorString());
    if (!sawFields)
        Broken(QStringLiteral("METADATA/FIELDS fehlt."));
    table->First();
    return table;
}

} // namespace

qint64 MaxPacketSize()
{
    return gMaxPacketSize.load();
}

void SetMaxPacketSize(qint64 bytes)
{
    VASSERT(bytes > 0);
    gMaxPacketSize.store(bytes);
}

QString GetDecompressed(const QString &str64)
{
    const QStringView text = QStringView(str64).trimmed();
    // Neither character occurs in Base64, so text that begins with one is taken as XML already and
    // goes back as it came, without the trimming used for the test.
    if (text.startsWith(u'<') || text.startsWith(QChar(0xFEFF)))
        return str64;
    const QByteArray compressed = THelperStrings::CreateStreamFrom(str64);
    const QByteArray xml = THelperStrings::InflateToMemory(compressed, MaxPacketSize());
    return QString::fromUtf8(xml);
}

void LoadCDSData(MemTable &DestCDS, const QString &StringData)
{
    // The packet is parsed in full first, so an unreadable one throws while DestCDS still has its
    // old content.
    std::unique_ptr<MemTable> packet = ReadPacket(StringData);
    DestCDS.DisableControls();
    try {
        CopyStructureAndRecordsToVirtualTable(*packet, DestCDS);
        // This needs the structure copied just before, since it looks up the fields of DestCDS by
        // name.
        CopyAditionalData(*packet, DestCDS);
        DestCDS.First();
    } catch (...) {
        DestCDS.EnableControls();
        throw;
    }
    DestCDS.EnableControls();
}

// Goes by the fields of dsS, so dsT must have a field for each of those names; further fields in
// dsT stay unchanged.
void CopyAditionalData(const MemTable &dsS, MemTable &dsT)
{
    for (int i = 0; i < dsS.FieldCount(); ++i) {
        const MemField &s = dsS.Field(i);
        MemField &t = dsT.FieldByName(s.FieldName());
        t.SetDisplayLabel(s.DisplayLabel());
        t.SetVisible(s.Visible());
        t.SetCurrency(s.Currency());
        if (t.DataType() != FieldType::String && t.DataType() != FieldType::Boolean
            && t.DataType() != FieldType::Blob)
            t.SetDisplayFormat(s.DisplayFormat());
    }
}

void LoadVTFrom(MemTable &destVT, const QString &StringData64)
{
    // No text means no new table: destVT keeps its structure and rows and is not emptied.
    if (StringData64.isEmpty())
        return;
    LoadCDSData(destVT, GetDecompressed(StringData64));
}
