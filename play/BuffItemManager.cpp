/*
 * Drives four buff icons from the remaining times stored in the account's shop. A single routine,
 * started with the component, draws every buff, waits one unscaled second, takes that second off
 * the stored times and queues the shop section for saving. The shop's times are the only state, so
 * whatever else changes them shows at the next draw. OnDestroy only raises a flag, which the
 * routine checks around its wait.
 */
#include "play/BuffItemManager.h"

#include <cmath>

#include "account/SC_Shop.h"
#include "account/ServerSaveBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "play/SideModeSupport.h"

namespace {

constexpr double DayMs = 86400000.0;
constexpr double HourMs = 3600000.0;
constexpr double MinuteMs = 60000.0;

void CountDown(double& time)
{
    time -= BuffItemManager::CycleMilliseconds;
    // A buff with 400 ms left ends at 0 instead of -600, so time added later counts in full.
    if (time < 0.0) {
        time = 0.0;
    }
}

}  // namespace

BuffItemManager* BuffItemManager::Instance()
{
    return Registered<BuffItemManager>::get();
}

void BuffItemManager::Start()
{
    startRoutine(Run());
}

void BuffItemManager::OnDestroy()
{
    destroyobj = true;
}

std::string BuffItemManager::TimeText(double time)
{
    // Fractions are cut off: 90000000 ms shows as 1일 and 5400000 ms as 01:30. The last minute
    // reads 00:00 while the icon is still lit.
    if (time >= DayMs) {
        return std::to_string(static_cast<long long>(time / DayMs)) + "일";
    }
    const auto hours = static_cast<int>(time / HourMs);
    const auto minutes = static_cast<int>(std::fmod(time, HourMs) / MinuteMs);
    return VoUtil::Format("{0:D2}:{1:D2}", hours, minutes);
}

void BuffItemManager::Set(int index, engine::ui::Sprite* sprite, engine::ui::Label* label, double time)
{
    // Index 0 wraps round to a huge unsigned value, so the one comparison below rejects indexes
    // under 1 as well as over 4.
    const auto i = static_cast<std::size_t>(index - 1);
    if (i >= on.size()) {
        return;
    }
    const bool lit = time > 0.0;
    if (sprite != nullptr) {
        sprite->setSpriteName(lit ? on[i] : off[i]);
    }
    if (label != nullptr) {
        label->setText(lit ? TimeText(time) : std::string("00:00"));
    }
}

engine::Routine BuffItemManager::Run()
{
    Registered<BuffItemManager>::set(this);
    const std::array<engine::ui::Sprite*, 4> sprites{sprite_buff1.get(), sprite_buff2.get(), sprite_buff3.get(), sprite_buff4.get()};
    const std::array<engine::ui::Label*, 4> labels{label_buff1.get(), label_buff2.get(), label_buff3.get(), label_buff4.get()};
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i] != nullptr) {
            sprites[i]->setSpriteName(off[i]);
        }
        if (labels[i] != nullptr) {
            labels[i]->setText("");
        }
    }
    SC_UserInfo* account = ServerInfo::Account();
    // Looked up once; the shared pointer keeps this shop alive while the routine runs. Without an
    // account or shop the icons stay dark and the labels empty.
    const std::shared_ptr<SC_Shop> shop = account != nullptr ? account->Shop : nullptr;
    while (!destroyobj) {
        if (shop) {
            Set(1, sprite_buff1.get(), label_buff1.get(), shop->BuffTime1);
            Set(2, sprite_buff2.get(), label_buff2.get(), shop->BuffTime2);
            Set(3, sprite_buff3.get(), label_buff3.get(), shop->BuffTime3);
            Set(4, sprite_buff4.get(), label_buff4.get(), shop->BuffTime4);
        }
        co_await engine::WaitUnscaledSeconds{1.0f};
        // The component may have been destroyed during the wait; leaving here keeps a last second
        // from being taken off.
        if (destroyobj) {
            break;
        }
        if (shop) {
            CountDown(shop->BuffTime1);
            CountDown(shop->BuffTime2);
            CountDown(shop->BuffTime3);
            CountDown(shop->BuffTime4);
        }
        ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    }
}
