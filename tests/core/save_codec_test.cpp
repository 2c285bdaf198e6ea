/*
 * Checks that records survive encoding and decoding, that the encoded stream has exactly the bytes
 * the format lays down, and that altered input is accepted or refused as it should be. The variant
 * and damage tests describe a record with FromStatus, change one thing, turn it into bytes with
 * Build and decode the result. Input refused in the damage, patch and text tests goes through
 * UserProfile as well, whose log lines are collected from the shared state behind Debug. The
 * fixture tests use Walk instead, which drives nrbf::Reader over stored formatter output one
 * record at a time.
 */
#include "core/save_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "core/base64.h"
#include "core/nrbf.h"
#include "core/user_profile.h"
#include "engine/log.h"
#include "save_stream_builder.h"

namespace vemra {
namespace {

using test::Bytes;

// Every member changed from its initial value, each to a different number.
UserStatus EveryFieldChanged() {
    UserStatus s;
    int32_t n = 1000;
    // Walking Fields() rather than naming members means that a member added to the table is
    // changed here too.
    for (const auto& f : UserStatus::Fields()) {
        if (f.type == UserStatus::FieldType::Int32)
            for (auto& v : f.Ints(s)) {
                // The counter runs on across members and array elements, giving -1001, 1002, -1003
                // and so on. Two swapped members or elements therefore show up as a difference,
                // and negative numbers are exercised as well.
                ++n;
                v = n % 2 ? -n : n;
            }
        else
            for (auto& v : f.Bools(s)) v = !v;
    }
    return s;
}

// A rejected text: the profile logs one "DEC ERROR: " line and hands out a new record.
void ExpectProfileRejects(const std::string& text) {
    // The expected error would only clutter the test output, so echo is off while it is logged.
    // Clear() drops lines left by earlier code, otherwise the count below could include them.
    Debug::SetEcho(false);
    Debug::Clear();
    UserStatus s = UserProfile::DecodeUserStatus(text);
    std::vector<std::string> lines = Debug::TakeLines();
    Debug::SetEcho(true);
    // Fatal, because the next checks index lines[0]. It returns from this helper only; the calling
    // test goes on with its next case.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("DEC ERROR: ", 0), 0u) << lines[0];
    // The prefix alone is not enough: some reason has to follow it.
    EXPECT_GT(lines[0].size(), std::string_view("DEC ERROR: ").size());
    UserStatus fresh;
    // The index is drawn when a record is made, so two new records may differ in it. Copying it
    // leaves the comparison to cover all the other members.
    fresh.kanamori_index = s.kanamori_index;
    EXPECT_EQ(s, fresh);
}

UserStatus Decoded(const Bytes& bytes) {
    SaveDecodeResult r = DecodeSaveStream(bytes);
    // EXPECT lets the function go on and return a value. On failure value_or supplies a new record
    // instead of reading an empty optional, and the error text is already in the test output.
    EXPECT_TRUE(r.status) << r.error;
    return r.status.value_or(UserStatus{});
}

TEST(SaveCodec, RoundTripsNewAndChangedRecordsIndependently) {
    // The new record covers the initial values, the changed one covers values that a decoder could
    // not produce by leaving members at their defaults.
    for (const UserStatus& original : {UserStatus{}, EveryFieldChanged()}) {
        std::string text = EncodeSaveText(original);
        SaveDecodeResult r = DecodeSaveText(text);
        ASSERT_TRUE(r.status) << r.error;
        UserStatus copy = *r.status;
        EXPECT_EQ(copy, original);
        // One integer and one Boolean array element are changed in the copy. If array storage were
        // shared between records, the original would change along with it and the two checks below
        // would fail.
        copy.item_status[3] = 77;
        copy.doll_pos_onchair[2] = !copy.doll_pos_onchair[2];
        EXPECT_NE(copy.item_status[3], original.item_status[3]);
        EXPECT_NE(copy.doll_pos_onchair[2], original.doll_pos_onchair[2]);
    }
    // Confirms that the two inputs of the loop really differ in an array whose initial elements
    // are not zero.
    EXPECT_NE(UserStatus{}.lock_bar_pos, EveryFieldChanged().lock_bar_pos);
}

TEST(SaveCodec, StoredKanamoriIndexSurvives) {
    // All three values are tried, so a decoder that put in one fixed index would pass for that
    // value and fail for the other two.
    for (int k = 0; k < 3; ++k) {
        UserStatus s;
        s.kanamori_index = k;
        for (int i = 0; i < 20; ++i) {  // a redraw would show up within 20 tries
            SaveDecodeResult r = DecodeSaveText(EncodeSaveText(s));
            ASSERT_TRUE(r.status);
            ASSERT_EQ(r.status->kanamori_index, k);
        }
    }
}

TEST(SaveCodec, TextIsStandardBase64WithoutLineBreaks) {
    std::string text = EncodeSaveText(EveryFieldChanged());
    // Groups of four characters mean that the padding is written out and not dropped. The alphabet
    // below has no newline, '-' or '_', so wrapped or URL-style text fails.
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
}

// --- The stream, byte for byte ---------------------------------------------

// The members as the save format fixes them, written out by hand: name, Int32 or
// Boolean, array length (0 = scalar), initial value (arrays: every element).
struct LayoutMember {
    const char* name;
    char type;
    int length;
    int initial;
};
// Order matters here, since names, types and values all appear in the stream in this order. It
// also settles the array ids: numbering starts at 3, so item_status is 3, slot_item_info 4,
// girl_dead 5, girl_rescued 6, lock_bar_pos 7 and doll_pos_onchair 8.
constexpr LayoutMember kLayout[] = {
    {"item_status", 'i', 30, 0},
    {"slot_item_info", 'i', 4, 0},
    {"step_count", 'i', 0, 0},
    {"current_stage_id", 'i', 0, 0},
    {"girl_dead", 'b', 8, 0},
    {"girl_rescued", 'b', 8, 0},
    {"maingate_open", 'b', 0, 0},
    {"flower_pot_fell", 'b', 0, 0},
    {"plant_glow_step", 'i', 0, 0},
    {"lock_bar_pos", 'i', 3, 1},
    {"detergent_box_open", 'b', 0, 0},
    {"ground_purified", 'b', 0, 0},
    {"syringe_injected", 'b', 0, 0},
    {"syringe_expanded", 'b', 0, 0},
    {"body_blood_level", 'i', 0, 60},
    {"blood_tub_location", 'i', 0, 1},
    {"blood_tub_type", 'i', 0, 1},
    {"tooth_yanked", 'b', 0, 0},
    {"set_press_base", 'i', 0, 0},
    {"central_shaft_pos", 'i', 0, 0},
    {"central_main_power", 'b', 0, 1},
    {"blackout_on_solarpanel", 'i', 0, 3},
    {"central_shaft_cable", 'b', 0, 1},
    {"center_ladder_break", 'b', 0, 0},
    {"remove_ladder_lock", 'b', 0, 0},
    {"central_ladder_pos", 'i', 0, 1},
    {"ev_level", 'i', 0, 4},
    {"scissors_fall_pos", 'i', 0, 0},
    {"zombie_capsule_open", 'b', 0, 0},
    {"drain_acid_pool", 'b', 0, 0},
    {"expose_acid_to_body", 'i', 0, 0},
    {"cut_shower_chain", 'b', 0, 0},
    {"acid_pool_drain_level", 'i', 0, 26},
    {"shower_curtain_open", 'b', 0, 0},
    {"telepod_server_connect", 'b', 0, 0},
    {"free_agatsuma", 'b', 0, 0},
    {"battery_location", 'i', 0, 0},
    {"set_copper_board", 'b', 0, 0},
    {"battery_charge_level", 'i', 0, 8},
    {"blade_pedestal_release", 'b', 0, 0},
    {"use_laser_blade", 'b', 0, 0},
    {"cut_yagami_face", 'b', 0, 0},
    {"red_battery_pos", 'i', 0, 2},
    {"ev_mortor_pos", 'i', 0, 4},
    {"ev_mortor_dir", 'i', 0, 1},
    {"red_battery_dir", 'i', 0, -1},
    {"ev_connect_to_rooftop", 'b', 0, 0},
    {"release_dental_chair", 'b', 0, 0},
    {"install_medicine_data", 'b', 0, 0},
    {"medicine_machine_progress", 'i', 0, 0},
    {"server_inter_connect", 'b', 0, 0},
    {"tanaka_purified_body", 'b', 0, 0},
    {"tanaka_crawl_pos", 'i', 0, 0},
    {"step_zombie_capsule_opened", 'i', 0, 0},
    {"item_lockclip_release", 'b', 0, 0},
    {"telepod_marker_4f", 'i', 0, 0},
    {"telepod_marker_7f", 'i', 0, 6},
    {"set_west_scissors", 'b', 0, 0},
    {"set_east_chaincutter", 'b', 0, 1},
    {"enable_ev_cargo", 'b', 0, 0},
    {"broken_vase", 'b', 0, 0},
    {"pod_passenger_count", 'i', 0, 0},
    {"launched_pod", 'b', 0, 0},
    {"pod_crashed", 'b', 0, 0},
    {"pod_ride_girl", 'i', 0, -1},
    {"backyard_door_unlock", 'b', 0, 0},
    {"is_kanamori_awake", 'b', 0, 0},
    {"is_k16", 'b', 0, 0},
    {"kanamori_index", 'i', 0, 2},  // the record below is made with 2
    {"unlock_barcase", 'b', 0, 0},
    {"unlock_manhole", 'b', 0, 0},
    {"depart_minecart", 'b', 0, 0},
    {"doll_pos_onchair", 'b', 3, 1},
    {"ball_item_pos", 'i', 0, 1},
    {"lost_dimension", 'b', 0, 0},
};
// A row lost or added by mistake stops the build here. The same count is written as MemberCount in
// the expected stream.
static_assert(std::size(kLayout) == 75);

// Written from the record layout of the format, one helper per field of a record.
struct Expected {
    Bytes b;
    void Byte(uint8_t v) { b.push_back(v); }
    void Int(int32_t v) {  // INT32, little-endian
        // Shifting an unsigned copy keeps the result well defined for negative numbers: -1 becomes
        // FF FF FF FF, and 75 becomes 4B 00 00 00.
        auto u = static_cast<uint32_t>(v);
        Byte(u & 0xFF), Byte((u >> 8) & 0xFF), Byte((u >> 16) & 0xFF), Byte(u >> 24);
    }
    void Str(std::string_view s) {  // LengthPrefixedString; all our strings are < 128 bytes
        // From 128 bytes on, the length needs a second 7-bit group, which this one-byte prefix
        // cannot express. The assertion leaves the helper before a wrong prefix is written.
        ASSERT_LT(s.size(), 128u);
        Byte(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
};

TEST(SaveCodec, StreamMatchesTheFormatByteForByte) {
    UserStatus s;
    // Fixed to match the table, because the index of a new record is not the same each time.
    s.kanamori_index = 2;
    Expected e;
    // SerializationHeaderRecord: RecordTypeEnum 0, RootId 1, HeaderId -1, 1.0.
    e.Byte(0x00), e.Int(1), e.Int(-1), e.Int(1), e.Int(0);
    // BinaryLibrary: RecordTypeEnum 12, LibraryId 2, LibraryName.
    e.Byte(0x0C), e.Int(2), e.Str(kSaveLibraryName);
    // ClassWithMembersAndTypes: 5, ClassInfo (ObjectId, Name, MemberCount, MemberNames),
    // MemberTypeInfo (BinaryTypeEnums, then AdditionalInfos), LibraryId.
    e.Byte(0x05), e.Int(1), e.Str("UserStatus"), e.Int(75);
    // The format stores these as columns, not row by row: first all the names, then all the
    // BinaryTypeEnums, then all the additional infos. That takes three passes over the table.
    for (const auto& m : kLayout) e.Str(m.name);
    for (const auto& m : kLayout) e.Byte(m.length ? 7 : 0);       // PrimitiveArray / Primitive
    for (const auto& m : kLayout) e.Byte(m.type == 'i' ? 8 : 1);  // Int32 / Boolean
    e.Int(2);
    // Member values: inline primitives; arrays as MemberReference (9, IdRef).
    int32_t id = 3;
    // Object ids share one number space with the root, which is 1, and the numbering passes over
    // 2, the library id. Arrays therefore count up from 3 in member order.
    for (const auto& m : kLayout) {
        if (m.length)
            e.Byte(0x09), e.Int(id++);
        else if (m.type == 'i')
            e.Int(m.initial);
        else
            e.Byte(static_cast<uint8_t>(m.initial));
    }
    // ArraySinglePrimitive: 15, ArrayInfo (ObjectId, Length), PrimitiveTypeEnum, values.
    id = 3;
    // The counter was reset to 3, so the first array record gets the id that the first reference
    // used, and so on. Scalars were already written inline and are skipped.
    for (const auto& m : kLayout) {
        if (!m.length) continue;
        e.Byte(0x0F), e.Int(id++), e.Int(m.length), e.Byte(m.type == 'i' ? 8 : 1);
        for (int i = 0; i < m.length; ++i) {
            if (m.type == 'i')
                e.Int(m.initial);
            else
                e.Byte(static_cast<uint8_t>(m.initial));
        }
    }
    e.Byte(0x0B);  // MessageEnd

    Bytes actual = EncodeSaveStream(s);
    // Comparing sizes first keeps the loop below from indexing past the shorter buffer.
    ASSERT_EQ(actual.size(), e.b.size());
    // Both bytes are widened to int so that a failure prints numbers instead of characters.
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_EQ(int{actual[i]}, int{e.b[i]}) << "first difference at offset " << i;
    // Spot checks that do not depend on the helpers above.
    EXPECT_EQ(std::vector<uint8_t>(actual.begin(), actual.begin() + 22),
              (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x00, 0x00, 0x00}));
    EXPECT_EQ(actual.back(), 0x0B);
}

// --- Valid variants ------------------------------------------------------------

TEST(SaveCodec, DecodesOtherValidFormsOfTheSameRecord) {
    // Built from changed values, so a member that the decoder silently skips keeps its default and
    // makes the comparison fail.
    const UserStatus original = EveryFieldChanged();
    struct Variant {
        const char* what;
        std::function<void(test::TStream&)> change;
    };
    const Variant variants[] = {
        {"as written", [](test::TStream&) {}},
        {"other object ids",
         [](test::TStream& t) {
             // The header's root id has to move together with the object id, since a header naming
             // a different root is refused.
             t.object_id = t.header_root_id = 40;
             // References and array ids go through the same formula, so they still match: 3
             // becomes 979 and 8 becomes 944. The ids are now large and descending, which rules
             // out a decoder that counts on 3, 4, 5.
             for (auto& m : t.members)
                 if (m.binary_type == test::kPrimitiveArray) m.value = 1000 - m.value * 7;
             for (auto& a : t.arrays) a.id = 1000 - a.id * 7;
         }},
        {"arrays in reverse order",
         [](test::TStream& t) { std::reverse(t.arrays.begin(), t.arrays.end()); }},
        {"arrays before the root", [](test::TStream& t) { t.arrays_first = true; }},
        {"another library name and id",
         [](test::TStream& t) {
             // The class record refers to its library by number, so library_ref has to change with
             // the table entry. Neither the name nor the number our encoder uses is required.
             t.libraries = {{9, "SomeGame.Core, Version=3.2.1.0, Culture=neutral"}};
             t.library_ref = 9;
         }},
        {"two libraries",
         [](test::TStream& t) {
             // The class still refers to library 2; the additional one is only declared.
             t.libraries.push_back({5, "Other"});
         }},
        {"members in another order",
         [](test::TStream& t) { std::reverse(t.members.begin(), t.members.end()); }},
        {"arrays as BinaryArray records",
         [](test::TStream& t) {
             for (auto& a : t.arrays) a.record = 7;
         }},
        {"untyped class record", [](test::TStream& t) { t.class_record = 3; }},
        {"system class record", [](test::TStream& t) { t.class_record = 4; }},
        {"untyped system class record", [](test::TStream& t) { t.class_record = 2; }},
        // The format allows records nobody references; the reader passes them by.
        {"unreferenced arrays",
         [](test::TStream& t) {
             // These differ from the arrays a save uses: Int64 elements, 500 values where the
             // longest member has 30, and a negative id. They may be present as long as no member
             // points to them.
             t.arrays.push_back({15, 50, test::kInt32, {1, 2}});
             t.arrays.push_back({7, 51, test::kBool, {1, 0, 1}});
             t.arrays.push_back({15, 52, test::kInt64, {5, 6}});
             t.arrays.push_back({15, 53, test::kInt32, std::vector<int64_t>(500, 9)});
             t.arrays.push_back({15, -54, test::kInt32, {4}});
         }},
        {"one array shared by two members",
         [](test::TStream& t) {
             // girl_dead and girl_rescued as one object: both read the same values.
             int32_t dead = static_cast<int32_t>(t.Member("girl_dead").value);
             // Both ids are read before the reference is overwritten, because the old one is still
             // needed to find the array to remove. Without the removal this would only repeat the
             // unreferenced array case.
             int32_t rescued = static_cast<int32_t>(t.Member("girl_rescued").value);
             t.Member("girl_rescued").value = dead;
             t.arrays.erase(std::find_if(t.arrays.begin(), t.arrays.end(),
                                         [&](const auto& a) { return a.id == rescued; }));
         }},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.what);
        // A new description for each variant, so that one change does not carry over into the
        // next.
        test::TStream t = test::FromStatus(original);
        v.change(t);
        UserStatus decoded = Decoded(test::Build(t));
        UserStatus want = original;
        if (std::string_view(v.what) == "one array shared by two members")
            want.girl_rescued = want.girl_dead;
        EXPECT_EQ(decoded, want);
    }
}

// --- Damaged inputs --------------------------------------------------------------

TEST(SaveCodec, RejectsDamagedStreams) {
    struct Damage {
        const char* what;
        std::function<void(test::TStream&)> change;
        const char* message_part;
    };
    // message_part ties a case to its reason: a stream refused for some other fault fails the
    // test. Array(3), Array(4) and Array(5) are item_status, slot_item_info and girl_dead, by the
    // numbering in FromStatus.
    const Damage damages[] = {
        {"header version 2", [](test::TStream& t) { t.major = 2; }, "version"},
        {"header names another root", [](test::TStream& t) { t.header_root_id = 7; }, "root"},
        {"another root class", [](test::TStream& t) { t.class_name = "Queue"; }, "'Queue'"},
        {"qualified class name", [](test::TStream& t) { t.class_name = "Game.UserStatus"; },
         "root class"},
        {"member count 74", [](test::TStream& t) { t.member_count = 74; }, "74 members"},
        {"huge member count", [](test::TStream& t) { t.member_count = 0x7FFFFFFF; }, "members"},
        {"member renamed", [](test::TStream& t) { t.Member("ev_level").name = "ev_levels"; },
         "ev_levels"},
        {"member twice", [](test::TStream& t) { t.Member("ev_level").name = "step_count"; },
         "twice"},
        {"Int32 member declared Boolean",
         [](test::TStream& t) { t.Member("step_count").prim_type = test::kBool; }, "step_count"},
        {"Boolean member declared Int32",
         [](test::TStream& t) { t.Member("is_k16").prim_type = test::kInt32; }, "is_k16"},
        {"array member declared scalar",
         [](test::TStream& t) { t.Member("girl_dead").binary_type = test::kPrimitive; },
         "girl_dead"},
        {"unknown library id", [](test::TStream& t) { t.library_ref = 77; }, "library"},
        {"duplicate library id", [](test::TStream& t) { t.libraries.push_back(t.libraries[0]); },
         "library id"},
        {"array too short", [](test::TStream& t) { t.Array(3).values.pop_back(); }, "item_status"},
        {"array too long", [](test::TStream& t) { t.Array(4).values.push_back(0); },
         "slot_item_info"},
        {"reference to a missing id", [](test::TStream& t) { t.Member("lock_bar_pos").value = 99; },
         "missing object 99"},
        {"reference to the root", [](test::TStream& t) { t.Member("lock_bar_pos").value = 1; },
         "lock_bar_pos"},
        {"null array", [](test::TStream& t) { t.Member("girl_dead").value = test::kNullRef; },
         "null"},
        {"Int64 array", [](test::TStream& t) { t.Array(3).prim_type = test::kInt64; }, "Int64"},
        {"Boolean array where Int32 is declared",
         [](test::TStream& t) {
             // After the swap each member points to an existing array of the other element type,
             // so no id is missing and the element type is what has to be noticed.
             std::swap(t.Member("girl_dead").value, t.Member("slot_item_info").value);
         },
         "array"},
        {"duplicate object id", [](test::TStream& t) { t.Array(4).id = 3; }, "used twice"},
        {"array id equal to the root's", [](test::TStream& t) { t.Array(4).id = 1; }, "used twice"},
        {"negative reference",
         [](test::TStream& t) {
             // The array is there under that id; only the sign is wrong.
             t.Array(static_cast<int32_t>(t.Member("lock_bar_pos").value)).id = -5;
             t.Member("lock_bar_pos").value = -5;
         },
         "positive"},
        {"reference to id 0", [](test::TStream& t) { t.Member("lock_bar_pos").value = 0; },
         "positive"},
        {"reference to a skipped array",
         [](test::TStream& t) {
             // Three elements is the right length for lock_bar_pos, which leaves the element type
             // as the only reason to refuse it. The same kind of array is accepted above when
             // nothing refers to it.
             t.arrays.push_back({15, 60, test::kInt64, {1, 2, 3}});
             t.Member("lock_bar_pos").value = 60;
         },
         "Int64"},
        {"Boolean byte 2", [](test::TStream& t) { t.Member("is_k16").value = 2; }, "Boolean"},
        {"Boolean array byte 7", [](test::TStream& t) { t.Array(5).values[1] = 7; }, "Boolean"},
        {"bytes after the message end", [](test::TStream& t) { t.trailing = {0x00}; },
         "after the message end"},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        test::TStream t = test::FromStatus(EveryFieldChanged());
        d.change(t);
        // The same bytes are tried twice: directly, where the error text can be inspected, and
        // then as Base64 through the profile, which has to log the failure and fall back to a new
        // record.
        Bytes b = test::Build(t);
        SaveDecodeResult r = DecodeSaveStream(b);
        EXPECT_FALSE(r.status);
        EXPECT_NE(r.error.find(d.message_part), std::string::npos) << r.error;
        ExpectProfileRejects(Base64Encode(b));
    }
}

TEST(SaveCodec, RejectsCutAndPatchedStreamsWithoutReadingPastThem) {
    const Bytes good = EncodeSaveStream(EveryFieldChanged());
    // Every cut, from nothing to one byte short.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Copied into a vector of its own, so the bytes after the cut are not there to be read, as
        // they would be behind a shortened view of the full stream.
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        SaveDecodeResult r = DecodeSaveStream(cut);
        ASSERT_FALSE(r.status) << "cut at " << n;
        ASSERT_FALSE(r.error.empty());
    }
    struct Patch {
        const char* what;
        std::function<void(Bytes&)> apply;
        const char* message_part;
    };
    // Finds the first place where the type byte is followed by the id as a little-endian INT32.
    // Only the lowest id byte is compared with id and the other three must be zero, so it works
    // for ids up to 255.
    auto find_record = [](const Bytes& b, uint8_t type, int32_t id) {
        for (std::size_t i = 0; i + 5 <= b.size(); ++i)
            if (b[i] == type && b[i + 1] == id && b[i + 2] == 0 && b[i + 3] == 0 && b[i + 4] == 0)
                return i;
        // The cast gives both return statements the same type, which the deduced return type of a
        // lambda requires.
        return std::size_t{0};
    };
    const Patch patches[] = {
        {"unknown record kind in place of the message end", [](Bytes& b) { b.back() = 19; },
         "unknown record type 19"},
        {"method call record", [](Bytes& b) { b.back() = 21; }, "MethodCall"},
        {"does not start with a header", [](Bytes& b) { b[0] = 12; }, "header"},
        {"array length 0x7FFFFFFF",
         [&](Bytes& b) {
             // The record starts with one type byte and four id bytes, so its length field lies at
             // offsets 5 to 8. Id 3 is the item_status array.
             std::size_t at = find_record(b, 0x0F, 3);
             b[at + 5] = 0xFF, b[at + 6] = 0xFF, b[at + 7] = 0xFF, b[at + 8] = 0x7F;
         },
         "more bytes needed"},  // checked against what is left before anything is read
        {"negative array length",
         [&](Bytes& b) {
             std::size_t at = find_record(b, 0x0F, 3);
             // Only the top byte changes. The length 30 is stored as 1E 00 00 00 and becomes 1E 00
             // 00 80, which reads as -2147483618.
             b[at + 8] = 0x80;
         },
         "length"},
        {"library name length far beyond the input",
         [](Bytes& b) {
             // LibraryName's length prefix: 0xFFFFFFFF as five 7-bit groups.
             Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
             // Offset 22 follows the 17-byte header and the library record's type and id. The
             // prefix there is a single byte, because the name is shorter than 128 bytes, so one
             // byte is erased.
             b.erase(b.begin() + 22);
             b.insert(b.begin() + 22, huge.begin(), huge.end());
         },
         "cut"},
        {"string length with a sixth group",
         [](Bytes& b) {
             // A 32-bit length fits in five 7-bit groups. Here the fifth byte still has its high
             // bit set, announcing a sixth group, and that has to be refused.
             Bytes bad = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
             b.erase(b.begin() + 22);
             b.insert(b.begin() + 22, bad.begin(), bad.end());
         },
         "string length"},
    };
    for (const auto& p : patches) {
        SCOPED_TRACE(p.what);
        // Patches work on a copy, so good stays intact for the next case.
        Bytes b = good;
        p.apply(b);
        SaveDecodeResult r = DecodeSaveStream(b);
        EXPECT_FALSE(r.status);
        EXPECT_NE(r.error.find(p.message_part), std::string::npos) << r.error;
        ExpectProfileRejects(Base64Encode(b));
    }
}

TEST(SaveCodec, RejectsBadText) {
    const std::string good = EncodeSaveText(EveryFieldChanged());
    // Replacing one character at index 8 keeps the length, so those cases get past the
    // multiple-of-4 check and reach the character check. In "AAB=" the B leaves its lowest bit set
    // in the two bits that padding makes unused. "DAECAw==" is well-formed Base64 for 0C 01 02 03,
    // so it fails only later, because a stream does not start with 0C.
    const std::pair<std::string, const char*> cases[] = {
        {"", "empty"},
        {"AAA", "multiple of 4"},
        {good.substr(0, good.size() - 4) + "AA=A", "Base64"},
        {"AAAA\nAAAA", "multiple of 4"},
        {good.substr(0, 8) + " " + good.substr(9), "Base64 character"},
        {good.substr(0, 8) + "-" + good.substr(9), "Base64 character"},
        {"AAB=", "padding"},
        {"DAECAw==", "header"},
        {good + "AAAA", "Base64"},  // padding in the middle
        {good.substr(0, good.size() / 2), ""},
    };
    for (const auto& [text, part] : cases) {
        // Shortened because some of these texts are whole saves.
        SCOPED_TRACE(text.substr(0, 40));
        SaveDecodeResult r = DecodeSaveText(text);
        EXPECT_FALSE(r.status);
        EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
        ExpectProfileRejects(text);
    }
    // Far longer than any save: rejected before a byte of it is decoded.
    std::string huge(kMaxSaveTextBytes + 4, 'A');
    // The filler is a valid Base64 character, and the expected message names the length, so the
    // size check has to come before the others.
    SaveDecodeResult r = DecodeSaveText(huge);
    EXPECT_FALSE(r.status);
    EXPECT_NE(r.error.find("longer than any save"), std::string::npos) << r.error;
    ExpectProfileRejects(huge);
}

TEST(Base64, MatchesKnownVectors) {
    // Lengths 1 to 6 go twice through the three padding forms. The last vector covers the two
    // symbols that are not letters or digits: FB FF splits into 62, 63 and 60, which gives '+',
    // '/' and '8'.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& [plain, text] : vectors) {
        // Converting char to uint8_t wraps modulo 256, so '\xFB' arrives as 251 whether char is
        // signed or not.
        Bytes bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64Encode(bytes), text);
        Bytes back;
        std::string error;
        ASSERT_TRUE(Base64Decode(text, back, error)) << error;
        EXPECT_EQ(back, bytes);
    }
}

