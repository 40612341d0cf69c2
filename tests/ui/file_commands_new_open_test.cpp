// File > New and File > Open in the window: what each changes, and what a cancel or a file
// that cannot be read leaves alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <optional>

#include "file_commands_test.h"
#include "model/structure_file.h"
#include "ui/edit_dlg.h"

namespace {

using FileNew = FileCommandsTest;
using FileOpen = FileCommandsTest;

// --- New -----------------------------------------------------------------------------------

class FileNewEndingWith : public FileCommandsTest,
                          public ::testing::WithParamInterface<const char*> {};

// Runs once per button name. Both runs start from the same altered model, and each expectation
// picks its value by `accepted`: the new state after OK, the state from before the editor after
// Cancel.
TEST_P(FileNewEndingWith, ActsOnlyWhenTheEditorEndsWithOk) {
  // The parameter is a `const char*`, so it is wrapped in a string to compare the characters
  // rather than the pointers.
  const bool accepted = std::string(GetParam()) == "OKBtn";
  ShowWindow();  // no start file: the spiral, Go disabled
  // The editor works on the live model: two taons typed in earlier.
  for (int i = 1; i <= 2; ++i) {
    m_.DaoPresent[i] = true;
    m_.DaoA[i] = 1;
    m_.DaoX[i] = i;
  }
  m_.Dt = 0.05L;
  // A time other than 0, in the model and in its label, makes the reset after OK visible and lets
  // Cancel prove that neither was touched.
  m_.Time = 7;
  Ui().LTime->setText("7");
  saves_.push_back(QPath("new.gwo"));

  // Set inside the timer's callback, after its assertion. A failed ASSERT in a lambda leaves just
  // the lambda, so this flag is what tells the test body that the editor was really shown and
  // answered.
  bool ran = false;
  // Must be queued before the trigger: the modal editor runs its own event loop inside `Trigger`,
  // and the timer fires there. The captured locals are still alive then, because `Trigger` has not
  // returned.
  QTimer::singleShot(0, form_.get(), [&] {
    QWidget* editor = QApplication::activeModalWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor, form_->EditDlg());
    ran = true;
    // The parameter is the button's object name, so one callback serves both endings.
    editor->findChild<QPushButton*>(GetParam())->click();
  });
  Trigger("New1");
  EXPECT_TRUE(ran);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();

  EXPECT_EQ(m_.SpiralMode, !accepted);
  EXPECT_EQ(Ui().Go->isEnabled(), accepted);
  EXPECT_EQ(m_.Time, accepted ? 0 : 7);
  EXPECT_EQ(Ui().LTime->text(), accepted ? "0" : "7");
  EXPECT_EQ(Ui().FName->text(), accepted ? QPath("new.gwo") : QString("File Name"));
  // The model already holds 0.05 and two taons before the editor opens. After Cancel the box still
  // shows "0" and the table no filled rows, so the window takes these values over on OK and not
  // before.
  EXPECT_EQ(Ui().EditDT->text(), accepted ? "0.05" : "0");
  EXPECT_EQ(RowsWithValues(), accepted ? 2 : 0);
  // Colour tells the two pictures apart: lime is found once the structure is drawn, red while the
  // spiral is still there. Checking both shows that one replaced the other.
  EXPECT_EQ(Shows(Picture(), Lime), accepted);
  EXPECT_EQ(Shows(Picture(), Red), !accepted);
  if (accepted) {
    EXPECT_TRUE(Ui().Null00->isEnabled());
    EXPECT_EQ(m_.FileName, Path("new.gwo"));
    EXPECT_EQ(StartFile(), Path("new.gwo"));
  }
}

// The button's name doubles as the test's suffix, which works because googletest wants suffixes of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FileNew, FileNewEndingWith, ::testing::Values("OKBtn", "CancelBtn"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(FileNew, EnablesTheVelocityResetThatTheSpiralDisabled) {
  ShowWindowOnRing();
  // Puts the window back into the spiral after a structure was loaded, which is what disables
  // `Null00`; the assertion below makes sure the later check starts from a disabled button.
  Trigger("Spiral1");
  ASSERT_FALSE(Ui().Null00->isEnabled());
  QTimer::singleShot(0, form_.get(), [] {
    // OK with the save dialog cancelled still ends the editor with OK.
    QApplication::activeModalWidget()->findChild<QPushButton*>("OKBtn")->click();
  });
  Trigger("New1");
  EXPECT_FALSE(m_.SpiralMode);
  EXPECT_TRUE(Ui().Go->isEnabled());
  EXPECT_TRUE(Ui().Null00->isEnabled());
  // No name was queued in `saves_`, so the structure keeps the one it was loaded under even though
  // the editor ended with OK.
  EXPECT_EQ(Ui().FName->text(), QPath("ring.gwo"));
  EXPECT_TRUE(Shows(Picture(), Lime));
}

