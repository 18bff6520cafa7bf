#include "app/Application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    q58::prepareEnvironment();
    QApplication app(argc, argv);
    return q58::runApplication(app);
}
