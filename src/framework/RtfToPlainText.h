#pragma once

#include <QString>

// The plain text of an RTF document as the appointment notes store it: paragraphs and line
// breaks become "\n", tabs "\t", hex escapes are read in the document's code page (\ansicpg,
// Windows-1252 when none is named) and \uN characters honour \ucN. Font, colour and style
// tables, pictures, objects and every "\*" destination are skipped. Trailing line ends are cut.
// Text that does not begin with "{\rtf" is not RTF: it comes back with its line ends made "\n".
// Never throws; unbalanced braces and cut-off escapes end the text where they stand.
QString RtfToPlainText(const QString &rtf);
