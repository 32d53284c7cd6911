#pragma once

#include "platform/CanvasRegion.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TCustomScaler;

// Region flags: where a named region of the sheet is used.
enum TMMRgnFlags : uint8_t {
  rfClip = 1, // drawing and printing are limited to the clip regions
  rfZoom = 2, // offered as a zoom target
};

// A named region of a label sheet in millimetres (design coordinates: the
// origin at the label's top-left corner), grown by its bleed when it becomes
// a device region.
class TMMRgn
{
public:
  virtual ~TMMRgn() = default;

  QString Name;
  float Left = 0;
  float Right = 0;
  float Bottom = 0;
  float Top = 0;
  uint8_t Kind = 0;  // 1 rectangle, 2 ellipse
  uint8_t Flags = 0; // TMMRgnFlags
  float Bleed = 0;

  // A new device region of the shape from (Left - Bleed, Top - Bleed) to
  // (Right + Bleed, Bottom + Bleed), far edges included.
  virtual platform::Region MakeRgn(const TCustomScaler& Scaler, float Bleed) const = 0;
  platform::Region GetRgn(const TCustomScaler& Scaler) const { return MakeRgn(Scaler, Bleed); }

protected:
  TMMRgn(const QString& AName, float X1, float Y1, float X2, float Y2, uint8_t AFlags, float ABleed);
  // Device corners (x1, y1, x2 + 1, y2 + 1) of the grown rectangle.
  void DeviceBox(const TCustomScaler& Scaler, float Bleed, int& X1, int& Y1, int& X2, int& Y2) const;
};

class TMMRectRgn : public TMMRgn
{
public:
  TMMRectRgn(const QString& Name, float X1, float Y1, float X2, float Y2, uint8_t Flags, float Bleed);
  platform::Region MakeRgn(const TCustomScaler& Scaler, float Bleed) const override;
};

class TMMEllipticRgn : public TMMRgn
{
public:
  TMMEllipticRgn(const QString& Name, float X1, float Y1, float X2, float Y2, uint8_t Flags, float Bleed);
  platform::Region MakeRgn(const TCustomScaler& Scaler, float Bleed) const override;
};

// The owning list of a sheet's regions, in insertion order.
class TMMRgnList
{
public:
  void Add(std::unique_ptr<TMMRgn> Region);
  TMMRgn* GetItem(int Index) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }

  // Corners in any order; they are sorted first.
  void AddRect(const QString& Name, uint8_t Flags, float X1, float Y1, float X2, float Y2, float Bleed);
  void AddEllipse(const QString& Name, uint8_t Flags, float X1, float Y1, float X2, float Y2, float Bleed);
  // The ellipse of size W x H centred on (CX, CY).
  void AddEllipseAt(const QString& Name, uint8_t Flags, float CX, float CY, float W, float H, float Bleed);

  bool HasClipRegions() const;
  bool HasZoomRegions() const;

private:
  std::vector<std::unique_ptr<TMMRgn>> FItems;
};
