#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/AssetReader.h"
#include "engine/core/ReadAsset.h"
#include "game/data/GameLevelDesignParam.h"

// What the fuzz targets share: the content the loaders resolve names against, and the rules every
// loader is held to. A broken rule aborts, which libFuzzer reports as a finding with its input.
namespace fuzz_support {

// The input as the text of a file.
[[nodiscard]] inline std::string_view AsText(const std::uint8_t* data, std::size_t size) noexcept {
    return {reinterpret_cast<const char*>(data), size};
}

// Registers the game's sounds, templates and sprites once, in a Runtime kept for the whole run,
// as the app does before its first load. Call from LLVMFuzzerInitialize.
void RegisterContent();

// The shipped rule book, which the power gauge's tables are checked against.
[[nodiscard]] const game::GameLevelDesignParam& ShippedRules();

[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

inline void Require(bool holds, std::string_view what) {
    if (!holds) Fail(what);
}

// A refusal's reason is one line of printable ASCII: the input's own bytes come escaped.
void CheckPrintableLine(std::string_view message);
// An asset's refusal also starts with its file: "<file>: <field>: <rule>", or "<file>: <what is
// wrong>" for the file as a whole.
void CheckRefusal(std::string_view file, std::string_view message);

// Runs one asset reader on the input. A refused asset throws an AssetError with a clear message;
// an accepted one goes to `check`, which holds it to what the game relies on. Any other
// exception is a finding.
template <class Read, class Check>
void FuzzAsset(const char* file, Read&& read, Check&& check) {
    try {
        check(read());
    } catch (const engine::AssetError& e) {
        CheckRefusal(file, e.what());
    } catch (const std::exception& e) {
        Fail("the loader threw something other than an AssetError", e.what());
    }
}

// For assets whose every accepted value the game can use.
template <class Read>
void FuzzAsset(const char* file, Read&& read) {
    FuzzAsset(file, std::forward<Read>(read), [](const auto&) {});
}

}  // namespace fuzz_support
