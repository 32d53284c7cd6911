// The folder listing: its stream with the image-list block (written by hand
// from the block's layout), damaged input, the icon pictures, the resource
// boxes, and the drawing on a recording canvas.
#include "common/FakeServices.h"
#include "common/PeakMemory.h"
#include "core/Exception.h"
#include "core/FloatMatrix.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"
#include "specials/IconToWmf.h"
#include "specials/MMFontHelper.h"
#include "specials/VXImageList.h"
#include "specials/VXTreeData.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace specials_tree_data_test_cases {

namespace {

// Builds the 10-point face used both for the fixture's canvas and for its millimetre measurements,
// at 96 pixels per inch like the recording canvas, so measured widths match what Draw sees.
platform::Font Arial(int Points)
{
  platform::Font f;
  f.SetName(QStringLiteral("Arial"));
  f.SetPixelsPerInch(96);
  f.SetSize(Points);
  return f;
}

// Appends the low 16 bits little-endian; negative values wrap, so Put16(h, -1) writes two 0xFF
// bytes.
void Put16(QByteArray& B, int V)
{
  char c[2];
  qToLittleEndian<uint16_t>(uint16_t(V), c);
  B.append(c, 2);
}
// Takes int64_t so callers can pass 0xFFFFFFFF or 2^31 unchanged; the value is cut to 32 bits,
// e.g. 1 << 31 becomes bytes 00 00 00 80.
void Put32(QByteArray& B, int64_t V)
{
  char c[4];
  qToLittleEndian<uint32_t>(uint32_t(V), c);
  B.append(c, 4);
}
// A length-prefixed string: a 32-bit byte count, then the raw bytes with no terminator; the five
// text fields of a listing line use this form.
void PutStr(QByteArray& B, const QByteArray& S)
{
  Put32(B, S.size());
  B.append(S);
}

// A BMP file: file header, 40-byte info header, palette, pixel rows.
QByteArray Bmp(int W, int H, int Bits, const QByteArray& Palette, const QByteArray& Rows)
{
  QByteArray b("BM");
  // Pixel data starts after the 14-byte file header, the 40-byte info header and the palette; for
  // the 1-bit mask with two palette entries that is 14 + 40 + 8 = 62.
  const int off = 14 + 40 + int(Palette.size());
  Put32(b, off + Rows.size());
  Put32(b, 0);
  Put32(b, off);
  Put32(b, 40);
  Put32(b, W);
  // A positive height means the rows are stored bottom row first, which HandBlock follows; a
  // negative height is planted later to test the reader.
  Put32(b, H);
  Put16(b, 1);
  Put16(b, Bits);
  // Compression 0, then the image size, two zero resolution fields, the palette entry count (4
  // bytes each, at offset 46 of the bitmap) and zero important colours.
  Put32(b, 0);
  Put32(b, Rows.size());
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, Palette.size() / 4);
  Put32(b, 0);
  return b + Palette + Rows;
}

// The 28-byte header before the two bitmaps: seven 16-bit fields, one 32-bit field, the flags and
// four 16-bit fields of -1. That size is why later cases splice HandBlock().mid(28) after a header
// of their own; Version lets them write one the reader passes over.
QByteArray IlHeader(int Count, int Cx, int Cy, int Version = 0x101, int Flags = 0x21)
{
  QByteArray h;
  Put16(h, 0x4C49);
  Put16(h, Version);
  Put16(h, Count);
  Put16(h, 4);
  Put16(h, 4);
  Put16(h, Cx);
  Put16(h, Cy);
  Put32(h, 0xFFFFFFFF);
  Put16(h, Flags);
  for (int i = 0; i < 4; ++i)
    Put16(h, -1);
  return h;
}

// Two icons of 2 x 2 pixels, four to a row: the colour strip is 8 x 2 at
// 32 bits, bottom row first; the mask strip 8 x 2 at 1 bit, each row padded
// to 4 bytes, 1 = transparent.
//   icon 0: (0,0) red opaque, (1,0) green alpha 0x80, (0,1) blue, (1,1) masked
//   icon 1: (0,0) white alpha 0, the rest black opaque
QByteArray HandBlock()
{
  // Row 0 is the top row; columns 0..1 belong to icon 0, 2..3 to icon 1, and 4..7 are the unused
  // rest of the four-icon strip, left zero.
  const QRgb px[2][8] = {
    {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 0x80), qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 255), 0, 0, 0, 0},
    {qRgba(0, 0, 255, 255), qRgba(9, 9, 9, 255), qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 255), 0, 0, 0, 0},
  };
  QByteArray rows;
  // Bottom row first, each pixel as blue, green, red, alpha bytes; 8 pixels x 4 bytes make 32-byte
  // rows that need no padding, 64 bytes in all.
  for (int y = 1; y >= 0; --y)
    for (int x = 0; x < 8; ++x) {
      const QRgb p = px[y][x];
      rows.append(char(qBlue(p)));
      rows.append(char(qGreen(p)));
      rows.append(char(qRed(p)));
      rows.append(char(qAlpha(p)));
    }
  QByteArray pal;
  Put32(pal, 0x000000);
  Put32(pal, 0xFFFFFF);
  // Row 1 (bottom): pixel 1 masked, pixels 4..7 unused; row 0: 4..7 unused.
  QByteArray mrows;
  // Bits run from the leftmost pixel: 0x4F is 0100 1111, so pixel 1 and pixels 4..7 are set; the
  // top row's 0x0F sets only 4..7.
  mrows.append(char(0x4F));
  mrows.append(QByteArray(3, '\0'));
  mrows.append(char(0x0F));
  mrows.append(QByteArray(3, '\0'));
  // 28 + 118 + 70 = 216 bytes: header, colour bitmap (54 + 64) and mask bitmap (54 + 8 + 8).
  return IlHeader(2, 2, 2) + Bmp(8, 2, 32, {}, rows) + Bmp(8, 2, 1, pal, mrows);
}

