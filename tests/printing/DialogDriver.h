#pragma once

// Drives a modal dialog of the code under test: the handler runs once the
// dialog of type T is the active modal window (and, for a dialog the test
// wants to type into, active).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

template <class T>
void WhenModal(std::function<void(T&)> Handler, int TriesLeft = 200)
{
  QTimer::singleShot(0, [Handler, TriesLeft] {
    if (auto* D = qobject_cast<T*>(QApplication::activeModalWidget())) {
      Handler(*D);
      return;
    }
    if (TriesLeft > 0)
      WhenModal<T>(Handler, TriesLeft - 1);
    else
      ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
  });
}

// Shows a dialog as a user sees it: visible and the active window.
inline void ShowActive(QWidget& W)
{
  W.show();
  QApplication::setActiveWindow(&W);
  W.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&W));
}

// Where the test's pictures go.
inline QString PictureFile(const QString& Name) { return QStringLiteral(QUIRA_TEST_OUT "/") + Name + ".png"; }
