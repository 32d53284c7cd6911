// The document window's style-template commands: save the document as a
// template, manage the templates.
#include "editor/ui/Child.h"

#include "core/Localizer.h"
#include "core/ui/DlgInputQuery.h"
#include "document/DocumentFile.h"
#include "document/EtikettFiler.h"
#include "newdoc/StyleTemplates.h"
#include "newdoc/ui/DlgVorlagenVerwalten.h"
#include "platform/Services.h"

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
