/*
 * Builds the counter figure's text from its fields, stores those fields in document records and
 * undo streams, and steps the number through print jobs. Every text change goes the same way: the
 * fields go through FormatCounterText and UpdateText sets the result as the rich text's plain
 * text. FHoldText stops the base class from rebuilding the text while fields are still being read
 * or copied. A print job runs StartPrintJob, then AfterPrintLabel after each label, with
 * LabelState and SetLabelState to snapshot and restore the number, then EndPrintJob.
 */
#include "document/Zaehlerfeld.h"

#include "core/CodePage.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/RTFTextCodePages.h"
#include "document/UndoStream.h"
#include "platform/RtfTokenizer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The code pages an RTF text's font table names (\fcharset), each once.
class CounterCharsets : public platform::rtf::TokenListener
{
public:
  // Code pages in the order the font table first names them, without 0 and without duplicates, at
  // most 16.
  std::vector<int> CodePages;
  void RtfText(const char*, qsizetype) override {}
  void RtfUnicode(char16_t, const char*, qsizetype) override {}
  void RtfGroup(int) override {}
  // Only a \fcharset control that carries a number counts; a charset with no known code page (0)
  // is skipped.
  void RtfControl(std::string_view Name, bool HasNumber, int Number) override
  {
    if (!HasNumber || platform::rtf::WordOf(Name) != platform::rtf::wFcharset)
      return;
    const int Cp = platform::rtf::CodePageOfCharset(Number);
    if (Cp != 0 && std::find(CodePages.begin(), CodePages.end(), Cp) == CodePages.end() &&
        CodePages.size() < 16)
      CodePages.push_back(Cp);
  }
};

} // namespace

// Example: Value -7, Digits 3, Prefix "Nr. " and an empty Postfix give "7", then "007" after
// padding, then "-007", so the result is "Nr. -007". Digits above 255 are clamped to 255, and a
// negative Digits means no padding.
QString FormatCounterText(int32_t Value, const QString& Prefix, const QString& Postfix, int32_t Digits)
{
  // The magnitude of INT32_MIN does not fit an int32_t.
  const int64_t v = Value;
  QString Number = QString::number(v < 0 ? -v : v);
  const int32_t Places = Digits < 0 ? 0 : std::min(Digits, MaxCounterDigits);
  if (Number.size() < Places)
    Number.prepend(QString(Places - Number.size(), QLatin1Char('0')));
  if (v < 0)
    Number.prepend(QLatin1Char('-'));
  return Prefix + Number + Postfix;
}

int32_t AddCounterIncrement(int32_t Value, int32_t Increment)
{
  // The addition is done unsigned so it wraps modulo 2^32 and does not overflow as a signed value;
  // INT32_MAX + 1 gives INT32_MIN.
  return int32_t(uint32_t(Value) + uint32_t(Increment));
}

TZaehlerfeld::TZaehlerfeld(TDocumentContext* Child) : TRTFText(Child)
{
  Kind = fkZaehlerfeld;
  // A placeholder text; Recalc replaces it with the counter text as soon as FHoldText is clear.
  SetPlainText(QStringLiteral("Zählerfeld"));
}

TZaehlerfeld::~TZaehlerfeld() = default;

void TZaehlerfeld::UpdateText() { SetPlainText(FormatCounterText(Value, Prefix, Postfix, Digits)); }

void TZaehlerfeld::Recalc()
{
  // The base class's layout comes first, so the counter text it sets is never overwritten by that
  // step.
  TRTFText::Recalc();
  if (!FHoldText)
    UpdateText();
}

void TZaehlerfeld::WriteData(TEtikettFiler& Filer)
{
  TRTFText::WriteData(Filer);
  // The order here must match ReadData field for field.
  Filer.WriteInteger(RecordVersion);
  Filer.WriteString(Prefix);
  Filer.WriteString(Postfix);
  Filer.WriteInteger(Value);
  Filer.WriteInteger(Increment);
  Filer.WriteInteger(Digits);
  Filer.WriteBoolean(KeepValue);
}

