// The header's hearts: faces and background colours from the record, the
// rescue flash, and the slow fade of the girls lost in the dark ending.
#include "tests/ui/hud_fixture.h"

namespace vemra::test {
namespace {

// Changes the user record, calls UpdateGirlLife for one girl or for all of them, and reads back
// the face sprite, background colour and dead mark of the hearts in the header. Faces and marks
// change at once, while backgrounds may run through a timed tween. Tests that ask for a final
// colour therefore run the engine past the end of the tween first.
class HeartTest : public HudFixture {
protected:
    GameObject* Heart(int girl) { return hud->Find("header/Hearts/Heart" + std::to_string(girl)); }
    // Gives an empty string for a heart without a sprite, so a missing face fails the comparison
    // instead of crashing the test.
    std::string Face(int girl) {
        auto& s = Heart(girl)->Find("Face")->GetComponent<Image>()->sprite;
        return s ? s->name : "";
    }
    // Converts the image's colour to bytes, so it can be compared exactly with the controller's
    // constants.
    Color32 Background(int girl) { return Color32::From(Heart(girl)->GetComponent<Image>()->color); }
    bool DeadMark(int girl) { return Heart(girl)->Find("Dead")->activeSelf(); }
    static std::string FaceName(int girl, const char* kind) {
        return "ui/face/" + std::to_string(girl) + "_" + kind;
    }
};

TEST_F(HeartTest, HeldDeadAndBothDeadAndRescued) {
    const int g = Girl::TANAKA;
    ui->UpdateGirlLife(g);
    EXPECT_EQ(Face(g), FaceName(g, "detain"));
    EXPECT_EQ(Background(g), GirlHeartController::kHeld);
    EXPECT_FALSE(DeadMark(g));

    Record().girl_dead[g] = true;
    ui->UpdateGirlLife(g);
    EXPECT_EQ(Face(g), FaceName(g, "detain"));
    EXPECT_EQ(Background(g), GirlHeartController::kDead);
    EXPECT_TRUE(DeadMark(g));

    // Dead is applied before rescued: the rescue look wins, the mark stays.
    Record().girl_rescued[g] = true;
    ui->UpdateGirlLife();
    EXPECT_EQ(Face(g), FaceName(g, "rescued"));
    EXPECT_EQ(Background(g), GirlHeartController::kRescueFlash);
    EXPECT_TRUE(DeadMark(g));
    // Just over one second, enough for the flash to end and leave the steady rescued colour.
    engine.RunSeconds(1.05);
    EXPECT_EQ(Background(g), GirlHeartController::kRescued);

    // Back to held (a quick load): a running rescue tween must not paint over it.
    Record().girl_dead[g] = Record().girl_rescued[g] = false;
    Record().girl_rescued[g] = true;
    ui->UpdateGirlLife(g);
    Record().girl_rescued[g] = false;
    ui->UpdateGirlLife(g);
    // Held was already painted by the update above. Running the full tween time is what would
    // reveal a leftover tween, since it would end on the rescued colour.
    engine.RunSeconds(1.05);
    EXPECT_EQ(Background(g), GirlHeartController::kHeld);
    EXPECT_FALSE(DeadMark(g));
}

TEST_F(HeartTest, UtsunomiyasSoresShowFromExposureSix) {
    const int g = Girl::UTSUNOMIYA;
    struct Case {
        int exposure;
        bool sore;
    };
    // 5 and 6 are the two sides of the threshold; 25 shows that the sores stay above it and do not
    // belong to 6 alone.
    for (Case c : {Case{0, false}, Case{5, false}, Case{6, true}, Case{25, true}}) {
        Record().expose_acid_to_body = c.exposure;
        // The record outlives each pass, so the rescue set at the end of the previous one has to
        // be taken back.
        Record().girl_rescued[g] = false;
        ui->UpdateGirlLife(g);
        EXPECT_EQ(Face(g), FaceName(g, c.sore ? "alt_detain" : "detain")) << c.exposure;
        Record().girl_rescued[g] = true;
        ui->UpdateGirlLife(g);
        EXPECT_EQ(Face(g), FaceName(g, c.sore ? "alt_rescued" : "rescued")) << c.exposure;
    }
}

TEST_F(HeartTest, AgatsumaAndKanamoriChangeWithTheirFlags) {
    Record().syringe_injected = true;
    ui->UpdateGirlLife(Girl::AGATSUMA);
    EXPECT_EQ(Face(Girl::AGATSUMA), FaceName(Girl::AGATSUMA, "alt_detain"));
    Record().girl_rescued[Girl::AGATSUMA] = true;
    ui->UpdateGirlLife(Girl::AGATSUMA);
    EXPECT_EQ(Face(Girl::AGATSUMA), FaceName(Girl::AGATSUMA, "alt_rescued"));

    Record().girl_rescued[Girl::KANAMORI] = true;
    ui->UpdateGirlLife(Girl::KANAMORI);
    EXPECT_EQ(Face(Girl::KANAMORI), FaceName(Girl::KANAMORI, "rescued"));
    Record().is_k16 = true;
    ui->UpdateGirlLife(Girl::KANAMORI);
    // Her changed form has a single face name, "alt", where Agatsuma has separate ones for held
    // and rescued.
    EXPECT_EQ(Face(Girl::KANAMORI), FaceName(Girl::KANAMORI, "alt"));
}

TEST_F(HeartTest, OnlyUtsunomiyaAkutsuLadyAndKanamoriAreLost) {
    Record().lost_dimension = true;
    // This exposure and the flag below would otherwise choose the changed faces of Utsunomiya and
    // Kanamori, so the "lost" faces expected later show that being lost takes precedence.
    Record().expose_acid_to_body = 10;
    Record().is_k16 = true;
    for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g) Record().girl_rescued[g] = true;
    ui->UpdateGirlLife();
    const std::vector<int> lost = {Girl::UTSUNOMIYA, Girl::AKUTSU, Girl::LADY, Girl::KANAMORI};
    auto is_lost = [&](int g) { return std::find(lost.begin(), lost.end(), g) != lost.end(); };
    for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g) {
        // The lost girls start from the steady rescued colour and fade from there; the others get
        // the usual flash.
        EXPECT_EQ(Background(g), is_lost(g) ? GirlHeartController::kRescued : GirlHeartController::kRescueFlash) << g;
        if (is_lost(g)) {
            EXPECT_EQ(Face(g), FaceName(g, "lost")) << g;
        }
    }
    engine.RunSeconds(2.5);
    // In-quad: a quarter of the way to black at half time.
    Color32 half = Background(Girl::LADY);
    // Three quarters of the colour is left: 96 is 0.75 of 128. The tolerance allows for the frame
    // on which the fade is sampled.
    EXPECT_NEAR(half.g, 96, 3);
    // 2.5 + 2.6 = 5.1 s, just past a fade whose half time is 2.5 s.
    engine.RunSeconds(2.6);
    for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g)
        EXPECT_EQ(Background(g), is_lost(g) ? GirlHeartController::kLost : GirlHeartController::kRescued) << g;
}

TEST_F(HeartTest, GirlThumbHoldsTenPortraits) {
    GirlThumb* thumbs = GirlThumb::Instance();
    ASSERT_NE(thumbs, nullptr);
    for (int id = 0; id < 10; ++id) EXPECT_EQ(thumbs->GetThumb(id)->name, "ui/girl_thumb_" + std::to_string(id));
    // Valid ids are 0 to 9; one past the end and a negative id both give null instead of reading
    // outside the table.
    EXPECT_EQ(thumbs->GetThumb(10), nullptr);
    EXPECT_EQ(thumbs->GetThumb(-1), nullptr);
}

}  // namespace
}  // namespace vemra::test
