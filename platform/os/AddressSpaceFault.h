#pragma once

// A library that does not check what the system gives it (the embedded
// Firebird engine as it starts its threads: a thread of its own that found
// no memory and ended) may go on and fault on what it never got. While an
// instance lives, a segmentation or bus fault of the process whose address
// space has all but reached its limit (ulimit -v) is taken for such memory:
// the process ends as memory that ran out ends it (endForMemoryThatRanOut).
// Any other fault, and every fault where no memory line is set, goes on as
// it would. POSIX only; elsewhere an instance does nothing.
class AddressSpaceFaultGuard {
public:
    AddressSpaceFaultGuard();
    ~AddressSpaceFaultGuard();
    AddressSpaceFaultGuard(const AddressSpaceFaultGuard&) = delete;
    AddressSpaceFaultGuard& operator=(const AddressSpaceFaultGuard&) = delete;
};

// Whether the address space of the process is within `margin` bytes of its
// limit; false when it has none. Safe in a signal handler.
bool addressSpaceNearItsLimit(unsigned long long margin) noexcept;
