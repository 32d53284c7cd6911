#include "core/ui/ZRTValidateEdit.h"

#include "core/Localizer.h"
#include "core/NumberEntry.h"
#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/KeyChar.h"
#include "core/ui/LocalizerForm.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

TValidationMessages& Messages()
{
  static TValidationMessages M{QStringLiteral("Falscher Eintrag %s im Feld %s"),
                               QStringLiteral("Wert muß zwischen %f und %f liegen"),
                               QStringLiteral("Falscher Buchstabe %s in der Eingabe!")};
  return M;
}

// Formats a message text; a broken translation shows the text as it stands.
QString FormatOr(const QString& Pattern, const QVariantList& Args)
{
  try {
    return Format(Pattern, Args);
  } catch (const Exception&) {
    return Pattern;
  }
}

// The name the user sees for a field: its label's caption without the
// accelerator's "&" and the closing colon; the object's name where it has
// no label.
QString FieldName(const QWidget* Edit)
{
  if (const QWidget* Window = Edit->window())
    for (const QLabel* L : Window->findChildren<QLabel*>())
      if (L->buddy() == Edit) {
        QString Name = L->text();
        Name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        Name = Name.trimmed();
        while (Name.endsWith(u':'))
          Name.chop(1);
        if (!Name.isEmpty())
          return Name;
      }
  return Edit->objectName();
}

} // namespace

const TValidationMessages& ValidationMessages() { return Messages(); }

QString InvalidCharMessage(QChar C) { return FormatOr(ValidationMessages().FalscherBuchstabe, {QString(C)}); }

// --- TCharRefusingValidator

TCharRefusingValidator::TCharRefusingValidator(QLineEdit* Edit, TAccepts Accepts)
  : QValidator(Edit), FEdit(Edit), FAccepts(std::move(Accepts)), FCommitted(Edit->text())
{
  // validate() runs before textChanged: FCommitted is the text before an
  // edit while it is checked.
  connect(Edit, &QLineEdit::textChanged, this, [this](const QString& Text) { FCommitted = Text; });
}

QValidator::State TCharRefusingValidator::validate(QString& Input, int& Pos) const
{
  if (!FAccepts)
    return Acceptable;
  const QString Trimmed = Input.trimmed();
  if (Trimmed.size() != Input.size()) {
    Pos = std::clamp(Pos - int(Input.indexOf(Trimmed)), 0, int(Trimmed.size()));
    Input = Trimmed;
  }
  auto refused = [&](const QString& Text) {
    return std::count_if(Text.begin(), Text.end(), [&](QChar C) { return !FAccepts(C); });
  };
  if (refused(Input) <= refused(FCommitted))
    return Acceptable;
  // The character the edit brought in (where the text held others before).
  QChar First;
  for (QChar C : Input)
    if (!FAccepts(C) && !FCommitted.contains(C)) {
      First = C;
      break;
    }
  for (QChar C : Input)
    if (First.isNull() && !FAccepts(C))
      First = C;
  // The program's own setText comes here too and is taken all the same;
  // only an edit of the user's is turned back, which leaves the text as it
  // was before.
  QTimer::singleShot(0, FEdit, [Edit = QPointer<QLineEdit>(FEdit), Before = FCommitted, First] {
    if (Edit && Edit->text() == Before)
      ShowCommandError(InvalidCharMessage(First));
  });
  return Invalid;
}

void SetValidationMessages(const TValidationMessages& M) { Messages() = M; }

void LocalizeValidationMessages()
{
  SetValidationMessages({GetLangText(QStringLiteral("IDS_VXFalscherEintrag")),
                         GetLangText(QStringLiteral("IDS_VXOutOfRange")),
                         GetLangText(QStringLiteral("IDS_VXFalscherBuchstabe"))});
}

