// What a screen reader says for the controls whose captions are symbols, bare numbers or
// nothing, and for the boxes that only a label beside them names.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <ostream>
#include <string>

#include "ui/about_box.h"
#include "ui/covered_control.h"
#include "ui/edit_dlg.h"
#include "ui/energy_plot.h"
#include "ui/listing_view.h"
#include "ui/round_shape.h"
#include "window_test.h"

namespace {

// CaseLabel and WindowLabel use these values as indices into their own lists of names, so a window
// added here must go into both lists at the same place.
enum class Window { Main, Editor, About, Plot };

struct SpokenCase {
  Window window;
  const char* control;  // objectName
  const char* says;     // a part of the name that tells what the control is or does
};

// The names are those of a window at rest: no run has been started, so the count is 0 and the red
// lamp dark. The window belongs to each case because some object names, such as EditDT and
// DaonsTable, occur in both the main window and the editor.
const SpokenCase SpokenCases[] = {
    // Arrows of a symbol font, and the turn button without a caption.
    {Window::Main, "DaoBack", "Zoom out"},
    {Window::Main, "DaoForvard", "Zoom in"},
    {Window::Main, "DaoTeta", "up about X"},
    {Window::Main, "DaoTeta1", "down about X"},
    {Window::Main, "DaoPsi", "up and right about Y"},
    {Window::Main, "DaoPsi1", "down and left about Y"},
    {Window::Main, "DaoPhi", "left about Z"},
    {Window::Main, "DaoPhi1", "right about Z"},
    {Window::Main, "DaoStop", "Stop turning"},
    // A "0", two coloured circles, a bare count.
    {Window::Main, "Null00", "null of velocity"},
    {Window::Main, "ShapeLime", "no run goes on"},
    {Window::Main, "ShapeRed", "Red lamp: dark"},
    {Window::Main, "LTime", "Time: 0 steps"},
    // Boxes, a slider, a grid, a memo and a picture without a caption of their own.
    {Window::Main, "EditDT", "Time step"},
    {Window::Main, "TrackBar", "Amplitude"},
    {Window::Main, "DaonsTable", "Listing"},
    {Window::Main, "Comment", "Commentary"},
    {Window::Main, "FName", "file name"},
    {Window::Main, "DrawingArea", "Picture"},
    {Window::Editor, "EditDT", "Time step"},
    {Window::Editor, "EditA", "Parameter A"},
    {Window::Editor, "EditB", "Parameter B"},
    {Window::Editor, "EditX", "Coordinate X"},
    {Window::Editor, "EditY", "Coordinate Y"},
    {Window::Editor, "EditZ", "Coordinate Z"},
    {Window::Editor, "EditV", "Velocity V"},
    {Window::Editor, "EditU", "Velocity U"},
    {Window::Editor, "EditW", "Velocity W"},
    {Window::Editor, "EditFileName", "File name"},
    {Window::Editor, "DaonsTable", "Gravons"},
    {Window::Editor, "NumberOfTaon", "Gravon 1"},
    {Window::About, "ProgramIcon", "icon"},
    {Window::Plot, "EnergyChart", "Energies"},
    {Window::Plot, "AccelerationChart", "acceleration"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpokenCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SpokenCase& c, std::ostream* os) {
  *os << c.control;
}

// Qt's query takes a non-const object, hence the cast; the object is only read here. An object
// without an interface gives an empty name, which then fails the caller's check instead of
// crashing it.
QString SpokenName(const QObject* o) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QObject*>(o));
  return face ? face->text(QAccessible::Name) : QString();
}

// A word, not an arrow's character, a digit or blanks.
bool SaysAWord(const QString& name) {
  // Two Latin letters in a row are needed: "Zoom in" passes, while "0", an arrow or a lone "X"
  // does not.
  static const QRegularExpression word("[A-Za-z]{2,}");
  return word.match(name).hasMatch();
}

// Finds the controls of the four windows by their object names. The editor comes with the main
// window, while the About box and the plot are made when a test first asks for them.
class AccessibleNames : public WindowTest {
 protected:
  // The box goes before the window that it belongs to.
  void TearDown() override {
    // Qt deletes a widget's children with it. If the main window went first it would take the box
    // along, and about_ would then delete the box a second time.
    about_.reset();
    WindowTest::TearDown();
  }

