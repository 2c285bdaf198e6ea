#pragma once
// A single-clip channel: one clip played from its start, faded out on request.
#include "engine/audio.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace vemra {

class AudioSingle : public Component {
    VEMRA_COMPONENT(AudioSingle)
public:
    Handle<AudioSource> audio_source;

    void SetClip(AudioClipRef clip);
    void PlaySound(float volume);
    void FadeSound(float fade_time);
    bool IsPlaying() const;

protected:
    void Awake() override;
};

// Lowers a source's volume from where it is to 0 over fade_time, then stops it.
// A new play meanwhile does not stop the fade.
Routine FadeOutSource(Handle<AudioSource> source, float fade_time);

}  // namespace vemra
