// The timed buffs: their labels and icons, the countdown by unscaled seconds, the Shop mark and the end
// of the routine with its component.

#include <gtest/gtest.h>

#include "PlayAccount.h"
#include "account/SC_Shop.h"
#include "account/ServerSaveBase.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "play/BuffItemManager.h"

namespace {

// Gives each test an account with a fresh SC_Shop and an empty list of save marks. Tests set the
// BuffTime fields through `shop` first and call Make afterwards, so that the manager starts with
// those times.
class BuffItemManagerTest : public engine::testing::WorldTest {
protected:
    BuffItemManagerTest()
    {
        SC_UserInfo& account = playtest::MakeAccount(1, 1, 1);
        account.Shop = std::make_shared<SC_Shop>();
        // A plain pointer for short test lines. The account's shared pointer owns the shop, so
        // this one holds as long as account.Shop is not replaced.
        shop = account.Shop.get();
        ServerSaveBase::list_serversave().clear();
    }

    BuffItemManager& Make()
    {
        engine::SceneObject& root = world().createObject("Buffs");
        // The root stays inactive until all eight sprite and label references are set, so the
        // manager does not become active with empty ones.
        root.setActive(false);
        BuffItemManager& m = root.addComponent<BuffItemManager>();
        // The second argument is a null pointer that carries nothing but its type, from which the
        // lambda deduces the component to add. It is never dereferenced.
        const auto add = [&](const char* name, auto* type) {
            using T = std::remove_pointer_t<decltype(type)>;
            return engine::Ref<T>(&world().createObject(name, &root).template addComponent<T>());
        };
        m.sprite_buff1 = add("s1", static_cast<engine::ui::Sprite*>(nullptr));
        m.sprite_buff2 = add("s2", static_cast<engine::ui::Sprite*>(nullptr));
        m.sprite_buff3 = add("s3", static_cast<engine::ui::Sprite*>(nullptr));
        m.sprite_buff4 = add("s4", static_cast<engine::ui::Sprite*>(nullptr));
        m.label_buff1 = add("l1", static_cast<engine::ui::Label*>(nullptr));
        m.label_buff2 = add("l2", static_cast<engine::ui::Label*>(nullptr));
        m.label_buff3 = add("l3", static_cast<engine::ui::Label*>(nullptr));
        m.label_buff4 = add("l4", static_cast<engine::ui::Label*>(nullptr));
        root.setActive(true);
        stepFrames(1);
        return m;
    }

    /// Runs `n` whole cycles (a wait ends in the frame after its second has passed).
    void Cycles(int n) { stepSeconds(n * (1.0 + 2.0 / 60.0)); }

    SC_Shop* shop = nullptr;
};

TEST_F(BuffItemManagerTest, LabelsAndIcons)
{
    struct Case {
        double ms;
        const char* text;
        bool lit;
    };
    // The values are milliseconds. 25 hours and 1.9 days both cut down to one whole day; 59
    // minutes 59 seconds drops its seconds. At 30 seconds the text already reads 00:00 but the
    // icon stays lit, so the icon must follow the time left and not the text.
    const Case cases[] = {
        {25.0 * 3600000.0, "1일", true},
        {1.9 * 86400000.0, "1일", true},
        {59.0 * 60000.0 + 59000.0, "00:59", true},
        {30000.0, "00:00", true},
        {0.0, "00:00", false},
    };
    BuffItemManager& m = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        m.Set(2, m.sprite_buff2.get(), m.label_buff2.get(), c.ms);
        EXPECT_EQ(m.label_buff2->text(), c.text);
        EXPECT_EQ(m.sprite_buff2->spriteName(), c.lit ? "BuffSystem_IngameIcon02" : "BuffSystem_IngameIcon02_Off");
    }
}

TEST_F(BuffItemManagerTest, CountsDownByUnscaledSecondsAndMarksTheShopEveryCycle)
{
    shop->BuffTime1 = 30000.0;
    shop->BuffTime2 = 500.0;
    BuffItemManager& m = Make();
    EXPECT_EQ(BuffItemManager::Instance(), &m);
    EXPECT_EQ(m.sprite_buff1->spriteName(), "BuffSystem_IngameIcon01");
    // With game time stopped, a countdown on scaled seconds would stay at 30000 and fail the next
    // check.
    world().clock().setTimeScale(0.0f);
    Cycles(1);
    EXPECT_DOUBLE_EQ(shop->BuffTime1, 29000.0);
    EXPECT_DOUBLE_EQ(shop->BuffTime2, 0.0);  // never below 0
    EXPECT_DOUBLE_EQ(shop->BuffTime3, 0.0);
    // Held by reference, so after the clear below it shows just the marks made by the later
    // cycles.
    const auto& marked = ServerSaveBase::list_serversave();
    EXPECT_NE(std::find(marked.begin(), marked.end(), eServerSave::a12_Shop), marked.end());
    ServerSaveBase::list_serversave().clear();
    // Takes the remaining 29000 ms to 0 in steps of 1000. Cycles steps 29 * (1 + 2/60), about
    // 29.97 seconds, which leaves two frames of slack for each wait.
    Cycles(29);
    EXPECT_DOUBLE_EQ(shop->BuffTime1, 0.0);
    stepFrames(1);
    EXPECT_EQ(m.sprite_buff1->spriteName(), "BuffSystem_IngameIcon01_Off");
    // All four at 0: still marked.
    EXPECT_NE(std::find(marked.begin(), marked.end(), eServerSave::a12_Shop), marked.end());
}

TEST_F(BuffItemManagerTest, ADestroyedComponentRunsNoFurtherCycle)
{
    shop->BuffTime1 = 10000.0;
    BuffItemManager& m = Make();
    Cycles(1);
    EXPECT_DOUBLE_EQ(shop->BuffTime1, 9000.0);
    world().destroy(m.gameObject());
    // A routine that outlived its component would have brought the time down to 6000.
    Cycles(3);
    EXPECT_DOUBLE_EQ(shop->BuffTime1, 9000.0);
}

}  // namespace
