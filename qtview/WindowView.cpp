/*
 * Builds and refreshes the Qt widget that shows one framework window. The constructor picks a
 * widget class from the window's kind and style, then wires the widget's user signals so that each
 * one pushes a closure onto the InputQueue; the closure later runs as framework input instead of
 * acting inside the Qt signal. update compares each piece of the window's state with what the
 * widget shows and calls a Qt setter only when they differ, with the widget's signals blocked.
 * Lists, combo boxes, labels, buttons and tabs have their own helpers, and header fields remember
 * values Qt cannot report back exactly.
 */
#include "qtview/WindowView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/CImageList.h"
#include "framework/ControlColors.h"
#include "framework/Input.h"
#include "framework/ListViewTypes.h"
#include "framework/WinUser.h"
#include "framework/gdi/DeviceContext.h"
#include "qtview/DialogMetrics.h"
#include "qtview/Images.h"
#include "qtview/RasterWidget.h"
#include "qtview/StaticInput.h"
#include "qtview/TopLevelWidget.h"

namespace qtview {

namespace {
// What an edit without a limit of its own holds, as the platform's edits do.
constexpr int kNoTextLimit = 30000;

enum class ButtonKind { Push, Check, Radio, Group };

// The low four bits of a button style pick its type; any type not listed here, including the
// default push button, becomes a push button.
ButtonKind ButtonKindOf(DWORD style)
{
    switch (style & 0xF) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return ButtonKind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
    case BS_GROUPBOX: return ButtonKind::Group;
    default: return ButtonKind::Push;
    }
}

// The framework's strings are read as UTF-8.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// A static shows "&x" as an underlined x and "&&" as "&"; a label without a buddy shows
// the ampersand itself, so take the markers out.
QString WithoutMnemonics(const std::string& text)
{
    // Traced on "&&Save &As": the first '&' is skipped and the second is kept, then the '&' before
    // 'A' is skipped, giving "&Save As". A lone '&' at the very end is kept, since no character
    // follows it.
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return Text(shown);
}

// Statics and edits keep their horizontal placement in the style's two lowest bits: left (0),
// centre (1), right (2).
Qt::Alignment HorizontalAlignment(DWORD style)
{
    // The same switch serves both statics and edits only because both style families use equal
    // values for centre and right.
    static_assert(SS_CENTER == ES_CENTER && SS_RIGHT == ES_RIGHT);
    switch (style & 0x3) {
    case SS_CENTER: return Qt::AlignHCenter;
    case SS_RIGHT: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

Qt::Alignment StaticAlignment(DWORD style)
{
    // SS_CENTERIMAGE centres the text vertically; without it the text sits at the top, as the
    // platform's static does.
    return HorizontalAlignment(style) | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop);
}

// An edit field's text sits in the middle of its height.
Qt::Alignment EditAlignment(DWORD style) { return HorizontalAlignment(style) | Qt::AlignVCenter; }

// The palette of a static or a button in the colours its parent chose for its text; the
// platform's otherwise.
QPalette PaletteFor(const QWidget& widget, const fw::ControlColors& colors)
{
    // Starting from the parent's palette lets any colour the parent did not choose follow the
    // parent rather than the application default.
    QPalette palette = widget.parentWidget() ? widget.parentWidget()->palette() : widget.palette();
    if (colors.text != CLR_INVALID)
        palette.setColor(QPalette::WindowText, QColor(GetRValue(colors.text), GetGValue(colors.text), GetBValue(colors.text)));
    // A transparent background leaves the Window colour untouched; update_colors also turns
    // autofill off, so the parent shows through.
    if (colors.background != CLR_INVALID && !colors.transparent)
        palette.setColor(QPalette::Window, QColor(GetRValue(colors.background), GetGValue(colors.background), GetBValue(colors.background)));
    return palette;
}

// Only the three fields that change what the widget shows are compared.
bool SameColors(const fw::ControlColors& a, const fw::ControlColors& b)
{
    return a.text == b.text && a.background == b.background && a.transparent == b.transparent;
}

// A list view draws its first column left-aligned whatever the column asks for.
Qt::Alignment ColumnAlignment(const std::vector<fw::ListColumn>& columns, std::size_t column)
{
    // The low two bits of the format hold the column's justification. For example, column 2 with
    // LVCFMT_RIGHT aligns right, column 0 always aligns left, and any other value centres.
    const int format = columns[column].format & 0x3;
    if (column == 0 || format == LVCFMT_LEFT)
        return Qt::AlignLeft;
    return format == LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignHCenter;
}

// The low two bits of a combo box style give its type; only the drop-down list has no editable
// field.
bool IsDropDownList(DWORD style) { return (style & 0x3) == CBS_DROPDOWNLIST; }

// Brings the field's text to `wanted` in one user edit, as the keystroke (or paste, or cut)
// that made it: the part between the common start and the common end is replaced.
void EditTowards(HWND window, const std::string& wanted)
{
    // A window the framework no longer knows takes no edit.
    const fw::Window* w = fw::FromHandle(window);
    if (w == nullptr)
        return;
    const std::string& now = w->text;
    // A UTF-8 continuation byte has 10 in its top two bits.
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t start = 0;
    while (start < now.size() && start < wanted.size() && now[start] == wanted[start])
        ++start;
    std::size_t tail = 0;
    // The tail stops before the common start, so start and tail never overlap. Traced on now
    // "abc", wanted "axbc": start is 1, tail is 2, so the selection [1,1) is empty and "x" is
    // inserted there.
    while (tail < now.size() - start && tail < wanted.size() - start && now[now.size() - 1 - tail] == wanted[wanted.size() - 1 - tail])
        ++tail;
    // Never split a character of several bytes.
    while (start > 0 && start < wanted.size() && continuation(wanted[start]))
        --start;
    // This keeps the untouched tail starting on the lead byte of a character, so a multibyte
    // character is replaced whole or not at all.
    while (tail > 0 && continuation(wanted[wanted.size() - tail]))
        --tail;
    const std::string replaced = wanted.substr(start, wanted.size() - start - tail);
    // The replacement runs only when the framework accepted the selection; otherwise the field
    // keeps its text.
    if (fw::input::SelectText(window, static_cast<int>(start), static_cast<int>(now.size() - tail)))
        fw::input::ReplaceSelection(window, replaced);
}

// Tells the framework of focus the user moved; focus the program set is already known.
class FocusWatcher final : public QObject {
public:
    FocusWatcher(HWND window, InputQueue& inputs, QObject* parent) : QObject(parent), m_window(window), m_inputs(inputs) {}

protected:
    // Only focus moved by the mouse or by Tab is forwarded. Focus the program gives a widget
    // arrives with other reasons and would otherwise echo back as input.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                HWND window = m_window;
                m_inputs.push([window] {
                    // Checked again when the input is replayed, because the framework may already
                    // have moved focus there before the queue runs.
                    if (GetFocus() != window)
                        fw::input::Focus(window);
                });
            }
        }
        // The event goes on to the widget unchanged; the watcher only observes.
        return QObject::eventFilter(watched, event);
    }

