// Template parts with what an include may change, fallback paths for reference
// fields, and the check of required references.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/registry.h"
#include "engine/templates.h"
#include "engine/ui.h"

namespace vemra {

// Has a reference field for each way of being filled: required, optional, required with a default
// path, optional with a default path, and a list. The registration below, not the C++ type, makes
// the difference.
class TemplateProbe : public Component {
    VEMRA_COMPONENT(TemplateProbe)
public:
    Handle<GameObject> goRequired;
    Handle<GameObject> goOptional;
    Handle<GameObject> goDefault;          // falls back to "base"
    Handle<GameObject> goDefaultOptional;  // falls back to "extra" when there is one
    std::vector<Handle<GameObject>> goList;
    int count = 0;
    int last = -1;
    void OnClickA() { last = 0; }
    // Takes an integer where OnClickA takes nothing, so 'OnClickB(4)' is a valid tap and a bare
    // 'OnClickB' is an error.
    void OnClickB(int n) { last = n; }
};

VEMRA_REGISTER(TemplateProbe) {
    VEMRA_FIELDS(TemplateProbe, goRequired, goOptional, goDefault, goDefaultOptional, goList, count);
    t.optional({"goOptional", "goDefaultOptional", "goList"});
    // goDefault has a fallback but is not optional, so a missing 'base' is reported;
    // goDefaultOptional is both, so a missing 'extra' leaves it unset without a report. goRequired
    // is neither and must be given by a template.
    t.fallback("goDefault", "base").fallback("goDefaultOptional", "extra");
    VEMRA_METHODS(TemplateProbe, OnClickA, OnClickB);
}

namespace {

class TemplatesTest : public ::testing::Test {
protected:
    // The log, the data root and the template cache outlive a single test. The cache is cleared
    // after the root changes, here and in TearDown, so that no part read under one root is used
    // under the other.
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::Clear();
        SetDataRoot(VEMRA_TEST_FIXTURES);
        Templates::ClearCache();
    }
    void TearDown() override {
        SetDataRoot(VEMRA_DATA_DIR);
        Templates::ClearCache();
    }
    // The template comes from the text, so no such file need exist; the name is what the messages
    // begin with, as in 'room.json: b ...'.
    static TemplateRef Parse(const char* json, const char* file = "room.json") {
        return Templates::FromJson(Json::parse(json), file);
    }
    Engine engine;
};

TEST_F(TemplatesTest, AnIncludeChangesThePartsKeysTapComponentsAndAddsChildren) {
    auto t = Parse(R"J({
      "name": "room", "components": {"TemplateProbe": {"goRequired": "button", "goDefault": "button"}},
      "children": [
        {"template": "templates/parts/button", "components": {"TemplateProbe": {"goRequired": "button", "goDefault": "button"}}},
        {"template": "templates/parts/button", "name": "b2", "pos": [5, 6], "order": 7, "collider": [20, 30],
         "tap": "OnClickB(4)", "components": {"TemplateProbe": {"count": 9, "goRequired": "b2/label", "goDefault": "b2"}},
         "children": [{"name": "extra"}]},
        {"template": "templates/parts/button", "name": "b3", "tap": null,
         "components": {"TemplateProbe": {"goRequired": "b3", "goDefault": "b3"}}},
        {"template": "templates/parts/nested", "components": {}},
        {"template": "templates/parts/panel", "color": [0, 0, 255, 255], "rect": [60, 30]}
      ]})J");
    // Each include of the button sets goRequired and goDefault, which the part leaves open;
    // without them this list would not be empty.
    EXPECT_EQ(Templates::Check(*t), std::vector<std::string>{});
    GameObject* room = Instantiate(*t);

    // Untouched, the part is as it is written; its paths start at its own root.
    GameObject* b1 = room->Find("button");
    ASSERT_TRUE(b1);
    EXPECT_EQ(b1->localPosition(), (Vec2{1, 2}));
    EXPECT_EQ(b1->GetComponent<SpriteRenderer>()->sortingOrder, 3);
    EXPECT_EQ(b1->GetComponent<TapHandler>()->method, "OnClickA");
    // The room says nothing of goOptional, so the path is the part's own. It has to find this
    // copy's label, as the same path does for b2 further down.
    EXPECT_EQ(b1->GetComponent<TemplateProbe>()->goOptional.get(), room->Find("button/label"));

