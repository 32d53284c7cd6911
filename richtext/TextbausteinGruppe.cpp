#include "richtext/TextbausteinGruppe.h"

#include "core/Exception.h"
#include "core/RegIniFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

bool IsLineBreak(QChar C) { return C == QLatin1Char('\n') || C == QLatin1Char('\r'); }

// Line breaks off the end, then off the start.
QString TrimLineBreaks(const QString& Text)
{
  qsizetype end = Text.size();
  while (end > 0 && IsLineBreak(Text[end - 1]))
    --end;
  qsizetype start = 0;
  while (start < end && IsLineBreak(Text[start]))
    ++start;
  return Text.mid(start, end - start);
}

} // namespace

QString TextbausteinFileName()
{
  return ProgramFolder() + QStringLiteral("Zurma Lumarel Darozerud Textbausteine.xml");
}

void TTextbausteinGruppe::Clear()
{
  Title.clear();
  Groups.clear();
  Snippets.clear();
}

TTextbausteinGruppe::TReadResult TTextbausteinGruppe::LoadFromFile(const QString& FileName)
{
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(FileName);
  if (!f)
    return {};
  if (f->size() > MaxFileSize)
    return {TReadResult::TooLarge, 0, f->size()};
  return LoadFromStream(*f);
}

TTextbausteinGruppe::TReadResult TTextbausteinGruppe::LoadFromStream(QIODevice& Stream)
{
  // An empty file holds no snippets; it is no broken one.
  if (Stream.atEnd())
    return {};
  CurrentGroup = this;
  CurrentSnippet = nullptr;
  QXmlStreamReader xml(&Stream);
  TReadResult result;
  // Every element counts, not only groups: the reader keeps each open
  // element, so a file must not decide how many it holds open at once, and
  // the tree is built, shown and freed by walks that go as deep as it does.
  int depth = 0;
  // Character data arrives in pieces (around entities, for instance); one
  // run of it is one text.
  QString pending;
  auto flush = [&] {
    // White space between elements is no text.
    if (!pending.trimmed().isEmpty())
      TextRead(pending);
    pending.clear();
  };
  try {
    while (!xml.atEnd() && result.Stop == TReadResult::Whole) {
      switch (xml.readNext()) {
      case QXmlStreamReader::StartElement:
        flush();
        if (++depth > MaxDepth) {
          result = {TReadResult::TooDeep, int(std::max<qint64>(1, xml.lineNumber())), 0};
          break;
        }
        StartTag(xml.name().toString(), xml.attributes().value(QLatin1String("title")).toString());
        break;
      case QXmlStreamReader::EndElement:
        flush();
        --depth;
        EndTag(xml.name().toString());
        break;
      case QXmlStreamReader::Characters:
        if (xml.isCDATA()) {
          flush();
          TextRead(xml.text().toString());
        } else {
          pending += xml.text();
        }
        break;
      default: flush(); break;
      }
    }
    if (result.Stop == TReadResult::Whole)
      flush();
  } catch (...) {
    CurrentGroup = nullptr;
    CurrentSnippet = nullptr;
    throw;
  }
  CurrentGroup = nullptr;
  CurrentSnippet = nullptr;
  if (result.Stop == TReadResult::Whole && xml.hasError())
    result = {TReadResult::Broken, int(std::max<qint64>(1, xml.lineNumber())), 0};
  return result;
}

void TTextbausteinGruppe::StartTag(const QString& Name, const QString& GroupTitle)
{
  if (Name == QLatin1String("group")) {
    auto g = std::make_unique<TTextbausteinGruppe>(CurrentGroup);
    g->Title = GroupTitle;
    TTextbausteinGruppe* p = g.get();
    CurrentGroup->Groups.push_back(std::move(g));
    CurrentGroup = p;
  } else if (Name == QLatin1String("baustein")) {
    CurrentGroup->Snippets.push_back(std::make_unique<TTextbaustein>());
    CurrentSnippet = CurrentGroup->Snippets.back().get();
  }
}

void TTextbausteinGruppe::EndTag(const QString& Name)
{
  // An end tag too many leaves the root the current group.
  if (Name == QLatin1String("group")) {
    if (CurrentGroup->Parent)
      CurrentGroup = CurrentGroup->Parent;
  } else if (Name == QLatin1String("baustein")) {
    CurrentSnippet = nullptr;
  }
}

void TTextbausteinGruppe::TextRead(const QString& Text)
{
  if (!CurrentSnippet)
    throw Exception(QStringLiteral("Kein aktueller Baustein: ") + Text);
  CurrentSnippet->Text = TrimLineBreaks(Text);
}
