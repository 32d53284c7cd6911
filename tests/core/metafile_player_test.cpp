#include "LocalizerEnv.h"
#include "MetafileBuilders.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/StreamHelp.h"
#include "core/VXEMF.h"
#include "core/VXMetaFile.h"
#include "core/VXWMF.h"
#include "platform/CanvasRecording.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>

namespace core_metafile_player_test_cases {

using namespace mftest;
using platform::RecordingCanvas;

namespace {

std::unique_ptr<TVXMetaFile> LoadPtr(const QByteArray& Bytes)
{
  auto M = std::make_unique<TVXMetaFile>();
  TMemoryStream S(Bytes);
  M->LoadFromStream(S, Bytes.size());
  return M;
}

std::vector<int> FirstArgs(const RecordingCanvas& C, const char* Name)
{
  const auto Calls = C.CallsNamed(QString::fromLatin1(Name));
  return Calls.empty() ? std::vector<int>{} : Calls.front().Args;
}

// A 2 x 1 bitmap, 24 bits, bottom-up: red, then blue.
QByteArray TinyDib(QByteArray* BitsOut = nullptr)
{
  QByteArray H;
  Put32(H, 40);
  Put32(H, 2);
  Put32(H, 1);
  Put16(H, 1);
  Put16(H, 24);
  for (int i = 0; i < 6; ++i)
    Put32(H, 0);
  const QByteArray Bits = QByteArray::fromHex("0000ffff00000000"); // red, blue (B, G, R), padding
  if (BitsOut)
    *BitsOut = Bits;
  return H;
}

class MetafilePlayer : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
};

} // namespace

TEST_F(MetafilePlayer, WrongKeyOrChecksumIsRefusedWithTheFormatMessage)
{
  Wmf W;
  W.Rec(0x041B, {500, 1000, 0, 0});
  const QByteArray Good = W.Bytes();
  QByteArray BadKey = Good;
  BadKey[0] = 0;
  for (const QByteArray& Bad : {W.Bytes(false), BadKey}) {
    TVXMetaFile M;
    TMemoryStream S(Bad);
    try {
      M.LoadFromStream(S, Bad.size());
      FAIL() << "accepted";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), QStringLiteral("falsches WMF Format"));
    }
    EXPECT_EQ(M.GetWidth(), 1);
  }
  const auto M = LoadPtr(Good);
  EXPECT_EQ(M->GetWidth(), 1000);
  EXPECT_EQ(M->GetHeight(), 500);
}

TEST_F(MetafilePlayer, FrameFillsTheBoxUprightAndTurned)
{
  // Frame (0, 0, 1000, 500), a rectangle over the whole of it (right and
  // bottom edges outside, as the writing device context had them).
  Wmf W;
  W.Rec(0x020B, {0, 0}).Rec(0x020C, {500, 1000}).Rec(0x041B, {500, 1000, 0, 0});
  const auto M = LoadPtr(W.Bytes());
  struct Case
  {
    int Width;
    float Angle;
    std::vector<int> Points;
  };
  const Case Cases[] = {
    {200, 0, {400, 350, 600, 350, 600, 450, 400, 450, 400, 350}},
    {201, 0, {400, 350, 600, 350, 600, 450, 400, 450, 400, 350}}, // the odd pixel is lost
    // Turned clockwise about (500, 400): the top-left corner goes to the top right.
    {200, 90, {550, 300, 550, 500, 450, 500, 450, 300, 550, 300}},
  };
  for (const Case& C : Cases) {
    RecordingCanvas R;
    M->Draw(R, 500, 400, C.Width, 100, C.Angle);
    EXPECT_EQ(FirstArgs(R, "Polygon"), C.Points) << C.Width << " " << C.Angle;
  }
}

