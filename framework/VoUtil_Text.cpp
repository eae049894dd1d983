// VoUtil: text building, logging, assertions and the call stack.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <execinfo.h>

#include "engine/core/World.h"
#include "framework/VoUtil.h"

namespace {

// The shared text builder; one per thread, so a worker's text never mixes with the main thread's.
std::string& builder()
{
    // The space is reserved once per thread.
    thread_local std::string text = [] {
        std::string made;
        made.reserve(1024);
        return made;
    }();
    return text;
}

}  // namespace

// Returns the shared builder itself, emptied. The text lasts only until the next call on the same
// thread, so a caller that needs it longer must copy it.
std::string& VoUtil::VoString()
{
    std::string& text = builder();
    text.clear();
    return text;
}

// Composes in the shared builder and returns a copy. This overwrites text obtained from VoString,
// and an argument must not point into that builder, since it is cleared before composing.
std::string VoUtil::detail::FormatList(std::string_view format, std::span<const FormatArg> args)
{
    std::string& text = VoString();
    FormatArg::Compose(text, format, args);
    return text;
}

// Without a world both kinds of line go to stderr, so messages from start-up or shutdown are not
// lost.
void VoUtil::detail::WriteLine(LineKind kind, const std::string& text)
{
    engine::World* world = engine::World::currentOrNull();
    if (world == nullptr) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    if (kind == LineKind::Error) {
        world->log().error(text);
    } else {
        world->log().info(text);
    }
}

// Throws in every build, unlike the assert macro, which NDEBUG removes.
void VoUtil::Assert(bool condition)
{
    if (!condition) {
        throw std::logic_error("Assertion failed");
    }
}

// The message wins over the code, which matters only when the message is empty; then 5 gives the
// time-out text and other codes log an empty line.
void VoUtil::LogErrorToServer(int iErrorCode, std::string_view strMessage)
{
    if (!strMessage.empty()) {
        LogError(strMessage);
        return;
    }
    LogError(iErrorCode == 5 ? "시간이 초과되었습니다. 다시 시도해주세요." : "");
}

// Holds at most 64 frames, this function's own left out.
std::vector<std::string> VoUtil::GetCallStack()
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::vector<std::string> out;
    // backtrace_symbols returns one block that a single free releases, strings included. It may be
    // null, and then each frame is listed as "?".
    const std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i) {
        out.emplace_back(symbols ? symbols.get()[i] : "?");
    }
    return out;
}

// Removes only the space character; tabs and line breaks stay.
std::string VoUtil::detail::RemoveSpaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

std::string VoUtil::detail::TypeName(const std::type_info& type)
{
    int status = 0;
    // The demangled text is allocated with malloc, so it is copied into `name` before being freed.
    // If demangling fails, the raw type name is used, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}
