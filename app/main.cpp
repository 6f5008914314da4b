/*
 * Shows one empty, titled window and runs Qt's event loop until quit.
 */
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Rebaptor"));
    w.resize(820, 584);
    w.show();
    return qapp.exec();
}
