#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"

namespace physics_test {

// Keeps every contact-enter its object receives, and can act on it like a game handler would.
class ContactRecorder final : public engine::Behaviour {
public:
    struct Entry {
        std::string otherName;
        engine::Collision collision;
    };

    std::vector<Entry> entries;
    std::function<void(const engine::Collision&)> onEnter;

    void OnCollisionEnter(const engine::Collision& collision) override {
        entries.push_back({collision.gameObject ? collision.gameObject->name() : std::string(), collision});
        if (onEnter) onEnter(collision);
    }
};

}  // namespace physics_test