  QWidget* WindowOf(Window w) {
    switch (w) {
      case Window::Main:
        return form_.get();
      case Window::Editor:
        return form_->EditDlg();
      case Window::About:
        if (!about_) about_ = std::make_unique<TAboutBox>(form_.get());
        return about_.get();
      case Window::Plot:
        // The plot is opened by its menu action, as a user opens it, and only when there is none
        // yet.
        if (!form_->Plot()) Trigger("EnergyPlot1");
        return form_->Plot();
    }
    // Reached only by a value outside the enumeration. Control passes the null on, and the tests
    // stop at their ASSERT_NE.
    return nullptr;
  }

  // Searches the window's children at every depth. Null means either no window or no widget of
  // that name, so callers must check it before use.
  QWidget* Control(Window w, const char* name) {
    QWidget* window = WindowOf(w);
    return window ? window->findChild<QWidget*>(name) : nullptr;
  }

  std::unique_ptr<TAboutBox> about_;
};

// The fixture already brings in testing::Test through WindowTest, so only the parameter interface
// is added; TestWithParam would bring in a second Test base.
class SpokenControl : public AccessibleNames, public ::testing::WithParamInterface<SpokenCase> {};

TEST_P(SpokenControl, NamesWhatItIsOrDoes) {
  const SpokenCase& c = GetParam();
  ShowWindowOnRing();
  Activate();
  QWidget* control = Control(c.window, c.control);
  ASSERT_NE(control, nullptr) << c.control;

  const QString name = SpokenName(control);

  // Checked apart from the expected part, so that a name made only of symbols or digits is
  // reported as such.
  EXPECT_TRUE(SaysAWord(name)) << c.control << " says \"" << name.toStdString() << '"';
  EXPECT_TRUE(name.contains(c.says, Qt::CaseInsensitive))
      << c.control << " says \"" << name.toStdString() << "\", not \"" << c.says << '"';
}

// GoogleTest needs a unique suffix of letters, digits and underscores for each case. The window in
// front keeps equal object names apart: MainEditDT and EditorEditDT.
std::string CaseLabel(const ::testing::TestParamInfo<SpokenCase>& info) {
  static const char* const windows[] = {"Main", "Editor", "About", "Plot"};
  return std::string(windows[static_cast<int>(info.param.window)]) + info.param.control;
}

INSTANTIATE_TEST_SUITE_P(AccessibleNames, SpokenControl, ::testing::ValuesIn(SpokenCases),
                         CaseLabel);

// Two buttons with the same name would be two of the same command to a screen reader.
TEST_F(AccessibleNames, ViewButtonsAllSayDifferentThings) {
  ShowWindow();
  QSet<QString> names;
  const QToolButton* buttons[] = {Ui().DaoBack,    Ui().DaoTeta,  Ui().DaoPsi,
                                  Ui().DaoPhi,     Ui().DaoStop,  Ui().DaoPhi1,
                                  Ui().DaoForvard, Ui().DaoTeta1, Ui().DaoPsi1};
  for (const QToolButton* b : buttons) names.insert(SpokenName(b));
  // The set drops repeats, so nine remain only if all nine names differ; even two empty names
  // would make it eight.
  EXPECT_EQ(names.size(), 9);
}

// The captions are kept: the names are beside them.
TEST_F(AccessibleNames, CaptionsAndLabelsStayAsShown) {
  ShowWindowOnRing();
  EXPECT_EQ(Ui().DaoBack->text(), QString::fromUtf8("\u2B08"));
  EXPECT_EQ(Ui().DaoStop->text(), "");
  EXPECT_EQ(Ui().Null00->text(), "0");
  EXPECT_EQ(Ui().LTime->text(), "0");
  EXPECT_EQ(Ui().DtLabel->text(), "dt =");
  // The buddy ties the label to its box, so it must point at that very widget and not merely at
  // one nearby.
  EXPECT_EQ(Ui().DtLabel->buddy(), static_cast<QWidget*>(Ui().EditDT));
  auto* a = form_->EditDlg()->findChild<QLabel*>("Label2");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "A =");
  EXPECT_EQ(a->buddy(), form_->EditDlg()->findChild<QWidget*>("EditA"));
}

// --- Names that follow what the control shows ---------------------------------------------

TEST_F(AccessibleNames, TheStepCountSaysTheSteps) {
  ShowWindowOnRing();
  Activate();
  Trigger("Step1");
  Trigger("Step1");
  // The caption is settled first, so a failure after it concerns the spoken name, which has to
  // follow a bare "2" with words of its own.
  ASSERT_EQ(Ui().LTime->text(), "2");
  EXPECT_EQ(SpokenName(Ui().LTime), "Time: 2 steps");
}

