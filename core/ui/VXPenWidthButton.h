#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QMenu;
class TSpeedButton;

// Shows the pen width as a line and a number; the main part applies it
// again, the arrow offers eleven widths. Always 58 x 22 pixels.
class TVXPenWidthButton : public QWidget
{
  Q_OBJECT
public:
  explicit TVXPenWidthButton(QWidget* Parent = nullptr);

  // Millimetres.
  double PenWidth() const { return FPenWidth; }
  // Rounded to hundredths; redraws, fires nothing.
  void SetPenWidth(double Width);

  std::function<void(QObject* Sender, double NewWidth)> OnPenWidthChange;

  TSpeedButton* MainButton() const { return FMain; }
  TSpeedButton* ArrowButton() const { return FArrow; }
  QMenu* Menu() const { return FMenu; }
  bool Hot() const { return FHot; }

  // The menu: command 101 ... 111, its text and width.
  struct TWidthItem
  {
    int Id;
    const char* Text;
    double Width;
  };
  static const TWidthItem Widths[11];

  // The main part's picture for a width.
  static QImage PenWidthGlyph(double Width);
  QSize sizeHint() const override { return {58, 22}; }

protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void ItemChosen(int Id);

  double FPenWidth = 0.18;
  TSpeedButton* FMain;
  TSpeedButton* FArrow;
  QMenu* FMenu;
  bool FHot = false;
};
