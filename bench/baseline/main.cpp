#include <QApplication>

#include "BaselineWindow.h"
#include "BenchProbe.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BaselineWindow window;
    BenchProbe::Start();
    window.show();
    return app.exec();
}
