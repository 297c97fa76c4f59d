#pragma once

// Pixel buffers the generator draws into: a float RGB canvas for shaded artwork and an
// indexed image that the bitmap writer stores.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Colour {
    float r = 0, g = 0, b = 0;

    static Colour Of(Rgb c) { return {float(c.r), float(c.g), float(c.b)}; }
    Colour operator*(float k) const { return {r * k, g * k, b * k}; }
    Colour operator+(Colour o) const { return {r + o.r, g + o.g, b + o.b}; }
    Colour operator-(Colour o) const { return {r - o.r, g - o.g, b - o.b}; }
};

inline Colour Mix(Colour a, Colour b, float t) {
    return a + (b - a) * t;
}

inline Rgb ToRgb(Colour c) {
    auto channel = [](float v) { return uint8_t(std::clamp(int(v + 0.5f), 0, 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// A palette-based picture: one byte per pixel, rows top to bottom.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<uint8_t> pixels;

    IndexedImage() = default;
    IndexedImage(int w, int h, std::vector<Rgb> pal, uint8_t fill = 0)
        : width(w), height(h), palette(std::move(pal)), pixels(size_t(w) * size_t(h), fill) {}

    uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    Rgb colour(int x, int y) const { return palette[at(x, y)]; }
};

// A shaded drawing in floating point. Pixels given a fixed palette index bypass the
// colour reduction, so shapes that must match exactly across pictures stay exact.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Colour> rgb;
    std::vector<int> fixedIndex; // -1 where the pixel is free

    Canvas(int w, int h)
        : width(w), height(h), rgb(size_t(w) * size_t(h)), fixedIndex(size_t(w) * size_t(h), -1) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Colour& at(int x, int y) { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    const Colour& at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    int& fixed(int x, int y) { return fixedIndex[size_t(y) * size_t(width) + size_t(x)]; }

    void blend(int x, int y, Colour c, float alpha) {
        if (!contains(x, y) || alpha <= 0)
            return;
        Colour& p = at(x, y);
        p = Mix(p, c, std::min(alpha, 1.0f));
    }
};

} // namespace assetgen