private:
    HWND m_window;
    InputQueue& m_inputs;
};
}  // namespace

WindowView::WindowView(const fw::Window& window, QWidget* parent, InputQueue& inputs)
    : m_handle(window.handle), m_kind(window.kind), m_inputs(inputs)
{
    // A tooltip window gets no widget, so it is given neither input wiring nor a focus watcher.
    create_widget(window, parent);
    if (m_widget != nullptr) {
        connect_input(window);
        if (parent != nullptr)
            m_widget->installEventFilter(new FocusWatcher(m_handle, m_inputs, m_widget));
    }
}

// No framework code runs inside a widget's event (input is queued), so the widget can go
// at once; the loop is the framework's, where deferred deletions would wait for good.
WindowView::~WindowView() { delete m_widget.data(); }

void WindowView::create_widget(const fw::Window& window, QWidget* parent)
{
    // With no parent, a TopLevelWidget is made whatever the window's kind.
    if (parent == nullptr) {
        m_widget = new TopLevelWidget(m_handle, m_inputs);
        return;
    }
    switch (window.kind) {
    case fw::WindowKind::Static: m_widget = new StaticLabel(parent); break;
    case fw::WindowKind::Button:
        switch (ButtonKindOf(window.style)) {
        case ButtonKind::Push: m_widget = new QPushButton(parent); break;
        case ButtonKind::Check: m_widget = new QCheckBox(parent); break;
        case ButtonKind::Radio: {
            auto* radio = new QRadioButton(parent);
            radio->setAutoExclusive(false);  // the program groups its radio buttons
            m_widget = radio;
            break;
        }
        case ButtonKind::Group: m_widget = new QGroupBox(parent); break;
        }
        break;
    case fw::WindowKind::Edit: m_widget = new FieldEdit(parent); break;
    case fw::WindowKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        // Only the drop-down list style is read-only; the other combo styles get an editable
        // field.
        combo->setEditable(!IsDropDownList(window.style));
        m_widget = combo;
        break;
    }
    case fw::WindowKind::ListView: {
        // A table, so that a screen reader reads each row with its column headings.
        auto* list = new QTableWidget(parent);
        list->verticalHeader()->hide();
        list->setShowGrid(false);
        list->setWordWrap(false);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode((window.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                               : QAbstractItemView::ExtendedSelection);
        list->setIconSize(QSize(16, 16));
        list->horizontalHeader()->setStretchLastSection(false);
        list->horizontalHeader()->setSectionsClickable((window.style & LVS_NOSORTHEADER) == 0);
        list->horizontalHeader()->setHighlightSections(false);
        // Rows are as high as the font plus a four-pixel margin.
        list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
        m_widget = list;
        break;
    }
    case fw::WindowKind::TabControl: m_widget = new QTabWidget(parent); break;
    // m_widget stays null here; update and the constructor check for that and do nothing.
    case fw::WindowKind::ToolTip: break;
    case fw::WindowKind::Dialog:
    case fw::WindowKind::PropertySheet:
    case fw::WindowKind::Frame: m_widget = new QWidget(parent); break;
    case fw::WindowKind::Generic: m_widget = new RasterWidget(m_handle, m_inputs, parent); break;
    }
}

