// The main window: the drawing area, the listing, the run and view controls and the menu.
#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "figures/figures.h"
#include "model/commentary_file.h"
#include "model/file_error.h"
#include "model/file_io.h"
#include "model/listing.h"
#include "model/real_text.h"
#include "model/record.h"
#include "model/start_file.h"
#include "model/structure_file.h"
#include "ui/about_box.h"
#include "ui/drawing_area.h"
#include "ui/edit_dlg.h"
#include "ui/glyphs.h"
#include "ui/listing_view.h"
#include "ui/program_icon.h"
#include "ui/round_shape.h"
#include "view/spiral_view.h"
#include "view/view_matrix.h"

namespace {

// The client area at its designed size: Pan is 182 high, Panel1 243 wide.
constexpr int DesignClientWidth = 596;
constexpr int DesignClientHeight = 378;
constexpr int PanHeight = 182;
constexpr int Panel1Width = 243;
constexpr int PanBorder = 1;

// The client area below the menu bar; a change of its size re-fits the window.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {}
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (OnResize) OnResize();
  }
};

QFont PixelFont(const QStringList& families, int pixels, bool bold = false,
                int stretch = QFont::Unstretched) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStretch(stretch);
  return font;
}

// The classic form font is a narrow sans of 11 pixels; the condensed DejaVu Sans comes nearest
// in width, so the captions fit the controls as designed.
QFont WindowFont() {
  return PixelFont({"DejaVu Sans"}, 11, false, QFont::SemiCondensed);
}
QFont BoldFont(int pixels) {
  return PixelFont({"DejaVu Sans"}, pixels, true, QFont::SemiCondensed);
}
// The arrows stand for the Wingdings characters of the classic buttons.
QFont ArrowFont(int pixels) {
  return PixelFont({"DejaVu Sans"}, pixels);
}

void SetColors(QWidget* w, QPalette::ColorRole background, QColor back, QPalette::ColorRole text,
               QColor fore) {
  QPalette p = w->palette();
  p.setColor(background, back);
  p.setColor(text, fore);
  w->setPalette(p);
}

// A button's background and caption colours; buttons paint their background in the Button role.
void SetBackground(QWidget* w, QColor back, QColor fore) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, back);
  p.setColor(QPalette::Button, back);
  p.setColor(QPalette::WindowText, fore);
  p.setColor(QPalette::ButtonText, fore);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// Narrower than its vertical scroll bar and a character, the memo's two scroll bars take turns
// for ever once it scrolls (Qt 6.4), and the window hangs. In a window that small Panel1 covers
// the rest of the memo.
int MemoMinimumWidth(const QPlainTextEdit* memo) {
  return memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo) +
         2 * memo->frameWidth() + 2 * memo->fontMetrics().maxWidth();
}

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TMainForm::TMainForm(Model& m, QWidget* parent)
    : QMainWindow(parent), m_(m), canvas_(WindowFont()), helpFolder_(DefaultHelpFolder()) {
  setObjectName("MainForm");
  setWindowTitle("Orvendel");
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  canvas_.SetFont(font());
  listing_.SetSeparator(LocaleDecimalSeparator());

  createActions();
  createMenus();
  createPanels();
  connectViewCommands();
  // Commands of the run and the files connect here too, before FormCreate: loading the
  // commentary there counts as a change of the memo.
  connectFileCommands();
  connectRunControls();
  sizeToDesign();
  centerOnScreen();
  FormCreate();
}

TMainForm::~TMainForm() {
  if (watchingExposes_ && windowHandle()) windowHandle()->removeEventFilter(this);
  // Hiding the dying window moves the focus; the application's focus signal must not reach
  // handlers of a window that is no longer whole.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  // The dialogs may be our children, destroyed after our members are gone.
  for (QWidget* dialog : coveringDialogs_) {
    dialog->removeEventFilter(this);
    QObject::disconnect(dialog, nullptr, this, nullptr);
  }
}

