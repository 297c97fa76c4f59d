/*
 * Holds one window of the game's own class, made with a sound output that does nothing and with
 * its timer stopped, and answers questions about how the real one should look. Component places
 * are found by object name, and a dog is recognised by comparing the picture at its place with the
 * dog's own. What a caller changes through Render stays changed for the renders after it.
 */
#include "ReferenceLook.h"

#include "Assets.h"
#include "QtEventPump.h"
#include "SystemPorts.h"

#include <QTimer>

#include <cstdlib>
#include <string>

namespace varmintix::e2e {

int DifferentPixels(const QImage& a, const QImage& b, int tolerance) {
    // Images of different sizes count as different in all pixels of both: 10 by 10 against 10 by 5
    // gives 150.
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    // One common format of 32 bits a pixel, so that the rows can be read as QRgb below.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int different = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // With a tolerance of 16, a channel 16 steps off still passes and one 17 off counts. A
            // pixel counts once, however many of its channels differ.
            if (std::abs(qRed(p[col]) - qRed(q[col])) > tolerance ||
                std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance ||
                std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance)
                ++different;
        }
    }
    return different;
}

struct ReferenceLook::Ports final : CueOutput {
    void Play(const assets::PcmView&) override {}

    SteadyClock clock;
    UniformRandom random;
    // Must stay below `clock`, which it is initialised from.
    QtEventPump pump{clock};
};

ReferenceLook::ReferenceLook() : ports_(std::make_unique<Ports>()) {
    WindowSetup setup;
    setup.fontFamily = assets::LoadEmbeddedFont();
    window_ = std::make_unique<TVorlanDogWindow>(
        WindowPorts{ports_->clock, ports_->random, ports_->pump, *ports_}, setup);
    window_->Timer1->stop();
    // The real window makes its panels when first opened; the screenshots of them are compared
    // with these, and clicks find their buttons here.
    window_->BuildOverlayPanels();
}

// Defined here because deleting `ports_` needs the complete Ports.
ReferenceLook::~ReferenceLook() = default;

QImage ReferenceLook::Render(const std::function<void(TVorlanDogWindow&)>& change) {
    if (change)
        change(*window_);
    return window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect ReferenceLook::PlaceOf(const char* name) const {
    const auto* component = window_->findChild<QWidget*>(QString::fromLatin1(name));
    // An unknown name gives a null rectangle, not an error.
    if (!component)
        return {};
    // Mapped to the window, since a component inside a panel has a position relative to that
    // panel.
    return {component->mapTo(window_.get(), QPoint(0, 0)), component->size()};
}

std::optional<int> ReferenceLook::DogUp(const QImage& look) const {
    const std::vector<int> up = DogsUp(look);
    // With several dogs up, the lowest slot wins.
    return up.empty() ? std::nullopt : std::optional<int>(up.front());
}

std::vector<int> ReferenceLook::DogsUp(const QImage& look) const {
    const QImage dog = assets::DogHead().toImage();
    std::vector<int> up;
    for (int slot = 1; slot <= 10; ++slot) {
        // The place must have exactly the dog picture's size; otherwise DifferentPixels counts
        // every pixel and the slot never shows a dog.
        const QRect place = PlaceOf(("Dog" + std::to_string(slot)).c_str());
        if (DifferentPixels(look.copy(place), dog) == 0)
            up.push_back(slot);
    }
    return up;
}

} // namespace varmintix::e2e
