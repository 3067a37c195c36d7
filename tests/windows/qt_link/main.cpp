/*
 * Shows one label, then returns without entering an event loop.
 */
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Quintaro"));
    label.show();
    return 0;
}
