/*
 * Turns a full-colour canvas into an indexed image with a palette of PaletteSize entries. Reduce
 * counts the colours of the pixels that have no fixed index and puts them after the caller's fixed
 * colours, either as they are or, if there are too many, as the averages MedianCut finds. It then
 * maps each free pixel with Nearest, with a small Bayer offset if dithering is on, and copies
 * fixed indices unchanged.
 */
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace assetgen {
namespace {

struct Entry {
    Rgb colour;
    uint32_t count;
};

int Channel(Rgb c, int axis) {
    return axis == 0 ? c.r : axis == 1 ? c.g : c.b;
}

struct Box {
    std::vector<Entry> entries;

    // Needs at least one entry; an empty box would give -255.
    int range(int axis) const {
        int lo = 255, hi = 0;
        for (const Entry& e : entries) {
            lo = std::min(lo, Channel(e.colour, axis));
            hi = std::max(hi, Channel(e.colour, axis));
        }
        return hi - lo;
    }
    int widestAxis() const {
        int best = 0;
        for (int axis = 1; axis < 3; ++axis)
            if (range(axis) > range(best))
                best = axis;
        return best;
    }
    Rgb mean() const {
        // Weights each colour by its pixel count, so common colours pull the average towards them.
        // The counts must not add up to zero.
        double r = 0, g = 0, b = 0, n = 0;
        for (const Entry& e : entries) {
            r += double(e.colour.r) * e.count;
            g += double(e.colour.g) * e.count;
            b += double(e.colour.b) * e.count;
            n += e.count;
        }
        return ToRgb({float(r / n), float(g / n), float(b / n)});
    }
};

std::vector<Rgb> MedianCut(std::vector<Entry> colours, int wanted) {
    std::vector<Box> boxes;
    if (colours.empty() || wanted <= 0)
        return {};
    boxes.push_back({std::move(colours)});
    while (int(boxes.size()) < wanted) {
        // Split the box whose colours spread furthest, weighted a little by how many pixels
        // it holds, so large smooth areas get their share of entries.
        int pick = -1;
        double pickScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // A box with a single colour cannot be split. If none can be, the loop ends and fewer
            // than wanted colours come back.
            if (boxes[i].entries.size() < 2)
                continue;
            uint64_t pixels = 0;
            for (const Entry& e : boxes[i].entries)
                pixels += e.count;
            // At 1024 pixels the factor is 1 + 0.15 * 10 = 2.5, so size matters far less than
            // colour spread.
            const double score = double(boxes[i].range(boxes[i].widestAxis())) *
                                 (1.0 + 0.15 * std::log2(double(pixels)));
            if (score > pickScore) {
                pickScore = score;
                pick = int(i);
            }
        }
        if (pick < 0)
            break;
        Box& box = boxes[size_t(pick)];
        const int axis = box.widestAxis();
        std::sort(box.entries.begin(), box.entries.end(), [axis](const Entry& a, const Entry& b) {
            const int ka = Channel(a.colour, axis), kb = Channel(b.colour, axis);
            if (ka != kb)
                return ka < kb;
            // Breaks ties on the other channels, so the order, and with it the palette, does not
            // depend on how std::sort treats equal keys.
            return std::array{a.colour.r, a.colour.g, a.colour.b} <
                   std::array{b.colour.r, b.colour.g, b.colour.b};
        });
        uint64_t total = 0;
        for (const Entry& e : box.entries)
            total += e.count;
        uint64_t running = 0;
        size_t cut = 1;
        // Cuts where half the pixels are reached. Counts of 5, 1, 1, 1 give a cut after the first
        // entry, as 5 * 2 >= 8. Stopping before the last entry leaves something in both halves.
        for (size_t i = 0; i + 1 < box.entries.size(); ++i) {
            running += box.entries[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        // Finish using box before push_back, which may move the vector's storage and leave the
        // reference dangling.
        Box upper{{box.entries.begin() + std::ptrdiff_t(cut), box.entries.end()}};
        box.entries.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> result;
    for (const Box& box : boxes)
        result.push_back(box.mean());
    return result;
}

// 4 x 4 Bayer matrix, centred on zero.
float BayerOffset(int x, int y) {
    static constexpr std::array<int, 16> matrix = {0, 8,  2, 10, 12, 4, 14, 6,
                                                   3, 11, 1, 9,  15, 7, 13, 5};
    // Results run from -0.469 to 0.469 and average zero over a 4 x 4 tile, so dithering does not
    // shift overall brightness.
    return (float(matrix[size_t((y & 3) * 4 + (x & 3))]) + 0.5f) / 16.0f - 0.5f;
}

} // namespace

int Nearest(const std::vector<Rgb>& palette, Colour c, int first) {
    int best = first;
    float bestDistance = 1e30f;
    for (size_t i = size_t(first); i < palette.size(); ++i) {
        const float dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
        // Green differences weigh most and blue least, roughly as the eye sees them. On a tie the
        // lower index wins.
        const float d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

IndexedImage Reduce(const Canvas& canvas, const std::vector<Rgb>& fixedColours, bool dither,
                    int reserved) {
    std::map<std::array<uint8_t, 3>, uint32_t> histogram;
    for (size_t i = 0; i < canvas.rgb.size(); ++i) {
        // Fixed pixels are left out of the count so that they take no share of the free entries.
        if (canvas.fixedIndex[i] >= 0)
            continue;
        const Rgb c = ToRgb(canvas.rgb[i]);
        ++histogram[{c.r, c.g, c.b}];
    }
    std::vector<Entry> colours;
    colours.reserve(histogram.size());
    for (const auto& [key, count] : histogram)
        colours.push_back({{key[0], key[1], key[2]}, count});

    std::vector<Rgb> palette = fixedColours;
    // With the landscape's 15 fixed colours, a 256-entry palette leaves 241 free.
    const int free = PaletteSize - int(palette.size());
    if (int(colours.size()) <= free) {
        for (const Entry& e : colours)
            palette.push_back(e.colour);
        dither = false; // every colour is exact
    } else {
        for (const Rgb& c : MedianCut(std::move(colours), free))
            palette.push_back(c);
    }
    // Fills unused entries with black so that the palette has its full length.
    palette.resize(PaletteSize, Rgb{0, 0, 0});

    IndexedImage image(canvas.width, canvas.height, palette);
    constexpr float ditherAmplitude = 7.0f;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const size_t i = size_t(y) * size_t(canvas.width) + size_t(x);
            if (canvas.fixedIndex[i] >= 0) {
                image.pixels[i] = uint8_t(canvas.fixedIndex[i]);
                continue;
            }
            Colour c = canvas.rgb[i];
            if (dither) {
                const float d = BayerOffset(x, y) * ditherAmplitude;
                // The same offset on all three channels, at most about 3.3 levels, varies
                // brightness and leaves the tint alone.
                c = c + Colour{d, d, d};
            }
            // The search starts at index reserved, so entries before it are not chosen for free
            // pixels.
            image.pixels[i] = uint8_t(Nearest(palette, c, reserved));
        }
    }
    return image;
}

} // namespace assetgen