// One listing line: name, type, size, date and time as length-prefixed strings, then level, line
// mask and image index as 32-bit values and four flag bytes; the round-trip test reads these back
// as HasChildren and IsLast set, Expanded clear and Shown as given.
QByteArray Item(const QByteArray& Name, int Level, uint32_t Mask = 0, int Image = 0, bool Shown = true)
{
  QByteArray b;
  PutStr(b, Name);
  PutStr(b, "Textdokument");
  PutStr(b, "1 KB");
  PutStr(b, "01.02.2003");
  PutStr(b, "04:05:06");
  Put32(b, Level);
  Put32(b, Mask);
  Put32(b, Image);
  b.append(char(1));
  b.append(char(0));
  b.append(char(Shown ? 1 : 0));
  b.append(char(1));
  return b;
}

// The record's tail: the column count, then seven flag bytes read back as branch lines, icons,
// plus/minus, size, type, date and time.
QByteArray Tail(int Columns = 2)
{
  QByteArray b;
  Put32(b, Columns);
  for (char c : {1, 0, 1, 1, 0, 1, 1})
    b.append(c);
  return b;
}

void Load(TVXTreeData& D, const QByteArray& Bytes)
{
  TMemoryStream s(Bytes);
  D.LoadFromStream(s);
}

QByteArray Save(const TVXTreeData& D)
{
  TMemoryStream s;
  D.SaveToStream(s);
  return s.Bytes();
}

// A 16 x 16 square of one colour with a transparent black corner, sent through TVXImageList::Add
// so an expected entry comes from the same conversion as a stored one.
TVXImageList::Entry Icon(QRgb Colour)
{
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Colour);
  img.setPixel(0, 0, 0);
  TVXImageList l;
  l.Add(img);
  return l.Get(0);
}

} // namespace

