// Print-time placeholders: the table of a design and the replacement in
// texts.
#include "document/SuchTabelle.h"
#include "common/FakeServices.h"
#include "core/Debug.h"
#include "core/SettingsEnv.h"
#include "design_fixture.h"
#include "document/EinzelEtikett.h"
#include "document/Text.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace document_such_tabelle_test_cases {

// The new table holds five names in a fixed order, with the date in three forms taken once when
// the table is made, then the running number "1" and the total "##"; the running number and the
// total are the entries at indexes 3 and 4.
TEST(SuchTabelle, NewTableHoldsTheDayAndTheCounters)
{
  FakeServices Fakes; // 15 March 2024
  const auto T = CreateSuchTabelle();
  EXPECT_EQ(T->Names, QStringList({"DATUM", "DATUMKURZ", "DATUMLANG", "LFDNR", "GESNR"}));
  // The long form uses the system locale's month name, so the expected value is built the same
  // way: "15. ", the name of month 3, then " 2024".
  const QString Long = "15. " + QLocale::system().monthName(3, QLocale::LongFormat) + " 2024";
  EXPECT_EQ(T->Values, QStringList({"15.03.24", "15.03.24", Long, "1", "##"}));

  // The day stays the one of the table's making.
  Fakes.Clock->Advance(3LL * 24 * 3600 * 1000);
  QString V;
  // The lookup ignores case, so "datum" finds "DATUM", and the table still gives 15.03.24 after
  // the clock moved three days; only a table made after the move shows 18.03.24.
  EXPECT_TRUE(FindSuchValue(T.get(), "datum", V));
  EXPECT_EQ(V, "15.03.24");
  EXPECT_EQ(CreateSuchTabelle()->Values[0], "18.03.24");
}

TEST(SuchTabelle, ReplaceTokensCases)
{
  FakeServices Fakes;
  const auto T = CreateSuchTabelle();
  // A prefix of 10000 characters checks that a placeholder far into a long text is still replaced.
  const QString Ten(10000, QLatin1Char('x'));
  struct Case
  {
    QString In, Out;
  } Cases[] = {
    {"Heute: {datum}", "Heute: 15.03.24"},
    {"{DATUM}|{Datum}|{DatumKurz}", "15.03.24|15.03.24|15.03.24"},
    {"{Unbekannt} bleibt", "{Unbekannt} bleibt"},
    {"{ lfdNr }", "{ lfdNr }"},
    {"{lfdNr}/{GesNr}", "1/##"},
    {"Preis {Euro 5", "Preis {Euro 5"},
    {"Nr. {lfdNr}\r\nam {Datum}!", "Nr. 1\r\nam 15.03.24!"},
    {"{lfd\nNr}", "{lfd\nNr}"},
    {"{}{{lfdNr}", "{}{{lfdNr}"},
    {"Etikett {lfdNr} von {GesNr}  ", "Etikett 1 von ##  "},
    {"ohne Platzhalter", "ohne Platzhalter"},
    {"", ""},
    {Ten + "{lfdNr}", Ten + "1"},
  };
  // The cases show the rules: case is ignored, and only a known name that stands alone between
  // braces, with no blanks or line breaks inside, is replaced; unknown names and unclosed braces
  // stay as they are, and each of these inputs returns true.
  for (const Case& C : Cases) {
    QString S = C.In;
    EXPECT_TRUE(ReplaceTokens(S, T.get()));
    // Only the first 60 characters of the input go into a failure message, so the long case stays
    // short in the log.
    EXPECT_EQ(S, C.Out) << C.In.left(60).toStdString();
  }
  QString S = "{lfdNr}";
  // With no table the text is left untouched.
  ReplaceTokens(S, nullptr);
  EXPECT_EQ(S, "{lfdNr}");
  // Every placeholder met is traced.
  S = "{GesNr}";
  ReplaceTokens(S, T.get());
  // The trace names the placeholder as written in the text, GesNr, not the table's GESNR.
  EXPECT_TRUE(GetDebug().LastLine().endsWith("Token: GesNr"));
}

TEST(SuchTabelle, IncrementSetAndReset)
{
  FakeServices Fakes;
  const auto T = CreateSuchTabelle();
  struct Case
  {
    QString Value, After;
  } Cases[] = {{"1", "2"},     {"##", "##"}, {"-1", "0"},
               {"41 ", "41 "}, {"x7", "x7"}, {"2147483647", "2147483647"}};
  for (const Case& C : Cases) {
    T->SetValue("LFDNR", C.Value);
    // Set and increment take names in any case. "1" becomes "2" and "-1" becomes "0"; "##", "41 "
    // with its blank, "x7" and the int maximum 2147483647 stay as they are.
    T->Increment("lfdnr");
    QString V;
    ASSERT_TRUE(FindSuchValue(T.get(), "lfdNr", V));
    EXPECT_EQ(V, C.After) << C.Value.toStdString();
  }
  // An unknown name adds nothing, so the count stays at five.
  T->Increment("Unbekannt");
  EXPECT_EQ(T->Names.size(), 5);
  // A new name is added by SetValue and is then found in any case.
  T->SetValue("Kunde", "Müller");
  QString V;
  EXPECT_TRUE(FindSuchValue(T.get(), "KUNDE", V));
  EXPECT_EQ(V, "Müller");
  T->SetValue("GesNr", "24");
  // The running number goes back to "1" from 2147483647, and the total goes back to "##" from
  // "24".
  T->ResetCounters();
  EXPECT_EQ(T->Values.mid(3, 2), QStringList({"1", "##"}));
}

TEST(SuchTabelle, ScreenTextShowsTheActiveDesignsValues)
{
  TSettingsEnv Settings;
  FakeServices Fakes;
  FakeDocumentContext Ctx;
  TEinzelEtikett Design(&Ctx);
  // The painted values come from the active design's table, so the design is made active before
  // any Paint.
  Ctx.ActiveDesignValue = &Design;
  auto Owned = std::make_unique<TText>(&Ctx);
  TText* T = Owned.get();
  T->SetCenterX(20);
  T->SetCenterY(10);
  T->SetWidth(30);
  T->SetHeight(10);
  T->Text = "{lfdNr}/{GesNr}";
  Design.AddFigure(std::move(Owned), false);
  T->Paint();
  // Paint puts the result into DrawText and leaves Text with its braces, so a later change to the
  // table shows at the next Paint.
  EXPECT_EQ(T->DrawText, "1/##");
  Design.SuchTabelle->SetValue("lfdNr", "7");
  T->Paint();
  EXPECT_EQ(T->DrawText, "7/##");
  EXPECT_EQ(T->Text, "{lfdNr}/{GesNr}");
}
} // namespace document_such_tabelle_test_cases
