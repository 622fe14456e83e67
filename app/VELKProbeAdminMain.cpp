/*
 * Runs the main window's life. Creation reads the settings and the language, translates the
 * captions and binds the handlers. The first show step fills the fields from the settings, and the
 * first idle update after the paint lists the addresses and reads the service state. After that,
 * every idle update enables the controls from the installed, running and busy flags, and OK
 * applies the fields to the settings, then offers to install, start or restart the service.
 * Handler errors become a message box; errors while creating or showing end the window.
 */
#include "VELKProbeAdminMain.h"

#include "LogFile.h"
#include "MainFormControls.h"
#include "MainFormLayout.h"
#include "environment/AboutText.h"
#include "environment/ProductIdentity.h"
#include "environment/QelGlobals.h"
#include "environment/SupportLink.h"
#include "platform/Platform.h"
#include "platform/QelError.h"
#include "service/DorServices.h"
#include "settings/ProbeDefaults.h"
#include "settings/ProbeSettings.h"
#include "settings/ProbeSettingsEdit.h"
#include "translation/DorTranslation.h"
#include "translation/QelLanguage.h"

#include <algorithm>
#include <utility>

using namespace mainform;

namespace {
// Compared with the error left by creating the named mutex; either one is taken to mean that the
// mutex already existed.
constexpr std::uint32_t ErrorAccessDenied = 5;
constexpr std::uint32_t ErrorAlreadyExists = 183;
// Placed between the sentences of the GID warning.
const std::string LfCr = "\n\r";

IGui& Gui() {
    return *Platform().Gui;
}
} // namespace

// Only std::exception is caught: its text goes to an error box and the window stays open.
template <typename Handler> void TMainForm::Guarded(Handler handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Gui().ShowError(error.what());
    }
}

// A failure in FormCreate leaves CreationFailed set, so Run skips FormShow and closes the window
// at once.
TMainForm::TMainForm(IForm& form) : Form(form) {
    try {
        FormCreate();
    } catch (const std::exception& error) {
        // The later steps did not run and the window relies on them: end after the message.
        Gui().ShowError(error.what());
        CreationFailed = true;
        Terminated = true;
    }
}

TMainForm::~TMainForm() {
    FormDestroy();
}

void TMainForm::FormCreate() {
    ISystem& system = *Platform().System;
    // Before the settings are read: `set` and `import` save only while no window holds it, so
    // what the window reads cannot change behind its back.
    const bool alone = TakeInstanceMutex(system);
    // The settings come before the language because they name the language file.
    Settings = std::make_unique<TQelOptionsProbe>();
    Settings->Load();
    LoadLanguage(Settings->LanguageFile);
    // Captions are translated once the language is loaded, so Translate finds its texts.
    TranslateCaptions();
    Tool = std::make_unique<TQelAdminTool>(Gui(), Form.Handle());
    // The language list is filled now and put into the combo box by FormShow.
    Tool->ListLanguageFiles();
    Gui().SetApplicationTitle(
        Translate("pas.probeadmin.title", "VELK 7 Probe Administration Tool"));
    // A second instance carries on creating, and Run then closes it after its show step.
    if (!alone) {
        Gui().ShowMessage(Translate("pas.probeadmin.alreadyrunning",
                                    "VELK 7 Probe Administration Tool is already running. Please "
                                    "use the existing instance."));
        Terminated = true;
    }

    ServiceName = ProbeServiceName;
    ServiceDisplayName = ProbeServiceDisplayName;
    ServiceExePath = ProgramDir + ProbeServiceExeName;
    Form.ClearItems(LocalIPComboBox);
    // The automatic entry is item 0; ListLocalAddresses appends the addresses after it.
    Form.AddItem(LocalIPComboBox, Tool->AutoAddressText);
    CloseMessageId = system.RegisterMessage(AdminWindowCloseMessage);
    ServiceExeFound = Platform().Files->FileExists(ServiceExePath);
    // FormShow replaces this when the settings hold a data path.
    Form.SetText(DataPathEdit, DefaultDataDir());
    // Handlers are bound last, once everything they use exists.
    Bind();
}

