// The text template ("/RESWRITE") of the three programs: every window and
// every default it collects is a key the English file, and so every
// translation made from it, carries.
#include "EditorEnv.h"

#include "core/ui/CharMapDlg.h"
#include "core/ui/DlgInputQuery.h"
#include "core/ui/PropertyPageContainer.h"
#include "document/ui/DlgVideoFelder.h"
#include "editor/ui/DlgAusrichtung.h"
#include "editor/ui/DlgOutline.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/DlgSelPrinter.h"
#include "editor/ui/DlgStift.h"
#include "editor/ui/DlgTextNeu.h"
#include "editor/ui/ElementAusrichtenDlg.h"
#include "newdoc/ui/BelvoDateiNeuSuche.h"
#include "newdoc/ui/DlgDefEtikett.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"
#include "pictures/ui/DlgFilter.h"
#include "pictures/ui/DlgGrafikenDrucken.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/IndexPrint.h"
#include "printing/ui/CILDruckDlg.h"
#include "printing/ui/CatchFilterDlg.h"
#include "printing/ui/ColFormatDlg.h"
#include "printing/ui/DataLinkDlg.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/DlgDruckAbbrechen.h"
#include "printing/ui/DlgDruckPosition2.h"
#include "printing/ui/DlgDruckauswahl.h"
#include "printing/ui/OpenDBVorAuswahl.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "printing/ui/VXDruckDlg.h"
#include "richtext/ui/DlgWordart.h"
#include "richtext/ui/RTFTableDlg.h"
#include "richtext/ui/TextbausteinDlg.h"
#include "specials/ui/BarcodeDlg.h"
#include "specials/ui/DlgFreeDBMultiMatch.h"
#include "specials/ui/DlgFreeDBOptionen.h"
#include "specials/ui/DlgTrackEinlesen.h"
#include "specials/ui/DlgTrackTabelle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <iostream>

