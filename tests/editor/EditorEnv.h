#pragma once

// A private world for the main window: settings, program folder, fake
// services, a localiser whose language folder holds the shipped German and
// English texts and a stub for every other language (so that only the
// enabled mask decides what is offered), and a fixed program version.

#include "common/FakePrinter.h"
#include "common/FakeServices.h"
#include "core/SettingsEnv.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/FormUtils.h"
#include "core/ui/LocalizerForm.h"
#include "editor/EditionSettings.h"
#include "editor/FileInfo.h"
#include "editor/ui/Child.h"
#include "editor/ui/Last4Files.h"
#include "editor/ui/Master.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <memory>

// Version 2.4.4.115, whatever the program is.
class TestFileInfo : public TFileInfo
{
public:
  explicit TestFileInfo(uint16_t Major = 2, uint16_t Minor = 4, uint16_t Release = 4, uint16_t Build = 115)
    : M(Major), N(Minor), R(Release), B(Build)
  {
    Read();
  }

protected:
  void ReadFileInfo(const QString&) override
  {
    Found = true;
    FileVersion.SetParts(M, N, R, B);
    ProductVersion.SetParts(M, N, R, B);
  }

private:
  uint16_t M, N, R, B;
};

inline TEditionSettings TestEdition(TEdition E)
{
  TEditionSettings s;
  s.Edition = E;
  switch (E) {
  case TEdition::Label:
    s.Caption = QStringLiteral("QUIRA Label");
    s.DocumentExtension = QStringLiteral("lzq");
    s.ProductRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");
    s.DatabaseMenu = true;
    s.AECOCItem = true;
    s.AboutShowsProductName = true;
    break;
  case TEdition::BusinessCard:
    s.Caption = QStringLiteral("QUIRA Business Card Software");
    s.DocumentExtension = QStringLiteral("qvb");
    s.ProductRootKey = QStringLiteral("Software\\QUIRA\\DodaraduZevu");
    s.AboutInternetLabel = QStringLiteral("Dirección en Internet:");
    s.AboutEMailLabel = QStringLiteral("Dirección Email:");
    break;
  case TEdition::CDLabel:
    s.Caption = QStringLiteral("QUIRA CD Label");
    s.DocumentExtension = QStringLiteral("lab");
    s.ProductRootKey = QStringLiteral("Software\\QUIRA\\ZODazar");
    s.AboutClientHeight = 307;
    s.AboutInternetLabel = QStringLiteral("Dirección en Internet:");
    s.AboutEMailLabel = QStringLiteral("Dirección Email:");
    break;
  }
  return s;
}

class TEditorEnv
{
public:
  explicit TEditorEnv(int Language = 0)
  {
    QFile::copy(QStringLiteral(":/lang/100.ini"), FLang.filePath(QStringLiteral("100.ini")));
    QFile::copy(QStringLiteral(":/lang/101.ini"), FLang.filePath(QStringLiteral("101.ini")));
    for (int i = 2; i < LanguageCount; ++i) {
      QFile f(FLang.filePath(QStringLiteral("%1.ini").arg(100 + i)));
      if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray("\xFF\xFE[\0D\0e\0f\0a\0u\0l\0t\0]\0\r\0\n\0", 22));
    }
    auto l = std::make_unique<TLocalizer>();
    RegisterGlobalDefaultTexts(*l);
    l->SetLanguageFolder(FLang.path());
    ResetLocalizer(std::move(l));
    InstallWidgetTextAccess(Localizer());
    SetFileInfo(std::make_unique<TestFileInfo>());
    FLanguage = Language;
  }
  ~TEditorEnv()
  {
    ResetApplicationTerminated();
    SetFileInfo(nullptr);
    ResetLocalizer();
  }
  TEditorEnv(const TEditorEnv&) = delete;
  TEditorEnv& operator=(const TEditorEnv&) = delete;

  // The language the next main window starts in; -1 leaves "Sprache" alone.
  void SetLanguage(int Index) { FLanguage = Index; }

  std::unique_ptr<TMaster> MakeMaster(TEdition E = TEdition::Label,
                                      std::shared_ptr<TNewDocumentChooser> Chooser = nullptr)
  {
    TMasterSetup setup;
    setup.Edition = TestEdition(E);
    setup.Chooser = std::move(Chooser);
    SetProductRootKey(setup.Edition.ProductRootKey);
    if (FLanguage >= 0)
      GetRegIniFile().WriteInteger(QString(), QStringLiteral("Sprache"), FLanguage);
    auto m = std::make_unique<TMaster>(setup);
    QCoreApplication::sendPostedEvents();
    return m;
  }

  TSettingsEnv Settings;
  FakeServices Fakes;

private:
  QTemporaryDir FLang;
  int FLanguage = 0;
};

// The document window out of its maximised state at a fixed size, so that
// positions on its work area are the same in every test.
inline void ShowDocumentWindowNormal(TChild* C, int Width = 900, int Height = 700)
{
  if (auto* sub = qobject_cast<QMdiSubWindow*>(C->parentWidget())) {
    sub->showNormal();
    sub->resize(Width, Height);
  }
}
