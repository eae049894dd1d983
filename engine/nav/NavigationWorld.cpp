/*
 * Keeps a world's navigation mesh and a Detour crowd on it, and answers ray and nearest-point
 * queries. buildNavMesh gets tile data from a process-wide cache, a baked file or a new build,
 * labels connected islands, then makes a crowd and attaches what is registered. Each frame
 * onBeforeLateUpdate pins obstacles, updates the crowd unless nothing would change, and settles
 * overlaps by priority. Agents and obstacles are held by raw pointer and carry a crowd slot, -1
 * for none; priorities_, settled_, wallsValid_ and before_ are indexed by that slot.
 */
#include "engine/nav/NavigationWorld.h"
#include "engine/nav/NavigationWorldImpl.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <limits>
#include <mutex>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/BakedNavMeshes.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavObstacle.h"

namespace engine {

namespace {

// How far from the mesh a ray may start and still be put on it.
constexpr float RayStartExtents[3] = {2.0f, 4.0f, 2.0f};
// Size of the search node pool given to the mesh query.
constexpr int QueryNodes = 4096;
// Length of the stack array in which raycast receives the polygons it crosses.
constexpr int MaxRayPolys = 256;

/// Four avoidance qualities, sampled more finely as they go up.
void setAvoidanceQualities(dtCrowd& crowd)
{
    dtObstacleAvoidanceParams params;
    // Starting from the crowd's own preset 0 keeps the weights not set below at their defaults.
    std::memcpy(&params, crowd.getObstacleAvoidanceParams(0), sizeof(params));
    params.velBias = 0.5f;
    // One pass tries the centre plus divs times rings velocities, repeated depth times: quality 0
    // tries at most 11, quality 3 at most 22 in each of 3 passes, 66 in all.
    const unsigned char divs[4] = {5, 5, 7, 7};
    const unsigned char rings[4] = {2, 2, 2, 3};
    const unsigned char depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        params.adaptiveDivs = divs[i];
        params.adaptiveRings = rings[i];
        params.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

bool SameMeshSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b)
{
    // Exact comparison, as the cached data must be what a build would give. maxAgents and
    // maxAgentRadius are not compared because they size the crowd here, not the mesh. A new
    // setting that shapes the tile must be added, or a cached mesh made with another value would
    // be returned.
    return a.cellSize == b.cellSize && a.cellHeight == b.cellHeight && a.agentHeight == b.agentHeight &&
           a.agentRadius == b.agentRadius && a.agentMaxClimb == b.agentMaxClimb && a.agentMaxSlope == b.agentMaxSlope &&
           a.regionMinSize == b.regionMinSize && a.regionMergeSize == b.regionMergeSize &&
           a.edgeMaxLength == b.edgeMaxLength && a.edgeMaxError == b.edgeMaxError && a.vertsPerPoly == b.vertsPerPoly &&
           a.detailSampleDistance == b.detailSampleDistance && a.detailSampleMaxError == b.detailSampleMaxError;
}

bool SameGeometry(const NavMeshGeometry& a, const NavMeshGeometry& b)
{
    // Order matters as much as content: the same triangles in another sequence count as different
    // geometry. Vector comparison checks lengths first, so most mismatches end quickly.
    if (a.vertexData() != b.vertexData() || a.indexData() != b.indexData() || a.kinds() != b.kinds() ||
        a.volumes().size() != b.volumes().size()) {
        return false;
    }
    for (size_t i = 0; i < a.volumes().size(); ++i) {
        const NavVolume& va = a.volumes()[i];
        const NavVolume& vb = b.volumes()[i];
        if (va.footprint != vb.footprint || va.minY != vb.minY || va.maxY != vb.maxY) {
            return false;
        }
    }
    return true;
}

/// Whether tile data read from a file is a single tile this library's mesh accepts (another library
/// version's data is built anew instead).
bool UsableTileData(const std::vector<unsigned char>& data)
{
    // Too short for a header; the copy below would read past the end.
    if (data.size() < sizeof(dtMeshHeader)) {
        return false;
    }
    dtMeshHeader header;
    // Copied out rather than cast, since a byte buffer promises no alignment for the header. The
    // tile must sit at grid position 0, 0.
    std::memcpy(&header, data.data(), sizeof(header));
    return header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION && header.x == 0 && header.y == 0;
}

/// Tile data of the last meshes built, by their exact geometry and settings: a map loaded again (every
/// stage of a chapter is one of a few maps) reads its mesh back instead of building it anew. A build is a
/// pure function of its input, so the copy is the mesh the build would make.
class MeshDataCache {
public:
    // The pointer leads into entries_ and holds only until the next add, so a caller sharing the
    // cache must copy the data before letting go of the lock.
    const std::vector<unsigned char>* find(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings)
    {
        for (const Entry& e : entries_) {
            if (SameMeshSettings(e.settings, settings) && SameGeometry(e.geometry, geometry)) {
                return &e.data;
            }
        }
        return nullptr;
    }
    const std::vector<unsigned char>& add(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                          std::vector<unsigned char> data)
    {
        // The entry added first goes first, however recently it was used: a ninth mesh pushes out
        // the oldest of eight. Equal entries are not looked for; callers try find beforehand.
        if (entries_.size() >= Capacity) {
            entries_.erase(entries_.begin());
        }
        entries_.push_back({geometry, settings, std::move(data)});
        return entries_.back().data;
    }

private:
    static constexpr size_t Capacity = 8;
    struct Entry {
        NavMeshGeometry geometry;
        NavMeshBuildSettings settings;
        std::vector<unsigned char> data;
    };
    std::vector<Entry> entries_;
};

}  // namespace

NavigationWorld::NavigationWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>())
{
    // This filter serves the queries and the corridor moves made here. The crowd has a filter of
    // its own, which rebuildCrowd sets to the same flags.
    impl_->filter.setIncludeFlags(NavWalk);
    impl_->filter.setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld()
{
    // Agents and obstacles may outlive this system. With nav_ null, an obstacle's destructor no
    // longer calls back into it.
    for (NavAgent* a : agents_) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
    for (NavObstacle* o : obstacles_) {
        o->nav_ = nullptr;
        o->crowdIndex_ = -1;
    }
    freeMesh();
}

// Drops the mesh and all that depends on it, but keeps agents_ and obstacles_, so the next build
// attaches them again. Can be called with nothing built or with a half-finished build.
void NavigationWorld::freeMesh()
{
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
    }
    for (NavObstacle* o : obstacles_) {
        o->crowdIndex_ = -1;
    }
    // Crowd and query both point to the mesh, so they are freed before it.
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = nullptr;
    crowdCapacity_ = 0;
    dtFreeNavMeshQuery(impl_->query);
    impl_->query = nullptr;
    dtFreeNavMesh(impl_->navMesh);
    impl_->navMesh = nullptr;
    islands_.clear();
    priorities_.clear();
}

