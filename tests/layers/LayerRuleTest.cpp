// The layer rule: every include of every source stays in its layer or goes down the layer table,
// except the few upward includes listed with a reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/WorldTest.h"

namespace {

namespace fs = std::filesystem;

/// The layer a source path belongs to: "engine/<area>", "combat/<part>" or its top folder.
std::string LayerOf(const std::string& path)
{
    // A path with no slash gives the empty name, which CheckLayers never finds in its ranks
    // because Lines drops empty rows. A header included by its bare file name is therefore left
    // out of the rule.
    const std::size_t first = path.find('/');
    if (first == std::string::npos) {
        return "";
    }
    const std::string top = path.substr(0, first);
    if (top == "engine" || top == "combat") {
        // "engine/ui/Label.cpp" has its second slash after "ui" and gives "engine/ui", while
        // "engine/World.h" has none and gives plain "engine". The other top folders count as one
        // layer at whatever depth the file lies.
        const std::size_t second = path.find('/', first + 1);
        return second == std::string::npos ? top : path.substr(0, second);
    }
    return top;
}

// Reads the entries of a list file. Blank lines and lines with '#' in the first column are
// dropped, so an indented '#' still counts as an entry. A file that cannot be opened yields an
// empty list.
std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            out.push_back(line);
        }
    }
    return out;
}

/// Checks every .h and .cpp below `root` in the folders of `table` (lowest first). Returns one line
/// per upward include not in `allowed` (source and header), and one per allowed entry that no
/// include matches any more.
std::vector<std::string> CheckLayers(const fs::path& root, const std::vector<std::string>& table,
                                     const std::set<std::pair<std::string, std::string>>& allowed)
{
    std::map<std::string, int> rank;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The rank is the row's index, so a larger number stands higher. If a layer is listed
        // twice, the later row decides.
        rank[table[i]] = static_cast<int>(i);
    }
    // Matches only quoted includes, with blanks allowed around the '#'. System headers in angle
    // brackets and includes behind a comment sign do not match.
    const std::regex include(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    std::vector<std::string> problems;
    std::set<std::pair<std::string, std::string>> used;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        // The path is made relative to the root and given forward slashes, so that it splits in
        // LayerOf and compares equal to the entries of the exceptions file on every platform.
        const std::string source = fs::relative(entry.path(), root).generic_string();
        const auto from = rank.find(LayerOf(source));
        if (from == rank.end()) {
            continue;
        }
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, m, include)) {
                continue;
            }
            const std::string header = m[1];
            const auto to = rank.find(LayerOf(header));
            // Equal ranks are the file's own layer and pass. With ranks 2 for the source and 5 for
            // the header, 5 <= 2 is false and the include goes on to the exceptions.
            if (to == rank.end() || to->second <= from->second) {
                continue;
            }
            if (allowed.count({source, header}) != 0) {
                used.insert({source, header});
                continue;
            }
            problems.push_back(source + " includes " + header + " (" + to->first + " stands above " + from->first + ")");
        }
    }
    // Since only upward includes reach the `used` set, an entry also turns stale when its include
    // still exists but has become a downward one after a change of the table.
    for (const auto& entry : allowed) {
        if (used.count(entry) == 0) {
            problems.push_back("allowed upward include no longer made: " + entry.first + " " + entry.second);
        }
    }
    return problems;
}

/// Reads the exceptions file: `<source> <header> <reason>`; an entry without a reason is a problem.
std::set<std::pair<std::string, std::string>> ReadAllowed(const fs::path& file, std::vector<std::string>& problems)
{
    std::set<std::pair<std::string, std::string>> allowed;
    for (const std::string& line : Lines(file)) {
        std::istringstream words(line);
        std::string source;
        std::string header;
        std::string reason;
        words >> source >> header;
        // The rest of the line keeps the blank after the header, which is why the reason is tested
        // for a character other than a space and not just for being empty.
        std::getline(words, reason);
        if (reason.find_first_not_of(' ') == std::string::npos) {
            problems.push_back("no reason given: " + line);
            // The entry is not added, so the include it names is reported by CheckLayers as well.
            continue;
        }
        allowed.insert({source, header});
    }
    return allowed;
}