void TZaehlerfeld::ReadData(TEtikettFiler& Filer)
{
  // Without the hold, the base ReadData's own Recalc would set a text made from the defaults or
  // from earlier fields. The flag is cleared on failure too, and the exception is passed on.
  FHoldText = true;
  try {
    TRTFText::ReadData(Filer);
  } catch (...) {
    FHoldText = false;
    throw;
  }
  FHoldText = false;
  (void)Filer.ReadInteger(); // the version; nothing depends on it yet
  // The affixes are read as raw bytes because their code page is only settled by ReadAffixes.
  const QByteArray PrefixBytes = Filer.ReadAnsiString();
  const QByteArray PostfixBytes = Filer.ReadAnsiString();
  ReadAffixes(PrefixBytes, PostfixBytes);
  Value = Filer.ReadInteger();
  Increment = Filer.ReadInteger();
  Digits = Filer.ReadInteger();
  KeepValue = Filer.ReadBoolean();
  // A loaded document starts with no print job pending, so the restore value equals the read
  // number.
  SavedValue = Value;
  // The hold is off by now, so this Recalc rebuilds the text from the fields just read.
  Recalc();
}

void TZaehlerfeld::ReadAffixes(const QByteArray& PrefixBytes, const QByteArray& PostfixBytes)
{
  // The default decoding is tried first. Pure ASCII bytes decode the same in every code page, so
  // that case ends at once.
  Prefix = RecordBytesToText(PrefixBytes);
  Postfix = RecordBytesToText(PostfixBytes);
  const auto Ascii = [](const QByteArray& B) {
    return std::all_of(B.begin(), B.end(), [](char C) { return uchar(C) < 0x80; });
  };
  if (Ascii(PrefixBytes) && Ascii(PostfixBytes))
    return;
  // The bytes are of the code page of the system that saved the document.
  // The stored rich text holds the same counter text in the code pages its
  // fonts name: the one of them that gives that text is the saver's.
  const QByteArray& Rtf = RTFText();
  platform::RichEdit Edit(&DocumentRichTextCodePages());
  Edit.LoadRTF(Rtf);
  QString Shown = Edit.PlainText();
  // The paragraph the text ends in is no part of the counter text.
  while (Shown.endsWith(u'\n') || Shown.endsWith(QChar::ParagraphSeparator) || Shown.endsWith(u'\r'))
    Shown.chop(1);
  // The length check keeps a prefix and a postfix from sharing characters. With Shown "AB", Pre
  // "AB" and Post "B", 2 < 3 fails even though both ends match.
  const auto Fits = [&](const QString& Pre, const QString& Post) {
    return Shown.size() >= Pre.size() + Post.size() && Shown.startsWith(Pre) && Shown.endsWith(Post);
  };
  if (Fits(Prefix, Postfix))
    return;
  // Each code page the font table names is tried in turn, and the first one whose decoding fits is
  // used. If none fits, the default decoding from above stays.
  CounterCharsets Charsets;
  platform::rtf::Tokenizer T(Charsets);
  T.Read(Rtf);
  for (int Cp : Charsets.CodePages) {
    const QString Pre = RecordBytesToText(PrefixBytes, Cp), Post = RecordBytesToText(PostfixBytes, Cp);
    if (Fits(Pre, Post)) {
      Prefix = Pre;
      Postfix = Post;
      return;
    }
  }
}

std::unique_ptr<TFigure> TZaehlerfeld::Clone() const
{
  // The copy is built in the same context and filled by Assign, so it goes through the same hold
  // and Recalc.
  auto F = std::make_unique<TZaehlerfeld>(Child());
  F->Assign(*this);
  return F;
}

void TZaehlerfeld::Assign(const TFigure& Source)
{
  const TZaehlerfeld& S = CheckClass<TZaehlerfeld>(Source);
  // Same hold as in ReadData: the base Assign must not build a text before the counter fields are
  // copied.
  FHoldText = true;
  try {
    TRTFText::Assign(Source);
  } catch (...) {
    FHoldText = false;
    throw;
  }
  FHoldText = false;
  Prefix = S.Prefix;
  Postfix = S.Postfix;
  Value = S.Value;
  // SavedValue is copied as well, so a clone taken during a print job restores to the same start.
  SavedValue = S.SavedValue;
  Increment = S.Increment;
  Digits = S.Digits;
  KeepValue = S.KeepValue;
  Recalc();
}

