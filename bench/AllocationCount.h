#pragma once
// How many times the process has allocated with `new` so far: a benchmark linked with
// AllocationCount.cpp reports what an operation allocates beside what it takes.

#include <cstddef>

std::size_t AllocationCount();
