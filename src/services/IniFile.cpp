#include "services/IniFile.h"

#include "services/AppFolder.h"

#include "framework/Exception.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

void RefuseLineBreak(const QString &text, const QString &what)
{
    if (HasLineBreak(text))
        throw Exception(QStringLiteral("%1 darf keinen Zeilenumbruch enthalten.").arg(what));
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Whether a line's end separates it from the next line for the reader, which splits at "\n"
// only: a lone CR at the end of the file does not, and a line written after it would be glued
// to it.
bool EndsLine(const QByteArray &end)
{
    return end.endsWith('\n');
}

} // namespace

IniFile IniFile::Load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                .arg(path, file.errorString()));
    return FromBytes(file.readAll());
}

IniFile IniFile::FromBytes(const QByteArray &bytes)
{
    IniFile ini;
    qsizetype pos = 0;
    if (bytes.startsWith(kUtf8Bom)) {
        ini.fbom = kUtf8Bom;
        pos = kUtf8Bom.size();
    }
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        QByteArray raw, end;
        if (nl < 0) {
            raw = bytes.mid(pos);
            pos = bytes.size();
        } else {
            raw = bytes.mid(pos, nl - pos);
            end = "\n";
            pos = nl + 1;
        }
        if (raw.endsWith('\r')) {
            raw.chop(1);
            end.prepend('\r');
        }
        ini.flines.push_back(ParseLine(std::move(raw), std::move(end)));
    }
    return ini;
}

IniFile::Line IniFile::ParseLine(QByteArray raw, QByteArray end)
{
    Line line;
    line.raw = std::move(raw);
    line.end = std::move(end);
    // Decoded as the line stands: QString::fromUtf8 drops a byte-order mark at the start of its
    // input, so a key that begins with one (written after a blank, say) would be read under
    // another name once a write put it at the start of its line. The file's own mark is taken
    // off before the lines are split.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decode(line.raw);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))
        || trimmed.startsWith(QLatin1Char('#')))
        return line;
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
        line.kind = LineKind::Section;
        line.name = trimmed.mid(1, trimmed.size() - 2);
        return line;
    }
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq > 0) {
        line.kind = LineKind::Value;
        line.name = text.left(eq).trimmed();
        line.value = text.mid(eq + 1);
    }
    return line;
}

QByteArray IniFile::ToBytes() const
{
    QByteArray out = fbom;
    for (const Line &line : flines)
        out += line.raw + line.end;
    return out;
}

void IniFile::Save(const QString &path) const
{
    AppFolder::WriteFileAtomically(path, ToBytes());
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Line &line : flines) {
        if (line.kind != LineKind::Section)
            continue;
        const bool known = std::any_of(names.cbegin(), names.cend(), [&line](const QString &n) {
            return SameName(n, line.name);
        });
        if (!known)
            names.append(line.name);
    }
    return names;
}

int IniFile::FindSection(const QString &section) const
{
    for (int i = 0; i < int(flines.size()); ++i)
        if (flines[i].kind == LineKind::Section && SameName(flines[i].name, section))
            return i;
    return -1;
}

int IniFile::SectionEnd(int header) const
{
    int i = header + 1;
    while (i < int(flines.size()) && flines[i].kind != LineKind::Section)
        ++i;
    return i;
}

bool IniFile::SectionExists(const QString &section) const
{
    return FindSection(section) >= 0;
}

int IniFile::FindKey(const QString &section, const QString &key) const
{
    // A section that occurs twice is read as one: its keys are searched in file order.
    bool inSection = false;
    for (int i = 0; i < int(flines.size()); ++i) {
        const Line &line = flines[i];
        if (line.kind == LineKind::Section)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == LineKind::Value && SameName(line.name, key))
            return i;
    }
    return -1;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return FindKey(section, key) >= 0;
}

QString IniFile::ReadString(const QString &section, const QString &key,
                            const QString &fallback) const
{
    const int i = FindKey(section, key);
    return i < 0 ? fallback : flines[i].value;
}

QStringList IniFile::Keys(const QString &section) const
{
    QStringList keys;
    bool inSection = false;
    for (const Line &line : flines) {
        if (line.kind == LineKind::Section)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == LineKind::Value)
            keys.append(line.name);
    }
    return keys;
}

QByteArray IniFile::NewLineEnd() const
{
    // New lines follow the file's own line ends.
    for (const Line &line : flines)
        if (EndsLine(line.end))
            return line.end;
    return "\n";
}

void IniFile::AppendLine(QByteArray raw)
{
    const QByteArray end = NewLineEnd();
    if (!flines.empty() && !EndsLine(flines.back().end)) {
        // A last line that ends in a lone CR keeps it: the reader takes a CR before "\n" as part
        // of the line end, so only "\r\n" leaves that line's text as it was.
        Line &last = flines.back();
        last.end = last.end.isEmpty() ? end : last.end + '\n';
    }
    flines.push_back(ParseLine(std::move(raw), end));
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    RefuseLineBreak(key, QStringLiteral("Der Schlüssel"));
    RefuseLineBreak(value, QStringLiteral("Der Wert von \"%1\"").arg(key));
    if (key.trimmed().isEmpty() || key.trimmed() != key || key.contains(QLatin1Char('='))
        || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#'))
        || key.startsWith(QLatin1Char('[')))
        throw Exception(QStringLiteral("Ungültiger Schlüssel \"%1\".").arg(key));

    const QByteArray raw = key.toUtf8() + '=' + value.toUtf8();
    if (const int i = FindKey(section, key); i >= 0) {
        flines[i] = ParseLine(raw, flines[i].end);
        return;
    }
    const int header = FindSection(section);
    if (header < 0) {
        // Only a new header writes the section name. A section that is there keeps its name as
        // it stands: one written by hand or by an older program may have blanks around its
        // name or a lone CR in it, and its values must still be replaceable.
        RefuseLineBreak(section, QStringLiteral("Der Abschnittsname"));
        if (section.trimmed().isEmpty() || section.trimmed() != section)
            throw Exception(QStringLiteral("Ungültiger Abschnittsname \"%1\".").arg(section));
        // Sections are set apart by an empty line, as the platform's ini writer does.
        if (!flines.empty() && !flines.back().raw.trimmed().isEmpty())
            AppendLine({});
        AppendLine('[' + section.toUtf8() + ']');
        AppendLine(raw);
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay.
    int at = SectionEnd(header);
    while (at - 1 > header && flines[at - 1].raw.trimmed().isEmpty())
        --at;
    if (at == int(flines.size())) {
        AppendLine(raw);
        return;
    }
    if (!EndsLine(flines[at - 1].end))
        flines[at - 1].end = NewLineEnd();
    flines.insert(flines.begin() + at, ParseLine(raw, NewLineEnd()));
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    while (true) {
        const int i = FindKey(section, key);
        if (i < 0)
            return;
        flines.erase(flines.begin() + i);
    }
}

void IniFile::EraseSection(const QString &section)
{
    while (true) {
        const int header = FindSection(section);
        if (header < 0)
            return;
        flines.erase(flines.begin() + header, flines.begin() + SectionEnd(header));
    }
}
