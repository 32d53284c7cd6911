// libFuzzer target for language files: the first byte chooses the language
// (its code page reads 8-bit files), the rest is its file ("<100 + n>.ini",
// UTF-16 with either byte-order mark, else 8-bit). The localiser switches
// to it and translates a dialog with the kinds of controls the program has;
// texts, formatted texts and the class library's texts are asked for. The
// file read alone, written and read again, has the same lines. Nothing may
// crash, hang or run away with memory; a file that cannot be read leaves
// the defaults.
#include "core/DefaultTexts.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/ui/LocalizerForm.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir* Folder = nullptr;

template <class T>
T* Add(QWidget& Parent, const char* Name)
{
  auto* W = new T(&Parent);
  W->setObjectName(QLatin1String(Name));
  Parent.layout()->addWidget(W);
  return W;
}

// A dialog as the program builds one: component names, German texts.
std::unique_ptr<QDialog> MakeDialog()
{
  auto D = std::make_unique<QDialog>();
  D->setObjectName(QStringLiteral("FuzzDialog"));
  D->setWindowTitle(QStringLiteral("Einstellungen"));
  new QVBoxLayout(D.get());
  Add<QLabel>(*D, "Label1")->setText(QStringLiteral("Name:"));
  Add<QPushButton>(*D, "OKBtn")->setText(QStringLiteral("OK"));
  Add<QCheckBox>(*D, "Check1")->setText(QStringLiteral("Immer"));
  Add<QRadioButton>(*D, "Radio1")->setText(QStringLiteral("Eins"));
  Add<QLineEdit>(*D, "Edit1")->setText(QStringLiteral("Text"));
  Add<QGroupBox>(*D, "Group1")->setTitle(QStringLiteral("Gruppe"));
  Add<QComboBox>(*D, "Combo1")->addItems({QStringLiteral("a"), QStringLiteral("b")});
  Add<QListWidget>(*D, "List1")->addItems({QStringLiteral("x")});
  auto* Tabs = Add<QTabWidget>(*D, "Pages1");
  Tabs->addTab(new QWidget, QStringLiteral("Seite 1"));
  Tabs->addTab(new QWidget, QStringLiteral("Seite 2"));
  return D;
}

void CheckRoundTrip(const QByteArray& Bytes)
{
  TMyMemIniFile A;
  try {
    QBuffer In;
    In.setData(Bytes);
    In.open(QIODevice::ReadOnly);
    A.LoadFromStream(In);
  } catch (const Exception&) {
    return;
  }
  QBuffer Out;
  Out.open(QIODevice::WriteOnly);
  A.SaveToStream(Out);
  Out.close();
  Out.open(QIODevice::ReadOnly);
  TMyMemIniFile B;
  B.LoadFromStream(Out);
  if (A.Lines() != B.Lines())
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication App(*argc, *argv);
  static QTemporaryDir Dir;
  Folder = &Dir;
  // Settings and per-user files of the run stay in the private folder.
  qputenv("XDG_CONFIG_HOME", Dir.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("data")).toLocal8Bit());
  auto L = std::make_unique<TLocalizer>();
  RegisterGlobalDefaultTexts(*L);
  L->SetLanguageFolder(Dir.path());
  InstallWidgetTextAccess(*L);
  ResetLocalizer(std::move(L));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 1 || Size > (size_t(1) << 20))
    return 0;
  const int Index = Data[0] % LanguageCount;
  const QByteArray Bytes(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
  TLocalizer& L = Localizer();
  const QString Name = L.LanguageFileName(Index);
  {
    QFile F(Name);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Bytes) != Bytes.size())
      std::abort();
  }
  auto D = MakeDialog();
  try {
    L.SetLanguage(Index);
  } catch (const Exception&) {
    if (!L.LanguageTexts().Lines().isEmpty())
      __builtin_trap();
  }
  L.LocalizeForm(D.get());
  (void)GetLangText(QStringLiteral("IDS_ERROR"));
  (void)FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {QStringLiteral("/tmp/x.lzq")});
  (void)FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {255});
  (void)GetLangSectionText(QStringLiteral("QDialog"), QStringLiteral("Label1.Caption"));
  (void)QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText);
  (void)QCoreApplication::translate("MsgDlg", "Warning");
  D.reset();
  QFile::remove(Name);
  CheckRoundTrip(Bytes);
  return 0;
}
