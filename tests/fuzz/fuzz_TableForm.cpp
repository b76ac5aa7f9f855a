// The table form of data sets: whatever arrives, reading gives a whole table or raises
// ETableFormError (never another error); a table that was read writes and reads back to the
// same table, so a stored table (the personal options) always opens again.

#include "FuzzSupport.h"

#include "datasnap/TableForm.h"
#include "platform/DayParts.h"

#include <string_view>

namespace {

void CheckSame(const MemTable &a, const MemTable &b)
{
    FUZZ_CHECK(a.FieldNames() == b.FieldNames());
    FUZZ_CHECK(a.RecordCount() == b.RecordCount());
    for (int f = 0; f < a.FieldCount(); ++f) {
        const MemField &fa = a.Field(f), &fb = b.Field(f);
        FUZZ_CHECK(fa.DataType() == fb.DataType());
        for (int r = 0; r < a.RecordCount(); ++r) {
            const QVariant va = fa.VariantAt(a.RowAt(r)), vb = fb.VariantAt(b.RowAt(r));
            if (fa.DataType() == FieldType::DateTime && !va.isNull()) {
                // The wire carries milliseconds: a day number between two of them comes back
                // as the nearest one.
                QDate da, db;
                int ma = 0, mb = 0;
                DayParts::Split(va.toDouble(), da, ma);
                DayParts::Split(vb.toDouble(), db, mb);
                FUZZ_CHECK(da.isValid() && da == db && ma == mb);
                continue;
            }
            FUZZ_CHECK(va == vb || (va.isNull() && vb.isNull()));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<MemTable> table;
    try {
        table = ReadTableForm(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const ETableFormError &) {
        return 0;
    }
    const QByteArray written = WriteTableForm(*table);
    std::unique_ptr<MemTable> again;
    try {
        again = ReadTableForm(std::string_view(written.constData(), size_t(written.size())));
    } catch (const ETableFormError &) {
        FuzzFail("a table that was read does not read back after writing");
    }
    CheckSame(*table, *again);
    FUZZ_CHECK(WriteTableForm(*again) == written);
    return 0;
}
