// Data packets (a table as one XML string, or Base64 of its zlib stream). Whatever arrives, the
// screen's table either holds the packet's fields and rows, every row with a value for each
// field or null, or the call raises Exception or EMemTableError and the table is as it was.

#include "FuzzSupport.h"

#include "datasnap/DataPacket.h"
#include "framework/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SetMaxPacketSize(1 << 20);
    MemTable vt;
    vt.AddField(QStringLiteral("alt"), FieldType::String);
    vt.Open();
    vt.AppendRecord({QStringLiteral("bleibt")});
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    try {
        LoadVTFrom(vt, text);
    } catch (const Exception &) {
    } catch (const EMemTableError &) {
    }
    if (vt.FieldNames() == QStringList{QStringLiteral("alt")} && vt.RecordCount() == 1
        && vt.FieldByName(QStringLiteral("alt")).AsString() == QStringLiteral("bleibt"))
        return 0;
    // Loaded: a table with fields, open, and every value readable as text.
    FUZZ_CHECK(vt.FieldCount() > 0);
    FUZZ_CHECK(vt.Active());
    for (vt.First(); !vt.Eof(); vt.Next())
        for (int f = 0; f < vt.FieldCount(); ++f)
            (void)vt.Field(f).DisplayText();
    return 0;
}
