/*
 * Drives sign-in through the services hub and checks what the caller gets: an answer in a later
 * frame, an identity that lasts across restarts, and keys derived from that identity. Most tests
 * go through one helper that configures, activates and authenticates, then steps frames until the
 * callback has stored its answer. State that outlives a world sits in a secret file in the test's
 * data folder, so the tests remove or damage that file around a restart to see the identity change
 * or recover.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>

#include "services/GamesSignInStandIn.h"
#include "services/InstallSecret.h"
#include "tests/services/ServicesFixture.h"

namespace {

using services::GamesSignInConfig;

struct Answer {
    bool success = false;
    std::string message;
};

class GamesSignInTest : public services::testing::ServicesFixture {
protected:
    // Configures as the game does and authenticates; the answer after it has come.
    std::optional<Answer> signIn(bool requestCode = true)
    {
        auto& signIn = hub().signIn();
        signIn.initialize(GamesSignInConfig{requestCode, false, {"profile"}});
        signIn.setDebugLog(true);
        signIn.activate();
        std::optional<Answer> answer;
        // The callback writes into a local by reference, so the frames are stepped here, before
        // the function returns. An empty optional means no answer came within the frame limit,
        // which is different from an answer that reports failure.
        signIn.authenticate([&](bool success, const std::string& message) { answer = Answer{success, message}; });
        stepUntil([&] { return answer.has_value(); });
        return answer;
    }

    std::filesystem::path secretFile() const { return dataFolder_.path() / services::InstallSecret::FileName; }
};

TEST_F(GamesSignInTest, AnswersInALaterFrameNotInsideTheCall)
{
    auto& signIn = hub().signIn();
    signIn.initialize(GamesSignInConfig{true, false, {"profile"}});
    bool answered = false;
    signIn.authenticate([&](bool, const std::string&) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_FALSE(signIn.isAuthenticated());
    // A quarter of a second of frames is enough for the answer to arrive, while the checks above
    // ran before any frame was stepped.
    stepSeconds(0.25);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(signIn.isAuthenticated());
}

TEST_F(GamesSignInTest, SameIdentityAcrossRestartsAndANewOneWhenTheSecretFileIsRemoved)
{
    const auto first = signIn();
    ASSERT_TRUE(first && first->success);
    // Copied into strings, because the hub these values came from belongs to a world that the
    // restart replaces.
    const std::string user = hub().signIn().userId();
    const std::string code = hub().signIn().serverAuthCode();
    ASSERT_FALSE(user.empty());
    ASSERT_FALSE(code.empty());

    restartWorld();
    ASSERT_TRUE(signIn()->success);
    EXPECT_EQ(hub().signIn().userId(), user);
    EXPECT_EQ(hub().signIn().serverAuthCode(), code);

    // The file goes before the restart, so the new world starts without it and has to make a new
    // identity.
    std::filesystem::remove(secretFile());
    restartWorld();
    ASSERT_TRUE(signIn()->success);
    EXPECT_NE(hub().signIn().userId(), user);
    EXPECT_NE(hub().signIn().serverAuthCode(), code);
}

TEST_F(GamesSignInTest, SecretIsPrivateAndNeverLogged)
{
    ASSERT_TRUE(signIn()->success);
    struct stat info {};
    ASSERT_EQ(::stat(secretFile().c_str(), &info), 0);
    // The mask keeps just the permission bits of the mode. 0600 means the owner may read and
    // write, and group and others have no access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string code = hub().signIn().serverAuthCode();
    // The secret is what follows the first dot, so "ab.cd" would give "cd". With no dot, npos + 1
    // wraps to 0 and the whole code is taken, which the length check then has to catch.
    const std::string secret = code.substr(code.find('.') + 1);
    ASSERT_EQ(secret.size(), 64u);
    // An empty log would make the next check pass for nothing, so this first proves that sign-in
    // did log something.
    EXPECT_FALSE(logLines(engine::LogKind::Log).empty()) << "debug log was on";
    EXPECT_FALSE(logMentions(secret));
}

TEST_F(GamesSignInTest, FailureSwitchReportsItsMessage)
{
    hub().signInStandIn().setFailure("Sign-in cancelled");
    const auto answer = signIn();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->success);
    EXPECT_EQ(answer->message, "Sign-in cancelled");
    EXPECT_FALSE(hub().signIn().isAuthenticated());
    EXPECT_TRUE(hub().signIn().serverAuthCode().empty());

    // An empty optional switches the failure off again, and the same hub can then sign in without
    // a restart.
    hub().signInStandIn().setFailure(std::nullopt);
    EXPECT_TRUE(signIn()->success);
}

TEST_F(GamesSignInTest, NotConfiguredFailsAndNoCodeUnlessAskedFor)
{
    std::optional<Answer> answer;
    // No initialize call comes first here, which is why this test doesn't start with the helper.
    hub().signIn().authenticate([&](bool success, const std::string& message) { answer = Answer{success, message}; });
    stepUntil([&] { return answer.has_value(); });
    EXPECT_FALSE(answer->success);
    EXPECT_FALSE(answer->message.empty());

    ASSERT_TRUE(signIn(false)->success);
    EXPECT_FALSE(hub().signIn().userId().empty());
    EXPECT_TRUE(hub().signIn().serverAuthCode().empty());
}

TEST_F(GamesSignInTest, DamagedSecretFileIsSetAsideAndReplaced)
{
    std::filesystem::create_directories(dataFolder_.path());
    {
        // The inner scope closes the stream, so the bad content is on disk before sign-in reads
        // the file.
        std::ofstream out(secretFile());
        out << "not an identity";
    }
    ASSERT_TRUE(signIn()->success);
    EXPECT_TRUE(std::filesystem::exists(secretFile().string() + ".damaged-1"));
    EXPECT_EQ(logLines(engine::LogKind::Warning).size(), 1u);
    const std::string user = hub().signIn().userId();

    // The restart shows that the replacement identity was saved: had it lived in memory alone, the
    // user id would differ now.
    restartWorld();
    ASSERT_TRUE(signIn()->success);
    EXPECT_EQ(hub().signIn().userId(), user);
}

}  // namespace

namespace {

TEST_F(GamesSignInTest, LocalDataKeysFollowTheInstallAndItsPurpose)
{
    // Before any authentication the key already comes from the install's identity.
    const std::string before = hub().signIn().localDataKey("backups");
    ASSERT_EQ(before.size(), 32u);
    ASSERT_TRUE(signIn()->success);
    EXPECT_EQ(hub().signIn().localDataKey("backups"), before);
    EXPECT_NE(hub().signIn().localDataKey("other"), before);

    restartWorld();
    // No sign-in follows either restart, so the key depends on the stored identity and the purpose
    // string, not on being authenticated.
    EXPECT_EQ(hub().signIn().localDataKey("backups"), before);
    std::filesystem::remove(secretFile());
    restartWorld();
    EXPECT_NE(hub().signIn().localDataKey("backups"), before);
}

}  // namespace
