// Turns a checked factory layout into the production floor: each line with its lanes, item
// template, stations and heads, end-of-lane volumes, signs, pop-ups and shipping stack, in the
// child layouts the production components read.
#pragma once

#include "content/factory_layout.h"
#include "engine/runtime.h"

namespace fw::content {

// Name of the root object of line `lineIdx` (its ProductionLineScript sits there); hidden lines
// are revealed by activating it.
std::string LineRootName(int lineIdx);

// Builds every line of `layout` as scene roots; call inside a build (Runtime::BeginBuild).
void BuildProductionFloor(Runtime& runtime, const FactoryLayout& layout);

}  // namespace fw::content
