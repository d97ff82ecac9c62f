// The convert dialog (502) and the JPEG options dialog (507), both modal and
// centred on their owner.
#pragma once

#include <windows.h>

#include "common/convert_options.h"

namespace convertdlg {
constexpr int kConvertDialog = 502;
constexpr int kFormatList = 114;
constexpr int kRuleCombo = 132;
constexpr int kRemoveSource = 143;
constexpr int kOptionsButton = 100;

constexpr int kJpegDialog = 507;
constexpr int kQualitySlider = 133;
constexpr int kQualityEdit = 135;
constexpr int kQualitySpin = 136;
constexpr int kOptimize = 137;
constexpr int kProgressive = 138;
constexpr int kSamplingList = 139;
constexpr int kSmoothingEdit = 140;
constexpr int kSmoothingSpin = 141;
constexpr int kSaveAsDefault = 142;
constexpr int kReset = 3;

constexpr int kSavePanel = 508;  // the save dialog's extra panel with its Options button
}  // namespace convertdlg

enum class JpegDialogResult { Cancelled, Ok, OkSaveAsDefault };

// Edits options in place; unchanged when cancelled.
JpegDialogResult RunJpegOptionsDialog(HINSTANCE instance, HWND owner, JpegOptions* options);

// Edits the working copy: format, rule, remove source and, through the
// Options button, its JPEG options (keepJpegOptions set exactly when that
// dialog ended with save as default). False when cancelled.
bool RunConvertDialog(HINSTANCE instance, HWND owner, ConvertOptions* working);

// F1 and the context menu of the conversion dialogs.
void ShowConvertDialogHelp(UINT message, WPARAM wParam, LPARAM lParam);
