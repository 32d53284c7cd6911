/*
 * Lays text out in lines inside a rectangle on a TTextDevice, by two routes. DrawWrappedText runs
 * WrapPass, which breaks lines at spaces and carriage returns, cuts words too wide for the line,
 * turns each line's origin about the rectangle's centre and grows a covering box. For vertical
 * centring or bottom alignment it first runs a measuring pass to learn the height. DrawTextBlock
 * instead splits the text into TWrappedLine entries with WrapTextLines and draws them unrotated
 * with DrawTextLines. Both routes justify through JustifiedAdvances.
 */
#include "core/TextLayout.h"

#include "core/Numerics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int MaxLines = 10001;

// A line feed is not a break; it is only skipped when it follows a carriage return.
bool IsBreak(QChar C) { return C == u' ' || C == u'\r'; }

int Width(TTextDevice& D, const QString& Text, int From, int To)
{
  // Width of the range [From, To); an empty or reversed range measures 0 without calling the
  // device.
  return To <= From ? 0 : D.TextExtent(Text.mid(From, To - From)).cx;
}

// One layout pass; returns the height laid out.
int WrapPass(TTextDevice& D, const QString& Text, const TRect& Rect, TPoint Centre, double Angle,
             TWrapTextFlags Flags, TWrapTextBox& Box)
{
  const int W = Rect.Right - Rect.Left;
  const int len = static_cast<int>(Text.size());
  int Y = Rect.Top;

  D.SetFontAngle(Angle);
  // The box starts as a point at the centre, or at the edge the flags name, and min and max below
  // grow it from there; a measuring pass leaves it at that point.
  Box = TWrapTextBox{Centre.X, Centre.Y, Centre.X, Centre.Y, true};
  if (Flags & (wtLeft | wtJustify))
    Box.Left = Box.Right = Rect.Left + 1;
  if (Flags & wtRight)
    Box.Left = Box.Right = Rect.Right - 1;
  if (Flags & wtTop)
    Box.Top = Box.Bottom = Rect.Top + 1;
  if (Flags & wtBottom)
    Box.Top = Box.Bottom = Rect.Bottom - 1;

  const long double a = Angle * 3.1415926535897932385L / 180;
  const long double sn = std::sin(a), cs = std::cos(a);

  int pos = 0;
  int lineHeight = 0;
  for (int lines = 0; lines < MaxLines; ++lines) {
    const int start = pos;
    int gaps = 0;
    int brk = start;
    int scan = start;
    // Word by word until a word does not fit or the paragraph ends.
    for (;;) {
      // brk keeps the end of the words that fitted so far, while scan moves on to the end of the
      // next word.
      brk = scan;
      while (scan < len && !IsBreak(Text[scan]))
        ++scan;
      const int w = Width(D, Text, start, scan);
      if (w > W) {
        // gaps counted one space per fitting word; this drops the space before the word that did
        // not fit, so -1 means even the first word overflowed.
        --gaps;
        break;
      }
      if (scan >= len || Text[scan] == u'\r') {
        // A last word exactly as wide as the line is not taken here; it moves to the next line, or
        // to the check below when it stands alone.
        if (w < W)
          brk = scan;
        break;
      }
      ++scan; // the space
      ++gaps;
    }
    if (gaps == -1)
      brk = scan; // the first word alone is too wide: cut it below
    else
      scan = brk;
    // A last word that fits exactly would otherwise leave the line empty
    // and end the layout without drawing it.
    if (brk == start && gaps != -1 && start < len && !IsBreak(Text[start])) {
      while (scan < len && !IsBreak(Text[scan]))
        ++scan;
      brk = scan;
    }
    // Trailing spaces are left out of what is drawn, while scan still marks where the next line
    // starts.
    while (brk > start && Text[brk - 1] == u' ')
      --brk;
    // A long word is cut to what fits.
    while (brk > start && Width(D, Text, start, brk) > W) {
      // scan moves back with brk, so the rest of the cut word begins the next line.
      --brk;
      --scan;
    }

    const QString line = Text.mid(start, brk - start);
    const TSize ext = D.TextExtent(line);
    const int lw = ext.cx;
    lineHeight = ext.cy;
    int X = Rect.Left;
    const bool endsAtBreak = scan >= len || Text[scan] == u'\r';
    // Only a line that wraps at a space and holds gaps is justified; the last line of a paragraph
    // keeps its natural spacing, and a justified line widens the box to the full rectangle.
    if ((Flags & wtJustify) && scan < len && gaps > 0 && Text[scan] != u'\r') {
      D.SetTextJustification(W - lw, gaps);
      Box.Left = Rect.Left;
      Box.Right = Rect.Right;
    }
    if (Flags & wtRight)
      X = Rect.Right - lw;
    if (Flags & wtCenter)
      X = (Rect.Right + Rect.Left - lw) / 2;

    if (!(Flags & wtMeasureOnly)) {
      Box.Left = std::min(Box.Left, X);
      Box.Top = std::min(Box.Top, Y);
      Box.Right = std::max(Box.Right, X + lw);
      Box.Bottom = std::max(Box.Bottom, Y + lineHeight);
      D.SetBrushClear();
      // The line's unrotated origin is turned by Angle about the centre; e.g. at 90 degrees a
      // point 10 right of the centre lands 10 below it, since y runs down.
      const long double dx = X - Centre.X, dy = Y - Centre.Y;
      const int px = Round(cs * dx + Centre.X - sn * dy);
      const int py = Round(sn * dx + Centre.Y + cs * dy);
      // Printers get explicit advances, measured with the font turned upright, and their
      // justification is reset first; other devices draw with the justification set above.
      if (D.IsPrinter()) {
        D.SetTextAlignLeftTop();
        if (Flags & wtJustify) {
          D.SetTextJustification(0, 0);
          if (endsAtBreak) {
            D.ExtTextOut(px, py, line, nullptr, nullptr);
          } else {
            std::vector<int> dxs;
            D.SetFontAngle(0);
            JustifiedAdvances(D, line, static_cast<int>(line.size()), dxs, gaps, W - lw);
            D.SetFontAngle(Angle);
            D.ExtTextOut(px, py, line, dxs.data(), nullptr);
          }
        } else {
          D.TextOut(px, py, line);
        }
      } else {
        D.TextOut(px, py, line);
      }
    }
    D.SetTextJustification(0, 0);

    Y += lineHeight;
    bool last = false;
    // The pass stops when another line of this height would pass the bottom; text still left then
    // clears AllFits.
    if (Y + std::abs(lineHeight) > Rect.Bottom) {
      last = true;
      if (scan < len)
        Box.AllFits = false;
    }
    pos = scan;
    if (pos < len && !last) {
      // Skips the one space or line break that ended this line, with a carriage return and line
      // feed counting as one break.
      if (pos < len && Text[pos] == u' ')
        ++pos;
      if (pos < len && Text[pos] == u'\r')
        ++pos;
      if (pos < len && Text[pos] == u'\n')
        ++pos;
      // Every further line break is an empty line.
      while (pos < len && Text[pos] == u'\r') {
        pos += (pos + 1 < len && Text[pos + 1] == u'\n') ? 2 : 1;
        Y += lineHeight;
      }
    }
    // pos == start means nothing was consumed, and looping on would lay out the same line again.
    if (last || pos >= len || pos == start)
      break;
  }
  D.SetFontAngle(0);
  // The height includes the empty lines added for repeated line breaks.
  return Y - Rect.Top;
}

} // namespace

