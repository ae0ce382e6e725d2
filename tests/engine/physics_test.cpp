// Trigger contacts between bodies and triggers, collider bounds, raycasts and taps.
#include "engine/physics.h"

#include <functional>
#include <string>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/runtime.h"

namespace fw {
namespace {

// Steps the runtime's physics by a sixtieth of a second and checks who is told of a contact, which
// world bounds and raycast hits come out, and when a press counts as a tap. Box makes an object
// with a collider and a Contacts component, which logs its callbacks in the order they arrive.
// Tests change the scene between steps or from inside a callback and then compare whole logs, so
// order and repeats matter as much as names. Parameterised fixtures run the same helpers over
// tables of cases.
constexpr float kStep = 1.0f / 60.0f;

// Records the objects it meets and the taps it gets.
class Contacts : public Component {
public:
    // Repeats are kept, so comparing this list checks the number and the order of entries at once.
    std::vector<std::string> entered;
    int taps = 0;
    // Lets a test change the scene while contacts are being reported; left empty it does nothing.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        // The name is copied before the hook runs, because the hook may hide or destroy the other
        // object.
        entered.push_back(other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void OnTap() override { ++taps; }
};

using Names = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
protected:
    // The collider keeps its default size, one unit on each side: the raycast test hits a box
    // centred at z = 5 at distance 4.5. Pass body to put the Body on this same object, or a parent
    // that carries one to test a body above its collider.
    GameObject& Box(std::string name, glm::vec3 position, bool trigger, bool body = false,
                    GameObject* parent = nullptr) {
        GameObject& o = rt.CreateObject(std::move(name), parent);
        o.transform.localPosition = position;
        if (body) o.AddComponent<Body>();
        o.AddComponent<BoxCollider>().isTrigger = trigger;
        o.AddComponent<Contacts>();
        return o;
    }
    // The result is dereferenced without a check, so pass objects made by Box, which have a
    // Contacts component.
    static Contacts& Log(GameObject& o) { return *o.GetComponent<Contacts>(); }
    void Step() { rt.Step(kStep); }

