#pragma once

#include "core/ui/LocalizerForm.h"

#include <QPicture>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class TSpeedButton;

// "Druckvorschau": the pages of a preview run one at a time, stretched to
// the zoom, with page and zoom buttons. Only the page shown is loaded; a
// page that cannot be read shows as an empty 1 x 1 picture. The window
// takes the main window's place and size.
class TPrintPreviewDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TPrintPreviewDlg(QWidget* Parent = nullptr);
  ~TPrintPreviewDlg() override;

  enum { fmFree = 0, fmPage = 1, fmWidth = 2, fmHeight = 3 };

  QStringList Files;
  double Zoom = 1;
  int FitMode = fmFree;
  int ImageWidth = 0;
  int ImageHeight = 0;
  int PageIndex = 0;

  QWidget* panToolbar;
  TSpeedButton* BtnPrevious;
  TSpeedButton* BtnNext;
  QLabel* lblSeitenzahl;
  TSpeedButton* BtnZoomHoehe;
  TSpeedButton* BtnZoomBreite;
  TSpeedButton* BtnZoomGanzeSeite;
  TSpeedButton* BtnZoomOut;
  TSpeedButton* BtnZoomIn;
  TSpeedButton* Btn1zu1;
  QPushButton* BtnSchliessen;
  QScrollArea* sb;
  QWidget* img;
  QFrame* bev;

  void ShowPreviewPage(int Index);
  // The shown size of the page.
  QSize ImageSize() const;

  void BtnPreviousClick();
  void BtnNextClick();
  void BtnZoomInClick();
  void BtnZoomOutClick();
  void Btn1zu1Click();
  void BtnZoomGanzeSeiteClick();
  void BtnZoomBreiteClick();
  void BtnZoomHoeheClick();

protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SetImageSize(int Width, int Height);
  void ApplyFit();
  QSize ClientSize() const;
  void PaintPage(QPainter& P);
  bool PageKey(int Key);

  QPicture FPicture;
  bool FFirstShow = true;
};

// Shows Files in a preview window, modally.
void ShowPrintPreview(const QStringList& Files, QWidget* Owner = nullptr);
