#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LayoutTest : public testing_support::EngineFixture {
protected:
    GameObject* Load(const std::string& text, std::vector<std::string>& errors) {
        auto asset = std::make_unique<LayoutAsset>();
        asset->file = "test.json";
        asset->root = nlohmann::json::parse(text);
        return Layouts::Instantiate(*asset, &Canvas(), &errors);
    }
};

TEST_F(LayoutTest, BuildsTreeWithFieldsAndReferences) {
    std::vector<std::string> errors;
    GameObject* root = Load(R"({
        "name": "Menu", "rect": "stretch",
        "children": [
            {"name": "Play", "rect": {"anchor": [0.5, 0], "pos": [0, 200], "size": [600, 160]},
             "components": [{"type": "Image", "color": "#3a7bd5"},
                            {"type": "Button", "targetGraphic": "@Play"}],
             "children": [{"name": "Label", "rect": "stretch",
                           "components": [{"type": "Text", "text": "Играть — Jouer", "alignment": "MiddleCenter"}]}]},
            {"name": "Hidden", "active": false}
        ]})",
                           errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(root, nullptr);
    auto* button = root->Find("Play")->GetComponent<Button>();
    EXPECT_EQ(button->targetGraphic, root->Find("Play")->GetComponent<Image>());
    EXPECT_EQ(root->Find("Play")->GetComponent<Image>()->color, Color(0x3a / 255.f, 0x7b / 255.f, 0xd5 / 255.f, 1));
    EXPECT_EQ(root->Find("Play")->rect.sizeDelta, Vector2(600, 160));
    EXPECT_EQ(TextAt("Menu/Play"), "Играть — Jouer");
    EXPECT_FALSE(root->Find("Hidden")->ActiveSelf());
}

TEST_F(LayoutTest, ReportsEveryBadFieldWithFileAndPlace) {
    std::vector<std::string> errors;
    GameObject* root = Load(R"({
        "name": "Bad", "colour": 1,
        "components": [{"type": "Wobble"}, {"type": "Image", "sprite": "no/such/picture", "fillAmount": "full"}],
        "children": [{"name": "B", "components": [{"type": "Button", "targetGraphic": "@Nowhere", "speed": 3}]}]
        })",
                           errors);
    ASSERT_NE(root, nullptr);  // the rest loads
    std::vector<std::string> expected = {
        "test.json: /colour: unknown node field",
        "test.json: /components/0/type: unknown component 'Wobble'",
        "test.json: /components/1/sprite: missing asset 'no/such/picture'",
        "test.json: /components/1/fillAmount: expected a number",
        "test.json: /children/0/components/0/speed: unknown field of Button",
        "test.json: /children/0/components/0/targetGraphic: no object at '@Nowhere'",
    };
    std::sort(errors.begin(), errors.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(errors, expected);
    EXPECT_NE(root->GetComponent<Image>(), nullptr);
}

TEST_F(LayoutTest, ReferenceToObjectWithoutTheComponentIsReported) {
    std::vector<std::string> errors;
    Load(R"({"name": "R", "children": [{"name": "Plain"},
            {"name": "B", "components": [{"type": "Button", "targetGraphic": "@Plain"}]}]})",
         errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "test.json: /children/1/components/0/targetGraphic: '@Plain' has no Graphic");
}

TEST_F(LayoutTest, GridPlacesChildrenInFixedColumns) {
    std::vector<std::string> errors;
    GameObject* root = Load(R"({"name": "Grid", "rect": {"size": [400, 10], "pivot": [0, 1]},
        "components": [{"type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 5],
                        "constraintCount": 3, "fitContent": true}],
        "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"},
                     {"name": "Skip", "components": [{"type": "LayoutElement", "ignoreLayout": true}]}]})",
                           errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    engine->RunLayout();
    EXPECT_FLOAT_EQ(root->Size().y, 105);  // two rows of 50 and one gap of 5
    auto topLeft = [&](const char* n) {
        GameObject* c = root->Find(n);
        Vector2 local = c->LocalPosition();
        return Vector2{local.x - c->rect.pivot.x * 100, local.y + (1 - c->rect.pivot.y) * 50};
    };
    EXPECT_EQ(topLeft("2"), Vector2(220, 0));
    EXPECT_EQ(topLeft("3"), Vector2(0, -55));
    EXPECT_EQ(root->Find("Skip")->rect.sizeDelta, Vector2(100, 100));
}

int Count(const GameObject& o) {
    int n = 1;
    for (const auto& c : o.Children()) n += Count(*c);
    return n;
}
int Depth(const GameObject& o) {
    int d = 0;
    for (const auto& c : o.Children()) d = std::max(d, Depth(*c));
    return d + 1;
}

// A layout nested far too deeply is cut at the depth limit with one clear error, instead of
// running the builder out of stack.
TEST_F(LayoutTest, NestingIsCutAtTheDepthLimit) {
    constexpr int kLevels = 100000;
    std::string text;
    for (int i = 0; i < kLevels; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < kLevels; ++i) text += "]}";
    std::vector<std::string> errors;
    GameObject* root = Load(text, errors);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Depth(*root), 64);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("test.json: /children/0/children/0/", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(": objects nested deeper than 64; left out"), std::string::npos) << errors[0];
}

