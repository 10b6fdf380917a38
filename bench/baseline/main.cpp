#include <QApplication>
#include <QFont>

#include "BaselineWindow.h"
#include "BenchProbe.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The program's face and height for every widget, set once.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    BaselineWindow window;
    BenchProbe::Start();
    window.show();
    return app.exec();
}
