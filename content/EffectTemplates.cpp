#include "content/EffectTemplates.h"

#include <string>
#include <utility>
#include <vector>

#include "content/HudSprites.h"
#include "content/SpriteLibrary.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/fx/Gradient.h"
#include "engine/fx/ParticleSystem.h"

namespace content {
namespace {

using engine::Color;
using engine::ParticleSystem;
using game::EffectParam;
using Type = EffectParam::EffectType;
using Shape = ParticleSystem::ShapeType;

// Local Euler angles that turn the emitter's forward axis (+Z) up (+Y) or down (-Y).
constexpr engine::Vector3 kFacingUp{-90.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kFacingDown{90.0f, 0.0f, 0.0f};
constexpr Color kOpaque{1.0f, 1.0f, 1.0f, 1.0f};

struct Look {
    Color color;
    Shape shape = Shape::Sphere;
    float coneAngle = 25.0f;
    float radius = 0.1f;
    float duration = 0.5f;  // emission window; every burst lies inside it
    float lifetimeMin = 0.5f;
    float lifetimeMax = 0.8f;
    float speedMin = 1.0f;
    float speedMax = 2.0f;
    float size = 0.15f;
    float gravity = 0.0f;
    float rate = 0.0f;  // particles per second besides the bursts
    std::vector<ParticleSystem::Burst> bursts{};
    engine::Vector3 facing{0.0f};  // the root's local Euler angles
    bool fadeOut = true;           // alpha falls to 0 over each particle's life
    bool popIn = false;            // grows past full size, then settles
    bool shrink = false;           // shrinks to nothing over its life
    const char* sprite = nullptr;  // the picture each particle shows; none draws a soft dot
};

// An emoji is one face, rising gently; its picture carries its colours.
Look Emoji(const char* sprite) {
    return {.color = kOpaque,
            .shape = Shape::Point,
            .duration = 0.1f,
            .lifetimeMin = 1.2f,
            .lifetimeMax = 1.2f,
            .speedMin = 0.1f,
            .speedMax = 0.1f,
            // A face above the head, a little larger than it: readable, covering little.
            .size = 0.22f,
            .bursts = {{0.0f, 1}},
            .facing = kFacingUp,
            .popIn = true,
            .sprite = sprite};
}

Look LookOf(Type type) {
    switch (type) {
        case Type::BattleWinLeftRight:  // gold streams thrown to both sides
            return {.color = {1.0f, 0.85f, 0.3f, 1.0f},
                    .shape = Shape::Cone,
                    .coneAngle = 90.0f,
                    .duration = 0.6f,
                    .speedMin = 3.0f,
                    .speedMax = 4.5f,
                    .gravity = 0.6f,
                    .bursts = {{0.0f, 20}, {0.3f, 20}},
                    .facing = kFacingUp};
        case Type::BottleLandingSuccess:  // a white-blue splash of small drops up from the table
            return {.color = {0.8f, 0.95f, 1.0f, 1.0f},
                    .shape = Shape::Cone,
                    .coneAngle = 35.0f,
                    .lifetimeMin = 0.5f,
                    .lifetimeMax = 0.9f,
                    .speedMin = 2.0f,
                    .speedMax = 4.0f,
                    .size = 0.1f,
                    .gravity = 0.5f,
                    .bursts = {{0.0f, 24}},
                    .facing = kFacingUp};
        case Type::BottleLandingSuccess2:  // a ring of gold sparkles that shrink away
            return {.color = {1.0f, 0.8f, 0.1f, 1.0f},
                    .radius = 0.3f,
                    .lifetimeMin = 0.7f,
                    .lifetimeMax = 0.9f,
                    .speedMin = 1.5f,
                    .speedMax = 1.5f,
                    .size = 0.14f,
                    .bursts = {{0.0f, 16}},
                    .shrink = true};
        case Type::BottleLandingSuccessChara:  // a little green sparkle
            return {.color = {0.5f, 1.0f, 0.5f, 1.0f},
                    .speedMin = 0.5f,
                    .speedMax = 1.0f,
                    .size = 0.1f,
                    .bursts = {{0.0f, 10}}};
        case Type::BattleWinFireworks:  // three red bursts that fall as they fade
            return {.color = {1.0f, 0.35f, 0.2f, 1.0f},
                    .duration = 0.8f,
                    .lifetimeMin = 0.7f,
                    .lifetimeMax = 1.0f,
                    .speedMin = 3.0f,
                    .speedMax = 4.0f,
                    .size = 0.07f,
                    .gravity = 0.3f,
                    .bursts = {{0.0f, 40}, {0.3f, 40}, {0.6f, 40}}};
        case Type::BattleWinFireworks2:  // one wide violet burst
            return {.color = {0.7f, 0.4f, 1.0f, 1.0f},
                    .lifetimeMin = 0.8f,
                    .lifetimeMax = 1.1f,
                    .speedMin = 4.0f,
                    .speedMax = 5.0f,
                    .size = 0.12f,
                    .gravity = 0.3f,
                    .bursts = {{0.0f, 60}}};
        case Type::BottleLandingFailureEmojiSad:
            return Emoji(kEmojiSadSprite);
        case Type::BottleLandingFailureEmojiCry:
            return Emoji(kEmojiCrySprite);
        case Type::BottleLandingFailureEmojiSick:
            return Emoji(kEmojiSickSprite);
        case Type::BottleLandingFailureEmojiSilly:
            return Emoji(kEmojiSillySprite);
        case Type::BottleLandingFailureEmojiHappy:
            return Emoji(kEmojiHappySprite);
        case Type::BottleLandingFailureEmojiSmile:
            return Emoji(kEmojiSmileSprite);
        case Type::Win2D:  // a pink confetti fountain that drifts down
            return {.color = {1.0f, 0.5f, 0.75f, 1.0f},
                    .shape = Shape::Cone,
                    .coneAngle = 40.0f,
                    .duration = 0.6f,
                    .lifetimeMin = 0.8f,
                    .lifetimeMax = 1.0f,
                    .speedMin = 3.0f,
                    .speedMax = 5.0f,
                    .size = 0.1f,
                    .gravity = 0.8f,
                    .bursts = {{0.0f, 30}, {0.25f, 20}},
                    .facing = kFacingUp};
        case Type::Lose2D:  // a grey-blue drizzle from a wide disc, a few drops at once
            return {.color = {0.55f, 0.6f, 0.7f, 1.0f},
                    .shape = Shape::Cone,
                    .coneAngle = 0.0f,
                    .radius = 1.0f,
                    .duration = 0.8f,
                    .lifetimeMin = 0.6f,
                    .lifetimeMax = 0.7f,
                    .speedMin = 0.5f,
                    .speedMax = 0.5f,
                    .size = 0.08f,
                    .gravity = 0.4f,
                    .rate = 25.0f,
                    .bursts = {{0.0f, 6}},
                    .facing = kFacingDown};
        case Type::None:
            break;
    }
    return {};
}

void Configure(ParticleSystem& p, const Look& look) {
    p.main.duration = look.duration;
    p.main.loop = false;
    p.main.startLifetime = {look.lifetimeMin, look.lifetimeMax};
    p.main.startSpeed = {look.speedMin, look.speedMax};
    p.main.startSize = look.size;
    p.main.startColor = look.color;
    p.main.gravityModifier = look.gravity;
    p.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    int bursts = 0;
    for (const auto& burst : look.bursts) bursts += burst.count;
    // Room for everything one play can emit, so a play never drops a particle.
    p.main.maxParticles = bursts + static_cast<int>(look.rate * look.duration) + 1;
    p.emission.rateOverTime = look.rate;
    p.emission.bursts = look.bursts;
    p.shape.shapeType = look.shape;
    p.shape.angle = look.coneAngle;
    p.shape.radius = look.radius;
    if (look.popIn) {
        p.sizeOverLifetime.enabled = true;
        p.sizeOverLifetime.size = engine::AnimationCurve({{0.0f, 0.2f}, {0.15f, 1.2f}, {0.3f, 1.0f}});
    } else if (look.shrink) {
        p.sizeOverLifetime.enabled = true;
        p.sizeOverLifetime.size = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    }
    if (look.fadeOut) {
        p.colorOverLifetime.enabled = true;
        p.colorOverLifetime.color =
            engine::Gradient({{0.0f, kOpaque}, {0.7f, kOpaque}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}});
    }
    if (look.sprite != nullptr) p.sprite = SpriteLibrary::Find(look.sprite);
    p.playOnAwake = true;
}

void RegisterEffect(Type type) {
    const std::string name = EffectTemplateName(type);
    engine::Resources::Register(
        name, engine::ObjectTemplate(name, [name, type](engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& root = engine::Runtime::Current().CreateGameObject(name, parent);
            const Look look = LookOf(type);
            root.transform().SetLocalEulerAngles(look.facing);
            Configure(root.AddComponent<ParticleSystem>(), look);
            return root;
        }));
}

}  // namespace

std::string EffectTemplateName(EffectParam::EffectType type) {
    return "Effect" + game::EnumName(type);
}

void RegisterEffectTemplates() {
    for (int value = static_cast<int>(Type::BattleWinLeftRight); value <= static_cast<int>(Type::Lose2D);
         ++value) {
        RegisterEffect(static_cast<Type>(value));
    }
}

}  // namespace content
