// Sub-machine head: the item it picks, its level display and the held models at each moment.
#include "production/sub_machine_head_script.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "production/item_spots.h"
#include "production/production_fixture.h"

namespace fw {
namespace {

class SubMachineHeadTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] {
            world.MakeCore();
            line = &world.MakeLine({.position = {10.0f, 0.0f, 0.0f}});
            GameObject& o = world.Object("head");
            o.transform.localPosition = glm::vec3(10.0f, 1.0f, -3.0f);  // over lane 0 at z -3
            world.Object("body", &o);
            head = &o.AddComponent<SubMachineHeadScript>();
            for (int m = 0; m < 6; ++m) {
                GameObject& held = world.Object("held", &o);
                held.AddComponent<MeshRenderer>();
                held.AddComponent<Animator>();
                // Model 0 is an effect with a particle system on its child 0.
                GameObject& inner = world.Object("inner", &held);
                if (m == 0) inner.AddComponent<ParticleSystem>();
                head->itemList.push_back(&held.transform);
            }
        });
        world.Step();
    }
    // An item at an offset from the head (world units), not yet on the lanes.
    ProductScript* Item(float dx, float dz) {
        ProductScript* p = nullptr;
        world.Build([&] {
            GameObject& o = world.Object("item", &line->productHolder->gameObject());
            o.transform.localPosition = glm::vec3(dx, 0.0f, -3.0f + dz);
            p = &o.AddComponent<ProductScript>();
            p->productLineIdx = line->lineIdx;
        });
        return p;
    }
    // Exactly `items` on the line's lanes, in this order, as retiring and placing leave them.
    void OnLine(const std::vector<ProductScript*>& items) {
        while (!line->activeProducts().empty())
            line->ProductCompleted(line->activeProducts().back());
        for (ProductScript* p : items) p->Activate();
    }
    bool Shown(int i) const { return head->itemList[i]->gameObject().activeSelf(); }
    void ShowModelsUpTo(int last) {
        for (int i = 0; i < 6; ++i) head->itemList[i]->gameObject().SetActive(i <= last);
    }

    test::ProductionWorld world;
    ProductionLineScript* line = nullptr;
    SubMachineHeadScript* head = nullptr;
};

TEST_F(SubMachineHeadTest, CreationHidesBodyAndModelsAndLevelShowsThem) {
    EXPECT_EQ(head->model, head->gameObject().child(0));
    EXPECT_FALSE(head->model->activeSelf());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Shown(i));
    EXPECT_EQ(head->pos, glm::vec3(10.0f, 1.0f, -3.0f));

    GameObject& tutorial = world.Object("tutorial");
    head->tutorial = &tutorial;
    head->SetLevel(-1);
    EXPECT_FALSE(head->model->activeSelf());
    head->SetLevel(0);
    EXPECT_TRUE(head->model->activeSelf());
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(tutorial.activeSelf());
    head->SetLevel(2);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(3));
    EXPECT_FALSE(tutorial.activeSelf());
}

TEST_F(SubMachineHeadTest, PicksTheNearestItemBeneath) {
    ProductScript* a = Item(0.0f, 1.3f);
    ProductScript* b = Item(0.0f, -0.9f);
    ProductScript* c = Item(0.0f, 0.4f);
    OnLine({a, b, c});
    EXPECT_EQ(head->GetProduct(), c);
    OnLine({a});
    EXPECT_EQ(head->GetProduct(), nullptr);  // 1.3 is out of reach
    OnLine({b});
    EXPECT_EQ(head->GetProduct(), b);
}

TEST_F(SubMachineHeadTest, SideToleranceShrinksWithTheBestDistance) {
    ProductScript* far = Item(0.2f, 1.0f);
    ProductScript* near = Item(0.3f, 0.5f);
    OnLine({far, near});
    EXPECT_EQ(head->GetProduct(), far);  // after it the tolerance is 0.25
    OnLine({near, far});
    EXPECT_EQ(head->GetProduct(), near);
    // The next lane, one unit aside, is never reached.
    OnLine({Item(-1.0f, 0.0f)});
    EXPECT_EQ(head->GetProduct(), nullptr);
}

