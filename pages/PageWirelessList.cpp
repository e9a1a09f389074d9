// The page itself: template, controls, activation, the SSID timer, and the network list
// with its refresh, filter and clicks.
#include <iterator>

#include "driver/PrtUtil.h"
#include "framework/DataExchange.h"
#include "framework/Icon.h"
#include "framework/WaitCursor.h"
#include "pages/PageWireless.h"
#include "pages/PageWirelessIds.h"
#include "platform/Time.h"
#include "resources/ResourceIds.h"
#include "shell/PropSheet.h"

using namespace wireless_page;

namespace {
// Icons are added at 16 by 16 pixels, and the image list starts with room for the four icons the
// constructor adds.
constexpr int kImageSize = 16;
constexpr int kImageCount = 4;
// A column width unit is the list's client width divided by this.
constexpr int kWidthUnits = 70;
// OnRefresh blocks the UI thread for 3 s after starting a scan, and each fill blocks it for a
// further 0.3 s.
constexpr UINT kScanWaitMs = 3000;
constexpr UINT kFillPauseMs = 300;

// Leading spaces in a heading only pad it. The units of all five columns add up to kWidthUnits, so
// together the columns span the list's width, less what integer division drops.
struct ColumnSpec {
    const char* heading;
    int format;
    int units;
};
constexpr ColumnSpec kColumns[] = {
    {"              SSID", LVCFMT_CENTER, 23},
    {"           BSSID", LVCFMT_LEFT, 22},
    {" Ch", LVCFMT_LEFT, 7},
    {"Signal", LVCFMT_CENTER, 9},
    {" WEP", LVCFMT_CENTER, 9},
};
// These indexes follow the order of kColumns; COLUMN_SSID is the item's own text and the others
// are subitems.
enum Column { COLUMN_SSID = 0, COLUMN_BSSID = 1, COLUMN_CHANNEL = 2, COLUMN_SIGNAL = 3, COLUMN_WEP = 4 };
}  // namespace

IMPLEMENT_DYNCREATE(CPageWireless, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageWireless, CPropertyPage)
    ON_BN_CLICKED(IDC_CONNECT, OnConnect)
    ON_BN_CLICKED(IDC_REFRESH, OnRefresh)
    ON_WM_CTLCOLOR()
    ON_CBN_SELCHANGE(IDC_NETWORK_MODE, OnSelchangeNetworkMode)
    ON_NOTIFY(NM_DBLCLK, IDC_NETWORK_LIST, OnDblclkNetworkList)
    ON_NOTIFY(NM_CLICK, IDC_NETWORK_LIST, OnClickNetworkList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_NETWORK_LIST, OnItemchangedNetworkList)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_WEP_AUTO, OnWepAuto)
    ON_EN_CHANGE(IDC_WEP_KEY, OnChangeWepKey)
    ON_BN_CLICKED(IDC_CONNECT_WEP, OnConnectWep)
    ON_CBN_SELCHANGE(IDC_KEY_INDEX, OnSelchangeKeyIndex)
    ON_CBN_SETFOCUS(IDC_KEY_INDEX, OnSetfocusKeyIndex)
    ON_CBN_SELCHANGE(IDC_KEY_FORMAT, OnSelchangeKeyFormat)
    ON_CBN_SELCHANGE(IDC_KEY_LENGTH, OnSelchangeKeyLength)
    ON_BN_CLICKED(IDC_DIRECT_SSID, OnDirectSsid)
    ON_EN_CHANGE(IDC_SSID, OnChangeSsid)
END_MESSAGE_MAP()

CPageWireless::CPageWireless() : CPropertyPage(zephra::res::IDD_WIRELESS)
{
    // The image list is built once per page object, and the indexes returned by Add are kept for
    // GetNetworkImage to choose from.
    m_imageList.Create(kImageSize, kImageSize, ILC_COLOR, kImageCount, 0);
    const auto add = [this](int id) { return m_imageList.Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id))); };
    m_nImageApCurrent = add(zephra::res::IDI_AP_CURRENT);
    m_nImageStationCurrent = add(zephra::res::IDI_STATION_CURRENT);
    m_nImageAp = add(zephra::res::IDI_AP);
    m_nImageStation = add(zephra::res::IDI_STATION);
}

