/*
 * Folds the match record and the whole object tree into one 64-bit value, and prints it at chosen
 * ticks. A single running hash passes through the helpers, so the order of the Add calls is part
 * of the result: moving, adding or dropping one changes the values and breaks comparison with
 * hashes recorded earlier.
 */
#include "app/MatchStateHash.h"

#include <array>
#include <ostream>
#include <string_view>

#include "engine/core/Fnv1a.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameTemporaryParam.h"

namespace app {

namespace {

void AddVector(engine::Fnv1a& hash, const engine::Vector2& v) {
    hash.Add(v.x);
    hash.Add(v.y);
}

void AddVector(engine::Fnv1a& hash, const engine::Vector3& v) {
    hash.Add(v.x);
    hash.Add(v.y);
    hash.Add(v.z);
}

void AddRecord(engine::Fnv1a& hash, const game::GameTemporaryParam& record) {
    for (const int value :
         {record.EnemyLevelIdx(), record.NeedWinSuccessCountIdx(), record.BottleTypeIdx(), record.WaterIdx(),
          record.PlayerSuccessCount(), record.PlayerSuccessCountAfterLanding(), record.EnemySuccessCount(),
          record.EnemySuccessCountAfterLanding(), record.PlayerWaterIdx(), record.EnemyWaterIdx()}) {
        hash.Add(value);
    }
    hash.Add(record.IsStartBattle());
    for (const float value : {record.PlayerWaterRate(), record.EnemyWaterRate(), record.PlayerThrowPower()})
        hash.Add(value);
}

// Inactive objects are walked too, with their own flag hashed, so a change beneath a hidden parent
// still shows.
void AddTree(engine::Fnv1a& hash, const engine::Transform& transform) {
    const engine::GameObject& object = transform.gameObject();
    hash.Add(object.name());
    hash.Add(object.activeSelf());
    AddVector(hash, transform.localPosition());
    const engine::Quaternion& q = transform.localRotation();
    // Hashed by component, so q and -q give different values although they are the same rotation.
    for (const float c : {q.w, q.x, q.y, q.z}) hash.Add(c);
    AddVector(hash, transform.localScale());
    if (const auto* rect = engine::ComponentCast<const engine::RectTransform>(&transform)) {
        AddVector(hash, rect->anchorMin());
        AddVector(hash, rect->anchorMax());
        AddVector(hash, rect->pivot());
        AddVector(hash, rect->anchoredPosition());
        AddVector(hash, rect->sizeDelta());
    }
    // The count marks where a child list ends. Without it, A holding B and C would feed the same
    // sequence as A holding B, which holds C.
    hash.Add(static_cast<std::uint32_t>(transform.children().size()));
    for (const engine::Transform* child : transform.children()) AddTree(hash, *child);
}

}  // namespace

std::uint64_t MatchStateHash(const engine::Runtime& runtime, const game::GameTemporaryParam& record) {
    engine::Fnv1a hash;
    AddRecord(hash, record);
    hash.Add(static_cast<std::uint32_t>(runtime.rootTransforms().size()));
    for (const engine::Transform* root : runtime.rootTransforms()) AddTree(hash, *root);
    return hash.value();
}

void TraceStateHash(std::ostream& out, int interval, std::int64_t tick, const engine::Runtime& runtime,
                    const game::GameTemporaryParam& record) {
    // The interval is tested first, which keeps zero out of the modulo. With 60, ticks 60 and 120
    // pass and 61 does not.
    if (interval <= 0 || tick % interval != 0) return;
    // Formatted on the stack: the trace may run every tick.
    std::array<char, 16> hex{};
    const std::uint64_t hash = MatchStateHash(runtime, record);
    // Takes four bits at a time from the top: i = 0 shifts by 60 for the highest digit, i = 15 by
    // 0 for the lowest. Leading zeros are kept, so the text is 16 digits wide.
    for (std::size_t i = 0; i < hex.size(); ++i) hex[i] = "0123456789abcdef"[(hash >> (60 - 4 * i)) & 0xf];
    out << "tick " << tick << " hash " << std::string_view(hex.data(), hex.size()) << '\n';
}

}  // namespace app