// Creates the mutex as owned; a failed create is retried once after 5 seconds. When creating it
// left no error, this window made it and keeps it. Otherwise it waits up to 2 seconds for the
// holder to release it, as a command-line save does, and keeps it only then.
bool TMainForm::TakeInstanceMutex(ISystem& system) {
    std::uintptr_t mutex = system.CreateNamedMutex(AdminWindowMutex, true);
    if (!mutex) {
        system.Sleep(5000);
        mutex = system.CreateNamedMutex(AdminWindowMutex, true);
    }
    // Read right after the last create, before any other call can change it.
    const std::uint32_t error = system.LastError();
    TMutexHandle held;
    // Held in a TMutexHandle, so it is let go on every return that does not move it into
    // InstanceMutex.
    if (mutex) held = TMutexHandle(system, mutex);
    // A command-line change holds the mutex only while it saves; another window for good.
    constexpr std::uint32_t SaveMs = 2000;
    if ((error != ErrorAlreadyExists && error != ErrorAccessDenied) ||
        (held && system.WaitForMutex(mutex, SaveMs))) {
        InstanceMutex = std::move(held);
        return true;
    }
    // Let go before the box: once the other window closes, the next start must not find it.
    return false;
}

void TMainForm::ListLocalAddresses() {
    // The default name shown before the address was known gets it now.
    const std::string provisional = RemoteDefaultName();
    for (const std::string& address : Platform().System->HostAddresses())
        Form.AddItem(LocalIPComboBox, address);
    const auto addresses = Form.Items(LocalIPComboBox);
    FirstLocalAddress = addresses.size() >= 2 ? addresses[1]
                                              : Translate("pas.probeadmin.nolocalip",
                                                          "No local IP address available");
    // A name still equal to the default made before the address was known gets the new default;
    // any other name stays.
    if (Form.Text(NameEdit) == provisional) Form.SetText(NameEdit, RemoteDefaultName());
    // Item 0 is the automatic entry put there by FormCreate, so it is left out of the known
    // addresses.
    const std::vector<std::string> known(addresses.begin() + 1, addresses.end());
    const std::string chosen = FieldsOf(*Settings, known).LocalIP;
    const auto found = std::find(known.begin(), known.end(), chosen);
    Form.SetItemIndex(LocalIPComboBox,
                      found == known.end() ? 0 : 1 + static_cast<int>(found - known.begin()));
}

void TMainForm::Bind() {
    // Handlers that can throw run inside Guarded; the others are called directly.
    Form.OnClick(OkButton, [this] { Guarded([this] { OkActionExecute(); }); });
    Form.OnClick(CancelButton, [this] { CancelButtonClick(); });
    Form.OnClick(LocalRadioButton, [this] { LocalRadioButtonClick(); });
    Form.OnClick(RemoteRadioButton, [this] { RemoteRadioButtonClick(); });
    Form.OnClick(ProbeGIDButton, [this] { ProbeGIDButtonClick(); });
    Form.OnClick(InstallButton, [this] { Guarded([this] { InstallActionExecute(); }); });
    Form.OnClick(UninstallButton, [this] { Guarded([this] { UninstallActionExecute(); }); });
    Form.OnClick(StartButton, [this] { Guarded([this] { StartActionExecute(); }); });
    Form.OnClick(StopButton, [this] { Guarded([this] { StopActionExecute(); }); });
    Form.OnClick(Button10, [this] { Guarded([this] { Button10Click(); }); });
    Form.OnClick(OpenLogFileButton, [this] { Guarded([this] { OpenLogFileButtonClick(); }); });
    Form.OnClick(OpenLogDirButton, [this] { Guarded([this] { OpenLogDirButtonClick(); }); });
    Form.OnClick(OpenTicketButton, [this] { OpenTicketButtonClick(); });
    Form.OnClick(SupportBundleButton, [this] { Guarded([this] { SupportBundleButtonClick(); }); });
    Form.OnClick(FollowCheckBox, [this] { Guarded([this] { FollowCheckBoxClick(); }); });
    Form.OnClick(TestConnectionButton,
                 [this] { Guarded([this] { TestConnectionButtonClick(); }); });
    Form.OnClick(FindButton, [this] { FindButtonClick(); });
    Form.OnClick(FindNextButton, [this] { FindNextButtonClick(); });
    Form.OnClick(FindPreviousButton, [this] { FindPreviousButtonClick(); });
    Form.OnClick(FilterCheckBox, [this] { FilterCheckBoxClick(); });
    Form.OnKey([this](const TKeyPress& key) { return KeyPressed(key); });
    // Each idle update refreshes the controls and the find count.
    Form.OnIdle([this] {
        ActionList1Update();
        UpdateFind();
    });
    Form.OnMessage(CloseMessageId, [this] { CloseMessageReceived(); });
    // A running service wait holds the window's one progress display and the thread's stack.
    Form.OnCloseQuery([this] { return !Busy(); });
}

