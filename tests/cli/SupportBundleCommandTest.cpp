/*
 * Tests the support-bundle command against fake files, registry and service control. The fixture
 * stores a remote probe with a hashed access key, German as language, one log file and a running
 * service. Each test runs Config, reads the written zip back with ReadZip and FindEntry, and
 * checks the entries, lines of the report, the JSON or progress output, and that neither the key
 * nor its hash appears anywhere. Arguments it cannot use end with exit code 2.
 */
#include "ProbeConfigFixture.h"
#include "settings/QelOptionsProbe.h"
#include "tests/environment/ZipReader.h"

#include <gtest/gtest.h>

namespace {
class SupportBundleCommand : public ::testing::Test, public TProbeConfigFixture {
protected:
    // The same hash that the constructor stores as Password; tests search for its decimal text.
    const std::uint32_t Hash = TQelOptionsProbe::AccessKeyHash("secret");
    const std::string Logs = DataFolder + "Logs (System)\\";

    SupportBundleCommand() {
        Platform.Registry.PutDword(ProbeKey, "IsLocalProbe", 0);
        Platform.Registry.PutString(ProbeKey, "Server", "core.example");
        Platform.Registry.PutString(ProbeKey, "ServerPort", "23560");
        Platform.Registry.PutDword(ProbeKey, "Password", Hash);
        Platform.Registry.PutString(ProbeKey, "Name", "West");
        Platform.Registry.PutString(ProbeKey, "Temppath", DataFolder);
        Platform.Registry.PutString(ProbeKey, "LanguageFile", "Deutsch.lng");
        Platform.Files.PutFile(Logs + "VELK Probe Log (1).log", "probe started\r\n");
        // The service is placed directly in the fake table, running and with a quoted binary path,
        // without going through install.
        auto& service = Platform.ServiceControl.Services[ServiceKey];
        service.State = svc::ServiceRunning;
        service.BinaryPath = "\"" + ProgramFolder + "VELK Probe.exe\"";
    }
};
} // namespace

TEST_F(SupportBundleCommand, WritesEveryPartAndNeitherTheAccessKeyNorItsHash) {
    ASSERT_EQ(Config({"support-bundle", "C:\\bundle.zip", "--json"}), 0) << Console.Err;
    const std::string zip = Platform.Files.Content("C:\\bundle.zip");
    // JSON doubles the backslash, so the path appears as C:\\bundle.zip.
    EXPECT_NE(Console.Out.find("\"file\": \"C:\\\\bundle.zip\""), std::string::npos) << Console.Out;
    EXPECT_NE(Console.Out.find("\"size\": " + std::to_string(zip.size())), std::string::npos)
        << Console.Out;
    EXPECT_TRUE(Console.Err.empty()) << "--json keeps the progress quiet: " << Console.Err;

    const std::vector<TReadEntry> entries = ReadZip(zip);
    for (const char* name :
         {"report.txt", "settings.json", "logs/VELK Probe Log (1).log", "language/Deutsch.lng"})
        EXPECT_NE(FindEntry(entries, name), nullptr) << name;
    for (const TReadEntry& entry : entries) {
        // Every entry is searched for the hash's decimal text and the plain key; the next check
        // covers the raw zip bytes as well.
        EXPECT_EQ(entry.Data.find(std::to_string(Hash)), std::string::npos) << entry.Name;
        EXPECT_EQ(entry.Data.find("secret"), std::string::npos) << entry.Name;
    }
    EXPECT_EQ(zip.find(std::to_string(Hash)), std::string::npos);

    const std::string report = FindEntry(entries, "report.txt")->Data;
    // The settings as show prints them, in the stored language; the service as the SCM has it.
    for (const std::string& line :
         {std::string("name            West\r\n"), std::string("access-key      gesetzt\r\n"),
          "Binary path: \"" + ProgramFolder + "VELK Probe.exe\"\r\n",
          std::string("Start type: auto\r\nAccount: LocalSystem\r\n"),
          std::string("[Connection test]\r\nServer: core.example:23560\r\n"),
          "Path: " + DataFolder + "\r\nFree space: 5120 MB",
          "File: " + ProgramFolder + "Language\\Deutsch.lng\r\n",
          std::string("VELK Probe Log (1).log, 15 bytes: whole\r\n")})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
    const std::string settings = FindEntry(entries, "settings.json")->Data;
    EXPECT_NE(settings.find("\"format\": \"VELK probe settings\""), std::string::npos);
    EXPECT_NE(settings.find("\"name\": \"West\""), std::string::npos);
    // settings.json leaves the access key out altogether.
    EXPECT_EQ(settings.find("access-key"), std::string::npos) << settings;
}

TEST_F(SupportBundleCommand, ShowsItsProgressAndRefusesWhatItCannotWrite) {
    // English, so that the progress text can be matched in English.
    Platform.Registry.PutString(ProbeKey, "LanguageFile", "English.lng");
    ASSERT_EQ(Config({"support-bundle", "C:\\bundle.zip"}), 0) << Console.Err;
    EXPECT_EQ(Console.Err.rfind("Collecting the report ...\n", 0), 0u) << Console.Err;
    EXPECT_NE(Console.Err.find("Adding logs/VELK Probe Log (1).log ...\n"), std::string::npos);
    EXPECT_NE(Console.Out.find("C:\\bundle.zip"), std::string::npos) << Console.Out;

    // A file held open with only read sharing cannot be written, so the bundle there is refused.
    Platform.Files.HoldOpen("C:\\held.zip", files::ShareRead);
    const struct {
        const char* Label;
        std::vector<std::string> Arguments;
        const char* Error;
    } refused[] = {
        {"no file", {"support-bundle"}, "support-bundle needs the name of a file."},
        {"two files", {"support-bundle", "a.zip", "b.zip"}, "b.zip: Unexpected argument"},
        {"a file held open", {"support-bundle", "C:\\held.zip"}, "C:\\held.zip could not be"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.Label);
        // Every refused form exits with 2, and its error contains the expected text.
        EXPECT_EQ(Config(r.Arguments), 2);
        EXPECT_NE(Console.Err.find(r.Error), std::string::npos) << Console.Err;
    }
}
