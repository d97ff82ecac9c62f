// The convert dialog (502) and the JPEG options dialog (507), both modal and
// centred on their owner.
#pragma once

#include <windows.h>

#include "common/convert_options.h"
#include "resources/resource.h"

namespace convertdlg {
constexpr int kConvertDialog = IDD_CONVERT;
constexpr int kFormatList = IDC_CONVERT_FORMATS;
constexpr int kRuleCombo = IDC_CONVERT_RULE;
constexpr int kRemoveSource = IDC_CONVERT_REMOVE_SOURCE;
constexpr int kOptionsButton = IDC_CONVERT_OPTIONS;

constexpr int kJpegDialog = IDD_JPEG_OPTIONS;
constexpr int kQualitySlider = IDC_JPEG_QUALITY_SLIDER;
constexpr int kQualityEdit = IDC_JPEG_QUALITY_EDIT;
constexpr int kQualitySpin = IDC_JPEG_QUALITY_SPIN;
constexpr int kOptimize = IDC_JPEG_OPTIMIZE;
constexpr int kProgressive = IDC_JPEG_PROGRESSIVE;
constexpr int kSamplingList = IDC_JPEG_SAMPLING;
constexpr int kSmoothingEdit = IDC_JPEG_SMOOTHING_EDIT;
constexpr int kSmoothingSpin = IDC_JPEG_SMOOTHING_SPIN;
constexpr int kSaveAsDefault = IDC_JPEG_SAVE_DEFAULT;
constexpr int kReset = IDC_JPEG_RESET;

constexpr int kSavePanel = IDD_SAVE_PANEL;  // the save dialog's extra panel with its Options button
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
