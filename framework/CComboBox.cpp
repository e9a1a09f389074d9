/*
 * Implements a combo box whose items, selection index and field text are kept in the fw::Window
 * record that fw::FromHandle finds for m_hWnd, not in the object itself. Each method looks up that
 * record and returns CB_ERR, or does nothing, when the handle has none. Otherwise it edits items,
 * cur_sel or text directly and reports the kind of change through fw::Notify. Insertions and
 * deletions shift cur_sel so it keeps naming the same item. The Find, Select and SetCurSel methods
 * share the Search and Select helpers below.
 */
#include "framework/CComboBox.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/WindowProcedure.h"

namespace {
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int Search(const fw::Window* w, int startAfter, LPCSTR text, bool exact)
{
    if (w == nullptr || text == nullptr)
        return CB_ERR;
    const int count = static_cast<int>(w->items.size());
    const std::string_view wanted(text);
    for (int n = 0; n < count; ++n) {
        // Starts just after startAfter, wraps, and checks each item once. With 5 items and
        // startAfter 3, the order is 4, 0, 1, 2, 3; startAfter -1 starts at 0. With no items the
        // loop never runs, so there is no modulo by zero.
        const int i = (startAfter + 1 + n + count) % count;
        const std::string& item = w->items[static_cast<std::size_t>(i)];
        // Both modes ignore case. Exact mode needs the whole item to match, while prefix mode only
        // needs the item to begin with the text, so an empty text matches the first item checked.
        if (exact ? EqualNoCase(item, wanted) : (item.size() >= wanted.size() && EqualNoCase(std::string_view(item).substr(0, wanted.size()), wanted)))
            return i;
    }
    return CB_ERR;
}

// Selects item `selection` (-1: none) and shows it in the field. Selecting again what is
// selected and shown changes nothing, and the desktop is not told of it: pages select their
// combo boxes' items again on every exchange of their data, the Statistics page each second.
void Select(fw::Window* w, int selection)
{
    // With selection -1 an editable box keeps its typed text, while a CBS_DROPDOWNLIST box, which
    // has no field to type in, is emptied.
    std::string text = w->text;
    if (selection >= 0)
        text = w->items[static_cast<std::size_t>(selection)];
    else if ((w->style & 0x3) == CBS_DROPDOWNLIST)
        text.clear();
    if (selection == w->cur_sel && text == w->text)
        return;
    w->cur_sel = selection;
    w->text = std::move(text);
    fw::Notify(w, fw::Change::Selection);
}
}  // namespace

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BEGIN_MESSAGE_MAP(CComboBox, CWnd)
END_MESSAGE_MAP()

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("ComboBox", "", style, rect, parent, id);
}

int CComboBox::AddString(LPCSTR text)
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    if (w == nullptr)
        return CB_ERR;
    std::string value = text ? text : "";
    auto at = w->items.end();
    if (w->style & CBS_SORT)
        at = std::upper_bound(w->items.begin(), w->items.end(), value, [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
            });
        });
    const int index = static_cast<int>(at - w->items.begin());
    w->items.insert(at, std::move(value));
    // The selected item moves down when something is inserted at or before it. A cur_sel of -1 is
    // never shifted.
    if (w->cur_sel >= index)
        ++w->cur_sel;
    fw::Notify(w, fw::Change::Items);
    return index;
}

int CComboBox::InsertString(int index, LPCSTR text)
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    // An index equal to the count appends, and a negative index also appends. Only an index past
    // the end fails.
    if (w == nullptr || index > static_cast<int>(w->items.size()))
        return CB_ERR;
    if (index < 0)
        index = static_cast<int>(w->items.size());
    w->items.insert(w->items.begin() + index, text ? text : "");
    if (w->cur_sel >= index)
        ++w->cur_sel;
    fw::Notify(w, fw::Change::Items);
    return index;
}

int CComboBox::DeleteString(UINT index)
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    // index is unsigned, so -1 becomes a huge value and is rejected here.
    if (w == nullptr || index >= w->items.size())
        return CB_ERR;
    w->items.erase(w->items.begin() + static_cast<long>(index));
    // Deleting the selected item clears the selection but leaves the field text. The count of
    // items left is returned.
    if (w->cur_sel == static_cast<int>(index))
        w->cur_sel = -1;
    else if (w->cur_sel > static_cast<int>(index))
        --w->cur_sel;
    fw::Notify(w, fw::Change::Items);
    return static_cast<int>(w->items.size());
}

void CComboBox::ResetContent()
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    if (w == nullptr)
        return;
    w->items.clear();
    w->cur_sel = -1;
    // Unlike DeleteString, ResetContent also clears the field text.
    w->text.clear();
    fw::Notify(w, fw::Change::Items);
}

int CComboBox::GetCount() const
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    return w ? static_cast<int>(w->items.size()) : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    return w ? w->cur_sel : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    if (w == nullptr)
        return CB_ERR;
    // An out-of-range index, including -1, clears the selection through Select but still reports
    // CB_ERR.
    const bool valid = index >= 0 && index < static_cast<int>(w->items.size());
    Select(w, valid ? index : -1);
    return valid ? index : CB_ERR;
}

int CComboBox::GetLBText(int index, LPSTR buffer) const
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    if (w == nullptr || index < 0 || index >= static_cast<int>(w->items.size()) || buffer == nullptr)
        return CB_ERR;
    const std::string& item = w->items[static_cast<std::size_t>(index)];
    // The copy includes the terminator, so buffer needs GetLBTextLen(index) + 1 chars. The
    // returned length excludes the terminator.
    std::memcpy(buffer, item.c_str(), item.size() + 1);
    return static_cast<int>(item.size());
}

void CComboBox::GetLBText(int index, CString& text) const
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    text = w && index >= 0 && index < static_cast<int>(w->items.size()) ? CString(w->items[static_cast<std::size_t>(index)]) : CString();
}

int CComboBox::GetLBTextLen(int index) const
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    if (w == nullptr || index < 0 || index >= static_cast<int>(w->items.size()))
        return CB_ERR;
    return static_cast<int>(w->items[static_cast<std::size_t>(index)].size());
}

int CComboBox::FindString(int startAfter, LPCSTR prefix) const { return Search(fw::FromHandle(m_hWnd), startAfter, prefix, false); }
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const { return Search(fw::FromHandle(m_hWnd), startAfter, text, true); }

int CComboBox::SelectString(int startAfter, LPCSTR prefix)
{
    const int index = FindString(startAfter, prefix);
    // SelectString matches by prefix, and when nothing matches the current selection is left as it
    // is.
    if (index != CB_ERR)
        SetCurSel(index);
    return index;
}

BOOL CComboBox::LimitText(int maxChars)
{
    fw::Window* w = fw::FromHandle(m_hWnd);
    // A CBS_DROPDOWNLIST box has no edit field, so it refuses a text limit.
    if (w == nullptr || (w->style & 0x3) == CBS_DROPDOWNLIST)
        return FALSE;
    w->text_limit = maxChars;
    return TRUE;
}
