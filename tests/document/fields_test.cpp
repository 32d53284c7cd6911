/*
 * Tests the field list whose entries design text figures refer to by id. It covers the defaults of
 * a fresh store, how a list is read from and saved to the "Felder" section, and how ids count on
 * without reuse. It also drives the field dialog, which edits a working copy of a list. The last
 * tests check which field names are written under a narrower code page without being reported as
 * lost. Each test opens a TSettingsEnv before building a list, because a TFeldListe reads the
 * store when it is constructed.
 */
#include "design_fixture.h"

#include "common/FakeServices.h"
#include "core/CodePage.h"
#include "core/SettingsEnv.h"
#include "document/EtikettFiler.h"
#include "document/FeldListe.h"
#include "document/FieldText.h"

#include "core/RegIniFile.h"
#include "document/ui/DlgVideoFelder.h"

#include <QCheckBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <deque>

namespace document_fields_test_cases {

namespace {

// Settings section of the stored list: "Anzahl" holds the count and the keys "0" up to count minus
// one hold the names.
const QString Felder = QStringLiteral("Felder");

// Builds consecutive id strings, because ids are numbered upwards: IdsFrom(100001, 3) gives
// "100001", "100002", "100003".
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
  // Ids are numbered from 100001, and NextId stays one past the last one handed out: twelve
  // defaults end at 100012, so NextId is 100013.
  EXPECT_EQ(list.Ids, IdsFrom(100001, 12));
  EXPECT_EQ(list.Values, QStringList(12, QString()));
  EXPECT_EQ(list.NextId, 100013);
}

// A missing numbered key is dropped, not kept as an empty name ("3" with key 1 absent gives A, C).
// Keys beyond the count are ignored. A count that is zero, negative, not a number or absent falls
// back to the defaults.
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
    // An empty Count leaves the "Anzahl" key unwritten rather than writing an empty value.
    if (!c.Count.isEmpty())
      ini.WriteString(Felder, "Anzahl", c.Count);
    for (int i = 0; i < c.Values.size(); ++i)
      if (!c.Values[i].isEmpty())
        ini.WriteString(Felder, QString::number(i), c.Values[i]);
    TFeldListe list;
    EXPECT_EQ(list.Names, c.Expected) << c.Count.toStdString();
    // Ids are handed out afresh from 100001 for whatever names were read, with gaps closed.
    EXPECT_EQ(list.Ids, IdsFrom(100001, int(c.Expected.size())));
  }
}

TEST(FeldListe, IdsAreNeverReused)
{
  TSettingsEnv env;
  TFeldListe list;
  const QString id3 = list.Ids[3];
  list.SetValue(id3, "Krimi");
  // Exchange moves the id and value together with the name, so text figures bound to id3 keep
  // "Krimi".
  list.Exchange(3, 4);
  EXPECT_EQ(list.Names[4], "Hauptdarsteller1");
  EXPECT_EQ(list.Ids[4], id3);
  EXPECT_EQ(list.GetValue(id3), "Krimi");
  list.Delete(11);
  QString id;
  list.Add("Neu", "", id);
  // Deleting the last field (id 100012) does not lower NextId, so the new field gets 100013 and
  // 100012 no longer resolves.
  EXPECT_EQ(id, "100013");
  EXPECT_EQ(list.GetName(id), "Neu");
  EXPECT_EQ(list.GetName("100012"), "<Nicht gefunden>");
  EXPECT_EQ(list.GetValue("abc"), "<Nicht gefunden>");
  EXPECT_FALSE(list.SetValue("100012", "x"));
  // Clear restarts numbering, so the next field gets 100001 again.
  list.Clear();
  list.Add("A", "1", id);
  EXPECT_EQ(id, "100001");

  TFeldListe copy;
  // Assign copies NextId as well, so the copy goes on numbering where the source stopped.
  copy.Assign(list);
  EXPECT_EQ(copy.Names, QStringList{"A"});
  EXPECT_EQ(copy.Values, QStringList{"1"});
  EXPECT_EQ(copy.NextId, 100002);
}