// --- Real streams from the .NET formatter ------------------------------------------

// tests/fixtures/nrbf (its README says where each stream comes from).
Bytes ReadFixture(const std::string& name) {
    std::filesystem::path p = std::filesystem::path(VEMRA_TEST_FIXTURES) / "nrbf" / name;
    // Binary mode matters on Windows, where text mode would translate line ends and shift the
    // offsets that the tests compare.
    std::ifstream in(p, std::ios::binary);
    // ADD_FAILURE is used because an ASSERT cannot return from a function with a result. An
    // unreadable file yields an empty buffer, and the caller carries on with that.
    if (!in) ADD_FAILURE() << "cannot read " << p;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A general walk over a stream with the low-level reader: enough of the format
// for the fixtures (classes with typed members, libraries, strings, nulls, every
// array kind). Records what it saw so the tests can check it.
struct Walk {
    explicit Walk(nrbf::Reader& reader) : r(reader) {}
    // Held by reference, so the reader must outlive the walk. Its position is the shared cursor:
    // each method starts where the previous one stopped, and one field read wrongly shifts
    // everything after it.
    nrbf::Reader& r;
    std::vector<std::string> classes;
    std::map<std::string, int32_t> int_members;  // "Class.member" = value
    std::map<int32_t, std::vector<int32_t>> int_arrays;
    std::map<int32_t, std::vector<bool>> bool_arrays;
    // Offset of the MessageEnd type byte; stays 0 if the walk stops before reaching it.
    std::size_t message_end = 0;

    // Primitive members are stored bare, because their type is already in the class record.
    // Anything else is a full record with its own type byte, so this calls back into Record() and
    // handles nested objects by recursion.
    void Value(nrbf::BinaryType bt, nrbf::PrimitiveType pt, const std::string& label) {
        if (bt == nrbf::BinaryType::Primitive) {
            if (pt == nrbf::PrimitiveType::Int32)
                int_members[label] = r.I32();
            else
                r.SkipPrimitive(pt);
        } else {
            Record(r.Record());
        }
    }

    void Class(bool with_library) {
        r.I32();
        std::string name = r.String();
        classes.push_back(name);
        int32_t count = r.I32();
        // Each name takes at least one byte, so a larger count cannot be right. A negative count
        // turns into a huge size_t and fails as well, before prims is allocated with it.
        ASSERT_LE(static_cast<std::size_t>(count), r.remaining());
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i) names.push_back(r.String());
        std::vector<nrbf::BinaryType> types;
        for (int32_t i = 0; i < count; ++i) types.push_back(r.ReadBinaryType());
        std::vector<nrbf::PrimitiveType> prims(count, nrbf::PrimitiveType::Null);
        for (int32_t i = 0; i < count; ++i) {
            // Only these types have additional info in the stream. Skipping it for one of them, or
            // reading it for a type that has none, would misplace all the member values after it.
            switch (types[i]) {
                case nrbf::BinaryType::Primitive:
                case nrbf::BinaryType::PrimitiveArray:
                    prims[i] = r.ReadPrimitiveType();
                    break;
                case nrbf::BinaryType::SystemClass:
                    r.String();
                    break;
                case nrbf::BinaryType::Class:
                    r.String(), r.I32();
                    break;
                default:
                    break;
            }
        }
        // System classes have no library id. Where there is one, it stands between the type
        // information and the first value.
        if (with_library) r.I32();
        for (int32_t i = 0; i < count; ++i) Value(types[i], prims[i], name + "." + names[i]);
    }

    // Keeps Int32 and Boolean elements under the array's id and steps over other types. An empty
    // array leaves no entry in either map.
    void PrimitiveValues(int32_t id, std::size_t n, nrbf::PrimitiveType pt) {
        for (std::size_t i = 0; i < n; ++i) {
            if (pt == nrbf::PrimitiveType::Int32)
                int_arrays[id].push_back(r.I32());
            else if (pt == nrbf::PrimitiveType::Boolean)
                bool_arrays[id].push_back(r.Bool());
            else
                r.SkipPrimitive(pt);
        }
    }

    // The caller has already read the type byte, so each case starts at the first field after it.
    void Record(nrbf::RecordType rt) {
        using RT = nrbf::RecordType;
        switch (rt) {
            case RT::BinaryLibrary:
                r.I32(), r.String();
                break;
            case RT::ClassWithMembersAndTypes:
                Class(true);
                break;
            case RT::SystemClassWithMembersAndTypes:
                Class(false);
                break;
            case RT::MemberReference:
                // The reference is read but not followed, so cycles between objects cannot cause
                // endless recursion.
                r.I32();
                break;
            case RT::ObjectNull:
                break;
            case RT::ObjectNullMultiple256:
                r.U8();
                break;
            case RT::ObjectNullMultiple:
                r.I32();
                break;
            case RT::BinaryObjectString:
                r.I32(), r.String();
                break;
            case RT::ArraySinglePrimitive: {
                int32_t id = r.I32();
                int32_t n = r.I32();
                // id and n are read in statements of their own, since C++ does not fix the order
                // in which call arguments are evaluated. The type code comes last in the record,
                // just before the values.
                PrimitiveValues(id, static_cast<std::size_t>(n), r.ReadPrimitiveType());
                break;
            }
            case RT::ArraySingleObject:
            case RT::ArraySingleString: {
                r.I32();
                int32_t n = r.I32();
                // The step is not always 1, because one record can stand for a run of nulls. In an
                // array of five, a run of three moves i on by three.
                for (int32_t i = 0; i < n;) i += Element();
                break;
            }
            case RT::BinaryArray: {
                int32_t id = r.I32();
                auto kind = r.ReadBinaryArrayType();
                int32_t rank = r.I32();
                std::size_t total = 1;
                // Elements are stored flat, so the lengths are multiplied: a 2 by 3 array has 6
                // values to read.
                for (int32_t i = 0; i < rank; ++i) total *= static_cast<std::size_t>(r.I32());
                // The kinds from SingleOffset on also store a lower bound for each dimension. They
                // are of no use here but have to be consumed.
                if (kind >= nrbf::BinaryArrayType::SingleOffset)
                    for (int32_t i = 0; i < rank; ++i) r.I32();
                auto bt = r.ReadBinaryType();
                if (bt == nrbf::BinaryType::Primitive) {
                    PrimitiveValues(id, total, r.ReadPrimitiveType());
                } else {
                    // The element type can bring additional info of its own, which comes once,
                    // ahead of all the elements.
                    if (bt == nrbf::BinaryType::PrimitiveArray) r.ReadPrimitiveType();
                    if (bt == nrbf::BinaryType::SystemClass) r.String();
                    for (std::size_t i = 0; i < total;) i += static_cast<std::size_t>(Element());
                }
                break;
            }
            default:
                FAIL() << "unexpected record " << nrbf::RecordTypeName(rt);
        }
    }

    // One element of an object array; returns how many slots it fills.
    int32_t Element() {
        // Runs of nulls are handled here and not in Record(), because the array loops need their
        // count: one byte in the first form, an INT32 in the second.
        nrbf::RecordType rt = r.Record();
        if (rt == nrbf::RecordType::ObjectNullMultiple256) return r.U8();
        if (rt == nrbf::RecordType::ObjectNullMultiple) return r.I32();
        Record(rt);
        return 1;
    }

    void All() {
        ASSERT_EQ(r.Record(), nrbf::RecordType::SerializedStreamHeader);
        nrbf::StreamHeader h = r.Header();
        EXPECT_EQ(h.major_version, 1);
        EXPECT_EQ(h.minor_version, 0);
        for (;;) {
            // Taken before the type byte is read, so message_end points at the MessageEnd record
            // itself and not past it.
            std::size_t at = r.offset();
            nrbf::RecordType rt = r.Record();
            if (rt == nrbf::RecordType::MessageEnd) {
                message_end = at;
                return;
            }
            Record(rt);
            // A failed ASSERT or FAIL leaves only the method it is in. Without this check the loop
            // would go on reading records from a position that no longer means anything.
            if (testing::Test::HasFatalFailure()) return;
        }
    }
};