CPageWireless::~CPageWireless() = default;

// UpdateData(TRUE) runs this to read the controls into the members, with the DDV checks;
// UpdateData(FALSE) writes the members back into the controls.
void CPageWireless::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CONNECT_WEP, m_btnConnectWep);
    DDX_Control(dx, IDC_SSID, m_editSsid);
    DDX_Control(dx, IDC_WEP_KEY, m_editWepKey);
    DDX_Control(dx, IDC_NETWORK_LIST, m_listNetworks);
    DDX_Control(dx, IDC_NETWORK_MODE, m_comboMode);
    DDX_Control(dx, IDC_KEY_LENGTH, m_comboKeyLength);
    DDX_Control(dx, IDC_KEY_FORMAT, m_comboKeyFormat);
    DDX_Control(dx, IDC_KEY_INDEX, m_comboKeyIndex);
    DDX_Control(dx, IDC_WEP_AUTO, m_btnWepAuto);
    DDX_Control(dx, IDC_REFRESH, m_btnRefresh);
    DDX_Control(dx, IDC_CONNECT, m_btnConnect);
    DDX_Check(dx, IDC_WEP_AUTO, m_bWepAuto);
    DDX_Text(dx, IDC_WEP_KEY, m_strWepKey);
    DDV_MaxChars(dx, m_strWepKey, kMaxWepKeyChars);
    DDX_Text(dx, IDC_SSID, m_strSsidText);
    // Only a typed name is held to 32 characters: the current network's name, which the
    // page shows after a space, may have 32 of its own.
    if ((m_editSsid.GetStyle() & ES_READONLY) == 0)
        DDV_MaxChars(dx, m_strSsidText, kMaxSsidChars);
    // The total is only ever written by the page, and the validation keeps it between 0 and
    // kMaxTotal.
    DDX_Text(dx, IDC_TOTAL, m_nTotal);
    DDV_MinMaxInt(dx, m_nTotal, 0, kMaxTotal);
    DDX_Check(dx, IDC_DIRECT_SSID, m_bDirectSsid);
}

BOOL CPageWireless::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The parent is assumed to be a CPropSheet, and the utility stays owned by the sheet. Every
    // later handler dereferences this pointer, so it must be set before any of them runs.
    m_pPrtUtil = &static_cast<CPropSheet*>(GetParent())->m_prtUtil;
    return TRUE;
}

BOOL CPageWireless::OnSetActive()
{
    // The flag is written to its checkbox before ResetPage starts with UpdateData(TRUE); otherwise
    // that read would bring the old checkbox state back.
    m_bDirectSsid = FALSE;
    UpdateData(FALSE);
    ResetPage();
    return CPropertyPage::OnSetActive();
}

// Every column is deleted, not just the rows, so that ResetPage can insert the columns again on
// the next activation without doubling them. DeleteColumn(0) returns FALSE once none is left,
// which ends the loop.
BOOL CPageWireless::OnKillActive()
{
    DeleteAllRows();
    while (m_listNetworks.DeleteColumn(0)) {
    }
    StopSsidTimer();
    return CPropertyPage::OnKillActive();
}

// When unbound, the page only round-trips its data. When bound, it rebuilds everything in order:
// SetupListColumns zeroes the scan counts that FillNetworkList walks, so it runs before
// ReadScanResults and not after it.
void CPageWireless::ResetPage()
{
    UpdateData(TRUE);
    if (m_pPrtUtil->m_bBound != 0) {
        StartSsidTimer();
        // A read-only SSID edit shows the current network, and DoDataExchange then skips the
        // 32-character limit.
        m_editSsid.SetReadOnly(TRUE);
        m_comboMode.SetCurSel(MODE_AUTOMATIC);
        m_comboMode.EnableWindow(TRUE);
        DeleteAllRows();
        while (m_listNetworks.DeleteColumn(0)) {
        }
        SetupListColumns();
        ReadScanResults();
        FillNetworkList(MODE_AUTOMATIC);
        m_listNetworks.EnableWindow(TRUE);
        m_bHiddenSsid = FALSE;
        m_btnConnect.EnableWindow(FALSE);
        m_btnRefresh.EnableWindow(TRUE);
        ResetKeyEntry();
        LockKeyGroup();
    }
    UpdateData(FALSE);
}

