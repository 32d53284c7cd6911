#include "printing/RSCatcher.h"

#include "core/CodePage.h"
#include "core/Localizer.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"
#include "printing/ColumnFormats.h"
#include "printing/DataServer.h"
#include "printing/FilterFelder.h"
#include "printing/SourceReader.h"

namespace {
TDataSourceUi* GUi = nullptr;

std::unique_ptr<TReadProgress> NewProgress() { return GUi ? GUi->Progress() : nullptr; }
} // namespace

void SetDataSourceUi(TDataSourceUi* Ui) { GUi = Ui; }

TDataSourceUi* DataSourceUi() { return GUi; }

// --- TRSCatcher ------------------------------------------------------------------

const QByteArray TRSCatcher::Signature = QByteArrayLiteral("rsCatcher Stream");
const QByteArray TRSCatcher::ColumnNamesMarker = QByteArrayLiteral("ColumnNames");

bool TRSCatcher::Connect()
{
  if (ConnectionString.isEmpty()) {
    int kind = dskAccess;
    QString file, link;
    if (!GUi || !GUi->ChooseSource(kind, file, link))
      return false;
    SourceKind = kind;
    SourcePath = file;
    ConnectionString = link;
  }
  const TSourceKindInfo* info = SourceKindInfo(SourceKind);
  if (!info)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_ARTUNBEKANNT"), {SourceKind}));
  if (IsSingleTableKind(SourceKind))
    Table = SingleTableName(SourceKind, SourcePath);
  // A file source opens the file it names, whatever the stored connection
  // string says.
  if (info->Reader)
    ConnectionString = MakeConnectionString(SourceKind, SourcePath);
  else
    SourcePath.clear();
  const TPasswordAsk ask = [](const QString& Prompt, QString& Password) {
    return GUi && GUi->AskPassword(Prompt, Password);
  };
  // A damaged file keeps what it holds; the user learns that it is not all,
  // by a warning: the table opens.
  const TSourceWarning warn = Warn ? Warn : [](const QString& Text) {
    if (GUi)
      GUi->ShowWarning(Text);
  };
  // Listing the tables of a workbook or database file runs in a child
  // process that a damaged file can keep busy: the progress display shows it
  // and lets the user end it. Sources without a listing need none.
  std::unique_ptr<TReadProgress> progress;
  if (SourceKind != dskOther && !IsSingleTableKind(SourceKind))
    progress = NewProgress();
  FSource = OpenSourceConnection(SourceKind, SourcePath, ConnectionString, ask, warn, progress.get());
  return true;
}

