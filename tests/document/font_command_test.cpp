// The font command on texts whose parts differ: what the user leaves alone in
// the dialog stays as each figure and each run of a rich text has it.
#include "design_fixture.h"

#include "document/RTFText.h"
#include "document/Text.h"
#include "document/Wordart.h"
#include "platform/RichEdit.h"
#include "richtext/PixelWordart.h"

#include <QTextBlock>

namespace document_font_command_test_cases {

// One run of text with its format, as read back from the figure.
struct TRun
{
  QString Text;
  QString Name;
  int Size = 0;
  int Style = 0; // 1 bold, 2 italic, 4 underline
  TColor Color = 0;
  friend bool operator==(const TRun&, const TRun&) = default;
  friend std::ostream& operator<<(std::ostream& O, const TRun& R)
  {
    return O << '"' << R.Text.toStdString() << "\" " << R.Name.toStdString() << ' ' << R.Size << " style "
             << R.Style << " colour " << std::hex << R.Color << std::dec;
  }
};

// The runs of a rich text, merged where the format does not change.
std::vector<TRun> RunsOf(const TRTFText& T)
{
  platform::RichEdit e;
  e.LoadRTF(T.RTFText());
  std::vector<TRun> out;
  for (QTextBlock b = e.Document().begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const int s = platform::RichEdit::FormatStyle(f);
      TRun r{it.fragment().text(), platform::RichEdit::FormatFontName(f), platform::RichEdit::FormatSize(f),
             (s & platform::RichEdit::Bold ? 1 : 0) | (s & platform::RichEdit::Italic ? 2 : 0) |
               (s & platform::RichEdit::Underline ? 4 : 0),
             platform::RichEdit::FormatColor(f)};
      if (!out.empty()) {
        TRun& last = out.back();
        if (last.Name == r.Name && last.Size == r.Size && last.Style == r.Style && last.Color == r.Color) {
          last.Text += r.Text;
          continue;
        }
      }
      out.push_back(r);
    }
  return out;
}

TRun FontOf(const TFigure& F, const QString& Text)
{
  TRun r;
  r.Text = Text;
  F.GetFont(r.Name, r.Size, r.Style, r.Color);
  return r;
}

// "Rot" bold red 14 pt, a blank, "blau" italic blue 16 pt; written by hand.
const char RotBlau[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                       "\\f0\\b\\cf1\\fs28 Rot \\b0\\i\\cf2\\fs32 blau}";

constexpr TColor Red = 0x0000FF; // Windows order: 0x00BBGGRR
constexpr TColor Blue = 0xFF0000;

struct TFontCase
{
  const char* Name;
  // What the user does in the dialog; null: OK at once.
  std::function<void(TFontDlgValues&)> User;
  // The rich text's runs after OK.
  std::vector<TRun> Runs;
  // The two plain texts after OK.
  TRun First, Second;
};

TEST_F(DesignTest, FontDialogAppliesOnlyWhatTheUserSet)
{
  const QString arial = QStringLiteral("Arial");
  const QString serif = QStringLiteral("Liberation Serif");
  const TRun rot{QStringLiteral("Rot "), arial, 14, 1, Red};
  const TRun blau{QStringLiteral("blau"), arial, 16, 2, Blue};
  const TRun eins{QStringLiteral("eins"), arial, 12, 1, Red};
  const TRun zwei{QStringLiteral("zwei"), serif, 16, 2 | 4, Blue};
  const auto with = [](TRun R, const std::function<void(TRun&)>& Change) {
    Change(R);
    return R;
  };
  const TFontCase cases[] = {
    {"PlainOK", nullptr, {rot, blau}, eins, zwei},
    {"SizeOnly",
     [](TFontDlgValues& F) {
       F.Size = 20;
       F.Changed = fpSize;
     },
     {with(rot, [](TRun& R) { R.Size = 20; }), with(blau, [](TRun& R) { R.Size = 20; })},
     with(eins, [](TRun& R) { R.Size = 20; }),
     with(zwei, [](TRun& R) { R.Size = 20; })},
    {"BoldOn",
     [](TFontDlgValues& F) {
       F.Style |= 1;
       F.Changed = fpBold;
     },
     {rot, with(blau, [](TRun& R) { R.Style = 1 | 2; })},
     eins,
     with(zwei, [](TRun& R) { R.Style = 1 | 2 | 4; })},
    {"NameOnly",
     [&](TFontDlgValues& F) {
       F.Name = serif;
       F.Changed = fpName;
     },
     {with(rot, [&](TRun& R) { R.Name = serif; }), with(blau, [&](TRun& R) { R.Name = serif; })},
     with(eins, [&](TRun& R) { R.Name = serif; }),
     zwei},
  };
  for (const TFontCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Design.DeselectAll();
    Design.SelectAll();
    Design.DeleteSelection();
    Host.FontShown.clear();
    Host.EditFont = [&](TFontDlgValues& F) {
      if (c.User)
        c.User(F);
    };

    // One rich text of two runs.
    auto rich = std::make_unique<TRTFText>(&Ctx);
    rich->SetCenterX(30);
    rich->SetCenterY(20);
    rich->SetWidth(50);
    rich->SetHeight(16);
    rich->SetRTFText(QByteArray(RotBlau));
    rich->BeginEdit();
    rich->EndEdit();
    TRTFText* r = rich.get();
    Design.AddFigure(std::move(rich), false);
    ASSERT_EQ(RunsOf(*r), (std::vector<TRun>{rot, blau}));
    Design.UndoList.Clear();
    Design.Modified = false;
    Design.DeselectAll();
    Design.SelectFigure(0);
    Design.EditFont();
    EXPECT_EQ(RunsOf(*r), c.Runs);
    ASSERT_EQ(Host.FontShown.size(), 1u);
    const int runsDiffer = fpSize | fpBold | fpItalic | fpColor;
    EXPECT_EQ(Host.FontShown[0].Mixed & runsDiffer, runsDiffer);
    EXPECT_EQ(Host.FontShown[0].Mixed & fpUnderline, 0);
    // A plain OK leaves no undo item and no change behind.
    EXPECT_EQ(Design.UndoList.Count(), c.User ? 1 : 0);
    EXPECT_EQ(Design.Modified, c.User != nullptr);

    // Two plain texts of different fonts.
    Design.DeselectAll();
    Design.SelectAll();
    Design.DeleteSelection();
    Design.UndoList.Clear();
    TText* texts[2] = {};
    for (int i = 0; i < 2; ++i) {
      const TRun& k = i == 0 ? eins : zwei;
      auto t = std::make_unique<TText>(&Ctx);
      t->Text = k.Text;
      t->SetCenterX(20 + 40 * i);
      t->SetCenterY(20);
      t->SetFontName(k.Name);
      t->SetFontSize(k.Size);
      t->SetFontStyle(k.Style);
      t->SetFontColor(k.Color);
      texts[i] = t.get();
      Design.AddFigure(std::move(t), false);
    }
    ASSERT_EQ(FontOf(*texts[0], eins.Text), eins);
    ASSERT_EQ(FontOf(*texts[1], zwei.Text), zwei);
    Design.DeselectAll();
    Design.SelectFigure(0);
    Design.SelectFigure(1);
    Design.UndoList.Clear();
    Design.EditFont();
    EXPECT_EQ(FontOf(*texts[0], eins.Text), c.First);
    EXPECT_EQ(FontOf(*texts[1], zwei.Text), c.Second);
    ASSERT_EQ(Host.FontShown.size(), 2u);
    EXPECT_EQ(Host.FontShown[1].Mixed, int(fpAll));
    EXPECT_EQ(Design.UndoList.Count(), c.User ? 1 : 0);
  }
}


// A WordArt cannot tell its font, so it has no say in what the dialog
// shows, but it takes what the user sets as the text beside it does.
TEST_F(DesignTest, FontDialogSetsWhatTheUserChoseOnFiguresThatCannotTellTheirFont)
{
  const QString serif = QStringLiteral("Liberation Serif");
  auto text = std::make_unique<TText>(&Ctx);
  text->Text = QStringLiteral("eins");
  text->SetCenterX(20);
  text->SetCenterY(20);
  text->SetFontName(QStringLiteral("Arial"));
  TText* t = text.get();
  Design.AddFigure(std::move(text), false);
  auto art = std::make_unique<TWordart>(&Ctx);
  art->SetCenterX(60);
  art->SetCenterY(20);
  art->SetWidth(40);
  art->SetHeight(15);
  TWordart* w = art.get();
  Design.AddFigure(std::move(art), false);
  ASSERT_EQ(w->Renderer().Font().Name(), QStringLiteral("Arial"));
  Host.EditFont = [&](TFontDlgValues& F) {
    F.Name = serif;
    F.Changed = fpName;
  };
  Design.DeselectAll();
  Design.SelectFigure(0);
  Design.SelectFigure(1);
  Design.EditFont();
  EXPECT_EQ(FontOf(*t, QStringLiteral("eins")).Name, serif);
  EXPECT_EQ(w->Renderer().Font().Name(), serif);
  // The dialog showed the text's font.
  ASSERT_FALSE(Host.FontShown.empty());
  EXPECT_EQ(Host.FontShown.back().Name, QStringLiteral("Arial"));
}

} // namespace document_font_command_test_cases
