// Writes the valid forms of one save that the reader accepts (the same variants
// its tests decode) as fuzz seeds, each as a stream and as save text; with
// --dict, prints the fuzz dictionary of the format's tokens instead.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "core/base64.h"
#include "core/save_codec.h"
#include "tests/core/save_stream_builder.h"

namespace {

using vemra::UserStatus;
namespace test = vemra::test;

// A record in which the int entries differ from one another and alternate in sign, starting -1001,
// 1002, -1003, and the bools are the opposite of what the constructor set. Mixed-up entries
// therefore cannot pass as the same record.
UserStatus Changed() {
    UserStatus s;
    int32_t n = 1000;
    for (const auto& f : UserStatus::Fields()) {
        if (f.type == UserStatus::FieldType::Int32)
            for (auto& v : f.Ints(s)) v = ++n % 2 ? -n : n;
        else
            for (auto& v : f.Bools(s)) v = !v;
    }
    return s;
}

void Write(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement. Binary mode keeps
    // newline bytes in a stream from being rewritten on platforms that translate line ends.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Printable ASCII stays as it is; other bytes, the quote and the backslash become a two-digit hex
// escape, so a quote turns into \x22 and cannot end the dictionary string early.
std::string Escaped(std::string_view s) {
    std::string out;
    char buf[8];
    // Read as unsigned because a byte such as 0xFF held in a signed char would be negative, fail
    // the printable test and then print as FFFFFFFF instead of FF.
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// Prints one name="value" line per token to standard output and writes no files. The names only
// need to differ from each other.
void PrintDictionary() {
    // Record kinds, binary and primitive types, and the strings of a save.
    for (int r : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21, 22})
        std::printf("record_%d=\"%s\"\n", r, Escaped(std::string(1, static_cast<char>(r))).c_str());
    // The length is passed explicitly here and below because the literals contain zero bytes, at
    // which the plain constructor would stop.
    std::printf("header=\"%s\"\n", Escaped(std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17)).c_str());
    std::printf("reference=\"%s\"\n", Escaped(std::string("\x09\x03\x00\x00\x00", 5)).c_str());
    std::printf("int32_array=\"%s\"\n", Escaped(std::string("\x0f\x03\x00\x00\x00\x1e\x00\x00\x00\x08", 10)).c_str());
    std::printf("bool_array=\"%s\"\n", Escaped(std::string("\x0f\x05\x00\x00\x00\x08\x00\x00\x00\x01", 10)).c_str());
    std::printf("typed_int32=\"%s\"\n", Escaped(std::string("\x08\x08", 2)).c_str());
    std::printf("message_end=\"\\x0B\"\n");
    std::printf("class_name=\"%s\"\n", Escaped(std::string("\x0aUserStatus", 11)).c_str());
    std::printf("library=\"%s\"\n", Escaped(vemra::kSaveLibraryName).c_str());
    int i = 0;
    for (const auto& f : UserStatus::Fields()) {
        // A name goes in with its length in one byte in front, so an 11-letter name starts with
        // \x0B.
        std::string lps(1, static_cast<char>(f.name.size()));
        lps += f.name;
        std::printf("member_%d=\"%s\"\n", i++, Escaped(lps).c_str());
    }
    // The counter runs on from the member names: after 20 members the first of these is text_20.
    for (const char* t : {"AAEAAAD/////AQAAAAAAAAAM", "AAAA", "=", "=="}) std::printf("text_%d=\"%s\"\n", i++, t);
}

}  // namespace

// Returns 0 on success, 1 when a variant fails to decode and 2 on wrong usage.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--dict") {
        PrintDictionary();
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_seeds DIR | --dict\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Each entry edits a freshly built stream description before it is turned into bytes, so the
    // changes do not add up from one variant to the next.
    const std::pair<const char*, std::function<void(test::TStream&)>> variants[] = {
        {"as_written", [](test::TStream&) {}},
        {"other_ids",
         [](test::TStream& t) {
             // The root moves to id 40, and array ids go through the same formula as the member
             // values that refer to them, so the references still match: id 2 becomes 986 in both
             // places. The formula cannot give 40 for a whole id, so no array collides with the
             // root.
             t.object_id = t.header_root_id = 40;
             for (auto& m : t.members)
                 if (m.binary_type == test::kPrimitiveArray) m.value = 1000 - m.value * 7;
             for (auto& a : t.arrays) a.id = 1000 - a.id * 7;
         }},
        {"arrays_reversed", [](test::TStream& t) { std::reverse(t.arrays.begin(), t.arrays.end()); }},
        {"arrays_first", [](test::TStream& t) { t.arrays_first = true; }},
        {"two_libraries", [](test::TStream& t) { t.libraries.push_back({5, "Other"}); }},
        {"members_reversed", [](test::TStream& t) { std::reverse(t.members.begin(), t.members.end()); }},
        {"binary_arrays", [](test::TStream& t) { for (auto& a : t.arrays) a.record = 7; }},
        {"untyped", [](test::TStream& t) { t.class_record = 3; }},
        {"system", [](test::TStream& t) { t.class_record = 4; }},
        {"untyped_system", [](test::TStream& t) { t.class_record = 2; }},
        {"unreferenced_arrays",
         [](test::TStream& t) {
             // Ids 50 to 52 are added to the arrays only; no member is changed to point at them.
             t.arrays.push_back({15, 50, test::kInt32, {1, 2}});
             t.arrays.push_back({7, 51, test::kBool, {1, 0, 1}});
             t.arrays.push_back({15, 52, test::kInt64, {5, 6}});
         }},
    };
    for (const UserStatus& s : {UserStatus(UserStatus::NoDraw{}), Changed()}) {
        // Static so that it keeps counting across the passes of the outer loop: the first record
        // gives names like as_written_0, the changed one as_written_1.
        static int record = 0;
        for (const auto& [name, change] : variants) {
            test::TStream t = test::FromStatus(s);
            change(t);
            test::Bytes b = test::Build(t);
            // Decoding before writing stops the run at the first variant the reader refuses, so
            // such a stream is not left among the seeds.
            if (!vemra::DecodeSaveStream(b).status) {
                std::fprintf(stderr, "save_seeds: variant %s does not decode\n", name);
                return 1;
            }
            std::string base = dir + "/" + name + "_" + std::to_string(record);
            Write(base + ".bin", std::string(b.begin(), b.end()));
            Write(base + ".txt", vemra::Base64Encode(b));
        }
        ++record;
    }
    return 0;
}
