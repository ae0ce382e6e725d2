// Where the items of a line stand in world space, seen by the heads of a stroke. A line holds a
// hundred items and more and no item moves while a stroke runs, so one look serves every head.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace fw {

class ProductionLineScript;
class ProductScript;

class ItemSpots {
public:
    // World x and z of every active item of `line`, in list order.
    void Take(const ProductionLineScript& line);
    // Whether the look has as many spots as `line` has items.
    bool Covers(const ProductionLineScript& line) const;
    // The item a head at `head` works on: the nearest in z within reach whose side offset stays
    // under a quarter of the best z distance found so far, the items visited in list order.
    ProductScript* Nearest(const glm::vec3& head) const;
    // The same search straight over the items of `line`, without a look kept.
    static ProductScript* Nearest(const ProductionLineScript& line, const glm::vec3& head);

private:
    struct Spot {
        float x;
        float z;
        ProductScript* item;
    };
    std::vector<Spot> spots_;
    // z never falls along the list (placing at the lane's start and moving in step keep it so):
    // only the spots within reach in z need a visit.
    bool ascending_ = false;
};

}  // namespace fw
