/*
 * Drops one Qt warning by its opening text and passes every other message on to the handler that
 * was installed before this one.
 */
#include "qtview/QtMessageFilter.h"

#include <QString>
#include <QtGlobal>

namespace qtview {

namespace {
QtMessageHandler g_previous = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_previous != nullptr)
        g_previous(type, context, message);
}
}  // namespace

void FilterQtMessages()
{
    if (g_previous == nullptr)
        g_previous = qInstallMessageHandler(Filter);
}

}  // namespace qtview
