// The fixture of the editor's tests: a model of three taons, one of them absent, the editor on
// it, and the window tests' folder, locale and scripted person.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/structure_file.h"
#include "ui/edit_dlg.h"
#include "window_test.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

inline const char* const NumberBoxes[] = {"EditA", "EditB", "EditX", "EditY", "EditZ",
                                          "EditV", "EditU", "EditW", "EditDT"};

using Cells = std::vector<QString>;

class EditDlgTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_.Dt = 0.025L;
    m_.FileName = "ThetraSpiral";
    SetTaon(1, true, {1.5L, -2, 0.25L, 3, -4, 0.125L, 5, -6});
    SetTaon(2, false, {7, 0, 8, 0, 0, 9, 0, 0});
    SetTaon(3, true, {2, 3, 4, 5, 6, 7, 8, 9});
    // Copies that only OK may touch, and only for present taons.
    for (Reals* copy : {&m_.ViewX, &m_.ViewY, &m_.ViewZ, &m_.NewX, &m_.NewY, &m_.NewZ, &m_.NewV,
                        &m_.NewU, &m_.NewW})
      copy->fill(99);
  }

  void SetTaon(int i, bool present, std::array<long double, 8> v) {
    m_.DaoPresent[i] = present;
    m_.DaoA[i] = v[0], m_.DaoB[i] = v[1], m_.DaoX[i] = v[2], m_.DaoY[i] = v[3];
    m_.DaoZ[i] = v[4], m_.DaoV[i] = v[5], m_.DaoU[i] = v[6], m_.DaoW[i] = v[7];
  }

  // Shows the dialog modally and runs `script` while it is up; the result of exec().
  int Run(const std::function<void()>& script) {
    bool ran = false;
    QTimer::singleShot(0, &dlg, [&] {
      ran = true;
      EXPECT_EQ(QApplication::activeModalWidget(), &dlg);
      dlg.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
      script();
      if (dlg.isVisible()) {
        ADD_FAILURE() << "the script left the dialog open";
        dlg.reject();
      }
    });
    const int result = dlg.exec();
    EXPECT_TRUE(ran);
    return result;
  }

  template <class W>
  W* Child(const char* name) {
    W* w = dlg.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* Box(const char* name) { return Child<QLineEdit>(name); }
  QString Text(const char* name) { return Box(name)->text(); }
  QString Number() { return Child<QLabel>("NumberOfTaon")->text(); }
  QTableWidget* Table() { return Child<QTableWidget>("DaonsTable"); }

  // Mouse on a cell in the table's own coordinates (row 0 is the header row).
  QPoint CellCentre(int col, int row) {
    QTableWidget* t = Table();
    t->scrollToItem(t->item(row - 1, col));
    return t->visualItemRect(t->item(row - 1, col)).center();
  }
  void ClickCell(int col, int row) {
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, CellCentre(col, row));
  }
  void DoubleClickCell(int col, int row) {
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, CellCentre(col, row));
  }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

  Cells Row(int row) {
    Cells cells;
    for (int c = 0; c < 6; ++c) cells.push_back(dlg.CellText(c, row));
    return cells;
  }

  TEditDlg dlg{m_};
};