namespace editor_language_dump_test_cases {

namespace {

// Every collected key is in the English file (and so in every translation).
constexpr bool EveryKeyRequired = true;

// What the template collects but no language translates: names of fonts,
// printers, servers, sizes, barcode types and volumes the windows list, the numbers
// and contents of edit fields, file names, addresses and texts without a
// letter ("...", "&1").
bool IsTranslatable(const QString& Section, const QString& Key, const QString& Value)
{
  // Matches the item keys of controls whose lists hold data rather than wording, such as
  // "cbDrucker.Items0" or "DriveList.Items12"; "cbDrucker.Hint" does not match, because the
  // property must be Items followed by digits only.
  static const QRegularExpression dataList(QStringLiteral(
    "^(cbFonts|cbFont|cbSize|cbZoom|lbDrucker|cbDrucker|cbServer|cbTyp|DriveList)\\.Items\\d+$"));
  // \p{L} is any Unicode letter, so accented and Cyrillic letters count as well as A to Z.
  static const QRegularExpression letter(QStringLiteral("\\p{L}"));
  // A whole section, every ".Text" key (the contents of edit fields) and every data-list item are
  // left out, whatever their values say.
  if (Section == QLatin1String("ZurmaKatalog") || Key.endsWith(QLatin1String(".Text")) ||
      dataList.match(Key).hasMatch())
    return false;
  // Links and addresses are recognised by these two prefixes alone.
  if (Value.startsWith(QLatin1String("<a href")) || Value.startsWith(QLatin1String("http")))
    return false;
  // The '&' is removed before the letter test because it only marks the access key: "&1" becomes
  // "1", which has no letter, so the key is left out, while "&Neu" becomes "Neu" and must be
  // translated. The copy leaves Value untouched.
  return letter.match(QString(Value).remove(QLatin1Char('&'))).hasMatch();
}

// The callable builds a D on the stack and destroys it at once. The test relies on that
// construction alone to record the window's texts into the collecting localiser.
template <typename D>
std::function<void()> Make()
{
  return [] { D d; };
}

// Every window that can be opened on its own.
const std::function<void()> Windows[] = {
  Make<TCharMapDlg>(),
  Make<TDlgInputQuery>(),
  Make<TPropertyPageContainer>(),
  Make<TDlgVideoFelder>(),
  Make<TDlgAusrichtung>(),
  Make<TDlgOutline>(),
  Make<TDlgPosition>(),
  Make<TDlgRTFText>(),
  Make<TDlgSelPrinter>(),
  Make<TDlgStift>(),
  Make<TDlgTextNeu>(),
  Make<TElementAusrichtenDlg>(),
  Make<TBelvoDateiNeuSuche>(),
  Make<TDlgDefEtikett>(),
  Make<TQuiraSoftDateiNeu>(),
  Make<TDlgFilterHKIG>(),
  Make<TDlgFilterHSL>(),
  Make<TDlgFilterSWCol>(),
  Make<TDlgGrafikenDrucken>(),
  Make<TDlgGrafikDruckAbbrechen>(),
  Make<TDlgSelGrafik>(),
  Make<TIndexPrint>(),
  Make<TCILDruckDlg>(),
  Make<TCatchFilterDlg>(),
  Make<TColFormatDlg>(),
  Make<TDataLinkDlg>(),
  Make<TDatasetDruckDlg>(),
  Make<TDlgDruckAbbrechen>(),
  Make<TDlgDruckPosition2>(),
  Make<TDlgDruckauswahl>(),
  Make<TOpenDBVorAuswahl>(),
  Make<TPreviewProgressDlg>(),
  Make<TPrintPreviewDlg>(),
  Make<TVXDruckDlg>(),
  Make<TDlgWordart>(),
  Make<TRTFTableDlg>(),
  Make<TTextbausteinDlg>(),
  Make<TBarcodeDlg>(),
  Make<TDlgFreeDBMultiMatch>(),
  Make<TDlgFreeDBOptionen>(),
  Make<TDlgTrackEinlesen>(),
  Make<TDlgTrackTabelle>(),
};

// A collecting localiser is installed, the main and document windows of all three editions and
// every window in Windows are built, and then each collected key is looked up in the English file.
TEST(LanguageDump, EveryCollectedKeyHasAnEnglishText)
{
  TEditorEnv env;
  {
    // The default texts are registered before the localiser is installed, so they are part of what
    // is compared. Widget text access is installed afterwards, on the localiser now current.
    auto dump = std::make_unique<TLocalizer>(true);
    RegisterGlobalDefaultTexts(*dump);
    ResetLocalizer(std::move(dump));
    InstallWidgetTextAccess(Localizer());
  }
  // Each edition adds its own main-window keys. Its document windows are closed and the posted
  // events are flushed, so the next edition starts with no children left over.
  for (TEdition e : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    auto m = env.MakeMaster(e);
    ASSERT_NE(m->NewChild(), nullptr);
    for (TChild* c : m->Children())
      c->mnuSchliessenClick();
    QCoreApplication::sendPostedEvents();
  }
  for (const auto& make : Windows)
    make();

  // The template: the collected window texts with the defaults merged in.
  TMyMemIniFile english;
  // Language files are numbered 100 plus the language index, so 101 is English.
  QFile f(QStringLiteral(":/lang/101.ini"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  english.LoadFromStream(f);
  int collected = 0;
  QStringList missing, sections, keys;
  // Both stores are walked. A key present in both is counted twice in collected and can be listed
  // twice in missing.
  for (const TMyMemIniFile* part : {&Localizer().LanguageTexts(), &Localizer().DefaultTexts()}) {
    part->ReadSections(sections);
    for (const QString& s : sections) {
      part->ReadSection(s, keys);
      for (const QString& k : keys) {
        ++collected;
        if (!IsTranslatable(s, k, part->ReadString(s, k, {})))
          continue;
        // "\x01" comes back only when the key is absent. An English entry with an empty value
        // still counts as present.
        if (english.ReadString(s, k, QStringLiteral("\x01")) == QLatin1String("\x01"))
          missing << s + QLatin1Char('/') + k + QLatin1Char('=') + part->ReadString(s, k, {});
      }
    }
  }
  // The lower bound keeps the test from passing when nothing was collected, because missing would
  // then be empty too.
  EXPECT_GT(collected, 1000);
  std::cout << collected << " keys collected, " << missing.size() << " without English text\n";
  for (const QString& m : missing)
    std::cout << "  " << m.toStdString() << "\n";
  // With the constant set to false the list is still printed, but missing keys no longer fail the
  // test.
  if (EveryKeyRequired) {
    EXPECT_TRUE(missing.isEmpty());
  }
  // This line is reached after EXPECT failures, because those do not return from the test.
  ResetLocalizer();
}

} // namespace
} // namespace editor_language_dump_test_cases
