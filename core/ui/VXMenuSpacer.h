#pragma once

#include <QWidget>

enum TVXSpacerOrientation { soVert, soHorz };

// An etched divider line between groups of toolbar controls.
class TVXMenuSpacer : public QWidget
{
  Q_OBJECT
public:
  explicit TVXMenuSpacer(QWidget* Parent = nullptr);

  TVXSpacerOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TVXSpacerOrientation Value);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TVXSpacerOrientation FOrientation = soVert;
};
