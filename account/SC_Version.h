#pragma once
// One entry of the title-data list "Version".

#include <string>

#include "engine/core/DateTime.h"

/// An application version's gate.
class SC_Version {
public:
    /// An application version.
    std::string Version;
    /// "dev", "check" or another value.
    std::string VersionStatus;
    /// After this server time the update popup is shown.
    engine::DateTime LimitDate;
};
