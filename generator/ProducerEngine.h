#pragma once

namespace gen {

class LayoutMachinery;
struct LayoutDescription;

// Runs one layout description through the machinery: the producer anatomy,
// written once for every layout (see LayoutDescription.h).
void runLayout(const LayoutDescription& spec, LayoutMachinery& machinery);

} // namespace gen
