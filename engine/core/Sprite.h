#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A picture for the UI layer. Cheap to copy; copies share the same picture and compare equal.
// An empty sprite stands for "none".
//
// A sprite may carry its picture: width x height RGBA pixels, 8 bits per channel, not
// premultiplied, rows from the top down. Content that draws its art by code fills them in; the
// renderer shows a sprite without pixels as a plain block of the image's colour.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name, int width, int height)
        : m_Data(std::make_shared<const Data>(Data{std::move(name), width, height, {}, NextId()})) {}
    // Throws std::invalid_argument unless there are exactly width * height * 4 bytes.
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
        const auto expected = static_cast<std::size_t>(width < 0 ? 0 : width) *
                              static_cast<std::size_t>(height < 0 ? 0 : height) * 4;
        if (width <= 0 || height <= 0 || rgba.size() != expected) {
            throw std::invalid_argument("Sprite '" + name + "': " + std::to_string(width) + " x " +
                                        std::to_string(height) + " pixels need " + std::to_string(expected) +
                                        " RGBA bytes, got " + std::to_string(rgba.size()));
        }
        m_Data =
            std::make_shared<const Data>(Data{std::move(name), width, height, std::move(rgba), NextId()});
    }

    [[nodiscard]] explicit operator bool() const noexcept { return m_Data != nullptr; }
    [[nodiscard]] const std::string& name() const noexcept {
        static const std::string none;
        return m_Data ? m_Data->name : none;
    }
    [[nodiscard]] int width() const noexcept { return m_Data ? m_Data->width : 0; }
    [[nodiscard]] int height() const noexcept { return m_Data ? m_Data->height : 0; }

    [[nodiscard]] bool hasPixels() const noexcept { return m_Data && !m_Data->pixels.empty(); }
    [[nodiscard]] std::span<const std::uint8_t> pixels() const noexcept {
        if (!m_Data) return {};
        return m_Data->pixels;
    }
    // Unique per picture for the whole run, never reused; 0 for none. Keys GPU copies.
    [[nodiscard]] std::uint64_t id() const noexcept { return m_Data ? m_Data->id : 0; }

    friend bool operator==(const Sprite& a, const Sprite& b) noexcept { return a.m_Data == b.m_Data; }

private:
    struct Data {
        std::string name;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;  // empty, or width * height * 4 bytes
        std::uint64_t id = 0;
    };

    static std::uint64_t NextId() noexcept {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::shared_ptr<const Data> m_Data;
};

}  // namespace engine
