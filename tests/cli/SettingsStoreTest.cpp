// The command line against stored records as they are found: older forms, odd values, wrong
// types, other writers, files from other tools.
#include "ProbeConfigFixture.h"
#include "environment/ProductIdentity.h"
#include "settings/QelOptionsProbe.h"

#include <gtest/gtest.h>

namespace {
class SettingsStore : public ::testing::Test, public TProbeConfigFixture {
protected:
    // A remote probe whose server still carries its port, with a data path that names a
    // variable.
    void StoreHostAndPort() {
        Platform.Registry.PutString(ProbeKey, "GId", Gid);
        Platform.Registry.PutDword(ProbeKey, "IsLocalProbe", 0);
        // Server carries its own port, which differs from ServerPort; show reports the port from
        // Server, 8080, and not 23560.
        Platform.Registry.PutString(ProbeKey, "Server", "10.0.0.5:8080");
        Platform.Registry.PutString(ProbeKey, "ServerPort", "23560");
        Platform.Registry.PutString(ProbeKey, "Name", "West");
        // Stored as an expandable string so that tests can check later writes keep that type.
        Platform.Registry.PutString(ProbeKey, "Temppath", DataFolder, reg::RegExpandSz);
    }
    std::string Line(const std::string& name) {
        const std::size_t at = Console.Out.find("\n" + name + " ");
        const std::size_t start = Console.Out.find_first_not_of(' ', at + name.size() + 2);
        return Console.Out.substr(start, Console.Out.find('\n', start) - start);
    }
    const std::string Gid = "{11111111-2222-3333-4444-555555555555}";
};
} // namespace

TEST_F(SettingsStore, AServerWithItsPortIsShownAsTheWindowShowsItAndAPortChangeStoresBoth) {
    StoreHostAndPort();
    ASSERT_EQ(Config({"show"}), 0) << Console.Err;
    EXPECT_EQ(Line("server"), "10.0.0.5");
    EXPECT_EQ(Line("port"), "8080");

    // Changing the port splits host:port: Server becomes the bare host and ServerPort takes the
    // new port. IsLocalProbe is rewritten too, and Written records the value names in the order
    // they were written.
    ASSERT_EQ(Config({"set", "port=9090"}), 0) << Console.Err;
    EXPECT_EQ(Console.Out, "Settings saved. Changed: port\n");
    EXPECT_EQ(Stored("Server"), "10.0.0.5");
    EXPECT_EQ(Stored("ServerPort"), "9090");
    EXPECT_EQ(Platform.Registry.Written,
              (std::vector<std::string>{"IsLocalProbe", "Server", "ServerPort"}));
    EXPECT_EQ(Platform.Registry.Get(ProbeKey, "Temppath")->Type, reg::RegExpandSz);

    // An unrelated change leaves the server's form and the data path's type alone.
    StoreHostAndPort();
    Platform.Registry.Written.clear();
    ASSERT_EQ(Config({"set", "name=East"}), 0) << Console.Err;
    EXPECT_EQ(Platform.Registry.Written, std::vector<std::string>{"Name"});
    EXPECT_EQ(Stored("Server"), "10.0.0.5:8080");
    EXPECT_EQ(Platform.Registry.Get(ProbeKey, "Temppath")->Type, reg::RegExpandSz);
}

TEST_F(SettingsStore, AWronglyTypedValueIsNamedByShowAndReplacedByASetThatNamesIt) {
    StoreHostAndPort();
    // ServerPort as a DWORD where a string is expected makes show exit with 3, and a set of an
    // unrelated setting also exits with 3 without writing anything.
    Platform.Registry.PutDword(ProbeKey, "ServerPort", 80);
    EXPECT_EQ(Config({"show"}), 3);
    EXPECT_EQ(Console.Err, "The probe's settings could not be read: Invalid data type for "
                           "'ServerPort'\n");
    EXPECT_EQ(Config({"set", "name=East"}), 3);
    EXPECT_TRUE(Platform.Registry.Written.empty());

    // A set that names the wrongly typed value rewrites it as REG_SZ and splits Server; show
    // succeeds afterwards.
    ASSERT_EQ(Config({"set", "port=80"}), 0) << Console.Err;
    EXPECT_EQ(Platform.Registry.Get(ProbeKey, "ServerPort")->Type, reg::RegSz);
    EXPECT_EQ(Stored("ServerPort"), "80");
    EXPECT_EQ(Stored("Server"), "10.0.0.5");
    EXPECT_EQ(Config({"show"}), 0);
}

