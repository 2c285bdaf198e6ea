/*
 * Builds a play-through's starting record, gives access to its members by name and moves the
 * inventory's slots into and out of it. The table behind Fields() pairs each member's name with a
 * function that shows it as a span of int32_t or bool, so a caller can walk the whole record
 * without naming members. Both constructors run SetDefaults on top of the initializers in the
 * class. The inventory is reached through two hooks that all records share: PreSaveProcess has to
 * run before slot_item_info is written out, and SetRecoverItemSlot after it has been read back.
 */
#include "core/user_status.h"

#include <type_traits>
#include <utility>

#include "engine/random.h"

namespace vemra {

namespace {

// Both functions start empty. Callers test them first, since calling an empty std::function
// throws.
struct InventoryHooks {
    std::function<std::array<int, 4>()> slot_items;
    std::function<void(int)> acquire;
};

// Built on the first call, so it does not depend on the order in which globals are initialized.
// Every UserStatus shares this one instance.
InventoryHooks& hooks() {
    static InventoryHooks h;
    return h;
}

// A scalar counts as an array of length 1, which lets MakeField handle both kinds of member
// through one span type.
template <class T>
struct ArrayTraits {
    using Element = T;
    static constexpr bool is_array = false;
    static constexpr std::size_t length = 1;
};
template <class T, std::size_t N>
struct ArrayTraits<std::array<T, N>> {
    using Element = T;
    static constexpr bool is_array = true;
    static constexpr std::size_t length = N;
};

// Member is a template argument and not a captured value, so the lambda inside has no captures and
// converts to the plain function pointers that Field holds.
template <auto Member>
UserStatus::Field MakeField(std::string_view name) {
    using M = std::remove_reference_t<decltype(std::declval<UserStatus&>().*Member)>;
    using Traits = ArrayTraits<M>;
    using E = typename Traits::Element;
    // Stops a member of another type here, before it would drop into the Boolean branch below.
    static_assert(std::is_same_v<E, int32_t> || std::is_same_v<E, bool>);
    // Starts as Int32 with both accessors null. The branch below sets exactly one of them, so a
    // reader must look at type before calling Ints or Bools.
    UserStatus::Field f{
        name, UserStatus::FieldType::Int32, Traits::is_array, Traits::length, nullptr, nullptr};
    // The span points into s itself: writes through it change the record, and it is valid only
    // while s lives.
    auto view = [](UserStatus& s) {
        if constexpr (Traits::is_array)
            return std::span<E>((s.*Member).data(), Traits::length);
        else
            return std::span<E>(&(s.*Member), 1);
    };
    if constexpr (std::is_same_v<E, int32_t>) {
        f.ints = view;
    } else {
        f.type = UserStatus::FieldType::Boolean;
        f.bools = view;
    }
    return f;
}

#define VEMRA_FIELD(name) MakeField<&UserStatus::name>(#name)

}  // namespace

std::span<const UserStatus::Field> UserStatus::Fields() {
    // Built once, on the first call. Too many entries fail to compile, but too few would leave
    // empty ones with null accessors at the end, so kFieldCount must change with the list.
    static const std::array<Field, kFieldCount> fields = {
        VEMRA_FIELD(item_status),
        VEMRA_FIELD(slot_item_info),
        VEMRA_FIELD(step_count),
        VEMRA_FIELD(current_stage_id),
        VEMRA_FIELD(girl_dead),
        VEMRA_FIELD(girl_rescued),
        VEMRA_FIELD(maingate_open),
        VEMRA_FIELD(flower_pot_fell),
        VEMRA_FIELD(plant_glow_step),
        VEMRA_FIELD(lock_bar_pos),
        VEMRA_FIELD(detergent_box_open),
        VEMRA_FIELD(ground_purified),
        VEMRA_FIELD(syringe_injected),
        VEMRA_FIELD(syringe_expanded),
        VEMRA_FIELD(body_blood_level),
        VEMRA_FIELD(blood_tub_location),
        VEMRA_FIELD(blood_tub_type),
        VEMRA_FIELD(tooth_yanked),
        VEMRA_FIELD(set_press_base),
        VEMRA_FIELD(central_shaft_pos),
        VEMRA_FIELD(central_main_power),
        VEMRA_FIELD(blackout_on_solarpanel),
        VEMRA_FIELD(central_shaft_cable),
        VEMRA_FIELD(center_ladder_break),
        VEMRA_FIELD(remove_ladder_lock),
        VEMRA_FIELD(central_ladder_pos),
        VEMRA_FIELD(ev_level),
        VEMRA_FIELD(scissors_fall_pos),
        VEMRA_FIELD(zombie_capsule_open),
        VEMRA_FIELD(drain_acid_pool),
        VEMRA_FIELD(expose_acid_to_body),
        VEMRA_FIELD(cut_shower_chain),
        VEMRA_FIELD(acid_pool_drain_level),
        VEMRA_FIELD(shower_curtain_open),
        VEMRA_FIELD(telepod_server_connect),
        VEMRA_FIELD(free_agatsuma),
        VEMRA_FIELD(battery_location),
        VEMRA_FIELD(set_copper_board),
        VEMRA_FIELD(battery_charge_level),
        VEMRA_FIELD(blade_pedestal_release),
        VEMRA_FIELD(use_laser_blade),
        VEMRA_FIELD(cut_yagami_face),
        VEMRA_FIELD(red_battery_pos),
        VEMRA_FIELD(ev_mortor_pos),
        VEMRA_FIELD(ev_mortor_dir),
        VEMRA_FIELD(red_battery_dir),
        VEMRA_FIELD(ev_connect_to_rooftop),
        VEMRA_FIELD(release_dental_chair),
        VEMRA_FIELD(install_medicine_data),
        VEMRA_FIELD(medicine_machine_progress),
        VEMRA_FIELD(server_inter_connect),
        VEMRA_FIELD(tanaka_purified_body),
        VEMRA_FIELD(tanaka_crawl_pos),
        VEMRA_FIELD(step_zombie_capsule_opened),
        VEMRA_FIELD(item_lockclip_release),
        VEMRA_FIELD(telepod_marker_4f),
        VEMRA_FIELD(telepod_marker_7f),
        VEMRA_FIELD(set_west_scissors),
        VEMRA_FIELD(set_east_chaincutter),
        VEMRA_FIELD(enable_ev_cargo),
        VEMRA_FIELD(broken_vase),
        VEMRA_FIELD(pod_passenger_count),
        VEMRA_FIELD(launched_pod),
        VEMRA_FIELD(pod_crashed),
        VEMRA_FIELD(pod_ride_girl),
        VEMRA_FIELD(backyard_door_unlock),
        VEMRA_FIELD(is_kanamori_awake),
        VEMRA_FIELD(is_k16),
        VEMRA_FIELD(kanamori_index),
        VEMRA_FIELD(unlock_barcase),
        VEMRA_FIELD(unlock_manhole),
        VEMRA_FIELD(depart_minecart),
        VEMRA_FIELD(doll_pos_onchair),
        VEMRA_FIELD(ball_item_pos),
        VEMRA_FIELD(lost_dimension),
    };
    return fields;
}

#undef VEMRA_FIELD

// The pointer stays valid afterwards because the table is static.
const UserStatus::Field* UserStatus::FindField(std::string_view name) {
    for (const Field& f : Fields())
        if (f.name == name) return &f;
    return nullptr;
}

// Members not named here, such as step_count, keep the zero or false of their initializers. This
// completes a fresh object and would not fully reset a used one.
void UserStatus::SetDefaults() {
    item_status.fill(0);
    slot_item_info.fill(0);
    girl_dead.fill(false);
    girl_rescued.fill(false);
    lock_bar_pos.fill(1);
    body_blood_level = Config::BODY_INITIAL_BLOOD;
    blood_tub_location = Config::BLOOD_TUB_LOCATION_7F;
    blood_tub_type = Config::BLOOD_TUB_TYPE_MUM;
    set_press_base = Config::PRESS_BASE_NONE;
    central_shaft_pos = Config::MAIN_SHAFT_LEVEL_NORMAL;
    central_main_power = true;
    blackout_on_solarpanel = Config::BLACKOUT_PANEL_OLD;
    central_shaft_cable = true;
    central_ladder_pos = Config::CENTRAL_LADDER_POS_LOWER;
    ev_level = 4;
    scissors_fall_pos = Config::SCISSORS_FALL_ON_NONE;
    acid_pool_drain_level = Config::DRAIN_LEVEL_MAX;
    battery_location = Config::BATTERY_LOCATION_NONE;
    battery_charge_level = Config::BATTERY_CHARGE_INIT;
    red_battery_pos = 2;
    ev_mortor_pos = 4;
    ev_mortor_dir = 1;
    red_battery_dir = -1;
    tanaka_crawl_pos = Config::TANAKA_CRAWL_NONE;
    telepod_marker_4f = 0;
    telepod_marker_7f = 6;
    set_east_chaincutter = true;
    pod_ride_girl = -1;
    doll_pos_onchair.fill(true);
    ball_item_pos = Config::BALL_POS_HAKO;
}

UserStatus::UserStatus() {
    SetDefaults();
    kanamori_index = Random::Range(0, 3);
}

UserStatus::UserStatus(NoDraw) {
    SetDefaults();
}

bool UserStatus::IsGirlActive(int nGirlId) const {
    if (nGirlId < 0 || nGirlId >= Girl::MAX_GIRL_COUNT) return false;
    return !girl_rescued[nGirlId] && !girl_dead[nGirlId];
}

int UserStatus::GetRescueCount() const {
    int n = 0;
    for (bool r : girl_rescued) n += r ? 1 : 0;
    return n;
}

void UserStatus::SetItemStatus(int item_id, int val) {
    if (item_id < 0 || item_id >= Item::MAX_ITEM) return;
    item_status[item_id] = val;
}

bool UserStatus::IsAcquisitionItem(int item_id) const {
    if (item_id < 0 || item_id >= Item::MAX_ITEM) return false;
    // The starting value 0 reads as not taken, and so does any value other than 1 and 2, which
    // SetItemStatus stores without checking.
    return item_status[item_id] == 1 || item_status[item_id] == 2;
}

void UserStatus::PreSaveProcess() {
    auto& h = hooks();
    if (!h.slot_items) return;
    std::array<int, 4> ids = h.slot_items();
    // Both arrays hold four entries, so i stays in range. An id of 0 is copied too.
    for (std::size_t i = 0; i < ids.size(); ++i) slot_item_info[i] = ids[i];
}

void UserStatus::SetRecoverItemSlot() {
    auto& h = hooks();
    if (!h.acquire) return;
    // An id of 0 is an empty slot. Slots {5, 0, 9, 0} give acquire(5) and then acquire(9), so the
    // hook is not told about the gaps.
    for (int32_t id : slot_item_info)
        if (id != 0) h.acquire(id);
}

void UserStatus::SetInventoryHooks(std::function<std::array<int, 4>()> slot_items,
                                   std::function<void(int)> acquire) {
    // Replaces both hooks together; an empty function turns its direction off.
    hooks() = {std::move(slot_items), std::move(acquire)};
}

void UserStatus::ClearInventoryHooks() {
    hooks() = {};
}

}  // namespace vemra
