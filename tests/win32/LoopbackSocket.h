#pragma once

// A TCP socket of the test's own on 127.0.0.1, for the connection tests against real Winsock.
#include "platform/win32/Win32Api.h"

#include <winsock2.h>

// Bound to a port that the system picks; listening when asked.
class TLoopbackSocket {
public:
    explicit TLoopbackSocket(bool listening) {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
        Socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(Socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        if (listening) listen(Socket, 4);
        int size = sizeof address;
        getsockname(Socket, reinterpret_cast<sockaddr*>(&address), &size);
        Port = ntohs(address.sin_port);
    }
    ~TLoopbackSocket() {
        Close();
        WSACleanup();
    }
    TLoopbackSocket(const TLoopbackSocket&) = delete;
    TLoopbackSocket& operator=(const TLoopbackSocket&) = delete;
    void Close() {
        if (Socket != INVALID_SOCKET) closesocket(Socket);
        Socket = INVALID_SOCKET;
    }
    int Port = 0;

private:
    SOCKET Socket = INVALID_SOCKET;
};
