// Cost of one localized text lookup on the shipped document (dialogs look texts up
// when they open; the menu looks up a dozen at once).
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace vemra
