#pragma once
// The blood plate: a pipe from the big syringe upstairs drips onto a steel plate on
// the table. A tub put on the plate catches Agatsuma's blood once the syringe is in
// her; without one the blood runs over the table. The stairs up to the 3F
// compartment stand here only while the shaft is at its normal height.
#include <string>

#include "core/stage_object.h"

namespace vemra {

class Animator;

class _2f_blood_plate_controller : public StageObject {
    VEMRA_COMPONENT(_2f_blood_plate_controller)
public:
    Handle<GameObject> goTubEmpty;         // the tub on the plate, empty
    Handle<GameObject> goTubBlood;         // the tub on the plate, full
    Handle<GameObject> goBloodDrop_Plate;  // a drop falling into the tub
    Handle<GameObject> goTable;            // the plate drowned in blood
    Handle<GameObject> goBloodDrop_Table;  // a drop falling onto the table
    Handle<GameObject> goTubTarget;        // the empty plate a tub is put on
    Handle<GameObject> goUpStairs;
    Handle<GameObject> goFade;             // the stairwell's shade; drawn, never moved

    // Drip timing, for this visit only.
    float passed_time = 0;  // since the last drop
    float drop_span = 0;    // until the next drop
    Handle<Animator> animBloodDrop;  // the drop that falls, or none
    std::string strAnimTag;          // its trigger

    static constexpr float FIRST_DROP_SPAN = 1.0f;
    static constexpr float DROP_SPAN_MIN = 1.5f;
    static constexpr float DROP_SPAN_MAX = 3.0f;
    static constexpr int SOUND_TUB_BLOOD = 51;
    static constexpr int SOUND_TUB_EMPTY = 50;

    void OnClickTable();

protected:
    void _Start() override;
    void Update() override;
};

}  // namespace vemra