namespace {

// A limit in the range message: two decimals, more where two would show
// another number (0.001 is no "0,00").
QString RangeLimitPattern(double Limit)
{
  for (int Places = 2; Places < 6; ++Places)
    if (std::abs(RoundDecimals(Limit, Places) - Limit) <= 1e-9 * std::max(1.0, std::abs(Limit)))
      return QStringLiteral("%.%1f").arg(Places);
  return QStringLiteral("%.6f");
}

} // namespace

void SetFormChecks(TZRTValidateEdit& Edit, bool OnClose)
{
  const bool Refuses = Edit.InvalidAction.Contains(vaInvalidCharException);
  // A text that is no number (typed "Eee,") is named as one out of range
  // is: OK then does not leave the dialog open without a word.
  Edit.InvalidAction = {vaNormalize, vaIgnoreChar, vaFocusBack, vaFocusException, vaOutOfRangeException};
  if (Refuses)
    Edit.InvalidAction.Include(vaInvalidCharException);
  Edit.Validate = {veOnExit, veOnKeyPress};
  if (OnClose)
    Edit.Validate.Include(veOnOwnerCloseQuery);
}

// --- TZRTValidateEdit

TZRTValidateEdit::TZRTValidateEdit(QWidget* Parent) : QLineEdit(Parent)
{
  HookOwnerForm();
  // A pasted text meets the check a typed character meets, where the field
  // refuses with a message what it does not take.
  setValidator(new TCharRefusingValidator(this, [this](QChar C) {
    if (!Validate.Contains(veOnKeyPress) || !Acts() || !InvalidAction.Contains(vaInvalidCharException))
      return true;
    QChar Key = C;
    return C.unicode() >= 32 && IsValidChar(Key);
  }));
}

void TZRTValidateEdit::SetOnOwnerCloseQuery(TCloseQueryEvent Handler)
{
  FOnOwnerCloseQuery = std::move(Handler);
  if (FOnOwnerCloseQuery)
    Validate.Include(veOnOwnerCloseQuery);
  else
    Validate.Exclude(veOnOwnerCloseQuery);
}

void TZRTValidateEdit::HookOwnerForm()
{
  if (FOwnerForm)
    return;
  TLocalizerForm* Form = nullptr;
  for (QWidget* W = parentWidget(); W && !Form; W = W->parentWidget())
    Form = qobject_cast<TLocalizerForm*>(W);
  if (!Form)
    return;
  FOwnerForm = Form;
  // The previous handler travels in the closure, so the chain stays whole
  // when an edit goes before its dialog.
  QPointer<TZRTValidateEdit> Self(this);
  TLocalizerForm::TCloseQueryEvent Previous = Form->OnCloseQuery;
  Form->OnCloseQuery = [Self, Previous](QObject* Sender, bool& CanClose) {
    if (Previous)
      Previous(Sender, CanClose);
    if (Self)
      Self->OwnerCloseQuery(Sender, CanClose);
  };
}

void TZRTValidateEdit::OwnerCloseQuery(QObject* Sender, bool& CanClose)
{
  // A field the user cannot reach (switched off, or on a page of the
  // dialog not shown) cannot be put right: it does not hold the dialog.
  if (CanClose && Validate.Contains(veOnOwnerCloseQuery) && isEnabled()) {
    QChar Key;
    CanClose = ValidateInput(Key);
  }
  if (FOnOwnerCloseQuery)
    FOnOwnerCloseQuery(Sender, CanClose);
}

