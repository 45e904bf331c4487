// The floor for a window that shows text: a bare Qt program whose one window is
// a line of text, sized to it before it is shown, as any laid-out window is. It
// loads the fonts before its map; the empty window of bareqt.cpp never does.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("December 2026"));
    window.adjustSize();
    window.show();
    return QApplication::exec();
}
