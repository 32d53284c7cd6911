// The default label stock a new document starts on comes from the settings,
// which the user takes from system to system: a stock saved where the
// decimal sign is a comma is read where it is a point, and one that cannot
// be read is named, where a document keeps it, and stays in the settings as
// it is.
#include "EditorEnv.h"

#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "editor/ui/Child.h"
#include "editor/ui/LabelNewChooser.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"
#include "newdoc/ui/QuiraSoftDateiNeuSuche.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace editor_default_stock_settings_test_cases {

TEST(DefaultStockSettings, AStockOfEitherDecimalSignIsTakenAndOneUnreadableIsNamed)
{
  TEditorEnv Env;
  const QLocale Saved;
  auto M = Env.MakeMaster();
  struct Case
  {
    const char* Stored;
    QLocale::Language Reader;
    float Hoehe;
    bool Named;
  };
  const Case Cases[] = {
    {"210,297,70,\"37,13\",0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622", QLocale::English, 37.13f, false},
    {"210,297,70,37.13,0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622", QLocale::German, 37.13f, false},
    {"210,297,70,3x,0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622", QLocale::English, 297, true},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Stored);
    GetRegIniFile().WriteString(QStringLiteral("Standard"), QStringLiteral("Default"),
                                QString::fromUtf8(K.Stored));
    QLocale::setDefault(QLocale(K.Reader));
    Env.Fakes.Messages->Shown.clear();
    TChild* C = M->NewChild();
    EXPECT_EQ(C->Etikett().Hoehe, K.Hoehe);
    if (K.Named) {
      ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
      EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
                FormatLangText(QStringLiteral("IDS_STANDARDETIKETTUNLESBAR"), {QString::fromUtf8(K.Stored)}));
    } else
      EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
    // The user's stock stays as it was stored.
    EXPECT_EQ(GetRegIniFile().ReadString(QStringLiteral("Standard"), QStringLiteral("Default"), QString()),
              QString::fromUtf8(K.Stored));
    C->SetModified(false);
    C->mnuSchliessenClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
  }
  QLocale::setDefault(Saved);
}

// The user picks an article in New: the document has that stock, and the
// default that could not be read is none of its business; nor is it of a
// document opened from its file. A document made on the default hears of
// it once.
TEST(DefaultStockSettings, AnUnreadableDefaultIsNamedOnlyWhereADocumentKeepsIt)
{
  TEditorEnv Env;
  const QString Stored = QStringLiteral("210,297,70,3x,0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622");
  GetRegIniFile().WriteString(QStringLiteral("Standard"), QStringLiteral("Default"), Stored);
  const QString Named = FormatLangText(QStringLiteral("IDS_STANDARDETIKETTUNLESBAR"), {Stored});
  auto M = Env.MakeMaster(TEdition::Label, std::make_shared<TLabelNewChooser>());
  Env.Fakes.Messages->Shown.clear();

  // New: 58401 typed into the search, Enter.
  QTimer::singleShot(0, [] {
    auto* D = qobject_cast<TQuiraSoftDateiNeu*>(QApplication::activeModalWidget());
    ASSERT_TRUE(D);
    QTest::keyClicks(D->Suche->edSuchtext, QStringLiteral("58401"));
    QTest::keyClick(D->Suche->edSuchtext, Qt::Key_Return);
  });
  M->mnuNeuClick();
  ASSERT_EQ(M->ChildCount(), 1);
  TChild* C = M->ActiveChild();
  EXPECT_EQ(C->Etikett().AnzahlX, 5);
  EXPECT_EQ(C->Etikett().AnzahlY, 13);
  EXPECT_FLOAT_EQ(C->Etikett().Hoehe, 21.2f);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();

  // Saved, closed and opened again: its own stock, nothing said.
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("etiketten.lzq"));
  C->Session().FileName = Path;
  C->Session().FileNamed = true;
  ASSERT_TRUE(C->Session().Save(false));
  C->SetModified(false);
  C->mnuSchliessenClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TChild* Opened = M->OpenDocument(Path);
  ASSERT_NE(Opened, nullptr);
  EXPECT_FLOAT_EQ(Opened->Etikett().Hoehe, 21.2f);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();

  // A document on the default: told once.
  TChild* OnDefault = M->NewChild();
  EXPECT_FLOAT_EQ(OnDefault->Etikett().Hoehe, 297);
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{Named});
  OnDefault->SetEtikett(OnDefault->Etikett());
  OnDefault->NameUnreadDefaultStock();
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{Named});
  for (TChild* Child : M->Children())
    Child->SetModified(false);
}

} // namespace editor_default_stock_settings_test_cases
