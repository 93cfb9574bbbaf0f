// Scene and template files that once crashed the game or loaded silently wrong: each is refused
// with the file, the object and the field, and leaves nothing behind.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;

// Builds a chain of objects, each the only child of the one before. All levels are opened first
// and then closed, so nested(1) gives one object with an empty children list.
std::string nested(int depth) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// The body is the rest of the object's members, without a leading comma or the closing brace. The
// fixed name lets the cases look for 'Broken' in the error.
std::string oneObject(const std::string& body) { return R"({"objects": [{"name": "Broken", )" + body + "}]}"; }

std::string probeWith(const std::string& fields) {
    return oneObject(R"("components": [{"type": "Probe", "fields": {)" + fields + "}}]");
}

class SceneLimits : public WorldTest {
protected:
    fs::path content;
    void SetUp() override {
        WorldTest::SetUp();
        content = fs::temp_directory_path() / ("gs-scene-limits-" + std::to_string(getpid()));
        fs::remove_all(content);
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "templates");
        // Set after the base SetUp, so this folder holds whatever content folder was chosen there.
        Paths::setContentDir(content);
        write("templates/Walker.json", R"({"root": {"name": "Walker", "components": [{"type": "Probe"}]}})");
        // Mirror contains itself and Spiky has a child whose position exceeds a float. Both lie in
        // the folder for every test here, so a scene that does not use them must still load.
        write("templates/Mirror.json", R"({"root": {"name": "Mirror", "children": [{"template": "Mirror"}]}})");
        write("templates/Spiky.json",
              R"({"root": {"name": "Spiky", "children": [{"name": "Spike", "position": [0, 1e300, 0]}]}})");
        write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
    }
    void TearDown() override {
        fs::remove_all(content);
        WorldTest::TearDown();
    }
    // The path is relative to the content folder. A file stream creates no folders, so scenes and
    // templates have to exist already.
    void write(const std::string& rel, const std::string& text) { std::ofstream(content / rel) << text; }
};

TEST_F(SceneLimits, NumbersOutOfRangeAndDeepNestingAreRefusedByName) {
    // The values sit just past different limits. 1e400 exceeds a double and is refused while
    // parsing, so its error has a line number; 1e300 fits a double but not a float and is refused
    // at the field. 2147483648 is one past the largest 32-bit int. 4294967296 cut to 32 bits would
    // be layer 0, and 18446744073709551615 read as signed would be -1, so both could slip through
    // as plausible values. Depth 100 gets through the parser and meets the limit of 64 on
    // children.
    struct Case {
        const char* scene;
        std::string text;
        std::vector<std::string> mentions;
    } cases[] = {
        {"BeyondDouble",
         probeWith(R"("amount": 1e400)"),
         {"BeyondDouble.json", "line ", "number out of range: 1e400", "object \"Broken\"", "field \"amount\""}},
        {"BeyondFloat", probeWith(R"("amount": 1e300)"), {"BeyondFloat.json", "'Broken'", "field 'amount'", "out of range"}},
        {"HugePosition", oneObject(R"("position": [0, 1e300, 0])"), {"HugePosition.json", "'Broken'", "position", "float range"}},
        {"HugeVectorField",
         oneObject(R"("components": [{"type": "Transform", "fields": {"localScale": [1, -1e39, 1]}}])"),
         {"HugeVectorField.json", "'Broken'", "component 'Transform'", "field 'localScale'"}},
        {"UnsignedMaxInt", probeWith(R"("hits": 18446744073709551615)"), {"UnsignedMaxInt.json", "field 'hits'", "out of range"}},
        {"IntPastInt32", probeWith(R"("hits": 2147483648)"), {"IntPastInt32.json", "field 'hits'", "out of range"}},
        {"ListElementOutOfRange",
         probeWith(R"("numbers": [1, 2, 9999999999])"),
         {"ListElementOutOfRange.json", "field 'numbers'", "[2]"}},
        {"Layer2To32", oneObject(R"("layer": 4294967296)"), {"Layer2To32.json", "'Broken'", "layer"}},
        {"UnsignedId", oneObject(R"("id": 18446744073709551615)"), {"UnsignedId.json", "'Broken'", "id"}},
        {"InstanceLayer",
         R"({"objects": [{"template": "Walker", "layer": 40}]})",
         {"InstanceLayer.json", "instance of 'Walker'", "layer"}},
        {"InsideATemplate",
         R"({"objects": [{"template": "Spiky"}]})",
         {"InsideATemplate.json", "instance of 'Spiky'", "Spiky.json", "'Spiky/Spike'", "position"}},
        {"DeepChildren", nested(20000), {"DeepChildren.json", "nested deeper than"}},
        {"DeepButParsable", nested(100), {"DeepButParsable.json", "children nested deeper than 64 levels"}},
        {"TemplateContainsItself",
         R"({"objects": [{"template": "Mirror"}]})",
         {"TemplateContainsItself.json", "instance of 'Mirror'", "contains an instance of itself"}},
    };
    // The baseline that each refused scene must leave alone, both in the number of objects and in
    // the active scene's name.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Good"));
    const std::size_t before = World::get().objects().size();
    for (const Case& c : cases) {
        // Each case becomes a real file named after its scene, so the error can be checked for
        // that file name.
        write(std::string("scenes/") + c.scene + ".json", c.text);
        std::string err;
        EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene, &err)) << c.scene;
        // The whole error is searched, but only its first 400 characters are printed on failure.
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << c.scene << ": " << err.substr(0, 400);
        EXPECT_EQ(World::get().objects().size(), before) << c.scene << " left objects behind";
        EXPECT_EQ(SceneManager::activeSceneName(), "Good");
    }
}

TEST_F(SceneLimits, RealisticNestingStillLoads) {
    // Forty levels stay below the limit of 64, so the depth check must let them pass.
    write("scenes/Nested.json", nested(40));
    EXPECT_TRUE(SceneManager::LoadSceneNow("Nested"));
}

// Trees built by code have no depth limit: walks over them keep to the heap.
TEST_F(SceneLimits, VeryDeepTreesBuiltInCodeWalkWithoutRecursion) {
    // Each object sits one unit above its parent, so the last one stands at y 20000, a whole
    // number that a float holds exactly. Reading its position, scale and rotation has to take in
    // all the ancestors.
    constexpr int kDepth = 20000;
    GameObject* top = GameObject::Create("Top");
    Transform* t = top->transform();
    for (int i = 0; i < kDepth; ++i) {
        GameObject* g = GameObject::Create("N");
        g->transform()->SetParent(t, false);
        g->transform()->localPosition({0, 1, 0});
        g->transform()->localScale({1, 1, 1});
        t = g->transform();
    }
    EXPECT_FLOAT_EQ(t->position().y, float(kDepth));
    EXPECT_FLOAT_EQ(t->lossyScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t->rotation().w, 1.0f);
    GameObject* copy = Templates::Clone(top, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    Transform* c = copy->transform();
    int depth = 0;
    // Counted with a loop, as a recursive count could itself exhaust the stack at this depth. The
    // top object is not counted, which leaves exactly kDepth steps.
    while (c->childCount() > 0) {
        c = c->GetChild(0);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    // Destroying the trees walks them too, so both go here at full depth and not as a side effect
    // of the teardown.
    World::get().DestroyImmediate(copy);
    World::get().DestroyImmediate(top);
}

} // namespace
} // namespace gs::test
