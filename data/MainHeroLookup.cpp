/*
 * Holds one callback per engine world that resolves a side's main hero; while it is empty,
 * look-ups answer null instead of calling it.
 */
#include "data/MainHeroLookup.h"

#include <utility>

#include "framework/WorldStatic.h"

namespace {

WorldStatic<MainHeroLookup::Provider>& provider()
{
    static WorldStatic<MainHeroLookup::Provider> current;
    return current;
}

}  // namespace

const PCActor* MainHeroLookup::GetMainPcActor(bool bEnemy)
{
    const Provider& answer = provider().get();
    return answer ? answer(bEnemy) : nullptr;
}

void MainHeroLookup::SetProvider(Provider next)
{
    provider().get() = std::move(next);
}
