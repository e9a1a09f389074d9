// The WEP Key Setting group: key kinds, masks of stored keys, and the handlers of the key
// edit, the three key boxes and the automatic-keys check box.
#include "pages/PageWireless.h"
#include "pages/PageWirelessIds.h"

using namespace wireless_page;

namespace {
constexpr char kKeyValueFormat[] = "Key%d";
constexpr char kWepAutoValue[] = "WepAuto";
constexpr char kDefKeyIdValue[] = "DefKeyID";
constexpr char kWepReqValue[] = "WepReq";

// Only the two hex kinds give FORMAT_HEX; every other kind, WEP_KEY_NONE included, gives
// FORMAT_ASCII.
int FormatOfKind(int kind) { return kind == WEP_KEY_HEX_40 || kind == WEP_KEY_HEX_104 ? FORMAT_HEX : FORMAT_ASCII; }

CString KeyValueName(int keyIndex)
{
    CString name;
    // Value names count from 1: slot 0 reads "Key1" and slot 3 reads "Key4".
    name.Format(kKeyValueFormat, keyIndex + 1);
    return name;
}

// Guards the reads of m_wep's arrays; a combo box with no selection returns -1 from GetCurSel.
bool IsKeyIndex(int index) { return index >= 0 && index < WEP_KEY_SLOTS; }
}  // namespace

void CPageWireless::ClearWepSettings() { m_wep = WepSettings{}; }

void CPageWireless::SelectKeyKind(int kind)
{
    m_comboKeyFormat.SetCurSel(FormatOfKind(kind));
    // The length box's item index is the kind value itself, so its items must stay in the same
    // order as the kinds.
    m_comboKeyLength.SetCurSel(kind);
}

// Reads the edit first, then takes one of three cases. An empty key enables plain Connect only in
// direct-SSID mode. A key whose length names a kind enables the WEP connect and selects that kind.
// Any other length disables both connect buttons and resets the key type. The result is then
// pushed back into the controls.
void CPageWireless::UpdateKeyControls()
{
    UpdateData(TRUE);
    const int kind = WepKeyKindOfLength(m_strWepKey.GetLength());
    if (m_strWepKey.IsEmpty()) {
        if (m_bDirectSsid) {
            m_btnConnect.EnableWindow(TRUE);
            m_btnConnectWep.EnableWindow(FALSE);
        }
    } else if (kind != WEP_KEY_NONE) {
        m_btnConnectWep.EnableWindow(TRUE);
        SelectKeyKind(kind);
        m_nKeyType = kind;
    } else {
        m_btnConnect.EnableWindow(FALSE);
        m_btnConnectWep.EnableWindow(FALSE);
        m_nKeyType = WEP_KEY_NONE;
    }
    UpdateData(FALSE);
}

int CPageWireless::CollectWepSettings()
{
    // With no selection, slot 0 is used.
    int index = m_comboKeyIndex.GetCurSel();
    if (!IsKeyIndex(index))
        index = 0;
    // With an incomplete key, m_wep is left untouched and focus goes back to the key edit; the
    // caller still gets the index.
    if (m_nKeyType == WEP_KEY_NONE) {
        m_comboKeyIndex.SetCurSel(index);
        m_editWepKey.SetFocus();
        UpdateData(TRUE);
        return index;
    }
    m_wep.nDefaultKey = index;
    m_wep.bAuto = m_bWepAuto ? 1 : 0;
    // The length of the edit's current text wins over m_nKeyType whenever it names a kind.
    if (const int kind = WepKeyKindOfLength(m_strWepKey.GetLength()); kind != WEP_KEY_NONE)
        m_nKeyType = kind;
    m_wep.nWepReq = WepRequirementOf(m_nKeyType);
    return index;
}

