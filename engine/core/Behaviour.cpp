/*
 * Stores the flag before refreshing, and skips the refresh when nothing changed.
 */
#include "engine/core/Behaviour.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (m_Enabled == value) return;
    m_Enabled = value;
    RefreshEnabledState();
}

}  // namespace engine
