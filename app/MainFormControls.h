/*
 * Names the main window's controls once, as string constants each equal to its own identifier,
 * grouped by the page that holds them; the layout, the handlers and the find bar all look controls
 * up by these strings.
 */
#pragma once

// The names of the main window's controls, for its layout, its logic, the tests and the UI
// driver: a misspelt name fails to compile instead of failing at run time.
namespace mainform {
inline constexpr const char* MainForm = "MainForm";

// The probe control page: the probe's name, how it reaches the core server, its GID, access key,
// outgoing address and language.
inline constexpr const char* ProbeControlTabSheet = "ProbeControlTabSheet";
inline constexpr const char* ProbeDetailGroupBox = "ProbeDetailGroupBox";
inline constexpr const char* NameEdit = "NameEdit";
inline constexpr const char* ReconnectTimeEdit = "ReconnectTimeEdit";
inline constexpr const char* ReconnectUnitLabel = "ReconnectUnitLabel";
inline constexpr const char* ServerConnectionGroupBox = "ServerConnectionGroupBox";
inline constexpr const char* LocalRadioButton = "LocalRadioButton";
inline constexpr const char* RemoteRadioButton = "RemoteRadioButton";
inline constexpr const char* ServerEdit = "ServerEdit";
inline constexpr const char* PortLabel = "PortLabel";
inline constexpr const char* PortEdit = "PortEdit";
inline constexpr const char* PortStandardLabel = "PortStandardLabel";
// Read-only until the GID button's warning is answered yes.
inline constexpr const char* ProbeGIDEdit = "ProbeGIDEdit";
inline constexpr const char* ProbeGIDButton = "ProbeGIDButton";
inline constexpr const char* PasswordEdit = "PasswordEdit";
// Enabled only for a remote server whose access key text differs from the shown placeholder.
inline constexpr const char* Password2Edit = "Password2Edit";
inline constexpr const char* OutgoingIPGroupBox = "OutgoingIPGroupBox";
// Item 0 is the automatic choice; the host's addresses follow it.
inline constexpr const char* LocalIPComboBox = "LocalIPComboBox";
inline constexpr const char* LanguageGroupBox = "LanguageGroupBox";
inline constexpr const char* LanguageComboBox = "LanguageComboBox";
inline constexpr const char* TestConnectionButton = "TestConnectionButton";
inline constexpr const char* TestConnectionLabel = "TestConnectionLabel";

// The service page: its buttons are enabled from the installed and running flags.
inline constexpr const char* ServiceTabSheet = "ServiceTabSheet";
inline constexpr const char* ProbeServiceGroupBox = "ProbeServiceGroupBox";
inline constexpr const char* InstallButton = "InstallButton";
inline constexpr const char* UninstallButton = "UninstallButton";
inline constexpr const char* StartButton = "StartButton";
inline constexpr const char* StopButton = "StopButton";
inline constexpr const char* ServiceStateLabel = "ServiceStateLabel";
// Shown only while the service's executable is missing.
inline constexpr const char* NotFoundLabel = "NotFoundLabel";

// The files page: the data path, the probe's log and its find bar.
inline constexpr const char* FilesTabSheet = "FilesTabSheet";
inline constexpr const char* PathGroupBox = "PathGroupBox";
inline constexpr const char* DataPathEdit = "DataPathEdit";
inline constexpr const char* Button10 = "Button10"; // "...": the folder choice
inline constexpr const char* LogGroupBox = "LogGroupBox";
inline constexpr const char* OpenLogFileButton = "OpenLogFileButton";
inline constexpr const char* OpenLogDirButton = "OpenLogDirButton";
// While checked, the log is read again every 500 ms.
inline constexpr const char* FollowCheckBox = "FollowCheckBox";
inline constexpr const char* FindButton = "FindButton";
// The find bar, shown by FindButton or Ctrl+F.
inline constexpr const char* FindEdit = "FindEdit";
inline constexpr const char* FindPreviousButton = "FindPreviousButton";
inline constexpr const char* FindNextButton = "FindNextButton";
inline constexpr const char* FindCountLabel = "FindCountLabel";
inline constexpr const char* MatchCaseCheckBox = "MatchCaseCheckBox";
inline constexpr const char* FilterCheckBox = "FilterCheckBox";
// Its bounds move down and shrink while the find bar shows.
inline constexpr const char* LogMemo = "LogMemo";

// The about page: version text and the support actions.
inline constexpr const char* AboutTabSheet = "AboutTabSheet";
inline constexpr const char* VersionMemo = "VersionMemo";
inline constexpr const char* OpenTicketButton = "OpenTicketButton";
inline constexpr const char* SupportBundleButton = "SupportBundleButton";

// OK and Cancel sit on the window itself, below the pages.
inline constexpr const char* OkButton = "OkButton";
inline constexpr const char* CancelButton = "CancelButton";
} // namespace mainform
