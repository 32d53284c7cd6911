/*
 * Draws a stored folder tree as an indented listing and keeps it in the document file, the undo
 * stream and copies. DrawListing lays rows from top to bottom and moves to the next column when a
 * row would cross the box's bottom. It works in unturned box coordinates and maps each point
 * through one matrix that turns about the box centre. The three icons come from one thread-local
 * set, loaded from resources on first use and shared by pointer. The file pair and the undo pair
 * each write and read the same item fields in the same order, bound the item count by the bytes
 * left before reading, and end with Recalc.
 */
#include "document/DirOutline.h"

#include "core/DrawUtils.h"
#include "core/Exception.h"
#include "core/FloatMatrix.h"
#include "core/ScaleCanvas.h"
#include "core/VXMetaFile.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "specials/VXOutlDataList.h"

#include <algorithm>

namespace {

// An item's fields take at least this many bytes: two empty Strings of the
// old layout (2 each), two Integers (3 each) and six Booleans (2 each); in
// the undo form two empty strings and two integers (4 each) and six bytes.
constexpr int DirOutlineMinItemBytes = 22;
constexpr int DirOutlineMinUndoItemBytes = 22;
// Levels beyond this are damaged data (the scan stops at level 8).
constexpr int32_t DirOutlineMaxLevel = 64;

std::shared_ptr<TVXMetaFile> DirOutlineIconOf(const char* Name)
{
  auto m = std::make_shared<TVXMetaFile>();
  try {
    m->LoadFromResource(QString(), QString::fromLatin1(Name), QStringLiteral("WMF"));
  } catch (const Exception&) {
    // Without the picture the listing draws without that icon.
    m = std::make_shared<TVXMetaFile>();
  }
  // A picture that failed to load comes back empty, and the drawing code skips empty pictures.
  return m;
}

struct TDirOutlineIcons
{
  std::shared_ptr<TVXMetaFile> Root = DirOutlineIconOf("DIRLISTWURZEL");
  std::shared_ptr<TVXMetaFile> Folder = DirOutlineIconOf("DIRLISTFOLDER");
  std::shared_ptr<TVXMetaFile> Plus = DirOutlineIconOf("DIRLISTPLUS");
};

// The icons of the listings made on the calling thread.
const TDirOutlineIcons& DirOutlineIcons()
{
  // Built on the first call on each thread; later calls on that thread return the same set, so
  // listings made there share the three pointers.
  thread_local const TDirOutlineIcons Icons;
  return Icons;
}

// How many letters of Name fit Room (mm): the longest start that fits.
// Widths grow with the letters, so the cut is found by doubling, then
// halving: a name of millions of letters costs a few measures of about
// the part that shows, an ordinary name one.
qsizetype DirOutlineFittingLength(TScaleCanvas& Canvas, const QString& Name, double Room)
{
  // A prefix's width in mm grows with its length, which is what makes the doubling and halving
  // below valid.
  auto fits = [&](qsizetype Length) { return Canvas.TextWidthMM(Name.left(Length)) <= Room; };
  qsizetype fitting = 0;  // a length known to fit
  qsizetype tooLong = -1; // a length known not to, -1 while none is
  // Example: with 1000 letters of which 300 fit, 256 fits, 512 does not, and halving between them
  // ends at 300. An empty name returns 0 on the first probe.
  qsizetype probe = std::min<qsizetype>(Name.size(), 256);
  while (tooLong < 0) {
    if (!fits(probe)) {
      tooLong = probe;
    } else {
      fitting = probe;
      if (probe == Name.size())
        return probe;
      probe = std::min(Name.size(), probe * 2);
    }
  }
  // Invariant: fitting always fits and tooLong never does; the loop stops when they are adjacent,
  // so fitting is the longest fitting length.
  while (tooLong - fitting > 1) {
    const qsizetype middle = fitting + (tooLong - fitting) / 2;
    (fits(middle) ? fitting : tooLong) = middle;
  }
  // Never half of a letter outside the basic plane.
  if (fitting > 0 && Name[fitting - 1].isHighSurrogate())
    --fitting;
  return fitting;
}

} // namespace