TEST_F(AccessibleNames, TheLampsSayThatARunGoesOnAndThenThatItEnded) {
  ShowWindowOnRing();
  Activate();
  QString limeDuring, redDuring;
  // With an interval of 0 the timer fires whenever events are handled, so it can look at the lamps
  // while the run started by the click below is still going.
  auto* watch = new QTimer(form_.get());
  watch->setInterval(0);
  QObject::connect(watch, &QTimer::timeout, [&] {
    // Waits for the first step, then keeps the first names it reads. If it never got to look
    // during the run, both strings would stay empty and the checks below would fail.
    if (m_.Time < 1 || !limeDuring.isEmpty()) return;
    limeDuring = SpokenName(Ui().ShapeLime);
    redDuring = SpokenName(Ui().ShapeRed);
  });
  watch->start();
  // Set before the click, because the lines after the click already expect the run to have ended.
  StopAfter(3);
  Ui().Go->click();
  // The timer's function holds references to this test's local strings, so it must not fire after
  // they are gone.
  watch->stop();

  EXPECT_EQ(limeDuring, "Lime lamp: dark");
  EXPECT_EQ(redDuring, "Red lamp: lit, a run goes on");
  EXPECT_EQ(SpokenName(Ui().ShapeLime), "Lime lamp: lit, no run goes on");
  EXPECT_EQ(SpokenName(Ui().ShapeRed), "Red lamp: dark");
}

TEST_F(AccessibleNames, TheLampsAreIndicators) {
  ShowWindow();
  for (RoundShape* lamp : {Ui().ShapeLime, Ui().ShapeRed})
    EXPECT_EQ(QAccessible::queryAccessibleInterface(lamp)->role(), QAccessible::Indicator);
}

TEST_F(AccessibleNames, TheVelocityResetSaysItIsDoneUntilTheNextRun) {
  ShowWindowOnRing();
  Activate();
  Ui().Null00->click();
  ASSERT_EQ(Ui().Null00->text(), "Yes Null");
  EXPECT_TRUE(SpokenName(Ui().Null00).contains("the velocities are null"));

  // A run of a single step is enough to take the button back from its "done" text to the command,
  // in both caption and name.
  StopAfter(1);
  Ui().Go->click();
  EXPECT_EQ(Ui().Null00->text(), "0");
  EXPECT_EQ(SpokenName(Ui().Null00), "Make null of velocity");
}

TEST_F(AccessibleNames, TheListingsCornerSaysWhetherPairsAreRemoved) {
  ShowWindow();
  // The corner is a control with an interface of its own. The pair rule is in its description, not
  // its name.
  QAccessibleInterface* corner =
      QAccessible::queryAccessibleInterface(Ui().DaonsTable->CornerButton());
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->text(QAccessible::Description), "Close pairs of equal taons are not removed");
  // The model is changed behind the window's back, so the description can follow only once the
  // listing is refreshed.
  m_.PairRemoval = true;
  form_->RefreshListing();
  EXPECT_EQ(corner->text(QAccessible::Description), "Close pairs of equal taons are removed");
}

// The corner that the table's interface offers among its cells is Qt's, and empty.
TEST_F(AccessibleNames, TheListingSaysWhetherPairsAreRemoved) {
  ShowWindow();
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Ui().DaonsTable);
  ASSERT_NE(table, nullptr);
  // The name stays "Listing"; only the description changes with the rule.
  EXPECT_EQ(table->text(QAccessible::Name), "Listing");
  EXPECT_EQ(table->text(QAccessible::Description), "Close pairs of equal taons are not removed");
  m_.PairRemoval = true;
  form_->RefreshListing();
  EXPECT_EQ(table->text(QAccessible::Description), "Close pairs of equal taons are removed");
}

TEST_F(AccessibleNames, TheEditorSaysWhichGravonItEdits) {
  ShowWindowOnRing();
  TEditDlg* dlg = form_->EditDlg();
  dlg->show();
  auto* table = dlg->findChild<QTableWidget*>("DaonsTable");
  ASSERT_NE(table, nullptr);
  // Rows count from 0 and gravons from 1, so row 2 is gravon 3. The table is looked up from the
  // dialog because the main window has a DaonsTable too.
  table->setCurrentCell(2, 1);
  ASSERT_EQ(dlg->findChild<QLabel*>("NumberOfTaon")->text(), "3");
  EXPECT_EQ(SpokenName(dlg->findChild<QLabel*>("NumberOfTaon")), "Gravon 3");
  dlg->hide();
}

// --- Controls that cannot be seen, and the windows -----------------------------------------

