#pragma once
// The automatic player of tests and demos: it plays the way a person would, only by touching widgets
// where they stand on the screen. It touches the start screen, switches auto-skill on, takes the level
// boxes, follows each guide quest and does its task where it can (touches, a drag, typed text), visits
// every menu page, shop tab and side screen once and closes each
// with the back key, and lets the party fight the road. Its script is done once chapter 1 is cleared
// and every screen was visited (or could never be reached); it then stops the game, lets every save
// reach the back-end and ends, so that the account it holds is the one the back-end stores.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

class RunReport;

class Autoplay {
public:
    /// `frameLimit` above 0 ends the script early at that frame (then the saves settle and it ends).
    Autoplay(engine::World& world, const RunReport& report, int frameLimit = 0)
        : world_(world), report_(report), frameLimit_(frameLimit)
    {
    }

    /// One step of the script, after each frame.
    void afterFrame(int frame);
    /// The script is done (the caller quits the normal way).
    bool finished() const { return finished_; }
    /// The screens visited and those never reachable, for the summary.
    std::string summary() const;

private:
    /// A screen reached from the HUD: its button's path under the HUD, and for the shop its tabs.
    struct Visit {
        std::string name;
        std::string buttonPath;
        bool shopTabs = false;
        bool done = false;
    };

    /// A touch by the script: down now, then moves and the lift in the next frames, one a frame.
    enum class PointerStep { Move, Up };
    bool onSplash();
    bool questStep();
    bool answerPopup();
    bool tapHudObject(engine::SceneObject* object);
    bool tapPath(const std::string& path);
    /// `stopBeforeLift`: the finger rests at the end, so a list does not glide on.
    bool dragPath(const std::string& path, engine::Vector2 by, bool stopBeforeLift = false);
    /// The full path of the first shown widget that takes a touch and whose path is `suffix` or ends
    /// in "/" + `suffix`; empty when none is.
    /// A match is skipped while one of `unless` (paths beside it, under its parent) shows: the card of a
    /// hero already in the party, of a weapon already worn; or while one of them written with a leading
    /// "+" does not show: the cover of a card not owned.
    std::string shownPath(const std::string& suffix, const std::vector<std::string>& unless = {}) const;
    /// The paths of the widgets that take a touch now (logged when a step finds nothing to touch).
    std::string touchablePaths() const;
    bool closeTopWindow();
    bool openNextScreen();
    bool tapShopTab();
    bool hudChores();
    bool grow(int frame);
    bool roadDone(int frame);
    void drain(int frame);

    engine::World& world_;
    const RunReport& report_;
    int frameLimit_ = 0;
    std::vector<Visit> visits_;
    bool started_ = false;
    bool finished_ = false;
    /// The rest of a touch in progress, one event a frame.
    std::vector<std::pair<PointerStep, engine::Vector2>> pointerSteps_;
    /// The script acts at most once every few frames, as a person would.
    int nextActionFrame_ = 0;
    /// The screen being visited: frames left before it is closed, and the shop tabs left to touch.
    int visiting_ = -1;
    int visitFramesLeft_ = 0;
    std::vector<std::string> shopTabsLeft_;
    /// What is left to do for a guide quest (or a round of levels): touch or drag a shown widget found
    /// by the end of its path, or type text into the field the last touch selected.
    struct QuestStep {
        enum class Kind { Tap, Drag, Type } kind = Kind::Tap;
        std::string path;
        std::string text;
        /// Paths beside the widget that, shown, rule a match out (see shownPath).
        std::vector<std::string> unless = {};
        /// Left out, with the optional steps after it, when nothing fits it (the steps are not given up).
        bool optional = false;
    };
    static std::vector<QuestStep> QuestSteps(int quest);
    bool scrollToward(const QuestStep& step);
    std::vector<QuestStep> questSteps_;
    /// Actions the current step has waited for its widget to show (a window still opening).
    int stepWaits_ = 0;
    /// Drags the current step made to bring its card into view.
    int scrolls_ = 0;
    int naviQuest_ = 0;
    /// The frame from which the guide quest followed last is followed again while it stays open.
    int naviAgainFrame_ = 0;
    /// The next frame at which the gold is spent on the hero's levels, as an idle player comes back to.
    int nextGrowFrame_ = 0;
    /// Frames the script waited on an open window that the back key did not close.
    int stuckFrames_ = 0;
    /// The frame in which chapter 1 was seen cleared; screens still hidden then get a last while.
    int clearedFrame_ = -1;
    /// The guide quest seen last after the chapter, and the frame it was first seen.
    int lastQuest_ = -1;
    int lastQuestFrame_ = 0;
    /// The last frame seen in a side mode (a duel, a raid).
    int lastModeFrame_ = -1000000;
    /// Before quitting: 0 script running, 1 flushing at play speed, 2 flushing with the game stopped.
    int drainStep_ = 0;
    int drainStartFrame_ = 0;
};
