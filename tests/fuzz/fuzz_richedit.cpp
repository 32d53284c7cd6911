// libFuzzer target for the rich-text editing control: any bytes are loaded
// and saved; what was saved is in the control's own form and the drawer
// reads it; loading and saving that again gives the same bytes (what the
// control writes is a fixed point of reading and writing). A difference, a
// text not in its own form or an error of the drawer on it aborts.
#include "core/Exception.h"
#include "document/RTFTextCodePages.h"
#include "platform/RichEdit.h"
#include "richtext/RTFBasicDrawer.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QByteArray Input(reinterpret_cast<const char*>(Data), qsizetype(Size));
  platform::RichEdit Edit(&DocumentRichTextCodePages());
  Edit.LoadRTF(Input);
  const QByteArray First = Edit.SaveRTF();
  // What the control writes is in its own form (texts of documents saved
  // here then wait with their rewrite when they are read), except control
  // characters inside a field, which it writes as \'0x or \'1x: such texts
  // are rewritten at once on reading.
  const bool ControlCharacters = First.contains("\\'0") || First.contains("\\'1");
  if (!ControlCharacters && !platform::RichEdit::IsOwnForm(First)) {
    std::fprintf(stderr, "saved text not in the control's own form\n%s\n", First.constData());
    std::abort();
  }

  TRTFBasicDrawer D;
  try {
    D.SetRTF(First);
  } catch (const Exception& E) {
    // Only the cap on the number of words may refuse the control's text.
    if (D.Tokens().size() < size_t(TRTFBasicDrawer::MaxTokens)) {
      std::fprintf(stderr, "drawer refused the saved text: %s\n%s\n", qPrintable(E.Message()),
                   First.constData());
      std::abort();
    }
  }

  platform::RichEdit Again(&DocumentRichTextCodePages());
  Again.LoadRTF(First);
  const QByteArray Second = Again.SaveRTF();
  if (Second != First) {
    std::fprintf(stderr, "second save differs\n--- first:\n%s\n--- second:\n%s\n", First.constData(),
                 Second.constData());
    std::abort();
  }
  return 0;
}