    // The runtime holds all the objects that the tests refer to. GoogleTest builds a new fixture
    // for each test, so no collider or contact carries over.
    Runtime rt{platform::Services{}};
};

TEST_F(PhysicsTest, TriggerEnterFiresOncePerEntryOnBothSides) {
    GameObject& station = Box("station", {0, 0, 0}, /*trigger=*/true);
    // The body flag sits on the item; its collider is on a child.
    GameObject& item = rt.CreateObject("item");
    item.AddComponent<Body>();
    GameObject& box = Box("box", {0, 0, 0}, /*trigger=*/false, /*body=*/false, &item);
    // Five units away the unit boxes are well apart, so the first step must report nothing.
    item.transform.localPosition = {5, 0, 0};

    Step();
    EXPECT_TRUE(Log(station).entered.empty());

    // Unit boxes overlap when their centres are less than 1 apart, so 0.6 is inside. The first
    // step reports the entry and the two after it must stay silent.
    item.transform.localPosition = {0.6f, 0, 0};
    Step();
    Step();
    Step();
    EXPECT_EQ(Log(station).entered, Names{"box"});
    EXPECT_EQ(Log(box).entered, Names{"station"});
    // Both sides are told, yet the pair is stored as one contact.
    EXPECT_EQ(rt.physics().contactCount(), 1u);

    item.transform.localPosition = {5, 0, 0};
    // The step taken while the item is away ends the contact, which makes the return a second
    // entry.
    Step();
    item.transform.localPosition = {0, 0, 0};
    Step();
    EXPECT_EQ(Log(station).entered, (Names{"box", "box"}));

    // A collider switched off and on while inside counts as a new entry.
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    // No step runs between off and on, and the position is unchanged, so the contact has to be
    // dropped by the switching itself.
    box.GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Log(station).entered, (Names{"box", "box", "box"}));
    EXPECT_EQ(Log(box).entered, (Names{"station", "station", "station"}));
}

// One combination of flags with the entries expected. Taken together the cases say that a pair
// meets when at least one side is a trigger and at least one side has a body; either one alone is
// not enough.
struct PairCase {
    const char* name;
    bool aBody, aTrigger, bBody, bTrigger;
    size_t entries;  // on each side
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PhysicsPairTest, OnlyBodiesEnterTriggers) {
    const PairCase& c = GetParam();
    GameObject& a = Box("a", {0, 0, 0}, c.aTrigger, c.aBody);
    // Half a unit apart, the boxes overlap without lying exactly on each other.
    GameObject& b = Box("b", {0.5f, 0, 0}, c.bTrigger, c.bBody);
    Step();
    // A contact wrongly reported again in a second step would raise the count to 2.
    Step();
    EXPECT_EQ(Log(a).entered.size(), c.entries);
    EXPECT_EQ(Log(b).entered.size(), c.entries);
}

// In TwoTriggerBodiesMeetOnce either side could start the contact, and it must still be reported
// once. The last argument names each test after its case, so the names have to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsPairTest,
    ::testing::Values(PairCase{"BodyIntoTrigger", true, false, false, true, 1},
                      PairCase{"TriggerBodyIntoTrigger", true, true, false, true, 1},
                      PairCase{"TwoTriggerBodiesMeetOnce", true, true, true, true, 1},
                      PairCase{"BodyAgainstSolid", true, false, false, false, 0},
                      PairCase{"TwoSolidBodies", true, false, true, false, 0},
                      PairCase{"TriggersWithoutBodies", false, true, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SwitchingTheBodyOffStopsContactsUntilItIsOnAgain) {
    GameObject& station = Box("station", {0, 0, 0}, /*trigger=*/true);
    GameObject& item = rt.CreateObject("item");
    Body& body = item.AddComponent<Body>();
    // The collider sits 5 units to the side of its item, so moving the item to x = -5 brings it
    // onto the station at the origin.
    Box("box", {5, 0, 0}, /*trigger=*/false, /*body=*/false, &item);
    Step();

    body.SetEnabled(false);
    item.transform.localPosition = {-5, 0, 0};
    Step();
    EXPECT_TRUE(Log(station).entered.empty());

    body.SetEnabled(true);
    // Nothing has moved since the last step; switching the body on while the boxes overlap is
    // enough for an entry.
    Step();
    EXPECT_EQ(Log(station).entered, Names{"box"});

    // Hiding and showing the object keeps the body on.
    item.SetActive(false);
    // Here a step runs while the item is hidden. The body was not switched on again by hand, so
    // the second entry shows that it kept its own setting.
    Step();
    item.SetActive(true);
    Step();
    EXPECT_EQ(Log(station).entered, (Names{"box", "box"}));
}

TEST_F(PhysicsTest, ACallbackThatDisablesTheBodyStopsItsLaterContacts) {
    GameObject& first = Box("first", {0, 0, 0}, /*trigger=*/true);
    GameObject& second = Box("second", {0, 0, 0}, /*trigger=*/true);
    GameObject& item = Box("item", {0, 0, 0}, /*trigger=*/false, /*body=*/true);
    // The first station takes the item back to its pool.
    Log(first).onEnter = [](Collider& other) { other.gameObject().SetActive(false); };

    Step();
    EXPECT_EQ(Log(first).entered, Names{"item"});
    // The station is told first in this pair and hides the item, so the item's own callback for
    // the same contact is dropped as well.
    EXPECT_TRUE(Log(item).entered.empty());
    EXPECT_TRUE(Log(second).entered.empty());
    // The interrupted contact is not remembered, which is why the item enters the first station
    // again once it is back.
    EXPECT_EQ(rt.physics().contactCount(), 0u);

    // With the hook still set, the item would be hidden again before it could reach the second
    // station.
    Log(first).onEnter = nullptr;
    item.SetActive(true);
    Step();
    EXPECT_EQ(Log(first).entered, (Names{"item", "item"}));
    EXPECT_EQ(Log(second).entered, Names{"item"});
    // Both stations overlap the item completely; they are met in the order they were created.
    EXPECT_EQ(Log(item).entered, (Names{"first", "second"}));
}

TEST_F(PhysicsTest, CollidersLeavingAndComingBackInACallbackKeepTheirOrder) {
    GameObject& station = Box("station", {0, 0, 0}, /*trigger=*/true);
    std::vector<GameObject*> items;
    for (const char* name : {"a", "b", "c", "d"})
        items.push_back(&Box(name, {0, 0, 0}, /*trigger=*/false, /*body=*/true));
    // Meeting a, the station sends b and c away and brings c straight back.
    Log(station).onEnter = [&](Collider& other) {
        // The hook also runs for later arrivals, and those must not change the scene again.
        if (other.gameObject().name != "a") return;
        items[1]->SetActive(false);
        items[2]->SetActive(false);
        // Coming back puts c behind d in the order, and it is not met until the next step.
        items[2]->SetActive(true);
    };
    Step();
    // b is gone and c has just rejoined, so of the three items after a only d is left for this
    // step.
    EXPECT_EQ(Log(station).entered, (Names{"a", "d"}));

    Log(station).onEnter = nullptr;
    items[1]->SetActive(true);
    Step();
    // a and d are still inside and report nothing new. c came back before b was switched on, so it
    // is met first.
    EXPECT_EQ(Log(station).entered, (Names{"a", "d", "c", "b"}));
    // The station and its four items.
    EXPECT_EQ(rt.physics().colliderCount(), 5u);
    EXPECT_EQ(rt.physics().contactCount(), 4u);

    // All leave and come back: the entries follow the order the colliders came in. Then d
    // goes for good, which touches no one else.
    auto leaveAndReturn = [&] {
        for (GameObject* item : items) item->transform.localPosition.x = 5;
        // The step at x = 5 ends the contacts, so the return in the next step gives new entries
        // for the items that are active.
        Step();
        for (GameObject* item : items) item->transform.localPosition.x = 0;
        Step();
    };
    leaveAndReturn();
    EXPECT_EQ(Log(station).entered, (Names{"a", "d", "c", "b", "a", "d", "c", "b"}));
    items[3]->SetActive(false);
    leaveAndReturn();
    // Taking d out of the middle must not reorder the rest. If the last collider were moved into
    // its gap, the entries would read a, b, c instead of a, c, b.
    EXPECT_EQ(Log(station).entered, (Names{"a", "d", "c", "b", "a", "d", "c", "b", "a", "c", "b"}));
    EXPECT_EQ(rt.physics().colliderCount(), 4u);
}

TEST_F(PhysicsTest, TriggersThatAppearOrJumpAreMetInTheSameStep) {
    GameObject& far = Box("far", {0, 0, 0}, /*trigger=*/true);
    Box("item", {10, 0, 0}, /*trigger=*/false, /*body=*/true);
    // The plate overlaps the item from the start but is solid, so at first there is nothing to
    // report.
    GameObject& plate = Box("plate", {10, 0, 0.5f}, /*trigger=*/false);
    Step();
    EXPECT_TRUE(Log(plate).entered.empty());

    // The flag is a plain field that is set without a call, so the step has to read its present
    // value.
    plate.GetComponent<BoxCollider>()->isTrigger = true;
    Step();
    EXPECT_EQ(Log(plate).entered, Names{"item"});

    // The trigger jumps onto an item that has not moved and has no body of its own, so looking at
    // moved bodies alone would miss this contact.
    far.transform.localPosition = {10, 0, -0.5f};
    Step();
    EXPECT_EQ(Log(far).entered, Names{"item"});
    // The item now touches both the plate and the trigger that jumped in.
    EXPECT_EQ(rt.physics().contactCount(), 2u);
}

TEST_F(PhysicsTest, ObjectsDestroyedInACallbackStillLeaveCleanly) {
    GameObject& station = Box("station", {0, 0, 0}, /*trigger=*/true);
    Box("item", {0, 0, 0}, /*trigger=*/false, /*body=*/true);
    // The item is destroyed while its contact is still being reported.
    Log(station).onEnter = [&](Collider& other) { rt.Destroy(other.gameObject()); };
    Step();
    // A second step would show a leftover of the destroyed item as another entry or a stale
    // contact.
    Step();
    EXPECT_EQ(Log(station).entered, Names{"item"});
    // The station's collider is the one that remains.
    EXPECT_EQ(rt.physics().colliderCount(), 1u);
    EXPECT_EQ(rt.physics().contactCount(), 0u);
}

// One placement of a box and the world bounds expected from it. min and max leave out the parent's
// own position, which the test adds.
struct BoundsCase {
    const char* name;
    glm::vec3 parentScale;
    glm::vec3 localPosition;
    glm::vec3 axis;
    float degrees;
    glm::vec3 center, size;
    glm::vec3 min, max;
};
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.name;
}

class ColliderBoundsTest : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ColliderBoundsTest, EnclosesTheTransformedBox) {
    const BoundsCase& c = GetParam();
    GameObject& parent = rt.CreateObject("parent");
    // The parent stands away from the origin, so bounds that leave out its position fail in every
    // case.
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.localScale = c.parentScale;
    GameObject& o = rt.CreateObject("o", &parent);
    o.transform.localPosition = c.localPosition;
    o.transform.localRotation = glm::angleAxis(glm::radians(c.degrees), c.axis);
    auto& box = o.AddComponent<BoxCollider>();
    box.center = c.center;
    box.size = c.size;
    glm::vec3 min, max;
    box.WorldBounds(min, max);
    for (int i = 0; i < 3; ++i) {
        // The comparison is 1 for x and 0 for y and z, so the parent's offset is added on x alone:
        // in Plain the x range 0 to 2 becomes 10 to 12.
        EXPECT_NEAR(min[i], c.min[i] + 10.0f * (i == 0), 1e-5f) << "axis " << i;
        EXPECT_NEAR(max[i], c.max[i] + 10.0f * (i == 0), 1e-5f) << "axis " << i;
    }
}

