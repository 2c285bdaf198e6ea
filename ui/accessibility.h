#pragma once
// Settings that let more players follow the game: the text sizes, and captions,
// a short line in the player's language for sounds that tell what the screen
// does not show. Which sound gets which words is data (data/captions.json), the
// sizes too (data/text_sizes.json).
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/registry.h"

namespace vemra {

struct SoundHeard;
class Text;

// How much larger each text size draws the game's words, normal size first.
struct TextSizes {
    std::vector<float> scales{1.0f, 1.2f, 1.4f};

    static const TextSizes& Get();
    static TextSizes Parse(const std::string& json_text);
    // The scale of a stored size; sizes out of range read as the nearest one.
    float ScaleOf(int size) const;
};

// The player's text size as a scale, for the renderer.
float CurrentTextScale();

// One caption: the sound it is for, where it applies, and its words' tag.
struct CaptionRule {
    enum class On { Effect, Music, ChannelPlay, ChannelStop };
    On on = On::Effect;
    int clip = -1;
    std::string channel;
    // Only when the sound plays quieter than this: it comes from further away.
    std::optional<float> below_volume;
    std::vector<int> stages;      // only in these stages (empty: anywhere)
    std::vector<int> not_stages;  // never here: the source is in sight
    std::string text;             // tag of the words in data/text/system.xml
};

struct CaptionTable {
    float seconds = 4;  // how long a caption stays
    std::vector<CaptionRule> rules;

    static const CaptionTable& Get();
    // Rules it cannot read are skipped with a log line.
    static CaptionTable Parse(const std::string& json_text);
    // The first rule for this sound heard in this stage, or nullptr.
    const CaptionRule* Find(const SoundHeard& heard, int stage_id) const;
};

// The HUD's caption line: shown over the room when a sound with a caption is
// heard and captions are on, for the table's seconds. A different caption heard
// meanwhile waits its turn, and the one on screen then gives way within
// kHandOver seconds, so two pieces of news a moment apart are both read.
// Its pictures take no taps, so nothing under it stops working.
class CaptionController : public Component {
    VEMRA_COMPONENT(CaptionController)
public:
    Handle<GameObject> goCaption;  // the band, inactive while nothing is said
    Handle<Text> textCaption;
    static constexpr float kHandOver = 1.5f;

    void OnHeard(const SoundHeard& heard);
    // The words shown now; empty when nothing is.
    std::string Shown() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(const std::string& words);
    float remaining_ = 0;
    std::deque<std::string> waiting_;
    bool listening_ = false;
};

}  // namespace vemra