// ---------------------------------------------------------------- building

bool NavigationWorld::meshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                               std::vector<unsigned char>& bytes, std::string& why)
{
    // Baked data comes first, and unreadable or unsuitable data falls through to a build. `why` is
    // filled by a failed build.
    const BakedNavMeshes::Key key = BakedNavMeshes::keyOf(geometry, settings);
    const std::filesystem::path baked = world().resources().assetsFolder() / "navmesh";
    if (std::optional<std::vector<unsigned char>> data = BakedNavMeshes::read(baked, key); data && UsableTileData(*data)) {
        bytes = std::move(*data);
        return true;
    }
    if (!BuildNavMeshData(geometry, settings, bytes, why)) {
        return false;
    }
    // A content build writes what it made, for the assets.
    if (const char* bake = std::getenv("GAME_NAVMESH_BAKE_DIR"); bake != nullptr && *bake != '\0') {
        std::string error;
        // A failed write is logged and no more; the mesh in `bytes` is still good for this run.
        if (BakedNavMeshes::write(bake, key, bytes, error)) {
            world().log().info("Navigation mesh baked: " + BakedNavMeshes::fileName(key));
        } else {
            world().log().error("Navigation mesh not baked: " + error);
        }
    }
    return true;
}

bool NavigationWorld::buildNavMesh(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings)
{
    // The old mesh goes before the new one is tried, so a failed build leaves the world without a
    // mesh.
    freeMesh();
    for (NavAgent* a : agents_) {
        a->moving_ = false;  // old destinations belong to the old mesh
    }
    // Can be used from any point below: freeMesh copes with whichever of the mesh and query exist
    // by then.
    const auto fail = [this](const std::string& why) {
        world().log().error("Navigation mesh not built: " + why);
        freeMesh();
        return false;
    };
    if (geometry.empty()) {
        return fail("no geometry");
    }
    // One cache for the process: tests and tools make many worlds, each loading the same few maps.
    static std::mutex cacheMutex;
    // Shared by all worlds, and touched only while cacheMutex is held.
    static MeshDataCache cache;
    std::vector<unsigned char> bytes;
    {
        // The lock covers the lookup and the copy, not the build, so a slow build does not hold up
        // other worlds. Two worlds may then build the same mesh at once, which gives equal data
        // twice.
        const std::lock_guard<std::mutex> lock(cacheMutex);
        if (const std::vector<unsigned char>* cached = cache.find(geometry, settings)) {
            bytes = *cached;
        }
    }
    // Empty bytes mean that the cache had no match.
    if (bytes.empty()) {
        std::string why;
        if (!meshData(geometry, settings, bytes, why)) {
            return fail(why);
        }
        const std::lock_guard<std::mutex> lock(cacheMutex);
        cache.add(geometry, settings, bytes);
    }
    const int size = static_cast<int>(bytes.size());
    // DT_TILE_FREE_DATA makes the mesh release the data with dtFree, so it must come from dtAlloc;
    // the vector's own memory could not be handed over.
    auto* data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
    if (data == nullptr) {
        return fail("mesh data");
    }
    std::memcpy(data, bytes.data(), bytes.size());
    impl_->navMesh = dtAllocNavMesh();
    if (impl_->navMesh == nullptr || dtStatusFailed(impl_->navMesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh takes the data only when it succeeds
        return fail("mesh init");
    }
    impl_->query = dtAllocNavMeshQuery();
    if (impl_->query == nullptr || dtStatusFailed(impl_->query->init(impl_->navMesh, QueryNodes))) {
        return fail("query init");
    }

    // Connected parts, so that a destination no path reaches is refused at once.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->navMesh)->getTile(0);
    const int count = tile->header->polyCount;
    // -1 marks a polygon that is not walkable, or not reached yet while the loop runs.
    islands_.assign(static_cast<size_t>(count), -1);
    int island = 0;
    std::vector<int> open;
    // Flood fill: each walkable polygon without a number starts a new island and passes its number
    // along the links. With polygons 0 and 1 linked and 2 apart, islands_ becomes 0, 0, 1.
    for (int i = 0; i < count; ++i) {
        if (islands_[static_cast<size_t>(i)] >= 0 || (tile->polys[i].flags & NavWalk) == 0) {
            continue;
        }
        islands_[static_cast<size_t>(i)] = island;
        open.assign(1, i);
        while (!open.empty()) {
            const dtPoly& poly = tile->polys[open.back()];
            open.pop_back();
            for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const dtPolyRef ref = tile->links[k].ref;
                const int next = static_cast<int>(impl_->navMesh->decodePolyIdPoly(ref));
                // Links that are empty or lead outside tile 0 have no entry in islands_.
                if (ref == 0 || impl_->navMesh->decodePolyIdTile(ref) != 0 || next >= count) {
                    continue;
                }
                if (islands_[static_cast<size_t>(next)] < 0 && (tile->polys[next].flags & NavWalk) != 0) {
                    // Numbered when pushed, not when popped, so a polygon reachable over several
                    // edges enters the stack once.
                    islands_[static_cast<size_t>(next)] = island;
                    open.push_back(next);
                }
            }
        }
        ++island;
    }

    // Stored before rebuildCrowd, which reads maxAgentRadius from it.
    settings_ = settings;
    // One slot to spare beyond those registered: 4 agents and 2 obstacles need 7, even when
    // maxAgents is lower.
    const int wanted = static_cast<int>(agents_.size() + obstacles_.size()) + 1;
    // If the crowd cannot be made, the mesh stays and queries still work, while all crowd indices
    // remain -1.
    rebuildCrowd(std::max(std::max(settings.maxAgents, 1), wanted));
    return true;
}

