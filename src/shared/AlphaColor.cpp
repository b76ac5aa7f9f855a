/*
 * Converts quint32 values between memory and JSON numbers through one shared, stateless codec
 * object that CodecFor hands out.
 */
#include "shared/AlphaColor.h"

#include <limits>

namespace {
class UInt32Codec : public ValueCodec
{
public:
    QByteArray TypeName() const override { return "System.Cardinal"; }
    void Write(const void *value, WriteContext &ctx) const override
    {
        ctx.UInt(*static_cast<const quint32 *>(value));
    }
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        *static_cast<quint32 *>(value)
                = quint32(json.Int(ctx, 0, std::numeric_limits<quint32>::max()));
    }
};
} // namespace

// TAlphaColor is a mere alias, so this overload also serves plain quint32.
const ValueCodec &CodecFor(Tag<quint32>)
{
    static const UInt32Codec codec;
    return codec;
}
