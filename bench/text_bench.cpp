// Cost of one localized text lookup on the shipped document (dialogs look texts up
// when they open; the menu looks up a dozen at once), and of breaking a dialog's
// text into lines (done once per text, size and language; the renderer keeps the
// result).
#include <benchmark/benchmark.h>

#include "engine/backend/text_wrap.h"
#include "text/system_lang.h"

namespace vemra {
namespace {

void BM_SystemTextLookup(benchmark::State& state) {
    SystemLang::ResetInstance();
    auto& lang = SystemLang::Instance();
    if (!lang.LoadText()) {
        state.SkipWithError("text document not loaded");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(lang.GetSystemText("dialog_quit", "ja"));
    SystemLang::ResetInstance();
}
BENCHMARK(BM_SystemTextLookup);

void BM_TipsLookup(benchmark::State& state) {
    SystemLang::ResetInstance();
    auto& lang = SystemLang::Instance();
    if (!lang.LoadText()) {
        state.SkipWithError("text document not loaded");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(lang.GetTipsImageID(8));
    SystemLang::ResetInstance();
}
BENCHMARK(BM_TipsLookup);

// A tutorial page's words in a 150-unit box at font size 8, drawn 4 pixels a unit:
// about 35 Latin or 19 CJK characters a line.
constexpr float kBoxPx = 600;
float DialogAdvance(char32_t c) { return IsCjk(c) ? 32.0f : 17.0f; }

std::u32string DialogText(const char* lang) {
    SystemLang::ResetInstance();
    auto& text = SystemLang::Instance();
    std::u32string out = text.LoadText() ? DecodeUtf8(text.GetSystemText("tutorial_2", lang)) : U"";
    SystemLang::ResetInstance();
    return out;
}

const char* Language(const benchmark::State& state) { return state.range(0) ? "ja" : "en"; }

// The breaker kept, as the renderer keeps it.
void BM_WrapDialog(benchmark::State& state) {
    const char* lang = Language(state);
    std::u32string text = DialogText(lang);
    if (text.empty()) return state.SkipWithError("text document not loaded");
    LineBreaker breaker;
    std::size_t lines = breaker.WrapLines(text, kBoxPx, DialogAdvance, lang).size();
    for (auto _ : state) benchmark::DoNotOptimize(breaker.WrapLines(text, kBoxPx, DialogAdvance, lang));
    state.SetLabel(std::string(lang) + ", " + std::to_string(lines) + " lines");
}
BENCHMARK(BM_WrapDialog)->Arg(0)->Arg(1);

// A new breaker each time: the price of making the break iterators (ICU's data
// already loaded by the first iteration).
void BM_WrapDialogNewBreaker(benchmark::State& state) {
    const char* lang = Language(state);
    std::u32string text = DialogText(lang);
    if (text.empty()) return state.SkipWithError("text document not loaded");
    for (auto _ : state) {
        LineBreaker breaker;
        benchmark::DoNotOptimize(breaker.WrapLines(text, kBoxPx, DialogAdvance, lang));
    }
    state.SetLabel(lang);
}
BENCHMARK(BM_WrapDialogNewBreaker)->Arg(0)->Arg(1);

// A button's word fits: no ICU at all.
void BM_WrapFits(benchmark::State& state) {
    LineBreaker breaker;
    const std::u32string text = U"CLOSE";
    for (auto _ : state) benchmark::DoNotOptimize(breaker.WrapLines(text, kBoxPx, DialogAdvance, "en"));
}
BENCHMARK(BM_WrapFits);

}  // namespace
}  // namespace vemra
