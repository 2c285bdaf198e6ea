/*
 * Works out the text scale and shows captions for sounds. Both tables come from JSON resources,
 * are parsed on the first Get and then kept; without a readable file, text sizes use the built-in
 * scales and captions have no rules. Start hooks the controller into AudioManager, and OnHeard
 * then finds a matching rule, turns its tag into words in the player's language and shows or
 * queues them. Update counts remaining_ down, brings up the next queued words and at last hides
 * the band.
 */
#include "ui/accessibility.h"

#include <algorithm>

#include "core/user_profile.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "sound/audio_manager.h"
#include "text/system_lang.h"

namespace vemra {

VEMRA_REGISTER(CaptionController) {
    t.field("goCaption", &CaptionController::goCaption);
    t.field("textCaption", &CaptionController::textCaption);
}

// ---- text sizes ----

TextSizes TextSizes::Parse(const std::string& json_text) {
    TextSizes sizes;
    Json doc = Json::parse(json_text, nullptr, false);
    // Parsing with exceptions off marks bad text as discarded instead of throwing. The order of
    // the tests matters: doc must be known to be an object before it is searched by key.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scales") || !doc["scales"].is_array()) {
        Debug::Log("text_sizes.json: no list of scales; the built-in sizes serve");
        return sizes;
    }
    std::vector<float> scales;
    // Scales below 1 are raised to 1, so text never shrinks. An entry that is not a number is
    // dropped and later ones move up: [1, "x", 1.4] makes 1.4 the scale of size 1.
    for (const Json& v : doc["scales"])
        if (v.is_number()) scales.push_back(std::max(1.0f, v.get<float>()));
    if (scales.empty()) return sizes;
    sizes.scales = std::move(scales);
    return sizes;
}

const TextSizes& TextSizes::Get() {
    static const TextSizes sizes = [] {
        auto text = Resources::LoadText("text_sizes.json");
        return text ? Parse(*text) : TextSizes();
    }();
    return sizes;
}

float TextSizes::ScaleOf(int size) const {
    if (scales.empty()) return 1;
    // With three scales, size 7 reads index 2 and size -1 reads index 0. The empty case must
    // return earlier, as the upper bound would be -1, below the lower one.
    return scales[static_cast<std::size_t>(std::clamp(size, 0, static_cast<int>(scales.size()) - 1))];
}

float CurrentTextScale() { return TextSizes::Get().ScaleOf(UserProfile::Instance().GetUserConfig().text_size); }

// ---- the caption table ----

