/*
 * Checks the real Win32 platform's view of the environment. It covers where the program, data and
 * language folders lie, and how system error texts are trimmed. It also covers case-free
 * comparison in the system's locale, the millisecond clock, file size, write-time and free-space
 * queries, and creating folder paths. The RealEnvironment fixture installs TWin32Platform before
 * each test and restores the previous platform afterwards. Tests that write files make their own
 * folder under the temp folder or the common application data folder, and remove what they made at
 * the end.
 */
#include "environment/QelGlobals.h"
#include "platform/QelError.h"
#include "platform/SystemErrorText.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Platform.h"

#include <gtest/gtest.h>

namespace {
class RealEnvironment : public ::testing::Test {
protected:
    TWin32Platform Real;
    TPlatform Previous = Platform();
    void SetUp() override { SetPlatform(Real.Get()); }
    void TearDown() override { SetPlatform(Previous); }
};

// GetTempPathA returns the path with a trailing backslash, so callers append folder names
// directly.
std::string TempDir() {
    char buffer[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, buffer);
    return buffer;
}
} // namespace

TEST_F(RealEnvironment, ProgramDirIsTheFolderOfThisExecutable) {
    // Fills ProductName, ProgramDir and LanguageDir, which this test reads; the other tests do not
    // depend on them.
    InitGlobals();
    EXPECT_EQ(ProductName, "VELK Network Monitor");
    ASSERT_GE(ProgramDir.size(), 3u);
    // A drive-letter path such as "C:\x\" has ":\" at offsets 1 and 2.
    EXPECT_EQ(ProgramDir.substr(1, 2), ":\\");
    EXPECT_EQ(ProgramDir.back(), '\\');
    EXPECT_NE(ProgramDir.find("\\tests\\win32\\"), std::string::npos) << ProgramDir;
    EXPECT_TRUE(Real.Files.FileExists(ProgramDir + "test_win32_foundation.exe"));
    EXPECT_EQ(LanguageDir, ProgramDir + "language\\");
}

TEST_F(RealEnvironment, CommonAppDataDirIsTheSystemsProgramData) {
    // Has no trailing separator, while DefaultDataDir, built under it, ends with one.
    EXPECT_EQ(CommonAppDataDir(), "C:\\ProgramData");
    EXPECT_EQ(DefaultDataDir(), "C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7\\");
    EXPECT_TRUE(Real.Files.DirectoryExists(CommonAppDataDir()));
}

TEST_F(RealEnvironment, LanguageFolderAnswersToBothSpellings) {
    const std::string base = TempDir() + "velk-globals-test\\";
    CreateDirectoryA(base.c_str(), nullptr);
    CreateDirectoryA((base + "language").c_str(), nullptr);
    const std::string file = base + "language\\English.lng";
    {
        const TFileHandle out = OwnFile(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(out);
        DWORD written = 0;
        // 14 is the length of "name=English\r\n" without a terminator, so exactly that line is
        // written.
        WriteFile(out.get(), "name=English\r\n", 14, &written, nullptr);
    }
    EXPECT_EQ(ReadFileHead(base + "language\\English.lng", 512), "name=English\r\n");
    // The capitalised spelling reaches the same file because Windows folder names are compared
    // without case.
    EXPECT_EQ(ReadFileHead(base + "Language\\English.lng", 512), "name=English\r\n");
    EXPECT_TRUE(Real.Files.DirectoryExists(base + "Language"));

    // Held open by a writer: no sharing for our read, so the platform's sharing error.
    {
        const TFileHandle held =
            OwnFile(CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        // The expected message is built with the same SystemErrorText, so the two texts must match
        // exactly.
        try {
            ReadFileHead(file, 512);
            // Reached only if ReadFileHead returned normally instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const EQelError& error) {
            EXPECT_EQ(error.Message(), SystemErrorText(Real.System, ERROR_SHARING_VIOLATION));
            EXPECT_FALSE(error.Message().empty());
        }
    }
    DeleteFileA(file.c_str());
    RemoveDirectoryA((base + "language").c_str());
    RemoveDirectoryA(base.c_str());
}

TEST_F(RealEnvironment, SystemErrorTextIsTrimmed) {
    // The check is that no period, line break or space is left at the end of the text.
    const std::string text = SystemErrorText(Real.System, ERROR_ACCESS_DENIED);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), ' ');
}