void TMainForm::SetAboutBox(TAboutBox* box) {
  aboutBox_ = box;
  repaintWhenClosed(box);
}

void TMainForm::SetEditDlg(TEditDlg* dlg) {
  editDlg_ = dlg;
  repaintWhenClosed(dlg);
}

void TMainForm::repaintWhenClosed(QWidget* dialog) {
  if (!dialog) return;
  dialog->installEventFilter(this);
  coveringDialogs_.push_back(dialog);
  connect(dialog, &QObject::destroyed, this, [this, dialog] {
    std::erase(coveringDialogs_, dialog);
    if (static_cast<QWidget*>(aboutBox_) == dialog) aboutBox_ = nullptr;
    if (static_cast<QWidget*>(editDlg_) == dialog) editDlg_ = nullptr;
  });
}

QString TMainForm::DefaultHelpFolder() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/orvendel");
}

// --- Building the window -------------------------------------------------------------------

void TMainForm::createActions() {
  auto make = [this](QAction*& slot, const char* name, const QString& text, QKeySequence key) {
    slot = Named(new QAction(text, this), name);
    if (!key.isEmpty()) {
      slot->setShortcut(key);
      shortcutActions_.push_back(slot);
    }
    return slot;
  };
  make(ui_.New1, "New1", "New", Qt::Key_F2);
  make(ui_.Open1, "Open1", "Open", Qt::Key_F3);
  make(ui_.Save1, "Save1", "Save", Qt::CTRL | Qt::Key_S);
  make(ui_.Saveas1, "Saveas1", "Save As ...", {});
  make(ui_.Exit1, "Exit1", "Exit", Qt::ALT | Qt::Key_X);
  make(ui_.Daons1, "Daons1", "Taons", Qt::Key_F5);
  make(ui_.Spiral1, "Spiral1", "Spiral", {});
  make(ui_.ShowSpin, "ShowSpin", "ShowSpin", Qt::Key_F6)->setCheckable(true);
  make(ui_.ShowNumbersOfPoints, "ShowNumbersOfPoints", "Show Numbers of Points", Qt::Key_F7)
      ->setCheckable(true);
  make(ui_.MoveToCenter, "MoveToCenter", "Move to center", Qt::Key_F8);
  make(ui_.Left1, "Left1", "Left", Qt::CTRL | Qt::Key_Left);
  make(ui_.Right1, "Right1", "Right", Qt::CTRL | Qt::Key_Right);
  make(ui_.Up1, "Up1", "Up", Qt::CTRL | Qt::Key_Up);
  make(ui_.Down1, "Down1", "Down", Qt::CTRL | Qt::Key_Down);
  make(ui_.Help1, "Help1", "English Help", Qt::Key_F1);
  make(ui_.RusHelp, "RusHelp", "Russian Help", Qt::CTRL | Qt::Key_F1);
  make(ui_.PolHelp, "PolHelp", "Poland Help", Qt::SHIFT | Qt::Key_F1);
  make(ui_.About1, "About1", "About", {});
}

