// VoUtil: screen size, quitting, the nickname character test and identifiers.

#include <random>

#include "engine/core/World.h"
#include "engine/core/Utf8.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"

namespace {

// Keeps the screen size, schedules the quit, tests and filters text by character class, and builds
// identifiers. The size lives in one shared ScreenSize, which the width and height accessors hand
// out by reference. The text functions decode UTF-8 one code point at a time and share the range
// tests: the two filters run through one template, while the validity test stops at the first
// character that fails.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

ScreenSize& screen()
{
    static WorldStatic<ScreenSize> shared;
    return shared.get();
}

bool isAsciiLetter(char32_t cp)
{
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
}

bool isAsciiDigit(char32_t cp)
{
    return cp >= U'0' && cp <= U'9';
}

// Precomposed Hangul syllables, U+AC00 .. U+D7A3 (not the compatibility jamo).
bool isHangulSyllable(char32_t cp)
{
    return cp >= 0xAC00 && cp <= 0xD7A3;
}

// Copies the original bytes of a kept character instead of encoding it again; with no match the
// result is empty.
template <class Keep>
std::string filtered(std::string_view text, Keep keep)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        // Damaged bytes read as U+FFFD, which no filter keeps.
        const char32_t cp = engine::Utf8DecodeNext(text, i);
        if (keep(cp)) {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

}  // namespace

// The reference points into the shared size, so a caller can also set the width through it.
int& VoUtil::Width()
{
    return screen().width;
}

int& VoUtil::Height()
{
    return screen().height;
}

void VoUtil::Quit()
{
    VoCoroutineSGT* scheduler = Single::Coroutine();
    if (scheduler == nullptr) {
        return;  // already quitting
    }
    // bServer: a change of play mode within the half second must not cancel the quit.
    scheduler->WaitTime(
        [] {
            // Looked up when the callback runs, since the world may be gone by then.
            if (engine::World* world = engine::World::currentOrNull()) {
                world->quit();
            }
        },
        0.5f, true);
}

// An empty text passes because the loop never runs; a space or a damaged byte fails the whole
// text.
bool VoUtil::IsValidString(std::string_view _strText)
{
    std::size_t i = 0;
    while (i < _strText.size()) {
        const char32_t cp = engine::Utf8DecodeNext(_strText, i);
        if (!(isAsciiLetter(cp) || isAsciiDigit(cp) || isHangulSyllable(cp))) {
            return false;
        }
    }
    return true;
}

std::string VoUtil::GetStringOnlyKorean(std::string_view _strText)
{
    return filtered(_strText, isHangulSyllable);
}

std::string VoUtil::GetStringOnlyEnglish(std::string_view _strText)
{
    return filtered(_strText, isAsciiLetter);
}

std::string VoUtil::GetGUID()
{
    std::random_device device;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        const unsigned value = device();
        for (int k = 0; k < 4; ++k) {
            bytes[i + k] = static_cast<unsigned char>(value >> (8 * k));
        }
    }
    // Keeps the low four bits, so 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* const digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give the 8-4-4-4-12 form, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string VoUtil::GetUUID()
{
    return engine::World::current().device().deviceId();
}
