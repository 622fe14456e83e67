// The README's batch examples, every ```bat block of it as it stands, run by the system's command
// interpreter against the installed product: the stand-in service in place of the probe and a
// listener on the loopback address in place of the core server.
#include "ConfigRun.h"
#include "ProductSession.h"
#include "UiDriver.h"
#include "tests/win32/LoopbackSocket.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {
const std::string DataRoot = "C:\\velk-readme\\";

std::vector<std::string> BatchExamples() {
    std::ifstream readme(WindowsPath(VELK_README), std::ios::binary);
    std::vector<std::string> blocks;
    bool inBlock = false;
    std::string line;
    while (std::getline(readme, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool fence = line.rfind("```", 0) == 0;
        if (!inBlock && fence && line.substr(3) == "bat") {
            inBlock = true;
            blocks.emplace_back();
        } else if (inBlock && fence) {
            inBlock = false;
        } else if (inBlock) {
            blocks.back() += line + "\r\n";
        }
    }
    return blocks;
}

// The example as this computer runs it: the installed program, the core server's names on the
// loopback address at `port`, other drives' folders under the test's own.
std::string Localised(const std::string& example, int port) {
    std::string script =
        std::regex_replace(example, std::regex(R"("[^"\r\n]*VELKProbeConfig\.exe")"),
                           "\"" + InstallDir + "VELKProbeConfig.exe\"");
    script = std::regex_replace(script, std::regex(R"([A-Za-z0-9.-]+\.example\.com)"), "localhost");
    script = std::regex_replace(script, std::regex(R"(:23560\b)"), ":" + std::to_string(port));
    script = std::regex_replace(script, std::regex(R"(\b[D-Z]:\\)"), "C:\\velk-readme\\");
    // A later example goes on from an earlier one's CONFIG.
    return "@set CONFIG=\"" + InstallDir + "VELKProbeConfig.exe\"\r\n" + script;
}

TRun RunExample(const std::string& example, int port) {
    const std::string path = WorkDir + "example.bat";
    std::ofstream(path, std::ios::binary) << Localised(example, port);
    // An example that reads the access key from standard input finds one there.
    return RunProgram("cmd /c \"" + path + "\"", "S3cret\r\n");
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ReadmeExamples : public TProductSession {
protected:
    void SetUp() override {
        TProductSession::SetUp();
        CreateDirectoryA(WorkDir.c_str(), nullptr);
        CreateDirectoryA(DataRoot.c_str(), nullptr);
    }
    // The core server's address before an example may change it.
    static void StoreOtherServer() {
        ASSERT_EQ(Config("set name=Probe mode=remote server=other.test:1").Code, 0);
    }
};
} // namespace

TEST_F(ReadmeExamples, EveryBatchExampleDoesWhatItSays) {
    const std::vector<std::string> examples = BatchExamples();
    ASSERT_GE(examples.size(), 2u) << "the README's batch examples were not found";
    const TLoopbackSocket listener(true);
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof computer;
    GetComputerNameA(computer, &size);
    for (std::size_t i = 0; i < examples.size(); ++i) {
        const std::string& example = examples[i];
        SCOPED_TRACE("batch example " + std::to_string(i + 1) + ":\n" + example);
        // Installing the package is the package test's: it needs the package built.
        if (Holds(example, "msiexec")) continue;
        if (Holds(example, "service restart")) {
            // The start-up script, first while the window is open and the service not installed.
            {
                TTool tool;
                TUiDriver driver;
                ASSERT_TRUE(driver.Attach());
                const TRun run = RunExample(example, listener.Port);
                EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
                EXPECT_TRUE(tool.Ended(5000)) << "the window was closed before the change";
            }
            EXPECT_TRUE(Holds(Query("Name"), computer)) << Query("Name");
            EXPECT_TRUE(Holds(Query("Server"), "localhost")) << Query("Server");
            EXPECT_TRUE(IsServiceRunning(Service));
            // Again: installing the installed service changes nothing, the restart runs.
            const TRun again = RunExample(example, listener.Port);
            EXPECT_EQ(again.Code, 0) << again.Out << again.Err;
            EXPECT_TRUE(Holds(again.Out, "restarted")) << again.Out;
            EXPECT_TRUE(IsServiceRunning(Service));
            // A refused setting ends the script with 1 before the service is touched: the data
            // folder cannot be made where a file stands.
            ASSERT_EQ(Config("service stop").Code, 0); // the service lets go of its log
            ASSERT_EQ(Config("set data-path=" + DataRoot + "Other --create-data-path").Code, 0);
            RunCommand("rmdir /s /q \"" + DataRoot + "VELK\"");
            std::ofstream(DataRoot + "VELK") << "a file";
            const TRun refused = RunExample(example, listener.Port);
            DeleteFileA((DataRoot + "VELK").c_str());
            EXPECT_EQ(refused.Code, 1) << refused.Out << refused.Err;
            EXPECT_TRUE(Holds(refused.Out, "Probe settings refused")) << refused.Out;
            EXPECT_FALSE(IsServiceRunning(Service));
        } else if (Holds(example, "test-connection")) {
            // Saved only when the new core server answers.
            StoreOtherServer();
            const TRun answered = RunExample(example, listener.Port);
            EXPECT_EQ(answered.Code, 0) << answered.Out << answered.Err;
            EXPECT_TRUE(Holds(Query("Server"), "localhost")) << Query("Server");

            StoreOtherServer();
            TLoopbackSocket closed(false);
            const int closedPort = closed.Port;
            closed.Close();
            const TRun silent = RunExample(example, closedPort);
            EXPECT_EQ(silent.Code, 5) << silent.Out << silent.Err;
            EXPECT_TRUE(Holds(silent.Out, "does not answer")) << silent.Out;
            EXPECT_TRUE(Holds(Query("Server"), "other.test")) << Query("Server");
        } else {
            const TRun run = RunExample(example, listener.Port);
            EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
        }
    }
}