TEST_F(MetafilePlayer, OnlyAnisotropicMappingUsesTheExtents)
{
  // Window extent 10 x 5 would blow the rectangle up a hundred times; with
  // map mode 1 the logical units go 1:1 into frame units.
  for (int Mode : {1, 8}) {
    Wmf W;
    W.Rec(0x0103, {Mode}).Rec(0x020C, {5, 10}).Rec(0x041B, {500, 1000, 0, 0});
    RecordingCanvas R;
    LoadPtr(W.Bytes())->Draw(R, 500, 400, 200, 100, 0);
    const std::vector<int> P = FirstArgs(R, "Polygon");
    ASSERT_EQ(P.size(), 10u);
    if (Mode == 1)
      EXPECT_EQ(P[2], 600);
    else
      EXPECT_EQ(P[2], 400 + 1000 * 20);
  }
}

TEST_F(MetafilePlayer, RoundRectCornerIsTheRadius)
{
  // Scale 1: frame 1000 x 500 drawn 1000 x 500. Box (100, 100)-(500, 300), corner 20 x 20.
  Wmf W;
  W.Rec(0x020C, {500, 1000}).Rec(0x061C, {20, 20, 300, 500, 100, 100});
  RecordingCanvas R;
  LoadPtr(W.Bytes())->Draw(R, 500, 250, 1000, 500, 0);
  const std::vector<int> P = FirstArgs(R, "Polygon");
  ASSERT_GE(P.size(), 8u);
  // Straight top edge from x = 120 to 480 at y = 100, then the arc down to (500, 120).
  EXPECT_EQ(P[0], 120);
  EXPECT_EQ(P[1], 100);
  EXPECT_EQ(P[2], 480);
  EXPECT_EQ(P[3], 100);
  bool Reached = false;
  for (size_t i = 0; i + 1 < P.size(); i += 2)
    Reached |= P[i] == 500 && P[i + 1] == 120;
  EXPECT_TRUE(Reached);
}

TEST_F(MetafilePlayer, ExtTextOutSpacingByRunningSums)
{
  // Frame 3000 wide drawn 1000 wide: spacings of 10 become 3, 4, 3 (sums 3, 7, 10).
  Wmf W;
  W.Right = 3000;
  W.Bottom = 3000;
  W.Rec(0x020C, {3000, 3000});
  W.Raw(0x0A32, QByteArray::fromHex("64006400"
                                    "0300"
                                    "0000"
                                    "414243"
                                    "00"
                                    "0a000a000a00"));
  // One character whose record has no spacing array.
  W.Raw(0x0A32, QByteArray::fromHex("64006400"
                                    "0100"
                                    "0000"
                                    "5800"));
  RecordingCanvas R;
  LoadPtr(W.Bytes())->Draw(R, 500, 500, 1000, 1000, 0);
  const auto Texts = R.CallsNamed(QStringLiteral("ExtTextOut"));
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_EQ(Texts[0].Text, QStringLiteral("ABC"));
  EXPECT_EQ(FirstArgs(R, "ExtTextOutDx"), (std::vector<int>{3, 4, 3}));
  EXPECT_EQ(Texts[1].Text, QStringLiteral("X"));
  EXPECT_EQ(R.CallsNamed(QStringLiteral("ExtTextOutDx")).size(), 1u);
}