void TZaehlerfeld::SaveToStream(QIODevice& Stream)
{
  TRTFText::SaveToStream(Stream);
  // The undo record has no version number and no SavedValue; the order must match LoadFromStream.
  UndoWriteString(Stream, Prefix);
  UndoWriteString(Stream, Postfix);
  UndoWriteInteger(Stream, Value);
  UndoWriteInteger(Stream, Increment);
  UndoWriteInteger(Stream, Digits);
  UndoWriteBoolean(Stream, KeepValue);
}

void TZaehlerfeld::LoadFromStream(QIODevice& Stream)
{
  // The restored rich text already reads as these fields make it.
  FHoldText = true;
  try {
    TRTFText::LoadFromStream(Stream);
  } catch (...) {
    FHoldText = false;
    throw;
  }
  FHoldText = false;
  // Read in the order SaveToStream wrote. No Recalc follows, because the restored rich text
  // already shows these values.
  Prefix = UndoReadString(Stream);
  Postfix = UndoReadString(Stream);
  Value = UndoReadInteger(Stream);
  Increment = UndoReadInteger(Stream);
  Digits = UndoReadInteger(Stream);
  KeepValue = UndoReadBoolean(Stream);
}

// The number the job starts from, used by EndPrintJob to go back to it.
void TZaehlerfeld::StartPrintJob() { SavedValue = Value; }

void TZaehlerfeld::AfterPrintLabel()
{
  // Example: Value 5, Increment 2 and Digits 2 make the next label show "07".
  Value = AddCounterIncrement(Value, Increment);
  UpdateText();
}

QByteArray TZaehlerfeld::LabelState() const
{
  // The four bytes of Value in the machine's byte order; SetLabelState reads them back the same
  // way.
  return QByteArray(reinterpret_cast<const char*>(&Value), sizeof Value);
}

void TZaehlerfeld::SetLabelState(const QByteArray& State)
{
  // A state of any other size is ignored and leaves the number unchanged.
  if (State.size() != sizeof Value)
    return;
  int32_t V = 0;
  std::memcpy(&V, State.constData(), sizeof V);
  // The same number needs no new text, so the rebuild is skipped.
  if (V == Value)
    return;
  Value = V;
  UpdateText();
}

void TZaehlerfeld::EndPrintJob(bool IsPreview)
{
  TRTFText::EndPrintJob(IsPreview);
  // A kept number after a real print marks the document as changed, so the advanced value can be
  // saved. A preview always goes back to the start value.
  if (KeepValue && !IsPreview) {
    if (Child())
      Child()->SetModified(true);
    return;
  }
  Value = SavedValue;
  UpdateText();
}

TZaehlerfeldValues TZaehlerfeld::Values() const
{
  TZaehlerfeldValues V;
  V.Prefix = Prefix;
  V.Postfix = Postfix;
  V.Value = Value;
  V.Increment = Increment;
  V.Digits = Digits;
  V.KeepValue = KeepValue;
  return V;
}

// Neither the text nor SavedValue is touched; the caller runs UpdateText.
void TZaehlerfeld::SetValues(const TZaehlerfeldValues& V)
{
  Prefix = V.Prefix;
  Postfix = V.Postfix;
  Value = V.Value;
  Increment = V.Increment;
  Digits = V.Digits;
  KeepValue = V.KeepValue;
}

bool TZaehlerfeld::EditProperties()
{
  // The dialog edits a copy, so Cancel leaves the figure as it was.
  TZaehlerfeldValues V = Values();
  if (!FigureDialogs().ExecuteZaehlerfeldDlg(V))
    return false;
  // A text the figure cannot take (more words than a drawer takes whole)
  // changes nothing: the reason is raised, the counter stays as it was.
  const TZaehlerfeldValues Before = Values();
  SetValues(V);
  try {
    UpdateText();
  } catch (...) {
    SetValues(Before);
    throw;
  }
  // Repainting happens only once the new text has been set without an exception.
  Invalidate();
  return true;
}
