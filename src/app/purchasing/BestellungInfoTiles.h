#pragma once

// The info tiles of the new order: caption and the field shown (the proposal tile is computed).
// The form builds them, the order fills them.
namespace BestellungInfoTiles {

struct TInfoTile
{
    const char *caption;
    const char *field;
};

inline constexpr TInfoTile kInfoTiles[12] = {
        {"Verf.Be.", "verfbestand"},
        {"Bestellt", "bestellt"},
        {"MB-M", "minbestellmenge"},
        {"SP-M", "VPE"},
        {"BVMH", nullptr},
        {"BVBR", "bestellprognose"},
        {"VM7", "vm7"},
        {"VM30", "vm30"},
        {"VM60", "vm60"},
        {"VM90", "vm90"},
        {"VM360", "vm360"},
        {"Be.Anf.", "bestellanf"},
};

} // namespace BestellungInfoTiles
