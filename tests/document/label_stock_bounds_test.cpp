// Label stocks whose counts or sizes no sheet can hold are damaged data
// wherever they are read: the document reader refuses them with the
// damaged-file message, the open dialog's preview draws nothing of them and
// the settings give the default sheet. A reader that took them left every
// window, wizard and print loop to count and draw by them (a 2 KB document
// of 40,000 x 40,000 labels took 3 GB on the print dialog's first page), so
// each lie is read in a child process under limits of memory and time.
#include "DocFileWindow.h"
#include "RecordBytes.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/StreamHelp.h"
#include "document/DocumentPreview.h"
#include "document/Etikett.h"
#include "document/EtikettFiler.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace document_label_stock_bounds_test_cases {

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct Stock
{
  float Breite = 70, Hoehe = 37, RandLinks = 0, RandOben = 0, AbstandX = 0, AbstandY = 0;
  int32_t AnzahlX = 3, AnzahlY = 8;
  float SeitenBreite = 210, SeitenHoehe = 297;
  QByteArray Radius = "0";
  bool Old = false; // the old layout: 2-byte Integers, 1-byte lengths, no page
};

// The default stock with Change made to it.
template <class F>
Stock With(F Change)
{
  Stock S;
  Change(S);
  return S;
}

struct Sheet
{
  const char* What;
  Stock S;
};

// A document of the stock and one empty design, byte by byte.
QByteArray Document(const Stock& S)
{
  RecordBytes R;
  R.Append(S.Old ? "DUVO_0196" : "DUVO_0101").Double(2.0).Byte(dsLabelStock);
  if (S.Old)
    R.OldString("Adressen").OldString("Eigenes");
  else
    R.String("<EtiVersion2>").String("Adressen").String("Eigenes@@@Eckradius=" + S.Radius);
  for (float V : {S.Breite, S.Hoehe, S.RandLinks, S.RandOben, S.AbstandX, S.AbstandY})
    R.Single(V);
  if (S.Old)
    R.OldInteger(int16_t(S.AnzahlX)).OldInteger(int16_t(S.AnzahlY)).OldInteger(0).Boolean(false);
  else
    R.Integer(S.AnzahlX).Integer(S.AnzahlY).Integer(0).Boolean(false).Boolean(false).Boolean(false);
  if (!S.Old)
    R.Single(S.SeitenBreite).Single(S.SeitenHoehe);
  R.Longint(1).Byte(dsDesign);
  if (S.Old)
    R.OldString("Design 1");
  else
    R.String("Design 1");
  return R.Byte(0).B;
}

// The settings list of the stock: page, label, margins, gaps, counts,
// landscape, the extra flag, description and template.
QString SettingsText(const Stock& S)
{
  QStringList Items;
  for (float V :
       {S.SeitenBreite, S.SeitenHoehe, S.Breite, S.Hoehe, S.RandLinks, S.RandOben, S.AbstandX, S.AbstandY})
    Items << SettingsFloatToStr(double(V));
  Items << QString::number(S.AnzahlX) << QString::number(S.AnzahlY) << "0"
        << "0"
        << "Adressen"
        << "Eigenes";
  return Items.join(',');
}

// The message of opening the document, empty when it opens; W gets it.
QString LoadMessage(const QByteArray& Bytes, TestDocumentWindow& W)
{
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("Lager.lzq");
  QFile F(Path);
  if (!F.open(QIODevice::WriteOnly) || F.write(Bytes) != Bytes.size())
    return "not written";
  F.close();
  TEtikettFiler Filer(W);
  try {
    Filer.Load(Path);
  } catch (const Exception& E) {
    return QString(E.Message()).replace(Path, "PATH");
  }
  return QString();
}

bool PreviewIsBlank(const QByteArray& Bytes)
{
  QImage I(120, 120, QImage::Format_RGB32);
  TMemoryStream S(Bytes);
  RenderDocumentPreview(I, S);
  for (int Y = 0; Y < I.height(); ++Y)
    for (int X = 0; X < I.width(); ++X)
      if ((I.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF)
        return false;
  return true;
}

// The three readers refuse the stock (in the child; what happened goes to
// the test's output).
bool Refused(const Stock& S)
{
  TestDocumentWindow W;
  const QString Message = LoadMessage(Document(S), W);
  const bool Blank = PreviewIsBlank(Document(S));
  // The settings hold no corner radius.
  const bool InSettings = S.Radius == "0";
  TEtikett E;
  const bool Taken = InSettings && E.SetRegistryText(SettingsText(S));
  const bool Default = E.IsEqual(TEtikett());
  std::fprintf(stderr, "message \"%s\", preview %s, settings %s\n", qPrintable(Message),
               Blank ? "blank" : "drawn",
               Taken     ? "taken"
               : Default ? "refused"
                         : "refused, not the default");
  // The damaged-file message, and below it what is damaged: the sheet.
  const QString Damage = FormatLangText("IDS_CANNOTREADFILE", {"PATH"}) + "\r\n\r\n" +
                         GetLangText("IDS_DAMAGEDSTOCK").section(QLatin1Char('%'), 0, 0);
  return Message.startsWith(Damage) && Blank && !Taken && Default;
}

class LabelStockBounds : public ::testing::Test
{
protected:
  FakeServices Fakes;
};

} // namespace