void TMainForm::Run() {
    // The callback shows the fields, then closes the window when creation or showing has set
    // Terminated.
    Form.Run([this] {
        if (!CreationFailed) {
            // A refused second instance still shows itself before its loop ends.
            ShowStep([this] { FormShow(); });
        }
        if (Terminated) Form.Close();
    });
}

// Unlike Guarded, a failure here also ends the window.
template <typename Step> void TMainForm::ShowStep(Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        Gui().ShowError(error.what());
        Terminated = true;
    }
}

// Runs once, from the first idle update; after that, the state timer refreshes the service state
// every 2000 ms.
void TMainForm::FormPainted() {
    // What may keep the window from appearing waits until it has: the address lookup and the
    // service control manager.
    ShowStep([this] {
        ListLocalAddresses();
        // Only an installed service is asked whether it is running.
        ServiceInstalled = ServiceExists(ServiceName);
        if (ServiceInstalled) ServiceRunning = IsServiceRunning(ServiceName);
        ServiceStateTimer =
            Gui().CreateTimer(Form.Handle(), 2000, [this] { RefreshServiceState(); });
        ServiceStateTimer->SetEnabled(true);
        RefreshServiceState();
    });
    if (Terminated) Form.Close();
}

void TMainForm::TranslateCaptions() {
    // Example: InstallButton gets the translation of "pas.probeadmin.components.InstallAction",
    // with "&Install" as its default.
    for (const TCaptionTranslation& row : MainFormCaptionTranslations())
        Form.SetCaption(row.Control,
                        Translate("pas.probeadmin.components." + row.Key, row.English));
    // The port label is set separately because its text holds the default port number.
    Form.SetCaption(
        PortStandardLabel,
        SafeFormat(Translate("pas.probeadmin.components.PortStandardLabel", "(Default: %s)"),
                   {std::to_string(DefaultServerPort)}));
}

void TMainForm::FormShow() {
    Form.SetText(VersionMemo, AboutText());
    // The outgoing address is chosen once the address list is known (after the first paint).
    const TProbeEdit fields = FieldsOf(*Settings, {});
    Form.SetText(ProbeGIDEdit, fields.GId);
    // The stored hash's decimal text stands in the key field; OK sends a key only when the field
    // no longer shows it.
    AccessKeyPlaceholder = std::to_string(Settings->PasswordHash);
    Form.SetText(ServerEdit, fields.Server);
    // A port that is not a number makes stoi throw, and ShowStep then ends the window.
    Form.SetValue(PortEdit, std::stoi(fields.ServerPort));
    Form.SetText(NameEdit, fields.Name.empty() ? RemoteDefaultName() : fields.Name);
    // The local button is checked by design, so only a remote probe changes it.
    if (!fields.IsLocalProbe) Form.SetChecked(RemoteRadioButton, true);
    Form.SetText(PasswordEdit, AccessKeyPlaceholder);
    Form.SetItemIndex(LocalIPComboBox, 0); // the stored address, once the list holds it
    if (!fields.DataPath.empty()) Form.SetText(DataPathEdit, fields.DataPath);
    Form.SetText(ReconnectTimeEdit, fields.ReconnectTime);
    Form.SetActivePage(ProbeControlTabSheet);
    FillLanguageComboBox();
}

