// The arc text figure: square box, record, undo, hit test, painting.
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/RotateRTFText.h"
#include "document/RotateText.h"
#include "document/Tracker.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <cstring>
#include <numbers>

namespace document_rotate_rtf_text_test_cases {

namespace {

// Builds the frame text of an arc text record: the fixed ASCII prefix, the style byte, the
// radius's float bits with the lowest byte first, then the RTF.
QByteArray FrameText(uint8_t Style, float Radius, const QByteArray& Rtf)
{
  QByteArray S("RAHMEN1");
  S.append(char(Style));
  uint32_t Bits;
  std::memcpy(&Bits, &Radius, 4);
  // Shifting out the bytes gives the same order on any host.
  for (int i = 0; i < 4; ++i)
    S.append(char((Bits >> (8 * i)) & 0xFF));
  return S + Rtf;
}

// A fake of the figure dialogs: it records the values shown and either cancels or answers with
// fixed values, including an angle of 370 that the figure must normalise.
class Dialogs : public TFigureDialogs
{
public:
  TPositionDlgValues Shown;
  TRTFRotTextDlgValues ShownText;
  bool Ok = true;
  double NewWidth = 0;
  bool ExecutePositionDlg(TPositionDlgValues& V) override
  {
    Shown = V;
    V.Width = NewWidth;
    V.Height = NewWidth;
    V.Angle = 370;
    return Ok;
  }
  bool ExecuteRTFRotTextDlg(TRTFRotTextDlgValues& V) override
  {
    ShownText = V;
    // On cancel the values are recorded but left unchanged.
    if (!Ok)
      return false;
    V.Text = "{\\rtf1 Neu}";
    V.Kerning = 1.5f;
    V.Inverted = true;
    V.Alignment = 2;
    return true;
  }
};

class RotateRTFTextTest : public ::testing::Test
{
protected:
  // 400 x 400 px at 4 px a millimetre, painted white so the paint tests count only the figure's
  // ink; the drawer's static draw time is reset so each test starts from the same value.
  RotateRTFTextTest() : Ctx(400, 400, 4)
  {
    Ctx.Scaler.GetBrush().Color = clWhite;
    Ctx.Scaler.GetBrush().Style = platform::BrushStyle::Solid;
    Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 400, 400));
    TRTFEllipseDrawer::SetLastScreenDrawTime(0);
  }
  // The dialogs are installed globally, so they are cleared for the tests that follow.
  ~RotateRTFTextTest() override { SetFigureDialogs(nullptr); }

  // Only the width is set; the square box makes the height follow, and Recalc brings the derived
  // state up to date.
  std::unique_ptr<TRotateRTFText> Make(double CX = 50, double CY = 50, double W = 60)
  {
    auto F = std::make_unique<TRotateRTFText>(&Ctx);
    F->SetCenterX(CX);
    F->SetCenterY(CY);
    F->SetWidth(W);
    F->Recalc();
    return F;
  }
  QByteArray Record(TFigure& F)
  {
    TMemoryStream S;
    TEtikettFiler W(&Ctx, &S);
    F.SaveToFiler(W);
    return S.Bytes();
  }

  FakeServices Fakes;
  FakeDocumentContext Ctx;
};

TEST_F(RotateRTFTextTest, DefaultsAndTheBoxStaysSquare)
{
  auto T = Make();
  EXPECT_EQ(T->Kind, fkRotateRTFText);
  EXPECT_DOUBLE_EQ(T->Kerning, 1.0);
  EXPECT_EQ(T->Inverted, 0);
  EXPECT_EQ(T->HAlign, 1);
  EXPECT_EQ(T->VAlign, 1);
  EXPECT_DOUBLE_EQ(T->Height, 60);
  // Setting either side sets the other.
  T->SetHeight(30);
  EXPECT_DOUBLE_EQ(T->Width, 30);
  // A rubber band of 40 x 25 mm (4 pixels a millimetre) gives 25 x 25.
  T->SetDeviceRect(0, 0, 160, 100);
  EXPECT_DOUBLE_EQ(T->Width, 25);
  EXPECT_DOUBLE_EQ(T->Height, 25);
  // 80 x 200 px is 20 x 50 mm, so the shorter side, 20, wins.
  T->SetDeviceRect(0, 0, 80, 200);
  EXPECT_DOUBLE_EQ(T->Width, 20);
  EXPECT_DOUBLE_EQ(T->Height, 20);
  // Only corner and rotation handles are offered.
  EXPECT_EQ(static_cast<TRectTracker&>(T->Tracker()).HandleFlags, thCorners | thRotation);
}

