/*
 * Builds hero states through three registered function pointers. The slot is read at each request,
 * so registration affects only states made after it; a state made earlier stays a LocalAction.
 */
#include "combat/actions/SharedHeroStates.h"

#include "combat/actions/LocalAction.h"

namespace {

struct Makers {
    SharedHeroStates::IdleMaker idle = nullptr;
    SharedHeroStates::RunMaker run = nullptr;
    SharedHeroStates::ShotMaker shot = nullptr;
};

// A function-local static is built on first use, so Register works even while other files' statics
// are still being initialised.
Makers& Slot()
{
    static Makers makers;
    return makers;
}

}  // namespace

void SharedHeroStates::Register(IdleMaker idle, RunMaker run, ShotMaker shot)
{
    // Replaces all three makers together; a null argument brings back the fallback for that kind.
    Slot() = Makers{idle, run, shot};
}

std::unique_ptr<ActionState> SharedHeroStates::MakeIdle(IdleToAttckArgs args)
{
    if (Slot().idle != nullptr) {
        return Slot().idle(std::move(args));
    }
    return std::make_unique<LocalAction>(args.eStateID, std::move(args.strAnimName), args.krAction);
}

std::unique_ptr<ActionState> SharedHeroStates::MakeRun(const TargetRunArgs& args)
{
    if (Slot().run != nullptr) {
        return Slot().run(args);
    }
    return std::make_unique<LocalAction>(args.eStateID, args.strAnimName, args.krAction);
}

std::unique_ptr<ActionState> SharedHeroStates::MakeShot(BowAttackArgs args)
{
    if (Slot().shot != nullptr) {
        return Slot().shot(std::move(args));
    }
    return std::make_unique<LocalAction>(args.eStateID, std::move(args.strAnimName), args.krAction);
}