void WindowView::connect_input(const fw::Window& window)
{
    HWND h = m_handle;
    InputQueue& inputs = m_inputs;
    // A static gets input only with SS_NOTIFY, and becomes focusable only when it also has
    // WS_TABSTOP.
    if (window.kind == fw::WindowKind::Static && (window.style & SS_NOTIFY)) {
        if (window.style & WS_TABSTOP)
            m_widget->setFocusPolicy(Qt::StrongFocus);
        m_widget->installEventFilter(new StaticInput(h, inputs, m_widget));
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_widget.data())) {
        // The queue is captured by reference, so it must outlive the widget; the click reaches the
        // framework only when the queue is drained.
        QObject::connect(button, &QAbstractButton::clicked, [h, &inputs] { inputs.push([h] { fw::input::Click(h); }); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_widget.data())) {
        // textEdited fires only on the user's edits, not on text the program sets, so showing
        // program text queues nothing.
        QObject::connect(edit, &QLineEdit::textEdited, [h, &inputs](const QString& text) {
            inputs.push([h, wanted = text.toStdString()] { EditTowards(h, wanted); });
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(m_widget.data())) {
        // activated fires only for a user's choice, never for setCurrentIndex in update_combo.
        QObject::connect(combo, &QComboBox::activated,
                         [h, &inputs](int index) { inputs.push([h, index] { fw::input::SelectComboItem(h, index); }); });
        if (QLineEdit* field = combo->lineEdit())
            QObject::connect(field, &QLineEdit::textEdited, [h, &inputs](const QString& text) {
                inputs.push([h, wanted = text.toStdString()] { EditTowards(h, wanted); });
            });
    } else if (auto* list = qobject_cast<QTableWidget*>(m_widget.data())) {
        // A click is reported when the button comes up; Qt ends a double-click without a
        // second one (its second press is only a press), so a double-click is one click and
        // then the double-click, as the program expects.
        QObject::connect(list, &QTableWidget::cellClicked,
                         [h, &inputs](int row, int) { inputs.push([h, row] { fw::input::ClickListRow(h, row); }); });
        QObject::connect(list, &QTableWidget::cellDoubleClicked,
                         [h, &inputs](int row, int) { inputs.push([h, row] { fw::input::SecondClickListRow(h, row); }); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(m_widget.data())) {
        // The tab choice goes to the parent window's handle, the sheet that owns the pages; it is
        // null for a tab control without a parent.
        HWND sheet = window.parent ? window.parent->handle : nullptr;
        QObject::connect(tabs, &QTabWidget::currentChanged,
                         [sheet, &inputs](int index) { inputs.push([sheet, index] { fw::input::SelectTab(sheet, index); }); });
    }
}

QTabWidget* WindowView::tab_widget() const { return qobject_cast<QTabWidget*>(m_widget.data()); }

QWidget* WindowView::page_holder(int index) const
{
    QTabWidget* tabs = tab_widget();
    // An index outside the tabs gives null rather than asking Qt for a missing page.
    return tabs != nullptr && index >= 0 && index < tabs->count() ? tabs->widget(index) : nullptr;
}

// Each value is handed to Qt only when it differs from what the widget shows: an unchanged
// window costs no repaint and no traffic to the display.
void WindowView::update(const fw::Window& window)
{
    if (m_widget == nullptr)
        return;
    // Blocking keeps setters such as setCurrentIndex on tabs from raising signals that
    // connect_input would queue as user input.
    const QSignalBlocker blocker(m_widget.data());
    // A top-level window shows its text as the title and keeps its own font.
    if (window.parent == nullptr) {
        if (m_widget->windowTitle() != Text(window.text))
            m_widget->setWindowTitle(Text(window.text));
    } else if (const LOGFONT font = ShownLogFontOf(window); !m_shown_font || !SameLogFont(*m_shown_font, font)) {
        // Made into a Qt font only when it differs: a text shown each second would make it each time.
        m_widget->setFont(FontOf(font));
        m_shown_font = font;
    }
    // WA_ForceDisabled is set only while the widget was disabled explicitly, so equality with
    // enabled() means the two disagree. For example, an enabled window whose widget carries the
    // attribute gets setEnabled(true).
    if (m_widget->testAttribute(Qt::WA_ForceDisabled) == window.enabled())
        m_widget->setEnabled(window.enabled());

    if (auto* label = dynamic_cast<StaticLabel*>(m_widget.data())) {
        update_label(*label, window);
    } else if (auto* group = qobject_cast<QGroupBox*>(m_widget.data())) {
        if (group->title() != Text(window.text))
            group->setTitle(Text(window.text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_widget.data())) {
        update_button(*button, window);
    } else if (auto* edit = dynamic_cast<FieldEdit*>(m_widget.data())) {
        // A limit of zero or less means none was set, and the field then takes kNoTextLimit
        // characters.
        const int limit = window.text_limit > 0 ? window.text_limit : kNoTextLimit;
        if (edit->maxLength() != limit)
            edit->setMaxLength(limit);
        if (edit->isReadOnly() != window.read_only())
            edit->setReadOnly(window.read_only());
        const QLineEdit::EchoMode echo = (window.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal;
        if (edit->echoMode() != echo)
            edit->setEchoMode(echo);
        if (const Qt::Alignment alignment = EditAlignment(window.style); edit->alignment() != alignment)
            edit->setAlignment(alignment);
        if (edit->text() != Text(window.text))
            edit->show_text(Text(window.text));
    } else if (auto* combo = qobject_cast<QComboBox*>(m_widget.data())) {
        update_combo(*combo, window);
    } else if (qobject_cast<QTableWidget*>(m_widget.data())) {
        update_list(window);
    } else if (tab_widget() != nullptr) {
        update_tabs(window);
    } else if (dynamic_cast<RasterWidget*>(m_widget.data())) {
        // A window shown before it painted (or since it was resized) is asked for its picture,
        // as the platform asks a window that comes into view.
        const int scale = gdi::ScreenScale();
        // The raster is kept in device pixels. For example, a 100x50 window at scale 2 needs a
        // 200x100 raster; any other size means the window has not yet painted at this size, so it
        // is invalidated and the framework paints it.
        if (window.visible() && (window.raster.Width() != window.rect.Width() * scale || window.raster.Height() != window.rect.Height() * scale))
            InvalidateRect(m_handle, nullptr, FALSE);
        // Asks Qt for a repaint from the current raster; the repaint happens later, in Qt's paint
        // event.
        m_widget->update();
    }

    // Top-level windows are shown by the presenter once laid out.
    if (window.parent != nullptr && m_widget->isHidden() == window.visible())
        m_widget->setVisible(window.visible());
}

void WindowView::update_label(StaticLabel& label, const fw::Window& window)
{
    if (label.text() != WithoutMnemonics(window.text))
        label.show_text(WithoutMnemonics(window.text));
    const Qt::Alignment alignment = StaticAlignment(window.style);
    if (label.alignment() != alignment)
        label.setAlignment(alignment);
    // A link is one line, whatever its width.
    const bool wrap = (window.style & 0x3) != SS_RIGHT && (window.style & (SS_CENTERIMAGE | SS_NOTIFY)) == 0;
    if (label.wordWrap() != wrap)
        label.setWordWrap(wrap);
    // A sunken static gets a sunken panel frame; every other static gets none.
    const int frame = (window.style & SS_SUNKEN) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame;
    if (label.frameStyle() != frame)
        label.setFrameStyle(frame);
    update_colors(label);
}

void WindowView::update_button(QAbstractButton& button, const fw::Window& window)
{
    if (button.text() != Text(window.text))
        button.setText(Text(window.text));
    if (auto* check = qobject_cast<QCheckBox*>(&button)) {
        // Check boxes may take the parent's text colours, as statics do; other buttons keep the
        // palette they have.
        update_colors(*check);
        // The tristate mode is turned on only while the framework holds the indeterminate state,
        // so the user's clicks otherwise toggle only between checked and unchecked.
        const bool tristate = window.check == BST_INDETERMINATE;
        if (check->isTristate() != tristate)
            check->setTristate(tristate);
        // Any check value other than checked or indeterminate shows as unchecked.
        const Qt::CheckState state = window.check == BST_CHECKED ? Qt::Checked : (tristate ? Qt::PartiallyChecked : Qt::Unchecked);
        if (check->checkState() != state)
            check->setCheckState(state);
        return;
    }
    // Check states are applied only to checkable buttons and radio buttons; a plain push button
    // ignores them.
    if ((button.isCheckable() || qobject_cast<QRadioButton*>(&button)) && button.isChecked() != (window.check == BST_CHECKED))
        button.setChecked(window.check == BST_CHECKED);
    // Only the BS_DEFPUSHBUTTON type marks the push button as the dialog's default.
    if (auto* push = qobject_cast<QPushButton*>(&button); push != nullptr && push->isDefault() != ((window.style & 0xF) == BS_DEFPUSHBUTTON))
        push->setDefault((window.style & 0xF) == BS_DEFPUSHBUTTON);
}

void WindowView::update_combo(QComboBox& combo, const fw::Window& window)
{
    // Items are compared text by text, so an unchanged list is never rebuilt. A rebuild clears the
    // current index, which the next step then restores.
    bool same = combo.count() == static_cast<int>(window.items.size());
    for (int i = 0; same && i < combo.count(); ++i)
        same = combo.itemText(i) == Text(window.items[static_cast<std::size_t>(i)]);
    if (!same) {
        QStringList items;
        for (const std::string& item : window.items)
            items << Text(item);
        combo.clear();
        combo.addItems(items);
    }
    if (combo.currentIndex() != window.cur_sel)
        combo.setCurrentIndex(window.cur_sel);
    if (combo.isEditable() && combo.currentText() != Text(window.text)) {
        // The outer blocker covers only the combo box, not its line edit, which has signals of its
        // own.
        const QSignalBlocker field_blocker(combo.lineEdit());
        combo.setEditText(Text(window.text));
    }
}

// The parent is asked on every update, as the platform asks it on every redraw.
void WindowView::update_colors(QWidget& widget)
{
    const fw::ControlColors colors = fw::QueryControlColors(m_handle);
    if (m_shown_colors && SameColors(*m_shown_colors, colors))
        return;
    // A background is painted only for an opaque, chosen colour.
    const bool filled = colors.background != CLR_INVALID && !colors.transparent;
    widget.setAutoFillBackground(filled);
    widget.setPalette(PaletteFor(widget, colors));
    m_shown_colors = colors;
}

void WindowView::update_list(const fw::Window& window)
{
    auto* list = qobject_cast<QTableWidget*>(m_widget.data());
    QStringList headings;
    for (const fw::ListColumn& column : window.columns)
        headings << Text(column.heading);
    // A list without columns shows an empty header, not Qt's column number.
    if (headings.isEmpty())
        headings << QString();
    // The column count and headings change only when the headings differ, since setting them
    // resets the header.
    if (headings != m_shown_headings) {
        list->setColumnCount(static_cast<int>(headings.size()));
        list->setHorizontalHeaderLabels(headings);
        m_shown_headings = headings;
    }
    // Metrics are looked up once, and only when some column has a positive width; a width of zero
    // or less leaves Qt's width in place.
    std::optional<DialogMetrics> metrics;
    for (std::size_t c = 0; c < window.columns.size(); ++c) {
        if (QTableWidgetItem* heading = list->horizontalHeaderItem(static_cast<int>(c)))
            heading->setTextAlignment(ColumnAlignment(window.columns, c) | Qt::AlignVCenter);
        const int width = window.columns[c].width;
        if (width <= 0)
            continue;
        if (!metrics)
            metrics = MetricsFor(window);
        if (list->columnWidth(static_cast<int>(c)) != metrics->x(width))
            list->setColumnWidth(static_cast<int>(c), metrics->x(width));
    }

    // Row states are left out of this comparison: selection and focus are applied below without
    // rebuilding the items.
    const bool same = m_shown_images == window.small_images && m_shown_rows.size() == window.rows.size() &&
                      std::equal(m_shown_rows.begin(), m_shown_rows.end(), window.rows.begin(), [](const fw::ListRow& a, const fw::ListRow& b) {
                          return a.texts == b.texts && a.image == b.image;
                      });
    if (!same) {
        // clearContents removes the items but keeps the header set above.
        list->clearContents();
        list->setRowCount(static_cast<int>(window.rows.size()));
        const fw::ImageListData* images = fw::ImageListOf(static_cast<HIMAGELIST>(window.small_images));
        for (std::size_t r = 0; r < window.rows.size(); ++r) {
            const fw::ListRow& row = window.rows[r];
            // Texts beyond the table's column count are dropped.
            for (std::size_t c = 0; c < row.texts.size() && c < static_cast<std::size_t>(list->columnCount()); ++c) {
                auto* item = new QTableWidgetItem(Text(row.texts[c]));
                if (c < window.columns.size())
                    item->setTextAlignment(ColumnAlignment(window.columns, c) | Qt::AlignVCenter);
                // Only the first column gets an icon, and only when the row's image index lies
                // inside the image list.
                if (c == 0 && images != nullptr && row.image >= 0 && row.image < static_cast<int>(images->images.size()))
                    item->setIcon(SharpIcon(ToImage(images->images[static_cast<std::size_t>(row.image)].image)));
                list->setItem(static_cast<int>(r), static_cast<int>(c), item);
            }
        }
        m_shown_rows = window.rows;
        m_shown_images = window.small_images;
    }
    // Each row's whole range of cells is selected or deselected, matching the row-selection
    // behaviour set at creation.
    for (std::size_t r = 0; r < window.rows.size(); ++r) {
        const bool selected = (window.rows[r].state & LVIS_SELECTED) != 0;
        const int row = static_cast<int>(r);
        if (list->selectionModel()->isRowSelected(row, QModelIndex()) == selected)
            continue;
        // columnCount is at least 1 here, because an empty header is given one blank heading.
        const QItemSelection cells(list->model()->index(row, 0), list->model()->index(row, list->columnCount() - 1));
        list->selectionModel()->select(cells, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    }
    // The keyboard's place in the list is the framework's focused row.
    for (std::size_t r = 0; r < window.rows.size(); ++r)
        if ((window.rows[r].state & LVIS_FOCUSED) && list->currentRow() != static_cast<int>(r)) {
            // NoUpdate moves the keyboard's current row without touching the selection just
            // applied; only the first focused row is used.
            list->selectionModel()->setCurrentIndex(list->model()->index(static_cast<int>(r), 0), QItemSelectionModel::NoUpdate);
            break;
        }
}

void WindowView::update_tabs(const fw::Window& window)
{
    QTabWidget* tabs = tab_widget();
    // Deleting a page widget makes QTabWidget drop its tab, so surplus tabs are removed from the
    // end.
    while (tabs->count() > static_cast<int>(window.items.size()))
        delete tabs->widget(tabs->count() - 1);
    for (std::size_t i = 0; i < window.items.size(); ++i) {
        const int index = static_cast<int>(i);
        // Each new tab gets an empty widget, which page_holder hands out as the holder of that
        // page.
        if (index >= tabs->count())
            tabs->addTab(new QWidget, Text(window.items[i]));
        else if (tabs->tabText(index) != Text(window.items[i]))
            tabs->setTabText(index, Text(window.items[i]));
    }
    // A current selection outside the tabs, such as -1, leaves Qt's current tab as it is.
    if (window.cur_sel >= 0 && window.cur_sel < tabs->count() && tabs->currentIndex() != window.cur_sel)
        tabs->setCurrentIndex(window.cur_sel);
}

}  // namespace qtview