void TMainForm::createMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  bar->setNativeMenuBar(false);

  QMenu* file = Named(bar->addMenu("File"), "File1");
  file->addActions({ui_.New1, ui_.Open1, ui_.Save1, ui_.Saveas1});
  file->addSeparator();
  file->addAction(ui_.Exit1);

  QMenu* view = Named(bar->addMenu("View"), "View1");
  ui_.ImagesMenu = Named(view->addMenu("Show Images"), "Images");
  ui_.Images = Named(ui_.ImagesMenu->menuAction(), "Images");
  ui_.ImagesMenu->addActions({ui_.Daons1, ui_.Spiral1});
  view->addActions({ui_.ShowSpin, ui_.ShowNumbersOfPoints, ui_.MoveToCenter});

  // Not in the menu bar: its items answer only their shortcuts.
  auto* manager = Named(new QMenu("Manager", this), "Manager1");
  manager->addActions({ui_.Left1, ui_.Right1, ui_.Up1, ui_.Down1});

  QMenu* help = Named(bar->addMenu("Help"), "Help2");
  help->addActions({ui_.Help1, ui_.RusHelp, ui_.PolHelp, ui_.About1});

  // Shortcuts of the window, whatever menu their items are in (or none shown).
  addActions({ui_.New1, ui_.Open1, ui_.Save1, ui_.Saveas1, ui_.Exit1, ui_.Daons1, ui_.Spiral1,
              ui_.ShowSpin, ui_.ShowNumbersOfPoints, ui_.MoveToCenter, ui_.Left1, ui_.Right1,
              ui_.Up1, ui_.Down1, ui_.Help1, ui_.RusHelp, ui_.PolHelp, ui_.About1});
}

void TMainForm::createPanels() {
  auto* client = new ClientArea(this);
  client->setObjectName("Client");
  ui_.Client = client;
  setCentralWidget(client);

  ui_.Area = Named(new DrawingArea(canvas_, client), "DrawingArea");
  ui_.Area->OnMouseDown = [this](MouseButton b, int x, int y) { FormMouseDown(b, x, y); };
  ui_.Area->OnMouseUp = [this](MouseButton b, int x, int y) { FormMouseUp(b, x, y); };
  canvas_.SetOnChange([this] { ui_.Area->UpdateAtDisplayPace(); });

  ui_.Bevel = Named(new QFrame(client), "Bevel");
  ui_.Bevel->setGeometry(0, 0, 4, 4);
  ui_.Bevel->hide();

  // The check box lies over the top of the picture and hides what is drawn under it.
  ui_.Blockade = Named(new QCheckBox("* Blockade Y, Z in positions - 41 -:- 44  and  Blockade X, "
                                     "Y, Z in positions - 45 -:- 48 *",
                                     client),
                       "Blockade");
  ui_.Blockade->setGeometry(0, 0, 593, 17);
  ui_.Blockade->setChecked(true);
  ui_.Blockade->setAutoFillBackground(true);

  ui_.Pan = Named(new QFrame(client), "Pan");
  ui_.Pan->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ui_.Pan->setLineWidth(PanBorder);
  ui_.Pan->setAutoFillBackground(true);
  createListingPages();

  ui_.FName = Named(new QLineEdit("File Name", ui_.Pan), "FName");
  ui_.FName->setGeometry(0, 153, 353, 21);
  ui_.FName->setFont(BoldFont(11));
  SetColors(ui_.FName, QPalette::Base, QColor(192, 192, 192), QPalette::Text, QColor(0, 0, 255));

  ui_.Panel1 = Named(new QFrame(ui_.Pan), "Panel1");
  ui_.Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ui_.Panel1->setLineWidth(1);
  createRunControls();
  createViewButtons();

  ui_.Timer = Named(new QTimer(this), "Timer");
  ui_.Timer->setInterval(300);

  for (QWidget* editor :
       std::initializer_list<QWidget*>{ui_.FName, ui_.EditDT, ui_.Comment, ui_.DaonsTable})
    letShortcutsWin(editor);
  client->OnResize = [this] {
    alignPanels();
    FormResize();
  };
}

void TMainForm::createListingPages() {
  ui_.PageControl = Named(new QTabWidget(ui_.Pan), "PageControl");
  ui_.PageControl->setGeometry(2, 0, 349, 152);
  ui_.TabSheet1 = Named(new QWidget, "TabSheet1");
  ui_.TabSheet2 = Named(new QWidget, "TabSheet2");
  ui_.PageControl->addTab(ui_.TabSheet1, "Listing");
  ui_.PageControl->addTab(ui_.TabSheet2, "Commentary");
  ui_.PageControl->setCurrentWidget(ui_.TabSheet1);

  ui_.DaonsTable = Named(new ListingView(listing_, ui_.TabSheet1), "DaonsTable");
  ui_.DaonsTable->setGeometry(-1, -2, 342, 125);
  ui_.DaonsTable->OnDoubleClick = [this] { Guard([this] { DaonsTableDblClick(); }); };

  ui_.Comment = Named(new QPlainTextEdit("No Comment", ui_.TabSheet2), "Comment");
  ui_.Comment->setGeometry(0, 0, 341, 123);
  ui_.Comment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  ui_.Comment->setMinimumWidth(MemoMinimumWidth(ui_.Comment));
}