bool TZRTValidateEdit::ValidateInput(QChar& Key)
{
  if (!Key.isNull()) {
    const QChar Typed = Key;
    bool Valid = IsValidChar(Key);
    if (!Valid && Acts()) {
      if (OnInvalidChar) {
        OnInvalidChar(this, Key);
        Valid = IsValidChar(Key);
      }
      if (!Valid) {
        if (InvalidAction.Contains(vaIgnoreChar))
          Key = QChar();
        if (InvalidAction.Contains(vaInvalidCharException))
          throw EValidation(FormatOr(ValidationMessages().FalscherBuchstabe, {QString(Typed)}));
      }
    }
    return Valid;
  }

  bool Valid = IsValidEntry();
  if (!Valid && Acts()) {
    QString Text = text();
    if (OnInvalidEntry)
      OnInvalidEntry(this, Text, Valid);
    if (!Valid) {
      if (InvalidAction.Contains(vaFocusBack))
        FocusBack();
      // An emptied field is no wrong entry to name: it keeps the focus.
      if (InvalidAction.Contains(vaFocusException) && !Text.trimmed().isEmpty())
        throw EValidation(FormatOr(ValidationMessages().FalscherEintrag, {Text, FieldName(this)}));
      return false;
    }
    setText(Text);
  }

  Valid = IsInRange();
  if (!Valid && Acts()) {
    QString Text = text();
    if (OnInvalidRange)
      OnInvalidRange(this, Text, Valid);
    if (!Valid) {
      if (InvalidAction.Contains(vaFocusBack))
        FocusBack();
      if (InvalidAction.Contains(vaOutOfRangeException)) {
        QString S;
        GetRangeMessage(S);
        throw EValidation(S);
      }
      return false;
    }
    setText(Text);
  }

  if (Valid && InvalidAction.Contains(vaNormalize))
    Normalize();
  return Valid;
}

bool TZRTValidateEdit::IsValidEntry()
{
  FErrorPos = 0;
  return true;
}

bool TZRTValidateEdit::IsValidChar(QChar&)
{
  FErrorPos = 0;
  return true;
}

bool TZRTValidateEdit::IsInRange()
{
  FErrorPos = 0;
  return true;
}

void TZRTValidateEdit::Normalize() {}

void TZRTValidateEdit::FocusBack()
{
  setFocus(Qt::OtherFocusReason);
  if (FErrorPos >= 1) {
    const int Length = int(text().size());
    setSelection(FErrorPos - 1, Length - FErrorPos + 1);
  }
}

void TZRTValidateEdit::GetRangeMessage(QString& S) { S = ValidationMessages().OutOfRange; }

bool TZRTValidateEdit::event(QEvent* Event)
{
  if (Event->type() == QEvent::ParentChange)
    HookOwnerForm();
  return QLineEdit::event(Event);
}

void TZRTValidateEdit::focusInEvent(QFocusEvent* Event)
{
  QLineEdit::focusInEvent(Event);
  if (Validate.Contains(veOnEnter) && Event->reason() != Qt::ActiveWindowFocusReason &&
      Event->reason() != Qt::PopupFocusReason)
    RunCommand([&] {
      QChar Key;
      ValidateInput(Key);
    });
}

void TZRTValidateEdit::focusOutEvent(QFocusEvent* Event)
{
  QLineEdit::focusOutEvent(Event);
  // Another window coming up (a message box, a menu) is no leaving of the
  // field; checking then would show the same failure again and again.
  if (Validate.Contains(veOnExit) && Event->reason() != Qt::ActiveWindowFocusReason &&
      Event->reason() != Qt::PopupFocusReason) {
    const bool Valid = RunCommand([&] {
      QChar Key;
      ValidateInput(Key);
    });
    // A click that took the focus (on OK, say) showed the message between
    // its press and its release: the release went to the message, and the
    // press reaches its button only now. Let that button up again.
    if (!Valid && Event->reason() == Qt::MouseFocusReason)
      QTimer::singleShot(0, window(), [Form = QPointer<QWidget>(window())] {
        if (!Form || QGuiApplication::mouseButtons() != Qt::NoButton)
          return;
        for (QAbstractButton* B : Form->findChildren<QAbstractButton*>())
          if (B->isDown())
            B->setDown(false);
      });
  }
}

