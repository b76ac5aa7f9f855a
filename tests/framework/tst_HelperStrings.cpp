/*
 * Checks number, text, Base64, e-mail and URL helpers, and the unpacking of Base64-encoded zlib
 * data into a file. The helpers at the top build valid streams and read files back, so that the
 * decompression slots can damage a stream in a known way and compare the target file afterwards.
 * Those slots work in a temporary folder of their own and also check that no other file remains in
 * it. The number formats rely on the German default locale set at the start, and the size limit
 * for unpacking is shared state that has to be restored after use.
 */
#include "framework/HelperStrings.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

namespace {

// The zlib stream (RFC 1950) of data, as the server sends it.
QByteArray ZlibStream(const QByteArray &data)
{
    // compressBound gives the largest size the result can need, so compress2 cannot run out of
    // room.
    QByteArray out(int(compressBound(uLong(data.size()))), Qt::Uninitialized);
    // The value goes in as the capacity of the buffer and comes back as the length really written,
    // which the resize below cuts to. Without that cut, uninitialized bytes would follow the
    // stream.
    uLongf size = uLongf(out.size());
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 6)
        != Z_OK)
        qFatal("compress2 failed");
    out.resize(qsizetype(size));
    return out;
}

QString Payload(const QByteArray &stream)
{
    // Unlike StreamToEncodedString, this adds no line end, so the payload is the bare Base64 text.
    return QString::fromLatin1(stream.toBase64());
}

QByteArray Content(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The bytes vary but are the same on every run: i = 0 to 3 give 0, 7, 14 and 22. Lost,
    // repeated or swapped blocks are therefore likely to show up in a comparison, which a constant
    // fill would hide.
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 3) & 0xff);
    return data;
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which matters for the
    // row that unpacks zero bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // QVERIFY returns from this helper only. The test is marked as failed, but the calling slot
    // goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is flushed and closed when f goes out of scope, so the caller finds the full
    // content on disk.
    f.write(data);
}

} // namespace

