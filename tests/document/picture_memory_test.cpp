// What reading a large picture costs: the picture as it is held and a
// small margin, never a second copy of it on the way; a copy pasted within
// the program costs no second picture. Each measured in a child process
// under an address-space limit.
#include "design_fixture.h"

#include "common/PeakMemory.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace document_picture_memory_test_cases {

namespace {

constexpr int Side = 8000;
// What reading may take beyond the picture held: the file's bytes, the
// decoder's rows, a band of a drawing.
constexpr long MarginKb = 24 * 1024;

// A PNG of Side x Side whose alpha falls from left to right in steps of
// 32 pixels, on a colour that changes by rows: a file of some hundred
// kilobytes.
QByteArray AlphaPng()
{
  QImage img(Side, Side, QImage::Format_ARGB32);
  for (int y = 0; y < Side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < Side; ++x)
      line[x] = qRgba(40, 120, y / 32, 255 - x / 32);
  }
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&b, "PNG"));
  return bytes;
}

QByteArray Drawing()
{
  return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8000\" height=\"8000\">"
                           "<circle cx=\"4000\" cy=\"4000\" r=\"3000\" fill=\"#3366cc\"/></svg>");
}

class PictureMemoryTest : public DesignTest
{
protected:
  PictureMemoryTest() { Ctx.ActiveDesignValue = &Design; }
  QString Write(const QString& Name, const QByteArray& Bytes)
  {
    const QString path = Dir.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return path;
  }
  // The picture file placed as a picture figure on the design, selected.
  bool Place(const QString& File)
  {
    auto f = std::make_unique<TBild32>(&Ctx);
    f->SetCenterX(50);
    f->SetCenterY(25);
    f->SetWidth(40);
    f->SetHeight(40);
    if (!f->LoadFromFile(File))
      return false;
    Design.AddFigure(std::move(f), true);
    return true;
  }
  const TZRTRotate90DIB& Store(int Index) const
  {
    return *static_cast<TBild32*>(Design.GetFigure(Index))->Picture;
  }
  QTemporaryDir Dir;
};

} // namespace

// A PNG of 8000 x 8000 with alpha is held at 32 bits, a drawing of that
// size at 24; read, each costs that and the margin. Placed and pasted once
// more, the drawing still does: the copy shares its pixels.
TEST_F(PictureMemoryTest, AReadPictureCostsItsHeldSizeAndAMargin)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct
  {
    const char* What;
    const char* Name;
    QByteArray Bytes;
    int Bits;
    bool Paste;
  } Cases[] = {
    {"PNG with alpha", "alpha.png", AlphaPng(), 32, false},
    {"drawing", "kreis.svg", Drawing(), 24, false},
    {"drawing pasted", "kreis.svg", Drawing(), 24, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const QString File = Write(QString::fromLatin1(C.Name), C.Bytes);
    const long HeldKb = long(platform::DibBytes(Side, Side, C.Bits) >> 10);
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    if (!Place(File) || Store(0).DIB.BitCount() != C.Bits || Store(0).GetWidth() != Side)
                      return false;
                    if (C.Paste) {
                      Design.CopyToClipboard();
                      Design.PasteFromClipboard();
                      if (Design.GetFigureCount() != 2 || Store(1).Withheld())
                        return false;
                    }
                    return Fakes.Messages->Shown.isEmpty();
                  },
                  HeldKb + MarginKb),
                testing::ExitedWithCode(0), "");
  }
}

} // namespace document_picture_memory_test_cases