void NavigationWorld::clearNavMesh()
{
    freeMesh();
    // Agents stay registered; without this a later attach would ask again for a destination on the
    // removed mesh.
    for (NavAgent* a : agents_) {
        a->moving_ = false;
    }
}

bool NavigationWorld::hasNavMesh() const
{
    return impl_->navMesh != nullptr;
}

int NavigationWorld::polygonCount() const
{
    // Counts walkable polygons, as the others have island -1.
    return static_cast<int>(std::count_if(islands_.begin(), islands_.end(), [](int i) { return i >= 0; }));
}

// Two polygons with the same number, 0 or higher, are connected. -1 covers no mesh, a null
// reference, another tile and a polygon that is not walkable.
int NavigationWorld::islandOf(std::uint64_t polyRef) const
{
    if (impl_->navMesh == nullptr || polyRef == 0) {
        return -1;
    }
    const auto ref = static_cast<dtPolyRef>(polyRef);
    const unsigned poly = impl_->navMesh->decodePolyIdPoly(ref);
    if (impl_->navMesh->decodePolyIdTile(ref) != 0 || poly >= islands_.size()) {
        return -1;
    }
    return islands_[poly];
}

// ---------------------------------------------------------------- crowd

void NavigationWorld::rebuildCrowd(int capacity)
{
    // Freeing the crowd makes all slot numbers meaningless. Clearing them first also lets the
    // loops at the end tell who still needs a slot.
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
    }
    for (NavObstacle* o : obstacles_) {
        o->crowdIndex_ = -1;
    }
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = dtAllocCrowd();
    // Short-circuits when the allocation failed; dtFreeCrowd then accepts the null pointer.
    if (impl_->crowd == nullptr || !impl_->crowd->init(capacity, settings_.maxAgentRadius, impl_->navMesh)) {
        dtFreeCrowd(impl_->crowd);
        impl_->crowd = nullptr;
        crowdCapacity_ = 0;
        world().log().error("Navigation crowd not made for " + std::to_string(capacity) + " agents");
        return;
    }
    crowdCapacity_ = capacity;
    // Filter 0 is the one an agent uses when its parameters name no other, as with the zeroed
    // parameters of an obstacle.
    impl_->crowd->getEditableFilter(0)->setIncludeFlags(NavWalk);
    impl_->crowd->getEditableFilter(0)->setExcludeFlags(0);
    setAvoidanceQualities(*impl_->crowd);
    // A filler value; attach writes the real priority when a slot is taken.
    priorities_.assign(static_cast<size_t>(capacity), 50);
    // NaN equals nothing, not even itself, so no slot passes as settled before noteUpdate has
    // recorded a position.
    settled_.assign(static_cast<size_t>(capacity) * 3, std::numeric_limits<float>::quiet_NaN());
    wallsValid_.assign(static_cast<size_t>(capacity), WallsUnknown);
    pathRequests_.clear();
    // Copies: a full crowd rebuilds itself from inside attach.
    const std::vector<NavObstacle*> obstacles = obstacles_;
    const std::vector<NavAgent*> agents = agents_;
    for (NavObstacle* o : obstacles) {
        // An attach in this loop can find the crowd full and rebuild it, which attaches the rest
        // from within. The index check keeps the outer loop from adding them twice.
        if (o->crowdIndex_ < 0 && o->nav_ == this) {
            attach(*o);
        }
    }
    for (NavAgent* a : agents) {
        if (a->crowdIndex_ < 0 && a->nav_ == this) {
            attach(*a);
        }
    }
}

