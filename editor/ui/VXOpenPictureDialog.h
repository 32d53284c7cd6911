#pragma once

#include "platform/ui/FittedFileDialog.h"

#include <QFrame>
#include <QImage>
#include <QString>

#include <functional>

class QCheckBox;
class QTimer;

namespace platform {
struct FileDialogOptions;
}

// A framed panel whose painting a hook takes over when set.
class TCanvasPanel : public QFrame
{
public:
  explicit TCanvasPanel(QWidget* Parent = nullptr) : QFrame(Parent) {}
  std::function<void(TCanvasPanel* Sender)> OnPaint;

protected:
  void paintEvent(QPaintEvent* Event) override;
};

// The file-open dialog with a preview pane at its right: a "Vorschau"
// check box under a framed picture. When the selection has rested on an
// existing file for a moment, the owner draws that file into the picture
// through OnPreview.
class TVXOpenPictureDialog : public platform::FittedFileDialog
{
public:
  explicit TVXOpenPictureDialog(QWidget* Parent = nullptr);
  ~TVXOpenPictureDialog() override;

  // Bitmap has the picture's size and comes in white; OK comes in true and
  // is set false when nothing could be drawn.
  std::function<void(TVXOpenPictureDialog* Sender, QImage& Bitmap, bool& OK, const QString& FileName)>
    OnPreview;

  void SetPreview(bool Value);
  bool GetPreview() const;

  // The selection moved to FileName (a file, a folder or a typed name).
  void SelectionChanged(const QString& FileName);
  // The selection has rested: the preview is drawn.
  void PreviewTimerTimer();
  QTimer* PreviewTimer() const { return FTimer; }
  const QImage& PreviewBitmap() const { return FBitmap; }
  TCanvasPanel* CliPanel() const { return FCliPanel; }

  void accept() override;
  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void ClearPreview();
  void CheckBoxClick();
  void PaintPreview();

  QFrame* FPanel1;
  TCanvasPanel* FCliPanel;
  QWidget* FBottomBar;
  QCheckBox* FCheckBox;
  QTimer* FTimer;
  QImage FBitmap;
  QString FLastFile;
  QString FCurrent;
};

// The open dialog of a file-dialog request that carries a preview
// callback: runs the dialog and gives back the chosen file and the check
// box's state.
bool ExecuteOpenPictureDialog(platform::FileDialogOptions& Options);
