#pragma once

#include <cstdint>
#include <string>

// The product's other programs running on this computer, as one program sees them.
class IPeers {
public:
    virtual ~IPeers() = default;

    // Some process holds a mutex of this name open.
    virtual bool MutexExists(const std::string& name) = 0;
    // Posts the message to every top-level window of the product's window class; how many
    // windows it was posted to.
    virtual int PostToProductWindows(std::uint32_t message) = 0;
};
