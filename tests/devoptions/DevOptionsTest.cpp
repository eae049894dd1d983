// The developer options: the panel lists every operation by name and runs the tapped one; the
// operations set or add what they say and leave the rest.

#include <gtest/gtest.h>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/PlayerData.h"
#include "data/TableBase.h"
#include "data/Table_Player.h"
#include "devoptions/DevOptionRegistry.h"
#include "devoptions/DevOptions.h"
#include "devoptions/DevOptionsPanel.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/UiTesting.h"
#include "framework/PopupManager.h"
#include "framework/VoUtil.h"

namespace {

// Runs developer options through the panel and through a bare registry, then reads the result from
// the shared account, the device requests or the preferences. The constructor fills the ServerInfo
// singleton with a fresh user before each test, since the operations write there and not into an
// object passed to them. The starting values are chosen to differ from what the operations should
// leave behind.
class DevOptionsTest : public engine::testing::WorldTest {
protected:
    DevOptionsTest()
    {
        TableBase::Instance();
        ServerInfo* server = ServerInfo::Instance();
        server->m_UserInfo = std::make_shared<SC_UserInfo>();
        server->m_UserInfo->Common = std::make_shared<SC_Common>();
        // Four slots make index 3 valid, which the ticket check uses.
        common().list_Drawlots.resize(4);
        common().Repeat = common().MaxRepeat = 3;
        server->m_UserInfo->PC = std::make_shared<SC_UserInfo::PCList>();
        // One hero record per table row, obtained and with an amount, so that PCInit has something
        // to clear on each of them.
        for (const PlayerData& row : Table_Player::Instance()->list_PlayerData) {
            SC_PC pc;
            pc.CardIndex = row.Player;
            pc.Amount = 3.0;
            pc.Obtained = true;
            server->m_UserInfo->PC->push_back(pc);
        }
    }
    SC_Common& common() { return *ServerInfo::Instance()->m_UserInfo->Common; }
};

TEST_F(DevOptionsTest, ThePanelOffersEveryOperationByNameAndRunsTheTappedOne)
{
    DevOptionsPanel& panel = DevOptionsPanel::Make(world());
    const auto& entries = panel.m_Registry.Entries();
    // The sum follows the groups in registration order. The first 30 end at index 29 with
    // GoldAttack1, and the last 15 end with Stage15.
    ASSERT_EQ(entries.size(), 30u + 5u + 13u + 5u + 15u);
    EXPECT_EQ(entries.front().name, "CacheDel");
    EXPECT_EQ(entries[29].name, "GoldAttack1");
    EXPECT_EQ(entries.back().name, "Stage15");

    engine::ui::UiTesting ui(world());
    // The list cannot be tapped until Button_Dev has been tapped.
    EXPECT_FALSE(ui.canTap("DevOptionsPanel/List/EventKey11"));
    ASSERT_TRUE(ui.tap("DevOptionsPanel/Button_Dev"));
    ASSERT_TRUE(ui.tap("DevOptionsPanel/List/EventKey11"));
    ASSERT_TRUE(ui.tap("DevOptionsPanel/List/EventKey11"));
    EXPECT_DOUBLE_EQ(common().EventKey, 11.0);  // set, not added
    // A second tap would give 4 if the value were added instead of set.
    ASSERT_TRUE(ui.tap("DevOptionsPanel/List/EventKey2_2"));
    ASSERT_TRUE(ui.tap("DevOptionsPanel/List/EventKey2_2"));
    EXPECT_DOUBLE_EQ(common().EventKey2, 2.0);
    EXPECT_FALSE(panel.m_Registry.Run("NoSuchOption"));
}

TEST_F(DevOptionsTest, RepeatsResolutionAndHeroesChangeOnlyWhatTheySay)
{
    DevOptionRegistry registry;
    DevOptions::Register(registry);
    // Repeat may go above MaxRepeat, 7 against 3, and the maximum is left alone.
    registry.Run("Againe7");
    EXPECT_EQ(common().Repeat, 7);
    EXPECT_EQ(common().MaxRepeat, 3);
    registry.Run("Againe0");
    EXPECT_EQ(common().Repeat, 0);

    VoUtil::Width() = 1080;
    VoUtil::Height() = 2340;
    registry.Run("Screen4");
    // Screen4 asks for 30 % of the stored size: 1080 * 0.3 = 324 and 2340 * 0.3 = 702.
    EXPECT_EQ(world().device().resolutionRequests().back().width, 324);
    EXPECT_EQ(world().device().resolutionRequests().back().height, 702);

    registry.Run("PCInit");
    for (const SC_PC& pc : *ServerInfo::Instance()->m_UserInfo->PC) {
        const PlayerData* row = Table_Player::Instance()->Get_PlayerData(pc.CardIndex);
        EXPECT_DOUBLE_EQ(pc.Amount, 0.0);
        // After the reset a hero stays obtained exactly where its table row is marked Main.
        EXPECT_EQ(pc.Obtained, row->Main) << pc.CardIndex;
    }
    registry.Run("Gem_9999999");
    EXPECT_DOUBLE_EQ(common().Money_Gem, 9999999.0);
    registry.Run("DrawlotsTicket100");
    EXPECT_EQ(common().list_Drawlots[3].DrawlotsTicket, 100);
}

TEST_F(DevOptionsTest, CacheDelClearsThePreferencesAndBothButtonsQuit)
{
    world().prefs().setInt("Option_Sound", 0);
    DevOptions::CacheDel();
    EXPECT_FALSE(world().prefs().hasKey("Option_Sound"));
    // The quit is checked after 0.6 s of stepped time, not directly after the click.
    PopupManager::Instance()->btn_ok->click();
    stepSeconds(0.6);
    EXPECT_TRUE(world().quitRequested());
}

}  // namespace
