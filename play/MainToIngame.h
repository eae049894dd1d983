#pragma once
// The in-game scene's driver: it owns the hero bodies and the party, loads the chapter maps and the
// side modes' scenes into the in-game scene, moves the camera and freezes the game while the device
// has no network.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "account/RejoinPartyBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class World;
}

class MapInfo;

/// The driver of the in-game scene ("InGame"); registered when it wakes.
class MainToIngame : public MainToIngameCombatBase, public RejoinPartyBase {
public:
    /// The in-game scene's name.
    static constexpr const char* SceneName = "InGame";
    /// The HUD's resource.
    static constexpr const char* HudPath = "UI/InGamePrefab/InGameUIMgr";
    /// The overlay text while the game waits for the network.
    static constexpr const char* NetworkWaitText = "인터넷 연결 상태를 확인 중입니다.";
    /// Seconds of real time without network before the game freezes.
    static constexpr float NetworkFreezeSeconds = 5.0f;
    /// Camera offset length limits while stretching.
    static constexpr float CameraMinLength = 25.0f;
    static constexpr float CameraMaxLength = 55.0f;

    /// The in-game camera (set by the scene).
    engine::Ref<engine::SceneObject> tf_camera;
    /// A chapter map change is under way.
    bool CallNextMap = false;
    // curMap (1-5), m_NotNav, m_eBeforeGameMode, m_eGameMode, m_iTimeAttack, m_iGoldAttack and
    // m_bStageLoop are MainToIngameCombatBase's.
    /// The roster: hero h at h - 1, then the two alternate forms.
    std::vector<engine::Ref<PCActor>> m_listPc;
    /// The duel opponent's heroes (filled by the duel).
    std::vector<engine::Ref<PCActor>> m_listEnemyPc;
    /// Map override at wake-up: -1 plays the account's chapter.
    int _curMap = -1;
    /// Roster index of the followed hero (the main hero of the queries); -1 for none.
    int m_iSelectPc = -1;
    /// Roster index of the main-flagged hero.
    int m_iHeroPc = 0;
    /// The hero followed before, and the glide's progress 0..1.
    int m_iBeforeSelectPc = 0;
    float m_fCameraPosTime = 0.0f;
    /// The party: hero ids in joining order, at most 3.
    std::vector<int> list_UsePc;
    /// The camera's offset from the followed hero and its look-at height.
    float m_fCameraY = 20.0f;
    float m_fCameraX = 20.0f;
    float m_fCameraZ = 0.0f;
    float m_fTargetY = 2.0f;
    /// The party before a duel.
    std::vector<int> listBeforeUse;
    /// Cache of Get_EnemyList.
    std::map<int, engine::Ref<Actor>> m_dicEnemy;
    /// Cache of Get_PC_List.
    std::map<int, engine::Ref<Actor>> m_dicPc;
    /// An outage is being timed, and its real seconds so far (lowest float once the game froze).
    bool NetworkChecking = false;
    float NetworkCheckingTime = 0.0f;

    /// Registers the in-game scene: the camera and the driver.
    static void RegisterScene(engine::World& world);
    /// The driver of the in-game scene, or null.
    static MainToIngame* Instance();

    MainToIngame();

    void Awake() override;
    void Update() override;

    // --- roster and party
    /// Rebuilds the party from the account's AutoJoin marks and fills it to three.
    void ResetJoinHeroes() override;
    /// Empties the party; the followed index becomes 12.
    void ReSetUsePc();
    /// Adds (bJoin) or removes hero iPlayer; vPos (0, 0, 0) places a joining hero at the followed one.
    void SetJoin(int iPlayer, bool bJoin, engine::Vector3 vPos) override;
    /// Follows the actor at roster index iPC (the camera glides over).
    void SelectPc(int iPC);
    /// Everyone gathers at the followed hero.
    void Assemble();
    PCActor* GetMainPcActor(bool bEnemy) override;
    const std::map<int, engine::Ref<Actor>>& Get_PC_List();
    const std::map<int, engine::Ref<Actor>>& Get_EnemyList();
    /// Every shown living hero of the side gains fRatio of its maximum HP.
    void HerosHeal(bool bEnemy, float fRatio) override;
    int GetSelectPc(bool bEnemy) override;
    void SetSelectPc(bool bEnemy, int entry) override;
    int GetHeroPc() override { return m_iHeroPc; }
    std::vector<PCActorBase*> GetPcList(bool bOpponent) override;
    const std::vector<engine::Ref<PCActor>>* HeroList(bool bOpponent) override { return bOpponent ? &m_listEnemyPc : &m_listPc; }
    const std::map<int, engine::Ref<Actor>>* GetPcDictionary(bool bOpponent) override;
    double Get_RejoinPartyAttack() const override;
    double Get_RejoinAttackSpeed() const override;

