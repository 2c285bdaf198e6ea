// The save decoder on arbitrary input, both as save text and as a raw stream.
// Whatever decodes must survive a re-encode unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/save_codec.h"

namespace {

void Check(const vemra::SaveDecodeResult& r) {
    if (!r.status) {
        if (r.error.empty()) std::abort();  // every rejection says why
        return;
    }
    vemra::SaveDecodeResult again = vemra::DecodeSaveStream(vemra::EncodeSaveStream(*r.status));
    if (!again.status || !(*again.status == *r.status)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(vemra::DecodeSaveStream(std::span<const uint8_t>(data, size)));
    Check(vemra::DecodeSaveText(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