// Returns the new slot, or -1 when the caller has nothing left to do: either there is no crowd, or
// it was full and rebuildCrowd has already attached everyone registered. The caller must then
// leave the index alone, as the rebuild may have set it.
int NavigationWorld::addCrowdAgent(Vector3 position, const dtCrowdAgentParams& params)
{
    if (impl_->crowd == nullptr) {
        return -1;
    }
    const float pos[3] = {position.x, position.y, position.z};
    const int index = impl_->crowd->addAgent(pos, &params);
    if (index < 0) {
        // Doubling keeps rebuilds rare. The one being added gets its slot there because it was put
        // in agents_ or obstacles_ before attach was called.
        rebuildCrowd(crowdCapacity_ * 2);
    } else {
        // The slot may have belonged to another agent, whose wall and rest records no longer
        // apply.
        unsettle(index);
    }
    return index;
}

void NavigationWorld::attach(NavAgent& agent)
{
    dtCrowdAgentParams params{};
    agent.fillParams(params);
    const Vector3 position = agent.transform().position();
    const int index = addCrowdAgent(position, params);
    if (index < 0) {
        return;  // the rebuilt crowd attached it
    }
    agent.crowdIndex_ = index;
    priorities_[static_cast<size_t>(index)] = agent.priority_;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(index);
    agent.placed_ = position;
    // Walking means the crowd found mesh near the position and snapped to it, so the object
    // follows. Off the mesh the object stays where it is.
    if (ag->state == DT_CROWDAGENT_STATE_WALKING) {
        agent.placed_ = Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
        agent.transform().setPosition(agent.placed_);
    }
    // A rebuilt crowd has forgotten all targets, so an agent still on its way has to ask for its
    // path again.
    if (agent.moving_) {
        agent.requestAgain();
    }
}

bool NavigationWorld::hasAgent(const SceneObject& object) const
{
    return std::any_of(agents_.begin(), agents_.end(), [&](const NavAgent* a) { return &a->gameObject() == &object; });
}

// Brings an object's obstacles in line with whether it has a registered agent: with one they give
// up their slots, without one they take slots again. Must run after agents_ has changed, since
// hasAgent reads that list.
void NavigationWorld::refreshObstaclesOf(const SceneObject& object)
{
    if (impl_->crowd == nullptr) {
        return;
    }
    const bool resting = hasAgent(object);
    for (NavObstacle* o : obstacles_) {
        if (&o->gameObject() != &object) {
            continue;
        }
        if (resting && o->crowdIndex_ >= 0) {
            impl_->crowd->removeAgent(o->crowdIndex_);
            o->crowdIndex_ = -1;
        } else if (!resting && o->crowdIndex_ < 0) {
            // This can rebuild the crowd and so attach later obstacles of the loop too; their
            // index then makes the loop skip them.
            attach(*o);
        }
    }
}

void NavigationWorld::attach(NavObstacle& obstacle)
{
    // An object's own agent would be pushed about by its obstacle; the agent is what others avoid.
    if (hasAgent(obstacle.gameObject())) {
        return;
    }
    dtCrowdAgentParams params{};
    obstacle.fillParams(params);
    const int index = addCrowdAgent(obstacle.transform().position(), params);
    if (index < 0) {
        return;
    }
    obstacle.crowdIndex_ = index;
    // A lower number is more important, so 0 puts an obstacle before any agent with a higher one.
    priorities_[static_cast<size_t>(index)] = 0;
}

void NavigationWorld::addAgent(NavAgent& agent)
{
    if (agent.nav_ == this) {
        return;
    }
    agent.nav_ = this;
    // Listed before attaching, for two reasons: hasAgent must see the agent so that its obstacles
    // rest, and a rebuild inside attach finds it only through this list.
    agents_.push_back(&agent);
    if (impl_->crowd != nullptr) {
        // Run first, so the slots of the object's obstacles are free when the agent takes one.
        refreshObstaclesOf(agent.gameObject());
        attach(agent);
    }
}

void NavigationWorld::removeAgent(NavAgent& agent)
{
    if (agent.nav_ != this) {
        return;
    }
    if (impl_->crowd != nullptr && agent.crowdIndex_ >= 0) {
        impl_->crowd->removeAgent(agent.crowdIndex_);
    }
    // Erased before refreshObstaclesOf, which would otherwise still find the agent and leave the
    // obstacles resting.
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
    agent.nav_ = nullptr;
    agent.crowdIndex_ = -1;
    agent.moving_ = false;
    refreshObstaclesOf(agent.gameObject());
}

void NavigationWorld::addObstacle(NavObstacle& obstacle)
{
    if (obstacle.nav_ == this) {
        return;
    }
    obstacle.nav_ = this;
    obstacles_.push_back(&obstacle);
    if (impl_->crowd != nullptr) {
        attach(obstacle);
    }
}

void NavigationWorld::removeObstacle(NavObstacle& obstacle)
{
    if (obstacle.nav_ != this) {
        return;
    }
    // The index is -1 while the obstacle rests beside an agent of its own object, and then there
    // is no slot to free.
    if (impl_->crowd != nullptr && obstacle.crowdIndex_ >= 0) {
        impl_->crowd->removeAgent(obstacle.crowdIndex_);
    }
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &obstacle), obstacles_.end());
    obstacle.nav_ = nullptr;
    obstacle.crowdIndex_ = -1;
}

