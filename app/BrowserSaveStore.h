#pragma once

namespace app {

// The save file kept in the browser's IndexedDB (app/web/save-store.js), so that a player's wins
// outlive the page. Before the program starts, the page copies the stored files into the data
// folder of its in-memory file system, where the game loads and saves as on the desktop. Each
// save there (or the file's deletion) asks the page to store it: at once, after the frame that
// saved, under a Web Lock that every tab of the game takes for it, the stored text is read, the
// game's own save code merges this tab's new wins into it (SaveStoreSync), and the result is put
// back in the same transaction. Once it is complete, "save data stored: N matches won" is
// written; a store that fails is said in one line and tried again at the next save, or when the
// page is hidden, and nothing leaves the page's memory meanwhile.
class BrowserSaveStore {
public:
    BrowserSaveStore() = delete;

    // Starts keeping the save for the page's life; once, after the data folder is set and
    // before anything loads or saves the file.
    static void Open();
};

}  // namespace app