TEST(VXImageList, HandWrittenBlockReadsPixelForPixel)
{
  // Bytes after the block check that Read stops exactly at the block's end.
  TMemoryStream s(HandBlock() + "after");
  TVXImageList l;
  ASSERT_TRUE(l.Read(s));
  // All 216 bytes are consumed and "after" is left unread.
  EXPECT_EQ(s.pos(), HandBlock().size());
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Width(), 2);
  const auto& a = l.Get(0);
  EXPECT_EQ(a.Color.pixel(0, 0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(a.Color.pixel(1, 0), qRgba(0, 255, 0, 0x80));
  EXPECT_EQ(a.Color.pixel(0, 1), qRgba(0, 0, 255, 255));
  // Mask pixel (1,1) reads 255 because its bit was 1; pixels whose bit was 0 read 0.
  EXPECT_EQ(a.Mask.pixelColor(1, 1).red(), 255);
  EXPECT_EQ(a.Mask.pixelColor(0, 0).red(), 0);
  EXPECT_EQ(a.Mask.pixelColor(1, 0).red(), 0);
  const auto& b = l.Get(1);
  // Icon 1's alpha-0 pixel keeps its alpha and stays unmasked, so alpha and mask are held apart.
  EXPECT_EQ(b.Color.pixel(0, 0), qRgba(255, 255, 255, 0));
  EXPECT_EQ(b.Color.pixel(1, 1), qRgba(0, 0, 0, 255));
  EXPECT_EQ(b.Mask.pixelColor(0, 0).red(), 0);

  // Written again, the block is the same bytes.
  TMemoryStream w;
  l.Write(w);
  EXPECT_EQ(w.Bytes(), HandBlock());
}

TEST(VXImageList, BlocksThatReadButDoNotDecodeArePassedOver)
{
  QByteArray rows16(4 * 2 * 8, '\x11');
  struct Case
  {
    const char* Why;
    QByteArray Block;
  };
  // Two zeroed palette entries for the 1-bit mask strips.
  QByteArray pal(8, '\0');
  const QByteArray mask = Bmp(8, 2, 1, pal, QByteArray(8, '\0'));
  // Each block has a layout the reader can step over but refuses to decode; e.g. 5 icons at four
  // to a row need two rows of 2 px, a strip 4 px high, but the strip is only 2 px.
  const std::vector<Case> cases = {
    {"other version", IlHeader(2, 2, 2, 0x102) + HandBlock().mid(28)},
    {"16-bit colour", IlHeader(2, 2, 2) + Bmp(8, 2, 16, {}, QByteArray(2 * 16, '\0')) + mask},
    {"strip narrower than four icons",
     IlHeader(2, 2, 2) + Bmp(6, 2, 32, {}, QByteArray(48, '\0')) + Bmp(6, 2, 1, pal, QByteArray(8, '\0'))},
    {"strip lower than the icons", IlHeader(5, 2, 2) + HandBlock().mid(28)},
  };
  // A refused block still leaves the stream just after it, so the trailing 'X' is the next byte,
  // and no partial icons remain.
  for (const Case& c : cases) {
    TMemoryStream s(c.Block + "X");
    TVXImageList l;
    EXPECT_FALSE(l.Read(s)) << c.Why;
    EXPECT_EQ(l.Count(), 0) << c.Why;
    EXPECT_EQ(StreamReadByte(s), 'X') << c.Why;
  }
}

TEST(TreeData, DefaultsAndSetters)
{
  TVXTreeData d;
  EXPECT_EQ(d.ColumnCount(), 1);
  EXPECT_TRUE(d.ShowBranchLines() && d.ShowIcons() && d.ShowPlusMinus() && d.ShowFileSize() &&
              d.ShowFileDate());
  EXPECT_FALSE(d.ShowFileType() || d.ShowFileTime());
  // Column counts are kept within 1..3: 0 gives 1, 7 gives 3.
  d.SetColumnCount(0);
  EXPECT_EQ(d.ColumnCount(), 1);
  d.SetColumnCount(7);
  EXPECT_EQ(d.ColumnCount(), 3);
  // The time reads false while the date is off, even after it was set.
  d.SetShowFileTime(true);
  d.SetShowFileDate(false);
  EXPECT_FALSE(d.ShowFileTime());
  // A new line equals a default item with every flag clear, so it is not Shown until a caller sets
  // it.
  TVXTreeItem* i = d.AddItem();
  EXPECT_EQ(*i, TVXTreeItem());
  EXPECT_FALSE(i->Shown || i->HasChildren || i->Expanded || i->IsLast);
}

TEST(TreeData, HandWrittenRecordReadsAndWritesBackByteForByte)
{
  QByteArray rec;
  // A count of 3; the third line uses level 64, an all-ones mask and Shown false to reach the ends
  // of those fields.
  Put32(rec, 3);
  rec += Item("D:", 0, 0, 0) + Item("Musik", 1, 0x1, 1) + Item("Lied.txt", 64, 0xFFFFFFFF, 1, false);
  rec += HandBlock() + Tail(2);
  TVXTreeData d;
  Load(d, rec);
  ASSERT_EQ(d.GetCount(), 3);
  EXPECT_EQ(d.GetItem(1)->Name, QStringLiteral("Musik"));
  EXPECT_EQ(d.GetItem(1)->FileType, QStringLiteral("Textdokument"));
  EXPECT_EQ(d.GetItem(1)->FileTime, QStringLiteral("04:05:06"));
  EXPECT_EQ(d.GetItem(2)->Level, 64);
  EXPECT_EQ(d.GetItem(2)->LineMask, 0xFFFFFFFFu);
  EXPECT_FALSE(d.GetItem(2)->Shown);
  EXPECT_TRUE(d.GetItem(2)->HasChildren && d.GetItem(2)->IsLast && !d.GetItem(2)->Expanded);
  EXPECT_EQ(d.GetItem(1)->ImageIndex, 1);
  EXPECT_EQ(d.Images().Count(), 2);
  EXPECT_EQ(d.IconPictureCount(), 2);
  EXPECT_EQ(d.ColumnCount(), 2);
  // Branch lines, no icons, plus/minus, size, no type, date, time: the time
  // comes after the date and survives.
  EXPECT_TRUE(d.ShowBranchLines() && !d.ShowIcons() && d.ShowPlusMinus() && d.ShowFileSize());
  EXPECT_TRUE(!d.ShowFileType() && d.ShowFileDate() && d.ShowFileTime());
  // Loading then saving gives the very same bytes, image-list block and tail included.
  EXPECT_EQ(Save(d), rec);
}

TEST(TreeData, RoundTripAndIndependentAssign)
{
  TVXTreeData d;
  // A null image still takes a slot: Count() is 2 afterwards.
  d.Images().Add(QImage());
  d.Images().AddEntry(Icon(qRgba(10, 200, 30, 255)));
  for (int i = 0; i < 5; ++i) {
    TVXTreeItem* it = d.AddItem();
    it->Name = QStringLiteral("Zeile ü %1").arg(i);
    it->FileSize = QStringLiteral("%1 KB").arg(i * 1000);
    it->FileType = i % 2 ? QStringLiteral("Bild") : QString();
    it->FileDate = QStringLiteral("0%1.01.2020").arg(i);
    it->FileTime = QStringLiteral("12:0%1:00").arg(i);
    it->Level = i;
    // The top mask bit is set to check that all 32 bits are kept.
    it->LineMask = 0x80000000u | uint32_t(i);
    it->ImageIndex = i % 2;
    it->HasChildren = i & 1;
    it->Expanded = i & 2;
    it->Shown = i != 3;
    it->IsLast = i == 4;
  }
  d.SetColumnCount(3);
  d.SetShowFileType(true);
  d.SetShowFileTime(true);
  d.SetShowIcons(false);
  const QByteArray bytes = Save(d);

  TVXTreeData c;
  // Clearing the source after Assign shows the copy holds its own lines and icons.
  c.Assign(d);
  d.Clear();
  EXPECT_EQ(d.GetCount(), 0);
  EXPECT_EQ(d.Images().Count(), 0);
  ASSERT_EQ(c.GetCount(), 5);
  EXPECT_EQ(c.Images().Count(), 2);
  EXPECT_EQ(c.IconPictureCount(), 2);
  EXPECT_EQ(c.Images().Get(1), Icon(qRgba(10, 200, 30, 255)));
  EXPECT_EQ(c.GetItem(4)->Name, QStringLiteral("Zeile ü 4"));
  EXPECT_EQ(c.GetItem(3)->LineMask, 0x80000003u);
  EXPECT_TRUE(c.GetItem(4)->IsLast && !c.GetItem(3)->Shown && c.GetItem(3)->HasChildren);
  EXPECT_EQ(c.ColumnCount(), 3);
  EXPECT_TRUE(c.ShowFileType() && c.ShowFileTime() && !c.ShowIcons());
  EXPECT_EQ(Save(c), bytes);
}

TEST(TreeData, DamagedRecordsRaiseAndLeaveNothing)
{
  const QByteArray ok = Item("a", 1);
  // Cutting three bytes leaves the mask bitmap shorter than its headers declare.
  QByteArray bmpPast = HandBlock();
  bmpPast.truncate(bmpPast.size() - 3);
  QByteArray bigBmp = IlHeader(1, 2, 2) + Bmp(8, 2, 32, {}, QByteArray(64, '\0'));
  // Offset 28 + 22 is the height field of the colour bitmap; a negative height is read as top-down
  // rows.
  qToLittleEndian<int32_t>(-200000, bigBmp.data() + 28 + 22); // height beyond any strip
  QByteArray palBomb = IlHeader(1, 2, 2) + Bmp(8, 2, 8, {}, QByteArray(16, '\0'));
  // Offset 28 + 46 is the palette entry count of the 8-bit bitmap.
  qToLittleEndian<uint32_t>(0x7FFFFFFF, palBomb.data() + 28 + 46);
  struct Case
  {
    const char* Why;
    QByteArray Bytes;
  };
  auto withCount = [](int64_t N, const QByteArray& Rest) {
    QByteArray b;
    Put32(b, N);
    return b + Rest;
  };
  // One line whose name claims 1000 bytes while only 3 follow.
  QByteArray pastString = withCount(1, QByteArray());
  Put32(pastString, 1000);
  pastString += "abc";
  // Counts near 2^31, levels 99 and -1, icon sizes 0 and 257 and 4097 icons are refused, while
  // level 64 loaded earlier; a header that is not an image list raises, unlike a foreign version
  // below.
  const std::vector<Case> cases = {
    {"count 2^31", withCount(int64_t(1) << 31, ok + HandBlock() + Tail())},
    {"count 2^31-1", withCount((int64_t(1) << 31) - 1, ok + HandBlock() + Tail())},
    {"string past the end", pastString},
    {"level 99", withCount(1, Item("a", 99) + HandBlock() + Tail())},
    {"level -1", withCount(1, Item("a", -1) + HandBlock() + Tail())},
    {"no image list", withCount(1, ok + "JUNKJUNKJUNKJUNKJUNKJUNKJUNKJUNK" + Tail())},
    {"truncated block", withCount(1, ok + HandBlock().left(40))},
    {"bmp past the block", withCount(1, ok + bmpPast)},
    {"bitmap of absurd height", withCount(1, ok + bigBmp)},
    {"palette beyond 256", withCount(1, ok + palBomb)},
    {"icons of 0 px", withCount(1, ok + IlHeader(1, 0, 16) + HandBlock().mid(28))},
    {"icons of 257 px", withCount(1, ok + IlHeader(1, 257, 16) + HandBlock().mid(28))},
    {"4097 icons", withCount(1, ok + IlHeader(4097, 2, 2) + HandBlock().mid(28))},
    {"tail missing", withCount(1, ok + HandBlock() + QByteArray(3, '\0'))},
  };
  // The line added first must be gone after the throw: a failed load leaves the data empty,
  // neither half-filled nor as before.
  for (const Case& c : cases) {
    TVXTreeData d;
    d.AddItem();
    EXPECT_THROW(Load(d, c.Bytes), Exception) << c.Why;
    EXPECT_EQ(d.GetCount(), 0) << c.Why;
    EXPECT_EQ(d.Images().Count(), 0) << c.Why;
  }
  // A block that reads but does not decode: the lines stay, without icons.
  TVXTreeData d;
  // Version 0x55 is stepped over; the tail after it still reads, giving 3 columns.
  Load(d, withCount(1, ok + IlHeader(2, 2, 2, 0x55) + HandBlock().mid(28) + Tail(3)));
  EXPECT_EQ(d.GetCount(), 1);
  EXPECT_EQ(d.Images().Count(), 0);
  EXPECT_EQ(d.ColumnCount(), 3);
}

// Counts the drawn squares of an icon picture and checks their places.
TEST(IconToMetafile, MaskAndAlphaRule)
{
  // Six pixels in a row with alphas 0, 196, 197, 255, 255, 0; the mask hides pixel 4 only.
  QImage c(6, 1, QImage::Format_ARGB32);
  const QRgb px[6] = {qRgba(1, 2, 3, 0),   qRgba(1, 2, 3, 196), qRgba(1, 2, 3, 197),
                      qRgba(1, 2, 3, 255), qRgba(9, 8, 7, 255), qRgba(9, 8, 7, 0)};
  for (int x = 0; x < 6; ++x)
    c.setPixel(x, 0, px[x]);
  QImage m(6, 1, QImage::Format_Grayscale8);
  m.fill(0);
  m.setPixel(4, 0, 255);
  auto squares = [](const QByteArray& Wmf) {
    // Placeable header 22 bytes, metafile header 18, then records.
    std::vector<std::array<int, 4>> r;
    int brushes = 0;
    // Records start at byte 40, after the 22-byte placeable header and the 18-byte metafile
    // header.
    qint64 pos = 40;
    while (pos + 6 <= Wmf.size()) {
      // Each record starts with its size in 16-bit words and a 16-bit function number.
      const uint32_t words = qFromLittleEndian<uint32_t>(Wmf.constData() + pos);
      const uint16_t fn = qFromLittleEndian<uint16_t>(Wmf.constData() + pos + 4);
      if (fn == 0x041B) {
        const char* p = Wmf.constData() + pos + 6;
        // Function 0x041B records are taken as squares; their four values are stored last to
        // first, so reading back from p + 6 gives left, top, right, bottom.
        r.push_back({qFromLittleEndian<int16_t>(p + 6), qFromLittleEndian<int16_t>(p + 4),
                     qFromLittleEndian<int16_t>(p + 2), qFromLittleEndian<int16_t>(p)});
      }
      if (fn == 0x02FC)
        ++brushes;
      // Function 0 ends the records; a size under 3 words would not move past the record's own
      // size and function fields.
      if (fn == 0 || words < 3)
        break;
      pos += 2 * qint64(words);
    }
    return std::make_pair(r, brushes);
  };
  auto [withMask, b1] = squares(IconToMetafile(c, &m));
  // Drawn: alpha 0, 197, 255 (mask 0); not 196, not the masked pixel 4, and
  // pixel 5 (alpha 0, mask 0) is drawn.
  std::vector<int> xs;
  // Each pixel is 100 units wide, so left / 100 gives its x.
  for (const auto& r : withMask)
    xs.push_back(r[0] / 100);
  // With a mask, unmasked pixels of alpha 0 or at least 197 are drawn; alpha 196 and the masked
  // pixel are not.
  EXPECT_EQ(xs, (std::vector<int>{0, 2, 3, 5}));
  // Pixel 2 spans 200..301 by 0..101, one unit beyond its 100, so neighbouring squares overlap.
  EXPECT_EQ(withMask[1], (std::array<int, 4>{200, 0, 301, 101}));
  // Brush changes only between colours.
  EXPECT_EQ(b1, 2);
  auto [noMask, b2] = squares(IconToMetafile(c, nullptr));
  xs.clear();
  for (const auto& r : noMask)
    xs.push_back(r[0] / 100);
  // Without a mask only alpha 197 and up is drawn: pixels 2, 3 and 4.
  EXPECT_EQ(xs, (std::vector<int>{2, 3, 4}));
}

// The resource boxes: a grey square, a white one inset by a ninth, the
// near-black bars through the middle ninth from the second to the seventh.
TEST(TreeData, PlusAndMinusPictures)
{
  FakeServices fakes;
  for (const char* name : {"TREEDATAPLUS", "TREEDATAMINUS"}) {
    TVXMetaFile pic;
    pic.LoadFromResource(QString(), QString::fromLatin1(name), QStringLiteral("WMF"));
    ASSERT_FALSE(pic.IsEmpty()) << name;
    platform::ImageCanvas img(90, 90);
    // A red ground, so any pixel the picture leaves untouched fails the colour checks.
    img.GetBrush().Color = clRed;
    img.FillRect(TRect{0, 0, 90, 90});
    pic.Draw(img, 45, 45, 90, 90, 0);
    const QImage& im = img.Image();
    // Positions in ninths of the 90-pixel picture, 10 pixels each; at(0.5, 0.5) reads pixel (5,
    // 5), alpha byte masked off.
    auto at = [&](double StepX, double StepY) {
      return im.pixel(int(StepX * 10), int(StepY * 10)) & 0xFFFFFF;
    };
    EXPECT_EQ(at(0.5, 0.5), 0x848282u) << name;
    EXPECT_EQ(at(8.5, 4.5), 0x848282u) << name;
    EXPECT_EQ(at(1.5, 1.5), 0xFFFFFFu) << name;
    // 0x1F1A17 is RGB(31, 26, 23) and 0x848282 is RGB(132, 130, 130), the brush colours the
    // drawing tests count for boxes.
    EXPECT_EQ(at(4.5, 4.5), 0x1F1A17u) << name;
    EXPECT_EQ(at(2.3, 4.5), 0x1F1A17u) << name;
    EXPECT_EQ(at(6.7, 4.5), 0x1F1A17u) << name;
    EXPECT_EQ(at(7.5, 4.5), 0xFFFFFFu) << name;
    // Only the plus has the vertical bar through the middle ninth.
    EXPECT_EQ(at(4.5, 2.5), QByteArray(name) == "TREEDATAPLUS" ? 0x1F1A17u : 0xFFFFFFu) << name;
  }
}

// The plus and minus boxes are the program's, the same for every listing: a
// document of many listings holds them once, not once a listing (200,000
// listings took 3.8 GB to open so).
TEST(TreeData, ManyListingsHoldThePlusAndMinusOnce)
{
  FakeServices fakes;
  // The threadsafe style runs the child from a fresh start of the test binary, so the measured
  // peak covers what this test builds.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child must exit with code 0, so the lambda must see all 2000 listings built; 16 << 10 is
  // the limit handed to ExitWithPeak.
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [] {
                  std::vector<std::unique_ptr<TVXTreeData>> Many;
                  for (int i = 0; i < 2000; ++i)
                    Many.push_back(std::make_unique<TVXTreeData>());
                  return Many.size() == 2000;
                },
                16 << 10),
              testing::ExitedWithCode(0), "");
}