void TMainForm::FillLanguageComboBox() {
    // The items follow the list's order, so a list entry's index is its item's index.
    const TQelLanguageFileList& files = Tool->LanguageFiles;
    Form.ClearItems(LanguageComboBox);
    for (std::size_t i = 0; i < files.Count(); ++i)
        Form.AddItem(LanguageComboBox, files.Name(i));
    // With no language files there is one "English" item, and nothing is selected.
    if (files.Count() == 0) Form.AddItem(LanguageComboBox, "English");
    int selected = -1;
    // Stays at -1, selecting nothing, when the stored language file is not in the list.
    for (std::size_t i = 0; i < files.Count() && selected < 0; ++i)
        if (files.File(i).FileName == Settings->LanguageFile) selected = static_cast<int>(i);
    Form.SetItemIndex(LanguageComboBox, selected);
}

void TMainForm::FormDestroy() {
    // Timers go first, so no tick reaches the tool or the settings after they are freed.
    ServiceStateTimer.reset();
    FollowTimer.reset();
    CountTimer.reset();
    FreeLanguage();
    Tool.reset();
    Settings.reset();
    // The mutex goes last, when the window holds nothing else.
    InstanceMutex.Reset();
}

void TMainForm::CancelButtonClick() {
    // Closing asks the close query, so a running wait keeps the window open.
    if (Busy()) return;
    Form.Close();
}

void TMainForm::CloseMessageReceived() {
    // A wait cannot be cut short: the window closes when it has ended.
    CloseRequested = true;
    // ActionList1Update sees CloseRequested on a later idle update and calls this again once the
    // wait has ended.
    if (Busy()) return;
    // Whatever the window shows ends as its Cancel or No would, and no box follows.
    Gui().CloseBoxes();
    Form.Close();
}

std::string TMainForm::RemoteDefaultName() const {
    std::string name = Tool->RemoteProbeDefaultName;
    // Replaces the first "%s:ip" (5 characters) with the first local address; a name without it
    // stays as it is.
    const std::size_t marker = name.find("%s:ip");
    if (marker != std::string::npos) name.replace(marker, 5, FirstLocalAddress);
    return name;
}

void TMainForm::LocalRadioButtonClick() {
    // Only the default remote name is swapped, so a typed name stays.
    if (Form.Text(NameEdit) == RemoteDefaultName())
        Form.SetText(NameEdit, Tool->LocalProbeDefaultName);
}

void TMainForm::RemoteRadioButtonClick() {
    // The local server address is emptied and focused, so that a remote server can be typed in its
    // place.
    if (Form.Text(ServerEdit) == LocalServerAddress) {
        Form.SetEnabled(ServerEdit, true);
        Form.SetText(ServerEdit, "");
        Form.SetFocus(ServerEdit);
    }
    if (Form.Text(NameEdit) == Tool->LocalProbeDefaultName)
        Form.SetText(NameEdit, RemoteDefaultName());
}

void TMainForm::ProbeGIDButtonClick() {
    const std::string warning =
        Translate("pas.probeadmin.changegid1",
                  "Changing the GID is a very sensitive action which can cause serious problems "
                  "with existing VELK configurations.") +
        LfCr +
        Translate("pas.probeadmin.changegid2",
                  "It is necessary ONLY when you want to substitute a probe from a different "
                  "computer.") +
        LfCr +
        Translate("pas.probeadmin.changegid3",
                  "In this case you have to copy the GID from the old probe to the new probe.") +
        LfCr + LfCr + Translate("pas.probeadmin.changegid4", "Do you really want to edit the GID?");
    // Yes makes the GID editable, and OK passes that on as GIdEditable.
    if (Gui().AskQuestion(CommonStrings.Attention, warning)) Form.SetReadOnly(ProbeGIDEdit, false);
}

void TMainForm::InstallActionExecute() {
    if (Busy()) return;
    const std::string description =
        Translate("pas.probeadmin.servicerequired",
                  "This service is required for collecting data for VELK 7");
    // The flag follows the tool's result; the refresh then shows the state that the service
    // control manager reports.
    ServiceInstalled =
        Tool->InstallProbeService(ServiceExePath, ServiceName, ServiceDisplayName, description);
    RefreshServiceState();
}

