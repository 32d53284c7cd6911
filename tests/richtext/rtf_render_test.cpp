/*
 * Checks TRTFDrawer from parsed RTF to pixels: text is parsed with SetRTF, drawn through a scaled
 * canvas into a bitmap, saved as a PNG under QUIRA_TEST_OUT, and the image is checked by counting
 * ink and coloured pixels against the turned bounds. Files from the test data folder are parsed
 * and their token text is compared with expected phrases or with whole plain-text extracts beside
 * them. A last test reads the font names, sizes, colours and field names that parsing leaves on
 * the tokens.
 */
#include "richtext/RTFDrawer.h"

#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

namespace richtext_rtf_render_test_cases {

namespace {

QByteArray ReadData(const QString& Name)
{
  // QUIRA_TEST_DATA is a string literal joined with "/rtf/" at compile time.
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/rtf/") + Name);
  // EXPECT rather than ASSERT: a missing file is recorded, readAll on the closed file gives empty
  // data, and the caller goes on with that.
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
  return F.readAll();
}

// The text of the tokens: breaks as blanks, paragraph ends as line ends.
QString PlainText(const TRTFBasicDrawer& D)
{
  QString S;
  // Words and breaks add their Text, so a break shows as the blank it holds; alignment tokens add
  // nothing.
  for (const auto& T : D.Tokens())
    S += T.Kind == tkParagraphEnd ? QStringLiteral("\n") : T.Kind == tkAlignment ? QString() : T.Text;
  return S;
}

// A pixel is ink when any channel is below 230; near-white pixels count as background.
bool IsInk(QRgb P) { return qRed(P) < 230 || qGreen(P) < 230 || qBlue(P) < 230; }

// A bitmap and a scaled canvas over it at the screen's resolution, zoomed.
struct Bitmap
{
  // Canvas is declared before SC, so it is built when SC takes its address; the order of these two
  // members must stay.
  platform::ImageCanvas Canvas;
  TScaleCanvas SC{&Canvas};
  Bitmap(int W, int H, float Zoom) : Canvas(W, H)
  {
    SC.Reset(sdScreen);
    SC.SetZoom(Zoom);
  }
  float WidthMM() const { return SC.PixelsToMMF(float(Canvas.Width())); }
  float HeightMM() const { return SC.PixelsToMMF(float(Canvas.Height())); }
};

TEST(RTFRender, JustifiedTwoFontsThreeColoursRotated)
{
  const QByteArray Rtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New "
    "Roman;}}"
    "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue200;\\red0\\green140\\blue0;}"
    "\\pard\\plain\\qj\\f0\\fs28\\cf1 Fresh from the farm: {\\b\\cf2 organic} apples, pears and "
    "{\\f1\\i\\cf3 hand-picked} plums, washed and packed the same day. {\\f1\\cf2 Keep cool and dry;} best "
    "before the date on the lid.\\par {\\f1\\fs36\\cf3 Net weight 500 g}}";
  Bitmap B(900, 800, 2.5f);
  TRTFDrawer D;
  D.SetRTF(Rtf);
  // The 64 x 56 mm box is centred in the bitmap, both measured in mm at the zoom, and turned 30
  // degrees.
  const float CX = B.WidthMM() / 2, CY = B.HeightMM() / 2, W = 64, H = 56, Angle = 30;
  TRect Drawn;
  D.Draw(B.SC, raJustify, CX, CY, W, H, Angle, 0, Drawn); // top-aligned, as the bounds take it
  const QImage Img = B.Canvas.Snapshot();
  ASSERT_TRUE(Img.save(QStringLiteral(QUIRA_TEST_OUT "/rtf_justified_30.png")));

  TRect Bounds;
  // GetRotatedBounds gives the turned box in device pixels; below, ink more than 4 pixels outside
  // it counts as Outside, which must stay 0.
  D.GetRotatedBounds(B.SC, Bounds, CX, CY, W, H, Angle);
  int Red = 0, Blue = 0, Green = 0, Outside = 0, Ink = 0;
  int MinX = Img.width(), MaxX = -1;
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x) {
      const QRgb P = Img.pixel(x, y);
      if (!IsInk(P))
        continue;
      ++Ink;
      MinX = std::min(MinX, x);
      MaxX = std::max(MaxX, x);
      if (x < Bounds.Left - 4 || x > Bounds.Right + 4 || y < Bounds.Top - 4 || y > Bounds.Bottom + 4)
        ++Outside;
      // The colour table sets \cf1 to (200, 0, 0), \cf2 to (0, 0, 200) and \cf3 to (0, 140, 0);
      // each counter takes only pixels close to one of these, and blended edge pixels count in
      // none.
      if (qRed(P) > 150 && qGreen(P) < 90 && qBlue(P) < 90)
        ++Red;
      else if (qBlue(P) > 150 && qRed(P) < 90 && qGreen(P) < 90)
        ++Blue;
      else if (qGreen(P) > 100 && qRed(P) < 80 && qBlue(P) < 80)
        ++Green;
    }
  EXPECT_GT(Red, 200);
  EXPECT_GT(Blue, 200);
  EXPECT_GT(Green, 200);
  EXPECT_EQ(Outside, 0);
  // Turned by 30 degrees the block is wider than the box itself.
  EXPECT_GT(MaxX - MinX, B.SC.MMToPixels(W) + 20);
  EXPECT_GE(D.Lines().size(), 5u);
  EXPECT_EQ(Drawn.Bottom - Drawn.Top, B.SC.MMToPixels(D.TotalHeight())); // every line fits
}

struct FileCase
{
  const char* File;
  std::vector<const char*> Phrases;
  bool ExtraBrace = false; // the file closes one group more than it opens
};

TEST(RTFRender, FilesFromOtherProgramsParseAndDraw)
{
  // A phrase ending in "\n" must be followed by a paragraph end in the tokens.
  const FileCase Cases[] = {
    {"lo_product_label_text.rtf",
     {"Bio-Vollmilch-Schokolade\n", "mit gerösteten Haselnüssen – 100 g\n", "HASELNÜSSE (20 %)", "2,49 €\n",
      "Los: L-0815"}},
    {"lo_latin1_characters.rtf",
     {"Übergrößenträger äußern sich über Öl", "« déjà vu »", "Œuvre, cœur", "¿Qué pasó? ¡Olé!"}},
    {"lo_fonts_and_sizes.rtf", {"Sphinx of black quartz, judge my vow – Größe 0123456789"}},
    {"lo_colours.rtf", {"rot, grün, blau, gelb"}},
    {"lo_merge_fields.rtf", {"Serienbrief / mail merge\n", "Sehr geehrte(r) <"}},
    {"lo_embedded_pictures.rtf", {"Bilder im Text / pictures in text\n", "und Text danach."}},
    // Non-breaking blanks and hyphens (\\~, \\_) kept, optional hyphens (\\-) not shown.
    {"lo_tabs_and_line_breaks.rtf",
     {"Erste Zeile", "10\u00a0kg, 5\u00a0€", "Donaudampfschifffahrt", "Binde\u2011strich"}},
    {"lo_fdo68076.rtf", {"Объект – у"}},
    {"striprtf_ansicpg1250.rtf", {"Proszę o zapoznanie się z poniższą klauzulą informacyjną."}, true},
    {"rtfjs_paragraph-properties.rtf", {"This is the third paragraph.\n"}},
    {"striprtf_line_break_textedit_mac.rtf", {"ABC"}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    TRTFDrawer D;
    if (C.ExtraBrace) {
      // The error comes after the whole text: the tokens made so far stay
      // and can be measured and drawn.
      try {
        D.SetRTF(ReadData(QString::fromLatin1(C.File)));
        ADD_FAILURE() << "no error";
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("StackUnderflow"));
      }
      D.MeasureTokens(720);
    } else
      ASSERT_NO_THROW(D.SetRTF(ReadData(QString::fromLatin1(C.File))));
    const QString Text = PlainText(D);
    for (const char* P : C.Phrases)
      EXPECT_TRUE(Text.contains(QString::fromUtf8(P))) << P << "\n--- got:\n" << Text.toStdString();
    // Picture data never becomes text.
    EXPECT_FALSE(Text.contains(QStringLiteral("89504e47"), Qt::CaseInsensitive));

    // Zoom 1, and the box is 10 mm smaller than the bitmap in each direction, centred on it.
    Bitmap B(1000, 1400, 1);
    TRect Drawn;
    D.Draw(B.SC, raLeft, B.WidthMM() / 2, B.HeightMM() / 2, B.WidthMM() - 10, B.HeightMM() - 10, 0, 0, Drawn);
    const QImage Img = B.Canvas.Snapshot();
    Img.save(
      QStringLiteral(QUIRA_TEST_OUT "/rtf_%1.png").arg(QString::fromLatin1(C.File).section('.', 0, 0)));
    int Ink = 0;
    // Every second pixel in each direction is sampled, a quarter of the image.
    for (int y = 0; y < Img.height(); y += 2)
      for (int x = 0; x < Img.width(); x += 2)
        Ink += IsInk(Img.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(Ink, 20);
  }
}

// Letters that no charset of the font holds come as \uN with a fallback;
// the drawer reads the letters, as the extract made by another program has
// them (tabs are blanks to the drawer).
TEST(RTFRender, UnicodeCharactersOfOtherProgramsAsTheirExtract)
{
  for (const char* File :
       {"lo_central_european", "lo_greek_russian", "made_turkish_baltic", "rtfjs_pile-of-poo"}) {
    SCOPED_TRACE(File);
    TRTFDrawer D;
    ASSERT_NO_THROW(D.SetRTF(ReadData(QString::fromLatin1(File) + ".rtf")));
    QString Expected = QString::fromUtf8(ReadData(QString::fromLatin1(File) + ".txt"));
    // The extract's byte-order mark is removed, tabs become blanks and trailing line ends are
    // dropped, so only letters and blanks are compared.
    Expected.remove(QChar(0xFEFF)).replace(QLatin1Char('\t'), QLatin1Char(' '));
    while (Expected.endsWith(QLatin1Char('\n')))
      Expected.chop(1);
    EXPECT_EQ(PlainText(D).toStdString(), Expected.toStdString());
  }
}

TEST(RTFRender, FormatsOfRealFiles)
{
  TRTFDrawer D;
  D.SetRTF(ReadData(QStringLiteral("lo_fonts_and_sizes.rtf")));
  QSet<QString> Fonts;
  QSet<int> Sizes;
  // Only word tokens are read; breaks and paragraph ends stay out of the font and size sets.
  for (const auto& T : D.Tokens())
    if (T.Kind == tkWord) {
      Fonts << T.Format.FontName;
      Sizes << T.Format.Size;
    }
  for (const char* F : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"})
    EXPECT_TRUE(Fonts.contains(QString::fromLatin1(F))) << F;
  for (int S : {6, 10, 13, 48}) // 10.5 and 13.5 pt are cut to whole points
    EXPECT_TRUE(Sizes.contains(S)) << S;

  D.SetRTF(ReadData(QStringLiteral("lo_colours.rtf")));
  QSet<uint32_t> Colors;
  for (const auto& T : D.Tokens())
    if (T.Kind == tkWord)
      Colors << T.Format.Color;
  EXPECT_GE(Colors.size(), 8);

  D.SetRTF(ReadData(QStringLiteral("lo_merge_fields.rtf")));
  QStringList Fields;
  // Field names are trimmed so blanks around the field instruction do not matter.
  for (const auto& T : D.Tokens())
    if (T.Kind == tkField)
      Fields << T.FieldName.trimmed();
  EXPECT_TRUE(Fields.contains(QStringLiteral("MERGEFIELD Nachname"))) << Fields.join('|').toStdString();
  EXPECT_TRUE(Fields.contains(QStringLiteral("MERGEFIELD Kundennummer"))) << Fields.join('|').toStdString();
}

} // namespace
} // namespace richtext_rtf_render_test_cases