TEST_F(RealEnvironment, NamesCompareWithoutCaseInTheSystemsLocale) {
    const struct {
        const char* A;
        const char* B;
        int Sign;
    } cases[] = {
        {"info", "INFO", 0},
        {"\xC4rger", "\xE4RGER", 0}, // Windows-1252 "Ärger"
        {"Deutsch", "english", -1},
        {"\xC4rger", "Zorn", -1}, // the locale sorts "Ä" with "A", not after "Z"
    };
    for (const auto& c : cases) {
        const int result = Real.System.CompareTextIgnoreCase(c.A, c.B);
        // (result > 0) - (result < 0) reduces any result to -1, 0 or 1; for example, -27 gives 0 -
        // 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.A << " " << c.B;
    }
}

TEST_F(RealEnvironment, TheClockMovesWithSleep) {
    const std::uint64_t before = Real.System.Milliseconds();
    Real.System.Sleep(50);
    // 40 rather than 50 leaves 10 ms of slack for the clock's granularity.
    EXPECT_GE(Real.System.Milliseconds() - before, 40u);
}

TEST_F(RealEnvironment, AFilesSizeAndWriteTimeAndTheVolumesFreeSpace) {
    const std::string base = TempDir() + "velk-file-times\\";
    CreateDirectoryA(base.c_str(), nullptr);
    const auto write = [](const std::string& path, const std::string& bytes, WORD year) {
        const TFileHandle out = OwnFile(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        // The SYSTEMTIME fields run year, month, day of week, day, hour, and so on, so this is the
        // 1st of May at 12:00 of the given year.
        SYSTEMTIME time{year, 5, 0, 1, 12, 0, 0, 0};
        FILETIME stamp{};
        SystemTimeToFileTime(&time, &stamp);
        // Only the last write time is set; the null creation and access times are left as they
        // are.
        SetFileTime(out.get(), nullptr, nullptr, &stamp);
    };
    write(base + "old.log", "12345", 2020);
    write(base + "new.log", "1", 2024);
    std::uint64_t oldSize = 0, oldTime = 0, newSize = 0, newTime = 0;
    ASSERT_TRUE(Real.Files.FileSizeAndTime(base + "old.log", oldSize, oldTime));
    ASSERT_TRUE(Real.Files.FileSizeAndTime(base + "new.log", newSize, newTime));
    EXPECT_EQ(oldSize, 5u);
    EXPECT_EQ(newSize, 1u);
    // The value is a FILETIME count of 100 ns intervals, so a later time is a larger number.
    EXPECT_GT(newTime, oldTime) << "a later write time is a larger number";
    EXPECT_FALSE(Real.Files.FileSizeAndTime(base + "none.log", newSize, newTime));
    EXPECT_FALSE(Real.Files.FileSizeAndTime(base, newSize, newTime)) << "a folder is no file";

    std::uint64_t free = 0;
    EXPECT_TRUE(Real.Files.FreeSpace(base, free));
    EXPECT_GT(free, 0u);
    // A folder that does not exist gives false rather than a free-space figure.
    EXPECT_FALSE(Real.Files.FreeSpace(base + "no-such-folder\\", free));
    DeleteFileA((base + "old.log").c_str());
    DeleteFileA((base + "new.log").c_str());
    RemoveDirectoryA(base.c_str());
}

TEST_F(RealEnvironment, CreatingFoldersMakesTheWholePathOrNothing) {
    // Made under common application data rather than the temp folder, and removed level by level
    // at the end.
    const std::string base = CommonAppDataDir() + "velk-create-test\\";
    ASSERT_TRUE(Real.Files.CreateDirectories(base + "one\\two"));
    EXPECT_TRUE(Real.Files.DirectoryExists(base + "one\\two"));

    // A last level longer than a name may be: the levels made on the way are gone again.
    const std::string refused = base + "three\\four\\" + std::string(300, 'x');
    EXPECT_FALSE(Real.Files.CreateDirectories(refused));
    // "three" and "four" would have been created before the failure, so their absence shows the
    // rollback.
    EXPECT_FALSE(Real.Files.DirectoryExists(base + "three"));
    EXPECT_TRUE(Real.Files.DirectoryExists(base + "one\\two")) << "what was there stays";

    RemoveDirectoryA((base + "one\\two").c_str());
    RemoveDirectoryA((base + "one").c_str());
    RemoveDirectoryA(base.c_str());
}
