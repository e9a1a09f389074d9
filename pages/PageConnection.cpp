/*
 * Shows the adapter, its link and its IP settings, all read from the sheet's shared CPrtUtil, and
 * re-reads them once a second while the page is active. OnSetActive fills the texts, pushes them
 * into the controls and starts the timer. OnTimer stops the timer, refreshes the binding, refills
 * the texts and starts it again. OnKillActive stops the timer, and OnDestroy forgets it. A zero
 * m_nRefreshTimer means no timer is running. RefreshTexts takes one of three branches: unbound
 * blanks every field, connected fills the radio fields, and not connected keeps only the adapter,
 * its address and the link; both bound branches then fill the IP block.
 */
#include "pages/PageConnection.h"

#include "driver/PrtUtil.h"
#include "framework/DataExchange.h"
#include "resources/ResourceIds.h"
#include "shell/PropSheet.h"

namespace {
// One id serves both SetTimer and KillTimer, so the two calls must keep passing the same constant.
constexpr UINT_PTR kRefreshTimerId = 2;
constexpr UINT kRefreshPeriodMs = 1000;

constexpr int IDC_STATION = 1088;
constexpr int IDC_CHANNEL = 1094;
constexpr int IDC_MODE = 1100;
constexpr int IDC_LINK = 1101;
constexpr int IDC_ADAPTER = 1102;
constexpr int IDC_IP = 1103;
constexpr int IDC_SSID = 1104;
constexpr int IDC_MASK = 1105;
constexpr int IDC_GATEWAY = 1106;
constexpr int IDC_DNS = 1107;
constexpr int IDC_ENCRYPTION = 1108;
constexpr int IDC_POWER = 1109;

// Compared with the link status text exactly, including its spaces.
constexpr char kConnected[] = " Connected ";
// A BSSID equal to this counts as no connection, even when the status reads connected.
constexpr char kNoAccessPoint[] = "00:00:00:00:00:00";
constexpr char kNotBound[] = " NOT BOUND ";
}  // namespace

IMPLEMENT_DYNCREATE(CPageConnection, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageConnection, CPropertyPage)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPageConnection::CPageConnection() : CPropertyPage(zephra::res::IDD_CONNECTION) {}

// This file only calls UpdateData(FALSE), which copies these strings into the controls and reads
// nothing back.
void CPageConnection::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_STATION, m_txtStation);
    DDX_Text(dx, IDC_ADAPTER, m_txtAdapter);
    DDX_Text(dx, IDC_CHANNEL, m_txtChannel);
    DDX_Text(dx, IDC_ENCRYPTION, m_txtEncryption);
    DDX_Text(dx, IDC_GATEWAY, m_txtGateway);
    DDX_Text(dx, IDC_IP, m_txtIp);
    DDX_Text(dx, IDC_LINK, m_txtLink);
    DDX_Text(dx, IDC_SSID, m_txtSsid);
    DDX_Text(dx, IDC_DNS, m_txtDns);
    DDX_Text(dx, IDC_MODE, m_txtMode);
    DDX_Text(dx, IDC_POWER, m_txtPower);
    DDX_Text(dx, IDC_MASK, m_txtMask);
}

BOOL CPageConnection::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Every other method dereferences m_pPrtUtil without a check, so they rely on this having run
    // first.
    m_pPrtUtil = SharedPrtUtil();
    return TRUE;
}

CPrtUtil* CPageConnection::SharedPrtUtil() { return &static_cast<CPropSheet*>(GetParent())->m_prtUtil; }

BOOL CPageConnection::OnSetActive()
{
    RefreshTexts();
    UpdateData(FALSE);
    // A nonzero id means a timer already runs, so a repeated activation does not start a second
    // one.
    if (m_nRefreshTimer == 0)
        StartRefreshTimer();
    return CPropertyPage::OnSetActive();
}

BOOL CPageConnection::OnKillActive()
{
    StopRefreshTimer();
    return CPropertyPage::OnKillActive();
}

// The timer dies with the window; the page object lives on for the sheet's next showing,
// whose activation must start the timer again.
void CPageConnection::OnDestroy()
{
    m_nRefreshTimer = 0;
    CPropertyPage::OnDestroy();
}

