#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A recipe that builds an object tree under a parent and returns its root. Instantiating runs the
// recipe, so every copy is built afresh and can never point into the template or another copy.
// Cheap to copy; an empty template stands for "none".
class ObjectTemplate {
public:
    using Recipe = std::function<GameObject&(Transform* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Recipe recipe)
        : m_Impl(std::make_shared<const Impl>(Impl{std::move(name), std::move(recipe)})) {}

    [[nodiscard]] explicit operator bool() const noexcept { return m_Impl != nullptr; }
    [[nodiscard]] const std::string& name() const noexcept {
        static const std::string none;
        return m_Impl ? m_Impl->name : none;
    }
    friend bool operator==(const ObjectTemplate& a, const ObjectTemplate& b) noexcept {
        return a.m_Impl == b.m_Impl;
    }

private:
    friend class Runtime;
    struct Impl {
        std::string name;
        Recipe recipe;
    };
    std::shared_ptr<const Impl> m_Impl;
};

}  // namespace engine
