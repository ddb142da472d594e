#pragma once

namespace gen {

class LayoutMachinery;
struct LayoutSpec;

// Runs one layout description through the machinery: the producer anatomy,
// written once for every layout (see LayoutSpec.h).
void runLayout(const LayoutSpec& spec, LayoutMachinery& machinery);

} // namespace gen
