#pragma once

#include "platform/Peers.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// Other programs in memory: the mutexes they hold and the messages posted to their windows.
class TFakePeers : public IPeers {
public:
    std::set<std::string> Mutexes;
    int Windows = 0;
    std::vector<std::uint32_t> Posted;
    // Runs when a message has been posted: lets a test close the window.
    std::function<void(std::uint32_t)> OnPost;

    bool MutexExists(const std::string& name) override { return Mutexes.count(name) != 0; }
    int PostToProductWindows(std::uint32_t message) override {
        Posted.push_back(message);
        if (OnPost) OnPost(message);
        return Windows;
    }
};
