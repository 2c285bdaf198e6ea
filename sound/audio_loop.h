#pragma once
// One looping ambience channel: its own audio source, a volume fade that runs at
// one volume unit per fade time, and a pitch fall.
#include "engine/audio.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace vemra {

class AudioLoop : public Component {
    VEMRA_COMPONENT(AudioLoop)
public:
    Handle<AudioSource> audio_source;
    bool is_fading = false;
    bool fade_cancel = false;
    float fade_to_volume = 0;
    float fade_direction = 0;
    bool is_pitching = false;
    bool pitch_cancel = false;

    void PlayLoop(float vol);
    void PlayFade(float fadetime, float vol_from, float vol_to);
    void SetFadeVolume(float vol_to, float fadetime);
    void FadeOutLoop(float fade_time);
    void StopLoop();
    void SetFadePitch(float pitch_to, float fade_time);
    void Pause(bool is_pause);
    bool IsLoopPlaying() const;
    AudioSource* GetAudioSource() const { return audio_source.get(); }

protected:
    void Awake() override;

private:
    // Tells the manager the channel started (or is going quiet), for captions.
    void TellHeard(bool play) const;
    Routine FadeVolume(float fadetime);
    Routine FallPitch(float pitch_to, float fade_time);
};

}  // namespace vemra
