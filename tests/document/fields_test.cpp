#include "common/FakeServices.h"
#include "core/SettingsEnv.h"
#include "document/FeldListe.h"

#include "core/RegIniFile.h"
#include "document/ui/DlgVideoFelder.h"

#include <QCheckBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <deque>

namespace document_fields_test_cases {

namespace {

const QString Felder = QStringLiteral("Felder");

QStringList IdsFrom(int First, int Count)
{
  QStringList out;
  for (int i = 0; i < Count; ++i)
    out << QString::number(First + i);
  return out;
}

TEST(FeldListe, FreshStoreGivesTheTwelveDefaultNames)
{
  TSettingsEnv env;
  TFeldListe list;
  EXPECT_EQ(list.Names,
            (QStringList{"Titel1", "Spieldauer1", "Kategorie1", "Hauptdarsteller1", "Beschreibung1", "Titel2",
                         "Spieldauer2", "Kategorie2", "Hauptdarsteller2", "Beschreibung2",
                         QString::fromUtf8("Kassettenlänge"), "Kassettennummer"}));
  EXPECT_EQ(list.Ids, IdsFrom(100001, 12));
  EXPECT_EQ(list.Values, QStringList(12, QString()));
  EXPECT_EQ(list.NextId, 100013);
}

TEST(FeldListe, StoredNamesAndGaps)
{
  struct Case
  {
    QString Count;
    QStringList Values; // "" leaves the numbered value out
    QStringList Expected;
  } cases[] = {
    {"3", {"A", "", "C"}, {"A", "C"}}, {"2", {"Name", "Wert", "extra"}, {"Name", "Wert"}},
    {"0", {"A"}, DefaultFieldNames()}, {"-4", {"A"}, DefaultFieldNames()},
    {"x", {"A"}, DefaultFieldNames()}, {"", {"A"}, DefaultFieldNames()},
  };
  for (const Case& c : cases) {
    TSettingsEnv env;
    TVXRegIniFile& ini = GetRegIniFile();
    if (!c.Count.isEmpty())
      ini.WriteString(Felder, "Anzahl", c.Count);
    for (int i = 0; i < c.Values.size(); ++i)
      if (!c.Values[i].isEmpty())
        ini.WriteString(Felder, QString::number(i), c.Values[i]);
    TFeldListe list;
    EXPECT_EQ(list.Names, c.Expected) << c.Count.toStdString();
    EXPECT_EQ(list.Ids, IdsFrom(100001, int(c.Expected.size())));
  }
}

TEST(FeldListe, IdsAreNeverReused)
{
  TSettingsEnv env;
  TFeldListe list;
  const QString id3 = list.Ids[3];
  list.SetValue(id3, "Krimi");
  list.Exchange(3, 4);
  EXPECT_EQ(list.Names[4], "Hauptdarsteller1");
  EXPECT_EQ(list.Ids[4], id3);
  EXPECT_EQ(list.GetValue(id3), "Krimi");
  list.Delete(11);
  QString id;
  list.Add("Neu", "", id);
  EXPECT_EQ(id, "100013");
  EXPECT_EQ(list.GetName(id), "Neu");
  EXPECT_EQ(list.GetName("100012"), "<Nicht gefunden>");
  EXPECT_EQ(list.GetValue("abc"), "<Nicht gefunden>");
  EXPECT_FALSE(list.SetValue("100012", "x"));
  list.Clear();
  list.Add("A", "1", id);
  EXPECT_EQ(id, "100001");

  TFeldListe copy;
  copy.Assign(list);
  EXPECT_EQ(copy.Names, QStringList{"A"});
  EXPECT_EQ(copy.Values, QStringList{"1"});
  EXPECT_EQ(copy.NextId, 100002);
}

TEST(FeldListe, SavingReplacesTheStoredNames)
{
  TSettingsEnv env;
  TFeldListe list;
  list.SaveToRegistry();
  list.LoadDefaults();
  while (list.Count() > 2)
    list.Delete(2);
  list.SaveToRegistry();
  TVXRegIniFile& ini = GetRegIniFile();
  EXPECT_EQ(ini.ReadString(Felder, "Anzahl", ""), "2");
  EXPECT_EQ(ini.ReadString(Felder, "1", ""), "Spieldauer1");
  EXPECT_EQ(ini.ReadString(Felder, "2", "gone"), "gone");
  EXPECT_EQ(TFeldListe().Names, (QStringList{"Titel1", "Spieldauer1"}));
}

// The dialog with its input box answered from a script.
class ScriptedFelderDialog : public TDlgVideoFelder
{
public:
  std::deque<QString> Answers; // an empty text in the queue is Cancel
  QStringList Shown;

protected:
  bool InputQuery(const QString& Caption, const QString&, QString& Value) override
  {
    Shown << Caption + ":" + Value;
    if (Answers.empty())
      return false;
    const QString a = Answers.front();
    Answers.pop_front();
    if (a == "<cancel>")
      return false;
    Value = a;
    return true;
  }
};

QStringList Items(QListWidget* L)
{
  QStringList out;
  for (int i = 0; i < L->count(); ++i)
    out << L->item(i)->text();
  return out;
}

TEST(DlgVideoFelder, EditsTheWorkingCopy)
{
  TSettingsEnv env;
  FakeServices fakes;
  TFeldListe source;
  source.Clear();
  QString id;
  source.Add("A", "a", id);
  source.Add("B", "b", id);
  source.Add("C", "c", id);
  {
    ScriptedFelderDialog dlg;
    dlg.SetFeldListe(source);
    EXPECT_EQ(dlg.lbFelder->currentRow(), 0);
    EXPECT_EQ(Items(dlg.lbFelder), (QStringList{"A", "B", "C"}));

    dlg.Answers = {"D", "", "<cancel>"};
    dlg.BtnNeuClick();
    dlg.BtnNeuClick();
    dlg.BtnNeuClick();
    EXPECT_EQ(dlg.FeldListe.Names, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(dlg.lbFelder->currentRow(), 3);
    EXPECT_EQ(dlg.FeldListe.Ids.last(), "100004");

    dlg.lbFelder->setCurrentRow(1);
    dlg.Answers = {"Bee"};
    dlg.BtnUmbenennenClick();
    EXPECT_EQ(dlg.Shown.last(), "Feld umbenennen:B");
    EXPECT_EQ(dlg.FeldListe.Names[1], "Bee");
    EXPECT_EQ(dlg.FeldListe.Ids[1], "100002");
    EXPECT_EQ(dlg.FeldListe.Values[1], "b");

    dlg.BtnDownClick();
    EXPECT_EQ(Items(dlg.lbFelder), (QStringList{"A", "C", "Bee", "D"}));
    EXPECT_EQ(dlg.FeldListe.Ids, (QStringList{"100001", "100003", "100002", "100004"}));
    EXPECT_EQ(dlg.lbFelder->currentRow(), 2);
    dlg.lbFelder->setCurrentRow(0);
    dlg.BtnUpClick();
    EXPECT_EQ(dlg.FeldListe.Names[0], "A");

    fakes.Messages->Answers = {platform::mbNo, platform::mbYes};
    dlg.lbFelder->setCurrentRow(1);
    dlg.BtnLoeschenClick();
    EXPECT_EQ(dlg.FeldListe.Count(), 4);
    dlg.BtnLoeschenClick();
    EXPECT_EQ(Items(dlg.lbFelder), (QStringList{"A", "Bee", "D"}));
    EXPECT_EQ(dlg.FeldListe.Values, (QStringList{"a", "b", ""}));
    ASSERT_EQ(fakes.Messages->Shown.size(), 2);
    EXPECT_EQ(fakes.Messages->Shown[0].Text,
              QString::fromUtf8("Soll das ausgewählte Feld wirklich gelöscht werden?"));
  }
  EXPECT_EQ(GetRegIniFile().ReadString(Felder, "Anzahl", "none"), "none") << "not ticked: defaults stay";

  {
    ScriptedFelderDialog dlg;
    dlg.SetFeldListe(source);
    dlg.cbStandard->setChecked(true);
    dlg.adjustSize();
    dlg.grab().save(QStringLiteral(QUIRA_TEST_OUT "/fields_dialog.png"));
  }
  EXPECT_EQ(TFeldListe().Names, (QStringList{"A", "B", "C"}));
}

} // namespace
} // namespace document_fields_test_cases