int DrawWrappedText(TTextDevice& Device, const QString& Text, TRect Rect, double Angle, TWrapTextFlags Flags,
                    TWrapTextBox& Box)
{
  // The centre is taken from the rectangle as given, so shifting Top below does not move the pivot
  // of the rotation.
  const TPoint centre((Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2);
  if (Flags & wtVCenter) {
    TWrapTextBox probe;
    const int h = WrapPass(Device, Text, Rect, centre, Angle, wtMeasureOnly, probe);
    // The top moves down by half the slack; e.g. a rectangle 100 high and text 40 high gives Top
    // += 30.
    Rect.Top += (Rect.Bottom - Rect.Top - h) / 2;
  }
  if (Flags & wtBottom) {
    TWrapTextBox probe;
    const int h = WrapPass(Device, Text, Rect, centre, Angle, wtMeasureOnly, probe);
    Rect.Top = Rect.Bottom - h;
  }
  return WrapPass(Device, Text, Rect, centre, Angle, Flags, Box);
}

void JustifiedAdvances(TTextDevice& Device, const QString& Text, int Count, std::vector<int>& Dx, int Gaps,
                       int Extra)
{
  // Each advance is the growth of the measured prefix width, so the advances add up to the width
  // of the whole prefix.
  Count = std::clamp(Count, 0, static_cast<int>(Text.size()));
  Dx.assign(static_cast<size_t>(Count), 0);
  int prev = 0;
  for (int i = 0; i < Count; ++i) {
    const int w = Device.TextExtent(Text.left(i + 1)).cx;
    Dx[static_cast<size_t>(i)] = w - prev;
    prev = w;
  }
  if (Gaps <= 0)
    return;
  // Each space gets Extra / Gaps, and the remainder is spread by the accumulator; e.g. Extra 10
  // over 3 gaps gives 3 each, the first space gaining 1 more, 10 in all.
  const int q = Extra / Gaps;
  const int rem = Extra % Gaps;
  int acc = 0;
  for (int i = 0; i < Count; ++i) {
    if (Text[i] != u' ')
      continue;
    Dx[static_cast<size_t>(i)] += q;
    acc += rem;
    if (acc >= Gaps / 2) {
      Dx[static_cast<size_t>(i)] += 1;
      acc -= Gaps;
    }
  }
}

void WrapTextLines(TTextDevice& Device, int Width, const QString& Text, std::vector<TWrappedLine>& Lines)
{
  Lines.clear();
  const int len = static_cast<int>(Text.size());
  // Empty text still yields one paragraph-ending line, so callers always get at least one line.
  if (len == 0) {
    Lines.push_back({QString(), true});
    return;
  }
  int q = 0;
  while (q < len) {
    int scan = q;
    int brk = -1;
    for (;;) {
      while (scan < len && !IsBreak(Text[scan]))
        ++scan;
      const int w = Device.TextExtent(Text.mid(q, scan - q)).cx;
      if (w <= Width) {
        if (scan >= len) {
          Lines.push_back({Text.mid(q), true});
          q = len;
          break;
        }
        if (Text[scan] == u'\r') {
          Lines.push_back({Text.mid(q, scan - q), true});
          q = scan + 1;
          if (q < len && Text[q] == u'\n')
            ++q;
          break;
        }
        // A fitting word extends the line, and brk remembers the space after it.
        brk = scan++;
        continue;
      }
      // A word that overflows goes to the next line, which starts after the space at brk.
      if (brk >= 0) {
        Lines.push_back({Text.mid(q, brk - q), false});
        q = brk + 1;
        break;
      }
      // One word wider than the box: as much of it as fits, at least one
      // character so that wrapping always ends.
      int end = scan;
      while (end > q + 1 && Device.TextExtent(Text.mid(q, end - q)).cx > Width)
        --end;
      Lines.push_back({Text.mid(q, end - q), false});
      q = end;
      break;
    }
  }
}

int DrawTextLines(TTextDevice& Device, const std::vector<TWrappedLine>& Lines, const TRect& Rect,
                  uint8_t HAlign, uint8_t VAlign)
{
  Device.SetBrushClear();
  // The line height comes once from a fixed sample string, so every line has the same pitch.
  const int h = Device.TextExtent(QStringLiteral("Yy")).cy;
  const int total = h * static_cast<int>(Lines.size());
  int y = Rect.Top;
  if (VAlign == 1)
    y = (Rect.Top + Rect.Bottom - total) / 2;
  else if (VAlign == 2)
    y = Rect.Bottom - total;
  // The result is computed before y is clamped, so text taller than a bottom-aligned rectangle
  // reports the rectangle's height yet still starts at its top.
  const int result = std::min(y + total - Rect.Top, Rect.Bottom - Rect.Top);
  y = std::max(y, Rect.Top);
  for (const TWrappedLine& line : Lines) {
    const int lw = Device.TextExtent(line.Text).cx;
    int x = Rect.Left;
    if (HAlign == 1)
      x = (Rect.Right + Rect.Left - lw) / 2;
    else if (HAlign == 2)
      x = Rect.Right - lw;
    // Justified lines are drawn with advances and no clip rectangle; a paragraph's last line is
    // drawn plain and clipped.
    if (HAlign == 3 && !line.ParagraphEnd) {
      const int gaps = static_cast<int>(line.Text.count(u' '));
      std::vector<int> dx;
      JustifiedAdvances(Device, line.Text, static_cast<int>(line.Text.size()), dx, gaps,
                        Rect.Right - Rect.Left - lw);
      Device.ExtTextOut(x, y, line.Text, dx.data(), nullptr);
    } else {
      Device.ExtTextOut(x, y, line.Text, nullptr, &Rect);
    }
    y += h;
    if (y > Rect.Bottom)
      break;
  }
  return result;
}

int DrawTextBlock(TTextDevice& Device, const QString& Text, const TRect& Rect, uint8_t HAlign, uint8_t VAlign)
{
  // An empty or inverted rectangle draws nothing and returns 0.
  if (Rect.Right - Rect.Left <= 0 || Rect.Bottom - Rect.Top <= 0)
    return 0;
  std::vector<TWrappedLine> lines;
  WrapTextLines(Device, Rect.Right - Rect.Left, Text, lines);
  return DrawTextLines(Device, lines, Rect, HAlign, VAlign);
}
