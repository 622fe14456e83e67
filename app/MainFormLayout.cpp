/*
 * Holds the main window's design as one table of rows, each a control's layout and, optionally,
 * the English default for its caption's translation. MainFormLayout keeps only the layouts.
 * MainFormCaptionTranslations keeps only the rows that have a translation, in the same order.
 * Controls are named by the shared name constants, so the layout, the handlers and the
 * translations agree.
 */
#include "MainFormLayout.h"

#include "Banner.h"
#include "MainFormControls.h"
#include "settings/ProbeDefaults.h"

#include <string>

using namespace mainform;

namespace {
using K = TControlKind;
// The flag for controls that the Tab key reaches.
constexpr unsigned Tab = ctl::TabStop;

// The tab control's rectangle; every page shares it.
constexpr int PageLeft = 8, PageTop = 48, PageWidth = 578, PageHeight = 409;

// Shown as the title until the window's captions are translated at creation.
const std::string DesignedTitle = "VELK Network Monitor - Probe Administration Tool";
const std::string TitleTranslation = "VELK Network Monitor - Probe Administration Tool";

// One control of the window: its layout with the designed caption (an edit's: its label), and
// beside it the English default of the caption's translation, which replaces the designed caption
// when the window is created. Where the two differ, they differ on purpose.
struct TRow {
    TControlLayout Layout;
    const char* Translation = nullptr; // none: the designed caption stays
    // Example: InstallButton's key "InstallAction" makes its translation key
    // "pas.probeadmin.components.InstallAction".
    const char* Key = nullptr;         // when not the control's name: the action that it shows
};

// Called by both public functions, so each gets its own copy of the table.
std::vector<TRow> Rows() {
    std::vector<TRow> rows;
    const auto add = [&rows](TRow row) { rows.push_back(std::move(row)); };
    // Every page has no parent and takes the tab control's rectangle; only its name and captions
    // differ.
    const auto page = [&](const char* name, const char* caption, const char* translation) {
        add({{name, K::Page, "", PageLeft, PageTop, PageWidth, PageHeight, caption}, translation});
    };

    page(ProbeControlTabSheet, "Probe control", "Probe control");
    add({{ProbeDetailGroupBox, K::GroupBox, ProbeControlTabSheet, 16, 78, 562, 64,
          "Probe &details"},
         "Probe &details"});
    // For an edit, the string after the limits is its label's caption, and the translation goes to
    // that label.
    add({{NameEdit, K::Edit, ProbeDetailGroupBox, 28, 110, 330, 21, "", Tab, 0, 0,
          "&Name of the probe:"},
         "&Name of the probe:"});
    // The edit starts with the default reconnect time as its text.
    add({{ReconnectTimeEdit, K::Edit, ProbeDetailGroupBox, 380, 110, 80, 21,
          std::to_string(DefaultReconnectTime), Tab, 0, 0, "&Reconnect Time:"},
         "&Reconnect Time:"});
    add({{ReconnectUnitLabel, K::Label, ProbeDetailGroupBox, 466, 113, 40, 13, "sec"}, "sec"});
    add({{ServerConnectionGroupBox, K::GroupBox, ProbeControlTabSheet, 16, 148, 562, 196,
          "&Server connection"},
         "&Server connection"});
    // The designed caption ends in a blank, its translation does not.
    add({{LocalRadioButton, K::RadioButton, ServerConnectionGroupBox, 28, 166, 540, 17,
          "Connect to &local core server (via 127.0.0.1 and port specified below) ",
          Tab | ctl::Checked},
         "Connect to &local core server (via 127.0.0.1 and port specified below)"});
    add({{RemoteRadioButton, K::RadioButton, ServerConnectionGroupBox, 28, 186, 540, 17,
          "Connect to re&mote core server (via settings specified below)", Tab},
         "Connect to re&mote core server (via settings specified below)"});
    add({{ServerEdit, K::Edit, ServerConnectionGroupBox, 28, 228, 330, 21, "", Tab, 0, 0,
          "Ser&ver (IP or DNS name):"},
         "Ser&ver (IP or DNS name):"});
    add({{PortLabel, K::Label, ServerConnectionGroupBox, 380, 212, 60, 13, "&Port:"}, "&Port:"});
    // A spin edit limited to the range 0 to 65535 and starting at the default port; it has no
    // caption to translate.
    add({{PortEdit, K::SpinEdit, ServerConnectionGroupBox, 380, 228, 80, 21,
          std::to_string(DefaultServerPort), Tab, 0, 65535}});
    // No translation row: the window's creation sets this caption separately, because its text
    // holds the port number.
    add({{PortStandardLabel, K::Label, ServerConnectionGroupBox, 466, 231, 105, 13,
          "(Standard: " + std::to_string(DefaultServerPort) + ")"}});
    // OK reads back whether this edit is still read-only to decide whether the GID may be changed.
    add({{ProbeGIDEdit, K::Edit, ServerConnectionGroupBox, 28, 270, 330, 21, "",
          Tab | ctl::ReadOnly, 0, 0, "Probe &GID:"},
         "Probe &GID:"});
    add({{ProbeGIDButton, K::Button, ServerConnectionGroupBox, 380, 268, 100, 25, "&Edit GID...",
          Tab},
         "&Edit GID..."});
    // "Key" is capitalised as designed, not in its translation.
    add({{PasswordEdit, K::Edit, ServerConnectionGroupBox, 28, 312, 250, 21, "",
          Tab | ctl::Password, 0, 0, "&Access Key:"},
         "&Access key:"});
    // Disabled at first; the idle update enables it once a remote key is typed.
    add({{Password2Edit, K::Edit, ServerConnectionGroupBox, 300, 312, 250, 21, "",
          Tab | ctl::Password | ctl::Disabled, 0, 0, "Confirm Access &Key:"},
         "Confirm Access &Key:"});
    add({{OutgoingIPGroupBox, K::GroupBox, ProbeControlTabSheet, 16, 350, 275, 52,
          "Outgoing &IP for monitoring requests"},
         "Outgoing &IP for monitoring requests"});
    // The address list is filled at run time, so it has no caption.
    add({{LocalIPComboBox, K::ComboBox, OutgoingIPGroupBox, 28, 370, 250, 21, "", Tab}});
    // Designed and translated in other words.
    add({{LanguageGroupBox, K::GroupBox, ProbeControlTabSheet, 303, 350, 275, 52,
          "Lang&uage for Probe Administration Tool"},
         "Probe Administration Tool Lang&uage"});
    add({{LanguageComboBox, K::ComboBox, LanguageGroupBox, 315, 370, 250, 21, "", Tab}});
    add({{TestConnectionButton, K::Button, ProbeControlTabSheet, 16, 414, 130, 25,
          "&Test connection", Tab},
         "&Test connection"});
    // Shows how far a connection test has come while it runs.
    add({{TestConnectionLabel, K::Label, ProbeControlTabSheet, 156, 420, 422, 13, ""}});

    page(ServiceTabSheet, "Service Control", "Service Control");
    add({{ProbeServiceGroupBox, K::GroupBox, ServiceTabSheet, 16, 78, 562, 88,
          "&VELK Probe Service"},
         "&VELK Probe Service"});
    // The service buttons' translations are keyed by their actions, not by the buttons' names.
    add({{InstallButton, K::Button, ProbeServiceGroupBox, 28, 102, 120, 25, "&Install", Tab},
         "&Install",
         "InstallAction"});
    add({{UninstallButton, K::Button, ProbeServiceGroupBox, 162, 102, 120, 25, "&Uninstall", Tab},
         "&Uninstall",
         "UninstallAction"});
    add({{StartButton, K::Button, ProbeServiceGroupBox, 296, 102, 120, 25, "&Start", Tab},
         "&Start",
         "StartAction"});
    add({{StopButton, K::Button, ProbeServiceGroupBox, 430, 102, 120, 25, "S&top", Tab},
         "S&top",
         "StopAction"});
    // The service's state as the service control manager reports it.
    add({{ServiceStateLabel, K::Label, ProbeServiceGroupBox, 28, 138, 540, 13, ""}});
    // Hidden at first; the idle update shows it when the executable is missing.
    add({{NotFoundLabel, K::Label, ServiceTabSheet, 28, 184, 540, 40,
          "The VELK Probe Sevice (VELKProbeService.exe) could not be found! Please re-run the "
          "installation program.",
          ctl::Hidden | ctl::Bold | ctl::WordWrap},
         "The VELK Probe Sevice (VELKProbeService.exe) could not be found! Please re-run the "
         "installation program."});

    page(FilesTabSheet, "Files / Directories", "Files / Directories");
    add({{PathGroupBox, K::GroupBox, FilesTabSheet, 16, 78, 562, 64,
          "Path for probe data &storage:"},
         "Path for probe data &storage:"});
    add({{DataPathEdit, K::Edit, PathGroupBox, 28, 110, 500, 21, "", Tab, 0, 0, "P&ath:"},
         "P&ath:"});
    add({{Button10, K::Button, PathGroupBox, 534, 110, 32, 21, "...", Tab}});
    add({{LogGroupBox, K::GroupBox, FilesTabSheet, 16, 148, 562, 300, "&Log"}, "&Log"});
    add({{OpenLogFileButton, K::Button, LogGroupBox, 28, 166, 150, 25, "Open Log F&ile...", Tab},
         "Open Log F&ile..."});
    // In reading order: the Follow box lies between the two buttons.
    add({{FollowCheckBox, K::CheckBox, LogGroupBox, 192, 170, 140, 17, "Follo&w", Tab}, "Follo&w"});
    add({{FindButton, K::Button, LogGroupBox, 336, 166, 74, 25, "&Find...", Tab}, "&Find..."});
    add({{OpenLogDirButton, K::Button, LogGroupBox, 416, 166, 150, 25, "Open Log &Directory...",
          Tab},
         "Open Log &Directory..."});
    // The find bar: two rows that the log view makes room for while they show.
    constexpr unsigned Bar = Tab | ctl::Hidden;
    // The find edit sits where the log view's top is while the bar is hidden; it has no caption.
    add({{FindEdit, K::Edit, LogGroupBox, 28, 198, 200, 21, "", Bar}});
    add({{FindPreviousButton, K::Button, LogGroupBox, 234, 197, 74, 23, "&Previous", Bar},
         "&Previous"});
    add({{FindNextButton, K::Button, LogGroupBox, 312, 197, 74, 23, "&Next", Bar}, "&Next"});
    // Hidden but with no tab stop: the count label takes no focus.
    add({{FindCountLabel, K::Label, LogGroupBox, 394, 202, 172, 13, "", ctl::Hidden}});
    add({{MatchCaseCheckBox, K::CheckBox, LogGroupBox, 28, 224, 160, 17, "&Match case", Bar},
         "&Match case"});
    add({{FilterCheckBox, K::CheckBox, LogGroupBox, 192, 224, 220, 17, "Only matc&hing lines", Bar},
         "Only matc&hing lines"});
    // Flagged as a log view; the find bar works through this control's log view model.
    add({{LogMemo, K::Memo, LogGroupBox, LogViewLeft, LogViewTop, LogViewWidth, LogViewHeight, "",
          Tab | ctl::ReadOnly | ctl::LogView}});

    page(AboutTabSheet, "About", "About");
    // The designed text is replaced with the about text when the window is shown.
    add({{VersionMemo, K::Memo, AboutTabSheet, 16, 78, 562, 309, "Will be filled in Form.Show",
          Tab | ctl::ReadOnly}});
    add({{SupportBundleButton, K::Button, AboutTabSheet, 16, 393, 562, 25,
          "&Save support information...", Tab},
         "&Save support information..."});
    add({{OpenTicketButton, K::Button, AboutTabSheet, 16, 424, 562, 25,
          "Open Support &Ticket (opens browser window)...", Tab},
         "Open Support &Ticket (opens browser window)..."});

    // No parent: the OK and Cancel buttons sit on the window below the pages, and OK is the
    // default button.
    add({{OkButton, K::Button, "", 8, 464, 90, 25, "&Ok", Tab | ctl::Default}, "&Ok", "OkAction"});
    // With no key, its translation key is the button's own name.
    add({{CancelButton, K::Button, "", 497, 464, 90, 25, "&Cancel", Tab | ctl::Cancel}, "&Cancel"});
    return rows;
}
} // namespace

// The window's name, designed title, size of 595 by 497, Tahoma 8 and the banner painter; the
// banner's 42-pixel height sits above the pages' top of 48.
TFormLayout MainFormLayout() {
    TFormLayout layout{MainForm, DesignedTitle, 595, 497, "Tahoma", 8, {}, PaintBanner};
    for (TRow& row : Rows())
        layout.Controls.push_back(std::move(row.Layout));
    return layout;
}

std::vector<TCaptionTranslation> MainFormCaptionTranslations() {
    // The title comes first, with no control and the window's name as its key.
    std::vector<TCaptionTranslation> translations{{"", MainForm, TitleTranslation}};
    for (const TRow& row : Rows()) {
        if (!row.Translation) continue;
        // An edit's row translates its label.
        const std::string control =
            row.Layout.Kind == K::Edit ? EditLabel(row.Layout.Name) : row.Layout.Name;
        translations.push_back({control, row.Key ? row.Key : control, row.Translation});
    }
    return translations;
}
