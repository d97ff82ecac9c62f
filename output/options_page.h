// OptionsPage: one page of the Options sheet. A page reads the record when
// it is created and writes it back only on apply (OK or save as default);
// check boxes, radio groups and lists bound by table do both by themselves,
// a page with more to do overrides the hooks. The sheet owns its pages;
// each page object outlives its window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/options.h"
#include "ui/dialog.h"

struct OptionsSheetServices;

// What the pages of one sheet share.
struct OptionsSheetState {
    HINSTANCE instance = nullptr;
    Options* options = nullptr;  // the record itself: written on apply only
    OptionsSheetServices* services = nullptr;
    int screenBits = 0;    // ScreenBitsPerPixel() when the sheet opened
    int result = 1;        // options_result: 0 cancelled, 1 OK, 2 save as default
    int activeIndex = 0;   // over all eight pages
    bool refused = false;  // a page refused a value during the last apply
};

class OptionsPage : public ui::Dialog {
public:
    // A check box for a 32-bit or a one-byte setting; inverse shows 1 as unchecked.
    struct Check {
        int id;
        int32_t Options::*field;
        uint8_t Options::*byteField;
        bool inverse;
    };
    // One radio button: checked when the setting holds value.
    struct Radio {
        int id;
        int32_t Options::*field;
        int32_t value;
    };
    // A drop-down list whose item index is the setting's value.
    struct List {
        int id;
        int32_t Options::*field;
        std::vector<std::wstring> items;
    };

    static Check Flag(int id, int32_t Options::*field, bool inverse = false) { return {id, field, nullptr, inverse}; }
    static Check ByteFlag(int id, uint8_t Options::*field) { return {id, nullptr, field, false}; }

    OptionsPage(int templateId, int index, OptionsSheetState& state)
        : state_(state), templateId_(templateId), index_(index) {}

    int TemplateId() const { return templateId_; }
    // The page structure for PropertySheet, with the help flag when asked.
    PROPSHEETPAGEW Describe(bool hasHelp);

protected:
    // After the bound controls were set from the record.
    virtual void OnInit() {}
    // Before anything is written: false after the page showed why (the sheet
    // then stays open on it).
    virtual bool Validate() { return true; }
    // After the bound controls were written to the record.
    virtual void OnApply() {}
    virtual void OnCommand(int /*id*/, int /*code*/) {}
    // Messages beyond the common ones (sliders, drawing); FALSE when unhandled.
    virtual INT_PTR OnOtherMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return FALSE; }

    // Shows string textId (warning, "Pixora 32"), makes this page the shown
    // one and selects the whole text of edit editId, for a refused value.
    void Refuse(UINT textId, int editId);
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    bool Checked(int id) const { return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }
    void Enable(int id, bool on) const { EnableWindow(Item(id), on); }
    std::string ItemText(int id) const;
    Options& Record() const { return *state_.options; }

    std::vector<Check> checks_;
    std::vector<Radio> radios_;
    std::vector<List> lists_;
    OptionsSheetState& state_;

private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotify(const NMHDR& header);
    void ReadRecord();
    void WriteRecord();
    void OpenHelp(HWND control);

    int templateId_;
    int index_;
    std::vector<DWORD> helpIds_;  // control, topic pairs ending with 0, 0
};
