#pragma once

#include "core/ui/LocalizerForm.h"

#include <QWidget>

// A property page: a borderless child window at (0, 0) of the control that
// holds it, translated like a form.
class TTabFrame : public QWidget, public TLocalizerFormBase
{
  Q_OBJECT
public:
  explicit TTabFrame(QWidget* Owner);
};