// Puts an agent down somewhere else by removing it and adding it anew, which discards its
// corridor, velocity and target. The new slot can differ from the old one, so the caller must
// store the result. Needs a crowd and a valid index.
int NavigationWorld::replaceCrowdAgent(int index, Vector3 position)
{
    // Copied by value, because the slot is about to be reused.
    const dtCrowdAgentParams params = impl_->crowd->getAgent(index)->params;
    const int priority = priorities_[static_cast<size_t>(index)];
    impl_->crowd->removeAgent(index);
    const float pos[3] = {position.x, position.y, position.z};
    // The slot just freed guarantees room.
    const int fresh = impl_->crowd->addAgent(pos, &params);
    priorities_[static_cast<size_t>(fresh)] = priority;
    unsettle(fresh);
    return fresh;
}

// Slides an agent along the mesh surface toward a position, so mesh borders can stop it short.
// Corridor and npos are set together; moving npos alone would leave the path starting somewhere
// else. Agents that are inactive or not walking are left alone.
void NavigationWorld::nudgeCrowdAgent(int index, Vector3 position)
{
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(index);
    if (ag == nullptr || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) {
        return;
    }
    const float pos[3] = {position.x, position.y, position.z};
    ag->corridor.movePosition(pos, impl_->query, &impl_->filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
}

void NavigationWorld::setCrowdPriority(int index, int priority)
{
    // An agent without a slot passes -1, which is ignored; attach writes the priority once it gets
    // one.
    if (index >= 0 && static_cast<size_t>(index) < priorities_.size()) {
        priorities_[static_cast<size_t>(index)] = priority;
    }
}

// Returns obstacles to where their objects stand, after the object moved or the crowd pushed them.
// It compares x and z only, so the height the mesh gives is left alone. Needs a crowd.
void NavigationWorld::pinObstacles()
{
    for (NavObstacle* o : obstacles_) {
        if (o->crowdIndex_ < 0) {
            continue;
        }
        const dtCrowdAgent* ag = impl_->crowd->getAgent(o->crowdIndex_);
        const Vector3 at = o->transform().position();
        const float dx = ag->npos[0] - at.x;
        const float dz = ag->npos[2] - at.z;
        // Squared distance: closer than 0.0001 units counts as in place.
        if (dx * dx + dz * dz < 1e-8f) {
            continue;
        }
        // A short way is slid, a long one placed anew: 0.3 units off gives 0.09 and a nudge, 2
        // units off gives 4 and a replacement. Off the mesh there is no corridor to slide along,
        // so that case is placed anew too.
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || dx * dx + dz * dz > 1.0f) {
            o->crowdIndex_ = replaceCrowdAgent(o->crowdIndex_, at);
        } else {
            nudgeCrowdAgent(o->crowdIndex_, at);
        }
    }
}

void NavigationWorld::findActiveAgents()
{
    // Collects the slot numbers of the active agents. The crowd hands out pointers into one array,
    // so subtracting its first element gives the slot.
    activePointers_.resize(static_cast<size_t>(crowdCapacity_));
    const int count = impl_->crowd->getActiveAgents(activePointers_.data(), crowdCapacity_);
    const dtCrowdAgent* first = impl_->crowd->getAgent(0);
    active_.clear();
    for (int i = 0; i < count; ++i) {
        active_.push_back(static_cast<int>(activePointers_[static_cast<size_t>(i)] - first));
    }
}

void NavigationWorld::pauseIdleAvoidance()
{
    // Avoidance of an agent that stands still without a destination tries every velocity around zero
    // against its neighbours and walls; when none of them moves and no wall touches it, standing still
    // scores best and is what it picks. Such an agent skips the sampling for this update: without
    // avoidance the crowd keeps its desired velocity, which is zero too. So does an agent that may not
    // move at all this update (a stopped one), wherever it stands.
    idle_.clear();
    inMotion_.clear();
    // Gathered in full before the second loop, because restsAlone compares with all moving agents,
    // including those later in the list.
    for (const int i : active_) {
        const dtCrowdAgent* ag = impl_->crowd->getAgent(i);
        if (ag->vel[0] != 0.0f || ag->vel[2] != 0.0f) {
            inMotion_.push_back(i);
        }
    }
    for (const int i : active_) {
        dtCrowdAgent* ag = impl_->crowd->getEditableAgent(i);
        // Nothing to pause where avoidance is already off or the agent is not walking on the mesh.
        if ((ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) == 0 || ag->state != DT_CROWDAGENT_STATE_WALKING) {
            continue;
        }
        if (!hasNoSpeed(*ag) &&
            (ag->targetState != DT_CROWDAGENT_TARGET_NONE || ag->vel[0] != 0.0f || ag->vel[2] != 0.0f ||
             ag->dvel[0] != 0.0f || ag->dvel[2] != 0.0f || !restsAlone(*ag))) {
            continue;
        }
        // Off for this update only. The slots in idle_ tell onBeforeLateUpdate whose flag to set
        // again.
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        idle_.push_back(i);
    }
}