// The listing on a recording canvas at 96 pixels per inch.
class TreeDraw : public ::testing::Test
{
protected:
  FakeServices Fakes;
  platform::RecordingCanvas Rec{platform::DT_RASDISPLAY, 96, 96};
  // Converts millimetre positions to the recording's device pixels; X and Y below use it for
  // expected values.
  TScaleCanvas Canvas{&Rec};
  TVXTreeData D;

  void SetUp() override
  {
    Canvas.Reset(sdScreen);
    Canvas.SetFont(Arial(10));
    // Icon 0 green, icon 1 blue: their squares show as brushes of that colour.
    D.Images().AddEntry(Icon(qRgba(0, 200, 0, 255)));
    D.Images().AddEntry(Icon(qRgba(0, 0, 200, 255)));
  }
  // Fills every text column and sets Shown, which a new item lacks, so the line is drawn.
  TVXTreeItem* Add(const QString& Name, int Level, bool Children = false, int Image = 0)
  {
    TVXTreeItem* i = D.AddItem();
    i->Name = Name;
    i->Level = Level;
    i->HasChildren = Children;
    i->Shown = true;
    i->ImageIndex = Image;
    i->FileSize = QStringLiteral("12 KB");
    i->FileType = QStringLiteral("Textdokument");
    i->FileDate = QStringLiteral("01.02.2003");
    i->FileTime = QStringLiteral("10:11:12");
    return i;
  }
  struct Text
  {
    QString S;
    int X, Y;
  };
  std::vector<Text> Texts() const
  {
    std::vector<Text> r;
    for (const auto& c : Rec.CallsNamed(QStringLiteral("TextOut")))
      r.push_back({c.Text, c.Args[0], c.Args[1]});
    return r;
  }
  int Lines() const { return int(Rec.CallsNamed(QStringLiteral("LineTo")).size()); }
  // Brushes noted in that colour (icon squares, box squares).
  int Brushes(TColor C) const
  {
    int n = 0;
    for (const QString& l : Rec.Lines())
      if (l.startsWith(QStringLiteral("Brush(%1,").arg(C)))
        ++n;
    return n;
  }
  // The row height the tests expect: 1.05 times the height of "Xy" in millimetres.
  float LineH() const { return 1.05f * MMFontHelper().TextHeightMM(Arial(10), QStringLiteral("Xy")); }
  float W(const QString& S) const { return MMFontHelper().TextWidthMM(Arial(10), S); }
  int X(double MM) const { return Canvas.XToDevice(float(MM)); }
  int Y(double MM) const { return Canvas.YToDevice(float(MM)); }
};

