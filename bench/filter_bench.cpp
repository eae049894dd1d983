// Masking one 200-character chat line against the whole shipped chat table.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "filter/CommunityBanWords.h"

namespace {

/// Repeats `piece` until the line holds exactly `units` 16-bit units (every piece is in the BMP).
std::string ChatLine(const std::u16string& piece, std::size_t units)
{
    // An empty `piece` would never fill the line, so callers pass at least one unit.
    std::u16string line;
    while (line.size() < units) {
        line += piece;
    }
    // Cuts the last copy short: the clean piece has 59 units, so four copies make 236 and 36 are
    // dropped. With BMP text the cut can't split a surrogate pair.
    line.resize(units);
    std::string utf8;
    for (const char16_t c : line) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes carry 4, 6 and 6 bits: U+C624 becomes EC 98 A4.
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

void RunMasking(benchmark::State& state, const std::u16string& piece)
{
    engine::testing::TempFolder folder;
    // Declared after `folder`, so the world is destroyed before its directory.
    const auto world = std::make_unique<engine::World>(engine::testing::testWorldOptions(folder.path()));
    const auto table = CommunityBanWords::ban_chatwords_();
    // Checked before timing, since with no entries the figures would describe a scan against
    // nothing.
    if (table.empty()) {
        state.SkipWithError("the chat table did not load");
        return;
    }
    const std::string line = ChatLine(piece, 200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CommunityBanWords::convert_chat(line));
    }
    state.counters["entries"] = static_cast<double>(table.size());
    // Worked out after the timed loop; 1 means the line was changed, which tells a masking run
    // from a pure scan.
    state.counters["masked"] = CommunityBanWords::convert_chat(line) != line ? 1.0 : 0.0;
}

void BM_MaskCleanChatLine(benchmark::State& state)
{
    RunMasking(state, u"오늘 보스 잡으러 같이 가실 분 있나요? Party up at stage 12, 3 slots left. ");
}
BENCHMARK(BM_MaskCleanChatLine)->Unit(benchmark::kMicrosecond);

void BM_MaskDirtyChatLine(benchmark::State& state)
{
    RunMasking(state, u"야 이 씨.발 병신아 왜 나만 죽어 fuck this, 개새끼들 진짜 ");
}
BENCHMARK(BM_MaskDirtyChatLine)->Unit(benchmark::kMicrosecond);

}  // namespace
