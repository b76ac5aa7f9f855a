#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A plain "[section] key=value" ini file, read and written by our own code so that a
// read-modify-write keeps everything it does not change byte for byte: comments, blank lines,
// order, unknown sections and keys, line ends. Section and key names are found regardless of
// letter case, as the platform's ini files do; a section name may hold any character but a line
// break ("/" and "\" included: profile names are section names).
//
// Values are read exactly as they stand after the first "=" (only the line end is removed) and
// written as "key=value" without blanks. A value, key or section name with a line break is
// refused: written as it is, it would add lines of its own and could plant keys or sections. A
// section that is already there is written to whatever its name looks like.
class IniFile
{
public:
    IniFile() = default;

    // Reads the file; a missing file is an empty ini file. Raises Exception when it cannot be
    // read.
    static IniFile Load(const QString &path);
    static IniFile FromBytes(const QByteArray &bytes);

    // Writes the file through a temporary file that replaces it on success (0600).
    void Save(const QString &path) const;
    QByteArray ToBytes() const;

    QStringList Sections() const; // every section name once, in file order
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The value, or `fallback` when the section or key is missing.
    QString ReadString(const QString &section, const QString &key,
                       const QString &fallback = {}) const;
    QStringList Keys(const QString &section) const;

    // Replaces the first occurrence of the key in place or adds it at the end of the section
    // (a new section goes to the end of the file).
    void WriteString(const QString &section, const QString &key, const QString &value);
    void DeleteKey(const QString &section, const QString &key);
    // Removes every section of that name with its lines.
    void EraseSection(const QString &section);

private:
    enum class LineKind { Other, Section, Value };
    struct Line
    {
        QByteArray raw; // the bytes of the line without its line end
        QByteArray end; // "\n", "\r\n" or empty for a last line without one
        LineKind kind = LineKind::Other;
        QString name;  // section name or key (key trimmed)
        QString value; // value for LineKind::Value
    };

    static Line ParseLine(QByteArray raw, QByteArray end);
    // Index of the section header of the first section called `section`, or -1.
    int FindSection(const QString &section) const;
    // End (exclusive) of the section whose header is at `header`.
    int SectionEnd(int header) const;
    int FindKey(const QString &section, const QString &key) const;
    QByteArray NewLineEnd() const;
    void AppendLine(QByteArray raw);

    QByteArray fbom;
    std::vector<Line> flines;
};
