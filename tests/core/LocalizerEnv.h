#pragma once

// A fresh process-wide localiser with the program's defaults, reading its
// language texts from a private folder, with fake services and private
// settings. Everything is put back afterwards.

#include "SettingsEnv.h"
#include "common/FakeServices.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"

#include <QFile>
#include <QTemporaryDir>

class TLocalizerEnv
{
public:
  explicit TLocalizerEnv(bool ResWriteMode = false)
  {
    auto l = std::make_unique<TLocalizer>(ResWriteMode);
    RegisterGlobalDefaultTexts(*l);
    l->SetLanguageFolder(FLang.path());
    ResetLocalizer(std::move(l));
  }
  ~TLocalizerEnv() { ResetLocalizer(); }
  TLocalizerEnv(const TLocalizerEnv&) = delete;
  TLocalizerEnv& operator=(const TLocalizerEnv&) = delete;

  // Writes language Index's texts as the program ships them: UTF-16LE with
  // its mark and CR LF.
  void WriteLanguage(int Index, const QString& Text)
  {
    QByteArray bytes("\xFF\xFE", 2);
    QString t = Text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    for (QChar c : t) {
      bytes.append(char(c.unicode() & 0xFF));
      bytes.append(char(c.unicode() >> 8));
    }
    QFile f(LanguageFile(Index));
    if (f.open(QIODevice::WriteOnly))
      f.write(bytes);
  }
  void RemoveLanguage(int Index) { QFile::remove(LanguageFile(Index)); }
  QString LanguageFile(int Index) const { return FLang.path() + QStringLiteral("/%1.ini").arg(100 + Index); }
  QString LanguageFolder() const { return FLang.path(); }

  TSettingsEnv Settings;
  FakeServices Fakes;

private:
  QTemporaryDir FLang;
};