// The controls a screen reader is told it can see, with nothing of them left to see: the
// siblings drawn over them and the edges of their parents hide all of them.
void CollectCovered(QAccessibleInterface* face, QStringList& covered) {
  // A face reported as invisible is skipped with everything below it, since a reader is not
  // offered that either.
  if (!face || face->state().invisible) return;
  auto* w = qobject_cast<QWidget*>(face->object());
  if (w && !w->isWindow()) {
    // Starts as the whole control in its own coordinates and shrinks on the way up to the window.
    // For example, a 20 by 10 control at (5, 5) becomes the region from (5, 5) in its parent, and
    // a later sibling covering 40 by 40 from (0, 0) leaves nothing of it.
    QRegion seen(w->rect());
    for (QWidget* c = w; !seen.isEmpty() && c->parentWidget() && !c->isWindow();
         c = c->parentWidget()) {
      QWidget* parent = c->parentWidget();
      seen.translate(c->pos());
      const QObjectList& siblings = parent->children();
      // Qt keeps children in stacking order, so only siblings after c can lie over it.
      for (qsizetype i = siblings.indexOf(c) + 1; i < siblings.size(); ++i) {
        auto* above = qobject_cast<QWidget*>(siblings[i]);
        // A sibling counts as opaque over its whole rectangle. One that is a window is left out:
        // its geometry is in screen coordinates, not the parent's.
        if (above && !above->isWindow() && above->isVisible()) seen -= above->geometry();
      }
      // What lies outside the parent is cut off, and the region left is then carried one level
      // further up.
      seen &= parent->rect();
    }
    if (seen.isEmpty()) covered << w->objectName();
  }
  // Goes on through faces that are no widgets and through covered controls as well, so each
  // covered child is listed by its own name.
  for (int i = 0; i < face->childCount(); ++i) CollectCovered(face->child(i), covered);
}

TEST_F(AccessibleNames, NoControlOfferedLiesUnderAnother) {
  ShowWindowOnRing();
  Activate();
  for (Window w : {Window::Main, Window::Editor, Window::About, Window::Plot}) {
    QWidget* window = WindowOf(w);
    ASSERT_NE(window, nullptr);
    // Shown before the walk, since a hidden window's face would end it at once and leave the list
    // empty. The main window stays up while the others are checked.
    window->show();
    QStringList covered;
    CollectCovered(QAccessible::queryAccessibleInterface(window), covered);
    EXPECT_TRUE(covered.isEmpty())
        << window->objectName().toStdString() << ": " << covered.join(", ").toStdString();
    if (window != form_.get()) window->hide();
  }
}

// They are kept, with their captions and their state, for the menu's choice to show in.
TEST_F(AccessibleNames, TheCoveredFormulaButtonsAreNotOffered) {
  ShowWindowOnRing();
  Activate();
  Trigger("FormulaE");
  // The law just chosen belongs to a covered button, so that button must still report itself
  // checked, and the other covered one unchecked.
  const std::pair<QRadioButton*, bool> laws[] = {{Ui().EGravons, true}, {Ui().PESGravons, false}};
  for (auto [button, checked] : laws) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(face, nullptr);
    // Neither seen, focused nor pressed by a reader: no action is offered, while role, state and
    // name remain readable.
    EXPECT_TRUE(face->state().invisible) << button->objectName().toStdString();
    EXPECT_FALSE(face->state().focusable) << button->objectName().toStdString();
    ASSERT_NE(face->actionInterface(), nullptr);
    EXPECT_TRUE(face->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(face->state().checked, checked) << button->objectName().toStdString();
    EXPECT_EQ(face->role(), QAccessible::RadioButton);
    EXPECT_EQ(face->text(QAccessible::Name), button->text());
  }
  // The formula button that is not covered serves as the counterexample: hiding every button of
  // the group would fail here.
  QAccessibleInterface* pe = QAccessible::queryAccessibleInterface(Ui().PEGravons);
  EXPECT_FALSE(pe->state().invisible);
  EXPECT_TRUE(pe->state().focusable);
}

// A screen reader that asked for the control before it was marked gets the new answer.
TEST(CoveredControl, IsNotOfferedAlsoWhenAskedForBefore) {
  QWidget panel;
  auto* button = new QRadioButton("Hidden", &panel);
  panel.show();
  // This query matters beyond its check: Qt keeps the interface it makes for an object, so marking
  // the button afterwards must change the answer of one that already exists.
  ASSERT_FALSE(QAccessible::queryAccessibleInterface(button)->state().invisible);
  MarkCovered(button);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->state().invisible);
}

struct WindowCase {
  Window window;
  QAccessible::Role role;
  const char* name;
};

