// Following the probe's log: appended bytes, no change, a shorter (rotated) file, and the NUL
// that ends the text; then the same through the window's Follow box.
#include "app/LogFile.h"
#include "app/MainFormControls.h"
#include "app/MainFormLayout.h"
#include "app/VELKProbeAdminMain.h"
#include "environment/QelGlobals.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/HeadlessForm.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

using namespace mainform;

namespace {
// The data folder that the FollowBox fixture types, "C:\\Data", joined with the fixed log name;
// ProbeLogFileName("C:\\Data") yields exactly this path.
const std::string Log = "C:\\Data\\Logs (System)\\VELK Probe Log (1).log";
} // namespace

TEST(LogFollow, WhatTheFileHasGainedSinceItWasRead) {
    // Each case reads Before in full, swaps the file for After, then follows once; Offset is where
    // the next follow starts. In "appended" Before is 4 bytes and After is 9, so bytes 4 to 9
    // ("\r\nc\r\n") come back and Offset becomes 9. In "rotated" After (4 bytes) is shorter than
    // the 6 already read, so it is reloaded whole.
    const struct {
        const char* Case;
        std::string Before;
        std::string After; // empty: the file is gone
        TLogChange Change;
        std::string Bytes;
        std::uint64_t Offset;
    } cases[] = {
        {"appended", "a\r\nb", "a\r\nb\r\nc\r\n", TLogChange::Appended, "\r\nc\r\n", 9},
        {"no change", "a\r\n", "a\r\n", TLogChange::None, "", 3},
        {"rotated to a shorter file", "a\r\nb\r\n", "new\n", TLogChange::Reloaded, "new\n", 4},
        {"appended up to a NUL", "a\n", "a\nb\n\0c\n"s, TLogChange::Appended, "b\n", 7},
        {"after a NUL nothing shows", "a\n\0b"s, "a\n\0b\nc\n"s, TLogChange::None, "", 4},
        {"a NUL in a rotated file", "a\nb\nc\n", "n\0x"s, TLogChange::Reloaded, "n", 3},
        {"the file is gone for now", "a\n", "", TLogChange::None, "", 2},
    };
    // The NUL cases use the s suffix so the literal keeps the bytes after the NUL. If the first
    // read met a NUL, later growth is ignored and Offset stays at 4. A NUL met while following
    // still moves Offset to the file's end (7) but returns only the text before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TFakePlatform platform;
        platform.Files.PutFile(Log, c.Before);
        TLogPosition position;
        ReadProbeLog(Log, position);
        // Fresh fake files drop Before and any hold, so After stands alone, or there is no file at
        // all; then the position stays at 2.
        platform.Files = TFakeFiles();
        if (!c.After.empty()) platform.Files.PutFile(Log, c.After);
        // The running service holds the log open for writing and lets others read it.
        platform.Files.HoldOpen(Log, files::ShareRead);
        const TLogUpdate update = FollowProbeLog(position);
        EXPECT_EQ(update.Change, c.Change);
        EXPECT_EQ(update.Bytes, c.Bytes);
        EXPECT_EQ(position.Offset, c.Offset);
        EXPECT_EQ(position.FileName, Log);
    }
}

TEST(LogFollow, TheWholeLogEndsAtItsFirstNul) {
    TFakePlatform platform;
    // "one\ntwo" is 7 bytes, the NUL is the 8th and "three\n" brings the total to 14. Offset
    // covers the whole file while the text stops at the NUL and Ended is set.
    platform.Files.PutFile(Log, "one\ntwo\0three\n"s);
    TLogPosition position;
    EXPECT_EQ(ReadProbeLog(Log, position), "one\ntwo");
    EXPECT_TRUE(position.Ended);
    EXPECT_EQ(position.Offset, 14u);
}

namespace {
class FollowBox : public ::testing::Test {
protected:
    TFakePlatform Platform;
    THeadlessGui& Gui = Platform.Gui;
    std::unique_ptr<THeadlessForm> Form;
    std::unique_ptr<TMainForm> Main;