TDirOutline::TDirOutline(TDocumentContext* Child)
  : TFontBoxFigure(Child), RootIcon(DirOutlineIcons().Root), FolderIcon(DirOutlineIcons().Folder),
    PlusIcon(DirOutlineIcons().Plus), FFolders(std::make_unique<TVXOutlDataList>())
{
  Kind = fkDirOutline;
  Font.SetPixelsPerInch(72);
  Font.SetName(QStringLiteral("Arial"));
  Font.SetSize(12);
  Font.SetColor(clBlack);
}

TDirOutline::~TDirOutline() = default;

void TDirOutline::DrawListing(TScaleCanvas& Canvas)
{
  // Columns may hold whatever was read, so the drawing uses a copy clamped to 1..MaxColumns. The
  // 0.5 mm covers the 0.25 mm margin on each side: a width of 100.5 with 2 columns gives 50 mm per
  // column.
  const int32_t columns = std::clamp(Columns, 1, MaxColumns);
  ColumnWidth = (Width - 0.5) / columns;
  RowHeight = FontTextHeightMM(Font, QStringLiteral("Xy")) + 0.25;
  // A box lower than one row draws nothing, not even the root icon.
  if (Height < RowHeight)
    return;
  ApplyPen(Canvas);
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.SetFont(Font);
  Canvas.SetFontAngle(float(Angle));
  TFloatMatrix m;
  MatrixIdentity(m);
  // Translate to the centre, rotate, translate back: the box is turned about its own centre.
  MatrixTranslate(m, float(-CenterX), float(-CenterY));
  MatrixRotate(m, float(Angle));
  MatrixTranslate(m, float(CenterX), float(CenterY));
  auto device = [&](double X, double Y) {
    float x, y;
    MatrixTransformPoint(m, float(X), float(Y), x, y);
    return std::pair<float, float>(x, y);
  };
  auto line = [&](double X1, double Y1, double X2, double Y2) {
    const auto a = device(X1, Y1);
    const auto b = device(X2, Y2);
    Canvas.MoveTo(a.first, a.second);
    Canvas.LineTo(b.first, b.second);
  };
  auto icon = [&](TVXMetaFile& Icon, double CX, double CY, double W, double H) {
    if (Icon.IsEmpty())
      return;
    const auto c = device(CX, CY);
    Icon.Draw(*Canvas.Canvas, Canvas.XToDevice(c.first), Canvas.YToDevice(c.second),
              Canvas.MMToPixels(float(W)), Canvas.MMToPixels(float(H)), float(Angle));
  };

  const double rh = RowHeight;
  const double cw = ColumnWidth;
  int c = 0;
  double x0 = GetLeft() + 0.25;
  double y0 = GetTop() + 0.25;
  // The root icon is drawn only when a square of one row height fits the column.
  if (rh <= cw)
    icon(*RootIcon, x0 + rh / 2, y0 + rh / 2, rh, 0.9 * rh);
  const float textHalf = Canvas.TextHeightMM(QStringLiteral("Xy")) / 2;
  // Row 0 of the first column belongs to the root, so folders start at row 1; later columns start
  // at row 0.
  int r = 1;
  for (int i = 0; i < FFolders->GetCount(); ++i) {
    const TVXOutlData& d = FFolders->GetItem(i);
    // Hidden items and those with Selection 0 take no row.
    if (!d.Visible || d.Selection == 0)
      continue;
    y0 = GetTop() + 0.25 + r * rh;
    // When a row would cross the bottom, drawing moves to the next column; past the last column
    // the remaining folders are not drawn.
    if (GetBottom() < y0 + rh) {
      if (++c >= columns)
        break;
      x0 = GetLeft() + 0.25 + c * cw;
      r = 0;
      y0 = GetTop() + 0.25;
    }
    // Damaged levels are capped at 64, so a single item never loops over huge band counts.
    const int level = std::clamp(d.Level, 0, DirOutlineMaxLevel);
    auto vline = [&](int Band, double Y1, double Y2) {
      const double x = x0 + rh / 2 + Band * rh;
      // Lines whose band lies beyond the column's right edge are left out.
      if (x <= x0 + cw)
        line(x, Y1, x, Y2);
    };
    if (ShowLines) {
      // Walks up the parents: each ancestor that is not the last shown child still has siblings
      // below, so its band gets a through line. A negative parent stops the walk.
      int p = i;
      for (int n = level - 1; n >= 0; --n) {
        p = FFolders->GetParent(p);
        if (p < 0)
          break;
        if (!FFolders->GetItem(p).IsLastShown)
          vline(n, y0, y0 + rh);
      }
      // The last shown child gets only the upper half-line, forming an elbow; other rows get a
      // full line to the next row.
      vline(level, y0, d.IsLastShown ? y0 + rh / 2 : y0 + rh);
      if ((level + 1) * rh <= cw)
        line(x0 + (level + 0.5) * rh, y0 + rh / 2, x0 + (level + 1) * rh, y0 + rh / 2);
    }
    if (ShowPlus && d.HasSubfolders && !d.Expanded && (level + 1) * rh <= cw)
      icon(*PlusIcon, x0 + (level + 0.5) * rh, y0 + rh / 2, rh / 2, rh / 2);
    // k is the band where the text starts; the folder icon, when shown, takes one more band.
    int k = level + 1;
    if (ShowFolders) {
      if ((level + 2) * rh <= cw)
        icon(*FolderIcon, x0 + (level + 1.5) * rh, y0 + rh / 2, 0.8 * rh, 0.8 * rh);
      k = level + 2;
    }
    const QString name = OutlineFolderName(d.Path);
    // Example: level 1 with folders shown gives k = 3, so with rh = 5 the text starts 15.5 mm
    // right of x0.
    const double x = x0 + (k + 0.1) * rh;
    const double y = y0 + rh / 2 - textHalf;
    // The name is cut to the room left up to the column's right edge; nothing is drawn when not
    // even one letter fits.
    const qsizetype shown = DirOutlineFittingLength(Canvas, name, x0 + cw - x);
    if (shown > 0) {
      const auto p = device(x, y);
      Canvas.TextOut(p.first, p.second, name.left(shown));
    }
    ++r;
  }
  // The font angle is reset so that later text on this canvas is drawn unturned.
  Canvas.SetFontAngle(0);
}

