// The yardstick of the start-up benchmark: a bare Qt widget program with one window of the
// program's size and one line of text, with the same first-window probe as the program.

#include "app/FirstWindowProbe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Anmeldung"), &window));
    window.resize(1024, 768);
    FirstWindowProbe::Arm(&window);
    window.show();
    return QApplication::exec();
}
