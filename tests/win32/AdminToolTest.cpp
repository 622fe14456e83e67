/*
 * Runs the admin tool's service workflows against the real Windows service control manager. A
 * TBoxAnswerer thread presses the buttons of every modal box the tool raises and records the box
 * texts for the checks. The RealAdminTool fixture puts the real Win32 platform in place and sets
 * the box caption, then initialises globals and common strings, and only then builds the tool.
 * Each test requires that no service of the test name exists when it starts. TearDown stops and
 * uninstalls any service left behind, deletes the registry tree the tests wrote and restores the
 * previous platform.
 */
#include "BoxAnswerer.h"
#include "WineCommand.h"
#include "environment/QelGlobals.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Platform.h"
#include "service/DorServices.h"
#include "service/QelAdminTools.h"
#include "translation/QelLanguage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Name is the service key the tests install, query and remove; Display is the name the expected
// box texts and the progress window title are built from.
const std::string Name = "VelkTestAdminService";
const std::string Display = "VELK Test Admin Service";
const char* const StandInKey = "software\\Dorvasen\\VELK Test\\Probe Stand-in";
// Must equal the application title set in SetUp, because TBoxAnswerer finds each box by this
// caption.
const std::string Title = "VELK Admin Tool Test";

std::string ProductDir() {
    // Callers append the executable name directly, so the converted folder has to end with a
    // separator.
    return WindowsPath(VELK_PRODUCT_DIR_UNIX);
}

void SetBehaviour(const char* behaviour) {
    HKEY key = nullptr;
    // In a void helper, a failing ASSERT_EQ returns only from the helper, not from the calling
    // test.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, StandInKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating NUL, as REG_SZ data needs: "ExitAtOnce" is 10 characters, so
    // 11 bytes are written.
    RegSetValueExA(key, "TestBehaviour", 0, REG_SZ, reinterpret_cast<const BYTE*>(behaviour),
                   static_cast<DWORD>(std::strlen(behaviour) + 1));
    RegCloseKey(key);
}

// The workflows with the real service control manager, the stand-in service and the real
// message boxes and progress window.
class RealAdminTool : public ::testing::Test {
protected:
    TWin32Platform Real;
    // Captured when the fixture is constructed, before SetUp swaps in the real platform, so
    // TearDown can restore it.
    TPlatform Previous = Platform();
    std::unique_ptr<TQelAdminTool> Tool;

    void SetUp() override {
        SetPlatform(Real.Get());
        // Message boxes raised by the tool carry this title, and the answerers look for exactly
        // that caption.
        Real.Gui.SetApplicationTitle(Title);
        InitGlobals();
        InitCommonStrings();
        // A failed assertion in SetUp skips the test body, so a leftover service never gets
        // installed over.
        ASSERT_FALSE(ServiceExists(Name)) << "another test left the service behind";
        Tool = std::make_unique<TQelAdminTool>(Real.Gui, 0);
    }
    void TearDown() override {
        if (ServiceExists(Name)) {
            try {
                // A failed stop is swallowed so that the uninstall and the rest of the restoring
                // still run.
                StopServiceAndWait(Name, &Real.Gui);
            } catch (const std::exception&) {
            }
            UninstallService(Name);
        }
        // The tool is destroyed while the real platform is still the current one.
        Tool.reset();
        // Runs whether or not the test wrote a behaviour, so no scripted behaviour carries over
        // into the next test.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "software\\Dorvasen");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "software\\Dorvasen");
        SetPlatform(Previous);
    }
};
} // namespace

TEST_F(RealAdminTool, InstallStartStopRemove) {
    const std::string exe = ProductDir() + "VELK Probe.exe";
    ASSERT_TRUE(Tool->InstallProbeService(exe, Name, Display, "Stand-in for the workflow tests"));
    EXPECT_TRUE(ServiceExists(Name));
    {
        // Installing a name that already exists fails with one box; the answerer presses OK and
        // keeps its text.
        TBoxAnswerer answerer(Title, IDOK);
        EXPECT_FALSE(Tool->InstallProbeService(exe, Name, Display, "again"));
        EXPECT_EQ(answerer.Texts(),
                  std::vector<std::string>{"The VelkTestAdminService could not be installed. "
                                           "Please re-run the installation program."});
    }
    EXPECT_TRUE(Tool->StartProbeService(Display, Name));
    EXPECT_TRUE(IsServiceRunning(Name));
    // Once StartProbeService has returned, its progress window, titled after the display name,
    // must no longer exist.
    EXPECT_FALSE(FindWindowA(nullptr, ("Trying to start service " + Display).c_str()))
        << "the progress window is gone";
    EXPECT_TRUE(Tool->StopProbeService(Display, Name));
    EXPECT_FALSE(IsServiceRunning(Name));
    EXPECT_TRUE(Tool->UninstallProbeService(Display, Name, false));
    // Removal through the service control manager can finish after the call returns, so this polls
    // for up to 50 × 100 ms = 5 s.
    for (int i = 0; i < 50 && ServiceExists(Name); ++i)
        Sleep(100);
    EXPECT_FALSE(ServiceExists(Name));
}

TEST_F(RealAdminTool, AServiceThatExitsAtOnceCouldNotBeStarted) {
    SetBehaviour("ExitAtOnce");
    ASSERT_TRUE(Tool->InstallProbeService(ProductDir() + "VELK Probe.exe", Name, Display, "x"));
    // Created before the call because the error box is modal and blocks StartProbeService until a
    // button is pressed.
    TBoxAnswerer answerer(Title, IDOK);
    EXPECT_FALSE(Tool->StartProbeService(Display, Name));
    EXPECT_EQ(answerer.Texts(), std::vector<std::string>{Display + " could not be started"});
    EXPECT_FALSE(IsServiceRunning(Name));
}

TEST_F(RealAdminTool, LanguageFilesOfARealFolder) {
    Tool->ListLanguageFiles();
    std::vector<std::pair<std::string, std::string>> listed;
    // Collects pairs of (display name, file name) in the tool's list order, which is the order
    // compared below.
    for (std::size_t i = 0; i < Tool->LanguageFiles.Count(); ++i)
        listed.emplace_back(Tool->LanguageFiles.Name(i), Tool->LanguageFiles.File(i).FileName);
    // In the system's order of display names: case ignored, accented letters among the others.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"Deutsch", "Deutsch.lng"},
                          {"English", "English.lng"},
                          {"Espa\361ol", "Espanol.lng"},
                          {"Fran\347ais", "Francais.lng"},
                          {"Italiano", "Italiano.lng"},
                          {"Nederlands", "Nederlands.lng"},
                          {"Portugu\352s (Brasil)", "Portugues.lng"},
                      }));

    // A file another process holds without sharing is listed under its file name.
    const std::string held = LanguageDir + "Held.lng";
    {
        // A share mode of 0 lets no other handle open the file while this one is held.
        const TFileHandle file =
            OwnFile(CreateFileA(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        Tool->ListLanguageFiles();
        // The held file still counts: exactly one entry more than before.
        ASSERT_EQ(Tool->LanguageFiles.Count(), listed.size() + 1);
        // Looked up by its display name, which for an unreadable file is the file name without
        // ".lng".
        const int index = Tool->LanguageFiles.IndexOf("Held");
        ASSERT_GE(index, 0);
        EXPECT_EQ(Tool->LanguageFiles.File(static_cast<std::size_t>(index)).FileName, "Held.lng");
    }
    // Deleted only after the handle's scope has closed it, because an open handle without delete
    // sharing would make the delete fail.
    DeleteFileA(held.c_str());
}
