// The palette's Tag-to-tool rule and the pictures of the buttons.

#include "editor/ToolPalette.h"
#include "editor/ui/ToolTable.h"
#include "editor/ui/ToolbarGlyphs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace editor_tool_palette_test_cases {

TEST(ToolPalette, TagSelectsTool)
{
  // Tag 0, 1, ... as the palette's buttons carry them; -1 selects nothing.
  const int expected[] = {-1, 0,  1,  2,  3,  4, 5,  6,  7,  13, 9,  10, 11,
                          -1, 12, 14, 15, 16, 7, 17, 18, 19, 20, 21, 22};
  const int known = int(std::size(expected));
  for (int tag = 0; tag < known; ++tag)
    EXPECT_EQ(TagToDrawState(tag), expected[tag]) << tag;
  // Every Tag of the rule selects its tool, and none above the highest one
  // selects anything, whatever tools join later.
  int highest = 0;
  for (const TPaletteTag& t : PaletteTags) {
    EXPECT_EQ(TagToDrawState(t.Tag), int(t.Tool)) << t.Tag;
    highest = std::max(highest, t.Tag);
  }
  // A new Tag gets its tool written into expected above.
  EXPECT_EQ(highest, known - 1) << "Tag " << highest << " has no entry in expected";
  EXPECT_EQ(TagToDrawState(highest + 1), -1);
  EXPECT_EQ(TagToDrawState(-1), -1);
  EXPECT_EQ(TagToDrawState(1000), -1);
  // Every button's Tag selects its own tool.
  const struct
  {
    const char* Name;
    int Tool;
  } tools[] = {{"cmdPfeil", 0},
               {"cmdZoomRect", 10},
               {"cmdLinie", 1},
               {"cmdRechteck", 2},
               {"cmdKreis", 3},
               {"cmdRTF", 12},
               {"cmdRTFTabelle", 20},
               {"cmdWordart", 15},
               {"cmdRotateText", 13},
               {"cmdSymbol", 17},
               {"cmdZaehlerfeld", 21},
               {"cmdLumare", 7},
               {"cmdBarcode", 16},
               {"cmdDirOutline", 9},
               {"cmdTrackTabelle", 18},
               {"cmdClipart", 19},
               {"cmdClipartMensorDesigner", 19},
               {"cmdIndexPrint", 22},
               {"cmdPicture", 7},
               {"cmdText", 4},
               {"cmdFieldText", 11}};
  for (const auto& t : tools) {
    const TPaletteButton* b = nullptr;
    for (const TPaletteButton& p : PaletteButtons)
      if (QLatin1String(p.Name) == QLatin1String(t.Name))
        b = &p;
    ASSERT_NE(b, nullptr) << t.Name;
    EXPECT_EQ(TagToDrawState(b->Tag), t.Tool) << t.Name;
    EXPECT_EQ(int(b->Tool), t.Tool) << t.Name;
  }
}

// The tool table holds each tool in its own row, and every button that
// draws has a tool that makes a figure.
TEST(ToolPalette, EveryToolHasItsRow)
{
  for (int i = 0; i < DrawStateCount; ++i) {
    const TTool& t = ToolOf(TDrawState(i));
    EXPECT_EQ(int(t.State), i);
    EXPECT_NE(t.Mode, nullptr) << i;
  }
  EXPECT_EQ(ToolOf(TDrawState(DrawStateCount)).State, TDrawState::Select);
  for (const TPaletteButton& p : PaletteButtons) {
    const bool draws = p.Tool != TDrawState::Select && p.Tool != TDrawState::ZoomBox;
    EXPECT_EQ(ToolOf(p.Tool).Make != nullptr, draws) << p.Name;
  }
}

// A button that some program shows has its place in the stacking order, and
// every place names a button or a divider.
TEST(ToolPalette, EveryShownButtonHasItsPlace)
{
  QStringList places;
  for (const char* n : PaletteStackOrder)
    places << QLatin1String(n);
  QStringList buttons;
  for (const TPaletteButton& p : PaletteButtons) {
    buttons << QLatin1String(p.Name);
    if (p.Shown != TToolShown::None) {
      EXPECT_TRUE(places.contains(QLatin1String(p.Name))) << p.Name;
    }
  }
  for (const QString& n : places)
    EXPECT_TRUE(buttons.contains(n) || n.startsWith(QLatin1String("msVert"))) << n.toStdString();
  EXPECT_EQ(places.removeDuplicates(), 0);
}

TEST(ToolPalette, EveryButtonHasAPicture)
{
  QStringList names;
  for (const TPaletteButton& p : PaletteButtons)
    names << QLatin1String(p.Name);
  names << "cmdNeu"
        << "cmdOeffnen"
        << "cmdSpeichern"
        << "cmdDrucken"
        << "cmdAusschneiden"
        << "cmdKopieren"
        << "cmdEinfuegen"
        << "cmdZurueck"
        << "cmdZoomIn"
        << "cmdZoomOut"
        << "cmdDruckerrand"
        << "cmdGitter"
        << "cmdClipRing"
        << "cmdFeldliste"
        << "BtnHTMLHelp"
        << "cmdHLeft"
        << "cmdHCenter"
        << "cmdHRight"
        << "cmdHFull"
        << "cmdVTop"
        << "cmdVCenter"
        << "cmdVBottom"
        << "cmdEinsNachHinten"
        << "cmdGanzNachHinten"
        << "cmdGanzNachVorn"
        << "cmdEinsNachVorn";
  QImage sheet(names.size() * 20, 20, QImage::Format_ARGB32);
  sheet.fill(QColor(240, 240, 240));
  QPainter p(&sheet);
  for (int i = 0; i < names.size(); ++i) {
    const QImage g = ToolbarGlyph(names[i]);
    ASSERT_EQ(g.size(), QSize(16, 16)) << names[i].toStdString();
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        drawn += qAlpha(g.pixel(x, y)) > 0;
    EXPECT_GT(drawn, 10) << names[i].toStdString();
    p.drawImage(2 + 20 * i, 2, g);
  }
  p.end();
  EXPECT_TRUE(ToolbarGlyph("cmdFett").isNull());
  ASSERT_TRUE(sheet.scaled(sheet.size() * 2).save(QDir(QUIRA_TEST_OUT).filePath("toolbar_glyphs.png")));
}
} // namespace editor_tool_palette_test_cases
