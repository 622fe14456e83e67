/*
 * Runs the administrator's service workflows (install, uninstall, start, stop) and turns the
 * failures of the service calls into translated message boxes. A TBusyScope counts each running
 * workflow so that events pumped during a wait cannot start a second one. Start and stop show a
 * progress window driven by a one-second timer and take it down with HideWaitProgress, which must
 * follow ShowWaitProgress. The file also lists the language files and checks a changed data
 * directory with the administrator.
 */
#include "QelAdminTools.h"

#include "DataPathRule.h"
#include "DorServices.h"
#include "environment/QelGlobals.h"
#include "platform/Platform.h"
#include "platform/QelError.h"
#include "settings/ProbeSettingsText.h"
#include "translation/DorTranslation.h"
#include "translation/QelLanguage.h"

#include <algorithm>
#include <cctype>

namespace {
// The bar's top; at one step per timer second it spans the 300 seconds the service waits allow.
constexpr int ProgressMaximum = 300;

bool AskQuestion(IGui& gui, const std::string& text) {
    return gui.AskQuestion(CommonStrings.Attention, text);
}

// The pattern is translated first and the arguments filled in afterwards, so arguments such as
// service names and system errors stay as given.
std::string Format(const std::string& key, const std::string& english,
                   const std::vector<std::string>& args) {
    return SafeFormat(Translate(key, english), args);
}

// Joins the paragraphs of the restart question.
const std::string LfCr = "\n\r";
} // namespace