// The SSID is read once here, so the edit is filled before the first tick. The timer is set even
// when unbound, and OnTimer then ignores its ticks. m_bTimerOn tells the click handler whether the
// edit currently shows the live SSID or a typed name.
void CPageWireless::StartSsidTimer()
{
    if (m_pPrtUtil->m_bBound != 0) {
        m_pPrtUtil->QuerySsid();
        m_strSsidText = m_pPrtUtil->m_strSsid;
    }
    SetTimer(kSsidTimer, kSsidTimerPeriodMs);
    m_bTimerOn = TRUE;
}

void CPageWireless::StopSsidTimer()
{
    KillTimer(kSsidTimer);
    m_bTimerOn = FALSE;
}

// The timer dies with the window; the page object lives on for the sheet's next showing.
void CPageWireless::OnDestroy()
{
    m_bTimerOn = FALSE;
    CPropertyPage::OnDestroy();
}

// Each tick pushes every bound member to its control, not only the SSID.
void CPageWireless::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kSsidTimer && m_pPrtUtil->m_bBound != 0) {
        m_pPrtUtil->QuerySsid();
        m_strSsidText = m_pPrtUtil->m_strSsid;
        UpdateData(FALSE);
    }
    CPropertyPage::OnTimer(nIDEvent);
}

