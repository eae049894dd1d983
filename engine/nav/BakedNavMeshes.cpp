/*
 * Stores finished tile data on disk under a digest of the build's input, so finding it again takes
 * no index, only equal input. The digest of settings and geometry becomes the file name and is
 * repeated in a 32-byte header, which writing lays out and reading checks before it hands back the
 * data. Header numbers are copied as raw memory, so a file suits machines of the same byte order.
 */
#include "engine/nav/BakedNavMeshes.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/core/Files.h"

namespace engine {

namespace {

constexpr char Magic[4] = {'N', 'A', 'V', 'B'};
// The digest covers the input only. If the builder starts to make other bytes from equal input, or
// the layout changes, raising this number is what makes read pass over older files.
constexpr std::uint32_t Version = 1;
constexpr std::size_t HeaderSize = sizeof(Magic) + sizeof(Version) + 2 * sizeof(std::uint64_t) + sizeof(std::uint64_t);

class Fnv128 {
public:
    void bytes(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            // Xor comes before the multiplication, which wraps modulo 2^128. Changing the order or
            // the constants below gives the baked files new names.
            h_ ^= p[i];
            h_ *= Prime;
        }
    }
    template <typename T>
    void value(const T& v)
    {
        bytes(&v, sizeof(v));
    }
    template <typename T>
    void values(const std::vector<T>& v)
    {
        // The count goes in first so that neighbouring lists can't blend: {1, 2} then {3} would
        // otherwise hash like {1} then {2, 3}.
        value(static_cast<std::uint64_t>(v.size()));
        bytes(v.data(), v.size() * sizeof(T));
    }
    BakedNavMeshes::Key key() const
    {
        return {static_cast<std::uint64_t>(h_ >> 64), static_cast<std::uint64_t>(h_)};
    }

private:
    static constexpr unsigned __int128 Prime = (static_cast<unsigned __int128>(1) << 88) + 0x13B;
    unsigned __int128 h_ = (static_cast<unsigned __int128>(0x6c62272e07bb0142ULL) << 64) | 0x62b821756295c58dULL;
};

}  // namespace

BakedNavMeshes::Key BakedNavMeshes::keyOf(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s)
{
    Fnv128 h;
    // A setting that shapes the tile data must be hashed here, or a changed value would still find
    // the old file. maxAgents and maxAgentRadius are absent because BuildNavMeshData doesn't read
    // them.
    for (const float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                          s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                          s.detailSampleMaxError}) {
        h.value(f);
    }
    h.value(static_cast<std::int32_t>(s.vertsPerPoly));
    h.values(geometry.vertexData());
    h.values(geometry.indexData());
    h.values(geometry.kinds());
    h.value(static_cast<std::uint64_t>(geometry.volumes().size()));
    for (const NavVolume& v : geometry.volumes()) {
        h.values(v.footprint);
        h.value(v.minY);
        h.value(v.maxY);
    }
    return h.key();
}

std::string BakedNavMeshes::fileName(const Key& key)
{
    char name[48];
    std::snprintf(name, sizeof(name), "%016llx%016llx.navmesh", static_cast<unsigned long long>(key[0]),
                  static_cast<unsigned long long>(key[1]));
    return name;
}

std::optional<std::vector<unsigned char>> BakedNavMeshes::read(const std::filesystem::path& folder, const Key& key)
{
    const std::optional<std::string> file = Files::readAll(folder / fileName(key));
    if (!file || file->size() < HeaderSize || std::memcmp(file->data(), Magic, sizeof(Magic)) != 0) {
        return std::nullopt;
    }
    const char* p = file->data() + sizeof(Magic);
    std::uint32_t version = 0;
    Key stored{};
    std::uint64_t size = 0;
    std::memcpy(&version, p, sizeof(version));
    p += sizeof(version);
    std::memcpy(stored.data(), p, sizeof(stored));
    p += sizeof(stored);
    std::memcpy(&size, p, sizeof(size));
    // The length test above keeps this subtraction from wrapping. A 1032-byte file must declare
    // exactly 1000 bytes, so a cut-off file is refused, as is one with no data.
    if (version != Version || stored != key || size == 0 || size != file->size() - HeaderSize) {
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(file->data() + HeaderSize);
    return std::vector<unsigned char>(data, data + size);
}

bool BakedNavMeshes::write(const std::filesystem::path& folder, const Key& key, const std::vector<unsigned char>& data,
                           std::string& why)
{
    std::string file(Magic, sizeof(Magic));
    const std::uint64_t size = data.size();
    file.append(reinterpret_cast<const char*>(&Version), sizeof(Version));
    file.append(reinterpret_cast<const char*>(key.data()), sizeof(Key));
    file.append(reinterpret_cast<const char*>(&size), sizeof(size));
    file.append(reinterpret_cast<const char*>(data.data()), data.size());
    return Files::writeAtomic(folder / fileName(key), file, &why);
}

}  // namespace engine
