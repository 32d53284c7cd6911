// libFuzzer target for the rich-text editing control: any bytes are loaded
// and saved; the drawer reads what was saved; loading and saving that again
// gives the same bytes (what the control writes is a fixed point of reading
// and writing). A difference or an error of the drawer on the control's own
// text aborts.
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
