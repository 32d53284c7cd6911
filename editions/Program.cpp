#include "editions/Program.h"

#include "core/CodePage.h"
#include "core/ColorList.h"
#include "core/Debug.h"
#include "core/DocumentType.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/FloatingPointGuard.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/LocalizerForm.h"
#include "core/ui/WindowFloatingPoint.h"
#include "document/ui/DlgVideoFelder.h"
#include "editor/ui/CDNewChooser.h"
#include "editor/ui/ProgramStart.h"
#include "editor/ui/VXOpenPictureDialog.h"
#include "platform/HeapPolicy.h"
#include "platform/X11Clipboard.h"
#include "platform/ui/ModalFocus.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/SharedStyleIcons.h"
#include "printing/ui/PrintDialogsUi.h"
#include "richtext/ui/RTFTableDlg.h"

#include <QApplication>
#include <QDebug>
#include <QDir>

#include <algorithm>
#include <climits>

int RunProgram(int argc, char** argv, const TEditionSettings& Edition,
               std::shared_ptr<TNewDocumentChooser> Chooser, const std::function<int()>& MessageLoop)
{
  // Settings and per-user folders belong to the edition.
  SetProductRootKey(Edition.ProductRootKey);
  ResetFloatingPoint();
  platform::KeepLargeBlocksInHeap();
  GetDebug(); // the trace starts before everything else
  QApplication app(argc, argv);
  QApplication::setApplicationName(Edition.FullCaption());
  InstallWindowFloatingPointReset();
  // Documents keep their letters in the system's code page whatever the
  // Language menu shows.
  SetDocumentCodePage(SystemCodePage());
  platform::InstallQtServices();
  // A closed dialog gives the keyboard back to the window it came from.
  platform::InstallModalFocusReturn();
  // Document windows opened and closed leave nothing of their frames'
  // icons behind.
  platform::InstallSharedTitleBarIcons();
  // Another program asking for a form of our clipboard that it does not
  // hold is told so at once.
  platform::InstallClipboardRefusals();
  platform::QtFileDialogService::SetPreviewOpenDialog(ExecuteOpenPictureDialog);
  // The file dialogs name what their list cannot show, in the program's
  // language.
  platform::SetUnreadableNamesNote(UnreadableNamesNote);
  platform::SetNameTooLongNote([](const QString& Name, const QString& Folder, long Max) {
    return FormatLangText(QStringLiteral("IDS_SAVENAMETOOLONG"),
                          {Name, QDir::toNativeSeparators(Folder), int(std::min<long>(Max, INT_MAX))});
  });
  InstallPrintDialogs();
  // The localiser with its defaults exists before the first window.
  InstallWidgetTextAccess(Localizer());
  // Tables edit their cells in their own dialog.
  InstallRTFTableDlg();
  // "Felder bearbeiten" edits a design's field list.
  InstallFeldListeDialog();
  // "Etikettentyp..." picks from the media sheets in every edition.
  InstallEtikettentypChooser();

  TMasterSetup setup;
  setup.Edition = Edition;
  setup.Chooser = std::move(Chooser);
  setup.RegisterDocumentType = [](const QString& Ext) { RegisterDocumentType(Ext); };
  const int result = RunEditor(setup, QCoreApplication::arguments().mid(1),
                               [&MessageLoop] { return MessageLoop ? MessageLoop() : QApplication::exec(); });
  // The user's custom colours go back to their file.
  FreeCustomColors();
  // In "/RESWRITE" mode this writes the collected texts.
  try {
    FreeLocalizer();
  } catch (const Exception& e) {
    qCritical().noquote() << e.Message();
  }
  // Settings written at the end (window places, view switches) that could
  // not be saved, unless the user was told during the run.
  ShowSettingsSaveFailure();
  FreeDebug();
  return result;
}
