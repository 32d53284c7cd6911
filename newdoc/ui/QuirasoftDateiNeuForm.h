#pragma once

#include "core/ui/LocalizerForm.h"

#include <QImage>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPainter;
class QRadioButton;
class TQuiraSoftDateiNeu;
class TQuirasoftArtikel;

// A page of the label edition's New dialog: the article list with its seven
// owner-drawn columns, the orientation choice, the sheet preview and the
// printer legend. The pages fill the dialog's container; each builds the
// shared controls at its own positions.
class TQuirasoftDateiNeuForm : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TQuirasoftDateiNeuForm(QWidget* Parent = nullptr);

  // The host dialog; set right after the page is made.
  TQuiraSoftDateiNeu* DateiNeu = nullptr;

  // The selected article, or nullptr.
  virtual TQuirasoftArtikel* GetArtikel() const;
  virtual void SaveSettings() {}
  virtual void LoadSettings() {}

  QFrame* ListPanel = nullptr;   // framed, holds the header and the list
  QFrame* HeaderPanel = nullptr; // 21 pixels of column captions
  QLabel* lblRef = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QListWidget* lbArtikel = nullptr;
  QFrame* PreviewPanel = nullptr;
  QWidget* pb = nullptr;
  QGroupBox* rgAusrichtung = nullptr;
  QRadioButton* rbHochformat = nullptr;
  QRadioButton* rbQuerformat = nullptr;
  QWidget* pbLegende = nullptr;
  QLabel* img = nullptr; // hidden: the five 16 x 16 icons
  int HintIndex = -1;

  // The article of a row of lbArtikel, or nullptr.
  TQuirasoftArtikel* ArtikelOfRow(int Row) const;
  // 0 portrait, 1 landscape.
  int AusrichtungIndex() const;
  void SetAusrichtungIndex(int Index);

  void lbArtikelDrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected);
  void lbArtikelClick();
  void lbArtikelDblClick();
  // X, Y in the list's client coordinates.
  void lbArtikelMouseMove(int X, int Y);
  void rgAusrichtungClick();
  void pbPaint(QPainter& Canvas);
  void pbLegendePaint(QPainter& Canvas);

  // The icon strip: I, L, C, square corner, rounded corner.
  static const QImage& Icons();
  // The colour of a "$BBGGRR" text or colour name, white when it cannot be
  // read.
  static QColor ArtikelColor(const QString& Farbe);

protected:
  // The shared controls at the page's positions.
  void BuildArtikelList(const QRect& Frame, const char* FrameName, const char* HeaderName);
  void BuildPreview(const QRect& Frame, const char* FrameName, bool White);
  void BuildAusrichtung(const QRect& Rect);
  void BuildLegende(const QRect& Rect);
  // One list row per article, the first selected, the selection's state shown.
  void AddArtikelItem(TQuirasoftArtikel* Artikel);
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Enter and Escape belong to the host dialog, not to the page.
  void keyPressEvent(QKeyEvent* Event) override;

private:
  QButtonGroup* FAusrichtung = nullptr;
};