void TMainForm::createRunControls() {
  QFrame* p = ui_.Panel1;
  ui_.RadioGroup1 = Named(new QGroupBox("Formula", p), "RadioGroup1");
  ui_.RadioGroup1->setGeometry(8, 0, 113, 65);

  ui_.PEGravons = Named(new QRadioButton("PE-Gravons", p), "PEGravons");
  ui_.PEGravons->setGeometry(16, 40, 97, 17);
  ui_.PEGravons->setChecked(true);
  ui_.EGravons = Named(new QRadioButton("E-Gravons", p), "EGravons");
  ui_.EGravons->setGeometry(16, 16, 81, 9);
  ui_.PESGravons = Named(new QRadioButton("PES-Gravons", p), "PESGravons");
  ui_.PESGravons->setGeometry(16, 16, 89, 9);

  // Created after the two radio buttons at its place, so it lies over them.
  ui_.Contour = Named(new QCheckBox("Contour", p), "Contour");
  ui_.Contour->setGeometry(16, 16, 97, 17);
  ui_.Contour->setChecked(true);
  ui_.Contour->setFont(BoldFont(13));
  ui_.Contour->setAutoFillBackground(true);
  SetBackground(ui_.Contour, QColor(0, 255, 255), Qt::black);

  ui_.LTime = Named(new QLabel("0", p), "LTime");
  ui_.LTime->setFont(BoldFont(13));
  ui_.LTime->setGeometry(168, 8, 70, 16);
  ui_.Label1 = Named(new QLabel("Time:", p), "Label1");
  ui_.Label1->setFont(BoldFont(13));
  SetColors(ui_.Label1, QPalette::Window, p->palette().color(QPalette::Window),
            QPalette::WindowText, QColor(0, 0, 128));
  ui_.Label1->move(128, 8);
  ui_.Label1->adjustSize();

  ui_.ShowList = Named(new QCheckBox("Show Listing", p), "ShowList");
  ui_.ShowList->setGeometry(128, 32, 89, 17);
  ui_.ShowList->setChecked(true);

  ui_.Cool = Named(new QCheckBox("Cool", p), "Cool");
  ui_.Cool->setGeometry(128, 64, 49, 17);
  ui_.Cool->setAutoFillBackground(true);
  SetBackground(ui_.Cool, Qt::black, Qt::white);

  ui_.Null00 = Named(new QToolButton(p), "Null00");
  ui_.Null00->setText("0");
  ui_.Null00->setFont(PixelFont({"Arial", "DejaVu Sans"}, 16, true));
  ui_.Null00->setToolTip("Make null of velocity");
  ui_.Null00->setGeometry(200, 62, 25, 25);
  ui_.Null00->setFocusPolicy(Qt::NoFocus);

  ui_.DtLabel = Named(new QLabel("dt =", p), "DtLabel");
  ui_.DtLabel->move(8, 76);
  ui_.DtLabel->adjustSize();
  ui_.EditDT = Named(new QLineEdit("0", p), "EditDT");
  ui_.EditDT->setGeometry(32, 72, 81, 21);

  ui_.TrackBar = Named(new QSlider(Qt::Horizontal, p), "TrackBar");
  ui_.TrackBar->setGeometry(114, 89, 119, 33);
  ui_.TrackBar->setRange(0, 10);
  ui_.TrackBar->setPageStep(2);
  ui_.TrackBar->setValue(5);
  ui_.TrackBar->setTickPosition(QSlider::TicksBelow);
  ui_.TrackBar->setTickInterval(1);
  ui_.TrackBar->setToolTip("Amplitude");

  ui_.ShapeLime = Named(new RoundShape(QColor(0, 255, 0), p), "ShapeLime");
  ui_.ShapeLime->setGeometry(150, 121, 19, 21);
  ui_.ShapeRed = Named(new RoundShape(QColor(128, 0, 0), p), "ShapeRed");
  ui_.ShapeRed->setGeometry(174, 121, 19, 21);

  ui_.Go = Named(new QPushButton(OkGlyph(), "Go", p), "Go");
  ui_.Go->setGeometry(131, 148, 86, 29);
  ui_.Go->setEnabled(false);
}

