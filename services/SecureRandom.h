#pragma once
// Random values for secrets and identifiers, from the operating system's generator.

#include <cstddef>
#include <optional>
#include <string>

namespace services {

/// Draws from the kernel's cryptographic generator; never falls back to a weaker one.
class SecureRandom {
public:
    /// `bytes` random bytes as lower-case hex (2 characters per byte), or nothing when the
    /// generator cannot be read. [Limit: bytes <= 1024]
    static std::optional<std::string> hex(std::size_t bytes);
};

}  // namespace services