TEST_F(SettingsStore, AWriterThatCannotGetTheSettingsLockChangesNothing) {
    StoreHostAndPort();
    // The settings lock is already held by someone else, so the set gives up with exit code 1. The
    // fake clock ends at a fixed value, which shows that the wait for the lock is bounded.
    Platform.System.ForeignMutexes.insert(SettingsLockName);
    EXPECT_EQ(Config({"set", "name=East"}), 1);
    EXPECT_EQ(Console.Err, "Another program is changing the probe's settings; nothing was "
                           "saved. Try again.\n");
    EXPECT_TRUE(Platform.Registry.Written.empty());
    EXPECT_EQ(Platform.System.Clock, 10000u);
}

TEST_F(SettingsStore, AWriteFailingPartWayPutsBackWhatWasWritten) {
    StoreHostAndPort();
    // The ServerPort write fails. Because that write comes after IsLocalProbe and Server, the
    // earlier two must be back at their old values.
    Platform.Registry.WriteErrors["ServerPort"] = 5;
    EXPECT_EQ(Config({"set", "port=9090"}), 3);
    EXPECT_EQ(Console.Err,
              "The probe's settings could not be saved: Failed to set data for 'ServerPort'\n");
    EXPECT_EQ(Stored("Server"), "10.0.0.5:8080");
    EXPECT_EQ(Stored("IsLocalProbe"), "0");
}