TEST_F(TreeDraw, EmptyListingDrawsNothing)
{
  // Draw takes centre x, centre y, width and height in millimetres and an angle in degrees; here
  // an 80 mm square about (50, 50).
  D.Draw(Canvas, 50, 50, 80, 80, 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(Brushes(RGB(0, 200, 0)), 0);
  // Lines that are not shown are skipped as well.
  Add(QStringLiteral("versteckt"), 0)->Shown = false;
  D.Draw(Canvas, 50, 50, 80, 80, 0);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(TreeDraw, ThreeFullColumnsThenStop)
{
  D.SetColumnCount(3);
  D.SetShowFileSize(false);
  D.SetShowFileDate(false);
  D.SetShowIcons(false);
  const float lh = LineH();
  const int perColumn = 5;
  // Room for five and a half rows, so five fit in each column; of 20 lines only the first 15 are
  // drawn.
  const float h = perColumn * lh + lh / 2;
  for (int i = 0; i < 20; ++i)
    Add(QStringLiteral("N%1").arg(i), 0);
  D.Draw(Canvas, 60, 50, 90, h, 0);
  const auto t = Texts();
  ASSERT_EQ(t.size(), size_t(3 * perColumn));
  const float top = 50 - h / 2;
  for (int i = 0; i < 15; ++i) {
    const int col = i / perColumn, row = i % perColumn;
    EXPECT_EQ(t[size_t(i)].S, QStringLiteral("N%1").arg(i));
    // The box spans 15..105 mm, three 30 mm columns; with no icon and level 0 the text starts 0.2
    // line heights in.
    EXPECT_EQ(t[size_t(i)].X, X(15 + col * 30 + 0.2 * lh)) << i;
    EXPECT_EQ(t[size_t(i)].Y, Y(top + row * lh)) << i;
  }
}

TEST_F(TreeDraw, DepthZeroGetsIconAndNameOnly)
{
  Add(QStringLiteral("CD"), 0, true, 1)->Expanded = true;
  D.Draw(Canvas, 50, 50, 90, 40, 0);
  EXPECT_EQ(Lines(), 0);
  EXPECT_GT(Brushes(RGB(0, 0, 200)), 0);
  EXPECT_EQ(Brushes(RGB(31, 26, 23)), 0); // no plus/minus box
  const auto t = Texts();
  ASSERT_GE(t.size(), 1u);
  EXPECT_EQ(t[0].S, QStringLiteral("CD"));
  // The box's left is 50 - 45 = 5 mm; the icon takes one line height and the name starts 0.2 after
  // it.
  EXPECT_EQ(t[0].X, X(5 + 1.2 * LineH()));
}

TEST_F(TreeDraw, BranchLinesBoxesAndMask)
{
  D.SetShowIcons(false);
  const float lh = LineH();
  Add(QStringLiteral("CD"), 0, true);
  Add(QStringLiteral("A"), 1, true);
  TVXTreeItem* deep = Add(QStringLiteral("b"), 3);
  // Bit K of the mask hides the vertical line at depth K; 0x2 sets bit 1, so depth 1 has none
  // while depth 2 keeps its line.
  deep->LineMask = 0x2; // no line at depth 1
  deep->IsLast = true;
  D.Draw(Canvas, 50, 50, 90, 40, 0);
  // Line 0: nothing. Line 1: vertical at depth 1 + stub, plus box.
  // Line 2: depth 2 (depth 1 masked), half line at depth 3, stub.
  std::vector<std::array<int, 4>> got;
  const auto& calls = Rec.Calls();
  // A MoveTo directly followed by a LineTo forms one segment.
  for (size_t i = 0; i + 1 < calls.size(); ++i)
    if (calls[i].Name == QLatin1String("MoveTo") && calls[i + 1].Name == QLatin1String("LineTo"))
      got.push_back({calls[i].Args[0], calls[i].Args[1], calls[i + 1].Args[0], calls[i + 1].Args[1]});
  const double left = 5, top = 30;
  // The vertical line of depth K runs at lh / 2 + (K - 1) lh from the left edge; the box's left is
  // 5 mm and its top 50 - 20 = 30 mm.
  auto vx = [&](int K) { return X(left + lh / 2 + (K - 1) * lh); };
  // Row 1 (A): full line at depth 1 and a stub to lh. Row 2 (b): full line at depth 2, a half line
  // at depth 3 because it is last, then its stub from 2.5 lh to 3 lh.
  const std::vector<std::array<int, 4>> want = {
    {vx(1), Y(top + lh), vx(1), Y(top + 2 * lh)},
    {X(left + 0.5 * lh), Y(top + 1.5 * lh), X(left + lh), Y(top + 1.5 * lh)},
    {vx(2), Y(top + 2 * lh), vx(2), Y(top + 3 * lh)},
    {vx(3), Y(top + 2 * lh), vx(3), Y(top + 2.5 * lh)},
    {X(left + 2.5 * lh), Y(top + 2.5 * lh), X(left + 3 * lh), Y(top + 2.5 * lh)},
  };
  EXPECT_EQ(got, want);
  // One box: the plus of line 1 (the root has none, line 2 no children).
  EXPECT_EQ(Brushes(RGB(132, 130, 130)), 1);
  // Without icons the name starts right after its level.
  const auto t = Texts();
  const auto b = std::find_if(t.begin(), t.end(), [](const Text& T) { return T.S == QLatin1String("b"); });
  ASSERT_NE(b, t.end());
  // Level 3 gives 3 lh, plus the 0.2 gap: 3.2 lh.
  EXPECT_EQ(b->X, X(left + 3.2 * lh));
}

TEST_F(TreeDraw, DepthsBeyondTheMaskDrawNoLinesThere)
{
  D.SetShowIcons(false);
  TVXTreeItem* i = Add(QStringLiteral("tief"), 64);
  i->LineMask = 0;
  D.Draw(Canvas, 500, 500, 1000, 40, 0); // wide enough for every depth
  // Depths 1..31 from the mask, the own line at 64 and its stub.
  EXPECT_EQ(Lines(), 31 + 1 + 1);
}

TEST_F(TreeDraw, SpareRoomGoesToNameAndType)
{
  Add(QStringLiteral("Name"), 1);
  const float lh = LineH();
  // Reference widths of each part of a line in millimetres; the name part gets two line heights on
  // top.
  const float nameW = W(QStringLiteral("XXaaXXaabbnnrrttttaassdd.txt")) + 2 * lh;
  const float sizeW = W(QStringLiteral(" 197.000 KB"));
  const float typeW = W(QStringLiteral("  AnwendungAnwd"));
  const float dateW = W(QStringLiteral("    00.00.0000"));
  const float colW = 200;
  // Type on: the spare room is split between name and type.
  D.SetShowFileType(true);
  // Centre 100 and width 200 put the box's left at 0, so expected x values are plain sums of
  // widths.
  D.Draw(Canvas, 100, 50, colW, 40, 0);
  float spare = colW - (nameW + sizeW + typeW + dateW);
  auto t = Texts();
  ASSERT_EQ(t.size(), 4u);
  // Name, size, type, date in that order; the type is drawn with three leading spaces.
  EXPECT_EQ(t[2].S, QStringLiteral("   Textdokument"));
  EXPECT_EQ(t[2].X, X(nameW + spare / 2 + sizeW));
  EXPECT_EQ(t[3].X, X(nameW + spare / 2 + sizeW + typeW + spare / 2));
  // The size is right-aligned at the end of its part, within one pixel.
  EXPECT_NEAR(t[1].X, X(nameW + spare / 2 + sizeW - Canvas.TextWidthMM(QStringLiteral("12 KB"))), 1);
  // Type off: all of it goes to the name.
  Rec.Clear();
  D.SetShowFileType(false);
  D.Draw(Canvas, 100, 50, colW, 40, 0);
  spare = colW - (nameW + sizeW + dateW);
  t = Texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[2].S, QStringLiteral("   01.02.2003"));
  // With the type off, the whole spare width goes to the name, ahead of size and date.
  EXPECT_EQ(t[2].X, X(nameW + spare + sizeW));
  // Too little room: every width shrinks in proportion.
  Rec.Clear();
  D.SetShowFileTime(true);
  // A box from 0 to 40 mm, narrower than the parts' sum, with the time on, which widens the date
  // part.
  D.Draw(Canvas, 20, 50, 40, 40, 0);
  t = Texts();
  const float sum = nameW + sizeW + W(QStringLiteral("    00.00.0000 00.00.00"));
  ASSERT_GE(t.size(), 2u);
  // Each part is scaled by 40 / sum, so the last text starts at (nameW + sizeW) x f.
  const float f = 40 / sum;
  EXPECT_NEAR(t.back().X, X((nameW + sizeW) * f), 1);
}

TEST_F(TreeDraw, NarrowColumnDropsTheIconButKeepsTheNamesPlace)
{
  const float lh = LineH();
  Add(QStringLiteral("ab"), 2, false, 0);
  D.SetShowFileSize(false);
  D.SetShowFileDate(false);
  // (L + 2) x LineH just above the column width: no icon.
  const float colW = 4 * lh - 0.05f;
  D.Draw(Canvas, colW / 2, 50, colW, 40, 0);
  EXPECT_EQ(Brushes(RGB(0, 200, 0)), 0);
  auto t = Texts();
  // The name keeps its place after the icon; it may be cut to nothing.
  for (const auto& x : t)
    EXPECT_EQ(x.X, X(3.2 * lh));
  Rec.Clear();
  D.Draw(Canvas, 50, 50, 100, 40, 0);
  EXPECT_GT(Brushes(RGB(0, 200, 0)), 0);
  t = Texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].X, X(3.2 * lh));
}

