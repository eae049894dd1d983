// How the HUD's buttons open the shop's screens.

#include "framework/ScreenOpener.h"
#include "shop/DrawofMemoryUI.h"

namespace {

const ScreenOpener::Registration drawofMemory(eScreen::DrawofMemory, [] {
    if (DrawofMemoryUI* screen = DrawofMemoryUI::Instance()) {
        screen->Set();
    }
});

}  // namespace
