/*
 * Lays out the picture index. A file list is gathered from a folder tree and sorted or shuffled by
 * the program's own generator. TCollageRenderer::Fill then walks the list, placing each picture
 * that loads, scaled to its row's height, from left to right. Rows come from RowTop; in circle
 * mode each row's x range comes from RowSpanInEllipse, and drawing is clipped to the ellipse. Each
 * time the list wraps, it is shuffled again.
 */
#include "pictures/IndexPrintLayout.h"

#include "core/Numerics.h"
#include "pictures/PicFileList.h"
#include "pictures/VXDib.h"

#include <QCollator>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

int TCollageRandom::Next(int N)
{
  Seed = Seed * 134775813u + 1u;
  if (N <= 0)
    return 0;
  // The high 32 bits of Seed × N scale into [0, N): seed 2^31 with N = 10 gives 5. The seed
  // advances even when N <= 0.
  return int((uint64_t(Seed) * uint64_t(N)) >> 32);
}

void ShuffleFiles(QStringList& Files, TCollageRandom& Random)
{
  const int n = int(Files.size());
  if (n == 0)
    return;
  // a and b are drawn independently, so a pair may coincide and swap nothing.
  for (int k = 0; k < 3 * n - 2; ++k) {
    const int a = Random.Next(n);
    const int b = Random.Next(n);
    Files.swapItemsAt(b, a);
  }
}

void SortFiles(QStringList& Files)
{
  QCollator c;
  c.setCaseSensitivity(Qt::CaseInsensitive);
  // Stable, so names the collator rates equal keep their order.
  std::stable_sort(Files.begin(), Files.end(),
                   [&](const QString& A, const QString& B) { return c.compare(A, B) < 0; });
}

void CollectCollageFiles(QStringList& List, const QString& Folder, bool SubDirs,
                         const std::atomic<bool>& Stop, const std::function<void(int)>& OnCount)
{
  static const char* const exts[] = {"bmp", "jpg", "jpeg", "tif", "gif", "png"};
  QString folder = Folder;
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  const QDir dir(folder);
  for (const char* e : exts) {
    const QStringList names = dir.entryList({QStringLiteral("*.") + QLatin1String(e)},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& n : names) {
      if (n.startsWith(QLatin1Char('.')))
        continue;
      // The name filter ignores case; "*.jpg" must not take "x.jpeg".
      if (!n.endsWith(QLatin1Char('.') + QLatin1String(e), Qt::CaseInsensitive))
        continue;
      List.append(folder + n);
      if (OnCount && List.size() % 5 == 0)
        OnCount(int(List.size()));
      if (Stop.load())
        break;
    }
  }
  if (Stop.load() || !SubDirs)
    return;
  // Sub-folders are gathered first, then recursed, so a folder's own files come before theirs.
  QStringList subs;
  for (const QString& n :
       dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
    if (Stop.load())
      return;
    if (!n.startsWith(QLatin1Char('.')))
      subs.append(folder + n);
  }
  for (const QString& s : subs) {
    if (Stop.load())
      return;
    // A link back up would never end.
    if (QFileInfo(s).isSymLink())
      continue;
    CollectCollageFiles(List, s, SubDirs, Stop, OnCount);
  }
}

// 100 mm gives about 1181 pixels.
int CollageSide(double MM) { return Round(static_cast<long double>(MM) * 300.0L / 25.4L); }

int RowTop(int Height, int Rows, int R)
{
  if (Rows <= 0)
    return Height;
  // Height 1000 in 3 rows gives tops 0, 333, 667, 1000.
  return Round(static_cast<long double>(Height) * R / Rows);
}

