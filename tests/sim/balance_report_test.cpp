// The balance report is one page that opens without a network and carries every series of every
// compared run, with the milestones, the spending shares and the first purchases.
#include "sim/balance_report.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace fw::sim {
namespace {

SimReport FakeRun(const char* profile, double scale) {
    SimReport r;
    r.profile = profile;
    r.simSeconds = 7200 * scale;
    for (int i = 0; i <= 10; ++i) {
        Sample s;
        s.t = 720.0 * i * scale;
        s.gameT = s.t * 1.5;
        s.balance = 10.0 * (i + 1) * (i + 1);
        s.incomePerSecond = i == 0 ? 0.0 : 5.0 * i;  // a zero has no place on a log scale
        r.series.push_back(s);
    }
    r.waits = {{30.0, 12.0}, {4000.0, 95.0}};
    r.purchases = {{1.0, "station", "line 0 Bottler", 15, 1.0, 0},
                   {900.0, "lineField", "line field 1", 600, 1200.0, 0},
                   {3000.0, "factory", "factory 2", 200000, 4100.0, 0},
                   {3100.0, "subMachine", "line 3 Bottler head 1 level 0", 45, 4300.0, 1}};
    r.milestones.factory[0] = 3000.0;
    r.spent = 200660;
    return r;
}

int Count(const std::string& page, const std::string& pattern) {
    const std::regex re(pattern);
    return static_cast<int>(
        std::distance(std::sregex_iterator(page.begin(), page.end(), re), std::sregex_iterator()));
}

TEST(BalanceReportTest, ComparedRunsShareThePageWithEverySeries) {
    const std::string page = BalanceReportHtml({FakeRun("greedy", 1.0), FakeRun("no-ads", 2.0)});
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // Self-contained: nothing to fetch when the page opens.
    EXPECT_EQ(Count(page, "src=|href=|@import|url\\("), 0);
    for (const std::string profile : {"greedy", "no-ads"}) {
        for (const std::string series : {"balance", "income", "wait"})
            EXPECT_EQ(Count(page, "data-series='" + series + "' data-profile='" + profile + "'"), 1)
                << series << " of " << profile;
        EXPECT_EQ(
            Count(page, "class='milestone' data-profile='" + profile + "' data-label='factory 2'"),
            3)
            << "one mark per time chart";
    }
    // Balance: every sample; income: the zero is left out of the log scale.
    const std::smatch balance = [&] {
        std::smatch m;
        std::regex_search(
            page, m,
            std::regex("data-series='balance' data-profile='greedy'[^>]*points='([^']*)'"));
        return m;
    }();
    ASSERT_FALSE(balance.empty());
    EXPECT_EQ(Count(balance[1].str(), "[0-9.]+,[0-9.]+"), 11);
    // Waits are drawn as one spike each.
    EXPECT_EQ(Count(page, "M[0-9.]+ [0-9.]+V"), 4);
    // Shares of spending add up per run, and the first purchases are listed with both clocks.
    EXPECT_EQ(Count(page, "class='share' data-kind='factory' data-share='0.9967'"), 2);
    EXPECT_EQ(Count(page, "<td>factory 1 line field 1</td><td>15.0 min</td><td>20.0 min</td>"), 2);
    EXPECT_EQ(Count(page, "<td>factory 1 factory 2</td>"), 2);
    EXPECT_EQ(Count(page, "line 3 Bottler head"), 0) << "only factories, fields and departments";
}

TEST(BalanceReportTest, TextFromTheRunIsEscaped) {
    SimReport r = FakeRun("greedy", 1.0);
    r.purchases[1].what = "department <R&D>";
    r.purchases[1].kind = "department";
    const std::string page = BalanceReportHtml({r});
    EXPECT_NE(page.find("department &lt;R&amp;D&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<R&D>"), std::string::npos);
}

}  // namespace
}  // namespace fw::sim