int SortColumnOf(const QList<TDataField>& Fields, const QString& Name, int Stored)
{
  int Found = -1;
  for (int i = 0; i < Fields.size() && Found < 0; ++i)
    if (Fields[i].Name == Name)
      Found = i;
  for (int i = 0; i < Fields.size() && Found < 0; ++i)
    if (Fields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
      Found = i;
  if (Found < 0)
    return 0;
  return Stored < 0 ? -(Found + 1) : Found + 1;
}

QString TRSCatcher::SortName() const
{
  const int sort = qAbs(SortColumn) - 1;
  if (SortColumn == 0)
    return QString();
  if (sort < ColNames.size() && ColNames.size() == ColFormats.size())
    return ColNames[sort];
  // "[Name]" or "\"Name\"", " DESC" after it when descending.
  QString order = OrderByPart.trimmed();
  if (order.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive))
    order.chop(5);
  order = order.trimmed();
  if (order.size() >= 2 && order.startsWith(u'[') && order.endsWith(u']'))
    return order.mid(1, order.size() - 2);
  if (order.size() >= 2 && order.startsWith(u'"') && order.endsWith(u'"'))
    return order.mid(1, order.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
  return order;
}

int TRSCatcher::SortOn(const QList<TDataField>& Fields) const
{
  const QString name = SortName();
  if (SortColumn == 0 || name.isEmpty())
    return qAbs(SortColumn) <= Fields.size() ? SortColumn : 0;
  // The column may have moved; one of its name in another place than the
  // stored one is not taken for it while the stored place holds it.
  const int sort = qAbs(SortColumn) - 1;
  if (sort < Fields.size() && Fields[sort].Name.compare(name, Qt::CaseInsensitive) == 0)
    return SortColumn;
  const int found = SortColumnOf(Fields, name, SortColumn);
  // Left out, the labels would print in the file's order without a word.
  if (found == 0)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SORTFELD"), {name}));
  return found;
}

void TRSCatcher::Query(TDataSet& DataSet)
{
  const auto progress = NewProgress();
  const TColumnFormats formats{ColFormats, ColNames};
  FSource->Run(TQuerySpec{Table, QueryCriteria(), SortColumn, formats}, DataSet, progress.get());
  // The sort belongs to its column by name: where the column moved in the
  // source, the records are read again in its order.
  const int sort = SortOn(DataSet.Fields);
  if (sort != SortColumn) {
    SortColumn = sort;
    FSource->Run(TQuerySpec{Table, QueryCriteria(), SortColumn, formats}, DataSet, progress.get());
  }
  formats.ApplyTo(DataSet);
}

bool TRSCatcher::Choose(TDataSet& DataSet, bool WithDialog)
{
  if (!FSource)
    return false;
  bool result = false;
  if (WithDialog) {
    if (!GUi)
      return false;
    TChooseDataRequest R;
    R.Source = FSource.get();
    R.SingleTable = IsSingleTableKind(SourceKind);
    R.Table = Table;
    R.Where = WhereCondition;
    R.Criteria = QueryCriteria();
    R.SortColumn = SortColumn;
    R.SortName = SortName();
    R.ColFormats = ColFormats;
    R.ColNames = ColNames;
    R.DataSet = &DataSet;
    if (GUi->ChooseData(R)) {
      // The stored formats are those of the stored table: another table
      // takes none of them.
      if (R.Table != Table) {
        ColFormats.clear();
        ColNames.clear();
      }
      Table = R.Table;
      FilterCriteria = R.Criteria;
      WhereCondition = R.Where;
      SortColumn = R.SortColumn;
      result = true;
    }
  } else {
    Query(DataSet);
    result = true;
  }
  if (result) {
    // The formats the user chose, also for the columns this reading did
    // not find: a reading changes none of them.
    const TColumnFormats formats = TColumnFormats{ColFormats, ColNames}.Kept(DataSet);
    ColFormats = formats.Ids;
    ColNames = formats.Names;
    // The stored texts describe the query just run.
    SelectPart = FSource->SelectText(Table);
    const int sort = qAbs(SortColumn) - 1;
    OrderByPart = (SortColumn != 0 && sort < DataSet.FieldCount())
                    ? FSource->OrderText(DataSet.Fields[sort].Name, SortColumn < 0)
                    : QString();
    if (SortColumn != 0 && OrderByPart.isEmpty())
      SortColumn = 0;
    const auto filter = MakeRecordFilter(QueryCriteria(), DataSet.Fields);
    WhereCondition = filter ? filter->StoredCondition() : QString();
    RebuildSQL();
  }
  CloseSource();
  return result;
}

QString TRSCatcher::QueryCriteria() const { return StoredKindsNamed(FilterCriteria, WhereCondition); }

void TRSCatcher::RebuildSQL()
{
  SQL = SelectPart;
  if (!WhereCondition.isEmpty())
    SQL += QStringLiteral(" WHERE ") + WhereCondition;
  if (!OrderByPart.isEmpty())
    SQL += QStringLiteral(" ORDER BY ") + OrderByPart;
}

void TRSCatcher::SaveToStream(QIODevice& S) const
{
  StreamWriteAnsiString(S, Signature);
  StreamWriteInt(S, 1);
  StreamWriteString(S, SourcePath);
  StreamWriteInt(S, SourceKind);
  StreamWriteString(S, ConnectionString);
  StreamWriteString(S, SelectPart);
  StreamWriteString(S, WhereCondition);
  StreamWriteString(S, FilterCriteria);
  StreamWriteString(S, OrderByPart);
  StreamWriteInt(S, SortColumn);
  StreamWriteString(S, Table);
  StreamWriteInt(S, int32_t(ColFormats.size()));
  for (int f : ColFormats)
    StreamWriteInt(S, f);
  // The names follow the 13 items, which older readers read alone: a
  // marker, their count (that of the formats) and each name in UTF-8.
  if (!ColNames.isEmpty() && ColNames.size() == ColFormats.size()) {
    StreamWriteAnsiString(S, ColumnNamesMarker);
    StreamWriteInt(S, int32_t(ColNames.size()));
    for (const QString& n : ColNames)
      StreamWriteAnsiString(S, n.toUtf8());
  }
}

void TRSCatcher::LoadFromStream(QIODevice& S)
{
  if (StreamBytesLeft(S) < 4 + Signature.size())
    return;
  if (StreamReadInt(S) != Signature.size())
    return;
  if (StreamReadBytes(S, Signature.size()) != Signature)
    return;
  TRSCatcher C;
  StreamReadInt(S); // version
  StreamReadString(S, C.SourcePath);
  C.SourceKind = StreamReadInt(S);
  StreamReadString(S, C.ConnectionString);
  StreamReadString(S, C.SelectPart);
  StreamReadString(S, C.WhereCondition);
  StreamReadString(S, C.FilterCriteria);
  // Before its rows are looked at: a text of megabytes (damage, or made so)
  // took a minute to split into its parts.
  if (C.FilterCriteria.size() > MaxCriteriaLength)
    RefuseCriteriaLength(C.FilterCriteria.size());
  StreamReadString(S, C.OrderByPart);
  C.SortColumn = StreamReadInt(S);
  StreamReadString(S, C.Table);
  const int32_t n = StreamReadInt(S);
  if (n < 0 || n > StreamBytesLeft(S) / 4)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  for (int32_t i = 0; i < n; ++i)
    C.ColFormats.append(StreamReadInt(S));
  // What follows the 13 items: the columns' names, or an addition of a
  // later version, which is left alone.
  const qsizetype markerSize = ColumnNamesMarker.size();
  if (StreamBytesLeft(S) >= 4 + markerSize && StreamReadInt(S) == markerSize &&
      StreamReadBytes(S, markerSize) == ColumnNamesMarker) {
    // Each length is checked before it is read: a cut block is damaged.
    const auto length = [&S] {
      const int32_t l = StreamBytesLeft(S) >= 4 ? StreamReadInt(S) : -1;
      if (l < 0 || l > StreamBytesLeft(S))
        throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
      return l;
    };
    const int32_t names = length();
    if (names != n || names > StreamBytesLeft(S) / 4)
      throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
    for (int32_t i = 0; i < names; ++i)
      C.ColNames.append(QString::fromUtf8(StreamReadBytes(S, length())));
  }
  // Dates of a filter saved before they were stored in one form: the day
  // the stored condition names, whatever this system's order.
  C.FilterCriteria = StoredDatesNamed(C.FilterCriteria, C.WhereCondition);
  // Kept only as it will be read again when saved.
  if (C.FilterCriteria.size() > MaxCriteriaLength)
    RefuseCriteriaLength(C.FilterCriteria.size());
  C.RebuildSQL();
  C.Warn = std::move(Warn);
  *this = std::move(C);
}

// --- TDataBaseConnector ------------------------------------------------------------

TDataBaseConnector::TDataBaseConnector() = default;
TDataBaseConnector::~TDataBaseConnector() = default;

void TDataBaseConnector::Take(TRSCatcher& Catcher, std::unique_ptr<TDataSet> Set)
{
  FSourceName = Catcher.SourcePath;
  TMemoryStream S;
  {
    const TLostTexts Lost;
    Catcher.SaveToStream(S);
    FLostTexts = Lost.Texts();
  }
  FDefinition = S.buffer();
  // The program goes on with every letter of the paths and names.
  TMemoryStream Full;
  {
    const TFullTextRecords FullText;
    Catcher.SaveToStream(Full);
  }
  FFullDefinition = Full.buffer();
  FDataSet = std::move(Set);
  FDataSet->First();
  FKeptDefinition = false;
}

TSourceWarning TDataBaseConnector::TellOnce(QStringList& Told)
{
  return [&Told](const QString& Text) {
    if (Told.contains(Text))
      return;
    Told << Text;
    if (GUi)
      GUi->ShowWarning(Text);
  };
}

bool TDataBaseConnector::OpenDataSource()
{
  TRSCatcher C;
  // Another source, or the same one again: a new attach, told afresh.
  QStringList told;
  C.Warn = TellOnce(told);
  auto set = std::make_unique<TDataSet>();
  bool result = false;
  try {
    result = C.Connect() && C.Choose(*set, true);
  } catch (const EAbort&) {
    result = false;
  } catch (const Exception& E) {
    if (GUi)
      GUi->ShowError(E.Message());
    result = false;
  }
  if (result) {
    Take(C, std::move(set));
    FToldNotes = told;
    if (GUi)
      GUi->ShowMessage(GetLangText(QStringLiteral("IDS_DBFELDEREINFÜGEN")));
  }
  return result;
}

bool TDataBaseConnector::ChangeFilter()
{
  TRSCatcher C;
  // The same attached table again: what the user was told of it stays told.
  QStringList told = FDataSet ? FToldNotes : QStringList();
  auto set = std::make_unique<TDataSet>();
  bool connected = false;
  try {
    LoadDefinition(C);
    C.Warn = TellOnce(told);
    connected = C.Connect();
    // Cancel keeps the records the document had.
    if (connected && C.Choose(*set, true))
      Take(C, std::move(set));
  } catch (const EAbort&) {
  } catch (const Exception& E) {
    if (GUi)
      GUi->ShowError(E.Message());
    connected = false;
  }
  if (FDataSet)
    FToldNotes = told;
  return connected;
}

void TDataBaseConnector::CloseDataSet()
{
  FDataSet.reset();
  FToldNotes.clear();
  FKeptDefinition = false;
}

void TDataBaseConnector::Reconnect()
{
  try {
    OpenDefinition();
  } catch (const EAbort&) {
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_ABGEBROCHEN")));
  }
}

void TDataBaseConnector::OpenDefinition()
{
  if (FDefinition.isEmpty())
    return;
  TRSCatcher C;
  LoadDefinition(C);
  QStringList told;
  C.Warn = TellOnce(told);
  // A block of another kind carries nothing to open.
  if (C.ConnectionString.isEmpty() && C.SourcePath.isEmpty())
    return;
  if (C.ConnectionString.isEmpty())
    C.ConnectionString = MakeConnectionString(C.SourceKind, C.SourcePath);
  auto set = std::make_unique<TDataSet>();
  if (!C.Connect())
    return;
  C.Choose(*set, false);
  Take(C, std::move(set));
  FToldNotes = told;
}

bool TDataBaseConnector::ReconnectShown()
{
  try {
    OpenDefinition();
  } catch (const EAbort&) {
    // The user cancelled (the password): nothing to tell.
  } catch (const Exception& E) {
    if (GUi)
      GUi->ShowError(GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE")) + QStringLiteral("\r\n\r\n") +
                     E.Message());
  }
  return FDataSet != nullptr;
}

QString TDataBaseConnector::SilentServer() const
{
  if (!FDataSet)
    return QString();
  TRSCatcher C;
  try {
    LoadDefinition(C);
    if (C.SourceKind != dskOther)
      return QString();
    const TSqlLink L = TSqlLink::Parse(C.ConnectionString);
    return AskServer(L) == TServerAnswer::Silent ? L.Where() : QString();
  } catch (const Exception&) {
    // A definition that names no server has none to lose.
    return QString();
  }
}

void TDataBaseConnector::LoadDefinition(TRSCatcher& Catcher) const
{
  if (!FFullDefinition.isEmpty()) {
    const TFullTextRecords FullText;
    TMemoryStream S(FFullDefinition);
    Catcher.LoadFromStream(S);
  } else if (!FDefinition.isEmpty()) {
    TMemoryStream S(FDefinition);
    Catcher.LoadFromStream(S);
  }
}

bool TDataBaseConnector::HasOpenDataSet() const
{
  return FDataSet != nullptr || (FKeptDefinition && !FDefinition.isEmpty());
}

void TDataBaseConnector::SaveToFiler(TEtikettFiler& Filer)
{
  Filer.WriteByte(dsDataSource);
  WriteData(Filer);
}

void TDataBaseConnector::WriteData(TEtikettFiler& Filer)
{
  // The definition's bytes were made when the source was chosen: its
  // texts that they lost are named before the document is written.
  for (const QString& Text : FLostTexts)
    TLostTexts::Note(Text);
  Filer.WriteInteger(100);
  Filer.WriteInteger(int32_t(FDefinition.size()));
  if (!FDefinition.isEmpty()) {
    TMemoryStream S(FDefinition);
    Filer.WriteStream(S, FDefinition.size());
  }
}

void TDataBaseConnector::LoadFromFiler(TEtikettFiler& Filer)
{
  Filer.ReadInteger(); // version
  const int32_t n = Filer.ReadInteger();
  if (n > 0) {
    TMemoryStream S;
    Filer.ReadStream(S, n);
    FDefinition = S.buffer();
    FFullDefinition.clear();
    FLostTexts.clear();
    FDataSet.reset();
    FToldNotes.clear();
    // Saved again as read unless it opens.
    FKeptDefinition = true;
  }
}

void TDataBaseConnector::Reopen() { Reconnect(); }

std::unique_ptr<TDocumentDataConnection> NewDataBaseConnector()
{
  return std::make_unique<TDataBaseConnector>();
}
