#pragma once

#include "core/FloatTypes.h"
#include "platform/CanvasRegion.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TScaleCanvas;

using TMMPointArray = std::vector<TFloatPoint>;

enum TWizDlgKind : uint8_t { wkNone = 0, wkRing = 1, wkCovercard = 2, wkInlaycard = 3 };

// One kind of die-cut piece on a sheet that the CD design wizard fills with a
// background picture and a text layout: its size, caption and the top-left
// corner of every copy on the sheet. The pieces draw themselves at the
// canvas's current origin; the caller moves the origin to each copy.
class TWizDlgData
{
public:
  TWizDlgData();
  virtual ~TWizDlgData() = default;

  float Height = 100;
  float Width = 100;
  uint8_t Kind = wkNone;
  QString Caption;
  TMMPointArray Positions;

  virtual QString GetRegistrySection() const;
  // With the canvas's current brush.
  virtual void FillShape(TScaleCanvas& Canvas) const;
  // With the canvas's current pen, not filled.
  virtual void DrawOutline(TScaleCanvas& Canvas) const;
  // A new region of the piece in device pixels.
  virtual platform::Region GetRegion(TScaleCanvas& Canvas) const;
  // Folders of the wizard's pictures and text layouts, ending with '/'.
  virtual QString GetBackgroundDir() const;
  virtual QString GetTextDir() const;

protected:
  QString ReadDir(const QString& Value, const QString& Default) const;
};

class TWizDlgRingData : public TWizDlgData
{
public:
  TWizDlgRingData(float AOuterDiameter, float AInnerDiameter);

  float OuterDiameter;
  float InnerDiameter;

  QString GetRegistrySection() const override;
  void FillShape(TScaleCanvas& Canvas) const override;
  void DrawOutline(TScaleCanvas& Canvas) const override;
  platform::Region GetRegion(TScaleCanvas& Canvas) const override;
  QString GetBackgroundDir() const override;
  QString GetTextDir() const override;

private:
  void AddRingPath(TScaleCanvas& Canvas) const;
};

class TWizDlgCovercardData : public TWizDlgData
{
public:
  TWizDlgCovercardData(float AWidth, float AHeight);

  QString GetRegistrySection() const override;
  void FillShape(TScaleCanvas& Canvas) const override;
  void DrawOutline(TScaleCanvas& Canvas) const override;
  platform::Region GetRegion(TScaleCanvas& Canvas) const override;
  QString GetBackgroundDir() const override;
  QString GetTextDir() const override;
};

// An inlay card; its spines are not drawn, only the outer rectangle.
class TWizDlgInlaycardData : public TWizDlgData
{
public:
  TWizDlgInlaycardData(float AWidth, float AHeight, float ASpineWidth);

  float SpineWidth;

  QString GetRegistrySection() const override;
  void FillShape(TScaleCanvas& Canvas) const override;
  void DrawOutline(TScaleCanvas& Canvas) const override;
  platform::Region GetRegion(TScaleCanvas& Canvas) const override;
  QString GetBackgroundDir() const override;
  QString GetTextDir() const override;
};

// The wizard pieces of a sheet; owns its entries.
class TWizDlgDaten
{
public:
  void Add(std::unique_ptr<TWizDlgData> Shape);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises Exception for an index outside 0..Count-1.
  TWizDlgData* GetItem(int Index) const;

private:
  std::vector<std::unique_ptr<TWizDlgData>> FItems;
};