TEST_F(MetafilePlayer, TextDecodesThroughTheFontsCharset)
{
  // CREATEFONTINDIRECT with the charset, then TEXTOUT of the bytes: 0xB9 is
  // a-ogonek in Eastern European (238); the East Asian charsets take two
  // bytes a character (Shift-JIS 128, Hangul 129, GB2312 134, Big5 136).
  const struct
  {
    const char* Charset;
    const char* Hex;
    const char16_t* Text;
  } Cases[] = {
    {"ee", "b9", u"\u0105"},
    {"80", "93fa967b", u"\u65e5\u672c"}, // Japanese
    {"81", "c7d1b1b9", u"\ud55c\uad6d"}, // Korean
    {"86", "d6d0b9fa", u"\u4e2d\u56fd"}, // simplified Chinese
    {"88", "a4a4b0ea", u"\u4e2d\u570b"}, // traditional Chinese
    {"80", "41874042", u"A\u2460B"},     // a Windows extension of Shift-JIS
    {"00", "93fa", u"\u201c\u00fa"},     // the same bytes in Western
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Hex);
    Wmf W;
    QByteArray Font = QByteArray::fromHex(QByteArray("f4ff"
                                                     "0000"
                                                     "0000"
                                                     "0000"
                                                     "9001"
                                                     "00"
                                                     "00"
                                                     "00") +
                                          C.Charset + "00000000");
    Font += "Arial";
    Font += QByteArray(27, '\0');
    W.Raw(0x02FB, Font).Rec(0x012D, {0});
    QByteArray Bytes = QByteArray::fromHex(C.Hex);
    QByteArray Text;
    Put16(Text, uint16_t(Bytes.size()));
    if (Bytes.size() % 2)
      Bytes += '\0';
    Text += Bytes;
    Put16(Text, 10);
    Put16(Text, 10);
    W.Raw(0x0521, Text);
    RecordingCanvas R;
    LoadPtr(W.Bytes())->Draw(R, 500, 250, 1000, 500, 0);
    const auto T = R.CallsNamed(QStringLiteral("TextOut"));
    ASSERT_EQ(T.size(), 1u);
    EXPECT_EQ(T[0].Text, QString::fromUtf16(C.Text));
  }
}

// The font height of every text call, as the canvas noted it before the call.
std::vector<std::pair<QString, int>> TextHeights(const RecordingCanvas& R)
{
  std::vector<std::pair<QString, int>> Out;
  int Height = 0;
  for (const auto& C : R.Calls())
    if (C.Name == QLatin1String("Font"))
      Height = C.Args.at(0);
    else if (C.Name == QLatin1String("TextOut") || C.Name == QLatin1String("ExtTextOut"))
      Out.emplace_back(C.Text, Height);
  return Out;
}

