/*
 * Plain arithmetic for the scrolled, zoomable work area: scroll extents and positions, page steps
 * and zoom limits and fits. No state is kept; each function works only on its arguments.
 */
#include "editor/WorkArea.h"

#include <algorithm>
#include <cmath>

TScrollAxis ComputeScrollAxis(int WorldPixels, int ClientSize, int TemplatePixels)
{
  TScrollAxis A;
  // World 800 and client 600: extent 800, range 200, position 100; with template 700 the physical
  // offset is (700 - 800) / 2 = -50. World 400 gives extent 700 and range 100.
  A.Extent = std::max(WorldPixels, ClientSize + 100);
  A.Range = std::max(0, A.Extent - ClientSize);
  A.Position = A.Range / 2;
  A.PhysOffset = (TemplatePixels - A.Extent) / 2;
  return A;
}

int ScrollPageStep(int Minimum, int Maximum, int ClientSize)
{
  // Range 600 and client 500 give min(100, 100) = 100; a client of 200 gives 40, raised to 60.
  return std::max(std::min((Maximum - Minimum) / 6, ClientSize / 5), 60);
}

double ClampZoom(double Zoom)
{
  if (std::isnan(Zoom))
    return 1;
  return std::clamp(Zoom, MinZoom, MaxZoom);
}

float FitZoom(int ClientSize, float PixelsPerMM, float Length)
{
  return float(ClientSize - FitMargin) / (PixelsPerMM * Length);
}

float FitRectZoom(int ClientWidth, int ClientHeight, float PixelsPerMMX, float PixelsPerMMY, float X1,
                  float Y1, float X2, float Y2)
{
  // An axis with no extent counts as 5, so the other axis usually decides.
  const float ZX = X1 == X2 ? 5.0f : float(ClientWidth - FitMargin) / ((X2 - X1) * PixelsPerMMX);
  const float ZY = Y1 == Y2 ? 5.0f : float(ClientHeight - FitMargin) / ((Y2 - Y1) * PixelsPerMMY);
  return std::min(ZX, ZY);
}
