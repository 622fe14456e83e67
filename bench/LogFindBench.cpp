// How quickly the log view finds, counts and filters in probe logs of 1, 10 and 50 MB, under
// Wine: the view's own search on the bytes it holds (the median of five runs), and through the
// running tool, from a typed word to its final count, with the longest time the window did not
// answer meanwhile.
// Usage: bench_log_find [MB...]   (default: 1 10 50)
#include "platform/LogViewModel.h"
#include "platform/win32/Win32Api.h"
#include "tests/e2e/UiDriver.h"
#include "tests/win32/WineCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {
using TClock = std::chrono::steady_clock;
// Each size gets its own data folder under this one, named after the size, holding the "Logs
// (System)" folder and log file that the tool opens from its data path.
const std::string BenchDir = "C:\\velk-bench-find\\";
// On every line; in one line of a hundred; only in the last line.
const std::string Common = "answered", Sparse = "timeout", Rare = "shutdown";

// Returned as a double in milliseconds, so sub-millisecond searches in the view are not rounded
// down to zero.
double Milliseconds(TClock::time_point from) {
    return std::chrono::duration<double, std::milli>(TClock::now() - from).count();
}

// Appends lines until the text reaches megabytes << 20 bytes (10 MB gives 10,485,760), so the last
// line may run slightly past the target. The 256 spare bytes of reserve cover that overrun, so the
// loop never reallocates.
std::string MakeText(int megabytes) {
    std::string text;
    const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
    text.reserve(target + 256);
    char line[160];
    // Every line holds Common. Lines with n % 100 == 99 (n = 99, 199, …) also hold Sparse, so the
    // filter keeps about one line in a hundred. The modulo fields only vary the text from line to
    // line.
    for (unsigned n = 0; text.size() < target; ++n) {
        const int length = std::snprintf(
            line, sizeof line,
            "2024-05-%02u %02u:%02u:%02u VELK Probe running: sensor %06u answered in %u ms%s\r\n",
            1 + n / 86400 % 28, n / 3600 % 24, n / 60 % 60, n % 60, n % 999983, n % 997,
            n % 100 == 99 ? " after a timeout" : "");
        // The lines stay far shorter than the 160-byte buffer, so the returned length is exactly
        // what snprintf wrote.
        text.append(line, static_cast<std::size_t>(length));
    }
    // Rare appears only in this closing line, so a search for it from offset 0 has to scan the
    // whole text.
    return text + "2024-05-28 23:59:59 VELK Probe shutdown\r\n";
}

// Runs `run` five times and returns the middle of the sorted times, so one slow run does not move
// the figure.
double Median(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = TClock::now();
        run();
        times.push_back(Milliseconds(start));
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// Milliseconds stays -1 when the tool could not be started or attached to, so the table shows that
// instead of a time.
struct TToolFigures {
    double Milliseconds = -1;
    double Unresponsive = 0;
};

// Pings the window while the tool counts; the longest answer is how long it did not respond.
TToolFigures CountInTool(const std::string& productDir, const std::string& dataDir,
                         const std::string& word, const std::string& expected) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string command = "\"" + productDir + "VELKProbeAdmin.exe\"";
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        productDir.c_str(), &startup, &info))
        return {};
    const TFileHandle process(info.hProcess), thread(info.hThread);
    TToolFigures figures;
    TUiDriver driver;
    if (driver.Attach()) {
        // The log is opened and the find bar shown before the clock starts, so the figure covers
        // only the search that follows the typed word.
        driver.ShowPage("FilesTabSheet");
        driver.SetText("DataPathEdit", dataDir);
        driver.Click("OpenLogFileButton");
        driver.Settle();
        driver.Click("FindButton");
        driver.Settle();
        HWND window = reinterpret_cast<HWND>(driver.WindowHandle());
        std::atomic<bool> done{false};
        double longest = 0;
        // WM_NULL does nothing, so each SendMessageTimeout returns only once the window's thread
        // is back in its message loop. The time each call takes is how long the window stayed
        // busy.
        std::thread pings([&] {
            while (!done) {
                const auto start = TClock::now();
                DWORD_PTR result = 0;
                SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
                // longest is written only by this thread and read only after join, so it needs no
                // atomic. done is atomic because the main thread sets it while this loop reads it.
                longest = std::max(longest, Milliseconds(start));
                Sleep(2);
            }
        });
        const auto start = TClock::now();
        driver.SetText("FindEdit", word);
        // The label reaches "1 of N" only once the tool has counted the whole log, where N is the
        // view's own count from main. After 60 s the loop gives up and the figure is about 60000.
        while (driver.Text("FindCountLabel") != expected && Milliseconds(start) < 60000)
            Sleep(1);
        figures.Milliseconds = Milliseconds(start);
        done = true;
        pings.join();
        figures.Unresponsive = longest;
        driver.SendCloseMessage();
    }
    // Gives the tool 10 s to close after the close message, then kills it so no instance is left
    // over for the next size.
    if (WaitForSingleObject(process.get(), 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.get(), 1);
    return figures;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1, 10, 50};
    const std::string productDir = WindowsPath(VELK_PRODUCT_DIR_UNIX);

    std::printf("| log | next match, rare word at the end | count all, a word on every line "
                "| filter, a word on 1 line in 100 | tool: typed word to final count (every "
                "line) | tool: longest unanswered |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const int megabytes : sizes) {
        std::string text = MakeText(megabytes);
        // Size and line count are taken here because the text is moved into the view below.
        const std::size_t size = text.size();
        const std::size_t lines =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        const std::string dataDir = BenchDir + std::to_string(megabytes) + "MB\\";
        CreateDirectoryA(BenchDir.c_str(), nullptr);
        CreateDirectoryA(dataDir.c_str(), nullptr);
        CreateDirectoryA((dataDir + "Logs (System)").c_str(), nullptr);
        {
            const TFileHandle out = OwnFile(CreateFileA(
                (dataDir + "Logs (System)\\VELK Probe Log (1).log").c_str(), GENERIC_WRITE, 0,
                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            DWORD written = 0;
            WriteFile(out.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        }
        TLogViewModel view;
        view.SetVisibleRows(30);
        view.TakeText(std::move(text));

        // The only match is in the last line, so this times the longest possible search for the
        // next match.
        view.SetQuery({Rare, false});
        const double next = Median([&] { view.FindFrom(0); });
        view.SetQuery({Common, false});
        std::size_t counted = 0;
        const double count = Median([&] {
            // Clearing the query first makes each of the five runs count from the start instead of
            // reusing the last run's count.
            view.SetQuery({});
            view.SetQuery({Common, false});
            while (!view.CountStep(size)) {
            }
            // The view's count becomes the expected "1 of N" label for the run through the tool.
            counted = view.MatchCount();
        });
        view.SetQuery({Sparse, false});
        const double filter = Median([&] {
            // Switching the filter off and then on makes every run filter the whole text again.
            view.SetFilter(false);
            view.SetFilter(true);
        });
        const std::size_t filtered = view.RowCount();

        const TToolFigures tool =
            CountInTool(productDir, dataDir, Common, "1 of " + std::to_string(counted));
        // Dividing by 1 << 20 turns bytes into MB.
        std::printf("| %.1f MB, %zu lines | %.1f ms | %.1f ms (%zu) | %.1f ms (%zu lines) | "
                    "%.0f ms | %.0f ms |\n",
                    static_cast<double>(size) / (1 << 20), lines, next, count, counted, filter,
                    filtered, tool.Milliseconds, tool.Unresponsive);
        std::fflush(stdout);
    }
    return 0;
}
