/*
 * Holds the state and checks that the fuzz targets share. Registered content and the shipped rules
 * are function-local statics, built on first use and reused for later inputs. The checks on
 * refusal messages end in Fail, which prints the finding and aborts the process.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "content/RegisteredAssetNames.h"
#include "engine/core/Runtime.h"

namespace fuzz_support {

void RegisterContent() {
    // Registered content lives in the Runtime, so the Runtime must outlive every input.
    static const std::unique_ptr<engine::Runtime> runtime = [] {
        // The Runtime has to exist before content is registered into it.
        auto created = std::make_unique<engine::Runtime>();
        content::RegisterContent();
        return created;
    }();
}

const game::GameLevelDesignParam& ShippedRules() {
    static const game::GameLevelDesignParam rules = [] {
        const std::filesystem::path file = content::ParameterAssets::DefaultDirectory() /
                                           content::ParameterAssets::kGameLevelDesignParamFile;
        return engine::ReadAsset<game::GameLevelDesignParam>(engine::AssetReader::ReadText(file),
                                                             file.string(), content::RegisteredAssetNames{});
    }();
    return rules;
}

void Fail(std::string_view what, std::string_view detail) {
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "FINDING: %.*s", static_cast<int>(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, ": %.*s", static_cast<int>(detail.size()), detail.data());
    std::fputc('\n', stderr);
    std::abort();
}

void CheckPrintableLine(std::string_view message) {
    if (message.empty()) Fail("a refusal gives no reason");
    for (const char c : message) {
        // Bytes from 0x80 up fail whether char is signed or not: they are negative in one case and
        // above 0x7e in the other.
        if (c < 0x20 || c > 0x7e) Fail("a refusal is not one line of printable ASCII", message);
    }
}

void CheckRefusal(std::string_view file, std::string_view message) {
    CheckPrintableLine(message);
    // The file first, then what is wrong (and where, when it is a field).
    const bool namesFile = message.size() > file.size() + 2 && message.substr(0, file.size()) == file &&
                           message.substr(file.size(), 2) == ": ";
    if (!namesFile) Fail("a refusal does not start with the file's name", message);
}

}  // namespace fuzz_support
