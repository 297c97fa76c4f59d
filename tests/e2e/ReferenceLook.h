#pragma once

// How the window should look, rendered offscreen by the same window class in this process,
// and the comparisons of a screenshot with it.

#include "VorlanDogUnit.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace varmintix::e2e {

// The number of pixels whose colours differ by more than `tolerance` in any channel.
int DifferentPixels(const QImage& a, const QImage& b, int tolerance = 16);

class ReferenceLook {
public:
    ReferenceLook();
    ~ReferenceLook();

    // The window as it is, or after `change` (captions set by hand, a dog shown).
    QImage Render(const std::function<void(TVorlanDogWindow&)>& change = {});

    // Where a component lies in the window's client area.
    QRect PlaceOf(const char* name) const;

    // The slot whose burrow shows a dog in the window's part of a screenshot, if any.
    std::optional<int> DogUp(const QImage& look) const;
    // Every slot whose burrow shows a dog, in slot order.
    std::vector<int> DogsUp(const QImage& look) const;

    TVorlanDogWindow& Window() { return *window_; }

private:
    struct Ports; // what the window is made with; it never ticks nor plays
    std::unique_ptr<Ports> ports_;
    std::unique_ptr<TVorlanDogWindow> window_;
};

} // namespace varmintix::e2e
