#pragma once

namespace game {

// What a won match leaves behind: the clear counted in the save data, the file saved, and the
// first win of the data folder reported.
class StageClearRecorder {
public:
    StageClearRecorder() = delete;

    // Saves before the analytics hook looks at the total: the save adds the wins that another copy
    // of the game saved meanwhile, so only the folder's first win ever reads as 1. A win that
    // cannot be saved is not reported either (the folder would count it as first again). A failed
    // save is logged as one error; the counts stay in memory for the next save.
    static void RecordClear(int level);
};

}  // namespace game
