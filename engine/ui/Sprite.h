#pragma once

#include <memory>
#include <string>

namespace engine {

// A picture for the UI layer. Cheap to copy; copies share the same picture and compare equal.
// An empty sprite stands for "none".
class Sprite {
public:
    struct Data {
        std::string name;
        int width = 0;
        int height = 0;
    };

    Sprite() = default;
    Sprite(std::string name, int width, int height)
        : m_Data(std::make_shared<const Data>(Data{std::move(name), width, height})) {}

    [[nodiscard]] explicit operator bool() const noexcept { return m_Data != nullptr; }
    [[nodiscard]] const std::string& name() const noexcept {
        static const std::string none;
        return m_Data ? m_Data->name : none;
    }
    [[nodiscard]] int width() const noexcept { return m_Data ? m_Data->width : 0; }
    [[nodiscard]] int height() const noexcept { return m_Data ? m_Data->height : 0; }

    friend bool operator==(const Sprite& a, const Sprite& b) noexcept { return a.m_Data == b.m_Data; }

private:
    std::shared_ptr<const Data> m_Data;
};

}  // namespace engine
