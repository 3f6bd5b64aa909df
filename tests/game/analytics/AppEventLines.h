#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/analytics/LocalAppEventsSdk.h"

namespace testing_support {

// What the local app-events service has written so far, one entry per line.
inline std::vector<std::string> ReadAppEventLines() {
    std::vector<std::string> lines;
    std::ifstream in(engine::LocalAppEventsSdk::FilePath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace testing_support
