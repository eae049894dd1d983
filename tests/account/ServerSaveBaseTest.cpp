// The pending-section set.

#include <gtest/gtest.h>

#include "AccountTestSupport.h"

namespace {

using accounttest::AccountTest;
using S = eServerSave;

// Checks the static set of sections waiting to be saved: marking, clearing and starting a new
// world. Since the set is static, the last test confirms that restartWorld() empties it.
class ServerSaveBaseTest : public AccountTest {};

TEST_F(ServerSaveBaseTest, KeepsEachSectionOnceInTheOrderOfFirstMarking)
{
    EXPECT_FALSE(ServerSaveBase::ExistSave());
    // Five marks name three sections; the repeats of a2_PC and a1_Common neither add entries nor
    // move the earlier ones.
    for (const S section : {S::a2_PC, S::a1_Common, S::a2_PC, S::a8_Inventory, S::a1_Common}) {
        ServerSaveBase::Add_ServerSave(section);
    }
    EXPECT_EQ(Pending(), (std::vector<S>{S::a2_PC, S::a1_Common, S::a8_Inventory}));
    EXPECT_TRUE(ServerSaveBase::ExistSave());
}

TEST_F(ServerSaveBaseTest, ClearEmptiesTheSetAndMarkingStartsAgain)
{
    ServerSaveBase::Add_ServerSave(S::a5_Relic);
    ServerSaveBase::Clear_ServerSave();
    EXPECT_FALSE(ServerSaveBase::ExistSave());
    ServerSaveBase::Add_ServerSave(S::a5_Relic);
    EXPECT_EQ(Pending(), std::vector<S>{S::a5_Relic});
}

TEST_F(ServerSaveBaseTest, ANewWorldStartsWithNothingPending)
{
    ServerSaveBase::Add_ServerSave(S::a12_Shop);
    restartWorld();
    EXPECT_FALSE(ServerSaveBase::ExistSave());
}

}  // namespace
