/*
 * Forwards the rich-text control's code-page decoding, encoding and fits-in-page test to the core
 * code-page functions through one shared object.
 */
#include "document/RTFTextCodePages.h"

#include "core/CodePage.h"

namespace {

class DocumentPages : public platform::RichTextCodePages
{
public:
  QString Decode(const QByteArray& Bytes, int CodePage) const override
  {
    return AnsiToUnicode(Bytes, CodePage);
  }
  bool Holds(const QString& Text, int CodePage) const override
  {
    return CodePageHolds(Text, CodePage);
  }
  QByteArray Encode(const QString& Text, int CodePage) const override
  {
    return UnicodeToAnsi(Text, CodePage);
  }
};

} // namespace

const platform::RichTextCodePages& DocumentRichTextCodePages()
{
  // Built once, on the first call; the returned reference stays valid until the program ends.
  static const DocumentPages Pages;
  return Pages;
}
