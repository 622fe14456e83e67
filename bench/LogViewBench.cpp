// How quickly the tool shows a large probe log, against the system's Notepad opening the same
// files, in one run: from the click (Notepad: from its start) to the painted view, the longest
// time the window did not answer meanwhile, and the peak memory the log added.
// Usage: bench_log_view [MB...]   (default: 1 10 50)
#include "platform/win32/Win32Api.h"
#include "tests/e2e/UiDriver.h"
#include "tests/win32/WineCommand.h"

#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;
// Also used as the ping timeout and as the "> 120 s" figure printed for a view that never showed.
constexpr int CapSeconds = 120; // a view that takes longer is reported as not shown

const std::string BenchDir = "C:\\velk-bench\\";

double Seconds(TClock::time_point from) {
    return std::chrono::duration<double>(TClock::now() - from).count();
}

// Working set now and its peak, in bytes.
struct TMemory {
    std::size_t Current = 0;
    std::size_t Peak = 0;
};

TMemory MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    // The return value is not checked: a failed call leaves both figures at 0.
    GetProcessMemoryInfo(process, &counters, sizeof counters);
    return {counters.WorkingSetSize, counters.PeakWorkingSetSize};
}

// A probe log of about `megabytes`, lines as the probe writes them; returns its data folder.
std::string MakeLog(int megabytes, std::size_t& size, std::size_t& lines) {
    // Each size gets its own folder, so a later size does not overwrite the file an earlier one
    // measured.
    const std::string dataDir = BenchDir + std::to_string(megabytes) + "MB\\";
    CreateDirectoryA(BenchDir.c_str(), nullptr);
    CreateDirectoryA(dataDir.c_str(), nullptr);
    CreateDirectoryA((dataDir + "Logs (System)").c_str(), nullptr);
    const std::string file = dataDir + "Logs (System)\\VELK Probe Log (1).log";
    std::string text;
    const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
    text.reserve(target + 128);
    char line[128];
    lines = 0;
    // lines counts one per loop pass. With 0 MB the loop never runs, which leaves an empty file
    // and 0 lines.
    for (unsigned n = 0; text.size() < target; ++n, ++lines) {
        const int length = std::snprintf(
            line, sizeof line,
            "2024-05-%02u %02u:%02u:%02u VELK Probe running: sensor %06u answered in %u ms\r\n",
            1 + n / 86400 % 28, n / 3600 % 24, n / 60 % 60, n % 60, n % 999983, n % 997);
        text.append(line, static_cast<std::size_t>(length));
    }
    const TFileHandle out = OwnFile(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(out.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    // size is the byte count actually written, slightly above the target.
    size = text.size();
    return dataDir;
}

// Pings a window while a measurement runs; the longest answer is how long it did not respond.
class TResponsiveness {
public:
    // Worker is declared after Window, Done and Longest, so they are initialized before the thread
    // starts running Run.
    explicit TResponsiveness(HWND window) : Window(window), Worker([this] { Run(); }) {}
    // Stopping in the destructor joins the thread even on a path that never called Stop.
    ~TResponsiveness() { Stop(); }
    double Stop() {
        Done = true;
        // The joinable check lets Stop run twice, once from the caller and once from the
        // destructor, without joining twice.
        if (Worker.joinable()) Worker.join();
        return Longest;
    }

private:
    HWND Window;
    std::atomic<bool> Done{false};
    // Written only by the worker and read in Stop after the join.
    double Longest = 0;
    std::thread Worker;
    void Run() {
        while (!Done) {
            const auto start = TClock::now();
            DWORD_PTR result = 0;
            // WM_NULL only returns once the window's thread is pumping messages again. The timeout
            // matches the cap, so one ping cannot outlast the measurement.
            SendMessageTimeoutA(Window, WM_NULL, 0, 0, SMTO_NORMAL, CapSeconds * 1000, &result);
            Longest = std::max(Longest, Seconds(start));
            Sleep(5);
        }
    }
};

// Waits until the text control holds at least `lines` lines and has nothing left to paint;
// false when that did not happen in time. The line count, not the text's length: asked from
// another process, Wine answers the length by converting the whole text to Unicode, which would
// cost the measured program time and memory of its own.
bool WaitShown(HWND control, std::size_t lines, TClock::time_point start) {
    // First phase: wait until the control reports enough lines. A send that fails or times out
    // leaves got at 0, and the loop tries again.
    for (;;) {
        if (Seconds(start) > CapSeconds) return false;
        DWORD_PTR got = 0;
        if (SendMessageTimeoutA(control, EM_GETLINECOUNT, 0, 0, SMTO_NORMAL, 1000, &got) &&
            got >= lines)
            break;
        Sleep(1);
    }
    // Second phase: GetUpdateRect stays non-zero while part of the control still waits to be
    // painted, so this ends when the view is fully drawn.
    while (GetUpdateRect(control, nullptr, FALSE)) {
        if (Seconds(start) > CapSeconds) return false;
        Sleep(1);
    }
    return true;
}

// Shown stays false when the cap passed or no window was found, and Time then prints the cap
// instead of Seconds.
struct TFigures {
    bool Shown = false;
    double Seconds = 0;
    double Unresponsive = 0;
    std::size_t Memory = 0; // peak working set added
};

std::string Mb(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

std::string Time(const TFigures& figures) {
    if (!figures.Shown) return "> " + std::to_string(CapSeconds) + " s";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", figures.Seconds);
    return text;
}

TFigures MeasureTool(const std::string& productDir, const std::string& dataDir, std::size_t lines) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string command = "\"" + productDir + "VELKProbeAdmin.exe\"";
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        productDir.c_str(), &startup, &info))
        return {};
    const TFileHandle process(info.hProcess), thread(info.hThread);
    TFigures figures;
    TUiDriver driver;
    if (driver.Attach()) {
        driver.ShowPage("FilesTabSheet");
        driver.SetText("DataPathEdit", dataDir);
        HWND memo = reinterpret_cast<HWND>(driver.ControlWindow("LogMemo"));
        // Baseline taken before the click. The added memory is the peak minus this, clamped to 0
        // when the peak never rose above it.
        const std::size_t before = MemoryOf(process.get()).Current;
        TResponsiveness pings(reinterpret_cast<HWND>(driver.WindowHandle()));
        const auto start = TClock::now();
        driver.Click("OpenLogFileButton");
        // Seconds is recorded even when WaitShown gave up, but Time prints the cap instead.
        figures.Shown = WaitShown(memo, lines, start);
        figures.Seconds = Seconds(start);
        figures.Unresponsive = pings.Stop();
        const std::size_t peak = MemoryOf(process.get()).Peak;
        figures.Memory = peak > before ? peak - before : 0;
        driver.SendCloseMessage();
    }
    if (WaitForSingleObject(process.get(), 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.get(), 1);
    return figures;
}

// Process is the input to the search and Window its result, passed to the callback through LPARAM.
struct TFindNotepad {
    DWORD Process;
    HWND Window;
};

BOOL CALLBACK FindNotepad(HWND window, LPARAM data) {
    auto* find = reinterpret_cast<TFindNotepad*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    // Skips windows of other processes and windows whose class is not Notepad's. Returning FALSE
    // ends EnumWindows at the first match.
    if (owner != find->Process || std::string(name) != "Notepad") return TRUE;
    find->Window = window;
    return FALSE;
}

TFigures MeasureNotepad(const std::string& file, std::size_t lines) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string command = "notepad.exe \"" + file + "\"";
    // The clock starts before CreateProcess, so Notepad's figure includes its own start. main
    // prints the empty-file time separately for comparison.
    const auto start = TClock::now();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return {};
    const TFileHandle process(info.hProcess), thread(info.hThread);
    TFigures figures;
    TFindNotepad find{info.dwProcessId, nullptr};
    HWND edit = nullptr;
    // Finds the top-level window first and then its Edit child, and stops trying once the cap has
    // passed.
    while (!edit && Seconds(start) < CapSeconds) {
        if (!find.Window) EnumWindows(FindNotepad, reinterpret_cast<LPARAM>(&find));
        if (find.Window) edit = FindWindowExA(find.Window, nullptr, "Edit", nullptr);
        Sleep(1);
    }
    if (edit) {
        TResponsiveness pings(find.Window);
        figures.Shown = WaitShown(edit, lines, start);
        figures.Seconds = Seconds(start);
        figures.Unresponsive = pings.Stop();
        // This is Notepad's whole peak working set. main subtracts the empty-file peak to get the
        // part the log added.
        figures.Memory = MemoryOf(process.get()).Peak;
    }
    // Notepad is ended without being asked, so an open file never brings up a save prompt.
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), 10000);
    return figures;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1, 10, 50};
    const std::string productDir = WindowsPath(VELK_PRODUCT_DIR_UNIX);

    // Notepad's own start and its memory with an empty file, to take off its figures.
    std::size_t none = 0, noLines = 0;
    // A 0 MB log is an empty file. Passing 1 line works because an empty edit control still
    // reports one line.
    const std::string emptyDir = MakeLog(0, none, noLines);
    const TFigures empty = MeasureNotepad(emptyDir + "Logs (System)\\VELK Probe Log (1).log", 1);
    std::printf("Notepad with an empty file: %s to its painted window, %s peak memory\n\n",
                Time(empty).c_str(), Mb(empty.Memory).c_str());

    std::printf("| log | tool: click to painted view | tool: longest unanswered | tool: peak "
                "memory added | Notepad: start to painted view | Notepad: longest unanswered | "
                "Notepad: peak memory added | time, Notepad / tool |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const int megabytes : sizes) {
        std::size_t size = 0, lines = 0;
        const std::string dataDir = MakeLog(megabytes, size, lines);
        const TFigures tool = MeasureTool(productDir, dataDir, lines);
        const TFigures notepad =
            MeasureNotepad(dataDir + "Logs (System)\\VELK Probe Log (1).log", lines);
        const std::size_t notepadMemory =
            notepad.Memory > empty.Memory ? notepad.Memory - empty.Memory : 0;
        char ratio[32] = "-";
        // When Notepad did not show within the cap, the ratio is only a lower bound. A tool time
        // of 2 s gives "> 60". The cell stays "-" when the tool did not show.
        if (tool.Shown && notepad.Shown && tool.Seconds > 0)
            std::snprintf(ratio, sizeof ratio, "%.1f", notepad.Seconds / tool.Seconds);
        else if (tool.Shown && !notepad.Shown && tool.Seconds > 0)
            std::snprintf(ratio, sizeof ratio, "> %.0f", CapSeconds / tool.Seconds);
        std::printf("| %s | %s | %.3f s | %s | %s | %.3f s | %s | %s |\n", Mb(size).c_str(),
                    Time(tool).c_str(), tool.Unresponsive, Mb(tool.Memory).c_str(),
                    Time(notepad).c_str(), notepad.Unresponsive, Mb(notepadMemory).c_str(), ratio);
        std::fflush(stdout);
    }
    return 0;
}
