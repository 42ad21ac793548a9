#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal.
class Probe : public ComponentT<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
    std::vector<std::string>* journal = nullptr;
    std::string tag = "p";
    GameObject* other = nullptr;
    Probe* peer = nullptr;
    void Reflect(FieldVisitor& v) override {
        v.Field("other", other);
        v.Field("peer", peer);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) {
        if (journal) journal->push_back(tag + ":" + hook);
    }
};

// Switches its own object off when created, as views do.
class HidesOnAwake : public ComponentT<HidesOnAwake> {
public:
    static constexpr const char* kTypeName = "HidesOnAwake";
    int awakes = 0, enables = 0;
    void Awake() override {
        ++awakes;
        gameObject().SetActive(false);
    }
    void OnEnable() override { ++enables; }
};

using SceneTest = testing_support::EngineFixture;

TEST_F(SceneTest, HooksRunInOrderAcrossActivationAndDestroy) {
    std::vector<std::string> j;
    auto* obj = Canvas().CreateChild("A");
    auto* p = obj->AddComponent<Probe>();
    p->journal = &j;  // added after the hooks of AddComponent ran; start the journal now
    j.clear();
    Frame();
    Frame();
    obj->SetActive(false);
    obj->SetActive(true);
    obj->Destroy();
    Frame();
    // An object being destroyed gets no more Update, only its closing hooks at the end of the frame.
    EXPECT_EQ(j, (std::vector<std::string>{"p:Start", "p:Update", "p:Update", "p:OnDisable", "p:OnEnable",
                                           "p:OnDisable", "p:OnDestroy"}));
    EXPECT_EQ(Canvas().Find("A"), nullptr);
}

TEST_F(SceneTest, InactiveObjectsAwakeOnlyWhenFirstActivated) {
    std::vector<std::string> j;
    auto holder = std::make_unique<GameObject>("Inactive", false);
    auto* child = holder->CreateChild("Child");
    child->AddComponent<Probe>()->journal = &j;
    GameObject* raw = Canvas().AddChild(std::move(holder));
    Frame();
    EXPECT_TRUE(j.empty());
    raw->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
}

TEST_F(SceneTest, ObjectThatHidesItselfInAwakeStaysOffAndAwakesOnce) {
    auto holder = std::make_unique<GameObject>("View", false);
    auto* h = holder->AddComponent<HidesOnAwake>();
    GameObject* view = Canvas().AddChild(std::move(holder));
    view->SetActive(true);
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_EQ(h->awakes, 1);
    EXPECT_EQ(h->enables, 0);
    view->SetActive(true);
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(h->awakes, 1);
    EXPECT_EQ(h->enables, 1);
}

TEST_F(SceneTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = Canvas().CreateChild("Outside");
    auto source = std::make_unique<GameObject>("Item", false);
    GameObject* label = source->CreateChild("Label");
    auto* labelProbe = label->AddComponent<Probe>();
    auto* p = source->AddComponent<Probe>();
    p->other = label;
    p->peer = labelProbe;
    labelProbe->other = outside;

    auto copy = GameObject::Instantiate(*source);
    auto* cp = copy->GetComponent<Probe>();
    GameObject* copyLabel = copy->Find("Label");
    ASSERT_NE(copyLabel, nullptr);
    EXPECT_NE(copyLabel, label);
    EXPECT_EQ(cp->other, copyLabel);
    EXPECT_EQ(cp->peer, copyLabel->GetComponent<Probe>());
    EXPECT_EQ(copyLabel->GetComponent<Probe>()->other, outside);
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(SceneTest, FindWalksPathsAndParents) {
    GameObject* a = Canvas().CreateChild("A");
    GameObject* b = a->CreateChild("B");
    b->CreateChild("C");
    EXPECT_EQ(Canvas().Find("A/B/C")->Path(), "Canvas/A/B/C");
    EXPECT_EQ(b->Find("../B/C"), b->Find("C"));
    EXPECT_EQ(Canvas().Find("A/X"), nullptr);
}

TEST_F(SceneTest, RectsFollowAnchorsPivotAndParent) {
    GameObject* panel = Canvas().CreateChild("Panel");
    panel->rect.Stretch();
    panel->rect.sizeDelta = {-80, -80};  // 40 px margin on each side
    GameObject* box = panel->CreateChild("Box");
    box->rect.anchorMin = box->rect.anchorMax = {1, 1};
    box->rect.pivot = {1, 1};
    box->rect.sizeDelta = {100, 50};
    // The box's top-right corner sits at the panel's top-right corner: 40 px in from the canvas's.
    Vector2 topRight = box->WorldMatrix().Apply({box->LocalRect().xMax(), box->LocalRect().yMax()});
    EXPECT_FLOAT_EQ(topRight.x, 1080 - 40);
    EXPECT_FLOAT_EQ(topRight.y, 40);  // y down on screen
    EXPECT_EQ(panel->Size(), Vector2(1000, 1840));
}

}  // namespace
