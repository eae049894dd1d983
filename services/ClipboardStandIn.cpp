/*
 * Appends each text to the history, then hands it to the desktop clipboard if one is wired.
 */
#include "services/ClipboardStandIn.h"

namespace services {

void ClipboardStandIn::setText(const std::string& text)
{
    history_.push_back(text);
    if (desktop_) {
        desktop_(text);
    }
}

}  // namespace services
