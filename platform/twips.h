#pragma once

// Window layouts are designed in twips, 15 to a pixel.
namespace platform {

inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, to the nearest pixel; halves go right and down.
constexpr int twipsToPixels(double twips)
{
    const double pixels = twips / kTwipsPerPixel + 0.5;
    const int whole = static_cast<int>(pixels);
    return pixels < whole ? whole - 1 : whole;
}

constexpr double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

} // namespace platform
