#include "qtview/RepaintTransport.h"

#include <QByteArray>
#include <QtGlobal>

namespace qtview {

namespace {
// Read by Qt's X11 platform when it connects.
constexpr char kNoSharedMemory[] = "QT_XCB_NO_MITSHM";
}  // namespace

RepaintTransport::RepaintTransport()
{
    if (qEnvironmentVariableIsSet(kNoSharedMemory))
        return;
    qputenv(kNoSharedMemory, QByteArray("1"));
    m_chosen = true;
}

RepaintTransport::~RepaintTransport()
{
    if (m_chosen)
        qunsetenv(kNoSharedMemory);
}

}  // namespace qtview
