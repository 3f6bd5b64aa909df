#include "content/CharacterModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;

// The skeleton, each bone's offset from its parent in the rest pose (standing, arms hanging).
constexpr Vector3 kHipsOffset{0.0f, 0.62f, 0.0f};
constexpr Vector3 kSpineOffset{0.0f, 0.10f, 0.0f};
constexpr Vector3 kChestOffset{0.0f, 0.15f, 0.0f};
constexpr Vector3 kNeckOffset{0.0f, 0.16f, 0.0f};
constexpr Vector3 kHeadOffset{0.0f, 0.07f, 0.0f};
constexpr float kShoulderX = 0.17f;
constexpr float kShoulderY = 0.13f;
constexpr float kUpperArmLength = 0.27f;
constexpr float kLowerArmLength = 0.26f;
constexpr float kHipX = 0.09f;
constexpr float kHipY = -0.03f;
constexpr float kUpperLegLength = 0.28f;
constexpr float kLowerLegLength = 0.27f;

// The shoulders in the model's frame, as long as hips, spine and chest keep their rest pose.
constexpr Vector3 kChestPosition = kHipsOffset + kSpineOffset + kChestOffset;
constexpr Vector3 kRightShoulder = kChestPosition + Vector3(-kShoulderX, kShoulderY, 0.0f);
constexpr Vector3 kLeftShoulder = kChestPosition + Vector3(kShoulderX, kShoulderY, 0.0f);

const Vector3 kDown{0.0f, -1.0f, 0.0f};

struct Side {
    Vector3 shoulder;
    Vector3 elbowHint;  // elbows bend outwards and back
    HumanBodyBones upperArm;
    HumanBodyBones lowerArm;
};
const Side kRight{kRightShoulder, glm::normalize(Vector3(-0.6f, -0.6f, -0.5f)), HumanBodyBones::RightUpperArm,
                  HumanBodyBones::RightLowerArm};
// Holding the bottle out in front, the elbow tucks in and down towards the belly: the bottle hangs
// cap down under the hand and a little out and back from it, so a forearm running out or back from
// the hand would pass through it and hide it from behind.
const Side kRightHolding{kRightShoulder, glm::normalize(Vector3(0.6f, -0.8f, -0.1f)),
                         HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm};
const Side kLeft{kLeftShoulder, glm::normalize(Vector3(0.6f, -0.6f, -0.5f)), HumanBodyBones::LeftUpperArm,
                 HumanBodyBones::LeftLowerArm};

// Where the hand is, in the model's frame, at a moment of a clip.
struct HandKey {
    float time;
    Vector3 hand;
    const Side* bend = nullptr;  // whose elbow hint; the arm's own when none
};

// Two-bone reach: the rotations of upper and lower arm (each relative to its parent, with the
// chest at rest) that put the wrist on the target, the elbow bending towards the side's hint.
// Authoring clips by hand positions keeps the pickup and the release where the bottle needs them.
std::pair<Quaternion, Quaternion> ReachFor(const Side& side, const Vector3& target) {
    const Vector3 toTarget = target - side.shoulder;
    const float reach = kUpperArmLength + kLowerArmLength - 1e-4f;
    const float distance = std::clamp(glm::length(toTarget), 1e-3f, reach);
    const Vector3 dir = glm::normalize(toTarget);
    const float along =
        (kUpperArmLength * kUpperArmLength - kLowerArmLength * kLowerArmLength + distance * distance) /
        (2.0f * distance);
    const float across = std::sqrt(std::max(0.0f, kUpperArmLength * kUpperArmLength - along * along));
    Vector3 bend = side.elbowHint - dir * glm::dot(side.elbowHint, dir);
    if (glm::length(bend) < 1e-4f) bend = Vector3(0.0f, 0.0f, -1.0f);
    const Vector3 elbow = side.shoulder + dir * along + glm::normalize(bend) * across;
    const Vector3 wrist = side.shoulder + dir * distance;

    const Quaternion upper = glm::rotation(kDown, glm::normalize(elbow - side.shoulder));
    const Vector3 lowerDir = glm::inverse(upper) * glm::normalize(wrist - elbow);
    const Quaternion lower = glm::rotation(kDown, glm::normalize(lowerDir));
    return {upper, lower};
}

