/*
 * Turns a list of image files into one print job. PrintFiles collects the user's choices, obtains
 * a printer context and hands it to a PrintRun, which decodes each chosen page, writes its caption
 * and description and draws the picture below them. The member position_ carries the height
 * already used on the sheet from one picture to the next. Both failed_ and the progress dialog's
 * cancelled state are checked between steps, and the destructor aborts the document if either is
 * set. Start has to succeed before PrintAll is called.
 */
#include "resources/resource.h"
#include "output/print_job.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "imagelib/codecs/wmf.h"
#include "imagelib/image_document.h"
#include "imagelib/image_kind.h"
#include "common/file_system.h"
#include "ui/message_boxes.h"
#include "common/path_helpers.h"
#include "output/print_layout.h"
#include "output/print_options_dialog.h"
#include "ui/progress_dialog.h"

namespace {

constexpr char kPrintError[] = "Print Error";
constexpr int kBarEnd = 10000;

// Keeps the program responsive while the spooler works and stops the job
// once the progress dialog's Cancel was pressed.
BOOL CALLBACK AbortProc(HDC, int) {
    const HWND progress = CurrentProgressDialog();
    MSG msg;
    // Messages go through IsDialogMessageA first so that the keyboard works in the modeless
    // progress dialog. The loop tests for Cancel before each message, so a press ends it at once,
    // and the FALSE returned below tells GDI to stop the job.
    while (!ProgressCancelled() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!progress || !IsDialogMessageA(progress, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return !ProgressCancelled();
}

const char* FileTitle(const char* path) { return FileNamePart(path); }

// One started print job on a printer context it owns. Whatever way the job
// ends, the destructor ends or aborts the document, deletes the context,
// enables and focuses the owner and destroys the progress dialog.
class PrintRun {
public:
    PrintRun(PrintJob& job, HDC dc, bool canStretch) : job_(job), dc_(dc), canStretch_(canStretch) {}
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    bool Start();
    // Prints every file; span applies to a single file with a page range.
    void PrintAll(bool singleWithRange, const PrintPageSpan& span);
    bool Printed() const { return printedAny_ && !failed_ && !ProgressCancelled(); }

private:
    // Skipped gives up one page and lets the job go on; EndJob makes PrintAll set failed_, which
    // aborts the whole document.
    enum class Outcome { Printed, Skipped, EndJob };

    Outcome PrintOnePage(ImageDocument& document, int page);
    bool Decode(ImageDocument& document, const char* title, int page);
    bool StartPrinterPage();
    bool EndPrinterPage();
    std::string CaptionText(ImageDocument& document, int page) const;
    int TextHeight(const std::string& text) const;
    void DrawTextBlock(const std::string& text);
    bool DrawPicture(ImageDocument& document, const ImageRect& source, int x, int y, const PrintedSize& size);
    void SetBar(int value) { SendDlgItemMessageA(progress_, IDC_PROGRESS_BAR, PBM_SETPOS, value, 0); }
    void SetText(const std::string& text) { SetDlgItemTextA(progress_, IDC_PROGRESS_TEXT, text.c_str()); }

    // Held by reference: the job must outlive the run, and the run reads its options and selection
    // as PrintFiles left them.
    PrintJob& job_;
    HDC dc_;
    bool canStretch_;
    HWND progress_ = nullptr;
    // Set only when Start itself disabled the owner, so an owner that was already disabled is not
    // enabled at the end.
    bool ownerDisabled_ = false;
    bool docStarted_ = false;
    // True between a successful StartPage and its EndPage; it keeps the two paired.
    bool pageOpen_ = false;
    bool printedAny_ = false;
    bool failed_ = false;
    int position_ = 0;  // vertical position reached on the current page
};

PrintRun::~PrintRun() {
    if (docStarted_) {
        if (failed_ || ProgressCancelled())
            AbortDoc(dc_);
        else
            EndDoc(dc_);
    }
    DeleteDC(dc_);
    // The owner is enabled before the dialog is destroyed. In the other order Windows would find
    // the owner disabled and could activate another program's window.
    if (ownerDisabled_) {
        EnableWindow(job_.owner, TRUE);
        SetFocus(job_.owner);
    }
    if (progress_) DestroyWindow(progress_);
}

bool PrintRun::Start() {
    progress_ = OpenProgressDialog(job_.instance, job_.owner, "Print", 0);
    if (!progress_) {
        MessageBoxA(job_.owner, "Could not create progress dialog box", kPrintError, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (job_.owner && IsWindowEnabled(job_.owner)) {
        EnableWindow(job_.owner, FALSE);
        ownerDisabled_ = true;
    }
    SendDlgItemMessageA(progress_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, kBarEnd);
    // A Cancel left over from an earlier job would stop this one at its first check, so the flag
    // is cleared before the abort procedure is installed and the document started.
    SetProgressCancelled(false);
    SetAbortProc(dc_, AbortProc);
    char name[128];
    std::snprintf(name, sizeof(name), "%s print job", kProgramCaption);
    DOCINFOA info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = name;
    // On failure docStarted_ stays false, and the destructor then calls neither EndDoc nor
    // AbortDoc.
    if (StartDocA(dc_, &info) <= 0) return false;
    docStarted_ = true;
    // Stacked pictures share sheets, so the first sheet opens here. With one picture per page,
    // PrintOnePage opens it after decoding, and an unreadable file costs no blank sheet.
    if (!job_.options.onePerPage && !StartPrinterPage()) return false;
    return true;
}

bool PrintRun::StartPrinterPage() {
    position_ = 0;
    if (StartPage(dc_) <= 0) {
        failed_ = true;
        return false;
    }
    pageOpen_ = true;
    return true;
}

bool PrintRun::EndPrinterPage() {
    // No open page counts as success: PrintAll calls this after skipped pages too, and once more
    // at the end.
    if (!pageOpen_) return true;
    // Cleared before EndPage, so a page whose end failed is not ended a second time.
    pageOpen_ = false;
    if (EndPage(dc_) <= 0) {
        failed_ = true;
        return false;
    }
    return true;
}

void PrintRun::PrintAll(bool singleWithRange, const PrintPageSpan& span) {
    const bool several = job_.files.size() > 1;
    for (const std::string& path : job_.files) {
        if (ProgressCancelled() || failed_) break;
        ImageDocument document(path.c_str());
        PrintPageSpan pages = span;
        // The span from the print dialog holds only for a single file whose pages were offered.
        // Otherwise each file is printed whole: 3 pages give 0 to 2, and a count of 0 still tries
        // page 0.
        if (several || !singleWithRange) {
            document.CountPages();
            pages = {0, std::max(document.PageCount(), 1) - 1};
        }
        for (int p = pages.first; p <= pages.last; ++p) {
            if (ProgressCancelled()) break;
            document.SetCurrentPage(p);
            const Outcome outcome = PrintOnePage(document, p);
            document.Release(p);
            // Set here for every EndJob, since a missing bitmap ends the job without any printer
            // call having set failed_.
            if (outcome == Outcome::EndJob) {
                failed_ = true;
                return;
            }
            if (outcome == Outcome::Printed) {
                printedAny_ = true;
                SetBar(5000);
            }
            // Leaves only the page loop; EndPrinterPage has set failed_, which stops the file loop
            // at its next turn.
            if (job_.options.onePerPage && !EndPrinterPage()) break;
        }
        SetBar(kBarEnd);
    }
    // Closes the last sheet of stacked pictures. With one picture per page it is normally closed
    // already and the call does nothing.
    if (!failed_ && !ProgressCancelled()) EndPrinterPage();
}

bool PrintRun::Decode(ImageDocument& document, const char* title, int page) {
    LoadRequest request;
    request.bottomUp = 1;
    request.wantMain = 0;
    request.wantSource = 1;
    // DrawPicture plays a metafile from its record and never uses a bitmap of it, so the load is
    // held to 100 by 100.
    if (document.Kind() == kind::kMetafile) request.maxWidth = request.maxHeight = 100;
    if (!document.BeginLoad(request)) {
        document.EndLoad(true);
        char text[600];
        std::snprintf(text, sizeof(text), "Could not read image:\n%s", title);
        MessageBoxA(job_.owner, text, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::string label = std::string("Decoding ") + title;
    if (page > 0) label += " [" + std::to_string(page + 1) + "]";
    SetText(label);
    // About one percent of the height per step, rounded, so the bar and Cancel are served
    // regularly: 1234 rows give 12 per step, 30 rows give 0, raised to 1.
    const int rows = std::max(1, (document.Height() + 50) / 100);
    bool complete = false;
    while (!ProgressCancelled()) {
        if (document.Progress() >= kBarEnd) {
            // The last call hands the finished bitmaps to the page.
            complete = document.ContinueLoad(rows);
            break;
        }
        if (!document.ContinueLoad(rows)) {
            MessageBoxA(job_.owner, "Could not load image.", kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
            break;
        }
        SetBar(document.Progress());
        PumpProgressMessages(progress_);
    }
    // A Cancel during the last step also discards the page; EndLoad receives true whenever the
    // load was not completed.
    complete = complete && !ProgressCancelled();
    document.EndLoad(!complete);
    return complete;
}

std::string PrintRun::CaptionText(ImageDocument& document, int page) const {
    const PrintOptions& o = job_.options;
    const char* path = document.FileName();
    std::string caption;
    // The folder is the file system's own ANSI text: printed as it is.
    char folder[256] = "";
    // A failed lookup leaves an empty string, so the caption is built without a folder rather than
    // from a half-filled buffer.
    if (o.printFolder && !GetFolderOfPath(path, folder, sizeof(folder))) folder[0] = 0;
    if (o.printInfoLine) {
        if (o.printFolder) caption = std::string(folder) + (o.printFileName ? "\\ " : " ");
        char line[600];
        DescribeImage(line, sizeof(line), o.printFileName ? path : nullptr, document.Kind(),
                      document.NativeWidth(page), document.NativeHeight(page), document.ColorClassOf(page),
                      o.printFileName || o.printFolder, false);
        caption += line;
    } else if ((o.printFileName || o.printFolder) && *path) {
        if (o.printFolder) caption = folder;
        if (o.printFolder && o.printFileName) caption += "\\";
        if (o.printFileName) caption += FileTitle(path);
    }
    // The page index is zero-based and shown from one: index 2 adds [3]. The first page gets no
    // number, which also keeps single-page files plain.
    if (!caption.empty() && page > 0) caption += " [" + std::to_string(page + 1) + "]";
    return caption;
}

constexpr UINT kTextFlags = DT_NOPREFIX | DT_EXPANDTABS;

int PrintRun::TextHeight(const std::string& text) const {
    if (text.empty()) return 0;
    const int width = GetDeviceCaps(dc_, HORZRES);
    RECT r = {0, 0, width, 0};
    // DT_CALCRECT only measures. The text is tried on one line first; if that is wider than the
    // page, it is measured again with word wrap at page width.
    DrawTextA(dc_, text.c_str(), -1, &r, kTextFlags | DT_SINGLELINE | DT_CALCRECT);
    if (r.right > width) {
        r = {0, 0, width, 0};
        DrawTextA(dc_, text.c_str(), -1, &r, kTextFlags | DT_WORDBREAK | DT_CALCRECT);
    }
    // A quarter inch is added below the text, 150 units at 600 dpi. Empty text returned 0 above
    // and so takes no gap either.
    return (r.bottom - r.top) + GetDeviceCaps(dc_, LOGPIXELSY) / 4;
}

void PrintRun::DrawTextBlock(const std::string& text) {
    if (text.empty()) return;
    const int width = GetDeviceCaps(dc_, HORZRES);
    RECT r = {0, 0, width, 0};
    DrawTextA(dc_, text.c_str(), -1, &r, kTextFlags | DT_SINGLELINE | DT_CALCRECT);
    UINT flags = kTextFlags | DT_SINGLELINE | DT_CENTER;
    // Text that fits on one line is centred; wrapped text starts at the left edge.
    if (r.right > width) flags = kTextFlags | DT_WORDBREAK;
    RECT target = {0, position_, width, GetDeviceCaps(dc_, VERTRES)};
    DrawTextA(dc_, text.c_str(), -1, &target, flags);
    // Advances by the same height PrintOnePage used for its page-break test; if the two differed,
    // pictures could run off the sheet.
    position_ += TextHeight(text);
}

bool PrintRun::DrawPicture(ImageDocument& document, const ImageRect& s, int x, int y, const PrintedSize& size) {
    const int sw = s.right - s.left, sh = s.bottom - s.top;
    if (document.Kind() == kind::kMetafile) {
        // The whole metafile maps at the printed scale; the clip keeps the
        // source rectangle alone.
        const int fullWidth = MulDivRounded(document.NativeWidth(), size.width, sw);
        const int fullHeight = MulDivRounded(document.NativeHeight(), size.height, sh);
        // The clip must be undone after the metafile, or later captions and pictures on this sheet
        // would be cut to its rectangle.
        const int saved = SaveDC(dc_);
        IntersectClipRect(dc_, x, y, x + size.width, y + size.height);
        // The origin moves left and up by the scaled offset of the source. A metafile 400 wide
        // with source 100 to 300 printed 1000 wide maps to a full width of 2000 and starts 500
        // left of x.
        const bool ok = PlayMetafileRecord(dc_, document.Animation(), x - MulDivRounded(s.left, size.width, sw),
                                           y - MulDivRounded(s.top, size.height, sh), fullWidth, fullHeight);
        RestoreDC(dc_, saved);
        return ok;
    }
    const HBITMAP bitmap = document.SourceBitmap();
    gfx::DibInfo dib;
    if (!gfx::GetDibInfo(bitmap, &dib) || !dib.bits) {
        MessageBoxA(job_.owner, "Could not get bitmap", kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // BITMAPINFO itself declares a single colour entry; this has room for the 256 that an 8-bit
    // picture needs.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    static_assert(sizeof(BitmapInfoHeader) == sizeof(BITMAPINFOHEADER), "same header");
    std::memcpy(&info.header, &dib.header, sizeof(info.header));
    if (info.header.biBitCount <= 8) {
        RgbQuad table[256];
        const int n = gfx::GetDibColorTable(bitmap, 0, 1 << info.header.biBitCount, table);
        std::memcpy(info.colors, table, sizeof(RGBQUAD) * std::max(n, 0));
        info.header.biClrUsed = n;
    } else if (info.header.biCompression == BI_BITFIELDS) {
        // With BI_BITFIELDS the channel masks stand where the colour table would be.
        std::memcpy(info.colors, dib.masks, sizeof(dib.masks));
    }
    // The absolute value is needed because a top-down DIB has a negative height. For 100 rows and
    // a source from 10 to 30, the bottom-up start is 100 - 30 = 70, the top-down start 10.
    const int dibHeight = std::abs(info.header.biHeight);
    // A bottom-up DIB counts source rows from its bottom edge.
    const int sourceY = info.header.biHeight > 0 ? dibHeight - s.bottom : s.top;
    bool ok;
    if (canStretch_) {
        ok = StretchDIBits(dc_, x, y, size.width, size.height, s.left, sourceY, sw, sh, dib.bits,
                           reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY) > 0;
    } else {
        const HDC memory = CreateCompatibleDC(dc_);
        const HGDIOBJ old = memory ? SelectObject(memory, bitmap) : nullptr;
        if (!old) {
            ShowLastError(job_.owner, "SelectObject");
            if (memory) DeleteDC(memory);
            return false;
        }
        // A memory context counts rows from the top whichever way the DIB is stored, so s.top is
        // used here and not sourceY.
        ok = BitBlt(dc_, x, y, sw, sh, memory, s.left, s.top, SRCCOPY) != FALSE;
        // The bitmap belongs to the document and must be deselected before the context is deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (!ok) ShowLastError(job_.owner, "Error printing bitmap");
    return ok;
}

PrintRun::Outcome PrintRun::PrintOnePage(ImageDocument& document, int page) {
    const char* title = FileTitle(document.FileName());
    // Covers both an unreadable page and a Cancel; PrintAll tests for Cancel itself before the
    // next page.
    if (!Decode(document, title, page)) return Outcome::Skipped;

    std::string label = std::string("Printing ") + title;
    if (page > 0) label += " [" + std::to_string(page + 1) + "]";
    SetText(label + "... Please wait");
    SetBar(0);
    const bool metafile = document.Kind() == kind::kMetafile;
    if (!metafile && !document.SourceBitmap()) {
        MessageBoxA(job_.owner, "Could not get bitmap", kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        return Outcome::EndJob;
    }
    if (job_.options.onePerPage && !StartPrinterPage()) return Outcome::EndJob;

    PrintMetrics m;
    m.pageWidth = GetDeviceCaps(dc_, HORZRES);
    const int pageHeight = GetDeviceCaps(dc_, VERTRES);
    m.printerDpiX = GetDeviceCaps(dc_, LOGPIXELSX);
    m.printerDpiY = GetDeviceCaps(dc_, LOGPIXELSY);
    const HDC screen = GetDC(nullptr);
    m.screenDpiX = GetDeviceCaps(screen, LOGPIXELSX);
    m.screenDpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    const std::string caption = CaptionText(document, page);
    std::string description;
    if (job_.options.printDescription && job_.describe) job_.describe(document.FileName(), &description);

    int pictureWidth = 0, pictureHeight = 0;
    if (metafile) {
        pictureWidth = document.NativeWidth();
        pictureHeight = document.NativeHeight();
    } else {
        gfx::DibInfo dib;
        if (gfx::GetDibInfo(document.SourceBitmap(), &dib)) {
            pictureWidth = dib.header.width;
            pictureHeight = std::abs(dib.header.height);
        }
    }
    const ImageRect source = PrintSourceRect(job_.selection, pictureWidth, pictureHeight);
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    const PrintOptions& o = job_.options;

    // Stacked pictures: one that no longer fits below the last starts a page.
    const int textHeight = TextHeight(caption) + TextHeight(description);
    if (!o.onePerPage) {
        // Measures the picture as it would be on an empty sheet, below its own text. The test runs
        // before any text is drawn, so caption and picture move to the new sheet together.
        const PrintedSize fresh = PrintedSizeOf(sw, sh, m, pageHeight - textHeight, o.scale, o.fitToPage);
        if (NeedsNewPage(position_, textHeight, fresh.height, pageHeight) &&
            !(EndPrinterPage() && StartPrinterPage()))
            return Outcome::EndJob;
    }
    DrawTextBlock(caption);
    DrawTextBlock(description);

    const int heightLeft = pageHeight - position_;
    // Sized again for the space really left below the text. On a new sheet this gives the size
    // computed above, as position_ then equals textHeight.
    const PrintedSize size = PrintedSizeOf(sw, sh, m, heightLeft, o.scale, o.fitToPage);
    // Centred across the page: a width of 3000 on a page of 4800 starts at 900.
    const int x = (m.pageWidth - size.width) / 2;
    const int y = PictureTop(position_, heightLeft, size.height, o.centreVertically != 0);
    // After a failed draw position_ stays just below the text, and the next stacked picture
    // continues from there.
    if (!DrawPicture(document, source, x, y, size)) return Outcome::Skipped;
    // The next stacked picture goes below this one, a quarter inch apart.
    position_ = y + size.height + m.printerDpiY / 4;
    return Outcome::Printed;
}

// The system print dialog for the job; null when cancelled or without a
// printer context.
HDC RunPrintDialog(PrintJob& job, const PrintRangeOffer& offer, bool* selectionChosen, bool* pagesChosen,
                   int* fromPage, int* toPage) {
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = job.owner;
    // The context comes back from the dialog, and copies and collation are left to the printer
    // driver, so PrintAll runs through the pages once.
    pd.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    pd.Flags |= offer.offerSelection ? PD_SELECTION : PD_NOSELECTION;
    if (offer.offerPages) {
        pd.nMinPage = static_cast<WORD>(offer.minPage);
        // The dialog's page fields are 16 bits wide; without the cap a larger count would wrap to
        // a small one.
        pd.nMaxPage = static_cast<WORD>(std::min(offer.maxPage, 0xFFFF));
        pd.nFromPage = static_cast<WORD>(offer.fromPage);
        pd.nToPage = static_cast<WORD>(offer.toPage);
        if (offer.preselectPages) pd.Flags |= PD_PAGENUMS;
    } else {
        pd.Flags |= PD_NOPAGENUMS;
    }
    pd.nCopies = 1;
    const BOOL ok = PrintDlgA(&pd);
    // The dialog allocates these two handles and its caller must free them, even after Cancel. The
    // printer context does not depend on them.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (!ok || !pd.hDC) {
        if (pd.hDC) DeleteDC(pd.hDC);
        return nullptr;
    }
    *selectionChosen = (pd.Flags & PD_SELECTION) != 0;
    *pagesChosen = (pd.Flags & PD_PAGENUMS) != 0;
    *fromPage = pd.nFromPage;
    *toPage = pd.nToPage;
    // Ownership passes to the caller, which deletes the context or gives it to a PrintRun.
    return pd.hDC;
}

}  // namespace

bool PrintFiles(PrintJob* job) {
    const size_t n = job->files.size();
    if (n == 0) return false;
    if (job->showOptionsDialog &&
        !RunPrintOptionsDialog(job->instance, job->owner, &job->options, n == 1, n > 1))
        return false;

    int pageCount = 0;
    // Only a single file can offer a page range. The inner scope closes this document before
    // PrintAll opens the file again; with several files pageCount stays 0.
    if (n == 1) {
        ImageDocument document(job->files[0].c_str());
        if (document.CountPages()) pageCount = document.PageCount();
    }
    const PrintRangeOffer offer = OfferPrintRange(!job->selection.Empty(), pageCount, job->page);
    bool selectionChosen = false, pagesChosen = false;
    int fromPage = 0, toPage = 0;
    const HDC dc = RunPrintDialog(*job, offer, &selectionChosen, &pagesChosen, &fromPage, &toPage);
    if (!dc) return false;
    // An empty selection prints the whole picture, so a choice other than the selection has to
    // clear it, in the caller's job as well.
    if (!selectionChosen) job->selection = ImageRect{};

    static_assert(kRasterBitBlt == RC_BITBLT && kRasterStretchBlt == RC_STRETCHBLT &&
                      kRasterStretchDib == RC_STRETCHDIB,
                  "raster capability bits");
    const BitmapPrinting bitmaps = BitmapPrintingOf(static_cast<uint32_t>(GetDeviceCaps(dc, RASTERCAPS)));
    if (bitmaps == BitmapPrinting::None) {
        MessageBoxA(job->owner, "Cannot print to the selected printer because it\ndoes not support printing bitmaps.",
                    kPrintError, MB_OK | MB_ICONSTOP);
        // No PrintRun owns the context yet, so it is deleted by hand here. Once run exists, its
        // destructor does that, even when Start fails.
        DeleteDC(dc);
        return false;
    }
    const bool canStretch = bitmaps == BitmapPrinting::Scaled;
    if (!canStretch)
        MessageBoxA(job->owner, "The selected print driver\ndoes not support bitmap scaling.", "Print Warning",
                    MB_OK | MB_ICONEXCLAMATION);

    PrintRun run(*job, dc, canStretch);
    if (!run.Start()) return false;
    const PrintPageSpan span =
        PagesToPrint(selectionChosen, pagesChosen, job->page, fromPage, toPage, std::max(pageCount, 1));
    run.PrintAll(offer.offerPages, span);
    // Evaluated while run still exists; its destructor then ends or aborts the document.
    return run.Printed();
}