// Centre (200, 200) px, box 120 px either side; a ring of 80 .. 100 px
// from 5.5 rad over the x axis to 7.0 rad (about 315° to 41°).
TEST_F(RotateRTFTextTest, HitTable)
{
  // Centre 50 mm is 200 px and 60 mm is 240 px, so the box runs 80..320 px in both directions.
  auto T = Make();
  const struct
  {
    int X, Y;
    bool Hit;
    const char* What;
  } Cases[] = {
    {200, 200, false, "centre"},
    {290, 200, true, "on the x axis, raised by a turn"},
    {290, 160, true, "above the axis (negative angle)"},
    {290, 240, true, "below the axis, raised into the arc"},
    {302, 200, true, "2 px outside the ring"},
    {303, 200, false, "3 px outside the ring"},
    {278, 200, true, "2 px inside the inner radius"},
    {277, 200, false, "3 px inside the inner radius"},
    {200, 290, false, "in the ring, outside the arc"},
    {110, 200, false, "in the ring, opposite"},
    {82, 200, true, "near the box's left edge"},
    {200, 318, true, "near the box's bottom edge"},
  };
  // Before the first paint only the edges hit.
  EXPECT_FALSE(T->HitTest(TPoint(290, 200)));
  // Before painting no arc is known; x 82 lies 2 px inside the box's left edge at 80.
  EXPECT_TRUE(T->HitTest(TPoint(82, 200)));
  // The drawn arc is set by hand so the hit test uses these radii and angles without painting; at
  // (290, 240) the angle 0.42 rad is below 5.5, and raised by 2π it becomes 6.70, inside the arc.
  T->DrawnArc = TTextArc{80, 100, 5.5, 7.0, 1.5};
  for (const auto& C : Cases)
    EXPECT_EQ(T->HitTest(TPoint(C.X, C.Y)), C.Hit) << C.What;
}

TEST_F(RotateRTFTextTest, RecordLaidOutByHandAndRoundTrips)
{
  // Centre (30, 20) mm and a 40 mm square, so Base carries a height of 40.
  auto T = Make(30, 20, 40);
  T->SetPlainText(QStringLiteral("Rund um"));
  T->Inverted = 1;
  T->Kerning = 1.25;
  T->HAlign = 2;
  const QByteArray Rtf = T->RTFText();
  RecordBytes Expected;
  // Code 15, the base with the square box, the figure's own pen defaults, the current-form marker
  // with no fill, margins, then HAlign 2 and VAlign 1.
  Expected.Byte(15).Base(30, 20, 40, 40, 0, 0, 0).Line(false, double(0.1f), 5, 0).Longint(-100).FillNone();
  Expected.Margins(1, 1, 1, 1).Integer(2).Integer(1);
  const QByteArray S = FrameText(0, 2.0f, Rtf);
  // The text block: a byte, the 32-bit length of the frame text, then the frame text with style 0
  // and radius 2.0; after it the reading (Inverted) and the kerning.
  Expected.Byte(6).Raw32(uint32_t(S.size())).Append(S);
  Expected.Integer(1).Double(1.25);
  const QByteArray Bytes = Record(*T);
  EXPECT_EQ(Bytes.toHex(' ').toStdString(), Expected.B.toHex(' ').toStdString());

  // Read back, cloned, through the undo stream: the same record each time.
  TMemoryStream In(Bytes);
  TEtikettFiler R(&Ctx, &In);
  std::unique_ptr<TFigure> Back;
  ASSERT_TRUE(R.ReadFigure(Back));
  EXPECT_EQ(In.pos(), In.size());
  // Reading and writing again gives the same bytes.
  EXPECT_EQ(Record(*Back), Bytes);
  auto Copy = Back->Clone();
  EXPECT_EQ(Record(*Copy), Bytes);
  QBuffer Undo;
  Undo.open(QIODevice::ReadWrite);
  Back->SaveToStream(Undo);
  Undo.seek(0);
  // A fresh figure loads the undo stream, which must be used up to its end.
  TRotateRTFText Restored(&Ctx);
  Restored.LoadFromStream(Undo);
  EXPECT_EQ(Undo.pos(), Undo.size());
  EXPECT_EQ(Record(Restored), Bytes);
  // The undo stream ends with the reading (4 bytes) and the kerning (8).
  const QByteArray U = Undo.data();
  // Copied out byte by byte, so no unaligned double is read.
  double K;
  std::memcpy(&K, U.constData() + U.size() - 8, 8);
  EXPECT_EQ(K, 1.25);
  EXPECT_EQ(U.mid(U.size() - 12, 4), QByteArray("\x01\x00\x00\x00", 4));
  // The arc drawer follows the text.
  QString Drawn;
  // The tokens of the arc drawer, joined, are the plain text, so loading rebuilds the drawer.
  for (const TRTFToken& Tok : Restored.ArcDrawer().Tokens())
    Drawn += Tok.Text;
  EXPECT_EQ(Drawn, QStringLiteral("Rund um"));
}