void AddArm(std::vector<AnimationTrack>& tracks, const Side& side, std::initializer_list<HandKey> keys) {
    AnimationTrack upper{.target = side.upperArm};
    AnimationTrack lower{.target = side.lowerArm};
    for (const HandKey& key : keys) {
        const auto [u, l] = ReachFor(key.bend != nullptr ? *key.bend : side, key.hand);
        upper.rotationKeys.push_back({key.time, u});
        lower.rotationKeys.push_back({key.time, l});
    }
    tracks.push_back(std::move(upper));
    tracks.push_back(std::move(lower));
}

struct AngleKey {
    float time;
    float degrees;
};

void AddTurn(std::vector<AnimationTrack>& tracks, HumanBodyBones bone, const Vector3& axis,
             std::initializer_list<AngleKey> keys) {
    AnimationTrack track{.target = bone};
    for (const AngleKey& key : keys)
        track.rotationKeys.push_back({key.time, engine::AngleAxis(key.degrees, axis)});
    tracks.push_back(std::move(track));
}

const Vector3 kPitch{1.0f, 0.0f, 0.0f};  // positive leans forward, towards +Z
const Vector3 kYaw{0.0f, 1.0f, 0.0f};
const Vector3 kRoll{0.0f, 0.0f, 1.0f};

// The right hand's poses round the bottle; the rest come from them.
const Vector3 kHandHanging{-0.19f, 0.48f, 0.02f};
const Vector3 kHandOverTable{-0.20f, 0.86f, 0.14f};
const Vector3 kHandAtBottle = kCharaBottleHome + Vector3(0.0f, 0.05f, 0.0f);
const Vector3 kHandLifting{-0.16f, 0.85f, 0.30f};
const Vector3 kHandHolding{-0.14f, 0.88f, 0.24f};
const Vector3 kHandWindUp{-0.15f, 0.81f, 0.16f};
const Vector3 kHandRelease{-0.17f, kCharaReleaseHandHeight, 0.33f};
const Vector3 kHandFollowThrough{-0.17f, 1.08f, 0.36f};
const Vector3 kLeftHandHanging{0.19f, 0.48f, 0.02f};

AnimationClip IdleClip() {
    std::vector<AnimationTrack> tracks;
    // Breathing: a slow sway of the chest and the arms with it.
    AddTurn(tracks, HumanBodyBones::Spine, kPitch, {{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 0.0f}});
    AddArm(tracks, kRight,
           {{0.0f, kHandHanging}, {1.0f, kHandHanging + Vector3(0.0f, 0.01f, 0.03f)}, {2.0f, kHandHanging}});
    AddArm(tracks, kLeft,
           {{0.0f, kLeftHandHanging},
            {1.0f, kLeftHandHanging + Vector3(0.0f, 0.01f, 0.03f)},
            {2.0f, kLeftHandHanging}});
    return AnimationClip({.name = "Idle", .length = 2.0f, .loop = true, .tracks = std::move(tracks)});
}

// The bottle is taken home from 0.15 s to 0.25 s and carried from there into the hand from 0.7 s
// to 1.2 s: the hand waits at it in between and lifts it into the holding pose.
AnimationClip PickupClip() {
    std::vector<AnimationTrack> tracks;
    AddArm(tracks, kRight,
           {{0.0f, kHandHanging},
            {0.15f, kHandOverTable},
            {0.3f, kHandAtBottle},
            {0.7f, kHandAtBottle},
            {0.95f, kHandLifting},
            {1.2f, kHandHolding, &kRightHolding}});
    return AnimationClip({.name = "Pickup", .length = 1.2f, .loop = false, .tracks = std::move(tracks)});
}

// Down, up and still at the release point, whenever within the window the bottle is let go.
AnimationClip ThrowClip() {
    std::vector<AnimationTrack> tracks;
    AddArm(tracks, kRight,
           {{0.0f, kHandHolding, &kRightHolding},
            {0.18f, kHandWindUp, &kRightHolding},
            {kThrowReleaseStart, kHandRelease, &kRightHolding},
            {kThrowReleaseEnd, kHandRelease, &kRightHolding},
            {0.85f, kHandFollowThrough, &kRightHolding}});
    AddTurn(tracks, HumanBodyBones::Spine, kPitch, {{0.0f, 0.0f}, {0.18f, 4.0f}, {kThrowReleaseStart, 0.0f}});
    return AnimationClip({.name = "Throw", .length = 0.85f, .loop = false, .tracks = std::move(tracks)});
}

