// The left of the bottom panel: the tabs "Listing" and "Commentary" and the file name below.
#include "ui/structure_panel.h"

#include <QFrame>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>

#include "ui/listing_view.h"
#include "ui/main_form_controls.h"
#include "ui/paste_guard.h"
#include "ui/text.h"
#include "ui/window_style.h"

namespace {

// Narrower than its vertical scroll bar and a character, the memo's two scroll bars take turns
// for ever once it scrolls (Qt 6.4), and the window hangs. In a window that small Panel1 covers
// the rest of the memo.
int MemoMinimumWidth(const QPlainTextEdit* memo) {
  return memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo) +
         2 * memo->frameWidth() + 2 * memo->fontMetrics().maxWidth();
}

}  // namespace

void CreateStructurePanel(MainFormControls& ui, ListingModel& listing) {
  ui.PageControl = Named(new QTabWidget(ui.Pan), "PageControl");
  ui.PageControl->setGeometry(2, 0, 349, 152);
  ui.TabSheet1 = Named(new QWidget, "TabSheet1");
  ui.TabSheet2 = Named(new QWidget, "TabSheet2");
  ui.PageControl->addTab(ui.TabSheet1, "Listing");
  ui.PageControl->addTab(ui.TabSheet2, "Commentary");
  ui.PageControl->setCurrentWidget(ui.TabSheet1);
  // On the tabs rather than on the grid and the memo, whose contents a tip would cover.
  ui.PageControl->setTabToolTip(0,
                                "Double-click the grid to switch between positions and "
                                "velocities; Ctrl+C copies the selected cells");
  ui.PageControl->setTabToolTip(1, "The text file beside the structure: ring.txt for ring.gwo");

  ui.DaonsTable = Named(new ListingView(listing, ui.TabSheet1), "DaonsTable");
  ui.DaonsTable->setGeometry(-1, -2, 342, 125);
  // The grid, the memo and the name box have no label of their own for a screen reader to say.
  ui.DaonsTable->setAccessibleName("Listing");

  ui.Comment = Named(new GuardedPlainTextEdit("No Comment", ui.TabSheet2), "Comment");
  ui.Comment->setGeometry(0, 0, 341, 123);
  ui.Comment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  ui.Comment->setMinimumWidth(MemoMinimumWidth(ui.Comment));
  // Tab goes on to the next control, as from the classic memo: typed into the text, it held
  // the keyboard in the memo and made a change to be asked about.
  ui.Comment->setTabChangesFocus(true);
  ui.Comment->setAccessibleName("Commentary");

  ui.FName = Named(new QLineEdit("File Name", ui.Pan), "FName");
  ui.FName->setGeometry(0, 153, 353, 21);
  GuardPaste(ui.FName);
  // A file dragged here is the window's to open, not text to type into the name.
  ui.FName->setAcceptDrops(false);
  ui.FName->setAccessibleName("Structure file name");
  // A long path is cut off in the box; pointed at, it shows whole.
  ui.FName->setToolTip(ui.FName->text());
  QObject::connect(ui.FName, &QLineEdit::textChanged, ui.FName, &QWidget::setToolTip);
  ui.FName->setFont(BoldFont(11));
  SetColors(ui.FName, QPalette::Base, QColor(192, 192, 192), QPalette::Text, QColor(0, 0, 255));
}

std::vector<std::string> CommentaryLines(const MainFormControls& ui) {
  // The raw text, since toPlainText turns no-break spaces into spaces; its blocks are split by
  // paragraph separators.
  std::vector<std::string> lines;
  for (const QString& line : ui.Comment->document()->toRawText().split(QChar::ParagraphSeparator))
    lines.push_back(FromQt(line));
  return lines;
}

void ShowCommentary(MainFormControls& ui, const std::vector<std::string>& lines) {
  // An empty file has no lines; the memo shows it as one empty line.
  const std::vector<std::string> shown = CommentaryLines(ui);
  if (shown == lines || (lines.empty() && shown == std::vector<std::string>{""})) return;
  QStringList text;
  for (const std::string& line : lines) text << ToQt(line);
  ui.Comment->setPlainText(text.join('\n'));
  // What a file holds is not typed: only typing makes the memo's text one to ask about.
  ui.Comment->document()->setModified(false);
}
