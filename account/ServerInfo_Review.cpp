// The review prompt at three marks of play time, and the custom analytics event.

#include <array>

#include "account/ServerInfo.h"
#include "data/Table_Localization.h"
#include "engine/core/World.h"
#include "framework/PopupManager.h"
#include "framework/WorldStatic.h"
#include "services/Analytics.h"
#include "services/InAppReview.h"
#include "services/Services.h"

namespace {

constexpr const char* ShowReviewKey = "ShowReview";
constexpr const char* ReviewOKKey = "ReviewOK";
constexpr double SecondPopupDelaySeconds = 0.1;

// A play time in seconds and the preference key that records that this mark has been used.
struct ReviewMark {
    double playSeconds;
    const char* flag;
};
// Kept in rising order: the last entry's flag ends the prompts for good, and the loop takes the
// first reached mark not yet used. The marks are 30 minutes, 2 hours and 10 hours.
constexpr std::array<ReviewMark, 3> ReviewMarks{{
    {1800.0, "Recommend1"},
    {7200.0, "Recommend2"},
    {36000.0, "Recommend3"},
}};

bool Flag(engine::World& world, const char* key)
{
    return world.prefs().getInt(key, 0) != 0;
}

void SetFlag(engine::World& world, const char* key)
{
    world.prefs().setInt(key, 1);
}

std::string Text(const char* key)
{
    return Table_Localization::GetStringOrMissing(key);
}

}  // namespace

// Returned by reference because Send_CustomEvent both compares with it and stores the name it has
// just sent.
std::string& ServerInfo::A_CE_msg()
{
    static WorldStatic<std::string> last;
    return last.get();
}

// Drops an event equal to the one sent just before it: A, A, B, A goes out as A, B, A.
void ServerInfo::Send_CustomEvent(const std::string& _event)
{
    if (_event == A_CE_msg()) {
        return;
    }
    services::Services::current().analytics().customEvent(_event);
    A_CE_msg() = _event;
}

void ServerInfo::Start()
{
    StartRecommendReview();
}

// Called at the start and again from the follow-up popups, since a run of the routine ends with
// the first question it opens.
void ServerInfo::StartRecommendReview()
{
    startRoutine(RecommendReview());
}

engine::Routine ServerInfo::RecommendReview()
{
    engine::World& world = this->world();
    // With the last mark used no question is left, so a restart after the third one ends here.
    if (Flag(world, ShowReviewKey) || Flag(world, ReviewMarks.back().flag)) {
        co_return;
    }
    while (!Flag(world, ReviewOKKey)) {
        // From the next frame on: started by a popup's button, a question opened now would be
        // closed by that button's own close.
        co_await engine::WaitNextFrame{};
        // The account may not be loaded yet; the loop then simply tries again in the next frame.
        if (m_UserInfo && m_UserInfo->Common) {
            const double playTime = m_UserInfo->Common->PlayTime;
            for (const ReviewMark& mark : ReviewMarks) {
                if (playTime >= mark.playSeconds && !Flag(world, mark.flag)) {
                    // Set before the popup opens, so an unanswered question does not come back.
                    // With 8000 seconds played and no flags, the first run uses Recommend1, a
                    // restart uses Recommend2 at once, and the next waits for 36000.
                    SetFlag(world, mark.flag);
                    Show_RecommendReviewPopup();
                    co_return;
                }
            }
        }
    }
}

void ServerInfo::Show_RecommendReviewPopup()
{
    const engine::Ref<ServerInfo> self(this);
    PopupManager::Instance()->Open_Popup(
        PopupManager::PopupType::a01_TwoButton, Text("FunGame"),
        [self] {
            if (self) {
                self->OpenReviewPopupLater(true);
            }
        },
        [self] {
            if (self) {
                self->OpenReviewPopupLater(false);
            }
        });
}

void ServerInfo::OpenReviewPopupLater(bool bAgreed)
{
    const engine::Ref<ServerInfo> self(this);
    // The server and the answer are passed as parameters because a coroutine copies those into its
    // frame; captures would die with this temporary lambda at the first wait.
    startRoutine([](engine::Ref<ServerInfo> server, bool agreed) -> engine::Routine {
        // The button's own popup closes after its callback; the next one opens once it has.
        co_await engine::WaitRealSeconds{SecondPopupDelaySeconds};
        const auto askAgain = [server] {
            if (server) {
                server->StartRecommendReview();
            }
        };
        if (!agreed) {
            PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a02_OneButton, Text("FunGameNo"), askAgain,
                                                 askAgain);
            co_return;
        }
        PopupManager::Instance()->Open_Popup(
            PopupManager::PopupType::a01_TwoButton, Text("FunGameYes"),
            [server] {
                if (server) {
                    // Stored before the review flow starts, so the prompts end whatever the flow's
                    // outcome; the other button restarts the wait for the next mark.
                    SetFlag(server->world(), ReviewOKKey);
                    server->startRoutine(server->requireRate());
                }
            },
            askAgain);
    }(self, bAgreed));
}

// Two steps that must follow each other: the request yields the info that the launch needs. An
// error or missing info ends the routine silently, and the result of the launch is not read.
engine::Routine ServerInfo::requireRate()
{
    services::InAppReview& review = services::Services::of(world()).review();
    const std::shared_ptr<services::ReviewOperation> request = review.requestReviewFlow();
    co_await engine::WaitAsync{request};
    if (!request->error().empty() || !request->info()) {
        co_return;
    }
    const std::shared_ptr<services::ReviewOperation> launch = review.launchReviewFlow(*request->info());
    co_await engine::WaitAsync{launch};
}
