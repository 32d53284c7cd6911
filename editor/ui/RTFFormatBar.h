#pragma once

#include "platform/CanvasTypes.h"

#include <functional>

class QString;

class QMenu;
class QTextCharFormat;
class QTextEdit;
class QWidget;
class TCharMapDlg;
class TSpeedButton;
class TVXColorPopupButton;
class TZRTTBComboBox;
class TZRTTBFontComboBox;

namespace platform {
class RichEdit;
}

// The formatting bar along the top of the rich-text dialogs: font, size,
// bold, italic, underline and colour of the text at the caret. A dialog
// derives from it next to its form, builds the bar, then wires it to its
// editing view.
class TRTFFormatBar
{
public:
  TZRTTBFontComboBox* cbFont = nullptr;
  TZRTTBComboBox* cbSize = nullptr;
  TSpeedButton* BtnFett = nullptr;
  TSpeedButton* BtnKursiv = nullptr;
  TSpeedButton* BtnUnderline = nullptr;
  TVXColorPopupButton* colpopFont = nullptr;

  // The controls follow the format at the caret.
  void rtfCharacterAttrChange();
  void cbFontChange();
  void cbSizeChange();
  void StyleButtonClick(int Bit, bool Down);
  void colpopFontColorChange(TColor Color);
  void colpopFontMenuButtonClick();

protected:
  TRTFFormatBar() = default;
  ~TRTFFormatBar() = default;

  // The controls in the top row of Parent.
  void CreateFormatBar(QWidget* Parent);
  // Handlers between the controls and View, whose document Edit holds.
  void ConnectFormatBar(QWidget* Owner, QTextEdit* View, platform::RichEdit& Edit);
  // The context menu of View (undo, cut, copy, paste, delete, select all),
  // owned by Owner.
  static QMenu* CreateEditMenu(QWidget* Owner, QTextEdit* View);
  // The style buttons' pictures in the current language.
  void LocalizeFormatBar();
  // The character map of Owner, made at first use into Map; a character
  // chosen there goes to Insert.
  void ShowCharMap(QWidget* Owner, TCharMapDlg*& Map, std::function<void(const QString&, int)> Insert);
  // One character of the map's font at the caret; typing goes on in the
  // font it had.
  void InsertCharMapChar(const QString& FontName, int CharCode);
  // Gives the keyboard focus to the text; a view shown inside a graphics
  // scene (for zooming) gets it through the scene's view and proxy.
  void FocusFormatView();

private:
  void MergeFormat(const QTextCharFormat& Format);

  QTextEdit* FFormatView = nullptr;
  platform::RichEdit* FFormatEdit = nullptr;
  bool FFormatUpdating = false;
};