// A layout's problems name the file that was read, wherever its folder is, so the copy at
// fault can be found from the message alone.
TEST_F(LayoutTest, ProblemsNameTheFileThatWasRead) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("mappora-layouts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "layouts/menus");
    std::ofstream(dir / "layouts/menus/broken.json") << R"({"name": "Broken", "colour": "red"})";
    Resources folder(backend, {dir});
    RegisterLayoutLoader(folder);
    Resources* previous = Resources::CurrentOrNull();
    Resources::SetCurrent(&folder);
    std::vector<std::string> errors;
    Layouts::Load("menus/broken", &Canvas(), &errors);
    Resources::SetCurrent(previous);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (dir / "layouts/menus/broken.json").string() + ": /colour: unknown node field");
}

// Includes multiply: a layout that includes itself is refused at once, and one whose
// includes fan out is capped in total, each with the chain of includes that led there.
TEST_F(LayoutTest, IncludesThatRepeatOrMultiplyAreStoppedWithTheirChain) {
    auto put = [this](const std::string& name, const std::string& text) {
        auto asset = std::make_unique<LayoutAsset>();
        asset->name = "layouts/" + name;
        asset->file = "data/layouts/" + name + ".json";
        asset->root = nlohmann::json::parse(text);
        return static_cast<const LayoutAsset*>(engine->GetResources().Put(std::move(asset)));
    };
    auto fanOut = [](const char* include) {
        std::string children;
        for (int i = 0; i < 30; ++i) children += std::string(i ? "," : "") + include;
        return R"({"children": [)" + children + "]}";
    };

    std::vector<std::string> errors;
    Layouts::Instantiate(*put("t/self", R"({"children": [{"layout": "t/self"}, {"layout": "t/self"}]})"),
                         &Canvas(), &errors);
    const char* self = "data/layouts/t/self.json";
    EXPECT_EQ(errors, (std::vector<std::string>{
                          std::string(self) + ": /children/0/layout: the layout includes itself (" + self +
                              " > " + self + ")",
                          std::string(self) + ": /children/1/layout: the layout includes itself (" + self +
                              " > " + self + ")"}));

    // 30 × 30 × 30 objects, far past the cap.
    put("t/f2", fanOut("{}"));
    put("t/f1", fanOut(R"({"layout": "t/f2"})"));
    errors.clear();
    GameObject* root =
        Layouts::Instantiate(*put("t/f0", fanOut(R"({"layout": "t/f1"})")), &Canvas(), &errors);
    ASSERT_NE(root, nullptr);
    EXPECT_LE(Count(*root), 10000);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the layout makes more than 10000 objects; the rest is left out "
                             "(data/layouts/t/f0.json > data/layouts/t/f1.json > data/layouts/t/f2.json)"),
              std::string::npos)
        << errors[0];
}

// A panel that cannot work without its close button and title, and can without a hint.
class NeedsRefs : public ComponentT<NeedsRefs> {
public:
    static constexpr const char* kTypeName = "NeedsRefs";
    Button* btnClose = nullptr;
    GameObject* goTitle = nullptr;
    GameObject* goHint = nullptr;
    void Reflect(FieldVisitor& v) override {
        v.RequiredField("btnClose", btnClose);
        v.RequiredField("goTitle", goTitle);
        v.Field("goHint", goHint);
    }
};

// A layout that leaves out a reference a component requires is refused as a whole, and each
// missing reference is named with the file, the place in it and the object's path.
TEST_F(LayoutTest, MissingRequiredReferenceRefusesTheLayout) {
    ComponentRegistry::Instance().Register<NeedsRefs>();
    struct Case {
        const char* fields;
        std::vector<std::string> errors;
    };
    const std::string at = "test.json: /children/0/children/0/components/0/";
    const std::string refused = "'; the layout is refused";
    const Case cases[] = {
        {R"("btnClose": "@Panel/Close", "goTitle": "@Panel/Title")", {}},
        {R"("btnClose": "@Panel/Close", "goTitle": "@Panel/Title", "goHint": null)", {}},
        {R"("goTitle": "@Panel/Title")",
         {at + "btnClose: 'Shop/Panel/Body' must have its 'btnClose" + refused}},
        {R"("btnClose": "@Panel/Close", "goTitle": null)",
         {at + "goTitle: 'Shop/Panel/Body' must have its 'goTitle" + refused}},
        {R"("btnClose": "@Panel/Title", "goTitle": "@Panel/Title")",
         {at + "btnClose: '@Panel/Title' has no Button",
          at + "btnClose: 'Shop/Panel/Body' must have its 'btnClose" + refused}},
        {R"("btnClose": "@Panel/Close", "goTitle": "@Nowhere")",
         {at + "goTitle: no object at '@Nowhere'",
          at + "goTitle: 'Shop/Panel/Body' must have its 'goTitle" + refused}},
        {"",
         {at + "btnClose: 'Shop/Panel/Body' must have its 'btnClose" + refused,
          at + "goTitle: 'Shop/Panel/Body' must have its 'goTitle" + refused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::vector<std::string> errors;
        std::string fields = c.fields;
        const std::size_t before = Canvas().Children().size();
        GameObject* root = Load(R"({"name": "Shop", "children": [{"name": "Panel", "children": [
                {"name": "Body", "components": [{"type": "NeedsRefs")" +
                                    (fields.empty() ? "" : ", " + fields) + R"(}]},
                {"name": "Close", "components": [{"type": "Button"}]},
                {"name": "Title"}]}]})",
                                errors);
        EXPECT_EQ(errors, c.errors);
        if (c.errors.empty()) {
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->Find("Panel/Body")->GetComponent<NeedsRefs>()->btnClose,
                      root->Find("Panel/Close")->GetComponent<Button>());
        } else {
            EXPECT_EQ(root, nullptr);
            EXPECT_EQ(Canvas().Children().size(), before);  // nothing of it was added
        }
    }
}

}  // namespace
