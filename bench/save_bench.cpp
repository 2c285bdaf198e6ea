// Encoding and decoding one game-state record (a quick save does both per step).
#include <benchmark/benchmark.h>

#include "core/save_codec.h"

namespace {

// Both benchmarks use this record, so their times are for the same contents.
vemra::UserStatus MidGameRecord() {
    vemra::UserStatus s;
    s.step_count = 57;
    s.current_stage_id = 31;
    s.item_status[9] = 1;
    s.slot_item_info = {9, 0, 18, 0};
    s.girl_rescued[3] = true;
    return s;
}

void BM_SaveEncode(benchmark::State& state) {
    const vemra::UserStatus s = MidGameRecord();
    // Keeps the compiler from dropping an encoding whose result is otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(vemra::EncodeSaveText(s));
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const std::string text = vemra::EncodeSaveText(MidGameRecord());
    for (auto _ : state) {
        vemra::SaveDecodeResult r = vemra::DecodeSaveText(text);
        // A failed decode ends the run with its error instead of a time.
        if (!r.status) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SaveDecode);

}  // namespace