// A font made before the picture sets its window is scaled by the window in
// force when the text is drawn, not by the one of the moment it was made
// (which made it 4096 pixels high, and its texts vanish).
TEST_F(MetafilePlayer, FontHeightTakesTheMappingInForceWhenTextIsDrawn)
{
  Wmf W;                                       // frame 1000 x 500, drawn 1000 x 500
  QByteArray Font = QByteArray::fromHex("ceff" // -50
                                        "0000000000009001000000000000000000");
  Font += "Arial";
  Font += QByteArray(27, '\0');
  W.Raw(0x02FB, Font).Rec(0x012D, {0});
  W.Rec(0x0103, {8}).Rec(0x020C, {500, 1000});
  W.Raw(0x0521, QByteArray::fromHex("01004100"
                                    "6400"
                                    "6400"));
  W.Rec(0x001E, {}).Rec(0x020C, {250, 500}); // SAVEDC, then twice the scale
  W.Raw(0x0521, QByteArray::fromHex("01004200"
                                    "3200"
                                    "3200"));
  W.Rec(0x0127, {0xFFFF}).Rec(0x020C, {500, 1000});
  W.Raw(0x0521, QByteArray::fromHex("01004300"
                                    "6400"
                                    "6400"));
  RecordingCanvas R;
  LoadPtr(W.Bytes())->Draw(R, 500, 250, 1000, 500, 0);
  EXPECT_EQ(TextHeights(R), (std::vector<std::pair<QString, int>>{{"A", -50}, {"B", -100}, {"C", -50}}));

  // An EMF alike; a stock font keeps its own height, and RESTOREDC brings
  // the picture's font back.
  Emf E; // drawn 1:1
  QByteArray EFont;
  for (int V : {1, -20, 0, 0, 0, 400, 0, 0}) // index, height .. weight, eight bytes of flags
    Put32(EFont, V);
  for (QChar Ch : QStringLiteral("Arial"))
    Put16(EFont, Ch.unicode());
  EFont += QByteArray(64 - 10, '\0');
  E.Raw(82, EFont).Rec(37, {1});
  E.Rec(17, {8}).Rec(9, {50, 50}).Rec(11, {100, 100}); // twice the scale
  auto EText = [&](char Ch) {
    QByteArray T;
    for (int V : {0, 0, 0, 0, 1, 0, 0, 10, 10, 1, 76, 0, 0, 0, 0, 0, 0})
      Put32(T, V);
    T += Ch;
    T += QByteArray(3, '\0');
    E.Raw(84, T);
  };
  EText('D');
  E.Rec(33, {}).Rec(37, {int64_t(0x80000000u) | 13}); // SAVEDC, SYSTEM_FONT
  EText('E');
  E.Rec(34, {-1});
  EText('F');
  RecordingCanvas ER;
  LoadPtr(E.Bytes())->Draw(ER, 51, 51, 102, 102, 0);
  const auto EH = TextHeights(ER);
  ASSERT_EQ(EH.size(), 3u);
  EXPECT_EQ(EH[0], (std::pair<QString, int>{"D", -40}));
  EXPECT_EQ(EH[1].first, QStringLiteral("E"));
  EXPECT_NE(EH[1].second, -40);
  EXPECT_EQ(EH[2], (std::pair<QString, int>{"F", -40}));

  // A LibreOffice file of that kind (its records behind a placeable header
  // of its window's box): its window (2600 x -1900) comes after its font of
  // height 350; drawn at half its size the texts are 175 high (negative:
  // the window turns y over).
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/metafile/wmf/corpus/lo_tdf88163-non-placeable.wmf"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray File = F.readAll();
  Wmf Lo;
  Lo.Left = 0;
  Lo.Top = 1030 - 1900;
  Lo.Right = 2600;
  Lo.Bottom = 1030;
  Lo.Objects = uint8_t(File[10]) | uint8_t(File[11]) << 8;
  Lo.Records = File.mid(18);
  const auto M = LoadPtr(Lo.Bytes(true, false));
  RecordingCanvas LoR(platform::DT_RASDISPLAY, 96, 96, 1300, 950);
  M->Draw(LoR, 650, 475, 1300, 950, 0);
  EXPECT_EQ(TextHeights(LoR),
            (std::vector<std::pair<QString, int>>{{"1", -175}, {"770", -175}, {"465", -175}}));
}

TEST_F(MetafilePlayer, ShortStreamsAreWmfAndEmptyPicturesDrawNothing)
{
  // 100 bytes that begin like an EMF are still taken for a WMF (and refused).
  Emf E;
  QByteArray B = E.Bytes().left(100);
  TVXMetaFile M;
  TMemoryStream S(B);
  EXPECT_THROW(M.LoadFromStream(S, B.size()), Exception);
  EXPECT_FALSE(M.IsEmf());

  TVXMetaFile Empty;
  RecordingCanvas R;
  Empty.Draw(R, 10, 10, 100, 100, 0);
  EXPECT_TRUE(R.Calls().empty());
  EXPECT_EQ(Empty.GetWidth(), 1);
  EXPECT_EQ(Empty.GetHeight(), 1);
}

TEST_F(MetafilePlayer, AssignKeepsKindAndBytes)
{
  Wmf W;
  W.Rec(0x041B, {10, 10, 0, 0});
  Emf E;
  for (const QByteArray& Bytes : {W.Bytes(), E.Bytes()}) {
    const auto Source = LoadPtr(Bytes);
    TVXMetaFile Copy;
    Copy.Assign(*Source);
    EXPECT_EQ(Copy.IsEmf(), Source->IsEmf());
    TMemoryStream Out;
    Copy.SaveToStream(Out);
    EXPECT_EQ(Out.Bytes(), Bytes);
  }
  TVXMetaFile Empty, Target;
  Target.Assign(*LoadPtr(W.Bytes()));
  Target.Assign(Empty);
  EXPECT_TRUE(Target.IsEmpty());
}

