#include "autoshapes/SpeechCalloutTables.h"

const TTailSide TailSides[8] = {
  {0, {0.33L, -0.5L}, {0.085L, -0.5L}},   // above, right of the centre, steep
  {1, {0.5L, -0.085L}, {0.5L, -0.33L}},   // above, right of the centre, flat
  {1, {0.5L, 0.33L}, {0.5L, 0.085L}},     // right, below, flat
  {2, {0.085L, 0.5L}, {0.33L, 0.5L}},     // right, below, steep
  {2, {-0.33L, 0.5L}, {-0.085L, 0.5L}},   // below, left, steep
  {3, {-0.5L, 0.085L}, {-0.5L, 0.33L}},   // below, left, flat
  {3, {-0.5L, -0.33L}, {-0.5L, -0.085L}}, // left, above, flat
  {0, {-0.085L, -0.5L}, {-0.33L, -0.5L}}, // left, above, steep
};

const TFraction BoxCorners[4] = {{0.5L, -0.5L}, {0.5L, 0.5L}, {-0.5L, 0.5L}, {-0.5L, -0.5L}};
const TFraction CloudStart = {-0.344L, -0.054L};

namespace {

const TCloudSegment Cloud[] = {
  {{-0.485L, -0.166L}, {-0.379L, -0.352L}, {-0.274L, -0.314L}},
  {{-0.274L, -0.425L}, {-0.099L, -0.463L}, {-0.028L, -0.351L}},
  {{-0.028L, -0.5L}, {0.183L, -0.5L}, {0.138L, -0.351L}},
  {{0.288L, -0.463L}, {0.463L, -0.314L}, {0.395L, -0.202L}},
  {{0.5L, -0.166L}, {0.463L, 0.016L}, {0.395L, 0.016L}},
  {{0.5L, 0.053L}, {0.463L, 0.239L}, {0.395L, 0.239L}},
  {{0.463L, 0.351L}, {0.288L, 0.5L}, {0.183L, 0.35L}},
  {{0.147L, 0.5L}, {-0.062L, 0.5L}, {-0.062L, 0.351L}},
  {{-0.133L, 0.462L}, {-0.274L, 0.425L}, {-0.274L, 0.314L}},
  {{-0.344L, 0.351L}, {-0.415L, 0.201L}, {-0.344L, 0.128L}},
  {{-0.415L, 0.128L}, {-0.449L, -0.054L}, {-0.344L, -0.054L}},
};

} // namespace

std::span<const TCloudSegment> CloudSegments() { return Cloud; }
