// How the HUD's inventory button opens the inventory page.

#include "framework/ScreenOpener.h"
#include "growth/InvenMgr.h"

namespace {

const ScreenOpener::Registration inven(eScreen::Inven, [] {
    if (InvenMgr* page = InvenMgr::Instance()) {
        page->OpenInven();
    }
});

}  // namespace
