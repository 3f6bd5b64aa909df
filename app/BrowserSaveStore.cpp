#include "app/BrowserSaveStore.h"

#include <emscripten.h>

#include <cstddef>
#include <iostream>
#include <optional>
#include <string>

#include "app/ObservedFileSystem.h"
#include "app/SaveStoreSync.h"
#include "engine/core/Debug.h"
#include "game/data/FileSystem.h"
#include "game/data/SaveData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SaveFileContent.h"

namespace app {

namespace {

EM_JS(void, flipduel_request_save_store, (), { Module['saveStore'].request(); });

// The store's save text, handed over by the page while it merges.
EM_JS(int, flipduel_stored_text_size, (), { return lengthBytesUTF8(Module['saveStore'].storedText); });
EM_JS(void, flipduel_copy_stored_text, (char* out, int capacity),
      { stringToUTF8(Module['saveStore'].storedText, out, capacity); });

// What lives as long as the page: the save's files observed in place of the real ones, and what
// the store holds as this tab knows it.
class Page {
public:
    Page()
        : m_Files(game::FileSystem::Current(), game::SaveDataManager::SaveFilePath(), [this] { Changed(); }),
          m_UseObservedFiles(m_Files),
          m_Sync(LoadedText()) {}

    // Under the store's lock: the names of the files to store, one a line; null when the merge
    // failed (said in one line).
    const char* Merge() {
        if (const game::SaveDataManager::Result merged = m_Sync.Merge(StoredText()); !merged) {
            engine::Debug::LogWarning(
                "The save could not be merged with the one the browser keeps ({}); this "
                "page keeps it and stores it with the next win",
                merged.error());
            return nullptr;
        }
        m_Names.clear();
        for (const std::string& name : m_Sync.files()) {
            if (!m_Names.empty()) m_Names += '\n';
            m_Names += name;
        }
        return m_Names.c_str();
    }

    void Stored() {
        m_Sync.Stored();
        game::SaveData stored;
        if (m_Sync.stored().empty()) {
            std::cout << "save data stored: no save file" << std::endl;
        } else if (game::SaveDataManager::ParseSaveText(m_Sync.stored(), stored)) {
            std::cout << "save data stored: " << stored.stage_clear_count << " matches won" << std::endl;
        }
    }

private:
    // The file as the page copied it from the store, before anything else touched it.
    static std::string LoadedText() {
        const game::SaveFileContent loaded =
            game::SaveFileContent::Read(game::FileSystem::Current(), game::SaveDataManager::SaveFilePath());
        return loaded.state == game::SaveFileContent::State::Text ? loaded.text : std::string();
    }

    static std::string StoredText() {
        const int size = flipduel_stored_text_size();
        std::string text(static_cast<std::size_t>(size), '\0');
        // The terminator goes where the string keeps its own.
        flipduel_copy_stored_text(text.data(), size + 1);
        return text;
    }

    void Changed() {
        // The merge's own save is stored by the flush that made it.
        if (!m_Sync.merging()) flipduel_request_save_store();
    }

    ObservedFileSystem m_Files;
    game::FileSystem::Override m_UseObservedFiles;
    SaveStoreSync m_Sync;
    std::string m_Names;
};

std::optional<Page>& ThePage() {
    static std::optional<Page> page;
    return page;
}

}  // namespace

void BrowserSaveStore::Open() {
    std::optional<Page>& page = ThePage();
    if (!page) page.emplace();
}

// The page's side calls these while it holds the store (app/web/save-store.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* flipduel_save_merge() {
    std::optional<Page>& page = ThePage();
    return page ? page->Merge() : nullptr;
}

EMSCRIPTEN_KEEPALIVE void flipduel_save_stored() {
    if (std::optional<Page>& page = ThePage()) page->Stored();
}

}  // extern "C"

}  // namespace app
