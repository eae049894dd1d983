#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "services/AnalyticsStandIn.h"
#include "services/ClipboardStandIn.h"
#include "services/LinkOpenerStandIn.h"
#include "tests/services/ServicesFixture.h"

namespace {

class LinksTest : public services::testing::ServicesFixture {
protected:
    services::LinkOpenerStandIn& opener() { return hub().linksStandIn(); }
};

TEST_F(LinksTest, HeadlessLinksAreRecordedOnly)
{
    opener().setDesktop(false);
    int launched = 0;
    // The launcher counts its calls and reports success, so a link wrongly handed over would show
    // up in the count and not as a failed open.
    opener().setLauncher([&](const std::vector<std::string>&) { return ++launched > 0; });
    EXPECT_TRUE(hub().links().openUrl("https://cafe.example/board"));
    EXPECT_TRUE(hub().links().openUrl("mailto:help@example.com?subject=a%20b&body=ID%20%3A%201"));
    EXPECT_EQ(launched, 0);
    ASSERT_EQ(opener().opened().size(), 2u);
    EXPECT_EQ(opener().opened()[1].url, "mailto:help@example.com?subject=a%20b&body=ID%20%3A%201");
    EXPECT_FALSE(opener().opened()[1].handedToDesktop);
}

TEST_F(LinksTest, HandDrivenWorldStaysHeadlessEvenWithADisplay)
{
    const char* before = std::getenv("DISPLAY");
    // Copied before setenv, since changing the variable may invalidate the pointer from getenv.
    // After that the pointer is only compared with null, to tell an unset variable from an empty
    // one.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("DISPLAY", ":99", 1);
    EXPECT_FALSE(opener().desktop()) << "tests never start the desktop's opener";
    // DISPLAY is set for both checks, so the clock mode alone makes the difference between them.
    world().clock().setMode(engine::ClockMode::RealTime);
    EXPECT_TRUE(opener().desktop());
    world().clock().setMode(engine::ClockMode::Manual);
    // The environment belongs to the whole process, so later tests would see the changed value if
    // it were left in place.
    if (before != nullptr) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

TEST_F(LinksTest, OnlyWebAndMailLinksWithoutControlCharactersAreAccepted)
{
    struct Case {
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.com/a?b=c", true},
        {"HTTP://EXAMPLE.COM", true},
        {"mailto:help@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.com/a b", false},
        {"https://example.com/\na", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(services::LinkOpenerStandIn::acceptable(c.url), c.accepted);
    }
    opener().setDesktop(false);
    // A refused link is not recorded at all, unlike an accepted one whose opener fails; it leaves
    // one error line instead.
    EXPECT_FALSE(hub().links().openUrl("file:///etc/passwd"));
    EXPECT_TRUE(opener().opened().empty());
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(LinksTest, DesktopOpenerGetsTheLinkAsItsOneArgument)
{
    // A stand-in opener program that writes its argument count and first argument to a file.
    const auto script = dataFolder_.path() / "opener.sh";
    const auto out = dataFolder_.path() / "opened.txt";
    {
        // The scope closes the stream, so the script is completely written before it is made
        // executable and run.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    ::chmod(script.c_str(), 0700);
    opener().setDesktop(true);
    opener().setOpenerProgram(script.string());

    // The link is full of shell syntax but has no space, which would get it refused earlier. If a
    // shell expanded it, ${IFS} would act as a blank and touch would create the "pwned" file;
    // passed as a plain argument, it arrives unchanged.
    const std::string url = "https://example.com/a;touch${IFS}" + (dataFolder_.path() / "pwned").string() + "&b=$(id)";
    ASSERT_TRUE(hub().links().openUrl(url));
    // The opener is a separate process, so its output file can be read only once it has ended.
    opener().processes().waitAll();
    std::ifstream in(out);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The script prints the argument count, a bar and the first argument, so the leading 1 proves
    // the link wasn't split.
    EXPECT_EQ(written, "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dataFolder_.path() / "pwned"));
    ASSERT_EQ(opener().opened().size(), 1u);
    EXPECT_TRUE(opener().opened()[0].handedToDesktop);
}

TEST_F(LinksTest, MissingDesktopOpenerIsReported)
{
    opener().setDesktop(true);
    opener().setOpenerProgram("no-such-opener-program");
    EXPECT_FALSE(hub().links().openUrl("https://example.com"));
    // The link was acceptable, so it is recorded even though the handover failed and openUrl
    // returned false.
    ASSERT_EQ(opener().opened().size(), 1u);
    EXPECT_FALSE(opener().opened()[0].handedToDesktop);
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(LinksTest, ClipboardRecordsAndHandsToTheDesktopClipboard)
{
    auto& clipboard = hub().clipboardStandIn();
    EXPECT_EQ(hub().clipboard().text(), "");
    // Set before the desktop callback exists, so this text appears in the history but is not
    // passed on later.
    hub().clipboard().setText("ID : 1234");
    std::vector<std::string> desktop;
    clipboard.setDesktopClipboard([&](const std::string& t) { desktop.push_back(t); });
    hub().clipboard().setText("ID : 5678");
    EXPECT_EQ(hub().clipboard().text(), "ID : 5678");
    EXPECT_EQ(clipboard.history(), (std::vector<std::string>{"ID : 1234", "ID : 5678"}));
    EXPECT_EQ(desktop, (std::vector<std::string>{"ID : 5678"}));
}

TEST_F(LinksTest, AnalyticsRecordsAcceptedEvents)
{
    auto& analytics = hub().analyticsStandIn();
    EXPECT_TRUE(hub().analytics().customEvent("Tutorial_Done"));
    // An empty name is refused even while analytics is enabled. Neither this event nor the one
    // sent while disabled reaches the record.
    EXPECT_FALSE(hub().analytics().customEvent(""));
    analytics.setEnabled(false);
    EXPECT_FALSE(hub().analytics().customEvent("Ignored"));
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"Tutorial_Done"}));
}

}  // namespace