TEST(FeldListe, SavingReplacesTheStoredNames)
{
  TSettingsEnv env;
  TFeldListe list;
  // The first save writes all twelve names. The second save, with two names, must leave no key "2"
  // behind, so saving replaces the stored names rather than overwriting only the first entries.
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
  // Logs each prompt as caption, ":" and the preset value so that tests can check what the dialog
  // offered. An empty queue or the entry "<cancel>" answers false; any other entry, even an empty
  // one, is handed back as the accepted value.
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

    // "D" adds a field. The accepted empty answer and the cancelled one add nothing, so four names
    // remain and the new row becomes current. After Clear and three adds, D's id is 100004.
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
    // The rename prompt is preset with the current name, and renaming keeps the field's id and
    // value.
    EXPECT_EQ(dlg.Shown.last(), "Feld umbenennen:B");
    EXPECT_EQ(dlg.FeldListe.Names[1], "Bee");
    EXPECT_EQ(dlg.FeldListe.Ids[1], "100002");
    EXPECT_EQ(dlg.FeldListe.Values[1], "b");

    // Down swaps the current row with the one below, ids included, and the selection follows to
    // row 2.
    dlg.BtnDownClick();
    EXPECT_EQ(Items(dlg.lbFelder), (QStringList{"A", "C", "Bee", "D"}));
    EXPECT_EQ(dlg.FeldListe.Ids, (QStringList{"100001", "100003", "100002", "100004"}));
    EXPECT_EQ(dlg.lbFelder->currentRow(), 2);
    dlg.lbFelder->setCurrentRow(0);
    // Up on the first row leaves the order unchanged.
    dlg.BtnUpClick();
    EXPECT_EQ(dlg.FeldListe.Names[0], "A");

    // The first delete is answered No and keeps four fields. The second is answered Yes and
    // removes row 1, "C", with its value.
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
  // With Standard unticked, closing the dialog writes nothing to the store.
  EXPECT_EQ(GetRegIniFile().ReadString(Felder, "Anzahl", "none"), "none") << "not ticked: defaults stay";

  {
    ScriptedFelderDialog dlg;
    dlg.SetFeldListe(source);
    // With Standard ticked, the working copy becomes the store's list once the dialog is gone: a
    // fresh TFeldListe then reads A, B, C.
    dlg.cbStandard->setChecked(true);
    dlg.adjustSize();
    dlg.grab().save(QStringLiteral(QUIRA_TEST_OUT "/fields_dialog.png"));
  }
  EXPECT_EQ(TFeldListe().Names, (QStringList{"A", "B", "C"}));
}

