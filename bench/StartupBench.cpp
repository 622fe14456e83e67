// How quickly the tool's window appears, against a bare dialog with the same controls
// (bench_bare_dialog), started by turns: from the process's start to its window shown with
// nothing left to paint, and the peak working set by then. Reports the medians and their ratio.
// Usage: bench_startup [RUNS [PRODUCT_FOLDER]]   (default: 9 of each, the tool of this build;
// a folder, as the prefix sees it, measures the tool of another build)
#include "platform/win32/Win32Api.h"
#include "tests/win32/WineCommand.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;
constexpr double CapSeconds = 60;

struct TFind {
    DWORD Process;
    const char* Class;
    HWND Window;
};

BOOL CALLBACK FindShown(HWND window, LPARAM data) {
    auto* find = reinterpret_cast<TFind*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (owner != find->Process || lstrcmpA(name, find->Class) != 0 || !IsWindowVisible(window))
        return TRUE;
    find->Window = window;
    return FALSE;
}

BOOL CALLBACK NeedsPaint(HWND child, LPARAM data) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(data) = true;
        return FALSE;
    }
    return TRUE;
}

bool Painted(HWND window) {
    bool pending = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    if (!pending) EnumChildWindows(window, NeedsPaint, reinterpret_cast<LPARAM>(&pending));
    return !pending;
}

struct TRun {
    double Seconds = -1; // not shown
    std::size_t PeakBytes = 0;
};

TRun Measure(const std::string& program, const char* windowClass, const std::string& dir) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string command = "\"" + dir + program + "\"";
    const auto start = TClock::now();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(),
                        &startup, &info))
        return {};
    const TFileHandle process(info.hProcess), thread(info.hThread);
    TRun run;
    TFind find{info.dwProcessId, windowClass, nullptr};
    for (;;) {
        const double elapsed = std::chrono::duration<double>(TClock::now() - start).count();
        if (elapsed > CapSeconds) break;
        if (!find.Window) EnumWindows(FindShown, reinterpret_cast<LPARAM>(&find));
        if (find.Window && Painted(find.Window)) {
            run.Seconds = elapsed;
            break;
        }
        Sleep(1);
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process.get(), &counters, sizeof counters))
        run.PeakBytes = counters.PeakWorkingSetSize;
    if (find.Window) PostMessageA(find.Window, WM_CLOSE, 0, 0);
    // The next start of the tool must not find this one's single-instance mutex.
    if (WaitForSingleObject(process.get(), 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), 10000);
    }
    return run;
}

template <typename T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TSeries {
    const char* Name;
    std::string Program;
    const char* Class;
    std::string Dir;
    std::vector<double> Seconds;
    std::vector<std::size_t> Peaks;
    int Failed = 0;
};
} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::string productDir = argc > 2 ? argv[2] : WindowsPath(VELK_PRODUCT_DIR_UNIX);
    if (productDir.back() != '\\') productDir += '\\';
    TSeries series[] = {
        {"tool (VELKProbeAdmin.exe)", "VELKProbeAdmin.exe", "VELKForm", productDir, {}, {}, 0},
        {"bare dialog, same controls",
         "bench_bare_dialog.exe",
         "VELKBareDialog",
         WindowsPath(VELK_BENCH_DIR_UNIX),
         {},
         {},
         0},
    };
    // One start of each first: the system's files come from the disk only once.
    for (TSeries& s : series)
        Measure(s.Program, s.Class, s.Dir);
    for (int i = 0; i < runs; ++i)
        for (TSeries& s : series) {
            const TRun run = Measure(s.Program, s.Class, s.Dir);
            if (run.Seconds < 0) {
                ++s.Failed;
                continue;
            }
            s.Seconds.push_back(run.Seconds);
            s.Peaks.push_back(run.PeakBytes);
        }
    std::printf("| program | runs | median: start to painted window | fastest | slowest | "
                "median peak working set |\n|---|---|---|---|---|---|\n");
    for (const TSeries& s : series) {
        if (s.Seconds.empty()) {
            std::printf("| %s | 0 | never shown | | | |\n", s.Name);
            continue;
        }
        std::printf("| %s | %zu | %.3f s | %.3f s | %.3f s | %.1f MB |\n", s.Name, s.Seconds.size(),
                    Median(s.Seconds), *std::min_element(s.Seconds.begin(), s.Seconds.end()),
                    *std::max_element(s.Seconds.begin(), s.Seconds.end()),
                    static_cast<double>(Median(s.Peaks)) / (1 << 20));
    }
    if (series[0].Seconds.empty() || series[1].Seconds.empty()) return 1;
    std::printf("\nratio of the medians, tool / bare dialog: %.2f\n",
                Median(series[0].Seconds) / Median(series[1].Seconds));
    return series[0].Failed + series[1].Failed == 0 ? 0 : 1;
}