void TMainForm::createViewButtons() {
  struct Button {
    QToolButton* MainFormControls::*slot;
    const char* name;
    const char* caption;
    int left, top, width, fontPixels;
  };
  // Three rows from (12, 107): the two zoom buttons are wide, the turn buttons square.
  static const Button Buttons[] = {
      {&MainFormControls::DaoBack, "DaoBack", "\u2B08", 12, 107, 37, 19},
      {&MainFormControls::DaoTeta, "DaoTeta", "\u21E7", 49, 107, 23, 19},
      {&MainFormControls::DaoPsi, "DaoPsi", "\u2B00", 72, 107, 23, 19},
      {&MainFormControls::DaoPhi, "DaoPhi", "\u21E6", 26, 129, 23, 16},
      {&MainFormControls::DaoStop, "DaoStop", "", 49, 129, 23, 19},
      {&MainFormControls::DaoPhi1, "DaoPhi1", "\u21E8", 72, 129, 23, 16},
      {&MainFormControls::DaoForvard, "DaoForvard", "\u2B0B", 12, 151, 37, 19},
      {&MainFormControls::DaoTeta1, "DaoTeta1", "\u21E9", 49, 151, 23, 19},
      {&MainFormControls::DaoPsi1, "DaoPsi1", "\u2B03", 72, 151, 23, 19},
  };
  for (const Button& b : Buttons) {
    auto* button = Named(new QToolButton(ui_.Panel1), b.name);
    button->setText(QString::fromUtf8(b.caption));
    button->setFont(ArrowFont(b.fontPixels));
    button->setGeometry(b.left, b.top, b.width, 22);
    // Speed buttons never take the focus from the control that has it.
    button->setFocusPolicy(Qt::NoFocus);
    ui_.*b.slot = button;
  }
}

