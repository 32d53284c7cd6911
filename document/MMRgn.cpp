/*
 * Turns named millimetre regions of a label sheet into device regions. DeviceBox scales the
 * corners grown by the bleed, and each subclass makes a rectangular or elliptic region from them.
 * The list owns its regions in insertion order and reports whether any region carries the clip or
 * zoom flag.
 */
#include "document/MMRgn.h"

#include "core/Exception.h"
#include "core/ScaleCanvas.h"

#include <utility>

using platform::Region;

// Y1 is taken as the top and Y2 as the bottom with no sorting. AddRect and AddEllipse sort the
// corners first; AddEllipseAt gives ordered corners only when W and H are not negative.
TMMRgn::TMMRgn(const QString& AName, float X1, float Y1, float X2, float Y2, uint8_t AFlags, float ABleed)
  : Name(AName), Left(X1), Right(X2), Bottom(Y2), Top(Y1), Flags(AFlags), Bleed(ABleed)
{}

void TMMRgn::DeviceBox(const TCustomScaler& Scaler, float ABleed, int& X1, int& Y1, int& X2, int& Y2) const
{
  X1 = Scaler.XToDevice(Left - ABleed);
  Y1 = Scaler.YToDevice(Top - ABleed);
  X2 = Scaler.XToDevice(Right + ABleed);
  Y2 = Scaler.YToDevice(Bottom + ABleed);
  // Regions are device pixels; a printer with unequal resolutions draws
  // through an anisotropic mapping.
  if (auto* SC = dynamic_cast<const TScaleCanvas*>(&Scaler)) {
    platform::Canvas* C = SC->Canvas;
    if (C && C->Technology() == platform::DT_RASPRINTER &&
        C->GetDeviceCaps(platform::LOGPIXELSX) != C->GetDeviceCaps(platform::LOGPIXELSY)) {
      const TPoint A = C->LPtoDP(TPoint(X1, Y1));
      const TPoint B = C->LPtoDP(TPoint(X2, Y2));
      X1 = A.X;
      Y1 = A.Y;
      X2 = B.X;
      Y2 = B.Y;
    }
  }
  // The +1 makes the far-edge pixel part of the region: device corners 10 and 20 become 10 and 21.
  X2 += 1;
  Y2 += 1;
}

TMMRectRgn::TMMRectRgn(const QString& Name, float X1, float Y1, float X2, float Y2, uint8_t Flags,
                       float Bleed)
  : TMMRgn(Name, X1, Y1, X2, Y2, Flags, Bleed)
{
  Kind = 1;
}

Region TMMRectRgn::MakeRgn(const TCustomScaler& Scaler, float ABleed) const
{
  int X1, Y1, X2, Y2;
  DeviceBox(Scaler, ABleed, X1, Y1, X2, Y2);
  return Region::CreateRectRgn(X1, Y1, X2, Y2);
}

TMMEllipticRgn::TMMEllipticRgn(const QString& Name, float X1, float Y1, float X2, float Y2, uint8_t Flags,
                               float Bleed)
  : TMMRgn(Name, X1, Y1, X2, Y2, Flags, Bleed)
{
  Kind = 2;
}

Region TMMEllipticRgn::MakeRgn(const TCustomScaler& Scaler, float ABleed) const
{
  int X1, Y1, X2, Y2;
  DeviceBox(Scaler, ABleed, X1, Y1, X2, Y2);
  return Region::CreateEllipticRgn(X1, Y1, X2, Y2);
}

void TMMRgnList::Add(std::unique_ptr<TMMRgn> Region) { FItems.push_back(std::move(Region)); }

TMMRgn* TMMRgnList::GetItem(int Index) const
{
  // An index outside 0 to Count() - 1 throws rather than returning null.
  if (Index < 0 || Index >= Count())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return FItems[static_cast<size_t>(Index)].get();
}

void TMMRgnList::AddRect(const QString& Name, uint8_t Flags, float X1, float Y1, float X2, float Y2,
                         float Bleed)
{
  // Sorting gives Left <= Right and Top <= Bottom: corners (5, 8) and (1, 2) become (1, 2) and (5,
  // 8).
  if (X2 < X1)
    std::swap(X1, X2);
  if (Y2 < Y1)
    std::swap(Y1, Y2);
  Add(std::make_unique<TMMRectRgn>(Name, X1, Y1, X2, Y2, Flags, Bleed));
}

void TMMRgnList::AddEllipse(const QString& Name, uint8_t Flags, float X1, float Y1, float X2, float Y2,
                            float Bleed)
{
  if (X2 < X1)
    std::swap(X1, X2);
  if (Y2 < Y1)
    std::swap(Y1, Y2);
  Add(std::make_unique<TMMEllipticRgn>(Name, X1, Y1, X2, Y2, Flags, Bleed));
}

void TMMRgnList::AddEllipseAt(const QString& Name, uint8_t Flags, float CX, float CY, float W, float H,
                              float Bleed)
{
  Add(std::make_unique<TMMEllipticRgn>(Name, CX - W / 2, CY - H / 2, CX + W / 2, CY + H / 2, Flags, Bleed));
}

bool TMMRgnList::HasClipRegions() const
{
  // One flagged region is enough; an empty list gives false.
  for (const auto& R : FItems)
    if (R->Flags & rfClip)
      return true;
  return false;
}

bool TMMRgnList::HasZoomRegions() const
{
  for (const auto& R : FItems)
    if (R->Flags & rfZoom)
      return true;
  return false;
}
