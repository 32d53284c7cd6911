#include "ProbeSource.h"

#include "core/Localizer.h"
#include "printing/SourceConnection.h"
#include "printing/SourceReader.h"

#include <QFile>
#include <QFileInfo>

namespace {

class TProbeReader final : public TSourceReader
{
public:
  QStringList Tables(const QString& File, TReadProgress*) const override
  {
    return {QFileInfo(File).completeBaseName()};
  }
  void ReadTable(const QString& File, const QString&, TDataSet& Out, TReadProgress*) const override
  {
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
      throw Exception(GetLangText(QStringLiteral("IDS_DQ_FEHLT")));
    const QString text = QString::fromUtf8(f.read(datasource::MaxFileBytes));
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    Out.Clear();
    for (const QString& name : lines.value(0).split(u'|'))
      Out.Fields.push_back({name.trimmed(), TFieldType::String, 0});
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QStringList values = lines[i].split(u'|');
      if (values.size() != qsizetype(Out.Fields.size()))
        throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
      std::vector<QVariant> row(values.begin(), values.end());
      Out.AppendRow(row);
    }
  }
};

const TSourceReader& ProbeReader()
{
  static const TProbeReader R{};
  return R;
}

// The test build's registration line.
const bool ProbeSourceRegistered = (RegisterSourceKind({ProbeSourceKind, "probe", true, ProbeReader}), true);

} // namespace

int UnknownSourceKind()
{
  (void)ProbeSourceRegistered;
  return SourceKindNumbers().last() + 1;
}