TEST_F(MetafilePlayer, EmfFrameFromTheReferenceDevice)
{
  Emf E; // 2540 hundredths of a millimetre on 320 mm / 1280 px
  const auto M = LoadPtr(E.Bytes());
  ASSERT_TRUE(M->IsEmf());
  EXPECT_EQ(M->GetWidth(), 102);
}

TEST_F(MetafilePlayer, EmfPolygonsWith32BitPointsAreSkipped)
{
  Emf E;
  // POLYGON (3) with 32-bit points, then POLYGON16 (86) with the same triangle.
  E.Rec(3, {0, 0, 100, 100, 3, 0, 0, 50, 0, 50, 50});
  E.Rec(86, {0, 0, 100, 100, 3, 0 | (0 << 16), 50 | (0 << 16), 50 | (50 << 16)});
  RecordingCanvas R;
  LoadPtr(E.Bytes())->Draw(R, 51, 51, 102, 102, 0);
  const auto P = R.CallsNamed(QStringLiteral("Polygon"));
  ASSERT_EQ(P.size(), 1u);
  EXPECT_EQ(P[0].Args, (std::vector<int>{0, 0, 50, 0, 50, 50}));
}

TEST_F(MetafilePlayer, StretchDibitsOnlyAtRightAngles)
{
  QByteArray Bits;
  const QByteArray Header = TinyDib(&Bits);
  QByteArray P;
  for (int V : {0, 0, 10, 10, 10, 20, 0, 0, 2, 1, 80, int(Header.size()), 80 + int(Header.size()),
                int(Bits.size()), 0, 0x00CC0020, 40, 20})
    Put32(P, V);
  P += Header + Bits;
  Emf E;
  E.Raw(81, P);
  const auto M = LoadPtr(E.Bytes());
  struct Case
  {
    float Angle;
    size_t Blits;
    int SrcW, SrcH;
  };
  for (const Case& C : {Case{0, 1, 2, 1}, Case{45, 0, 0, 0}, Case{90, 1, 1, 2}, Case{180, 1, 2, 1}}) {
    RecordingCanvas R;
    M->Draw(R, 51, 51, 102, 102, C.Angle);
    const auto B = R.CallsNamed(QStringLiteral("StretchBlt"));
    ASSERT_EQ(B.size(), C.Blits) << C.Angle;
    if (C.Blits) {
      EXPECT_EQ(B[0].Args[6], C.SrcW) << C.Angle;
      EXPECT_EQ(B[0].Args[7], C.SrcH) << C.Angle;
    }
  }
}

TEST_F(MetafilePlayer, WorldTransformTurnsTextOnly)
{
  const float C = 0.8660254f, S = 0.5f; // 30 degrees
  auto F = [](float V) { return int64_t(std::bit_cast<uint32_t>(V)); };
  Emf E;
  E.Rec(35, {F(C), F(S), F(-S), F(C), F(0), F(0)});
  E.Rec(87, {0, 0, 100, 100, 2, 0, 100}); // POLYLINE16 (0,0)-(100,0)
  QByteArray T;
  for (int V : {0, 0, 0, 0, 2, 0, 0, 10, 10, 1, 76, 0, 0, 0, 0, 0, 0})
    Put32(T, V);
  T += QByteArray::fromHex("41000000");
  E.Raw(84, T);
  RecordingCanvas R;
  LoadPtr(E.Bytes())->Draw(R, 51, 51, 102, 102, 0);
  EXPECT_EQ(FirstArgs(R, "Polyline"), (std::vector<int>{0, 0, 100, 0}));
  const auto Fonts = R.CallsNamed(QStringLiteral("Font"));
  ASSERT_FALSE(Fonts.empty());
  EXPECT_EQ(Fonts.back().Args[1], 3300); // 30 degrees clockwise
}

