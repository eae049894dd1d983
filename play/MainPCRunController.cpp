/*
 * Pairs three clip names with the models by array index and cross-fades each, so both arrays must
 * keep the same order.
 */
#include "play/MainPCRunController.h"

namespace {

const char* const BattleIdleClips[] = {"Priest_BattleIdle", "LSword_BattleIdle", "Bow_BattleIdle"};
constexpr float FadeSeconds = 0.2f;

}  // namespace

void MainPCRunController::EndMove()
{
    for (std::size_t i = 0; i < arrAni.size(); ++i) {
        if (engine::ClipPlayer* clips = arrAni[i].get()) {
            clips->crossFade(BattleIdleClips[i], FadeSeconds);
        }
    }
}