void CPageWireless::SetupListColumns()
{
    CRect client;
    m_listNetworks.GetClientRect(&client);
    // For example, a client width of 500 gives a unit of 7, so the SSID column is 161 pixels and
    // the five columns take 490 of the 500 pixels.
    const int unit = client.Width() / kWidthUnits;
    m_listNetworks.SetExtendedStyle(m_listNetworks.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
        m_listNetworks.InsertColumn(c, kColumns[c].heading, kColumns[c].format, kColumns[c].units * unit);
    m_nScanCount = m_nInfraCount = m_nAdhocCount = 0;
}

void CPageWireless::DeleteAllRows()
{
    m_listNetworks.DeleteAllItems();
    // The rows are gone, so no row is current any more.
    m_nCurRow = -1;
}

// The current BSSID is queried once per row, and it is compared with the colon form of the entry's
// BSSID to pick the "current" icon. A mode that is neither ad hoc nor infrastructure gets the
// plain access-point icon.
int CPageWireless::GetNetworkImage(CString bssidColon, int mode)
{
    m_pPrtUtil->QueryBssid();
    const bool current = bssidColon == m_pPrtUtil->m_strBssid;
    if (mode == MODE_AD_HOC)
        return current ? m_nImageStationCurrent : m_nImageStation;
    if (mode == MODE_INFRASTRUCTURE)
        return current ? m_nImageApCurrent : m_nImageAp;
    return m_nImageAp;
}

void CPageWireless::FillNetworkList(int filter)
{
    if (m_pPrtUtil->m_bBound == 0) {
        UpdateData(FALSE);
        return;
    }
    // The total comes from the counts kept for each mode, not from the rows inserted below.
    m_nTotal = filter == MODE_AUTOMATIC ? m_nScanCount : (filter == MODE_INFRASTRUCTURE ? m_nInfraCount : m_nAdhocCount);
    m_listNetworks.SetImageList(&m_imageList, LVSIL_SMALL);
    int row = 0;
    // Rows follow scan order and skip the entries that don't match the filter. For example, with
    // scan [infra A, adhoc B, infra C] and the infrastructure filter, row 1 is entry 2. This is
    // why CurrentEntry matches by BSSID first.
    for (int i = 0; i < m_nScanCount; ++i) {
        const ScanEntry& entry = m_scan[i];
        if (filter != MODE_AUTOMATIC && entry.nMode != filter)
            continue;
        m_listNetworks.InsertItem(row, entry.strSsid, GetNetworkImage(entry.strBssidColon, entry.nMode));
        m_listNetworks.SetItemText(row, COLUMN_BSSID, CString("  ") + entry.strBssid);
        CString text;
        text.Format("  %d", entry.nChannel);
        m_listNetworks.SetItemText(row, COLUMN_CHANNEL, text);
        text.Format("%u", static_cast<unsigned>(entry.nSignal));
        m_listNetworks.SetItemText(row, COLUMN_SIGNAL, text);
        // Only a privacy value of 1 is shown as WEP on; any other value is shown as off.
        m_listNetworks.SetItemText(row, COLUMN_WEP, entry.nPrivacy == 1 ? kWepOn : kWepOff);
        ++row;
    }
    Sleep(kFillPauseMs);
    UpdateData(FALSE);
}

// Both buttons stay disabled for the whole wait. When unbound, no scan is started, and
// FillNetworkList returns early. The combo is set back to automatic so that it matches the
// unfiltered list just filled.
void CPageWireless::OnRefresh()
{
    CWaitCursor wait;
    m_btnConnect.EnableWindow(FALSE);
    m_btnRefresh.EnableWindow(FALSE);
    ResetKeyEntry();
    LockKeyGroup();
    if (m_pPrtUtil->m_bBound != 0) {
        m_pPrtUtil->StartScan();
        Sleep(kScanWaitMs);
    }
    ReadScanResults();
    FillNetworkList(MODE_AUTOMATIC);
    m_comboMode.SetCurSel(MODE_AUTOMATIC);
    m_btnRefresh.EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CPageWireless::OnSelchangeNetworkMode()
{
    UpdateData(TRUE);
    // In the direct state the mode only matters for the next connect.
    if (m_bDirectSsid)
        return;
    ReadScanResults();
    // The combo's selection index is used directly as the filter, which relies on the combo's
    // order matching the MODE_ values.
    FillNetworkList(m_comboMode.GetCurSel());
    m_btnConnect.EnableWindow(FALSE);
    m_btnRefresh.EnableWindow(TRUE);
    ResetKeyEntry();
    LockKeyGroup();
    UpdateData(FALSE);
}

void CPageWireless::OnItemchangedNetworkList(NMHDR* header, LRESULT* result)
{
    // The last notification wins. Clicking a new row reports the old row's deselection before the
    // new row's selection, so the new row is left current; an iItem of -1 is rejected later by
    // HasCurrentRow.
    m_nCurRow = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
    *result = 0;
}

void CPageWireless::OnClickNetworkList(NMHDR*, LRESULT* result)
{
    *result = 0;
    UpdateData(TRUE);
    // A click that leaves no row current (none was ever chosen) changes nothing.
    if (!HasCurrentRow())
        return;
    const int entry = CurrentEntry();
    // The mode combo follows the entry's mode only when that mode is ad hoc or infrastructure.
    if (entry >= 0 && (m_scan[entry].nMode == MODE_AD_HOC || m_scan[entry].nMode == MODE_INFRASTRUCTURE))
        m_comboMode.SetCurSel(m_scan[entry].nMode);
    const CString ssid = CurrentRowText(COLUMN_SSID);
    const CString wep = CurrentRowText(COLUMN_WEP);
    // There are three outcomes. A hidden or empty name switches the edit to typed entry. A named
    // WEP network loads its stored key settings, with Connect left disabled. A named open network
    // enables Connect. A WEP text that is neither value leaves the buttons as they were.
    if (ssid.IsEmpty() || ssid == kHiddenName) {
        m_bHiddenSsid = TRUE;
        // The switch happens only when the timer is on, so a second click on a hidden row keeps
        // the name already typed.
        if (m_bTimerOn) {
            StopSsidTimer();
            m_strSsidText.Empty();
            m_editSsid.SetReadOnly(FALSE);
        }
        if (wep == kWepOn)
            UnlockKeyGroup();
        else
            LockKeyGroup();
        ResetKeyEntry();
        m_btnConnect.EnableWindow(FALSE);
        m_btnRefresh.EnableWindow(TRUE);
    } else {
        m_bHiddenSsid = FALSE;
        if (!m_bTimerOn) {
            StartSsidTimer();
            m_editSsid.SetReadOnly(TRUE);
        }
        if (wep == kWepOn) {
            // This is recorded before LoadNetworkWepSettings runs for the same SSID.
            m_bProfileExists = ProfileExists(ssid) ? 1 : 0;
            LoadNetworkWepSettings(ssid);
            m_btnConnect.EnableWindow(FALSE);
            m_btnRefresh.EnableWindow(TRUE);
        } else if (wep == kWepOff) {
            ResetKeyEntry();
            LockKeyGroup();
            m_btnConnect.EnableWindow(TRUE);
            m_btnRefresh.EnableWindow(TRUE);
        }
    }
    UpdateData(FALSE);
}

void CPageWireless::OnDblclkNetworkList(NMHDR*, LRESULT* result)
{
    *result = 0;
    UpdateData(TRUE);
    // The click before the double-click has set the row up already.
    const CString ssid = CurrentRowText(COLUMN_SSID);
    // Only an open, named network connects on a double-click outside the direct state; WEP and
    // hidden rows first need a key or a typed name.
    if (CurrentRowText(COLUMN_WEP) == kWepOff && !m_bDirectSsid && !ssid.IsEmpty() && !(ssid == kHiddenName))
        OnConnect();
}

HBRUSH CPageWireless::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) { return CPropertyPage::OnCtlColor(dc, wnd, ctlColor); }

// The index is checked against the live item count as well as against -1.
bool CPageWireless::HasCurrentRow() { return m_nCurRow >= 0 && m_nCurRow < m_listNetworks.GetItemCount(); }

CString CPageWireless::CurrentRowText(int column)
{
    return HasCurrentRow() ? m_listNetworks.GetItemText(m_nCurRow, column) : CString();
}

// A row is mapped to an m_scan index by its BSSID text first. Failing that, the row number itself
// is used, which is right only while rows follow scan order; otherwise the result is -1.
int CPageWireless::CurrentEntry()
{
    if (!HasCurrentRow())
        return -1;
    const int entry = FindEntryByBssid(CurrentRowText(COLUMN_BSSID));
    if (entry >= 0)
        return entry;
    return m_nCurRow < m_nScanCount ? m_nCurRow : -1;
}

CString CPageWireless::NetworkSsid()
{
    // The typed text is used in the direct or hidden state; otherwise the current row's SSID,
    // which is empty when no row is current.
    return m_bDirectSsid || m_bHiddenSsid ? m_strSsidText : CurrentRowText(COLUMN_SSID);
}

// This resets only values and selections; enabling is left to LockKeyGroup or UnlockKeyGroup,
// which callers pair with it.
void CPageWireless::ResetKeyEntry()
{
    ClearWepSettings();
    m_strWepKey.Empty();
    m_bWepAuto = FALSE;
    m_nKeyType = WEP_KEY_NONE;
    m_comboKeyFormat.SetCurSel(0);
    m_comboKeyLength.SetCurSel(0);
    m_comboKeyIndex.SetCurSel(0);
}

void CPageWireless::LockKeyGroup()
{
    for (CWnd* control : {static_cast<CWnd*>(&m_btnWepAuto), static_cast<CWnd*>(&m_editWepKey), static_cast<CWnd*>(&m_comboKeyFormat),
                          static_cast<CWnd*>(&m_comboKeyLength), static_cast<CWnd*>(&m_comboKeyIndex), static_cast<CWnd*>(&m_btnConnectWep)})
        control->EnableWindow(FALSE);
}

// Unlocking enables five controls but keeps the WEP connect button disabled, so unlocking alone
// never makes that button clickable.
void CPageWireless::UnlockKeyGroup()
{
    for (CWnd* control : {static_cast<CWnd*>(&m_btnWepAuto), static_cast<CWnd*>(&m_editWepKey), static_cast<CWnd*>(&m_comboKeyFormat),
                          static_cast<CWnd*>(&m_comboKeyLength), static_cast<CWnd*>(&m_comboKeyIndex)})
        control->EnableWindow(TRUE);
    m_btnConnectWep.EnableWindow(FALSE);
}