void CPageConnection::OnTimer(UINT_PTR nIDEvent)
{
    // Stopped for the tick, so a slow tick never overlaps the next one.
    StopRefreshTimer();
    // Called before RefreshTexts reads prt.m_bBound, so the bound check sees this tick's refresh.
    m_pPrtUtil->RefreshBinding();
    RefreshTexts();
    UpdateData(FALSE);
    if (m_nRefreshTimer == 0)
        StartRefreshTimer();
    CPropertyPage::OnTimer(nIDEvent);
}

// SetTimer returns 0 when it fails, which leaves m_nRefreshTimer at 0, so the next activation
// tries again.
void CPageConnection::StartRefreshTimer() { m_nRefreshTimer = SetTimer(kRefreshTimerId, kRefreshPeriodMs); }

void CPageConnection::StopRefreshTimer()
{
    // Nothing is killed when no timer was set, including when SetTimer failed.
    if (m_nRefreshTimer != 0)
        KillTimer(kRefreshTimerId);
    m_nRefreshTimer = 0;
}

void CPageConnection::RefreshTexts()
{
    CPrtUtil& prt = *m_pPrtUtil;
    // Unbound: the link shows kNotBound, every other field is blanked, and no query is made.
    if (prt.m_bBound == 0) {
        m_txtLink = kNotBound;
        for (CString* text : {&m_txtStation, &m_txtAdapter, &m_txtChannel, &m_txtEncryption, &m_txtGateway, &m_txtIp,
                              &m_txtSsid, &m_txtDns, &m_txtMode, &m_txtPower, &m_txtMask})
            text->Empty();
        return;
    }
    prt.QueryLinkStatus();
    prt.QueryBssid();
    // For example, status " Connected " with BSSID "00:00:00:00:00:00" goes to ShowNotConnected.
    if (prt.m_strLinkStatus == kConnected && !(prt.m_strBssid == kNoAccessPoint))
        ShowConnected();
    else
        ShowNotConnected();
    ShowIpBlock();
}

void CPageConnection::ShowConnected()
{
    CPrtUtil& prt = *m_pPrtUtil;
    prt.QueryNetworkMode();
    m_txtMode = prt.m_strNetworkMode;
    prt.QueryPowerMode();
    m_txtPower = prt.m_strPowerMode;
    prt.QueryEncryption();
    m_txtEncryption = prt.m_strEncryption;
    prt.QueryChannel();
    m_txtChannel = prt.m_strChannel;
    prt.QuerySsid();
    m_txtSsid = prt.m_strSsid;
    m_txtLink = prt.m_strLinkStatus + "(" + prt.m_strBssid + ")";
    prt.QueryMacAddress();
    m_txtStation = prt.m_strMacAddress;
    // The adapter description has no query of its own here; it shows whatever prt already holds.
    m_txtAdapter = prt.m_strAdapterDesc;
}

void CPageConnection::ShowNotConnected()
{
    CPrtUtil& prt = *m_pPrtUtil;
    m_txtAdapter = prt.m_strAdapterDesc;
    prt.QueryMacAddress();
    m_txtStation = prt.m_strMacAddress;
    m_txtLink = prt.m_strLinkStatus;
    // Cleared so that values from an earlier connected tick do not stay on screen.
    for (CString* text : {&m_txtMode, &m_txtPower, &m_txtEncryption, &m_txtChannel, &m_txtSsid})
        text->Empty();
}

void CPageConnection::ShowIpBlock()
{
    CPrtUtil& prt = *m_pPrtUtil;
    prt.QueryIpConfig();
    m_txtIp = prt.m_strIpAddress;
    m_txtMask = prt.m_strSubnetMask;
    m_txtGateway = prt.m_strGateway;
    // A single server shows alone; with two, the text reads "first ; second". When the second is
    // empty, the first is shown even if it is empty too.
    m_txtDns = prt.m_strDns[1].IsEmpty() ? prt.m_strDns[0] : prt.m_strDns[0] + " ; " + prt.m_strDns[1];
}