void CPageWireless::OnChangeWepKey()
{
    UpdateData(TRUE);
    // A network name must be there first.
    if (m_strSsidText.IsEmpty()) {
        m_strWepKey.Empty();
        UpdateData(FALSE);
        m_editSsid.SetFocus();
        return;
    }
    int index = m_comboKeyIndex.GetCurSel();
    const int kind = WepKeyKindOfLength(m_strWepKey.GetLength());
    if (kind != WEP_KEY_NONE) {
        // A 104-bit kind forces slot 0 and locks the index box, so a later index change cannot
        // move it.
        if (IsWepKey104(kind)) {
            // A 104-bit key always lives in slot 1.
            index = 0;
            m_comboKeyIndex.SetCurSel(index);
            m_comboKeyIndex.EnableWindow(FALSE);
        } else {
            m_comboKeyIndex.EnableWindow(TRUE);
        }
        // A 40-bit key with no index selected is not stored in m_wep, yet the controls below still
        // update.
        if (IsKeyIndex(index)) {
            m_wep.strKey[index] = m_strWepKey;
            m_wep.nKeyType[index] = kind;
        }
    }
    UpdateKeyControls();
    UpdateData(FALSE);
}

// Acts only when the edit holds text. That text no longer fits the chosen kind, so the slot's key
// and the key type are cleared as well.
void CPageWireless::EmptyKeyEditAfterFormatChange(int keyIndex)
{
    if (m_strWepKey.IsEmpty())
        return;
    m_strWepKey.Empty();
    if (IsKeyIndex(keyIndex)) {
        m_wep.strKey[keyIndex].Empty();
        m_wep.nKeyType[keyIndex] = WEP_KEY_NONE;
    }
    m_nKeyType = WEP_KEY_NONE;
    m_btnConnectWep.EnableWindow(FALSE);
}

void CPageWireless::OnSelchangeKeyLength()
{
    UpdateData(TRUE);
    // Read before the 104-bit branch moves the selection to 0, so the slot cleared below is the
    // one that was selected before the change.
    const int index = m_comboKeyIndex.GetCurSel();
    const int kind = m_comboKeyLength.GetCurSel();
    m_comboKeyFormat.SetCurSel(FormatOfKind(kind));
    if (IsWepKey104(kind)) {
        // Choosing a 104-bit length wipes all four slots, not only the selected one.
        ClearWepSettings();
        m_comboKeyIndex.SetCurSel(0);
        m_comboKeyIndex.EnableWindow(FALSE);
    } else {
        m_comboKeyIndex.EnableWindow(TRUE);
    }
    EmptyKeyEditAfterFormatChange(index);
    UpdateData(FALSE);
}

void CPageWireless::OnSelchangeKeyFormat()
{
    UpdateData(TRUE);
    const int index = m_comboKeyIndex.GetCurSel();
    // The key class (40 or 104 bits) stays; only its form changes.
    const bool is104 = IsWepKey104(m_comboKeyLength.GetCurSel());
    // For example, with a 104-bit hex length selected, choosing ASCII selects LENGTH_ASCII_104.
    if (m_comboKeyFormat.GetCurSel() == FORMAT_ASCII)
        m_comboKeyLength.SetCurSel(is104 ? LENGTH_ASCII_104 : LENGTH_ASCII_40);
    else
        m_comboKeyLength.SetCurSel(is104 ? LENGTH_HEX_104 : LENGTH_HEX_40);
    EmptyKeyEditAfterFormatChange(index);
    UpdateData(FALSE);
}

void CPageWireless::OnSetfocusKeyIndex()
{
    UpdateData(TRUE);
    // Remembered so that OnSelchangeKeyIndex can put the selection back.
    m_nPrevKeyIndex = m_comboKeyIndex.GetCurSel();
}