void TMainForm::UninstallActionExecute() {
    if (Busy()) return;
    // Uninstall reports success, so the service counts as installed only when uninstalling failed;
    // Stop is read the same way.
    ServiceInstalled =
        !Tool->UninstallProbeService(ServiceDisplayName, ServiceName, ServiceRunning);
    RefreshServiceState();
}

void TMainForm::StartActionExecute() {
    if (Busy()) return;
    ServiceRunning = Tool->StartProbeService(ServiceDisplayName, ServiceName);
    RefreshServiceState();
}

void TMainForm::StopActionExecute() {
    if (Busy()) return;
    ServiceRunning = !Tool->StopProbeService(ServiceDisplayName, ServiceName);
    RefreshServiceState();
}

void TMainForm::ActionList1Update() {
    if (!Tool) return; // creation stopped early
    // A close put off by CloseMessageReceived happens on the first idle update after the wait
    // ends.
    if (CloseRequested && !Busy()) {
        CloseMessageReceived();
        return;
    }
    // The first idle update comes once the shown window has been painted.
    if (!Painted && !Terminated) {
        // Set before FormPainted, so that it runs only once even when it fails.
        Painted = true;
        FormPainted();
        if (Terminated) return;
    }
    const bool remote = Form.Checked(RemoteRadioButton);
    // While a wait runs, no second service operation may start.
    const bool idle = !Busy();
    // Install and Uninstall are never enabled together; Start needs an installed, stopped service,
    // and Stop only a running one.
    Form.SetEnabled(UninstallButton, idle && ServiceInstalled);
    Form.SetEnabled(InstallButton, idle && !ServiceInstalled);
    Form.SetEnabled(StartButton, idle && ServiceInstalled && !ServiceRunning);
    Form.SetEnabled(StopButton, idle && ServiceRunning);
    Form.SetVisible(NotFoundLabel, !ServiceExeFound);
    Form.SetEnabled(TestConnectionButton, idle);
    Form.SetEnabled(SupportBundleButton, idle);
    Form.SetEnabled(ServerEdit, remote);
    Form.SetEnabled(PasswordEdit, remote);
    // The confirmation field matters only when a new key has been typed.
    Form.SetEnabled(Password2Edit, remote && Form.Text(PasswordEdit) != AccessKeyPlaceholder);
}

// Shows the refusal, turns to the field's page and focuses the field when it can take the focus.
void TMainForm::StopCheck(const std::string& key, const std::string& english,
                          const std::string& page, const std::string& focus, bool selectAll) {
    Gui().ShowMessage(Translate(key, english));
    Form.SetActivePage(page);
    // A disabled field cannot take the focus; the message has been shown all the same.
    if (Form.Enabled(focus)) {
        Form.SetFocus(focus);
        if (selectAll) Form.SelectAll(focus);
    }
}

