/*
 * Implements the wizard's die-cut pieces: a base piece drawn as a plain Width by Height rectangle,
 * a ring made of two Bezier ellipses, and cover and inlay cards drawn as framed rectangles. Each
 * piece fills, outlines and turns itself into a device region at the canvas's current origin. Each
 * subclass names a registry section, and ReadDir reads the picture and text folders from it,
 * falling back to folders below the program folder. TWizDlgDaten owns the pieces in the order they
 * were added and hands out raw pointers that stay valid until Clear or its own destruction.
 */
#include "document/WizDlgDaten.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"

#include <utility>

using platform::Region;

namespace {

// Appends a slash only when one is missing, so "a/b" and "a/b/" both become "a/b/".
QString WithDelimiter(QString Path)
{
  if (!Path.endsWith(QLatin1Char('/')))
    Path += QLatin1Char('/');
  return Path;
}

// The folder below the program folder, as the installer lays it out.
QString ProgramSubFolder(const char* Relative)
{
  // Relative is joined straight onto GetExeFolder's result with no separator added between them;
  // only the end of the joined path gets one.
  return WithDelimiter(GetExeFolder() + QLatin1String(Relative));
}

// The rectangle's outline added to the canvas's open path.
Region RectPathRegion(TScaleCanvas& S, float W, float H)
{
  // The rectangle goes through the scale canvas into the underlying canvas's open path, so the
  // region comes out in device pixels at the current origin.
  platform::Canvas& C = *S.Canvas;
  C.BeginPath();
  S.Rectangle(0, 0, W, H);
  C.EndPath();
  return C.PathToRegion();
}

} // namespace

// ------------------------------------------------------------------ base

TWizDlgData::TWizDlgData() : Positions{TFloatPoint{0, 0}} {}

// The base piece has no section; its GetBackgroundDir and GetTextDir return empty strings without
// calling ReadDir.
QString TWizDlgData::GetRegistrySection() const { return QString(); }

// Uses the current brush only, with no frame; unlike DrawOutline, it leaves the brush style as it
// is.
void TWizDlgData::FillShape(TScaleCanvas& Canvas) const { Canvas.FillRect(0, 0, Width, Height); }

void TWizDlgData::DrawOutline(TScaleCanvas& Canvas) const
{
  // A clear brush makes Rectangle draw only the pen's frame; the brush is left clear for the
  // caller afterwards.
  Canvas.Canvas->GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.Rectangle(0, 0, Width, Height);
}

Region TWizDlgData::GetRegion(TScaleCanvas& Canvas) const
{
  // Unlike the cover and inlay cards, this region is built directly from device coordinates rather
  // than from a path.
  return Region::CreateRectRgn(0, 0, Canvas.XToDevice(Width), Canvas.YToDevice(Height));
}

QString TWizDlgData::GetBackgroundDir() const { return QString(); }
QString TWizDlgData::GetTextDir() const { return QString(); }

QString TWizDlgData::ReadDir(const QString& Value, const QString& Default) const
{
  // The stored value, or Default when there is none, always ends with a slash, so a folder entered
  // without one still works.
  return WithDelimiter(GetRegIniFile().ReadString(GetRegistrySection(), Value, Default));
}

// ------------------------------------------------------------------ ring

TWizDlgRingData::TWizDlgRingData(float AOuterDiameter, float AInnerDiameter)
  : OuterDiameter(AOuterDiameter), InnerDiameter(AInnerDiameter)
{
  Kind = wkRing;
  // A ring's box is the square around its outer circle: an outer diameter of 117 gives a 117 by
  // 117 box.
  Width = OuterDiameter;
  Height = OuterDiameter;
}

QString TWizDlgRingData::GetRegistrySection() const { return QStringLiteral("Designwizzard\\ZODazar"); }

void TWizDlgRingData::AddRingPath(TScaleCanvas& Canvas) const
{
  const float D = OuterDiameter;
  const float d = InnerDiameter;
  Canvas.BezierEllipse(0, 0, D, D);
  // The inner ellipse is the d-wide square centred in the D-wide box: D = 120 and d = 40 give
  // 40,40 to 80,80. Callers must open the path before this call.
  Canvas.BezierEllipse(D / 2 - d / 2, D / 2 - d / 2, D / 2 + d / 2, D / 2 + d / 2);
}

void TWizDlgRingData::FillShape(TScaleCanvas& Canvas) const
{
  platform::Canvas& C = *Canvas.Canvas;
  // Alternate filling leaves the hole empty.
  const int OldMode = C.SetPolyFillMode(platform::ALTERNATE);
  C.BeginPath();
  AddRingPath(Canvas);
  C.EndPath();
  C.StrokeAndFillPath();
  // The old fill mode is restored so that later fills on the same canvas are not affected.
  C.SetPolyFillMode(OldMode);
}

