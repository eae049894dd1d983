/*
 * Carries out shop draws: it picks weighted random table rows, credits them to the account and
 * works out the bonus stones. CanDraw() has to succeed first with the same kind and grades,
 * because Draw() relies on the account sections it has checked. Draw() changes the account in
 * memory and returns a Batch, whose save field names the section that SaveChain() should send.
 * SaveChain() then sends the sections one after another, and AfterDraw() refreshes the pages and
 * notification marks. Weapons and symbols are picked by cumulative weight, heroes and relics from
 * a shuffled pool.
 */
#include "shop/DrawEngine.h"

#include "account/ChatManagerBase.h"
#include "account/InGameMenuBase.h"
#include "account/SC_Drawlots.h"
#include "account/SC_UserInfo.h"
#include "account/NetworkWait.h"
#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/RelicData.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "framework/EnumNames.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/RandomSource.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "growth/Menu_Hero.h"
#include "growth/Menu_Relic.h"
#include "growth/Menu_Symbol.h"
#include "growth/Menu_Weapon.h"
#include "growth/WeaponCard.h"

namespace {

// One candidate of a draw, in table order; exactly one row pointer is set.
struct Candidate {
    // The share of this row in the draw; zero or less means it can never be picked.
    int weight = 0;
    // The rows belong to the tables and are only pointed to, so a candidate must not outlive its
    // table's data.
    const PcWeaponData* weapon = nullptr;
    const PcSymbolData* symbol = nullptr;
    const PlayerData* hero = nullptr;
    const RelicData* relic = nullptr;
};

// A null list means no filter. An empty list, or one holding just None, matches nothing, because
// None entries are skipped.
bool HasGrade(const std::vector<eWeaponGrade>* grades, int grade)
{
    if (grades == nullptr) {
        return true;
    }
    for (eWeaponGrade listed : *grades) {
        if (listed != eWeaponGrade::None && static_cast<int>(listed) == grade) {
            return true;
        }
    }
    return false;
}

// Collects the rows that pass the grade filter, including those with zero weight. The order must
// be the same on each call, since the picked index refers to a position in this list. A missing
// table gives an empty list.
std::vector<Candidate> Candidates(eShopDrawlots kind, const std::vector<eWeaponGrade>* grades)
{
    std::vector<Candidate> list;
    switch (kind) {
    case eShopDrawlots::Symbol:
        if (const Table_PcSymbol* table = Table_PcSymbol::Instance()) {
            for (const auto& entry : table->Get_PcSymbolDatas()) {
                if (HasGrade(grades, static_cast<int>(entry.second.Grade))) {
                    list.push_back({entry.second.Drawlots, nullptr, &entry.second, nullptr, nullptr});
                }
            }
        }
        break;
    case eShopDrawlots::Hero:
        if (const Table_Player* table = Table_Player::Instance()) {
            for (const PlayerData& row : table->Get_list_PlayerData()) {
                // Heroes have no grade field in use here; their Job number is compared with the
                // listed grades instead.
                if (HasGrade(grades, row.Job)) {
                    list.push_back({row.Drawlots, nullptr, nullptr, &row, nullptr});
                }
            }
        }
        break;
    case eShopDrawlots::Relic:
        if (const Table_Relic* table = Table_Relic::Instance()) {
            for (const RelicData& row : table->Get_RelicDataList()) {
                if (HasGrade(grades, static_cast<int>(row.Grade))) {
                    list.push_back({row.Drawlots, nullptr, nullptr, nullptr, &row});
                }
            }
        }
        break;
    // Weapon and any other kind use the weapon table, in line with the default cases of
    // SectionOf(), SummonOf() and TutorialOf().
    default:
        if (const Table_PcWeapon* table = Table_PcWeapon::Instance()) {
            for (const auto& entry : table->Get_dic_PcWeaponData()) {
                if (HasGrade(grades, static_cast<int>(entry.second.Grade))) {
                    list.push_back({entry.second.Drawlots, &entry.second, nullptr, nullptr, nullptr});
                }
            }
        }
        break;
    }
    return list;
}

// Gives an empty string for a value without a name, so callers need not handle a missing one.
template <class E>
std::string NameOf(E value)
{
    const auto name = EnumToName(value);
    return name ? std::string(*name) : std::string();
}

// The key of a candidate's owned entry ("" for heroes, whose entry Add_PC finds).
std::string EntryKey(const Candidate& c)
{
    if (c.weapon != nullptr) {
        return NameOf(c.weapon->PCWeapon);
    }
    if (c.symbol != nullptr) {
        return NameOf(c.symbol->PcSymbol);
    }
    if (c.relic != nullptr) {
        return c.relic->RelicName;
    }
    return {};
}

// Tells whether the account can take this candidate. Weapons, symbols and relics are looked up by
// key, while a hero is searched for by CardIndex because its key is empty.
bool HasEntry(const SC_UserInfo* account, const Candidate& c)
{
    if (account == nullptr) {
        return false;
    }
    const std::string key = EntryKey(c);
    if (c.weapon != nullptr) {
        return account->Weapons && account->Weapons->ContainsKey(key);
    }
    if (c.symbol != nullptr) {
        return account->Symbols && account->Symbols->ContainsKey(key);
    }
    if (c.relic != nullptr) {
        return account->Relics && account->Relics->ContainsKey(key);
    }
    if (account->PC) {
        for (const SC_PC& pc : *account->PC) {
            if (pc.CardIndex == c.hero->Player) {
                return true;
            }
        }
    }
    return false;
}

// Keeps the positions: weights[i] belongs to list[i], so a picked index can be used on the
// candidate list directly.
std::vector<int> Weights(const std::vector<Candidate>& list)
{
    std::vector<int> weights;
    weights.reserve(list.size());
    for (const Candidate& c : list) {
        weights.push_back(c.weight);
    }
    return weights;
}

ePurpose TutorialOf(eShopDrawlots kind)
{
    switch (kind) {
    case eShopDrawlots::Symbol: return ePurpose::Tutorial09;
    case eShopDrawlots::Hero: return ePurpose::Tutorial05;
    case eShopDrawlots::Relic: return ePurpose::Tutorial11;
    default: return ePurpose::Tutorial07;
    }
}

ePurpose SummonOf(eShopDrawlots kind)
{
    switch (kind) {
    case eShopDrawlots::Symbol: return ePurpose::SummonSymbol;
    case eShopDrawlots::Hero: return ePurpose::SummonHero;
    case eShopDrawlots::Relic: return ePurpose::SummonRelic;
    default: return ePurpose::SummonWeapon;
    }
}

// The stones a drawn hero adds, by its Job. Drawing one hero of Job 3 and one of Job 1 gives 200 +
// 50 = 250.
double HeroStoneBonus(int job)
{
    switch (job) {
    case 2: return 100.0;
    case 3: return 200.0;
    case 4: return 300.0;
    default: return 50.0;
    }
}

void AnnounceInChat(eItem item, const std::string& id)
{
    if (ChatManagerBase* chat = ChatManagerBase::Current()) {
        chat->Add_Item(item, id);
    }
}

// Each index repeated by its weight, then shuffled by a fresh random key per element.
std::vector<int> ShuffledPool(const std::vector<int>& weights)
{
    std::vector<int> pool;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        for (int n = 0; n < weights[i]; ++n) {
            pool.push_back(static_cast<int>(i));
        }
    }
    std::vector<int> shuffled;
    shuffled.reserve(pool.size());
    for (int at : VoUtil::RandomIndex(static_cast<int>(pool.size()))) {
        shuffled.push_back(pool[static_cast<std::size_t>(at)]);
    }
    return shuffled;
}

