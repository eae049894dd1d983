// How the HUD's buttons open the social screens.

#include "framework/ScreenOpener.h"
#include "social/AdventureMenu.h"
#include "social/AttendanceUI.h"
#include "social/ChapterUI.h"
#include "social/ChatManager.h"
#include "social/EventFireUI.h"
#include "social/MailUI.h"
#include "social/MissionUI.h"
#include "social/OptionUI.h"
#include "social/ProfileUI.h"
#include "social/RankUI.h"

namespace {

// Gives screens with a static Instance and a Set without arguments one shared opener. When no
// instance can be had, the button press does nothing.
template <class T>
void SetScreen()
{
    if (T* screen = T::Instance()) {
        screen->Set();
    }
}

// This screen and the mission screen supply their own static Open, so they are registered directly
// instead of through SetScreen.
const ScreenOpener::Registration chapter(eScreen::Chapter, &ChapterUI::Open);
const ScreenOpener::Registration mission(eScreen::Mission, &MissionUI::Open);
const ScreenOpener::Registration mail(eScreen::Mail, &SetScreen<MailUI>);
const ScreenOpener::Registration attendance(eScreen::Attendance, &SetScreen<AttendanceUI>);
const ScreenOpener::Registration eventFire(eScreen::EventFire, &SetScreen<EventFireUI>);
const ScreenOpener::Registration option(eScreen::Option, &SetScreen<OptionUI>);
const ScreenOpener::Registration adventure(eScreen::Adventure, &SetScreen<AdventureMenu>);
const ScreenOpener::Registration ranking(eScreen::Ranking, &SetScreen<RankUI>);
// The HUD's profile button shows the player's own profile.
const ScreenOpener::Registration profile(eScreen::Profile, &SetScreen<ProfileUI>);
// Follows the same pattern as SetScreen: fetch the instance, check it, then call Set.
const ScreenOpener::Registration chat(eScreen::Chat, [] {
    if (ChatManager* client = ChatManager::Instance()) {
        client->Set();
    }
});
// Calls Instance only for its effect and discards the result; Set is not called, so this entry
// obtains the chat manager without asking it to open.
const ScreenOpener::Registration chatClient(eScreen::ChatClient, [] { (void)ChatManager::Instance(); });

}  // namespace