// Both arms up, waving in turn.
AnimationClip VictoryClip() {
    std::vector<AnimationTrack> tracks;
    const Vector3 rightUp{-0.26f, 1.48f, 0.05f};
    const Vector3 leftUp{0.26f, 1.48f, 0.05f};
    const Vector3 sway{0.06f, -0.04f, 0.0f};
    AddArm(tracks, kRight, {{0.0f, rightUp}, {0.3f, rightUp - sway}, {0.6f, rightUp}});
    AddArm(tracks, kLeft,
           {{0.0f, leftUp + Vector3(-sway.x, sway.y, 0.0f)},
            {0.3f, leftUp},
            {0.6f, leftUp + Vector3(-sway.x, sway.y, 0.0f)}});
    AddTurn(tracks, HumanBodyBones::Spine, kPitch, {{0.0f, -4.0f}, {0.3f, -2.0f}, {0.6f, -4.0f}});
    return AnimationClip({.name = "Victory", .length = 0.6f, .loop = true, .tracks = std::move(tracks)});
}

// Slumped over the table, head hanging.
AnimationClip DefeatClip() {
    std::vector<AnimationTrack> tracks;
    AddTurn(tracks, HumanBodyBones::Spine, kPitch, {{0.0f, 0.0f}, {0.6f, 22.0f}});
    AddTurn(tracks, HumanBodyBones::Neck, kPitch, {{0.0f, 0.0f}, {0.6f, 28.0f}});
    AddArm(tracks, kRight, {{0.0f, kHandHanging}});
    AddArm(tracks, kLeft, {{0.0f, kLeftHandHanging}});
    return AnimationClip({.name = "Defeat", .length = 0.6f, .loop = false, .tracks = std::move(tracks)});
}

// Two fist pumps of the throwing hand.
AnimationClip SuccessClip() {
    std::vector<AnimationTrack> tracks;
    const Vector3 low{-0.20f, 0.92f, 0.18f};
    const Vector3 high{-0.22f, 1.40f, 0.10f};
    AddArm(tracks, kRight, {{0.0f, low}, {0.2f, high}, {0.4f, low}, {0.6f, high}, {1.0f, kHandHanging}});
    AddTurn(tracks, HumanBodyBones::Spine, kPitch,
            {{0.0f, 0.0f}, {0.2f, -5.0f}, {0.4f, 0.0f}, {0.6f, -5.0f}, {1.0f, 0.0f}});
    return AnimationClip({.name = "Success", .length = 1.0f, .loop = false, .tracks = std::move(tracks)});
}

// Hands to the head, which shakes.
AnimationClip FailureClip() {
    std::vector<AnimationTrack> tracks;
    const Vector3 rightAtHead{-0.17f, 1.24f, 0.06f};
    const Vector3 leftAtHead{0.17f, 1.24f, 0.06f};
    AddArm(tracks, kRight,
           {{0.0f, kHandHanging}, {0.25f, rightAtHead}, {0.8f, rightAtHead}, {1.0f, kHandHanging}});
    AddArm(tracks, kLeft,
           {{0.0f, kLeftHandHanging}, {0.25f, leftAtHead}, {0.8f, leftAtHead}, {1.0f, kLeftHandHanging}});
    AddTurn(tracks, HumanBodyBones::Neck, kYaw,
            {{0.25f, 0.0f}, {0.4f, 15.0f}, {0.55f, -15.0f}, {0.7f, 15.0f}, {0.85f, 0.0f}});
    AddTurn(tracks, HumanBodyBones::Spine, kRoll, {{0.0f, 0.0f}, {0.4f, 3.0f}, {1.0f, 0.0f}});
    return AnimationClip({.name = "Failure", .length = 1.0f, .loop = false, .tracks = std::move(tracks)});
}

engine::AnimatorController BuildController() {
    using Controller = engine::AnimatorController;
    // Any state leads into a parameter's clip while it is on, in this order of precedence.
    const struct {
        const char* parameter;
        const char* state;
        float fade;
    } entries[] = {
        {"Victory", kCharaVictoryState, 0.2f},  {"Defeat", kCharaDefeatState, 0.3f},
        {"Throw", kCharaThrowState, 0.08f},     {"Success", kCharaSuccessState, 0.15f},
        {"Failure", kCharaFailureState, 0.15f}, {"Pickup", kCharaPickupState, 0.15f},
    };
    Controller::Definition definition;
    definition.states = {{kCharaIdleState, IdleClip()},      {kCharaPickupState, PickupClip()},
                         {kCharaThrowState, ThrowClip()},    {kCharaVictoryState, VictoryClip()},
                         {kCharaDefeatState, DefeatClip()},  {kCharaSuccessState, SuccessClip()},
                         {kCharaFailureState, FailureClip()}};
    definition.defaultState = kCharaIdleState;
    std::vector<Controller::Condition> allOff;
    for (const auto& e : entries) {
        definition.parameters.push_back({e.parameter});
        definition.transitions.push_back({.from = Controller::kAnyState,
                                          .to = e.state,
                                          .conditions = {{e.parameter, true}},
                                          .duration = e.fade});
        allOff.push_back({e.parameter, false});
    }
    // With every parameter off the character idles again, but a throw plays out first: its
    // parameter goes off in the very frame the bottle is let go, and the bottle leaves from where
    // the hand stood at the end of that frame, so the hand must not have started to drop yet.
    for (const auto& e : entries) {
        Controller::Transition back{
            .from = e.state, .to = kCharaIdleState, .conditions = allOff, .duration = 0.25f};
        if (e.state == std::string_view(kCharaThrowState)) back.exitTime = 1.0f;
        definition.transitions.push_back(std::move(back));
    }
    return Controller(std::move(definition));
}

