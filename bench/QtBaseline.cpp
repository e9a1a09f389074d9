// The yardstick of scripts/measure.sh: about the least a Qt 6 program of this kind does. A tray
// icon and a window of five tabs; once a second one label's text and the tray's tip and
// picture change. With --floor, the least any Qt tray program costs: the tray icon alone and a
// 1 s timer that does nothing. With --tip-floor, the least a Qt tray costs that shows a reading
// in its tip, as zephra's tray does: the same timer writes a new one into the tip. With
// --repaint-floor, the least any Qt window that shows a change each second costs: a window of
// the baseline's size whose one small box is repainted a second, its pixels sent to the display
// in the request as zephra's windows send them. With --text-floor, what Qt alone costs to show
// the readings zephra's Statistics page changes each second: the same window with two labels and
// a read-only field whose texts change a second. With ZEPHRA_MEASURE_T0 set (launch time,
// nanoseconds of the real-time clock) it prints "zephra-measure: tray-icon MS" and "... window
// MS" when each is first on screen, as zephra does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

void Mark(const char* name)
{
    const char* t0 = std::getenv("ZEPHRA_MEASURE_T0");
    if (t0 == nullptr || *t0 == '\0')
        return;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "zephra-measure: %s %.1f\n", name, static_cast<double>(now - std::strtoll(t0, nullptr, 10)) / 1e6);
    std::fflush(stderr);
}

QIcon Bars(int bars)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (int i = 0; i < bars; ++i)
        painter.fillRect(1 + i * 3, 14 - i * 3, 2, 2 + i * 3, Qt::darkGreen);
    return QIcon(picture);
}

// Marks the first exposure of the tray icon's window and of the main window, if there is one.
class ExposeWatcher final : public QObject {
public:
    explicit ExposeWatcher(const QWidget* window) : m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* shown = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || shown == nullptr)
            return false;
        QMetaObject::invokeMethod(this, [this, shown] {
            if (!shown->isExposed())
                return;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() != shown)
                    continue;
                if (widget == m_window && !m_window_seen) {
                    m_window_seen = true;
                    Mark("window");
                } else if (widget->inherits("QSystemTrayIconSys") && !m_tray_seen) {
                    m_tray_seen = true;
                    Mark("tray-icon");
                }
            }
        }, Qt::QueuedConnection);
        return false;
    }

private:
    const QWidget* m_window;
    bool m_window_seen = false;
    bool m_tray_seen = false;
};

// The tray icon alone, and a 1 s timer whose slot is empty.
// The tray icon and a 1 s timer; with `changing_tip` the timer writes a new reading into the
// icon's tip each time, as a tray that shows a reading there does.
int RunFloor(QApplication& application, bool changing_tip)
{
    ExposeWatcher watcher(nullptr);
    application.installEventFilter(&watcher);
    QSystemTrayIcon tray(Bars(3));
    tray.show();
    int tick = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (changing_tip)
            tray.setToolTip(QStringLiteral("%1 [dBm]").arg(-60 - ++tick % 7));
    });
    timer.start(1000);
    return QApplication::exec();
}

// A box that paints itself in one colour, the next one each time it is repainted.
class ChangingBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++m_paints;
        QPainter(this).fillRect(rect(), QColor::fromHsv(m_paints * 37 % 360, 200, 200));
    }

private:
    int m_paints = 0;
};

// A window of the baseline's size, titled `title`: `fill` puts its widgets in it and returns what
// to do once a second while it is shown.
int RunWindow(QApplication& application, const char* title, const std::function<std::function<void()>(QWidget&)>& fill)
{
    QWidget window;
    window.setWindowTitle(QString::fromLatin1(title));
    window.resize(420, 360);
    const std::function<void()> each_second = fill(window);

    ExposeWatcher watcher(&window);
    application.installEventFilter(&watcher);
    window.show();

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, each_second);
    timer.start(1000);
    return QApplication::exec();
}

int RunRepaintFloor(QApplication& application)
{
    return RunWindow(application, "Qt repaint floor", [](QWidget& window) -> std::function<void()> {
        auto* box = new ChangingBox(&window);
        box->setGeometry(10, 10, 40, 12);
        box->setAttribute(Qt::WA_OpaquePaintEvent);
        return [box] { box->update(); };
    });
}

// Two rates and a signal level, new each second, as the Statistics page shows them.
int RunTextFloor(QApplication& application)
{
    return RunWindow(application, "Qt text floor", [](QWidget& window) -> std::function<void()> {
        auto* sent = new QLabel(&window);
        sent->setGeometry(100, 150, 80, 16);
        auto* received = new QLabel(&window);
        received->setGeometry(100, 290, 80, 16);
        auto* signal = new QLineEdit(&window);
        signal->setGeometry(290, 40, 76, 22);
        signal->setReadOnly(true);
        signal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return [sent, received, signal, tick = 0]() mutable {
            ++tick;
            sent->setText(QStringLiteral("%1 Kbps").arg(10 + tick * 37 % 50 + 0.01 * (tick % 100), 0, 'f', 2));
            received->setText(QStringLiteral("%1 Kbps").arg(20 + tick * 13 % 50 + 0.01 * (tick % 97), 0, 'f', 2));
            signal->setText(QString::number(-50 - tick % 9));
        };
    });
}

int RunBaseline(QApplication& application)
{
    QTabWidget window;
    window.setWindowTitle(QStringLiteral("Qt baseline"));
    auto* label = new QLabel(QStringLiteral("-60 [dBm]"));
    auto* first = new QWidget;
    (new QVBoxLayout(first))->addWidget(label);
    window.addTab(first, QStringLiteral("Connection Status"));
    for (const char* title : {"Wireless Network", "Advanced", "Statistics", "Version"})
        window.addTab(new QWidget, QString::fromLatin1(title));
    window.resize(420, 360);

    ExposeWatcher watcher(&window);
    application.installEventFilter(&watcher);

    const QIcon pictures[] = {Bars(0), Bars(1), Bars(2), Bars(3), Bars(4), Bars(5)};
    QSystemTrayIcon tray(pictures[0]);
    tray.setToolTip(label->text());
    tray.show();
    window.show();

    int tick = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++tick;
        const QString text = QStringLiteral("%1 [dBm]").arg(-60 - tick % 7);
        label->setText(text);
        tray.setToolTip(text);
        tray.setIcon(pictures[tick % 6]);
    });
    timer.start(1000);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const bool floor = argc > 1 && std::strcmp(argv[1], "--floor") == 0;
    const bool tip_floor = argc > 1 && std::strcmp(argv[1], "--tip-floor") == 0;
    const bool repaint_floor = argc > 1 && std::strcmp(argv[1], "--repaint-floor") == 0;
    const bool text_floor = argc > 1 && std::strcmp(argv[1], "--text-floor") == 0;
    if (repaint_floor || text_floor)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (repaint_floor)
        return RunRepaintFloor(application);
    if (text_floor)
        return RunTextFloor(application);
    if (floor || tip_floor)
        return RunFloor(application, tip_floor);
    return RunBaseline(application);
}