namespace {

// A missing key or a value that is not an array gives an empty list, which Find treats as no
// restriction.
std::vector<int> Ints(const Json& rule, const char* key) {
    std::vector<int> out;
    if (rule.contains(key) && rule[key].is_array())
        for (const Json& v : rule[key])
            if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

CaptionTable CaptionTable::Parse(const std::string& json_text) {
    CaptionTable table;
    Json doc = Json::parse(json_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::Log("captions.json: not a JSON object; no captions");
        return table;
    }
    if (doc.contains("seconds") && doc["seconds"].is_number()) table.seconds = doc["seconds"].get<float>();
    if (!doc.contains("captions") || !doc["captions"].is_array()) return table;
    int n = 0;
    for (const Json& r : doc["captions"]) {
        // Counted from 1 and before a rule can be skipped, so the number in the log matches the
        // caption's place in the file.
        ++n;
        CaptionRule rule;
        const bool has_text = r.is_object() && r.contains("text") && r["text"].is_string();
        // A rule has one trigger: clip is tried before music and music before channel. A rule with
        // both clip 3 and music 5 answers to effect 3 only.
        if (has_text && r.contains("clip") && r["clip"].is_number_integer()) {
            rule.on = CaptionRule::On::Effect;
            rule.clip = r["clip"].get<int>();
        } else if (has_text && r.contains("music") && r["music"].is_number_integer()) {
            rule.on = CaptionRule::On::Music;
            rule.clip = r["music"].get<int>();
        } else if (has_text && r.contains("channel") && r["channel"].is_string()) {
            rule.channel = r["channel"].get<std::string>();
            const std::string event = r.value("event", std::string("play"));
            if (event != "play" && event != "stop") {
                Debug::Log("captions.json: caption " + std::to_string(n) + ": event is play or stop");
                continue;
            }
            rule.on = event == "play" ? CaptionRule::On::ChannelPlay : CaptionRule::On::ChannelStop;
        } else {
            Debug::Log("captions.json: caption " + std::to_string(n) +
                       " needs a text and one of clip, music or channel");
            continue;
        }
        rule.text = r["text"].get<std::string>();
        if (r.contains("below_volume") && r["below_volume"].is_number())
            rule.below_volume = r["below_volume"].get<float>();
        rule.stages = Ints(r, "stages");
        rule.not_stages = Ints(r, "not_stages");
        table.rules.push_back(std::move(rule));
    }
    return table;
}

const CaptionTable& CaptionTable::Get() {
    static const CaptionTable table = [] {
        auto text = Resources::LoadText("captions.json");
        return text ? Parse(*text) : CaptionTable();
    }();
    return table;
}

const CaptionRule* CaptionTable::Find(const SoundHeard& heard, int stage_id) const {
    // The order of the file is the priority, so a rule narrowed by stage or volume has to stand
    // before a general one for the same sound.
    for (const CaptionRule& r : rules) {
        switch (r.on) {
            case CaptionRule::On::Effect:
                // Here continue moves on to the next rule, while break only leaves the switch and
                // goes on to the volume and stage tests.
                if (heard.kind != SoundHeard::Kind::Effect || heard.clip != r.clip) continue;
                break;
            case CaptionRule::On::Music:
                if (heard.kind != SoundHeard::Kind::Music || heard.clip != r.clip) continue;
                break;
            case CaptionRule::On::ChannelPlay:
            case CaptionRule::On::ChannelStop: {
                const auto kind = r.on == CaptionRule::On::ChannelPlay ? SoundHeard::Kind::ChannelPlay
                                                                       : SoundHeard::Kind::ChannelStop;
                if (heard.kind != kind || heard.channel != r.channel) continue;
                break;
            }
        }
        // The limit itself is excluded: with below_volume 0.5, a sound at 0.5 is passed over and
        // one at 0.49 matches.
        if (r.below_volume && heard.volume >= *r.below_volume) continue;
        if (!r.stages.empty() && !Contains(r.stages, stage_id)) continue;
        // Tested after stages, so a stage named in both lists gets no caption from this rule.
        if (Contains(r.not_stages, stage_id)) continue;
        return &r;
    }
    return nullptr;
}

// ---- the caption line ----

void CaptionController::Start() {
    if (GameObject* band = goCaption.get()) band->SetActive(false);
    if (AudioManager* audio = AudioManager::Instance()) {
        // The callback holds a handle, not a bare this, so a sound reported after the controller
        // is gone does nothing.
        Handle<CaptionController> self(this);
        audio->onHeard = [self](const SoundHeard& heard) {
            if (CaptionController* c = self.get()) c->OnHeard(heard);
        };
        listening_ = true;
    }
}

void CaptionController::OnDestroy() {
    // A controller that found no AudioManager in Start has set no callback and must not clear one.
    if (!listening_) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->onHeard = nullptr;
}

void CaptionController::OnHeard(const SoundHeard& heard) {
    UserProfile& profile = UserProfile::Instance();
    if (!profile.GetUserConfig().captions) return;
    const CaptionTable& table = CaptionTable::Get();
    const CaptionRule* rule = table.Find(heard, profile.GetUserStatus().current_stage_id);
    if (!rule) return;
    const std::string words = SystemLang::Instance().GetSystemText(rule->text, profile.GetLanguageCode());
    // Shown reports an idle line as an empty string, so empty words are dropped before they could
    // be shown or queued.
    if (words.empty()) return;
    const std::string shown = Shown();
    // The same words heard again restart their time on screen instead of queueing behind
    // themselves.
    if (shown.empty() || shown == words) {
        Show(words);
        return;
    }
    // Words already waiting are not queued twice, so a repeating sound cannot fill the queue.
    if (std::find(waiting_.begin(), waiting_.end(), words) == waiting_.end()) waiting_.push_back(words);
    // This only ever shortens the time: 3.2 seconds left become 1.5, while 0.8 stays 0.8.
    remaining_ = std::min(remaining_, kHandOver);
}

void CaptionController::Show(const std::string& words) {
    if (Text* t = textCaption.get()) t->text = words;
    if (GameObject* band = goCaption.get()) band->SetActive(true);
    remaining_ = CaptionTable::Get().seconds;
}

std::string CaptionController::Shown() const {
    const GameObject* band = goCaption.get();
    const Text* t = textCaption.get();
    return band && band->activeSelf() && t ? t->text : std::string();
}

void CaptionController::Update() {
    // Zero or less means the line is idle, so the band is not switched off again every frame.
    if (remaining_ <= 0) return;
    remaining_ -= Time::deltaTime();
    if (remaining_ > 0) return;
    if (!waiting_.empty()) {
        const std::string next = waiting_.front();
        waiting_.pop_front();
        Show(next);
        // Show has just set the full time, so it is cut again if more words wait. With two queued,
        // the first gets at most 1.5 seconds and the second the table's full time.
        if (!waiting_.empty()) remaining_ = std::min(remaining_, kHandOver);
        return;
    }
    if (GameObject* band = goCaption.get()) band->SetActive(false);
}

}  // namespace vemra
