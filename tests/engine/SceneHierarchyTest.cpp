// The scene hierarchy: activity along parents with OnEnable/OnDisable, parents
// and world transforms, destroying subtrees, copies of objects, the end of
// the frame, and interface rectangles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "support/FrameHarness.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using CallLog = std::vector<std::string>;
using ::testing::ElementsAre;

// Writes its lifecycle calls to a log shared with the test. The copy constructor adds an
// apostrophe to the name and keeps the same log pointer, so calls on a copy stand next to those on
// the original and can be told apart, as "item'" and "item".
struct HierarchyProbe : engine::Component {
    HierarchyProbe(CallLog* log, std::string name) : log(log), name(std::move(name)) {}
    HierarchyProbe(const HierarchyProbe& o) : Component(o), log(o.log), name(o.name + "'") {}
    CallLog* log;
    std::string name;
    void Awake() override {
        // A copy wakes up with its whole hierarchy in place.
        log->push_back(name + ".Awake children=" + std::to_string(gameObject().Children().size()));
    }
    void OnEnable() override { log->push_back(name + ".OnEnable"); }
    void OnDisable() override { log->push_back(name + ".OnDisable"); }
    void Update(float) override { log->push_back(name + ".Update"); }
    void OnDestroy() override { log->push_back(name + ".OnDestroy"); }
    void OnTransformParentChanged() override { log->push_back(name + ".Parent"); }
    // Lets Instantiate copy the component without knowing its concrete type.
    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

class SceneHierarchyTest : public ::testing::Test {
protected:
    // The screen size is static state and would otherwise carry over into later tests.
    ~SceneHierarchyTest() override { engine::Device::Reset(); }
    // Declared before the harness so that it is destroyed after it, since the probes in the engine
    // hold a raw pointer to this log.
    CallLog log;
    testsupport::FrameHarness h;
    engine::Engine& e = h.Engine();
};

TEST_F(SceneHierarchyTest, ActivityFollowsEveryAncestorWithEnableAndDisableCalls) {
    GameObject& root = e.CreateGameObject("Root");
    GameObject& child = e.CreateGameObject("Child", &root);
    child.AddComponent<HierarchyProbe>(&log, "c");
    // Drops the calls made while the component was added, leaving only the effects of the activity
    // changes.
    log.clear();

    root.Active = false;  // the child's own flag stays on
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    h.Step();
    child.Active = false;
    root.Active = true;  // still off through its own flag
    h.Step();
    child.SetActive(true);
    h.Step();
    auto& probe = *child.GetComponent<HierarchyProbe>();
    probe.Enabled = false;
    probe.Enabled = false;  // no second call
    h.Step();
    // The first OnDisable comes from the root going off. Swapping which of the two flags is off
    // gives no call, because the child stays inactive in the hierarchy throughout. Turning its own
    // flag on brings OnEnable and one Update, and disabling the component brings the last
    // OnDisable, after which the final step adds no Update.
    EXPECT_THAT(log, ElementsAre("c.OnDisable", "c.OnEnable", "c.Update", "c.OnDisable"));
}

TEST_F(SceneHierarchyTest, ReparentingKeepsWorldOrLocalValuesAndRefusesCycles) {
    GameObject& a = e.CreateGameObject("A");
    a.LocalPosition = {100, 50, 0};
    a.LocalScale = {2, 2, 1};
    GameObject& b = e.CreateGameObject("B");
    b.LocalPosition = {120, 70, 0};

    b.SetParent(&a);  // world position stays
    // The world offset from the parent is (20, 20), and the parent's scale of 2 turns it into a
    // local (10, 10).
    EXPECT_EQ(b.LocalPosition, (Vector3{10, 10, 0}));
    EXPECT_EQ(b.WorldPosition(), (Vector3{120, 70, 0}));
    EXPECT_EQ(b.LossyScale(), (Vector3{1, 1, 1}));

    GameObject& c = e.CreateGameObject("C");
    c.LocalPosition = {5, 5, 0};
    c.SetParent(&a, false);  // local values stay
    // Here the local (5, 5) is kept and doubled by the parent's scale: 100 + 10 and 50 + 10.
    EXPECT_EQ(c.WorldPosition(), (Vector3{110, 60, 0}));
    EXPECT_EQ(c.SiblingIndex(), 1);
    c.SetAsFirstSibling();
    EXPECT_THAT(a.Children(), ElementsAre(&c, &b));

    // Accepting this would make the two objects each other's ancestors, and a walk up the parents
    // would never end.
    a.SetParent(&b);  // b is a's child: refused
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(a.FindChild("B"), &b);
    // The slash separates levels, so this looks for a child of B and must not fall back to B
    // itself.
    EXPECT_EQ(a.FindChild("B/Nothing"), nullptr);
}

TEST_F(SceneHierarchyTest, DestroyingAnObjectDestroysItsSubtreeAndLeavesItsParent) {
    GameObject& root = e.CreateGameObject("Root");
    GameObject& mid = e.CreateGameObject("Mid", &root);
    GameObject& leaf = e.CreateGameObject("Leaf", &mid);
    leaf.AddComponent<HierarchyProbe>(&log, "leaf");
    log.clear();
    e.Destroy(mid);
    // No step has run, so the calls are made within Destroy, with OnDisable ahead of OnDestroy.
    EXPECT_THAT(log, ElementsAre("leaf.OnDisable", "leaf.OnDestroy"));
    EXPECT_TRUE(root.Children().empty());
    EXPECT_EQ(e.Find("Leaf"), nullptr);
}

TEST_F(SceneHierarchyTest, ACopyHasTheWholeTreeBeforeItsComponentsWake) {
    GameObject& original = e.CreateGameObject("Item");
    original.LocalScale = {0.5f, 0.5f, 1};
    original.AddComponent<HierarchyProbe>(&log, "item");
    GameObject& label = e.CreateGameObject("Label", &original);
    label.Active = false;
    label.AddComponent<engine::TextLabel>().SetText("7");
    GameObject& list = e.CreateGameObject("List");
    log.clear();

    GameObject& copy = e.Instantiate(original, &list);
    // The count of 1 shows that the label was already attached when the copy woke. The parent call
    // comes last, so the copy is put under the list only after it has been woken and enabled.
    EXPECT_THAT(log, ElementsAre("item'.Awake children=1", "item'.OnEnable", "item'.Parent"));
    EXPECT_EQ(copy.Parent(), &list);
    EXPECT_EQ(copy.LocalScale, original.LocalScale);
    GameObject* copiedLabel = copy.FindChild("Label");
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_NE(copiedLabel, &label);
    // The label's own flag was off in the original and is copied as it stands; it is not switched
    // on by instantiating.
    EXPECT_FALSE(copiedLabel->ActiveSelf());
    EXPECT_EQ(copiedLabel->GetComponent<engine::TextLabel>()->Text(), "7");
    EXPECT_EQ(copy.Scene(), original.Scene());
}

TEST_F(SceneHierarchyTest, EndOfFrameRunsAfterTheUpdatesAndNotForADestroyedOwner) {
    auto& probe = e.CreateGameObject("P").AddComponent<HierarchyProbe>(&log, "p");
    auto& gone = e.CreateGameObject("G").AddComponent<HierarchyProbe>(&log, "g");
    log.clear();
    e.AtEndOfFrame([&] { log.push_back("end"); }, &probe);
    e.AtEndOfFrame([&] { log.push_back("never"); }, &gone);
    e.Destroy(gone.gameObject());
    // Removes the calls that destroying the second object has just written, so the check sees only
    // the step.
    log.clear();
    h.Step();
    EXPECT_THAT(log, ElementsAre("p.Update", "end"));
}

TEST_F(SceneHierarchyTest, RectanglesFollowTheirAnchorsAndOffsets) {
    engine::Device::SetScreenSize(1080, 1920);
    GameObject& canvasObject = e.CreateGameObject("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::RectTransform>();
    canvas.SetScaleFactor(2);
    // The canvas rectangle is the screen divided by the scale factor: 1080 / 2 and 1920 / 2.
    EXPECT_EQ(canvasObject.GetComponent<engine::RectTransform>()->Size(), (Vector2{540, 960}));

    GameObject& panel = e.CreateGameObject("Panel", &canvasObject);
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.AnchorMin = {0, 0};
    rect.AnchorMax = {1, 1};  // stretched over the canvas
    rect.SizeDelta = {0, 0};
    rect.SetAnchoredPosition({0, 0});
    // Anchors from 0 to 1 span the whole parent, and SizeDelta is added to that span, so zero
    // means the same size as the canvas.
    EXPECT_EQ(rect.Size(), (Vector2{540, 960}));

    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    EXPECT_EQ(rect.OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rect.OffsetMax(), (Vector2{-30, -40}));
    // The offsets are measured from the anchor corners: 540 - 10 - 30 = 500 and 960 - 20 - 40 =
    // 900.
    EXPECT_EQ(rect.Size(), (Vector2{500, 900}));
    // Halfway between the two offsets on each axis: (10 - 30) / 2 and (20 - 40) / 2.
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{-10, -10}));

    // Gives the final height, not an addition to the stretched span, so the result is 100 although
    // the anchors cover 960.
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 100);
    EXPECT_EQ(rect.Size().y, 100);
}

}  // namespace
