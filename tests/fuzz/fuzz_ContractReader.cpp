// libFuzzer target for the contract reader: whatever the server sends, reading either gives a
// complete contract or raises EConversionError, without crash or leak; a contract that was read
// writes and reads back to the same text.

#include "datasnap/ContractJson.h"
#include "shared/BaseDSShared.h"
#include "shared/KriteriumAndSort.h"
#include "shared/LogistikDSSHared.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "shared/SearchEinkaufBuchSpecialFields.h"
#include "shared/SearchGBuecherSpecialFields.h"
#include "shared/SearchKundeSpecialFields.h"
#include "shared/VerkaufDSShared.h"
#include "shared/VerkaufKarteiBaumTypen.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Referencing each unit's classes keeps their registrations in the program.
const ClassInfo *const kUnits[] = {
        &TKeyValueList::StaticClass(),
        &TVerkaufObj::StaticClass(),
        &TSearchArtikelSpecialFields::StaticClass(),
        &TKundeOrderBy::StaticClass(),
        &TRechbuchOrderBy::StaticClass(),
        &TEinkaufbuchOrderBy::StaticClass(),
        &TKriteriumList::StaticClass(),
        &TJustFooType::StaticClass(),
        &TVerkaufKarteiBaumEbene::StaticClass(),
};

void RoundTrip(const TContractObject *obj)
{
    const QByteArray once = ContractJson::Write(obj);
    const auto again
            = ContractJson::Read(once, obj ? obj->ContractClass() : TContractObject::StaticClass());
    if (ContractJson::Write(again.get()) != once)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)kUnits;
    const QByteArrayView json(reinterpret_cast<const char *>(data), qsizetype(size));
    // Any registered class may stand in for the root class.
    try {
        const auto obj = ContractJson::Read(json, TContractObject::StaticClass());
        RoundTrip(obj.get());
    } catch (const EConversionError &) {
    }
    // The name-based text of the mobile-contract data, read when a screen opens a position.
    try {
        const auto wrap = ContractJson::ReadNamed<THandyDataWrap>(json);
        if (wrap) {
            const auto again
                    = ContractJson::ReadNamed<THandyDataWrap>(ContractJson::WriteNamed(*wrap));
            if (ContractJson::WriteNamed(*again) != ContractJson::WriteNamed(*wrap))
                std::abort();
        }
    } catch (const EConversionError &) {
    }
    return 0;
}