void TMainForm::onTriggered(QAction* action, void (TMainForm::*handler)()) {
  connect(action, &QAction::triggered, this,
          [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
}

void TMainForm::connectViewCommands() {
  onTriggered(ui_.Exit1, &TMainForm::Exit1Click);
  onTriggered(ui_.About1, &TMainForm::About1Click);
  onTriggered(ui_.Help1, &TMainForm::Help1Click);
  onTriggered(ui_.RusHelp, &TMainForm::RusHelpClick);
  onTriggered(ui_.PolHelp, &TMainForm::PolHelpClick);
  onTriggered(ui_.Spiral1, &TMainForm::Spiral1Click);
  onTriggered(ui_.ShowSpin, &TMainForm::ShowSpinClick);
  onTriggered(ui_.ShowNumbersOfPoints, &TMainForm::ShowNumbersOfPointsClick);
  onTriggered(ui_.MoveToCenter, &TMainForm::MoveToCenterClick);
  onTriggered(ui_.Left1, &TMainForm::Left1Click);
  onTriggered(ui_.Right1, &TMainForm::Right1Click);
  onTriggered(ui_.Up1, &TMainForm::Up1Click);
  onTriggered(ui_.Down1, &TMainForm::Down1Click);

  const std::pair<QToolButton*, AngleButton> angles[] = {
      {ui_.DaoTeta, AngleButton::DaoTeta}, {ui_.DaoTeta1, AngleButton::DaoTeta1},
      {ui_.DaoPsi, AngleButton::DaoPsi},   {ui_.DaoPsi1, AngleButton::DaoPsi1},
      {ui_.DaoPhi, AngleButton::DaoPhi},   {ui_.DaoPhi1, AngleButton::DaoPhi1},
  };
  for (auto [button, angle] : angles)
    connect(button, &QToolButton::clicked, this,
            [this, angle = angle] { Guard([this, angle] { AngleClick(angle); }); });
  const std::pair<QToolButton*, void (TMainForm::*)()> others[] = {
      {ui_.DaoStop, &TMainForm::DaoStopClick},
      {ui_.DaoForvard, &TMainForm::DaoForvardClick},
      {ui_.DaoBack, &TMainForm::DaoBackClick},
  };
  for (auto [button, handler] : others)
    connect(button, &QToolButton::clicked, this,
            [this, handler = handler] { Guard([this, handler] { (this->*handler)(); }); });

  connect(ui_.TrackBar, &QSlider::valueChanged, this,
          [this](int position) { Guard([this, position] { TrackBarChange(position); }); });
  connect(ui_.Timer, &QTimer::timeout, this, [this] { Guard([this] { TimerTimer(); }); });
  connect(ui_.Contour, &QCheckBox::toggled, this, [this](bool on) { view_.Contour = on; });
  ui_.Timer->start();
}

// Editors take Ctrl+arrows for themselves; the window's shortcuts come first, as menu
// shortcuts do on the classic desktop.
void TMainForm::letShortcutsWin(QWidget* editor) {
  editor->installEventFilter(this);
}

void TMainForm::alignPanels() {
  const int w = ui_.Client->width(), h = ui_.Client->height();
  ui_.Pan->setGeometry(0, h - PanHeight, w, PanHeight);
  ui_.Panel1->setGeometry(w - PanBorder - Panel1Width, PanBorder, Panel1Width,
                          PanHeight - 2 * PanBorder);
  ui_.Area->setGeometry(0, 0, w, std::max(0, h - PanHeight));
  ui_.Blockade->raise();
}

void TMainForm::sizeToDesign() {
  resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
  if (layout()) layout()->activate();
  alignPanels();
  canvas_.Resize(ui_.Area->width(), ui_.Area->height(), palette().color(QPalette::Window));
}

void TMainForm::centerOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  move(available.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

// --- Shared services of the handlers -------------------------------------------------------

int TMainForm::OuterWidth() const {
  return frameGeometry().width();
}

int TMainForm::PanTop() const {
  return ui_.Pan->y();
}

ViewState& TMainForm::View() {
  view_.Contour = ui_.Contour->isChecked();
  view_.AreaRight = OuterWidth();
  view_.AreaBottom = PanTop();
  return view_;
}

void TMainForm::RedrawCurrentView() {
  RedrawView(m_, canvas_, View());
}

void TMainForm::RefreshListing() {
  FillListing(m_, showVelocities_, listing_.Grid());
  listing_.Refilled();
}

void TMainForm::ShowFileName() {
  ui_.FName->setText(QString::fromStdString(m_.FileName));
}

void TMainForm::ShowCommentary(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  const QString joined = text.join('\n');
  if (ui_.Comment->toPlainText() != joined) ui_.Comment->setPlainText(joined);
}

void TMainForm::RequestFormPaint() {
  if (!isVisible() || formPaintPending_) return;
  formPaintPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // An expose that came first has repainted already.
    if (!formPaintPending_) return;
    formPaintPending_ = false;
    FormPaint();
  });
}

void TMainForm::ShowError(const QString& message) {
  Seams().ShowError(this, message);
  RequestFormPaint();
}

void TMainForm::ShowInformation(const QString& message) {
  Seams().ShowInformation(this, message);
  RequestFormPaint();
}

bool TMainForm::Confirm(const QString& question) {
  const bool yes = Seams().Confirm(this, question);
  RequestFormPaint();
  return yes;
}

std::optional<QString> TMainForm::ChooseOpenFile(const FileChoice& choice) {
  auto name = Seams().ChooseOpenFile(this, choice);
  RequestFormPaint();
  return name;
}

std::optional<QString> TMainForm::ChooseSaveFile(const FileChoice& choice) {
  auto name = Seams().ChooseSaveFile(this, choice);
  RequestFormPaint();
  return name;
}

void TMainForm::Guard(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    ShowError(QString::fromStdString(e.what()));
  } catch (...) {
    ShowError("Unknown error.");
  }
}

