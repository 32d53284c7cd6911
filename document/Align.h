#pragma once

#include <cstdint>
#include <vector>

// Bits of the alignment command. At most one bit of each direction group,
// one reference bit, and the spread bit.
enum TAlignFlag : uint32_t {
  afLeft = 1,
  afCenterH = 2,
  afRight = 4,
  afTop = 8,
  afCenterV = 16,
  afBottom = 32,
  afDistLeft = 64,
  afDistCenterH = 128,
  afDistRight = 256,
  afDistGapH = 512,
  afDistTop = 1024,
  afDistCenterV = 2048,
  afDistBottom = 4096,
  afDistGapV = 8192,
  afRelSelection = 16384,
  afRelLabel = 32768,
  afRelLastElement = 65536,
  afSpreadOverLabel = 131072,
};
using TAlignFlags = uint32_t;

constexpr TAlignFlags afAlignMask = afLeft | afCenterH | afRight | afTop | afCenterV | afBottom;
constexpr TAlignFlags afDistributeMask = afDistLeft | afDistCenterH | afDistRight | afDistGapH | afDistTop |
                                         afDistCenterV | afDistBottom | afDistGapV;

// Something lined up by its drawn extent: a centre that may move and a
// visual width and height that never change here.
class TAlignItem
{
public:
  virtual ~TAlignItem() = default;
  virtual double CenterX() = 0;
  virtual double CenterY() = 0;
  virtual double VisualWidth() = 0;
  virtual double VisualHeight() = 0;
  virtual void SetCenterX(double X) = 0;
  virtual void SetCenterY(double Y) = 0;
};

// Lines up or spreads Items (in selection order: the last one is the one
// selected last) on a label of W x H millimetres whose top-left corner is
// (0, 0). Alignment first, then distribution.
void AlignItems(const std::vector<TAlignItem*>& Items, TAlignFlags Flags, double W, double H);

// The label's extent as alignment sees it: width and height exchanged on a
// landscape sheet.
void AlignLabelExtent(double Breite, double Hoehe, bool Quer, double& W, double& H);