void TZRTValidateEdit::keyPressEvent(QKeyEvent* Event)
{
  const QChar Typed = TypedChar(Event);
  if (Typed.isNull() || !Validate.Contains(veOnKeyPress)) {
    QLineEdit::keyPressEvent(Event);
    return;
  }
  QChar Key = Typed;
  if (!RunCommand([&] { ValidateInput(Key); }) || Key.isNull()) {
    Event->accept();
    return;
  }
  if (Key != Typed && Key.unicode() >= 32) {
    // The character handler typed another character.
    insert(QString(Key));
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

// --- TZRTIntegerEdit

TZRTIntegerEdit::TZRTIntegerEdit(QWidget* Parent) : TZRTValidateEdit(Parent)
{
  InvalidAction.Include(vaInvalidCharException);
  setText(QStringLiteral("0"));
}

int TZRTIntegerEdit::GetValue() const
{
  int V = 0;
  int Pos = 0;
  return TextToInt(text(), V, Pos) ? V : LowerLimit;
}

void TZRTIntegerEdit::SetValue(int Value) { setText(QString::number(Value)); }

bool TZRTIntegerEdit::IsValidEntry()
{
  int V = 0;
  return TextToInt(text(), V, FErrorPos);
}

bool TZRTIntegerEdit::IsValidChar(QChar& Key)
{
  FErrorPos = 0;
  return Key.unicode() == 8 || Key == u'+' || Key == u'-' || (Key >= u'0' && Key <= u'9');
}

bool TZRTIntegerEdit::IsInRange()
{
  FErrorPos = 0;
  if (LowerLimit >= UpperLimit)
    return true;
  const int V = GetValue();
  return LowerLimit <= V && V <= UpperLimit;
}

void TZRTIntegerEdit::Normalize() { SetValue(GetValue()); }

void TZRTIntegerEdit::GetRangeMessage(QString& S)
{
  S = ValidationMessages().OutOfRange;
  S.replace(QStringLiteral("%f"), QStringLiteral("%d"));
  S = FormatOr(S, {LowerLimit, UpperLimit});
}

// --- TZRTFloatEdit

TZRTFloatEdit::TZRTFloatEdit(QWidget* Parent)
  : TZRTValidateEdit(Parent), FDecimalSep(LocaleDecimalSeparator())
{
  setText(FloatToText(0));
}

double TZRTFloatEdit::GetValue() const
{
  double V = 0;
  int Pos = 0;
  return TextToFloatEitherSign(text(), V, Pos) ? V : LowerLimit;
}

void TZRTFloatEdit::SetValue(double Value) { setText(FloatToText(Value)); }

bool TZRTFloatEdit::IsValidEntry()
{
  double V = 0;
  return TextToFloatEitherSign(text(), V, FErrorPos);
}

bool TZRTFloatEdit::IsValidChar(QChar& Key)
{
  FErrorPos = 0;
  // Either decimal sign is typed as the locale's, so the field shows one.
  if (IsDecimalSign(Key) || Key == FDecimalSep) {
    Key = FDecimalSep;
    return true;
  }
  return Key.unicode() == 8 || Key == u'+' || Key == u'-' || (Key >= u'0' && Key <= u'9') || Key == u'E' ||
         Key == u'e';
}

bool TZRTFloatEdit::IsInRange()
{
  FErrorPos = 0;
  if (UpperLimit <= LowerLimit)
    return true;
  const double V = GetValue();
  return LowerLimit <= V && V <= UpperLimit;
}

void TZRTFloatEdit::Normalize() { SetValue(GetValue()); }

void TZRTFloatEdit::GetRangeMessage(QString& S)
{
  // Each "%f" in turn takes the places its limit needs.
  QString Pattern = ValidationMessages().OutOfRange;
  const QString Places[2] = {RangeLimitPattern(LowerLimit), RangeLimitPattern(UpperLimit)};
  qsizetype At = 0;
  for (const QString& P : Places) {
    At = Pattern.indexOf(QStringLiteral("%f"), At);
    if (At < 0)
      break;
    Pattern.replace(At, 2, P);
    At += P.size();
  }
  S = FormatOr(Pattern, {LowerLimit, UpperLimit});
}
