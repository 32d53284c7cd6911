#include "FakeDocumentContext.h"

#include "core/Exception.h"
#include "core/FillData.h"
#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace document_ellipse_test_cases