// --- Open ----------------------------------------------------------------------------------

TEST_F(FileOpen, LoadsTheStructureItsCommentaryAndTheStartFile) {
  ShowWindow();
  WriteStructure("ring.gwo");
  WriteBytes(Path("ring.txt"), "about the ring\r\nsecond line");
  // Starts from 12 so that the zeros expected below can come only from the opening itself.
  m_.Time = 12;
  Ui().LTime->setText("12");
  opens_.push_back(QPath("ring.gwo"));

  Trigger("Open1");
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
  // Asserted rather than expected, because the lines below index the first entry.
  ASSERT_EQ(openChoices_.size(), 1u);
  EXPECT_EQ(openChoices_[0].filter, "Taons files (*.gwo)|*.gwo");
  EXPECT_EQ(openChoices_[0].defaultExtension, "gwo");

  EXPECT_FALSE(m_.SpiralMode);
  EXPECT_TRUE(Ui().Go->isEnabled());
  EXPECT_TRUE(Ui().Null00->isEnabled());
  EXPECT_EQ(m_.FileName, Path("ring.gwo"));
  EXPECT_EQ(m_.StartFileName, Path("ring.gwo"));
  EXPECT_EQ(StartFile(), Path("ring.gwo"));
  EXPECT_EQ(Ui().FName->text(), QPath("ring.gwo"));
  EXPECT_EQ(m_.Time, 0);
  EXPECT_EQ(Ui().LTime->text(), "0");
  EXPECT_EQ(Ui().EditDT->text(), "0.05");
  // The literal needs its L: 0.05 has no exact binary form, so where long double is wider than
  // double, a plain 0.05 would be a different number. 0.75 below is exact in either type.
  EXPECT_EQ(m_.Dt, 0.05L);
  EXPECT_EQ(m_.NewV[3], 0.75L);
  EXPECT_EQ(Cell(0, 0), "=A= true");
  EXPECT_EQ(RowsWithValues(), 3);
  EXPECT_TRUE(Shows(Picture(), Lime));
  EXPECT_FALSE(Shows(Picture(), Red));
  // The file's CR LF comes back as a single line feed, the way a `QPlainTextEdit` reports its line
  // breaks.
  EXPECT_EQ(Ui().Comment->toPlainText(), "about the ring\nsecond line");

  // The dialog offers the name chosen last time.
  Trigger("Open1");
  // The queue of answers is empty by now, so this second dialog is cancelled; just the name it was
  // offered matters.
  ASSERT_EQ(openChoices_.size(), 2u);
  EXPECT_EQ(openChoices_[1].initial, QPath("ring.gwo"));
}

// A drag carrying `urls`; true when the window takes it.
bool DragOnto(QWidget* window, const QList<QUrl>& urls, bool drop) {
  // The drag events hold a pointer to this data and do not own it, so it has to outlive both of
  // them.
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(300, 100);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(window, &enter);
  // A refused enter ends the drag, as Qt sends no drop to a widget that did not accept it. With
  // `drop` false the answer is that of the enter alone, and nothing is opened.
  if (!enter.isAccepted() || !drop) return enter.isAccepted();
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(window, &dropped);
  // Runs whatever the drop left in the event queue, so that callers can check the outcome as soon
  // as this returns.
  QCoreApplication::processEvents();
  return dropped.isAccepted();
}

TEST_F(FileOpen, AStructureDroppedOnTheWindowOpensAsOpenWouldOpenIt) {
  ShowWindow();
  WriteStructure("ring.gwo");
  WriteBytes(Path("ring.txt"), "about the ring");
  ASSERT_TRUE(DragOnto(form_.get(), {QUrl::fromLocalFile(QPath("ring.gwo"))}, true));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
  EXPECT_FALSE(m_.SpiralMode);
  EXPECT_EQ(m_.FileName, Path("ring.gwo"));
  EXPECT_EQ(StartFile(), Path("ring.gwo"));
  EXPECT_EQ(Ui().FName->text(), QPath("ring.gwo"));
  EXPECT_EQ(RowsWithValues(), 3);
  EXPECT_EQ(Ui().Comment->toPlainText(), "about the ring");

  Trigger("Open1");  // cancelled
  // A count of one means the drop itself showed no dialog; the single entry is from the trigger
  // above, and it already offers the dropped name.
  ASSERT_EQ(openChoices_.size(), 1u);
  EXPECT_EQ(openChoices_[0].initial, QPath("ring.gwo"));
}

// A local file's address as a file manager writes it: the name's bytes percent-encoded.
QUrl AddressOf(const std::string& path) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

