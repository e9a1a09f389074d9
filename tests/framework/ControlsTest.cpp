/*
 * Checks the emulated controls one behaviour per test: colour requests reflected to a control, the
 * tray icon record through add, modify and delete, shared icon handles and fixed image list
 * capacity, runtime class data, painting into a window's own raster, and which selections are
 * reported to the desktop. Every test starts with a created frame to parent its controls. Tray
 * icons live in shared state, so the fixture clears them when each test ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "FrameworkFixture.h"
#include "TestResources.h"
#include "framework/CFrameWnd.h"
#include "framework/CComboBox.h"
#include "framework/CImageList.h"
#include "framework/CStatic.h"
#include "framework/ControlColors.h"
#include "framework/DataExchange.h"
#include "framework/SilentPresenter.h"
#include "framework/Icon.h"
#include "framework/TrayIcon.h"
#include "framework/WinUser.h"
#include "framework/WindowClass.h"
#include "framework/WindowDC.h"

namespace {

class ControlsTest : public FrameworkFixture {
protected:
    ControlsTest()
    {
        // The frame is a fixture member, not a heap object, so the framework must not delete it
        // when its window is destroyed.
        frame.m_bAutoDelete = FALSE;
        frame.Create(nullptr, "Frame");
    }
    ~ControlsTest() override { fw::ResetTrayIcons(); }
    // Declared before frame, so the resource scope is built before the frame is created and torn
    // down after it.
    test_resources::ProgramModuleScope resources;
    CFrameWnd frame;
};

// A static that answers its parent's colour request itself, as a link control does.
class LinkStatic : public CStatic {
public:
    COLORREF colour = RGB(0, 0, 255);

protected:
    // Reached through ON_WM_CTLCOLOR_REFLECT: the parent's colour request comes back here, and the
    // returned brush and the colours set on dc become the answer.
    HBRUSH CtlColor(CDC* dc, UINT)
    {
        dc->SetTextColor(colour);
        dc->SetBkMode(TRANSPARENT);
        return reinterpret_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LinkStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(ControlsTest, ParentReflectsTheColourRequestToTheControl)
{
    LinkStatic link;
    CStatic plain;
    ASSERT_TRUE(link.Create("http://example.net", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 12), &frame, 1127));
    ASSERT_TRUE(plain.Create("label", WS_CHILD | WS_VISIBLE, CRect(0, 20, 100, 32), &frame, 1128));
    // The query goes to the parent, which passes it on to the link; the values are the ones
    // CtlColor set.
    const fw::ControlColors colours = fw::QueryControlColors(link.m_hWnd);
    EXPECT_EQ(colours.text, RGB(0, 0, 255));
    EXPECT_TRUE(colours.transparent);
    EXPECT_EQ(colours.brush, reinterpret_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
    // A plain static has no reflected handler, so no text colour is chosen and CLR_INVALID comes
    // back.
    EXPECT_EQ(fw::QueryControlColors(plain.m_hWnd).text, CLR_INVALID);
}

TEST_F(ControlsTest, TrayIconRecordFollowsAddModifyDelete)
{
    NOTIFYICONDATA nid;
    nid.cbSize = NOTIFYICONDATA_V1_SIZE;
    nid.hWnd = frame.m_hWnd;
    nid.uID = 128;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_USER + 100;
    nid.hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(250));
    std::strcpy(nid.szTip, " Not Bound ");
    // No record exists yet for this window and id 128, so modify fails; the second add fails
    // because the pair is already taken.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &nid));
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid));
    // A tip that fills the whole field without a terminating zero is read to the field's end only.
    std::memset(nid.szTip, 'x', sizeof nid.szTip);
    nid.hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(251));
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &nid));
    const fw::TrayIcon* icon = fw::FindTrayIcon(frame.m_hWnd, 128);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->tip, std::string(64, 'x'));
    EXPECT_EQ(fw::IconOf(icon->icon)->resource_id, 251);
    EXPECT_EQ(icon->callback_message, WM_USER + 100);
    // A size of 12 is refused, so the record must survive; the correct size then deletes it.
    nid.cbSize = 12;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &nid));
    nid.cbSize = NOTIFYICONDATA_V1_SIZE;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &nid));
    EXPECT_EQ(fw::FindTrayIcon(frame.m_hWnd, 128), nullptr);
}

TEST_F(ControlsTest, IconsShareHandlesAndImageListsKeepTheirCapacity)
{
    HICON a = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(250));
    // Loading one resource twice yields the same handle, which is why adding a twice to the list
    // is a meaningful test.
    EXPECT_EQ(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(250)), a);
    EXPECT_EQ(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(999)), nullptr);
    CImageList list;
    // Initial size 2 and growth 0 fix the capacity at two, so the third Add returns -1 and the
    // count stays 2.
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR, 2, 0));
    EXPECT_EQ(list.Add(a), 0);
    EXPECT_EQ(list.Add(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(251))), 1);
    EXPECT_EQ(list.Add(a), -1);
    EXPECT_EQ(list.GetImageCount(), 2);
}

TEST_F(ControlsTest, RuntimeClassesKnowTheirBases)
{
    EXPECT_TRUE(frame.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(frame.IsKindOf(RUNTIME_CLASS(CStatic)));
    EXPECT_STREQ(frame.GetRuntimeClass()->m_lpszClassName, "CFrameWnd");
    // The object comes from the runtime class and belongs to the test, which deletes it; CStatic
    // gives no object from CreateObject.
    CObject* made = RUNTIME_CLASS(CFrameWnd)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CStatic)->CreateObject(), nullptr);
}

// An owner-drawn window that fills itself with one colour.
class Swatch : public CWnd {
public:
    COLORREF colour = RGB(0, 0, 64);
    int paints = 0;

protected:
    // paints counts calls, so the test can tell whether repeated invalidations were merged.
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, colour);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Swatch, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(ControlsTest, InvalidatedWindowPaintsIntoItsOwnRasterOnce)
{
    Swatch swatch;
    // CRect(5, 5, 25, 15) is 20 by 10, which is the raster size checked below; the fill must reach
    // its far corner (19, 9).
    ASSERT_TRUE(swatch.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), "", WS_CHILD | WS_VISIBLE,
                                CRect(5, 5, 25, 15), &frame, 0));
    // Two invalidations before the loop runs must produce a single paint.
    swatch.Invalidate();
    swatch.Invalidate();
    run_for(0);
    EXPECT_EQ(swatch.paints, 1);
    const gdi::Raster& raster = fw::FromHandle(swatch.m_hWnd)->raster;
    ASSERT_EQ(raster.Width(), 20);
    ASSERT_EQ(raster.Height(), 10);
    EXPECT_EQ(gdi::ToColorRef(raster.At(19, 9)), RGB(0, 0, 64));
}

// Counts what the desktop is told of each window.
class ChangeCounter final : public SilentPresenter {
public:
    // Installs itself as presenter and restores the previous one on destruction, so counters must
    // be destroyed in the reverse order of creation.
    ChangeCounter() : m_before(fw::SetPresenter(this)) {}
    ~ChangeCounter() override { fw::SetPresenter(m_before); }
    std::map<HWND, int> changes;

    void window_changed(HWND window, fw::Change) override { ++changes[window]; }
    void wait_for_events(std::uint64_t) override {}

private:
    fw::Presenter* m_before;
};

// A page selects its combo box's item again on every exchange of its data; the desktop hears
// only of a selection that changed.
TEST_F(ControlsTest, SelectingTheSelectedItemAgainTellsTheDesktopNothing)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(5, 5, 80, 60), &frame, 7));
    for (const char* item : {"512K", "1M", "2M"})
        combo.AddString(item);
    ASSERT_EQ(combo.SetCurSel(1), 1);
    // Created after the combo is filled and selected, so the counts cover only what follows.
    ChangeCounter counter;
    CString shown = "1M";
    // FALSE makes the exchange push values into controls; "1M" is already selected, so no change
    // may be reported.
    CDataExchange exchange(&frame, FALSE);
    DDX_CBString(&exchange, 7, shown);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(counter.changes[combo.m_hWnd], 0);

    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(counter.changes[combo.m_hWnd], 1);
    CString text;
    combo.GetWindowText(text);
    EXPECT_STREQ(text, "2M");
    // An index past the three items returns CB_ERR and clears the selection, and that clearing
    // counts as the second change.
    EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(counter.changes[combo.m_hWnd], 2);
}

}  // namespace
