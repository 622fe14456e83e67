// Platform code only: the product's other programs, through named mutexes and window messages.
#pragma once

#include "platform/Peers.h"

class TWin32Peers : public IPeers {
public:
    bool MutexExists(const std::string& name) override;
    int PostToProductWindows(std::uint32_t message) override;
};