// A name in an 8-bit code page ("решётка" in CP1251, "größe" in Latin-1), as a locale that is no
// UTF-8 one names its files.
TEST_F(FileOpen, ADroppedStructureWhoseNameIsNoUtf8OpensByItsOwnBytes) {
  ShowWindow();
  // The second name is split into two literals because a hex escape takes every hex digit that
  // follows: "\xDFe" would be read as one escape and swallow the e.
  for (const std::string leaf : {"\xF0\xE5\xF8\xB8\xF2\xEA\xE0.gwo",
                                 "gr\xF6\xDF"
                                 "e.gwo"}) {
    SCOPED_TRACE(leaf);
    // Both names share one window, so errors from the first round must not count against the
    // second.
    errors_.clear();
    WriteStructure(leaf);
    // Cuts the four bytes of ".gwo" and keeps the rest as raw bytes, so the commentary's name
    // carries the same non-UTF-8 bytes as the structure's.
    const std::string commentary = leaf.substr(0, leaf.size() - 4) + ".txt";
    WriteBytes(Path(commentary), "about it");
    ASSERT_TRUE(DragOnto(form_.get(), {AddressOf(Path(leaf))}, true));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
    EXPECT_EQ(m_.FileName, Path(leaf));
    EXPECT_EQ(StartFile(), Path(leaf));
    EXPECT_EQ(RowsWithValues(), 3);
    EXPECT_EQ(Ui().Comment->toPlainText(), "about it");
  }
  // A folder stays refused whatever its name.
  std::filesystem::create_directory(Path("\xE4.gwo"));
  // The ending is the right one, so it is being a folder that gets this refused.
  EXPECT_FALSE(DragOnto(form_.get(), {AddressOf(Path("\xE4.gwo"))}, false));
}

// A file manager offers the file's address as text too, which the memo and the boxes would type.
TEST_F(FileOpen, AStructureDroppedOnTheMemoOrABoxOpensAndTypesNothing) {
  WriteStructure("ring.gwo");
  WriteBytes(Path("ring.txt"), "about the ring");
  WriteStructure("other.gwo");
  ShowWindow();
  // The memo is a scroll area, whose drag events arrive at its viewport, hence the viewport as
  // target. The names alternate so that each drop has to change the open file; a drop that did
  // nothing would leave the previous name and fail.
  const std::pair<QWidget*, const char*> drops[] = {{Ui().Comment->viewport(), "other.gwo"},
                                                    {Ui().FName, "ring.gwo"},
                                                    {Ui().EditDT, "other.gwo"}};
  for (const auto& [target, name] : drops) {
    SCOPED_TRACE(name);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QPath(name))});
    // The same address as plain text, which a text widget would accept and insert by default. The
    // checks for "file:" below look for exactly that.
    data.setText(QUrl::fromLocalFile(QPath(name)).toString());
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_.FileName, Path(name));
    EXPECT_FALSE(Ui().Comment->toPlainText().contains("file:"));
    EXPECT_EQ(Ui().FName->text(), QPath(name));
    EXPECT_FALSE(Ui().EditDT->text().contains("file:"));
  }
}

TEST_F(FileOpen, ADragOfAnythingButOneLocalStructureIsRefused) {
  ShowWindow();
  // Has to exist on disk, since just its being a folder sets it apart from an acceptable name.
  std::filesystem::create_directory(Path("box.gwo"));
  const QUrl ring = QUrl::fromLocalFile(QPath("ring.gwo"));
  const std::pair<const char*, QList<QUrl>> refused[] = {
      {"no file", {}},
      {"two files", {ring, QUrl::fromLocalFile(QPath("other.gwo"))}},
      {"a commentary", {QUrl::fromLocalFile(QPath("ring.txt"))}},
      {"not a local file", {QUrl("https://example.org/ring.gwo")}},
      {"a folder", {QUrl::fromLocalFile(QPath("box.gwo"))}},
  };
  for (const auto& [what, urls] : refused) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(DragOnto(form_.get(), urls, false));
  }
  // Accepted although this test writes no such file: the ending is matched without regard to case,
  // and a missing file is not a reason to refuse the drag.
  EXPECT_TRUE(DragOnto(form_.get(), {QUrl::fromLocalFile(QPath("RING.GWO"))}, false));
  EXPECT_TRUE(m_.SpiralMode);
}

TEST_F(FileOpen, ADroppedFileThatCannotBeReadSaysSo) {
  ShowWindow();
  WriteBytes(Path("short.gwo"), "too short");
  const auto present = m_.DaoPresent;
  // The drag is taken because the name fits; the contents are looked at after the drop, so the
  // failure shows up as an error box and not as a refusal.
  ASSERT_TRUE(DragOnto(form_.get(), {QUrl::fromLocalFile(QPath("short.gwo"))}, true));
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(m_.DaoPresent, present);
  EXPECT_EQ(StartFile(), "");
}