bool NavigationWorld::hasNoSpeed(const dtCrowdAgent& agent)
{
    // The sampling tries velocities within the desired speed around half the desired velocity: with
    // both zero every candidate is zero, as is the velocity the crowd takes without avoidance. Walking
    // to a target sets the desired speed to the top speed (and the desired velocity to a finite
    // direction times it); an agent without a target keeps both from its last update.
    if (agent.targetState == DT_CROWDAGENT_TARGET_NONE) {
        return agent.desiredSpeed == 0.0f && agent.dvel[0] == 0.0f && agent.dvel[1] == 0.0f && agent.dvel[2] == 0.0f;
    }
    // A requested velocity brings its own desired speed, so there a top speed of 0 does not prove
    // that nothing is tried.
    return agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY && agent.params.maxSpeed == 0.0f;
}

// True when no moving agent is within reach and no wall closer than 0.1. Expects inMotion_ to be
// filled and the agent itself to stand still; otherwise it would find itself there at distance 0.
bool NavigationWorld::restsAlone(dtCrowdAgent& agent)
{
    // Neighbours are looked for within the query range (the margin covers any re-placing in the update).
    const float reach = agent.params.collisionQueryRange + 0.5f;
    // With a query range of 6 a moving agent within 6.5 units is enough to keep avoidance on.
    for (const int k : inMotion_) {
        if (dtVdist2DSqr(agent.npos, impl_->crowd->getAgent(k)->npos) < reach * reach) {
            return false;
        }
    }
    // The crowd refreshes the walls of an agent that moved away from where they were gathered; those
    // not gathered yet cannot be checked here.
    const float refresh = agent.params.collisionQueryRange * 0.25f;
    // A quarter of the query range is the crowd's own limit for gathering walls again, 1.5 units
    // for a range of 6. Beyond it the segments below are about to be replaced and prove nothing.
    if (dtVdist2DSqr(agent.npos, agent.boundary.getCenter()) > refresh * refresh || !wallsValid(agent)) {
        return false;
    }
    constexpr float Touch = 0.1f;
    for (int j = 0; j < agent.boundary.getSegmentCount(); ++j) {
        const float* segment = agent.boundary.getSegment(j);
        float t = 0.0f;
        // A segment is six floats, its start point followed by its end point.
        if (dtDistancePtSegSqr2D(agent.npos, segment, segment + 3, t) < Touch * Touch) {
            return false;
        }
    }
    return true;
}

// Forgets what is known of a slot, so the next frame cannot skip the crowd update on its account.
// Needed whenever a slot gets a new agent.
void NavigationWorld::unsettle(int index)
{
    wallsValid_[static_cast<size_t>(index)] = WallsUnknown;
    std::fill_n(settled_.begin() + static_cast<std::ptrdiff_t>(index) * 3, 3, std::numeric_limits<float>::quiet_NaN());
}

