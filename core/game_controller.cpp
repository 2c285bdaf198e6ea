#include "core/game_controller.h"

#include <algorithm>

#include "core/config.h"
#include "core/game_hud.h"
#include "core/prefab_manager.h"
#include "core/stage_id.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/components.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite_library.h"
#include "engine/time.h"

namespace vemra {

VEMRA_REGISTER(GameController) {
    t.field("spFade", &GameController::spFade);
    t.method("ProceedStep", &GameController::ProceedStep);
    t.method("DeleteResidue", &GameController::DeleteResidue);
}

namespace {

GameController::VoiceHook& death_voice() {
    static GameController::VoiceHook hook;
    return hook;
}

bool IsGirlId(int girl_id) { return girl_id >= 0 && girl_id < Girl::MAX_GIRL_COUNT; }

// Alpha of the fade overlay at time t of a half: truncated, as the fade is stepped.
uint8_t FadeAlpha(float t) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(t / GameController::FADE_TIME * 255.0f), 0, 255));
}

// The fade-in truncates after subtracting, so it mirrors the fade-out.
uint8_t FadeInAlpha(float t) {
    return static_cast<uint8_t>(
        std::clamp(static_cast<int>(255.0f - t / GameController::FADE_TIME * 255.0f), 0, 255));
}

}  // namespace

void GameController::SetDeathVoiceHook(VoiceHook hook) { death_voice() = std::move(hook); }

void GameController::Awake() { RegisterInstance(this); }

void GameController::OnDestroy() { ClearInstance(this); }

GameObject* GameController::FindStageObject() {
    // An object destroyed earlier in this frame is still in the tree until the
    // frame ends; it is no longer the stage.
    for (GameObject* o : SceneManager::activeScene().FindGameObjectsWithTag("stage"))
        if (!o->isDestroyPending()) return o;
    return nullptr;
}

GameHud* GameController::FindHud() {
    GameObject* ui = SceneManager::activeScene().FindWithTag("ui");
    return ui ? ui->GetComponent<GameHud>() : nullptr;
}

// ---- main scene start and the back key ----

void GameController::Start() {
    UserProfile& profile = UserProfile::Instance();
    AudioListener::SetVolume(profile.GetMasterVolumeReal());
    if (GameHud* hud = FindHud()) hud->UpdateStep(profile.user_status.step_count);
    profile.InitParam();
    if (profile.user_status.step_count <= 0) {
        ChangeStageImmediately(StageID::MAINGATE_1F);
        return;
    }
    const int stored = profile.user_status.current_stage_id;
    ChangeStageImmediately(stored);
    // A stored stage with no room to show (an old or damaged save) must not leave
    // the player before an empty screen: the game goes on from the gate.
    if (!FindStageObject()) {
        Debug::Log("Continue: stage " + std::to_string(stored) + " has no room; the game goes on at the main gate");
        ChangeStageImmediately(StageID::MAINGATE_1F);
    }
    if (GameHud* hud = FindHud())
        for (int girl = 0; girl < Girl::MAX_GIRL_COUNT; ++girl) hud->UpdateGirlLife(girl);
    profile.user_status.SetRecoverItemSlot();
    profile.QuickSave();
}

void GameController::Update() {
    if (Input::GetKeyDownBack()) ShowQuitDialog();
}

void GameController::ShowQuitDialog() {
    if (GameObject* open = SceneManager::activeScene().FindWithTag("exitinfo")) {
        Destroy(open);
        return;
    }
    if (GameHud* hud = FindHud())
        hud->ShowQuitInfoDialog(
            [] {
                // A save that did not land keeps the game running; the HUD says why.
                if (UserProfile::Instance().SaveCurrentStatus()) Application::Quit();
            },
            nullptr);
}

// ---- the step rules ----

