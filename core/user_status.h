#pragma once
// The whole state of one play-through. The members, in this order and with these
// names and types, are the save payload: adding, renaming or reordering one
// changes the save format. Every place that names a member by string goes
// through Fields().
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/config.h"

namespace vemra {

class UserStatus {
public:
    std::array<int32_t, Item::MAX_ITEM> item_status{};
    std::array<int32_t, 4> slot_item_info{};
    int32_t step_count = 0;
    int32_t current_stage_id = 0;
    std::array<bool, Girl::MAX_GIRL_COUNT> girl_dead{};
    std::array<bool, Girl::MAX_GIRL_COUNT> girl_rescued{};
    bool maingate_open = false;
    bool flower_pot_fell = false;
    int32_t plant_glow_step = 0;
    std::array<int32_t, 3> lock_bar_pos{};
    bool detergent_box_open = false;
    bool ground_purified = false;
    bool syringe_injected = false;
    bool syringe_expanded = false;
    int32_t body_blood_level = 0;
    int32_t blood_tub_location = 0;
    int32_t blood_tub_type = 0;
    bool tooth_yanked = false;
    int32_t set_press_base = 0;
    int32_t central_shaft_pos = 0;
    bool central_main_power = false;
    int32_t blackout_on_solarpanel = 0;
    bool central_shaft_cable = false;
    bool center_ladder_break = false;
    bool remove_ladder_lock = false;
    int32_t central_ladder_pos = 0;
    int32_t ev_level = 0;
    int32_t scissors_fall_pos = 0;
    bool zombie_capsule_open = false;
    bool drain_acid_pool = false;
    int32_t expose_acid_to_body = 0;
    bool cut_shower_chain = false;
    int32_t acid_pool_drain_level = 0;
    bool shower_curtain_open = false;
    bool telepod_server_connect = false;
    bool free_agatsuma = false;
    int32_t battery_location = 0;
    bool set_copper_board = false;
    int32_t battery_charge_level = 0;
    bool blade_pedestal_release = false;
    bool use_laser_blade = false;
    bool cut_yagami_face = false;
    int32_t red_battery_pos = 0;
    int32_t ev_mortor_pos = 0;
    int32_t ev_mortor_dir = 0;
    int32_t red_battery_dir = 0;
    bool ev_connect_to_rooftop = false;
    bool release_dental_chair = false;
    bool install_medicine_data = false;
    int32_t medicine_machine_progress = 0;
    bool server_inter_connect = false;
    bool tanaka_purified_body = false;
    int32_t tanaka_crawl_pos = 0;
    int32_t step_zombie_capsule_opened = 0;
    bool item_lockclip_release = false;
    int32_t telepod_marker_4f = 0;
    int32_t telepod_marker_7f = 0;
    bool set_west_scissors = false;
    bool set_east_chaincutter = false;
    bool enable_ev_cargo = false;
    bool broken_vase = false;
    int32_t pod_passenger_count = 0;
    bool launched_pod = false;
    bool pod_crashed = false;
    int32_t pod_ride_girl = 0;
    bool backyard_door_unlock = false;
    bool is_kanamori_awake = false;
    bool is_k16 = false;
    int32_t kanamori_index = 0;
    bool unlock_barcase = false;
    bool unlock_manhole = false;
    bool depart_minecart = false;
    std::array<bool, 3> doll_pos_onchair{};
    int32_t ball_item_pos = 0;
    bool lost_dimension = false;

    // A new game's record; kanamori_index is drawn from the engine's random numbers.
    UserStatus();
    // Same initial values but no random draw (kanamori_index 0): for readers that
    // overwrite every member, so loading a save never consumes a random number.
    struct NoDraw {};
    explicit UserStatus(NoDraw);

    bool operator==(const UserStatus&) const = default;

    // Ids outside the tables read as inactive / not taken and writes to them are
    // ignored: they come from room data and a bad one must not corrupt the record.
    bool IsGirlActive(int nGirlId) const;
    int GetRescueCount() const;
    void SetItemStatus(int item_id, int val);
    bool IsAcquisitionItem(int item_id) const;
    // Copies the inventory's slots into slot_item_info (before every save).
    void PreSaveProcess();
    // Gives the inventory back the items of slot_item_info, in slot order.
    void SetRecoverItemSlot();

    // The inventory lives above core and installs these when it wakes. Without
    // them PreSaveProcess keeps slot_item_info and SetRecoverItemSlot does nothing.
    static void SetInventoryHooks(std::function<std::array<int, 4>()> slot_items,
                                  std::function<void(int)> acquire);
    static void ClearInventoryHooks();

    // One member of the record, in declaration order.
    enum class FieldType { Int32, Boolean };
    struct Field {
        std::string_view name;
        FieldType type;
        bool is_array;
        std::size_t length;                       // 1 for a scalar
        std::span<int32_t> (*ints)(UserStatus&);  // set when type is Int32
        std::span<bool> (*bools)(UserStatus&);    // set when type is Boolean

        std::span<int32_t> Ints(UserStatus& s) const { return ints(s); }
        std::span<const int32_t> Ints(const UserStatus& s) const {
            return ints(const_cast<UserStatus&>(s));
        }
        std::span<bool> Bools(UserStatus& s) const { return bools(s); }
        std::span<const bool> Bools(const UserStatus& s) const {
            return bools(const_cast<UserStatus&>(s));
        }
    };
    static constexpr std::size_t kFieldCount = 75;
    static std::span<const Field> Fields();
    // nullptr when no member has that name.
    static const Field* FindField(std::string_view name);

private:
    void SetDefaults();
};

}  // namespace vemra
