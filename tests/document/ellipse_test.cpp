#include "FakeDocumentContext.h"

#include "core/Exception.h"
#include "core/FillData.h"
#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace document_ellipse_test_cases {

namespace {

TEST(Ellipse, HitInsideOnlyWhenFilled)
{
  FakeDocumentContext ctx;
  TEllipse e(&ctx);
  e.SetCenterX(50);
  e.SetCenterY(40);
  e.SetWidth(40);
  e.SetHeight(20);
  const TPoint centre(200, 160), onOutline(200 + 80, 160), corner(200 + 78, 160 - 38);
  EXPECT_FALSE(e.HitTest(centre));
  EXPECT_TRUE(e.HitTest(onOutline));
  EXPECT_TRUE(e.HitTest(TPoint(200 + 80 + 4, 160)));
  EXPECT_FALSE(e.HitTest(TPoint(200 + 80 + 7, 160)));
  // The box corner lies off the ellipse.
  EXPECT_FALSE(e.HitTest(corner));
  e.SetFillColor(0x00FF00);
  EXPECT_TRUE(e.HitTest(centre));
  EXPECT_FALSE(e.HitTest(corner));
}

TEST(Ellipse, RecordIsTheRectanglesUnderItsOwnCode)
{
  TEllipse e(nullptr);
  e.SetCenterX(3);
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  e.SaveToFiler(w);
  TMemoryStream rect;
  TEtikettFiler wr(nullptr, &rect);
  TRechteck r(nullptr);
  r.SetCenterX(3);
  r.SaveToFiler(wr);
  EXPECT_EQ(out.Bytes().at(0), 6);
  EXPECT_EQ(out.Bytes().mid(1), rect.Bytes().mid(1));
  out.seek(0);
  std::unique_ptr<TFigure> f;
  TEtikettFiler rd(nullptr, &out);
  ASSERT_TRUE(rd.ReadFigure(f));
  EXPECT_EQ(f->Kind, fkEllipse);
  EXPECT_NE(dynamic_cast<TEllipse*>(f.get()), nullptr);
  EXPECT_THROW(e.Assign(r), Exception);
}

// The ellipse follows a drag live and draws its own outline.
TEST(Ellipse, DragFollowsLive)
{
  FakeDocumentContext ctx;
  TEllipse e(&ctx);
  auto& t = static_cast<TRectTracker&>(e.Tracker());
  TTrackerRect tr{30, 20, 16, 8, 0, 1};
  bool handled = false;
  t.OnDrawOutline(tr, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(e.CenterX, 30);
  EXPECT_EQ(e.Width, 16);
  EXPECT_EQ(ctx.Scaler.Canvas->GetROP2(), platform::R2_COPYPEN);
}

// An ellipse at 100 % zoom on a 96 dpi screen is drawn as the pixels along
// its curve: none of them more than 0.9 px off it (a polygon of few corners
// leaves its sides, a spike its neighbours, further from the curve), and
// none of the curve more than a pixel from ink.
TEST(Ellipse, OnTheScreenItIsTheCurve)
{
  const struct
  {
    double CX, CY, W, H;
  } Cases[] = {{20, 15, 13, 9}, {20.3, 15.2, 13, 9}, {25, 20, 8, 5}, {25, 20, 21, 13.5}, {25, 20, 30, 30}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.W << " x " << C.H << " mm at " << C.CX << ", " << C.CY);
    FakeDocumentContext ctx(240, 180, 96 / 25.4f);
    ASSERT_TRUE(ctx.Scaler.IsScreen());
    ctx.Scaler.Canvas->GetBrush().Color = clWhite;
    ctx.Scaler.Canvas->FillRect(TRect(0, 0, 240, 180));
    TEllipse e(&ctx);
    e.SetCenterX(C.CX);
    e.SetCenterY(C.CY);
    e.SetWidth(C.W);
    e.SetHeight(C.H);
    e.Paint();
    const QImage Img = ctx.Scaler.Bitmap->Snapshot();
    // The ellipse in the device box the figure stands for, through the
    // pixels' centres.
    const double X0 = ctx.Scaler.XToDevice(float(C.CX)), Y0 = ctx.Scaler.YToDevice(float(C.CY));
    const double A = ctx.Scaler.MMToPixelsX(float(C.W)) / 2.0, B = ctx.Scaler.MMToPixelsY(float(C.H)) / 2.0;
    auto Off = [&](double X, double Y) {
      const double DX = X - X0, DY = Y - Y0;
      const double F = DX * DX / (A * A) + DY * DY / (B * B) - 1;
      return std::abs(F) / std::hypot(2 * DX / (A * A), 2 * DY / (B * B));
    };
    auto Ink = [&](int X, int Y) {
      return X >= 0 && Y >= 0 && X < Img.width() && Y < Img.height() && qGray(Img.pixel(X, Y)) < 128;
    };
    int Pixels = 0, Far = 0;
    double Worst = 0;
    for (int Y = 0; Y < Img.height(); ++Y)
      for (int X = 0; X < Img.width(); ++X)
        if (Ink(X, Y)) {
          ++Pixels;
          Worst = std::max(Worst, Off(X, Y));
          Far += Off(X, Y) > 0.9 ? 1 : 0;
        }
    int Gaps = 0;
    for (int K = 0; K < 720; ++K) {
      const double T = K * M_PI / 360, PX = X0 + A * std::cos(T), PY = Y0 + B * std::sin(T);
      bool Near = false;
      for (int Y = int(std::floor(PY)) - 1; Y <= int(std::ceil(PY)) + 1; ++Y)
        for (int X = int(std::floor(PX)) - 1; X <= int(std::ceil(PX)) + 1; ++X)
          Near = Near || (Ink(X, Y) && std::hypot(X - PX, Y - PY) <= 1.0);
      Gaps += Near ? 0 : 1;
    }
    EXPECT_GT(Pixels, 2 * (A + B));
    EXPECT_EQ(Far, 0) << "worst " << Worst << " px off the curve";
    EXPECT_EQ(Gaps, 0);
  }
}

} // namespace
} // namespace document_ellipse_test_cases
