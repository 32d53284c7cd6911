#pragma once

#include "core/ui/LocalizerForm.h"
#include "pictures/IndexPrintLayout.h"

#include <QImage>
#include <QMutex>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class TIndexPrint;
class TKVSpinEdit;
class TVXFolderTree;
class TZRTFloatEdit;

// A small turning wheel shown while files are collected.
class TSearchAnimation : public QWidget
{
  Q_OBJECT
public:
  explicit TSearchAnimation(QWidget* Parent = nullptr);
  void SetActive(bool Value);
  bool Active() const { return FActive; }

protected:
  void paintEvent(QPaintEvent* E) override;

private:
  QTimer* FTimer;
  bool FActive = false;
  int FStep = 0;
};

// Collects the picture files of a folder for the wizard.
class TFileListThread : public QThread
{
public:
  TFileListThread(TIndexPrint* Owner, bool SubDirs, const QString& Path);
  std::atomic<bool> Busy{true};
  std::atomic<bool> StopFlag{false};

protected:
  void run() override;

private:
  TIndexPrint* FOwner;
  bool FSubDirs;
  QString FPath;
};

// Draws the collage for the wizard.
class TIndexPrintThread : public QThread
{
public:
  explicit TIndexPrintThread(TIndexPrint* Owner) : FOwner(Owner) {}
  std::atomic<bool> StopFlag{false};

protected:
  void run() override;

private:
  TIndexPrint* FOwner;
};

// Two-page wizard: choose a folder and a size, then watch the collage grow.
class TIndexPrint : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TIndexPrint(QWidget* Parent = nullptr);
  ~TIndexPrint() override;

  // 24 bits, 1 x 1 until a render sizes it; guarded by CollageLock.
  QImage Collage;
  QMutex CollageLock;
  TCollageRandom Random;
  int Page = 0;
  bool TypeChanging = false;
  QString PendingInfo;

  QFrame* panVerzeichnis = nullptr;
  QLabel* Label1 = nullptr;
  TVXFolderTree* FolderTree = nullptr;
  QCheckBox* cbSubdirs = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QComboBox* cbTyp = nullptr;
  TZRTFloatEdit* feBreite = nullptr;
  TZRTFloatEdit* feHoehe = nullptr;
  TKVSpinEdit* seAnzahlZeilen = nullptr;
  QComboBox* cbFuellform = nullptr;
  QFrame* panInfoSeite0 = nullptr;
  QLabel* lblInfo2 = nullptr;
  TSearchAnimation* Animate2 = nullptr;
  QFrame* panVorschau = nullptr;
  QFrame* Panel1 = nullptr;
  QWidget* pbVorschau = nullptr;
  QFrame* Panel4 = nullptr;
  QPushButton* BtnAbbrechen = nullptr;
  QPushButton* BtnWeiter = nullptr;
  QPushButton* BtnZurueck = nullptr;
  QFrame* panInfoSeite1 = nullptr;
  QLabel* lblInfo = nullptr;
  TSearchAnimation* Animate1 = nullptr;

  void GoToPage(int P);
  void BtnWeiterClick() { GoToPage(Page + 1); }
  void BtnZurueckClick() { GoToPage(Page - 1); }
  void cbTypChange();
  void MeasureChanged();
  void FolderTreeChange() { StartFileList(); }
  void cbSubdirsClick() { StartFileList(); }
  void StartFileList();
  void StopFileList();
  void StartRender();
  void StopRender();
  void UpdateInfo();
  void ReadSettings();
  void WriteSettings();
  void RepaintPreview();
  // Waits for the workers (tests; the dialog never blocks on them).
  bool WaitForWorkers(int Milliseconds = 30000);
  // The files found so far (under the lock).
  int FileCount();
  bool Rendering() const;

  // The render thread's body.
  void Render(const std::atomic<bool>& Stop);

protected:
  void BeforeLocalize() override;
  void showEvent(QShowEvent* E) override;
  bool eventFilter(QObject* Watched, QEvent* E) override;

private:
  friend class TFileListThread;
  void Deferred();
  bool FileListBusy() const;
  // Posted to the main thread.
  void Post(std::function<void()> Fn);

  QMutex FFilesLock;
  QStringList FFiles;
  std::unique_ptr<TFileListThread> FFileListThread;
  std::unique_ptr<TIndexPrintThread> FRenderThread;
  double FRenderBreite = 0, FRenderHoehe = 0;
  int FRenderRows = 1;
  bool FRenderCircle = false;
  // Calls posted by an older render are dropped.
  std::atomic<int> FRenderGen{0};
};
