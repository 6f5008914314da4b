// Shows the main window as designed and saves a picture of it:
//   bench_winmain_shot [out.png] [width height]
#include "QuietStart.h"
#include "mainwindow/WinMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QuietStart start;
    QApplication app(argc, argv);
    start.Open();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("winmain.png");
    WinMain* w = WinMain::Instance();
    // The window is resized only when both a width and a height are given, and it keeps its
    // position.
    if (argc > 3) w->SetBounds(w->Left(), w->Top(), atoi(argv[2]), atoi(argv[3]));
    QElapsedTimer t;
    t.start();
    // Events are pumped for 700 ms with 10 ms sleeps in between, so layout and the first paints
    // settle before the grab.
    while (t.elapsed() < 700) {
        app.processEvents();
        QThread::msleep(10);
    }
    const QPixmap shot = w->Widget()->grab();
    if (!shot.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    // The picture's size is printed next to the window's own Width and Height.
    std::printf("%s: %dx%d (content %dx%d)\n", qPrintable(out), shot.width(), shot.height(), w->Width(),
                w->Height());
    return 0;
}
