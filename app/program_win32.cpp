/*
 * Runs the program from its start-up checks to its exit code. RunProgram keeps one Program object
 * on the stack, and Run takes it through the checks, the process-wide services, the viewer, the
 * command line and the message loop, then Shutdown. DDE is started before the viewer exists, so
 * the DDE callbacks that use viewer_ test it first. The command line and DDE both open files
 * through viewer_->OpenList, and ddeOpened_ lets a failed command line notice that DDE has
 * supplied files in the meantime.
 */
#include "app/program.h"

#include <commctrl.h>
#include <ole2.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_viewer.h"
#include "app/browser_host.h"
#include "app/command_line.h"
#include "app/dde_server.h"
#include "app/message_loop.h"
#include "app/print_files.h"
#include "common/file_system.h"
#include "common/options.h"
#include "imagelib/codecs/photocd_library.h"
#include "resources/resource.h"
#include "ui/handles.h"
#include "ui/message_boxes.h"
#include "ui/screen.h"
#include "ui/window_helpers.h"

namespace {

constexpr char kHelpFile[] = "Pixora32.hlp";

class Program final : public DdeServerHost {
public:
    explicit Program(HINSTANCE instance)
        : instance_(instance), options_(AppOptions()), browser_(instance, options_) {}

    int Run(const char* commandLine, int showCommand);

    // DdeServerHost
    bool AcceptsConversation() override {
        // No viewer yet counts as an empty list, since DDE starts in Initialise, before Run
        // creates the viewer.
        return DdeAcceptsConversation(browser_.Exists() && browser_.Visible(), options_.StartupMode,
                                      !viewer_ || viewer_->List().Empty());
    }
    bool DefaultAddToList() const override { return options_.StartupMode == 2; }
    bool DefaultViewAll() const override { return options_.ViewAll != 0; }
    bool OpenFromDde(const DdeOpenRequest& request) override;

private:
    // kContinue goes on to the message loop; kEnd makes Run shut down and return 1.
    enum class Route { kContinue, kEnd };

    bool CheckEnvironment();
    bool Initialise();
    Route ProcessCommandLine(std::string& line);
    Route CannotOpen(const char* what);
    void Shutdown();

