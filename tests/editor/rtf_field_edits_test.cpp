// Edit sequences with merge fields in the text dialogs' editor, chosen by
// fixed seeds: every typed character and every field survives each step,
// the saving and the reading back (the fuzz target fuzz_field_edits runs
// the same sequences from its inputs).
#include "fuzz/FieldEditSequence.h"

#include <gtest/gtest.h>

#include <random>

namespace editor_rtf_field_edits_test_cases {

TEST(FieldEdits, SequencesOfFixedSeedsKeepEveryCharacterAndField)
{
  int failed = 0;
  for (uint32_t seed = 1; seed <= 300 && failed < 3; ++seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(10 + random() % 400);
    for (uint8_t& b : bytes)
      b = uint8_t(random());
    const std::string problem = field_edit_sequence::RunEdits(bytes.data(), bytes.size());
    EXPECT_EQ(problem, "") << "seed " << seed;
    failed += !problem.empty();
  }
}

} // namespace editor_rtf_field_edits_test_cases
