// The document window's style-template commands: save the document as a
// template, manage the templates, write a design wizard's layout file.
#include "editor/ui/Child.h"

#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/Numerics.h"
#include "core/ui/DlgInputQuery.h"
#include "document/DocumentFile.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "newdoc/StyleTemplates.h"
#include "newdoc/ui/DlgVorlagenVerwalten.h"
#include "platform/Services.h"

#include <charconv>
#include <cstdlib>
#include <string>

void TChild::mnuSpeichernVorlageClick()
{
  QString description = GetLangText(QStringLiteral("IDS_STYLENEWPRESET"));
  if (!ExecuteInputQueryDlg(GetLangText(QStringLiteral("IDS_STYLENEWCAPTION")),
                            GetLangText(QStringLiteral("IDS_STYLENEWPROMPT")), description))
    return;
  if (description.isEmpty()) {
    platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_STYLENONAME")), QString(),
                                    platform::MsgType::Error, platform::mbOK);
    return;
  }
  if (!FSession->AcceptLostTexts())
    return;
  // The document first: a template that cannot be written gets no entry.
  SaveStyleTemplate(description, [this](const QString& Path) {
    TEtikettFiler filer(*FSession);
    filer.Save(Path);
  });
  platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_STYLESAVED")), QString(),
                                  platform::MsgType::Information, platform::mbOK);
}

void TChild::mnuVorlagenVerwaltenClick()
{
  TDlgVorlagenVerwalten d(window());
  d.exec();
}

namespace {

// The label's sides as they read: 62.1 mm, not the nearest double of the
// float.
QString TemplateLength(float Value)
{
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, Value);
  return LayoutFloatToStr(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}

} // namespace

// The wizard reads its numbers with ',' as decimal separator whatever the
// desktop's locale; nothing global is switched to write them. The file is
// written anew, so no figure of an earlier layout stays behind.
void TChild::SaveTemplateIni(const QString& FileName)
{
  TMyMemIniFile ini;
  const QString t = QStringLiteral("Template");
  ini.WriteString(t, QStringLiteral("Width"), TemplateLength(Etikett().Breite));
  ini.WriteString(t, QStringLiteral("Height"), TemplateLength(Etikett().Hoehe));
  ini.WriteString(t, QStringLiteral("Landscape"), Etikett().Quer ? QStringLiteral("1") : QStringLiteral("0"));
  if (TEinzelEtikett* d = ActiveDesign())
    d->SaveTemplateIni(ini);
  ini.SaveToFile(FileName);
}