engine::Avatar BuildAvatar() {
    const std::string chest = "Hips/Spine/Chest";
    return engine::Avatar{
        {HumanBodyBones::Hips, "Hips"},
        {HumanBodyBones::Spine, "Hips/Spine"},
        {HumanBodyBones::Chest, chest},
        {HumanBodyBones::Neck, chest + "/Neck"},
        {HumanBodyBones::Head, chest + "/Neck/Head"},
        {HumanBodyBones::LeftUpperArm, chest + "/LeftUpperArm"},
        {HumanBodyBones::LeftLowerArm, chest + "/LeftUpperArm/LeftLowerArm"},
        {HumanBodyBones::LeftHand, chest + "/LeftUpperArm/LeftLowerArm/LeftHand"},
        {HumanBodyBones::RightUpperArm, chest + "/RightUpperArm"},
        {HumanBodyBones::RightLowerArm, chest + "/RightUpperArm/RightLowerArm"},
        {HumanBodyBones::RightHand, chest + "/RightUpperArm/RightLowerArm/RightHand"},
        {HumanBodyBones::LeftUpperLeg, "Hips/LeftUpperLeg"},
        {HumanBodyBones::LeftLowerLeg, "Hips/LeftUpperLeg/LeftLowerLeg"},
        {HumanBodyBones::LeftFoot, "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"},
        {HumanBodyBones::RightUpperLeg, "Hips/RightUpperLeg"},
        {HumanBodyBones::RightLowerLeg, "Hips/RightUpperLeg/RightLowerLeg"},
        {HumanBodyBones::RightFoot, "Hips/RightUpperLeg/RightLowerLeg/RightFoot"},
    };
}

// One character's colours; everything else is shared.
struct Look {
    const char* name;
    engine::Color shirt;
};
constexpr Look kLooks[] = {
    {kPlayerCharaModelName, {0.20f, 0.45f, 0.90f, 1.0f}},
    {kEasyCharaModelName, {0.30f, 0.75f, 0.35f, 1.0f}},
    {kNormalCharaModelName, {0.95f, 0.60f, 0.15f, 1.0f}},
    {kHardCharaModelName, {0.85f, 0.15f, 0.20f, 1.0f}},
};
constexpr engine::Color kSkin{1.0f, 0.84f, 0.70f, 1.0f};
constexpr engine::Color kTrousers{0.22f, 0.22f, 0.28f, 1.0f};
constexpr engine::Color kEyes{0.08f, 0.08f, 0.10f, 1.0f};

// The primitives, made once and shared by every copy.
struct Meshes {
    engine::Mesh body = engine::Mesh::Capsule(0.15f, 0.46f);
    engine::Mesh head = engine::Mesh::Sphere(0.14f);
    engine::Mesh eye = engine::Mesh::Sphere(0.02f, 8, 6);
    engine::Mesh upperArm = engine::Mesh::Capsule(0.045f, kUpperArmLength + 0.04f);
    engine::Mesh lowerArm = engine::Mesh::Capsule(0.04f, kLowerArmLength + 0.03f);
    engine::Mesh hand = engine::Mesh::Sphere(0.05f);
    engine::Mesh upperLeg = engine::Mesh::Capsule(0.065f, kUpperLegLength + 0.05f);
    engine::Mesh lowerLeg = engine::Mesh::Capsule(0.055f, kLowerLegLength + 0.03f);
    engine::Mesh foot = engine::Mesh::Box({0.09f, 0.05f, 0.16f});
};

