#pragma once
// The run's log in the form a person reads: a line for each new stage reached (with gold, account level
// and the guide quest), hero deaths as they happen, and a summary at the end (saves sent and retried).

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

class SC_UserInfo;

/// What a run reached; read from the live account and the in-game scene.
struct RunFigures {
    int chapter = 0;
    int stage = 0;
    int maxChapter = 0;
    int maxStage = 0;
    double gold = 0.0;
    int accountLevel = 0;
    /// Levels of the obtained heroes, by card index order.
    std::vector<int> heroLevels;
    int questId = 0;
    int questCount = 0;
    int questsClaimed = 0;
    int deaths = 0;
    int savesSent = 0;
    int saveRetries = 0;
    int savesAccepted = 0;
    double gameSeconds = 0.0;
};

/// Watches one world after each frame and logs what changed.
class RunReport {
public:
    explicit RunReport(engine::World& world) : world_(world) {}

    /// Reads the account and the heroes; logs a new stage, a hero's death or a claimed quest. With
    /// GAME_RUN_TRACE naming a file, also appends a digest of the world per frame to it (to find the
    /// first frame in which two runs of one seed part).
    void afterFrame();
    /// Reads what only the summary shows (the levels) once the run has ended.
    void finish();
    /// The figures as they stand after the last frame.
    const RunFigures& figures() const { return figures_; }
    /// The end-of-run summary lines.
    std::string summary() const;
    /// One line per account section the client holds: "run: section <name> <digest>", the digest being
    /// FNV-1a 64 of the section's text as a save sends it (the text the back-end stores).
    std::string sectionDigests() const;

private:
    void readAccount();
    void readLevels(const SC_UserInfo& account);
    void countDeaths();
    void traceFrame();

    engine::World& world_;
    RunFigures figures_;
    bool haveAccount_ = false;
    int lastQuestId_ = 0;
    /// Per roster place: the hero was down after the last frame.
    std::vector<bool> down_;
    std::unique_ptr<std::ofstream> trace_;
    bool traceChecked_ = false;
};