TEST_F(FileOpen, ACancelChangesNothing) {
  ShowWindow();
  // With nothing queued in `opens_` the dialog counts as cancelled.
  Trigger("Open1");
  EXPECT_TRUE(m_.SpiralMode);
  EXPECT_FALSE(Ui().Go->isEnabled());
  EXPECT_EQ(m_.FileName, "ThetraSpiral");
  EXPECT_TRUE(errors_.isEmpty());
}

// What the dialog named: a file that is not there, one too short, a folder.
struct UnreadableCase {
  const char* name;
  std::optional<std::string> bytes;  // nothing: no such file
};

class FileOpenOfAFileThatCannotBeRead : public FileCommandsTest,
                                        public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(FileOpenOfAFileThatCannotBeRead, StopsBeforeTheModelChanges) {
  const UnreadableCase& c = GetParam();
  if (c.bytes) WriteBytes(Path(c.name), *c.bytes);
  // The folder case has no bytes, just like the absent one, so it is told apart by its name.
  if (std::string(c.name) == "folder.gwo") QDir().mkdir(QPath(c.name));
  ShowWindow();  // the spiral, with an empty start file
  m_.Time = 5;
  const auto present = m_.DaoPresent;
  const auto x = m_.ViewX;
  opens_.push_back(QPath(c.name));

  Trigger("Open1");
  EXPECT_EQ(errors_.size(), 1);
  // Done before the read.
  EXPECT_FALSE(m_.SpiralMode);
  EXPECT_TRUE(Ui().Go->isEnabled());
  EXPECT_TRUE(Ui().Null00->isEnabled());
  // The model and the box take the chosen name before the file is read, so both hold it even
  // though the read fails.
  EXPECT_EQ(m_.FileName, Path(c.name));
  EXPECT_EQ(Ui().FName->text(), QPath(c.name));
  // Not done.
  EXPECT_EQ(m_.StartFileName, "");
  EXPECT_EQ(StartFile(), "");
  EXPECT_EQ(m_.DaoPresent, present);
  EXPECT_EQ(m_.ViewX, x);
  EXPECT_EQ(m_.Time, 5);
  // The error box closing repaints: the name goes back to the start file's, FName keeps it.
  Settle();
  EXPECT_EQ(m_.FileName, "");
  EXPECT_EQ(Ui().FName->text(), QPath(c.name));
}

INSTANTIATE_TEST_SUITE_P(FileOpen, FileOpenOfAFileThatCannotBeRead,
                         ::testing::Values(UnreadableCase{"absent.gwo", std::nullopt},
                                           UnreadableCase{"short.gwo", std::string(3911, 'x')},
                                           UnreadableCase{"folder.gwo", std::nullopt}),
                         [](const auto& info) {
                           const std::string name = info.param.name;
                           // Drops the ending, as a dot is not allowed in a test name:
                           // "absent.gwo" gives "absent".
                           return name.substr(0, name.find('.'));
                         });

TEST_F(FileOpen, WithAStartFileThatCannotBeWrittenReadsButDoesNotApply) {
  ShowWindowOnRing();
  WriteBytes(Path("other.txt"), "other commentary");
  Model other;
  other.Dt = 0.5L;
  // Taon 7 and a step of 0.5 both differ from ring's taon 1 and 0.05, so the checks below can tell
  // whose values the model holds.
  other.DaoPresent[7] = true;
  WriteStructure("other.gwo", other);
  // Swapped in after the window has opened on ring, so only the write caused by this Open fails.
  m_.StartFilePath = UnwritableStartFile();
  m_.Time = 3;
  opens_.push_back(QPath("other.gwo"));

  Trigger("Open1");
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(m_.FileName, Path("other.gwo"));
  EXPECT_EQ(m_.StartFileName, Path("other.gwo"));
  // Read into the record...
  EXPECT_EQ(ReadBytes(Path("other.gwo")),
            std::string(reinterpret_cast<const char*>(&m_.RecordBuffer), StructureFileSize));
  // ...but the model is still ring's.
  EXPECT_EQ(m_.Dt, 0.05L);
  EXPECT_TRUE(m_.DaoPresent[1]);
  EXPECT_FALSE(m_.DaoPresent[7]);
  EXPECT_EQ(m_.Time, 3);
  EXPECT_EQ(Ui().EditDT->text(), "0.05");
  // The commentary of other.gwo exists and is readable, so the unchanged memo shows that the
  // opening stopped before loading it.
  EXPECT_EQ(Ui().Comment->toPlainText(), "No Comment");
  // Read by its own path, since `StartFilePath` now points elsewhere: the real start file still
  // names ring.
  EXPECT_EQ(ReadBytes(Path("Start.gwom")), Path("ring.gwo"));
}

}  // namespace
