/*
 * Keeps a folder listing as owned lines, an image list and the layout switches, and streams them
 * in one fixed order. LoadFromStream reads the lines, the image block and the switches, and then
 * builds one metafile picture per image into IconPictures; a load that fails leaves everything
 * empty. Draw computes a Layout (the rotation matrix and the column widths) once and passes it to
 * DrawItem for each shown line. Lines run down one flow column and then on into the next. The plus
 * and minus pictures come from one pair per thread that every listing on that thread shares.
 */
#include "specials/VXTreeData.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FloatMatrix.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "specials/IconToWmf.h"
#include "specials/MMFontHelper.h"

#include <QBuffer>

namespace {

// The smallest stream form of one line: five empty strings, three numbers,
// four flags.
constexpr qint64 TreeDataMinItemBytes = 5 * 4 + 3 * 4 + 4;

} // namespace

// Values that Draw works out once and DrawItem reads for every line: the matrix, and the widths in
// mm of one flow column, one line and the four text columns.
struct TVXTreeData::Layout
{
  TFloatMatrix M;
  float ColW = 0, LineH = 0, NameW = 0, SizeW = 0, TypeW = 0, DateW = 0;
  float Angle = 0;
};

void TVXTreeItem::SaveToStream(QIODevice& Stream) const
{
  StreamWriteString(Stream, Name);
  // The kind, size and time of an entry are the program's words.
  StreamWriteOwnString(Stream, FileType);
  StreamWriteOwnString(Stream, FileSize);
  StreamWriteOwnString(Stream, FileDate);
  StreamWriteOwnString(Stream, FileTime);
  StreamWriteInt(Stream, Level);
  StreamWriteDWord(Stream, LineMask);
  StreamWriteInt(Stream, ImageIndex);
  StreamWriteByte(Stream, HasChildren ? 1 : 0);
  StreamWriteByte(Stream, Expanded ? 1 : 0);
  StreamWriteByte(Stream, Shown ? 1 : 0);
  StreamWriteByte(Stream, IsLast ? 1 : 0);
}

void TVXTreeItem::LoadFromStream(QIODevice& Stream)
{
  StreamReadString(Stream, Name);
  StreamReadString(Stream, FileType);
  StreamReadString(Stream, FileSize);
  StreamReadString(Stream, FileDate);
  StreamReadString(Stream, FileTime);
  // An exception thrown here leaves the item half read; TVXTreeData::LoadFromStream clears the
  // whole listing in that case.
  Level = StreamReadInt(Stream);
  if (Level < 0 || Level > MaxLevel)
    throw Exception(QStringLiteral("Folder listing: line at depth %1").arg(Level));
  LineMask = StreamReadDWord(Stream);
  ImageIndex = StreamReadInt(Stream);
  HasChildren = StreamReadByte(Stream) != 0;
  Expanded = StreamReadByte(Stream) != 0;
  Shown = StreamReadByte(Stream) != 0;
  IsLast = StreamReadByte(Stream) != 0;
}

namespace {

// The plus and minus boxes, the program's pictures: one of each for all
// listings drawn on the thread (drawing a picture changes its player's
// state, so a thread never draws another's). A pair in each listing took
// it some 19 KB, and a document of 200,000 listings 3.8 GB to open.
struct TTreeDataSigns
{
  TVXMetaFile Plus, Minus;
  // Both pictures are loaded from resources when a thread first calls TreeDataSigns.
  TTreeDataSigns()
  {
    Plus.LoadFromResource(QString(), QStringLiteral("TREEDATAPLUS"), QStringLiteral("WMF"));
    Minus.LoadFromResource(QString(), QStringLiteral("TREEDATAMINUS"), QStringLiteral("WMF"));
  }
};

TTreeDataSigns& TreeDataSigns()
{
  // Built on the first call in each thread and kept until that thread ends.
  thread_local TTreeDataSigns Signs;
  return Signs;
}

} // namespace

TVXTreeData::TVXTreeData() = default;

TVXTreeData::~TVXTreeData() = default;

