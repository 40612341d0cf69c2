// The program entry: the application, its main window and the event loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvendel");
  QMainWindow window;
  window.setWindowTitle("Orvendel");
  window.resize(604, 431);
  window.show();
  return QApplication::exec();
}
