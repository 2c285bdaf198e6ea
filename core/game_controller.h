#pragma once
// The main scene's game controller: the step rules and the girls' fate, the start
// of a new or continued game, the back key, and the stage changes with their fade.
#include <cstdint>
#include <functional>

#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/singleton.h"
#include "engine/sprite.h"
#include "engine/components.h"
#include "engine/templates.h"

namespace vemra {

class GameHud;

class GameController : public Component, public SceneSingleton<GameController> {
    VEMRA_COMPONENT(GameController)
public:
    // The picture drawn over the stage during a fade; only its alpha changes.
    SpriteRef spFade;

    // Fade time of each half of a faded change, and the overlay's look.
    static constexpr float FADE_TIME = 0.1f;
    static constexpr int FADE_SORTING_ORDER = 99;
    static constexpr uint8_t FADE_TINT = 50;

    bool is_scene_transition() const { return is_scene_transition_; }

    // One step of the game clock.
    void ProceedStep();
    void GirlDead(int girl_id, float delay_visual);
    void GirlDeadWithoutVoice(int girl_id, float delay_visual);
    void GirlRescue(int girl_id);
    void DeleteResidue() {}
    [[nodiscard]] Routine DelayAction(float delay, std::function<void()> action);

    // The back key: closes the quit dialog when it is open, else opens it.
    void ShowQuitDialog();

    // Faded change that costs one step; dropped while another faded change runs.
    void ChangeStage(int stage_id, float delay);
    void ChangeStageWithoutStep(int stage_id, float delay);
    // No fade, no step. Cancels a faded change that is still running, so that
    // exactly one stage object exists and it is the one current_stage_id names.
    void ChangeStageImmediately(int stage_id);

    // The stage object on screen (the live object tagged "stage"), or nullptr.
    static GameObject* FindStageObject();
    // The HUD, or nullptr when the scene has none.
    static GameHud* FindHud();

    // The sound manager and the name tables live above core; the game installs
    // how a girl's death voice is played (tests install fakes).
    using VoiceHook = std::function<void(int girl_id)>;
    static void SetDeathVoiceHook(VoiceHook hook);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartFadedChange(int stage_id, float delay, bool proceed_step);
    void SetStageIds(int stage_id);
    GameObject* ShowStage(const TemplateRef& prefab);
    void Kill(int girl_id, float delay_visual, bool with_voice);
    struct Overlay {
        Handle<SpriteRenderer> renderer;
        Handle<BoxCollider2D> blocker;
        void SetAlpha(uint8_t alpha) const;
    };
    Overlay AddOverlay(GameObject& stage, uint8_t alpha);
    [[nodiscard]] Routine SceneTransition(float delay, Handle<GameObject> old_stage, TemplateRef prefab,
                                          bool proceed_step);

    bool is_scene_transition_ = false;
    RoutineRef transition_;
};

}  // namespace vemra
