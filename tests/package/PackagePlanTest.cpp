/*
 * Tests the package plan. ParsePackagePlan takes a program path on the first line and key=value
 * settings after it, and turns them into argument lists to run. QuoteArgument quotes one argument
 * for a command line, and LoggedCommand builds the line to log. One parameterized test compares
 * whole plans, and the others check refusals with their exact messages, quoting and masking.
 */
#include "package/PackagePlan.h"

#include "platform/QelError.h"

#include <gtest/gtest.h>

namespace {
using TRuns = std::vector<std::vector<std::string>>;
const std::string Program = "C:\\Program Files\\VELK Network Monitor\\VELKProbeConfig.exe";

// The program line comes first, then each setting after an LF; the cases add CRs themselves where
// they need them.
std::string Data(const std::vector<std::string>& lines) {
    std::string data = Program;
    for (const auto& line : lines)
        data += "\n" + line;
    return data;
}

struct TPlanCase {
    const char* Label;
    std::vector<std::string> Lines;
    TRuns Runs;
};

class PackagePlanRuns : public testing::TestWithParam<TPlanCase> {};

TEST_P(PackagePlanRuns, RunsTheGivenSettingsThenTheServiceSteps) {
    const TPackagePlan plan = ParsePackagePlan(Data(GetParam().Lines));
    EXPECT_EQ(plan.Program, Program);
    EXPECT_EQ(plan.Runs, GetParam().Runs);
}

// As the cases show, empty values are dropped, and no set run is made when no setting is left. A
// set run keeps the settings in their order and ends with --close-window, and create-data-path=1
// adds its flag only to a set run. Start and restart come after an install, and a trailing CR is
// dropped. The last lambda names each case by its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackagePlanRuns,
    testing::Values(TPlanCase{"NothingGiven", {"name=", "server=", "service=", ""}, {}},
                    TPlanCase{"SettingsKeepTheirOrderAndValues",
                              {"name=Probe 1", "server=", "port=23560", "data-path=C:\\Data\\"},
                              {{"set", "name=Probe 1", "port=23560", "data-path=C:\\Data\\",
                                "--close-window"}}},
                    TPlanCase{"ValueWithEqualsSign",
                              {"access-key=a=b"},
                              {{"set", "access-key=a=b", "--close-window"}}},
                    TPlanCase{"CreateDataPath",
                              {"data-path=D:\\x", "create-data-path=1"},
                              {{"set", "data-path=D:\\x", "--create-data-path", "--close-window"}}},
                    TPlanCase{"CreateDataPathAloneSetsNothing", {"create-data-path=1"}, {}},
                    TPlanCase{"ServiceInstall", {"service=install"}, {{"service", "install"}}},
                    TPlanCase{"ServiceStartInstallsFirst",
                              {"name=p", "service=start"},
                              {{"set", "name=p", "--close-window"},
                               {"service", "install"},
                               {"service", "start"}}},
                    TPlanCase{"ServiceRestart",
                              {"service=restart"},
                              {{"service", "install"}, {"service", "restart"}}},
                    TPlanCase{"WindowsLineEnds",
                              {"name=p\r", "service=install\r"},
                              {{"set", "name=p", "--close-window"}, {"service", "install"}}}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(PackagePlan, RefusesWhatOnlyThePackageChecks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"create-data-path=yes", "CREATE_DATA_PATH is 1 or not given, not \"yes\"."},
        {"service=stop", "PROBE_SERVICE is install, start or restart, not \"stop\"."},
        {"no value", "The configuration step got a malformed line: \"no value\"."},
        {"=x", "The configuration step got a malformed line: \"=x\"."},
    };
    for (const auto& [line, message] : cases) {
        try {
            ParsePackagePlan(Data({"name=p", line}));
            ADD_FAILURE() << line << ": accepted";
        } catch (const EQelError& error) {
            EXPECT_EQ(error.Message(), message) << line;
        }
    }
    // Data without a program line raises, whether it is empty or starts with a blank line.
    EXPECT_THROW(ParsePackagePlan(""), EQelError);
    EXPECT_THROW(ParsePackagePlan("\nname=p"), EQelError);
}

TEST(PackagePlan, QuotesArgumentsSoArgvGetsThemBack) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"name=p", "name=p"},
        {"", "\"\""},
        {"name=Probe 1", "\"name=Probe 1\""},
        {"data-path=C:\\Probe Data\\", "\"data-path=C:\\Probe Data\\\\\""},
        {"data-path=C:\\Data\\", "data-path=C:\\Data\\"},
        {"name=say \"hi\"", "\"name=say \\\"hi\\\"\""},
        {"name=a\\\"b", "\"name=a\\\\\\\"b\""},
    };
    for (const auto& [argument, quoted] : cases)
        EXPECT_EQ(QuoteArgument(argument), quoted);
}

// The access key's value becomes eight asterisks whatever its length, and the masked argument is
// not quoted even though the value held a space.
TEST(PackagePlan, LoggedCommandMasksTheAccessKey) {
    EXPECT_EQ(LoggedCommand({"set", "name=Probe 1", "access-key=S3cret key", "--close-window"}),
              "set \"name=Probe 1\" access-key=******** --close-window");
}
} // namespace
