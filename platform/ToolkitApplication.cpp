#include "platform/ToolkitApplication.h"

#include "platform/Application.h"

#include <QApplication>

namespace platform {

ToolkitApplication::ToolkitApplication(int& argc, char** argv) {
    ApplicationObject::PreferX11();
    app_ = std::make_unique<QApplication>(argc, argv);
}

ToolkitApplication::~ToolkitApplication() = default;

int ToolkitApplication::RunEventLoop() {
    return QApplication::exec();
}

} // namespace platform