bool TDirOutline::EditProperties()
{
  // The dialog works on a copy, so Cancel leaves the figure's folders and switches untouched.
  TVXOutlDataList folders;
  folders.Assign(*FFolders);
  bool plus = ShowPlus, icons = ShowFolders, lines = ShowLines;
  int32_t columns = Columns;
  if (!FigureDialogs().ExecuteDirOutlineDlg(folders, plus, icons, lines, columns))
    return false;
  FFolders->Assign(folders);
  ShowPlus = plus;
  ShowFolders = icons;
  ShowLines = lines;
  Columns = std::clamp(columns, 1, MaxColumns);
  Recalc();
  Invalidate();
  return true;
}

void TDirOutline::WriteData(TEtikettFiler& Filer)
{
  // The field order here must match ReadData item for item.
  TRechteck::WriteData(Filer);
  WriteFontData(Filer);
  Filer.WriteBoolean(ShowPlus);
  Filer.WriteBoolean(ShowFolders);
  Filer.WriteBoolean(ShowLines);
  Filer.WriteInteger(Columns);
  Filer.WriteInteger(FFolders->GetCount());
  for (int i = 0; i < FFolders->GetCount(); ++i) {
    const TVXOutlData& d = FFolders->GetItem(i);
    Filer.WriteString(d.Path);
    Filer.WriteString(d.SecondText);
    Filer.WriteInteger(d.Level);
    Filer.WriteBoolean(d.Visible);
    Filer.WriteBoolean(d.HasSubfolders);
    Filer.WriteBoolean(d.Expanded);
    Filer.WriteBoolean(d.IsLast);
    Filer.WriteInteger(d.Selection);
    Filer.WriteBoolean(d.IsLastShown);
    Filer.WriteBoolean(d.ExtraFlag);
  }
}

namespace {

// A stored level or print state outside what the program writes.
bool DirOutlineItemSane(int32_t Level, int32_t Selection)
{
  return Level >= 0 && Level <= DirOutlineMaxLevel && Selection >= 0 && Selection <= 255;
}

} // namespace

