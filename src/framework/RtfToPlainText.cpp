/*
 * Extracts the readable text of an RTF string in one forward pass. Input without the RTF opening
 * comes back with only its line ends unified. Otherwise the reader walks through the characters,
 * keeps a stack of states for the nested groups, and turns control words into characters, settings
 * or a mark to skip the group. Hex-escaped bytes gather in a buffer that is decoded before the
 * next character is put out or a group opens or closes, so the text keeps its order.
 */
#include "framework/RtfToPlainText.h"

#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; a hole (0) reads as U+FFFD.
constexpr char16_t kCp1252High[32]
        = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
           0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Destinations whose text is no part of the document's body, sorted (looked up for every
// control word the reader does not know, so without building a string for it).
constexpr std::array<std::string_view, 30> kSkippedDestinations
        = {"bkmkend",    "bkmkstart",    "colorschememapping",
           "colortbl",   "datastore",    "filetbl",
           "fldinst",    "fonttbl",      "footer",
           "footerf",    "footerl",      "footerr",
           "footnote",   "generator",    "header",
           "headerf",    "headerl",      "headerr",
           "info",       "latentstyles", "listoverridetable",
           "listtable",  "nonshppict",   "object",
           "pict",       "revtbl",       "rsidtbl",
           "stylesheet", "themedata",    "xmlnstbl"};

bool IsSkippedDestination(QStringView word)
{
    // Control words are ASCII letters (at most 32): compared as Latin-1 bytes.
    char buffer[32];
    // ControlSequence stops a word at 32 letters, the size of this buffer; the two limits belong
    // together.
    const qsizetype n = std::min<qsizetype>(word.size(), qsizetype(sizeof buffer));
    for (qsizetype i = 0; i < n; ++i)
        buffer[i] = char(word.at(i).unicode());
    // The binary search relies on the table being in byte order, so a new entry has to go into its
    // sorted place.
    return std::binary_search(kSkippedDestinations.begin(), kSkippedDestinations.end(),
                              std::string_view(buffer, size_t(n)));
}

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsAsciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9';
}

// The settings that end with their group: Read pushes a copy at an opening brace and drops it at
// the closing one.
struct TGroupState
{
    // Copied into nested groups, so everything inside a skipped destination stays hidden. Nothing
    // resets it; it ends when the group is popped.
    bool skip = false;
    int uc = 1; // characters that stand in for each \uN
};

class TRtfReader
{
public:
    explicit TRtfReader(const QString &rtf)
        : fin(rtf)
    {}

    QString Read()
    {
        fout.reserve(fin.size());
        // State() reads the top of the stack, so one entry must exist before the first character.
        fstates.push_back(TGroupState());
        while (fpos < fin.size()) {
            const QChar c = fin.at(fpos++);
            if (c == QLatin1Char('{')) {
                FlushBytes();
                fstates.push_back(fstates.back());
            } else if (c == QLatin1Char('}')) {
                FlushBytes();
                // An extra closing brace closes nothing: the outermost state stays.
                if (fstates.size() > 1)
                    fstates.pop_back();
            } else if (c == QLatin1Char('\\')) {
                // No flush here: hex escapes in a row arrive through this branch and have to
                // gather in one buffer.
                ControlSequence();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // Line ends in RTF source carry no text.
            } else {
                Emit(c);
            }
        }
        FlushBytes();
        // Closing paragraph marks would otherwise leave empty lines at the end.
        while (fout.endsWith(QLatin1Char('\n')))
            fout.chop(1);
        return fout;
    }

private:
    TGroupState &State() { return fstates.back(); }

    void Emit(QChar c)
    {
        FlushBytes();
        if (fskipChars > 0) {
            --fskipChars;
            return;
        }
        if (!State().skip)
            fout.append(c);
    }

    void EmitText(const QString &text)
    {
        for (QChar c : text)
            Emit(c);
    }

    // A byte of a hex escape; bytes in a row are decoded together (multi-byte code pages).
    void EmitByte(char b)
    {
        if (fskipChars > 0) {
            --fskipChars;
            return;
        }
        if (!State().skip)
            fbytes.append(b);
    }

    void FlushBytes()
    {
        if (fbytes.isEmpty())
            return;
        const QByteArray bytes = fbytes;
        fbytes.clear();
        // Needs no test for skipped groups, since EmitByte gathers bytes only outside them.
        fout.append(Decode(bytes));
    }

    QString Decode(const QByteArray &bytes) const
    {
        if (fcodePage != 1252) {
            QStringDecoder decoder(QStringLiteral("windows-%1").arg(fcodePage).toLatin1());
            if (decoder.isValid()) {
                const QString text = decoder.decode(bytes);
                if (!decoder.hasError())
                    return text;
            }
        }
        // Reached for code page 1252, for a code page without a decoder and for bytes the decoder
        // rejects. Byte 0x80 gives the euro sign from the table, 0x81 is a hole, and 0xE4 is the
        // same letter as in Latin-1.
        QString text;
        for (char b : bytes) {
            const auto u = uchar(b);
            if (u >= 0x80 && u < 0xA0)
                text.append(QChar(kCp1252High[u - 0x80] ? kCp1252High[u - 0x80] : 0xFFFD));
            else
                text.append(QChar(u));
        }
        return text;
    }