// --- Window events -------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
  // The window's repaint requests arrive as exposes of its native window, which exists now.
  if (!watchingExposes_ && windowHandle()) {
    windowHandle()->installEventFilter(this);
    watchingExposes_ = true;
  }
  QMainWindow::showEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle()) {
    // The system asks for the window's contents: that is a paint, unlike our own drawing.
    if (windowHandle()->isExposed()) {
      formPaintPending_ = false;
      FormPaint();
    }
    return false;
  }
  if (event->type() == QEvent::Hide && std::find(coveringDialogs_.begin(), coveringDialogs_.end(),
                                                 watched) != coveringDialogs_.end()) {
    RequestFormPaint();
    return false;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : shortcutActions_)
      if (action->isEnabled() && action->shortcut() == pressed) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- Start-up ------------------------------------------------------------------------------

bool TMainForm::readStartFileOrCreateIt() {
  try {
    ReadStartFile(m_);
    return true;
  } catch (const FileError& e) {
    if (!e.CannotOpen()) throw;
  }
  WriteFileAtomically(m_.StartFilePath, "");
  return false;
}

void TMainForm::loadStartStructure() {
  m_.SpiralMode = false;
  ui_.Go->setEnabled(true);
  m_.FileName = m_.StartFileName;
  ShowFileName();
  try {
    ReadStructureFile(m_, m_.FileName);
  } catch (const FileError& e) {
    if (!e.CannotOpen()) throw;
    MakeFigure(m_);  // not in spiral mode: the easy square
    ui_.FName->setText("The easy square");
    return;
  }
  ApplyRecord(m_);
  if (auto lines = LoadCommentary(CommentaryName(m_.FileName))) ShowCommentary(*lines);
}

void TMainForm::FormCreate() {
  // A file error other than a missing file ends start-up at its step; the window opens with
  // what was done up to there.
  Guard([this] {
    FitCenter(m_, OuterWidth(), PanTop());
    m_.Scale = 120;
    m_.Teta = 0;
    m_.Psi = 0;
    m_.Phi = 0;
    m_.SpiralMode = true;
    m_.TaonCount = 48;
    m_.FigureKind = 1;
    TurnMatrix(m_);
    if (readStartFileOrCreateIt() && !m_.StartFileName.empty()) {
      loadStartStructure();
    } else {
      MakeFigure(m_);
      m_.FileName = "ThetraSpiral";
    }
    view_.ShiftStep = 5.0L;
    view_.ScaleStep = 3.0L;
    view_.AngleStep = 0.01L;
    RefreshListing();
    ui_.EditDT->setText(QString::fromStdString(FormatReal(m_.Dt, DecimalSeparator())));
    m_.Stopped = true;
  });
}

// --- Paint, resize and the mouse -----------------------------------------------------------

void TMainForm::FormPaint() {
  Guard([this] {
    FitCenter(m_, OuterWidth(), PanTop());
    if (FormPaintView(m_, View(), canvas_)) RefreshListing();
  });
}

