/*
 * Checks materials at three levels: the property tables of a Material on its own, the copies a
 * renderer makes of a shared asset, and loading from JSON files, with a small outline visibility
 * test beside them. In-memory tests mostly start from one sample material, while the asset tests
 * write files to a temporary folder, point Assets at it and load by name. Renderer tests create a
 * World before their GameObjects and compare pointers to tell the shared asset from a copy. Bad
 * input is judged both by the captured log text and by the values left in the material.
 */
#include "engine/geom/Material.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/geom/MeshRenderer.h"
#include "engine/geom/Outline.h"

using namespace engine;

namespace {

// Declares both "_BaseColor" and the lower-case "_color", with different values, so a test can
// tell that the main colour goes to the first and leaves the second alone. "_Color" is
// deliberately absent, which lets the exact-name check fail on case alone.
std::shared_ptr<Material> BodyMaterial() {
    auto m = std::make_shared<Material>("Body");
    m->DefineColor("_BaseColor", Color(0.2f, 0.4f, 0.6f, 1.f));
    m->DefineColor("_color", Color::white());
    m->DefineFloat("_Smoothness", 0.5f);
    m->DefineTexture("_BaseMap", "textures/body");
    return m;
}

// Gives each test its own asset root on disk. Files must be written with Write before the matching
// Load call, since the folder starts without any materials.
class MaterialAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // one folder.
        dir_ = std::filesystem::temp_directory_path() / ("busfare_mat_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "data/materials");
        // The old root has to be read before SetRoot replaces it, or TearDown would have nothing
        // to restore.
        previous_ = Assets::root();
        Assets::SetRoot(dir_);
    }
    void TearDown() override {
        // The root is put back before the folder goes, so Assets does not point at a deleted
        // directory.
        Assets::SetRoot(previous_);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when a load follows.
        std::ofstream(dir_ / "data/materials" / (name + ".json")) << text;
    }
    World world_;
    std::filesystem::path dir_, previous_;
};

}  // namespace

TEST(Material, HasPropertyAnswersDeclaredNamesOnly) {
    auto m = BodyMaterial();
    EXPECT_TRUE(m->HasProperty("_color"));
    EXPECT_TRUE(m->HasProperty("_Smoothness"));
    EXPECT_FALSE(m->HasProperty("_Color"));  // names are exact
    EXPECT_FALSE(m->HasProperty("_Metallic"));
    // Setting an undeclared name stores the value but does not add the property.
    m->SetFloat("_Metallic", 0.3f);
    // The value can be read back although the next check still finds the name undeclared: stored
    // values and declarations are separate.
    EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.3f);
    EXPECT_FALSE(m->HasProperty("_Metallic"));
    EXPECT_EQ(m->GetColor("_Nothing"), Color::clear());
}

