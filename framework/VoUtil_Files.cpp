// VoUtil: reading, writing and listing files, confined to the application's data folder.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/World.h"
#include "framework/VoUtil.h"

namespace {

namespace fs = std::filesystem;

// The full path of a caller-given path inside the data folder, or nothing with the reason in `why`.
// Absolute paths, file URLs, ".." and links that lead out of the folder are refused.
std::optional<fs::path> confined(const std::string& given, bool allowRoot, std::string& why)
{
    const fs::path root = engine::World::current().dataFolder();
    if (given.empty()) {
        if (allowRoot) {
            return root;
        }
        why = "empty path";
        return std::nullopt;
    }
    // On some platforms "file:..." counts as an ordinary relative name, so the root checks below
    // would let it through; it is refused by its prefix here.
    if (given.rfind("file:", 0) == 0) {
        why = "file URLs are not accepted; give a path inside the data folder";
        return std::nullopt;
    }
    // These checks must come before the join: operator/ drops the left side when the right side is
    // absolute, so "/etc/x" would replace the data folder instead of landing inside it.
    const fs::path relative(given);
    if (relative.has_root_name() || relative.has_root_directory()) {
        why = "absolute paths are not accepted; give a path inside the data folder";
        return std::nullopt;
    }
    // Whole components are compared, so a name such as "a..b" passes, while "saves/../x" is
    // refused even though it would end up inside the folder.
    for (const fs::path& part : relative) {
        if (part == "..") {
            why = "\"..\" is not accepted";
            return std::nullopt;
        }
    }
    // The checks above see only the text of the path. A link shows up only once the path is joined
    // to the real folder, hence this last test.
    const fs::path full = root / relative;
    if (!engine::Files::isInside(root, full)) {
        why = "the path leads out of the data folder";
        return std::nullopt;
    }
    return full;
}

// Reads a whole file after `confined` has accepted its path. An empty file gives an empty string,
// while nothing is returned only on failure, with the reason in `why`.
std::optional<std::string> readFile(const std::string& given, std::string& why)
{
    const auto full = confined(given, false, why);
    if (!full) {
        return std::nullopt;
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing, and it follows links, so a link to
    // a regular file counts as regular.
    const fs::file_status status = fs::status(*full, ec);
    if (status.type() == fs::file_type::not_found) {
        why = "no such file";
        return std::nullopt;
    }
    // A failed query also ends up here, with its reason in `ec`; a folder sets no error and is
    // reported as "not a file".
    if (status.type() != fs::file_type::regular) {
        why = ec ? ec.message() : "not a file";
        return std::nullopt;
    }
    std::ifstream in(*full, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "read error";
        return std::nullopt;
    }
    return content;
}

// Reports the files of one folder first, then descends into its subfolders. The paths are gathered
// before the first callback, so a callback may delete or add files without disturbing the
// directory iterator. A read error ends the listing quietly, and the entries found until then are
// still reported.
void searchFolder(const fs::path& root, const fs::path& folder,
                  const std::function<void(const std::filesystem::path&)>& pCallBack)
{
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code kindError;
        const bool link = entry.is_symlink(kindError);
        // A link is checked against the data folder itself, not the folder being listed, so one
        // that points elsewhere within the data folder is still accepted.
        if (link && !engine::Files::isInside(root, entry.path())) {
            continue;
        }
        if (entry.is_regular_file(kindError)) {
            files.push_back(entry.path());
        } else if (!link && entry.is_directory(kindError)) {
            folders.push_back(entry.path());  // linked folders are not entered: no loops
        }
    }
    for (const fs::path& file : files) {
        pCallBack(file);
    }
    for (const fs::path& sub : folders) {
        searchFolder(root, sub, pCallBack);
    }
}

}  // namespace

// Logs a failure and returns nothing; an empty file yields an empty vector, so callers can tell
// the two apart.
std::optional<std::vector<std::uint8_t>> VoUtil::GetBytesToDB(const std::string& strFilePath)
{
    std::string why;
    const auto content = readFile(strFilePath, why);
    if (!content) {
        LogError("SQLite(*.db)파일을 읽는 중 오류발생!!(Path:{0}, Error:{1})", strFilePath, why);
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

std::optional<std::string> VoUtil::ReadString(const std::string& strFilePath)
{
    std::string why;
    auto content = readFile(strFilePath, why);
    if (!content) {
        LogError("SQLite(*.db)파일을 읽는 중 오류발생!!(Path:{0}, Error:{1})", strFilePath, why);
    }
    return content;
}

// Empty input returns before the path is looked at, so an existing file keeps its content. The
// caller gets no result; a failed write shows only in the log.
void VoUtil::SaveBytesToDB(const std::string& strFilePath, const std::vector<std::uint8_t>& pBytes)
{
    if (pBytes.empty()) {
        return;
    }
    std::string why;
    const auto full = confined(strFilePath, false, why);
    if (!full) {
        LogError("SQLite Write Fail : {0}", strFilePath + ": " + why);
        return;
    }
    // A view over the caller's bytes, not a copy.
    const std::string_view bytes(reinterpret_cast<const char*>(pBytes.data()), pBytes.size());
    if (!engine::Files::writeAtomic(*full, bytes, &why)) {
        LogError("SQLite Write Fail : {0}", why);
    }
}

// The request is taken by value, so the coroutine frame holds a share of it for as long as it is
// suspended; a reference could dangle. A null request finishes without waiting.
engine::Routine VoUtil::Download(std::shared_ptr<engine::WebRequest> request)
{
    if (request) {
        co_await engine::WaitAsync{request->operation()};
    }
}

// An empty path is accepted here, unlike for reading and saving, and searches the whole data
// folder.
void VoUtil::Search(const std::string& strPath, const std::function<void(const std::filesystem::path&)>& pCallBack)
{
    std::string why;
    const auto folder = confined(strPath, true, why);
    std::error_code ec;
    // `why` is still empty when `confined` succeeds, so a text in it after this step marks the
    // failure tested below.
    if (folder && !fs::is_directory(*folder, ec)) {
        why = "no such folder";
    }
    if (!folder || !why.empty()) {
        LogError("VoUtil.Search : {0} ({1})", strPath, why);
        return;
    }
    searchFolder(engine::World::current().dataFolder(), *folder, pCallBack);
}