void GameController::ProceedStep() {
    UserStatus& s = UserProfile::Instance().user_status;
    GameHud* hud = FindHud();

    s.step_count += 1;
    // Bright only if the ring was already full before this step's quick save.
    if (hud) hud->EnableQuickLoadButton(true);

    // The plant grows towards Lady; the broken vase keeps it from her.
    if (s.flower_pot_fell && s.plant_glow_step <= Config::POT_FLOWER_GROW_LV3 - 1) {
        s.plant_glow_step += 1;
        if (s.IsGirlActive(Girl::LADY) && !s.broken_vase &&
            s.plant_glow_step >= Config::POT_FLOWER_GROW_LV3)
            GirlDead(Girl::LADY, 0);
    }

    // Agatsuma bleeds through the syringe until she is freed.
    if (s.syringe_injected && !s.free_agatsuma && s.body_blood_level >= 1) {
        s.body_blood_level -= 1;
        if (s.body_blood_level == 0) GirlDead(Girl::AGATSUMA, 0);
    }

    // The draining pool exposes Utsunomiya. Cutting the chain stops it only while
    // she is not yet sore.
    if (s.drain_acid_pool && s.acid_pool_drain_level >= 1) {
        s.acid_pool_drain_level -= 1;
        const bool exposed =
            !s.cut_shower_chain || (s.IsGirlActive(Girl::UTSUNOMIYA) &&
                                    s.expose_acid_to_body >= Config::ACID_EXPOSE_SORE + 1);
        if (exposed) {
            s.expose_acid_to_body += 1;
            if (s.expose_acid_to_body >= Config::ACID_EXPOSE_DEADLY + 1) {
                s.shower_curtain_open = false;
                GirlDead(Girl::UTSUNOMIYA, 0);
            }
        }
    }

    // The battery drains in the dental socket and charges on the roof while the
    // pool (after this step's drain) still feeds the copper board.
    if (s.battery_location == Config::BATTERY_LOCATION_DENTAL && s.battery_charge_level >= 1) {
        s.battery_charge_level -= 1;
    } else if (s.battery_location == Config::BATTERY_LOCATION_CHARGER && s.set_copper_board &&
               s.acid_pool_drain_level >= 1 && s.battery_charge_level <= Config::BATTERY_CHARGE_MAX - 1) {
        s.battery_charge_level = std::min(s.battery_charge_level + 6, Config::BATTERY_CHARGE_MAX);
    }

    // Tanaka crawls away from the opened capsule.
    if (s.IsGirlActive(Girl::TANAKA) && s.step_zombie_capsule_opened >= 1 && !s.tanaka_purified_body) {
        const int d = s.step_count - s.step_zombie_capsule_opened;
        if (d > Config::TANAKA_ROAM_STEP_FALL) {
            s.tanaka_crawl_pos = Config::TANAKA_CRAWL_FALL;
            GirlDead(Girl::TANAKA, 0);
        } else if (d > Config::TANAKA_ROAM_STEP_ROOF) {
            s.tanaka_crawl_pos = Config::TANAKA_CRAWL_ROOF;
        } else if (d > Config::TANAKA_ROAM_STEP_EAST) {
            s.tanaka_crawl_pos = Config::TANAKA_CRAWL_EAST;
        }
    }

    if (s.step_count >= 1) UserProfile::Instance().QuickSave();
    if (hud) hud->UpdateStep(s.step_count);
}

// ---- girl fate ----

void GameController::GirlDead(int girl_id, float delay_visual) { Kill(girl_id, delay_visual, true); }

void GameController::GirlDeadWithoutVoice(int girl_id, float delay_visual) {
    Kill(girl_id, delay_visual, false);
}

void GameController::Kill(int girl_id, float delay_visual, bool with_voice) {
    if (!IsGirlId(girl_id)) return;
    UserStatus& s = UserProfile::Instance().user_status;
    s.girl_rescued[static_cast<std::size_t>(girl_id)] = false;
    s.girl_dead[static_cast<std::size_t>(girl_id)] = true;
    StartRoutine(*this, DelayAction(delay_visual, [girl_id, with_voice] {
                     if (with_voice && death_voice()) death_voice()(girl_id);
                     if (GameHud* hud = FindHud()) hud->UpdateGirlLife(girl_id);
                 }));
}

void GameController::GirlRescue(int girl_id) {
    if (!IsGirlId(girl_id)) return;
    UserProfile::Instance().user_status.girl_rescued[static_cast<std::size_t>(girl_id)] = true;
    if (GameHud* hud = FindHud()) hud->UpdateGirlLife(girl_id);
}

Routine GameController::DelayAction(float delay, std::function<void()> action) {
    co_await Wait(delay);
    if (action) action();
}

