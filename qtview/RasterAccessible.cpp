/*
 * Gives raster widgets whose window reports a quantity an accessible chart interface. The factory
 * is installed once, builds an interface only for a RasterWidget whose window answers the
 * framework's value query, and that interface queries the window again on each read, so its name
 * and values follow the window. Announcing sends the newest value as a change event, but only
 * while an accessibility client is active.
 */
#include "qtview/RasterAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "framework/AccessibleValue.h"
#include "qtview/RasterWidget.h"

namespace qtview {

namespace {
// Keeps no value of its own: each read queries the window and, when that query fails, falls back
// to the widget's usual text or to an empty QVariant.
class RasterAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit RasterAccessible(RasterWidget* widget) : QAccessibleWidget(widget, QAccessible::Chart) {}

    QString text(QAccessible::Text kind) const override
    {
        fw::AccessibleValue value;
        if (!query(value))
            return QAccessibleWidget::text(kind);
        switch (kind) {
        case QAccessible::Name: return QString::fromStdString(value.name);
        case QAccessible::Value: return QString::fromStdString(fw::FormatAccessibleValue(value));
        default: return QAccessibleWidget::text(kind);
        }
    }

    // Qt reaches the value interface only through this cast; without it a screen reader would get
    // the name but no current, minimum or maximum value.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return field(&fw::AccessibleValue::current); }
    void setCurrentValue(const QVariant&) override {}  // the chart only shows
    QVariant maximumValue() const override { return field(&fw::AccessibleValue::maximum); }
    QVariant minimumValue() const override { return field(&fw::AccessibleValue::minimum); }
    QVariant minimumStepSize() const override { return QVariant(); }

private:
    bool query(fw::AccessibleValue& value) const
    {
        return fw::QueryAccessibleValue(static_cast<RasterWidget*>(widget())->window(), value);
    }
    // Reads one member of a fresh query through a pointer to member: &fw::AccessibleValue::maximum
    // yields the maximum, and the result is empty when the window reports nothing.
    QVariant field(double fw::AccessibleValue::*member) const
    {
        fw::AccessibleValue value;
        return query(value) ? QVariant(value.*member) : QVariant();
    }
};

// Returning null leaves the object to Qt's other factories, so a raster widget whose window has no
// value is not read as a chart.
QAccessibleInterface* RasterFactory(const QString&, QObject* object)
{
    auto* raster = dynamic_cast<RasterWidget*>(object);
    fw::AccessibleValue value;
    if (raster == nullptr || !fw::QueryAccessibleValue(raster->window(), value))
        return nullptr;
    return new RasterAccessible(raster);
}
}  // namespace

void InstallRasterAccessibility()
{
    // A function-local static is initialized only once, even across threads, so repeated calls
    // never install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(RasterFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceRasterValue(QWidget* widget, HWND window)
{
    fw::AccessibleValue value;
    // Returns early when no client listens, so a chart that changes each second costs nothing
    // then.
    if (!QAccessible::isActive() || !fw::QueryAccessibleValue(window, value))
        return;
    QAccessibleValueChangeEvent event(widget, value.current);
    QAccessible::updateAccessibility(&event);
}

}  // namespace qtview