    // --- maps and modes
    /// Loads the chapter map of curMap and places the party on stage iStage (0-based; -1 the first).
    void MainStart(int iStage);
    /// Uncovers the screen, lets the monsters act and places the party on start point iStageIndex.
    void RealMainStart(int iStageIndex);
    /// The fixed start position of curMap.
    engine::Vector3 StartPosition() const;
    /// The fixed start position of time-attack map iMap.
    static engine::Vector3 StartTimeAttackPosition(int iMap);
    void SetPcPostion(engine::SceneObject* goNextPosition, bool bInit) override;
    void SetPcPostion(engine::Vector3 vPos, bool bInit);
    /// The map's last stage is cleared: on to the next map, saving the progress.
    void Go_NextMap() override;
    /// Changes to chapter map iMap at the account's stage.
    void Go_Map(int iMap) override;
    void GoTimeAttack(int iTimeAttack) override;
    void GoGoldAttack(int iGoldAttack) override;
    void GoPvP(int MyRank, int EnemyRank) override;
    /// Back from the running side mode to the main road.
    void Go_MainMap();
    // --- side modes: combat's reports go to the running mode's manager (MainToIngame_SideModes.cpp)
    void EndTimeAttack() override;
    void EndGoldAttack() override;
    void TimeAttack_DieMonster() override;
    void GoldAttack_DieMonster() override;
    void UpdateGoldVolt(double dValue, eEquipType itemid) override;
    void AddDieCount(bool bEnemy) override;
    /// The scene name of chapter map iMap.
    static std::string ChapterSceneName(int iMap);
    /// The scene whose MapInfo the running load waits for; empty when none is awaited.
    const std::string& LoadingScene() const { return m_szLoadingScene; }

    // --- camera and network guard
    /// One drag step over the screen.
    void CameraRotate(engine::Vector2 delta);
    void SetCamera(bool bChat) override;
    void SetAdventureCamera() override;
    /// The periodic network test.
    void InternetConnected();

private:
    engine::Routine MainStartRoutine(int iStage);
    engine::Routine TimeAttackStart(int iTimeAttack);
    engine::Routine GoldAttackStart(int iGoldAttack);
    engine::Routine PvPStart(int MyRank, int EnemyRank);
    /// Forgets the map's MapInfo and MonsterInfo and unloads scene `name`.
    void UnloadMap(const std::string& name);
    /// Starts loading `name` additively; the waits accept only a MapInfo of this scene.
    void LoadMap(const std::string& name);
    /// True once the awaited scene's MapInfo is registered.
    bool MapLoaded() const;
    /// The common entry of the three side modes: 2 s later the chapter map goes and `start` runs.
    void EnterSideMode(std::function<engine::Routine(MainToIngame&)> start);
    /// The gold raid's and time attack's arrival: party reset, placed at `start` 1 s later.
    void ArriveInRaid(engine::Vector3 start);
    /// Hides both alternate forms.
    void HideAlternateForms();
    /// Changes every shown party member and alternate form to Idle.
    void IdleParty();
    /// Places the party at p (the main-flagged hero on it, the others 2 to the side) and the two forms
    /// (odd index 2 to the left, even index at p + evenFormSide); bObstacle switches obstacles off.
    void PlaceParty(engine::Vector3 p, bool bInit, bool bObstacle, engine::Vector3 evenFormSide);
    /// Places actor a at `local`, steps 1-7 of a placement.
    void PlaceActor(PCActor& a, engine::Vector3 local, bool bInit, bool bObstacle);
    /// Closes the in-game menu when it exists.
    static void CloseMenu();
    /// Hides the HUD's boss mark.
    static void HideBossEye();
    void CameraStep();
    void NetworkStep();
    /// The roster size without the alternate forms.
    int HeroCount() const;
    /// Whether the device reports a reachable network.
    bool NetworkReachable() const;
    /// The roster actor at `index`, or null (outside the roster, or a hero without its model).
    PCActor* Pc(int index) const;
    /// Step 8 of the wake-up.
    void AddAlternateForm(const std::string& model, int scaleRow);

    std::string m_szLoadingScene;
    /// The time scale the network guard found when it froze the game.
    float m_fNetworkFoundScale = 1.0f;
    bool m_bNetworkFrozen = false;
};