// ---- stage changes ----

void GameController::SetStageIds(int stage_id) {
    UserProfile& profile = UserProfile::Instance();
    profile.previous_stage_id = profile.user_status.current_stage_id;
    profile.user_status.current_stage_id = stage_id;
}

GameObject* GameController::ShowStage(const TemplateRef& prefab) {
    GameObject* stage = nullptr;
    try {
        stage = Instantiate(*prefab);
    } catch (const TemplateError& e) {
        Debug::Log(std::string("stage template: ") + e.what());
        return nullptr;
    }
    // The changer finds the stage by its tag; a template without it would stay forever.
    if (!stage->CompareTag("stage")) {
        Debug::Log(prefab->file + ": stage root is not tagged \"stage\"");
        stage->SetTag("stage");
    }
    return stage;
}

void GameController::ChangeStage(int stage_id, float delay) { StartFadedChange(stage_id, delay, true); }

void GameController::ChangeStageWithoutStep(int stage_id, float delay) {
    StartFadedChange(stage_id, delay, false);
}

void GameController::StartFadedChange(int stage_id, float delay, bool proceed_step) {
    if (is_scene_transition_) return;
    PrefabManager* prefabs = PrefabManager::Instance();
    TemplateRef prefab = prefabs ? prefabs->GetPrefab(stage_id) : nullptr;
    if (!prefab) return;  // logged by the registry; the player stays where he is
    is_scene_transition_ = true;
    GameObject* old_stage = FindStageObject();
    SetStageIds(stage_id);
    transition_ = StartRoutine(*this, SceneTransition(delay, old_stage, prefab, proceed_step));
}

void GameController::ChangeStageImmediately(int stage_id) {
    PrefabManager* prefabs = PrefabManager::Instance();
    TemplateRef prefab = prefabs ? prefabs->GetPrefab(stage_id) : nullptr;
    if (!prefab) return;
    if (is_scene_transition_) {
        StopRoutine(transition_);
        is_scene_transition_ = false;
    }
    if (GameObject* old_stage = FindStageObject()) Destroy(old_stage);
    SetStageIds(stage_id);
    ShowStage(prefab);
}

void GameController::Overlay::SetAlpha(uint8_t alpha) const {
    if (SpriteRenderer* sr = renderer.get()) sr->color.a = alpha / 255.0f;
}

GameController::Overlay GameController::AddOverlay(GameObject& stage, uint8_t alpha) {
    Overlay o;
    auto* sr = stage.AddComponent<SpriteRenderer>();
    sr->sprite = spFade;
    sr->sortingOrder = FADE_SORTING_ORDER;
    sr->color = Color32{FADE_TINT, FADE_TINT, FADE_TINT, alpha};
    o.renderer = sr;
    // Sized to the overlay, so no tap reaches the room below it.
    auto* box = stage.AddComponent<BoxCollider2D>();
    box->size = spFade ? spFade->size : Vec2{Screen::kDesignWidth, Screen::kDesignHeight};
    o.blocker = box;
    return o;
}

Routine GameController::SceneTransition(float delay, Handle<GameObject> old_stage, TemplateRef prefab,
                                        bool proceed_step) {
    Overlay overlay;
    if (old_stage) overlay = AddOverlay(*old_stage, 0);
    co_await Wait(delay);

    float t = 0;
    while (t < FADE_TIME) {
        overlay.SetAlpha(FadeAlpha(t));
        t += Time::deltaTime();
        co_await NextFrame();
    }

    // The step runs between the rooms, so the new room's start sees its outcome.
    if (old_stage) Destroy(old_stage.get());
    if (proceed_step) ProceedStep();
    overlay = {};
    if (GameObject* new_stage = ShowStage(prefab)) overlay = AddOverlay(*new_stage, 255);
    t = 0;
    co_await NextFrame();

    while (t < FADE_TIME) {
        overlay.SetAlpha(FadeInAlpha(t));
        t += Time::deltaTime();
        co_await NextFrame();
    }
    overlay.SetAlpha(0);
    if (overlay.renderer) Destroy(overlay.renderer.get());
    if (overlay.blocker) Destroy(overlay.blocker.get());
    is_scene_transition_ = false;
}

}  // namespace vemra