TEST(SaveCodecFixtures, ReaderFollowsRealFormatterOutput) {
    {
        Bytes b = ReadFixture("mono-queue-int.bin");
        nrbf::Reader r(b);
        Walk w(r);
        w.All();
        EXPECT_TRUE(r.AtEnd());
        ASSERT_EQ(w.classes.size(), 1u);
        // Only the start is compared, because the full name of a generic type goes on with its
        // type argument.
        EXPECT_EQ(w.classes[0].rfind("System.Collections.Generic.Queue`1", 0), 0u);
        const std::string q = w.classes[0] + ".";
        // operator[] yields 0 for a member that was never seen. The expected values are all
        // non-zero, so a missing member fails too.
        EXPECT_EQ(w.int_members[q + "_head"], 1);
        EXPECT_EQ(w.int_members[q + "_tail"], 3);
        EXPECT_EQ(w.int_members[q + "_size"], 2);
        EXPECT_EQ(w.int_members[q + "_version"], 5);
        // Fits the fields above: from _head 1, _size 2 covers indexes 1 and 2, holding 3 and 2,
        // and _tail 3 is the next slot to fill.
        EXPECT_EQ(w.int_arrays[3], (std::vector<int32_t>{0, 3, 2, 0}));
    }
    // The numbers are offsets of the MessageEnd byte. The sizes used for these files in the next
    // test are one higher, so that they include it.
    const std::pair<const char*, std::size_t> tvarney[] = {
        {"tvarney-primitives.dat", 351},
        {"tvarney-primitive_arrays.dat", 888},
        {"tvarney-binary_arrays.dat", 703},
    };
    for (const auto& [name, end] : tvarney) {
        SCOPED_TRACE(name);
        Bytes b = ReadFixture(name);
        nrbf::Reader r(b);
        Walk w(r);
        w.All();
        EXPECT_EQ(w.message_end, end);
        if (std::string_view(name) == "tvarney-primitive_arrays.dat") {
            // The arrays are searched by content, so the test does not depend on the ids the
            // formatter gave them.
            bool found_bools = false, found_ints = false;
            for (const auto& [id, v] : w.bool_arrays)
                found_bools |= v == std::vector<bool>{true, false, true, false, true};
            for (const auto& [id, v] : w.int_arrays)
                found_ints |= v == std::vector<int32_t>{0, 1, 2, 3, 4};
            EXPECT_TRUE(found_bools);
            EXPECT_TRUE(found_ints);
        }
    }
}

TEST(SaveCodecFixtures, OtherClassesAreNotSaves) {
    const std::pair<const char*, std::size_t> files[] = {
        {"mono-queue-int.bin", 329},
        {"tvarney-primitives.dat", 352},
        {"tvarney-primitive_arrays.dat", 889},
        {"tvarney-binary_arrays.dat", 704},
    };
    for (const auto& [name, size] : files) {
        SCOPED_TRACE(name);
        Bytes b = ReadFixture(name);
        // Drops whatever follows the message end, so that the root class is the reason for the
        // refusal and not trailing bytes.
        b.resize(size);
        SaveDecodeResult r = DecodeSaveText(Base64Encode(b));
        EXPECT_FALSE(r.status);
        EXPECT_NE(r.error.find("root class"), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace vemra