// A name the program made (a default name left as it is) is written in the
// closest form the code page has without a question; the same name given by
// the user, new or by renaming, is asked about, also after the user made it
// a default of the store. On a Russian system "Kassettenlänge" loses its ä.
TEST(FeldListe, OnlyNamesThatTheProgramMadeGoWithoutTheQuestion)
{
  const QString Laenge = QString::fromUtf8("Kassettenlänge");
  const struct
  {
    const char* Name;
    // The user's work in the field dialog on a design's list, and the
    // field the text shows (its index in the list afterwards).
    std::function<void(ScriptedFelderDialog&)> Edit;
    bool Standard; // the list as the default of the store, then a new design
    // Asked means that saving under code page 1251 reports the name as lost text. Renaming a
    // default to the same text keeps it the program's, and a new field only asks for its own name,
    // not for the default beside it.
    int Field;
    bool Asked;
  } cases[] = {
    {"default", {}, false, 10, false},
    {"default from the store", {}, true, 10, false},
    {"renamed as it was",
     [&](ScriptedFelderDialog& D) {
       D.lbFelder->setCurrentRow(10);
       D.Answers = {Laenge};
       D.BtnUmbenennenClick();
     },
     false, 10, false},
    {"new",
     [&](ScriptedFelderDialog& D) {
       D.Answers = {Laenge};
       D.BtnNeuClick();
     },
     false, 12, true},
    {"renamed",
     [&](ScriptedFelderDialog& D) {
       D.lbFelder->setCurrentRow(11);
       D.Answers = {Laenge};
       D.BtnUmbenennenClick();
     },
     false, 11, true},
    {"new, from the store",
     [&](ScriptedFelderDialog& D) {
       D.Answers = {Laenge};
       D.BtnNeuClick();
     },
     true, 12, true},
    {"the default beside it, from the store",
     [&](ScriptedFelderDialog& D) {
       D.Answers = {Laenge};
       D.BtnNeuClick();
     },
     true, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSettingsEnv env;
    FakeServices fakes;
    FakeDocumentContext ctx;
    FakeDesignHost host;
    auto design = std::make_unique<TEinzelEtikett>(&ctx, &host);
    {
      ScriptedFelderDialog dlg;
      dlg.SetFeldListe(design->FeldListe);
      if (c.Edit)
        c.Edit(dlg);
      // For Standard cases the design is rebuilt below, so its list comes from the store rather
      // than from Assign.
      dlg.cbStandard->setChecked(c.Standard);
      design->FeldListe.Assign(dlg.FeldListe);
    }
    if (c.Standard)
      design = std::make_unique<TEinzelEtikett>(&ctx, &host);
    ctx.ActiveDesignValue = design.get();
    TFeldListe& list = design->FeldListe;
    ASSERT_GT(list.Count(), c.Field);
    ASSERT_EQ(list.Names[c.Field], Laenge);
    auto f = std::make_unique<TFieldText>(&ctx);
    f->FieldId = list.Ids[c.Field];
    design->AddFigure(std::move(f), false);

    // Cyrillic code page 1251 has no ä. TLostTexts collects the texts reported while it is in
    // scope, and 1252 is set back before the next case.
    SetDocumentCodePage(1251);
    QStringList lost;
    {
      const TLostTexts collect;
      TMemoryStream bytes;
      TEtikettFiler filer(&ctx, &bytes);
      design->SaveToFiler(filer);
      lost = collect.Texts();
    }
    SetDocumentCodePage(1252);
    EXPECT_EQ(lost, c.Asked ? QStringList{Laenge} : QStringList{});
  }
}

// A store written before it said which names are the program's: its
// default names count as the program's, the others as the user's.
TEST(FeldListe, AnOlderStoresDefaultNamesAreThePrograms)
{
  TSettingsEnv env;
  TVXRegIniFile& ini = GetRegIniFile();
  ini.WriteString(Felder, "Anzahl", "3");
  ini.WriteString(Felder, "0", "Titel1");
  ini.WriteString(Felder, "1", "Preis");
  ini.WriteString(Felder, "2", QString::fromUtf8("Kassettenlänge"));
  TFeldListe list;
  ASSERT_EQ(list.Count(), 3);
  // Names equal to a default name (Titel1, Kassettenlänge) count as the program's; any other name
  // counts as the user's.
  EXPECT_TRUE(list.NameMadeByProgram(list.Ids[0]));
  EXPECT_FALSE(list.NameMadeByProgram(list.Ids[1]));
  EXPECT_TRUE(list.NameMadeByProgram(list.Ids[2]));
  // Written back, the store says so itself.
  list.Rename(0, "Titel");
  list.SaveToRegistry();
  // After index 0 is renamed, the only name the program made is at index 2, which is the value
  // stored.
  EXPECT_EQ(ini.ReadString(Felder, "VomProgramm", "none"), "2");
  TFeldListe again;
  EXPECT_FALSE(again.NameMadeByProgram(again.Ids[0]));
  EXPECT_TRUE(again.NameMadeByProgram(again.Ids[2]));
}

} // namespace
} // namespace document_fields_test_cases
