#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/SaveDataManager.h"

namespace app {

// The save file of one copy of the game among several that share a store of it and take turns
// at it (the browser's tabs and IndexedDB, under one lock), each copy saving into a data folder
// of its own first (the page's in-memory files) as the desktop saves. Merge, while the store is
// this copy's, turns the folder's save file into what the store must hold next: the store's
// text plus this copy's wins that it has not seen, by the desktop's rule (SaveData::AddWins) and
// save code (SaveDataManager::SaveCurrentProgress).
//
// The store's text it last read or wrote is the base: the manager's own base has moved on with
// each save into the folder, so the folder's file is brought onto the store's newer text here
// before the manager saves again (that save adds the wins it could not save before).
class SaveStoreSync {
public:
    // `stored`: what the store held when the folder was filled from it; "" for nothing, or for a
    // store that could not be read (then each win of this copy is new to the store).
    explicit SaveStoreSync(std::string stored);

    // `stored` is what the store holds now (its save file's text, "" for none). On success the
    // folder holds what to store and files() names it; a named file that is missing is to be
    // removed from the store. A failure leaves the store's files as they are; this copy's wins
    // stay in the folder and in memory for the next Merge.
    [[nodiscard]] game::SaveDataManager::Result Merge(std::string_view stored);
    // The files the last Merge asks to store: the save file, and any unreadable one kept aside.
    [[nodiscard]] const std::vector<std::string>& files() const noexcept { return m_Files; }
    // The store has taken what the last Merge left in the folder.
    void Stored();

    // The store's save text as this copy last saw it.
    [[nodiscard]] const std::string& stored() const noexcept { return m_Stored; }
    // Merge is saving: the saves made now are its own, not new ones to store.
    [[nodiscard]] bool merging() const noexcept { return m_Merging; }

private:
    [[nodiscard]] game::SaveDataManager::Result Rebase(std::string_view stored);

    std::string m_Stored;
    // The save file's text after the last Merge ("" for none).
    std::string m_Merged;
    std::vector<std::string> m_Files;
    bool m_Merging = false;
};

}  // namespace app
