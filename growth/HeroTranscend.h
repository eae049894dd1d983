#pragma once
// The hero transcendence popup, reached from the hero page. For now only its entry; the popup itself
// (chance, cards spent, success and failure panels) comes with the second batch of growth screens.

#include "engine/core/Action.h"
#include "engine/core/Component.h"

/// The transcendence popup of the hero selected on the hero page.
class HeroTranscend : public engine::Component {
public:
    /// The resource the popup is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/HeroTranscend";

    /// The popup, made from its resource without parent on first use and kept.
    static HeroTranscend* Instance();

    /// Opens (or redraws) the popup for HeroCard::Select_PC; `_refresh` redraws the hero page after an
    /// attempt. Here: the popup shows.
    virtual void Set(engine::Action<> _refresh);

protected:
    engine::Action<> Act_Refresh;
};
