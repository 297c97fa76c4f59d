#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Varmintix");
    window.setFixedSize(516, 506);
    window.show();
    return app.exec();
}
