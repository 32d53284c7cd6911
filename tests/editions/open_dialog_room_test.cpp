// The open dialog with its preview pane opens wide enough, in every
// language, for its list's columns, the folder above the list and the pane,
// on a screen of the size the programs are tried on.
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/ui/LocalizerForm.h"
#include "editor/ui/VXOpenPictureDialog.h"
#include "platform/FileTypeNames.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <utility>

namespace editions_open_dialog_room_test_cases {

// The dialog opens wide enough for its list's columns, the folder above it
// and the preview pane, in every language: no header, size, type or date
// cut, the path whole, the pane at its width, all on the screen.
TEST(OpenDialogRoom, ColumnsPathAndPaneFitInEveryLanguage)
{
  auto shipped = std::make_unique<TLocalizer>();
  RegisterGlobalDefaultTexts(*shipped);
  ResetLocalizer(std::move(shipped));
  InstallWidgetTextAccess(Localizer());
  const QString oldTitle = platform::ApplicationTitle();
  platform::SetApplicationTitle(QStringLiteral("QUIRA Business Card Software SE"));
  platform::SetFileTypeNamer([](const QString& Suffix) {
    return Suffix == QLatin1String("lzq") ? QStringLiteral("QUIRA Business Card Software SE Datei")
                                          : QString();
  });

  // A folder with a long path, a document of 419.5 KiB (the list shows it
  // alone) and a picture. The path's length is part of the check, so it
  // starts right in /tmp, not in the test run's own temporary folder.
  QTemporaryDir root(QStringLiteral("/tmp/editions_tests-XXXXXX"));
  const QString folder =
    root.filePath(QStringLiteral("Kundendaten Etiketten/Versand Dezember/Adressen 2026"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const auto& [name, size] : {std::pair{"Rundschreiben.lzq", 429568}, std::pair{"Logo.png", 2048}}) {
    QFile f(folder + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
  }

  for (int lang : {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) {
    Localizer().SetLanguage(lang);
    const std::string where = "language " + std::to_string(lang) + ": ";
    TVXOpenPictureDialog d;
    d.setNameFilters({QStringLiteral("Etiketten (*.lzq)"), QStringLiteral("Bilder (*.png)")});
    d.setDirectory(folder);
    d.show();
    auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 1; }));
    QCoreApplication::processEvents();

    QHeaderView* h = tree->header();
    for (int i = 0; i < h->count(); ++i) {
      if (h->isSectionHidden(i))
        continue;
      QStyleOptionHeader opt;
      opt.initFrom(h);
      opt.text = h->model()->headerData(i, Qt::Horizontal).toString();
      opt.section = i;
      if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
        opt.sortIndicator = QStyleOptionHeader::SortDown;
      EXPECT_LE(h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width(),
                h->sectionSize(i))
        << where << "header " << opt.text.toStdString();
      // The rows shown, as the list's own delegate measures them (the name
      // column is the user's to widen).
      if (i > 0) {
        EXPECT_LE(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(i), tree->columnWidth(i))
          << where << "column " << opt.text.toStdString();
      }
    }
    // Every column within the list: none pushed out of sight.
    EXPECT_LE(h->length(), tree->viewport()->width()) << where << "columns";

    auto* look = d.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    ASSERT_NE(look, nullptr);
    QStyleOptionComboBox opt;
    opt.initFrom(look);
    const QRect field =
      look->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, look);
    EXPECT_LE(look->fontMetrics().horizontalAdvance(QDir::toNativeSeparators(folder)) +
                look->iconSize().width() + 4,
              field.width())
      << where << "path";

    QWidget* pane = d.findChild<QWidget*>(QStringLiteral("Panel1"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->width(), 186) << where;
    EXPECT_LE(pane->geometry().right(), d.width()) << where;
    EXPECT_LE(d.frameGeometry().width(), d.screen()->availableGeometry().width()) << where;
    d.close();
  }
  Localizer().SetLanguage(0);
  platform::SetFileTypeNamer({});
  platform::SetApplicationTitle(oldTitle);
  ResetLocalizer();
}

} // namespace editions_open_dialog_room_test_cases
