#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("KALORIX  II - Mean Kinetic Temperature Calculation");
    w.show();
    return app.exec();
}
