#include "richtext/TextbausteinGruppe.h"

#include "core/Exception.h"
#include "core/RegIniFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Snippet files are a few kilobytes; anything far larger is not one.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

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

int TTextbausteinGruppe::LoadFromFile(const QString& FileName)
{
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(FileName);
  if (!f || f->size() > MaxFileSize)
    return 0;
  return LoadFromStream(*f);
}

int TTextbausteinGruppe::LoadFromStream(QIODevice& Stream)
{
  // An empty file holds no snippets; it is no broken one.
  if (Stream.atEnd())
    return 0;
  CurrentGroup = this;
  CurrentSnippet = nullptr;
  FDepth = 0;
  QXmlStreamReader xml(&Stream);
  int tooDeepAt = 0;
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
    while (!xml.atEnd() && tooDeepAt == 0) {
      switch (xml.readNext()) {
      case QXmlStreamReader::StartElement:
        flush();
        if (!StartTag(xml.name().toString(), xml.attributes().value(QLatin1String("title")).toString()))
          tooDeepAt = int(std::max<qint64>(1, xml.lineNumber()));
        break;
      case QXmlStreamReader::EndElement:
        flush();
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
    flush();
  } catch (...) {
    CurrentGroup = nullptr;
    CurrentSnippet = nullptr;
    throw;
  }
  CurrentGroup = nullptr;
  CurrentSnippet = nullptr;
  if (tooDeepAt > 0)
    return tooDeepAt;
  return xml.hasError() ? int(std::max<qint64>(1, xml.lineNumber())) : 0;
}

bool TTextbausteinGruppe::StartTag(const QString& Name, const QString& GroupTitle)
{
  if (Name == QLatin1String("group")) {
    // The tree is built, shown and freed by walks that go as deep as it
    // does: a file must not decide how deep they go.
    if (FDepth >= MaxDepth)
      return false;
    ++FDepth;
    auto g = std::make_unique<TTextbausteinGruppe>(CurrentGroup);
    g->Title = GroupTitle;
    TTextbausteinGruppe* p = g.get();
    CurrentGroup->Groups.push_back(std::move(g));
    CurrentGroup = p;
  } else if (Name == QLatin1String("baustein")) {
    CurrentGroup->Snippets.push_back(std::make_unique<TTextbaustein>());
    CurrentSnippet = CurrentGroup->Snippets.back().get();
  }
  return true;
}

void TTextbausteinGruppe::EndTag(const QString& Name)
{
  // An end tag too many leaves the root the current group.
  if (Name == QLatin1String("group")) {
    if (CurrentGroup->Parent) {
      CurrentGroup = CurrentGroup->Parent;
      --FDepth;
    }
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
