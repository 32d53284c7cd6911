// Journey 20, label edition: rich text from a word processor, in a font
// without a non-breaking hyphen (Nimbus Sans has neither U+2011 nor
// U+2010), pasted into the text dialog, which keeps its non-breaking
// hyphen and blank; the label printed to the PDF printer shows the hyphen
// and the blank, as the dialog does.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "document/RTFText.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextDocument>

namespace journeys_journey20_pasted_non_breaking_hyphen_cases {

using namespace journey;

TEST(Journey20PastedNonBreakingHyphen, PastedFromAWordProcessorShownAndPrinted)
{
  const QString pdf = HomeFolder() + QStringLiteral("/Bindestrich.pdf");
  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    // What a word processor puts on the clipboard for "Binde-strich 12 kg"
    // typed with its non-breaking hyphen and blank.
    auto* copied = new QMimeData;
    copied->setData(QStringLiteral("text/rtf"),
                    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Nimbus Sans;}}\\f0\\fs32 "
                    "Binde\\_strich 12\\~kg\\par}");
    copied->setText(QStringLiteral(u"Binde\u2011strich 12\u00a0kg"));
    QGuiApplication::clipboard()->setMimeData(copied);

    WithModal([&] { DrawWith(m, c, "cmdRTF", QRectF(QPointF(3, 10), QPointF(67, 24))); },
              [](QWidget* dlg) {
                auto* view = Find<QAbstractScrollArea>(dlg, QStringLiteral("ZoomView"));
                ASSERT_NE(view, nullptr);
                Click(view->viewport(), QPoint(30, 20));
                Key(Qt::Key_V, Qt::ControlModifier);
                auto* text = qobject_cast<TDlgRTFText*>(dlg);
                ASSERT_NE(text, nullptr);
                const QString pasted = text->Edit().Document().toRawText();
                EXPECT_TRUE(pasted.contains(QStringLiteral(u"Binde\u2011strich 12\u00a0kg")))
                  << pasted.toStdString();
                ExpectOnScreen(dlg, QStringLiteral("text dialog with the pasted text"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    auto* text = dynamic_cast<TRTFText*>(c->ActiveDesign()->GetFigure(0));
    ASSERT_NE(text, nullptr);
    SaveScreen(QStringLiteral("label"));

    WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
               {[&](QWidget* dlg) {
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  Retype(Find<QLineEdit>(dlg, QStringLiteral("edNrLabel")), QStringLiteral("1"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  ClickButton(dlg, QStringLiteral("cmdDrucken"));
                },
                [&](QWidget* name) { EnterFileName(name, pdf); }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }, 20000));
  });

  // Paper reads the hyphen as the form the face drew, and the blank as a blank.
  const QString printed = PdfText(pdf).simplified();
  EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral(u"Binde[\u2011\u2010-]strich 12 kg"))))
    << printed.toStdString();
}

} // namespace journeys_journey20_pasted_non_breaking_hyphen_cases