void CPageWireless::OnSelchangeKeyIndex()
{
    UpdateData(TRUE);
    // The key being typed is not complete: the index stays.
    if (m_nKeyType == WEP_KEY_NONE) {
        m_comboKeyIndex.SetCurSel(m_nPrevKeyIndex);
        m_editWepKey.SetFocus();
        UpdateData(FALSE);
        return;
    }
    const int index = m_comboKeyIndex.GetCurSel();
    if (!IsKeyIndex(index))
        return;
    // A key already held for the slot is shown only as a mask of its length, never as its text.
    // Otherwise the key comes from a stored profile, if one exists, or the edit is emptied.
    if (!m_wep.strKey[index].IsEmpty()) {
        m_strWepKey = WepKeyMask(m_wep.strKey[index].GetLength());
    } else {
        const CString ssid = NetworkSsid();
        m_bProfileExists = ProfileExists(ssid) ? 1 : 0;
        if (m_bProfileExists)
            LoadProfileKey(ssid, index);
        else
            m_strWepKey.Empty();
    }
    UpdateData(FALSE);
    UpdateKeyControls();
}

void CPageWireless::LoadProfileKey(CString ssid, int keyIndex)
{
    if (!IsKeyIndex(keyIndex))
        return;
    CString& key = m_wep.strKey[keyIndex];
    // The slot's key is replaced by the stored value, even when that value is empty.
    key = ReadProfileString(ssid, KeyValueName(keyIndex));
    m_strWepKey = WepKeyMask(key.GetLength());
    const int kind = WepKeyKindOfLength(key.GetLength());
    // A stored length that names no kind leaves m_nKeyType as it was.
    if (kind != WEP_KEY_NONE)
        m_nKeyType = kind;
    // The slot takes the kind of the key shown: a stored text of no key length still gets the
    // next connect's placeholders and key length. The connect copies a key's text into a
    // zeroed buffer of the longest key's size, so a short text is never read past its end.
    m_wep.nKeyType[keyIndex] = m_nKeyType;
}

void CPageWireless::LoadNetworkWepSettings(CString ssid)
{
    // Starts from empty settings. m_bProfileExists is read here, not computed, so the caller must
    // set it first.
    ClearWepSettings();
    const auto enableKeyBoxes = [this](BOOL enable) {
        for (CComboBox* box : {&m_comboKeyFormat, &m_comboKeyLength, &m_comboKeyIndex})
            box->EnableWindow(enable);
    };
    const auto selectFirstItems = [this] {
        for (CComboBox* box : {&m_comboKeyFormat, &m_comboKeyLength, &m_comboKeyIndex})
            box->SetCurSel(0);
    };
    const auto noUsableKey = [&] {
        selectFirstItems();
        m_btnConnectWep.EnableWindow(FALSE);
        m_editWepKey.EnableWindow(TRUE);
        enableKeyBoxes(TRUE);
        m_btnWepAuto.EnableWindow(TRUE);
        m_bWepAuto = FALSE;
        m_nKeyType = WEP_KEY_NONE;
    };
    if (!m_bProfileExists) {
        noUsableKey();
        return;
    }
    // A stored 1 means automatic keys: the key edit and the three boxes are disabled and the WEP
    // connect is enabled.
    m_bWepAuto = ReadProfileDword(ssid, kWepAutoValue) == 1;
    if (m_bWepAuto) {
        m_wep.bAuto = 1;
        selectFirstItems();
        m_btnConnectWep.EnableWindow(TRUE);
        m_editWepKey.EnableWindow(FALSE);
        enableKeyBoxes(FALSE);
        m_btnWepAuto.EnableWindow(TRUE);
        m_nKeyType = WEP_KEY_NONE;
        return;
    }
    m_wep.bAuto = 0;
    const DWORD stored = ReadProfileDword(ssid, kDefKeyIdValue);
    // A default key outside the four slots names no key: as if none were stored.
    if (stored >= static_cast<DWORD>(WEP_KEY_SLOTS)) {
        noUsableKey();
        return;
    }
    const int defaultKey = static_cast<int>(stored);
    m_comboKeyIndex.SetCurSel(defaultKey);
    m_wep.nDefaultKey = defaultKey;
    const CString requirement = ReadProfileString(ssid, kWepReqValue);
    // "3" loads all four slots, each typed by its length. "7" loads slot 0 only, keeping its kind
    // only when it is 104-bit. Any other text loads no key and leaves nWepReq at its default.
    if (requirement == "3") {
        for (int i = 0; i < WEP_KEY_SLOTS; ++i) {
            m_wep.strKey[i] = ReadProfileString(ssid, KeyValueName(i));
            m_wep.nKeyType[i] = WepKeyKindOfLength(m_wep.strKey[i].GetLength());
        }
        m_wep.nWepReq = WEP_REQ_40;
    } else if (requirement == "7") {
        m_wep.strKey[0] = ReadProfileString(ssid, KeyValueName(0));
        const int kind = WepKeyKindOfLength(m_wep.strKey[0].GetLength());
        m_wep.nKeyType[0] = IsWepKey104(kind) ? kind : WEP_KEY_NONE;
        m_wep.nWepReq = WEP_REQ_104;
    }
    // Shown by its key's length, as typed keys are, whatever kind the requirement read it as.
    if (const int kind = WepKeyKindOfLength(m_wep.strKey[defaultKey].GetLength()); kind != WEP_KEY_NONE) {
        m_strWepKey = WepKeyMask(m_wep.strKey[defaultKey].GetLength());
        SelectKeyKind(kind);
        m_nKeyType = kind;
        m_comboKeyIndex.EnableWindow(IsWepKey104(kind) ? FALSE : TRUE);
    }
    m_comboKeyLength.EnableWindow(TRUE);
    m_comboKeyFormat.EnableWindow(TRUE);
    m_btnConnectWep.EnableWindow(TRUE);
    m_btnWepAuto.EnableWindow(TRUE);
    m_editWepKey.EnableWindow(TRUE);
}