TVXTreeItem* TVXTreeData::AddItem()
{
  // The lines are held through unique_ptr, so a returned pointer stays valid when the vector
  // grows.
  Items.push_back(std::make_unique<TVXTreeItem>());
  return Items.back().get();
}

void TVXTreeData::Clear()
{
  Items.clear();
  // Images and pictures are emptied together, so no picture is left over for an image that is
  // gone.
  FImages.Clear();
  IconPictures.clear();
}

// For example, 0 becomes 1 and 5 becomes 3.
void TVXTreeData::SetColumnCount(int N) { FColumnCount = std::clamp(N, 1, 3); }

void TVXTreeData::SetShowFileDate(bool Value)
{
  FShowFileDate = Value;
  if (!Value)
    FShowFileTime = false;
}

void TVXTreeData::SaveToStream(QIODevice& Stream) const
{
  StreamWriteInt(Stream, GetCount());
  for (const auto& item : Items)
    item->SaveToStream(Stream);
  FImages.Write(Stream);
  StreamWriteInt(Stream, FColumnCount);
  // The seven switches must stay in this order, because LoadFromStream reads them back in the same
  // order.
  for (bool b : {FShowBranchLines, FShowIcons, FShowPlusMinus, FShowFileSize, FShowFileType, FShowFileDate,
                 FShowFileTime})
    StreamWriteByte(Stream, b ? 1 : 0);
}

void TVXTreeData::LoadFromStream(QIODevice& Stream)
{
  Clear();
  try {
    const int32_t count = StreamReadInt(Stream);
    // At 36 bytes per line, 10 lines need 360 bytes left; the check comes before reserve, so a
    // huge count cannot make a huge allocation.
    if (count < 0 || qint64(count) * TreeDataMinItemBytes > StreamBytesLeft(Stream))
      throw Exception(QStringLiteral("Folder listing: %1 lines do not fit into the record").arg(count));
    Items.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
      AddItem()->LoadFromStream(Stream);
    // A block that reads but does not decode leaves the lines without icons.
    FImages.Read(Stream);
    // Reading through the setters applies the column clamp, and the date switch forces the time
    // switch off.
    SetColumnCount(StreamReadInt(Stream));
    SetShowBranchLines(StreamReadByte(Stream) != 0);
    SetShowIcons(StreamReadByte(Stream) != 0);
    SetShowPlusMinus(StreamReadByte(Stream) != 0);
    SetShowFileSize(StreamReadByte(Stream) != 0);
    SetShowFileType(StreamReadByte(Stream) != 0);
    SetShowFileDate(StreamReadByte(Stream) != 0);
    SetShowFileTime(StreamReadByte(Stream) != 0);
  } catch (...) {
    Clear();
    throw;
  }
  // The pictures are built only after a load that succeeds, outside the try block.
  RebuildIconPictures();
}

void TVXTreeData::Assign(const TVXTreeData& Source)
{
  if (&Source == this)
    return;
  // A copy in memory keeps every letter.
  const TFullTextRecords FullText;
  // Saving and then loading gives this object its own lines, images and pictures; LoadFromStream
  // clears the old content first.
  TMemoryStream m;
  Source.SaveToStream(m);
  m.seek(0);
  LoadFromStream(m);
}

void TVXTreeData::RebuildIconPictures()
{
  IconPictures.clear();
  for (int i = 0; i < FImages.Count(); ++i) {
    const TVXImageList::Entry& e = FImages.Get(i);
    // Each image's colour and mask become WMF bytes, which are loaded into a picture; picture i
    // belongs to image i, and ImageIndex picks it.
    QByteArray wmf = IconToMetafile(e.Color, &e.Mask);
    QBuffer b(&wmf);
    b.open(QIODevice::ReadOnly);
    auto pic = std::make_unique<TVXMetaFile>();
    pic->LoadFromStream(b, wmf.size());
    IconPictures.push_back(std::move(pic));
  }
}