    GameObject* b2 = room->Find("b2");
    ASSERT_TRUE(b2);
    EXPECT_EQ(b2->localPosition(), (Vec2{5, 6}));
    // Shorthands change the part's components rather than adding second ones.
    EXPECT_EQ(b2->GetComponents<SpriteRenderer>().size(), 1u);
    EXPECT_EQ(b2->GetComponent<SpriteRenderer>()->sortingOrder, 7);
    ASSERT_EQ(b2->GetComponents<BoxCollider2D>().size(), 1u);
    EXPECT_EQ(b2->GetComponent<BoxCollider2D>()->size, (Vec2{20, 30}));
    ASSERT_EQ(b2->GetComponents<TapHandler>().size(), 1u);
    EXPECT_EQ(b2->GetComponent<TapHandler>()->method, "OnClickB");
    EXPECT_EQ(b2->GetComponent<TapHandler>()->arg, "4");
    // Fields merge over the part's: the include's paths start at the room's root.
    ASSERT_EQ(b2->GetComponents<TemplateProbe>().size(), 1u);
    auto* p2 = b2->GetComponent<TemplateProbe>();
    EXPECT_EQ(p2->count, 9);
    EXPECT_EQ(p2->goRequired.get(), room->Find("b2/label"));
    EXPECT_EQ(p2->goOptional.get(), room->Find("b2/label"));  // the part's own
    EXPECT_EQ(p2->goDefault.get(), b2);
    EXPECT_TRUE(room->Find("b2/label") && room->Find("b2/extra"));
    // The fallback starts at b2 and has to be looked up once the include's children exist;
    // resolved earlier it would miss 'extra'.
    EXPECT_EQ(p2->goDefaultOptional.get(), room->Find("b2/extra"));  // its fallback found the added child

