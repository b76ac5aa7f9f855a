#pragma once

#include "datasnap/ContractCodecs.h"

// A colour with alpha in the top byte, then red, green and blue. It travels as an unsigned JSON
// number; a value outside 0 to 4294967295 is a conversion error.
using TAlphaColor = quint32;

const ValueCodec &CodecFor(Tag<quint32>);