TEST_F(RotateRTFTextTest, IniKeys)
{
  auto T = Make();
  T->SetPlainText(QStringLiteral("x"));
  T->Inverted = 1;
  T->Kerning = 1.236;
  TMyMemIniFile Ini;
  T->SaveToIni(Ini, QStringLiteral("E1"));
  EXPECT_EQ(Ini.ReadString("E1", "ClassName", ""), QStringLiteral("TRotateRTFText"));
  EXPECT_EQ(Ini.ReadString("E1", "RotTextStyle", ""), QStringLiteral("1"));
  // The kerning is written with two decimals and a comma: 1.236 gives 1,24; Inverted is stored
  // under RotTextStyle.
  EXPECT_EQ(Ini.ReadString("E1", "Kerning", ""), QStringLiteral("1,24"));
}

TEST_F(RotateRTFTextTest, DialogsChangeTheFigureOnlyOnOk)
{
  // The installer takes ownership; the raw pointer is kept to steer the fake.
  auto* D = new Dialogs;
  SetFigureDialogs(std::unique_ptr<TFigureDialogs>(D));
  auto T = Make();
  T->SetPlainText(QStringLiteral("Alt"));
  // Taken before the cancelled dialogs to show that they change nothing.
  const QByteArray Before = Record(*T);
  D->Ok = false;
  EXPECT_FALSE(T->EditText());
  EXPECT_FALSE(T->EditPosition());
  EXPECT_EQ(Record(*T), Before);
  EXPECT_EQ(D->Shown.EnabledParts, 13);
  EXPECT_DOUBLE_EQ(D->ShownText.Kerning, 1.0);
  // The text dialog is shown the current HAlign as its alignment.
  EXPECT_EQ(D->ShownText.Alignment, 1);
  D->Ok = true;
  ASSERT_TRUE(T->EditText());
  EXPECT_EQ(T->Inverted, 1);
  EXPECT_DOUBLE_EQ(T->Kerning, 1.5);
  EXPECT_EQ(T->HAlign, 2);
  QString Drawn;
  for (const TRTFToken& Tok : T->ArcDrawer().Tokens())
    Drawn += Tok.Text;
  EXPECT_EQ(Drawn, QStringLiteral("Neu"));
  // The position dialog answers 44 for both sides and 370 for the angle, which comes back as 10.
  D->NewWidth = 44;
  ASSERT_TRUE(T->EditPosition());
  EXPECT_DOUBLE_EQ(T->Width, 44);
  EXPECT_DOUBLE_EQ(T->Height, 44);
  EXPECT_DOUBLE_EQ(T->Angle, 10);
}