void TDirOutline::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  ReadFontData(Filer);
  ShowPlus = Filer.ReadBoolean();
  ShowFolders = Filer.ReadBoolean();
  ShowLines = Filer.ReadBoolean();
  Columns = Filer.ReadInteger();
  const int32_t n = Filer.ReadInteger();
  // Each item takes at least DirOutlineMinItemBytes, so a count beyond what the remaining bytes
  // could hold is damage; for example, 220 bytes left allow at most 10 items.
  if (n < 0 || n > Filer.BytesLeft() / DirOutlineMinItemBytes)
    Filer.Damaged();
  FFolders->Clear();
  for (int32_t k = 0; k < n; ++k) {
    auto d = std::make_unique<TVXOutlData>();
    d->Path = Filer.ReadString();
    d->SecondText = Filer.ReadString();
    d->Level = Filer.ReadInteger();
    d->Visible = Filer.ReadBoolean();
    d->HasSubfolders = Filer.ReadBoolean();
    d->Expanded = Filer.ReadBoolean();
    d->IsLast = Filer.ReadBoolean();
    const int32_t sel = Filer.ReadInteger();
    d->IsLastShown = Filer.ReadBoolean();
    d->ExtraFlag = Filer.ReadBoolean();
    // The whole item is read first and then checked as a unit: a level outside 0..64 or a print
    // state outside 0..255 marks the file damaged.
    if (!DirOutlineItemSane(d->Level, sel))
      Filer.Damaged();
    d->Selection = uint8_t(sel);
    FFolders->Add(std::move(d));
  }
  Recalc();
}

void TDirOutline::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  SaveFontToStream(Stream);
  UndoWriteBoolean(Stream, ShowPlus);
  UndoWriteBoolean(Stream, ShowFolders);
  UndoWriteBoolean(Stream, ShowLines);
  UndoWriteInteger(Stream, Columns);
  UndoWriteInteger(Stream, FFolders->GetCount());
  for (int i = 0; i < FFolders->GetCount(); ++i) {
    const TVXOutlData& d = FFolders->GetItem(i);
    UndoWriteString(Stream, d.Path);
    UndoWriteString(Stream, d.SecondText);
    UndoWriteInteger(Stream, d.Level);
    UndoWriteBoolean(Stream, d.Visible);
    UndoWriteBoolean(Stream, d.HasSubfolders);
    UndoWriteBoolean(Stream, d.Expanded);
    UndoWriteBoolean(Stream, d.IsLast);
    UndoWriteInteger(Stream, d.Selection);
    UndoWriteBoolean(Stream, d.IsLastShown);
    UndoWriteBoolean(Stream, d.ExtraFlag);
  }
}

void TDirOutline::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  LoadFontFromStream(Stream);
  ShowPlus = UndoReadBoolean(Stream);
  ShowFolders = UndoReadBoolean(Stream);
  ShowLines = UndoReadBoolean(Stream);
  Columns = UndoReadInteger(Stream);
  const int32_t n = UndoReadInteger(Stream);
  // The undo stream reports an impossible count by throwing, with the same per-item byte bound as
  // the file reader.
  if (n < 0 || n > (Stream.size() - Stream.pos()) / DirOutlineMinUndoItemBytes)
    throw Exception(QStringLiteral("Invalid folder count %1").arg(n));
  FFolders->Clear();
  for (int32_t k = 0; k < n; ++k) {
    auto d = std::make_unique<TVXOutlData>();
    d->Path = UndoReadString(Stream);
    d->SecondText = UndoReadString(Stream);
    d->Level = UndoReadInteger(Stream);
    d->Visible = UndoReadBoolean(Stream);
    d->HasSubfolders = UndoReadBoolean(Stream);
    d->Expanded = UndoReadBoolean(Stream);
    d->IsLast = UndoReadBoolean(Stream);
    const int32_t sel = UndoReadInteger(Stream);
    d->IsLastShown = UndoReadBoolean(Stream);
    d->ExtraFlag = UndoReadBoolean(Stream);
    // Undo data is brought into range rather than refused.
    d->Selection = uint8_t(std::clamp(sel, 0, 255));
    d->Level = std::clamp(d->Level, 0, DirOutlineMaxLevel);
    FFolders->Add(std::move(d));
  }
  Recalc();
}

std::unique_ptr<TFigure> TDirOutline::Clone() const
{
  // The clone is built in the same context and filled through Assign.
  auto f = std::make_unique<TDirOutline>(Child());
  f->Assign(*this);
  return f;
}

void TDirOutline::Assign(const TFigure& Source)
{
  const TDirOutline& s = CheckClass<TDirOutline>(Source);
  TRechteck::Assign(Source);
  AssignFont(s);
  ShowPlus = s.ShowPlus;
  ShowFolders = s.ShowFolders;
  ShowLines = s.ShowLines;
  Columns = s.Columns;
  // The folders are copied into this figure's own list.
  FFolders->Assign(*s.FFolders);
  Recalc();
}