const fs::path kSource = GAME_SOURCE_DIR;
// Built from kSource, which must stay declared above it: globals of one source file are
// initialised in the order of their declaration.
const fs::path kTable = kSource / "tests/layers/layers.txt";

TEST(LayerRuleTest, EveryIncludeOfTheSourceTreeKeepsTheLayerTable)
{
    std::vector<std::string> problems;
    const auto allowed = ReadAllowed(kSource / "tests/layers/upward_includes.txt", problems);
    const std::vector<std::string> found = CheckLayers(kSource, Lines(kTable), allowed);
    problems.insert(problems.end(), found.begin(), found.end());
    std::string all;
    for (const std::string& p : problems) {
        all += p + "\n";
    }
    EXPECT_TRUE(problems.empty()) << all;
}

/// A small tree with one file per case, checked against the real table.
class PlantedTree : public ::testing::Test {
protected:
    void Write(const std::string& path, const std::string& text)
    {
        const fs::path file = folder_.path() / path;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before Check reads the tree.
        std::ofstream(file) << text;
    }
    std::vector<std::string> Check(const std::set<std::pair<std::string, std::string>>& allowed = {})
    {
        return CheckLayers(folder_.path(), Lines(kTable), allowed);
    }

    engine::testing::TempFolder folder_;
};

TEST_F(PlantedTree, AnUpwardIncludeFailsAndDownwardOnesPass)
{
    Write("data/Table_X.cpp", "#include \"data/Table_X.h\"\n#include \"framework/VoUtil.h\"\n#include <vector>\n");
    Write("engine/ui/Label.cpp", "#include \"engine/core/World.h\"\n");
    EXPECT_TRUE(Check().empty());

    Write("framework/Pool.cpp", "#include \"framework/Pool.h\"\n  #  include \"combat/monsters/MonsterInfo.h\"\n");
    Write("engine/core/World.cpp", "#include \"engine/ui/UiSystem.h\"\n");
    Write("services/Ads.h", "#include \"engine/render/Window.h\"\n");
    const std::vector<std::string> problems = Check();
    // The files from the passing half are still in the folder and must add nothing to the three.
    // An unreadable table would rank no layer and give zero here.
    ASSERT_EQ(problems.size(), 3u);
    // The order in which a directory is walked is unspecified, so the lines are joined and
    // searched instead of compared by position.
    const std::string all = problems[0] + problems[1] + problems[2];
    EXPECT_NE(all.find("framework/Pool.cpp includes combat/monsters/MonsterInfo.h"), std::string::npos) << all;
    EXPECT_NE(all.find("engine/core/World.cpp includes engine/ui/UiSystem.h"), std::string::npos) << all;
    EXPECT_NE(all.find("services/Ads.h includes engine/render/Window.h"), std::string::npos) << all;
}

TEST_F(PlantedTree, AllowedIncludesPassAndStaleOrUnreasonedEntriesFail)
{
    Write("data/Grant.cpp", "#include \"account/ServerInfo.h\"\n");
    EXPECT_TRUE(Check({{"data/Grant.cpp", "account/ServerInfo.h"}}).empty());
    // The first entry is used up by the planted file. No data/Gone.cpp was written, so the second
    // entry alone makes the one problem.
    EXPECT_EQ(Check({{"data/Grant.cpp", "account/ServerInfo.h"}, {"data/Gone.cpp", "account/ServerInfo.h"}}).size(), 1u)
        << "an entry that matches no include";

    Write("allowed.txt", "data/Grant.cpp account/ServerInfo.h\ndata/Other.cpp account/SC_Shop.h the shop buffs\n");
    std::vector<std::string> problems;
    // The first line ends after its header, so its reason is empty: it becomes the one problem,
    // and only the entry for data/Other.cpp is kept.
    const auto allowed = ReadAllowed(folder_.path() / "allowed.txt", problems);
    EXPECT_EQ(problems.size(), 1u) << "the first entry gives no reason";
    EXPECT_EQ(allowed.size(), 1u);
}

}  // namespace