void RowSpanInEllipse(int Width, int Height, int Rows, int R, int& X, int& XEnd)
{
  const int t = RowTop(Height, Rows, R);
  const int b = RowTop(Height, Rows, R + 1);
  const int hh = Height / 2;
  const int d = 2 * hh;
  if (t < hh && hh <= b) {
    X = 0;
    XEnd = Width;
    return;
  }
  // The half-chord at depth y of a circle of diameter d is sqrt(y × (d − y)). The wider of the
  // row's two edges is scaled by Width / Height. For 1000 × 1000 with 4 rows, row 0 has t = 0 and
  // b = 250, giving c2 ≈ 433, X = 67 and XEnd = 933.
  const int c1 =
    t < d ? Round(std::sqrt(static_cast<long double>(t) * d - static_cast<long double>(t) * t)) : 0;
  const int c2 =
    b < d ? Round(std::sqrt(static_cast<long double>(d) * b - static_cast<long double>(b) * b)) : 0;
  const int f = Height > 0 ? Round(static_cast<long double>(std::max(c1, c2)) * Width / Height) : 0;
  X = Width / 2 - f;
  XEnd = f + Width / 2;
}

void TCollageRenderer::Place(const QImage& Picture, int X, int Y, int RowHeight, int& W)
{
  int w = Picture.width(), h = Picture.height();
  // Width limit 10000 leaves the row height to decide: 400 × 300 in a 150-pixel row becomes 200 ×
  // 150.
  FitIntoBox(w, h, 10000, RowHeight);
  // A picture too thin to show still takes a pixel, so that the row ends.
  w = std::max(w, 1);
  W = w;
  {
    QMutexLocker lock(Lock);
    QPainter p(Collage);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The ellipse of the whole collage cuts pictures at a row's ends to the curve.
    if (Circle) {
      QPainterPath clip;
      clip.addEllipse(QRectF(0, 0, Collage->width(), Collage->height()));
      p.setClipPath(clip);
    }
    p.drawImage(QRect(X, Y, w, h), Picture);
  }
  ++Drawn;
  if (OnPicture)
    OnPicture();
}

bool TCollageRenderer::Advance(int& I, bool& LoadedInPass)
{
  ++I;
  if (I >= Files.size()) {
    I = 0;
    if (!LoadedInPass)
      return false;
    LoadedInPass = false;
    ShuffleFiles(Files, *Random);
  }
  return true;
}

void TCollageRenderer::Fill()
{
  if (!Collage || !Lock || !Random || Files.isEmpty() || Rows <= 0)
    return;
  const int wc = Collage->width(), h = Collage->height();
  int r = 0, i = 0, x = 0, xEnd = wc;
  if (Circle)
    RowSpanInEllipse(wc, h, Rows, r, x, xEnd);
  int y = RowTop(h, Rows, r);
  bool loadedInPass = false;
  while (!Stopped()) {
    // Height 3 in 5 rows gives tops 0, 1, 1, 2, 2, 3, so rows 1 and 3 have no height.
    if (RowTop(h, Rows, r + 1) <= y) {
      // A row of no height (more rows than pixels) holds no picture.
      ++r;
      if (RowTop(h, Rows, r) >= h)
        return;
      y = RowTop(h, Rows, r);
      if (Circle)
        RowSpanInEllipse(wc, h, Rows, r, x, xEnd);
      continue;
    }
    const QImage pic = Load ? Load(Files[i]) : QImage();
    if (!pic.isNull()) {
      loadedInPass = true;
      int w = 0;
      Place(pic, x, y, RowTop(h, Rows, r + 1) - y, w);
      x += w;
      if (!Circle && x > wc) {
        // The cut picture is drawn again at a negative x on the next row: old x 900, w 300, wc
        // 1000 gives -100.
        x = x - w - wc;
        if (x != 0)
          --i; // the cut picture starts the next row
        ++r;
        if (RowTop(h, Rows, r) >= h)
          return;
        y = RowTop(h, Rows, r);
      } else if (Circle && x > xEnd) {
        ++r;
        RowSpanInEllipse(wc, h, Rows, r, x, xEnd);
        if (RowTop(h, Rows, r) >= h)
          return;
        y = RowTop(h, Rows, r);
      }
    } else if (Files.size() == 1) {
      return;
    }
    if (!Advance(i, loadedInPass))
      return;
  }
}
