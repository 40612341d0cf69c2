// The main window's picture on screen, and the repaints that covering boxes and dialogs cause.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "memory_canvas.h"
#include "ui/about_box.h"
#include "ui/drawing_area.h"
#include "ui/edit_dlg.h"
#include "view/spiral_view.h"
#include "window_test.h"

namespace {

using MainFormPaint = WindowTest;

TEST_F(MainFormPaint, TaonDotLandsAtItsClientPixel) {
  ShowWindowOnRing();
  // Taon 1 at (1, 5, -0.5): 60 pixels right of the centre and 30 up; Y plays no part.
  const int x = m_.CenterX + 60, y = m_.CenterY - 30;
  const QImage picture = Picture();
  for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    EXPECT_EQ(picture.pixel(x + dx, y + dy), Lime) << dx << "," << dy;
  EXPECT_EQ(picture.pixel(x - 1, y), qRgb(0, 0, 0));
  // The screen shows the canvas as it is.
  const QImage shown = Ui().Area->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(x, y), Lime);
}

TEST_F(MainFormPaint, RepaintInTaonsModeTakesTheStartNameButOwnDrawingDoesNot) {
  ShowWindowOnRing();
  m_.FileName = "other";
  QTest::mouseClick(Ui().DaoStop, Qt::LeftButton);
  form_->RedrawCurrentView();
  Ui().Area->repaint();
  QTest::qWait(20);
  EXPECT_EQ(m_.FileName, "other");

  // The system asks for the window again.
  form_->hide();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QCoreApplication::processEvents();
  EXPECT_EQ(m_.FileName, Path("ring.gwo"));
}

TEST_F(MainFormPaint, ClosingTheAboutBoxRepaintsAfterTheCommand) {
  ShowWindowOnRing();
  TAboutBox about(form_.get());
  form_->SetAboutBox(&about);
  // The window sits off the middle, so a box centred over it would be off the middle too.
  form_->move(0, 0);
  QCoreApplication::processEvents();
  m_.FileName = "other";
  QString title;
  QSize size;
  QPoint centre;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    size = box->size();
    centre = box->frameGeometry().center();
    auto* ok = box->findChild<QPushButton*>("OKButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), QRect(135, 188, 75, 25));
    ok->click();
  });
  Ui().About1->trigger();
  EXPECT_EQ(title, "About");
  EXPECT_EQ(size, QSize(343, 222));
  const QPoint screenCentre = form_->screen()->availableGeometry().center();
  EXPECT_LE((centre - screenCentre).manhattanLength(), 2)
      << centre.x() << "," << centre.y() << " vs " << screenCentre.x() << "," << screenCentre.y();
  // As a real repaint message: after the command has returned.
  EXPECT_EQ(m_.FileName, "other");
  QCoreApplication::processEvents();
  EXPECT_EQ(m_.FileName, Path("ring.gwo"));
}

TEST_F(MainFormPaint, ClosingTheEditorRepaints) {
  ShowWindowOnRing();
  TEditDlg* editor = form_->EditDlg();
  ASSERT_NE(editor, nullptr);
  editor->show();
  QCoreApplication::processEvents();
  m_.FileName = "other";
  editor->hide();
  EXPECT_EQ(m_.FileName, "other");
  QCoreApplication::processEvents();
  EXPECT_EQ(m_.FileName, Path("ring.gwo"));
}

TEST_F(MainFormPaint, SeveralBoxesInOneCommandGiveOneRepaint) {
  ShowWindow();
  // Each drawing of the spiral turns its points once more by the turn angles.
  m_.Teta = 0.01L;
  Model once = m_;
  MemoryCanvas scratch(10, 10);
  DrawSpiral(once, scratch, form_->View());
  form_->ShowInformation("one");
  form_->ShowInformation("two");
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(infos_.size(), 2);
  for (int k = 1; k <= 19; ++k) {
    EXPECT_EQ(m_.ViewY[k], once.ViewY[k]) << k;
    EXPECT_EQ(m_.ViewZ[k], once.ViewZ[k]) << k;
  }
}

TEST_F(MainFormPaint, HiddenWindowGetsNoRepaintFromABox) {
  ShowWindowOnRing();
  form_->hide();
  m_.FileName = "other";
  form_->ShowInformation("hello");
  QCoreApplication::processEvents();
  EXPECT_EQ(m_.FileName, "other");
}

}  // namespace
