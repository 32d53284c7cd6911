#pragma once

#include "editor/EditionSettings.h"

#include <QDialog>

class QLabel;
class QMouseEvent;

// The about box "Infos": the edition's logo, version, the firm's web and
// mail addresses, postal address and legal notice. Not translated.
class TDlgInfo : public QDialog
{
  Q_OBJECT
public:
  explicit TDlgInfo(const TEditionSettings& Edition, QWidget* Parent = nullptr);

  void lblInternetLinkClick();
  void lblEMailLinkClick();
  // With Shift held: the programming credit.
  void lblProductNameMouseDown(Qt::KeyboardModifiers Modifiers);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FormCreate(const TEditionSettings& Edition);
  QLabel* FInternetLink = nullptr;
  QLabel* FEMailLink = nullptr;
  QLabel* FProductName = nullptr;
};

// Shows the about box modally and frees it.
void ShowAboutBox(const TEditionSettings& Edition, QWidget* Parent = nullptr);