TEST_F(LabelStockBounds, SheetsNoPrinterTakesAreDamage)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Sheet Lies[] = {
    {"40,000 x 40,000 labels", With([](Stock& S) { S.AnzahlX = S.AnzahlY = 40000; })},
    {"65,536 x 65,536 labels, whose product wraps to 0",
     With([](Stock& S) { S.AnzahlX = S.AnzahlY = 65536; })},
    {"2,000,000,000 x 1 labels", With([](Stock& S) { S.AnzahlX = 2000000000, S.AnzahlY = 1; })},
    {"33 x 32 labels, beyond the 1,024 positions", With([](Stock& S) { S.AnzahlX = 33, S.AnzahlY = 32; })},
    {"no columns", With([](Stock& S) { S.AnzahlX = 0; })},
    {"negative rows", With([](Stock& S) { S.AnzahlY = -8; })},
    {"negative counts of a positive product", With([](Stock& S) { S.AnzahlX = -4, S.AnzahlY = -2; })},
    {"a label 500 km square", With([](Stock& S) { S.Breite = S.Hoehe = 5e8f; })},
    {"a label 1e30 mm wide", With([](Stock& S) { S.Breite = 1e30f; })},
    {"a label NaN wide", With([](Stock& S) { S.Breite = NaN; })},
    {"an infinitely high label", With([](Stock& S) { S.Hoehe = Inf; })},
    {"a label of negative width", With([](Stock& S) { S.Breite = -70; })},
    {"a label of no height", With([](Stock& S) { S.Hoehe = 0; })},
    {"a label just over 5 m", With([](Stock& S) { S.Hoehe = 5000.5f; })},
    {"a page NaN wide", With([](Stock& S) { S.SeitenBreite = NaN; })},
    {"a page of no height", With([](Stock& S) { S.SeitenHoehe = 0; })},
    {"a page 5 km long", With([](Stock& S) { S.SeitenHoehe = 5e6f; })},
    {"a margin of -1e30 mm", With([](Stock& S) { S.RandLinks = -1e30f; })},
    {"a top margin of minus infinity", With([](Stock& S) { S.RandOben = -Inf; })},
    {"a gap NaN high", With([](Stock& S) { S.AbstandY = NaN; })},
    {"a gap of 1e30 mm", With([](Stock& S) { S.AbstandX = 1e30f; })},
    {"a corner radius of 1e30 mm", With([](Stock& S) { S.Radius = "1e30"; })},
    {"old layout: 32,767 x 32,767 labels",
     With([](Stock& S) { S.Old = true, S.AnzahlX = S.AnzahlY = 32767; })},
    {"old layout: a label NaN high", With([](Stock& S) { S.Old = true, S.Hoehe = NaN; })},
  };
  for (const auto& L : Lies) {
    SCOPED_TRACE(L.What);
    EXPECT_EXIT(peak_memory::ExitWithinLimits([&] { return Refused(L.S); }, 1024, 60),
                testing::ExitedWithCode(0), "");
  }
}

// The edges of what a sheet may be load as they are.
TEST_F(LabelStockBounds, HonestExtremesLoad)
{
  const Sheet Sheets[] = {
    {"3 x 8 on A4", Stock()},
    {"1,024 labels, 32 x 32", With([](Stock& S) { S.AnzahlX = S.AnzahlY = 32, S.Breite = 6, S.Hoehe = 9; })},
    {"1,024 labels in one row", With([](Stock& S) { S.AnzahlX = 1024, S.AnzahlY = 1, S.Breite = 0.2f; })},
    {"a label of 5 m on a page of 5 m", With([](Stock& S) {
       S.Breite = S.Hoehe = S.SeitenBreite = S.SeitenHoehe = 5000, S.AnzahlX = S.AnzahlY = 1;
     })},
    {"margins and gaps of 5 m either way",
     With([](Stock& S) { S.RandLinks = -5000, S.RandOben = 5000, S.AbstandX = 5000, S.AbstandY = -5000; })},
    {"a label of a hundredth of a millimetre", With([](Stock& S) { S.Breite = S.Hoehe = 0.01f; })},
    {"a corner radius of 2.5 mm", With([](Stock& S) { S.Radius = "2.5"; })},
    {"old layout: 3 x 8", With([](Stock& S) { S.Old = true; })},
  };
  for (const auto& C : Sheets) {
    SCOPED_TRACE(C.What);
    TestDocumentWindow W;
    EXPECT_EQ(LoadMessage(Document(C.S), W), QString());
    const TEtikett& E = W.Stock;
    EXPECT_EQ(E.AnzahlX, C.S.AnzahlX);
    EXPECT_EQ(E.AnzahlY, C.S.AnzahlY);
    EXPECT_EQ(E.Breite, C.S.Breite);
    EXPECT_EQ(E.Hoehe, C.S.Hoehe);
    EXPECT_EQ(E.RandLinks, C.S.RandLinks);
    EXPECT_EQ(E.AbstandY, C.S.AbstandY);
    EXPECT_EQ(E.SeitenHoehe, C.S.Old ? 297 : C.S.SeitenHoehe);
    EXPECT_EQ(E.Positions(), C.S.AnzahlX * C.S.AnzahlY);
    TEtikett FromSettings;
    EXPECT_TRUE(FromSettings.SetRegistryText(SettingsText(C.S)));
  }
}

} // namespace document_label_stock_bounds_test_cases
