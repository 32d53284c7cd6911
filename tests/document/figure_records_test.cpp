/*
 * Tests reading and writing figure records through TEtikettFiler. The leading code byte of each
 * record picks a registered figure class, damaged or mutated bytes must end in one clear outcome,
 * and every kind must round-trip through its record, undo state and clone. LoadList drives
 * ReadFigure in a loop the way a design load does, and reports in Loaded how the loop ended.
 * RecordBytes builds records field by field so that tests can cut or retag single values.
 * FakeServices captures message boxes so that each test can count them.
 */
#include "FakeDocumentContext.h"
#include "ProbeFigure.h"
#include "RecordBytes.h"

#include "common/DamagedFile.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/FigureRegistry.h"
#include "document/Linie.h"
#include "document/UndoStream.h"

#include <gtest/gtest.h>

namespace document_figure_records_test_cases {

namespace {

// The outcome of one LoadList call: the number of figures made, whether an Exception ended the
// read and with what message, and whether the filer flagged an invalid element.
struct Loaded
{
  int Figures = 0;
  bool Raised = false;
  QString Error;
  bool Invalid = false;
};

// Reads a list of figure records as a design does, until the end code, an
// invalid element or an error.
Loaded LoadList(const QByteArray& Bytes, TDocumentContext* Ctx = nullptr)
{
  Loaded l;
  TMemoryStream s(Bytes);
  TEtikettFiler f(Ctx, &s);
  // The file name lets damaged-file errors name the file, which DamagedInputs checks.
  f.SetFileName(QStringLiteral("Kunde.lzq"));
  try {
    for (;;) {
      std::unique_ptr<TFigure> fig;
      const bool more = f.ReadFigure(fig);
      // The figure is counted before the invalid flag and the return value are checked, so a
      // figure returned together with either one still counts.
      if (fig)
        ++l.Figures;
      // An invalid element stops the loop even when ReadFigure reported that more records follow.
      if (f.InvalidElement) {
        l.Invalid = true;
        break;
      }
      if (!more)
        break;
    }
  } catch (const Exception& e) {
    l.Raised = true;
    l.Error = e.Message();
  }
  return l;
}

QByteArray LineRecord()
{
  // A complete line record: code 4, then the base fields, then the line fields.
  return RecordBytes().Byte(4).Base(20, 15, 20, 10, 0, 0, 0).Line(true, 0.5, 0, 0xFF).B;
}

// A group header whose last field is the child count; the children's records must follow it.
QByteArray GroupHeader(int32_t Children)
{
  return RecordBytes()
    .Byte(9)
    .Base(50, 50, 40, 20, 0, 0, 0)
    .Line(false, 0.1, 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .Boolean(true)
    .Boolean(false)
    .Integer(Children)
    .B;
}

TEST(FigureRecords, CodesCreateTheirClasses)
{
  FakeServices fakes;
  // 1, 3 and 24 mark the sections of a file and 13 belongs to no class; the
  // code above every registered one stays free whatever kinds join.
  const uint8_t unregistered = UnregisteredFigureCode();
  // Each case is one code byte and what ReadFigure must give for it: its return value, the kind of
  // the figure made (-1 for none), and whether the invalid-element flag is raised.
  const struct
  {
    uint8_t Code;
    bool Result;
    int Kind; // -1: no figure
    bool Invalid;
  } cases[] = {
    {0, false, -1, false},        {2, true, -1, false},        {4, true, fkLinie, false},
    {5, true, fkRechteck, false}, {6, true, fkEllipse, false}, {9, true, fkFigureGroup, false},
    {1, false, -1, true},         {3, false, -1, true},        {13, false, -1, true},
    {24, false, -1, true},        {unregistered, false, -1, true},
  };
  for (const auto& c : cases) {
    // Messages are cleared per case so that each code is judged only on its own boxes.
    fakes.Messages->Clear();
    QByteArray b(1, char(c.Code));
    // Codes that make a figure need their whole record; every other code is read from a single
    // byte.
    if (c.Code == 4)
      b = LineRecord();
    else if (c.Code == 5 || c.Code == 6)
      b = RecordBytes()
            .Byte(c.Code)
            .Base(1, 1, 1, 1, 0, 0, 0)
            .Line(false, 0.1, 0, 0)
            .Longint(0xFF)
            .Integer(0)
            .B;
    else if (c.Code == 9)
      b = GroupHeader(0);
    TMemoryStream s(b);
    TEtikettFiler f(nullptr, &s);
    std::unique_ptr<TFigure> fig;
    EXPECT_EQ(f.ReadFigure(fig), c.Result) << int(c.Code);
    EXPECT_EQ(fig ? int(fig->Kind) : -1, c.Kind) << int(c.Code);
    EXPECT_EQ(f.InvalidElement != 0, c.Invalid) << int(c.Code);
    // Every case must consume exactly the bytes given, reading nothing beyond the record and
    // leaving nothing behind.
    EXPECT_EQ(s.pos(), s.size()) << int(c.Code);
    if (c.Invalid) {
      // An invalid code shows exactly one error box, with the damaged-file text.
      ASSERT_EQ(fakes.Messages->Shown.size(), 1) << int(c.Code);
      EXPECT_EQ(fakes.Messages->Shown[0].Type, platform::MsgType::Error);
      EXPECT_EQ(fakes.Messages->Shown[0].Text,
                QStringLiteral("Ungültiges Element gefunden. Die Datei ist wahrscheinlich beschädigt."));
    } else {
      EXPECT_TRUE(fakes.Messages->Shown.isEmpty()) << int(c.Code);
    }
  }
}

// Later figure classes join by their code; a class may replace what it read
// by a newer form.
TEST(FigureRecords, LaterClassesJoinTheRegistry)
{
  // Code 200's Create makes a line, and its Convert swaps that line for a rectangle that keeps the
  // CenterX it read.
  TFigureClass c;
  c.Code = 200;
  c.ClassName = QStringLiteral("TLaterLine");
  c.Create = [](TDocumentContext* Ctx) -> std::unique_ptr<TFigure> { return std::make_unique<TLinie>(Ctx); };
  c.Convert = [](std::unique_ptr<TFigure> Read, TDocumentContext* Ctx) -> std::unique_ptr<TFigure> {
    auto r = std::make_unique<TRechteck>(Ctx);
    r->SetCenterX(Read->CenterX);
    return r;
  };
  // Registering before the read is what makes code 200 found; it is unregistered at the end so the
  // registry is left as it was.
  RegisterFigureClass(c);
  QByteArray b = LineRecord();
  // Only the leading code changes; the remaining bytes are still a line record, which the created
  // TLinie reads.
  b[0] = char(200);
  FakeDocumentContext ctx;
  TMemoryStream s(b);
  TEtikettFiler f(&ctx, &s);
  std::unique_ptr<TFigure> fig;
  EXPECT_TRUE(f.ReadFigure(fig));
  ASSERT_NE(fig, nullptr);
  // ReadFigure hands back the Convert result: a rectangle with CenterX 20, taken from the line
  // record.
  EXPECT_EQ(fig->Kind, fkRechteck);
  EXPECT_EQ(fig->CenterX, 20);
  // The filer's context passes through Create and Convert to the new figure.
  EXPECT_EQ(fig->Child(), &ctx);
  UnregisterFigureClass(200);
  EXPECT_EQ(FindFigureClass(200), nullptr);
  // Unregistering one code leaves built-in classes such as code 9 in place.
  EXPECT_EQ(FindFigureClass(9)->ClassName, QStringLiteral("TFigureGroup"));
}

// Damaged records: one clear outcome each, never more than one message box,
// never a crash or a hang.
TEST(FigureRecords, DamagedInputs)
{
  // 200 group headers, each claiming one child, so every child is another group and the nesting
  // runs until the bytes do.
  QByteArray deep;
  for (int i = 0; i < 200; ++i)
    deep += GroupHeader(1);
  QByteArray wrongTag = LineRecord();
  // Offset 66 is one code byte, then seven Base values at nine bytes each, then two bytes into the
  // Line fields.
  wrongTag[1 + 7 * 9 + 2] = 4; // the pen width tagged as a Single
  // A rectangle whose last raw value, 0x7FFFFFFF, is taken as the colour stop count; the reader
  // must fail rather than allocate for it or loop over it.
  QByteArray badFill = RecordBytes()
                         .Byte(5)
                         .Base(1, 1, 1, 1, 0, 0, 0)
                         .Line(false, 0.1, 0, 0)
                         .Longint(-100)
                         .Raw32(101)
                         .Raw32(2)
                         .Raw32(0)
                         .Raw32(0x7FFFFFFF)
                         .B;
  // The same fill cut short right after its first two raw values.
  QByteArray truncatedFill = RecordBytes()
                               .Byte(5)
                               .Base(1, 1, 1, 1, 0, 0, 0)
                               .Line(false, 0.1, 0, 0)
                               .Longint(-100)
                               .Raw32(101)
                               .Raw32(1)
                               .B;
  // Each damaged input must end in an Exception. Invalid says whether its message names the
  // invalid element, and an empty Box, as in every case here, requires that no message box
  // appears.
  const struct
  {
    const char* Name;
    QByteArray Bytes;
    bool Raised;
    bool Invalid;
    QString Box;
  } cases[] = {
    {"line cut in a Double", LineRecord().left(30), true, false, {}},
    {"line cut after its code", QByteArray(1, 4), true, false, {}},
    {"pen width with a wrong tag", wrongTag, true, false, {}},
    {"fill with 2^31 colour stops", badFill, true, false, {}},
    {"fill cut after its kind", truncatedFill, true, false, {}},
    {"group of 2^31 children", GroupHeader(0x7FFFFFFF) + LineRecord(), true, false, {}},
    {"groups nested 200 deep", deep, true, false, {}},
    // A file's reader names the invalid element in its one message.
    {"unknown code inside a group", GroupHeader(3) + QByteArray(1, 13) + LineRecord() + LineRecord(), true,
     true, {}},
    {"unknown code in the list", LineRecord() + QByteArray(1, 24) + LineRecord(), true, true, {}},
    {"list without its end code", LineRecord() + LineRecord(), true, false, {}},
  };
  for (const auto& c : cases) {
    // FakeServices is made per case so that messages cannot leak from one case into the next.
    FakeServices fakes;
    const Loaded l = LoadList(c.Bytes);
    EXPECT_EQ(l.Raised, c.Raised) << c.Name;
    if (l.Raised) {
      // The error must be a damaged-file message naming Kunde.lzq, the name LoadList gives the
      // filer.
      EXPECT_TRUE(IsDamagedFileMessage(l.Error, QStringLiteral("Kunde.lzq"))) << c.Name << l.Error.toStdString();
      // Only the cases with an unknown code carry the localized invalid-element text.
      EXPECT_EQ(l.Error.contains(GetLangText(QStringLiteral("IDS_INVALIDELEMENT"))), c.Invalid) << c.Name;
    }
    if (c.Box.isEmpty()) {
      EXPECT_TRUE(fakes.Messages->Shown.isEmpty()) << c.Name;
    } else {
      EXPECT_EQ(fakes.Messages->Texts(), QStringList{c.Box}) << c.Name;
    }
  }
}

// A negative child count reads as an empty group, and a group whose count
// runs into the end code keeps what it read.
TEST(FigureRecords, OddButReadableGroups)
{
  FakeServices fakes;
  // Count -5 reads no children, so the group and the following line are two separate figures
  // before the end code.
  Loaded l = LoadList(GroupHeader(-5) + LineRecord() + QByteArray(1, 0));
  EXPECT_FALSE(l.Raised);
  EXPECT_EQ(l.Figures, 2);
  // The group keeps its one line as a child, so only one top-level figure is counted.
  l = LoadList(GroupHeader(2) + LineRecord() + QByteArray(1, 0) + QByteArray(1, 0));
  EXPECT_FALSE(l.Raised);
  EXPECT_EQ(l.Figures, 1);
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

} // namespace

namespace {

// Every kind with every field off its default, reserved values included.
std::unique_ptr<TFigure> Sample(int Kind, TDocumentContext* Ctx)
{
  // Shift lets the nested group differ from its parent while sharing the same reserved values.
  auto setUp = [](TFigure& F, double Shift) {
    F.SetCenterX(12.25 + Shift);
    F.SetCenterY(-3.5);
    F.SetWidth(20.125);
    F.SetHeight(7.75);
    F.Reserved1 = 1.5;
    F.Reserved2 = -2;
  };
  auto pen = [](TLinie& L) {
    L.Falling = true;
    L.PenWidth = 0.35f;
    L.PenStyle = psDashDot;
    L.PenColor = 0x123456;
  };
  // box builds on pen because rectangles and ellipses also carry line fields; it adds an angle, a
  // radial gradient with one extra stop, and margins.
  auto box = [&](TRechteck& R) {
    pen(R);
    R.SetAngle(33.5);
    R.Fill->SetFillKind(fkGradient);
    R.Fill->SetTyp(gtRadial);
    R.Fill->Palette().AddEntry(40, 0x00FF00);
    R.MarginLeft = 0.5;
    R.MarginBottom = 2.5;
  };
  switch (Kind) {
  case fkLinie: {
    auto l = std::make_unique<TLinie>(Ctx);
    setUp(*l, 0);
    pen(*l);
    return l;
  }
  case fkRechteck: {
    auto r = std::make_unique<TRechteck>(Ctx);
    setUp(*r, 0);
    box(*r);
    return r;
  }
  case fkEllipse: {
    auto e = std::make_unique<TEllipse>(Ctx);
    setUp(*e, 0);
    box(*e);
    e->SetFillColor(0x00FFFF);
    return e;
  }
  // Any other kind gives a group holding a line, an ellipse and a nested group with a rectangle,
  // so group records nest two deep.
  default: {
    auto g = std::make_unique<TFigureGroup>(Ctx);
    setUp(*g, 0);
    g->FreeRotation = false;
    g->Reserved = true;
    g->AddChild(Sample(fkLinie, Ctx));
    g->AddChild(Sample(fkEllipse, Ctx));
    auto inner = std::make_unique<TFigureGroup>(Ctx);
    setUp(*inner, 4);
    inner->AddChild(Sample(fkRechteck, Ctx));
    g->AddChild(std::move(inner));
    // The angle is set after the children are added, so the children's saved state includes
    // whatever the group's SetAngle does to them.
    g->SetAngle(15);
    return g;
  }
  }
}

QByteArray Record(TFigure& F)
{
  TMemoryStream s;
  TEtikettFiler w(nullptr, &s);
  F.SaveToFiler(w);
  return s.Bytes();
}

// The undo state is written through SaveToStream, a separate byte form from the file record.
QByteArray UndoState(TFigure& F)
{
  TVXUndoStream s;
  F.SaveToStream(s);
  return s.Bytes();
}

// Record, undo state and clone each give back the same figure, byte for byte.
TEST(FigureRecords, EveryKindRoundTrips)
{
  FakeServices fakes;
  for (int kind : {fkLinie, fkRechteck, fkEllipse, fkFigureGroup}) {
    FakeDocumentContext ctx;
    auto f = Sample(kind, &ctx);
    const QByteArray record = Record(*f);
    const QByteArray undo = UndoState(*f);

    TMemoryStream in(record);
    TEtikettFiler r(&ctx, &in);
    std::unique_ptr<TFigure> read;
    ASSERT_TRUE(r.ReadFigure(read)) << kind;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Kind, kind);
    EXPECT_EQ(read->Reserved1, 1.5) << kind;
    // Writing the read figure again must give identical bytes, showing that every field, reserved
    // ones included, was read back.
    EXPECT_EQ(Record(*read), record) << kind;
    EXPECT_EQ(UndoState(*read), undo) << kind;

    auto clone = f->Clone();
    EXPECT_EQ(Record(*clone), record) << kind;

    // Undo: change the figure, load the old state back.
    f->MoveBy(3, 4);
    f->SetPenWidth(2);
    f->SetFillColor(0x0000FF);
    TVXUndoStream old(undo);
    // Loading the old undo state must revert all three changes and consume the whole stream.
    f->LoadFromStream(old);
    EXPECT_EQ(old.pos(), old.size()) << kind;
    EXPECT_EQ(Record(*f), record) << kind;
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

} // namespace

namespace {

// Mutated records (fixed seed): every read ends in a figure, an invalid
// element or one damaged-file error, with at most one message box, and
// whatever was read can be painted and undone.
TEST(FigureRecords, MutatedRecordsNeverCrash)
{
  FakeServices fakes;
  FakeDocumentContext ctx(200, 150, 2);
  const QByteArray valid = Record(*Sample(fkFigureGroup, &ctx)) + QByteArray(1, 0);
  // The fixed seed makes the 1500 mutations the same on every run.
  uint32_t seed = 12345;
  // A linear congruential step; the low 8 bits of the result are dropped.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int raised = 0, invalid = 0, read = 0;
  for (int i = 0; i < 1500; ++i) {
    QByteArray b = valid;
    // One to four edits per run, each one an overwrite, a truncation, an insertion, or the removal
    // of one to eight bytes, at a random offset.
    const int edits = 1 + int(next() % 4);
    for (int e = 0; e < edits; ++e) {
      const int at = int(next() % uint32_t(b.size()));
      switch (next() % 4) {
      case 0: b[at] = char(next()); break;
      case 1: b.truncate(at); break;
      case 2: b.insert(at, char(next())); break;
      default: b.remove(at, 1 + int(next() % 8)); break;
      }
      // An empty buffer would make the next modulo by b.size() divide by zero, so it becomes a
      // lone end code.
      if (b.isEmpty())
        b = QByteArray(1, 0);
    }
    fakes.Messages->Clear();
    TMemoryStream s(b);
    TEtikettFiler f(&ctx, &s);
    try {
      for (;;) {
        std::unique_ptr<TFigure> fig;
        const bool more = f.ReadFigure(fig);
        if (fig) {
          ++read;
          // Whatever was read must also paint, and survive a save and load of its own undo state.
          fig->Paint();
          TVXUndoStream u;
          fig->SaveToStream(u);
          u.seek(0);
          fig->LoadFromStream(u);
        }
        if (f.InvalidElement) {
          ++invalid;
          break;
        }
        if (!more)
          break;
      }
    } catch (const Exception&) {
      ++raised;
    }
    EXPECT_LE(fakes.Messages->Shown.size(), 1) << i;
  }
  // The mutations reach every outcome.
  EXPECT_GT(raised, 100);
  EXPECT_GT(invalid, 10);
  EXPECT_GT(read, 100);
}

} // namespace
// Each kind's class, its name and the code its records start with, as
// files carry them: a record of a kind starts with its code and that code
// creates a figure of the kind again.
TEST(FigureRecords, EveryKindWritesItsFileCode)
{
  FakeServices fakes;
  // Codes 13 and 24 are absent here; CodesCreateTheirClasses treats them as invalid.
  const struct
  {
    TFigureKind Kind;
    uint8_t Code;
    const char* ClassName;
  } kinds[] = {
    {fkLinie, 4, "TLinie"},
    {fkRechteck, 5, "TRechteck"},
    {fkEllipse, 6, "TEllipse"},
    {fkText, 7, "TText"},
    {fkBild, 8, "TBild"},
    {fkFigureGroup, 9, "TFigureGroup"},
    {fkRotateText, 10, "TRotateText"},
    {fkDirOutline, 11, "TDirOutline"},
    {fkFieldText, 12, "TFieldText"},
    {fkRTFText, 14, "TRTFText"},
    {fkRotateRTFText, 15, "TRotateRTFText"},
    {fkBild32, 16, "TBild32"},
    {fkAutoForm, 17, "TAutoForm"},
    {fkWordart, 18, "TWordart"},
    {fkBarcode, 19, "TBarcode"},
    {fkDirOutline2, 20, "TDirOutline2"},
    {fkCharSymbol, 21, "TCharSymbol"},
    {fkTracktabelle, 22, "TTracktabelle"},
    {fkRTFTabelle, 23, "TRTFTabelle"},
    {fkZaehlerfeld, 25, "TZaehlerfeld"},
  };
  for (const auto& k : kinds) {
    EXPECT_EQ(FigureFileCode(k.Kind), k.Code) << k.ClassName;
    const TFigureClass* cls = FindFigureClass(k.Code);
    ASSERT_NE(cls, nullptr) << k.ClassName;
    FakeDocumentContext ctx;
    // Each class's Create must give a figure of its kind, and a record written from that figure
    // must lead with the same code.
    const std::unique_ptr<TFigure> f = cls->Create(&ctx);
    EXPECT_EQ(f->Kind, k.Kind) << k.ClassName;
    EXPECT_EQ(f->ClassName(), QLatin1String(k.ClassName));
    const QByteArray record = Record(*f);
    ASSERT_FALSE(record.isEmpty()) << k.ClassName;
    EXPECT_EQ(uint8_t(record[0]), k.Code) << k.ClassName;
  }
  // The abstract base writes the base code.
  EXPECT_EQ(FigureFileCode(fkFigure), FigureCodeBase);
  EXPECT_EQ(FigureClassName(fkFigure), QLatin1String("TFigure"));
}

} // namespace document_figure_records_test_cases