void TWizDlgRingData::DrawOutline(TScaleCanvas& Canvas) const
{
  platform::Canvas& C = *Canvas.Canvas;
  C.BeginPath();
  AddRingPath(Canvas);
  C.EndPath();
  C.StrokePath();
}

Region TWizDlgRingData::GetRegion(TScaleCanvas& Canvas) const
{
  platform::Canvas& C = *Canvas.Canvas;
  // The fill mode is set before PathToRegion, which uses it to leave the inner circle out of the
  // region.
  const int OldMode = C.SetPolyFillMode(platform::ALTERNATE);
  C.BeginPath();
  AddRingPath(Canvas);
  C.EndPath();
  Region R = C.PathToRegion();
  C.SetPolyFillMode(OldMode);
  return R;
}

QString TWizDlgRingData::GetBackgroundDir() const
{
  return ReadDir(QStringLiteral("BackgroundDir"), ProgramSubFolder("Wizzard/Labels/JPG"));
}

QString TWizDlgRingData::GetTextDir() const
{
  return ReadDir(QStringLiteral("TextDir"), ProgramSubFolder("Wizzard/Labels/Text"));
}

// ------------------------------------------------------------ cover card

TWizDlgCovercardData::TWizDlgCovercardData(float AWidth, float AHeight)
{
  Kind = wkCovercard;
  Width = AWidth;
  Height = AHeight;
}

QString TWizDlgCovercardData::GetRegistrySection() const
{
  return QStringLiteral("Designwizzard\\Covercard");
}

// Draws with the current pen and brush, so the frame is drawn together with the fill, unlike the
// base's FillRect.
void TWizDlgCovercardData::FillShape(TScaleCanvas& Canvas) const { Canvas.Rectangle(0, 0, Width, Height); }

void TWizDlgCovercardData::DrawOutline(TScaleCanvas& Canvas) const
{
  Canvas.Canvas->GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.Rectangle(0, 0, Width, Height);
}

Region TWizDlgCovercardData::GetRegion(TScaleCanvas& Canvas) const
{
  return RectPathRegion(Canvas, Width, Height);
}

QString TWizDlgCovercardData::GetBackgroundDir() const
{
  return ReadDir(QStringLiteral("BackgroundDir"), ProgramSubFolder("Wizzard/Cover/JPG"));
}

QString TWizDlgCovercardData::GetTextDir() const
{
  return ReadDir(QStringLiteral("TextDir"), ProgramSubFolder("Wizzard/Cover/Text"));
}

// ------------------------------------------------------------ inlay card

TWizDlgInlaycardData::TWizDlgInlaycardData(float AWidth, float AHeight, float ASpineWidth)
  : SpineWidth(ASpineWidth)
{
  Kind = wkInlaycard;
  Width = AWidth;
  Height = AHeight;
}

QString TWizDlgInlaycardData::GetRegistrySection() const
{
  return QStringLiteral("Designwizzard\\Inlaycard");
}

void TWizDlgInlaycardData::FillShape(TScaleCanvas& Canvas) const { Canvas.Rectangle(0, 0, Width, Height); }

void TWizDlgInlaycardData::DrawOutline(TScaleCanvas& Canvas) const
{
  Canvas.Canvas->GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.Rectangle(0, 0, Width, Height);
}

Region TWizDlgInlaycardData::GetRegion(TScaleCanvas& Canvas) const
{
  return RectPathRegion(Canvas, Width, Height);
}

QString TWizDlgInlaycardData::GetBackgroundDir() const
{
  return ReadDir(QStringLiteral("BackgroundDir"), ProgramSubFolder("Wizzard/Inlay/JPG"));
}

QString TWizDlgInlaycardData::GetTextDir() const
{
  return ReadDir(QStringLiteral("TextDir"), ProgramSubFolder("Wizzard/Inlay/Text"));
}

// ------------------------------------------------------------------ list

void TWizDlgDaten::Add(std::unique_ptr<TWizDlgData> Shape) { FItems.push_back(std::move(Shape)); }

TWizDlgData* TWizDlgDaten::GetItem(int Index) const
{
  // An index outside 0..Count-1 raises Exception naming that index; for example, GetItem(3) on
  // three entries reports (3). The list keeps ownership of the returned pointer.
  if (Index < 0 || Index >= Count())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return FItems[static_cast<size_t>(Index)].get();
}