// A unit square turned by 45 degrees reaches half its diagonal from the centre, about 0.707.
const float kHalfDiagonal = 0.5f * std::sqrt(2.0f);
// ParentScale doubles the offset and the size, so x runs from 2 - 1 to 2 + 1. QuarterTurn swaps
// the extents of x and z: a size of (2, 1, 4) reaches 2 along x and 1 along z. RotatedCenter turns
// the centre (0, 1, 0) about z to (-1, 0, 0), which puts x between -1.5 and -0.5 and shows that
// the centre is rotated along with the box.
INSTANTIATE_TEST_SUITE_P(Cases, ColliderBoundsTest,
                         ::testing::Values(BoundsCase{"Plain",
                                                      {1, 1, 1},
                                                      {1, 2, 3},
                                                      {0, 1, 0},
                                                      0,
                                                      {0, 0, 0},
                                                      {2, 2, 2},
                                                      {0, 1, 2},
                                                      {2, 3, 4}},
                                           BoundsCase{"ParentScale",
                                                      {2, 2, 2},
                                                      {1, 0, 0},
                                                      {0, 1, 0},
                                                      0,
                                                      {0, 0, 0},
                                                      {1, 1, 1},
                                                      {1, -1, -1},
                                                      {3, 1, 1}},
                                           BoundsCase{"QuarterTurn",
                                                      {1, 1, 1},
                                                      {0, 0, 0},
                                                      {0, 1, 0},
                                                      90,
                                                      {0, 0, 0},
                                                      {2, 1, 4},
                                                      {-2, -0.5f, -1},
                                                      {2, 0.5f, 1}},
                                           BoundsCase{"EighthTurn",
                                                      {1, 1, 1},
                                                      {0, 0, 0},
                                                      {0, 1, 0},
                                                      45,
                                                      {0, 0, 0},
                                                      {1, 1, 1},
                                                      {-kHalfDiagonal, -0.5f, -kHalfDiagonal},
                                                      {kHalfDiagonal, 0.5f, kHalfDiagonal}},
                                           BoundsCase{"RotatedCenter",
                                                      {1, 1, 1},
                                                      {0, 0, 0},
                                                      {0, 0, 1},
                                                      90,
                                                      {0, 1, 0},
                                                      {1, 1, 1},
                                                      {-1.5f, -0.5f, -0.5f},
                                                      {-0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Items sliding along a lane under a turned, scaled holder past thin volumes: the step must
// report exactly the entries a brute-force check of every world box finds, in every frame.
struct SweepCase {
    const char* name;
    glm::vec3 holderPosition;
    float holderYaw;  // degrees about y
    glm::vec3 holderScale;
    float itemYaw;     // degrees about y
    bool volumesMove;  // the volumes slide onto resting items instead
    int volumes = 2;   // more than two: a row of them, each overlapping the next
};
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class ContactSweepTest : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

// Keeps its own table of who is inside what and expects an entry whenever an item goes from
// outside to inside. The complete logs are compared after each step, so a missed, extra or
// misplaced entry fails in the frame where it happens.
TEST_P(ContactSweepTest, EntriesMatchABruteForceCheck) {
    const SweepCase& c = GetParam();
    GameObject& holder = rt.CreateObject("holder");
    holder.transform.localPosition = c.holderPosition;
    holder.transform.localRotation = glm::angleAxis(glm::radians(c.holderYaw), glm::vec3(0, 1, 0));
    holder.transform.localScale = c.holderScale;
    std::vector<GameObject*> items;
    // The items take turns on three lanes at x = 0, -1 and -2, each 0.8 further along -z than the
    // one before; item 4, for example, starts at (-1, 0, -3.2).
    for (int i = 0; i < 12; ++i) {
        GameObject& item = Box("item" + std::to_string(i),
                               {-static_cast<float>(i % 3), 0, -0.8f * static_cast<float>(i)},
                               /*trigger=*/false, /*body=*/true, &holder);
        item.transform.localRotation = glm::angleAxis(glm::radians(c.itemYaw), glm::vec3(0, 1, 0));
        item.GetComponent<BoxCollider>()->size = {0.9f, 0.5f, 0.45f};
        items.push_back(&item);
    }
    // Thin volumes across the lanes, placed in the holder's space at two depths.
    std::vector<GameObject*> volumes;
    std::vector<float> depths{-3.1f, -5.3f};
    if (c.volumes > 2) {
        depths.clear();
        // The volumes are 0.2 deep and 0.15 apart, so neighbours overlap by 0.05; forty of them
        // reach from -1.0 to -6.85. An item can be inside several at once.
        for (int k = 0; k < c.volumes; ++k) depths.push_back(-1.0f - 0.15f * static_cast<float>(k));
    }
    for (float z : depths) {
        GameObject& v = Box("volume", {-1, 0, z}, /*trigger=*/true, /*body=*/false, &holder);
        // A width of 4 around x = -1 covers -3 to 1 in the holder's space, which takes in all
        // three lanes.
        v.GetComponent<BoxCollider>()->size = {4.0f, 0.6f, 0.2f};
        volumes.push_back(&v);
    }

    auto bounds = [](GameObject& o, glm::vec3& min, glm::vec3& max) {
        o.GetComponent<BoxCollider>()->WorldBounds(min, max);
    };
    // Indexed by item, then volume. It starts out all false, so items that overlap a volume in the
    // first frame count as entering it.
    std::vector<std::vector<bool>> inside(items.size(), std::vector<bool>(volumes.size()));
    std::vector<Names> expected(volumes.size());
    int entries = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // A slide of 0.0371 is far less than a volume's depth of 0.2, so an item cannot pass
        // through one between two frames. Over 300 frames it adds up to about 11 units along the
        // holder's z.
        for (GameObject* moving : c.volumesMove ? volumes : items)
            moving->transform.localPosition.z += c.volumesMove ? 0.0371f : -0.0371f;
        Step();
        for (size_t v = 0; v < volumes.size(); ++v) {
            glm::vec3 vMin, vMax;
            bounds(*volumes[v], vMin, vMax);
            // Items are checked in the order they were created, so the step must also report
            // entries of the same frame in that order.
            for (size_t i = 0; i < items.size(); ++i) {
                glm::vec3 iMin, iMax;
                bounds(*items[i], iMin, iMax);
                // Boxes overlap when each one's minimum is at or below the other's maximum on
                // every axis; merely touching counts. These are world bounds, so a turned item is
                // judged by the upright box around it and not by its exact shape.
                const bool now = glm::all(glm::lessThanEqual(iMin, vMax)) &&
                                 glm::all(glm::lessThanEqual(vMin, iMax));
                if (now && !inside[i][v]) {
                    expected[v].push_back(items[i]->name);
                    ++entries;
                }
                // Remembering the state keeps a staying item from counting again and lets one that
                // has left count anew.
                inside[i][v] = now;
            }
            ASSERT_EQ(Log(*volumes[v]).entered, expected[v]) << "frame " << frame;
        }
    }
    EXPECT_GE(entries, static_cast<int>(items.size()));  // each met a volume at least once
}

// The turns send the slide along different world directions: 180 degrees reverses it, 90 puts it
// along x, and 30 lines it up with neither axis. A scale of -1 mirrors the lanes, and VolumesMove
// lets the triggers do the moving. A step that relied on one fixed axis or direction would fail
// somewhere in this table.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactSweepTest,
    ::testing::Values(SweepCase{"Plain", {0, 0, 0}, 0, {1, 1, 1}, 0, false},
                      SweepCase{"FarAndReversed", {40, 2, 120}, 180, {1, 1, 1}, 0, false},
                      SweepCase{"QuarterTurnScaled", {3, 0, -7}, 90, {2, 1, 0.5f}, 0, false},
                      SweepCase{"SlantedHolder", {0, 0, 0}, 30, {1, 1, 1}, 0, false},
                      SweepCase{"TurnedItems", {0, 0, 0}, 0, {1, 1, 1}, 45, false},
                      SweepCase{"MirroredHolder", {1, 0, 1}, 0, {-1, 1, 1}, 0, false},
                      SweepCase{"VolumesMove", {0, 0, 0}, 90, {1, 1, 1}, 0, true},
                      SweepCase{"ManyVolumes", {2, 0, 5}, 30, {1, 1, 1}, 0, false, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidCollider) {
    // The far box is created first, so the hit must be chosen by distance and not by creation
    // order. The trigger and the box on the ignored layer are both closer than the expected hit
    // and have to be passed over.
    Box("far", {0, 0, 10}, false);
    Box("near", {0, 0, 5}, false);
    Box("sensor", {0, 0, 2}, /*trigger=*/true);
    Box("ignored", {0, 0, 3}, false).layer = Layers::NameToLayer("Ignore Raycast");

    RaycastHit hit;
    ASSERT_TRUE(rt.physics().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    // The near box is centred at 5 and reaches half a unit towards the ray, so its face is at 4.5.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_FLOAT_EQ(hit.point.z, 4.5f);

    // The limit of 4 ends the ray before the face at 4.5. The next two rays miss because one
    // points away and the other runs at height 2, above boxes that end at 0.5.
    EXPECT_EQ(rt.physics().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 4.0f), nullptr);
    EXPECT_EQ(rt.physics().Raycast(Ray{{0, 0, 0}, {0, 0, -1}}), nullptr);
    EXPECT_EQ(rt.physics().Raycast(Ray{{0, 2, 0}, {0, 0, 1}}), nullptr);
    // This ray starts inside the far box, which spans 9.5 to 10.5 along z; that counts as a hit at
    // distance 0.
    ASSERT_TRUE(rt.physics().Raycast(Ray{{0, 0, 10.2f}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
}

enum class Target { A, B, Nothing };
// Both covered cases put the same panel over box A and differ in the layer it is on.
enum class Cover { None, UiLayer, DefaultLayer };

struct TapCase {
    const char* name;
    Target press, release;
    Cover coverOverA;
    int tapsA, tapsB;
};
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class TapFixture : public PhysicsTest {
protected:
    void SetUp() override {
        GameObject& eye = rt.CreateObject("camera");
        // Placed ten units back and facing +z, the camera has both boxes in front of it, one to
        // each side.
        eye.transform.localPosition = {0, 0, -10};
        camera = &eye.AddComponent<Camera>();
        a = &Box("a", {-2, 0, 0}, false);
        b = &Box("b", {2, 0, 0}, false);
    }
    // Gives the pixel over the centre of a box, with the depth dropped. For Nothing it is a point
    // near the lower left corner of the screen, away from both boxes.
    glm::vec2 PointAt(Target t) const {
        if (t == Target::Nothing) return {5, 5};
        GameObject* o = t == Target::A ? a : b;
        return glm::vec2(camera->WorldToScreenPoint(o->transform.position(), rt.screenSize()));
    }
    // Lays a panel 200 pixels square over box A. It reads the camera and the box, so SetUp must
    // have run before.
    void CoverA(int layer) {
        GameObject& hud = rt.CreateObject("hud");
        hud.AddComponent<Canvas>();
        GameObject& panel = rt.CreateObject("panel", &hud);
        panel.layer = layer;
        auto& rect = panel.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = glm::vec2(0);
        rect.anchoredPosition = PointAt(Target::A);  // screen and canvas units agree at 1080x1920
        rect.sizeDelta = {200, 200};
        panel.AddComponent<Image>();
    }

    Camera* camera = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

class TapTest : public TapFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, NeedsPressAndReleaseOnTheSameColliderClearOfTheInterface) {
    const TapCase& c = GetParam();
    if (c.coverOverA == Cover::UiLayer) CoverA(Layers::UI);
    if (c.coverOverA == Cover::DefaultLayer) CoverA(Layers::Default);
    rt.input().PointerDown(PointAt(c.press));
    // The step puts press and release into different frames, so the pressed collider has to be
    // remembered from one to the next.
    Step();
    rt.input().PointerUp(PointAt(c.release));
    Step();
    EXPECT_EQ(Log(*a).taps, c.tapsA);
    EXPECT_EQ(Log(*b).taps, c.tapsB);
}

// A tap needs the press and the release on the same box; starting on A and ending on B, or
// starting on nothing, gives none. The last two cases show that a panel blocks the tap when it is
// on the interface layer and lets it through when it is on the default one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapTest,
    ::testing::Values(
        TapCase{"SameCollider", Target::A, Target::A, Cover::None, 1, 0},
        TapCase{"OtherCollider", Target::B, Target::B, Cover::None, 0, 1},
        TapCase{"PressAReleaseB", Target::A, Target::B, Cover::None, 0, 0},
        TapCase{"PressNothingReleaseA", Target::Nothing, Target::A, Cover::None, 0, 0},
        TapCase{"InterfaceOnTop", Target::A, Target::A, Cover::UiLayer, 0, 0},
        TapCase{"NonInterfaceLayerOnTop", Target::A, Target::A, Cover::DefaultLayer, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapFixture, ColliderDisabledDuringThePressIsNotTapped) {
    const glm::vec2 point = PointAt(Target::A);
    rt.input().PointerDown(point);
    Step();
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    // The collider is on again before the release, so its state at that moment cannot reveal the
    // change; the remembered press must have been dropped when it was switched off.
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    rt.input().PointerUp(point);
    Step();
    EXPECT_EQ(Log(*a).taps, 0);

    // A press and release in one frame is a tap.
    rt.input().PointerDown(point);
    // No step runs in between, so one step has to handle both the press and the release.
    rt.input().PointerUp(point);
    Step();
    // The count is a running total, so 1 also confirms that the first gesture added nothing.
    EXPECT_EQ(Log(*a).taps, 1);
}

}  // namespace
}  // namespace fw