void CPageWireless::OnWepAuto()
{
    UpdateData(TRUE);
    // Automatic keys: key entry is locked. In direct-SSID mode the WEP connect also needs SSID
    // text first.
    if (m_bWepAuto) {
        if (m_bDirectSsid && m_strSsidText.IsEmpty()) {
            m_btnConnectWep.EnableWindow(FALSE);
            m_editSsid.SetFocus();
        } else if (m_bDirectSsid) {
            m_btnConnectWep.EnableWindow(TRUE);
            m_btnConnect.EnableWindow(FALSE);
        } else {
            m_btnConnectWep.EnableWindow(TRUE);
        }
        m_editWepKey.EnableWindow(FALSE);
        for (CComboBox* box : {&m_comboKeyFormat, &m_comboKeyLength, &m_comboKeyIndex})
            box->EnableWindow(FALSE);
    } else {
        // Outside direct-SSID mode the WEP connect stays disabled until a typed key of valid
        // length enables it through UpdateKeyControls.
        if (m_bDirectSsid) {
            if (m_strSsidText.IsEmpty()) {
                m_btnConnectWep.EnableWindow(FALSE);
                m_editSsid.SetFocus();
            } else if (m_strWepKey.IsEmpty()) {
                m_btnConnectWep.EnableWindow(FALSE);
                m_btnConnect.EnableWindow(TRUE);
            } else if (m_nKeyType != WEP_KEY_NONE) {
                m_btnConnectWep.EnableWindow(TRUE);
                m_btnConnect.EnableWindow(FALSE);
            } else {
                m_btnConnectWep.EnableWindow(FALSE);
                m_btnConnect.EnableWindow(TRUE);
            }
        } else {
            m_btnConnectWep.EnableWindow(FALSE);
        }
        m_editWepKey.EnableWindow(TRUE);
        m_comboKeyFormat.EnableWindow(TRUE);
        m_comboKeyLength.EnableWindow(TRUE);
        // A 104-bit key in the edit puts the index back on slot 0 and locks it, as OnChangeWepKey
        // does.
        if (IsWepKey104(WepKeyKindOfLength(m_strWepKey.GetLength()))) {
            m_comboKeyIndex.SetCurSel(0);
            m_comboKeyIndex.EnableWindow(FALSE);
        } else {
            m_comboKeyIndex.EnableWindow(TRUE);
        }
    }
    UpdateData(FALSE);
}
