#include "qtview/StartupChoices.h"

#include <QByteArray>
#include <QtGlobal>

namespace qtview {

namespace {
// Read by Qt's X11 platform when it connects, and by Qt when it makes the event loop.
constexpr const char* kChoices[] = {"QT_XCB_NO_MITSHM", "QT_NO_GLIB"};
}  // namespace

StartupChoices::StartupChoices()
{
    for (const char* name : kChoices) {
        if (qEnvironmentVariableIsSet(name))
            continue;
        qputenv(name, QByteArray("1"));
        m_chosen.push_back(name);
    }
}

StartupChoices::~StartupChoices()
{
    for (const char* name : m_chosen)
        qunsetenv(name);
}

}  // namespace qtview