// A stroke's look at the line serves all its heads and visits only the items near the head when
// they lie in lane order; it must pick what the search over the items themselves picks.
TEST_F(SubMachineHeadTest, AStrokesLookPicksWhatTheItemsGive) {
    std::vector<ProductScript*> items;
    for (int i = 0; i < 24; ++i) items.push_back(Item(0.0f, 0.0f));
    std::mt19937 rng(7);
    // Quarter units in z and sixteenths in x, so items fall exactly on the reach limits.
    std::uniform_int_distribution<int> zStep(-9, 9);
    std::uniform_int_distribution<int> xStep(-6, 6);
    std::uniform_int_distribution<size_t> count(0, items.size());
    ItemSpots spots;
    int picked = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<float> zs;
        for (size_t i = 0; i < items.size(); ++i) zs.push_back(0.25f * zStep(rng));
        if (round % 3 == 0) std::sort(zs.begin(), zs.end());
        if (round % 3 == 1) std::sort(zs.rbegin(), zs.rend());
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->transform().localPosition =
                glm::vec3(0.0625f * xStep(rng), 0.0f, -3.0f + zs[i]);
        OnLine({items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count(rng))});
        spots.Take(*line);
        ProductScript* expected = head->GetProduct();
        EXPECT_EQ(head->GetProduct(spots), expected) << "round " << round;
        picked += expected != nullptr;
    }
    EXPECT_GT(picked, 100);
}

struct ModelMoment {
    bool useParticle;
    bool preFx;
    bool visible;
    int affected;
    bool isPrefx;
    int shownAfter;  // models 0..shownAfter-1 shown, starting from 0..2 shown
    int plays;       // effects played, models 0..plays-1
};

class HeldModelTest : public SubMachineHeadTest,
                      public ::testing::WithParamInterface<ModelMoment> {};

TEST_P(HeldModelTest, FollowsTheTable) {
    const ModelMoment c = GetParam();
    head->useParticle = c.useParticle;
    head->preFx = c.preFx;
    head->level = 2;
    ShowModelsUpTo(c.visible ? -1 : 2);
    // Model 0 plays its particle system, the others their "play" animation.
    GameObject* fx = head->itemList[0]->gameObject().child(0);

    head->SetVisibleProductModels(c.visible, c.affected, c.isPrefx);
    EXPECT_EQ(head->afC, c.affected);
    if (!c.useParticle) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Shown(i), c.visible ? i < c.shownAfter : (i >= c.shownAfter && i <= 2)) << i;
    }
    EXPECT_EQ(fx->GetComponent<ParticleSystem>()->playCount(), c.plays > 0 ? 1 : 0);
    EXPECT_EQ(head->itemList[0]->gameObject().GetComponent<Animator>()->TriggerCount("play"), 0);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(head->itemList[i]->gameObject().GetComponent<Animator>()->TriggerCount("play"),
                  i < c.plays ? 1 : 0)
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HeldModelTest,
    ::testing::Values(
        // Pre-effect: only effect heads with preFx play, models 0..level.
        ModelMoment{false, false, true, -1, true, 0, 0},
        ModelMoment{true, true, true, -1, true, 0, 3},
        ModelMoment{true, false, true, -1, true, 0, 0},
        // Down stroke with two slots reached: ordinary heads hide 0 and 1.
        ModelMoment{false, false, false, 2, false, 2, 0},
        ModelMoment{true, true, false, 2, false, 0, 0},
        ModelMoment{true, false, false, 2, false, 0, 2},
        // Up stroke: ordinary heads show 0..level, effect heads without preFx play them.
        ModelMoment{false, false, true, -1, false, 3, 0},
        ModelMoment{true, true, true, -1, false, 0, 0},
        ModelMoment{true, false, true, -1, false, 0, 3}));

TEST_F(SubMachineHeadTest, HeadThatKeepsItsModelsNeverChangesThem) {
    head->hideItem = false;
    head->level = 2;
    ShowModelsUpTo(1);
    head->SetVisibleProductModels(false, 2, false);
    head->SetVisibleProductModels(true, -1, false);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(i), i <= 1) << i;
}

TEST_F(SubMachineHeadTest, ProductKindsPaintTheModelsWithTheLiquid) {
    auto liquid = std::make_shared<Material>(Material{"liquid"});
    world.Build([&] {
        GameObject& o = world.Object("lipstick");
        world.Object("body", &o);
        auto& h = o.AddComponent<SubMachineHeadScript>();
        h.lipStick = true;
        h.liquidMat = liquid;
        for (int m = 0; m < 6; ++m) {
            GameObject& held = world.Object("held", &o);
            held.AddComponent<MeshRenderer>();
            world.Object("inner", &held).AddComponent<MeshRenderer>();
            h.itemList.push_back(&held.transform);
        }
        head = &h;
    });
    world.Step();
    for (Transform* t : head->itemList) {
        EXPECT_EQ(t->gameObject().GetComponent<MeshRenderer>()->sharedMaterial, liquid);
        EXPECT_EQ(t->gameObject().child(0)->GetComponent<MeshRenderer>()->sharedMaterial, liquid);
    }
}

}  // namespace
}  // namespace fw