    // Typing "C:\\Data" on the Files page points the window at Log, so the tests below put their
    // content there.
    void SetUp() override {
        Platform.System.ModulePath = "C:\\Program Files\\VELK Network Monitor\\VELKProbeAdmin.exe";
        InitGlobals();
        Form = std::make_unique<THeadlessForm>(MainFormLayout());
        Main = std::make_unique<TMainForm>(*Form);
        Main->Run();
        Form->ShowPage(FilesTabSheet);
        Form->Type(DataPathEdit, "C:\\Data");
    }
    // Main is destroyed first so boxes raised while it shuts down are checked too; no pending
    // boxes means every expected box was shown.
    void TearDown() override {
        Main.reset();
        EXPECT_TRUE(Gui.Unexpected.empty()) << ::testing::PrintToString(Gui.Unexpected);
        EXPECT_EQ(Gui.PendingBoxes(), 0u);
    }
    // Advancing the fake clock and then processing messages lets the window's timer fire; a 500 ms
    // step is enough for each update below.
    void Wait(std::uint64_t milliseconds) {
        Platform.System.Clock += milliseconds;
        Gui.ProcessMessages();
    }
    std::string Shown() const { return Form->Text(LogMemo); }
};
} // namespace

TEST_F(FollowBox, ShowsWhatTheProbeAppendsWithinASecond) {
    Platform.Files.PutFile(Log, "one\n");
    Form->Click(OpenLogFileButton);
    EXPECT_FALSE(Form->ShowsEnd(LogMemo)) << "opened at the top";
    Form->Click(FollowCheckBox);
    EXPECT_TRUE(Form->Checked(FollowCheckBox));
    EXPECT_TRUE(Form->ShowsEnd(LogMemo));

    // A bare LF becomes CRLF in the memo, and a trailing unfinished line such as "thr" is shown
    // already ended.
    Platform.Files.PutFile(Log, "one\ntwo\n");
    Wait(500);
    EXPECT_EQ(Shown(), "one\r\ntwo\r\n");
    Platform.Files.PutFile(Log, "one\ntwo\nthr");
    Wait(500);
    EXPECT_EQ(Shown(), "one\r\ntwo\r\nthr\r\n") << "a line under way shows too";
    Platform.Files.PutFile(Log, "one\ntwo\nthree\n");
    Wait(500);
    EXPECT_EQ(Shown(), "one\r\ntwo\r\nthree\r\n");

    // Content shorter than what was read replaces everything, and the view stays at the end.
    Platform.Files.PutFile(Log, "new\n"); // rotated
    Wait(500);
    EXPECT_EQ(Shown(), "new\r\n");
    EXPECT_TRUE(Form->ShowsEnd(LogMemo));

    // Unticking stops the polling: a full second later the appended line is still absent.
    Form->Click(FollowCheckBox);
    Platform.Files.PutFile(Log, "new\nmore\n");
    Wait(500);
    Wait(500);
    EXPECT_EQ(Shown(), "new\r\n") << "no longer followed";
}

TEST_F(FollowBox, WaitsForALogThatDoesNotExistYet) {
    // Only one not-found box is expected, so the later ticks that find no file raise none.
    Gui.ExpectMessage("Logfile C:\\Data\\Logs (System)\\VELK Probe Log (1).log not found");
    Form->Click(FollowCheckBox);
    Wait(500);
    EXPECT_EQ(Shown(), "");
    Platform.Files.PutFile(Log, "started\r\n");
    Wait(500);
    EXPECT_EQ(Shown(), "started\r\n");
    EXPECT_TRUE(Form->ShowsEnd(LogMemo));
}

TEST_F(FollowBox, KeepsTryingALogThatCannotBeReadNow) {
    Platform.Files.PutFile(Log, "kept\n");
    Platform.Files.HoldOpen(Log, files::ShareNone); // another program holds it for itself
    Gui.ExpectError("Cannot open file \"" + Log + "\". System error 32");
    Form->Click(FollowCheckBox);
    EXPECT_TRUE(Form->Checked(FollowCheckBox));
    // Fresh fake files release the exclusive hold; the next tick reads the file although the error
    // was shown.
    Platform.Files = TFakeFiles();
    Platform.Files.PutFile(Log, "kept\nmore\n");
    Wait(500);
    EXPECT_EQ(Shown(), "kept\r\nmore\r\n");
}