TEST_F(MetafilePlayer, StockObjectsByTheTopBit)
{
  Emf E;
  E.Rec(37, {int64_t(0x80000000u | 4)}).Rec(37, {int64_t(0x80000000u | 8)}).Rec(37, {3});
  RecordingCanvas R;
  LoadPtr(E.Bytes())->Draw(R, 51, 51, 102, 102, 0);
  const auto S = R.CallsNamed(QStringLiteral("SelectStockObject"));
  ASSERT_EQ(S.size(), 2u);
  EXPECT_EQ(S[0].Args[0], 4);
  EXPECT_EQ(S[1].Args[0], 8);
}

TEST_F(MetafilePlayer, PasteTakesEnhancedBeforeWindowsMetafiles)
{
  Wmf W;
  W.Rec(0x041B, {10, 10, 0, 0});
  Emf E;
  auto* Mime = new QMimeData;
  Mime->setData(QStringLiteral("image/x-wmf"), W.Bytes());
  Mime->setData(QStringLiteral("image/x-emf"), E.Bytes());
  QGuiApplication::clipboard()->setMimeData(Mime);
  TVXMetaFile M;
  M.PasteFromClipboard();
  EXPECT_TRUE(M.IsEmf());
  QGuiApplication::clipboard()->clear();
  try {
    M.PasteFromClipboard();
    FAIL() << "pasted from an empty clipboard";
  } catch (const Exception& Ex) {
    EXPECT_EQ(Ex.Message(), QStringLiteral("kein MetaFile in der Zwischenablage"));
  }
  EXPECT_TRUE(M.IsEmpty());
}

// --- damaged and hostile pictures

TEST_F(MetafilePlayer, HostileWmfRecordsStopOrStayBounded)
{
  struct Case
  {
    const char* Name;
    std::function<void(Wmf&)> Make;
    std::function<void(const RecordingCanvas&)> Check;
  };
  auto NoDrawing = [](const RecordingCanvas& R) {
    EXPECT_TRUE(R.CallsNamed(QStringLiteral("Polygon")).empty());
  };
  const Case Cases[] = {
    {"size 0",
     [](Wmf& W) {
       Put32(W.Records, 0);
       Put16(W.Records, 0x041B);
       W.Rec(0x041B, {10, 10, 0, 0});
     },
     NoDrawing},
    {"size 4 GB",
     [](Wmf& W) {
       Put32(W.Records, 0x7FFFFFFF);
       Put16(W.Records, 0x041B);
       W.Rec(0x041B, {10, 10, 0, 0});
     },
     NoDrawing},
    {"65535 polygons in 20 bytes",
     [](Wmf& W) {
       W.Rec(0x0538, {0xFFFF, 3, 3, 3, 3, 3, 3, 3});
     },
     [](const RecordingCanvas& R) { EXPECT_TRUE(R.CallsNamed(QStringLiteral("PolyPolygon")).empty()); }},
    {"65535 points",
     [](Wmf& W) {
       W.Rec(0x0324, {0xFFFF, 1, 2, 3, 4});
     },
     NoDrawing},
    {"100000 SAVEDC",
     [](Wmf& W) {
       for (int i = 0; i < 100000; ++i)
         W.Rec(0x001E, {});
       for (int i = 0; i < 100000; ++i)
         W.Rec(0x0127, {0xFFFF});
     },
     [](const RecordingCanvas& R) {
       EXPECT_LE(R.CallsNamed(QStringLiteral("SaveDC")).size(), size_t(TCustomVXMetaFile::kMaxSaveDepth + 1));
       EXPECT_EQ(R.SaveDepth(), 0);
     }},
    {"coordinates scaled to 10^9",
     [](Wmf& W) {
       W.Rec(0x0412, {1, 30000, 1, 30000})
         .Rec(0x0412, {1, 30000, 1, 30000})
         .Rec(0x041B, {30000, 30000, 0, 0});
     },
     [](const RecordingCanvas& R) {
       for (int V : FirstArgs(R, "Polygon"))
         EXPECT_LE(std::abs(V), TCustomVXMetaFile::kMaxDevice);
     }},
    {"pen 32767 wide at viewport scale 1000",
     [](Wmf& W) {
       W.Rec(0x0412, {1, 1000, 1, 1000}).Rec(0x02FA, {0, 32767, 0, 0, 0}).Rec(0x012D, {0});
       W.Rec(0x0213, {10, 10});
     },
     [](const RecordingCanvas& R) {
       const auto P = R.CallsNamed(QStringLiteral("Pen"));
       ASSERT_FALSE(P.empty());
       EXPECT_LE(P.back().Args[1], TCustomVXMetaFile::kMaxPenWidth);
     }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Wmf W;
    C.Make(W);
    const auto M = LoadPtr(W.Bytes());
    RecordingCanvas R;
    M->Draw(R, 500, 250, 1000, 500, 0);
    C.Check(R);
  }
}

TEST_F(MetafilePlayer, BrokenChainsAreRefusedAsFilesButPlayFromDocuments)
{
  Wmf W;
  W.Rec(0x041B, {10, 10, 0, 0});
  Put32(W.Records, 0x7FFFFFFF);
  Put16(W.Records, 0x041B);
  const QByteArray Bytes = W.Bytes(true, false);
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("broken.wmf"));
  {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
  }
  TVXMetaFile M;
  try {
    M.LoadFromFile(Path);
    FAIL() << "accepted";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("falsches WMF Format"));
  }
  EXPECT_TRUE(M.IsEmpty());
  // The same bytes inside a document play up to the bad record.
  RecordingCanvas R;
  LoadPtr(Bytes)->Draw(R, 500, 250, 1000, 500, 0);
  EXPECT_EQ(R.CallsNamed(QStringLiteral("Polygon")).size(), 1u);
}