TEST_F(SettingsStore, WhatExportWritesImportRestoresForOddStoredValues) {
    const struct {
        const char* Case;
        const char* Value;
        std::uint32_t Type;
        // Raw registry bytes: strings keep their terminating NUL, e.g. "abc" has length 4, and the
        // DWORD is four bytes.
        std::string Data;
    } cases[] = {
        {"a port that is no number", "ServerPort", reg::RegSz, std::string("abc", 4)},
        {"port 0", "ServerPort", reg::RegSz, std::string("0", 2)},
        {"a reconnect time of 0xFFFFFFFF", "ReconnectTime", reg::RegDword,
         std::string("\xFF\xFF\xFF\xFF", 4)},
        {"a name beyond the code page's ASCII", "Name", reg::RegSz,
         std::string("Sonde Z\xFCrich", 13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TProbeConfigFixture source;
        source.Platform.Registry.PutString(ProbeKey, "GId", Gid);
        source.Platform.Registry.PutString(ProbeKey, "Name", "West");
        source.Platform.Registry.Put(ProbeKey, c.Value, c.Type, c.Data);
        ASSERT_EQ(source.Config({"export", "C:\\p.json"}), 0) << source.Console.Err;
        const std::string file = source.Platform.Files.Content("C:\\p.json");
        // The file must begin with '{', so no byte-order mark comes before it.
        EXPECT_NE(file.rfind("{", 0), std::string::npos) << "no byte-order mark";
        ASSERT_EQ(source.Config({"show"}), 0);
        const std::string shown = source.Console.Out;

        TProbeConfigFixture target;
        target.Platform.Files.PutFile("C:\\p.json", file);
        // --with-identity makes the target take the file's identity as well, so the two show
        // outputs can match in full.
        ASSERT_EQ(target.Config({"import", "C:\\p.json", "--with-identity"}), 0)
            << target.Console.Err;
        ASSERT_EQ(target.Config({"show"}), 0);
        // The round trip is judged by equal show output, not by equal stored bytes.
        EXPECT_EQ(target.Console.Out, shown);
    }
}

TEST_F(SettingsStore, SettingsFilesAreUtf8WithOrWithoutAMarkOrAnsiFromOlderVersions) {
    const std::string head = "{\"format\": \"VELK probe settings\", \"version\": 1, \"name\": \"";
    const struct {
        const char* Case;
        // Code 0 means imported and 2 means refused. When an import is refused no Name is written,
        // which the expected "(none)" marks.
        std::string Name; // as the file holds it
        int Code;
        const char* Stored;
    } cases[] = {
        {"UTF-8", "Sonde Z\xC3\xBCrich", 0, "Sonde Z\xFCrich"},
        {"UTF-8 with a byte-order mark", "Sonde Z\xC3\xBCrich", 0, "Sonde Z\xFCrich"},
        {"ANSI", "Sonde Z\xFCrich", 0, "Sonde Z\xFCrich"},
        {"a character the code page lacks", "Probe\xE4\xB8\xAD", 2, "(none)"},
        {"full-width letters", "\xEF\xBC\xA1\xEF\xBC\xA2", 2, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TProbeConfigFixture fixture;
        // Only the case whose label mentions "mark" gets the UTF-8 byte-order mark in front.
        const std::string mark =
            std::string(c.Case).find("mark") != std::string::npos ? "\xEF\xBB\xBF" : "";
        fixture.Platform.Files.PutFile("C:\\in.json", mark + head + c.Name + "\"}");
        EXPECT_EQ(fixture.Config({"import", "C:\\in.json"}), c.Code) << fixture.Console.Err;
        EXPECT_EQ(fixture.Stored("Name"), c.Stored);
    }

    // A name stored in the code page is exported as UTF-8. With no ServerPort stored, the exported
    // port is the number 23560, with no quotes around it.
    Platform.Registry.PutString(ProbeKey, "Name", "Sonde Z\xFCrich");
    ASSERT_EQ(Config({"export", "C:\\out.json"}), 0);
    EXPECT_NE(Platform.Files.Content("C:\\out.json").find("\"name\": \"Sonde Z\xC3\xBCrich\""),
              std::string::npos)
        << Platform.Files.Content("C:\\out.json");
    EXPECT_NE(Platform.Files.Content("C:\\out.json").find("\"port\": 23560"), std::string::npos)
        << "numbers are JSON numbers";

    // Too large is refused whole, never cut.
    Platform.Files.PutFile("C:\\big.json", head + std::string(1 << 20, 'x') + "\"}");
    EXPECT_EQ(Config({"import", "C:\\big.json"}), 2);
    EXPECT_EQ(Console.Err.find("C:\\big.json is larger than a settings file can be"), 0u)
        << Console.Err;
}

TEST_F(SettingsStore, TheAccessKeyComesFromStandardInputAndIsNeverRepeated) {
    StoreHostAndPort();
    // The key comes from standard input with CRLF. The stored hash equals that of "S3cret", so the
    // line end is stripped before hashing.
    Console.In = "S3cret\r\n";
    ASSERT_EQ(RunProbeConfig({"set", "access-key=-"}, {Console, Peers, "7.0.0", {}}), 0)
        << Console.Err;
    EXPECT_EQ(Stored("Password"), std::to_string(TQelOptionsProbe::AccessKeyHash("S3cret")));

    // Four refused forms: a colon instead of '=', a tab inside the key, the key given twice, and
    // the colon form without --json. Each exits with 2, and no part of the key reaches either
    // stream.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"set", "access-key:S3cret", "--json"},
          std::vector<std::string>{"set", "access-key=S3\tcret", "--json"},
          std::vector<std::string>{"set", "access-key=S3cret", "access-key=S3cret", "--json"},
          std::vector<std::string>{"set", "access-key:S3cret"}}) {
        EXPECT_EQ(Config(arguments), 2);
        EXPECT_EQ((Console.Out + Console.Err).find("S3"), std::string::npos)
            << Console.Out << Console.Err;
    }
    EXPECT_EQ(Config({"set", "access-key=-"}), 2) << "standard input is empty";
    // The error for an empty key starts with the setting's name.
    EXPECT_EQ(Console.Err.rfind("access-key: ", 0), 0u) << Console.Err;
}

TEST_F(SettingsStore, AnArgumentTheCodePageCannotHoldIsRefusedNamingItsSetting) {
    // Console is reset so that the error text can be compared exactly.
    Console = {};
    // Exit code 2, with a message that names the setting and the code page 1252; nothing is
    // written to the registry.
    EXPECT_EQ(RunProbeConfig({"set", "name=Probe??"}, {Console, Peers, "7.0.0", {1}}), 2);
    EXPECT_EQ(Console.Err, "name: Holds a character that this computer's code page (1252) "
                           "cannot store.\n");
    EXPECT_TRUE(Platform.Registry.Written.empty());
}
