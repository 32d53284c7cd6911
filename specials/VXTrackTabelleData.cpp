/*
 * Holds a track list as two parallel string lists, titles and durations, and draws it as a ruled
 * table. AddTrack is the only place that appends, so both lists always have the same length, and
 * Assign and LoadFromStream build through it. Clear and LoadFromStream set both column flags back
 * to true before anything else is set. Draw sizes the number and time columns in the design font,
 * turns every point about the box centre through one matrix, writes the rows and then draws the
 * grid.
 */
#include "specials/VXTrackTabelleData.h"

#include "core/Exception.h"
#include "core/FloatMatrix.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "specials/MMFontHelper.h"

#include <algorithm>

namespace {

// The smallest stream form of one track: two empty strings.
constexpr qint64 MinTrackBytes = 8;

QString IndexError(int Index) { return QStringLiteral("List index out of bounds (%1)").arg(Index); }

} // namespace

TVXTrackTabelleData::TVXTrackTabelleData() = default;

void TVXTrackTabelleData::Clear()
{
  Titles.clear();
  Durations.clear();
  FShowNumbers = true;
  FShowDurations = true;
}

void TVXTrackTabelleData::Assign(const TVXTrackTabelleData& Source)
{
  if (&Source == this)
    return;
  // Clearing first and copying through AddTrack keeps the two lists the same length as the
  // source's.
  Clear();
  for (int i = 0; i < Source.GetCount(); ++i)
    AddTrack(Source.Titles[i], Source.Durations[i]);
  FShowNumbers = Source.FShowNumbers;
  FShowDurations = Source.FShowDurations;
}

void TVXTrackTabelleData::AddTrack(const QString& Title, const QString& Duration)
{
  Titles.append(Title);
  Durations.append(Duration);
}

QString TVXTrackTabelleData::GetTitle(int Index) const
{
  if (Index < 0 || Index >= Titles.size())
    throw Exception(IndexError(Index));
  return Titles[Index];
}

QString TVXTrackTabelleData::GetDuration(int Index) const
{
  if (Index < 0 || Index >= Durations.size())
    throw Exception(IndexError(Index));
  return Durations[Index];
}

void TVXTrackTabelleData::LoadFromStream(QIODevice& Stream)
{
  Clear();
  FShowNumbers = StreamReadByte(Stream) != 0;
  FShowDurations = StreamReadByte(Stream) != 0;
  const int32_t count = StreamReadInt(Stream);
  // Each track takes at least MinTrackBytes, so 1000 tracks need 8000 bytes left; the count is
  // widened to 64 bits before multiplying so that a huge count cannot overflow past the check, and
  // a negative count is refused.
  if (count < 0 || qint64(count) * MinTrackBytes > StreamBytesLeft(Stream))
    throw Exception(QStringLiteral("Track list: %1 tracks do not fit into the record").arg(count));
  QString title, duration;
  for (int32_t i = 0; i < count; ++i) {
    StreamReadString(Stream, title);
    StreamReadString(Stream, duration);
    AddTrack(title, duration);
  }
}

void TVXTrackTabelleData::SaveToStream(QIODevice& Stream) const
{
  StreamWriteByte(Stream, FShowNumbers ? 1 : 0);
  StreamWriteByte(Stream, FShowDurations ? 1 : 0);
  StreamWriteInt(Stream, GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    StreamWriteString(Stream, Titles[i]);
    StreamWriteString(Stream, Durations[i]);
  }
}

void TVXTrackTabelleData::Draw(TScaleCanvas& Canvas, float CX, float CY, float W, float H, float A) const
{
  TMMFontHelper& mm = MMFontHelper();
  const platform::Font& font = Canvas.DesignFont;
  const float left = CX - W / 2;
  const float right = CX + W / 2;
  const float top = CY - H / 2;
  const float bottom = CY + H / 2;
  const int n = GetCount();

  TFloatMatrix m;
  MatrixIdentity(m);
  MatrixRotateAt(m, A, CX, CY);
  auto moveTo = [&](float X, float Y) {
    float x, y;
    MatrixTransformPoint(m, X, Y, x, y);
    Canvas.MoveTo(x, y);
  };
  auto lineTo = [&](float X, float Y) {
    float x, y;
    MatrixTransformPoint(m, X, Y, x, y);
    Canvas.LineTo(x, y);
  };
  auto textOut = [&](float X, float Y, const QString& S) {
    float x, y;
    MatrixTransformPoint(m, X, Y, x, y);
    Canvas.TextOut(x, y, S);
  };

  // Column widths.
  float numW = 0;
  float durW = 0;
  // The number column is as wide as the widest of "1" to "n" in the design font, so a table of 12
  // tracks is measured up to "12".
  if (FShowNumbers)
    for (int t = 1; t <= n; ++t)
      numW = std::max(numW, mm.TextWidthMM(font, QString::number(t)));
  if (FShowDurations)
    for (const QString& d : Durations)
      durW = std::max(durW, mm.TextWidthMM(font, d));
  const float sp = mm.TextWidthMM(font, QStringLiteral(" "));
  // A space on each side is added only to a column that has a width; a column that is off stays at
  // zero.
  if (numW != 0)
    numW += 2 * sp;
  if (durW != 0)
    durW += 2 * sp;
  // When the two side columns together are wider than the box, both are dropped and the title
  // takes the whole width; the numbers and times are then not written, because the checks below
  // also test the widths.
  if (numW + durW > W) {
    numW = 0;
    durW = 0;
  }
  const float titleW = W - numW - durW;
  // With no tracks, the whole height counts as one row, so the division never has zero below it.
  const float rowH = n > 0 ? H / n : H;
  const float textH = mm.TextHeightMM(font, QStringLiteral("Üy"));

  // Text is written only when the box is taller than one line of text; the rules below are drawn
  // in every case.
  if (H > textH) {
    Canvas.SetFontAngle(A);
    Canvas.GetBrush().Style = platform::BrushStyle::Clear;
    for (int t = 0; t < n; ++t) {
      const float y = top + t * rowH + (rowH - textH) / 2;
      if (FShowNumbers && numW > 0) {
        const QString num = QString::number(t + 1);
        // Numbers are right-aligned, one space in from the right edge of their column.
        textOut(left + numW - Canvas.TextWidthMM(num) - sp, y, num);
      }
      // An empty result from FitText writes nothing for that row.
      const QString title = mm.FitText(font, Titles[t], titleW - sp);
      if (!title.isEmpty())
        textOut(left + numW + sp, y, title);
      if (FShowDurations && durW > 0)
        textOut(right - Canvas.TextWidthMM(Durations[t]) - sp, y, Durations[t]);
    }
    Canvas.SetFontAngle(0);
  }

  // Rules.
  for (float x : {left, left + numW, left + numW + titleW, right}) {
    moveTo(x, top);
    lineTo(x, bottom);
  }
  for (int t = 0; t < n; ++t) {
    moveTo(left, top + t * rowH);
    lineTo(right, top + t * rowH);
  }
  // The top and bottom rules are drawn here as well, so a table with no tracks still gets its
  // frame.
  moveTo(left, top);
  lineTo(right, top);
  moveTo(left, bottom);
  lineTo(right, bottom);
}
