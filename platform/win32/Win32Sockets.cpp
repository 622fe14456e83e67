// Platform code only: IPv4 name resolution and non-blocking TCP connects over Winsock.
#include "Win32Sockets.h"

#include "Win32WindowClass.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

namespace {
// The class of the hidden message-only window that receives the lookup answers.
const char* const ResolverClass = "VELKResolver";
// The message that WSAAsyncGetHostByName posts when a lookup ends.
constexpr UINT AnsweredMessage = WM_APP + 1;

using TEvent = TWin32Handle<WSAEVENT, ::WSACloseEvent>;

// The state of the user's input as a wait sees it: any of it ends the wait, so that the caller
// can serve its window.
constexpr DWORD WakeMask = QS_ALLINPUT;

// Accepts only dotted IPv4 text. Host names and IPv6 text give false.
bool ParseAddress(const std::string& text, in_addr& address) {
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

sockaddr_in SocketAddress(in_addr address, std::uint16_t port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr = address;
    // The port goes into network byte order, so a port of 8080 is stored as htons(8080).
    socketAddress.sin_port = htons(port);
    return socketAddress;
}
} // namespace

// One pending lookup. Task is the handle the system uses to name the answer, and Answer is the
// MAXGETHOSTSTRUCT-byte buffer where the system writes the hostent.
struct TWin32Sockets::TRequest {
    HANDLE Task = nullptr;
    bool Done = false;
    std::uint32_t Error = 0;
    std::vector<char> Answer = std::vector<char>(MAXGETHOSTSTRUCT);
};

// One socket, together with the event that signals its connect. The destructor closes the socket,
// and TEvent closes the event.
struct TWin32Sockets::TSocket {
    SOCKET Socket = INVALID_SOCKET;
    TEvent Event;
    bool Done = false;
    std::uint32_t Error = 0;
    ~TSocket() {
        if (Socket != INVALID_SOCKET) closesocket(Socket);
    }
};

TWin32Sockets::TWin32Sockets() = default;

// Winsock starts with the first use, not with the program: the window appears first.
bool TWin32Sockets::Start() {
    // Started stays false after a failed WSAStartup, so every later call tries again.
    if (!Started) {
        WSADATA data{};
        Started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    return Started;
}

TWin32Sockets::~TWin32Sockets() {
    // Sockets go first, then the window, so no answer can be dispatched into a request that is
    // being freed.
    Sockets.clear();
    Window.reset();
    // The system may still write late answers into these until the process ends.
    for (auto& request : Abandoned)
        (void)request.release();
    // Requests that were answered are freed with the map. Only unanswered ones are released.
    for (auto& [handle, request] : Requests)
        if (!request->Done) (void)request.release();
    // WSACleanup runs only when WSAStartup succeeded, matching the single successful start.
    if (Started) WSACleanup();
}

// The false converts to the zero value when it is returned as a handle.
bool TWin32Sockets::Fail(std::uint32_t code) {
    WSASetLastError(static_cast<int>(code));
    return false;
}

LRESULT CALLBACK TWin32Sockets::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    // WM_NCCREATE carries the this pointer passed to CreateWindowExA. Storing it in the window's
    // user data lets later messages find the object. Messages that arrive before it see a null
    // self and go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TWin32Sockets*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == AnsweredMessage && self) {
        // wParam is the lookup's task handle. WSAGETASYNCERROR takes the error out of lParam, and
        // that error is 0 on success.
        self->Answered(reinterpret_cast<HANDLE>(wParam), WSAGETASYNCERROR(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A live request is marked as answered. Otherwise the matching abandoned request is freed now that
// the system has finished writing into it.
void TWin32Sockets::Answered(HANDLE task, std::uint32_t error) {
    for (auto& [handle, request] : Requests)
        if (request->Task == task) {
            request->Done = true;
            request->Error = error;
            return;
        }
    std::erase_if(Abandoned, [task](const auto& request) { return request->Task == task; });
}

void TWin32Sockets::DeliverAnswers() {
    MSG message{};
    // Only this window's answer messages are removed. Other messages stay queued for the caller's
    // own loop. Without a window, nothing happens.
    while (Window &&
           PeekMessageA(&message, Window.get(), AnsweredMessage, AnsweredMessage, PM_REMOVE))
        DispatchMessageA(&message);
}

TResolveHandle TWin32Sockets::StartResolve(const std::string& host) {
    if (!Start()) return Fail(WSANOTINITIALISED);
    // The window is made with the first lookup. HWND_MESSAGE makes it message-only, and this
    // becomes its user data in WindowProc.
    if (!Window) {
        if (RegisterWindowClass(ResolverClass, WindowProc))
            Window.reset(CreateWindowExA(0, ResolverClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleA(nullptr), this));
        // A null handle is returned, and the reason stays in the last error left by RegisterClassA
        // or CreateWindowExA.
        if (!Window) return false;
    }
    auto request = std::make_unique<TRequest>();
    request->Task =
        WSAAsyncGetHostByName(Window.get(), AnsweredMessage, host.c_str(), request->Answer.data(),
                              static_cast<int>(request->Answer.size()));
    if (!request->Task) return false;
    // The request's address serves as its handle and map key. It stays unique while the request
    // lives.
    const auto handle = reinterpret_cast<std::uintptr_t>(request.get());
    Requests[handle] = std::move(request);
    return handle;
}

bool TWin32Sockets::WaitResolve(TResolveHandle handle, std::uint32_t timeoutMs,
                                std::uint32_t& error, std::vector<std::string>& addresses) {
    // at throws std::out_of_range for a handle that is unknown or already ended.
    TRequest& request = *Requests.at(handle);
    // An answer that is already queued is taken before any wait.
    DeliverAnswers();
    if (!request.Done) {
        // The wait ends on the timeout, or earlier on any input for the thread. Its result is not
        // used; the check after delivery decides.
        MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, WakeMask, MWMO_INPUTAVAILABLE);
        DeliverAnswers();
        // false means the lookup has not been answered yet, and error and addresses are left
        // untouched.
        if (!request.Done) return false;
    }
    error = request.Error;
    addresses.clear();
    // A failed lookup returns true, with the error set and the list empty.
    if (error != 0) return true;
    const auto* entry = reinterpret_cast<const hostent*>(request.Answer.data());
    // An answer that is not IPv4 gives an empty list with error 0.
    if (entry->h_addrtype != AF_INET || entry->h_length != 4) return true;
    // h_addr_list ends with a null entry. Each entry is four address bytes, which inet_ntop turns
    // into dotted text.
    for (char** address = entry->h_addr_list; *address; ++address) {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, *address, text, sizeof text)) addresses.push_back(text);
    }
    return true;
}

// An unknown handle is ignored. An unanswered request moves to Abandoned because the system still
// owns its buffer; an answered one is freed at once.
void TWin32Sockets::EndResolve(TResolveHandle handle) {
    const auto found = Requests.find(handle);
    if (found == Requests.end()) return;
    if (!found->second->Done) Abandoned.push_back(std::move(found->second));
    Requests.erase(found);
}

TSocketHandle TWin32Sockets::OpenSocket() {
    if (!Start()) return Fail(WSANOTINITIALISED);
    auto socket = std::make_unique<TSocket>();
    socket->Socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // On this and the failures below, the unique_ptr closes whatever was already made, and the
    // last error carries the reason.
    if (socket->Socket == INVALID_SOCKET) return false;
    socket->Event.reset(WSACreateEvent());
    if (!socket->Event) return false;
    // Also makes the socket non-blocking.
    if (WSAEventSelect(socket->Socket, socket->Event.get(), FD_CONNECT) != 0) return false;
    // As with lookups, the object's address is the handle.
    const auto handle = reinterpret_cast<std::uintptr_t>(socket.get());
    Sockets[handle] = std::move(socket);
    return handle;
}

bool TWin32Sockets::Bind(TSocketHandle handle, const std::string& address) {
    const TSocket& socket = *Sockets.at(handle);
    in_addr local{};
    if (!ParseAddress(address, local)) return Fail(WSAEADDRNOTAVAIL);
    // Port 0 lets the system choose the local port.
    const sockaddr_in socketAddress = SocketAddress(local, 0);
    if (bind(socket.Socket, reinterpret_cast<const sockaddr*>(&socketAddress),
             sizeof socketAddress) != 0)
        return false;
    return true;
}

bool TWin32Sockets::Connect(TSocketHandle handle, const std::string& address, std::uint16_t port) {
    const TSocket& socket = *Sockets.at(handle);
    in_addr remote{};
    // Text that is not IPv4 fails with WSAEINVAL.
    if (!ParseAddress(address, remote)) return Fail(WSAEINVAL);
    const sockaddr_in socketAddress = SocketAddress(remote, port);
    if (connect(socket.Socket, reinterpret_cast<const sockaddr*>(&socketAddress),
                sizeof socketAddress) == 0)
        return true;
    // On the non-blocking socket, a connect still in progress fails here with WSAEWOULDBLOCK. The
    // caller reads that from the last error and then calls WaitConnect.
    return false;
}

bool TWin32Sockets::WaitConnect(TSocketHandle handle, std::uint32_t timeoutMs,
                                std::uint32_t& error) {
    TSocket& socket = *Sockets.at(handle);
    // WSAEnumNetworkEvents resets the event and reports FD_CONNECT only once, so the outcome is
    // kept in Done and Error, and later calls return it again.
    if (!socket.Done) {
        HANDLE event = socket.Event.get();
        MsgWaitForMultipleObjectsEx(1, &event, timeoutMs, WakeMask, MWMO_INPUTAVAILABLE);
        WSANETWORKEVENTS events{};
        if (WSAEnumNetworkEvents(socket.Socket, socket.Event.get(), &events) != 0) {
            socket.Done = true;
            socket.Error = static_cast<std::uint32_t>(WSAGetLastError());
        } else if (events.lNetworkEvents & FD_CONNECT) {
            socket.Done = true;
            // The connect's own result, which is 0 on success.
            socket.Error = static_cast<std::uint32_t>(events.iErrorCode[FD_CONNECT_BIT]);
        }
    }
    if (!socket.Done) return false;
    error = socket.Error;
    return true;
}

void TWin32Sockets::CloseSocket(TSocketHandle handle) {
    Sockets.erase(handle);
}

// The portable net codes equal Winsock's, so codes from WSAGetLastError pass through unconverted.
static_assert(net::ErrorWouldBlock == WSAEWOULDBLOCK);
static_assert(net::ErrorAddressInUse == WSAEADDRINUSE);
static_assert(net::ErrorAddressNotAvailable == WSAEADDRNOTAVAIL);
static_assert(net::ErrorNetworkUnreachable == WSAENETUNREACH);
static_assert(net::ErrorTimedOut == WSAETIMEDOUT);
static_assert(net::ErrorConnectionRefused == WSAECONNREFUSED);
static_assert(net::ErrorHostUnreachable == WSAEHOSTUNREACH);
static_assert(net::ErrorHostNotFound == WSAHOST_NOT_FOUND);
static_assert(net::ErrorTryAgain == WSATRY_AGAIN);
static_assert(net::ErrorNoRecovery == WSANO_RECOVERY);
static_assert(net::ErrorNoData == WSANO_DATA);
