// The main window's widgets and menu items, shared by the window and the panels that build them.
#pragma once

class DrawingArea;
class ListingView;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class RoundShape;

// Every control and menu item of the window, under the name it carries as its objectName.
struct MainFormControls {
  QWidget* Client = nullptr;  // the client area below the menu bar
  DrawingArea* Area = nullptr;
  QFrame* Bevel = nullptr;
  QCheckBox* Blockade = nullptr;
  QFrame* Pan = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  ListingView* DaonsTable = nullptr;
  QPlainTextEdit* Comment = nullptr;
  QLineEdit* FName = nullptr;
  QFrame* Panel1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* PEGravons = nullptr;
  QRadioButton* EGravons = nullptr;
  QRadioButton* PESGravons = nullptr;
  QCheckBox* Contour = nullptr;
  QLabel* LTime = nullptr;
  QLabel* Label1 = nullptr;
  QCheckBox* ShowList = nullptr;
  QCheckBox* Cool = nullptr;
  QToolButton* Null00 = nullptr;
  QLabel* DtLabel = nullptr;
  QLineEdit* EditDT = nullptr;
  QSlider* TrackBar = nullptr;
  QToolButton* DaoBack = nullptr;
  QToolButton* DaoTeta = nullptr;
  QToolButton* DaoPsi = nullptr;
  QToolButton* DaoPhi = nullptr;
  QToolButton* DaoStop = nullptr;
  QToolButton* DaoPhi1 = nullptr;
  QToolButton* DaoForvard = nullptr;
  QToolButton* DaoTeta1 = nullptr;
  QToolButton* DaoPsi1 = nullptr;
  RoundShape* ShapeLime = nullptr;
  RoundShape* ShapeRed = nullptr;
  QPushButton* Go = nullptr;
  QTimer* Timer = nullptr;

  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Saveas1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* ImagesMenu = nullptr;  // "Show Images"; its menu action is Images
  QAction* Images = nullptr;
  QAction* Daons1 = nullptr;
  QAction* Spiral1 = nullptr;
  QAction* ShowSpin = nullptr;
  QAction* ShowNumbersOfPoints = nullptr;
  QAction* MoveToCenter = nullptr;
  QAction* Left1 = nullptr;
  QAction* Right1 = nullptr;
  QAction* Up1 = nullptr;
  QAction* Down1 = nullptr;
  QAction* Help1 = nullptr;
  QAction* RusHelp = nullptr;
  QAction* PolHelp = nullptr;
  QAction* About1 = nullptr;

  // The "Run" menu, beside the classic ones.
  QMenu* RunMenu = nullptr;
  QMenu* FormulaMenu = nullptr;
  QAction* FormulaPE = nullptr;
  QAction* FormulaE = nullptr;
  QAction* FormulaPES = nullptr;
  QAction* Step1 = nullptr;
  QAction* EnergyPlot1 = nullptr;
  QAction* StopWhenSettled1 = nullptr;
  QAction* StopAfterSteps1 = nullptr;

  // What leaves the program: "Tools" > "Export Picture...", "Run" > "Record Trajectory...",
  // "Tools" > "Manual".
  QAction* ExportPicture1 = nullptr;
  QAction* RecordTrajectory1 = nullptr;
  // Run > Record Every: how many steps apart the frames of the next recording are.
  QMenu* RecordEveryMenu = nullptr;
  QAction* RecordEvery1 = nullptr;
  QAction* RecordEvery10 = nullptr;
  QAction* RecordEvery100 = nullptr;
  QAction* RecordEvery1000 = nullptr;
  QAction* Manual1 = nullptr;
};