    HINSTANCE instance_;
    // Must stay declared before browser_, whose constructor is given this reference; members are
    // initialised in declaration order.
    Options& options_;
    BrowserHost browser_;
    std::unique_ptr<AppViewer> viewer_;
    DdeServer dde_;
    bool oleInitialised_ = false;
    ui::Icon largeIcon_;
    ui::Icon smallIcon_;
    UINT savedErrorMode_ = 0;
    bool ddeOpened_ = false;  // a DDE open was taken (files the shell was told are open)
};

bool IsBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

int Program::Run(const char* commandLine, int showCommand) {
    // SW_SHOWDEFAULT takes the show state from the start-up information supplied by the launching
    // program.
    if (showCommand == SW_SHOWNORMAL) showCommand = SW_SHOWDEFAULT;
    // A failed Initialise has already stopped DDE, so neither failure needs Shutdown.
    if (!CheckEnvironment() || !Initialise()) return 0;

    viewer_ = std::make_unique<AppViewer>(instance_, options_, browser_);
    if (!viewer_->Create(nullptr, largeIcon_.get())) {
        Shutdown();
        return 0;
    }
    viewer_->SetCameFromBrowser(false);
    browser_.SetViewer(viewer_.get(), largeIcon_.get());

    std::string line(commandLine ? commandLine : "");
    // Asked before ProcessCommandLine, because tokenising cuts the line and the answer is needed
    // again below.
    const bool waitsForDde = CommandLineWaitsForDde(line.c_str());
    if (!options_.DisableBrowser && IsBlank(line)) {
        if (browser_.Create(showCommand)) {
            viewer_->SetCameFromBrowser(true);
            browser_.OpenStartFolder();
        } else {
            // Without a browser the program would have no window at all.
            viewer_->StartStartupTimer();
        }
    } else if (ProcessCommandLine(line) == Route::kEnd) {
        Shutdown();
        return 1;
    }
    if (options_.DisableBrowser || waitsForDde) viewer_->StartStartupTimer();

    const int code = RunMessageLoop(viewer_.get(), &browser_);
    Shutdown();
    return code;
}

bool Program::CheckEnvironment() {
    if (LOBYTE(LOWORD(GetVersion())) < 4)
        MessageBoxFromString(instance_, nullptr, IDS_NEEDS_WINDOWS_VERSION, kProgramCaption, MB_OK);
    // 8 bits give 2^8 = 256 colours; a 4-bit screen with 16 ends the start here.
    if (ScreenBitsPerPixel() < 8) {
        MessageBoxFromString(instance_, nullptr, IDS_NEEDS_256_COLOURS, kProgramCaption, MB_OK);
        return false;
    }
    return true;
}

bool Program::Initialise() {
    WheelRollMessage();  // registered first of all
    std::srand(GetTickCount());
    if (!dde_.Start(this)) MessageBoxA(nullptr, "DDE registration failed", kProgramCaption, MB_OK);

    InitCommonControls();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    if (FAILED(OleInitialize(nullptr))) {
        MessageBoxA(nullptr, "OLE initialization failed", kProgramCaption, MB_OK);
        OleUninitialize();
        dde_.Stop();
        return false;
    }
    // Shutdown calls OleUninitialize when this is set, and then clears it, so a successful
    // OleInitialize is matched once.
    oleInitialised_ = true;

    options_.LoadGroupA();
    options_.LoadGroupB();
    largeIcon_.reset(LoadIconA(instance_, MAKEINTRESOURCEA(IDI_PIXORA)));
    smallIcon_.reset(static_cast<HICON>(LoadImageA(instance_, MAKEINTRESOURCEA(IDI_PIXORA_SMALL), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    // An empty floppy or CD drive gives an error code, not a system dialog.
    savedErrorMode_ = SetErrorMode(SEM_FAILCRITICALERRORS);
    return true;
}

// Takes the first case that fits: waiting for DDE, printing, files, then folders. When files are
// present the folders are ignored.
Program::Route Program::ProcessCommandLine(std::string& line) {
    // The names arrive by DDE.
    if (CommandLineWaitsForDde(line.c_str())) return Route::kContinue;

    // Tokenising cuts the line: from here on line.c_str() ends with the
    // first argument, which is what the "cannot open" message shows.
    StringList tokens(false);
    bool printMode = false;
    TokenizeCommandLine(&line[0], &tokens, &printMode);
    StringList files;
    StringList folders;
    ClassifyArguments(tokens, &files, &folders);

    if (printMode) {
        if (files.Empty()) {
            MessageBoxFromString(instance_, nullptr, IDS_NOTHING_TO_PRINT, kProgramCaption, MB_OK | MB_ICONINFORMATION);
            return Route::kEnd;
        }
        StringList printList;
        BuildPrintList(files, &printList);
        PrintFileList(instance_, printList, &options_.Print, options_.ShowPrintSetup != 0, options_.OemConvertDesc != 0);
        return Route::kEnd;
    }

    if (!files.Empty()) {
        const unsigned flags = options_.ViewAll ? openflag::kExpandFolder : 0;
        if (!viewer_->OpenList(files, 0, placement::kReplace, flags)) return CannotOpen(line.c_str());
        return Route::kContinue;
    }

    if (!options_.DisableBrowser) {
        // Run handles a blank line itself when the browser is enabled, so the line held something
        // here, but nothing was classified as a file or folder.
        if (folders.Empty()) return CannotOpen(line.c_str());
        viewer_->SetCameFromBrowser(true);
        if (!browser_.Create(SW_SHOWDEFAULT) || !browser_.BrowseTo(folders[0])) return CannotOpen(line.c_str());
        return Route::kContinue;
    }

    // With the browser disabled no folder is shown; the first one becomes the current directory
    // and later ones are ignored.
    if (!folders.Empty()) SetCurrentDirectoryA(folders[0]);
    return Route::kContinue;
}

Program::Route Program::CannotOpen(const char* what) {
    // The box runs its own message loop, so DDE requests can still reach OpenFromDde before it
    // returns; ddeOpened_ is therefore read afterwards.
    MessageBoxFormatted(instance_, nullptr, IDS_CANNOT_OPEN, what, kProgramCaption, MB_OK | MB_ICONWARNING);
    // Files handed over by DDE while the box was up are shown: the program
    // stays for them.
    return ddeOpened_ ? Route::kContinue : Route::kEnd;
}

bool Program::OpenFromDde(const DdeOpenRequest& request) {
    if (!viewer_) return false;
    const int placementMode = request.addToList ? placement::kAppend : placement::kReplace;
    if (!viewer_->OpenList(request.names, 0, placementMode, request.viewAll ? openflag::kExpandFolder : 0))
        return false;
    ddeOpened_ = true;
    // The user asked the shell for these files: the window that took them
    // comes to the front.
    if (IsWindowVisible(viewer_->Handle())) SetForegroundWindow(viewer_->Handle());
    return true;
}

// The order matters: DDE stops first so that no request arrives while the viewer goes, and the
// viewer, built with a reference to browser_, goes before the browser is destroyed. OLE is
// released after both. Options group A is loaded at start-up, but this saves group B alone.
void Program::Shutdown() {
    dde_.Stop();
    viewer_.reset();
    browser_.Destroy();
    largeIcon_.reset();
    smallIcon_.reset();
    if (oleInitialised_) OleUninitialize();
    oleInitialised_ = false;
    WinHelpA(GetDesktopWindow(), kHelpFile, HELP_QUIT, 0);
    SetErrorMode(savedErrorMode_);
    options_.SaveGroupB();
    ReleasePhotoCdLibrary();
}

}  // namespace

int RunProgram(HINSTANCE instance, const char* commandLine, int showCommand) {
    Program program(instance);
    return program.Run(commandLine, showCommand);
}

