/*
 * Answers the rooms' questions about riders and endings straight from the record, holding no state
 * of its own. Rides joins the rescue flag with the skip rules, and both boarding and seating go
 * through it, so the rooms agree on who sits in the cart.
 */
#include "stages/b1/basement_rules.h"

#include "core/config.h"
#include "engine/object.h"
#include "stages/framework/room.h"

namespace vemra::basement {

namespace {
constexpr int BURN_EXPOSURE = 5;  // above this she is burned
}

bool IsBurned(const UserStatus& s) { return s.expose_acid_to_body > BURN_EXPOSURE; }

bool IsTypeA(const UserStatus& s) {
    return s.girl_dead[Girl::YAGAMI] && s.pod_ride_girl != Girl::YAGAMI && s.girl_rescued[Girl::UTSUNOMIYA] &&
           IsBurned(s) && s.girl_rescued[Girl::AGATSUMA] && !s.syringe_injected;
}

// An exposure of 5 still passes and 6 does not, the same border as in IsBurned.
bool IsMinecartTypeC(const UserStatus& s) {
    return s.GetRescueCount() == Girl::MAX_GIRL_COUNT && s.girl_rescued[Girl::AGATSUMA] && s.syringe_injected &&
           s.girl_rescued[Girl::UTSUNOMIYA] && s.expose_acid_to_body < BURN_EXPOSURE + 1;
}

// With all rescued, no syringe gives B; a syringe gives C or D by the ball's place, unless
// Utsunomiya is burned, which leaves 0. Type A is tested last and overrides the rest.
int WestEndEpilogueType(const UserStatus& s) {
    int type = 0;
    if (s.GetRescueCount() == Girl::MAX_GIRL_COUNT) {
        if (!s.syringe_injected) type = Config::END_TYPE_B;
        else if (!IsBurned(s)) type = s.ball_item_pos == Config::BALL_POS_HAKO ? Config::END_TYPE_C : Config::END_TYPE_D;
    }
    if (IsTypeA(s)) type = Config::END_TYPE_A;
    return type;
}

bool IsSkippedRider(const UserStatus& s, int girl_id, int epilogue_type) {
    switch (girl_id) {
        case Girl::UTSUNOMIYA: return epilogue_type == Config::END_TYPE_A;
        case Girl::AGATSUMA: return s.syringe_injected;
        case Girl::KANAMORI: return s.is_k16;
        default: return false;
    }
}

bool Rides(const UserStatus& s, int girl_id, int epilogue_type) {
    return s.girl_rescued[static_cast<std::size_t>(girl_id)] && !IsSkippedRider(s, girl_id, epilogue_type);
}

int RiderFigure(const UserStatus& s, int girl_id) {
    return girl_id == Girl::UTSUNOMIYA && IsBurned(s) ? BURNED_FIGURE : girl_id;
}

// Only riders take up room: if girls 0 and 2 ride and 1 does not, they sit at x 0 and 21. A
// missing figure still uses up its place.
void SeatRiders(const std::vector<Handle<GameObject>>& figures, const UserStatus& s, int epilogue_type) {
    float x = 0;
    for (int i = 0; i < Girl::MAX_GIRL_COUNT; ++i) {
        if (!Rides(s, i, epilogue_type)) continue;
        if (GameObject* figure = room::At(figures, RiderFigure(s, i)).get()) {
            figure->SetLocalPosition({x, figure->localPosition().y});
            figure->SetActive(true);
        }
        x += RIDER_SPACING;
    }
}

}  // namespace vemra::basement
