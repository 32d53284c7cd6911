#pragma once

#include "core/Exception.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>
#include <initializer_list>

class TLocalizerForm;

// A small set of enumeration values (bits of an unsigned int).
template <typename E>
class TEnumSet
{
public:
  TEnumSet() = default;
  TEnumSet(std::initializer_list<E> Values)
  {
    for (E V : Values)
      Include(V);
  }
  bool Contains(E V) const { return FBits & Bit(V); }
  void Include(E V) { FBits |= Bit(V); }
  void Exclude(E V) { FBits &= ~Bit(V); }
  bool Empty() const { return FBits == 0; }
  bool operator==(const TEnumSet&) const = default;

private:
  static unsigned Bit(E V) { return 1u << unsigned(V); }
  unsigned FBits = 0;
};

enum TValCheck { veIgnore, veOnOwnerCloseQuery, veOnEnter, veOnExit, veOnKeyPress };
using TValidityCheck = TEnumSet<TValCheck>;

enum TValAction {
  vaIgnore,
  vaNormalize,
  vaIgnoreChar,
  vaFocusBack,
  vaFocusException,
  vaOutOfRangeException,
  vaInvalidCharException
};
using TInvalidAction = TEnumSet<TValAction>;

// A failed check of a number field (message only).
class EValidation : public Exception
{
public:
  using Exception::Exception;
};

// The three message formats of the checks, for the whole process. German
// until the main window puts the current language's texts in.
struct TValidationMessages
{
  QString FalscherEintrag;   // %s the text, %s the field's name
  QString OutOfRange;        // %f the lower, %f the upper limit
  QString FalscherBuchstabe; // %s the character
};
const TValidationMessages& ValidationMessages();
void SetValidationMessages(const TValidationMessages& Messages);
// Takes the texts of "IDS_VXFalscherEintrag", "IDS_VXOutOfRange" and
// "IDS_VXFalscherBuchstabe" from the current language.
void LocalizeValidationMessages();

// "IDS_VXFalscherBuchstabe" (as the main window last put it in) with C.
QString InvalidCharMessage(QChar C);

// Refuses an edit of its line edit that brings in a character Accepts
// refuses, and then shows the "IDS_VXFalscherBuchstabe" message with the
// first such character: a paste, a drop, a middle click, an input method
// (typed keys are the field's own affair). Blanks and line breaks around
// the whole text are dropped (a spreadsheet cell copies with a line break).
// A text the program sets is taken as it stands; while Accepts is empty
// every edit is taken.
class TCharRefusingValidator : public QValidator
{
public:
  using TAccepts = std::function<bool(QChar)>;
  TCharRefusingValidator(QLineEdit* Edit, TAccepts Accepts);
  State validate(QString& Input, int& Pos) const override;

private:
  QLineEdit* FEdit;
  TAccepts FAccepts;
  QString FCommitted; // the edit's text as it stands
};

// A single-line edit that checks its text on entering, on leaving, on every
// typed character and when its dialog is about to close with OK. Failures
// are handled as InvalidAction says; an EValidation raised by a check in an
// event handler is shown through RunCommand.
class TZRTValidateEdit : public QLineEdit
{
  Q_OBJECT

public:
  using TValidationEvent = std::function<void(QObject* Sender, QString& Text, bool& IsValid)>;
  using TCharValidationEvent = std::function<void(QObject* Sender, QChar& Key)>;
  using TCloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;

  explicit TZRTValidateEdit(QWidget* Parent = nullptr);

  TValidationEvent OnInvalidEntry;
  TValidationEvent OnInvalidRange;
  TCharValidationEvent OnInvalidChar;

  TValidityCheck Validate{veOnExit, veOnKeyPress};
  TInvalidAction InvalidAction{vaNormalize, vaIgnoreChar, vaFocusBack};

  // Assigning a handler adds veOnOwnerCloseQuery to Validate, clearing it
  // removes it.
  void SetOnOwnerCloseQuery(TCloseQueryEvent Handler);
  const TCloseQueryEvent& OnOwnerCloseQuery() const { return FOnOwnerCloseQuery; }

  // Runs the checks; Key 0 checks the whole text. A swallowed character
  // comes back as 0. Raises EValidation where InvalidAction asks for it.
  bool ValidateInput(QChar& Key);

  // 1-based position of the first character that broke the last
  // conversion; 0 when none.
  int ErrorPos() const { return FErrorPos; }
  // The dialog whose close query this edit takes part in (null when none).
  TLocalizerForm* OwnerForm() const { return FOwnerForm; }

  virtual bool IsValidEntry();
  virtual bool IsValidChar(QChar& Key);
  virtual bool IsInRange();
  virtual void Normalize();
  virtual void FocusBack();
  virtual void GetRangeMessage(QString& S);

protected:
  bool event(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

  int FErrorPos = 0;

private:
  bool Acts() const { return !InvalidAction.Empty() && !InvalidAction.Contains(vaIgnore); }
  void HookOwnerForm();
  void OwnerCloseQuery(QObject* Sender, bool& CanClose);

  TCloseQueryEvent FOnOwnerCloseQuery;
  QPointer<TLocalizerForm> FOwnerForm;
};

// The setting of the program's dialogs: a character that is no part of a
// number is swallowed (a whole-number field also says so); a text that is
// no number gets the "Falscher Eintrag" message (naming the field by its
// label) and the focus back, an emptied field the focus back; a number
// outside the field's range gets the range message and the focus back,
// when the field is left and, with OnClose, when its dialog is about to
// close with OK.
void SetFormChecks(TZRTValidateEdit& Edit, bool OnClose = true);

// An edit for an integer with an optional range (active when
// LowerLimit < UpperLimit). A character that is no part of a whole number,
// typed or pasted, is refused with the "IDS_VXFalscherBuchstabe" message:
// dropped without a word, "30.5" would be 305.
class TZRTIntegerEdit : public TZRTValidateEdit
{
  Q_OBJECT

public:
  explicit TZRTIntegerEdit(QWidget* Parent = nullptr);

  int UpperLimit = 0;
  int LowerLimit = 0;
  // The text as an integer; LowerLimit when it is none. No range check.
  int GetValue() const;
  void SetValue(int Value);

  bool IsValidEntry() override;
  bool IsValidChar(QChar& Key) override;
  bool IsInRange() override;
  void Normalize() override;
  void GetRangeMessage(QString& S) override;
};

// An edit for a floating-point number with an optional range. A point and
// a comma both stand for the decimal sign.
class TZRTFloatEdit : public TZRTValidateEdit
{
  Q_OBJECT

public:
  explicit TZRTFloatEdit(QWidget* Parent = nullptr);

  double UpperLimit = 0;
  double LowerLimit = 0;
  double GetValue() const;
  void SetValue(double Value);

  bool IsValidEntry() override;
  bool IsValidChar(QChar& Key) override;
  bool IsInRange() override;
  void Normalize() override;
  void GetRangeMessage(QString& S) override;

private:
  QChar FDecimalSep; // the locale's at creation; a typed point or comma becomes it
};
