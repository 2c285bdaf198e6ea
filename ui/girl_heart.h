#pragma once
// The header's hearts, one per girl: her face and a background colour for held,
// dead and rescued. Some girls change looks with the record (syringe, acid sores,
// Kanamori's second form) or are lost in the dark ending, so their hearts are
// subclasses. GirlThumb holds the portraits of the rescue dialog.
#include <vector>

#include "engine/registry.h"
#include "engine/singleton.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace vemra {

class GirlHeartController : public Component {
    VEMRA_COMPONENT(GirlHeartController)
public:
    static constexpr Color32 kHeld{49, 52, 49, 255};
    static constexpr Color32 kDead{187, 0, 0, 255};
    static constexpr Color32 kRescueFlash{0, 255, 255, 255};
    static constexpr Color32 kRescued{0, 128, 128, 255};
    static constexpr Color32 kLost{0, 0, 0, 255};
    static constexpr float kRescueFadeTime = 1.0f;
    static constexpr float kLostFadeTime = 5.0f;

    Handle<Image> imgFace;
    SpriteRef spRescued;
    SpriteRef spDetain;
    Handle<GameObject> goDead;
    // A small mark in the heart's corner that says held, rescued or lost by its
    // shape, for players who cannot tell the colours apart (dead has goDead).
    Handle<Image> imgMark;
    SpriteRef spMarkHeld, spMarkRescued, spMarkLost;

    virtual void SetDead();
    virtual void SetRescue();
    virtual void SetInit();

    // The heart's own image, which carries the background colour.
    Image* background() const { return GetComponent<Image>(); }

protected:
    void ShowInit(const SpriteRef& face);
    void ShowDead(const SpriteRef& face);
    void ShowRescue(const SpriteRef& face);
    // The dark ending: the lost face, and rescued fading slowly to black.
    void ShowLost(const SpriteRef& lost_face);
    // Whether the record says the rescued girls were lost.
    static bool IsLostDimension();
    void SetFace(const SpriteRef& face);
    void SetMark(const SpriteRef& mark);  // nullptr hides it
    void SetBackground(Color32 c);
};

class UtsunomiyaHeartController : public GirlHeartController {
    VEMRA_COMPONENT(UtsunomiyaHeartController)
public:
    SpriteRef spAltRescued, spAltDetain, spAltLost;
    void SetRescue() override;
    void SetDead() override;
    void SetInit() override;

private:
    bool IsSore() const;
};

class AkutsuHeartController : public GirlHeartController {
    VEMRA_COMPONENT(AkutsuHeartController)
public:
    SpriteRef spAltLost;
    void SetRescue() override;
};

class AgatsumaHeartController : public GirlHeartController {
    VEMRA_COMPONENT(AgatsumaHeartController)
public:
    SpriteRef spAltRescued, spAltDetain;
    void SetRescue() override;
    void SetDead() override;
    void SetInit() override;

private:
    bool IsInjected() const;
};

class LadyHeartController : public GirlHeartController {
    VEMRA_COMPONENT(LadyHeartController)
public:
    SpriteRef spAltLost;
    void SetRescue() override;
};

class K16HeartController : public GirlHeartController {
    VEMRA_COMPONENT(K16HeartController)
public:
    SpriteRef spAltFace, spAltLost;
    void SetRescue() override;
};

// Portraits of the rescue dialog by thumbnail id: girls 0..7, 8 the Kanamori doll,
// 9 Utsunomiya with sores.
class GirlThumb : public Component, public SceneSingleton<GirlThumb> {
    VEMRA_COMPONENT(GirlThumb)
public:
    std::vector<SpriteRef> spThumb;
    // nullptr outside the table.
    SpriteRef GetThumb(int thumb_id) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vemra
