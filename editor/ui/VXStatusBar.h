#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status bar: one line of text, and room for controls
// that are put on it.
class TVXStatusBar : public QStatusBar
{
  Q_OBJECT
public:
  explicit TVXStatusBar(QWidget* Parent = nullptr);

  QString SimpleText() const;
  // The text on one line: line breaks become " / ".
  void SetSimpleText(const QString& Text);

private:
  QLabel* FText;
};
