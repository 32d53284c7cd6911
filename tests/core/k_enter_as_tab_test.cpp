#include "core/ui/kEnterAsTab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace core_k_enter_as_tab_test_cases {

namespace {

// A dialog as users meet it: two edits, a check box, a default OK button
// and a second button.
struct EnterDialog
{
  QDialog Dlg;
  QLineEdit* Edit1 = new QLineEdit(&Dlg);
  QCheckBox* Check = new QCheckBox(QStringLiteral("Prüfen"), &Dlg);
  QLineEdit* Edit2 = new QLineEdit(&Dlg);
  QPushButton* Other = new QPushButton(QStringLiteral("Andere"), &Dlg);
  QPushButton* Ok = new QPushButton(QStringLiteral("OK"), &Dlg);
  TkEnterAsTab* EnterTab = new TkEnterAsTab(&Dlg);
  int OtherClicks = 0;

  EnterDialog()
  {
    auto* l = new QVBoxLayout(&Dlg);
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Check),
                       static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Other), static_cast<QWidget*>(Ok)})
      l->addWidget(w);
    Ok->setDefault(true);
    QObject::connect(Ok, &QPushButton::clicked, &Dlg, &QDialog::accept);
    QObject::connect(Other, &QPushButton::clicked, [this] { ++OtherClicks; });
    Dlg.show();
    Dlg.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Dlg));
  }

  void Enter(QWidget* W, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(W, Qt::Key_Return, M); }
};

} // namespace

// Enter walks through edits and check boxes like Tab and never closes the
// dialog on the way; on a push button it presses that button.
TEST(kEnterAsTab, EnterMovesLikeTabButPressesButtons)
{
  EnterDialog d;
  d.Edit1->setFocus();
  d.Enter(d.Edit1);
  EXPECT_EQ(QApplication::focusWidget(), d.Check);
  d.Enter(d.Check);
  EXPECT_EQ(QApplication::focusWidget(), d.Edit2);
  QTest::keyClick(d.Edit2, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(QApplication::focusWidget(), d.Other);
  EXPECT_TRUE(d.Dlg.isVisible());
  EXPECT_EQ(d.OtherClicks, 0);

  d.Enter(d.Other);
  EXPECT_EQ(d.OtherClicks, 1);
  EXPECT_EQ(QApplication::focusWidget(), d.Other);
}

// Shift, Ctrl or Alt with Enter, and a switched-off control, leave Enter to
// the dialog: its default button closes it.
TEST(kEnterAsTab, ModifiersAndSwitchedOffLeaveEnterAlone)
{
  for (Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
    EnterDialog d;
    d.Edit1->setFocus();
    d.Enter(d.Edit1, m);
    EXPECT_NE(QApplication::focusWidget(), d.Check) << int(m);
    EXPECT_TRUE(d.Dlg.isVisible());
  }
  EnterDialog d;
  EXPECT_TRUE(d.EnterTab->EnterAsTab());
  d.EnterTab->SetEnterAsTab(false);
  d.Edit1->setFocus();
  d.Enter(d.Edit1);
  EXPECT_EQ(d.Dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(d.Dlg.isVisible());
}

// Another window's Enter is not touched.
TEST(kEnterAsTab, OtherWindowsKeepTheirEnter)
{
  EnterDialog d;
  QDialog other;
  auto* edit = new QLineEdit(&other);
  auto* ok = new QPushButton(QStringLiteral("OK"), &other);
  auto* l = new QVBoxLayout(&other);
  l->addWidget(edit);
  l->addWidget(ok);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &other, &QDialog::accept);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(other.result(), QDialog::Accepted);
}

// A control that takes Enter for itself keeps it: a multi-line text gets a
// new paragraph, also when it sits in a graphics view (where the view holds
// the focus). A spin box and a line edit leave Enter to the window and move
// on.
TEST(kEnterAsTab, MultiLineTextsKeepTheirEnter)
{
  for (bool inScene : {false, true}) {
    SCOPED_TRACE(inScene ? "text in a graphics view" : "text");
    QDialog dlg;
    auto* l = new QVBoxLayout(&dlg);
    auto* text = new QTextEdit;
    auto* view = new QGraphicsView(&dlg);
    if (inScene) {
      view->setScene(new QGraphicsScene(view));
      view->scene()->addWidget(text);
      l->addWidget(view);
    } else {
      delete view;
      l->addWidget(text);
    }
    auto* spin = new QSpinBox(&dlg);
    auto* edit = new QLineEdit(&dlg);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
    l->addWidget(spin);
    l->addWidget(edit);
    l->addWidget(ok);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    new TkEnterAsTab(&dlg);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    if (inScene) {
      view->setFocus();
      text->graphicsProxyWidget()->setFocus();
    }
    text->setFocus();
    QWidget* typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    QTest::keyClicks(typing, QStringLiteral("eins"));
    QTest::keyClick(typing, Qt::Key_Return);
    QTest::keyClicks(typing, QStringLiteral("zwei"));
    QTest::keyClick(typing, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(typing, QStringLiteral("drei"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("eins\nzwei\ndrei"));
    EXPECT_EQ(QApplication::focusWidget(), typing);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(dlg.isVisible());

    // A spin box and a line edit leave Enter to the window: it moves on.
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_TRUE(dlg.isVisible());
  }
}
} // namespace core_k_enter_as_tab_test_cases
