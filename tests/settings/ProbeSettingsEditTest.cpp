/*
 * Tests ApplyProbeEdit, which checks a TProbeEdit field by field in a fixed order and copies each
 * checked field into a TQelOptionsProbe. It returns an empty optional when everything passes.
 * Otherwise it returns a TProbeCheck naming the refused field and a text key; fields checked
 * before that one are already stored, and the refused field and later ones keep their old values.
 * Whether a new data path is taken is decided last, through a callback given the old and new path.
 * TEditFixture records each of those callback calls in Asked and answers with Adopt.
 */
#include "settings/ProbeSettingsEdit.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// An edit that passes every check: remote, with a changed access key and an unlocked GID.
TProbeEdit Passing() {
    TProbeEdit edit;
    edit.AccessKey = "abc";
    edit.AccessKeyConfirmation = "abc";
    edit.GId = "{GID}";
    edit.GIdEditable = true;
    edit.IsLocalProbe = false;
    edit.Server = "core.example";
    edit.ServerPort = "9000";
    edit.LocalIP = "10.0.0.7";
    edit.Name = "West";
    edit.DataPath = "D:\\Data";
    edit.ReconnectTime = "60";
    edit.LanguageFile = "Deutsch.lng";
    return edit;
}

// Each case builds a new fixture, so the settings start from the constructed values the
// expectations rely on: PasswordHash 0, GId "-1" and ReconnectTime 300.
struct TEditFixture {
    TFakePlatform Platform;
    TQelOptionsProbe Settings;
    std::vector<std::pair<std::string, std::string>> Asked; // the data-path decisions asked
    // The answer the callback gives to the data-path question. false keeps the old path.
    bool Adopt = true;

    std::optional<TProbeCheck> Apply(const TProbeEdit& edit) {
        return ApplyProbeEdit(edit, Settings,
                              [this](const std::string& old, const std::string& now) {
                                  Asked.emplace_back(old, now);
                                  return Adopt;
                              });
    }
};
} // namespace

TEST(ProbeSettingsEdit, AnEditBrokenEverywhereIsRefusedCheckByCheckInTheWindowsOrder) {
    TProbeEdit edit = Passing();
    edit.AccessKeyConfirmation = "other";
    edit.GId = "";
    edit.Server = "";
    edit.Name = "";
    edit.DataPath = "";
    // Each refusal is mended in turn, which uncovers the next check.
    const std::vector<std::pair<TProbeField, std::function<void()>>> order = {
        {TProbeField::AccessKey, [&] { edit.AccessKeyConfirmation = "abc"; }},
        {TProbeField::GId, [&] { edit.GId = "{GID}"; }},
        {TProbeField::Server, [&] { edit.Server = "127.0.0.1"; }},
        {TProbeField::Server, [&] { edit.Server = "core"; }},
        {TProbeField::Name, [&] { edit.Name = "West"; }},
        {TProbeField::DataPath, [&] { edit.DataPath = "D:\\"; }},
    };
    std::vector<std::string> keys;
    for (const auto& [field, mend] : order) {
        TEditFixture fixture;
        const auto refused = fixture.Apply(edit);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->Field, field) << refused->Key;
        // Asked must stay empty on every refusal, because the callback is reached only once every
        // check has passed.
        EXPECT_TRUE(fixture.Asked.empty()) << "the data path is decided only after every check";
        keys.push_back(refused->Key);
        mend();
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"pas.probeadmin.passwordnomatch", "pas.probeadmin.entergid",
                                        "pas.probeadmin.enterserver", "pas.probeadmin.127nogood",
                                        "pas.probeadmin.entername", "pas.probeadmin.enterpath"}));
    TEditFixture fixture;
    EXPECT_FALSE(fixture.Apply(edit));
}

