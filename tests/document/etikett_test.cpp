// The label-stock geometry: defaults, setters under the article's rules,
// its record in the document file (byte layout written out by hand), the
// settings text, and where the labels of a sheet lie.
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "document/Etikett.h"
#include "document/EtikettFiler.h"
#include "tests/common/FakeServices.h"
#include "tests/core/SettingsEnv.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstring>
#include <set>
#include <tuple>

namespace document_etikett_test_cases {

namespace {

// Serialises the bare record through WriteData. SaveToFiler adds a section byte in front of it, as
// the last test shows.
QByteArray Write(const TEtikett& E)
{
  TMemoryStream S;
  TEtikettFiler F(nullptr, &S);
  E.WriteData(F);
  return S.Bytes();
}

// Also asserts that ReadFromFiler consumed every byte of the record.
void Read(TEtikett& E, const QByteArray& Bytes)
{
  TMemoryStream S(Bytes);
  TEtikettFiler F(nullptr, &S);
  E.ReadFromFiler(F);
  EXPECT_EQ(S.pos(), S.size());
}

// Tagged values as the file holds them.
struct Rec
{
  QByteArray B;
  // Appends tag 6 and the int32 length's in-memory bytes, then the raw characters.
  Rec& Str(const QByteArray& S)
  {
    B += char(6);
    const int32_t N = int32_t(S.size());
    B += QByteArray(reinterpret_cast<const char*>(&N), 4) + S;
    return *this;
  }
  // Appends tag 4 and the float's four in-memory bytes.
  Rec& Sgl(float V)
  {
    B += char(4);
    B += QByteArray(reinterpret_cast<const char*>(&V), 4);
    return *this;
  }
  // Appends tag 2 and four bytes, the width the current layout uses for an Integer.
  Rec& Int(int32_t V)
  {
    B += char(2);
    B += QByteArray(reinterpret_cast<const char*>(&V), 4);
    return *this;
  }
  // Appends tag 0 and then a single byte of 0 or 1.
  Rec& Bool(bool V)
  {
    B += char(0);
    B += char(V ? 1 : 0);
    return *this;
  }
};

// Sets the default locale for the scope and resets it to the C locale, not the previous one, so
// the tests assume C is the default.
struct LocaleGuard
{
  explicit LocaleGuard(QLocale::Language L) { QLocale::setDefault(QLocale(L)); }
  ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(Etikett, NewGeometryIsOneA4PortraitLabel)
{
  TEtikett E;
  EXPECT_EQ(E.Bezeichnung, "Standard");
  EXPECT_EQ(E.Vorlage, "DIN A4 Seite");
  EXPECT_EQ(E.Breite, 210);
  EXPECT_EQ(E.Hoehe, 297);
  EXPECT_EQ(E.RandLinks, 0);
  EXPECT_EQ(E.RandOben, 0);
  EXPECT_EQ(E.AnzahlX, 1);
  EXPECT_EQ(E.AnzahlY, 1);
  EXPECT_EQ(E.SeitenBreite, 210);
  EXPECT_EQ(E.SeitenHoehe, 297);
  EXPECT_FALSE(E.Quer);
  EXPECT_EQ(E.Optionen, 0);
  EXPECT_EQ(E.GetWasserzeichenCode(), "none");
  EXPECT_EQ(E.Regionen.Count(), 0);
  EXPECT_EQ(E.WizDlgDaten.Count(), 0);
}

// Worked size: three Strings of 13, 8 and 26 characters take 62 bytes. Six Singles add 30 (92),
// three Integers 15 (107), three Booleans 6 (113), and two Singles 10, giving 123.
TEST(Etikett, DefaultRecordIs123BytesAsLaidOut)
{
  TEtikett E;
  const QByteArray Bytes = Write(E);
  EXPECT_EQ(Bytes.size(), 123);
  Rec R;
  // The corner radius is not a field of its own. It travels inside the Vorlage string after the
  // "@@@Eckradius=" suffix.
  R.Str("<EtiVersion2>").Str("Standard").Str("DIN A4 Seite@@@Eckradius=0");
  for (float V : {210.f, 297.f, 0.f, 0.f, 0.f, 0.f})
    R.Sgl(V);
  R.Int(1).Int(1).Int(0).Bool(false).Bool(false).Bool(false).Sgl(210).Sgl(297);
  EXPECT_EQ(Bytes.toHex(' '), R.B.toHex(' '));

  // Back starts from a different article and radius, so the read must overwrite both. The suffix
  // is also stripped from Vorlage.
  TEtikett Back;
  Back.SetVorlage("KV-7316");
  Back.Eckradius = 4;
  Read(Back, Bytes);
  EXPECT_EQ(Back.Vorlage, "DIN A4 Seite");
  EXPECT_EQ(Back.Eckradius, 0);
  EXPECT_TRUE(Back.IsEqual(E));
}

TEST(Etikett, RecordRoundTripsEveryField)
{
  TEtikett E;
  E.SetBezeichnung("CD Etiketten, glänzend");
  E.SetVorlage("KV-7316");
  E.SetBreite(70.5f);
  E.SetHoehe(37.125f);
  E.SetRandLinks(1.5f);
  E.SetRandOben(4.25f);
  E.SetAbstandX(0.3f);
  E.SetAbstandY(2);
  E.SetAnzahlX(3);
  E.SetAnzahlY(8);
  E.SetZusatzFlag(true);
  E.SetBogenGedreht(true);
  E.SetSeitenBreite(215.9f);
  E.SetSeitenHoehe(279.4f);
  E.Eckradius = 2.75f;

  TEtikett Back;
  Read(Back, Write(E));
  EXPECT_TRUE(Back.IsEqual(E));
  EXPECT_EQ(Back.Eckradius, 2.75f);
  EXPECT_TRUE(Back.ZusatzFlag);
  EXPECT_TRUE(Back.BogenGedreht);
  EXPECT_FALSE(Back.BogenRueckseite);
  // Optionen is not part of the record; it follows from KV-7316 during the read, giving 3.
  EXPECT_EQ(Back.Optionen, 3);
  EXPECT_EQ(Back.GetWasserzeichenCode(), "KV-7316");
}

// German formats 2.5 as "2,5". A comma would split the item, so the item gets quoted. Either form
// reads back under either locale.
TEST(Etikett, CornerRadiusReadsUnderEitherDecimalSeparator)
{
  TEtikett E;
  E.Eckradius = 2.5f;
  QByteArray German;
  {
    LocaleGuard L(QLocale::German);
    German = Write(E);
  }
  // A comma inside the value quotes the item.
  EXPECT_TRUE(German.contains("DIN A4 Seite@@@\"Eckradius=2,5\""));
  const QByteArray English = Write(E);
  EXPECT_TRUE(English.contains("DIN A4 Seite@@@Eckradius=2.5"));

  {
    TEtikett Back;
    Read(Back, German);
    EXPECT_EQ(Back.Eckradius, 2.5f);
    EXPECT_EQ(Back.Vorlage, "DIN A4 Seite");
  }
  {
    LocaleGuard L(QLocale::German);
    TEtikett Back;
    Read(Back, English);
    EXPECT_EQ(Back.Eckradius, 2.5f);
  }
  // No number at all gives 0; no suffix leaves the radius alone.
  TEtikett X;
  X.Eckradius = 7;
  X.Vorlage = "Abc@@@Eckradius=zwei";
  X.ParseEckradius();
  EXPECT_EQ(X.Eckradius, 0);
  EXPECT_EQ(X.Vorlage, "Abc");
  X.Eckradius = 7;
  X.Vorlage = "Abc@@@";
  X.ParseEckradius();
  EXPECT_EQ(X.Eckradius, 0);
  for (const char* T : {"Abc@@@Eckradius=nan", "Abc@@@Eckradius=1e999", "Abc@@@\"Eckradius=1.5,5\""}) {
    X.Eckradius = 7;
    X.Vorlage = T;
    X.ParseEckradius();
    EXPECT_EQ(X.Eckradius, 0) << T;
  }
  // Vorlage is now "Abc" with no "@@@" marker, so the radius keeps its value.
  X.Eckradius = 7;
  X.ParseEckradius();
  EXPECT_EQ(X.Eckradius, 7);
}

TEST(Etikett, OldRecordRenamesTemplatesAndTakesTheirSuffix)
{
  struct Case
  {
    const char* Template;
    const char* Expected;
    bool Gedreht;
    bool Rueckseite;
  } Cases[] = {
    {"RINGETI|S", "KV-7316", true, false},  {"RINGETI", "KV-7316", false, false},
    {"CDEINLEG|S", "KV-815X", false, true}, {"CDEINLEG", "KV-815X", false, false},
    {"Eigenes", "Eigenes", false, false},
  };
  // This record starts with no "<EtiVersion2>" String and ends after a single Boolean. The page
  // size is not in it, so the preset SeitenBreite of 300 gives way to 210 x 297. The "|S" suffix
  // turns into BogenGedreht for RINGETI and BogenRueckseite for CDEINLEG.
  for (const Case& C : Cases) {
    Rec R;
    R.Str("CD").Str(C.Template);
    for (float V : {100.f, 50.f, 5.f, 10.f, 0.f, 0.f})
      R.Sgl(V);
    R.Int(2).Int(3).Int(0).Bool(false);
    TEtikett E;
    E.SetSeitenBreite(300);
    Read(E, R.B);
    EXPECT_EQ(E.Vorlage, C.Expected) << C.Template;
    EXPECT_EQ(E.BogenGedreht, C.Gedreht) << C.Template;
    EXPECT_EQ(E.BogenRueckseite, C.Rueckseite) << C.Template;
    EXPECT_EQ(E.SeitenBreite, 210);
    EXPECT_EQ(E.SeitenHoehe, 297);
    EXPECT_EQ(E.AnzahlY, 3);
    EXPECT_EQ(E.RandOben, 10);
  }
}

TEST(Etikett, DamagedRecordStopsWithOneMessage)
{
  FakeServices Fakes;
  TEtikett E;
  QByteArray Bytes = Write(E);
  // The three Strings fill bytes 0 to 61, so byte 62 is the first Single's tag. Cutting the record
  // to 50 bytes ends it inside the third String.
  Bytes[62] = char(9); // the first Single's tag
  EXPECT_THROW(Read(E, Bytes), Exception);
  TEtikett F;
  EXPECT_THROW(Read(F, Write(E).left(50)), Exception);
}

// IsEqual skips Quer, Eckradius and ZusatzFlag. It compares Bezeichnung case-sensitively and the
// page height exactly, so 296.9 is not equal to 297.
TEST(Etikett, EqualityIgnoresOrientationFlagsAndRadius)
{
  TEtikett A, B;
  B.Quer = true;
  B.Eckradius = 3;
  B.ZusatzFlag = true;
  EXPECT_TRUE(A.IsEqual(B));
  B.SetBezeichnung("standard");
  EXPECT_FALSE(A.IsEqual(B));
  TEtikett C;
  C.SetSeitenHoehe(296.9f);
  EXPECT_FALSE(A.IsEqual(C));
}

TEST(Etikett, SettersFollowTheArticlesOptions)
{
  TEtikett E;
  // Under KV-9184 (Optionen 1) both landscape and turning are refused. Assign bypasses that check
  // and copies L's Quer and Optionen.
  E.SetVorlage("KV-9184"); // CD stock: portrait only
  EXPECT_EQ(E.Optionen, 1);
  E.SetQuer(true);
  EXPECT_FALSE(E.Quer);
  E.SetBogenGedreht(true);
  EXPECT_FALSE(E.BogenGedreht);

  TEtikett L;
  L.SetQuer(true);
  EXPECT_TRUE(L.Quer);
  E.Assign(L); // copies landscape without the check
  EXPECT_TRUE(E.Quer);
  EXPECT_EQ(E.Optionen, 0);

  TEtikett R;
  // KV-7316 (Optionen 3) allows turning but not the back side. KV-815X (Optionen 5) allows the
  // back side. SetOptionen(1) clears a turn that was already set.
  R.SetVorlage("KV-7316");
  EXPECT_EQ(R.Optionen, 3);
  R.SetBogenGedreht(true);
  EXPECT_TRUE(R.BogenGedreht);
  R.SetBogenRueckseite(true);
  EXPECT_FALSE(R.BogenRueckseite);
  R.SetOptionen(1);
  EXPECT_FALSE(R.BogenGedreht);

  TEtikett I;
  I.SetVorlage("KV-815X");
  EXPECT_EQ(I.Optionen, 5);
  I.SetBogenRueckseite(true);
  EXPECT_TRUE(I.BogenRueckseite);

  // A colour variant resolves to its base article and takes its options.
  TEtikett V;
  V.SetVorlage("QUIRA58642");
  EXPECT_EQ(V.GetWasserzeichenCode(), "QUIRA58640");
  EXPECT_EQ(V.Optionen, 1);
  EXPECT_EQ(V.WizDlgDaten.Count(), 1);

  // A label-layout setter such as SetAbstandX ends MehrfachDesign, while the page-size setter
  // SetSeitenBreite leaves it on.
  TEtikett M;
  M.MehrfachDesign = true;
  M.SetAbstandX(2);
  EXPECT_FALSE(M.MehrfachDesign);
  M.MehrfachDesign = true;
  M.SetSeitenBreite(200);
  EXPECT_TRUE(M.MehrfachDesign);
}

// The label values set at once: as the eight setters set them, the
// multi-design state ended; the corner radius ends it too.
TEST(Etikett, LayoutSetsTheEightLabelValuesAtOnce)
{
  // The eight values match, in order, the eight setter calls made on Each below.
  const SheetLayout L{70, 37, 4.5f, 0.5f, 2, 1, 3, 8};
  TEtikett One;
  One.MehrfachDesign = true;
  One.SetLayout(L);
  EXPECT_FALSE(One.MehrfachDesign);

  TEtikett Each;
  Each.SetBreite(70);
  Each.SetHoehe(37);
  Each.SetRandLinks(4.5f);
  Each.SetRandOben(0.5f);
  Each.SetAbstandX(2);
  Each.SetAbstandY(1);
  Each.SetAnzahlX(3);
  Each.SetAnzahlY(8);
  EXPECT_TRUE(One.IsEqual(Each));
  const SheetLayout Back = One.Layout();
  EXPECT_EQ(std::tie(Back.Breite, Back.Hoehe, Back.RandLinks, Back.RandOben, Back.AbstandX, Back.AbstandY),
            std::tie(L.Breite, L.Hoehe, L.RandLinks, L.RandOben, L.AbstandX, L.AbstandY));
  EXPECT_EQ(Back.AnzahlX, 3);
  EXPECT_EQ(Back.AnzahlY, 8);

  One.MehrfachDesign = true;
  One.SetEckradius(3);
  EXPECT_EQ(One.Eckradius, 3);
  EXPECT_FALSE(One.MehrfachDesign);
}

TEST(Etikett, SettingsTextHas14Items)
{
  // The 14 items are: page width and height, label width and height, four zeros here, the two
  // counts, two more zeros, then Bezeichnung and Vorlage.
  TEtikett E;
  EXPECT_EQ(E.GetRegistryText(), "210,297,210,297,0,0,0,0,1,1,0,0,Standard,\"DIN A4 Seite\"");

  TEtikett A;
  A.SetBezeichnung("Adress, 3 x 8");
  A.SetVorlage("QUIRA58622");
  A.SetBreite(70);
  A.SetHoehe(37.125f);
  A.SetRandLinks(0.004f);
  A.SetAnzahlX(3);
  A.SetAnzahlY(8);
  const QString Text = A.GetRegistryText();
  // Numbers are written with at most two decimals, so 37.125 becomes 37.13 and 0.004 becomes 0.
  // Items containing a comma or space are quoted, and QUIRA58622 is not.
  EXPECT_EQ(Text, "210,297,70,37.13,0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622");
  TEtikett B;
  EXPECT_TRUE(B.SetRegistryText(Text));
  EXPECT_EQ(B.Bezeichnung, "Adress, 3 x 8");
  // The read-back height is the rounded 37.13, not the 37.125 that was set.
  EXPECT_EQ(B.Hoehe, 37.13f);
  EXPECT_EQ(B.AnzahlY, 8);
  EXPECT_EQ(B.GetWasserzeichenCode(), "QUIRA58622");

  QString German;
  {
    LocaleGuard L(QLocale::German);
    German = A.GetRegistryText();
    EXPECT_EQ(German, "210,297,70,\"37,13\",0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622");
  }
  {
    // The user's stock saved under German is read on an English system.
    LocaleGuard L(QLocale::English);
    TEtikett D;
    EXPECT_TRUE(D.SetRegistryText(German));
    EXPECT_EQ(D.Hoehe, 37.13f);
    EXPECT_EQ(D.Bezeichnung, "Adress, 3 x 8");
  }

  const char* Bad[] = {
    "210,297,210,297,0,0,0,0,1,1,0,0,Standard",                    // 13 items
    "210,297,210,297,0,0,0,0,1,1,0,0,Standard,\"DIN A4 Seite\",x", // 15 items
    "210,297,21x,297,0,0,0,0,1,1,0,0,Standard,\"DIN A4 Seite\"",   // no number
    "210,297,210,297,0,0,0,0,1.5,1,0,0,Standard,\"DIN A4 Seite\"", // no
                                                                   // integer
    "",
  };
  // After each failed parse the label equals a new TEtikett, not the preset width of 10 or the
  // KV-7316 article.
  for (const char* T : Bad) {
    TEtikett C;
    C.SetBreite(10);
    C.SetVorlage("KV-7316");
    EXPECT_FALSE(C.SetRegistryText(QString::fromLatin1(T))) << T;
    EXPECT_TRUE(C.IsEqual(TEtikett())) << T;
  }
}

// SaveToRegistry stores exactly GetRegistryText under the given section and key. A missing key
// makes LoadFromRegistry return false and leaves the geometry at its defaults.
TEST(Etikett, SettingsStoreKeepsTheGeometry)
{
  TSettingsEnv Env;
  TEtikett A;
  A.SetVorlage("KV-815X");
  A.SetAnzahlX(2);
  A.SaveToRegistry("Vorlagen", "Mein Format");
  EXPECT_EQ(GetRegIniFile().ReadString("Vorlagen", "Mein Format", QString()), A.GetRegistryText());
  TEtikett B;
  EXPECT_TRUE(B.LoadFromRegistry("Vorlagen", "Mein Format"));
  EXPECT_TRUE(B.IsEqual(A));
  EXPECT_FALSE(B.LoadFromRegistry("Standard", "Default"));
  EXPECT_TRUE(B.IsEqual(TEtikett()));
}

TEST(Etikett, LabelPositionsPortraitAndLandscape)
{
  // At one pixel per millimetre, device coordinates equal the millimetre values.
  TCustomScaler S; // one pixel per millimetre
  TEtikett E;
  E.SetBreite(100);
  E.SetHoehe(50);
  E.SetRandLinks(5);
  E.SetRandOben(10);
  E.SetAnzahlX(2);
  E.SetAnzahlY(3);

  // Rects come row by row: index 1 is the second column of row 0, and index 5 is the last label at
  // (105, 110).
  std::vector<TRect> Portrait = E.BogenEtikettRects(S);
  ASSERT_EQ(Portrait.size(), 6u);
  EXPECT_EQ(Portrait[0], TRect(5, 10, 105, 60));
  EXPECT_EQ(Portrait[1], TRect(105, 10, 205, 60));
  EXPECT_EQ(Portrait[5], TRect(105, 110, 205, 160));

  E.SetQuer(true);
  // In landscape, width and height swap. The lefts step from RandOben 10 by the height of 50, and
  // the tops step from RandLinks 5 by the width of 100.
  std::vector<TRect> Landscape = E.BogenEtikettRects(S);
  ASSERT_EQ(Landscape.size(), 6u);
  std::set<int> Lefts, Tops;
  for (const TRect& R : Landscape) {
    EXPECT_EQ(R.Width(), 50);
    EXPECT_EQ(R.Height(), 100);
    Lefts.insert(R.Left);
    Tops.insert(R.Top);
  }
  EXPECT_EQ(Lefts, (std::set<int>{10, 60, 110}));
  EXPECT_EQ(Tops, (std::set<int>{5, 105}));
  EXPECT_EQ(E.GetEtikettRect(S), TRect(0, 0, 50, 100));

  // Gaps accumulate one step per label.
  TEtikett G;
  G.SetBreite(63.5f);
  G.SetAbstandX(2.5f);
  G.SetRandLinks(7.21f);
  G.SetAnzahlX(3);
  S.SetPixelsPerMMX(10);
  std::vector<TRect> R = G.BogenEtikettRects(S);
  ASSERT_EQ(R.size(), 3u);
  // At 10 px/mm the left is 72.1 + 2 * (635 + 25) = 1392.1, which becomes 1392, and the right is
  // 1392.1 + 635 = 2027.1, which becomes 2027.
  EXPECT_EQ(R[2].Left, 1392); // 7.21 + 2 * 66
  EXPECT_EQ(R[2].Right, 2027);

  // Counts set beyond a sheet do not run away: at most the positions of
  // the start mask.
  G.SetAnzahlX(1000000);
  G.SetAnzahlY(1000000);
  // A million columns and rows yield only 1024 rects, the cap this code keeps.
  EXPECT_EQ(G.BogenEtikettRects(S).size(), 1024u);
}

TEST(Etikett, SectionMarkerAndOldFileLayout)
{
  TEtikett E;
  TMemoryStream S;
  TEtikettFiler F(nullptr, &S);
  E.SaveToFiler(F);
  // SaveToFiler writes the section byte 3 and then the same 123-byte record, 124 bytes in total.
  ASSERT_EQ(S.size(), 124);
  EXPECT_EQ(S.Bytes()[0], char(3));
  EXPECT_EQ(S.Bytes().mid(1), Write(E));

  // A file of the old layout: one length byte per String, two bytes per
  // Integer.
  QByteArray Old;
  // In the old layout a String has one length byte and an Integer has two bytes. The third Integer
  // and the final Boolean (tag 00, value 01) are both 1 here.
  auto Str = [&](const QByteArray& T) { Old += char(6) + QByteArray(1, char(T.size())) + T; };
  auto Sgl = [&](float V) { Old += char(4) + QByteArray(reinterpret_cast<const char*>(&V), 4); };
  auto Int = [&](int16_t V) { Old += char(2) + QByteArray(reinterpret_cast<const char*>(&V), 2); };
  Str("CD Hüllen");
  Str("CDEINLEG|S");
  for (float V : {210.f, 297.f, 0.f, 0.f, 0.f, 0.f})
    Sgl(V);
  Int(1);
  Int(1);
  Int(1);
  Old += QByteArray("\x00\x01", 2);
  TMemoryStream In(Old);
  TEtikettFiler R(nullptr, &In);
  R.OldLayout = true;
  TEtikett Back;
  Back.ReadFromFiler(R);
  EXPECT_EQ(In.pos(), In.size());
  // The old name "CDEINLEG|S" becomes KV-815X and sets BogenRueckseite.
  EXPECT_EQ(Back.Vorlage, "KV-815X");
  EXPECT_TRUE(Back.BogenRueckseite);
  EXPECT_TRUE(Back.ZusatzFlag);
  // Landscape was read before the old name was renamed; the new article's
  // options do not take it back.
  EXPECT_TRUE(Back.Quer);
  EXPECT_EQ(Back.Optionen, 5);
}
} // namespace document_etikett_test_cases