class tst_HelperStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // This has to run before the _data slots as well, because some of them already call the
    // formatting functions while they build their rows. Qt Test calls initTestCase ahead of both.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void moneyAndPercentTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        using namespace THelperStrings;
        // The functions run here, and the slot itself only compares finished texts. A row
        // therefore shows the result under the locale that was set when the table was built.
        QTest::newRow("zero") << FormatFloat(0) << "0,00";
        QTest::newRow("thousands") << FormatFloat(1234.5) << "1.234,50";
        QTest::newRow("millions negative") << FormatFloat(-1234567.891) << "-1.234.567,89";
        // Ties go to the even digit as in RoundTo2Dec, so 0.125 prints as 0,12 and 0.375 as 0,38.
        QTest::newRow("tie to even down") << FormatFloat(0.125) << "0,12";
        QTest::newRow("tie to even up") << FormatFloat(0.375) << "0,38";
        // An amount that rounds to zero loses its minus sign.
        QTest::newRow("tiny negative") << FormatFloat(-0.001) << "0,00";
        QTest::newRow("percent") << PercStr(12.5) << "12,50 %";
        QTest::newRow("currency") << CurrencyStr(1234.5, QStringLiteral("€")) << "1.234,50 €";
        QTest::newRow("currency code") << CurrencyStr(-3, QStringLiteral("EUR")) << "-3,00 EUR";
    }

    void moneyAndPercentTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void toDouble_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << false << "1.5" << true << 1.5;
        QTest::newRow("point negative") << false << "-0.25" << true << -0.25;
        QTest::newRow("point exponent") << false << "1e3" << true << 1000.0;
        // Each parser knows one decimal sign and refuses the other, and neither accepts grouping.
        // A text in the wrong format thus raises an error and does not turn into a number a
        // thousand times too large or small.
        QTest::newRow("point rejects comma") << false << "1,5" << false << 0.0;
        QTest::newRow("point rejects grouping") << false << "1,234.5" << false << 0.0;
        QTest::newRow("point empty") << false << "" << false << 0.0;
        QTest::newRow("point letters") << false << "abc" << false << 0.0;
        QTest::newRow("comma") << true << "1,5" << true << 1.5;
        QTest::newRow("comma integer") << true << "-12" << true << -12.0;
        QTest::newRow("comma rejects point") << true << "1.5" << false << 0.0;
        QTest::newRow("comma rejects grouping") << true << "1.234,5" << false << 0.0;
        QTest::newRow("comma empty") << true << "" << false << 0.0;
    }

    void toDouble()
    {
        QFETCH(bool, german);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        // The call is wrapped so that it runs inside the checking macro, where an exception can be
        // caught and its type compared.
        auto parse = [&] {
            return german ? THelperStrings::ToDouble_DE(text) : THelperStrings::ToDouble(text);
        };
        if (valid)
            QCOMPARE(parse(), value);
        else
            QVERIFY_THROWS_EXCEPTION(EConversionError, parse());
    }

    void isNumberFollowsTheUserLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("german decimal") << "1,5" << true;
        QTest::newRow("integer") << "7" << true;
        QTest::newRow("point is no decimal here") << "1.5" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("text") << "zwölf" << false;
    }

    void isNumberFollowsTheUserLocale()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(THelperStrings::IsNumber(text), number);
    }

    void textHelpers_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        using namespace THelperStrings;
        const QString comma = QStringLiteral(", ");
        // An empty part is dropped together with its separator, so no doubled, leading or trailing
        // comma arises.
        QTest::newRow("join skips empty") << Join({"a", "", "b"}, comma) << "a, b";
        QTest::newRow("join empty first") << Join({"", "a"}, comma) << "a";
        QTest::newRow("join all empty") << Join({"", ""}, comma) << "";
        QTest::newRow("join nothing") << Join({}, comma) << "";
        QTest::newRow("space join") << JoinWithSpace("Max", "Muster") << "Max Muster";
        QTest::newRow("space join empty first") << JoinWithSpace("", "Muster") << "Muster";
        QTest::newRow("space join empty second") << JoinWithSpace("Max", "") << "Max";
        // "²" counts as a number character in Unicode but is no decimal digit, so it is dropped
        // along with the signs and blanks.
        QTest::newRow("digits only") << RemoveNotNumbers("+49 (0) 30-123 ²") << "49030123";
        // The dots are added even when nothing was cut. The limit counts only the kept characters,
        // so the result can be three longer than the limit.
        QTest::newRow("max len shorter") << StrMaxLen("abc", 10) << "abc...";
        QTest::newRow("max len cut") << StrMaxLen("abcdef", 3) << "abc...";
        QTest::newRow("max len zero") << StrMaxLen("abc", 0) << "...";
        // Only the first letter of the whole text is raised, and everything after it is lowered,
        // including the start of later words.
        QTest::newRow("title case") << TitleCase("hELLO wORLD") << "Hello world";
        QTest::newRow("title case umlaut") << TitleCase("ÄPFEL UND birnen") << "Äpfel und birnen";
        QTest::newRow("title case empty") << TitleCase("") << "";
    }

    void textHelpers()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    void occurrences_data()
    {
        QTest::addColumn<QString>("substring");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("non-overlapping even") << "aa"
                                              << "aaaa" << 2;
        // The search goes on behind each match: after the first "aa" a single "a" is left, which
        // gives 1 and not 2.
        QTest::newRow("non-overlapping odd") << "aa"
                                             << "aaa" << 1;
        QTest::newRow("separate") << "ab"
                                  << "xabyabz" << 2;
        QTest::newRow("none") << "q"
                              << "abc" << 0;
        // An empty text could be found at every position, so it is defined to occur zero times.
        QTest::newRow("empty substring") << ""
                                         << "abc" << 0;
        QTest::newRow("empty text") << "a"
                                    << "" << 0;
        QTest::newRow("case sensitive") << "A"
                                        << "aA" << 1;
    }

    void occurrences()
    {
        QFETCH(QString, substring);
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(THelperStrings::Occurrences(substring, text), count);
    }

    void randomStringIsLetters()
    {
        const QString s = THelperStrings::GetRandomString(8);
        QCOMPARE(s.size(), 8);
        for (QChar c : s)
            QVERIFY2((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'), qPrintable(s));
        // Calls in quick succession must not repeat (new profile names are drawn in a loop).
        QVERIFY(THelperStrings::GetRandomString(8) != THelperStrings::GetRandomString(8));
    }

    void base64()
    {
        // The two encoders differ only in the line end here: this one closes with CR LF, the other
        // returns the bare text.
        QCOMPARE(StreamToEncodedString("abc"), QStringLiteral("YWJj\r\n"));
        QCOMPARE(THelperStrings::StreamToStr64("abc"), QStringLiteral("YWJj"));
        QCOMPARE(THelperStrings::StreamToStr64({}), QString());
        QCOMPARE(THelperStrings::CreateStreamFrom(QStringLiteral("YWJj\r\n")), QByteArray("abc"));
        // Line breaks between the groups are skipped while decoding: "YWJj" gives "abc" and "ZGVm"
        // gives "def".
        QCOMPARE(THelperStrings::CreateStreamFrom(QStringLiteral("YWJj\r\nZGVm")),
                 QByteArray("abcdef"));
        QCOMPARE(THelperStrings::CreateStreamFrom(QString()), QByteArray());
        // 1000 is not a multiple of 3, so the last group is padded and the round trip covers the
        // padding as well.
        const QByteArray bytes = Content(1000);
        QCOMPARE(THelperStrings::CreateStreamFrom(StreamToEncodedString(bytes)), bytes);
        // A character outside the Base64 alphabet must raise an error. QByteArray::fromBase64
        // skips such characters by default, which would yield wrong bytes without notice.
        QVERIFY_THROWS_EXCEPTION(Exception, THelperStrings::CreateStreamFrom("YW*j"));
        QVERIFY_THROWS_EXCEPTION(Exception, THelperStrings::CreateStreamFrom("<html>"));
    }

    void email_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "max.muster@example.de" << true;
        QTest::newRow("blanks around") << "  max@example.de \t" << true;
        // An address may stand in angle brackets behind a name. The brackets must come as a pair,
        // which the two bracket rows further down check.
        QTest::newRow("display name") << "Max Muster <max@example.de>" << true;
        // The comma is allowed because it is inside the quoted name; the last row shows that a
        // comma between two addresses is refused.
        QTest::newRow("quoted display name") << "\"Muster, Max\" <max@example.de>" << true;
        QTest::newRow("sub domains and hyphen") << "a@mail.ex-ample.co.uk" << true;
        // Characters up to U+00FF pass before the "@", but not in the domain. U+0100, used below,
        // is the first one beyond that range.
        QTest::newRow("latin-1 in local part") << "m\u00fcller@example.de" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only blanks") << "   " << false;
        // The domain needs at least two parts separated by a dot, so a bare host name is refused.
        QTest::newRow("one domain part") << "max@localhost" << false;
        QTest::newRow("trailing dot") << "max@example.de." << false;
        QTest::newRow("hyphen after at") << "max@-example.de" << false;
        QTest::newRow("hyphen after last dot") << "max@example.-de" << false;
        QTest::newRow("hyphen at end") << "max@example.de-" << false;
        QTest::newRow("underscore in domain") << "max@ex_ample.de" << false;
        QTest::newRow("umlaut in domain") << "max@b\u00fccher.de" << false;
        QTest::newRow("above latin-1") << "max\u0100@example.de" << false;
        QTest::newRow("closing bracket only") << "max@example.de>" << false;
        QTest::newRow("opening bracket only") << "<max@example.de" << false;
        QTest::newRow("quoted local part") << "\"max\"@example.de" << false;
        QTest::newRow("no at") << "max.example.de" << false;
        QTest::newRow("two ats") << "max@ex@ample.de" << false;
        QTest::newRow("double dot local") << "max..muster@example.de" << false;
        QTest::newRow("two addresses") << "a@example.de, b@example.de" << false;
    }

    void email()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(THelperStrings::ValidOneEmailAdress(text), valid);
    }

    void parseURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("plus and utf-8")
                << "zoqapp://artikel?a=1&b=c+d%C3%A4" << QStringList{"a=1", "b=c dä"};
        // A "+" has to become a blank before the percent codes are decoded. In the other order %2B
        // would first turn into "+" and then into a blank.
        QTest::newRow("encoded plus stays plus") << "http://h/p?x=1%2B2" << QStringList{"x=1+2"};
        // The query is split at "&" before decoding, so an encoded ampersand stays inside its
        // value and does not start a new piece.
        QTest::newRow("encoded ampersand") << "http://h/p?x=a%26b&y" << QStringList{"x=a&b", "y"};
        QTest::newRow("blanks do not split") << "http://h/p?x=a b" << QStringList{"x=a b"};
        QTest::newRow("fragment is not query") << "http://h/p?x=1#y=2" << QStringList{"x=1"};
        // An empty piece between two ampersands is kept, whereas an empty query gives an empty
        // list and not one empty piece.
        QTest::newRow("empty piece kept") << "http://h/p?a=1&&b=2" << QStringList{"a=1", "", "b=2"};
        QTest::newRow("no query") << "http://h/p" << QStringList{};
        QTest::newRow("empty query") << "http://h/p?" << QStringList{};
    }

    void parseURL()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, pieces);
        QCOMPARE(THelperStrings::ParseURL(url), pieces);
    }

    void tryFindValueByName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        QTest::newRow("found") << "b" << true << "c dä";
        QTest::newRow("case sensitive") << "B" << false << "";
        // The query holds a=1 and a=2, and the earlier one is returned.
        QTest::newRow("first wins") << "a" << true << "1";
        // Name and value part at the first "=" only, so f=x=y has the name f and the value x=y.
        QTest::newRow("value keeps later equals") << "f" << true << "x=y";
        // The piece "flag" has no "=", so its name counts as empty. A search for an empty key
        // therefore succeeds, with an empty value.
        QTest::newRow("element without equals has empty name") << "" << true << "";
        QTest::newRow("missing") << "zz" << false << "";
    }

    void tryFindValueByName()
    {
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(QString, value);
        const QStringList pieces = THelperStrings::ParseURL("x://h?a=1&b=c+d%C3%A4&a=2&f=x=y&flag");
        // On a miss the output must be cleared, so the old text may not survive in the rows that
        // expect an empty value.
        QString out = QStringLiteral("stale");
        QCOMPARE(THelperStrings::TryFindValueByName(pieces, key, out), found);
        QCOMPARE(out, value);
    }

    // Keys and values are encoded, so a value cannot add or change parameters; ParseURL reads
    // them back unchanged.
    void urlParamsAreEncoded()
    {
        // QMap sorts by key, which fixes the order of the result: the blank in "a b" sorts before
        // the "r" in "artnr", so that pair comes first.
        const QMap<QString, QString> params{
                {"artnr", "4711"}, {"text", "Bohrer & Co=1 ä+"}, {"a b", ""}};
        const QString query = THelperStrings::ToUrlParamStr(params);
        // A blank is written as %20 and a real plus as %2B, so ParseURL, which reads "+" as a
        // blank, cannot confuse the two.
        QCOMPARE(query, QStringLiteral("a%20b=&artnr=4711&text=Bohrer%20%26%20Co%3D1%20%C3%A4%2B"));
        QCOMPARE(THelperStrings::ParseURL("x://h?" + query),
                 (QStringList{"a b=", "artnr=4711", "text=Bohrer & Co=1 ä+"}));
        QCOMPARE(THelperStrings::ToUrlParamStr({}), QString());
    }

    void decompressWritesTheWholeContent_data()
    {
        QTest::addColumn<int>("size");
        // A zlib stream of no data still has a header and a checksum, so it is valid and must
        // leave an empty file, unlike an empty payload, which is an error.
        QTest::newRow("empty") << 0;
        QTest::newRow("small") << 100;
        // The content ends exactly on a border, 2 * 2048 bytes, so no partly filled block follows
        // that could hide a mistake at the end.
        QTest::newRow("exact multiple of 2048") << 4096;
        QTest::newRow("many chunks") << 300000;
    }

    void decompressWritesTheWholeContent()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Beleg.pdf"));
        // The target exists already, so success means that its content is fully replaced: the
        // empty row would otherwise still show the old text.
        WriteFile(target, "old content");
        const QByteArray content = Content(size);
        THelperStrings::UnzippAndDecompress(StreamToEncodedString(ZlibStream(content)), target);
        QCOMPARE(ReadFile(target), content);
        // Only the target may be left in the folder, so any helper file used on the way has to be
        // gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Beleg.pdf"});
    }

    void decompressFailureKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("payload");
        const QByteArray stream = ZlibStream(Content(50000));
        QByteArray corrupt = stream;
        corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x55);
        QByteArray badChecksum = stream;
        // The last four bytes of a zlib stream are the checksum of the content. With one bit
        // flipped there, all data unpacks correctly and only the final check can notice the
        // damage.
        badChecksum[badChecksum.size() - 1] = char(badChecksum[badChecksum.size() - 1] ^ 1);
        // Cuts off the two header bytes and the four checksum bytes, 6 in all, which leaves the
        // bare deflate data.
        const QByteArray raw = stream.mid(2, stream.size() - 6);
        // Puts the same deflate data behind a ten-byte gzip header, with eight zero bytes where
        // the gzip trailer belongs.
        const QByteArray gzip
                = QByteArray::fromHex("1f8b0800000000000003") + raw + QByteArray(8, '\0');
        QTest::newRow("corrupt") << Payload(corrupt);
        QTest::newRow("bad checksum") << Payload(badChecksum);
        QTest::newRow("truncated") << Payload(stream.left(stream.size() / 2));
        // All compressed data is present here and only half of the checksum is missing, so
        // reaching the end of the content is not enough for success.
        QTest::newRow("trailer missing") << Payload(stream.left(stream.size() - 2));
        QTest::newRow("raw deflate") << Payload(raw);
        QTest::newRow("gzip") << Payload(gzip);
        QTest::newRow("not base64") << QStringLiteral("<html>Fehler</html>");
        QTest::newRow("empty text") << QString();
    }

    void decompressFailureKeepsTheOldFile()
    {
        QFETCH(QString, payload);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Beleg.pdf"));
        WriteFile(target, "old content");
        QVERIFY_THROWS_EXCEPTION(Exception, THelperStrings::Decompress(payload, target));
        // The old file must survive unchanged even when the error appears only at the very end of
        // the stream. Output may therefore not reach the target before the whole stream has been
        // accepted.
        QCOMPARE(ReadFile(target), QByteArray("old content"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Beleg.pdf"});
    }

    void decompressStopsAtTheSizeLimit()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("bomb.pdf"));
        // 200000 equal bytes shrink to a tiny stream, so the limit has to apply to the unpacked
        // size and not to the payload.
        const QString payload = Payload(ZlibStream(QByteArray(200000, '\0')));
        THelperStrings::SetMaxInflatedSize(100000);
        // The limit outlives this slot, and a failing check returns early, so a scope guard puts
        // the default back on every way out.
        auto restore = qScopeGuard([] {
            THelperStrings::SetMaxInflatedSize(THelperStrings::kDefaultMaxInflatedSize);
        });
        try {
            THelperStrings::Decompress(payload, target);
            QFAIL("no error");
        } catch (const Exception &e) {
            // The message has to name the target file, so that the user can tell which document
            // was refused.
            QVERIFY2(e.Message().contains(QStringLiteral("bomb.pdf")), qPrintable(e.Message()));
        }
        // No partial file may appear under the target name, nor any helper file beside it.
        QVERIFY(!QFile::exists(target));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

        // The limit is inclusive: content of exactly 200000 bytes passes. It also shows that the
        // earlier failure does not block a second attempt.
        THelperStrings::SetMaxInflatedSize(200000);
        THelperStrings::Decompress(payload, target);
        QCOMPARE(QFileInfo(target).size(), 200000);
    }

    void decompressIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("fehlt/Beleg.pdf"));
        // The payload itself is valid, so the missing folder is the only cause of the error. The
        // function reports it and does not create the folder.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 THelperStrings::Decompress(Payload(ZlibStream("x")), target));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_HelperStrings)
#include "tst_HelperStrings.moc"
