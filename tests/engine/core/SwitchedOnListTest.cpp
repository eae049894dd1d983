// The switched-on list's walk when visits switch entries on and off.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SwitchedOnList.h"

namespace {

// Stands in for a component: the list needs only the type and isActiveAndEnabled().
struct Item : engine::Object {
    int number = 0;
    // Separate from being listed. A case can clear this flag and leave the entry in the list, and
    // the walk must then pass it over on the strength of isActiveAndEnabled().
    bool on = true;
    bool isActiveAndEnabled() const { return on; }
};

struct Case {
    std::string name;
    // Called on each visit with the visited number; may switch entries through `list`.
    std::function<void(int, engine::SwitchedOnList<Item>&, std::vector<std::unique_ptr<Item>>&)> onVisit;
    // The numbers expected from the walk, in order.
    std::vector<int> visited;
    // Numbers that are off when the walk begins; empty unless a case gives them.
    std::vector<int> startOff = {};
};

TEST(SwitchedOnList, AWalkSeesEachChangeMadeByAVisitAtOnce)
{
    // The item's number doubles as its place in the list, which is also what the walk's limit is
    // compared with. Item::on is left as it is.
    const auto setOn = [](engine::SwitchedOnList<Item>& list, Item& item, bool on) {
        list.setOn(item, static_cast<std::uint64_t>(item.number), on);
    };
    const std::vector<Case> cases = {
        {"no change", {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"the visited one goes", [&](int n, auto& l, auto& items) { if (n == 3) setOn(l, *items[2], false); },
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"the next one goes", [&](int n, auto& l, auto& items) { if (n == 3) setOn(l, *items[3], false); },
         {1, 2, 3, 5, 6, 7, 8}},
        {"an earlier one goes and comes back",
         [&](int n, auto& l, auto& items) {
             // Two entries behind the walk leave and one returns, so the count before the current
             // place changes in mid-visit. A walk that kept a plain index would then skip or
             // repeat an entry; 5 must still come next, and 1 must not be seen again.
             if (n == 4) {
                 setOn(l, *items[0], false);
                 setOn(l, *items[1], false);
                 setOn(l, *items[0], true);
             }
         },
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a later one comes back", [&](int n, auto& l, auto& items) { if (n == 2) setOn(l, *items[5], true); },
         {1, 2, 3, 4, 5, 6, 7, 8}, {6}},
        {"a later one goes and one past the limit comes",
         [&](int n, auto& l, auto& items) {
             // At 5, entry 7 leaves and 10 joins. The walk goes on to 6 and 8 and ends there,
             // since 10 lies beyond the limit of 9.
             if (n == 5) {
                 setOn(l, *items[6], false);
                 setOn(l, *items[9], true);
             }
         },
         {1, 2, 3, 4, 5, 6, 8}},
        {"a later one reads switched off", [&](int n, auto&, auto& items) { if (n == 1) items[4]->on = false; },
         {1, 2, 3, 4, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // Declared before the list, so the items are destroyed after the list that was given
        // references to them.
        std::vector<std::unique_ptr<Item>> items;
        engine::SwitchedOnList<Item> list;
        for (int n = 1; n <= 10; ++n) {
            items.push_back(std::make_unique<Item>());
            items.back()->number = n;
        }
        // 1 to 9 listed (10 is not), but those the case starts switched off; the walk stops before 9.
        for (int n = 1; n <= 9; ++n) {
            const bool off = std::find(c.startOff.begin(), c.startOff.end(), n) != c.startOff.end();
            // For a number in startOff this switches off an entry that was never on, which must be
            // harmless.
            setOn(list, *items[static_cast<size_t>(n - 1)], !off);
        }
        std::vector<int> visited;
        list.forEachBefore(9, [&](Item& item) {
            visited.push_back(item.number);
            // The "no change" case has no function, and calling an empty std::function throws.
            if (c.onVisit) {
                c.onVisit(item.number, list, items);
            }
        });
        EXPECT_EQ(visited, c.visited) << c.name;
    }
}

}  // namespace