// Each case breaks one field of a passing edit. A Key of "" means the edit must pass. Expect looks
// at the settings afterwards: fields checked before the refusal are stored, while the refused
// field and later ones keep the fixture's values. For example, a refused GID leaves PasswordHash
// at 111142, the hash of "abc", while GId stays "-1".
TEST(ProbeSettingsEdit, EachCheckRefusesItsFieldAndTheEarlierFieldsAreApplied) {
    const struct {
        const char* Case;
        std::function<void(TProbeEdit&)> Break;
        const char* Key; // empty: passes
        std::function<void(const TQelOptionsProbe&)> Expect;
    } cases[] = {
        {"access key differs from its confirmation",
         [](TProbeEdit& e) { e.AccessKeyConfirmation = "abd"; }, "pas.probeadmin.passwordnomatch",
         [](const TQelOptionsProbe& s) { EXPECT_EQ(s.PasswordHash, 0u); }},
        {"an unchanged access key is not compared",
         [](TProbeEdit& e) {
             // An unset AccessKey counts as unchanged, so the confirmation is not compared and
             // PasswordHash keeps 0.
             e.AccessKey.reset();
             e.AccessKeyConfirmation = "anything";
         },
         "", [](const TQelOptionsProbe& s) { EXPECT_EQ(s.PasswordHash, 0u); }},
        {"an empty access key hashes to 0",
         [](TProbeEdit& e) { e.AccessKey = e.AccessKeyConfirmation = ""; }, "",
         [](const TQelOptionsProbe& s) { EXPECT_EQ(s.PasswordHash, 0u); }},
        {"an unlocked empty GID", [](TProbeEdit& e) { e.GId = ""; }, "pas.probeadmin.entergid",
         [](const TQelOptionsProbe& s) {
             EXPECT_EQ(s.PasswordHash, 111142u) << "the access key before it is applied";
             EXPECT_EQ(s.GId, "-1");
         }},
        {"a locked empty GID is taken as it is",
         [](TProbeEdit& e) {
             e.GId = "";
             e.GIdEditable = false;
         },
         "", [](const TQelOptionsProbe& s) { EXPECT_EQ(s.GId, ""); }},
        {"remote without a server", [](TProbeEdit& e) { e.Server = ""; },
         "pas.probeadmin.enterserver",
         [](const TQelOptionsProbe& s) {
             EXPECT_EQ(s.GId, "{GID}");
             EXPECT_EQ(s.Server, "127.0.0.1");
         }},
        {"remote with 127.0.0.10", [](TProbeEdit& e) { e.Server = "127.0.0.10"; },
         "pas.probeadmin.127nogood", nullptr},
        {"local mode keeps whatever server it holds",
         [](TProbeEdit& e) {
             // In local mode the server is not checked, and the empty text is stored as it is.
             e.IsLocalProbe = true;
             e.Server = "";
         },
         "",
         [](const TQelOptionsProbe& s) {
             EXPECT_EQ(s.Server, "");
             EXPECT_TRUE(s.IsLocalProbe);
         }},
        {"an empty name", [](TProbeEdit& e) { e.Name = ""; }, "pas.probeadmin.entername",
         [](const TQelOptionsProbe& s) {
             EXPECT_EQ(s.Server, "core.example");
             EXPECT_EQ(s.ServerPort, "9000");
             EXPECT_EQ(s.LocalIP, "10.0.0.7");
             EXPECT_FALSE(s.IsLocalProbe);
             EXPECT_EQ(s.Name, "");
         }},
        {"a name of blanks", [](TProbeEdit& e) { e.Name = "  "; }, "",
         [](const TQelOptionsProbe& s) { EXPECT_EQ(s.Name, "  "); }},
        {"an empty data path", [](TProbeEdit& e) { e.DataPath = ""; }, "pas.probeadmin.enterpath",
         [](const TQelOptionsProbe& s) {
             EXPECT_EQ(s.Name, "West");
             // ReconnectTime is still the constructed 300, which shows it is applied only after
             // the data path check.
             EXPECT_EQ(s.ReconnectTime, 300);
         }},
        {"a reconnect time that is no number", [](TProbeEdit& e) { e.ReconnectTime = "abc"; }, "",
         [](const TQelOptionsProbe& s) { EXPECT_EQ(s.ReconnectTime, 300); }},
        {"a negative reconnect time", [](TProbeEdit& e) { e.ReconnectTime = "-5"; }, "",
         [](const TQelOptionsProbe& s) { EXPECT_EQ(s.ReconnectTime, -5); }},
        {"no language keeps the stored one", [](TProbeEdit& e) { e.LanguageFile.reset(); }, "",
         [](const TQelOptionsProbe& s) { EXPECT_EQ(s.LanguageFile, ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TEditFixture fixture;
        TProbeEdit edit = Passing();
        c.Break(edit);
        const auto refused = fixture.Apply(edit);
        // A Key of "" begins with its terminating NUL, so this branch selects the cases that must
        // refuse.
        if (*c.Key) {
            ASSERT_TRUE(refused);
            EXPECT_STREQ(refused->Key, c.Key);
        } else {
            // The streamed key is evaluated only when the expectation fails, that is, when a
            // refusal came back.
            EXPECT_FALSE(refused) << refused->Key;
        }
        // Cases whose Expect is nullptr check only the result.
        if (c.Expect) c.Expect(fixture.Settings);
    }
}

// A passing edit is stored whole. The callback receives the path as typed, "D:\\Data", while the
// stored DataPath gains a trailing backslash. It is asked exactly once, with the old path first.
TEST(ProbeSettingsEdit, AnEditThatPassesIsAppliedWholeAndTheDataPathIsDecidedOnce) {
    TEditFixture fixture;
    const std::string oldPath = fixture.Settings.DataPath;
    ASSERT_FALSE(fixture.Apply(Passing()));
    const TQelOptionsProbe& s = fixture.Settings;
    EXPECT_EQ(s.PasswordHash, TQelOptionsProbe::AccessKeyHash("abc"));
    EXPECT_EQ(s.GId, "{GID}");
    EXPECT_EQ(s.Name, "West");
    EXPECT_EQ(s.DataPath, "D:\\Data\\");
    EXPECT_EQ(s.ReconnectTime, 60);
    EXPECT_EQ(s.LanguageFile, "Deutsch.lng");
    EXPECT_EQ(fixture.Asked,
              (std::vector<std::pair<std::string, std::string>>{{oldPath, "D:\\Data"}}));

    // Answering false keeps the old path, but it is not a refusal. The result is still empty, and
    // ReconnectTime, which is applied after the data path, is still stored.
    TEditFixture refusing;
    refusing.Adopt = false;
    ASSERT_FALSE(refusing.Apply(Passing())) << "a kept data path refuses nothing";
    EXPECT_EQ(refusing.Settings.DataPath, oldPath);
    EXPECT_EQ(refusing.Settings.ReconnectTime, 60) << "the steps after it still run";
}
