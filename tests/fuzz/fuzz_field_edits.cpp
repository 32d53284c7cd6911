// libFuzzer target for editing merge fields in the text dialogs' editor:
// the input's bytes choose the steps (see FieldEditSequence.h: the first
// byte of a step picks it, the next ones its character, field, key or
// format). A step whose result differs from the model of the text, a
// character beside a field that took on the field's format, or a saved
// text that does not read back with every character and field aborts.
#include "FieldEditSequence.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Kept to the end of the process: a widget application torn down among
  // the other statics at exit crashes there.
  static QApplication* App = new QApplication(*argc, *argv);
  (void)App;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const std::string problem = field_edit_sequence::RunEdits(Data, Size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
