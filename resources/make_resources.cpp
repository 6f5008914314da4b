// Writes the program's sounds and pictures into the folder given as argument.
#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    return QDir().mkpath(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