// Takes its windows from AccessibleNames and its cases from WindowCases, one test for each window.
class WindowRole : public AccessibleNames, public ::testing::WithParamInterface<WindowCase> {};

// The title is what a screen reader says first of a window; a pane's would go unsaid.
TEST_P(WindowRole, IsAWindowNamedByItsTitle) {
  ShowWindowOnRing();
  Activate();
  QWidget* window = WindowOf(GetParam().window);
  ASSERT_NE(window, nullptr);
  window->show();
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
  EXPECT_EQ(face->role(), GetParam().role);
  EXPECT_EQ(face->text(QAccessible::Name), GetParam().name);
  window->hide();
}

// These names are compared whole, unlike the parts in SpokenCases, so the blank at the start of
// the editor's title counts.
const WindowCase WindowCases[] = {
    {Window::Main, QAccessible::Window, "Orvendel"},
    {Window::Editor, QAccessible::Dialog, " Editing of gravon's values"},
    {Window::About, QAccessible::Dialog, "About"},
    {Window::Plot, QAccessible::Window, "Energy Plot"},
};

// Each window occurs once in WindowCases, so its name alone makes a unique suffix.
std::string WindowLabel(const ::testing::TestParamInfo<WindowCase>& info) {
  static const char* const windows[] = {"Main", "Editor", "About", "Plot"};
  return windows[static_cast<int>(info.param.window)];
}

INSTANTIATE_TEST_SUITE_P(AccessibleNames, WindowRole, ::testing::ValuesIn(WindowCases),
                         WindowLabel);

struct RoleCase {
  Window window;
  const char* control;
  QAccessible::Role role;
};

class DrawnControl : public AccessibleNames, public ::testing::WithParamInterface<RoleCase> {};

// Drawn by the program, they would be panes, which a screen reader passes over.
TEST_P(DrawnControl, SaysWhatKindItIs) {
  ShowWindowOnRing();
  Activate();
  QWidget* control = Control(GetParam().window, GetParam().control);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->role(), GetParam().role);
}

const RoleCase DrawnControls[] = {
    {Window::Main, "DrawingArea", QAccessible::Graphic},
    {Window::Plot, "EnergyChart", QAccessible::Chart},
    {Window::Plot, "AccelerationChart", QAccessible::Chart},
};

// The suffix is the control's name without its window. A case for a control of the same name in
// another window would need the window added, because GoogleTest refuses two equal test names.
INSTANTIATE_TEST_SUITE_P(AccessibleNames, DrawnControl, ::testing::ValuesIn(DrawnControls),
                         [](const auto& info) { return std::string(info.param.control); });

}  // namespace

namespace {

// A save dialog titled only "Save As" does not say what is saved, least of all to a screen
// reader, which reads the title first.
class DialogTitle;

// The fixture takes this struct as its parameter, while open takes the fixture, so one of the two
// has to be declared ahead. A plain function pointer is enough because the lambdas in the table
// capture nothing.
struct TitledDialog {
  const char* label;
  void (*open)(DialogTitle&);
  const char* title;
};

// Its two functions are public because the lambdas in the table are not members of the class and
// reach the window through them.
class DialogTitle : public AccessibleNames, public ::testing::WithParamInterface<TitledDialog> {
 public:
  void Command(const char* action) { Trigger(action); }
  EnergyPlot* Plot() {
    if (!form_->Plot()) Trigger("EnergyPlot1");
    return form_->Plot();
  }
};

// The first two dialogs are opened by actions of the main window; the other two come from the
// plot's own handlers, with the plot opened first if need be.
const TitledDialog TitledDialogs[] = {
    {"ExportPicture", [](DialogTitle& t) { t.Command("ExportPicture1"); }, "Export Picture"},
    {"RecordTrajectory", [](DialogTitle& t) { t.Command("RecordTrajectory1"); },
     "Record Trajectory"},
    {"PlotData", [](DialogTitle& t) { t.Plot()->SaveDataClick(); }, "Save Energy Plot Data"},
    {"PlotPicture", [](DialogTitle& t) { t.Plot()->SavePictureClick(); },
     "Save Energy Plot Picture"},
};

TEST_P(DialogTitle, SaysWhatIsSaved) {
  ShowWindowOnRing();
  Activate();
  GetParam().open(*this);
  // Exactly one dialog must have been asked for. This stops the test before front(), which may not
  // be called on an empty list.
  ASSERT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(saveChoices_.front().title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(AccessibleNames, DialogTitle, ::testing::ValuesIn(TitledDialogs),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
