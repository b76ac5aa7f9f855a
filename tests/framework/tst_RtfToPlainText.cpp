/*
 * Runs RTF and plain strings through RtfToPlainText and compares the text it gives back. Qt Test
 * calls plainText once for each row that plainText_data adds, and the values are fetched there by
 * column name and type, so both functions have to agree on these. The rows cover character
 * decoding, skipped groups, damaged markup and input that is not RTF.
 */
#include "framework/RtfToPlainText.h"
#include "support/TestMain.h"

#include <QTest>

// Appointment notes as the server hands them out: RTF from the desktop editors or plain text.
class tst_RtfToPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainText_data();
    void plainText();
};

void tst_RtfToPlainText::plainText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // The last \par leaves no newline at the end of the result.
    QTest::newRow("two paragraphs") << R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Eins\par Zwei\par})"
                                    << "Eins\nZwei";
    QTest::newRow("line and tab") << R"({\rtf1 a\line b\tab c})"
                                  << "a\nb\tc";
    QTest::newRow("hex escape in 1252")
            << R"({\rtf1\ansi\ansicpg1252 K\'e4se \'80})" << QString::fromUtf8("Käse €");
    // The code page decides the character: byte C0 is a Cyrillic letter here, but would be À in
    // 1252.
    QTest::newRow("hex escape in 1251")
            << R"({\rtf1\ansi\ansicpg1251 \'c0})" << QString::fromUtf8("А");
    QTest::newRow("unicode with one stand-in") << R"({\rtf1 \u8364?5})" << QString::fromUtf8("€5");
    QTest::newRow("unicode with two stand-ins")
            << R"({\rtf1\uc2 \u8364\'80\'80x})" << QString::fromUtf8("€x");
    QTest::newRow("negative unicode") << R"({\rtf1 \u-3913?})" << QString(QChar(0xF0B7));
    QTest::newRow("stand-in count is per group")
            << R"({\rtf1 {\uc0 \u228}\u246?})" << QString::fromUtf8("äö");
    QTest::newRow("tables and destinations skipped")
            << R"({\rtf1{\fonttbl{\f0{\*\panose 0}Arial;}}{\colortbl;\red255;}{\*\generator X;})"
               R"({\stylesheet{\s0 Normal;}}{\pict\pngblip 89504e47}Text})"
            << "Text";
    QTest::newRow("escaped braces and backslash") << R"({\rtf1 \{a\}\\})"
                                                  << R"({a}\)";
    QTest::newRow("unbalanced closing") << R"({\rtf1 a}}}b)"
                                        << "ab";
    QTest::newRow("unbalanced opening") << R"({\rtf1 a{{{b)"
                                        << "ab";
    QTest::newRow("cut-off escapes") << R"({\rtf1 a\'e)"
                                     << "a";
    QTest::newRow("cut-off control word") << R"({\rtf1 a\)"
                                          << "a";
    QTest::newRow("not rtf") << "Zeile 1\r\nZeile 2\rZeile 3"
                             << "Zeile 1\nZeile 2\nZeile 3";
    QTest::newRow("markup stays text") << "<b>fett</b>"
                                       << "<b>fett</b>";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_RtfToPlainText::plainText()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(RtfToPlainText(input), expected);
}

VELKORA_TEST_GUILESS_MAIN(tst_RtfToPlainText)
#include "tst_RtfToPlainText.moc"
