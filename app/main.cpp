#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEV/AZ (2015)"));
    QLabel label(QStringLiteral("ZEV/AZ (2015)"));
    label.show();
    return app.exec();
}
