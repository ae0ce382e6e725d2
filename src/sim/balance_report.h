// The balance report: one self-contained HTML page (inline SVG, nothing fetched) drawing one to
// three runs of the simulator on the same axes of the player's clock.
#pragma once

#include <string>
#include <vector>

#include "sim/simulator.h"

namespace fw::sim {

std::string BalanceReportHtml(const std::vector<SimReport>& runs);

}  // namespace fw::sim