// Picks a place without removing it, so the same index can come up again within a batch. The upper
// bound passed is the pool's size, which is not itself a valid position. An empty pool gives -1.
int PickFromPool(const std::vector<int>& pool)
{
    if (pool.empty()) {
        return -1;
    }
    return pool[static_cast<std::size_t>(RandomSource::RangeInt(0, static_cast<std::int64_t>(pool.size())))];
}

}  // namespace

eServerSave DrawEngine::SectionOf(eShopDrawlots kind)
{
    switch (kind) {
    case eShopDrawlots::Symbol: return eServerSave::a4_Symbol;
    case eShopDrawlots::Hero: return eServerSave::a2_PC;
    case eShopDrawlots::Relic: return eServerSave::a5_Relic;
    default: return eServerSave::a3_Weapon;
    }
}

// The inverse of SectionOf() for the four draw sections; any other section, such as a6_Mission,
// comes back as Weapon.
eShopDrawlots DrawEngine::KindOf(eServerSave save)
{
    switch (save) {
    case eServerSave::a4_Symbol: return eShopDrawlots::Symbol;
    case eServerSave::a2_PC: return eShopDrawlots::Hero;
    case eServerSave::a5_Relic: return eShopDrawlots::Relic;
    default: return eShopDrawlots::Weapon;
    }
}

// The enum's numeric value is the position in list_Drawlots, so reordering the enum would attach
// the counters to other kinds. Null means no account, no Common section or a list too short for
// this kind. The pointer goes into the list itself and must not be kept while the list may grow.
SC_Drawlots* DrawEngine::Counter(eShopDrawlots kind)
{
    SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    const auto index = static_cast<std::size_t>(kind);
    if (account == nullptr || !account->Common || index >= account->Common->list_Drawlots.size()) {
        return nullptr;
    }
    return &account->Common->list_Drawlots[index];
}

