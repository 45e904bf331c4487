// The yardstick for start-up figures: a bare Qt program showing one empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(127, 175);
    window.show();
    return QApplication::exec();
}
