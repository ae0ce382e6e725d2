// Item spots of a stroke: the look at a line and the heads' search over it.
#include "production/item_spots.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/game_object.h"
#include "production/product_script.h"
#include "production/production_line_script.h"

namespace fw {
namespace {

constexpr float kReachZ = 1.25f;
constexpr float kReachXPerZ = 0.25f;
// Two items this close to equally near are a tie, which goes to the one further down the lane
// (the first visited): rounding in where the items stand must never pick between them.
constexpr float kTie = 1e-3f;

struct Search {
    glm::vec3 head;
    float best = kReachZ;
    ProductScript* result = nullptr;

    void Visit(float x, float z, ProductScript* item) {
        const float dz = std::abs(z - head.z);
        const float beat = result != nullptr ? best - kTie : best;
        if (std::abs(x - head.x) < best * kReachXPerZ && dz < beat) {
            result = item;
            best = dz;
        }
    }
};

// Items share their parent (the line's holder): its matrix is built once per pass.
template <class Visit>
void EachItemSpot(const ProductionLineScript& line, Visit&& visit) {
    const GameObject* parent = nullptr;
    glm::mat4 toWorld(1.0f);
    bool haveMatrix = false;
    for (ProductScript* p : line.activeProducts()) {
        const GameObject& o = p->gameObject();
        if (!haveMatrix || o.parent() != parent) {
            parent = o.parent();
            toWorld = parent != nullptr ? parent->transform.localToWorldMatrix() : glm::mat4(1.0f);
            haveMatrix = true;
        }
        const glm::vec3 at = glm::vec3(toWorld * glm::vec4(o.transform.localPosition, 1.0f));
        // Within the clock pass the items stand where they are at the mark being handled.
        visit(at.x, at.z - line.strokeLead(), p);
    }
}

}  // namespace

ProductScript* ItemSpots::Nearest(const ProductionLineScript& line, const glm::vec3& head) {
    Search search{head};
    EachItemSpot(line, [&search](float x, float z, ProductScript* p) { search.Visit(x, z, p); });
    return search.result;
}

void ItemSpots::Take(const ProductionLineScript& line) {
    spots_.clear();
    ascending_ = true;
    EachItemSpot(line, [this](float x, float z, ProductScript* item) {
        if (!spots_.empty() && !(z >= spots_.back().z)) ascending_ = false;
        spots_.push_back({x, z, item});
    });
}

bool ItemSpots::Covers(const ProductionLineScript& line) const {
    return spots_.size() == line.activeProducts().size();
}

ProductScript* ItemSpots::Nearest(const glm::vec3& head) const {
    Search search{head};
    if (!ascending_) {
        for (const Spot& s : spots_) search.Visit(s.x, s.z, s.item);
        return search.result;
    }
    // Spots at kReachZ or more in z are never taken, whatever the search found before them; with
    // z ascending (and the rounded z - head.z with it) the rest lie in one run.
    auto it = std::partition_point(spots_.begin(), spots_.end(),
                                   [&head](const Spot& s) { return s.z - head.z <= -kReachZ; });
    for (; it != spots_.end() && it->z - head.z < kReachZ; ++it)
        search.Visit(it->x, it->z, it->item);
    return search.result;
}

}  // namespace fw