// Checks everything before a draw changes anything: at least one candidate can be drawn, each of
// those has an account entry, and the counter exists. One missing entry refuses the whole draw,
// since it could be the row that is picked.
bool DrawEngine::CanDraw(eShopDrawlots kind, const std::vector<eWeaponGrade>* grades)
{
    const std::vector<Candidate> list = Candidates(kind, grades);
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    bool positive = false;
    for (const Candidate& c : list) {
        // Rows that cannot be drawn need no entry: with weights {0, 5}, only the second row is
        // checked.
        if (c.weight <= 0) {
            continue;
        }
        positive = true;
        if (!HasEntry(account, c)) {
            VoUtil::LogError("Drawlots refused: {0} {1} has no account entry", NameOf(kind), EntryKey(c));
            return false;
        }
    }
    if (!positive || Counter(kind) == nullptr) {
        VoUtil::LogError("Drawlots refused: {0} has nothing to draw", NameOf(kind));
        return false;
    }
    return true;
}

// Picks an index with a chance proportional to its weight. For {3, 0, 2} the total is 5: r from 1
// to 3 gives index 0, and 4 or 5 gives index 2. Returns -1 if no weight is positive.
int DrawEngine::CumulativeIndex(const std::vector<int>& weights)
{
    int total = 0;
    for (int w : weights) {
        total += w > 0 ? w : 0;
    }
    if (total <= 0) {
        return -1;
    }
    // Starts at 1 because with r = 0 the test sum >= r would already hold at the first index, even
    // if its weight is zero.
    const int r = VoUtil::RandomRange(1, total);
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Negative weights count as zero here just as in the total; otherwise the running sum
        // could end below r.
        sum += weights[i] > 0 ? weights[i] : 0;
        if (sum >= r) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The single-pick form of the pool method: it builds and shuffles a new pool on each call, whereas
// Draw() reuses one for its whole batch.
int DrawEngine::PoolIndex(const std::vector<int>& weights)
{
    return PickFromPool(ShuffledPool(weights));
}

// Draws count results and credits each to the account at once. The counter, the missions and the
// summon quest move by the requested count, not by the number of results. Nothing is sent here;
// the caller passes batch.save to SaveChain().
DrawEngine::Batch DrawEngine::Draw(eShopDrawlots kind, int count, const std::vector<eWeaponGrade>* grades)
{
    Batch batch;
    batch.save = SectionOf(kind);
    SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    if (SC_Drawlots* counter = Counter(kind)) {
        counter->DrawlotsCount += count;
    }
    InGameUIMgrBase* hud = InGameUIMgrBase::Current();
    if (hud != nullptr) {
        // The tutorial quest counts batches and the summon quest further down counts results: a
        // draw of ten adds 1 here and 10 there.
        hud->Add_QuestCount(TutorialOf(kind), 1);
    }
    const std::vector<Candidate> list = Candidates(kind, grades);
    const std::vector<int> weights = Weights(list);
    // Must name the same kinds throughout the batch: it decides both whether the pool is built and
    // which picker reads it.
    const bool pooled = kind == eShopDrawlots::Hero || kind == eShopDrawlots::Relic;
    // The pool is shuffled once per batch; each result then picks one element of it.
    const std::vector<int> pool = pooled ? ShuffledPool(weights) : std::vector<int>();
    for (int n = 0; n < count && account != nullptr; ++n) {
        const int index = pooled ? PickFromPool(pool) : CumulativeIndex(weights);
        // Nothing can be picked, and the weights do not change during the batch, so further tries
        // would fail too.
        if (index < 0) {
            break;
        }
        const Candidate& c = list[static_cast<std::size_t>(index)];
        const std::string key = EntryKey(c);
        if (c.weapon != nullptr || c.symbol != nullptr) {
            const bool weapon = c.weapon != nullptr;
            // Weapon and symbol entries are both handled as SC_Equipment, which lets one branch
            // serve the two kinds.
            SC_Equipment* entry = weapon ? account->Weapons->Find(key) : account->Symbols->Find(key);
            batch.results.push_back({weapon ? eItem::Weapon : eItem::Symbol, key, 1.0});
            if (entry != nullptr) {
                entry->Add_Amount(1.0);
                entry->Set_Obtained(true);
                // Adds half of the stone need worked out for the entry's current level: a need of
                // 40 adds 20. Without an entry the result is still listed but brings no stones.
                batch.StoneAmount += 0.5 * WeaponCard::Get_NeedSymbolStone(entry->Level, weapon ? c.weapon->Stone : c.symbol->Stone, true);
            }
            AnnounceInChat(weapon ? eItem::Weapon : eItem::Symbol, key);
            if (weapon) {
                // try_emplace leaves an existing mark as it is, so drawing the same weapon twice
                // in a batch does no harm.
                MyValue::dic_newWeapon().try_emplace(c.weapon->PCWeapon, true);
            } else {
                MyValue::dic_newSymbol().try_emplace(c.symbol->PcSymbol, true);
            }
        } else if (c.hero != nullptr) {
            // A hero is reported by its Prefap, because EntryKey() is empty for heroes; the
            // account is credited by the Player value instead.
            batch.results.push_back({eItem::Hero, c.hero->Prefap, 1.0});
            account->Add_PC(c.hero->Player, 1.0);
            batch.StoneAmount += HeroStoneBonus(c.hero->Job);
            MyValue::dic_newPC().try_emplace(c.hero->Player, true);
            AnnounceInChat(eItem::Hero, c.hero->Prefap);
        } else if (c.relic != nullptr) {
            batch.results.push_back({eItem::Relic, key, 1.0});
            if (SC_Relic* entry = account->Relics->Find(key)) {
                entry->Add_Amount(1);
            }
            MyValue::dic_newRelic().try_emplace(c.relic->SortType, true);
        }
    }
    // The stones are paid once as a sum for the batch, each kind in its own currency. Relics
    // collect none, so their case does nothing.
    switch (kind) {
    case eShopDrawlots::Symbol: VoUtil::Add_eItem(eItem::SymbolStone, "", batch.StoneAmount); break;
    case eShopDrawlots::Hero: VoUtil::Add_eItem(eItem::HeroStone, "", batch.StoneAmount); break;
    case eShopDrawlots::Relic: break;
    default: VoUtil::Add_eItem(eItem::WeaponStone, "", batch.StoneAmount); break;
    }
    const ePurpose summon = SummonOf(kind);
    VoUtil::Set_MyDailyMissionServerData(summon, count);
    VoUtil::Set_MyAchievementServerData(summon, count);
    if (hud != nullptr) {
        hud->Add_QuestCount(summon, count);
    }
    return batch;
}

// Sends Common, then the drawn section, then Mission, each after the answer to the one before. A
// refused save is logged and the chain goes on, so done also runs after failures and must not be
// taken as proof that the data was saved. The waiting overlay opens at once, before any delay.
void DrawEngine::SaveChain(eServerSave save, engine::Action<> done, float delaySeconds)
{
    if (NetworkWait* wait = NetworkWait::Instance()) {
        wait->Open("");
    }
    // The steps are built from last to first because each captures its successor. They capture by
    // value, as the answers may come after this function has returned.
    auto finish = [done]() {
        if (NetworkWait* wait = NetworkWait::Instance()) {
            // The overlay is closed before done runs, so that done can open it again for a request
            // of its own.
            wait->Close();
        }
        if (done) {
            done();
        }
    };
    auto third = [finish]() {
        ServerInfo::Instance()->Set_UserInfo(eServerSave::a6_Mission, finish, [finish](const std::string& error) {
            VoUtil::LogError("Drawlots save refused: {0}", error);
            finish();
        });
    };
    auto second = [save, third]() {
        // The next step is passed both as the success action and inside the error handler, so
        // either answer moves the chain on.
        ServerInfo::Instance()->Set_UserInfo(save, third, [third](const std::string& error) {
            VoUtil::LogError("Drawlots save refused: {0}", error);
            third();
        });
    };
    auto first = [second]() {
        ServerInfo::Instance()->Set_UserInfo(eServerSave::a1_Common, second, [second](const std::string& error) {
            VoUtil::LogError("Drawlots save refused: {0}", error);
            second();
        });
    };
    // A delay of zero or less starts the first save directly, without going through the coroutine
    // runner.
    if (delaySeconds > 0.0f) {
        Single::Coroutine()->WaitTime(engine::Action<>(first), delaySeconds, true);
    } else {
        first();
    }
}

// Refreshes what shows the drawn kind. Pages, menu and HUD may each be absent, so each is tested
// on its own and a missing one does not stop the rest.
void DrawEngine::AfterDraw(eShopDrawlots kind)
{
    if (kind == eShopDrawlots::Hero) {
        if (Menu_Hero* page = Menu_Hero::Instance()) {
            page->Set();
        }
    } else if (kind == eShopDrawlots::Weapon) {
        if (Menu_Weapon* page = Menu_Weapon::Instance()) {
            page->Set();
        }
    } else if (kind == eShopDrawlots::Symbol) {
        if (Menu_Symbol* page = Menu_Symbol::Instance()) {
            page->Set();
        }
    } else if (kind == eShopDrawlots::Relic) {
        if (Menu_Relic* page = Menu_Relic::Instance()) {
            page->Set();
        }
    }
    // Runs after the page has been refreshed and for each kind, since new items can change the
    // marks outside their own page.
    if (InGameMenuBase* menu = InGameMenuBase::Current()) {
        menu->Set_Noti();
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Set_SomeNotification();
    }
}