engine::GameObject& Bone(const std::string& name, engine::Transform* parent, const Vector3& offset) {
    engine::GameObject& bone = engine::Runtime::Current().CreateGameObject(name, parent);
    bone.transform().SetLocalPosition(offset);
    return bone;
}

// A visible piece hung on a bone; the bones themselves stay bare so the clips see only them.
void Part(engine::Transform& bone, const engine::Mesh& mesh, const Vector3& offset,
          const engine::Color& color) {
    engine::GameObject& part = Bone("Mesh", &bone, offset);
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.material().color = color;
}

void BuildArm(const Meshes& meshes, const Look& look, engine::Transform& chest, const std::string& side,
              float x) {
    engine::Transform& upper =
        Bone(side + "UpperArm", &chest, Vector3(x * kShoulderX, kShoulderY, 0.0f)).transform();
    Part(upper, meshes.upperArm, Vector3(0.0f, -kUpperArmLength * 0.5f, 0.0f), look.shirt);
    engine::Transform& lower =
        Bone(side + "LowerArm", &upper, Vector3(0.0f, -kUpperArmLength, 0.0f)).transform();
    Part(lower, meshes.lowerArm, Vector3(0.0f, -kLowerArmLength * 0.5f, 0.0f), kSkin);
    engine::Transform& hand = Bone(side + "Hand", &lower, Vector3(0.0f, -kLowerArmLength, 0.0f)).transform();
    Part(hand, meshes.hand, Vector3(0.0f), kSkin);
}

void BuildLeg(const Meshes& meshes, engine::Transform& hips, const std::string& side, float x) {
    engine::Transform& upper = Bone(side + "UpperLeg", &hips, Vector3(x * kHipX, kHipY, 0.0f)).transform();
    Part(upper, meshes.upperLeg, Vector3(0.0f, -kUpperLegLength * 0.5f, 0.0f), kTrousers);
    engine::Transform& lower =
        Bone(side + "LowerLeg", &upper, Vector3(0.0f, -kUpperLegLength, 0.0f)).transform();
    Part(lower, meshes.lowerLeg, Vector3(0.0f, -kLowerLegLength * 0.5f, 0.0f), kTrousers);
    engine::Transform& foot = Bone(side + "Foot", &lower, Vector3(0.0f, -kLowerLegLength, 0.0f)).transform();
    Part(foot, meshes.foot, Vector3(0.0f, 0.0f, 0.04f), kTrousers);
}

engine::GameObject& BuildCharacter(const Meshes& meshes, const Look& look, engine::Transform* parent) {
    engine::GameObject& root = Bone(look.name, parent, Vector3(0.0f));
    auto& animator = root.AddComponent<engine::Animator>();

    engine::Transform& hips = Bone("Hips", &root.transform(), kHipsOffset).transform();
    engine::Transform& spine = Bone("Spine", &hips, kSpineOffset).transform();
    Part(spine, meshes.body, Vector3(0.0f, 0.12f, 0.0f), look.shirt);
    engine::Transform& chest = Bone("Chest", &spine, kChestOffset).transform();
    engine::Transform& neck = Bone("Neck", &chest, kNeckOffset).transform();
    engine::Transform& head = Bone("Head", &neck, kHeadOffset).transform();
    Part(head, meshes.head, Vector3(0.0f, 0.12f, 0.0f), kSkin);
    // The eyes show which way the character faces.
    Part(head, meshes.eye, Vector3(-0.05f, 0.14f, 0.125f), kEyes);
    Part(head, meshes.eye, Vector3(0.05f, 0.14f, 0.125f), kEyes);

    BuildArm(meshes, look, chest, "Right", -1.0f);
    BuildArm(meshes, look, chest, "Left", 1.0f);
    BuildLeg(meshes, hips, "Right", -1.0f);
    BuildLeg(meshes, hips, "Left", 1.0f);

    animator.SetAvatar(CharaAvatar());
    animator.SetRuntimeAnimatorController(CharaAnimatorController());
    return root;
}

}  // namespace

const engine::AnimatorController& CharaAnimatorController() {
    static const engine::AnimatorController controller = BuildController();
    return controller;
}

const engine::Avatar& CharaAvatar() {
    static const engine::Avatar avatar = BuildAvatar();
    return avatar;
}

void RegisterCharacterModels() {
    static const Meshes meshes;
    for (const Look& look : kLooks) {
        engine::Resources::Register(
            look.name,
            engine::ObjectTemplate(look.name, [&look](engine::Transform* parent) -> engine::GameObject& {
                return BuildCharacter(meshes, look, parent);
            }));
    }
}

}  // namespace content
