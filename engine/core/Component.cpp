/*
 * Reaches the transform and active state through m_GameObject, which is still null in a
 * component's constructor, and passes enabled changes to the Runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::transform() const noexcept {
    return m_GameObject->transform();
}

bool Component::isActiveAndEnabled() const noexcept {
    return !IsDestroyed() && m_GameObject->activeInHierarchy() && enabled();
}

void Component::RefreshEnabledState() {
    Runtime::Current().RefreshEnabledState(*this);
}

}  // namespace engine
