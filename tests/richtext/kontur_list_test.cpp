// Contour lists: the stored form written out by hand, bounds, normalising,
// and a reader that refuses damaged data without touching the list.
#include "richtext/KonturList.h"
#include "core/Exception.h"
#include "core/StreamHelp.h"

#include <gtest/gtest.h>

#include <limits>

namespace richtext_kontur_list_test_cases {

namespace {

QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

QByteArray Save(const TKonturList& L)
{
  TMemoryStream s;
  L.SaveToStream(s);
  return s.Bytes();
}

// One contour: a move, a line and a quadratic.
void FillSample(TKonturList& L)
{
  TKontur& k = L.Add();
  k.MoveTo(1, 2);
  k.LineTo(3, 4);
  k.QuadTo(5, 6, 7, 8);
}

} // namespace

TEST(KonturList, StoredFormWrittenOutByHand)
{
  TKonturList empty;
  EXPECT_EQ(Save(empty), Hex("00000000"));

  TKonturList line;
  TKontur& k = line.Add();
  k.MoveTo(0, 0);
  k.LineTo(1, 0);
  const QByteArray b = Save(line);
  ASSERT_EQ(b.size(), 64);
  EXPECT_EQ(b, Hex("01000000" // contours
                   "02000000" // strokes
                   "00000000"
                   "00000000"
                   "00000000"
                   "00000000000000000000000000000000" // move (0, 0)
                   "01000000"
                   "0000803f"
                   "00000000"
                   "00000000000000000000000000000000")); // line to (1, 0)

  // Read back, also the empty form.
  TKonturList r;
  FillSample(r);
  TMemoryStream s(Hex("00000000"));
  r.LoadFromStream(s);
  EXPECT_EQ(r.GetCount(), 0);
  TMemoryStream s2(b);
  r.LoadFromStream(s2);
  ASSERT_EQ(r.GetCount(), 1);
  ASSERT_EQ(r.GetKontur(0).GetCount(), 2);
  EXPECT_EQ(r.GetKontur(0).GetStroke(1).Kind, skLine);
  EXPECT_EQ(r.GetKontur(0).GetStroke(1).X1, 1.0f);
  EXPECT_EQ(Save(r), b);
}

TEST(KonturList, BoundsTakeControlPointsAndNormalizeFillsTheUnitSquare)
{
  TKonturList l;
  TKontur& k = l.Add();
  k.MoveTo(2, 5);
  k.LineTo(4, 5);
  TFloatRect r;
  l.GetBounds(r);
  EXPECT_EQ(r, FloatRect(2, 5, 4, 5));
  // A height of 0 counts as 1.
  l.Normalize();
  EXPECT_EQ(k.GetStroke(0).X1, 0.0f);
  EXPECT_EQ(k.GetStroke(0).Y1, 0.0f);
  EXPECT_EQ(k.GetStroke(1).X1, 1.0f);
  EXPECT_EQ(k.GetStroke(1).Y1, 0.0f);

  TKonturList c;
  TKontur& q = c.Add();
  q.MoveTo(0, 0);
  q.QuadTo(10, -20, 20, 0); // the control point is part of the box
  TKontur& q2 = c.Add();
  q2.MoveTo(5, 5);
  q2.CubicTo(-10, 5, 5, 5, 5, 5);
  c.GetBounds(r);
  EXPECT_EQ(r, FloatRect(-10, -20, 20, 5));
  c.Normalize();
  EXPECT_FLOAT_EQ(q.GetStroke(1).X1, 20.0f / 30);
  EXPECT_FLOAT_EQ(q.GetStroke(1).Y1, 0);
  EXPECT_FLOAT_EQ(q.GetStroke(1).X2, 1);
  EXPECT_FLOAT_EQ(q.GetStroke(1).Y2, 20.0f / 25);
  EXPECT_FLOAT_EQ(q2.GetStroke(1).X1, 0);
  // Unused coordinates stay as they are.
  EXPECT_EQ(q.GetStroke(0).X2, 0.0f);

  TKonturList none;
  none.GetBounds(r);
  EXPECT_EQ(r, FloatRect(0, 0, 0, 0));
}

TEST(KonturList, AssignCopiesDeeply)
{
  TKonturList a, b;
  FillSample(a);
  b.Assign(a);
  a.GetKontur(0).GetStroke(0).X1 = 99;
  EXPECT_EQ(b.GetKontur(0).GetStroke(0).X1, 1.0f);
  EXPECT_EQ(Save(b).size(), 4 + 4 + 3 * 28);
  b.DeleteLast();
  EXPECT_EQ(b.GetCount(), 0);
}

// Every cut of a good stream, counts beyond the bytes left, negative counts,
// an unknown kind and values that are no numbers: the damaged-data error,
// and the list keeps what it held.
TEST(KonturList, DamagedStreamsRaiseAndLeaveTheListAlone)
{
  TKonturList good;
  FillSample(good);
  good.Add().MoveTo(9, 9);
  const QByteArray bytes = Save(good);

  std::vector<QByteArray> cases;
  for (int cut = 0; cut < bytes.size(); ++cut)
    cases.push_back(bytes.left(cut));
  cases.push_back(Hex("ffffff7f")); // huge contour count
  cases.push_back(Hex("ffffffff")); // negative
  cases.push_back(Hex("01000000"
                      "ffffff0f")); // huge stroke count
  cases.push_back(Hex("01000000"
                      "feffffff")); // negative stroke count
  QByteArray kind7 = bytes;
  kind7[8] = 7;
  cases.push_back(kind7);
  QByteArray kindNeg = bytes;
  kindNeg[8 + 3] = char(0x80);
  cases.push_back(kindNeg);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    QByteArray b = bytes;
    TMemoryStream w;
    StreamWriteSingle(w, bad);
    b.replace(8 + 4 + 28 + 8, 4, w.Bytes()); // Y1 of the second stroke
    cases.push_back(b);
  }

  for (size_t i = 0; i < cases.size(); ++i) {
    TKonturList l;
    FillSample(l);
    const QByteArray before = Save(l);
    TMemoryStream s(cases[i]);
    EXPECT_THROW(l.LoadFromStream(s), Exception) << i;
    EXPECT_EQ(Save(l), before) << i;
  }

  TKonturList l;
  TMemoryStream s(bytes);
  l.LoadFromStream(s);
  EXPECT_EQ(Save(l), bytes);
}
} // namespace richtext_kontur_list_test_cases
