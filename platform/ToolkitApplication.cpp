/*
 * Creates the toolkit application, choosing the display platform before it exists and loading the
 * toolkit's French translations once.
 */
#include "platform/ToolkitApplication.h"

#include "platform/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

ToolkitApplication::ToolkitApplication(int& argc, char** argv) {
    ApplicationObject::PreferX11();
    app_ = std::make_unique<QApplication>(argc, argv);
    SpeakFrench();
}

ToolkitApplication::~ToolkitApplication() = default;

int ToolkitApplication::RunEventLoop() {
    return QApplication::exec();
}

bool ToolkitApplication::SpeakFrench() {
    static QTranslator* qt = nullptr;
    if (qt) return true;
    // Parented to the application, the translator lives as long as it does; on a failed load
    // nothing is kept, so a later call tries again.
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt_fr" gathers the French of every Qt module the program uses.
    if (!t->load(QStringLiteral("qt_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

} // namespace platform
