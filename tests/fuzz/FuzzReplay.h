#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz target of the replay program: its entry points under names of
// their own (Initialize null when the target has none).
struct FuzzTarget
{
  const char* Name;
  int (*TestOneInput)(const uint8_t* Data, size_t Size);
  int (*Initialize)(int* Argc, char*** Argv);
};

// Every target, ended by a row of nulls (made by CMake).
extern const FuzzTarget FuzzTargets[];

// Limits the program's address space to Megabytes MiB, and makes every
// allocation that fails from then on abort the program (nothing under a
// sanitizer, whose shadow memory alone maps terabytes).
void LimitAddressSpace(long Megabytes);
