// The main window's first layout, the controls' starting states, and the fit after a resize.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "ui/drawing_area.h"
#include "ui/listing_view.h"
#include "window_test.h"

namespace {

using MainFormLayout = WindowTest;

TEST_F(MainFormLayout, FirstLayoutFitsTheDesign) {
  ShowWindow();
  EXPECT_EQ(Ui().Client->size(), QSize(596, 378));
  EXPECT_EQ(Ui().Pan->geometry(), QRect(0, 196, 596, 182));
  EXPECT_EQ(Ui().Panel1->x(), 352);
  EXPECT_EQ(Ui().Area->geometry(), QRect(0, 0, 596, 196));
  EXPECT_EQ(Picture().size(), QSize(596, 196));
  EXPECT_EQ(Ui().Blockade->geometry(), QRect(0, 0, 593, 17));
  // The resize fit from Panel1's left edge 352.
  EXPECT_EQ(Ui().FName->width(), 350);
  EXPECT_EQ(Ui().PageControl->width(), 347);
  EXPECT_EQ(Ui().DaonsTable->width(), 345);
  EXPECT_EQ(Ui().DaonsTable->ColumnWidth(), 52);
  EXPECT_EQ(Ui().Comment->size(), QSize(350, 123));
  EXPECT_EQ(m_.CenterX, (form_->OuterWidth() + 1) / 2 - (form_->OuterWidth() % 4 == 2 ? 1 : 0));
  EXPECT_EQ(m_.CenterY, 98);
  const ViewState& v = form_->View();
  EXPECT_EQ(v.AreaRight, form_->frameGeometry().width());
  EXPECT_EQ(v.AreaBottom, 196);
}

TEST_F(MainFormLayout, ControlsStartAsDesigned) {
  ShowWindow();
  EXPECT_EQ(form_->windowTitle(), "Orvendel");
  EXPECT_TRUE(Ui().Blockade->isChecked());
  EXPECT_TRUE(Ui().Contour->isChecked());
  EXPECT_TRUE(Ui().ShowList->isChecked());
  EXPECT_FALSE(Ui().Cool->isChecked());
  EXPECT_TRUE(Ui().PEGravons->isChecked());
  EXPECT_EQ(Ui().TrackBar->value(), 5);
  EXPECT_EQ(Ui().TrackBar->minimum(), 0);
  EXPECT_EQ(Ui().TrackBar->maximum(), 10);
  EXPECT_EQ(Ui().TrackBar->tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(Ui().PageControl->currentWidget(), Ui().TabSheet1);
  EXPECT_EQ(Ui().PageControl->tabText(0), "Listing");
  EXPECT_EQ(Ui().PageControl->tabText(1), "Commentary");
  EXPECT_EQ(Ui().Null00->text(), "0");
  EXPECT_TRUE(Ui().Null00->isEnabled());
  EXPECT_EQ(Ui().Timer->interval(), 300);
  EXPECT_TRUE(Ui().Timer->isActive());
  // Contour lies over the two formula buttons at its place.
  EXPECT_EQ(Ui().Panel1->childAt(20, 20), Ui().Contour);
  EXPECT_EQ(Ui().DaonsTable->model()->rowCount(), 48);
  EXPECT_EQ(Ui().DaonsTable->model()->columnCount(), 5);
  EXPECT_EQ(Ui().DaonsTable->verticalHeader()->sectionSize(0) - ListingView::GridLine, 18);
}

TEST_F(MainFormLayout, TheControlsThatNoCaptionExplainsSayWhatTheyDoWhenPointedAt) {
  ShowWindow();
  for (const char* name :
       {"DaoBack",  "DaoTeta", "DaoPsi",    "DaoPhi",    "DaoStop",  "DaoPhi1", "DaoForvard",
        "DaoTeta1", "DaoPsi1", "Go",        "Cool",      "ShowList", "Contour", "EditDT",
        "LTime",    "Label1",  "PEGravons", "ShapeLime", "ShapeRed", "Blockade"}) {
    const auto* control = form_->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_FALSE(control->toolTip().isEmpty()) << name;
  }
  EXPECT_NE(Ui().DaoTeta->toolTip(), Ui().DaoPsi->toolTip());
  EXPECT_NE(Ui().DaoPsi->toolTip(), Ui().DaoPhi->toolTip());
  EXPECT_FALSE(Ui().PageControl->tabToolTip(0).isEmpty());
  EXPECT_FALSE(Ui().PageControl->tabToolTip(1).isEmpty());
  EXPECT_EQ(Ui().FName->toolTip(), Ui().FName->text()) << "a long name shows whole";
  // On the first start Go waits for taons, and says so.
  EXPECT_FALSE(Ui().Go->isEnabled());
  EXPECT_TRUE(Ui().Go->toolTip().contains("File > Open")) << Ui().Go->toolTip().toStdString();
  // The two hints the window always had keep their words.
  EXPECT_EQ(Ui().Null00->toolTip(), "Make null of velocity");
  EXPECT_EQ(Ui().TrackBar->toolTip(), "Amplitude");
}

TEST_F(MainFormLayout, CenterXRoundsHalfTheOuterWidthToEven) {
  ShowWindow();
  const std::pair<int, int> cases[] = {{605, 302}, {607, 304}, {604, 302}};
  for (auto [width, center] : cases) {
    // The outer width includes whatever frame the platform puts around the window.
    const int frame = form_->frameGeometry().width() - form_->width();
    form_->resize(width - frame, form_->height());
    ASSERT_TRUE(WaitFor([&] { return form_->OuterWidth() == width; }))
        << form_->OuterWidth() << " " << form_->width();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_.CenterX, center) << width;
  }
}

TEST_F(MainFormLayout, ResizeRefitsTheBottomControlsAndTheCanvas) {
  ShowWindow();
  form_->resize(700, form_->height() + 50);
  ASSERT_TRUE(WaitFor([&] { return Ui().Client->width() == 700; }));
  QCoreApplication::processEvents();
  const int w = Ui().Panel1->x();
  EXPECT_EQ(w, 700 - 1 - 243);
  EXPECT_EQ(Ui().FName->width(), w - 2);
  EXPECT_EQ(Ui().DaonsTable->ColumnWidth(), (w - 35) / 6);
  EXPECT_EQ(Ui().Pan->y(), 378 + 50 - 182);
  EXPECT_EQ(Picture().size(), QSize(700, Ui().Pan->y()));
  EXPECT_EQ(m_.CenterY, (378 + 50 - 182) / 2);
}

}  // namespace