TEST(Material, MainColourTextureEmissionAndQueue) {
    auto m = BodyMaterial();
    EXPECT_STREQ(m->mainColorProperty(), "_BaseColor");
    // With "_BaseColor" declared, the short SetColor writes there; "_color" must stay white.
    m->SetColor(Color::red());
    EXPECT_EQ(m->GetColor("_BaseColor"), Color::red());
    EXPECT_EQ(m->GetColor("_color"), Color::white());
    EXPECT_EQ(m->mainTexture(), "textures/body");

    // Neither "_BaseColor" nor "_BaseMap" is declared here, so the main colour and texture fall
    // back to "_Color" and "_MainTex".
    Material legacy("Old", "Standard");
    legacy.DefineColor("_Color", Color::green());
    legacy.DefineTexture("_MainTex", "t");
    EXPECT_EQ(legacy.color(), Color::green());
    EXPECT_EQ(legacy.mainTexture(), "t");

    Material e;
    e.DefineColor("_EmissionColor", Color(2, 2, 0, 1));
    // The emission colour has a value but stays hidden until its keyword is on.
    EXPECT_EQ(e.emissionColor(), Color::black());
    e.EnableKeyword("_EMISSION");
    EXPECT_TRUE(e.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(e.emissionColor(), Color(2, 2, 0, 1));
    e.DisableKeyword("_EMISSION");
    // Turning off a keyword that is already off must be harmless.
    e.DisableKeyword("_EMISSION");
    EXPECT_FALSE(e.IsKeywordEnabled("_EMISSION"));

    // With no queue set, the answer follows the transparent flag at the time of the call; once
    // 2500 is set, that number wins even though the flag is still true.
    EXPECT_EQ(e.renderQueue(), RenderQueue::Geometry);
    e.transparent = true;
    EXPECT_EQ(e.renderQueue(), RenderQueue::Transparent);
    e.SetRenderQueue(2500);
    EXPECT_EQ(e.renderQueue(), 2500);
}

TEST(Renderer, MaterialCopiesArePerRenderer) {
    World world;
    // Held as pointer to const: the renderers get a material they may not edit, so a change has to
    // go through a copy.
    std::shared_ptr<const Material> asset = BodyMaterial();
    auto* r1 = GameObject::Create("p1")->AddComponent<MeshRenderer>();
    auto* r2 = GameObject::Create("p2")->AddComponent<MeshRenderer>();
    r1->SetSharedMaterial(asset);
    r2->SetSharedMaterial(asset);

    // The first material() call makes the copy and puts it in the renderer's slot, which is why
    // sharedMaterial() returns the copy further down.
    auto own = r1->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own.get(), asset.get());
    EXPECT_EQ(own->name, "Body (Instance)");
    EXPECT_TRUE(own->HasProperty("_color"));
    own->SetColor(Color(1, 1, 1, 0.2f));
    own->SetFloat("_Smoothness", 0.f);

    // The asset and the other renderer are untouched; the copy is kept and reused.
    EXPECT_EQ(asset->color(), Color(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_FLOAT_EQ(r2->sharedMaterial()->GetFloat("_Smoothness"), 0.5f);
    EXPECT_EQ(r2->sharedMaterial().get(), asset.get());
    EXPECT_EQ(r1->material().get(), own.get());
    EXPECT_EQ(r1->sharedMaterial().get(), own.get());
    EXPECT_TRUE(r1->HasInstance());
    EXPECT_FALSE(r2->HasInstance());

    // A swap drops the copy; the next access copies the new material.
    auto other = std::make_shared<Material>("Glass");
    // After the swap sharedMaterial() is the new object itself; only the following material() call
    // makes a copy again, named after the new material.
    r1->SetMaterial(other);
    EXPECT_FALSE(r1->HasInstance());
    EXPECT_EQ(r1->sharedMaterial().get(), other.get());
    EXPECT_NE(r1->material().get(), other.get());
    EXPECT_EQ(r1->material()->name, "Glass (Instance)");
}

TEST(Renderer, MaterialArraysKeepEmptySlots) {
    World world;
    auto* r = GameObject::Create("r")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);  // no slot yet
    auto a = BodyMaterial();
    // The same asset sits in slots 0 and 2 around an empty one, so the checks show that copies are
    // made per slot, not per asset, and that a null slot keeps its position.
    r->SetSharedMaterials({a, nullptr, a});
    auto mats = r->materials();
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_EQ(mats[1], nullptr);
    EXPECT_NE(mats[0].get(), mats[2].get());  // each slot its own copy
    EXPECT_NE(mats[0].get(), a.get());
    EXPECT_EQ(r->materials()[0].get(), mats[0].get());
}

TEST(Outline, FollowsEnabledAndActive) {
    World world;
    GameObject* go = GameObject::Create("passenger");
    auto* o = go->AddComponent<Outline>();
    o->color = Color::yellow();
    o->width = 5.f;
    EXPECT_TRUE(o->visible());
    o->SetEnabled(false);
    EXPECT_FALSE(o->visible());
    // Enabled again first, so that the inactive object is the only reason left for the outline to
    // be hidden.
    o->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(o->visible());
}

TEST_F(MaterialAssets, LoadsFromDataFolder) {
    Write("bus", R"({"name": "Bus", "shader": "Lit", "transparent": true,
        "colors": {"_BaseColor": [1, 0.5, 0], "_color": "#FF000080", "_Tint": {"r": 0.5, "g": 0.25, "b": 1}},
        "floats": {"_Smoothness": 0.25}, "textures": {"_BaseMap": "textures/bus"},
        "vectors": {"_Tiling": [2, 2]}, "keywords": ["_EMISSION"], "renderQueue": 3100})");
    auto m = Assets::Load<Material>("materials/bus");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Bus");
    EXPECT_TRUE(m->transparent);
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
    // The hex alpha 80 is 128 of 255, about 0.502, which has no exact decimal form; hence the
    // tolerance.
    EXPECT_NEAR(m->GetColor("_color").a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(m->GetColor("_color").r, 1.f);
    // Neither the object form nor the three-number form gives an alpha here, and both come out as
    // 1.
    EXPECT_EQ(m->GetColor("_Tint"), Color(0.5f, 0.25f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.25f);
    EXPECT_EQ(m->mainTexture(), "textures/bus");
    EXPECT_EQ(m->GetVector("_Tiling"), Vector4(2, 2, 0, 0));
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m->renderQueue(), 3100);
    EXPECT_EQ(Assets::Load<Material>("materials/bus").get(), m.get());  // loaded once

    // Written back and read again, it is the same material.
    Json j = *m;
    // Starts from a blank material, so whatever matches afterwards must have come through the
    // JSON.
    Material again;
    EXPECT_EQ(engine::ReadFields(j, again, "again.json"), 0);
    EXPECT_TRUE(again.HasProperty("_color"));
    EXPECT_EQ(again.GetColor("_color"), m->GetColor("_color"));
    EXPECT_EQ(again.renderQueue(), 3100);
}

// A bad member is named with the file and the field and left out; the rest of the material loads.
TEST_F(MaterialAssets, BadFieldNamesFileAndFieldAndTheRestLoads) {
    // `member` is one JSON member without its outer braces; `field` is the text expected right
    // after "field " in the log line.
    struct Case {
        const char* member;
        const char* field;
    };
    // The value 1e99 is valid JSON but far above the largest float, about 3.4e38, so it tests the
    // range check rather than the parser.
    const Case cases[] = {
        {R"("colors": {"_BaseColor": [1, "x", 0]})", "\"colors._BaseColor\""},
        {R"("colors": {"_BaseColor": "#GG0000"})", "\"colors._BaseColor\""},
        {R"("colors": {"_BaseColor": [1e99, 0, 0]})", "\"colors._BaseColor\""},
        {R"("colors": [1, 0, 0])", "\"colors\" is not an object"},
        {R"("floats": {"_Smoothness": "half"})", "\"floats._Smoothness\" is not a number"},
        {R"("floats": {"_Smoothness": 1e99})", "\"floats._Smoothness\" is out of range"},
        {R"("vectors": {"_Tiling": [2]})", "\"vectors._Tiling\""},
        {R"("textures": {"_BaseMap": 3})", "\"textures._BaseMap\" is not a string"},
        {R"("keywords": ["_FOG", 4])", "\"keywords[1]\" is not a string"},
        {R"("renderQueue": 1e99)", "\"renderQueue\" is out of range"},
        {R"("renderQueue": 6000)", "\"renderQueue\" is out of range"},
        {R"("renderQueue": 2500.5)", "\"renderQueue\" is not a whole number"},
        {R"("transparent": "yes")", "\"transparent\" is not true or false"},
        {R"("shader": 1)", "\"shader\" is not a string"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Each case gets a new asset name, because loading a name a second time returns the object
        // already loaded.
        const std::string name = "bad" + std::to_string(n++);
        Json text = Json::parse(R"({"name": "Bad", "floats": {"_Metallic": 0.5}, "keywords": ["_FOG"]})");
        // For the "half" case the file ends up with both "_Metallic": 0.5 and the bad
        // "_Smoothness", so one table holds a good and a bad entry. The bad keyword list repeats
        // "_FOG" because it replaces the original list.
        text.update(Json::parse(std::string("{") + c.member + "}"), true);  // tables merge, lists replace
        Write(name, text.dump());
        // Capture must begin before the load, which is when the errors are logged.
        LogCapture log;
        auto m = Assets::Load<Material>("materials/" + name);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(log.Contains("data/materials/" + name + ".json: field " + c.field, LogLevel::Error)) << c.field;
        // These checks run for every case: the good members are kept, and a rejected member leaves
        // its default, such as "Lit" for the shader or the Geometry queue for an unset number.
        EXPECT_EQ(m->name, "Bad");
        EXPECT_EQ(m->shader, "Lit");
        EXPECT_FALSE(m->transparent);
        EXPECT_EQ(m->renderQueue(), RenderQueue::Geometry);
        EXPECT_TRUE(m->HasProperty("_Metallic"));
        EXPECT_TRUE(m->IsKeywordEnabled("_FOG"));
        EXPECT_FALSE(m->HasProperty("_BaseColor"));
        EXPECT_FALSE(m->HasProperty("_Tiling"));
        EXPECT_FALSE(m->HasProperty("_BaseMap"));
    }
    // A fresh capture, so the count covers just the missing file: a null result and exactly one
    // error.
    LogCapture log;
    EXPECT_EQ(Assets::Load<Material>("materials/missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
