#pragma once

#include <QRgb>

#include <array>

// The pictures were designed with 5 bits per channel.
constexpr QRgb From5Bit(int red, int green, int blue) {
    constexpr auto expand = [](int v) { return v * 8 + v / 4; };
    return qRgb(expand(red), expand(green), expand(blue));
}

// What the board shows for a colour number: the name a screen reader says and the tile's face.
struct TileColor {
    const char* Name; // UTF-8
    QRgb Face;
};

// By colour number; 0 is an empty cell, whose picture is its face all over.
inline constexpr std::array<TileColor, 7> TileColors{{
    {"leer", From5Bit(12, 12, 12)},
    {"rot", From5Bit(31, 6, 6)},
    {"blau", From5Bit(0, 12, 31)},
    {"grün", From5Bit(6, 25, 6)},
    {"gelb", From5Bit(31, 31, 0)},
    {"pink", From5Bit(31, 12, 31)},
    {"orange", From5Bit(31, 19, 6)},
}};