void TMainForm::FormResize() {
  Guard([this] {
    FitCenter(m_, OuterWidth(), PanTop());
    const BottomLayout fit = FitBottomControls(ui_.Panel1->x(), ui_.PageControl->height());
    ui_.FName->resize(fit.FNameWidth, ui_.FName->height());
    ui_.Comment->resize(fit.CommentWidth, fit.CommentHeight);
    ui_.PageControl->resize(fit.PageControlWidth, ui_.PageControl->height());
    ui_.DaonsTable->resize(fit.TableWidth, ui_.DaonsTable->height());
    ui_.DaonsTable->SetColumnWidth(fit.ColumnWidth);
    canvas_.Resize(ui_.Area->width(), ui_.Area->height(), palette().color(QPalette::Window));
    RedrawCurrentView();
  });
}

void TMainForm::FormMouseDown(MouseButton button, int x, int y) {
  ::FormMouseDown(view_, button, x, y);
}

void TMainForm::FormMouseUp(MouseButton button, int x, int y) {
  Guard([&] { ::FormMouseUp(m_, View(), canvas_, button, x, y); });
}

// --- Commands ------------------------------------------------------------------------------

void TMainForm::Exit1Click() {
  close();
}

void TMainForm::About1Click() {
  if (!aboutBox_) return;
  aboutBox_->exec();
}

void TMainForm::Help1Click() {}

void TMainForm::RusHelpClick() {
  showHelpFile("ZevHlpru.hlp");
}

void TMainForm::PolHelpClick() {
  showHelpFile("ZevHlppl.hlp");
}

void TMainForm::showHelpFile(const QString& fileName) {
  const QString path = QDir(helpFolder_).filePath(fileName);
  if (!QFileInfo(path).isFile()) {
    ShowInformation(QString("The help file %1 was not found in %2.")
                        .arg(fileName, QDir::toNativeSeparators(helpFolder_)));
    return;
  }
  if (!Seams().OpenHelpFile(path))
    ShowInformation(
        QString("The help file %1 could not be shown.").arg(QDir::toNativeSeparators(path)));
}

void TMainForm::DaonsTableDblClick() {
  showVelocities_ = !showVelocities_;
  RefreshListing();
}

void TMainForm::Spiral1Click() {
  SpiralCommand(m_, canvas_, View());
  ui_.Go->setEnabled(false);
  ui_.Null00->setEnabled(false);
}

void TMainForm::AngleClick(AngleButton button) {
  AngleButtonClick(m_, View(), canvas_, button);
}
void TMainForm::DaoStopClick() {
  ::DaoStopClick(m_, View(), canvas_);
}
void TMainForm::DaoForvardClick() {
  ::DaoForvardClick(m_, View(), canvas_);
}
void TMainForm::DaoBackClick() {
  ::DaoBackClick(m_, View(), canvas_);
}
void TMainForm::Left1Click() {
  ::Left1Click(m_, View(), canvas_);
}
void TMainForm::Right1Click() {
  ::Right1Click(m_, View(), canvas_);
}
void TMainForm::Up1Click() {
  ::Up1Click(m_, View(), canvas_);
}
void TMainForm::Down1Click() {
  ::Down1Click(m_, View(), canvas_);
}
void TMainForm::MoveToCenterClick() {
  ::MoveToCenterClick(m_, View(), canvas_);
}

void TMainForm::ShowSpinClick() {
  ::ShowSpinClick(view_);
  ui_.ShowSpin->setChecked(view_.ShowSpinFlag);
}

void TMainForm::ShowNumbersOfPointsClick() {
  ::ShowNumbersOfPointsClick(m_, View(), canvas_);
  ui_.ShowNumbersOfPoints->setChecked(view_.ShowNumbersFlag);
}

void TMainForm::TimerTimer() {
  ::TimerTimer(m_, View(), canvas_);
}

void TMainForm::TrackBarChange(int position) {
  ::TrackBarChange(view_, position);
}