    // A null is not the same as leaving the key out: the first button has no 'tap' key in the room
    // and keeps OnClickA.
    EXPECT_EQ(room->Find("b3")->GetComponent<TapHandler>(), nullptr) << "tap null drops the part's tap";
    // An include inside a part: its keys start at that part's root.
    GameObject* inner = room->Find("nested/inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetComponent<TemplateProbe>()->goRequired.get(), room->Find("nested/inner/label"));
    // A colour over a part that draws an image tints the image; it adds no picture.
    GameObject* panel = room->Find("panel");
    ASSERT_TRUE(panel && panel->GetComponent<Image>());
    EXPECT_EQ(panel->GetComponent<Image>()->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(panel->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(panel->GetComponent<RectTransform>()->size, (Vec2{60, 30}));
}

TEST_F(TemplatesTest, AFallbackStartsAtTheComponentsObjectAndOnlyARequiredOneMustFindIt) {
    // The probe sits on "group"; its "base" is group/base, not the room's.
    GameObject* room = Instantiate(*Parse(R"J({
      "name": "room", "children": [{"name": "base"},
        {"name": "group", "components": {"TemplateProbe": {"goRequired": "."}}, "children": [{"name": "base"}]}]})J"));
    auto* probe = room->Find("group")->GetComponent<TemplateProbe>();
    // A search from the room's root would find the other 'base', the room's first child.
    EXPECT_EQ(probe->goDefault.get(), room->Find("group/base"));
    EXPECT_FALSE(probe->goDefaultOptional) << "no 'extra' and optional: left unset, no report";
    // A value in the template wins over the fallback.
    room = Instantiate(*Parse(R"J({"name": "room", "components": {"TemplateProbe": {"goRequired": ".", "goDefault": "other"}},
      "children": [{"name": "base"}, {"name": "other"}]})J"));
    EXPECT_EQ(room->GetComponent<TemplateProbe>()->goDefault.get(), room->Find("other"));
}

TEST_F(TemplatesTest, CheckReportsEveryRequiredReferenceLeftOutOnceAndInstantiateLogsIt) {
    struct Case {
        const char* file;
        const char* json;
        std::vector<std::string> expected;
    };
    // Messages give file, object path, field, component and reason, with '(root)' for the top
    // object and the part's path in brackets after an included one. The lists are compared whole,
    // so order counts. In part.json the room has a 'base', but the search starts at the button, so
    // goDefault is still reported. A written null is reported as such, not as a failed default.
    const Case cases[] = {
        {"unset.json", R"J({"name": "r", "children": [{"name": "a", "components": {"TemplateProbe": {}}}]})J",
         {"unset.json: a: field 'goRequired': TemplateProbe: a required reference left unset",
          "unset.json: a: field 'goDefault': TemplateProbe: left unset, and nothing is at its default 'base'"}},
        {"null.json", R"J({"name": "r", "components": {"TemplateProbe": {"goRequired": null, "goDefault": null}}})J",
         {"null.json: (root): field 'goRequired': TemplateProbe: a required reference set to null",
          "null.json: (root): field 'goDefault': TemplateProbe: a required reference set to null"}},
        // Optional fields may be null or empty.
        {"optional.json", R"J({"name": "r", "components": {"TemplateProbe": {"goRequired": ".", "goOptional": null, "goList": []}},
              "children": [{"name": "base"}]})J",
         {}},
        // A part's fields count with the include's: the part leaves goRequired to it.
        {"part.json", R"J({"name": "r", "children": [{"name": "base"}, {"template": "templates/parts/button"}]})J",
         {"part.json: button [templates/parts/button]: field 'goRequired': TemplateProbe: a required reference left unset",
          "part.json: button [templates/parts/button]: field 'goDefault': TemplateProbe: left unset, and nothing is at its default 'base'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto t = Parse(c.json, c.file);
        EXPECT_EQ(Templates::Check(*t), c.expected);
        // A partial room still builds, for tests; the log says so once per file.
        Debug::Clear();
        GameObject* built = nullptr;
        EXPECT_NO_THROW(built = Instantiate(*t));
        EXPECT_TRUE(built);
        // The second build must add no line: in unset.json, two builds with two problems each
        // still leave one line, which begins with the first problem.
        Instantiate(*t);
        const auto lines = Debug::TakeLines();
        if (c.expected.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            // rfind with position 0 can match only at the start, so this tests for a prefix; the
            // line may go on after it.
            EXPECT_EQ(lines[0].rfind(c.expected[0], 0), 0u) << lines[0];
        }
        // The loop takes the front root each time, so it ends only if DestroyImmediate removes the
        // root from the list before returning. The next case then starts with an empty scene and
        // cache.
        while (!SceneManager::activeScene().roots().empty())
            SceneManager::activeScene().DestroyImmediate(SceneManager::activeScene().roots().front().get());
        Templates::ClearCache();
    }
}

TEST_F(TemplatesTest, AProblemInsideAPartNamesTheIncludingFileAndThePart) {
    // Unlike a missing reference, these problems stop the build. The first case also leaves the
    // root's goRequired unset, yet the tap must be the first message. The misspelt key belongs to
    // the include, so no part is named in brackets. The third prefix ends before the reason,
    // leaving its wording open.
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"J({"name": "r", "components": {"TemplateProbe": {}}, "children": [{"template": "templates/parts/bad_tap", "name": "b"}]})J",
         "room.json: b [templates/parts/bad_tap]: field 'tap': no method 'OnClickNobodyHas'"},
        {R"J({"name": "r", "children": [{"template": "templates/parts/button", "colour": [1, 2, 3]}]})J",
         "room.json: button: field 'colour': unknown key"},
        {R"J({"name": "r", "children": [{"template": "templates/parts/none"}]})J",
         "room.json: object: field 'template': "},
        {R"J({"name": "r", "children": [{"template": "templates/parts/button", "tap": "OnClickB"}]})J",
         "room.json: button: field 'tap': OnClickB needs an integer argument"},
    };
    for (const auto& c : cases) {
        auto t = Parse(c.json);
        auto errors = Templates::Check(*t);
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
        EXPECT_THROW(Instantiate(*t), TemplateError);
    }
    // Each throw must also take away the objects built before it, or half a room would stay in the
    // scene.
    EXPECT_TRUE(SceneManager::activeScene().roots().empty());
}

// Rooms are read by path once a process; a file that changed is read again.
TEST(TemplateFiles, AFileIsParsedOnceUntilItChanges) {
    // The process id keeps test processes running at once out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("vemra_template_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "001_room.json").string();
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before LoadFile runs.
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; };
    write(R"({"name": "room"})");
    std::string error;
    TemplateRef first = Templates::LoadFile(file, error);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->root["name"], "room");
    EXPECT_EQ(Templates::LoadFile(file, error), first);  // the same document, not parsed again
    // The three texts differ in length, 16, 24 and 5 bytes, so the file's size changes even if two
    // writes get the same timestamp.
    write(R"({"name": "another room"})");
    TemplateRef second = Templates::LoadFile(file, error);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->root["name"], "another room");
    write("{oops");
    // A file that no longer parses gives an empty handle, not the last good document.
    EXPECT_FALSE(Templates::LoadFile(file, error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(Templates::LoadFile(file, error));
    // Compared whole, so the earlier parse error must be replaced and not added to.
    EXPECT_EQ(error, "cannot read");
}

}  // namespace
}  // namespace vemra
