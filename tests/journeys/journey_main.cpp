// The journeys' main: each journey makes its program's application object
// itself (RunEdition), so nothing is set up here. run-journey.sh runs one
// journey per process on a private X display.
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