// Whether an update would find nothing to do for this agent on its own; contact with others is
// checked in crowdSettled. Avoidance must be off, so pauseIdleAvoidance has to run first.
bool NavigationWorld::atRest(dtCrowdAgent& agent)
{
    if (agent.state != DT_CROWDAGENT_STATE_WALKING) {
        return agent.state == DT_CROWDAGENT_STATE_INVALID;  // the update leaves agents off the mesh alone
    }
    if (agent.targetState != DT_CROWDAGENT_TARGET_NONE || (agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        // All three matter: the update steers vel toward nvel, and without avoidance nvel is taken
        // from dvel.
        if (agent.vel[k] != 0.0f || agent.dvel[k] != 0.0f || agent.nvel[k] != 0.0f) {
            return false;
        }
    }
    const float refresh = agent.params.collisionQueryRange * 0.25f;
    return dtVdist2DSqr(agent.npos, agent.boundary.getCenter()) <= refresh * refresh && wallsValid(agent);
}

bool NavigationWorld::wallsValid(dtCrowdAgent& agent)
{
    // The walls change only in a crowd update or when the slot is filled anew, and the mesh not at all
    // while the crowd lives, so the answer holds until then.
    signed char& known = wallsValid_[static_cast<size_t>(&agent - impl_->crowd->getAgent(0))];
    if (known == WallsUnknown) {
        known = agent.boundary.isValid(impl_->query, &impl_->filter) ? 1 : 0;
    }
    return known == 1;
}

// Tells whether this frame's crowd update can be skipped: all active agents rest, each exactly
// where an earlier update left it, no path search is pending and no two touch. Also fills resting_
// for noteUpdate.
bool NavigationWorld::crowdSettled()
{
    // The update moves a resting agent only onto the mesh's surface, which an earlier update already did
    // where it still stands, and pushes apart only agents that touch.
    resting_.clear();
    bool settled = true;
    for (const int i : active_) {
        dtCrowdAgent* ag = impl_->crowd->getEditableAgent(i);
        if (!atRest(*ag)) {
            // The loop goes on after the first failure, because noteUpdate needs the complete list
            // of resting agents.
            settled = false;
            continue;
        }
        resting_.push_back(i);
        // Exact comparison on purpose: the smallest shift since the recorded update calls for
        // another one.
        settled = settled && std::equal(ag->npos, ag->npos + 3, settled_.begin() + static_cast<std::ptrdiff_t>(i) * 3);
    }
    if (!settled || !pathRequests_.empty()) {
        return false;
    }
    // Each pair is looked at once, and only when all agents already rest. Two radii of 0.5 count
    // as touching up to and including a distance of 1.
    for (size_t a = 0; a < active_.size(); ++a) {
        const dtCrowdAgent* p = impl_->crowd->getAgent(active_[a]);
        for (size_t b = a + 1; b < active_.size(); ++b) {
            const dtCrowdAgent* q = impl_->crowd->getAgent(active_[b]);
            const float clear = p->params.radius + q->params.radius;
            if (dtVdist2DSqr(p->npos, q->npos) <= clear * clear) {
                return false;
            }
        }
    }
    return true;
}

// Records what the update just run proved. An agent that rested before it and has the same
// position after it is settled there, so crowdSettled can pass it next time. Must run right after
// the update, before pinning and priorities move anyone.
void NavigationWorld::noteUpdate()
{
    std::fill(wallsValid_.begin(), wallsValid_.end(), WallsUnknown);
    for (const int i : active_) {
        // Cleared for all active slots first, so an old record does not survive for an agent that
        // moves again.
        unsettle(i);
    }
    for (const int i : resting_) {
        const float* npos = impl_->crowd->getAgent(i)->npos;
        if (std::equal(npos, npos + 3, &before_[static_cast<size_t>(i) * 3])) {
            std::copy(npos, npos + 3, settled_.begin() + static_cast<std::ptrdiff_t>(i) * 3);
        }
    }
    // A search keeps its place in the queue while it runs and for a few updates after it ends, unless its
    // agent takes the path; while one may, every update counts for the queue.
    constexpr int KeptUpdates = 3;
    const dtPathQueue& queue = *impl_->crowd->getPathQueue();
    for (PathRequest& r : pathRequests_) {
        // The countdown starts when the search ends: from 3 it reaches 0 on the third update after
        // that, and the entry is erased.
        if (!dtStatusInProgress(queue.getRequestStatus(r.ref))) {
            --r.updatesLeft;
        }
    }
    std::erase_if(pathRequests_, [](const PathRequest& r) { return r.updatesLeft <= 0; });
    for (const int i : active_) {
        const dtPathQueueRef ref = impl_->crowd->getAgent(i)->targetPathqRef;
        // Each search is noted once, with a full count, however many updates its agent waits for
        // it.
        if (ref != DT_PATHQ_INVALID && std::none_of(pathRequests_.begin(), pathRequests_.end(),
                                                    [ref](const PathRequest& r) { return r.ref == ref; })) {
            pathRequests_.push_back({ref, KeptUpdates});
        }
    }
}

// Corrects the crowd's even pushing so that the lower priority number keeps its way. Uses before_,
// the velocities and the neighbour lists of the update just made, so it makes sense only after
// one.
void NavigationWorld::resolvePriorities(float dt)
{
    // The crowd pushes touching agents apart evenly. An agent more important than everyone it touches
    // takes back the step it meant to take ...
    for (const int i : active_) {
        dtCrowdAgent* a = impl_->crowd->getEditableAgent(i);
        const int mine = priorities_[static_cast<size_t>(i)];
        // Number 0 is left out: obstacles have it, and pinObstacles has already put them back.
        if (!a->active || a->state != DT_CROWDAGENT_STATE_WALKING || mine == 0) {
            continue;
        }
        float meant[3];
        // Where the agent would be without any push: from x = 0 with speed 2 and a step of 0.02 it
        // is 0.04.
        dtVmad(meant, &before_[static_cast<size_t>(i) * 3], a->vel, dt);
        // Already there to within 0.00001 units, so nobody pushed it.
        if (dtVdist2DSqr(meant, a->npos) < 1e-10f) {
            continue;
        }
        bool yields = false;
        for (int j = 0; j < a->nneis && !yields; ++j) {
            const dtCrowdAgent* n = impl_->crowd->getAgent(a->neis[j].idx);
            const float clear = a->params.radius + n->params.radius + 0.01f;
            // One neighbour with an equal or lower number, close enough to touch at the meant
            // place, is enough to accept the push. The extra 0.01 counts near contact as well.
            yields = priorities_[static_cast<size_t>(a->neis[j].idx)] <= mine &&
                     dtVdist2DSqr(meant, n->npos) < clear * clear;
        }
        if (!yields) {
            a->corridor.movePosition(meant, impl_->query, &impl_->filter);
            dtVcopy(a->npos, a->corridor.getPos());
        }
    }
    // ... and the less important ones it overlaps make all the room.
    for (const int i : active_) {
        const dtCrowdAgent* a = impl_->crowd->getAgent(i);
        if (!a->active || a->state != DT_CROWDAGENT_STATE_WALKING) {
            continue;
        }
        for (int j = 0; j < a->nneis; ++j) {
            const int k = a->neis[j].idx;
            // Only the side with the lower number pushes, so a pair is handled once: an obstacle
            // at 0 moves an agent at 50, never the reverse. Equal numbers keep the crowd's even
            // split.
            if (priorities_[static_cast<size_t>(i)] >= priorities_[static_cast<size_t>(k)]) {
                continue;
            }
            dtCrowdAgent* b = impl_->crowd->getEditableAgent(k);
            if (!b->active || b->state != DT_CROWDAGENT_STATE_WALKING) {
                continue;
            }
            float dx = b->npos[0] - a->npos[0];
            float dz = b->npos[2] - a->npos[2];
            float dist = std::sqrt(dx * dx + dz * dz);
            const float clear = a->params.radius + b->params.radius;
            if (dist >= clear) {
                continue;
            }
            if (dist < 1e-4f) {
                dx = 1.0f;
                dz = 0.0f;
                dist = 1.0f;
            }
            const float push = clear - std::min(dist, clear);
            // The missing distance is added along the line between the centres: 0.7 apart with
            // radii of 0.5 each gives a push of 0.3. The corridor move keeps the result on the
            // mesh, so a border can leave some overlap.
            const float to[3] = {b->npos[0] + dx / dist * push, b->npos[1], b->npos[2] + dz / dist * push};
            b->corridor.movePosition(to, impl_->query, &impl_->filter);
            dtVcopy(b->npos, b->corridor.getPos());
        }
    }
}

// Runs the crowd for one frame. The order matters: obstacles are pinned and agents prepared before
// the active list and positions are taken, avoidance is paused before crowdSettled judges rest,
// and overlaps are resolved before agents read their result.
void NavigationWorld::onBeforeLateUpdate()
{
    if (impl_->crowd == nullptr) {
        return;
    }
    const float dt = world().clock().deltaTime();
    // Written this way round so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f)) {
        return;
    }
    pinObstacles();
    for (NavAgent* a : agents_) {
        a->beforeCrowdUpdate();
    }
    findActiveAgents();
    before_.resize(static_cast<size_t>(crowdCapacity_) * 3);
    for (const int i : active_) {
        // Positions before the update, by slot; noteUpdate and resolvePriorities compare with
        // them.
        dtVcopy(&before_[static_cast<size_t>(i) * 3], impl_->crowd->getAgent(i)->npos);
    }
    pauseIdleAvoidance();
    // Most frames of a quiet stage nobody moves: the update would leave everything as it is.
    const bool settled = crowdSettled();
    if (!settled) {
        impl_->crowd->update(dt, nullptr);
        noteUpdate();
    }
    // Needed whether or not the update ran, or these agents would stop avoiding for good.
    for (const int i : idle_) {
        impl_->crowd->getEditableAgent(i)->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    // The update may have pushed obstacles aside. They go back first, so that overlaps are
    // measured against their true places.
    pinObstacles();
    if (!settled) {
        resolvePriorities(dt);
    }
    for (NavAgent* a : agents_) {
        a->afterCrowdUpdate(dt);
    }
}

// ---------------------------------------------------------------- queries

bool NavigationWorld::raycast(Vector3 from, Vector3 to, NavRaycastHit& hit) const
{
    // Starts out as blocked at the starting point with distance 0, which is the answer when there
    // is no mesh or none near the start. The return value is the same as hit.hit.
    hit = {};
    hit.position = from;
    hit.hit = true;
    if (impl_->query == nullptr) {
        return true;
    }
    const float start[3] = {from.x, from.y, from.z};
    dtPolyRef startRef = 0;
    float onMesh[3];
    impl_->query->findNearestPoly(start, RayStartExtents, &impl_->filter, &startRef, onMesh);
    if (startRef == 0) {
        return true;
    }
    const float end[3] = {to.x, to.y, to.z};
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    dtPolyRef path[MaxRayPolys];
    int pathCount = 0;
    if (dtStatusFailed(impl_->query->raycast(startRef, onMesh, end, &impl_->filter, &t, normal, path, &pathCount, MaxRayPolys))) {
        hit.position = Vector3(onMesh[0], onMesh[1], onMesh[2]);
        return true;
    }
    const Vector3 begin(onMesh[0], onMesh[1], onMesh[2]);
    // Detour reports a very large t when the ray reaches its end unhindered, and 0 to 1 when a
    // border stops it.
    if (t > 1.0f) {
        hit.position = to;
        hit.hit = false;
        // Measured on the ground plane from the point on the mesh, which can differ from `from`.
        hit.distance = Vector2::Distance({begin.x, begin.z}, {to.x, to.z});
        return false;
    }
    // With t = 0.25 on a ray of 8 units the stop is 2 units along. Its height is only
    // interpolated, so the last polygon crossed supplies the surface height; if that fails, the
    // interpolated one stays.
    Vector3 stop = Vector3::LerpUnclamped(begin, to, t);
    float y = stop.y;
    if (pathCount > 0) {
        const float p[3] = {stop.x, stop.y, stop.z};
        if (dtStatusSucceed(impl_->query->getPolyHeight(path[pathCount - 1], p, &y))) {
            stop.y = y;
        }
    }
    hit.position = stop;
    hit.normal = Vector3(normal[0], normal[1], normal[2]);
    hit.distance = Vector2::Distance({begin.x, begin.z}, {stop.x, stop.z});
    return true;
}

// Finds the mesh point nearest to a position. On false, `position` is left as it was.
bool NavigationWorld::samplePosition(Vector3 point, float maxDistance, Vector3& position) const
{
    // The negated comparison also refuses NaN.
    if (impl_->query == nullptr || !(maxDistance >= 0.0f)) {
        return false;
    }
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    impl_->query->findNearestPoly(center, extents, &impl_->filter, &ref, nearest);
    if (ref == 0) {
        return false;
    }
    const Vector3 found(nearest[0], nearest[1], nearest[2]);
    // The search covers a box, whose corners lie farther away than maxDistance. With a limit of 1,
    // a point off by 0.9 in both x and z is inside the box but 1.27 away, and is refused.
    if (Vector3::Distance(found, point) > maxDistance) {
        return false;
    }
    position = found;
    return true;
}

}  // namespace engine
