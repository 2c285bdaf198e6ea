#pragma once
// The credit rolls. Each sits on a credit object of a story scene (or of the
// basement's west end) and runs its roll when that object starts. Rolling moves
// the component's own object up to a height; the credit texts and the backdrop
// ride along as its children. The single-shot credits (A, C) fade one picture
// after another in and out where it stands.
#include <vector>

#include "engine/handle.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "story/epilogue_controller.h"

namespace vemra {

// Fades a credit picture in over a second, holds it and fades it out again, then
// hides it. The picture is the object's sprite renderer.
void FadeCreditInAndOut(const Handle<GameObject>& credit, float hold);

// Ending A: closes episode 1 (the live house), the last of its timeline.
class CreditA_Controller : public EpilogueController {
    VEMRA_COMPONENT(CreditA_Controller)
public:
    static constexpr float FIRST_WAIT = 8, HOLD = 3, NEXT_WAIT = 5, LAST_WAIT = 18;
    std::vector<Handle<GameObject>> goCredit;

protected:
    void Start() override;

private:
    [[nodiscard]] Routine Roll();
};

// Episode 2's roll over the shore; records nothing and leaves for the sea.
class CreditB_Controller : public Component {
    VEMRA_COMPONENT(CreditB_Controller)
public:
    static constexpr float ROLL_TO = 520, ROLL_TIME = 32, FADE_TIME = 5;
    Handle<GameObject> goFade;
    Handle<GameObject> goKako;
    int next_stage_id = 105;

protected:
    void Start() override;

private:
    [[nodiscard]] Routine Roll();
};

// Episode 3's credits shown one by one over the family on the shore; records
// nothing and leaves nothing: the scene goes on by itself.
class CreditC_Controller : public Component {
    VEMRA_COMPONENT(CreditC_Controller)
public:
    static constexpr float FIRST_WAIT = 5, HOLD = 2, NEXT_WAIT = 4;
    std::vector<Handle<GameObject>> goCredit;
    // True once the last credit has gone out.
    bool finished() const { return finished_; }

protected:
    void Start() override;

private:
    [[nodiscard]] Routine Roll();
    bool finished_ = false;
};

// Ending D: the final episode's last scene. The roll ends with three of the
// rescued lost, the last picture and Kako's head coming up, then black.
class CreditD_Controller : public EpilogueController {
    VEMRA_COMPONENT(CreditD_Controller)
public:
    static constexpr int MUSIC = 4;
    static constexpr float ROLL_TO = 600, ROLL_TIME = 30, LAST_FADE = 3, BLACK_DELAY = 6, BLACK_TIME = 6;
    std::vector<Handle<GameObject>> goCredit;
    Handle<GameObject> goLast;
    Handle<GameObject> goKakoHead;

protected:
    void Start() override;

private:
    [[nodiscard]] Routine Roll();
};

// Ending E: the basement's roll after the minecart. When all eight came out,
// Agatsuma injected and Utsunomiya barely touched by the acid, the run goes on
// into episode 3; otherwise the panel reads game over.
class CreditE_Controller : public EpilogueController {
    VEMRA_COMPONENT(CreditE_Controller)
public:
    static constexpr int MUSIC = 5;
    static constexpr int EXPOSURE_LIMIT = 5;
    static constexpr float ROLL_TO = 520, ROLL_TIME = 25, FADE_DELAY = 2, FADE_TIME = 3;
    Handle<GameObject> goFade;
    int next_stage_id = 100;

    // Whether the roll goes on into episode 3, read from the current record.
    static bool ContinuesToEpisode();

protected:
    void Start() override;

private:
    [[nodiscard]] Routine Roll();
};

}  // namespace vemra
