/*
 * Turns the live account, the in-game party and the world's objects into run figures, log lines,
 * an optional trace file and closing text. In each frame the account is read first, since the
 * death lines and the trace print the chapter, stage, gold and save counts it stores. Events are
 * found by comparing the new values with those kept from the frame before. The summary prints
 * stored figures only, while the section digests go to the live account.
 */
#include "app/RunReport.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "account/SC_Common.h"
#include "account/SC_PC.h"
#include "account/SC_UserInfo.h"
#include "account/SectionTwins.h"
#include "account/ServerInfo.h"
#include "combat/actions/eAction.h"
#include "data/Table_UserLevel.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/RandomSource.h"
#include "play/MainToIngame.h"
#include "server/DocumentMembers.h"

namespace {

// Takes the running hash as input, so texts fed one after another hash like their concatenation.
// The bytes are read as unsigned char because a negative char would be sign-extended and flip the
// upper bits too.
std::uint64_t Fnv1a64Add(std::uint64_t hash, const std::string& text)
{
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::string Fnv1a64(const std::string& text)
{
    const std::uint64_t hash = Fnv1a64Add(14695981039346656037ull, text);
    // Sixteen hex digits and the closing null; the zero padding keeps each digest the same width.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

}  // namespace

void RunReport::afterFrame()
{
    readAccount();
    countDeaths();
    figures_.gameSeconds = world_.clock().time();
    traceFrame();
}

void RunReport::traceFrame()
{
    // The variable is looked up once, on the first frame, so later changes to it have no effect.
    // Opening the stream empties an existing file; unset or blank leaves trace_ null.
    if (!traceChecked_) {
        traceChecked_ = true;
        if (const char* path = std::getenv("GAME_RUN_TRACE"); path != nullptr && *path != '\0') {
            trace_ = std::make_unique<std::ofstream>(path);
        }
    }
    if (!trace_) {
        return;
    }
    // Every live object's name, state and place, and the random draws so far: the first frame whose
    // line differs between two runs is where they part.
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t objects = 0;
    char place[96];
    for (const engine::SceneObject* object : world_.allObjects(true)) {
        const engine::Vector3 p = object->transform().position();
        // An active object "Hero" at (1, 0, 2.5) adds "Hero|11.000,0.000,2.500": the first 1 is
        // the active flag, the rest the position. Differences that vanish at three decimals do not
        // reach the hash.
        std::snprintf(place, sizeof place, "|%d%.3f,%.3f,%.3f", object->activeSelf() ? 1 : 0, p.x, p.y, p.z);
        hash = Fnv1a64Add(hash, object->name() + place);
        ++objects;
    }
    const ServerInfo* server = ServerInfo::Instance();
    char line[200];
    // Without a server the saves in flight and the passes print as 0, while gold and the other
    // save counts keep their last stored values.
    std::snprintf(line, sizeof line, "%lld draws %lld objects %zu gold %.0f saves %d/%d/%d passes %d world %016llx\n",
                  static_cast<long long>(world_.clock().frameCount()), static_cast<long long>(RandomSource::DrawCount()),
                  objects, figures_.gold, figures_.savesSent, figures_.savesAccepted,
                  server != nullptr ? server->m_iSavesInFlight : 0, server != nullptr ? server->m_iSavePassesRunning : 0,
                  static_cast<unsigned long long>(hash));
    *trace_ << line;
}

void RunReport::readAccount()
{
    ServerInfo* server = ServerInfo::Instance();
    if (server == nullptr) {
        return;
    }
    // Copied before the account check, so the save counts stay current even while no account is
    // held.
    figures_.savesSent = server->m_iSaveCalls;
    figures_.saveRetries = server->m_iSaveRetries;
    figures_.savesAccepted = server->m_iSavesAccepted;
    const SC_UserInfo* account = server->m_UserInfo.get();
    if (account == nullptr || !account->Common) {
        return;
    }
    const SC_Common& common = *account->Common;
    // Both flags must be taken before haveAccount_ and figures_ are overwritten below, or no
    // change would ever show. Any difference counts as a new stage, a step back included.
    const bool firstRead = !haveAccount_;
    const bool newStage = firstRead || common.Stage != figures_.stage || common.Chapter != figures_.chapter;
    // The first read only sets the baseline. A jump from quest 7 to 9 between two frames counts as
    // one claim.
    if (haveAccount_ && common.QuestID != lastQuestId_) {
        ++figures_.questsClaimed;
        world_.log().info("Run: guide quest " + std::to_string(lastQuestId_) + " done, now quest " +
                          std::to_string(common.QuestID));
    }
    lastQuestId_ = common.QuestID;
    haveAccount_ = true;
    figures_.chapter = common.Chapter;
    figures_.stage = common.Stage;
    figures_.maxChapter = common.MaxChapter;
    figures_.maxStage = common.MaxStage;
    figures_.gold = common.Money_Gold;
    figures_.questId = common.QuestID;
    figures_.questCount = common.QuestCount;
    // The levels are read only where a line shows them, not in every frame of a fast run.
    if (firstRead || newStage) {
        readLevels(*account);
    }
    if (firstRead) {
        std::ostringstream line;
        line << "Run: account read: chapter " << figures_.chapter << " stage " << figures_.stage << ", gold "
             << static_cast<long long>(figures_.gold) << ", account level " << figures_.accountLevel << ", hero levels";
        for (int level : figures_.heroLevels) {
            line << ' ' << level;
        }
        line << ", guide quest " << figures_.questId << " (count " << figures_.questCount << ")";
        world_.log().info(line.str());
    } else if (newStage) {
        std::ostringstream line;
        line << "Run: chapter " << figures_.chapter << " stage " << figures_.stage << " at "
             << static_cast<long long>(world_.clock().time()) << " s, gold " << static_cast<long long>(figures_.gold)
             << ", account level " << figures_.accountLevel;
        world_.log().info(line.str());
    }
}

// Without the level table the former account level stays, but the hero list is always rebuilt.
// Heroes not obtained are skipped, so a place in the list is not a card index: cards 0 and 3 at
// levels 5 and 8 give 5, 8.
void RunReport::readLevels(const SC_UserInfo& account)
{
    if (const Table_UserLevel* levels = Table_UserLevel::Instance(); levels != nullptr && account.Common) {
        figures_.accountLevel = levels->Get_Level_byExp(account.Common->Exp);
    }
    figures_.heroLevels.clear();
    if (account.PC) {
        for (const SC_PC& hero : *account.PC) {
            if (hero.Obtained) {
                figures_.heroLevels.push_back(hero.Level);
            }
        }
    }
}

// Call this before summary(): levels are otherwise read only at a stage change and may lag behind
// the account. With no account the last levels stand.
void RunReport::finish()
{
    const ServerInfo* server = ServerInfo::Instance();
    if (server != nullptr && server->m_UserInfo) {
        readLevels(*server->m_UserInfo);
    }
}

void RunReport::countDeaths()
{
    const MainToIngame* driver = MainToIngame::Instance();
    if (driver == nullptr) {
        return;
    }
    // Places new to the roster start as not down; places beyond a shorter roster lose their state.
    down_.resize(driver->m_listPc.size(), false);
    for (std::size_t i = 0; i < driver->m_listPc.size(); ++i) {
        const PCActor* hero = driver->m_listPc[i].get();
        const bool down = hero != nullptr && hero->gameObject().activeInHierarchy() && hero->m_cAction &&
                          hero->m_cAction->m_eStateID == eAction::Die;
        // Counts the step from up to down, not the frames spent down: up, down, down, up, down
        // makes two deaths. An inactive hero counts as up, so one shown again while still in Die
        // is counted again.
        if (down && !down_[i]) {
            ++figures_.deaths;
            world_.log().info("Run: hero " + std::to_string(i + 1) + " fell at chapter " + std::to_string(figures_.chapter) +
                              " stage " + std::to_string(figures_.stage));
        }
        down_[i] = down;
    }
}

std::string RunReport::summary() const
{
    std::ostringstream out;
    out << "run: reached chapter " << figures_.chapter << " stage " << figures_.stage << " (furthest chapter "
        << figures_.maxChapter << " stage " << figures_.maxStage << ") in " << static_cast<long long>(figures_.gameSeconds)
        << " s of game time\n";
    // The cast drops the fraction and keeps large sums in plain digits, where the stream's default
    // would print 12345678 as 1.23457e+07.
    out << "run: gold " << static_cast<long long>(figures_.gold) << ", account level " << figures_.accountLevel
        << ", hero levels";
    for (int level : figures_.heroLevels) {
        out << ' ' << level;
    }
    out << "\nrun: guide quest " << figures_.questId << " (count " << figures_.questCount << "), "
        << figures_.questsClaimed << " quests done, " << figures_.deaths << " hero deaths\n";
    out << "run: " << figures_.savesSent << " section saves sent, " << figures_.saveRetries << " retried, "
        << figures_.savesAccepted << " accepted\n";
    return out.str();
}

std::string RunReport::sectionDigests() const
{
    const ServerInfo* server = ServerInfo::Instance();
    const SC_UserInfo* account = server != nullptr ? server->m_UserInfo.get() : nullptr;
    if (account == nullptr) {
        return {};
    }
    std::ostringstream out;
    for (const server::DocumentMember& member : server::DocumentMembers::all()) {
        if (member.dataType < 1) {
            continue;
        }
        const auto data = SectionTwins::Data(*account, static_cast<eServerSave>(member.dataType));
        // A section without data gets no line, so two runs can differ in line count as well as in
        // digests.
        if (data) {
            out << "run: section " << member.name << ' ' << Fnv1a64(data->dump()) << '\n';
        }
    }
    return out.str();
}
