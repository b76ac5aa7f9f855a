// The RTF reader of appointment notes, on whatever the server hands out. It must end on any
// input, never read past it, and give no more characters than the input has.

#include "FuzzSupport.h"

#include "framework/RtfToPlainText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(FuzzBytes(data, size));
    const QString text = RtfToPlainText(input);
    FUZZ_CHECK(text.size() <= input.size());
    // The same bytes as the body of a document, so the RTF reader sees every input too.
    const QString wrapped = QStringLiteral("{\\rtf1 ") + input + QLatin1Char('}');
    FUZZ_CHECK(RtfToPlainText(wrapped).size() <= wrapped.size());
    return 0;
}