// Collects every field into a TProbeEdit and lets ApplyProbeEdit check and store it; a refusal
// points at its field, and nothing is saved. After the save it offers, in order, to install, to
// start and to restart the service, then closes the window whatever the answers.
void TMainForm::OkActionExecute() {
    if (Busy()) return;
    TProbeEdit edit;
    const std::string accessKey = Form.Text(PasswordEdit);
    // An unchanged placeholder leaves the edit's access key at its default.
    if (accessKey != AccessKeyPlaceholder) edit.AccessKey = accessKey;
    edit.AccessKeyConfirmation = Form.Text(Password2Edit);
    edit.GId = Form.Text(ProbeGIDEdit);
    edit.GIdEditable = !Form.ReadOnly(ProbeGIDEdit);
    edit.IsLocalProbe = Form.Checked(LocalRadioButton);
    edit.Server = Form.Text(ServerEdit);
    edit.ServerPort = std::to_string(Form.Value(PortEdit));
    const int address = Form.ItemIndex(LocalIPComboBox);
    // Index 0 (automatic) and -1 (none) both store the automatic address.
    edit.LocalIP = address <= 0 ? AutomaticLocalIP : Form.Text(LocalIPComboBox);
    edit.Name = Form.Text(NameEdit);
    edit.DataPath = Form.Text(DataPathEdit);
    edit.ReconnectTime = Form.Text(ReconnectTimeEdit);
    const std::string language = Form.Text(LanguageComboBox);
    // The language file is found by its shown name; with no match it stays at its default.
    for (std::size_t i = 0; i < Tool->LanguageFiles.Count(); ++i)
        if (Tool->LanguageFiles.Name(i) == language) {
            edit.LanguageFile = Tool->LanguageFiles.File(i).FileName;
            break;
        }
    const auto checkDataPath = [](const std::string& oldPath, const std::string& newPath) {
        return CheckDataPath(Gui(), oldPath, newPath);
    };
    if (const auto refused = ApplyProbeEdit(edit, *Settings, checkDataPath)) {
        // Each refused field has its page and control; the access key is shown selected.
        struct TFocus {
            TProbeField Field;
            const char* Page;
            const char* Control;
        };
        // The refused field is looked up here to find its page and control.
        const TFocus focuses[] = {{TProbeField::AccessKey, ProbeControlTabSheet, PasswordEdit},
                                  {TProbeField::GId, ProbeControlTabSheet, ProbeGIDEdit},
                                  {TProbeField::Server, ProbeControlTabSheet, ServerEdit},
                                  {TProbeField::Name, ProbeControlTabSheet, NameEdit},
                                  {TProbeField::DataPath, FilesTabSheet, DataPathEdit}};
        for (const TFocus& focus : focuses)
            if (focus.Field == refused->Field)
                StopCheck(refused->Key, refused->English, focus.Page, focus.Control,
                          focus.Field == TProbeField::AccessKey);
        return;
    }
    // A failed save is shown by the caller; the window stays open and asks nothing.
    Settings->Save();

    const auto ask = [](const std::string& text) {
        return Gui().AskQuestion(CommonStrings.Attention, text);
    };
    // Prevents the restart question right after a start made by this same OK.
    bool justStarted = false;
    // An install that succeeds sets ServiceInstalled, so the start question follows at once.
    if (!ServiceInstalled &&
        ask(SafeFormat(CommonStrings.ServiceNotInstalled, {ServiceDisplayName})))
        InstallActionExecute();
    if (ServiceInstalled && !ServiceRunning &&
        ask(SafeFormat(CommonStrings.ServiceNotRunning, {ServiceDisplayName}))) {
        StartActionExecute();
        justStarted = true;
    }
    if (ServiceInstalled && ServiceRunning && !justStarted &&
        ask(SafeFormat(CommonStrings.ServiceRestart, {ServiceDisplayName}) + " " +
            CommonStrings.RestartNow)) {
        StopActionExecute();
        StartActionExecute();
    }
    // The window closes whatever was answered.
    Form.Close();
}

void TMainForm::Button10Click() {
    const std::string text = Form.Text(DataPathEdit);
    std::string chosen;
    // The chosen folder ends in a backslash, since the log's path is built on it.
    if (Form.BrowseForFolder(text, chosen))
        Form.SetText(DataPathEdit, IncludeTrailingBackslash(chosen));
}

void TMainForm::OpenLogFileButtonClick() {
    const std::string fileName = ProbeLogFileName(Form.Text(DataPathEdit));
    if (Platform().Files->FileExists(fileName)) {
        // A file that cannot be read throws, and Guarded shows the message.
        ShowProbeLog(fileName);
        return;
    }
    Gui().ShowMessage(SafeFormat(
        Translate("pas.probeadmin.logfilenotfound", "Logfile %s not found"), {fileName}));
}

void TMainForm::OpenLogDirButtonClick() {
    constexpr int ShowNormal = 1;
    const std::string folder = IncludeTrailingBackslash(Form.Text(DataPathEdit));
    // Results of 32 or below are taken as failure, as ShellExecute reports it.
    if (Platform().Shell->Execute(Form.Handle(), "explore", folder, ShowNormal) <= 32)
        Gui().ShowMessage(Translate("pas.probeadmin.foldernameinvalid", "Folder name invalid"));
}

void TMainForm::OpenTicketButtonClick() {
    OpenSupportTicketPage(Form.Handle());
}