void TVXTreeData::Draw(TScaleCanvas& Canvas, float CX, float CY, float W, float H, float A)
{
  // Builds the pictures on first use when images exist but no pictures have been made yet.
  if (IconPictures.empty() && FImages.Count() > 0)
    RebuildIconPictures();
  TMMFontHelper& mm = MMFontHelper();
  const platform::Font& font = Canvas.DesignFont;
  Layout L;
  MatrixIdentity(L.M);
  MatrixRotateAt(L.M, A, CX, CY);
  L.Angle = A;
  const float left = CX - W / 2;
  const float top = CY - H / 2;
  // For example, a 180 mm box in three columns gives 60 mm per column.
  L.ColW = W / float(FColumnCount);
  L.LineH = 1.05f * mm.TextHeightMM(font, QStringLiteral("Xy"));
  L.NameW = mm.TextWidthMM(font, QStringLiteral("XXaaXXaabbnnrrttttaassdd.txt")) + 2 * L.LineH;
  L.SizeW = FShowFileSize ? mm.TextWidthMM(font, QStringLiteral(" 197.000 KB")) : 0;
  L.TypeW = FShowFileType ? mm.TextWidthMM(font, QStringLiteral("  AnwendungAnwd")) : 0;
  if (FShowFileDate)
    L.DateW = mm.TextWidthMM(font, FShowFileTime ? QStringLiteral("    00.00.0000 00.00.00")
                                                 : QStringLiteral("    00.00.0000"));
  // When the natural widths do not fit, all four shrink by the same factor; a sum of 80 mm in a 60
  // mm column gives 0.75. Otherwise the spare width goes half to the name and half to the type, or
  // all of it to the name when there is no type column.
  const float sum = L.NameW + L.SizeW + L.TypeW + L.DateW;
  const float diff = sum - L.ColW;
  if (diff >= 0) {
    const float f = sum > 0 ? L.ColW / sum : 0;
    L.NameW *= f;
    L.SizeW *= f;
    L.TypeW *= f;
    L.DateW *= f;
  } else if (FShowFileType) {
    L.NameW -= diff / 2;
    L.TypeW -= diff / 2;
  } else {
    L.NameW -= diff;
  }
  // This test also catches a NaN height; nothing is drawn then.
  if (!(L.LineH > 0))
    return;

  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.SetFontAngle(A);
  int c = 0;
  int r = 0;
  for (const auto& item : Items) {
    if (!item->Shown)
      continue;
    const float colX = left + float(c) * L.ColW;
    float rowY = top + float(r) * L.LineH;
    // A line that would pass the bottom starts the next column at the top; after the last column
    // the loop stops and no further lines are drawn. A 50 mm box with 5 mm lines holds 10 lines
    // per column.
    if (rowY + L.LineH > CY + H / 2) {
      ++c;
      r = 0;
      if (c >= FColumnCount)
        break;
      rowY = top;
      DrawItem(Canvas, L, *item, left + float(c) * L.ColW, rowY);
    } else {
      DrawItem(Canvas, L, *item, colX, rowY);
    }
    ++r;
  }
  Canvas.SetFontAngle(0);
}