// The older circle text's position dialog: centre, size with the ratio kept
// and angle; values clamped to 5000 mm, the angle normalised; Cancel keeps
// everything.
TEST_F(RotateRTFTextTest, CircleTextPositionDialogKeepsTheRatio)
{
  // The guard's fake records each shown value set and can return Result.
  PositionDialogGuard Dialog;
  TRotateText T(&Ctx);
  T.SetCenterX(50);
  T.SetCenterY(40);
  T.SetWidth(30);
  T.SetHeight(30);
  T.SetAngle(10);
  T.Recalc();
  Dialog.Dialog.Ok = false;
  EXPECT_FALSE(T.EditPosition());
  ASSERT_EQ(Dialog.Dialog.Shown.size(), 1u);
  EXPECT_EQ(Dialog.Dialog.Shown[0].EnabledParts, 13);
  EXPECT_DOUBLE_EQ(Dialog.Dialog.Shown[0].CenterX, 50);
  EXPECT_DOUBLE_EQ(Dialog.Dialog.Shown[0].Width, 30);
  EXPECT_DOUBLE_EQ(T.CenterX, 50);
  Dialog.Dialog.Ok = true;
  Dialog.Dialog.UseResult = true;
  // Centre (-7000, 25) and size 6000 x 6000 are clamped to -5000 and 5000, and the angle 370
  // becomes 10.
  Dialog.Dialog.Result = {0, -7000, 25, 6000, 6000, 370};
  ASSERT_TRUE(T.EditPosition());
  EXPECT_DOUBLE_EQ(T.CenterX, -5000);
  EXPECT_DOUBLE_EQ(T.CenterY, 25);
  EXPECT_DOUBLE_EQ(T.Width, 5000);
  EXPECT_DOUBLE_EQ(T.Height, 5000);
  EXPECT_DOUBLE_EQ(T.Angle, 10);
}

TEST_F(RotateRTFTextTest, PaintSetsTheTextOnTheRingAndReportsIt)
{
  auto T = Make();
  // \fs48 is 24 pt, in RTF half-points.
  T->SetRTFText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Oben im Kreis}");
  T->Paint();
  // The box's half side is 120 px (60 mm at 4 px), so the ring lies just inside it.
  EXPECT_GT(T->DrawnArc.OuterRadius, 110);
  EXPECT_LE(T->DrawnArc.OuterRadius, 120);
  EXPECT_GT(T->DrawnArc.Sweep, 0.5);
  const QImage I = Ctx.Scaler.Bitmap->Snapshot();
  // The picture is saved to the test output for inspection.
  I.save(QUIRA_TEST_OUT "/rotate_rtf_text_paint.png");
  // Dark ink only in the upper half, the top middle included.
  int Upper = 0, Lower = 0;
  // Dark pixels (grey below 100) are counted above and below the centre line at y 200.
  for (int y = 0; y < I.height(); ++y)
    for (int x = 0; x < I.width(); ++x)
      if (qGray(I.pixel(x, y)) < 100)
        (y < 200 ? Upper : Lower)++;
  EXPECT_GT(Upper, 300);
  EXPECT_EQ(Lower, 0);
  // The letters at the top are hit there; the centre is not.
  EXPECT_TRUE(T->HitTest(TPoint(200, 200 - (T->DrawnArc.InnerRadius + T->DrawnArc.OuterRadius) / 2)));
  EXPECT_FALSE(T->HitTest(TPoint(200, 200)));
}

// The older circle text, as the preview shows it before it is converted:
// the square of the shorter side, text along the top or the bottom.
TEST_F(RotateRTFTextTest, CircleTextPaintsAlongTheCircle)
{
  // Style 0 sets the text along the top, style 1 along the bottom.
  for (uint8_t Style : {0, 1}) {
    FakeDocumentContext C(400, 400, 4);
    C.Scaler.GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
    C.Scaler.Canvas->FillRect(TRect(0, 0, 400, 400));
    TRotateText T(&C);
    T.SetCenterX(50);
    T.SetCenterY(50);
    T.SetWidth(80);
    T.SetHeight(60);
    T.Recalc();
    T.Text = QStringLiteral("Rund um die Scheibe");
    T.Font.SetSize(20);
    T.Style = Style;
    T.Paint();
    // The shorter side, 60 mm, is 240 px, so the radius is 120 px.
    EXPECT_EQ(T.ArcBox.Radius, 120);
    EXPECT_GT(T.ArcBox.Span, 0.5);
    const QImage I = C.Scaler.Bitmap->Snapshot();
    I.save(QStringLiteral(QUIRA_TEST_OUT "/circle_text_style%1.png").arg(Style));
    int Upper = 0, Lower = 0;
    for (int y = 0; y < I.height(); ++y)
      for (int x = 0; x < I.width(); ++x)
        if (qGray(I.pixel(x, y)) < 100)
          (y < 200 ? Upper : Lower)++;
    // The half that holds the text depends on the style; the other half stays free of ink.
    EXPECT_GT(Style == 0 ? Upper : Lower, 300) << int(Style);
    EXPECT_EQ(Style == 0 ? Lower : Upper, 0) << int(Style);
  }
}

} // namespace
} // namespace document_rotate_rtf_text_test_cases
