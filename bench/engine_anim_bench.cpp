// Clip players: the frame's advance of models that hold many clips and play one.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"

namespace {

/// A frame of 40 models, each holding 30 clips (a curve each) and looping one of them.
void BM_AdvanceModelsOfManyClips(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    for (int m = 0; m < 40; ++m) {
        auto& player = world.createObject("Model").addComponent<engine::ClipPlayer>();
        for (int c = 0; c < 30; ++c) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = "Clip" + std::to_string(c);
            clip->length = 1.0f;
            clip->wrapMode = engine::WrapMode::Loop;
            clip->curves.push_back({"", engine::ClipProperty::PositionY, engine::AnimationCurve::Linear(0, 0, 1, 1)});
            player.addClip(std::move(clip));
        }
        player.play("Clip" + std::to_string(m % 30));
    }
    world.step();
    for (auto _ : state) {
        world.step();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_AdvanceModelsOfManyClips);

}  // namespace
