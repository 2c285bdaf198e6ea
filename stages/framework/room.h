#pragma once
// What every room controller reaches for: the record, the selected item, showing
// and hiding, animator triggers, colliders, fades, sounds, stage changes, ways
// opened after the arrows started, the input lock and the girl-rescue dialog.
//
// A template reference a room needs is reported by the template checks when it is
// missing, so rooms call these without guarding each reference: an empty handle
// or an index past an array does nothing here. Scenes built for a test may lack
// the HUD, the inventory or the sound manager; these helpers then do nothing.
#include <functional>
#include <string_view>
#include <vector>

#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/handle.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "ui/input_lock.h"
#include "ui/ui_controller.h"

namespace vemra {

class AudioManager;

namespace room {

using Objects = std::vector<Handle<GameObject>>;

// The current game-state record.
inline UserStatus& Status() { return UserProfile::Status(); }

// ---- items ----

// The item of the selected slot, 0 when none is selected.
int SelectedItem();

// How a used item leaves the inventory: used up (its slot shatters, item status 2)
// or put into the room (item status back to 0, the slot fades).
enum class Use { Discard, Store };

// Takes the selected item out of the inventory when it is item_id (or, for the
// overload, when match accepts it); true when it did.
bool UseSelected(int item_id, Use how = Use::Discard);
bool UseSelected(bool (*match)(int item_id), Use how = Use::Discard);

// ---- what is shown ----

void Show(const Handle<GameObject>& object, bool shown = true);
inline void Hide(const Handle<GameObject>& object) { Show(object, false); }
void Show(const Objects& objects, bool shown);
// Shows objects[index] and hides the others; an index outside hides them all.
void ShowOneOf(const Objects& objects, int index);
// objects[index], or an empty handle outside the array.
Handle<GameObject> At(const Objects& objects, int index);

void Trigger(const Handle<Animator>& animator, std::string_view trigger);
// The trigger on the object's own animator.
void Trigger(const Handle<GameObject>& object, std::string_view trigger);
void EnableCollider(const Handle<GameObject>& object, bool enabled);
void Play(const Handle<ParticleSystem>& particles);
// Shows the object see-through and fades its picture in / fades it out to clear.
TweenRef FadeIn(const Handle<GameObject>& object, float seconds);
TweenRef FadeOut(const Handle<GameObject>& object, float seconds);
// Kills the tweens of the object and of its picture.
void KillTweens(const Handle<GameObject>& object);

// ---- ways out ----

// A faded change with one step.
void ChangeStage(int stage_id, float delay = 0);
// The same to the id the central shaft's height puts there.
void ChangeStageDepShaft(int stage_id, float delay = 0);
// Opens or closes the way of an arrow object after its arrow group has started (a
// shown arrow alone stays refused until the next visit): the arrow is shown or
// hidden and its direction enabled through its group.
void OpenWay(const Handle<GameObject>& arrow, bool open = true);

// ---- sound, HUD, girls ----

AudioManager* Sound();
void PlaySound(int clip);
void PlaySoundDelay(int clip, float seconds);
// The shaft's single-shot channel.
void PlayShaft(float volume);

// Blocks taps on the stage and the header while the lock lives. Empty (blocking
// nothing) in a scene without a HUD.
InputLock LockInput();
// The localized notice text of key in a notice window.
void ShowNotice(std::string_view notice_key);

void GirlDead(int girl_id, float delay_visual);

// The girl's rescue dialog (meta_id -1 for the girl herself). On a rescue,
// rescued(room) writes what the room records and hides her, then GirlRescue
// refreshes her heart from that record; declined runs on No. Neither runs once the
// room has gone.
template <class Room>
void AskRescue(Room& self, int girl_id, int meta_id, std::function<void(Room&)> rescued,
               std::function<void(Room&)> declined = {});

namespace detail {
void AskRescue(int girl_id, int meta_id, std::function<void(bool)> answered);
void GirlRescue(int girl_id);
}  // namespace detail

template <class Room>
void AskRescue(Room& self, int girl_id, int meta_id, std::function<void(Room&)> rescued,
               std::function<void(Room&)> declined) {
    Handle<Room> room(&self);
    detail::AskRescue(girl_id, meta_id, [room, girl_id, rescued, declined](bool yes) {
        Room* r = room.get();
        if (!r) return;
        if (!yes) {
            if (declined) declined(*r);
            return;
        }
        if (rescued) rescued(*r);
        detail::GirlRescue(girl_id);
    });
}

}  // namespace room
}  // namespace vemra