void TVXTreeData::DrawItem(TScaleCanvas& Canvas, const Layout& L, const TVXTreeItem& Item, float ColX,
                           float RowY)
{
  TMMFontHelper& mm = MMFontHelper();
  const platform::Font& font = Canvas.DesignFont;
  const float lh = L.LineH;
  const int level = Item.Level;
  // Every point is turned through L.M before it reaches the canvas.
  auto line = [&](float X1, float Y1, float X2, float Y2) {
    float x1, y1, x2, y2;
    MatrixTransformPoint(L.M, X1, Y1, x1, y1);
    MatrixTransformPoint(L.M, X2, Y2, x2, y2);
    Canvas.MoveTo(x1, y1);
    Canvas.LineTo(x2, y2);
  };
  auto textOut = [&](float X, float Y, const QString& S) {
    float x, y;
    MatrixTransformPoint(L.M, X, Y, x, y);
    Canvas.TextOut(x, y, S);
  };
  auto picture = [&](TVXMetaFile& Pic, float X, float Y, float Size) {
    float x, y;
    MatrixTransformPoint(L.M, X, Y, x, y);
    // The size in mm becomes a square of pixels, and the picture is drawn turned by the same angle
    // as the text.
    const int px = Canvas.MMToPixels(Size);
    Pic.Draw(*Canvas.Canvas, Canvas.XToDevice(x), Canvas.YToDevice(y), px, px, L.Angle);
  };
  // The line for depth K runs at ColX + lh/2 + (K-1)·lh, so with lh = 4 depth 3 sits at ColX + 10;
  // depth 0 has no line, and a line beyond the column is skipped.
  auto vertical = [&](int K, bool Half) {
    if (K == 0)
      return;
    const float x = ColX + lh / 2 + float(K - 1) * lh;
    if (x > ColX + L.ColW)
      return;
    line(x, RowY, x, RowY + (Half ? lh / 2 : lh));
  };

  if (FShowBranchLines) {
    // The mask holds 32 depths; deeper lines have no bit and draw none.
    for (int k = 0; k < level && k < 32; ++k)
      if ((Item.LineMask & (uint32_t(1) << k)) == 0)
        vertical(k, false);
    // The line's own depth gets a vertical line that stops halfway when it is the last child.
    vertical(level, Item.IsLast);
    // A short horizontal stub runs from the middle of that vertical line to where the line's
    // content starts.
    if (level > 0 && float(level) * lh <= L.ColW)
      line(ColX + (float(level) - 0.5f) * lh, RowY + lh / 2, ColX + float(level) * lh, RowY + lh / 2);
  }
  // The box sits centred on the line's own vertical line, half a line high.
  if (FShowPlusMinus && level > 0 && float(level) * lh <= L.ColW && Item.HasChildren) {
    TVXMetaFile& pic = Item.Expanded ? TreeDataSigns().Minus : TreeDataSigns().Plus;
    picture(pic, ColX + lh / 2 + float(level - 1) * lh, RowY + lh / 2, 0.5f * lh);
  }
  int iconCols = 0;
  if (FShowIcons) {
    // The icon column keeps its space even when no picture can be drawn.
    iconCols = 1;
    // A picture is drawn only when the icon and one more line width fit in the column, and only
    // for an index that has a picture.
    if (float(level + 2) * lh <= L.ColW && Item.ImageIndex >= 0 && Item.ImageIndex < IconPictureCount())
      picture(*IconPictures[size_t(Item.ImageIndex)], ColX + (float(level) + 0.5f) * lh, RowY + lh / 2,
              0.9f * lh);
  }
  // For example, level 2 with icons and lh = 4 puts the name 12.8 mm into the column.
  const float nameX = (float(iconCols + level) + 0.2f) * lh;
  const QString name = mm.FitText(font, Item.Name, L.NameW - nameX);
  if (!name.isEmpty())
    textOut(ColX + nameX, RowY, name);
  if (FShowFileSize) {
    const QString size = mm.FitText(font, Item.FileSize, L.SizeW);
    if (!size.isEmpty())
      textOut(ColX + L.NameW + L.SizeW - Canvas.TextWidthMM(size), RowY, size);
  }
  if (FShowFileType && !Item.FileType.isEmpty()) {
    // Type and date get three leading spaces as a gap from the column before.
    const QString type = mm.FitText(font, QStringLiteral("   ") + Item.FileType, L.TypeW);
    if (!type.isEmpty())
      textOut(ColX + L.NameW + L.SizeW, RowY, type);
  }
  if (FShowFileDate) {
    QString d = Item.FileDate;
    if (FShowFileTime)
      d += QLatin1Char(' ') + Item.FileTime;
    // A blank date, or a blank date and time, writes nothing.
    if (!d.trimmed().isEmpty()) {
      const QString date = mm.FitText(font, QStringLiteral("   ") + d, L.DateW);
      if (!date.isEmpty())
        textOut(ColX + L.NameW + L.SizeW + L.TypeW, RowY, date);
    }
  }
}