TEST_F(TreeDraw, TurnedThirtyDegrees)
{
  Add(QStringLiteral("CD"), 0);
  Add(QStringLiteral("Datei"), 1);
  D.SetShowFileSize(false);
  D.SetShowFileDate(false);
  const float lh = LineH();
  D.Draw(Canvas, 50, 50, 60, 40, 30);
  TFloatMatrix m;
  MatrixIdentity(m);
  MatrixRotateAt(m, 30, 50, 50);
  const auto t = Texts();
  ASSERT_EQ(t.size(), 2u);
  float x, y;
  // Unturned, row 1's text sits at left 20 mm plus 2.2 lh (level 1, icon, gap) and at top 30 mm
  // plus one row.
  MatrixTransformPoint(m, 20 + 2.2f * lh, 30 + lh, x, y);
  EXPECT_EQ(t[1].X, X(x));
  EXPECT_EQ(t[1].Y, Y(y));
  EXPECT_NE(t[1].Y, Y(30 + lh));
  // Texts turned with the box, the angle back to 0 afterwards.
  bool turned = false;
  // The font escapement is recorded in tenths of a degree, 300 for 30, either sign accepted.
  for (const QString& l : Rec.Lines())
    if (l.startsWith(QStringLiteral("Font(")) &&
        (l.contains(QStringLiteral(",300,")) || l.contains(QStringLiteral(",-300,"))))
      turned = true;
  EXPECT_TRUE(turned);
  // After drawing, the canvas font's escapement is back at 0.
  EXPECT_EQ(Canvas.Canvas->GetFont().Data().Escapement, 0);
}

} // namespace specials_tree_data_test_cases
