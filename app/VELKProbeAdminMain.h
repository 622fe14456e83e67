#pragma once

#include "LogFile.h"
#include "platform/Form.h"
#include "platform/System.h"
#include "service/QelAdminTools.h"
#include "settings/QelOptionsProbe.h"

#include <cstdint>
#include <memory>
#include <string>

// The tool's one window: the probe's settings, the service page, the log and the about page.
class TMainForm {
public:
    // Runs the creation steps; an error stops them and is shown.
    explicit TMainForm(IForm& form);
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Shows the window and processes events until it closes.
    void Run();

    std::unique_ptr<TQelOptionsProbe> Settings;
    bool ServiceRunning = false;
    bool ServiceInstalled = false;
    std::string AccessKeyPlaceholder;
    std::string ServiceName;
    bool ServiceExeFound = false;
    std::string ServiceExePath;
    std::string ServiceDisplayName;
    TMutexHandle InstanceMutex;
    std::uint32_t CloseMessageId = 0;
    std::string FirstLocalAddress;
    // The application was asked to end: the window closes as soon as it is shown.
    bool Terminated = false;
    // A creation step raised: the later steps, and the show steps that rely on them, never ran.
    bool CreationFailed = false;

    void FormCreate();
    void FormShow();
    // Runs once the shown window has been painted.
    void FormPainted();
    void FormDestroy();
    void TranslateCaptions();
    void CancelButtonClick();
    // Another program asked every window of the tool to close.
    void CloseMessageReceived();
    void LocalRadioButtonClick();
    void RemoteRadioButtonClick();
    void ProbeGIDButtonClick();
    void InstallActionExecute();
    void UninstallActionExecute();
    void StartActionExecute();
    void StopActionExecute();
    void ActionList1Update();
    void OkActionExecute();
    void Button10Click();
    void OpenLogFileButtonClick();
    void OpenLogDirButtonClick();
    void OpenTicketButtonClick();
    void TestConnectionButtonClick();
    void FollowCheckBoxClick();
    // The find bar: shown by its button or Ctrl+F, closed by Escape.
    void FindButtonClick();
    void CloseFindBar();
    void FindNextButtonClick();
    void FindPreviousButtonClick();
    void FilterCheckBoxClick();
    // Ctrl+F, F3 and Shift+F3 anywhere; Enter and Escape in the find bar.
    bool KeyPressed(const TKeyPress& key);
    // Asks where, then writes the support bundle with a progress bar.
    void SupportBundleButtonClick();
    // Asks the service control manager for the service's state; the flags and the state line
    // follow its answer.
    void RefreshServiceState();
    // A service wait or a connection test is under way: no other may start, nor may the window
    // close.
    bool Busy() const;

private:
    IForm& Form;
    std::unique_ptr<TQelAdminTool> Tool;
    std::unique_ptr<ITimer> ServiceStateTimer;
    bool TestingConnection = false;
    bool SavingSupportBundle = false;
    bool Painted = false;
    bool CloseRequested = false;
    std::unique_ptr<ITimer> FollowTimer;
    TLogPosition LogPosition;
    bool LogShown = false;

    std::unique_ptr<ITimer> CountTimer;

    // Searches as the find field or "match case" change, and counts on while the log grows.
    void UpdateFind();
    void FindAgain(bool forward);
    void CountMatches();
    void ShowMatchCount();
    bool FindBarShown() const;

    // Loads the whole log into the log view, from its top.
    void ShowProbeLog(const std::string& fileName);
    // Shows what the log has gained since; never raises.
    void FollowLog();

    // Creates and owns the single-instance mutex; false when another window holds it.
    bool TakeInstanceMutex(ISystem& system);
    void ListLocalAddresses();
    // Runs a show step; an error it raises is shown and ends the program.
    template <typename Step> void ShowStep(Step step);
    std::string RemoteDefaultName() const;
    void FillLanguageComboBox();
    void StopCheck(const std::string& key, const std::string& english, const std::string& page,
                   const std::string& focus, bool selectAll = false);
    void Bind();
    // Runs a handler; an error it raises is shown with its own text.
    template <typename Handler> void Guarded(Handler handler);
};