TEST_F(MetafilePlayer, EmfHeaderSizeBeyondTheDataIsRefused)
{
  QByteArray B = Emf().Bytes();
  B[48] = char(0xFF);
  B[49] = char(0xFF);
  B[50] = char(0xFF);
  TVXMetaFile M;
  TMemoryStream S(B);
  try {
    M.LoadFromStream(S, B.size());
    FAIL() << "accepted";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("falsches EMF Format"));
  }
}

TEST_F(MetafilePlayer, EmfStartsInTextMappingMode)
{
  // A window extent without a map mode changes nothing, as in a fresh
  // device context; after SETMAPMODE 8 it scales.
  for (int Mode : {0, 8}) {
    Emf E;
    if (Mode)
      E.Rec(17, {Mode});
    E.Rec(9, {10, 10}).Rec(11, {20, 20}).Rec(43, {0, 0, 50, 50});
    RecordingCanvas R;
    LoadPtr(E.Bytes())->Draw(R, 51, 51, 102, 102, 0);
    const std::vector<int> P = FirstArgs(R, "Polygon");
    ASSERT_EQ(P.size(), 10u);
    EXPECT_EQ(P[2], Mode ? 100 : 50) << Mode;
  }
}

// RESTOREDC's relative index reaches back at most over what the picture
// saved, whatever it says: -1 one save, -5 and the lowest index there is
// (-2147483648, which cannot be negated) both saves.
TEST_F(MetafilePlayer, EmfRestoreDcReachesBackOverThePicturesSaves)
{
  const struct
  {
    int64_t Relative;
    int Restored;
  } cases[] = {{-1, -1}, {-5, -2}, {int64_t(0x80000000u), -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Relative);
    Emf E;
    E.Rec(33, {}).Rec(33, {}).Rec(34, {c.Relative}).Rec(43, {0, 0, 50, 50});
    RecordingCanvas R;
    LoadPtr(E.Bytes())->Draw(R, 51, 51, 102, 102, 0);
    std::vector<int> restored;
    for (const auto& call : R.CallsNamed(QStringLiteral("RestoreDC")))
      restored.push_back(call.Args.at(0));
    EXPECT_NE(std::find(restored.begin(), restored.end(), c.Restored), restored.end());
  }
}

} // namespace core_metafile_player_test_cases
