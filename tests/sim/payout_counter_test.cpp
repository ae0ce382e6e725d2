// Paid items across scene changes.
#include "sim/payout_counter.h"

#include <gtest/gtest.h>

namespace fw::sim {
namespace {

TEST(PayoutCounterTest, AScenesCountIsBankedWhenTheNextSceneLoads) {
    PayoutCounter payouts;
    payouts.Sample(1, 5);
    payouts.Sample(1, 8);
    EXPECT_EQ(payouts.total(), 8);
    // The second factory's pop-ups start from nothing; the first factory's eight stay counted,
    // whatever address its controller had.
    payouts.Sample(2, 0);
    payouts.Sample(2, 3);
    EXPECT_EQ(payouts.total(), 11);
    payouts.Sample(3, 1);  // back to the first factory, counting afresh
    EXPECT_EQ(payouts.total(), 12);
}

}  // namespace
}  // namespace fw::sim
