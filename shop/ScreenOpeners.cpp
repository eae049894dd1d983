// How the HUD's buttons open the shop's screens.

#include "framework/ScreenOpener.h"
#include "shop/DrawofMemoryUI.h"
#include "shop/PackageUI.h"
#include "shop/SeaonPassUI.h"

namespace {

// The registrations are constructed during static initialisation, but Instance() is called only
// when the lambda runs.
const ScreenOpener::Registration drawofMemory(eScreen::DrawofMemory, [] {
    if (DrawofMemoryUI* screen = DrawofMemoryUI::Instance()) {
        screen->Set();
    }
});

const ScreenOpener::Registration seasonPass(eScreen::SeasonPass, [] {
    // Instance() makes the screen on first use, so a null here leaves nothing to open.
    if (SeaonPassUI* screen = SeaonPassUI::Instance()) {
        screen->Set();
    }
});

const ScreenOpener::Registration package(eScreen::Package, [] {
    if (PackageUI* screen = PackageUI::Instance()) {
        screen->Set();
    }
});

}  // namespace
