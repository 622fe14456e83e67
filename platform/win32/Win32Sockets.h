// Platform code only: IPv4 name resolution and non-blocking TCP connects over Winsock.
#pragma once

#include "Win32Api.h"
#include "platform/Sockets.h"

#include <map>
#include <memory>
#include <vector>

class TWin32Sockets : public ISockets {
public:
    TWin32Sockets();
    ~TWin32Sockets() override;
    TWin32Sockets(const TWin32Sockets&) = delete;
    TWin32Sockets& operator=(const TWin32Sockets&) = delete;

    TResolveHandle StartResolve(const std::string& host) override;
    bool WaitResolve(TResolveHandle request, std::uint32_t timeoutMs, std::uint32_t& error,
                     std::vector<std::string>& addresses) override;
    void EndResolve(TResolveHandle request) override;
    TSocketHandle OpenSocket() override;
    bool Bind(TSocketHandle socket, const std::string& address) override;
    bool Connect(TSocketHandle socket, const std::string& address, std::uint16_t port) override;
    bool WaitConnect(TSocketHandle socket, std::uint32_t timeoutMs, std::uint32_t& error) override;
    void CloseSocket(TSocketHandle socket) override;

private:
    struct TRequest;
    struct TSocket;
    bool Started = false;
    bool Start();
    // Receives the answers of the resolutions; made with the first one.
    TWin32Handle<HWND, ::DestroyWindow> Window;
    std::map<std::uintptr_t, std::unique_ptr<TRequest>> Requests;
    // Given up on but not yet answered: the system still writes its answer into them.
    std::vector<std::unique_ptr<TRequest>> Abandoned;
    std::map<std::uintptr_t, std::unique_ptr<TSocket>> Sockets;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Answered(HANDLE task, std::uint32_t error);
    void DeliverAnswers();
    // Leaves the reason where the system's last error reads it.
    static bool Fail(std::uint32_t code);
};
