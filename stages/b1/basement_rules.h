#pragma once
// How the basement reads the record: the ending conditions each room checks, and
// which rescued girls board the minecart and with which figure.
#include <vector>

#include "core/user_status.h"
#include "engine/handle.h"

namespace vemra {
class GameObject;
}

namespace vemra::basement {

// Yagami dead and not the pod's rider, Utsunomiya rescued and burned, Agatsuma
// rescued without the syringe.
bool IsTypeA(const UserStatus& s);
// The minecart room's own C: all eight rescued, Agatsuma injected, Utsunomiya's
// exposure below 6.
bool IsMinecartTypeC(const UserStatus& s);
// The west end's sorting into epilogue types 0 to 4.
int WestEndEpilogueType(const UserStatus& s);

// Utsunomiya's acid exposure has burned her.
bool IsBurned(const UserStatus& s);
// A rescued girl who does not take a seat: Utsunomiya in a type A run, Agatsuma
// after the syringe, Kanamori as K16.
bool IsSkippedRider(const UserStatus& s, int girl_id, int epilogue_type);
// Whether girl_id rides (rescued and not skipped).
bool Rides(const UserStatus& s, int girl_id, int epilogue_type);
// The figure that shows her: her id, or 8 for a burned Utsunomiya.
int RiderFigure(const UserStatus& s, int girl_id);

constexpr int BURNED_FIGURE = 8;
constexpr float RIDER_SPACING = 21.0f;

// The seated figures of the riders shown side by side, RIDER_SPACING apart, in
// girl order; the tunnel and the west end seat them alike.
void SeatRiders(const std::vector<Handle<GameObject>>& figures, const UserStatus& s, int epilogue_type);

}  // namespace vemra::basement