    static int HexValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    void ControlSequence()
    {
        if (fpos >= fin.size())
            return;
        const QChar c = fin.at(fpos);
        if (!IsAsciiLetter(c)) {
            ++fpos;
            ControlSymbol(c);
            return;
        }
        const qsizetype start = fpos;
        // Letters past the 32nd are not part of the word and are read on as text.
        while (fpos < fin.size() && IsAsciiLetter(fin.at(fpos)) && fpos - start < 32)
            ++fpos;
        const QStringView word = QStringView(fin).mid(start, fpos - start);
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        if (fpos < fin.size() && fin.at(fpos) == QLatin1Char('-')) {
            negative = true;
            ++fpos;
        }
        int digits = 0;
        while (fpos < fin.size() && IsAsciiDigit(fin.at(fpos))) {
            // Ten digits fit easily into 64 bits; further ones are consumed but not added, so a
            // long number cannot overflow.
            if (digits++ < 10)
                param = param * 10 + (fin.at(fpos).unicode() - '0');
            hasParam = true;
            ++fpos;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter and not text; a second space would be
        // put out.
        if (fpos < fin.size() && fin.at(fpos) == QLatin1Char(' '))
            ++fpos;
        ControlWord(word, hasParam, param);
    }

    void ControlSymbol(QChar c)
    {
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            Emit(c);
            break;
        case '~':
            Emit(QChar(0x00A0));
            break;
        case '_':
            Emit(QLatin1Char('-'));
            break;
        case '*':
            // In RTF this symbol marks a destination that a reader may ignore if it does not know
            // it. The group is skipped here whatever word follows.
            State().skip = true;
            break;
        case '\'': {
            const int hi = fpos < fin.size() ? HexValue(fin.at(fpos)) : -1;
            const int lo = fpos + 1 < fin.size() ? HexValue(fin.at(fpos + 1)) : -1;
            // A broken escape drops its hex digits rather than showing them as text.
            if (hi < 0)
                break;
            if (lo < 0) {
                ++fpos;
                break;
            }
            fpos += 2;
            // The digits E and 4 give 14 * 16 + 4 = 228.
            EmitByte(char(hi * 16 + lo));
            break;
        }
        case '\r':
        case '\n':
            // A backslash at a line end means a paragraph break. Before CR LF it gives just one,
            // as Read drops the LF that follows.
            Emit(QLatin1Char('\n'));
            break;
        default:
            // "\-" (optional hyphen) and the other symbols carry no text.
            break;
        }
    }

    // Words that match no case, such as those for bold or font size, change nothing. Inside a
    // skipped group the cases still run, but Emit discards their characters.
    void ControlWord(QStringView word, bool hasParam, qint64 param)
    {
        if (word == QLatin1String("par") || word == QLatin1String("line")
            || word == QLatin1String("sect") || word == QLatin1String("row"))
            Emit(QLatin1Char('\n'));
        else if (word == QLatin1String("tab") || word == QLatin1String("cell"))
            Emit(QLatin1Char('\t'));
        else if (word == QLatin1String("uc"))
            State().uc = hasParam ? int(std::clamp<qint64>(param, 0, 16)) : 1;
        else if (word == QLatin1String("u") && hasParam) {
            Emit(QChar(char16_t(param < 0 ? param + 65536 : param)));
            fskipChars = State().uc;
        } else if (word == QLatin1String("ansicpg") && hasParam)
            fcodePage = int(param);
        else if (word == QLatin1String("emdash"))
            Emit(QChar(0x2014));
        else if (word == QLatin1String("endash"))
            Emit(QChar(0x2013));
        else if (word == QLatin1String("bullet"))
            Emit(QChar(0x2022));
        else if (word == QLatin1String("lquote"))
            Emit(QChar(0x2018));
        else if (word == QLatin1String("rquote"))
            Emit(QChar(0x2019));
        else if (word == QLatin1String("ldblquote"))
            Emit(QChar(0x201C));
        else if (word == QLatin1String("rdblquote"))
            Emit(QChar(0x201D));
        else if (IsSkippedDestination(word))
            State().skip = true;
    }

    // Only a reference, so the caller's string has to outlive the reader.
    const QString &fin;
    qsizetype fpos = 0;
    std::vector<TGroupState> fstates;
    QString fout;
    QByteArray fbytes;
    int fskipChars = 0;
    int fcodePage = 1252;
};

} // namespace

QString RtfToPlainText(const QString &rtf)
{
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        QString plain = rtf;
        // CR LF goes first; replacing single CRs before it would turn each pair into two line
        // ends.
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return plain;
    }
    return TRtfReader(rtf).Read();
}
