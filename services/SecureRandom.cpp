/*
 * Fills a buffer from getrandom() and spells it as hex, giving an empty string for zero bytes.
 */
#include "services/SecureRandom.h"

#include <cerrno>
#include <vector>

#include <sys/random.h>

namespace services {

std::optional<std::string> SecureRandom::hex(std::size_t bytes)
{
    if (bytes > 1024) {
        return std::nullopt;
    }
    std::vector<unsigned char> buffer(bytes);
    std::size_t done = 0;
    while (done < bytes) {
        // May return fewer bytes than asked, so the loop goes on from the filled part.
        const ssize_t got = ::getrandom(buffer.data() + done, bytes - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (const unsigned char b : buffer) {
        // High half first: 0x3f becomes "3f".
        out += digits[b >> 4];
        out += digits[b & 0xfu];
    }
    return out;
}

}  // namespace services
