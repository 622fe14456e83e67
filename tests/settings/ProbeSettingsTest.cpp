/*
 * Tests the per-setting rows returned by ProbeSetting(name). FieldsOf turns a stored
 * TQelOptionsProbe into TProbeEdit fields the way the window fills them. Read renders a field as
 * text, and CheckSettingValue refuses or normalizes a text value for its row. Give writes a value
 * into an edit, and ChangedSettings with RegistryValuesOf names the registry values a change would
 * write.
 */
#include "settings/ProbeSettings.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

namespace {
// FieldsOf receives these as this computer's addresses. A stored outgoing IP that is not among
// them reads as "auto".
const std::vector<std::string> Addresses = {"192.168.0.5", "10.0.0.7"};

TQelOptionsProbe Record(const std::string& server, const std::string& port) {
    TQelOptionsProbe record;
    record.Server = server;
    record.ServerPort = port;
    return record;
}
} // namespace

// When Server holds a valid host:port, that port wins over ServerPort. A missing or non-numeric
// port reads as 23560, a port above the field's maximum is clamped to 65535, and 0 is kept.
TEST(ProbeSettings, EachRowReadsTheFieldsAsTheWindowsShowStepFillsThem) {
    TFakePlatform platform;
    const struct {
        const char* Case;
        TQelOptionsProbe Record;
        const char* Server;
        const char* Port;
    } cases[] = {
        {"host:port in Server wins over ServerPort", Record("10.0.0.5:8080", "23560"), "10.0.0.5",
         "8080"},
        {"a colon without a port", Record("10.0.0.5:", "9000"), "10.0.0.5", "23560"},
        {"a port that is no number", Record("core", "abc"), "core", "23560"},
        {"a port beyond the field", Record("core", "70000"), "core", "65535"},
        {"port 0, which the field holds", Record("core", "0"), "core", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const TProbeEdit fields = FieldsOf(c.Record, Addresses);
        EXPECT_EQ(ProbeSetting("server").Read(fields), c.Server);
        EXPECT_EQ(ProbeSetting("port").Read(fields), c.Port);
    }

    TQelOptionsProbe record;
    record.LocalIP = "10.9.9.9";
    record.PasswordHash = 4294967295u;
    record.ReconnectTime = -1;
    record.DataPath = "D:\\Data";
    const TProbeEdit fields = FieldsOf(record, Addresses);
    // PasswordHash all ones and a ReconnectTime of -1 read back as plain decimals. The data path
    // gains its trailing backslash. Mode reads "local" because the record keeps its constructed
    // IsLocalProbe.
    EXPECT_EQ(ProbeSetting("outgoing-ip").Read(fields), "auto") << "not this computer's";
    EXPECT_EQ(ProbeSetting("access-key").Read(fields), "4294967295");
    EXPECT_EQ(ProbeSetting("reconnect-time").Read(fields), "-1");
    EXPECT_EQ(ProbeSetting("data-path").Read(fields), "D:\\Data\\");
    EXPECT_EQ(ProbeSetting("mode").Read(fields), "local");
}

TEST(ProbeSettings, ValuesAreCheckedByTheirRowsKindAndLimits) {
    const struct {
        const char* Setting;
        std::string Value;
        bool FromFile;
        const char* Checked; // nullptr: refused
    } cases[] = {
        {"port", "80", false, "80"},
        {"port", "0", false, nullptr},
        {"port", "0", true, "0"}, // the field's range
        {"port", "65536", true, nullptr},
        {"port", "\xEF\xBC\x98\xEF\xBC\x90", false, nullptr}, // full-width digits
        {"port", " 80", false, nullptr},
        {"reconnect-time", "-1", false, nullptr},
        {"reconnect-time", "-1", true, "-1"},
        {"reconnect-time", "2147483648", true, nullptr},
        {"id", "-2147483648", true, "-2147483648"},
        {"access-key-hash", "4294967295", true, "4294967295"},
        {"mode", "Remote", false, "remote"},
        {"mode", "both", false, nullptr},
        {"server", "core:8080", false, "core:8080"},
        {"server", "core:0", false, nullptr},
        {"server", "fe80::1", false, "fe80::1"},
        {"server", "co re", false, nullptr},
        {"outgoing-ip", "AUTO", false, "auto"},
        {"outgoing-ip", "0.0.0.0", false, "auto"},
        {"outgoing-ip", "10.0.0.256", false, nullptr},
        {"name", "Sonde Z\xFCrich", false, "Sonde Z\xFCrich"},
        {"name", "a\tb", false, nullptr},
        {"name", "a\nb", false, nullptr},
        {"name", "a\x07", false, nullptr},
        {"name", "a\x7F", false, nullptr},
        {"access-key", "k\r", false, nullptr},
        {"gid", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", false,
         "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"},
        {"gid", "", false, ""}, // the window's own check refuses it
        {"gid", "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", false, nullptr},
        {"gid", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}", false, nullptr},
        {"data-path", "  C:\\Data  ", false, "C:\\Data"},
        {"data-path", "\\\\server\\share\\probe", false, "\\\\server\\share\\probe"},
        {"data-path", "Data", false, nullptr},
        {"data-path", "C:Data", false, nullptr},
        {"data-path", "\\Data", false, nullptr},
        {"data-path", "\\\\server", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Setting) + "=" + c.Value);
        std::string checked;
        const auto refused =
            CheckSettingValue(ProbeSetting(c.Setting), c.Value, c.FromFile, checked);
        // refused is set only on refusal, and checked is compared only for values that pass.
        EXPECT_EQ(!refused, c.Checked != nullptr);
        if (c.Checked) {
            EXPECT_EQ(checked, c.Checked);
        }
    }
}

TEST(ProbeSettings, AChangedSettingStoresTheValuesOkStoresForIt) {
    TFakePlatform platform;
    const TProbeEdit before = FieldsOf(Record("10.0.0.5:8080", "23560"), Addresses);
    const struct {
        const char* Setting;
        const char* Value;
        std::vector<std::string> Written;
    } cases[] = {
        {"port", "9090", {"IsLocalProbe", "Server", "ServerPort"}},
        {"server", "core", {"IsLocalProbe", "Server", "ServerPort"}},
        {"mode", "remote", {"IsLocalProbe", "Server", "ServerPort"}},
        {"name", "West", {"Name"}},
        {"access-key", "abc", {"Password"}},
        {"data-path", "D:\\Data\\", {"Temppath"}},
        {"port", "8080", {}}, // the meaning it already has
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Setting);
        TProbeEdit after = before;
        ProbeSetting(c.Setting).Give(after, c.Value);
        EXPECT_EQ(RegistryValuesOf(ChangedSettings(before, after)), c.Written);
    }
}