// Marks a workflow as running for as long as it lives.
class TBusyScope {
public:
    // The destructor runs on every exit, a raised exception included, so Busy() cannot stay true
    // after a workflow ends.
    explicit TBusyScope(TQelAdminTool& tool) : Tool(tool) { ++Tool.BusyDepth; }
    ~TBusyScope() { --Tool.BusyDepth; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TQelAdminTool& Tool;
};

TQelAdminTool::TQelAdminTool(IGui& gui, TWindowHandle owner) : Gui(gui), Owner(owner) {
    // The default names are translated once, here; a later language change reaches them only if
    // the fields are set again.
    LocalProbeDefaultName = CommonStrings.LocalProbeOn127;
    RemoteProbeDefaultName = Translate("pas.admintool.defaultname.rempoteprobe", "Probe on %s:ip");
    AutoAddressText = Translate("pas.admintool.defaultname.auto", "auto",
                                "first entry in LocalIP combox in probe admin. Use auto IP");
}

TQelAdminTool::~TQelAdminTool() = default;

void TQelAdminTool::PumpEvents() {
    Gui.ProcessMessages();
}

bool TQelAdminTool::InstallProbeService(const std::string& exePath, const std::string& serviceName,
                                        const std::string& displayName,
                                        const std::string& description) {
    // The waits process the GUI's events, so a click can re-enter the tool; a second workflow is
    // turned away with false.
    if (Busy()) return false;
    const TBusyScope busy(*this);
    try {
        // False from InstallService is a refusal, reported with a hint to rerun setup; an
        // exception, such as a description that could not be written, shows its own text instead.
        if (InstallService(exePath, serviceName, displayName, description)) return true;
        Gui.ShowMessage(Format("pas.admintool.noinstall",
                               "The %s could not be installed. Please re-run the installation "
                               "program.",
                               {serviceName}));
    } catch (const std::exception& error) {
        Gui.ShowMessage(error.what());
    }
    return false;
}

bool TQelAdminTool::UninstallProbeService(const std::string& displayName,
                                          const std::string& serviceName, bool believedRunning) {
    if (Busy()) return false;
    const TBusyScope busy(*this);
    // Stays empty unless stopping failed; it later decides whether the restart question is asked.
    std::string stopFailure;
    if (believedRunning) {
        try {
            StopServiceAndWait(serviceName, &Gui);
        } catch (const std::exception& error) {
            stopFailure = SafeFormat(Translate("pas.admintool.couldnotbestopped",
                                               "%0:s could not be stopped: %1:s",
                                               "%0:s = service name, %1:s = error message"),
                                     {displayName, error.what()});
            Gui.ShowMessage(stopFailure);
        }
    }
    try {
        // Tried even after a failed stop: the service is then only marked for deletion while its
        // process still runs.
        UninstallService(serviceName);
    } catch (const std::exception& error) {
        Gui.ShowMessage(error.what());
        return false;
    }
    if (!stopFailure.empty()) {
        // The service is only marked for deletion until the computer restarts.
        const std::string question =
            stopFailure + LfCr +
            Format("pas.admintool.uninstallrestart1", "%s flagged for deinstallation.",
                   {displayName}) +
            LfCr +
            Translate("pas.admintool.uninstallrestart2",
                      "You must restart your computer in order to finish the deinstallation") +
            LfCr + LfCr +
            Translate("pas.admintool.uninstallrestart3",
                      "Do you want to restart your computer now?");
        // Whatever the answer or the restart's outcome, the uninstall counts as done and true is
        // returned.
        if (AskQuestion(Gui, question)) RestartComputer();
    }
    return true;
}

bool TQelAdminTool::StartProbeService(const std::string& displayName,
                                      const std::string& serviceName) {
    if (Busy()) return false;
    const TBusyScope busy(*this);
    try {
        ShowWaitProgress(
            Format("pas.admintool.trystart", "Trying to start service %s", {displayName}));
        // A service that stops again right after starting also ends this wait, hence the running
        // check below.
        StartServiceAndWait(serviceName, &Gui);
        HideWaitProgress();
        if (IsServiceRunning(serviceName)) return true;
        Gui.ShowMessage(
            Format("pas.admintool.couldnotstart", "%s could not be started", {displayName}));
    } catch (const std::exception& error) {
        // The window exists only if ShowWaitProgress got through and HideWaitProgress has not yet
        // run, e.g. not when IsServiceRunning raises after the bar was hidden.
        if (ProgressWindow) HideWaitProgress();
        Gui.ShowMessage(Format("pas.admintool.couldnotstarterror",
                               "%0:s could not be started: %1:s", {displayName, error.what()}));
    }
    return false;
}

bool TQelAdminTool::StopProbeService(const std::string& displayName,
                                     const std::string& serviceName) {
    if (Busy()) return false;
    const TBusyScope busy(*this);
    // Called before the try, so a failure in showing the window reaches the caller rather than a
    // message box.
    ShowWaitProgress(Format("pas.admintool.trystop", "Trying to stop service %s", {displayName}));
    try {
        StopServiceAndWait(serviceName, &Gui);
    } catch (const std::exception& error) {
        HideWaitProgress();
        Gui.ShowMessage(Format("pas.admintool.couldnotstoperror", "%0:s could not be stopped: %1:s",
                               {displayName, error.what()}));
        return false;
    }
    HideWaitProgress();
    return true;
}

void TQelAdminTool::ShowWaitProgress(const std::string& title) {
    ProgressRising = true;
    // Replaces any earlier window and timer; ProgressRising starts true so the first tick moves
    // the bar up.
    ProgressWindow = Gui.CreateProgressWindow(Owner, title, 0, ProgressMaximum, 10);
    ProgressTimer = Gui.CreateTimer(Owner, 1000, [this] { WaitProgressTick(); });
    ProgressTimer->SetEnabled(true);
    ProgressWindow->Show();
}

void TQelAdminTool::WaitProgressTick() {
    // A tick with no window does nothing, so the timer callback never touches a released window.
    if (!ProgressWindow) return;
    if (ProgressRising) ProgressWindow->SetPosition(ProgressWindow->Position() + 1);
    const int position = ProgressWindow->Position();
    if (position == ProgressMaximum || position == 0) ProgressRising = !ProgressRising;
    PumpEvents();
}

void TQelAdminTool::HideWaitProgress() {
    ISystem& system = *Platform().System;
    // Both members are dereferenced unchecked, so this must follow ShowWaitProgress; the timer
    // stops first so no tick moves the bar during the settle steps.
    ProgressTimer->SetEnabled(false);
    // Let the administrator see the bar settle before the window goes.
    ProgressWindow->SetPosition(99);
    PumpEvents();
    system.Sleep(10);
    ProgressWindow->SetPosition(98);
    PumpEvents();
    system.Sleep(500);
    PumpEvents();
    // One more pump follows the close before the objects are released, so the close is processed
    // while the window object still exists.
    ProgressWindow->Close();
    PumpEvents();
    // Leaves ProgressWindow null, which StartProbeService's handler tests before hiding.
    ProgressWindow.reset();
    ProgressTimer.reset();
}

namespace {
bool HasLanguageExtension(const std::string& name) {
    static const std::string extension = ".lng";
    // Checked first: std::equal would otherwise read past the start of a name shorter than ".lng".
    if (name.size() < extension.size()) return false;
    // Compared from the end, ignoring case: "German.LNG" passes, "German.lng.bak" does not.
    return std::equal(extension.rbegin(), extension.rend(), name.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

std::string WithoutExtension(const std::string& name) {
    // "de.v2.lng" gives "de.v2"; a name with no dot comes back whole.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The language's display name from the head of its file; the file name when it has none.
std::string DisplayNameOf(const std::string& fileName) {
    std::string head;
    try {
        // Only the first 512 characters are read, so the name attribute must appear within them.
        head = ReadFileHead(LanguageDir + fileName, 512);
    } catch (const std::exception&) {
        return WithoutExtension(fileName); // one unreadable file must not cost the whole list
    }
    static const std::string marker = "name=\"";
    const std::size_t found = head.find(marker);
    if (found == std::string::npos) return WithoutExtension(fileName);
    const std::size_t start = found + marker.size();
    const std::size_t end = head.find('"', start);
    // A head containing name="Deutsch" gives Deutsch; with no closing quote in the head,
    // everything after the marker is taken, and name="" gives an empty name.
    return head.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
} // namespace

void TQelAdminTool::ListLanguageFiles() {
    // Clearing first means a second call rebuilds the list instead of adding to it.
    ClearLanguageFiles();
    for (const std::string& name : Platform().Files->ListDirectory(LanguageDir, "*.lng")) {
        // The returned names are checked again, case-insensitively, for the .lng ending.
        if (!HasLanguageExtension(name)) continue;
        // Each entry is shown under its display name and keeps the file name it came from.
        LanguageFiles.Add(DisplayNameOf(name),
                          std::make_unique<TQelLanguageFileDisplay>(TQelLanguageFileDisplay{name}));
    }
}

bool CheckDataPath(IGui& gui, const std::string& oldPath, const std::string& newPath) {
    // path is the trimmed new text; oldPath appears in the messages exactly as given.
    const auto [status, path] = ClassifyDataPath(oldPath, newPath);
    switch (status) {
    case TDataPathStatus::Unchanged:
    case TDataPathStatus::Exists:
        // Neither case needs the administrator: the new text is adopted at once.
        return true;
    case TDataPathStatus::Empty:
        gui.ShowMessage(Format("pas.admintool.pathempty",
                               "An empty string is invalid as a path. Reverting to %s", {oldPath}));
        return false;
    case TDataPathStatus::Missing:
        // Only a missing directory falls through to the questions below.
        break;
    }
    if (AskQuestion(gui, Format("pas.admintool.pathnotexist",
                                "The specified path %s does not exist. Do you wish to create it?",
                                {path}))) {
        // A failed creation reverts to the old path without a further question.
        if (Platform().Files->CreateDirectories(path)) return true;
        gui.ShowMessage(Format("pas.admintool.pathnotcreated",
                               "%0:s could not be created. Reverting to %1:s", {path, oldPath}));
        return false;
    }
    // After creation was declined: yes to the old path gives false and keeps it; no gives true and
    // adopts the still missing directory.
    return !AskQuestion(gui, Format("pas.admintool.pathuseold",
                                    "Do you wish to use the old path %s instead?", {oldPath}));
}
