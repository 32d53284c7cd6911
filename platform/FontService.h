#pragma once

#include "platform/CanvasObjects.h"

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <memory>
#include <vector>

// Text metrics with the meanings of a device context's font: a height made
// of ascent and descent from the font's Windows metrics, internal and
// external leading, and integer advances per character without kerning.
// Every back end of the canvas measures through here, so screen, bitmap,
// printer and recording canvases agree on text extents.
namespace platform {

struct TextMetric
{
  int Height = 0;
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int EmHeight = 0; // pixels per em the glyphs are drawn at
};

class FontService
{
public:
  // The calling thread's service.
  static FontService& Instance();

  // The installed family drawn for Face: the metric-compatible families
  // stand in for the common Windows faces, unknown faces get a sans face.
  // A family name without its foundry gives the foundry's family that Qt
  // draws for that name ("D050000L" -> "D050000L [urw]").
  QString ResolveFamily(const QString& Face) const;
  // The family name a user knows: Qt's font database names a family that
  // several foundries make once per foundry, with the foundry in brackets
  // ("D050000L [URW ]"); this is the name without it ("D050000L").
  static QString FamilyWithoutFoundry(const QString& Family);
  // The names to offer for Qt's family names, in their order: a family
  // once by its own name, unless it comes from really different makers
  // ("Helvetica [Adobe]", "Helvetica [Linotype]"), whose names then keep
  // their foundries so that each stays a choice. Foundries spelled alike
  // but for letter case and blanks, and the unknown foundry "UKWN", name
  // no other maker. ResolveFamily finds the family of every name offered.
  static QStringList UserFamilyNames(const QStringList& QtFamilies);
  // Re-reads the installed families (after fonts were added or removed) and
  // makes every thread's service drop the faces it resolved before.
  static void RefreshFamilies();
  // A symbol font: its character map has the Windows symbol encoding
  // (platform 3, encoding 0), or its OS/2 table claims the symbol code page
  // (bit 31). False for a family that is not installed.
  static bool IsSymbolFamily(const QString& Family);
  // Any symbol font: IsSymbolFamily, or one that the font database counts
  // under the Symbol writing system because its characters are reached
  // through an encoding of its own (the Type 1 and CFF symbol fonts, such
  // as Standard Symbols PS and D050000L). The codes 32 to 255 of such a
  // font are its own characters at U+0020 ... U+00FF.
  static bool IsSymbolWritingSystem(const QString& Family);

  int EmPixels(const FontData& F);
  // How much wider than the face's own the glyphs are drawn (F.Width
  // against the face's average width at its em size; 1 without a width).
  double HorizontalScale(const FontData& F);
  TextMetric Metrics(const FontData& F);
  // One advance per UTF-16 unit of Text (the second half of a surrogate
  // pair gets 0), rounded per character, no kerning.
  std::vector<int> Advances(const FontData& F, const QString& Text);
  // The same into Result (its memory is reused).
  void Advances(const FontData& F, const QString& Text, std::vector<int>& Result);
  int TextWidth(const FontData& F, const QString& Text);
  // Unhinted raw font at EmPixels(F), for drawing and glyph outlines.
  QRawFont RawFont(const FontData& F);
  // The glyph of RawFont(F) drawn for Ch: the face's own, or where the face
  // lacks Ch the nearest form it has (a non-breaking hyphen as a hyphen, a
  // non-breaking space as a space), so that a text looks the same on the
  // screen, on paper and in the editor, which falls back to other fonts.
  // 0 (the face's missing-glyph box) when the face has neither.
  quint32 Glyph(const FontData& F, char32_t Ch);
  // The outline of a glyph of RawFont(F), origin on the baseline (cached).
  QPainterPath GlyphPath(const FontData& F, quint32 Glyph);
  // A QFont of the resolved family at EmPixels(F) with kerning off.
  QFont QtFont(const FontData& F);

  struct Face;

private:
  FontService() = default;
  Face& FaceOf(const FontData& F);
  Face& ResolvedFace(const QString& Name, bool Bold, bool Italic);
  std::vector<int> DesignAdvances(Face& Fc, const QString& Text);
  void DesignAdvances(Face& Fc, const QString& Text, std::vector<int>& Result);
  int DesignAdvance(Face& Fc, char16_t C);
  static quint32 FaceGlyph(Face& Fc, char16_t C);
  // Design units to pixels along the text: Num / Den.
  struct AcrossScale
  {
    long long Num;
    long long Den;
  };
  AcrossScale Across(const Face& Fc, const FontData& F, int Em) const;

  QHash<QString, std::shared_ptr<Face>> Faces;
  // Faces by the name as asked (exactly) and the bold and italic bits, so
  // that the family is resolved once per name. The last answer is kept
  // aside: texts ask for the same font many times in a row.
  QHash<QString, Face*> FacesByName[4];
  QString FLastName;
  int FLastStyle = -1;
  int FGeneration = 0;
  Face* FLastFace = nullptr;
};

} // namespace platform
